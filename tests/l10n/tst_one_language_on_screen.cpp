// One language on screen: every screen, banner, message, dialog and file
// dialog that shows the program's fixed texts is opened in the real window,
// on an English and on a Spanish desktop, and every text shown is read back
// from the window. Nothing of the other language may show, and Spanish shows
// its texts exactly as they always read. The desktop's language is played by
// the default locale, which the program reads at start as it reads the
// system's; the sync service is a scripted endpoint on 127.0.0.1.

#include "access/access_test_support.h"
#include "access/fprintd_mock_bus.h"
#include "app/app_window_driver.h"
#include "storage/database_test_support.h"
#include "sync/http_endpoint.h"
#include "vault/vault_test_support.h"

#include "app/auto_lock_service.h"
#include "app/file_dialogs.h"
#include "l10n/app_localizations.h"
#include "l10n/system_language.h"
#include "settings/settings_screen.h"
#include "storage/settings_keys.h"
#include "sync/sync_base_url.h"
#include "vault/home_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

using namespace AccessTest;

namespace {

// Typed one key at a time, so plain ASCII.
const QString masterPassword = QStringLiteral("correct horse battery");
const QByteArray syncPath = "/quarnelvault/api/sync";
const QByteArray manifestPath = "/quarnelvault/api/version_manifest.json";
const QString version = QStringLiteral(QUARNEL_VERSION);

// The fixed Spanish texts of the screens, as a Spanish desktop shows them:
// on an English desktop none of them may show, even in part.
const QStringList spanishFixedTexts{
    QStringLiteral("Sincronización completada."),
    QStringLiteral("Error de sincronización: "),
    QStringLiteral("Error de comunicación con el servidor."),
    QStringLiteral("Falta el token o el ID del dispositivo."),
    QStringLiteral("Este dispositivo ha sido desvinculado. Borrando datos locales..."),
    QStringLiteral("¡Nueva versión "),
    QStringLiteral(" disponible! Se recomienda actualizar."),
    QStringLiteral("ACTUALIZAR"),
    QStringLiteral("MÁS TARDE"),
    QStringLiteral("Guardar exportación de contraseñas"),
    QStringLiteral("Cancelar"),
    QStringLiteral("Versión "),
    QStringLiteral("Cargando versión..."),
    QStringLiteral("No se pudo obtener la versión"),
    QStringLiteral("el archivo no es texto UTF-8 válido"),
    QStringLiteral("el archivo contiene bytes nulos"),
    QStringLiteral("Error al cargar datos: "),
    QStringLiteral("Error de Auto-Type: "),
    QStringLiteral("No se pudo iniciar el programa ayudante de Auto-Type: "),
    QStringLiteral("No se encontraron datos de configuración locales."),
    QStringLiteral("no se pudo descifrar"),
    QStringLiteral(" de la entrada "),
    QStringLiteral("No se pudo verificar tu identidad"),
};

// The fixed pieces of a catalogue's composed texts: each is composed with
// markers for its arguments and cut there. Short pieces (brackets, blanks)
// tell no language apart.
QStringList composedPieces(AppLocalizations *texts)
{
    const QString marker = QStringLiteral("\u0001");
    QStringList pieces;
    const QMetaObject &meta = AppLocalizations::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() != QMetaMethod::Method || method.parameterCount() > 2)
            continue;
        const int number = 4711;
        QGenericArgument arguments[2];
        for (int p = 0; p < method.parameterCount(); ++p) {
            if (method.parameterMetaType(p) == QMetaType::fromType<int>())
                arguments[p] = Q_ARG(int, number);
            else
                arguments[p] = Q_ARG(QString, marker);
        }
        QString text;
        if (!method.invoke(texts, Qt::DirectConnection, Q_RETURN_ARG(QString, text), arguments[0], arguments[1]))
            continue;
        text.replace(QString::number(number), marker);
        for (const QString &piece : text.split(marker))
            if (piece.trimmed().size() >= 6)
                pieces << piece.trimmed();
    }
    return pieces;
}

// What tells `other`'s texts apart on a desktop speaking `language`: its
// whole texts, and the pieces of its composed ones, that `language` does not
// share.
struct OtherLanguage
{
    QSet<QString> wholeTexts;
    QStringList pieces;

    OtherLanguage(const QString &language, const QString &other)
    {
        const auto own = lookupAppLocalizations(QLocale(language));
        const auto foreign = lookupAppLocalizations(QLocale(other));
        const QMetaObject &meta = AppLocalizations::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QString text = property.read(foreign.get()).toString();
            if (property.name() != QByteArrayView("localeName") && text != property.read(own.get()).toString())
                wholeTexts.insert(text.trimmed());
        }
        const QStringList ownPieces = composedPieces(own.get());
        for (const QString &piece : composedPieces(foreign.get()))
            if (!ownPieces.contains(piece))
                pieces << piece;
        if (other == QLatin1String("es"))
            pieces << spanishFixedTexts;
    }

    QStringList foundIn(const QStringList &shown) const
    {
        QStringList found;
        for (const QString &text : shown) {
            const bool whole = wholeTexts.contains(text.trimmed());
            const bool inPart = std::any_of(pieces.begin(), pieces.end(),
                                            [&](const QString &piece) { return text.contains(piece); });
            if (whole || inPart)
                found << text;
        }
        return found;
    }
};

// Every text a Qt Quick item shows at or below `item`, hidden parts left out.
void collectShown(QQuickItem *item, QStringList &shown)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    for (const char *name : {"text", "placeholderText", "toolTipText"}) {
        const QVariant value = item->property(name);
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            shown << value.toString();
    }
    for (QQuickItem *child : item->childItems())
        collectShown(child, shown);
}

// The texts of a widget dialog as shown: its title, labels and buttons
// (mnemonic marks dropped), and the entries of its choice lists.
QStringList widgetTexts(QWidget *dialog)
{
    QStringList shown{dialog->windowTitle()};
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            shown << button->text().remove(QLatin1Char('&'));
        else if (auto *label = qobject_cast<QLabel *>(widget))
            shown << label->text().remove(QLatin1Char('&'));
    }
    shown.removeAll(QString());
    return shown;
}

QFileDialog *visibleFileDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

QFileDialog *shownFileDialog()
{
    QFileDialog *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = visibleFileDialog()) != nullptr; }, 10'000);
    return found;
}

void linkDevice(const VaultKey &key)
{
    setString(SettingsKeys::apiToken, CryptoService::encryptNow(QStringLiteral("tok-1"), key));
    setString(SettingsKeys::deviceId, QStringLiteral("device-1"));
}

} // namespace

class TestOneLanguageOnScreen : public QObject
{
    Q_OBJECT

private:
    FprintdMockBus m_bus;
    Vault m_vault;

    // The window with the home screen, once loaded.
    struct Window : AppWindowDriver
    {
        explicit Window(const VaultKey &key)
            : AppWindowDriver(true)
        {
            home = static_cast<MyHomePage *>(nav().clearAndShow(std::make_unique<MyHomePage>(key)));
            AutoLockService::instance().vaultOpened();
        }
        bool loaded()
        {
            return exposed() && QTest::qWaitFor([&] { return home && !home->isLoading(); }, 10'000);
        }
        // A pointer click at the centre of a shown item, as a user does.
        bool click(const QString &name)
        {
            QQuickItem *target = waitItem(name);
            if (!target)
                return false;
            const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
            return true;
        }
        QStringList shownTexts() const
        {
            QStringList shown;
            collectShown(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                              : window->contentItem(),
                         shown);
            return shown;
        }
        QPointer<MyHomePage> home;
    };

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY2(m_bus.startBus(), qPrintable(m_bus.error()));
        m_vault = Vault::derive(masterPassword);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    }

    void init()
    {
        clearSettings();
        await(db().closeAndDeleteDatabase());
        m_vault.store();
        AutoLockService::instance().resetForTests();
    }

    void cleanup()
    {
        // A row that failed may leave its file dialog open, and modal.
        FileDialogs::cancelAll();
        QVERIFY(QTest::qWaitFor([] { return visibleFileDialog() == nullptr; }, 5000));
        setSyncBaseUrlForTests(QUrl());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void everyTextInTheDesktopsLanguage_data();
    void everyTextInTheDesktopsLanguage();
};

void TestOneLanguageOnScreen::everyTextInTheDesktopsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("scene");
    // Shown, each as one text or within one, when the scene has played out;
    // the Spanish rows give the texts exactly as Spanish desktops always saw
    // them.
    QTest::addColumn<QStringList>("expected");
    // The title of the file dialog the scene opens; empty: Qt's own title.
    QTest::addColumn<QString>("fileDialogTitle");

    auto row = [](const char *language, const char *scene, const QStringList &expected,
                  const QString &fileDialogTitle = QString()) {
        QTest::addRow("%s: %s", language, scene)
            << QString::fromLatin1(language) << QString::fromLatin1(scene) << expected << fileDialogTitle;
    };
    row("en", "sync completed", {QStringLiteral("Synchronization completed.")});
    row("es", "sync completed", {QStringLiteral("Sincronización completada.")});
    row("en", "sync refused", {QStringLiteral("Synchronization error: Error communicating with the server.")});
    row("es", "sync refused", {QStringLiteral("Error de sincronización: Error de comunicación con el servidor.")});
    row("en", "sync refused by its code",
        {QStringLiteral("Synchronization error: 🔒 Could not verify your identity. Please ensure your credentials are "
                        "correct and try again.")});
    row("es", "sync refused by its code",
        {QStringLiteral("Error de sincronización: 🔒 No se pudo verificar tu identidad. Asegúrate de que tus "
                        "credenciales son correctas e inténtalo de nuevo.")});
    // A value that does not decrypt shows the fixed text in its place.
    row("en", "entry that does not decrypt", {QStringLiteral("Error: could not decrypt")});
    row("es", "entry that does not decrypt", {QStringLiteral("Error: no se pudo descifrar")});
    // %id: the entry's number.
    row("en", "entry with a NULL field",
        {QStringLiteral("Error loading data: Exception: field 'notes' of entry %id is NULL")});
    row("es", "entry with a NULL field",
        {QStringLiteral("Error al cargar datos: Exception: el campo 'notes' de la entrada %id es NULL")});
    row("en", "update banner",
        {QStringLiteral("New version 9.0.0 available! Updating is recommended."), QStringLiteral("UPDATE"),
         QStringLiteral("LATER")});
    row("es", "update banner",
        {QStringLiteral("¡Nueva versión 9.0.0 disponible! Se recomienda actualizar."), QStringLiteral("ACTUALIZAR"),
         QStringLiteral("MÁS TARDE")});
    row("en", "settings", {QStringLiteral("Version %1 (Build 1)").arg(version)});
    row("es", "settings", {QStringLiteral("Versión %1 (Build 1)").arg(version)});
    row("en", "export", {QStringLiteral("Cancel"), QStringLiteral("Confirm ✅")},
        QStringLiteral("Save password export"));
    row("es", "export", {QStringLiteral("Cancelar"), QStringLiteral("Confirmar ✅")},
        QStringLiteral("Guardar exportación de contraseñas"));
    row("en", "import of a file that is not text",
        {QStringLiteral("The file is not a text file and cannot be read as CSV. ❌")});
    row("es", "import of a file that is not text",
        {QStringLiteral("El archivo no es un archivo de texto y no se puede leer como CSV. ❌")});
    // Last: the wipe that follows the notice goes on after the row.
    row("en", "device revoked", {QStringLiteral("This device has been unlinked. Deleting local data...")});
    row("es", "device revoked", {QStringLiteral("Este dispositivo ha sido desvinculado. Borrando datos locales...")});
}

void TestOneLanguageOnScreen::everyTextInTheDesktopsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, scene);
    QFETCH(QStringList, expected);
    QFETCH(QString, fileDialogTitle);

    QLocale::setDefault(QLocale(language));
    SystemLanguage desktop;
    QCOMPARE(desktop.language(), language);
    const OtherLanguage other(language, language == QLatin1String("en") ? QStringLiteral("es") : QStringLiteral("en"));

    HttpEndpoint endpoint;
    setSyncBaseUrlForTests(endpoint.baseUrl());
    endpoint.setReplyFor(manifestPath, 404, "text/plain", "none");
    endpoint.setReplyFor(syncPath, 200, "application/json", R"({"new_sync_timestamp":"m1"})");
    if (scene == QLatin1String("update banner"))
        endpoint.setReplyFor(manifestPath, 200, "application/json",
                             R"({"platforms":{"linux":{"version":"9.0.0","download_url":"https://example.org/d"}}})");
    if (scene == QLatin1String("sync refused"))
        endpoint.setReplyFor(syncPath, 502, "text/html", "<html>Bad gateway</html>");
    if (scene == QLatin1String("sync refused by its code"))
        endpoint.setReplyFor(syncPath, 401, "application/json", R"({"error":{"code":2001}})");
    if (scene.startsWith(QLatin1String("entry"))) {
        const qint64 id = addEntry(m_vault.key, {QStringLiteral("Bank"), QStringLiteral("me"), QStringLiteral("pw"),
                                                 QStringLiteral("n"), {}, {}});
        RawDatabase raw;
        if (scene == QLatin1String("entry that does not decrypt"))
            raw.exec("UPDATE passwords SET site = 'not:encrypted:text' WHERE id = ?", {id});
        else
            raw.exec("UPDATE passwords SET notes = NULL WHERE id = ?", {id});
        for (QString &text : expected)
            text.replace(QStringLiteral("%id"), QString::number(id));
    }
    if (scene == QLatin1String("device revoked"))
        endpoint.setReplyFor(syncPath, 403, "text/plain", "Device has been revoked\n");
    if (scene.startsWith(QLatin1String("sync")) || scene == QLatin1String("device revoked"))
        linkDevice(m_vault.key);
    QTemporaryDir files;
    const QString notText = files.filePath(QStringLiteral("not text.csv"));
    {
        QFile file(notText);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A NUL byte: binary data, which no encoding makes a CSV file.
        QVERIFY(file.write(QByteArray("site,username,password\nA,a") + '\0' + QByteArray("b,p\n")) > 0);
    }

    Window w(m_vault.key);
    QVERIFY(w.loaded());

    // Plays the scene up to where its texts show.
    if (scene.startsWith(QLatin1String("sync"))) {
        // The load's own run first, quietly; then the user's.
        QVERIFY(QTest::qWaitFor([&] { return !endpoint.requestsTo(syncPath).isEmpty(); }, 10'000));
        QVERIFY(QTest::qWaitFor([&] { return w.home && w.home->canSync(); }, 10'000));
        QVERIFY(w.click(QStringLiteral("syncButton")));
    } else if (scene == QLatin1String("settings") || scene == QLatin1String("export")
               || scene.startsWith(QLatin1String("import"))) {
        QVERIFY(w.click(QStringLiteral("settingsButton")));
        QVERIFY(w.waitItem(QStringLiteral("closeVaultRow")));
    }
    if (scene == QLatin1String("export")) {
        QVERIFY(w.click(QStringLiteral("exportRow")));
        QVERIFY(w.waitFocus(QStringLiteral("masterPasswordField")));
    }
    if (scene.startsWith(QLatin1String("import"))) {
        QVERIFY(w.click(QStringLiteral("importRow")));
        QVERIFY(w.click(QStringLiteral("selectCsvFileButton")));
        QFileDialog *dialog = shownFileDialog();
        QVERIFY(dialog);
        QCOMPARE(other.foundIn(widgetTexts(dialog)), QStringList());
        // The keyboard user types the file's full path and presses Enter.
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, notText);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QStringList shown;
    const auto showsAll = [&] {
        shown = w.shownTexts();
        return std::all_of(expected.begin(), expected.end(), [&](const QString &text) {
            return std::any_of(shown.begin(), shown.end(), [&](const QString &s) { return s.contains(text); });
        });
    };
    QVERIFY2(QTest::qWaitFor(showsAll, 15'000), qPrintable(QStringLiteral("shown: ") + shown.join(QStringLiteral(" | "))));
    QCOMPARE(other.foundIn(shown), QStringList());

    if (scene == QLatin1String("export")) {
        // On through the warning to the save dialog, Qt's own widgets.
        w.type(masterPassword);
        QCOMPARE(w.item(QStringLiteral("masterPasswordField"))->property("text").toString(), masterPassword);
        w.press(Qt::Key_Return);
        // The password check is the real key derivation: slow on a busy machine.
        QVERIFY2(QTest::qWaitFor([&] { return w.item(QStringLiteral("understoodExportButton")); }, 60'000),
                 qPrintable(w.shownTexts().join(QStringLiteral(" | "))));
        QVERIFY(w.click(QStringLiteral("understoodExportButton")));
        QFileDialog *dialog = shownFileDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), fileDialogTitle);
        QCOMPARE(other.foundIn(widgetTexts(dialog)), QStringList());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return visibleFileDialog() == nullptr; }, 10'000));
    }
}

QTEST_MAIN(TestOneLanguageOnScreen)
#include "tst_one_language_on_screen.moc"
