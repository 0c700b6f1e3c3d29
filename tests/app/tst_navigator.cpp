/*
 * Exercises the Navigator's screen stack, its dialog layer and its message bar with two minimal
 * test types. PlainScreen counts onShown calls, and AnswerDialog lets a test choose whether
 * dismiss is honoured. Dialogs are opened through a coroutine that co_awaits showDialog and
 * records the result in a DialogCall, so a test can see when, and with what, the awaiting side
 * resumes. Removed screens and dialogs are watched through QPointer: the navigator detaches them
 * at once, and the event loop deletes them later.
 */
#include "app/navigator.h"

#include <QCoroTask>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

class PlainScreen : public Screen
{
    Q_OBJECT
public:
    // The object name carries the screen's name, so names() can report the stack order.
    explicit PlainScreen(QString name) : m_name(std::move(name)) { setObjectName(m_name); }
    QUrl viewUrl() const override { return view("test/Plain.qml"); }
    int shownCalls = 0;
    // Counted so a test can check that push shows a screen exactly once.
    void onShown() override { ++shownCalls; }

private:
    QString m_name;
};

class AnswerDialog : public Dialog
{
    Q_OBJECT
public:
    explicit AnswerDialog(bool dismissible = true) : m_dismissible(dismissible) {}
    QUrl viewUrl() const override { return view("test/Answer.qml"); }
    // When false, dismiss() leaves the dialog open and only done() ends it.
    bool dismissible() const override { return m_dismissible; }

private:
    bool m_dismissible;
};

// Opens a dialog and records what the awaiting side receives.
struct DialogCall
{
    bool finished = false;
    QVariant answer;
};

// showDialog runs before the first suspension, so the dialog is already listed when this returns.
// call must outlive the task. answer stays an invalid QVariant when the dialog is dismissed or
// cleared away.
QCoro::Task<> openDialog(Navigator *navigator, std::unique_ptr<Dialog> dialog, DialogCall *call)
{
    auto shown = navigator->showDialog(std::move(dialog));
    call->answer = co_await shown;
    call->finished = true;
}

QStringList names(const Navigator &navigator)
{
    QStringList result;
    for (const Screen *s : navigator.screens())
        result << s->objectName();
    return result;
}

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT
private slots:
    void stackMoves();
    void removedScreensAreDetachedThenDeleted();
    void replaceOfARemovedScreenIsIgnored();
    void popKeepsTheRootScreen();
    void dialogAnswers_data();
    void dialogAnswers();
    void clearRemovesDialogsAndAnswersNothing();
    void messageBarShowsAndExpires();
};

void TestNavigator::stackMoves()
{
    Navigator nav;
    QSignalSpy changed(&nav, &Navigator::stackChanged);
    auto *welcome = nav.push(std::make_unique<PlainScreen>("welcome"));
    QCOMPARE(welcome->shownCalls, 1);
    nav.push(std::make_unique<PlainScreen>("setup"));
    QCOMPARE(names(nav), QStringList({"welcome", "setup"}));

    nav.pop();
    QCOMPARE(names(nav), QStringList({"welcome"}));

    auto *login = nav.push(std::make_unique<PlainScreen>("login"));
    // Only login is swapped for home; welcome beneath it stays.
    nav.replace(login, std::make_unique<PlainScreen>("home"));
    QCOMPARE(names(nav), QStringList({"welcome", "home"}));
    QVERIFY(nav.top<PlainScreen>()->objectName() == "home");

    // Replacing a screen with others above it takes them along.
    nav.push(std::make_unique<PlainScreen>("settings"));
    nav.replace(nav.screens().at(1), std::make_unique<PlainScreen>("other"));
    QCOMPARE(names(nav), QStringList({"welcome", "other"}));

    nav.clearAndShow(std::make_unique<PlainScreen>("unlock"));
    QCOMPARE(names(nav), QStringList({"unlock"}));
    // One stackChanged per operation: pushes of welcome, setup, login and settings, one pop, two
    // replaces and one clearAndShow make 8.
    QCOMPARE(changed.count(), 8);
}

void TestNavigator::removedScreensAreDetachedThenDeleted()
{
    Navigator nav;
    nav.push(std::make_unique<PlainScreen>("a"));
    // A QPointer turns null once the screen object is deleted, which is how the later deletion is
    // observed.
    QPointer<Screen> b = nav.push(std::make_unique<PlainScreen>("b"));
    QVERIFY(b->isShown());
    QCOMPARE(b->navigator(), &nav);

    nav.pop(b);
    // Detached at once: a coroutine resuming now must drop its result...
    QVERIFY(b);
    QVERIFY(!b->isShown());
    QVERIFY(!Screen::stillShown(b));
    QVERIFY(!nav.isShown(b));
    // ...and the object (with whatever key it held) goes on the next turn.
    QTRY_VERIFY(!b);
}

void TestNavigator::replaceOfARemovedScreenIsIgnored()
{
    Navigator nav;
    QPointer<Screen> login = nav.push(std::make_unique<PlainScreen>("login"));
    nav.clearAndShow(std::make_unique<PlainScreen>("unlock-after-lock"));
    // A late unlock result must not bring the home screen back over a lock.
    QCOMPARE(nav.replace(login.data(), std::make_unique<PlainScreen>("home")), nullptr);
    QCOMPARE(names(nav), QStringList({"unlock-after-lock"}));
}

void TestNavigator::popKeepsTheRootScreen()
{
    Navigator nav;
    nav.push(std::make_unique<PlainScreen>("root"));
    QSignalSpy popped(&nav, &Navigator::popped);
    // Neither a plain pop nor a pop naming the only screen removes the root, and no popped signal
    // is emitted for either.
    nav.pop();
    nav.pop(nav.screens().first());
    QCOMPARE(names(nav), QStringList({"root"}));
    QCOMPARE(popped.count(), 0);
}

void TestNavigator::dialogAnswers_data()
{
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("expected");
    // "answered false" shows that a false answer stays distinct from the invalid QVariant a
    // dismissal yields. The last row expects 42 from done() after the ignored dismiss.
    QTest::newRow("answered") << true << "done" << QVariant(QStringLiteral("yes"));
    QTest::newRow("answered false") << false << "done" << QVariant(false);
    QTest::newRow("dismissed") << true << "dismiss" << QVariant();
    QTest::newRow("dismiss ignored when not dismissible") << false << "dismiss-then-done"
                                                          << QVariant(42);
}

void TestNavigator::dialogAnswers()
{
    QFETCH(bool, dismissible);
    QFETCH(QString, action);
    QFETCH(QVariant, expected);

    Navigator nav;
    nav.push(std::make_unique<PlainScreen>("home"));
    DialogCall call;
    // Keeping the task in a variable keeps the coroutine alive until the test ends.
    auto task = openDialog(&nav, std::make_unique<AnswerDialog>(dismissible), &call);
    QCOMPARE(nav.dialogs().size(), 1);
    QPointer<Dialog> dialog = nav.dialogs().first();
    QVERIFY(nav.isShown(dialog));

    if (action == "done") {
        dialog->done(expected);
    } else if (action == "dismiss") {
        dialog->dismiss();
    } else {
        dialog->dismiss();
        // Lets any queued handling of the dismissal run before checking that it changed nothing.
        QCoreApplication::processEvents();
        QVERIFY(!call.finished);
        QCOMPARE(nav.dialogs().size(), 1);
        dialog->done(expected);
    }
    QTRY_VERIFY(call.finished);
    QCOMPARE(call.answer, expected);
    QVERIFY(nav.dialogs().isEmpty());
    // Removed from the list at once, but the object itself is deleted later by the event loop.
    QTRY_VERIFY(!dialog);
}

void TestNavigator::clearRemovesDialogsAndAnswersNothing()
{
    Navigator nav;
    nav.push(std::make_unique<PlainScreen>("home"));
    DialogCall first, second;
    // One dialog is not dismissible, yet clearAndShow removes both, and each awaiting side resumes
    // with an invalid QVariant.
    auto t1 = openDialog(&nav, std::make_unique<AnswerDialog>(false), &first);
    auto t2 = openDialog(&nav, std::make_unique<AnswerDialog>(true), &second);
    QCOMPARE(nav.dialogs().size(), 2);

    nav.clearAndShow(std::make_unique<PlainScreen>("unlock"));
    QVERIFY(nav.dialogs().isEmpty());
    QTRY_VERIFY(first.finished && second.finished);
    QVERIFY(!first.answer.isValid());
    QVERIFY(!second.answer.isValid());
}

void TestNavigator::messageBarShowsAndExpires()
{
    Navigator nav;
    MessageBar *bar = nav.messageBar();
    bar->show(QStringLiteral("first"), MessageBar::Error, 50);
    QVERIFY(bar->isVisible());
    // No duration given, so the bar takes defaultDurationMs. history keeps both bars, oldest
    // first.
    bar->show(QStringLiteral("second"), MessageBar::Success);
    QCOMPARE(bar->text(), QStringLiteral("second"));
    QCOMPARE(bar->last().durationMs, MessageBar::defaultDurationMs);
    QCOMPARE(bar->history().size(), 2);
    QCOMPARE(bar->history().first().kind, MessageBar::Error);
    // The newer bar restarted the timer: still shown after the first's 50 ms.
    QTest::qWait(120);
    QVERIFY(bar->isVisible());

    // A 30 ms bar must hide on its own, within the 2 s allowed.
    bar->show(QStringLiteral("short"), MessageBar::Warning, 30);
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), 2000);
}

QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
