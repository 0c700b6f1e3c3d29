// The home screen through a Navigator with a real vault database: loading,
// sorting and filtering, the add / edit / delete flows through the dialogs,
// and what a load does with rows it cannot use.

#include "vault_test_support.h"

#include "app/message_bar.h"
#include "common/diagnostics.h"
#include "l10n/app_localizations.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "vault/add_options_sheet.h"
#include "vault/delete_confirmation_dialog.h"
#include "vault/new_category_dialog.h"
#include "vault/password_details_dialog.h"
#include "vault/password_form_dialog.h"
#include "vault/password_list_model.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected texts come from the localizations, so the checks do not hard-code any translated
// wording.
AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// A bare screen that replaces the home page on a navigator, as locking the vault does.
class OtherScreen : public Screen
{
    Q_OBJECT
public:
    QUrl viewUrl() const override { return view("test/Other.qml"); }
};

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void emptyVault();
    void sortsEntriesAndCategories_data();
    void sortsEntriesAndCategories();
    void filters_data();
    void filters();
    void chipChosenTwiceStaysSelected();
    void clearingTheSearchRestoresTheList();

    void undecryptableFieldsShowTheFallback();
    void nullUrlReadsAsEmpty();
    void nullRequiredFieldFailsTheLoadAndKeepsTheList_data();
    void nullRequiredFieldFailsTheLoadAndKeepsTheList();
    void firstLoadFailureClearsTheLoadingFlag();
    void lateLoadAfterTheScreenWentShowsNothing();
    void storedTokenIsDecryptedWithTheVaultKey();

    void addPasswordThroughTheSheet();
    void addCategoryTrimsAndReloads();
    void blankCategoryNameDoesNothing();
    void categoryDoubleSaveAddsOne();
    void categoryFailureKeepsTheDialogOpen();
    void editFromTheDetails();
    void deleteAsksFirst();
    void deleteFailureKeepsTheList();
};

void TestHomePage::init()
{
    // Each test starts with the database file deleted and fresh settings, so no entry, category or
    // token from an earlier test shows up.
    await(db().closeAndDeleteDatabase());
    SettingsStore::resetInstanceForTests();
}

void TestHomePage::emptyVault()
{
    HomeFixture f;
    // Still loading right after construction, because the load finishes asynchronously.
    QVERIFY(f.home->isLoading());
    QVERIFY(f.waitLoaded());
    // The subtitle reads "<shown> of <total> passwords".
    QCOMPARE(f.home->subtitle(), QStringLiteral("0 of 0 passwords"));
    QCOMPARE(f.home->emptyText(), texts()->noPasswordsSaved());
    QVERIFY(f.home->categoryChips().isEmpty());
    // No API token is stored in this test, so syncing is off; see
    // storedTokenIsDecryptedWithTheVaultKey for the opposite case.
    QVERIFY(!f.home->canSync());
    // An empty history means no message was shown, so in particular there was no error.
    QVERIFY(f.bar().history().isEmpty());
}

void TestHomePage::sortsEntriesAndCategories_data()
{
    // "stored" is the insertion order; "listed" is the order expected for the entry sites and for
    // the category names alike.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("lower-case key, not the stored order")
        << QStringList{"cherry", "Banana", "apple"} << QStringList{"apple", "Banana", "cherry"};
    // "B" < "_" < "b" as code units: the lower-case form decides.
    QTest::newRow("compared lower-cased") << QStringList{"B", "_x"} << QStringList{"_x", "B"};
    // A surrogate pair (U+D83D...) sorts before U+FF21 code unit by code
    // unit, although the code point U+1F600 is larger.
    QTest::newRow("UTF-16 code units")
        << QStringList{QStringLiteral("\uFF21bc"), QStringLiteral("\U0001F600x")}
        << QStringList{QStringLiteral("\U0001F600x"), QStringLiteral("\uFF21bc")};
    // "É" lower-cases to U+00E9, which is above "z" (U+007A), so "Éclair" sorts after "zoo".
    QTest::newRow("accents after ASCII") << QStringList{"Éclair", "zoo", "eagle"}
                                         << QStringList{"eagle", "zoo", "Éclair"};
    // "É" (U+00C9) < "é" (U+00E9): only the lower-cased form puts "éa" first.
    QTest::newRow("accented capitals lower-cased") << QStringList{"Éb", "éa"} << QStringList{"éa", "Éb"};
}

void TestHomePage::sortsEntriesAndCategories()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, listed);
    const VaultKey key = randomVaultKey();
    for (const QString &name : stored) {
        // Each name is stored both as an entry's site and as a category, so one expected list
        // checks both sorts.
        addEntry(key, {name, "user", "pw", {}, {}, {}});
        addCategory(key, name);
    }
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());

    QStringList categoryNames;
    for (const CategoryRecord &category : f.home->categories())
        categoryNames << category.value("name").toString();
    QCOMPARE(f.shownSites(), listed);
    QCOMPARE(categoryNames, listed);
}

void TestHomePage::filters_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("category"); // name of the chip, or empty for "All"
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("emptyText");

    // The empty text is expected only when a row shows nothing; otherwise it is "".
    const QString noResults = texts()->noResultsFound();
    // Unfiltered, the four entries appear in lower-case order.
    QTest::newRow("all") << "" << "" << QStringList{"Bank", "GitHub", "gitlab", "Mail"} << "";
    // "Bank" matches through its user name "github-fan", not through its site.
    QTest::newRow("case-insensitive, user names too")
        << "GIT" << "" << QStringList{"Bank", "GitHub", "gitlab"} << "";
    QTest::newRow("site only") << "mai" << "" << QStringList{"Mail"} << "";
    // The leading space is kept, and no site or user name contains " hub".
    QTest::newRow("not trimmed") << " hub" << "" << QStringList{} << noResults;
    // Matches the user name "bob b" of Mail, so inner spaces are part of the search.
    QTest::newRow("spaces inside match") << "b b" << "" << QStringList{"Mail"} << "";
    QTest::newRow("category") << "" << "Work" << QStringList{"GitHub"} << "";
    // GitHub is the only entry in Work, and it does not contain "lab".
    QTest::newRow("category and search") << "lab" << "Work" << QStringList{} << noResults;
    QTest::newRow("empty category") << "" << "Empty" << QStringList{} << noResults;
    QTest::newRow("nothing matches") << "zzz" << "" << QStringList{} << noResults;
    // "labme" would only match the site "gitlab" joined to its user name "me".
    QTest::newRow("never across site and user name") << "labme" << "" << QStringList{} << noResults;
    QTest::newRow("never across two entries") << "githubgitlab" << "" << QStringList{} << noResults;
    QTest::newRow("a NUL character matches nothing")
        << QStringLiteral("lab") + QChar(0) << "" << QStringList{} << noResults;
}

void TestHomePage::filters()
{
    QFETCH(QString, search);
    QFETCH(QString, category);
    QFETCH(QStringList, shown);
    QFETCH(QString, emptyText);

    const VaultKey key = randomVaultKey();
    // Categories are added before the entries that refer to them, so each entry can be given a
    // valid category id.
    const qint64 work = addCategory(key, "Work");
    const qint64 personal = addCategory(key, "Personal");
    const qint64 empty = addCategory(key, "Empty");
    // Mail is put in this category, which is then deleted. Mail still shows under "All", and the
    // category gets no chip.
    const qint64 gone = addCategory(key, "Gone");
    addEntry(key, {"gitlab", "me", "pw", {}, {}, {}});
    addEntry(key, {"Mail", "bob b", "pw", {}, {}, gone});
    addEntry(key, {"GitHub", "octo@example.com", "pw", {}, {}, work});
    addEntry(key, {"Bank", "github-fan", "pw", {}, {}, personal});
    await(db().deleteCategory(gone));
    // "Gone" is left out on purpose, because no data row selects it.
    const QHash<QString, qint64> ids{{"Work", work}, {"Personal", personal}, {"Empty", empty}};

    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    QCOMPARE(f.home->categoryChips().size(), 3); // the deleted one has no chip
    if (!category.isEmpty())
        f.home->selectCategory(ids.value(category));
    f.home->setSearchText(search);

    QCOMPARE(f.shownSites(), shown);
    QCOMPARE(f.home->emptyText(), emptyText);
    // The total stays 4 whatever the filter is.
    QCOMPARE(f.home->subtitle(), QStringLiteral("%1 of 4 passwords").arg(shown.size()));
    // Row numbers follow the shown list.
    PasswordListModel *model = f.home->passwordModel();
    QCOMPARE(model->rowCount(), shown.size());
    for (int row = 0; row < model->rowCount(); ++row) {
        // The number role counts the shown rows from 1 ("#1", "#2", ...), not the entry ids.
        QCOMPARE(model->data(model->index(row), PasswordListModel::NumberRole).toString(),
                 QStringLiteral("#%1").arg(row + 1));
        // Also checks that the rows of the model match the shown list in the same order.
        QCOMPARE(model->data(model->index(row), PasswordListModel::SiteRole).toString(), shown.at(row));
    }
}

void TestHomePage::chipChosenTwiceStaysSelected()
{
    const VaultKey key = randomVaultKey();
    const qint64 work = addCategory(key, "Work");
    addEntry(key, {"a", "u", "p", {}, {}, work});
    addEntry(key, {"b", "u", "p", {}, {}, {}});
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());

    QSignalSpy changed(f.home, &MyHomePage::selectedCategoryChanged);
    f.home->selectCategory(work);
    // Choosing the selected chip again neither signals nor deselects it, so the filter stays on
    // Work.
    f.home->selectCategory(work);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.shownSites(), QStringList{"a"});
    // "All" is the way back, and brings back the entry without category.
    f.home->selectCategory(QVariant());
    QCOMPARE(f.shownSites(), QStringList({"a", "b"}));
}

void TestHomePage::clearingTheSearchRestoresTheList()
{
    const VaultKey key = randomVaultKey();
    addEntry(key, {"one", "u", "p", {}, {}, {}});
    addEntry(key, {"two", "u", "p", {}, {}, {}});
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    // Matches nothing, so the "no results" text appears.
    f.home->setSearchText("nothing like it");
    QCOMPARE(f.home->emptyText(), texts()->noResultsFound());
    // Clearing empties the search text and brings back both entries with no empty text.
    f.home->clearSearch();
    QCOMPARE(f.home->searchText(), QString());
    QCOMPARE(f.shownSites(), QStringList({"one", "two"}));
    QCOMPARE(f.home->emptyText(), QString());
}

void TestHomePage::undecryptableFieldsShowTheFallback()
{
    const VaultKey key = randomVaultKey();
    const VaultKey otherKey = randomVaultKey();
    // Written with another key, so every one of its five text fields fails to decrypt under the
    // page's key.
    addEntry(otherKey, {"written with another key", "someone", "secret", "n", "u", {}});
    const qint64 damaged = addEntry(key, {"damaged", "user", "pw", {}, {}, {}});
    RawDatabase raw;
    // Overwrites only the user name with text that is not a ciphertext; the site still decrypts
    // normally.
    raw.exec("UPDATE passwords SET username = 'not:encrypted:text' WHERE id = ?", {damaged});
    // A category that cannot be read either, so its name also shows the fallback.
    addCategory(otherKey, "foreign category");

    DiagnosticCapture log;
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    // Decryption failures do not fail the load or show a message.
    QVERIFY(f.bar().history().isEmpty()); // the load itself succeeded

    const QString fallback = CryptoService::decryptFailureText();
    QCOMPARE(f.home->allEntries().size(), 2);
    for (const PasswordRecord &entry : f.home->allEntries()) {
        if (entry.value("id").toLongLong() == damaged) {
            QCOMPARE(entry.value("site").toString(), "damaged");
            QCOMPARE(entry.value("username").toString(), fallback);
        } else {
            // Every text field of the foreign entry shows the fallback, not just some of them.
            for (const char *field : {"site", "username", "password", "notes", "url"})
                QCOMPARE(entry.value(field).toString(), fallback);
        }
    }
    // The only category, whose name could not be read.
    QCOMPARE(f.home->categories().first().value("name").toString(), fallback);
    // Each failure is logged, and no plain value reaches the log.
    const QStringList lines = linesBesidesUpdateCheck(log);
    // 7 failures: 5 fields of the foreign entry, plus the damaged user name, plus the category
    // name.
    QCOMPARE(lines.size(), 7);
    for (const QString &line : lines) {
        QVERIFY2(line.startsWith("Error al descifrar: "), qPrintable(line));
        // The values that failed are never written into the log.
        QVERIFY(!line.contains("secret") && !line.contains("someone"));
    }
}

void TestHomePage::nullUrlReadsAsEmpty()
{
    const VaultKey key = randomVaultKey();
    const qint64 id = addEntry(key, {"site", "user", "pw", "notes", "https://x", {}});
    RawDatabase raw;
    // A NULL url is written straight into the database, which the page's own saving does not do.
    raw.exec("UPDATE passwords SET url = NULL WHERE id = ?", {id});
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    QVERIFY(f.bar().history().isEmpty());
    const PasswordRecord entry = f.home->allEntries().value(0);
    // A NULL url reads as an empty string and does not fail the load, unlike the NULL fields in
    // the next test.
    QCOMPARE(entry.value("url").toString(), QString(""));
    QCOMPARE(entry.value("notes").toString(), "notes");
}

void TestHomePage::nullRequiredFieldFailsTheLoadAndKeepsTheList_data()
{
    QTest::addColumn<QString>("column");
    // Only notes may be NULL in our own schema; the others are reached
    // through a table rebuilt without NOT NULL, as another writer might.
    QTest::newRow("notes") << "notes";
    QTest::newRow("site") << "site";
    QTest::newRow("password") << "password";
}

void TestHomePage::nullRequiredFieldFailsTheLoadAndKeepsTheList()
{
    QFETCH(QString, column);
    const VaultKey key = randomVaultKey();
    addEntry(key, {"kept", "user", "pw", {}, {}, {}});
    // This row is soft-deleted first, so the first load succeeds. It is nulled and restored only
    // afterwards.
    const qint64 bad = addEntry(key, {"arrives later", "user", "pw", "n", {}, {}});
    RawDatabase raw;
    raw.exec("UPDATE passwords SET is_deleted = 1 WHERE id = ?", {bad});

    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    QCOMPARE(f.shownSites(), QStringList{"kept"});

    if (column != "notes") {
        // CREATE TABLE ... AS SELECT copies the columns without their NOT NULL constraints, so
        // site or password can then be set to NULL.
        raw.exec("CREATE TABLE loose AS SELECT * FROM passwords");
        raw.exec("DROP TABLE passwords");
        raw.exec("ALTER TABLE loose RENAME TO passwords");
    }
    // The same statement also restores the row, so the next load reads the NULL.
    raw.exec(QStringLiteral("UPDATE passwords SET %1 = NULL, is_deleted = 0 WHERE id = ?").arg(column), {bad});

    // The search is set before the failing reload, to show that the reload keeps it.
    f.home->setSearchText("k");
    run(f.home->_loadInitialData());
    QCOMPARE(f.bar().last().kind, MessageBar::Error);
    // The text starts with this prefix and names the failing column.
    QVERIFY2(f.bar().last().text.startsWith("Error loading data: Exception: "), qPrintable(f.bar().last().text));
    QVERIFY(f.bar().last().text.contains(column));
    // The list from the first load stays: one entry, still shown and still filtered.
    QCOMPARE(f.home->totalCount(), 1);
    QCOMPARE(f.shownSites(), QStringList{"kept"});
    QCOMPARE(f.home->searchText(), "k");
    QVERIFY(!f.home->isLoading());
}

void TestHomePage::firstLoadFailureClearsTheLoadingFlag()
{
    const VaultKey key = randomVaultKey();
    const qint64 id = addEntry(key, {"site", "user", "pw", "n", {}, {}});
    RawDatabase raw;
    // Notes are set to NULL without a soft delete, so the very first load fails.
    raw.exec("UPDATE passwords SET notes = NULL WHERE id = ?", {id});

    HomeFixture f(key);
    // waitLoaded still succeeds: the loading flag is cleared on failure too.
    QVERIFY(f.waitLoaded());
    QCOMPARE(f.bar().history().size(), 1);
    QCOMPARE(f.bar().last().kind, MessageBar::Error);
    // Nothing was loaded before the failure, so the total is 0.
    QCOMPARE(f.home->totalCount(), 0);
}

void TestHomePage::lateLoadAfterTheScreenWentShowsNothing()
{
    // A load that would fail: had it still reported, a red bar would show.
    const VaultKey key = randomVaultKey();
    const qint64 id = addEntry(key, {"site", "user", "pw", "n", {}, {}});
    RawDatabase raw;
    raw.exec("UPDATE passwords SET notes = NULL WHERE id = ?", {id});

    Navigator nav;
    // The QPointer becomes null once the page is destroyed, which lets the test see when the
    // screen is gone.
    QPointer<MyHomePage> home = nav.push(std::make_unique<MyHomePage>(key));
    nav.clearAndShow(std::make_unique<OtherScreen>()); // as a lock does
    // Started on the removed screen: a load cannot be made to outlast its
    // screen from here (a fast one finishes before the next line), so it
    // runs entirely after.
    auto load = home->_loadInitialData();
    // Waiting for the load to finish ensures that any message it would show has already been sent.
    QCoro::waitFor(load); // ended: anything it had to say is said
    // Polls, because the page is destroyed only once pending events have run.
    QTRY_VERIFY(!home);
    // On failure, the message that wrongly appeared is printed.
    QVERIFY2(nav.messageBar()->history().isEmpty(), qPrintable(nav.messageBar()->last().text));
}

void TestHomePage::storedTokenIsDecryptedWithTheVaultKey()
{
    const VaultKey key = randomVaultKey();
    SettingsStore &settings = SettingsStore::instance();
    // The token is stored encrypted with the same key the page is given; the device id is stored
    // as plain text.
    QVERIFY(await(settings.setString(QLatin1String(SettingsKeys::apiToken), CryptoService::encryptNow("tok-123", key))));
    QVERIFY(await(settings.setString(QLatin1String(SettingsKeys::deviceId), "device-abc")));

    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    // Both values are optional; an empty string stands in for "not set" in the comparison.
    QCOMPARE(f.home->apiToken().value_or(QString()), "tok-123");
    QCOMPARE(f.home->deviceId().value_or(QString()), "device-abc");
    QVERIFY(f.home->canSync());
    // Removes the stored token and device id again.
    await(settings.clear());
}

void TestHomePage::addPasswordThroughTheSheet()
{
    const VaultKey key = randomVaultKey();
    const qint64 work = addCategory(key, "Work");
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());

    f.home->showAddOptions();
    auto *sheet = f.nav.topDialog<AddOptionsSheet>();
    QVERIFY(sheet);
    // Choosing from the sheet closes it, and then the form opens asynchronously, hence the QTRY
    // below.
    sheet->chooseNewPassword();
    QTRY_VERIFY(f.nav.topDialog<PasswordFormDialog>());
    QCOMPARE(f.nav.dialogs().size(), 1); // the sheet closed first
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    QCOMPARE(form->title(), texts()->addPasswordDialogTitle());
    // The "no category" choice comes first, then the names, so index 1 selects Work.
    QCOMPARE(form->categoryNames(), QStringList({texts()->noCategotyText(), "Work"}));
    form->setSite("  Example ");
    form->setUsername("me@example.com");
    form->setPassword("hunter2");
    form->selectCategoryAt(1);
    // run waits for the save coroutine to finish before the checks.
    run(form->_saveForm());

    QVERIFY(f.nav.dialogs().isEmpty());
    QCOMPARE(f.shownSites(), QStringList{"  Example "});
    const PasswordRecord stored = storedEntry(key, f.home->allEntries().first().value("id").toLongLong());
    // Sites are stored as typed, unlike category names, which are trimmed.
    QCOMPARE(stored.value("site").toString(), "  Example "); // not trimmed
    QCOMPARE(stored.value("username").toString(), "me@example.com");
    QCOMPARE(stored.value("password").toString(), "hunter2");
    // Fields left blank are stored as empty strings.
    QCOMPARE(stored.value("notes").toString(), QString(""));
    QCOMPARE(stored.value("url").toString(), QString(""));
    QCOMPARE(stored.value("category_id").toLongLong(), work);
    QVERIFY(f.bar().history().isEmpty());
}

void TestHomePage::addCategoryTrimsAndReloads()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    f.home->showAddOptions();
    f.nav.topDialog<AddOptionsSheet>()->chooseNewCategory();
    QTRY_VERIFY(f.nav.topDialog<NewCategoryDialog>());
    auto *dialog = f.nav.topDialog<NewCategoryDialog>();
    dialog->setName("  Work stuff  ");
    run(dialog->_save());
    QVERIFY(f.nav.dialogs().isEmpty());
    QCOMPARE(f.home->categoryChips().size(), 1);
    // The name typed as "  Work stuff  " is stored trimmed.
    QCOMPARE(f.home->categoryChips().first().toMap().value("name").toString(), "Work stuff");
    // A name already in use is accepted.
    auto showing = f.home->_showAddCategoryDialog();
    f.nav.topDialog<NewCategoryDialog>()->setName("Work stuff");
    f.nav.topDialog<NewCategoryDialog>()->save();
    QCoro::waitFor(showing);
    // A second category with the same name gives a second chip.
    QCOMPARE(f.home->categoryChips().size(), 2);
}

void TestHomePage::blankCategoryNameDoesNothing()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddCategoryDialog();
    auto *dialog = f.nav.topDialog<NewCategoryDialog>();
    QVERIFY(dialog);
    // Both a null name and a name of only whitespace are refused, and the dialog stays open each
    // time.
    for (const QString &name : {QString(), QStringLiteral("   \t ")}) {
        dialog->setName(name);
        run(dialog->_save());
        QCOMPARE(f.nav.topDialog<NewCategoryDialog>(), dialog);
    }
    RawDatabase raw;
    QCOMPARE(raw.value("SELECT COUNT(*) FROM categories").toInt(), 0);
    // Cancelling closes the dialog, so the wait below can complete.
    dialog->cancel();
    QCoro::waitFor(showing);
}

void TestHomePage::categoryDoubleSaveAddsOne()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddCategoryDialog();
    auto *dialog = f.nav.topDialog<NewCategoryDialog>();
    dialog->setName("Once");
    dialog->save();
    // The second save comes while the first is still running and adds nothing, so only one row is
    // inserted.
    dialog->save();
    QCoro::waitFor(showing);
    RawDatabase raw;
    QCOMPARE(raw.value("SELECT COUNT(*) FROM categories").toInt(), 1);
    QCOMPARE(f.home->categoryChips().size(), 1);
}

void TestHomePage::categoryFailureKeepsTheDialogOpen()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    RawDatabase raw;
    // Every insert into categories now aborts with this message.
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON categories BEGIN SELECT RAISE(ABORT, 'disk is full'); END");

    auto showing = f.home->_showAddCategoryDialog();
    auto *dialog = f.nav.topDialog<NewCategoryDialog>();
    dialog->setName("Work");
    DiagnosticCapture log;
    run(dialog->_save());
    QCOMPARE(f.nav.topDialog<NewCategoryDialog>(), dialog);
    // The saving flag is reset after the failure, and the typed name is kept, so the same dialog
    // can retry.
    QVERIFY(!dialog->isSaving());
    QCOMPARE(dialog->name(), "Work");
    QVERIFY(f.bar().history().isEmpty()); // reported only in the log
    QCOMPARE(linesBesidesUpdateCheck(log).size(), 1);
    QVERIFY(linesBesidesUpdateCheck(log).first().contains("disk is full"));

    // With the trigger gone, the same dialog saves and closes.
    raw.exec("DROP TRIGGER refuse");
    run(dialog->_save());
    QCoro::waitFor(showing);
    QCOMPARE(f.home->categoryChips().size(), 1);
}

void TestHomePage::editFromTheDetails()
{
    const VaultKey key = randomVaultKey();
    const qint64 work = addCategory(key, "Work");
    // "Home" sorts before "Work", so the form lists "No Category", "Home", "Work"; Work is index 2
    // and Home is index 1.
    const qint64 home = addCategory(key, "Home");
    const qint64 id = addEntry(key, {"Site", "user", "Abcdefgh1234!", "note", "https://s", work});
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());

    // Index 0 is the only entry.
    f.home->openDetails(0);
    auto *details = f.nav.topDialog<PasswordDetailsDialog>();
    QVERIFY(details);
    details->edit();
    QTRY_VERIFY(f.nav.topDialog<PasswordFormDialog>());
    QCOMPARE(f.nav.dialogs().size(), 1); // details closed first
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    QCOMPARE(form->title(), texts()->editPasswordDialogTitle());
    QCOMPARE(form->site(), "Site");
    QCOMPARE(form->username(), "user");
    QCOMPARE(form->password(), "Abcdefgh1234!");
    QCOMPARE(form->notes(), "note");
    QCOMPARE(form->url(), "https://s");
    QCOMPARE(form->categoryIndex(), 2); // "No Category", "Home", "Work"
    QCOMPARE(form->strengthLabel(), texts()->strengthStrong()); // rated on opening

    form->setUsername("new user");
    // Index 1 is Home in the sorted category list.
    form->selectCategoryAt(1);
    run(form->_saveForm());
    QVERIFY(f.nav.dialogs().isEmpty());
    const PasswordRecord stored = storedEntry(key, id);
    QCOMPARE(stored.value("username").toString(), "new user");
    QCOMPARE(stored.value("category_id").toLongLong(), home);
    // The page reloads after the save, so the shown entry has the new user name.
    QCOMPARE(f.home->allEntries().first().value("username").toString(), "new user");
}

void TestHomePage::deleteAsksFirst()
{
    const VaultKey key = randomVaultKey();
    const qint64 id = addEntry(key, {"Doomed", "user", "pw", {}, {}, {}});
    addEntry(key, {"Stays", "user", "pw", {}, {}, {}});
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());

    // "Doomed" sorts before "Stays", so index 0 opens it.
    f.home->openDetails(0);
    auto *details = f.nav.topDialog<PasswordDetailsDialog>();
    QCOMPARE(details->title(), "Doomed");
    details->requestDelete();
    auto *confirmation = f.nav.topDialog<DeleteConfirmationDialog>();
    QVERIFY(confirmation);
    QCOMPARE(confirmation->text(), texts()->confirmDeletionText("Doomed"));
    // Cancelling returns to the same details dialog and deletes nothing.
    confirmation->cancel();
    QTRY_COMPARE(f.nav.dialogs().size(), 1);
    QCOMPARE(f.nav.topDialog<PasswordDetailsDialog>(), details);

    details->requestDelete();
    f.nav.topDialog<DeleteConfirmationDialog>()->confirm();
    // Polls until the reload after the deletion has run.
    QTRY_COMPARE(f.shownSites(), QStringList{"Stays"});
    QVERIFY(f.nav.dialogs().isEmpty());
    RawDatabase raw;
    // The row is kept and only marked as deleted.
    QCOMPARE(raw.value("SELECT is_deleted FROM passwords WHERE id = ?", {id}).toInt(), 1);
}

void TestHomePage::deleteFailureKeepsTheList()
{
    const VaultKey key = randomVaultKey();
    addEntry(key, {"Doomed", "user", "pw", {}, {}, {}});
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    RawDatabase raw;
    // Deletion is an UPDATE (see is_deleted above), so this trigger makes it fail.
    raw.exec("CREATE TRIGGER refuse BEFORE UPDATE ON passwords BEGIN SELECT RAISE(ABORT, 'locked'); END");

    DiagnosticCapture log;
    // Called directly, without the confirmation dialogs.
    run(f.home->_deletePassword(f.home->allEntries().first().value("id").toLongLong()));
    QCOMPARE(f.shownSites(), QStringList{"Doomed"});
    // The failure goes only to the log; the list still shows the entry and no message appears.
    QVERIFY(f.bar().history().isEmpty());
    QCOMPARE(linesBesidesUpdateCheck(log).size(), 1);
    QVERIFY(linesBesidesUpdateCheck(log).first().contains("locked"));
}

QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
