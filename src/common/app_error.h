#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The program's general error: one message text. Shown to the user as
// "Exception: " + message (see displayText()).
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

    const QString &message() const noexcept { return m_message; }
    QString displayText() const { return QStringLiteral("Exception: ") + m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
