#include "transfer/csv_reader.h"

namespace CsvReader {

namespace {

constexpr char16_t quote = u'"';
constexpr char16_t lineEnd = u'\n';
constexpr char16_t backslash = u'\\';

class Parser
{
public:
    Parser(QStringView text, QChar separator, Escapes escapes)
        : m_text(text), m_separator(separator.unicode()), m_backslash(escapes == Escapes::Backslash)
    {
    }

    QList<CsvRecord> run()
    {
        QList<CsvRecord> records;
        const qsizetype size = m_text.size();
        while (m_pos < size) {
            CsvRecord record;
            bool recordEnded = false;
            while (!recordEnded) {
                QString field;
                if (m_pos < size && m_text[m_pos] == quote) {
                    if (!readQuoted(field)) {
                        record.unterminatedQuote = true;
                        field = readPlain(); // from the opening quote on
                    }
                } else {
                    field = readPlain();
                }
                record.fields.append(std::move(field));
                // readPlain/readQuoted stop at a separator, a line end or the end.
                if (m_pos >= size) {
                    recordEnded = true;
                } else if (m_text[m_pos] == lineEnd) {
                    ++m_pos;
                    recordEnded = true;
                } else {
                    ++m_pos; // the separator: another field follows, maybe empty
                }
            }
            records.append(std::move(record));
        }
        return records;
    }

private:
    // Up to (not including) the next separator or line end.
    QString readPlain()
    {
        const qsizetype start = m_pos;
        const qsizetype size = m_text.size();
        while (m_pos < size) {
            const char16_t c = m_text[m_pos].unicode();
            if (c == m_separator || c == lineEnd)
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start).toString();
    }

    // At an opening quote. On success the position is at the separator or
    // line end after the field (or the end); on failure (no closing quote
    // before the end of the text) it is back at the opening quote.
    bool readQuoted(QString &field)
    {
        const qsizetype open = m_pos;
        const qsizetype size = m_text.size();
        qsizetype pos = open + 1;
        QString value;
        qsizetype runStart = pos; // start of the plain run not yet copied
        while (true) {
            if (pos >= size) {
                m_pos = open;
                return false;
            }
            const char16_t c = m_text[pos].unicode();
            if (c == quote) {
                value.append(m_text.mid(runStart, pos - runStart));
                if (pos + 1 < size && m_text[pos + 1] == quote) {
                    value.append(QChar(quote));
                    pos += 2;
                    runStart = pos;
                    continue;
                }
                ++pos; // the closing quote
                break;
            }
            if (m_backslash && c == backslash && pos + 1 < size
                && (m_text[pos + 1] == quote || m_text[pos + 1] == backslash)) {
                value.append(m_text.mid(runStart, pos - runStart));
                value.append(m_text[pos + 1]);
                pos += 2;
                runStart = pos;
                continue;
            }
            ++pos;
        }
        // Anything between the closing quote and the next separator or line
        // end belongs to the field as written.
        m_pos = pos;
        value.append(readPlain());
        field = std::move(value);
        return true;
    }

    QStringView m_text;
    char16_t m_separator;
    bool m_backslash;
    qsizetype m_pos = 0;
};

} // namespace

QChar chooseSeparator(QStringView text)
{
    const qsizetype end = text.indexOf(QChar(lineEnd));
    const QStringView firstLine = end < 0 ? text : text.first(end);
    const qsizetype commas = firstLine.count(QChar(u','));
    const qsizetype semicolons = firstLine.count(QChar(u';'));
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

QList<CsvRecord> parse(QStringView text, QChar separator, Escapes escapes)
{
    return Parser(text, separator, escapes).run();
}

} // namespace CsvReader
