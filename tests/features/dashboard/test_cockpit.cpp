#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/analytics/presentation/public/low_stock_card.h"
#include "features/analytics/public/analytics_format.h"
#include "features/dashboard/cockpit_providers.h"
#include "features/dashboard/domain/cockpit_rules.h"
#include "features/dashboard/presentation/home_body.h"
#include "features/dashboard/presentation/notification_dropdown.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"
#include "support/app_fixture.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// These paths serve both to set answers and to count requests, so they must match what the page
// asks for to the letter. The sales search goes out as a POST; a test counting it has to pass that
// verb, since requests() assumes GET.
const QString kSummary = QStringLiteral("/api/analytics/stock/summary");
const QString kLowStock = QStringLiteral("/api/analytics/stock/low-stock");
const QString kReminders = QStringLiteral("/api/notifications");
const QString kDebts = QStringLiteral("/api/debts");
const QString kSales = QStringLiteral("/api/sales/search");
const QString kContext = QStringLiteral("/api/me/context");

// An empty pageKey makes a group: its code is "GROUP" and its pageKey is JSON null, so it leads
// nowhere itself and just holds children. A real key such as "pos" gives the code "POS" and
// doubles as the label.
QJsonObject menuEntry(const QString& pageKey, QJsonArray children = {})
{
    return QJsonObject { { QStringLiteral("code"),
                             pageKey.isEmpty() ? QStringLiteral("GROUP") : pageKey.toUpper() },
        { QStringLiteral("label"), pageKey },
        { QStringLiteral("pageKey"), pageKey.isEmpty() ? QJsonValue() : QJsonValue(pageKey) },
        { QStringLiteral("children"), children } };
}

// Permissions are left empty on purpose of the shape: a test that uses this answer varies the menu
// and nothing else.
standin::Answer contextWith(const QJsonArray& menu)
{
    return standin::Answer::json(200,
        QJsonObject { { QStringLiteral("menu"), menu }, { QStringLiteral("permissions"), QJsonArray() } });
}

// Wraps the rows as a complete first page: totalElements is the number of rows and totalPages is
// 1, so the answer announces nothing further to fetch.
standin::Answer page(const QJsonArray& content)
{
    return standin::Answer::json(200,
        QJsonObject { { QStringLiteral("content"), content }, { QStringLiteral("totalPages"), 1 },
            { QStringLiteral("totalElements"), content.size() }, { QStringLiteral("number"), 0 } });
}

// The id also gives the sale id, the document number and the customer id: debt 5 is "BL-5" of
// customer 105. Total, paid and status are the same for all debts, so a settled one differs from
// the others by its remaining amount alone. dueDate is a QJsonValue so that a null can be sent.
QJsonObject debt(qint64 id, const QString& customer, double remaining, const QJsonValue& dueDate)
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("saleId"), id },
        { QStringLiteral("documentNumber"), QStringLiteral("BL-%1").arg(id) },
        { QStringLiteral("customerId"), 100 + id }, { QStringLiteral("customerName"), customer },
        { QStringLiteral("totalAmount"), 500 }, { QStringLiteral("paidAmount"), 0 },
        { QStringLiteral("remainingAmount"), remaining },
        { QStringLiteral("status"), QStringLiteral("OPEN") }, { QStringLiteral("dueDate"), dueDate } };
}

// Due date, entity id and unread state are fixed, so two reminders differ by id, type and entity
// type, and a difference between their tiles has to come from those.
QJsonObject reminder(
    qint64 id, const QString& type, const QString& entityType = QStringLiteral("CLIENT_DEBT"))
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("type"), type },
        { QStringLiteral("entityType"), entityType }, { QStringLiteral("entityId"), 7 },
        { QStringLiteral("message"), QStringLiteral("Rappel %1").arg(id) },
        { QStringLiteral("dueDate"), QStringLiteral("2026-01-03") }, { QStringLiteral("read"), false } };
}

// Gives count late payments plus one that is merely due soon. The extra one comes first, so it
// would take a tile if it were counted as urgent: urgentList(5) sends six reminders and five tiles
// are expected. With count 0 the answer still isn't an empty list.
QJsonArray urgentList(int count)
{
    QJsonArray list { reminder(100, QStringLiteral("PAYMENT_DUE_SOON")) };
    for (int i = 0; i < count; ++i)
        list.append(reminder(i + 1, QStringLiteral("PAYMENT_LATE")));
    return list;
}

// The home page of a signed-in administrator, its clock the fixture's (2026-01-01 09:00).
struct Home {
    // Declared before the page because the page is built on this fixture's container, which must
    // outlive it.
    AppFixture f { AppFixtureOptions { .manualClock = true } };
    // Null until open(); the section helpers below dereference it, so they must not be called
    // earlier.
    std::unique_ptr<HomeBody> body;
    // Page keys handed to onNavigate, in the order they came; schedules counts the calls of the
    // other callback, so a test can tell which of the two a click reached.
    QStringList navigated;
    int schedules = 0;

    Home() { f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") }); }
    // The page's callbacks write to navigated and schedules, which are declared after body and
    // would be destroyed before it. Resetting here lets the page go while both still exist.
    ~Home() { body.reset(); }

    // The callbacks capture this, so the Home must stay where it is while the page lives; with its
    // unique_ptr and its own destructor it can be neither copied nor moved.
    void open(int width = 1100)
    {
        body = std::make_unique<HomeBody>(*f.container,
            HomeBody::Callbacks {
                .onNavigate = [this](const QString& key) { navigated << key; },
                .onOpenSupplierSchedule = [this] { ++schedules; },
                .canOpenSupplierSchedule = nullptr,
            });
        body->resize(width, 760);
        body->show();
    }
    // Returns null when the section's content widget isn't there, which the helpers below allow
    // for.
    QWidget* box(const char* section) const
    {
        return body->findChild<QWidget*>(QStringLiteral("homeBoxContent_%1").arg(QLatin1String(section)));
    }
    // Runs the event loop until the section exists and holds no loading widget, and returns false
    // on timeout. The content is looked up again at each try, so a section rebuilt meanwhile is
    // still found. A section that failed counts as loaded too: errorOf() tells the two apart.
    bool loaded(const char* section) const
    {
        return QTest::qWaitFor([&] {
            QWidget* content = box(section);
            return content && !content->findChild<QWidget*>(QStringLiteral("homeSectionLoading"));
        });
    }
    // Waits for the sections one after the other, each with its own timeout, and stops at the
    // first that doesn't finish.
    bool allLoaded() const
    {
        for (const char* section : { "stock", "reminders", "debts", "tickets" })
            if (!loaded(section))
                return false;
        return true;
    }
    // An empty string means no error label, but also no such section, so wait for loaded() before
    // relying on it.
    QString errorOf(const char* section) const
    {
        auto* label
            = box(section) ? box(section)->findChild<QLabel*>(QStringLiteral("homeSectionError")) : nullptr;
        return label ? label->text() : QString();
    }
    // A null name, QString(), matches on the type alone; that is how the LowStockCard is found
    // further down. A missing section gives an empty list rather than a crash.
    template <class T> QList<T*> all(const char* section, const QString& name) const
    {
        QWidget* content = box(section);
        return content ? content->findChildren<T*>(name) : QList<T*>();
    }
    // Null when nothing matches. Tests check the pointer before using it, or use the null itself
    // to show that a button is absent.
    template <class T> T* one(const char* section, const QString& name) const
    {
        const QList<T*> found = all<T>(section, name);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList texts(const char* section, const QString& name) const
    {
        QStringList out;
        for (QLabel* label : all<QLabel>(section, name))
            out << label->text();
        return out;
    }
    // Counts from the start of this Home, the first load included. To see what an action sends,
    // take the count before it and compare.
    int requests(const QString& path, QByteArrayView method = "GET") const
    {
        return int(f.server.requestsTo(path, method).size());
    }
};

} // namespace

// Qt Test runs these private slots in the order they are declared, and calls a test once per row
// of the _data slot bearing its name. initTestCase and cleanup are names it knows. Each page test
// makes its own Home, so answers, faults and request counts don't pass from one to the next.
class TestCockpit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, since theme and locale hold for the whole application and the
    // pages must be built under them.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Runs after each test, failed ones included. A failing check returns from the screenshot test
    // at once, possibly while the application is set right to left, and this puts the direction
    // back.
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void overdueDebts();
    void anUnreadableRemainderStaysAndIsSaid();
    void greetingFollowsTheHour_data();
    void greetingFollowsTheHour();
    void shortcutsComeFromTheWholeMenu();
    void noShortcutNoTitle();
    void gridColumnsFollowItsWidth_data();
    void gridColumnsFollowItsWidth();
    void urgentReminders_data();
    void urgentReminders();
    void reminderTilesColourAndLinks();
    void failureStaysInItsSection_data();
    void failureStaysInItsSection();
    void failingCountsFallBackToTheSummary();
    void negativeButtonFollowsTheCountAlone();
    void ticketFallbacks_data();
    void ticketFallbacks();
    void recentTicketsDropTheCancelled();
    void refreshReloadsTheStockOnly();
    void theBellLeavesTheHomePageStill();
    void demoHomeScreenshots();
};

// The rows come in no order of date, so the sorting has to be the page's work. By due date they
// run 30 September, 1 October, 15 November, 1, 20, 29, 30 and 31 December; six are kept, so BL-10
// and BL-2 drop out.
void TestCockpit::overdueDebts()
{
    Home h;
    // Eight overdue debts and three that are not: due today, nothing left to pay, no due date.
    QJsonArray debts {
        debt(1, QStringLiteral("Due aujourd'hui"), 50, QStringLiteral("2026-01-01T00:00:00")),
        debt(2, QStringLiteral("Hier"), 80, QStringLiteral("2025-12-31")),
        debt(3, QStringLiteral("Soldée"), 0, QStringLiteral("2025-11-01")),
        debt(4, QStringLiteral("Sans date"), 40, QJsonValue()),
        debt(5, QString(), 12.5, QStringLiteral("2025-10-01")),
        debt(6, QStringLiteral("Ben Ali"), 20, QStringLiteral("2025-12-01")),
        debt(7, QStringLiteral("Chebbi"), 30, QStringLiteral("2025-11-15")),
        debt(8, QStringLiteral("Dridi"), 30, QStringLiteral("2025-12-20")),
        debt(9, QStringLiteral("Essid"), 30, QStringLiteral("2025-09-30")),
        debt(10, QStringLiteral("Ferchichi"), 30, QStringLiteral("2025-12-30")),
        debt(11, QStringLiteral("Gabsi"), 30, QStringLiteral("2025-12-29")),
    };
    h.f.server.answerWith("GET", kDebts, page(debts));
    h.open();
    QVERIFY(h.loaded("debts"));

    const QList<standin::HttpRequest> sent = h.f.server.requestsTo(kDebts, "GET");
    QCOMPARE(sent.size(), 1);
    const QUrlQuery query(sent.first().rawQuery);
    QCOMPARE(query.queryItemValue(QStringLiteral("page")), QStringLiteral("0"));
    QCOMPARE(query.queryItemValue(QStringLiteral("size")), QStringLiteral("100"));
    // The status key is repeated in the query, and queryItemValue would return just its first
    // value.
    QCOMPARE(query.allQueryItemValues(QStringLiteral("status")),
        (QStringList { QStringLiteral("OPEN"), QStringLiteral("PARTIAL") }));

    // Oldest first, six kept; an unnamed customer shows its id.
    QCOMPARE(h.texts("debts", QStringLiteral("homeDebtAmount")).size(), 6);
    QStringList customers;
    QStringList lines;
    for (ElidedLabel* label : h.all<ElidedLabel>("debts", QStringLiteral("homeDebtCustomer")))
        customers << label->text();
    for (ElidedLabel* label : h.all<ElidedLabel>("debts", QStringLiteral("homeDebtLate")))
        lines << label->text();
    QCOMPARE(customers,
        (QStringList { QStringLiteral("Essid"), QStringLiteral("Client #105"), QStringLiteral("Chebbi"),
            QStringLiteral("Ben Ali"), QStringLiteral("Dridi"), QStringLiteral("Gabsi") }));
    // From 30 September 2025 to 1 January 2026: 31 days of October, 30 of November, 31 of December
    // and one more make 93.
    QCOMPARE(lines.first(), QStringLiteral("BL-9 · en retard de 93 j"));

    // Yesterday's is one day late (and would be the seventh on the page).
    Debt yesterday;
    yesterday.documentNumber = QStringLiteral("BL-2");
    yesterday.remainingAmount = 80;
    yesterday.dueDate = QDateTime(QDate(2025, 12, 31), QTime(0, 0));
    // The rule is called directly because the page cuts this debt off. Due on 31 December at 00:00
    // and seen on 1 January at 09:00, it is 33 hours old and counts as one day late.
    const QList<Debt> all = CockpitRules::overdueDebts({ yesterday }, h.f.scheduler.now());
    QCOMPARE(all.size(), 1);
    QCOMPARE(CockpitRules::daysLate(*all.first().dueDate, h.f.scheduler.now()), 1);
    // The expected text comes from AnalyticsFormat, so the check is on the amount, Essid's 30, and
    // not on how money is written.
    QCOMPARE(h.texts("debts", QStringLiteral("homeDebtAmount")).first(), AnalyticsFormat::money(30));
}

// A remaining amount sent as "1,5" is no figure: the overdue debt stays in the list, said unreadable,
// rather than leaving it as if settled.
void TestCockpit::anUnreadableRemainderStaysAndIsSaid()
{
    Home h;
    // Built with 0 and then overwritten: insert() replaces the value of a key already present,
    // here with a JSON string where a number is expected.
    QJsonObject unreadable = debt(1, QStringLiteral("Essid"), 0, QStringLiteral("2025-09-30"));
    unreadable.insert(QStringLiteral("remainingAmount"), QStringLiteral("1,5"));
    // The second debt is the contrast: its 0 is a real figure, so it must leave the list, and the
    // one text expected below belongs to the first.
    h.f.server.answerWith("GET", kDebts,
        page(QJsonArray { unreadable, debt(2, QStringLiteral("Soldée"), 0, QStringLiteral("2025-11-01")) }));
    h.open();
    QVERIFY(h.loaded("debts"));
    QCOMPARE(h.texts("debts", QStringLiteral("homeDebtAmount")), QStringList { QStringLiteral("illisible") });
}

// Each change of greeting is taken on both sides: the minute before noon and noon itself, then the
// minute before 18:00 and 18:00.
void TestCockpit::greetingFollowsTheHour_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("greeting");
    QTest::newRow("11:59") << QTime(11, 59) << QStringLiteral("Bonjour");
    QTest::newRow("12:00") << QTime(12, 0) << QStringLiteral("Bon après-midi");
    QTest::newRow("17:59") << QTime(17, 59) << QStringLiteral("Bon après-midi");
    QTest::newRow("18:00") << QTime(18, 0) << QStringLiteral("Bonsoir");
}

void TestCockpit::greetingFollowsTheHour()
{
    QFETCH(QTime, time);
    QFETCH(QString, greeting);
    Home h;
    // The clock starts at 09:00, so it moves by the difference: 2 h 59 min for the 11:59 row. A
    // row earlier than 09:00 would ask for a negative step.
    h.f.scheduler.advance(std::chrono::milliseconds(QTime(9, 0).msecsTo(time)));
    h.open();
    QTRY_COMPARE(h.body->greetingText(), greeting + QStringLiteral(", admin 👋"));
    QCOMPARE(
        h.body->findChild<QLabel*>(QStringLiteral("homeCompany"))->text(), QStringLiteral("Boutique Démo"));
}

void TestCockpit::shortcutsComeFromTheWholeMenu()
{
    Home h;
    // "analytics" two groups down, "selling" one down, "pos" at the top; other keys have no tile.
    h.f.server.answerWith("GET", kContext,
        contextWith({ menuEntry(QString(),
                          { menuEntry(QString(), { menuEntry(QStringLiteral("analytics")) }),
                              menuEntry(QStringLiteral("selling")) }),
            menuEntry(QStringLiteral("pos")), menuEntry(QStringLiteral("debts")) }));
    h.open();
    // The menu arrives from the server after open() returns, so the first tile has to be waited
    // for before the list of tiles is read.
    QTRY_VERIFY(h.body->findChild<ShortcutTile*>(QStringLiteral("homeShortcut_pos")));
    QStringList keys;
    for (ShortcutTile* tile : h.body->shortcutGrid()->findChildren<ShortcutTile*>())
        keys << tile->objectName();
    // The menu names analytics first, then selling, then pos, yet the tiles come the other way
    // round: their order is the page's own, not the menu's.
    QCOMPARE(keys,
        (QStringList { QStringLiteral("homeShortcut_pos"), QStringLiteral("homeShortcut_selling"),
            QStringLiteral("homeShortcut_analytics") }));
    QVERIFY(h.body->findChild<QLabel*>(QStringLiteral("homeShortcutsTitle"))->isVisible());
    QTest::mouseClick(
        h.body->findChild<ShortcutTile*>(QStringLiteral("homeShortcut_analytics")), Qt::LeftButton);
    // The callback gets the bare page key, without the prefix used in the tile's object name.
    QCOMPARE(h.navigated, QStringList { QStringLiteral("analytics") });
    // The debts see-all button follows the same menu.
    QVERIFY(h.loaded("debts"));
}

void TestCockpit::noShortcutNoTitle()
{
    Home h;
    // A menu that isn't empty, but whose one key has no tile.
    h.f.server.answerWith("GET", kContext, contextWith({ menuEntry(QStringLiteral("debts")) }));
    h.open();
    // What follows checks that things are absent, which would also hold on a page still waiting.
    // Hence the wait for the context request and for the sections first.
    QTRY_VERIFY(h.f.server.requestsTo(kContext, "GET").size() >= 1);
    QVERIFY(h.allLoaded());
    QVERIFY(h.body->findChild<QLabel*>(QStringLiteral("homeShortcutsTitle"))->isHidden());
    QVERIFY(h.body->shortcutGrid()->isHidden());
    QVERIFY(h.body->shortcutGrid()->findChildren<ShortcutTile*>().isEmpty());
}

// The number of columns changes at 600 and at 900, and each limit is tested with the pixel before
// it.
void TestCockpit::gridColumnsFollowItsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("perRow");
    QTest::newRow("599") << 599 << 3;
    QTest::newRow("600") << 600 << 4;
    QTest::newRow("899") << 899 << 4;
    QTest::newRow("900") << 900 << 6;
}

void TestCockpit::gridColumnsFollowItsWidth()
{
    QFETCH(int, width);
    QFETCH(int, perRow);
    ShortcutGrid grid;
    QList<ShortcutTile*> tiles;
    // Seven tiles are one more than the widest row of six, so tiles.at(perRow) exists and a second
    // row begins in each case.
    for (int i = 0; i < 7; ++i)
        tiles << new ShortcutTile(
            QStringLiteral("Tuile %1").arg(i), QStringLiteral("inventory"), Qt::blue, nullptr);
    grid.setTiles(tiles);
    grid.show();
    // The height must be the grid's own for this width, since the number of rows depends on it.
    grid.resize(width, grid.heightForWidth(width));
    QCOMPARE(grid.tilesPerRow(), perRow);
    // The gaps of 10 come off first and the rest is shared in whole pixels. For 600 and four per
    // row: (600 - 30) / 4 = 142. For 900 and six: (900 - 50) / 6 = 141, with 4 pixels left over on
    // the right.
    const int tileWidth = (width - (perRow - 1) * 10) / perRow;
    QCOMPARE(tiles.first()->width(), tileWidth);
    // The tile after a full row starts the next one, 10 below.
    QCOMPARE(tiles.at(perRow)->geometry().topLeft(), QPoint(0, ShortcutGrid::kTileHeight + 10));
    QCOMPARE(tiles.at(1)->x(), tileWidth + 10);
    // Division rounded up: 7 tiles by 3 make 3 rows, by 4 or by 6 they make 2. The height has one
    // gap fewer than rows.
    const int rows = (7 + perRow - 1) / perRow;
    QCOMPARE(grid.heightForWidth(width), rows * ShortcutGrid::kTileHeight + (rows - 1) * 10);
}

// Five tiles at most; the line tells how many are left, 6 - 5 = 1 in the singular and 8 - 5 = 3 in
// the plural. With exactly five there is no line.
void TestCockpit::urgentReminders_data()
{
    QTest::addColumn<int>("urgent");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<QString>("line");
    QTest::newRow("5") << 5 << 5 << QString();
    QTest::newRow("6") << 6 << 5 << QStringLiteral("+ 1 autre rappel — voir dans Finance ci-dessous");
    QTest::newRow("8") << 8 << 5 << QStringLiteral("+ 3 autres rappels — voir dans Finance ci-dessous");
    QTest::newRow("none") << 0 << 0 << QString();
}

void TestCockpit::urgentReminders()
{
    QFETCH(int, urgent);
    QFETCH(int, tiles);
    QFETCH(QString, line);
    Home h;
    h.f.server.answerWith("GET", kReminders, standin::Answer::json(200, urgentList(urgent)));
    h.open();
    QVERIFY(h.loaded("reminders"));
    QCOMPARE(h.all<QWidget>("reminders", QStringLiteral("homeReminderTile")).size(), tiles);
    const QStringList more = h.texts("reminders", QStringLiteral("homeMoreReminders"));
    // No label and no line expected both come down to an empty string, so one comparison serves
    // all rows.
    QCOMPARE(more.isEmpty() ? QString() : more.first(), line);
    // The due-soon reminder was still sent, so this text means that none is urgent, not that the
    // list was empty. No tile exists to go on with.
    if (urgent == 0) {
        QCOMPARE(h.texts("reminders", QStringLiteral("homeSectionEmpty")),
            QStringList { QStringLiteral("Aucune échéance urgente 🎉") });
        return;
    }
    QCOMPARE(h.texts("reminders", QStringLiteral("homeReminderDue")).first(),
        QStringLiteral("Échéance : 03/01/2026"));
    auto* finance = h.one<QPushButton>("reminders", QStringLiteral("homeRemindersFinanceButton"));
    QVERIFY(finance);
    QCOMPARE(finance->text(), QStringLiteral("Voir dans Finance"));
    // The button goes through onOpenSupplierSchedule, hence the counter and not navigated.
    finance->click();
    QCOMPARE(h.schedules, 1);
}

void TestCockpit::reminderTilesColourAndLinks()
{
    Home h;
    // Reminders 1 and 3 share a type and differ by entity: both bars are amber, yet only the
    // supplier's opens the schedule. So the colour follows the type and the link the entity.
    // Overdue and rejected ones are red.
    h.f.server.answerWith("GET", kReminders,
        standin::Answer::json(200,
            QJsonArray { reminder(1, QStringLiteral("PAYMENT_DUE_TODAY")),
                reminder(
                    2, QStringLiteral("PURCHASE_PAYMENT_OVERDUE"), QStringLiteral("SUPPLIER_PAYMENT_LINE")),
                reminder(3, QStringLiteral("PAYMENT_DUE_TODAY"), QStringLiteral("SUPPLIER_PAYMENT_LINE")),
                reminder(4, QStringLiteral("PURCHASE_PAYMENT_REJECTED")) }));
    h.open();
    QVERIFY(h.loaded("reminders"));
    const QList<QWidget*> tiles = h.all<QWidget>("reminders", QStringLiteral("homeReminderTile"));
    QCOMPARE(tiles.size(), 4);
    // Reads the colour from the bar's dynamic property instead of from drawn pixels. The bar is
    // dereferenced unchecked, so a tile without a "cockpitBar" child would crash the test.
    const auto barOf = [](QWidget* tile) {
        return tile->findChild<QFrame*>(QStringLiteral("cockpitBar"))->property("barColor").value<QColor>();
    };
    const QColor amber(0xF5, 0x9E, 0x0B);
    const QColor red(0xDC, 0x26, 0x26);
    QCOMPARE(barOf(tiles[0]), amber);
    QCOMPARE(barOf(tiles[1]), red);
    QCOMPARE(barOf(tiles[2]), amber);
    QCOMPARE(barOf(tiles[3]), red);

    // A due-today reminder of a client is inert; a supplier payment's leads to the schedule.
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    QCOMPARE(tiles[0]->property("tappable").toBool(), false);
    QCOMPARE(h.schedules, 0);
    QTest::mouseClick(tiles[1], Qt::LeftButton);
    QCOMPARE(h.schedules, 1);
    // The same action from the keyboard: Return on a focused tile must do what a click does, so
    // the count goes from 1 to 2.
    tiles[2]->setFocus();
    QTest::keyClick(tiles[2], Qt::Key_Return);
    QCOMPARE(h.schedules, 2);
    QVERIFY(h.navigated.isEmpty());
}

void TestCockpit::failureStaysInItsSection_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("resent"); // the requests "Réessayer" sends again
    // The stock section rests on two requests. Either one failing puts the whole section in error
    // with the same message, and the retry sends both again, not just the failed one.
    QTest::newRow("stock summary") << "GET" << kSummary << "stock"
                                   << "Alertes stock indisponibles pour le moment."
                                   << QStringList { kSummary, kLowStock };
    QTest::newRow("low stock") << "GET" << kLowStock << "stock"
                               << "Alertes stock indisponibles pour le moment."
                               << QStringList { kSummary, kLowStock };
    QTest::newRow("reminders") << "GET" << kReminders << "reminders"
                               << "Rappels indisponibles." << QStringList { kReminders };
    QTest::newRow("debts") << "GET" << kDebts << "debts"
                           << "Dettes indisponibles." << QStringList { kDebts };
    QTest::newRow("sales") << "POST" << kSales << "tickets"
                           << "Tickets indisponibles." << QStringList { kSales };
}

void TestCockpit::failureStaysInItsSection()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, section);
    QFETCH(QString, message);
    QFETCH(QStringList, resent);
    Home h;
    // times = 1 spends the fault on the first load, so the retry below gets a normal answer and
    // the section can recover.
    h.f.server.faults().add(standin::Fault { .method = method.toLatin1(),
        .path = path,
        .kind = standin::FaultKind::status,
        .status = 500,
        .times = 1 });
    h.open();
    QVERIFY(h.allLoaded());
    const QByteArray name = section.toLatin1();
    // The failed section must carry its message and the three others none; a snackbar would be a
    // failure reaching the whole page.
    for (const char* other : { "stock", "reminders", "debts", "tickets" })
        QCOMPARE(h.errorOf(other), QLatin1String(other) == section ? message : QString());
    QVERIFY(shownSnackbar(h.body.get()).isEmpty());

    const QList<std::pair<QString, QByteArray>> all { { kSummary, "GET" }, { kLowStock, "GET" },
        { kReminders, "GET" }, { kDebts, "GET" }, { kSales, "POST" } };
    // Taken once the page has loaded, so the first load is already counted and the retry shows up
    // as the difference.
    QHash<QString, int> before;
    for (const auto& [request, verb] : all)
        before.insert(request, h.requests(request, verb));
    auto* retry = h.one<QPushButton>(name.constData(), QStringLiteral("homeRetry_") + section);
    QVERIFY(retry);
    QCOMPARE(retry->text(), QStringLiteral("Réessayer"));
    retry->click();
    // Wait for the new requests before asking loaded(): just after the click the section may not
    // have gone back to loading, and loaded() would return true for the old state.
    for (const QString& request : resent)
        QTRY_COMPARE(h.requests(request, request == kSales ? "POST" : "GET"), before.value(request) + 1);
    QVERIFY(h.loaded(name.constData()));
    QTRY_COMPARE(h.errorOf(name.constData()), QString());
    // An unwanted request could still be on its way, so the final counts are read when traffic has
    // stopped. For the debts row that means one more debts request and the other four counts
    // unchanged.
    QVERIFY(requestsSettled(h.f));
    for (const auto& [request, verb] : all)
        QCOMPARE(h.requests(request, verb), before.value(request) + (resent.contains(request) ? 1 : 0));
}

void TestCockpit::failingCountsFallBackToTheSummary()
{
    Home h;
    // Unlike the one-off fault of the previous test, this one must last: the page sends at least
    // two searches here and both counts have to be missing.
    h.f.server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/products/search"),
        .kind = standin::FaultKind::status,
        .status = 500,
        .times = 0 });
    h.open();
    QVERIFY(h.loaded("stock"));
    QTRY_VERIFY(h.f.server.requestsTo(QStringLiteral("/api/products/search"), "POST").size() >= 2);
    // Having been sent isn't enough: the failed answers must have come back before the card is
    // read.
    QVERIFY(requestsSettled(h.f));
    auto* card = h.one<LowStockCard>("stock", QString());
    QVERIFY(card);
    const StockSummary summary = awaitTask(h.f.container->future(cockpitStockProvider)).summary;
    // The expected texts are built by the card's own countersOf() from the summary the page uses,
    // with both counts absent. The test thus fixes where the figures come from without repeating
    // them.
    QCOMPARE(card->counterTexts(), [&] {
        QStringList texts;
        for (const LowStockCard::Counter& counter :
            LowStockCard::countersOf(summary, std::nullopt, std::nullopt))
            texts << QString::number(counter.number) + QLatin1Char(' ') + counter.label;
        return texts;
    }());
    // The negative-stock button needs its count, which the summary doesn't replace; and losing the
    // counts isn't an error of the section.
    QVERIFY(!h.one<QPushButton>("stock", QStringLiteral("homeNegativeStockButton")));
    QVERIFY(h.errorOf("stock").isEmpty());
}

void TestCockpit::negativeButtonFollowsTheCountAlone()
{
    Home h;
    // A menu without the articles or the orders: only the count decides the negative button.
    h.f.server.answerWith("GET", kContext, contextWith({ menuEntry(QStringLiteral("selling")) }));
    h.open();
    QVERIFY(h.loaded("stock"));
    QPushButton* negative = nullptr;
    // The count can arrive after the section has loaded, so the lookup is repeated until the
    // button appears. The assignment sits in the macro's condition to keep the pointer that was
    // found.
    QTRY_VERIFY((negative = h.one<QPushButton>("stock", QStringLiteral("homeNegativeStockButton"))));
    // Only the start is compared, as the number in brackets depends on the fixture's data.
    QVERIFY(negative->text().startsWith(QStringLiteral("Voir les articles négatifs (")));
    QVERIFY(!h.one<QPushButton>("stock", QStringLiteral("homeAllArticlesButton")));
    QVERIFY(!h.one<QPushButton>("stock", QStringLiteral("homeOrderButton")));
    negative->click();
    QCOMPARE(h.navigated, QStringList { QStringLiteral("negativeStock") });
}

// The first three columns are optional so that a missing value and an empty one can be told apart;
// the last two, number and client, are the results expected.
void TestCockpit::ticketFallbacks_data()
{
    QTest::addColumn<std::optional<QString>>("documentNumber");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<std::optional<qint64>>("id");
    QTest::addColumn<bool>("hasClient");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("client");
    using Text = std::optional<QString>;
    // Qt Test requires a value's type to be that of its column, so these are wrapped as Text or
    // std::optional<qint64>; plain literals go into the QString columns.
    const Text none;
    // Everything is filled in, so the first choices win: the document number over the code, the
    // company over the person and the seller. The company's outer spaces are trimmed.
    QTest::newRow("number and company")
        << Text("BL-7") << Text("VTE-7") << std::optional<qint64>(7) << true << " Sarl Nour "
        << "Ali"
        << "Ben"
        << "admin"
        << "BL-7"
        << "Sarl Nour";
    // An empty number is treated like a missing one and a company of spaces like none. The first
    // name is trimmed, and the empty last name leaves no space behind it.
    QTest::newRow("empty number: the code")
        << Text("") << Text("VTE-8") << std::optional<qint64>(8) << true << "  "
        << " Ali "
        << ""
        << "admin"
        << "VTE-8"
        << "Ali";
    QTest::newRow("no code: the id") << none << none << std::optional<qint64>(9) << true << ""
                                     << "Ali"
                                     << "Ben"
                                     << "admin"
                                     << "#9"
                                     << "Ali Ben";
    // With neither number, code nor id, a bare "#" remains. Without a client the seller's name is
    // used, trimmed.
    QTest::newRow("nothing: #") << none << none << std::optional<qint64>() << false << ""
                                << ""
                                << ""
                                << " caissier "
                                << "#"
                                << "caissier";
    // A client whose names are all blank must give the same result as no client at all.
    QTest::newRow("blank client: the seller")
        << Text("T-1") << none << std::optional<qint64>(1) << true << " "
        << " "
        << ""
        << "caissier"
        << "T-1"
        << "caissier";
    // The end of the chain: no client and a blank seller leave the fixed "Client comptoir".
    QTest::newRow("nobody") << Text("T-2") << none << std::optional<qint64>(2) << false << ""
                            << ""
                            << ""
                            << "  "
                            << "T-2"
                            << "Client comptoir";
}

void TestCockpit::ticketFallbacks()
{
    QFETCH(std::optional<QString>, documentNumber);
    QFETCH(std::optional<QString>, code);
    QFETCH(std::optional<qint64>, id);
    QFETCH(bool, hasClient);
    QFETCH(QString, company);
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QFETCH(QString, username);
    QFETCH(QString, number);
    QFETCH(QString, client);
    Sale sale;
    sale.documentNumber = documentNumber;
    sale.code = code;
    sale.id = id;
    sale.username = username;
    // Without a client the field stays unset, which isn't the same case as a client with blank
    // names.
    if (hasClient) {
        Client buyer;
        buyer.firstName = firstName;
        buyer.lastName = lastName;
        buyer.companyName = company;
        sale.client = buyer;
    }
    QCOMPARE(CockpitRules::ticketNumber(sale), number);
    QCOMPARE(CockpitRules::ticketClient(sale), client);
}

void TestCockpit::recentTicketsDropTheCancelled()
{
    Home h;
    QJsonArray sales;
    // arg() fills both places with i % 2: odd tickets are dated 31 December at 11:05, even ones 30
    // December at 10:05. Tickets 2 and 5 are cancelled; the others send null, which must be read
    // as not cancelled.
    for (int i = 1; i <= 6; ++i)
        sales.append(QJsonObject { { QStringLiteral("id"), i },
            { QStringLiteral("documentNumber"), QStringLiteral("T-%1").arg(i) },
            { QStringLiteral("saleDate"), QStringLiteral("2025-12-3%1T1%1:05:00").arg(i % 2) },
            { QStringLiteral("totalAmount"), 10.5 * i },
            { QStringLiteral("username"), QStringLiteral("caissier") },
            { QStringLiteral("canceled"), i == 2 || i == 5 ? QJsonValue(true) : QJsonValue() } });
    h.f.server.answerWith("POST", kSales, page(sales));
    h.open();
    QVERIFY(h.loaded("tickets"));
    const QList<standin::HttpRequest> sent = h.f.server.requestsTo(kSales, "POST");
    // Six tickets are asked for once and the cancelled ones dropped afterwards; no second request
    // fills the gap, so four remain.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(QUrlQuery(sent.first().rawQuery).queryItemValue(QStringLiteral("size")), QStringLiteral("6"));
    QStringList titles;
    for (ElidedLabel* label : h.all<ElidedLabel>("tickets", QStringLiteral("homeTicketTitle")))
        titles << label->text();
    QCOMPARE(titles,
        (QStringList { QStringLiteral("T-1 · caissier"), QStringLiteral("T-3 · caissier"),
            QStringLiteral("T-4 · caissier"), QStringLiteral("T-6 · caissier") }));
    QCOMPARE(
        h.texts("tickets", QStringLiteral("homeTicketDate")).first(), QStringLiteral("31/12/2025 11:05"));
    QCOMPARE(h.texts("tickets", QStringLiteral("homeTicketAmount")).first(), AnalyticsFormat::money(10.5));
}

void TestCockpit::refreshReloadsTheStockOnly()
{
    Home h;
    h.open();
    QVERIFY(h.allLoaded());
    // The order matters to the comparisons below: the two stock requests first, then reminders,
    // debts and sales.
    const auto counts = [&h] {
        return QList<int> { h.requests(kSummary), h.requests(kLowStock), h.requests(kReminders),
            h.requests(kDebts), h.requests(kSales, "POST") };
    };
    const QList<int> before = counts();
    // Just the stock counts are fixed at 1; the three others are compared with whatever they were,
    // as all that matters is that they don't move.
    QCOMPARE(before.mid(0, 2), (QList<int> { 1, 1 }));
    QTest::keyClick(h.body.get(), Qt::Key_F5);
    QTRY_COMPARE(counts(), (QList<int> { 2, 2, before[2], before[3], before[4] }));
    // Let the first reload finish before the button asks for another, so that the two can't run
    // into each other.
    QVERIFY(h.loaded("stock"));
    h.body->refreshButton()->click();
    QTRY_COMPARE(counts(), (QList<int> { 3, 3, before[2], before[3], before[4] }));
    // Both stock requests ask for this month, the lowest six.
    const QUrlQuery low(h.f.server.requestsTo(kLowStock, "GET").last().rawQuery);
    QCOMPARE(low.queryItemValue(QStringLiteral("size")), QStringLiteral("6"));
    // A comma may travel as %2C, which the default decoding leaves as it is; full decoding gives
    // the plain text.
    QCOMPARE(low.queryItemValue(QStringLiteral("sort"), QUrl::FullyDecoded),
        QStringLiteral("quantityInStock,asc"));
    QCOMPARE(QUrlQuery(h.f.server.requestsTo(kSummary, "GET").last().rawQuery)
                 .queryItemValue(QStringLiteral("period")),
        QStringLiteral("THIS_MONTH"));
}

// Opening the bell reloads its reminders: the home page keeps its reminder tiles meanwhile, so
// nothing on it moves, neither at once nor when the list comes back.
void TestCockpit::theBellLeavesTheHomePageStill()
{
    Home h;
    h.open(1100);
    QVERIFY(h.allLoaded());
    // Built on the page's own container, so that the two share their reminders: this is what could
    // disturb the page. Declared after the Home, it is destroyed before that container.
    NotificationBellButton bell(*h.f.container, [] {});
    // Where each section stands on the next frame drawn.
    const auto places = [&h] {
        // Lets pending layout work run, without which the old positions would be read even if
        // something were about to move.
        QCoreApplication::processEvents();
        QList<QRect> boxes;
        for (const char* section : { "stock", "reminders", "debts", "tickets" })
            boxes << QRect(h.box(section)->mapTo(h.body.get(), QPoint()), h.box(section)->size());
        return boxes;
    };
    const QList<QRect> before = places();
    const qsizetype tiles = h.all<QWidget>("reminders", QStringLiteral("homeReminderTile")).size();
    // With no tiles to begin with, finding the same number afterwards would prove nothing.
    QVERIFY(tiles > 0);
    const int asked = h.requests(kReminders);
    bell.click();
    // Checked straight after the click, before this test runs the event loop again: tiles removed
    // at once and put back later would be caught here.
    QCOMPARE(h.all<QWidget>("reminders", QStringLiteral("homeReminderTile")).size(), tiles);
    QCOMPARE(places(), before);
    QTRY_COMPARE(h.requests(kReminders), asked + 1);
    QVERIFY(h.loaded("reminders"));
    // The dropdown may be null, which is accepted; if there is one, it must be showing before the
    // places are measured again.
    QTRY_VERIFY(!bell.dropdown() || bell.dropdown()->isVisible());
    QCOMPARE(places(), before);
    // A popup left open would outlast the checks on the page.
    if (bell.dropdown())
        bell.dropdown()->close();
}

void TestCockpit::demoHomeScreenshots()
{
    // One round left to right, one right to left. The direction is set before open(), so the page
    // is built in it; cleanup() restores it afterwards.
    for (const bool arabic : { false, true }) {
        Home h;
        if (arabic)
            QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        h.open(1100);
        // Taller than the 760 that open() gives, because grab() draws the widget at its current
        // size and the picture should show more of the sections.
        h.body->resize(1100, 1500);
        QVERIFY(h.allLoaded());
        QTRY_VERIFY(h.body->findChild<QPushButton*>(QStringLiteral("homeNegativeStockButton")));
        QCOMPARE(h.texts("reminders", QStringLiteral("homeMoreReminders")),
            QStringList { QStringLiteral("+ 3 autres rappels — voir dans Finance ci-dessous") });
        QCOMPARE(h.all<QWidget>("debts", QStringLiteral("homeDebtTile")).size(), 6);
        QVERIFY(h.all<QWidget>("tickets", QStringLiteral("homeTicketTile")).size() >= 1);
        // The picture is taken when no request is pending, so that it shows a finished page.
        QVERIFY(requestsSettled(h.f));
        h.body->grab().save(testOutputDir()
            + (arabic ? QStringLiteral("/home_body_rtl.png") : QStringLiteral("/home_body.png")));
    }
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestCockpit)
#include "test_cockpit.moc"
