/*
 * Merges incoming category and password records from the sync service into the local tables. Each
 * record is first cleaned: members the service adds are dropped, is_deleted is normalised to 1 or
 * 0, and a password's category_uuid becomes a local category_id. The record is then validated
 * against the table's own column list and limits. StatementBuilder then turns each record into an
 * INSERT or an UPDATE whose column names come only from DatabaseSchema. mergeBatch decides between
 * the two by looking up each uuid on the committed rows. Categories are merged and committed
 * before passwords, so passwords can point at categories from the same call.
 */
#include "storage/sync_merge.h"

#include "common/app_error.h"
#include "storage/database_schema.h"
#include "storage/sql_connection.h"
#include "storage/timestamps.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

const QString uuidKey = QStringLiteral("uuid");
const QString updatedAtKey = QStringLiteral("updated_at");
const QString isDeletedKey = QStringLiteral("is_deleted");
const QString categoryIdKey = QStringLiteral("category_id");
const QString categoryUuidKey = QStringLiteral("category_uuid");

// The table name and columns refer to DatabaseSchema's statics, while accepted is built on each
// call. StatementBuilder keeps a reference to the Table, so the Table must outlive the builder.
struct Table
{
    const QString &name;
    const QStringList &columns; // table order; the only names SQL is built from
    QSet<QString> accepted;     // members an incoming record may carry
    QString recordKind;         // for error texts
};

Table categoriesTable()
{
    QSet<QString> accepted(DatabaseSchema::categoryColumns.begin(), DatabaseSchema::categoryColumns.end());
    // id is local only, and icon_name is stripped from incoming categories, so neither may reach
    // SQL through a record.
    accepted.remove(QStringLiteral("id"));
    accepted.remove(QStringLiteral("icon_name"));
    return {DatabaseSchema::categoriesTable, DatabaseSchema::categoryColumns, accepted,
            QStringLiteral("category")};
}

Table passwordsTable()
{
    QSet<QString> accepted(DatabaseSchema::passwordColumns.begin(), DatabaseSchema::passwordColumns.end());
    accepted.remove(QStringLiteral("id"));
    return {DatabaseSchema::passwordsTable, DatabaseSchema::passwordColumns, accepted,
            QStringLiteral("password")};
}

// Only a real JSON boolean true counts; 1, "true" or null all give false, and the merge stores the
// result as 1 or 0.
bool isJsonTrue(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// What a JSON value can be, minus objects and arrays, which no column holds.
bool isScalar(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

// Values as they are bound: JSON null as SQL NULL, "" as the empty text
// (a null QString would otherwise be bound as NULL).
QVariant bindable(const QVariant &value)
{
    // Strings are handled first so that a null text becomes "" instead of falling into the NULL
    // case below.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
    if (value.isNull())
        return QVariant();
    return value;
}

[[noreturn]] void reject(const Table &table, const QString &what)
{
    throw AppError(QStringLiteral("Incoming %1 record rejected: %2").arg(table.recordKind, what));
}

// Checks one cleaned record (the index-th of its batch); nothing of it
// reaches SQL before this passes. Adds its text length to batchLength.
TimePoint validate(const Table &table, const QVariantMap &record, qsizetype index, qsizetype &batchLength)
{
    // Counts from 1, and only the position is quoted in errors, never a value from the record.
    const QString which = QStringLiteral("record %1").arg(index + 1);
    // Every member is checked before uuid and updated_at, so an unknown member is reported even
    // when the required ones are also missing.
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (!table.accepted.contains(it.key()))
            reject(table, QStringLiteral("unknown member in %1").arg(which));
        if (!isScalar(it.value()))
            reject(table, QStringLiteral("a member of %1 is not a single value").arg(which));
        if (it.value().typeId() == QMetaType::QString) {
            const qsizetype length = it.value().toString().size();
            if (length > SyncLimits::maxFieldLength)
                reject(table, QStringLiteral("a value of %1 is longer than 1 MiB").arg(which));
            batchLength += length;
        }
    }
    // batchLength runs across the whole batch, so this fires on the first record that pushes the
    // total of text characters past the limit; non-text values add nothing.
    if (batchLength > SyncLimits::maxBatchLength)
        reject(table, QStringLiteral("the batch is larger than 64 MiB"));
    const QVariant uuid = record.value(uuidKey);
    if (uuid.typeId() != QMetaType::QString || uuid.toString().isEmpty())
        reject(table, QStringLiteral("missing uuid in %1").arg(which));
    const QVariant updatedAt = record.value(updatedAtKey);
    // A non-text updated_at, such as a number, fails just as an unparsable text does.
    const std::optional<TimePoint> time = updatedAt.typeId() == QMetaType::QString
                                              ? parseTimestamp(updatedAt.toString())
                                              : std::nullopt;
    if (!time)
        reject(table, QStringLiteral("updated_at of %1 is not an ISO-8601 time").arg(which));
    return *time;
}

void checkBatchSize(const Table &table, const QList<QVariantMap> &incoming)
{
    if (incoming.size() > SyncLimits::maxBatchRecords)
        reject(table, QStringLiteral("more than %1 records in one batch").arg(SyncLimits::maxBatchRecords));
}

// Holds one validated incoming record, ready for mergeBatch; updatedAt is the time validate
// parsed. hasCategoryUuid and categoryUuid keep a password's category_uuid member, which is taken
// out of the record before validation.
struct Candidate
{
    QVariantMap record;
    TimePoint updatedAt;
    bool hasCategoryUuid = false;
    QVariant categoryUuid;
};

struct Statement
{
    QString sql; // shared with the builder's copy
    QVariantList args;
};

// Builds the merge's statements from the table's own column names only; the
// text of each shape (which columns a record carries) is made once.
class StatementBuilder
{
public:
    explicit StatementBuilder(const Table &table) : m_table(table) {}

    Statement insert(const QVariantMap &record)
    {
        Statement statement;
        // shape is a bit mask of the table columns the record carries, and records with equal
        // masks share one cached SQL text. Example: with uuid and name at column positions 1 and
        // 2, shape is 0b110 = 6, giving INSERT INTO <table> (uuid, name) VALUES (?, ?).
        const quint32 shape = collect(record, &statement.args);
        auto it = m_inserts.constFind(shape);
        if (it == m_inserts.constEnd()) {
            QStringList columns;
            QStringList marks;
            for (int i = 0; i < m_table.columns.size(); ++i) {
                if (shape & (1u << i)) {
                    columns.append(m_table.columns.at(i));
                    marks.append(QStringLiteral("?"));
                }
            }
            it = m_inserts.insert(shape, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(m_table.name, columns.join(QStringLiteral(", ")),
                                                  marks.join(QStringLiteral(", "))));
        }
        statement.sql = it.value();
        return statement;
    }

    Statement update(const QVariantMap &record)
    {
        Statement statement;
        const quint32 shape = collect(record, &statement.args);
        // Binds the WHERE uuid = ? placeholder after all SET values; uuid is also among the SET
        // columns, with the same value, whenever the record carries it.
        statement.args.append(record.value(uuidKey));
        auto it = m_updates.constFind(shape);
        if (it == m_updates.constEnd()) {
            QStringList assignments;
            for (int i = 0; i < m_table.columns.size(); ++i) {
                if (shape & (1u << i))
                    assignments.append(m_table.columns.at(i) + QStringLiteral(" = ?"));
            }
            it = m_updates.insert(shape, QStringLiteral("UPDATE %1 SET %2 WHERE uuid = ?")
                                             .arg(m_table.name, assignments.join(QStringLiteral(", "))));
        }
        statement.sql = it.value();
        return statement;
    }

private:
    // Values of the columns the record carries, in table order.
    quint32 collect(const QVariantMap &record, QVariantList *args) const
    {
        quint32 shape = 0;
        // The extra slot leaves room for the uuid that update appends.
        args->reserve(m_table.columns.size() + 1);
        for (int i = 0; i < m_table.columns.size(); ++i) {
            const auto it = record.constFind(m_table.columns.at(i));
            if (it == record.constEnd())
                continue;
            // Bit i stands for column i in table order, which is also the order args are appended
            // in, so placeholders and values line up.
            shape |= 1u << i;
            args->append(bindable(it.value()));
        }
        return shape;
    }

    const Table &m_table;
    QHash<quint32, QString> m_inserts;
    QHash<quint32, QString> m_updates;
};

// Looks every uuid up on the committed rows (not through the batch, so two
// records with one new uuid both become inserts), then runs the batch. All
// of it inside the caller's transaction, which the batch commits or not.
void mergeBatch(SqlConnection &db, const Table &table, const QList<Candidate> &candidates)
{
    const QString lookupSql = QStringLiteral("SELECT updated_at FROM %1 WHERE uuid = ?").arg(table.name);
    StatementBuilder builder(table);
    QList<Statement> batch;
    batch.reserve(candidates.size());
    for (const Candidate &candidate : candidates) {
        const QVariantMap &record = candidate.record;
        // A missing row gives no optional. A row whose updated_at is NULL does give a value, which
        // then fails to parse below.
        const std::optional<QVariant> localUpdatedAt = db.selectFirst(lookupSql, {record.value(uuidKey)});
        if (!localUpdatedAt) {
            // A uuid never seen locally that already arrives deleted is dropped, as there is
            // nothing to delete.
            if (record.value(isDeletedKey).toInt() == 0)
                batch.append(builder.insert(record));
            continue;
        }
        const std::optional<TimePoint> localTime = parseTimestamp(localUpdatedAt->toString());
        // Only a strictly later time wins, so equal times keep the local row.
        if (!localTime || candidate.updatedAt > *localTime)
            batch.append(builder.update(record));
    }
    // Writes run only after every lookup, so each decision above rests on the rows as they were
    // before the batch.
    for (const Statement &statement : batch)
        db.write(statement.sql, statement.args);
}

void mergeCategories(SqlConnection &db, const QList<QVariantMap> &incoming)
{
    const Table table = categoriesTable();
    checkBatchSize(table, incoming);
    QList<Candidate> candidates;
    candidates.reserve(incoming.size());
    qsizetype batchLength = 0;
    for (const QVariantMap &original : incoming) {
        Candidate candidate;
        QVariantMap &record = candidate.record;
        record = original;
        record.remove(QStringLiteral("icon_name"));
        // is_deleted is always present, so every insert and update writes it.
        record.insert(isDeletedKey, isJsonTrue(original.value(isDeletedKey)) ? 1 : 0);
        // user_id and id are removed rather than rejected; whatever is left must pass validate.
        record.remove(QStringLiteral("user_id"));
        record.remove(QStringLiteral("id"));
        // candidates.size() is this record's 0-based index, since the list grows by one per
        // record.
        candidate.updatedAt = validate(table, record, candidates.size(), batchLength);
        candidates.append(std::move(candidate));
    }
    // The lookups read under the same lock the batch then writes with; no
    // other writer can slip in between.
    SqlTransaction transaction(db, true);
    mergeBatch(db, table, candidates);
    transaction.commit();
}

void mergePasswords(SqlConnection &db, const QList<QVariantMap> &incoming)
{
    const Table table = passwordsTable();
    checkBatchSize(table, incoming);
    QList<Candidate> candidates;
    candidates.reserve(incoming.size());
    qsizetype batchLength = 0;
    for (const QVariantMap &original : incoming) {
        Candidate candidate;
        QVariantMap &record = candidate.record;
        record = original;
        record.insert(isDeletedKey, isJsonTrue(original.value(isDeletedKey)) ? 1 : 0);
        record.remove(QStringLiteral("id"));
        // Presence is kept apart from the value, because take gives an invalid QVariant both for a
        // missing member and for one sent as null.
        candidate.hasCategoryUuid = record.contains(categoryUuidKey);
        candidate.categoryUuid = record.take(categoryUuidKey);
        // category_id is always present, so validate checks it as an accepted column and every
        // write sets it. A record without a resolvable category_uuid writes NULL.
        record.insert(categoryIdKey, QVariant()); // filled in below
        candidate.updatedAt = validate(table, record, candidates.size(), batchLength);
        candidates.append(std::move(candidate));
    }

    SqlTransaction transaction(db, true);
    // The category batch is committed by now, so its new rows are found.
    QHash<QString, QVariant> categoryIds;
    const QString categorySql = QStringLiteral("SELECT id FROM categories WHERE uuid = ?");
    for (Candidate &candidate : candidates) {
        if (!candidate.hasCategoryUuid || candidate.categoryUuid.isNull())
            continue;
        const QString uuid = candidate.categoryUuid.toString();
        auto it = categoryIds.constFind(uuid);
        if (it == categoryIds.constEnd())
            it = categoryIds.insert(uuid, db.selectFirst(categorySql, {candidate.categoryUuid}).value_or(QVariant()));
        candidate.record.insert(categoryIdKey, it.value());
    }
    mergeBatch(db, table, candidates);
    transaction.commit();
}

} // namespace

// An error in the category batch throws before any password record is cleaned or validated.
void mergeServerChanges(SqlConnection &db, const QList<QVariantMap> &categoryChanges,
                        const QList<QVariantMap> &passwordChanges)
{
    mergeCategories(db, categoryChanges);
    mergePasswords(db, passwordChanges);
}
