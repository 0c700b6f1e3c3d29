/*
 * Writes each diagnostic line as UTF-8 plus a newline to standard output, or standard error once
 * redirected, and also records it in a shared list while any DiagnosticCapture lives. One mutex
 * guards the stream choice, the depth and the list, so lines from different threads never
 * interleave.
 */
#include "common/diagnostics.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace {
QMutex g_mutex;
int g_captureDepth = 0;
QStringList g_captured;
std::FILE *g_stream = nullptr; // standard output unless told otherwise
} // namespace

void writeDiagnosticLine(const QString &line)
{
    QMutexLocker lock(&g_mutex);
    const QByteArray bytes = line.toUtf8();
    std::FILE *stream = g_stream ? g_stream : stdout;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    if (g_captureDepth > 0)
        g_captured.append(line);
}

void sendDiagnosticsToStandardError()
{
    QMutexLocker lock(&g_mutex);
    g_stream = stderr;
}

DiagnosticCapture::DiagnosticCapture()
{
    QMutexLocker lock(&g_mutex);
    // Captures nest by count: only the outermost one starts from an empty list, so an inner
    // capture also sees lines written before it began.
    if (g_captureDepth++ == 0)
        g_captured.clear();
}

DiagnosticCapture::~DiagnosticCapture()
{
    QMutexLocker lock(&g_mutex);
    if (--g_captureDepth == 0)
        g_captured.clear();
}

QStringList DiagnosticCapture::lines() const
{
    QMutexLocker lock(&g_mutex);
    return g_captured;
}

void DiagnosticCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_captured.clear();
}
