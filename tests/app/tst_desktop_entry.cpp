// `cmake --install` puts the program, its auto-type helper, a valid desktop
// entry and the application icon in place, and the running window carries the
// class the desktop entry names, so menus and task bars show our name and
// icon for it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {

// Exit code and merged output of one run. The code is -1 when the program timed out or did not
// exit normally.
struct Run
{
    int code = -1;
    QString output;
};

// Runs a command to completion with stderr merged into stdout, so the output holds everything the
// command printed.
Run run(const QString &program, const QStringList &arguments, int timeoutMs = 60'000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits after the kill so the QProcess is not destroyed while its child is still running.
        process.waitForFinished();
        return {-1, QStringLiteral("timed out: ") + program};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

} // namespace

class TestDesktopEntry : public QObject
{
    Q_OBJECT
private slots:
    void installedAndMatchingTheWindow();
};

void TestDesktopEntry::installedAndMatchingTheWindow()
{
    // The build tree is the parent of the directory named by QUARNEL_BIN_DIR.
    const QString build = QDir(qEnvironmentVariable("QUARNEL_BIN_DIR")).absoluteFilePath(QStringLiteral(".."));
    const QString prefix = qEnvironmentVariable("QUARNEL_TEST_ROOT") + QStringLiteral("/prefix");
    const Run install = run(QStringLiteral("cmake"), {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix});
    QVERIFY2(install.code == 0, qPrintable(install.output));

    const QString desktopFile = prefix + QStringLiteral("/share/applications/quarnel-vault.desktop");
    QVERIFY(QFileInfo::exists(desktopFile));
    const Run validate = run(QStringLiteral("desktop-file-validate"), {desktopFile});
    // Warnings also fail: the validator must exit 0 and print nothing.
    QVERIFY2(validate.code == 0 && validate.output.trimmed().isEmpty(), qPrintable(validate.output));

    // Desktop entries have an INI-like layout, so QSettings reads the group and its keys.
    QSettings entry(desktopFile, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("Quarnel Vault"));
    const QString exec = entry.value(QStringLiteral("Exec")).toString();
    const QString icon = entry.value(QStringLiteral("Icon")).toString();
    const QString windowClass = entry.value(QStringLiteral("StartupWMClass")).toString();
    QVERIFY(!windowClass.isEmpty());

    // The command, and the helper beside the program it leads to.
    const QFileInfo program(prefix + QStringLiteral("/bin/") + exec);
    QVERIFY2(program.isExecutable(), qPrintable(program.filePath()));
    // The canonical path resolves a link in bin/ to the real program, and the helper is looked for
    // beside that file.
    const QFileInfo helper(QFileInfo(program.canonicalFilePath()).dir().filePath(QStringLiteral("autotype")));
    QVERIFY2(helper.isExecutable(), qPrintable(helper.filePath()));

    // The icon is a drawable SVG of our own.
    const QString iconFile = prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/") + icon + QStringLiteral(".svg");
    const QImage image(iconFile);
    QVERIFY2(!image.isNull(), qPrintable(iconFile));
    // The centre pixel is not fully transparent, so the SVG draws something.
    QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2).alpha() > 0);

    // The installed program's window has the class the entry names.
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(program.filePath(), {});
    QVERIFY(app.waitForStarted());
    QString windows;
    // Polls for up to 30 s. The search is restarted on each poll, and the ^…$ anchors make it
    // match the class exactly.
    const bool found = QTest::qWaitFor([&] {
        const Run search = run(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                QStringLiteral("^%1$").arg(windowClass)});
        windows = search.output.trimmed();
        return search.code == 0 && !windows.isEmpty();
    }, 30'000);
    QString wmClass;
    if (found)
        wmClass = run(QStringLiteral("xprop"), {QStringLiteral("-id"), windows.split(QLatin1Char('\n')).first(),
                                                QStringLiteral("WM_CLASS")}).output;
    // Kills the program before any verdict, because a failing QVERIFY returns and would otherwise
    // leave it running.
    app.kill();
    app.waitForFinished();
    QVERIFY2(found, "no window of that class");
    // xprop prints each WM_CLASS part in quotes, so this looks for the whole class as one quoted
    // part.
    QVERIFY2(wmClass.contains(QStringLiteral("\"%1\"").arg(windowClass)), qPrintable(wmClass));
}

QTEST_MAIN(TestDesktopEntry)
#include "tst_desktop_entry.moc"
