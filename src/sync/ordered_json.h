#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>

// JSON whose object members keep the order they were added in: signed
// request bodies must list their members in a fixed order, which
// QJsonObject (sorted keys) cannot give.
using OrderedJson = nlohmann::ordered_json;

namespace OrderedJsonText {

// A Qt value as JSON: null, bool, integers, finite doubles, texts, lists and
// maps (members in the map's own order); anything JSON cannot represent
// (NaN, a date, bytes) becomes its text form.
OrderedJson fromVariant(const QVariant &value);
// An object with the record's members in the given order; members the
// record lacks are written as null.
OrderedJson objectInOrder(const QVariantMap &record, const QStringList &order);

// Compact UTF-8 JSON: no white space between tokens, characters outside
// ASCII written as themselves, standard escapes.
QByteArray compact(const OrderedJson &json);

// Parses UTF-8 JSON keeping member order. Throws AppError with the parser's
// description when the text is not JSON.
OrderedJson parse(const QByteArray &utf8);

// How the value reads in a diagnostic line: objects as
// {name: value, other: value}, lists as [a, b], texts without quotes.
QString displayText(const OrderedJson &json);

QString toQString(const std::string &utf8);

} // namespace OrderedJsonText
