/*
 * HttpEndpoint listens on a loopback port that the system picks. serve gives each accepted socket
 * its own buffer, waits for the full header block and the Content-Length body, and appends the
 * request to m_requests. It then calls answer or, while held, parks the socket in m_waiting until
 * release. answer picks the reply set for the request's target, or else the default, writes it and
 * disconnects. Tests drive the client and then inspect requests() or requestsTo().
 */
#pragma once

// A small HTTP/1.1 endpoint on 127.0.0.1 for the sync client's tests, where
// a reply's exact status and bytes must be chosen: it records every request
// as received (headers in order, body bytes) and answers each with the
// reply set for it, then closes the connection. It stops with the test.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <memory>

struct ReceivedRequest
{
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Returns the first matching header's value, compared case-insensitively; it is empty when
    // absent, which hasHeader tells apart from a header sent with an empty value.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // Position of a header among those received, -1 when absent.
    int headerIndex(const QByteArray &name) const
    {
        for (int i = 0; i < headers.size(); ++i)
            if (headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

class HttpEndpoint : public QObject
{
public:
    HttpEndpoint()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several queued connections, so all pending ones are
            // drained.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system choose a free port; baseUrl reads it back from the server.
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("the test endpoint cannot listen");
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

    // The reply to every request whose path has no reply of its own.
    void setReply(int status, const QByteArray &contentType, const QByteArray &body,
                  const QByteArray &contentEncoding = {})
    {
        // Only the default reply can carry a Content-Encoding; replies set per path have none.
        m_default = {status, contentType, body, contentEncoding};
    }
    void setReplyFor(const QByteArray &path, int status, const QByteArray &contentType, const QByteArray &body)
    {
        m_byPath.insert(path, {status, contentType, body, {}});
    }

    // While held, requests are recorded but not answered (a gate for tests
    // that must act while a request is in flight).
    void hold() { m_held = true; }
    void release()
    {
        m_held = false;
        // Takes the parked list and leaves m_waiting empty, then answers the requests in the order
        // they arrived.
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto &[socket, path] : waiting)
            if (socket)
                answer(socket, path);
    }

    const QList<ReceivedRequest> &requests() const { return m_requests; }
    // The match is exact against the request target, so a query string must be included in path.
    QList<ReceivedRequest> requestsTo(const QByteArray &path) const
    {
        QList<ReceivedRequest> found;
        for (const ReceivedRequest &r : m_requests)
            if (r.target == path)
                found.append(r);
        return found;
    }

private:
    void serve(QTcpSocket *socket)
    {
        // The buffer is shared so that each readyRead call on this connection adds to the same
        // bytes.
        auto buffer = std::make_shared<QByteArray>();
        // A socket is deleted only after it disconnects, which answer triggers.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            ReceivedRequest request;
            // Lines are split on LF and trimmed, which also removes the CR of each CRLF.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> start = lines.first().trimmed().split(' ');
            request.method = start.value(0);
            request.target = start.value(1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed();
                const QByteArray value = line.mid(colon + 1).trimmed();
                request.headers.append({name, value});
                if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                    length = value.toLongLong();
            }
            // For example, with the blank line at 100 and Content-Length 5, the request is
            // complete only at 109 bytes.
            if (buffer->size() < end + 4 + length)
                return; // the body is still on its way
            request.body = buffer->mid(end + 4, length);
            // Bytes beyond the body are discarded; each connection carries one request because
            // answer closes it.
            buffer->clear();
            m_requests.append(request);
            if (m_held)
                m_waiting.append({QPointer<QTcpSocket>(socket), request.target});
            else
                answer(socket, request.target);
        });
    }

    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        const Reply r = m_byPath.value(path, m_default);
        // The reason phrase is always "Status", whatever the code.
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
        if (!r.contentType.isEmpty())
            reply += "Content-Type: " + r.contentType + "\r\n";
        if (!r.contentEncoding.isEmpty())
            reply += "Content-Encoding: " + r.contentEncoding + "\r\n";
        // A 204 reply sends Content-Length 0 and no body, even when a body has been set.
        reply += "Content-Length: " + QByteArray::number(r.status == 204 ? 0 : r.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        if (r.status != 204)
            reply += r.body;
        socket->write(reply);
        // The reply is written before the disconnect is requested, and QAbstractSocket sends
        // pending data before it closes.
        socket->disconnectFromHost();
    }

    // Until setReply is called, every request gets 200 with the JSON body {}.
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body = "{}";
        QByteArray contentEncoding;
    };

    QTcpServer m_server;
    Reply m_default;
    QHash<QByteArray, Reply> m_byPath;
    bool m_held = false;
    // Each parked socket is kept with the target that chooses its reply when release() runs.
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_waiting;
    QList<ReceivedRequest> m_requests;
};
