/*
 * Keeps the process-wide settings in a hash in memory, loaded once from a JSON file and rewritten
 * whole after every change. The constructor loads the file; a file that cannot be opened or
 * parsed, is not an object, or holds a known key with the wrong type is renamed aside, and the
 * store starts empty. Setters change the hash at once, then persist turns a snapshot of every
 * value, each key given keyPrefix, into bytes and hands them to a one-thread pool, so writes reach
 * the disk in the order they were made. Getters answer only from the hash.
 */
#include "storage/settings_store.h"

#include "common/diagnostics.h"
#include "storage/app_paths.h"
#include "storage/settings_keys.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <memory>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The store lives in a function-local static so instance() can create it on first use and
// resetInstanceForTests() can destroy it; destruction waits for queued writes.
std::unique_ptr<SettingsStore> &storage()
{
    static std::unique_ptr<SettingsStore> s;
    return s;
}

// Known keys must keep their type; a file that breaks this was not written
// by us and is treated as damaged.
bool hasExpectedType(const QString &key, const QJsonValue &value)
{
    using namespace SettingsKeys;
    if (key == QLatin1String(isSetupComplete) || key == QLatin1String(isBiometricEnabled))
        return value.isBool();
    if (key == QLatin1String(autoLockMinutes)) // any whole number; readers judge the range
        return value.isDouble() && std::isfinite(value.toDouble()) && std::trunc(value.toDouble()) == value.toDouble();
    if (key == QLatin1String(masterSalt) || key == QLatin1String(masterHash)
        || key == QLatin1String(deviceId) || key == QLatin1String(apiToken)
        || key == QLatin1String(lastSyncTimestamp))
        return value.isString();
    // Any other key may hold any scalar; null, arrays and objects make the whole file count as
    // damaged.
    return value.isBool() || value.isDouble() || value.isString();
}

bool writeDocument(const QString &path, const QByteArray &bytes)
{
    // QSaveFile would write to the link's target.
    if (isSymbolicLink(path))
        return false;
    // Nothing reaches the real file until commit() replaces it with the finished temporary file,
    // so a failed or short write leaves the previous document in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // QSaveFile keeps the permissions of the temporary file; make sure.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

SettingsStore::SettingsStore()
    : m_path(appDataFilePath(fileName))
    , m_writer(new QThreadPool(this))
{
    // With one thread, queued writes run one at a time in submission order. Each carries the full
    // document, so the last to finish holds the latest state.
    m_writer->setMaxThreadCount(1);
    // An idle writer thread ends as the global pool's threads do.
    m_writer->setExpiryTimeout(QThreadPool::globalInstance()->expiryTimeout());
    load();
}

SettingsStore::~SettingsStore()
{
    // Without this wait, a write still queued could be cut off when the store is destroyed, for
    // example by resetInstanceForTests().
    m_writer->waitForDone();
}

QCoro::Task<SettingsStore *> SettingsStore::getInstance()
{
    // Completes at once; the task form only lets callers co_await it.
    co_return &instance();
}

SettingsStore &SettingsStore::instance()
{
    auto &s = storage();
    if (!s)
        s.reset(new SettingsStore());
    return *s;
}

void SettingsStore::resetInstanceForTests()
{
    storage().reset();
}

void SettingsStore::load()
{
    if (isSymbolicLink(m_path)) {
        // Never read or replace what a link points at; main refuses to start.
        writeDiagnosticLine(symlinkRefusal(m_path));
        return;
    }
    QFile file(m_path);
    if (!file.exists())
        return;
    QString problem;
    QHash<QString, QJsonValue> values;
    // O_NOFOLLOW makes open fail if a link appears between the check above and this call, instead
    // of following it. On success QFile takes the descriptor and closes it itself.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // QFile did not accept the descriptor, so it is still ours to close.
        if (fd >= 0)
            ::close(fd);
        problem = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
    } else {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (error.error != QJsonParseError::NoError) {
            problem = error.errorString();
        } else if (!doc.isObject()) {
            problem = QStringLiteral("not a JSON object");
        } else {
            const QJsonObject object = doc.object();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (!it.key().startsWith(keyPrefix))
                    continue; // not ours; dropped on the next write
                // For example "quarnel.auto_lock_minutes" is stored as "auto_lock_minutes".
                const QString key = it.key().mid(keyPrefix.size());
                if (!hasExpectedType(key, it.value())) {
                    problem = QStringLiteral("unexpected type for ") + key;
                    // One bad value rejects the whole file, not just that key.
                    break;
                }
                values.insert(key, it.value());
            }
        }
    }
    // m_values is replaced only after the whole file was read, so a file rejected midway never
    // leaves some of its values loaded.
    if (problem.isEmpty()) {
        m_values = values;
        return;
    }
    // Never overwrite what we cannot read: keep it aside for the user.
    const QString aside = m_path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzzZ"));
    // The UTC time, down to milliseconds, keeps each set-aside copy under its own name.
    QFile::rename(m_path, aside);
    writeDiagnosticLine(QStringLiteral("Settings file could not be read (") + problem
                        + QStringLiteral("); moved to ") + aside + QStringLiteral(", starting empty"));
}

std::optional<bool> SettingsStore::getBool(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd() || !it->isBool())
        return std::nullopt;
    return it->toBool();
}

std::optional<int> SettingsStore::getInt(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd() || !it->isDouble())
        return std::nullopt;
    // Only whole numbers an int holds: QJsonValue::toInt() would give 0 for
    // anything else.
    const double number = it->toDouble();
    // The negated range test also rejects NaN, since both comparisons are false for it. Examples:
    // 2.5 fails the trunc test, 3e9 exceeds INT_MAX.
    if (!(number >= double(INT_MIN) && number <= double(INT_MAX)) || std::trunc(number) != number)
        return std::nullopt;
    return int(number);
}

std::optional<QString> SettingsStore::getString(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd() || !it->isString())
        return std::nullopt;
    return it->toString();
}

bool SettingsStore::contains(const QString &key) const
{
    return m_values.contains(key);
}

QCoro::Task<bool> SettingsStore::setBool(QString key, bool value)
{
    // The hash changes before the write is queued, so getters see the new value at once, even if
    // the disk write later fails.
    m_values.insert(key, QJsonValue(value));
    auto done = persist();
    co_return co_await done;
}

QCoro::Task<bool> SettingsStore::setInt(QString key, int value)
{
    m_values.insert(key, QJsonValue(value));
    auto done = persist();
    co_return co_await done;
}

QCoro::Task<bool> SettingsStore::setString(QString key, QString value)
{
    m_values.insert(key, QJsonValue(value));
    auto done = persist();
    co_return co_await done;
}

QCoro::Task<bool> SettingsStore::remove(QStringList keys)
{
    // Absent keys are ignored; the document is rewritten even when nothing was removed.
    for (const QString &key : keys)
        m_values.remove(key);
    auto done = persist();
    co_return co_await done;
}

QCoro::Task<bool> SettingsStore::clear()
{
    // The rewritten file then holds an empty object, so keys without the prefix, kept only on disk
    // until now, are gone too.
    m_values.clear();
    auto done = persist();
    co_return co_await done;
}

QCoro::Task<bool> SettingsStore::persist()
{
    // The bytes are built on the calling thread from the current m_values, so changes made while
    // this write waits do not alter it.
    QJsonObject object;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        object.insert(keyPrefix + it.key(), it.value());
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    QFuture<bool> written = QtConcurrent::run(m_writer, writeDocument, m_path, bytes);
    const bool ok = co_await written;
    // Memory keeps the new value either way; callers learn of the failure only from the returned
    // false.
    if (!ok)
        writeDiagnosticLine(QStringLiteral("Settings could not be written to ") + m_path);
    co_return ok;
}
