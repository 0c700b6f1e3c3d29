// The real autotype helper's refusals: each ends with a non-zero exit code and
// one clear line on standard error that never repeats the values. Runs on a
// real X display with openbox.

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

// exitCode stays -1 when the helper never starts, does not finish within the wait, or crashes, so
// none of these can match an expected exit code.
struct HelperRun
{
    int exitCode = -1;
    QByteArray standardError;
    QByteArray standardOutput;
};

QString helperPath()
{
    return QStringLiteral(AUTOTYPE_DIR "/autotype");
}

// Starts the helper with no arguments and feeds it all of `input` at once; both outputs are read
// only after it has exited.
HelperRun runHelper(const QByteArray &input, const QProcessEnvironment &environment)
{
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(helperPath(), {});
    HelperRun run;
    if (!helper.waitForStarted())
        return run;
    helper.write(input);
    // Closing standard input gives the helper an end of file, so a row without a final line break
    // is still complete input rather than a helper left waiting until the timeout.
    helper.closeWriteChannel();
    // No window of ours needs to answer meanwhile, so a plain wait is fine.
    if (!helper.waitForFinished(30000))
        return run;
    // A crash is turned into -1 so it is never mistaken for a refusal code such as 2 or 3.
    run.exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    run.standardError = helper.readAllStandardError();
    run.standardOutput = helper.readAllStandardOutput();
    return run;
}

// Passes this process's environment on unchanged, so the helper reaches the same X display as the
// test.
HelperRun runHelper(const QByteArray &input)
{
    return runHelper(input, QProcessEnvironment::systemEnvironment());
}

// Toggles Caps Lock through xdotool; each call flips the state, so two calls leave it as it was.
void pressCapsLock()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    QVERIFY(xdotool.waitForFinished());
    QCOMPARE(xdotool.exitCode(), 0);
}

} // namespace

class TestAutotypeHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every row that passes `own` needs a reachable display to get past the display checks and
        // reach the input checks.
        QVERIFY2(QFile::exists(helperPath()), qPrintable(helperPath()));
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("display");        // "-": leave unset
        QTest::addColumn<QString>("waylandDisplay"); // "-": leave unset
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("line");

        // Rows given this display get past the display checks, so their refusal comes from the
        // input checks and exits with 2 instead of 3.
        const QString own = qEnvironmentVariable("DISPLAY");
        // The suffixes 5e1c and 0d9b are markers that refusals() looks for on standard error to
        // prove no value is echoed.
        const QByteArray values = "alice-5e1c\nsecret-0d9b\n";

        QTest::newRow("no X display") << values << "-" << "-" << 3 << QByteArray("No X display: DISPLAY is not set.");
        QTest::newRow("Wayland session without X11")
            << values << "-" << "wayland-0" << 3
            << QByteArray("This is a Wayland session without an X11 display (DISPLAY is not set); auto-type needs X11.");
        QTest::newRow("X display that cannot be reached")
            << values << ":4093" << "-" << 3 << QByteArray("Cannot open the X display \":4093\".");
        QTest::newRow("password line missing")
            << QByteArray("alice-5e1c\n") << own << "-" << 2
            << QByteArray("Expected two lines on standard input (user name, password); the password line is missing.");
        QTest::newRow("no line break at all")
            << QByteArray("alice-5e1c") << own << "-" << 2
            << QByteArray("Expected two lines on standard input (user name, password); the password line is missing.");
        QTest::newRow("nothing at all")
            << QByteArray() << own << "-" << 2
            << QByteArray("Expected two lines on standard input (user name, password); the password line is missing.");
        QTest::newRow("a third line: a value held a line break")
            << QByteArray("alice-5e1c\nsecret\n-0d9b\n") << own << "-" << 2
            << QByteArray("Expected exactly two lines on standard input; a value containing a line break cannot be typed.");
        QTest::newRow("invalid UTF-8") << QByteArray("alice-5e1c\xff\nsecret-0d9b\n") << own << "-" << 2
                                       << QByteArray("The input is not valid UTF-8 text.");
        QTest::newRow("overlong UTF-8 slash") << QByteArray("alice-5e1c\nsecret\xc0\xaf-0d9b\n") << own << "-" << 2
                                              << QByteArray("The input is not valid UTF-8 text.");
        QTest::newRow("UTF-8 surrogate") << QByteArray("alice-5e1c\nsecret\xed\xa0\x80-0d9b\n") << own << "-" << 2
                                         << QByteArray("The input is not valid UTF-8 text.");
        QTest::newRow("tab inside a value") << QByteArray("alice\t5e1c\nsecret-0d9b\n") << own << "-" << 2
                                            << QByteArray("A value contains a control character, which auto-type cannot type.");
        // 2 << 20 is 2,097,152 bytes of 'x' on the line after the user name.
        QTest::newRow("input beyond any credential")
            << QByteArray("alice-5e1c\n") + QByteArray(2 << 20, 'x') + "\n" << own << "-" << 2
            << QByteArray("The input on standard input is too long.");
    }

    void refusals()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, line);

        // Both display variables are removed first so that only the row's values reach the helper;
        // "-" leaves a variable removed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (display != QLatin1String("-"))
            environment.insert(QStringLiteral("DISPLAY"), display);
        if (waylandDisplay != QLatin1String("-"))
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);

        const HelperRun run = runHelper(input, environment);
        QCOMPARE(run.exitCode, exitCode);
        // Exactly one line: the expected text plus a single line break, with nothing before or
        // after it.
        QCOMPARE(run.standardError, line + '\n');
        QVERIFY(run.standardOutput.isEmpty());
        QVERIFY(!run.standardError.contains("5e1c"));
        QVERIFY(!run.standardError.contains("0d9b"));
    }

    // Caps Lock would turn the typed values upside down: refused before
    // anything is typed, and the helper works again once it is off.
    void capsLockIsRefused()
    {
        pressCapsLock();
        // If a check below fails and returns early, the guard presses Caps Lock again so later
        // tests do not run with it on.
        auto capsOff = qScopeGuard([] { pressCapsLock(); });

        const HelperRun locked = runHelper("alice-5e1c\nsecret-0d9b\n");
        QCOMPARE(locked.exitCode, 7);
        QCOMPARE(locked.standardError, QByteArray("Caps Lock is on; turn it off and try again.\n"));

        // Dismissed before the deliberate press, otherwise the guard would toggle Caps Lock back
        // on when the test returns.
        capsOff.dismiss();
        pressCapsLock();
        const HelperRun unlocked = runHelper("alice-5e1c\nsecret-0d9b\n");
        // Only a Caps Lock refusal is ruled out here; the standard error is printed if the check
        // fails.
        QVERIFY2(unlocked.exitCode != 7, unlocked.standardError.constData());
    }

    // The windows of the program that started the helper are never targets,
    // whether they are the active one or behind it; with no other window
    // the helper refuses instead of typing into ours.
    void ownWindowsAreNeverTargets_data()
    {
        QTest::addColumn<int>("ownWindows");
        QTest::newRow("no window at all") << 0;
        QTest::newRow("one own window, active") << 1;
        QTest::newRow("two own windows, the older behind") << 2;
    }

    void ownWindowsAreNeverTargets()
    {
        QFETCH(int, ownWindows);
        // The windows stay alive in this vector until the test returns, so they remain on screen
        // while the helper runs.
        std::vector<std::unique_ptr<QWindow>> windows;
        for (int i = 0; i < ownWindows; ++i) {
            auto window = std::make_unique<QWindow>();
            window->setTitle(QStringLiteral("own window %1").arg(i));
            window->resize(300, 200);
            window->show();
            window->requestActivate();
            // Each new window must become active before the next one is made, so the last one is
            // in front and the older one behind it.
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            windows.push_back(std::move(window));
        }

        const HelperRun run = runHelper("alice-5e1c\nsecret-0d9b\n");
        // Exit code 4 is expected in every row, including the row with no window at all.
        QCOMPARE(run.exitCode, 4);
        QCOMPARE(run.standardError,
                 QByteArray("No window to type into: no other application window was active before this one.\n"));
        // The newest own window must still be active afterwards: the helper did not move the focus
        // away from it.
        if (ownWindows)
            QVERIFY(windows.back()->isActive());
    }
};

// QTEST_MAIN provides the GUI application that creating and showing QWindow objects needs.
QTEST_MAIN(TestAutotypeHelper)
#include "tst_autotype_helper.moc"
