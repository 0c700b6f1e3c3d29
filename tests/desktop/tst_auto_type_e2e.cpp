// Auto-type end to end on a real X display with openbox: the real autotype
// helper types into a real text-field window of another process while this
// process plays the vault, whose window is in front when typing starts.
//
// The same binary, started with --target-window, is that other process: two
// line edits (user name, password) that report their contents on stdout.

#include "common/app_error.h"
#include "desktop/auto_type_service.h"
#include "keyboard_layout_probe.h"

#include <QApplication>
#include <QCoroTask>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const char TargetFlag[] = "--target-window";
const char StealFocusFlag[] = "--steal-focus";

QString helperPath()
{
    return QStringLiteral(AUTOTYPE_DIR "/autotype");
}

// ---- the target application -------------------------------------------------

QByteArray encoded(const QString &text)
{
    return text.toUtf8().toBase64();
}

int runTargetWindow(int argc, char **argv, bool stealFocus)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Sign in — target"));
    auto *layout = new QVBoxLayout(&window);
    auto *userName = new QLineEdit(&window);
    auto *password = new QLineEdit(&window);
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(userName);
    layout->addWidget(password);
    int userReturns = 0;
    int passwordReturns = 0;

    auto report = [&] {
        std::printf("state %s %s %d %d\n", encoded(userName->text()).constData(),
                    encoded(password->text()).constData(), userReturns, passwordReturns);
        std::fflush(stdout);
    };
    QObject::connect(userName, &QLineEdit::textChanged, report);
    QObject::connect(password, &QLineEdit::textChanged, report);
    QObject::connect(userName, &QLineEdit::returnPressed, [&] { ++userReturns; report(); });
    QObject::connect(password, &QLineEdit::returnPressed, [&] { ++passwordReturns; report(); });

    // Another window of this application grabs the focus as soon as typing
    // starts, as a pop-up would.
    QWidget thief;
    thief.setWindowTitle(QStringLiteral("Pop-up"));
    thief.resize(200, 100);
    if (stealFocus) {
        QObject::connect(userName, &QLineEdit::textEdited, &thief, [&thief] {
            if (thief.isVisible())
                return;
            thief.show();
            thief.activateWindow();
            std::printf("stole focus\n");
            std::fflush(stdout);
        });
    }

    window.resize(360, 140);
    window.show();
    window.activateWindow();
    userName->setFocus();
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (window.isActiveWindow() && userName->hasFocus()) {
            ready.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    ready.start(20);
    return app.exec();
}

// ---- the test side ----------------------------------------------------------

// Drives the target process and keeps the last state it reported.
class TargetApp
{
public:
    explicit TargetApp(bool stealFocus = false)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line == "ready")
                    m_ready = true;
                else if (line == "stole focus")
                    m_stoleFocus = true;
                else if (line.startsWith("state "))
                    m_state = line;
            }
        });
        QStringList arguments{QString::fromLatin1(TargetFlag)};
        if (stealFocus)
            arguments << QString::fromLatin1(StealFocusFlag);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
    }
    ~TargetApp()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool isReady() const { return m_ready; }
    bool stoleFocus() const { return m_stoleFocus; }
    QByteArray state() const { return m_state; }

    static QByteArray stateFor(const QString &userName, const QString &password, int userReturns, int passwordReturns)
    {
        return "state " + encoded(userName) + ' ' + encoded(password) + ' ' + QByteArray::number(userReturns) + ' '
            + QByteArray::number(passwordReturns);
    }

private:
    QProcess m_process;
    bool m_ready = false;
    bool m_stoleFocus = false;
    QByteArray m_state = stateFor(QString(), QString(), 0, 0);
};

bool setLayout(const QString &layout)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), {layout}) == 0;
}

// The outcome of perform() as a value: QCoro 0.8's waitFor() never returns
// when the awaited task throws, so the error is caught inside a coroutine.
QCoro::Task<std::optional<QString>> performCatching(QString userName, QString password)
{
    try {
        auto typing = AutoTypeService::instance().perform(userName, password);
        co_await typing;
    } catch (const AppError &error) {
        co_return error.message();
    }
    co_return std::nullopt;
}

std::optional<QString> performAndWait(const QString &userName, const QString &password)
{
    auto outcome = performCatching(userName, password);
    return QCoro::waitFor(outcome); // runs the event loop: our windows stay responsive
}

// The vault's own window, in front of the target when typing starts.
std::unique_ptr<QWidget> showOwnWindow()
{
    auto own = std::make_unique<QWidget>();
    own->setWindowTitle(QStringLiteral("Quarnel Vault"));
    own->resize(400, 700);
    own->show();
    own->activateWindow();
    return own;
}

QString distinctLettersBeyondSpareKeys()
{
    // More different characters absent from the layout than the keyboard map
    // has free key codes, so borrowed keys must be handed back and reused.
    QString letters;
    for (char32_t cp = 0x03B1; cp <= 0x03C9; ++cp) // Greek small letters
        letters += QString::fromUcs4(&cp, 1);
    for (char32_t cp = 0x0430; cp <= 0x044F; ++cp) // Cyrillic small letters
        letters += QString::fromUcs4(&cp, 1);
    return letters;
}

} // namespace

class TestAutoTypeEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(helperPath()), qPrintable(helperPath()));
        AutoTypeService::instance().setHelperDirectory(QStringLiteral(AUTOTYPE_DIR));
    }

    void cleanup() { QVERIFY(setLayout(QStringLiteral("us"))); }

    void typesIntoThePreviousWindow_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<quint32>>("absentKeysyms"); // checked to be missing from the layout
        QTest::addColumn<QList<quint32>>("presentKeysyms"); // checked to be in it
        QTest::addColumn<bool>("borrowsKeys"); // some character needs a temporarily bound key

        QTest::newRow("US layout: accents, emoji, letters and signs it lacks")
            << "us" << 0 << QString::fromUtf8("José Muñoz") << QString::fromUtf8("Łódź-€uro-🔐-ñ#1")
            << QList<quint32>{0x01b3 /* lstroke */, 0x20ac /* EuroSign */, 0xe9 /* eacute */, 0xf1 /* ntilde */}
            << QList<quint32>{} << true;
        QTest::newRow("US layout: shifted symbols")
            << "us" << 0 << "User_Name+1@example.com" << "P@ss W0rd!~{}|\"<>?:%^&*()" << QList<quint32>{}
            << QList<quint32>{} << false;
        QTest::newRow("Czech layout: its letters through their classic keysyms")
            << "cz" << 0 << QString::fromUtf8("ěščřžýáíé") << QString::fromUtf8("úů-ýž2")
            << QList<quint32>{} << QList<quint32>{0x1ec /* ecaron */, 0x1b9 /* scaron */, 0x1f9 /* uring */}
            << false;
        QTest::newRow("French layout: AZERTY positions, shifted digits")
            << "fr" << 0 << "azerty-qwerty" << QString::fromUtf8("Mot2Passe&é\"'(1") << QList<quint32>{}
            << QList<quint32>{0xe9 /* eacute */} << false;
        QTest::newRow("second layout group active: QWERTZ")
            << "us,cz" << 1 << "yz-zy" << QString::fromUtf8("ěščY") << QList<quint32>{}
            << QList<quint32>{0x1ec /* ecaron */} << false;
        QTest::newRow("German layout: umlauts, and € only on AltGr")
            << "de" << 0 << QString::fromUtf8("Jürgen Straße") << QString::fromUtf8("Größe€ZY") << QList<quint32>{}
            << QList<quint32>{0xfc /* udiaeresis */, 0xdf /* ssharp */} << true;
        QTest::newRow("empty user name") << "us" << 0 << "" << "only-the-password" << QList<quint32>{}
                                         << QList<quint32>{} << false;
        QTest::newRow("emoji sequences: variation selector, skin tone, joiner")
            << "us" << 0 << QString::fromUtf8("❤️ 👍🏽") << QString::fromUtf8("👩‍💻✔️") << QList<quint32>{}
            << QList<quint32>{} << true;
        QTest::newRow("more missing characters than free keys")
            << "us" << 0 << QStringLiteral("many") << distinctLettersBeyondSpareKeys() << QList<quint32>{}
            << QList<quint32>{} << true;
    }

    void typesIntoThePreviousWindow()
    {
        QFETCH(QString, layout);
        QFETCH(int, group);
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QList<quint32>, absentKeysyms);
        QFETCH(QList<quint32>, presentKeysyms);
        QFETCH(bool, borrowsKeys);

        QVERIFY(setLayout(layout));
        if (group)
            QVERIFY(lockKeyboardGroup(unsigned(group)));
        for (const quint32 keysym : absentKeysyms)
            QVERIFY2(!layoutHasKeysym(keysym), qPrintable(QString::number(keysym, 16)));
        for (const quint32 keysym : presentKeysyms)
            QVERIFY2(layoutHasKeysym(keysym), qPrintable(QString::number(keysym, 16)));

        TargetApp target;
        QTRY_VERIFY_WITH_TIMEOUT(target.isReady(), 15000);
        const auto own = showOwnWindow();
        QVERIFY(QTest::qWaitForWindowActive(own.get()));

        const std::vector<unsigned long> mapBefore = keyboardMapSnapshot();
        KeyboardMapWatcher mapWatcher;
        const std::optional<QString> error = performAndWait(userName, password);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));

        // The target may still be working through the queued keys.
        const QByteArray expected = TargetApp::stateFor(userName, password, 0, 1);
        QTRY_COMPARE_WITH_TIMEOUT(target.state(), expected, 10000);
        QVERIFY(!own->isActiveWindow());

        // Keys of the layout are used where it has the character; any key
        // bound for the occasion is unbound again.
        QCOMPARE(mapWatcher.sawChange(), borrowsKeys);
        QVERIFY(keyboardMapSnapshot() == mapBefore);
    }

    // Input forms the helper accepts besides the service's own "LF after each
    // line": CRLF line ends and a password line without its line break.
    void acceptsOtherLineEnds_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");

        QTest::newRow("CRLF") << QByteArray("alice\r\nsecret\r\n") << "alice" << "secret";
        QTest::newRow("no final line break") << QByteArray("alice\nsecret") << "alice" << "secret";
        QTest::newRow("empty password") << QByteArray("alice\n\n") << "alice" << "";
    }

    void acceptsOtherLineEnds()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, userName);
        QFETCH(QString, password);

        TargetApp target;
        QTRY_VERIFY_WITH_TIMEOUT(target.isReady(), 15000);
        const auto own = showOwnWindow();
        QVERIFY(QTest::qWaitForWindowActive(own.get()));

        QProcess helper;
        helper.start(helperPath(), {});
        QVERIFY(helper.waitForStarted());
        helper.write(input);
        helper.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(helper.state() == QProcess::NotRunning, 20000);
        QVERIFY2(helper.exitCode() == 0, helper.readAllStandardError().constData());
        QTRY_COMPARE_WITH_TIMEOUT(target.state(), TargetApp::stateFor(userName, password, 0, 1), 10000);
    }

    // Focus moves away while typing: the helper stops, the password never
    // reaches any window, the failure reaches the caller and our window
    // comes back.
    void stopsWhenTheFocusMoves()
    {
        TargetApp target(true);
        QTRY_VERIFY_WITH_TIMEOUT(target.isReady(), 15000);
        const auto own = showOwnWindow();
        QVERIFY(QTest::qWaitForWindowActive(own.get()));

        const QString userName(400, QLatin1Char('u'));
        const std::optional<QString> error = performAndWait(userName, QStringLiteral("must-not-arrive"));
        QVERIFY(target.stoleFocus());
        QVERIFY(error);
        QCOMPARE(*error, QStringLiteral("Auto-Type error: The target window lost the keyboard focus; typing stopped."));

        QTRY_VERIFY(own->isActiveWindow());
        QTest::qWait(300); // anything still queued would have arrived by now
        QVERIFY(target.state().endsWith(" " + encoded(QString()) + " 0 0"));
        QVERIFY(!target.state().startsWith(TargetApp::stateFor(userName, QString(), 0, 0)));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], TargetFlag) == 0)
        return runTargetWindow(argc, argv, argc > 2 && qstrcmp(argv[2], StealFocusFlag) == 0);

    QApplication app(argc, argv);
    TestAutoTypeEndToEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_auto_type_e2e.moc"
