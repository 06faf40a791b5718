/*
 * Drives the bell and the news button of the top bar as a user would, and checks the badge, the
 * drop-down, the pages that open and the requests that reach the server. Data comes from the two
 * providers; a press or a mark changes what is shown at once, the request follows, and a refused
 * mark is taken back. Hence the two kinds of check: a plain one right after a click tests the
 * immediate change, a QTRY one waits for what depends on the server. To give the server other
 * content, a test sets the answer first, then invalidates the provider, then waits for the new
 * value.
 */
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/dashboard/presentation/notification_dropdown.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"
#include "features/dashboard/presentation/whats_new_page.h"
#include "features/dashboard/public/providers.h"
#include "support/app_fixture.h"
#include "support/settled.h"
#include "support/test_output.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kReminders = QStringLiteral("/api/notifications");
const QString kNews = QStringLiteral("/api/feature-announcements");

// The top bar's two buttons on the first page of a navigator, for a signed-in administrator.
struct TopBar {
    // With the manual clock the scheduler moves when a test advances it, so the 300-second timer
    // needs no real waiting. The fixture is declared first and so destroyed last, after the window
    // and the navigator, because the buttons work on its container.
    AppFixture f { AppFixtureOptions { .manualClock = true } };
    QWidget window;
    Navigator navigator { &window };
    // Both buttons belong to the page widget they are placed on, not to this struct. The pointers
    // stay valid when the page is moved into the navigator, since ownership changes and the
    // address does not.
    NotificationBellButton* bell = nullptr;
    FeatureAnnouncementIconButton* news = nullptr;
    int financeOpened = 0;
    QStringList navigated;

    TopBar()
    {
        // The expected texts in these tests are French, so the locale must not depend on the
        // machine.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
        f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
        // The fixture has to know the navigator before a button is pressed, and the destructor
        // takes it away again.
        f.navigation.setNavigator(&navigator);
        auto root = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(root.get());
        bell = new NotificationBellButton(
            *f.container, [this] { ++financeOpened; }, root.get());
        news = new FeatureAnnouncementIconButton(
            *f.container, [this](const QString& key) { navigated << key; }, root.get());
        row->addStretch();
        row->addWidget(news);
        row->addWidget(bell);
        row->setAlignment(Qt::AlignTop);
        navigator.replaceAll(std::move(root), QStringLiteral("home"));
        window.resize(760, 560); // inside the offscreen screen, which moves popups into itself
        // No layout holds the navigator, so it gets the window's size by hand.
        navigator.resize(window.size());
        window.show();
    }
    ~TopBar()
    {
        // The bell can be null here: the timer test deletes it and clears the pointer. An open
        // drop-down is a window of its own and has to be closed separately.
        if (bell && bell->dropdown())
            bell->dropdown()->close();
        window.hide();
        // Takes the page with the buttons out while the container they refer to still exists; then
        // the navigator is detached before it is destroyed itself.
        navigator.replaceAll(std::make_unique<QWidget>());
        f.navigation.setNavigator(nullptr);
    }
    int lists() const { return int(f.server.requestsTo(kReminders, "GET").size()); }
    int posts(const QString& path) const { return int(f.server.requestsTo(path, "POST").size()); }
    // Runs the event loop until the provider holds a value and returns false on timeout, so
    // callers wrap it in QVERIFY. It does not tell a fresh list from one held earlier.
    bool listHeld() const
    {
        return QTest::qWaitFor([this] { return f.container->read(recentNotificationsProvider).hasValue(); });
    }
    // Returns what the bell holds right after the click.
    NotificationDropdown* open()
    {
        bell->click();
        return bell->dropdown();
    }
    // Finds a widget by object name in the drop-down's content. The result is null when there is
    // none, which tests use to assert that a button is absent.
    template <class T> T* in(NotificationDropdown* dropdown, const QString& name) const
    {
        return dropdown->content()->findChild<T*>(name);
    }
    // Asks the bell for its drop-down on each call, so the answer comes from the current rows and
    // not from ones replaced by a redraw. The drop-down must be open. A row that is missing gives
    // false, just like an unread one.
    bool rowRead(qint64 id) const
    {
        QWidget* row
            = bell->dropdown()->content()->findChild<QWidget*>(QStringLiteral("notificationRow_%1").arg(id));
        return row && row->property("read").toBool();
    }
};

// The entity id is a fixed 3 because the reader refuses a reminder without one; these tests do not
// depend on its value.
QJsonObject reminder(qint64 id, const QString& type, const QString& entityType, bool read = false)
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("type"), type },
        { QStringLiteral("entityType"), entityType }, { QStringLiteral("entityId"), 3 },
        { QStringLiteral("message"), QStringLiteral("Rappel %1").arg(id) },
        { QStringLiteral("dueDate"), QStringLiteral("2026-03-07") }, { QStringLiteral("read"), read } };
}

} // namespace

class TestDashboardTopBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Applied once before the first test, since the card colours are compared with those of the
    // theme.
    void initTestCase() { AppTheme::apply(*qApp); }

    void pressOpensTheHeldListAndReloads();
    void emptyListHasNoHeader();
    void failedListShowsItsText();
    void iconsByType_data();
    void iconsByType();
    void failedMarkRestoresExactlyItsId();
    void markAllWithEverythingReadStillPosts();
    void failedMarkAllRestoresItsIds();
    void timerReadsTheListEvery300Seconds();
    void readSupplierPaymentKeepsItsFinanceLink();

    void unseenDetailMarksSeenOnceAndTheBadgeDrops();
    void cardsShowImportanceAndUnseen();
    void blankTargetHasNoDiscover();
    void discoverGoesBackAndNavigates();
    void newsFailureAndEmpty();
    void aLongWordWidensNoNewsPage_data();
    void aLongWordWidensNoNewsPage();
};

void TestDashboardTopBar::pressOpensTheHeldListAndReloads()
{
    TopBar t;
    QVERIFY(t.listHeld());
    QTRY_COMPARE(t.bell->count(), 10);
    // Taken before the press, because opening shows the list already held and also starts one more
    // read.
    const int before = t.lists();
    const QPoint below = t.bell->mapToGlobal(QPoint(0, 44));
    NotificationDropdown* dropdown = t.open();
    QVERIFY(dropdown);
    QTRY_VERIFY(dropdown->isVisible());
    QCOMPARE(dropdown->width(), 340);
    // 44 below the bell, its trailing edge under the bell's.
    // (The offscreen platform places a moved top-level 2 px further down and right.)
    const QPoint expected = below + QPoint(t.bell->width() - 340, 0);
    // Two pixels off on both axes give a Manhattan length of 4, which is the most allowed here.
    QVERIFY2((dropdown->pos() - expected).manhattanLength() <= 4,
        qPrintable(QStringLiteral("%1,%2").arg(dropdown->x()).arg(dropdown->y())));
    QCOMPARE(t.in<QLabel>(dropdown, QStringLiteral("notificationDropdownTitle"))->text(),
        QStringLiteral("Rappels"));
    auto* markAll = t.in<QPushButton>(dropdown, QStringLiteral("notificationMarkAllReadButton"));
    QVERIFY(markAll);
    QCOMPARE(markAll->text(), QStringLiteral("Tout marquer lu"));
    QCOMPARE(dropdown->content()->findChildren<QLabel*>(QStringLiteral("notificationMessage")).size(), 10);
    QVERIFY(t.in<QWidget>(dropdown, QStringLiteral("notificationList"))->maximumHeight() <= 360);
    // The picture is saved for looking at; no check compares it.
    dropdown->grab().save(testOutputDir() + QStringLiteral("/bell_dropdown.png"));
    // The list is read again for the badge and the next opening.
    QTRY_COMPARE(t.lists(), before + 1);
    // Just the length is checked, that of a yyyy-MM-dd text, as the server's own dates move with
    // the current day.
    QCOMPARE(t.in<QLabel>(dropdown, QStringLiteral("notificationDueDate"))->text().size(), 10);

    // A row marks read; the drop-down redraws at once and the badge follows.
    QWidget* row = t.in<QWidget>(dropdown, QStringLiteral("notificationRow_3"));
    QTest::mouseClick(row, Qt::LeftButton);
    // No waiting here: the row and the badge, 10 down to 9, must change before the server has
    // answered. The request is waited for afterwards.
    QVERIFY(t.rowRead(3));
    QCOMPARE(t.bell->count(), 9);
    QTRY_COMPARE(t.posts(kReminders + QStringLiteral("/3/read")), 1);
    // Reminder 3 is not a supplier payment, so the press marks it and leaves the drop-down open.
    QCOMPARE(t.financeOpened, 0);
    QVERIFY(t.bell->dropdown());

    // A supplier payment's row also closes and leads to the finance page.
    QTest::mouseClick(t.in<QWidget>(t.bell->dropdown(), QStringLiteral("notificationRow_1")), Qt::LeftButton);
    // The finance callback runs during the click, whereas the closing of the drop-down may take a
    // turn of the event loop.
    QCOMPARE(t.financeOpened, 1);
    QTRY_VERIFY(!t.bell->dropdown());
    QTRY_COMPARE(t.posts(kReminders + QStringLiteral("/1/read")), 1);
}

void TestDashboardTopBar::emptyListHasNoHeader()
{
    TopBar t;
    t.f.server.answerWith("GET", kReminders, standin::Answer::json(200, QJsonArray()));
    t.f.container->invalidate(recentNotificationsProvider);
    QVERIFY(t.listHeld());
    // The list held before the invalidation could still satisfy the line above, so the empty one
    // is waited for explicitly.
    QTRY_VERIFY(t.f.container->read(recentNotificationsProvider).value()->isEmpty());
    NotificationDropdown* dropdown = t.open();
    QCOMPARE(
        t.in<QLabel>(dropdown, QStringLiteral("notificationEmpty"))->text(), QStringLiteral("Aucun rappel."));
    // With nothing to mark, neither the title row's button nor a badge count is offered.
    QVERIFY(!t.in<QPushButton>(dropdown, QStringLiteral("notificationMarkAllReadButton")));
    QCOMPARE(t.bell->count(), 0);
}

void TestDashboardTopBar::failedListShowsItsText()
{
    TopBar t;
    // The entity id is text, which the reader rejects although the status is 200. The user is
    // shown a sentence about an unreadable answer, not the details of the type error.
    t.f.server.answerWith("GET", kReminders,
        standin::Answer::json(200,
            QJsonArray { QJsonObject { { QStringLiteral("id"), 1 }, { QStringLiteral("entityId"), "7" } } }));
    t.f.container->invalidate(recentNotificationsProvider);
    QTRY_VERIFY(t.f.container->read(recentNotificationsProvider).hasError());
    NotificationDropdown* dropdown = t.open();
    const QString text = t.in<QLabel>(dropdown, QStringLiteral("notificationError"))->text();
    QCOMPARE(text, QStringLiteral("Erreur : La réponse du serveur est illisible."));
    // A failed load leaves the badge at 0.
    QCOMPARE(t.bell->count(), 0);
}

void TestDashboardTopBar::iconsByType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("icon");
    // The plain strings suit the QString columns: QtTest converts a const char* in a row to a
    // QString.
    QTest::newRow("due soon") << "PAYMENT_DUE_SOON"
                              << "timelapse";
    QTest::newRow("due today") << "PAYMENT_DUE_TODAY"
                               << "calendar_today";
    QTest::newRow("late") << "PAYMENT_LATE"
                          << "warning_amber";
    QTest::newRow("cheque") << "CHECK_TO_CASH"
                            << "payments";
    QTest::newRow("supplier due soon") << "PURCHASE_PAYMENT_DUE_SOON"
                                       << "timelapse";
    QTest::newRow("supplier due today") << "PURCHASE_PAYMENT_DUE_TODAY"
                                        << "calendar_today";
    QTest::newRow("supplier overdue") << "PURCHASE_PAYMENT_OVERDUE"
                                      << "warning_amber";
    QTest::newRow("supplier rejected") << "PURCHASE_PAYMENT_REJECTED"
                                       << "warning_amber";
    // A type not known here gets the same icon as one due soon, so a new kind of reminder still
    // shows something.
    QTest::newRow("unknown") << "SOMETHING_NEW"
                             << "timelapse";
}

void TestDashboardTopBar::iconsByType()
{
    QFETCH(QString, type);
    QFETCH(QString, icon);
    // A static function, so these rows need neither a window nor a server.
    QCOMPARE(NotificationDropdown::iconNameOf(type), icon);
}

void TestDashboardTopBar::failedMarkRestoresExactlyItsId()
{
    TopBar t;
    QVERIFY(t.listHeld());
    NotificationDropdown* dropdown = t.open();
    // Id 3 is marked and confirmed; then the mark of id 2 is answered 500.
    t.in<QToolButton>(dropdown, QStringLiteral("notificationMarkRead_3"))->click();
    QTRY_COMPARE(t.posts(kReminders + QStringLiteral("/3/read")), 1);
    // The first mark has to be settled completely, reload included, before the second one starts.
    // Otherwise a reload still under way could change the rows while the failure is being checked.
    QTRY_VERIFY(t.f.container->read(recentNotificationsProvider).hasValue()
        && !t.f.container->read(recentNotificationsProvider).isLoading());
    // Placed after the mark of id 3 has gone through, and limited to the path of id 2.
    t.f.server.faults().add(standin::Fault { .method = "POST",
        .path = kReminders + QStringLiteral("/2/read"),
        .kind = standin::FaultKind::status,
        .status = 500 });
    t.in<QToolButton>(t.bell->dropdown(), QStringLiteral("notificationMarkRead_2"))->click();
    // The row is shown as read first and turns back once the refusal arrives; the two checks catch
    // it before and after.
    QVERIFY(t.rowRead(2));
    QTRY_COMPARE(t.posts(kReminders + QStringLiteral("/2/read")), 1);
    QTRY_VERIFY(!t.rowRead(2));
    QVERIFY(t.rowRead(3));
    // The restored reminder can be marked again, while the confirmed one has lost its button:
    // undoing must concern id 2 alone.
    QVERIFY(t.in<QToolButton>(t.bell->dropdown(), QStringLiteral("notificationMarkRead_2")));
    QVERIFY(!t.in<QToolButton>(t.bell->dropdown(), QStringLiteral("notificationMarkRead_3")));
    // Of ten reminders just id 3 remains marked, hence 9.
    QTRY_COMPARE(t.bell->count(), 9);
}

void TestDashboardTopBar::markAllWithEverythingReadStillPosts()
{
    TopBar t;
    // Posted straight through the client, past the bell, so the server has everything read before
    // the drop-down opens. This is the first of the two posts counted below.
    awaitTask(t.f.client->postJson(kReminders + QStringLiteral("/read-all")));
    t.f.container->invalidate(recentNotificationsProvider);
    QTRY_COMPARE(t.bell->count(), 0);
    // A count of 0 could also come from a list not loaded yet, so the end of loading is awaited as
    // well.
    QTRY_VERIFY(!t.f.container->read(recentNotificationsProvider).isLoading());
    NotificationDropdown* dropdown = t.open();
    // The button is present and sends its request even when no reminder is unread.
    t.in<QPushButton>(dropdown, QStringLiteral("notificationMarkAllReadButton"))->click();
    QTRY_COMPARE(t.posts(kReminders + QStringLiteral("/read-all")), 2);
    QCOMPARE(t.bell->count(), 0);
}

void TestDashboardTopBar::failedMarkAllRestoresItsIds()
{
    TopBar t;
    QVERIFY(t.listHeld());
    NotificationDropdown* dropdown = t.open();
    t.f.server.faults().add(standin::Fault { .method = "POST",
        .path = kReminders + QStringLiteral("/read-all"),
        .kind = standin::FaultKind::status,
        .status = 500 });
    t.in<QPushButton>(dropdown, QStringLiteral("notificationMarkAllReadButton"))->click();
    // All ten turn read at once, ids 1 to 10, before the refused request is even counted.
    QCOMPARE(t.bell->count(), 0);
    for (qint64 id = 1; id <= 10; ++id)
        QVERIFY(t.rowRead(id));
    QTRY_COMPARE(t.posts(kReminders + QStringLiteral("/read-all")), 1);
    // The refusal brings back every id that this press had marked, so the badge climbs from 0 to
    // 10 again.
    QTRY_COMPARE(t.bell->count(), 10);
    QVERIFY(!t.rowRead(4));
}

void TestDashboardTopBar::timerReadsTheListEvery300Seconds()
{
    TopBar t;
    QVERIFY(t.listHeld());
    QTRY_COMPARE(t.lists(), 1);
    // One second short of the period. That nothing was sent cannot be waited for with QTRY, so the
    // requests are left to settle and then counted.
    t.f.scheduler.advance(299s);
    QVERIFY(requestsSettled(t.f));
    QCOMPARE(t.lists(), 1);
    t.f.scheduler.advance(1s);
    QTRY_COMPARE(t.lists(), 2);
    // A second full period shows that the timer repeats and does not fire just once.
    t.f.scheduler.advance(300s);
    QTRY_COMPARE(t.lists(), 3);
    // The timer goes with the bell.
    delete t.bell;
    // Keeps the destructor from touching the deleted button.
    t.bell = nullptr;
    // Time for two more periods, 300 seconds each; the count must stay at 3.
    t.f.scheduler.advance(600s);
    QVERIFY(requestsSettled(t.f));
    QCOMPARE(t.lists(), 3);
}

void TestDashboardTopBar::readSupplierPaymentKeepsItsFinanceLink()
{
    TopBar t;
    t.f.server.answerWith("GET", kReminders,
        standin::Answer::json(200,
            QJsonArray { reminder(1, QStringLiteral("PURCHASE_PAYMENT_OVERDUE"),
                             QStringLiteral("SUPPLIER_PAYMENT_LINE"), true),
                reminder(2, QStringLiteral("PAYMENT_LATE"), QStringLiteral("CLIENT_DEBT")) }));
    t.f.container->invalidate(recentNotificationsProvider);
    // One of the two reminders arrives already read, so the badge shows 1; it also tells that the
    // new list is in.
    QTRY_COMPARE(t.bell->count(), 1);
    NotificationDropdown* dropdown = t.open();
    QVERIFY(t.rowRead(1));
    // Being read takes away the mark button but not the way to the finance page. The second
    // reminder is the reverse: it can be marked and has no link.
    auto* finance = t.in<QToolButton>(dropdown, QStringLiteral("notificationOpenFinance_1"));
    QVERIFY(finance);
    QCOMPARE(finance->toolTip(), QStringLiteral("Voir dans Finance"));
    QVERIFY(!t.in<QToolButton>(dropdown, QStringLiteral("notificationMarkRead_1")));
    QVERIFY(!t.in<QToolButton>(dropdown, QStringLiteral("notificationOpenFinance_2")));
    QCOMPARE(t.in<QToolButton>(dropdown, QStringLiteral("notificationMarkRead_2"))->toolTip(),
        QStringLiteral("Marquer comme lu"));
    // The lookup returns one label of several with this name; both reminders carry the same date,
    // so it does not matter which.
    QCOMPARE(
        t.in<QLabel>(dropdown, QStringLiteral("notificationDueDate"))->text(), QStringLiteral("2026-03-07"));
    // The link closes the drop-down, like a press on the row.
    finance->click();
    QCOMPARE(t.financeOpened, 1);
    QTRY_VERIFY(!t.bell->dropdown());
}

void TestDashboardTopBar::unseenDetailMarksSeenOnceAndTheBadgeDrops()
{
    TopBar t;
    // Of the demo's three items the first is seen.
    QTRY_COMPARE(t.news->count(), 2);
    t.news->click();
    QCOMPARE(t.navigator.currentRouteName(), FeatureAnnouncementIconButton::kRoute);
    QWidget* card = nullptr;
    // The assignment sits inside the condition so that each retry looks again until the list has
    // been drawn; the extra parentheses mark it as intended.
    QTRY_VERIFY((card = t.navigator.currentPage()->findChild<QWidget*>(QStringLiteral("newsCard_3"))));
    QTest::mouseClick(card, Qt::LeftButton);
    // Three levels: the home page, the list of news and the detail.
    QTRY_COMPARE(t.navigator.depth(), 3);
    QVERIFY(t.navigator.currentPage()->findChild<QPushButton*>(QStringLiteral("newsDiscoverButton")));
    // Opening the detail is what marks an item as seen; the badge goes from 2 to 1 without a
    // further press.
    QTRY_COMPARE(t.news->count(), 1);
    QCOMPARE(t.posts(kNews + QStringLiteral("/3/seen")), 1);
    // A seen item's detail marks nothing.
    t.navigator.pop();
    // Looked up again after going back instead of relying on the earlier pointer, since the list
    // may have been redrawn.
    QTRY_VERIFY((card = t.navigator.currentPage()->findChild<QWidget*>(QStringLiteral("newsCard_1"))));
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_COMPARE(t.navigator.depth(), 3);
    // Settling comes first, so that a late request would still be counted in the zero below.
    QVERIFY(requestsSettled(t.f));
    QCOMPARE(t.posts(kNews + QStringLiteral("/1/seen")), 0);
    QCOMPARE(t.posts(kNews + QStringLiteral("/3/seen")), 1);
}

void TestDashboardTopBar::cardsShowImportanceAndUnseen()
{
    TopBar t;
    QTRY_COMPARE(t.news->count(), 2);
    t.news->click();
    QWidget* page = t.navigator.currentPage();
    QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("newsCard_1")));
    const auto card
        = [page](int id) { return page->findChild<QWidget*>(QStringLiteral("newsCard_%1").arg(id)); };
    // The accent follows importance: the theme's primary colour, orange for the second card, and
    // black at 115 of 255 opacity for the third. An unknown importance gets that last colour too.
    QCOMPARE(card(1)->property("accent").value<QColor>(), AppTheme::colors().primary);
    QCOMPARE(card(2)->property("accent").value<QColor>(), QColor(0xFF, 0x98, 0x00));
    QCOMPARE(card(3)->property("accent").value<QColor>(), QColor(0, 0, 0, 115));
    QCOMPARE(WhatsNewPage::importanceColor(QStringLiteral("whatever")), QColor(0, 0, 0, 115));
    // The first item is the seen one, so it has no dot.
    QVERIFY(!card(1)->findChild<QWidget*>(QStringLiteral("newsUnseenDot")));
    QVERIFY(card(2)->findChild<QWidget*>(QStringLiteral("newsUnseenDot")));
    QCOMPARE(card(2)->findChild<QWidget*>(QStringLiteral("newsUnseenDot"))->size(), QSize(8, 8));
    QCOMPARE(WhatsNewPage::dayText(QDate(2026, 3, 7)), QStringLiteral("2026-03-07"));
    t.window.grab().save(testOutputDir() + QStringLiteral("/whats_new.png"));
}

void TestDashboardTopBar::blankTargetHasNoDiscover()
{
    TopBar t;
    // Target and description consist of blanks and the date is missing. Each of the three must
    // leave its widget out entirely instead of drawing an empty one.
    t.f.server.answerWith("GET", kNews,
        standin::Answer::json(200,
            QJsonObject {
                { QStringLiteral("items"),
                    QJsonArray { QJsonObject { { QStringLiteral("id"), 5 },
                        { QStringLiteral("title"), "Blancs" }, { QStringLiteral("targetPageKey"), "   " },
                        { QStringLiteral("seen"), true }, { QStringLiteral("description"), "  " } } } },
                { QStringLiteral("unseenCount"), 0 } }));
    t.f.container->invalidate(featureAnnouncementsProvider);
    QTRY_VERIFY(t.f.container->read(featureAnnouncementsProvider).hasValue());
    t.news->click();
    QWidget* card = nullptr;
    // Waiting for card 5 makes sure the page shows the prepared answer and not the server's usual
    // items.
    QTRY_VERIFY((card = t.navigator.currentPage()->findChild<QWidget*>(QStringLiteral("newsCard_5"))));
    QVERIFY(!card->findChild<QLabel*>(QStringLiteral("newsDate")));
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_COMPARE(t.navigator.depth(), 3);
    QVERIFY(!t.navigator.currentPage()->findChild<QPushButton*>(QStringLiteral("newsDiscoverButton")));
    QVERIFY(!t.navigator.currentPage()->findChild<QLabel*>(QStringLiteral("newsDetailDescription")));
}

void TestDashboardTopBar::discoverGoesBackAndNavigates()
{
    TopBar t;
    QTRY_COMPARE(t.news->count(), 2);
    t.news->click();
    QWidget* card = nullptr;
    QTRY_VERIFY((card = t.navigator.currentPage()->findChild<QWidget*>(QStringLiteral("newsCard_3"))));
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_COMPARE(t.navigator.depth(), 3);
    auto* discover = t.navigator.currentPage()->findChild<QPushButton*>(QStringLiteral("newsDiscoverButton"));
    QCOMPARE(discover->text(), QStringLiteral("Découvrir"));
    QCOMPARE(discover->height(), 48);
    discover->click();
    // Both news pages are gone when the click returns, depth 3 to 1, and the target's key is
    // handed to the callback given to the button.
    QCOMPARE(t.navigator.depth(), 1);
    QCOMPARE(t.navigated, QStringList { QStringLiteral("helpNotes") });
}

void TestDashboardTopBar::newsFailureAndEmpty()
{
    TopBar t;
    QTRY_COMPARE(t.news->count(), 2);
    // Fails one GET and then lets the server answer normally again.
    t.f.server.faults().add(standin::Fault {
        .method = "GET", .path = kNews, .kind = standin::FaultKind::status, .status = 500, .times = 1 });
    t.f.container->invalidate(featureAnnouncementsProvider);
    QTRY_VERIFY(t.f.container->read(featureAnnouncementsProvider).hasError());
    QCOMPARE(t.news->count(), 0);
    t.news->click();
    QLabel* error = nullptr;
    QTRY_VERIFY((error = t.navigator.currentPage()->findChild<QLabel*>(QStringLiteral("whatsNewError"))));
    // The page's own sentence comes first, then the server's detail on a line of its own.
    QCOMPARE(error->text(),
        QStringLiteral("Impossible de charger les nouveautés pour le moment.\n")
            + standin::Fault::statusDetail(500));
    t.navigator.pop();
    // The answer has no unseenCount, which reads as 0.
    t.f.server.answerWith(
        "GET", kNews, standin::Answer::json(200, QJsonObject { { QStringLiteral("items"), QJsonArray() } }));
    t.f.container->invalidate(featureAnnouncementsProvider);
    // Pressed without waiting for the reload; the page has to replace what it shows when the empty
    // list arrives.
    t.news->click();
    QLabel* empty = nullptr;
    QTRY_VERIFY((empty = t.navigator.currentPage()->findChild<QLabel*>(QStringLiteral("whatsNewEmpty"))));
    QCOMPARE(empty->text(), QStringLiteral("Aucune nouveauté pour le moment."));
}

void TestDashboardTopBar::aLongWordWidensNoNewsPage_data()
{
    // Holds the JSON key whose value is made long, so each text is tried alone with the others
    // short.
    QTest::addColumn<QString>("member");
    QTest::newRow("title") << QStringLiteral("title");
    QTest::newRow("short description") << QStringLiteral("shortDescription");
    QTest::newRow("description") << QStringLiteral("description");
}

// A server's word of 10,000 letters wraps within the page, on the list and on the detail: neither
// scrolls sideways nor is wider than its window.
void TestDashboardTopBar::aLongWordWidensNoNewsPage()
{
    QFETCH(QString, member);
    TopBar t;
    // Already seen, so opening the detail sends no mark that could disturb the layout check.
    QJsonObject item { { QStringLiteral("id"), 9 }, { QStringLiteral("title"), "Nouveau" },
        { QStringLiteral("shortDescription"), "Court" }, { QStringLiteral("description"), "Long" },
        { QStringLiteral("seen"), true } };
    // Replaces the short value under this key. The letters form one unbroken run, so wrapping at
    // spaces cannot help.
    item.insert(member, QString(10000, u'w'));
    t.f.server.answerWith("GET", kNews,
        standin::Answer::json(200,
            QJsonObject {
                { QStringLiteral("items"), QJsonArray { item } }, { QStringLiteral("unseenCount"), 0 } }));
    t.f.container->invalidate(featureAnnouncementsProvider);
    QTRY_VERIFY(t.f.container->read(featureAnnouncementsProvider).hasValue());
    t.news->click();
    QWidget* card = nullptr;
    QTRY_VERIFY((card = t.navigator.currentPage()->findChild<QWidget*>(QStringLiteral("newsCard_9"))));
    // True when nothing on the current page is wider than its place. A scroll area that is not
    // visible is passed over, as its sizes may not be laid out.
    const auto fits = [&t] {
        for (const QScrollArea* scroll : t.navigator.currentPage()->findChildren<QScrollArea*>()) {
            if (!scroll->isVisible())
                continue;
            // A maximum above 0 means there is something to scroll sideways to. The widths are
            // compared as well, for content that sticks out although the bar has no range.
            if (scroll->horizontalScrollBar()->maximum() > 0)
                return false;
            if (scroll->widget()->width() > scroll->viewport()->width())
                return false;
        }
        return t.navigator.currentPage()->width() <= t.window.width();
    };
    // Sizes settle over several turns of the event loop, so the check is repeated until it holds.
    QTRY_VERIFY(fits());
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_COMPARE(t.navigator.depth(), 3);
    // With no scroll area the loop in fits would have nothing to examine, so the detail's own has
    // to exist first.
    QTRY_VERIFY(t.navigator.currentPage()->findChild<QScrollArea*>());
    QTRY_VERIFY(fits());
}

// Widgets need a QApplication, which this macro creates; the GUI-less one used for tests of data
// alone would not do.
QTEST_MAIN(TestDashboardTopBar)
#include "test_dashboard_top_bar.moc"
