// AutoTypeService against small stand-in helper scripts in a temporary folder:
// how it starts the helper, what the helper receives, how failures read and
// that the window comes back after one. Runs on a real X display with a
// window manager, so minimising and activating are real.

#include "common/app_error.h"
#include "desktop/auto_type_service.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace {

const QString StartFailure = QStringLiteral("Could not start the Auto-Type helper program: ");

// Runs perform() to its end; the error message, or nothing on success.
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
    return QCoro::waitFor(outcome);
}

} // namespace

class TestAutoTypeService : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Writes the helper as a shell script; "$D" in it is the helper's folder.
    void writeHelper(const QByteArray &body, bool executable = true)
    {
        QFile file(m_dir.filePath(QStringLiteral("autotype")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\nD=\"$(dirname \"$0\")\"\n" + body + "\n");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QVERIFY(file.setPermissions(permissions));
    }

    QByteArray readFile(const QString &name)
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        AutoTypeService::instance().setHelperDirectory(m_dir.path());
        QFile::remove(m_dir.filePath(QStringLiteral("autotype")));
    }

    void cleanup() { AutoTypeService::instance().setHelperDirectory(QString()); }

    void helperOutcome_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: no helper file at all
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected"); // empty: success
        QTest::addColumn<bool>("prefixOnly");   // the description comes from the system

        QTest::newRow("no helper beside the executable") << QByteArray() << true << "pw" << StartFailure << true;
        QTest::newRow("helper not executable") << QByteArray("exit 0") << false << "pw" << StartFailure << true;
        QTest::newRow("reads both lines and exits 0")
            << QByteArray("cat >/dev/null; exit 0") << true << "pw" << QString() << false;
        QTest::newRow("output on stdout is not a failure")
            << QByteArray("echo 'typed fine'; cat >/dev/null; exit 0") << true << "pw" << QString() << false;
        QTest::newRow("description surrounded by blank lines, exit 1")
            << QByteArray("cat >/dev/null; printf '\\n\\n  Caps Lock is on; turn it off  \\n\\n' >&2; exit 1") << true
            << "pw" << "Auto-Type error: Caps Lock is on; turn it off" << false;
        QTest::newRow("non-zero exit without description")
            << QByteArray("cat >/dev/null; exit 3") << true << "pw" << "Auto-Type error: " << false;
        QTest::newRow("description is UTF-8")
            << QByteArray("cat >/dev/null; printf 'Fenêtre introuvable ❌\\n' >&2; exit 4") << true << "pw"
            << QString::fromUtf8("Auto-Type error: Fenêtre introuvable ❌") << false;
        QTest::newRow("killed by a signal")
            << QByteArray("cat >/dev/null; echo 'crashed' >&2; kill -KILL $$") << true << "pw"
            << "Auto-Type error: crashed" << false;
        // Exits before reading; the values overflow the pipe so our write
        // fails for sure. The helper's own reason must win over the write error.
        QTest::newRow("exits at once without reading a large input")
            << QByteArray("echo 'No X display: DISPLAY is not set.' >&2; exit 3") << true
            << QString(300000, QLatin1Char('x')) << "Auto-Type error: No X display: DISPLAY is not set." << false;
    }

    void helperOutcome()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, executable);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QFETCH(bool, prefixOnly);

        if (!script.isEmpty())
            writeHelper(script, executable);

        const std::optional<QString> error = performAndWait(QStringLiteral("alice"), password);
        if (expected.isEmpty()) {
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
        } else if (prefixOnly) {
            QVERIFY(error);
            QVERIFY2(error->startsWith(expected), qPrintable(*error));
            QVERIFY2(error->size() > expected.size(), "the start failure names its cause");
        } else {
            QVERIFY(error);
            QCOMPARE(*error, expected);
        }
    }

    // The helper gets exactly "user name LF password LF" on standard input and
    // the values appear neither among its arguments nor in its environment.
    void valuesTravelOnlyOnStandardInput_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("expectedInput");

        QTest::newRow("plain") << "alice-7f3a" << "s3cret-9c1e" << QByteArray("alice-7f3a\ns3cret-9c1e\n");
        QTest::newRow("empty user name") << "" << "only-pass-41d2" << QByteArray("\nonly-pass-41d2\n");
        QTest::newRow("line break in the password spreads over lines")
            << "bob-5a0e" << "two\nlines-77b3" << QByteArray("bob-5a0e\ntwo\nlines-77b3\n");
        QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("José-Muñoz") << QString::fromUtf8("Łódź🔐€")
                                             << QByteArray("Jos\xc3\xa9-Mu\xc3\xb1oz\n\xc5\x81\xc3\xb3"
                                                           "d\xc5\xba\xf0\x9f\x94\x90\xe2\x82\xac\n");
        QTest::newRow("shell syntax is just text")
            << "$(touch pwned)-3e8f" << "'; touch pwned; echo '-b2c4"
            << QByteArray("$(touch pwned)-3e8f\n'; touch pwned; echo '-b2c4\n");
    }

    void valuesTravelOnlyOnStandardInput()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QByteArray, expectedInput);

        writeHelper("echo \"$#\" > \"$D/argc\"\n"
                    "printf '%s\\n' \"$0\" \"$@\" > \"$D/argv\"\n"
                    "env > \"$D/env\"\n"
                    "cat > \"$D/stdin\"\n"
                    "exit 0");

        const std::optional<QString> error = performAndWait(userName, password);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));

        QCOMPARE(readFile(QStringLiteral("stdin")), expectedInput);
        QCOMPARE(readFile(QStringLiteral("argc")), QByteArray("0\n"));
        const QByteArray argv = readFile(QStringLiteral("argv"));
        const QByteArray env = readFile(QStringLiteral("env"));
        for (const QString &value : {userName, password}) {
            const QByteArray bytes = value.toUtf8();
            if (bytes.isEmpty())
                continue;
            QVERIFY2(!argv.contains(bytes), "a value reached the command line");
            QVERIFY2(!env.contains(bytes), "a value reached the environment");
        }
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pwned"))));
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    }

    // The helper only finishes once a timer of ours has fired: if perform()
    // blocked the event loop while waiting, that could never happen.
    void waitingDoesNotBlockTheEventLoop()
    {
        writeHelper("cat >/dev/null\n"
                    "i=0; while [ ! -e \"$D/go\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
                    "[ -e \"$D/go\" ] || { echo 'event loop was blocked' >&2; exit 1; }\n"
                    "exit 0");
        const QString marker = m_dir.filePath(QStringLiteral("go"));
        QTimer::singleShot(200, [marker] {
            QFile file(marker);
            file.open(QIODevice::WriteOnly);
        });
        const std::optional<QString> error = performAndWait(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
    }

    // Two calls at once: each starts its own helper with its own values.
    void overlappingCallsStartTheirOwnHelpers()
    {
        writeHelper("cat > \"$D/stdin.$$\"; sleep 0.3; exit 0");
        auto first = AutoTypeService::instance().perform(QStringLiteral("first"), QStringLiteral("one"));
        auto second = AutoTypeService::instance().perform(QStringLiteral("second"), QStringLiteral("two"));
        QCoro::waitFor(first);
        QCoro::waitFor(second);

        QStringList inputs;
        const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("stdin.*")}, QDir::Files);
        for (const QString &name : files)
            inputs << QString::fromUtf8(readFile(name));
        inputs.sort();
        QCOMPARE(inputs, QStringList({QStringLiteral("first\none\n"), QStringLiteral("second\ntwo\n")}));
    }

    // On failure the minimised application window is restored and activated;
    // on success it is left as it was.
    void windowAfterTheHelper_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("failure");

        QTest::newRow("helper missing") << QByteArray() << true;
        QTest::newRow("helper fails") << QByteArray("cat >/dev/null; echo 'focus lost' >&2; exit 6") << true;
        QTest::newRow("helper succeeds") << QByteArray("cat >/dev/null; exit 0") << false;
    }

    void windowAfterTheHelper()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, failure);
        if (!script.isEmpty())
            writeHelper(script);

        QWindow window;
        window.setTitle(QStringLiteral("Quarnel Vault"));
        window.resize(400, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.showMinimized();
        QTRY_VERIFY(window.windowStates() & Qt::WindowMinimized);
        QTRY_VERIFY(!window.isActive());

        const std::optional<QString> error = performAndWait(QStringLiteral("alice"), QStringLiteral("pw"));
        QCOMPARE(bool(error), failure);
        if (failure) {
            QTRY_VERIFY(!(window.windowStates() & Qt::WindowMinimized));
            QTRY_VERIFY(window.isActive());
        } else {
            QTest::qWait(300); // room for a wrong restore to show up
            QVERIFY(window.windowStates() & Qt::WindowMinimized);
            QVERIFY(!window.isActive());
        }
    }
};

QTEST_MAIN(TestAutoTypeService)
#include "tst_auto_type_service.moc"
