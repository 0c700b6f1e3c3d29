// Every symbol and emoji the program shows must be drawn by an installed
// font: a character no font has appears as an empty box. The texts are read
// where they are written (the string literals of the views, the screens and
// the catalogue), and each symbol is looked up in every font family the
// system's font configuration offers. The letters of the Japanese catalogue
// are laid out as the window lays out text, fallback fonts included.

#include "l10n/app_localizations.h"

#include <QDirIterator>
#include <algorithm>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QTest>
#include <QTextLayout>

namespace {

// Letters, digits, marks, spaces and joiners are not symbols; nor are the
// CJK and full-width punctuation marks, which come with the letters of
// their script.
bool isSymbol(char32_t c)
{
    if (c < 0x80 || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
        return false;
    switch (QChar::category(c)) {
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

// The text of a line outside comments, and only what stands in double
// quotes: "//" inside a string (an address) is kept.
QStringList quotedTexts(const QString &line)
{
    QStringList texts;
    QString current;
    bool inString = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!inString) {
            if (c == u'/' && i + 1 < line.size() && (line.at(i + 1) == u'/' || line.at(i + 1) == u'*'))
                break;
            if (c == u'"') {
                inString = true;
                current.clear();
            }
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'"') {
            inString = false;
            texts.append(current);
        } else {
            current.append(c);
        }
    }
    return texts;
}

// Each symbol of the program's texts, with the first place it is written.
QMap<char32_t, QString> shownSymbols()
{
    QMap<char32_t, QString> found;
    const QString root = qEnvironmentVariable("QUARNEL_SOURCE_DIR") + QStringLiteral("/src");
    QDirIterator files(root, {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype n = 0; n < lines.size(); ++n) {
            for (const QString &text : quotedTexts(lines.at(n))) {
                for (const char32_t c : text.toUcs4()) {
                    if (isSymbol(c) && !found.contains(c))
                        found.insert(c, QStringLiteral("%1:%2").arg(path.mid(root.size() + 1)).arg(n + 1));
                }
            }
        }
    }
    return found;
}

// The families that draw `c`, asked of every installed family.
QStringList familiesWith(char32_t c)
{
    static QHash<QString, QRawFont> fonts;
    if (fonts.isEmpty()) {
        for (const QString &family : QFontDatabase::families())
            fonts.insert(family, QRawFont::fromFont(QFont(family)));
    }
    QStringList families;
    for (auto it = fonts.cbegin(); it != fonts.cend(); ++it) {
        if (it.value().isValid() && it.value().supportsCharacter(uint(c)))
            families.append(it.key());
    }
    return families;
}

// Emoji and their joiners, which everySymbolHasAFont covers.
QString withoutEmoji(const QString &text)
{
    QString letters;
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x1F000 || (c >= 0x2190 && c <= 0x2BFF) || c == 0xFE0F || c == 0x200D)
            continue;
        letters.append(QString::fromUcs4(&c, 1));
    }
    return letters;
}

bool hasJapaneseLetters(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
    });
}

// Every text of the Japanese catalogue, composed ones with sample values.
QList<std::pair<QString, QString>> japaneseTexts()
{
    QList<std::pair<QString, QString>> texts;
    const auto japanese = lookupAppLocalizations(QLocale(QLocale::Japanese));
    const QMetaObject &meta = AppLocalizations::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        texts.append({QString::fromLatin1(meta.property(i).name()), meta.property(i).read(japanese.get()).toString()});
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() != QMetaMethod::Method || method.parameterCount() > 2)
            continue;
        const int number = 3;
        const QString value = QStringLiteral("x");
        QGenericArgument arguments[2];
        for (int p = 0; p < method.parameterCount(); ++p) {
            if (method.parameterMetaType(p) == QMetaType::fromType<int>())
                arguments[p] = Q_ARG(int, number);
            else
                arguments[p] = Q_ARG(QString, value);
        }
        QString text;
        if (method.invoke(japanese.get(), Qt::DirectConnection, Q_RETURN_ARG(QString, text), arguments[0], arguments[1]))
            texts.append({QString::fromLatin1(method.name()), text});
    }
    return texts;
}

} // namespace

class TestSymbolGlyphs : public QObject
{
    Q_OBJECT
private slots:
    // The scan reads the program's texts: symbols known to be shown are
    // among those it finds (a scan that found nothing would pass below).
    void scanFindsTheShownSymbols_data()
    {
        QTest::addColumn<uint>("symbol");
        QTest::newRow("settings gear") << uint(0x2699);
        QTest::newRow("sync arrows") << uint(0x1F504);
        QTest::newRow("import warning") << uint(0x26A0);
        QTest::newRow("key of a list row") << uint(0x1F511);
    }
    void scanFindsTheShownSymbols()
    {
        QFETCH(uint, symbol);
        static const QMap<char32_t, QString> symbols = shownSymbols();
        QVERIFY2(symbols.contains(char32_t(symbol)), qPrintable(QString::number(symbol, 16)));
    }

    void everySymbolHasAFont_data()
    {
        QTest::addColumn<uint>("symbol");
        QTest::addColumn<QString>("where");
        const QMap<char32_t, QString> symbols = shownSymbols();
        for (auto it = symbols.cbegin(); it != symbols.cend(); ++it)
            QTest::addRow("U+%04X %s", uint(it.key()), qPrintable(QString::fromUcs4(&it.key(), 1)))
                << uint(it.key()) << it.value();
    }
    void everySymbolHasAFont()
    {
        QFETCH(uint, symbol);
        QFETCH(QString, where);
        QVERIFY2(!familiesWith(char32_t(symbol)).isEmpty(),
                 qPrintable(QStringLiteral("no installed font draws U+%1, shown at %2")
                                .arg(QString::number(symbol, 16).toUpper(), where)));
    }

    // A Japanese desktop reads letters, not empty boxes: laid out in the
    // program's font, every glyph Qt picks (from that font or a fallback)
    // is a real one; glyph 0 is the box of a character no font draws.
    void japaneseTextsHaveGlyphs_data()
    {
        QTest::addColumn<QString>("text");
        for (const auto &[key, text] : japaneseTexts()) {
            if (hasJapaneseLetters(text))
                QTest::newRow(qPrintable(key)) << text;
        }
    }
    void japaneseTextsHaveGlyphs()
    {
        QFETCH(QString, text);
        QString letters = withoutEmoji(text);
        letters.replace(u'\n', u' ');
        QTextLayout layout(letters, QGuiApplication::font());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(100000);
        layout.endLayout();
        QStringList boxes;
        qsizetype glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            glyphs += run.glyphIndexes().size();
            if (run.glyphIndexes().contains(0))
                boxes << run.rawFont().familyName();
        }
        QVERIFY(glyphs > 0);
        QVERIFY2(boxes.isEmpty(), qPrintable(QStringLiteral("empty boxes in \"%1\" (fonts: %2)")
                                                 .arg(letters, boxes.join(QStringLiteral(", ")))));
    }
};

QTEST_MAIN(TestSymbolGlyphs)
#include "tst_symbol_glyphs.moc"
