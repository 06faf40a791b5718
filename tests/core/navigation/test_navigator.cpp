/*
 * Exercises the page stack of Navigator and what depends on it, with plain labels as pages. The
 * first tests call push, pop, maybePop, replaceTop and replaceAll directly and watch the signals
 * and the lifetime of the pages. The next ones go through NavService, which builds its pages from
 * registered routes. The last one plays a short string of moves over a page and counts how often
 * its watcher fires. Each test makes its own Navigator, so no stack is carried over.
 */
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace zantiro;

namespace {

// The name also becomes the object name, which is how the tests find a covered page again with
// findChild once the navigator owns it.
std::unique_ptr<QWidget> page(const QString& name)
{
    auto label = std::make_unique<QLabel>(name);
    label->setObjectName(name);
    return label;
}

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pushPopAndObserver();
    void replaceAllDeletesEveryPage();
    void replaceTopKeepsThePagesBelow();
    void aLeaveGuardHoldsTheBackNavigation();
    void navServiceOpensRegisteredRoutes();
    void unknownRouteLeavesAnEmptyPage();
    void contextFollowsTheNavigator();
    void aPageShownAgainReadsAgain_data();
    void aPageShownAgainReadsAgain();
};

void TestNavigator::pushPopAndObserver()
{
    Navigator navigator;
    QSignalSpy pushed(&navigator, &Navigator::routePushed);
    QSignalSpy popped(&navigator, &Navigator::routePopped);
    navigator.push(page(QStringLiteral("home")), QStringLiteral("home"));
    navigator.push(page(QStringLiteral("detail")), QStringLiteral("detail"));
    QCOMPARE(navigator.routeNames(), (QStringList { "home", "detail" }));
    QCOMPARE(navigator.currentRouteName(), QStringLiteral("detail"));
    QCOMPARE(pushed.size(), 2);
    QWidget* home = navigator.findChild<QWidget*>(QStringLiteral("home"));
    // The second signal argument is the page that was on top before: for "detail" pushed over
    // "home" it is home.
    QCOMPARE(pushed.last().at(1).value<QWidget*>(), home);

    // A QPointer turns null when its widget is destroyed. The deletion need not happen inside
    // pop(), so the check further down runs the event loop until it has.
    const QPointer<QWidget> detail = navigator.currentPage();
    QVERIFY(navigator.pop());
    QCOMPARE(popped.size(), 1);
    // The page below learns it is shown again.
    QCOMPARE(popped.first().at(1).value<QWidget*>(), home);
    QCOMPARE(navigator.currentPage(), home);
    QTRY_VERIFY(!detail);

    // The last page cannot be popped: the call answers false and the depth stays 1.
    QVERIFY(!navigator.pop());
    QCOMPARE(navigator.depth(), 1);
}

void TestNavigator::replaceAllDeletesEveryPage()
{
    Navigator navigator;
    navigator.push(page(QStringLiteral("a")));
    navigator.push(page(QStringLiteral("b")));
    const QPointer<QWidget> a = navigator.findChild<QWidget*>(QStringLiteral("a"));
    const QPointer<QWidget> b = navigator.findChild<QWidget*>(QStringLiteral("b"));
    // Made after the two pushes and the lookups, so it records the replacement alone.
    QSignalSpy replaced(&navigator, &Navigator::stackReplaced);

    navigator.replaceAll(page(QStringLiteral("c")), QStringLiteral("c"));
    QCOMPARE(navigator.routeNames(), QStringList { "c" });
    QCOMPARE(replaced.size(), 1);
    QTRY_VERIFY(!a && !b);
}

void TestNavigator::replaceTopKeepsThePagesBelow()
{
    Navigator navigator;
    navigator.push(page(QStringLiteral("list")), QStringLiteral("list"));
    navigator.push(page(QStringLiteral("scan")), QStringLiteral("scan"));
    const QPointer<QWidget> scan = navigator.currentPage();
    // Both spies start after the stack is built. Replacing the top then counts as one push and no
    // pop, so a listener to routePopped is not told that the list is shown again.
    QSignalSpy pushed(&navigator, &Navigator::routePushed);
    QSignalSpy popped(&navigator, &Navigator::routePopped);

    navigator.replaceTop(page(QStringLiteral("review")), QStringLiteral("review"));
    QCOMPARE(navigator.routeNames(), (QStringList { "list", "review" }));
    QCOMPARE(pushed.size(), 1);
    QCOMPARE(popped.size(), 0);
    QTRY_VERIFY(!scan);
    // Back from the new page lands on the list.
    QVERIFY(navigator.pop());
    QCOMPARE(navigator.currentRouteName(), QStringLiteral("list"));
}

void TestNavigator::aLeaveGuardHoldsTheBackNavigation()
{
    Navigator navigator;
    navigator.push(page(QStringLiteral("home")));
    navigator.push(page(QStringLiteral("editor")));
    QWidget* editor = navigator.currentPage();
    int asked = 0;
    bool letGo = false;
    // The guard is tied to the editor page and answers whether it may go. It reads letGo by
    // reference, so the test can change the answer later without setting a new guard.
    navigator.setLeaveGuard(editor, [&] {
        ++asked;
        return letGo;
    });
    QVERIFY(!navigator.maybePop());
    QCOMPARE(navigator.currentPage(), editor);
    // A page above it goes without asking.
    navigator.push(page(QStringLiteral("above")));
    // The count stays at 1: only the guard of the page on top matters, and "above" has none.
    QVERIFY(navigator.maybePop());
    QCOMPARE(asked, 1);
    letGo = true;
    QVERIFY(navigator.maybePop());
    QCOMPARE(asked, 2);
    QCOMPARE(navigator.depth(), 1);
    // The guard went with its page: a page pushed later at the same address is not asked.
    navigator.push(page(QStringLiteral("next")));
    QVERIFY(navigator.maybePop());
    QCOMPARE(asked, 2);
}

void TestNavigator::navServiceOpensRegisteredRoutes()
{
    Navigator navigator;
    NavService nav;
    nav.setNavigator(&navigator);
    nav.routes().registerRoute(QStringLiteral("products"), [](const QVariantMap& arguments) {
        auto p = page(QStringLiteral("products"));
        p->setProperty("familyId", arguments.value(QStringLiteral("familyId")));
        return p;
    });

    // The same route may lie on the stack twice, and arguments are optional: these two calls give
    // a depth of 2. The replacement then leaves one page, built with its own argument, so familyId
    // reads 9 and not 7.
    nav.pushRoute(QStringLiteral("products"), { { QStringLiteral("familyId"), 7 } });
    nav.pushRoute(QStringLiteral("products"));
    QCOMPARE(navigator.depth(), 2);
    nav.replaceAllWithRoute(QStringLiteral("products"), { { QStringLiteral("familyId"), 9 } });
    QCOMPARE(navigator.routeNames(), QStringList { "products" });
    QCOMPARE(navigator.currentPage()->property("familyId"), QVariant(9));
}

void TestNavigator::unknownRouteLeavesAnEmptyPage()
{
    Navigator navigator;
    navigator.push(page(QStringLiteral("shell")), QStringLiteral("shell"));
    NavService nav;
    nav.setNavigator(&navigator);

    // The expected message has to be announced before the call that logs it, and the test fails if
    // it never comes.
    QTest::ignoreMessage(QtWarningMsg, "no page registered for the route \"splash\"");
    nav.replaceAllWithRoute(NavService::kSplashRoute, { { NavService::kShowLogoutToast, true } });
    QCOMPARE(navigator.routeNames(), QStringList { NavService::kSplashRoute });
    // The route name is kept although nothing was registered for it. The page shown is no label,
    // so the shell page has really gone from the top.
    QVERIFY(!qobject_cast<QLabel*>(navigator.currentPage()));
}

void TestNavigator::contextFollowsTheNavigator()
{
    NavService nav;
    QVERIFY(!nav.context());
    {
        // The window is declared first so that the navigator, its child, is destroyed before it.
        // The other order would have the window delete a navigator that lives on the stack.
        QWidget window;
        Navigator navigator(&window);
        nav.setNavigator(&navigator);
        QCOMPARE(nav.context(), &window);
    }
    // A destroyed navigator is forgotten.
    QVERIFY(!nav.navigator());
    QVERIFY(!nav.context());
}

void TestNavigator::aPageShownAgainReadsAgain_data()
{
    QTest::addColumn<bool>("once"); // onceShownAgain, else whenShownAgain
    QTest::addColumn<bool>("inShell"); // the list inside the page pushed, as a shell shows it
    QTest::addColumn<bool>("watchedBeforePush"); // watched as it is made, before it is on the stack
    QTest::addColumn<QString>("moves"); // what happens over it, one letter a step
    QTest::addColumn<int>("reads");
    // p: an editor pushed over it, o: the top page popped, r: the top page replaced by another,
    // q: a second page pushed over the editor.
    QTest::newRow("editor closed") << false << false << false << "po" << 1;
    QTest::newRow("in a shell, editor closed") << false << true << false << "po" << 1;
    QTest::newRow("watched before its push") << false << true << true << "po" << 1;
    QTest::newRow("editor open") << false << false << false << "p" << 0;
    // Traced: p covers the list, r swaps the editor for another page with the list still covered,
    // o uncovers it. That makes one read, not two.
    QTest::newRow("editor replaced by its next sheet, then closed") << false << true << false << "pro" << 1;
    // The pop uncovers the editor, not the list, so nothing is read. The next row adds a second o,
    // which does reach the list.
    QTest::newRow("a page over the editor closed") << false << true << false << "pqo" << 0;
    QTest::newRow("both closed") << false << true << false << "pqoo" << 1;
    QTest::newRow("two editors in turn") << false << false << false << "popo" << 2;
    QTest::newRow("once: in a shell, editor closed") << true << true << false << "po" << 1;
    QTest::newRow("once: editor replaced, then closed") << true << true << false << "pro" << 1;
    QTest::newRow("once: a page over the editor closed") << true << true << false << "pqo" << 0;
    // The same moves as the "two editors in turn" row: the list is uncovered twice, but a watcher
    // set for once fires the first time only.
    QTest::newRow("once: two editors in turn") << true << false << false << "popo" << 1;
}

void TestNavigator::aPageShownAgainReadsAgain()
{
    QFETCH(bool, once);
    QFETCH(bool, inShell);
    QFETCH(bool, watchedBeforePush);
    QFETCH(QString, moves);
    QFETCH(int, reads);
    Navigator navigator;
    navigator.resize(400, 300);
    auto shell = std::make_unique<QWidget>();
    // Without a shell the watched widget is the pushed page itself. With one it is a child, so it
    // has to notice that an ancestor is shown again. The raw pointer outlives the move below,
    // since only ownership changes hands.
    QWidget* list = inShell ? new QLabel(QStringLiteral("list"), shell.get()) : shell.get();
    int read = 0;
    const auto watch = [&] { (once ? onceShownAgain : whenShownAgain)(list, [&read] { ++read; }); };
    if (watchedBeforePush)
        watch();
    navigator.push(std::move(shell));
    navigator.show();
    // The moves wait for the window to be exposed, so that the first showing is over before them.
    // That showing is not a read: the row watched before its push still expects 1.
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    if (!watchedBeforePush)
        watch();
    // Here p and q do the same thing; two letters only keep the rows readable. A letter other than
    // p, q or r pops.
    for (const QChar move : moves) {
        if (move == u'p' || move == u'q')
            navigator.push(page(QStringLiteral("editor")));
        else if (move == u'r')
            navigator.replaceTop(page(QStringLiteral("next")));
        else
            navigator.pop();
    }
    QCOMPARE(read, reads);
}

QTEST_MAIN(TestNavigator)
#include "test_navigator.moc"
