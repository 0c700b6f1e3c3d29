#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

// One live row of `passwords` as the home list's load reads it: the columns
// by position, texts still encrypted, and no map per row (building 10,000
// maps cost more than the rest of a load). Every text column of the row
// lives in one block of memory, one part after the other: a load touches
// 10,000 blocks rather than 80,000 separate strings, each of them fresh heap
// memory the system must first hand over. The record form, keyed by column
// name, is made from it only where a screen needs one.
struct StoredPassword
{
    // The parts of the block: the five texts, the three other text columns,
    // then room for two keys the decrypted form adds (lower-cased site and
    // user name; empty while encrypted).
    enum Text { Site, Username, Password, Notes, Url, TextCount };
    enum Part { Uuid = TextCount, CreatedAt, UpdatedAt, SiteKey, UserKey, PartCount };
    static constexpr int StoredPartCount = SiteKey; // the parts read from the table

    qint64 id = 0;
    QVariant categoryId;              // as stored; null when none
    QVariant isDeleted;
    QString block;                    // every part, in the order of Part
    int ends[PartCount] = {};         // where each part ends in block
    unsigned nullParts = 0;           // bit (1 << part) set where the column is NULL
    // uuid, created_at and updated_at when a row holds a number or bytes
    // there instead of text (a peer's row); such a part is empty in block.
    QVariant otherValues[StoredPartCount - TextCount];

    bool isNull(int part) const { return (nullParts & (1u << part)) != 0; }
    QStringView part(int index) const
    {
        const int start = index == 0 ? 0 : ends[index - 1];
        return QStringView(block).sliced(start, ends[index] - start);
    }
    QStringView text(Text text) const { return part(text); }
    // uuid, created_at or updated_at in the type the SQL driver gives.
    QVariant value(Part column) const
    {
        if (isNull(column))
            return QVariant();
        const QVariant &other = otherValues[int(column) - int(TextCount)];
        return other.isValid() ? other : QVariant(part(column).toString());
    }
};

// Every member moves by a plain copy of its bytes, so a growing list of
// 10,000 rows is moved by realloc rather than row by row.
Q_DECLARE_TYPEINFO(StoredPassword, Q_RELOCATABLE_TYPE);
