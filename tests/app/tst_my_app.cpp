/*
 * Checks the application object in isolation: which single screen start() leaves on the navigator
 * with and without a vault, how reported lifecycle states turn the privacy cover on and off, that
 * hiding a watched window covers the app, and which input events the activity hook counts as user
 * activity. Each test builds its own MyApp or ActivityHook, so no state passes between tests.
 * privacyCover and activityHook are data-driven, with their _data functions supplying one row per
 * case.
 */
#include "access/login_screen.h"
#include "app/activity_hook.h"
#include "app/my_app.h"
#include "app/welcome_screen.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

using State = MyApp::LifecycleState;
// Registers the list type so that a QTest data column can hold a sequence of lifecycle states;
// addColumn and QFETCH need it known to the meta-type system.
Q_DECLARE_METATYPE(QList<State>)

class TestMyApp : public QObject
{
    Q_OBJECT
private slots:
    void firstScreenWithoutVault();
    void firstScreenWithVault();
    void privacyCover_data();
    void privacyCover();
    void hiddenWindowIsCovered();
    void activityHook_data();
    void activityHook();
};

void TestMyApp::firstScreenWithoutVault()
{
    // The constructor flag picks the first screen: with false, start() shows the welcome screen,
    // and with true (next test) the login screen.
    MyApp app(false);
    app.start();
    // Exactly one screen, so nothing is stacked beneath the first one that a back step could
    // reveal.
    QCOMPARE(app.navigator()->screens().size(), 1);
    QVERIFY(app.navigator()->top<WelcomeScreen>());
}

void TestMyApp::firstScreenWithVault()
{
    MyApp app(true);
    app.start();
    QCOMPARE(app.navigator()->screens().size(), 1);
    QVERIFY(app.navigator()->top<LoginScreen>());
}

void TestMyApp::privacyCover_data()
{
    QTest::addColumn<QList<State>>("states");
    QTest::addColumn<bool>("obscured");
    // The cover follows the states that matter: Hidden or Paused sets it, Resumed clears it, and
    // Inactive or Detached leave it as it was, so Hidden then Detached stays covered.
    QTest::newRow("nothing reported") << QList<State>{} << false;
    QTest::newRow("hidden") << QList<State>{State::Hidden} << true;
    QTest::newRow("paused") << QList<State>{State::Paused} << true;
    QTest::newRow("hidden then resumed") << QList<State>{State::Hidden, State::Resumed} << false;
    QTest::newRow("inactive changes nothing") << QList<State>{State::Inactive} << false;
    QTest::newRow("inactive keeps the cover") << QList<State>{State::Paused, State::Inactive} << true;
    QTest::newRow("detached keeps the cover") << QList<State>{State::Hidden, State::Detached} << true;
}

void TestMyApp::privacyCover()
{
    QFETCH(QList<State>, states);
    QFETCH(bool, obscured);
    MyApp app(false);
    for (State s : states)
        app._onStateChanged(s);
    QCOMPARE(app.isObscured(), obscured);
}

void TestMyApp::hiddenWindowIsCovered()
{
    MyApp app(false);
    QWindow window;
    window.resize(400, 700);
    // No lifecycle state is reported here: the cover must follow the watched window's own hiding
    // and showing, and QTRY allows for that change arriving later.
    app.watchWindow(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!app.isObscured());
    window.hide();
    QTRY_VERIFY(app.isObscured());
    window.show();
    QTRY_VERIFY(!app.isObscured());
}

void TestMyApp::activityHook_data()
{
    // kind selects a case of the switch below. Only a press, a drag and a key press count as
    // activity; hover, wheel and a lone release do not.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("counts");
    QTest::newRow("press") << 0 << true;
    QTest::newRow("drag") << 1 << true;
    QTest::newRow("hover") << 2 << false;
    QTest::newRow("wheel") << 3 << false;
    QTest::newRow("key press") << 4 << true;
    QTest::newRow("release only") << 5 << false;
}

void TestMyApp::activityHook()
{
    QFETCH(int, kind);
    QFETCH(bool, counts);
    ActivityHook hook;
    QSignalSpy activity(&hook, &ActivityHook::activity);
    QWindow window;
    window.resize(200, 200);
    window.show();
    // The hook is never given this window, so a counted event proves the hook sees events sent to
    // any window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPointF at(50, 50);
    switch (kind) {
    case 0: {
        QMouseEvent e(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &e);
        break;
    }
    case 1: {
        // button is NoButton but buttons holds LeftButton: a move with the left button down, that
        // is a drag.
        QMouseEvent e(QEvent::MouseMove, at, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &e);
        break;
    }
    case 2: {
        // The same move with no button held is a hover, which must not count.
        QMouseEvent e(QEvent::MouseMove, at, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &e);
        break;
    }
    case 3: {
        // A vertical angle delta of 120 is one wheel notch; scrolling is not counted.
        QWheelEvent e(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &e);
        break;
    }
    case 4: {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&window, &e);
        break;
    }
    case 5: {
        // After a release no button is held any more, hence NoButton in buttons.
        QMouseEvent e(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &e);
        break;
    }
    }
    // One activity signal per counted event and none otherwise.
    QCOMPARE(activity.count(), counts ? 1 : 0);
}

QTEST_MAIN(TestMyApp)
#include "tst_my_app.moc"
