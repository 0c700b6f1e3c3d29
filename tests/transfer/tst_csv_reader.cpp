// The CSV reader alone: records and fields, quoting, the separator choice and
// what it makes of malformed quoting.

#include "transfer/csv_reader.h"

#include <QtTest>

using Records = QList<QStringList>;
// Registering the Escapes enum lets it be a typed column in the parse data table.
Q_DECLARE_METATYPE(CsvReader::Escapes)

class TestCsvReader : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void unterminatedQuoteIsMarkedAndDoesNotSwallowTheRest();
    void chooseSeparator_data();
    void chooseSeparator();
};

// Each row gives the input text, the separator, the escape mode and the records expected from the
// parse.
void TestCsvReader::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<CsvReader::Escapes>("escapes");
    QTest::addColumn<Records>("expected");

    const auto doubled = CsvReader::Escapes::DoubledQuote;
    const auto backslash = CsvReader::Escapes::Backslash;
    // Empty text yields no records at all. In contrast, an empty line between others yields one
    // record holding a single empty field, as in "a\n\nb".
    QTest::newRow("empty text") << "" << QChar(',') << doubled << Records{};
    QTest::newRow("final LF starts no record") << "a,b\nc,d\n" << QChar(',') << doubled
                                               << Records{{"a", "b"}, {"c", "d"}};
    QTest::newRow("empty fields kept") << ",a,,\n" << QChar(',') << doubled << Records{{"", "a", "", ""}};
    QTest::newRow("empty line is one empty field") << "a\n\nb" << QChar(',') << doubled
                                                   << Records{{"a"}, {""}, {"b"}};
    QTest::newRow("quoted separator, LF and doubled quote")
        << "\"x,y\",\"l1\nl2\",\"say \"\"hi\"\"\"\nz" << QChar(',') << doubled
        << Records{{"x,y", "l1\nl2", "say \"hi\""}, {"z"}};
    QTest::newRow("spaces kept, no trimming") << " a , \"b\" " << QChar(',') << doubled
                                              << Records{{" a ", " \"b\" "}};
    // Only LF ends a record. A CR that is not followed by LF stays inside the field, even at the
    // very end of the text.
    QTest::newRow("lone CR is a character") << "a\rb,c\r" << QChar(',') << doubled
                                            << Records{{"a\rb", "c\r"}};
    QTest::newRow("semicolon separator") << "a;b,c;\"d;e\"" << QChar(';') << doubled
                                         << Records{{"a", "b,c", "d;e"}};
    QTest::newRow("quote inside unquoted field is literal") << "ab\"c,d" << QChar(',') << doubled
                                                            << Records{{"ab\"c", "d"}};
    // The quoted part "ab" is read first, and the characters after the closing quote are appended
    // unquoted, giving "abcd".
    QTest::newRow("text after closing quote appended") << "\"ab\"cd,e" << QChar(',') << doubled
                                                       << Records{{"abcd", "e"}};
    QTest::newRow("quoted empty field") << "\"\",x" << QChar(',') << doubled << Records{{"", "x"}};
    // In C++ source the input holds two backslashes. With doubled-quote escaping they are plain
    // characters, so both stay in the field.
    QTest::newRow("backslash is plain with doubled escapes") << "\"a\\\\b\"" << QChar(',') << doubled
                                                              << Records{{"a\\\\b"}};
    QTest::newRow("backslash escapes")
        << "\"a\\\"b\\\\c\",\"\\n stays\",\"end\\\\\"" << QChar(',') << backslash
        << Records{{"a\"b\\c", "\\n stays", "end\\"}};
    QTest::newRow("formula prefixes are text") << "=1+2,+3,-4,@SUM(A1)" << QChar(',') << doubled
                                               << Records{{"=1+2", "+3", "-4", "@SUM(A1)"}};
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("NUL and non-ASCII are text") << withNul + QStringLiteral(",ñ😀") << QChar(',') << doubled
                                                << Records{{withNul, QStringLiteral("ñ😀")}};
}

void TestCsvReader::parse()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(CsvReader::Escapes, escapes);
    QFETCH(Records, expected);
    Records actual;
    // Every record in this table must be terminated, so a stray unterminatedQuote flag fails the
    // row before the fields are compared.
    for (const CsvRecord &record : CsvReader::parse(text, separator, escapes)) {
        QVERIFY(!record.unterminatedQuote);
        actual.append(record.fields);
    }
    QCOMPARE(actual, expected);
}

void TestCsvReader::unterminatedQuoteIsMarkedAndDoesNotSwallowTheRest()
{
    const QString text = QStringLiteral("site,user,pw\nA,ann,\"open\nB,bob,\"\"x\"\"\nC,cid,pw3");
    const QList<CsvRecord> records = CsvReader::parse(text, QChar(','));
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.at(1).fields, QStringList({"A", "ann", "\"open"}));
    QVERIFY(records.at(1).unterminatedQuote);
    QCOMPARE(records.at(2).fields, QStringList({"B", "bob", "x\"\""})); // text after the closing quote
    QVERIFY(!records.at(2).unterminatedQuote);
    QCOMPARE(records.at(3).fields, QStringList({"C", "cid", "pw3"}));
    QVERIFY(!records.at(3).unterminatedQuote);
    QVERIFY(!records.at(0).unterminatedQuote);
}

// Only the first line is counted. When commas and semicolons are tied, or neither appears, the
// comma wins. For example, "a;b;c,d,e" holds 2 of each, which gives a comma.
void TestCsvReader::chooseSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("expected");
    QTest::newRow("commas") << "a,b;c,d" << QChar(',');
    QTest::newRow("more semicolons") << "a;b;c,d" << QChar(';');
    QTest::newRow("tie gives comma") << "a;b;c,d,e\nx;y;z;w" << QChar(',');
    QTest::newRow("neither gives comma") << "abc" << QChar(',');
    QTest::newRow("only the first line counts") << "a;b\nc,d,e,f" << QChar(';');
    // A CR does not end the first line, so the whole text counts: 1 comma against 2 semicolons
    // gives a semicolon.
    QTest::newRow("CR is not a line end") << "a,b\rc;d;e" << QChar(';');
}

void TestCsvReader::chooseSeparator()
{
    QFETCH(QString, text);
    QFETCH(QChar, expected);
    QCOMPARE(CsvReader::chooseSeparator(text), expected);
}

// The reader needs no application object, so the tests run without a QCoreApplication.
QTEST_APPLESS_MAIN(TestCsvReader)
#include "tst_csv_reader.moc"
