// What a screen reader hears: the accessible names of every control on each
// screen and dialog, read over the real AT-SPI bus from the running window
// (Qt's in-process accessibility can report a name that never reaches the
// bus). Every control needs a name, and buttons on one screen need names that
// tell them apart. Password fields tell their name and length, never the
// characters typed into them.

#include "a11y/atspi_tree.h"
#include "vault/vault_test_support.h"

#include "access/login_screen.h"
#include "access/restore_screen.h"
#include "access/setup_screen.h"
#include "app/app_window.h"
#include "app/my_app.h"
#include "app/welcome_screen.h"
#include "l10n/app_localizations.h"
#include "settings/biometric_password_dialog.h"
#include "settings/export_password_dialog.h"
#include "settings/manage_categories_screen.h"
#include "settings/settings_screen.h"
#include "vault/add_options_sheet.h"
#include "vault/password_details_dialog.h"
#include "vault/password_form_dialog.h"
#include "otp/otp_code.h"
#include "otp/otpauth_uri.h"
#include "support/independent_totp.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Reads, over the AT-SPI bus, the accessible names that a screen reader gets for the controls of
// each screen and dialog, and what it can read of password fields. Each data row names a state;
// show() builds it through the Navigator and waits until a known item of that state is visible.
// States without a vault are shown directly, while all others first add one category and one entry
// so that lists, details and category rows have content. The tree is then read by the walker in a
// child process, reduced to showing nodes, and checked for names, for button names that repeat,
// and for password text and length.
Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

namespace {

using Expected = QList<std::pair<QString, QString>>; // role, name

// Shorthand for the localized strings that the data rows use as expected accessible names.
AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// Depth-first search for a visible item with this objectName; a hidden item ends the search of its
// whole subtree, so a matching child under a hidden parent counts as absent.
bool visibleItemNamed(QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return false;
    if (item->objectName() == name)
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem *child) { return visibleItemNamed(child, name); });
}

} // namespace

class TestScreenReaderNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void namesOverTheBus_data();
    void namesOverTheBus();
    void passwordFieldsTellNoCharacters_data();
    void passwordFieldsTellNoCharacters();
    void oneTimeCodeIsHeard();

private:
    // Shows the named state; false when it did not come up.
    bool show(const QString &state);
    bool showSettings(const QString &state);
    bool waitForItem(const char *objectName);
    QQuickItem *visibleItem(const QString &objectName) const;
    void click(QQuickItem *item);

    // One random key for the whole run: it writes the category and entry and is passed to each
    // vault screen, so the screens can read what show() wrote.
    VaultKey m_key = randomVaultKey();
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestScreenReaderNames::initTestCase()
{
    // Fails the whole run early, with the hint, when accessibility is not forced on, since the
    // walker would then have no tree to read.
    QVERIFY2(qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), "run with NEEDS atspi");
    registerQmlSingletons();
}

void TestScreenReaderNames::init()
{
    // Only the database is deleted here, not the settings, so each row's vault holds exactly the
    // category and entry that show() adds.
    await(db().closeAndDeleteDatabase());
    m_app = std::make_unique<MyApp>(false);
    m_app->start();
    m_engine = std::make_unique<QQmlEngine>();
    m_window = createAppWindow(*m_engine, m_app.get());
    QVERIFY(m_window);
    showCentred(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestScreenReaderNames::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_engine.reset();
    m_app.reset();
}

// Searches from the content item's parent when there is one, so items outside the page content are
// found too; waits up to 5 s for the item, then 400 ms more so the tree is read after the
// transition.
bool TestScreenReaderNames::waitForItem(const char *objectName)
{
    QQuickItem *root = m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                              : m_window->contentItem();
    const auto opened = [&] { return visibleItemNamed(root, QString::fromLatin1(objectName)); };
    if (!QTest::qWaitFor(opened, 5000))
        return false;
    QTest::qWait(400); // the opening transition
    return true;
}

// Breadth-first search from the same root as waitForItem, skipping hidden items together with
// their subtrees; it returns the first visible match in level order, or null when none is visible.
QQuickItem *TestScreenReaderNames::visibleItem(const QString &objectName) const
{
    QQuickItem *root = m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                              : m_window->contentItem();
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->objectName() == objectName)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

// A real pointer click at the item's centre.
void TestScreenReaderNames::click(QQuickItem *item)
{
    // The centre is mapped to scene coordinates, which are the window's coordinates for its items,
    // so the click goes through normal mouse delivery and gives focus the way a user's click
    // would.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

// The four states that need no vault are handled first. Every other state adds the category Work
// and one entry in it, shows the home page, and waits until it has loaded that one entry before
// going on to a home state or to showSettings.
bool TestScreenReaderNames::show(const QString &state)
{
    Navigator &nav = *m_app->navigator();
    if (state == QLatin1String("welcome"))
        return QTest::qWaitFor([&] { return nav.top<WelcomeScreen>() != nullptr; });
    if (state == QLatin1String("setup")) {
        nav.push(std::make_unique<SetupScreen>());
        return waitForItem("masterPasswordField");
    }
    if (state == QLatin1String("unlock")) {
        // clearAndShow leaves the login screen as the only screen, while setup and restore are
        // pushed over whatever is showing.
        nav.clearAndShow(std::make_unique<LoginScreen>());
        return waitForItem("unlockButton");
    }
    if (state == QLatin1String("restore")) {
        nav.push(std::make_unique<RestoreScreen>());
        return waitForItem("masterPasswordField");
    }

    // The category's title Work is what the home filter button and the rename and delete buttons
    // of the categories rows are expected to carry.
    const qint64 work = addCategory(m_key, QStringLiteral("Work"));
    addEntry(m_key, {QStringLiteral("Mail"), QStringLiteral("me@example.com"), QStringLiteral("secret"),
                     QStringLiteral("note"), QStringLiteral("https://mail.example.com"), work});
    auto *home = static_cast<MyHomePage *>(nav.clearAndShow(std::make_unique<MyHomePage>(m_key)));
    // Waiting for a count of 1 makes sure the added entry is in the list, so the details state can
    // open index 0.
    if (!QTest::qWaitFor([&] { return !home->isLoading() && home->totalCount() == 1; }, 10'000))
        return false;
    if (state == QLatin1String("home"))
        return waitForItem("addButton");
    if (state == QLatin1String("add options")) {
        home->showAddOptions();
        return waitForItem("newCategoryOption");
    }
    if (state == QLatin1String("editor")) {
        home->newPassword();
        return waitForItem("generateButton");
    }
    if (state == QLatin1String("details")) {
        home->openDetails(0);
        return waitForItem("copyButton_notes");
    }
    return showSettings(state);
}

// States starting with categor go to the categories screen: categories stops there, category
// rename opens the rename dialog for the first category, and any other such state opens its delete
// confirmation. All remaining states open the settings screen and, except settings itself, one
// dialog from it.
bool TestScreenReaderNames::showSettings(const QString &state)
{
    Navigator &nav = *m_app->navigator();
    if (state.startsWith(QLatin1String("categor"))) {
        auto *categories = static_cast<ManageCategoriesScreen *>(
            nav.push(std::make_unique<ManageCategoriesScreen>(m_key)));
        if (!waitForItem("renameButton"))
            return false;
        if (state == QLatin1String("categories"))
            return true;
        if (state == QLatin1String("category rename")) {
            categories->rename(0);
            return waitForItem("categoryNameField");
        }
        categories->remove(0);
        return waitForItem("confirmDeleteButton");
    }
    auto *settings = static_cast<SettingsScreen *>(nav.push(std::make_unique<SettingsScreen>(m_key)));
    if (!waitForItem("closeVaultRow"))
        return false;
    if (state == QLatin1String("settings"))
        return true;
    if (state == QLatin1String("auto-lock")) {
        settings->showAutoLockDialog();
        return waitForItem("autoLockChoice10");
    }
    if (state == QLatin1String("api token")) {
        settings->openApiTokenDialog();
        return waitForItem("showHideTokenButton");
    }
    if (state == QLatin1String("close vault")) {
        settings->showCloseVaultDialog();
        return waitForItem("closeAndWipeButton");
    }
    // The two password prompts, each as its flow shows it.
    if (state == QLatin1String("export password")) {
        // The check refuses every password; the row needs only the dialog on screen, not a
        // confirmed export.
        ExportPasswordDialog::CheckAction refuse = [](QString) -> QCoro::Task<bool> { co_return false; };
        auto shown = nav.showDialog(std::make_unique<ExportPasswordDialog>(std::move(refuse)));
        return waitForItem("confirmButton");
    }
    if (state == QLatin1String("biometric password")) {
        auto shown = nav.showDialog(std::make_unique<BiometricPasswordDialog>([](BiometricPasswordDialog *) {}));
        return waitForItem("enableButton");
    }
    // Any unknown state ends here as false, and namesOverTheBus then fails with the state's name.
    return false;
}

// Each row lists role and name pairs that must be among the showing nodes. Other nodes may show as
// well, so a row names only the controls it is about, in any order.
void TestScreenReaderNames::namesOverTheBus_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<Expected>("expected");

    QTest::newRow("welcome") << "welcome"
                             << Expected{{"push button", texts()->createNewVaultButton()},
                                         {"push button", texts()->restoreVaultButton()}};
    QTest::newRow("setup") << "setup"
                           << Expected{{"password text", texts()->masterPasswordLabel()},
                                       {"password text", texts()->confirmPasswordLabel()},
                                       {"push button", texts()->saveAndContinueButton()},
                                       {"push button", texts()->cancelButton()}};
    QTest::newRow("unlock") << "unlock"
                            << Expected{{"password text", texts()->masterPasswordLabel()},
                                        {"push button", texts()->unlockButton()}};
    QTest::newRow("restore") << "restore"
                             << Expected{{"text", texts()->apiTokenLabel()},
                                         {"password text", texts()->masterPasswordLabel()}};
    QTest::newRow("home") << "home"
                          << Expected{{"text", texts()->searchBySiteHint()},
                                      {"push button", texts()->categoryFilterAll()},
                                      {"push button", "Work"},
                                      {"push button", texts()->addButtonTooltip()}};
    QTest::newRow("add options") << "add options"
                                 << Expected{{"push button", texts()->newPassword()},
                                             {"push button", texts()->newCategory()}};
    QTest::newRow("editor") << "editor"
                            << Expected{{"text", texts()->nameText()},
                                        {"text", texts()->urlOptional()},
                                        {"text", texts()->usernameOrEmail()},
                                        {"password text", texts()->passwordText()},
                                        {"push button", texts()->generatePasswordText()},
                                        {"push button", texts()->hideShowText()},
                                        {"text", texts()->notesLabelText()},
                                        {"text", texts()->oneTimeCodeSecretLabel()},
                                        {"push button", texts()->oneTimeCodeReadQrTooltip()},
                                        {"combo box", texts()->categotyText()},
                                        {"push button", texts()->save()}};
    // Copy buttons are named by the copy text, a space, then the field's label, which keeps the
    // four copy buttons of one dialog apart.
    const QString copy = texts()->copyText() + QLatin1Char(' ');
    QTest::newRow("details") << "details"
                             << Expected{{"push button", copy + texts()->urlText()},
                                         {"push button", copy + texts()->userText()},
                                         {"push button", copy + texts()->passwordText()},
                                         {"push button", copy + texts()->notesText()},
                                         {"push button", texts()->hideShowText()},
                                         {"push button", texts()->closeText()}};
    // The rows are list items named by their titles (Qt's item delegates
    // keep that role whatever the view asks).
    QTest::newRow("settings") << "settings"
                              << Expected{{"push button", texts()->goBackButton()},
                                          {"list item", texts()->settingsLockApp()},
                                          {"list item", texts()->settingsManageCategories()},
                                          {"list item", texts()->settingsSyncToken()},
                                          {"list item", texts()->settingsImportFromCsv()},
                                          {"list item", texts()->settingsExportVault()},
                                          {"list item", texts()->settingsAutoLock()},
                                          {"list item", texts()->settingsCloseAndResetVault()}};
    QTest::newRow("auto-lock") << "auto-lock"
                               << Expected{{"radio button", texts()->never()},
                                           {"radio button", texts()->oneMinute()},
                                           {"radio button", texts()->threeMinute()},
                                           {"radio button", texts()->fiveMinute()},
                                           {"radio button", texts()->tenMinute()}};
    QTest::newRow("close vault") << "close vault"
                                 << Expected{{"push button", texts()->cancelText()},
                                             {"push button", texts()->dialogCloseAndWipeButton()}};
    QTest::newRow("export password") << "export password"
                                     << Expected{{"password text", texts()->masterPasswordLabel()},
                                                 {"push button", texts()->cancelText()},
                                                 {"push button", texts()->dialogConfirmButton()}};
    QTest::newRow("biometric password") << "biometric password"
                                        << Expected{{"password text", texts()->masterPasswordLabel()},
                                                    {"push button", texts()->cancelText()},
                                                    {"push button", texts()->dialogEnableButton()}};
    // The rename and delete buttons carry the category's title after the action, so the buttons of
    // different rows stay apart; with the one category here they read as the rename text followed
    // by a space and Work.
    QTest::newRow("categories") << "categories"
                                << Expected{{"push button", texts()->goBackButton()},
                                            {"push button", texts()->renameTooltip() + " Work"},
                                            {"push button", texts()->deleteText() + " Work"}};
    QTest::newRow("category rename") << "category rename"
                                     << Expected{{"text", texts()->renameCategoryDialogTitle()},
                                                 {"push button", texts()->cancelButton()},
                                                 {"push button", texts()->save()}};
    QTest::newRow("category delete") << "category delete"
                                     << Expected{{"push button", texts()->cancelButton()},
                                                 {"push button", texts()->deleteText()}};
}

// Every showing node goes into the failure listing, but only controls, meaning a listed role that
// is also focusable, are checked for a name, and only push buttons for a repeated name. Each
// expected pair may then match any showing node, control or not.
void TestScreenReaderNames::namesOverTheBus()
{
    QFETCH(QString, state);
    QFETCH(Expected, expected);
    QVERIFY2(show(state), qPrintable(state));

    QString error;
    const std::optional<Atspi::Node> tree = Atspi::readTree(&error);
    QVERIFY2(tree, qPrintable(error));
    const QList<Atspi::Node> nodes = Atspi::showing(*tree);

    QStringList heard;
    QStringList unnamed;
    QStringList buttonNames;
    QStringList sameName;
    for (const Atspi::Node &node : nodes) {
        heard << node.toString();
        if (!Atspi::isControl(node))
            continue;
        // A name of spaces only counts as missing, so a control named with a single space is
        // reported by its role.
        if (node.name.trimmed().isEmpty())
            unnamed << node.role;
        if (node.role == QLatin1String("push button")) {
            // A name goes into sameName once for each repeat: three buttons with one name add it
            // twice.
            if (buttonNames.contains(node.name))
                sameName << node.name;
            buttonNames << node.name;
        }
    }
    const QString all = heard.join(QLatin1String("\n  "));
    QVERIFY2(unnamed.isEmpty(), qPrintable("controls without a name: " + unnamed.join(", ") + "\n  " + all));
    QVERIFY2(sameName.isEmpty(), qPrintable("buttons that share a name: " + sameName.join(", ") + "\n  " + all));
    // Role and name must match exactly, so the message lists everything that was heard to show
    // near misses.
    for (const auto &[role, name] : expected) {
        const bool found = std::any_of(nodes.begin(), nodes.end(), [&](const Atspi::Node &node) {
            return node.role == role && node.name == name;
        });
        QVERIFY2(found, qPrintable(QStringLiteral("not heard: %1 \"%2\"\n  %3").arg(role, name, all)));
    }
}

// An entry with a one-time-code key: the home list says so, and the details
// row is heard as its label and the current code (the countdown beside it is
// drawn only, never read out).
void TestScreenReaderNames::oneTimeCodeIsHeard()
{
    // The same key line is parsed here for the expected codes and stored in the entry's notes, so
    // the app and the independent generator use one key.
    const QString keyLine = QStringLiteral("otpauth://totp/Mail:me?secret=JBFHX9CSUMMI2IFV&issuer=Mail");
    const OtpParameters key = *OtpauthUri::parse(keyLine);
    // The key line follows a note line in the notes; the entry has no URL, and the field that held
    // the category id in show() is empty here.
    addEntry(m_key, {QStringLiteral("Mail"), QStringLiteral("me"), QStringLiteral("secret"),
                     QStringLiteral("note\n") + keyLine, QString(), QVariant()});
    Navigator &nav = *m_app->navigator();
    auto *home = static_cast<MyHomePage *>(nav.clearAndShow(std::make_unique<MyHomePage>(m_key)));
    QVERIFY(QTest::qWaitFor([&] { return !home->isLoading() && home->totalCount() == 1; }, 10'000));
    QVERIFY(waitForItem("oneTimeCodeMark"));

    QString error;
    std::optional<Atspi::Node> tree = Atspi::readTree(&error);
    QVERIFY2(tree, qPrintable(error));
    QList<Atspi::Node> nodes = Atspi::showing(*tree);
    // The home row's name is the title, a comma and a space, then the mark text, so the list says
    // the entry has a one-time code.
    const QString rowName = QStringLiteral("Mail, ") + texts()->oneTimeCodeMarkText();
    QVERIFY2(std::any_of(nodes.begin(), nodes.end(), [&](const Atspi::Node &node) { return node.name == rowName; }),
             qPrintable("not heard: " + rowName));

    home->openDetails(0);
    QVERIFY(waitForItem("copyButton_oneTimeCode"));
    // The two timestamps bracket the read: codes for each second from before to after are
    // accepted, so a code period that ends during the walk still passes; with before 100 and after
    // 103, the codes for 100 through 103 are accepted.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    tree = Atspi::readTree(&error);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QVERIFY2(tree, qPrintable(error));
    nodes = Atspi::showing(*tree);
    // The code of the moment the tree was read (a period may turn meanwhile).
    QStringList acceptable;
    for (qint64 t = before; t <= after; ++t)
        acceptable << texts()->oneTimeCodeLabel() + QStringLiteral(": ") + OtpCode::grouped(independentTotp(key, t));
    QStringList heard;
    bool codeHeard = false;
    for (const Atspi::Node &node : nodes) {
        heard << node.toString();
        codeHeard = codeHeard || acceptable.contains(node.name);
        // Neither the seconds nor the bar are in the tree.
        QVERIFY2(node.role != QLatin1String("progress bar"), qPrintable(node.toString()));
    }
    const QString all = heard.join(QLatin1String("\n  "));
    QVERIFY2(codeHeard, qPrintable("not heard: " + acceptable.join(" or ") + "\n  " + all));
    // The copy button's name follows the same pattern as the other copy buttons: copy text, a
    // space, then the label.
    const QString copyName = texts()->copyText() + QLatin1Char(' ') + texts()->oneTimeCodeLabel();
    QVERIFY2(std::any_of(nodes.begin(), nodes.end(),
                         [&](const Atspi::Node &node) { return node.role == "push button" && node.name == copyName; }),
             qPrintable("not heard: " + copyName + "\n  " + all));
    // The notes are heard without the key line.
    QVERIFY2(std::none_of(nodes.begin(), nodes.end(),
                          [&](const Atspi::Node &node) { return node.name.contains(QLatin1String("otpauth")); }),
             qPrintable(all));
}

// field and showHide are objectNames that visibleItem looks up, while name is compared with the
// password-text node's accessible name; an empty showHide skips the reveal-and-hide step.
void TestScreenReaderNames::passwordFieldsTellNoCharacters_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("field");     // objectName of the field
    QTest::addColumn<QString>("name");      // what a screen reader calls it
    QTest::addColumn<QString>("showHide");  // objectName of its show/hide button, if it has one

    QTest::newRow("unlock") << "unlock" << "passwordField" << texts()->masterPasswordLabel() << "";
    QTest::newRow("setup password") << "setup" << "masterPasswordField" << texts()->masterPasswordLabel() << "";
    QTest::newRow("setup confirmation") << "setup" << "confirmPasswordField" << texts()->confirmPasswordLabel() << "";
    QTest::newRow("restore password") << "restore" << "masterPasswordField" << texts()->masterPasswordLabel() << "";
    QTest::newRow("entry password") << "editor" << "passwordField" << texts()->passwordText() << "showHideButton";
    QTest::newRow("sync token") << "api token" << "apiTokenField" << texts()->dialogApiTokenLabel()
                                << "showHideTokenButton";
    QTest::newRow("export confirmation") << "export password" << "masterPasswordField"
                                         << texts()->masterPasswordLabel() << "";
    QTest::newRow("biometric confirmation") << "biometric password" << "masterPasswordField"
                                            << texts()->masterPasswordLabel() << "";
}

void TestScreenReaderNames::passwordFieldsTellNoCharacters()
{
    QFETCH(QString, state);
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, showHide);
    QVERIFY2(show(state), qPrintable(state));

    // The field is clicked rather than given focus directly, so focus arrives the way a user's
    // would, and the key clicks below go to the window's active focus item.
    QQuickItem *input = visibleItem(field);
    QVERIFY2(input, qPrintable(field));
    click(input);
    QTRY_VERIFY(input->hasActiveFocus());
    const QString typed = QStringLiteral("Qz7Kx3Wm");
    for (const QChar c : typed)
        QTest::keyClick(m_window, c.toLatin1());
    // The read waits until the field's length reaches 8, so every key press has arrived before the
    // tree is read.
    QTRY_COMPARE(input->property("length").toInt(), typed.size());

    // What any client of the bus reads of the field.
    const auto heardOfField = [&](const QString &when) -> QString {
        // Returns an empty string when the field passes, otherwise a message that begins with
        // when. To pass, the field must be a password-text node with the expected name, offer the
        // Text interface, report exactly as many characters as were typed, and contain none of the
        // typed characters.
        QString error;
        const std::optional<Atspi::Node> tree = Atspi::readTree(&error);
        if (!tree)
            return error;
        const QList<Atspi::Node> nodes = Atspi::showing(*tree);
        const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const Atspi::Node &node) {
            return node.role == QLatin1String("password text") && node.name == name;
        });
        if (found == nodes.end())
            return when + QStringLiteral(": no password field named \"") + name + QLatin1Char('"');
        // A field without the Text interface fails here even when its count is right; a count of 0
        // after eight key presses is reported as it tells 0.
        if (!found->hasText || found->characterCount != typed.size())
            return when + QStringLiteral(": the field does not tell its length, it tells %1").arg(found->characterCount);
        // Each typed character is looked for on its own, so even one character leaking into the
        // text fails the check.
        for (const QChar c : typed) {
            if (found->text.contains(c))
                return when + QStringLiteral(": the field's text tells typed characters: ") + found->text;
        }
        return QString();
    };

    const QString masked = heardOfField(QStringLiteral("masked"));
    QVERIFY2(masked.isEmpty(), qPrintable(masked));
    // Fields without a show/hide button are done once the masked read passes.
    if (showHide.isEmpty())
        return;
    QQuickItem *button = visibleItem(showHide);
    QVERIFY2(button, qPrintable(showHide));
    // The field is revealed and then hidden again, and the tree is read only after the second
    // toggle, so hiding must leave the bus with masked text once more.
    click(button);
    // revealed is the field's own property; waiting for it ensures each click took effect before
    // the next one.
    QTRY_VERIFY(input->property("revealed").toBool());
    click(button);
    QTRY_VERIFY(!input->property("revealed").toBool());
    const QString hiddenAgain = heardOfField(QStringLiteral("shown, then hidden again"));
    QVERIFY2(hiddenAgain.isEmpty(), qPrintable(hiddenAgain));
}

QTEST_MAIN(TestScreenReaderNames)
#include "tst_screen_reader_names.moc"
