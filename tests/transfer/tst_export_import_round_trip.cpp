// A vault exported to CSV and imported into an empty vault comes back with
// every field equal, for random Unicode values full of the characters the
// CSV dialect has to protect: separators, quotes, line breaks and outer
// spaces.

#include "transfer/import_test_support.h"

#include "transfer/export_service.h"

#include "otp/otp_notes.h"
#include "otp/otp_secret_input.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Characters the file format must carry unharmed, and a few beyond the BMP.
const QStringList pieces{
    QStringLiteral("a"),  QStringLiteral("Z"),  QStringLiteral("7"),  QStringLiteral(","),  QStringLiteral("\""),
    QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral(" "),  QStringLiteral(";"),  QStringLiteral("\t"),
    QStringLiteral("é"),  QStringLiteral("ł"),  QStringLiteral("€"),  QStringLiteral("中"), QStringLiteral("😀"),
    QStringLiteral("="),  QStringLiteral("@"),  QStringLiteral("\\"), QStringLiteral("/"),  QStringLiteral("'"),
};

// A CR directly before an LF is one line end to the importer (its input is
// normalised before parsing), so a value never holds that pair.
QString randomText(QRandomGenerator &random, int maxLength)
{
    QString text;
    const int length = int(random.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i) {
        const QString &piece = pieces.at(int(random.bounded(qsizetype(pieces.size()))));
        if (piece == QLatin1String("\n") && text.endsWith(QLatin1Char('\r')))
            continue;
        text += piece;
    }
    return text;
}

// A random one-time-code key as a user would paste it.
QString randomKey(QRandomGenerator &random)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    QString key;
    for (int i = 0; i < 32; ++i)
        key += alphabet.at(int(random.bounded(qsizetype(alphabet.size()))));
    return key;
}

} // namespace

class TestExportImportRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldComesBack_data();
    void everyFieldComesBack();
};

void TestExportImportRoundTrip::everyFieldComesBack_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestExportImportRoundTrip::everyFieldComesBack()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    await(db().closeAndDeleteDatabase());
    const VaultKey key = randomVaultKey();

    // Category names are single path pieces: the importer keeps only the
    // last piece of a "/" or "\" path.
    const QStringList categoryNames{QStringLiteral("Work"), QStringLiteral("Banca é"), QStringLiteral("家")};
    QList<qint64> categoryIds;
    for (const QString &name : categoryNames)
        categoryIds << await(db().addCategory(name, key));

    QList<StoredEntry> expected;
    for (int i = 0; i < 40; ++i) {
        // The site always holds a letter, so no row is blank or nameless.
        StoredEntry entry{QStringLiteral("s") + randomText(random, 12), randomText(random, 12),
                          QStringLiteral("p") + randomText(random, 16), randomText(random, 12),
                          randomText(random, 40), QString()};
        // Every third entry has a one-time-code key: a line of its notes.
        if (i % 3 == 0) {
            while (entry.notes.endsWith(QLatin1Char('\r')))
                entry.notes.chop(1);
            const std::optional<QString> line = OtpSecretInput::uriLine(randomKey(random), entry.site, entry.username);
            QVERIFY(line);
            entry.notes = OtpNotes::withUriLine(entry.notes, *line);
        }
        QVariant categoryId;
        const int pick = int(random.bounded(categoryNames.size() + 1));
        if (pick < categoryNames.size()) {
            categoryId = categoryIds.at(pick);
            entry.category = categoryNames.at(pick);
        }
        PasswordRecord record{{QStringLiteral("site"), entry.site},         {QStringLiteral("url"), entry.url},
                              {QStringLiteral("username"), entry.username}, {QStringLiteral("password"), entry.password},
                              {QStringLiteral("notes"), entry.notes},       {QStringLiteral("category_id"), categoryId}};
        await(db().addPassword(record, key));
        expected << entry;
    }
    QCOMPARE(storedEntries(key), expected);

    ExportService exporter;
    const QString csv = await(exporter.createCsvExport(key));

    // Into an empty vault under another key.
    await(db().closeAndDeleteDatabase());
    const VaultKey otherKey = randomVaultKey();
    const ImportResult result = importBytes(csv.toUtf8(), otherKey);
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.importedCount, expected.size());
    const QList<StoredEntry> imported = storedEntries(otherKey);
    QCOMPARE(imported, expected);
    // The keys come back as keys, not just as text.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const std::optional<OtpParameters> before = OtpNotes::parameters(expected.at(i).notes);
        QCOMPARE(before.has_value(), i % 3 == 0);
        const std::optional<OtpParameters> after = OtpNotes::parameters(imported.at(i).notes);
        QVERIFY(after.has_value() == before.has_value());
        if (before)
            QCOMPARE(after->secret, before->secret);
    }
}

QTEST_GUILESS_MAIN(TestExportImportRoundTrip)
#include "tst_export_import_round_trip.moc"
