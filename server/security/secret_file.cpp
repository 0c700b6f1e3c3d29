/*
 * Reads an operator's secret file with plain POSIX calls and refuses it unless it is a regular
 * file with no group or other permission bits and holds at most 4096 bytes. After trailing CR and
 * LF are removed, it must also be one non-empty line without NUL bytes.
 */
#include "security/secret_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qsizetype maxSecretBytes = 4096;
}

std::optional<QByteArray> readSecretFile(const QString &path, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<QByteArray> {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return std::nullopt;
    };
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    // Any group or other bit refuses the file, write and execute included, and the message shows
    // the mode in octal, such as 0644.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        ::close(fd);
        return fail(QStringLiteral("others than its owner may read or change it (mode %1); run chmod 600 on it")
                        .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
    }
    // One byte more than the limit is read, so a file of 4097 bytes or more can be told apart from
    // one of exactly 4096.
    QByteArray secret(maxSecretBytes + 1, '\0');
    qsizetype total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, secret.data() + total, size_t(secret.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
        if (total == secret.size())
            break;
    }
    ::close(fd);
    if (total > maxSecretBytes)
        return fail(QStringLiteral("larger than a password"));
    secret.truncate(total);
    while (secret.endsWith('\n') || secret.endsWith('\r'))
        secret.chop(1);
    if (secret.isEmpty() || secret.contains('\n') || secret.contains('\0'))
        return fail(QStringLiteral("must hold one line, the password"));
    return secret;
}
