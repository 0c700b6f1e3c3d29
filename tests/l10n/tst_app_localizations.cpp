/*
 * Checks the app's text catalogues in six languages. Every language must have every entry of the
 * English form, with the same emoji, arguments and line breaks. Chosen rows are checked for their
 * exact wording and for their plural forms. Further checks cover how a language is picked from a
 * preference list, which locales the loader accepts or refuses, and how error texts follow the
 * current catalogue while diagnostic texts keep their original wording. Entries are reached
 * through the meta-object: properties are read by name and composing functions are invoked with
 * QVariant arguments. Tests that switch the shared catalogue reset it to English through a scope
 * guard.
 */
#include "common/app_error.h"
#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "sync/api_exception.h"
#include "sync/sync_error_text.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QtTest>

// Lets std::exception_ptr serve as a data column in the failure tables.
Q_DECLARE_METATYPE(std::exception_ptr)

// Expected texts spell the emoji variation selector out as \uFE0F: it is
// invisible, and a copy-paste that loses it would otherwise go unnoticed.

namespace {

// Builds a separate catalogue owned by the caller. Passing it to setCurrent switches the shared
// catalogue's language while AppLocalizations::of() keeps returning the same object.
std::unique_ptr<AppLocalizations> catalogue(const QString &code)
{
    return lookupAppLocalizations(QLocale(code));
}

// Emoji code points, with their variation selectors and joiners, in order.
QList<char32_t> emojiOf(const QString &text)
{
    QList<char32_t> emoji;
    for (const char32_t c : text.toUcs4()) {
        if ((c >= 0x2190 && c <= 0x2BFF) || c >= 0x1F000 || c == 0xFE0F || c == 0x200D)
            emoji.append(c);
    }
    return emoji;
}

// Upper-case hexadecimal in brackets, such as [2699 FE0F], so an invisible selector shows up in a
// failure message.
QString describe(const QList<char32_t> &emoji)
{
    QStringList hex;
    for (const char32_t c : emoji)
        hex.append(QString::number(c, 16).toUpper());
    return QLatin1Char('[') + hex.join(QLatin1Char(' ')) + QLatin1Char(']');
}

// Looks only at methods AppLocalizations declares itself (from methodOffset), not those inherited
// from QObject. It matches by name alone, so the first method with that name wins, and it returns
// an invalid QMetaMethod when none matches.
QMetaMethod entryFunction(const QString &key)
{
    const QMetaObject &meta = AppLocalizations::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Method && QString::fromLatin1(method.name()) == key)
            return method;
    }
    return {};
}

// Calls a composing entry through the meta-object, the way a view does.
QString compose(AppLocalizations *texts, const QMetaMethod &method, const QVariantList &arguments)
{
    // At most two arguments fit the generic slots; a slot left unused stays default-constructed
    // and is treated as absent.
    Q_ASSERT(arguments.size() == method.parameterCount() && arguments.size() <= 2);
    QGenericArgument generic[2];
    for (int i = 0; i < arguments.size(); ++i)
        generic[i] = QGenericArgument(method.parameterMetaType(i).name(), arguments.at(i).constData());
    QString result;
    const bool invoked = method.invoke(texts, Qt::DirectConnection, Q_RETURN_ARG(QString, result), generic[0], generic[1]);
    // A call that cannot be made returns a marker text instead of failing, so the comparison shows
    // the mismatch next to the expected text.
    return invoked ? result : QStringLiteral("<not invoked>");
}

QString compose(AppLocalizations *texts, const QString &key, const QVariantList &arguments)
{
    const QMetaMethod method = entryFunction(key);
    // An unknown key gives "<no entry key>" rather than an invalid call.
    return method.isValid() ? compose(texts, method, arguments) : QStringLiteral("<no entry %1>").arg(key);
}

// One resolved text of a catalogue. The key is the property or function name, and the arguments
// are the strings the text must contain when it comes from a composing function.
struct Entry
{
    QString key;
    QString text;
    QStringList arguments; // as they must appear in the text
};

// Every entry of a catalogue: each property read, each composing function
// called with arguments that are easy to find again in the text. The
// numbers avoid 0 and 1 so that every language takes its general form.
QList<Entry> allEntries(AppLocalizations *texts)
{
    QList<Entry> entries;
    const QMetaObject &meta = AppLocalizations::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        // The locale name is read as a property but is a code, not a text, so it is left out of
        // the checks.
        if (property.name() == QByteArrayView("localeName"))
            continue; // the language's code, not a text
        entries.append({QString::fromLatin1(property.name()), property.read(texts).toString(), {}});
    }
    // Indexed by parameter position: an int first parameter gets 4711, an int second parameter
    // gets 802. Like compose, this covers at most two parameters.
    const int sampleNumbers[] = {4711, 802};
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() != QMetaMethod::Method)
            continue;
        QVariantList arguments;
        QStringList shown;
        for (int p = 0; p < method.parameterCount(); ++p) {
            if (method.parameterMetaType(p) == QMetaType::fromType<int>()) {
                arguments.append(sampleNumbers[p]);
                shown.append(QString::number(sampleNumbers[p]));
            } else {
                // A string parameter gets its own name in guillemets, so a parameter named error
                // becomes «error», and the argument check can find where it landed in the text.
                const QString value = QStringLiteral("«%1»").arg(QString::fromLatin1(method.parameterNames().at(p)));
                arguments.append(value);
                shown.append(value);
            }
        }
        entries.append({QString::fromLatin1(method.name()), compose(texts, method, arguments), shown});
    }
    return entries;
}

// Import texts that carry an emoji in English only.
const QSet<QString> englishOnlyEmoji{
    QStringLiteral("importCompletedTitle"), QStringLiteral("importCsvFormatTitle"),
    QStringLiteral("importDetailsAndErrors"), QStringLiteral("importPasswordsTitle"),
    QStringLiteral("importSuccessSummary"), QStringLiteral("importUnexpectedError"),
};

// The service address comes from a build-time macro. Texts that carry it are compared against it,
// and the French spacing check removes it first.
const QString syncBase = QStringLiteral(QUARNEL_SYNC_BASE_URL);

} // namespace

class TestAppLocalizations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void currentCatalogue();
    void everyLanguageHasEveryKeyInEnglishForm_data();
    void everyLanguageHasEveryKeyInEnglishForm();
    void exactTexts_data();
    void exactTexts();
    void composedTexts_data();
    void composedTexts();
    void countPhrases_data();
    void countPhrases();
    void resolveLanguage_data();
    void resolveLanguage();
    void loaderAcceptsTheSixLanguages_data();
    void loaderAcceptsTheSixLanguages();
    void unsupportedLocaleIsRefused_data();
    void unsupportedLocaleIsRefused();
    void knownFailuresSpeakTheScreensLanguage_data();
    void knownFailuresSpeakTheScreensLanguage();
    void serviceRefusalsSpeakTheScreensLanguage_data();
    void serviceRefusalsSpeakTheScreensLanguage();
};

void TestAppLocalizations::initTestCase()
{
    // A default locale with digit grouping and its own plural rules must not
    // leak into any text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestAppLocalizations::currentCatalogue()
{
    // One catalogue for the whole run: it changes language in place and says
    // so once per change, so whoever holds it or binds to it follows.
    AppLocalizations *current = AppLocalizations::of();
    QCOMPARE(current->localeName(), QStringLiteral("en"));
    QSignalSpy changed(current, &AppLocalizations::languageChanged);

    // Switching to Spanish changes the existing object in place, so the pointer stays the same
    // while its texts change.
    AppLocalizations::setCurrent(catalogue(QStringLiteral("es")));
    QCOMPARE(AppLocalizations::of(), current);
    QCOMPARE(current->localeName(), QStringLiteral("es"));
    QCOMPARE(current->cancelText(), QStringLiteral("Cancelar"));
    QCOMPARE(current->settingsAutoLockSubtitleAfter(1), QStringLiteral("Después de 1 minuto ⏱️"));
    QCOMPARE(current->property("settingsLockApp").toString(), QStringLiteral("Bloquear Aplicación 🔒"));
    QCOMPARE(changed.count(), 1);

    // Setting the same language again counts as no change, so no second signal is sent.
    AppLocalizations::setCurrent(catalogue(QStringLiteral("es")));
    QCOMPARE(changed.count(), 1);

    // A null catalogue falls back to English, and that counts as a change.
    AppLocalizations::setCurrent(nullptr);
    QCOMPARE(AppLocalizations::of(), current);
    QCOMPARE(current->cancelText(), QStringLiteral("Cancel"));
    QCOMPARE(changed.count(), 2);
}

void TestAppLocalizations::everyLanguageHasEveryKeyInEnglishForm_data()
{
    QTest::addColumn<QString>("language");
    for (const char *code : {"de", "en", "es", "fr", "ja", "pt"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

// Every fault of one language is collected before a single check, so one run reports them all.
// Checks: non-blank text, every argument present, the same emoji sequence as English, the same
// number of line breaks, and for French a space before ':', '?' and '!'.
void TestAppLocalizations::everyLanguageHasEveryKeyInEnglishForm()
{
    QFETCH(QString, language);
    const auto english = catalogue(QStringLiteral("en"));
    const auto texts = catalogue(language);
    QCOMPARE(texts->localeName(), language);

    // A key missing from English looks up an empty text, which expects no emoji and no line
    // breaks.
    QHash<QString, QString> englishTexts;
    for (const Entry &entry : allEntries(english.get()))
        englishTexts.insert(entry.key, entry.text);

    // Spanish keeps an extra blank line in the close-vault warning.
    const QHash<QPair<QString, QString>, int> lineBreakExceptions{
        {{QStringLiteral("es"), QStringLiteral("dialogCloseVaultContent")}, 5},
    };

    QStringList faults;
    for (const Entry &entry : allEntries(texts.get())) {
        const QString &text = entry.text;
        if (text.trimmed().isEmpty())
            faults.append(entry.key + QStringLiteral(": empty"));
        for (const QString &argument : entry.arguments) {
            if (!text.contains(argument))
                faults.append(entry.key + QStringLiteral(": lacks argument ") + argument);
        }

        const QString englishText = englishTexts.value(entry.key);
        // English keeps its own emoji even for the listed import keys; only the other languages
        // expect none there.
        const QList<char32_t> expectedEmoji = language != u"en" && englishOnlyEmoji.contains(entry.key)
                                                  ? QList<char32_t>{}
                                                  : emojiOf(englishText);
        if (emojiOf(text) != expectedEmoji)
            faults.append(QStringLiteral("%1: emoji %2, English form %3")
                              .arg(entry.key, describe(emojiOf(text)), describe(expectedEmoji)));

        // The default is the English text's count of newlines; only a listed language and key pair
        // overrides it.
        const int expectedBreaks = lineBreakExceptions.value({language, entry.key}, englishText.count(u'\n'));
        if (text.count(u'\n') != expectedBreaks)
            faults.append(QStringLiteral("%1: %2 line breaks, expected %3")
                              .arg(entry.key)
                              .arg(text.count(u'\n'))
                              .arg(expectedBreaks));

        if (language == u"fr") {
            // French typography: a space before ":", "?" and "!" (the service
            // address and the one-time-code link form are not prose).
            QString prose = text;
            prose.remove(syncBase);
            prose.remove(QStringLiteral("otpauth://totp/"));
            // "Nota: x" is a fault and "Nota : x" is not. A mark at the very start is always a
            // fault, since no space can come before it.
            for (qsizetype i = 0; i < prose.size(); ++i) {
                if ((prose.at(i) == u':' || prose.at(i) == u'?' || prose.at(i) == u'!')
                    && (i == 0 || prose.at(i - 1) != u' '))
                    faults.append(entry.key + QStringLiteral(": no space before ") + prose.at(i));
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestAppLocalizations::exactTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Row names combine language and key, such as "en settingsButtonTooltip", so each pair may
    // appear only once in this table.
    auto row = [](const char *language, const char *key, const QString &expected) {
        QTest::addRow("%s %s", language, key) << QString::fromLatin1(language) << QString::fromLatin1(key) << expected;
    };
    // Emoji with the variation selector.
    row("en", "settingsButtonTooltip", QStringLiteral("Settings ⚙\uFE0F"));
    row("es", "settingsButtonTooltip", QStringLiteral("Ajustes ⚙\uFE0F"));
    row("en", "clearSearchButtonTooltip", QStringLiteral("Clear search ✖\uFE0F"));
    row("es", "deleteText", QStringLiteral("Eliminar 🗑\uFE0F"));
    row("en", "dialogEnableButton", QStringLiteral("Enable ▶\uFE0F"));
    row("es", "restoreScreenTitle", QStringLiteral("Restaurar desde la Nube ☁\uFE0F"));
    row("en", "restoreVaultButton", QStringLiteral("Restore Vault (Cloud) ☁\uFE0F"));
    row("es", "settingsManageCategories", QStringLiteral("Gestionar Categorías 🗂\uFE0F"));
    row("en", "homeScreenTitle", QStringLiteral("My Vault 🗄\uFE0F"));
    row("es", "createNewVaultButton", QStringLiteral("Crear Nueva Bóveda 🗄\uFE0F"));
    row("en", "renameTooltip", QStringLiteral("Rename ✏\uFE0F"));
    row("es", "settingsAutoLock", QStringLiteral("Autobloqueo por inactividad ⏱\uFE0F"));
    row("en", "dialogExportWarningTitle", QStringLiteral("Security Warning ⚠\uFE0F"));
    row("en", "importDetailsAndErrors", QStringLiteral("Details / Errors: ⚠\uFE0F"));
    // Emoji in English only.
    row("en", "importCompletedTitle", QStringLiteral("Import Completed ✅"));
    row("es", "importCompletedTitle", QStringLiteral("Importación Completada"));
    row("es", "importDetailsAndErrors", QStringLiteral("Detalles/Errores:"));
    row("es", "importUnexpectedError", QStringLiteral("Ocurrió un error inesperado."));
    // Key names as the views use them, misspellings included.
    row("en", "categotyText", QStringLiteral("Category"));
    row("es", "noCategotyText", QStringLiteral("Sin Categoría"));
    row("en", "fiveMinute", QStringLiteral("5 Minute"));
    row("es", "threeMinute", QStringLiteral("3 Minutos"));
    row("en", "tenMinute", QStringLiteral("10 Minute"));
    row("en", "goBackButton", QStringLiteral("<— Go back"));
    row("en", "missingConfigData", QStringLiteral("An error has ocurred, please restart the aplication ❌"));
    row("es", "biometricsEnabledMessage", QStringLiteral("¡Desbloqueo biométrico activado! ✅"));
    row("en", "biometricsDisabledMessage", QStringLiteral("Biometric unlock disabled. ✅"));
    row("es", "biometricsDisabledMessage", QStringLiteral("Desbloqueo biométrico desactivado. ✅"));
    // Messages of services and screens whose Spanish wording is fixed.
    row("es", "syncMissingTokenMessage", QStringLiteral("Falta el token o el ID del dispositivo."));
    row("es", "missingLocalSetupData", QStringLiteral("No se encontraron datos de configuración locales."));
    row("es", "apiCommunicationError", QStringLiteral("Error de comunicación con el servidor."));
    row("en", "apiCommunicationError", QStringLiteral("Error communicating with the server."));
    // Several lines.
    row("en", "welcomeTitle", QStringLiteral("Welcome to\nQuarnel Vault \n🔐"));
    row("es", "welcomeTitle", QStringLiteral("Bienvenido a\nQuarnel Vault \n🔐"));
    row("en", "noPasswordsSaved", QStringLiteral("Your vault is empty.\nTap the + button to add a password. ➕"));
    row("en", "dialogCloseVaultContent",
        QStringLiteral("This action will permanently delete all data from this vault on your device (passwords and "
                       "settings).\n\nYour data in the cloud will not be affected.\n\nAre you sure you want to "
                       "continue? ❌"));
    row("es", "dialogCloseVaultContent",
        QStringLiteral("Esta acción eliminará permanentemente todos los datos de esta bóveda en tu dispositivo "
                       "(contraseñas y ajustes).\n\n\nTus datos en la nube no se verán afectados.\n\n¿Estás seguro "
                       "de que quieres continuar? ❌"));
    row("es", "dialogExportWarningContent",
        QStringLiteral("Estás a punto de crear una copia sin cifrar de toda tu bóveda.\n\nEste archivo podrá ser "
                       "leído por cualquiera. Asegúrate de guardarlo en un lugar seguro y eliminarlo cuando ya no "
                       "lo necesites. ⚠\uFE0F"));
    row("es", "importCsvFormatInstructions",
        QStringLiteral("El archivo debe tener una cabecera con los siguientes nombres de columna:\n• site "
                       "(obligatorio)\n• username (obligatorio)\n• password (obligatorio)\n• url (opcional)\n• "
                       "notes (opcional)\n• category (opcional)"));
    // Texts that carry the sync service's address.
    row("en", "restoreScreenDescription",
        QStringLiteral("Enter your API token and your master password to sync this device. 🔄 \n ") + syncBase
            + QStringLiteral("/"));
    row("es", "restoreScreenDescription",
        QStringLiteral("Introduce tu token de API y tu contraseña maestra para sincronizar este dispositivo. 🔄 \n ")
            + syncBase + QStringLiteral("/"));
    row("en", "settingsSyncTokenSubtitleNotConfigured", QStringLiteral("Obtain a Token from ") + syncBase);
    row("es", "settingsSyncTokenSubtitleNotConfigured", QStringLiteral("Obtén un Token en ") + syncBase);
    row("ja", "settingsSyncTokenSubtitleNotConfigured", syncBase + QStringLiteral(" からトークンを取得してください"));
    // Fixed rows of the other languages.
    row("de", "errorIncorrectMasterPassword", QStringLiteral("Das Master-Passwort ist falsch. ❌"));
}

void TestAppLocalizations::exactTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const auto texts = catalogue(language);
    // Reads the entry as a property by name; an invalid QVariant means the catalogue has no such
    // property.
    const QVariant value = texts->property(key.toLatin1().constData());
    QVERIFY2(value.isValid(), qPrintable(QStringLiteral("no entry ") + key));
    QCOMPARE(value.toString(), expected);
}

void TestAppLocalizations::composedTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("expected");

    // Arguments are given as QVariants of the parameter's own type: ints for counts and row
    // numbers, strings for names and errors.
    auto row = [](const char *language, const char *key, const QVariantList &arguments, const QString &expected) {
        QTest::addRow("%s %s", language, key)
            << QString::fromLatin1(language) << QString::fromLatin1(key) << arguments << expected;
    };
    const QString error = QStringLiteral("disk full");
    row("en", "exportErrorMessage", {error}, QStringLiteral("Error exporting vault: ❌ disk full"));
    row("es", "exportErrorMessage", {error}, QStringLiteral("Error al exportar la bóveda: ❌ disk full"));
    row("es", "closeVaultErrorMessage", {error}, QStringLiteral("Error al cerrar la bóveda: ❌ disk full"));
    row("en", "errorGeneric", {error}, QStringLiteral("Error: ❌ disk full"));
    row("en", "confirmDeletionText", {QStringLiteral("Bank")},
        QStringLiteral("Are you sure you want to delete the password for Bank? This action cannot be undone. ⚠\uFE0F"));
    row("es", "deleteCategoryDialogContent", {QStringLiteral("Trabajo")},
        QStringLiteral("¿Estás seguro de que quieres eliminar la categoría \"Trabajo\"? Las contraseñas asociadas "
                       "quedarán sin categoría. ❌"));
    row("en", "importErrorCannotCreateCategory", {3, QStringLiteral("Bank")},
        QStringLiteral("Row 3: Could not create category 'Bank'. ⚠\uFE0F"));
    row("es", "importErrorRowDbSave", {7, error},
        QStringLiteral("Fila 7: Error al guardar en la base de datos: ❌ disk full"));
    row("en", "importingFromFile", {QStringLiteral("export.csv")}, QStringLiteral("Importing from \"export.csv\"..."));
    row("es", "restoredDeviceName", {QStringLiteral("host")}, QStringLiteral("Dispositivo Restaurado (host) 📱"));
    // An argument is inserted as it is, even when it looks like a placeholder.
    row("en", "saveError", {QStringLiteral("%1 %2")}, QStringLiteral("Could not save changes: ❌ %1 %2"));
    // Plain digits, never grouped by the default locale.
    row("en", "importErrorRowSkippedEmpty", {12345},
        QStringLiteral("Row 12345: Skipped because it was completely empty. ⚠\uFE0F"));
    row("es", "loadDataErrorMessage", {error}, QStringLiteral("Error al cargar datos: disk full"));
    row("es", "autoTypeErrorMessage", {error}, QStringLiteral("Error de Auto-Type: disk full"));
    row("es", "autoTypeStartErrorMessage", {error},
        QStringLiteral("No se pudo iniciar el programa ayudante de Auto-Type: disk full"));
    row("es", "primaryDeviceName", {QStringLiteral("Linux")}, QStringLiteral("Dispositivo Principal (Linux)"));
    row("en", "primaryDeviceName", {QStringLiteral("Linux")}, QStringLiteral("Main Device (Linux)"));
    row("ja", "confirmDeletionText", {QStringLiteral("Bank")},
        QStringLiteral("Bank のパスワードを本当に削除しますか？この操作は元に戻せません。 ⚠\uFE0F"));
}

// Goes through the meta-object like a view, so a parameter type that differs from the row's
// QVariant fails as "<not invoked>".
void TestAppLocalizations::composedTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, expected);
    const auto texts = catalogue(language);
    QCOMPARE(compose(texts.get(), key, arguments), expected);
}

void TestAppLocalizations::countPhrases_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("expected");

    // Rows are named explicitly, because the same language and key repeat with different counts.
    auto row = [](const char *name, const char *language, const char *key, const QVariantList &arguments,
                  const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(language) << QString::fromLatin1(key) << arguments << expected;
    };
    row("en summary 0 of 0", "en", "importSuccessSummary", {0, 0},
        QStringLiteral("0 of 0 passwords successfully imported. ✅"));
    row("en summary 1 of 1", "en", "importSuccessSummary", {1, 1},
        QStringLiteral("1 of 1 password successfully imported. ✅"));
    row("en summary 3 of 5", "en", "importSuccessSummary", {3, 5},
        QStringLiteral("3 of 5 passwords successfully imported. ✅"));
    row("es summary 0 of 0", "es", "importSuccessSummary", {0, 0},
        QStringLiteral("0 de 0 contraseñas importadas con éxito."));
    row("es summary 1 of 1", "es", "importSuccessSummary", {1, 1},
        QStringLiteral("1 de 1 contraseña importadas con éxito."));
    row("es summary 3 of 5", "es", "importSuccessSummary", {3, 5},
        QStringLiteral("3 de 5 contraseñas importadas con éxito."));
    // French has its own texts for 1 and for everything else: 0 is plural
    // here although French grammar treats 0 as singular.
    row("fr summary 0 of 0", "fr", "importSuccessSummary", {0, 0},
        QStringLiteral("0 mots de passe sur 0 importés avec succès."));
    row("fr summary 1 of 1", "fr", "importSuccessSummary", {1, 1},
        QStringLiteral("1 mot de passe sur 1 importés avec succès."));
    row("fr summary 3 of 5", "fr", "importSuccessSummary", {3, 5},
        QStringLiteral("3 mots de passe sur 5 importés avec succès."));
    // In Japanese the total comes first and the imported count second, so argument order and word
    // order differ.
    row("ja summary 3 of 5", "ja", "importSuccessSummary", {3, 5},
        QStringLiteral("5件のパスワードのうち3件が正常にインポートされました。"));

    row("en duplicates 1", "en", "importDuplicatesSkipped", {1},
        QStringLiteral("1 row was already in your vault and was skipped."));
    row("en duplicates 3", "en", "importDuplicatesSkipped", {3},
        QStringLiteral("3 rows were already in your vault and were skipped."));
    row("es duplicates 1", "es", "importDuplicatesSkipped", {1}, QStringLiteral("1 fila ya estaba en tu bóveda y se omitió."));
    row("es duplicates 3", "es", "importDuplicatesSkipped", {3},
        QStringLiteral("3 filas ya estaban en tu bóveda y se omitieron."));
    row("fr duplicates 0", "fr", "importDuplicatesSkipped", {0},
        QStringLiteral("0 ligne figurait déjà dans votre coffre-fort et a été ignorée."));
    row("de duplicates 2", "de", "importDuplicatesSkipped", {2},
        QStringLiteral("2 Zeilen waren bereits in Ihrem Tresor und wurden übersprungen."));

    row("en subtitle 0 of 0", "en", "homePasswordsSubtitle", {0, 0}, QStringLiteral("0 of 0 passwords"));
    row("en subtitle 1 of 1", "en", "homePasswordsSubtitle", {1, 1}, QStringLiteral("1 of 1 password"));
    row("en subtitle 1500 of 2000", "en", "homePasswordsSubtitle", {1500, 2000},
        QStringLiteral("1500 of 2000 passwords"));
    row("es subtitle 0 of 0", "es", "homePasswordsSubtitle", {0, 0}, QStringLiteral("0 de 0 contraseñas"));
    row("es subtitle 1 of 1", "es", "homePasswordsSubtitle", {1, 1}, QStringLiteral("1 de 1 contraseña"));
    row("ja subtitle 2 of 5", "ja", "homePasswordsSubtitle", {2, 5}, QStringLiteral("5件のパスワード のうち 2件"));

    row("en after 1", "en", "settingsAutoLockSubtitleAfter", {1}, QStringLiteral("After 1 minute ⏱\uFE0F"));
    row("en after 10", "en", "settingsAutoLockSubtitleAfter", {10}, QStringLiteral("After 10 minutes ⏱\uFE0F"));
    row("es after 1", "es", "settingsAutoLockSubtitleAfter", {1}, QStringLiteral("Después de 1 minuto ⏱\uFE0F"));
    row("es after 10", "es", "settingsAutoLockSubtitleAfter", {10}, QStringLiteral("Después de 10 minutos ⏱\uFE0F"));
    row("ja after 1", "ja", "settingsAutoLockSubtitleAfter", {1}, QStringLiteral("1分後 ⏱\uFE0F"));
    row("ja after 10", "ja", "settingsAutoLockSubtitleAfter", {10}, QStringLiteral("10分後 ⏱\uFE0F"));
    // No text of its own for 0: each language's plural rule decides, and the
    // count shown is the real one.
    row("en after 0", "en", "settingsAutoLockSubtitleAfter", {0}, QStringLiteral("After 0 minutes ⏱\uFE0F"));
    row("de after 0", "de", "settingsAutoLockSubtitleAfter", {0}, QStringLiteral("Nach 0 Minuten ⏱\uFE0F"));
    row("fr after 0", "fr", "settingsAutoLockSubtitleAfter", {0}, QStringLiteral("Après 0 minute ⏱\uFE0F"));
    row("pt after 0", "pt", "settingsAutoLockSubtitleAfter", {0}, QStringLiteral("Após 0 minuto ⏱\uFE0F"));
    row("fr after 2", "fr", "settingsAutoLockSubtitleAfter", {2}, QStringLiteral("Après 2 minutes ⏱\uFE0F"));
}

void TestAppLocalizations::countPhrases()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, expected);
    const auto texts = catalogue(language);
    QCOMPARE(compose(texts.get(), key, arguments), expected);
}

// The rows expect only English or Spanish as results. German, Portuguese, French and Japanese
// entries are passed over, and "en" is the answer when nothing matches.
void TestAppLocalizations::resolveLanguage_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");

    QTest::newRow("German then Spanish") << QStringList{"de-DE", "es-ES"} << "es";
    QTest::newRow("Brazilian Portuguese alone") << QStringList{"pt-BR"} << "en";
    QTest::newRow("Argentine Spanish") << QStringList{"es-AR"} << "es";
    QTest::newRow("nothing reported") << QStringList{} << "en";
    QTest::newRow("British English") << QStringList{"en-GB"} << "en";
    QTest::newRow("first match wins") << QStringList{"fr-FR", "en-US", "es-ES"} << "en";
    // Region, encoding suffix, underscore and letter case are ignored; only the language part
    // decides.
    QTest::newRow("POSIX form") << QStringList{"es_MX.UTF-8"} << "es";
    QTest::newRow("underscore, mixed case") << QStringList{"ES_mx"} << "es";
    QTest::newRow("retired Hebrew code") << QStringList{"iw-IL", "es"} << "es";
    QTest::newRow("no declared language") << QStringList{"ja-JP", "fr", "C"} << "en";
    // Codes that merely begin like a supported one ("eo", "est", "enm") do not match; the whole
    // language part must be equal.
    QTest::newRow("look-alike codes") << QStringList{"eo", "est", "enm", "es"} << "es";
}

void TestAppLocalizations::resolveLanguage()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, expected);
    QCOMPARE(AppLocalizations::resolveLanguage(preferred), expected);
}

// The loader accepts a locale by its language alone. The resulting code is the bare language
// whatever region or script comes with it.
void TestAppLocalizations::loaderAcceptsTheSixLanguages_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expectedCode");
    QTest::addColumn<QString>("cancelButton");

    QTest::newRow("de_AT") << QLocale(QLocale::German, QLocale::Austria) << "de" << QStringLiteral("Abbrechen ❌");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "en" << QStringLiteral("Cancel ❌");
    QTest::newRow("es_MX") << QLocale(QLocale::Spanish, QLocale::Mexico) << "es" << QStringLiteral("Cancelar ❌");
    QTest::newRow("fr_CA") << QLocale(QLocale::French, QLocale::Canada) << "fr" << QStringLiteral("Annuler ❌");
    QTest::newRow("ja") << QLocale(QLocale::Japanese) << "ja" << QStringLiteral("キャンセル ❌");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "pt" << QStringLiteral("Cancelar ❌");
    QTest::newRow("es_Latn_ES") << QLocale(QLocale::Spanish, QLocale::LatinScript, QLocale::Spain) << "es"
                                << QStringLiteral("Cancelar ❌");
}

void TestAppLocalizations::loaderAcceptsTheSixLanguages()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expectedCode);
    QFETCH(QString, cancelButton);
    QVERIFY(AppLocalizationsDelegate::isSupported(locale));
    const auto texts = AppLocalizationsDelegate::load(locale);
    QVERIFY(texts);
    QCOMPARE(texts->localeName(), expectedCode);
    QCOMPARE(texts->cancelButton(), cancelButton);
}

void TestAppLocalizations::unsupportedLocaleIsRefused_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("it_IT") << QLocale(QLocale::Italian, QLocale::Italy);
    QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China);
    QTest::newRow("C") << QLocale::c();
}

// Both ways of loading must throw an AppError whose message starts with a fixed prefix naming
// locale.name(), such as "it_IT" or "C", followed by a sentence of more than 20 characters that
// ends in a full stop.
void TestAppLocalizations::unsupportedLocaleIsRefused()
{
    QFETCH(QLocale, locale);
    QVERIFY(!AppLocalizationsDelegate::isSupported(locale));

    const QString prefix =
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"") + locale.name() + "\". ";
    // Both functions take a locale and are called the same way, so one loop covers the direct
    // lookup and the delegate.
    for (auto load : {&lookupAppLocalizations, &AppLocalizationsDelegate::load}) {
        try {
            load(locale);
            // Reached only if loading did not throw; QFAIL ends the test function right here.
            QFAIL("an unsupported locale was loaded");
        } catch (const AppError &error) {
            QVERIFY2(error.message().startsWith(prefix), qPrintable(error.message()));
            // followed by one sentence telling whom to ask for help
            const QString advice = error.message().mid(prefix.size());
            QVERIFY2(advice.size() > 20 && advice.endsWith(u'.'), qPrintable(advice));
        }
    }
}

// Each row throws an AppError of a known kind with a message and details, and gives the texts
// expected in English and in Spanish.
void TestAppLocalizations::knownFailuresSpeakTheScreensLanguage_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("spanish"); // as Spanish desktops always read it

    auto row = [](const char *name, KnownFailure known, const QString &message, const QStringList &details,
                  const QString &english, const QString &spanish) {
        QTest::newRow(name) << std::make_exception_ptr(AppError(known, message, details)) << english << spanish;
    };
    // Thrown with a Spanish message. The English text is rebuilt from the details "site" and "7",
    // so the shown text is built from the failure's kind and details, not from its message.
    const QString nullField = QStringLiteral("el campo '%1' de la entrada %2 es NULL");
    row("NULL field", KnownFailure::NullField, nullField.arg(QStringLiteral("site"), QStringLiteral("7")),
        {QStringLiteral("site"), QStringLiteral("7")}, QStringLiteral("field 'site' of entry 7 is NULL"),
        nullField.arg(QStringLiteral("site"), QStringLiteral("7")));
    const QString missing = QStringLiteral("faltan el usuario o la contraseña de la entrada");
    row("entry without credentials", KnownFailure::EntryMissingCredentials, missing, {},
        QStringLiteral("the entry's username or password is missing"), missing);
    const QString closed = QStringLiteral("la pantalla ya no está abierta");
    row("screen closed", KnownFailure::ScreenClosed, closed, {}, QStringLiteral("the screen is no longer open"), closed);
    const QString random = QStringLiteral("El generador de números aleatorios seguro no está disponible");
    row("no random numbers", KnownFailure::RandomUnavailable, random, {},
        QStringLiteral("The secure random number generator is not available"), random);
    const QString digest = QStringLiteral("Error de OpenSSL al calcular SHA-256");
    row("digest", KnownFailure::DigestFailed, digest, {}, QStringLiteral("OpenSSL error while computing SHA-256"), digest);
    const QString encrypt = QStringLiteral("Error de OpenSSL al cifrar");
    row("encryption", KnownFailure::EncryptFailed, encrypt, {}, QStringLiteral("OpenSSL error while encrypting"), encrypt);
    const QString tooLong = QStringLiteral("Texto demasiado largo para cifrar");
    row("text too long", KnownFailure::TextTooLong, tooLong, {}, QStringLiteral("Text too long to encrypt"), tooLong);
    // The reverse case: thrown in English, expected in Spanish.
    row("key length", KnownFailure::InvalidKeyLength, QStringLiteral("Invalid key length"), {},
        QStringLiteral("Invalid key length"), QStringLiteral("Longitud de clave no válida"));
    row("settings not saved", KnownFailure::SettingsNotSaved, QStringLiteral("The settings could not be saved."), {},
        QStringLiteral("The settings could not be saved."), QStringLiteral("No se pudieron guardar los ajustes."));
    row("sync link not saved", KnownFailure::SyncLinkNotSaved, QStringLiteral("The sync link could not be saved."), {},
        QStringLiteral("The sync link could not be saved."), QStringLiteral("No se pudo guardar el enlace de sincronización."));
    row("token not saved", KnownFailure::ApiTokenNotSaved, QStringLiteral("The API token could not be saved."), {},
        QStringLiteral("The API token could not be saved."), QStringLiteral("No se pudo guardar el token de API."));
    row("sync mark not saved", KnownFailure::SyncMarkNotSaved,
        QStringLiteral("The synchronization mark could not be saved."), {},
        QStringLiteral("The synchronization mark could not be saved."),
        QStringLiteral("No se pudo guardar la marca de sincronización."));
    row("stored value not Base64", KnownFailure::StoredValueNotBase64,
        QStringLiteral("The stored master_salt is not valid Base64."), {QStringLiteral("master_salt")},
        QStringLiteral("The stored master_salt is not valid Base64."),
        QStringLiteral("El valor guardado master_salt no es Base64 válido."));
    row("service salt not Base64", KnownFailure::ServiceSaltNotBase64,
        QStringLiteral("The vault's salt from the service is not Base64."), {},
        QStringLiteral("The vault's salt from the service is not Base64."),
        QStringLiteral("La sal de la bóveda recibida del servicio no está en Base64."));
    // The message thrown here is "database thread unavailable", yet "the database is not open" is
    // expected, so the text shown comes from the failure's kind.
    row("database not open", KnownFailure::DatabaseNotOpen, QStringLiteral("database thread unavailable"), {},
        QStringLiteral("the database is not open"), QStringLiteral("la base de datos no está abierta"));
    row("category without name", KnownFailure::CategoryWithoutName, QStringLiteral("a category has no name"), {},
        QStringLiteral("a category has no name"), QStringLiteral("una categoría no tiene nombre"));
    row("settings not cleared", KnownFailure::SettingsNotCleared,
        QStringLiteral("The settings file could not be cleared: /x/settings.json"), {QStringLiteral("/x/settings.json")},
        QStringLiteral("The settings file could not be cleared: /x/settings.json"),
        QStringLiteral("No se pudo vaciar el archivo de ajustes: /x/settings.json"));
    // An exception that is not an AppError, here an int, falls back to the catalogue's text for an
    // unknown error.
    QTest::newRow("unknown failure") << std::make_exception_ptr(42) << QStringLiteral("unknown error")
                                     << QStringLiteral("error desconocido");
}

void TestAppLocalizations::knownFailuresSpeakTheScreensLanguage()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, english);
    QFETCH(QString, spanish);
    // Resets the shared catalogue to English even when a comparison fails partway, so later tests
    // do not run in Spanish or Japanese.
    const auto restore = qScopeGuard([] { AppLocalizations::setCurrent(nullptr); });
    // Taken before any language switch and compared again after the switch to Japanese, which
    // shows the diagnostic text does not follow the catalogue.
    const QString logged = diagnosticErrorText(failure);

    AppLocalizations::setCurrent(catalogue(QStringLiteral("en")));
    // Shown error texts carry the fixed "Exception: " prefix in every language checked here.
    QCOMPARE(errorText(failure), QStringLiteral("Exception: ") + english);
    AppLocalizations::setCurrent(catalogue(QStringLiteral("es")));
    QCOMPARE(errorText(failure), QStringLiteral("Exception: ") + spanish);
    // Japanese has a text of its own, with no sentence of English or Spanish.
    AppLocalizations::setCurrent(catalogue(QStringLiteral("ja")));
    const QString japanese = errorText(failure);
    QVERIFY2(!japanese.contains(english) && !japanese.contains(spanish), qPrintable(japanese));
    // A diagnostic line keeps the words written at the throw.
    QCOMPARE(diagnosticErrorText(failure), logged);
}

// The exception carries the English message together with its refusal kind. The text shown in
// Spanish is chosen by that kind, while the English text matches the message.
void TestAppLocalizations::serviceRefusalsSpeakTheScreensLanguage_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("spanish");
    using Refusal = ApiException::Refusal;
    // The service's messages by code, as its documentation words them.
    auto row = [](const char *code, Refusal refusal, const QString &english, const QString &spanish) {
        QTest::newRow(code) << std::make_exception_ptr(ApiException(english, refusal)) << english << spanish;
    };
    row("1001", Refusal::RequestNotProcessed,
        QStringLiteral("⚠\uFE0F Could not process the request. Please try again later."),
        QStringLiteral("⚠\uFE0F No se pudo procesar la solicitud. Por favor, inténtalo de nuevo más tarde."));
    row("2001", Refusal::IdentityNotVerified,
        QStringLiteral("🔒 Could not verify your identity. Please ensure your credentials are correct and try again."),
        QStringLiteral("🔒 No se pudo verificar tu identidad. Asegúrate de que tus credenciales son correctas e "
                       "inténtalo de nuevo."));
    row("3001", Refusal::NoPermission, QStringLiteral("🚫 You do not have permissions to perform this action."),
        QStringLiteral("🚫 No tienes permisos para realizar esta acción."));
    row("5001", Refusal::DataConflict,
        QStringLiteral("🔄 A data conflict has been detected. Please try syncing again to resolve it."),
        QStringLiteral("🔄 Se ha detectado un conflicto de datos. Por favor, vuelve a sincronizar para resolverlo."));
    // The English text for this code is the exception class's own constant.
    row("5002", Refusal::DeviceNotAdded, ApiException::deviceNotAdded,
        QStringLiteral("🤔 Este dispositivo no se puede añadir. Puede que ya esté asociado a una cuenta."));
    row("9999", Refusal::ServerProblem,
        QStringLiteral("☁\uFE0F We encountered a problem on our end while processing your request. Please try again in "
                       "a few moments."),
        QStringLiteral("☁\uFE0F Hemos tenido un problema al procesar tu solicitud. Por favor, inténtalo de nuevo en "
                       "unos momentos."));
    row("other code", Refusal::Unexpected,
        QStringLiteral("🌐 An unexpected communication error occurred. Please check your connection and try again."),
        QStringLiteral("🌐 Ocurrió un error de comunicación inesperado. Por favor, comprueba tu conexión e inténtalo "
                       "de nuevo."));
    // Not a coded answer: the message as it stands in every language.
    QTest::newRow("wipe order") << std::make_exception_ptr(ApiException(ApiException::remoteWipeRequested))
                                << ApiException::remoteWipeRequested << ApiException::remoteWipeRequested;
}

void TestAppLocalizations::serviceRefusalsSpeakTheScreensLanguage()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, english);
    QFETCH(QString, spanish);
    const auto restore = qScopeGuard([] { AppLocalizations::setCurrent(nullptr); });

    AppLocalizations::setCurrent(catalogue(QStringLiteral("en")));
    // syncErrorText follows the current catalogue; the diagnostic text below is checked while
    // Spanish is still current.
    QCOMPARE(syncErrorText(failure), english);
    AppLocalizations::setCurrent(catalogue(QStringLiteral("es")));
    QCOMPARE(syncErrorText(failure), spanish);
    // Logs keep the service's own words.
    QCOMPARE(syncDiagnosticText(failure), english);
}

// No GUI application object is needed: catalogues and error texts are plain QObjects and strings.
QTEST_GUILESS_MAIN(TestAppLocalizations)
#include "tst_app_localizations.moc"
