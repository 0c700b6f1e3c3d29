/*
 * Turns Qt values into nlohmann ordered JSON and back into text. fromVariant maps each QVariant
 * type onto a JSON kind, and objectInOrder lays a record's members out in an order the caller
 * gives. compact writes JSON for the wire, parse reads a reply keeping member order, and
 * displayText renders a value for log lines. Texts cross between QString and std::string as UTF-8
 * through utf8 and toQString.
 */
#include "sync/ordered_json.h"

#include "common/app_error.h"

#include <QMetaType>
#include <cmath>
#include <nlohmann/json.hpp>

namespace OrderedJsonText {

namespace {

std::string utf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

QString toQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

OrderedJson fromVariant(const QVariant &value)
{
    // An invalid QVariant, which is what QVariantMap::value returns for a missing key, becomes
    // JSON null just as an explicit null does.
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        // Signed kinds widen to 64 bits and unsigned ones to unsigned 64 bits, so no integer loses
        // its sign or range; a Char therefore goes out as a number, not a letter.
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (std::isfinite(number))
            return number;
        // JSON has no NaN or infinity, so those values fall back to the QVariant's text form
        // instead of producing output that is not JSON.
        return utf8(value.toString());
    }
    case QMetaType::QString:
        return utf8(value.toString());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        OrderedJson list = OrderedJson::array();
        for (const QVariant &item : value.toList())
            list.push_back(fromVariant(item));
        return list;
    }
    case QMetaType::QVariantMap: {
        OrderedJson object = OrderedJson::object();
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, so a map's members come out sorted by name.
        for (auto it = map.begin(); it != map.end(); ++it)
            object[utf8(it.key())] = fromVariant(it.value());
        return object;
    }
    default:
        return utf8(value.toString());
    }
}

OrderedJson objectInOrder(const QVariantMap &record, const QStringList &order)
{
    OrderedJson object = OrderedJson::object();
    // Each name is assigned in turn, so members appear exactly in the listed order; a name listed
    // twice keeps its first position.
    for (const QString &name : order)
        object[utf8(name)] = fromVariant(record.value(name));
    return object;
}

QByteArray compact(const OrderedJson &json)
{
    // Texts come from QString, so they are valid UTF-8; "replace" only
    // guards against a broken surrogate pair slipping through.
    const std::string text = json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

OrderedJson parse(const QByteArray &utf8Text)
{
    try {
        // Iterating the raw bytes lets the parser read UTF-8 directly, and its parse errors become
        // AppError carrying the parser's text.
        return OrderedJson::parse(utf8Text.constBegin(), utf8Text.constEnd());
    } catch (const OrderedJson::exception &e) {
        throw AppError(QString::fromUtf8(e.what()));
    }
}

QString displayText(const OrderedJson &json)
{
    switch (json.type()) {
    case OrderedJson::value_t::null:
        return QStringLiteral("null");
    case OrderedJson::value_t::string:
        return toQString(json.get_ref<const std::string &>());
    case OrderedJson::value_t::object: {
        QStringList members;
        for (auto it = json.begin(); it != json.end(); ++it)
            members << toQString(it.key()) + QStringLiteral(": ") + displayText(it.value());
        return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case OrderedJson::value_t::array: {
        QStringList items;
        for (const OrderedJson &item : json)
            items << displayText(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default:
        // Numbers and booleans take their JSON spelling from dump.
        return toQString(json.dump());
    }
}

} // namespace OrderedJsonText
