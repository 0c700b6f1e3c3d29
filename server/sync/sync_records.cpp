/*
 * Checks sync and registration request bodies against fixed member tables, and writes sync
 * replies. `parseSyncRequest` reads the optional mark and then the category and password lists.
 * Each record goes through `checkRecord`, which rejects unknown or ill-typed members and rebuilds
 * the record's JSON from the accepted members only. `buildSyncReply` joins stored record JSON into
 * the reply, with passwords first and then categories. Every failure stops at the first problem
 * and leaves one reason in `*reason`.
 */
#include "sync/sync_records.h"

#include "log/log_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// This limit is compared against `QString::size()`, which counts UTF-16 code units, not encoded
// bytes.
constexpr qsizetype maxFieldBytes = 256 * 1024;
constexpr qsizetype maxShortField = 512;

enum class Need { Required, Optional };
enum class Type { Text, TextOrNull, Uuid, Time, Deleted, Dropped };

struct Member
{
    const char *name;
    Type type;
    Need need;
};

// A member missing from a table is refused as unknown. The table's order is the order in which
// members are checked, so the first failing member decides the reason.
const Member passwordMembers[] = {
    {"id", Type::Dropped, Need::Optional},
    {"uuid", Type::Uuid, Need::Required},
    {"site", Type::Text, Need::Required},
    {"username", Type::Text, Need::Required},
    {"password", Type::Text, Need::Required},
    {"notes", Type::TextOrNull, Need::Optional},
    {"url", Type::TextOrNull, Need::Optional},
    {"is_deleted", Type::Deleted, Need::Required},
    {"created_at", Type::Text, Need::Required},
    {"updated_at", Type::Time, Need::Required},
    {"category_uuid", Type::TextOrNull, Need::Optional},
};

const Member categoryMembers[] = {
    {"id", Type::Dropped, Need::Optional},
    {"uuid", Type::Uuid, Need::Required},
    {"name", Type::Text, Need::Required},
    {"icon_name", Type::TextOrNull, Need::Optional},
    {"is_deleted", Type::Deleted, Need::Required},
    {"created_at", Type::Text, Need::Required},
    {"updated_at", Type::Time, Need::Required},
};

// A UUID must be exactly 36 characters long, with a dash at indexes 8, 13, 18 and 23 and a hex
// digit of either case everywhere else. For example, 123e4567-e89b-12d3-a456-426614174000 passes.
bool isUuid(const QString &text)
{
    static const int dashes[] = {8, 13, 18, 23};
    if (text.size() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text.at(i);
        const bool dash = i == dashes[0] || i == dashes[1] || i == dashes[2] || i == dashes[3];
        // A non-ASCII character is replaced by 'x' before `isxdigit`, so the check fails and
        // `isxdigit` is never given a value of 128 or more.
        if (dash ? c != QLatin1Char('-') : !isxdigit(c.unicode() < 128 ? c.unicode() : 'x'))
            return false;
    }
    return true;
}

bool textFits(const QString &text)
{
    return text.size() <= maxFieldBytes;
}

template<std::size_t N>
std::optional<SyncRecord> checkRecord(const QJsonValue &value, RecordKind kind, const Member (&members)[N],
                                      std::string *reason)
{
    const char *what = kind == RecordKind::Password ? "password record" : "category record";
    auto fail = [&](const std::string &why) -> std::optional<SyncRecord> {
        *reason = std::string(what) + ": " + why;
        return std::nullopt;
    };
    if (!value.isObject())
        return fail("not an object");
    const QJsonObject in = value.toObject();
    // Unknown members are refused before any value is checked. The key is cut to 40 characters and
    // passed through `logText` before it goes into the reason.
    for (auto it = in.constBegin(); it != in.constEnd(); ++it) {
        bool known = false;
        for (const Member &m : members)
            known = known || it.key() == QLatin1String(m.name);
        if (!known)
            return fail("unknown member " + logText(it.key().left(40).toStdString()));
    }
    QJsonObject out;
    SyncRecord record;
    record.kind = kind;
    for (const Member &m : members) {
        const QString name = QLatin1String(m.name);
        const auto found = in.constFind(name);
        // An absent optional member is simply skipped. An optional member that is present must
        // still have the right type.
        if (found == in.constEnd()) {
            if (m.need == Need::Required)
                return fail(std::string("missing ") + m.name);
            continue;
        }
        const QJsonValue v = found.value();
        switch (m.type) {
        // A `Dropped` member such as "id" is accepted but never copied to `out`, so the stored
        // JSON never carries it.
        case Type::Dropped:
            break;
        case Type::Uuid:
            if (!v.isString() || !isUuid(v.toString()))
                return fail("uuid is not a UUID");
            record.uuid = v.toString().toStdString();
            out.insert(name, v);
            break;
        case Type::Time: {
            // The 64-character cap bounds the text given to `parseTimestamp`. Both the parsed time
            // and the original text are kept: the time is used for ordering and the text is kept
            // as sent.
            if (!v.isString() || v.toString().size() > 64)
                return fail(std::string(m.name) + " is not text");
            const std::string text = v.toString().toStdString();
            const auto time = parseTimestamp(text);
            if (!time)
                return fail(std::string(m.name) + " is not an ISO-8601 time");
            record.updatedAt = *time;
            record.updatedAtText = text;
            out.insert(name, v);
            break;
        }
        case Type::Text:
            if (!v.isString() || !textFits(v.toString()))
                return fail(std::string(m.name) + " is not text of a bounded size");
            out.insert(name, v);
            break;
        case Type::TextOrNull:
            if (!(v.isNull() || (v.isString() && textFits(v.toString()))))
                return fail(std::string(m.name) + " is neither text nor null");
            out.insert(name, v);
            break;
        case Type::Deleted:
            // Passwords carry a boolean, categories the integer 0 or 1.
            if (v.isBool())
                out.insert(name, v.toBool());
            else if (v.isDouble() && (v.toDouble() == 0 || v.toDouble() == 1))
                out.insert(name, v.toDouble() == 1);
            else
                return fail("is_deleted is neither a boolean nor 0 or 1");
            break;
        }
    }
    // `json` holds only the accepted members, re-serialised compactly. It is not the client's
    // original text, so `is_deleted` is always stored as a boolean.
    record.json = QJsonDocument(out).toJson(QJsonDocument::Compact).toStdString();
    return record;
}

template<std::size_t N>
bool checkList(const QJsonObject &payload, const char *member, RecordKind kind, const Member (&members)[N],
               std::vector<SyncRecord> *records, std::string *reason)
{
    const QJsonValue list = payload.value(QLatin1String(member));
    // An absent or null list means no changes of that kind, not an error.
    if (list.isUndefined() || list.isNull())
        return true;
    if (!list.isArray()) {
        *reason = std::string(member) + " is not a list";
        return false;
    }
    // `seen` is local to one list, so a category and a password that share a UUID are both
    // accepted. A repeated UUID within one list refuses the whole request.
    QSet<QString> seen;
    for (const QJsonValue &value : list.toArray()) {
        auto record = checkRecord(value, kind, members, reason);
        if (!record)
            return false;
        const QString uuid = QString::fromStdString(record->uuid);
        if (seen.contains(uuid)) {
            *reason = std::string(member) + " names one uuid twice";
            return false;
        }
        seen.insert(uuid);
        records->push_back(std::move(*record));
    }
    return true;
}

std::optional<QJsonObject> parseObject(const std::string &body, std::string *reason)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), qsizetype(body.size())),
                                                           &error);
    if (error.error != QJsonParseError::NoError) {
        *reason = "body is not JSON";
        return std::nullopt;
    }
    if (!document.isObject()) {
        *reason = "body is not a JSON object";
        return std::nullopt;
    }
    return document.object();
}

} // namespace

std::optional<SyncRequest> parseSyncRequest(const std::string &body, std::string *reason)
{
    const auto payload = parseObject(body, reason);
    if (!payload)
        return std::nullopt;
    SyncRequest request;
    // An absent or null mark leaves `request.mark` empty. Any other non-string value is refused.
    const QJsonValue mark = payload->value(QLatin1String("last_sync_timestamp"));
    if (mark.isString()) {
        if (mark.toString().size() > 64) {
            *reason = "last_sync_timestamp is too long";
            return std::nullopt;
        }
        request.mark = mark.toString().toStdString();
    } else if (!mark.isUndefined() && !mark.isNull()) {
        *reason = "last_sync_timestamp is not text";
        return std::nullopt;
    }
    // Categories are read first, so `request.records` holds every category before any password. If
    // the category list fails, the password list is never checked.
    if (!checkList(*payload, "category_changes", RecordKind::Category, categoryMembers, &request.records, reason)
        || !checkList(*payload, "password_changes", RecordKind::Password, passwordMembers, &request.records, reason))
        return std::nullopt;
    return request;
}

std::optional<RegistrationRecord> parseRegistration(const std::string &body, std::string *reason)
{
    const auto payload = parseObject(body, reason);
    if (!payload)
        return std::nullopt;
    RegistrationRecord record;
    // All five members must be strings of at most 512 characters, but only the first three must be
    // non-empty below. `device_name` and `device_os` may be empty strings.
    const std::pair<const char *, std::string *> members[] = {
        {"device_id", &record.deviceId},
        {"master_key_salt", &record.masterKeySalt},
        {"verification_hash", &record.verificationHash},
        {"device_name", &record.deviceName},
        {"device_os", &record.deviceOs},
    };
    for (const auto &[name, target] : members) {
        const QJsonValue v = payload->value(QLatin1String(name));
        if (!v.isString() || v.toString().size() > maxShortField) {
            *reason = std::string(name) + " is not text of a bounded size";
            return std::nullopt;
        }
        *target = v.toString().toStdString();
    }
    if (record.deviceId.empty() || record.masterKeySalt.empty() || record.verificationHash.empty()) {
        *reason = "registration leaves device_id, master_key_salt or verification_hash empty";
        return std::nullopt;
    }
    return record;
}

std::string buildSyncReply(const std::string &mark, const std::vector<SyncRecord> &changes)
{
    // The fixed text of the reply is 69 characters, so 96 plus the mark covers it. Each record
    // adds its JSON and one comma.
    std::size_t size = 96 + mark.size();
    for (const SyncRecord &r : changes)
        size += r.json.size() + 1;
    std::string reply;
    reply.reserve(size);
    reply += "{\"new_sync_timestamp\":\"";
    reply += mark; // digits, '-', ':', '.', 'T', 'Z' only: nothing to escape
    reply += "\",\"password_changes\":[";
    bool first = true;
    // The two passes split the records by kind and keep their relative order within each kind.
    // Each record's JSON is inserted verbatim, with no re-encoding.
    for (const SyncRecord &r : changes) {
        if (r.kind != RecordKind::Password)
            continue;
        if (!first)
            reply += ',';
        reply += r.json;
        first = false;
    }
    reply += "],\"category_changes\":[";
    first = true;
    for (const SyncRecord &r : changes) {
        if (r.kind != RecordKind::Category)
            continue;
        if (!first)
            reply += ',';
        reply += r.json;
        first = false;
    }
    reply += "]}";
    return reply;
}
