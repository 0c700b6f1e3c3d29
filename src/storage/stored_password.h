#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One live row of `passwords` as the home list's load reads it: the columns
// by position, texts still encrypted, and no map per row (building 10,000
// maps cost more than the rest of a load). The record form, keyed by column
// name, is made from it only where a screen needs one.
struct StoredPassword
{
    enum Text { Site, Username, Password, Notes, Url, TextCount };

    qint64 id = 0;
    QVariant uuid;
    QVariant categoryId;              // as stored; null when none
    QString texts[TextCount];         // encrypted, in the order of Text
    unsigned nullTexts = 0;           // bit (1 << Text) set where the column is NULL
    QVariant isDeleted;
    QVariant createdAt;
    QVariant updatedAt;

    bool isNull(Text text) const { return (nullTexts & (1u << text)) != 0; }
};

// Every member moves by a plain copy of its bytes, so a growing list of
// 10,000 rows is moved by realloc rather than row by row.
Q_DECLARE_TYPEINFO(StoredPassword, Q_RELOCATABLE_TYPE);
