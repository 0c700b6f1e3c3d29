#pragma once

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QCoroTask>
#include <optional>

class QThreadPool;

// The one process-wide settings store: small typed values (bool, integer,
// text) kept as one JSON document, settings.json, in the application data
// directory. Reads answer from memory; writes update memory at once and
// complete when the whole document has been written (atomically, mode 0600).
// Writes are persisted in the order they were made, off the UI thread.
class SettingsStore : public QObject
{
    Q_OBJECT
public:
    static inline const QString fileName = QStringLiteral("settings.json");
    static inline const QString keyPrefix = QStringLiteral("quarnel.");

    // Completes with the one store; the first call loads the file.
    static QCoro::Task<SettingsStore *> getInstance();
    // Same store, for code that cannot await (loads on first use).
    static SettingsStore &instance();
    // Tests: forget the in-memory store so the next call reloads the file.
    static void resetInstanceForTests();

    std::optional<bool> getBool(const QString &key) const;
    std::optional<int> getInt(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    bool contains(const QString &key) const;

    // Each completes with whether the document reached the disk.
    QCoro::Task<bool> setBool(QString key, bool value);
    QCoro::Task<bool> setInt(QString key, int value);
    QCoro::Task<bool> setString(QString key, QString value);
    QCoro::Task<bool> remove(QStringList keys);
    // Removes every key of this program, in memory and on disk.
    QCoro::Task<bool> clear();

    QString filePath() const { return m_path; }

    ~SettingsStore() override;

private:
    SettingsStore();
    void load();
    QCoro::Task<bool> persist();

    QString m_path;
    QHash<QString, QJsonValue> m_values; // keys without the prefix
    QThreadPool *m_writer = nullptr;     // one thread: keeps writes in order
};
