/*
 * Loads or creates the service's 32-byte key and derives token digests from it as hex HMAC-SHA256.
 * readKey holds the file checks, and loadOrCreate either reads the existing file or writes a fresh
 * random key through a temporary name.
 */
#include "security/server_key.h"

#include "security/crypto_util.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t keySize = 32;

[[noreturn]] void fail(const QString &path, const std::string &what)
{
    throw std::runtime_error("server key file " + path.toStdString() + ": " + what);
}

std::string readKey(const QString &path)
{
    // O_NOFOLLOW refuses a symbolic link in the last component of the path.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        fail(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(path, "not a regular file");
    }
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        ::close(fd);
        fail(path, "readable by others than its owner; run chmod 600 on it");
    }
    // Asks for one byte more than the key, so a 33-byte file reads 33 and fails while a 32-byte
    // file reads exactly 32.
    std::string key(keySize + 1, '\0');
    const ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (n != ssize_t(keySize))
        fail(path, "does not hold a 32-byte key");
    key.resize(keySize);
    return key;
}

} // namespace

ServerKey ServerKey::loadOrCreate(const QString &path)
{
    if (::access(path.toLocal8Bit().constData(), F_OK) == 0)
        return ServerKey(readKey(path));
    // Written whole under a private name, then linked into place: a second
    // process starting at the same moment sees either no file or all of it.
    const QByteArray temp = (path + QStringLiteral(".new-%1").arg(::getpid())).toLocal8Bit();
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(path, std::strerror(errno));
    const std::string key = crypto::randomBytes(keySize);
    const bool written = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temp.constData(), path.toLocal8Bit().constData()) == 0;
    // errno is kept before unlink, which may change it.
    const int linkError = errno;
    ::unlink(temp.constData());
    // EEXIST after a full write means another process linked its key first, and that file is then
    // read instead of failing.
    if (!linked && !(written && linkError == EEXIST))
        fail(path, "could not be written");
    return linked ? ServerKey(key) : ServerKey(readKey(path));
}

std::string ServerKey::tokenDigest(const std::string &token) const
{
    // The digest is the HMAC-SHA256 of the token under the key, as 64 hex characters.
    return crypto::hex(crypto::hmacSha256(m_key, token));
}

std::string newApiToken()
{
    return crypto::base64Url(crypto::randomBytes(32));
}
