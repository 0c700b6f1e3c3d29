// After a lock no copy of the vault key or the master password is left
// anywhere in the process: the real window is unlocked from the keyboard,
// entries are added and one is opened from the list (the UI, pool and
// database threads all use the key), the idle lock fires, the idle pool
// threads end (their stacks stay mapped in the thread library's cache), and
// then every readable mapping of the process is searched for the 32 key
// bytes and the password in UTF-8 and UTF-16.

#include "app/app_window.h"
#include "app/auto_lock_service.h"
#include "app/my_app.h"
#include "app/navigator.h"
#include "access/login_screen.h"
#include "crypto/crypto_service.h"
#include "crypto/secure_random.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "vault/home_page.h"

#include "app/memory_scan.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

namespace {

// Letters and digits only, so that every character is one key press.
QString randomPassword(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    SecureRandom::IndexSource source;
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QLatin1Char(alphabet[source.uniformIndex(int(sizeof alphabet - 1))]);
    return text;
}

void wipe(QString &text)
{
    explicit_bzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

QString hitList(const QList<MemoryScan::Hit> &hits)
{
    QStringList lines;
    for (const MemoryScan::Hit &hit : hits)
        lines.append(hit.label + QStringLiteral(" at %1 in ").arg(hit.address, 0, 16) + hit.mapping);
    return lines.join(QLatin1Char('\n'));
}

template<typename T>
T *shownScreen(MyApp &app)
{
    return app.navigator()->top<T>();
}

// Threads of this process that a thread pool started and that have not
// ended yet (Qt names them so).
int livePoolThreads()
{
    int count = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)")
            ++count;
    }
    return count;
}

QQuickItem *visibleItem(QQuickWindow *window, const QString &objectName)
{
    QQuickItem *root = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                           : window->contentItem();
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

// A real pointer click at the centre of the shown item named so.
bool clickItem(QQuickWindow *window, const QString &objectName)
{
    QQuickItem *item = visibleItem(window, objectName);
    if (!item)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}

} // namespace

class TestSecretsAfterLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Idle pool threads end soon (the app's pools follow the global
        // one), so that the scan also sees the stacks of ended threads.
        QThreadPool::globalInstance()->setExpiryTimeout(100);
    }

    void lockLeavesNoKeyOrPassword()
    {
        QList<MemoryScan::Needle> needles;
        MemoryScan::Needle keyNeedle;
        QString password = randomPassword(24);
        {
            // The vault as setup leaves it, plus a stored token, which the
            // home screen decrypts on the UI thread.
            const QByteArray salt = CryptoService::generateSalt();
            const VaultKey key = CryptoService::deriveKeyNow(password, salt);
            keyNeedle = MemoryScan::Needle::of(QStringLiteral("vault key"), key.data(), key.size());
            SettingsStore &settings = SettingsStore::instance();
            using namespace SettingsKeys;
            QVERIFY(QCoro::waitFor(settings.setString(QLatin1String(masterSalt), QString::fromLatin1(salt.toBase64()))));
            QVERIFY(QCoro::waitFor(settings.setString(
                QLatin1String(masterHash), QString::fromLatin1(CryptoService::hashKeyNow(key).toBase64()))));
            QVERIFY(QCoro::waitFor(settings.setBool(QLatin1String(isSetupComplete), true)));
            QVERIFY(QCoro::waitFor(settings.setString(
                QLatin1String(apiToken), CryptoService::encryptNow(QStringLiteral("token-for-the-test"), key))));
            QVERIFY(QCoro::waitFor(settings.setInt(QLatin1String(autoLockMinutes), 1)));
        }
        needles.append(keyNeedle);
        {
            QByteArray utf8 = password.toUtf8();
            needles.append(MemoryScan::Needle::of(QStringLiteral("password (UTF-8)"),
                                                  reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                  utf8.size()));
            explicit_bzero(utf8.data(), size_t(utf8.size()));
            needles.append(MemoryScan::Needle::of(QStringLiteral("password (UTF-16)"),
                                                  reinterpret_cast<const unsigned char *>(password.constData()),
                                                  password.size() * qsizetype(sizeof(QChar))));
        }

        {
            MyApp app(true);
            app.start();
            QQmlEngine engine;
            std::unique_ptr<QQuickWindow> window(createAppWindow(engine, &app));
            QVERIFY(window);
            window->show();
            window->requestActivate();
            QTRY_VERIFY(shownScreen<LoginScreen>(app));
            QTRY_VERIFY(window->activeFocusItem()
                        && window->activeFocusItem()->objectName() == QLatin1String("passwordField"));

            // Typed key by key, as a user does; then our own copy goes.
            for (const QChar c : std::as_const(password))
                QTest::keyClick(window.get(), c.toLatin1());
            wipe(password);
            QTest::keyClick(window.get(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(shownScreen<MyHomePage>(app), 60'000);
            QPointer<MyHomePage> home = shownScreen<MyHomePage>(app);
            QTRY_VERIFY_WITH_TIMEOUT(!home->isLoading(), 20'000);
            // Once the vault is open the password has done its work: the
            // unlock screen, its field and their copies are gone already.
            QTest::qWait(500);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<MemoryScan::Hit> passwordHits = MemoryScan::scan(needles.mid(1));
            QVERIFY2(passwordHits.isEmpty(), qPrintable(hitList(passwordHits)));
            QVERIFY(home->apiToken().has_value());

            for (int i = 0; i < 40; ++i) {
                PasswordRecord record{{QStringLiteral("site"), QStringLiteral("site %1").arg(i)},
                                      {QStringLiteral("username"), QStringLiteral("user%1").arg(i)},
                                      {QStringLiteral("password"), QStringLiteral("pw-%1").arg(i)},
                                      {QStringLiteral("notes"), QString()},
                                      {QStringLiteral("url"), QString()}};
                QCoro::waitFor(home->_addPassword(std::move(record)));
            }
            QTRY_VERIFY_WITH_TIMEOUT(home && home->allEntries().size() == 40, 20'000);
            QCOMPARE(home->allEntries().first().value(QStringLiteral("password")).toString(), QStringLiteral("pw-0"));

            // One entry opened from the list and its password shown.
            QTRY_VERIFY(clickItem(window.get(), QStringLiteral("passwordRow")));
            QTRY_VERIFY(visibleItem(window.get(), QStringLiteral("revealButton")));
            QVERIFY(clickItem(window.get(), QStringLiteral("revealButton")));

            // The scan does see the key while the vault is open.
            QVERIFY(!MemoryScan::scan({keyNeedle}).isEmpty());

            AutoLockService &autoLock = AutoLockService::instance();
            QSignalSpy locked(&autoLock, &AutoLockService::locked);
            autoLock.setMillisecondsPerMinute(20);
            autoLock.resetTimer();
            QVERIFY(locked.wait(10'000));
            QTRY_VERIFY(shownScreen<LoginScreen>(app));
            QTRY_VERIFY(!home);
            // Let the views of the removed screens go, and every idle pool
            // thread end (Qt's host-name lookups keep theirs for 30 s).
            QTest::qWait(300);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTRY_VERIFY_WITH_TIMEOUT(livePoolThreads() == 0, 60'000);

            const QList<MemoryScan::Hit> hits = MemoryScan::scan(needles);
            QVERIFY2(hits.isEmpty(), qPrintable(hitList(hits)));
            autoLock.resetForTests();
        }
    }
};

QTEST_MAIN(TestSecretsAfterLock)
#include "tst_secrets_after_lock.moc"
