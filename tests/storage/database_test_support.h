#pragma once

// Helpers for the vault database tests: a random vault key, a way to wait
// for a task from a test (rethrowing its exception), and a second, raw
// connection to the same file for looking at what was really stored.

#include "common/app_error.h"
#include "crypto/vault_key.h"
#include "storage/database_helper.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QCoroTask>
#include <exception>
#include <optional>
#include <stdexcept>

inline VaultKey randomVaultKey()
{
    QByteArray bytes(VaultKey::Size, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), VaultKey::Size / 4);
    return VaultKey::fromBytes(bytes);
}

template<typename T>
struct Settled
{
    std::optional<T> value;
    std::exception_ptr error;
};

template<>
struct Settled<void>
{
    std::exception_ptr error;
};

// QCoro::waitFor alone never returns when the task throws; settle first.
template<typename T>
QCoro::Task<Settled<T>> settle(QCoro::Task<T> task)
{
    Settled<T> outcome;
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            outcome.value = co_await task;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Waits for the task; its exception is rethrown here.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    auto settling = settle(std::move(task));
    Settled<T> outcome = QCoro::waitFor(settling);
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

// The AppError message the task failed with, or nothing when it succeeded.
template<typename T>
std::optional<QString> appErrorOf(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const AppError &e) {
        return e.message();
    }
    return std::nullopt;
}

inline DatabaseHelper &db()
{
    return DatabaseHelper::instance();
}

// A separate connection to passwords.db on the test's thread. Failures
// throw, so a broken fixture cannot pass silently.
class RawDatabase
{
public:
    explicit RawDatabase(const QString &path = DatabaseHelper::databasePath())
        : m_name(QStringLiteral("raw-%1").arg(++counter()))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(path);
        if (!database.open())
            throw std::runtime_error(database.lastError().text().toStdString());
    }
    ~RawDatabase()
    {
        {
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    void exec(const QString &sql, const QVariantList &args = {}) { run(sql, args); }

    QList<QVariantMap> rows(const QString &sql, const QVariantList &args = {})
    {
        QSqlQuery query = run(sql, args);
        QList<QVariantMap> result;
        while (query.next()) {
            QVariantMap row;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), query.isNull(i) ? QVariant() : query.value(i));
            result.append(row);
        }
        return result;
    }

    QVariant value(const QString &sql, const QVariantList &args = {})
    {
        QSqlQuery query = run(sql, args);
        return query.next() ? query.value(0) : QVariant();
    }

    // Every row of both tables, for "nothing changed" checks.
    QList<QVariantMap> dump()
    {
        return rows(QStringLiteral("SELECT 'c' AS t, * FROM categories ORDER BY id"))
            + rows(QStringLiteral("SELECT 'p' AS t, * FROM passwords ORDER BY id"));
    }

private:
    static int &counter()
    {
        static int n = 0;
        return n;
    }

    QSqlQuery run(const QString &sql, const QVariantList &args)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.prepare(sql))
            throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
        for (int i = 0; i < args.size(); ++i)
            query.bindValue(i, args.at(i));
        if (!query.exec())
            throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
        return query;
    }

    QString m_name;
};

inline const QRegularExpression &timestampPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}(?:(?!000)\d{3})?Z$)"));
    return re;
}

inline const QRegularExpression &uuidV4Pattern()
{
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return re;
}
