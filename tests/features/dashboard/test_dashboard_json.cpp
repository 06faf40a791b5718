/*
 * Checks how the dashboard's JSON turns into announcements and notifications, and what those
 * values then say about themselves (major, urgent, has a target, leads to finance). A slot ending
 * in _data fills a table; the slot of the same name runs once per row and fetches the columns by
 * name, so the names in addColumn and QFETCH must agree. Two rules run through the tables: an
 * absent or null optional key falls back to a default, while a missing id or a value of the wrong
 * type raises JsonTypeError for the whole list. Each row builds its own values, so rows can be
 * added or reordered freely.
 */
#include "core/util/json_read.h"
#include "features/dashboard/data/dashboard_json.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object here rather
// than an error. A typing slip in a row's JSON therefore reads like {} and shows up as a missing
// id or as defaults.
QJsonObject object(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// Sets the four fields that the selection of a major announcement is tested on and leaves the
// others at their defaults. A test that needs a target sets it on the returned value.
FeatureAnnouncement item(
    qint64 id, const QString& importance, bool seen, std::optional<QDateTime> publishedAt)
{
    FeatureAnnouncement value;
    value.id = id;
    value.importance = importance;
    value.seen = seen;
    value.publishedAt = std::move(publishedAt);
    return value;
}

// The hour is fixed at 9:00 UTC, so two calls with the same day give equal instants; the row on
// equal dates depends on that. The result is already an optional, ready to hand to item().
std::optional<QDateTime> at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(9, 0), Qt::UTC);
}

} // namespace

class TestDashboardJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAnAnnouncement();
    void fillsAnnouncementDefaults_data();
    void fillsAnnouncementDefaults();
    void readsTheAnnouncementList_data();
    void readsTheAnnouncementList();
    void failsOnBadAnnouncements_data();
    void failsOnBadAnnouncements();
    void derivesMajorAndTarget_data();
    void derivesMajorAndTarget();
    void selectsTheMajorAnnouncementToShow_data();
    void selectsTheMajorAnnouncementToShow();
    void readsNotifications_data();
    void readsNotifications();
    void failsOnBadNotifications_data();
    void failsOnBadNotifications();
    void tellsUrgentNotifications_data();
    void tellsUrgentNotifications();
};

void TestDashboardJson::readsAnAnnouncement()
{
    // The key "extra" belongs to no field: unknown keys must be tolerated, so a server can add
    // members without breaking this reader.
    const FeatureAnnouncement read = featureAnnouncementFromJson(object(R"({"id": 7, "title": "Finance",
        "shortDescription": "Court", "description": "Long", "importance": "MAJOR", "targetPageKey": "finance",
        "publishedAt": "2024-05-01T10:00:00Z", "seen": true, "extra": 1})"));
    QCOMPARE(read.id, 7);
    QCOMPARE(read.title, QStringLiteral("Finance"));
    QCOMPARE(read.shortDescription, QStringLiteral("Court"));
    QCOMPARE(read.description, std::optional<QString>(QStringLiteral("Long")));
    QCOMPARE(read.importance, QStringLiteral("MAJOR"));
    QCOMPARE(read.targetPageKey, std::optional<QString>(QStringLiteral("finance")));
    // The trailing Z makes the text a UTC time, so it equals 10:00 built with Qt::UTC whatever the
    // time zone of the machine running the test.
    QCOMPARE(read.publishedAt, std::optional<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC)));
    QVERIFY(read.seen);
}

void TestDashboardJson::fillsAnnouncementDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<std::optional<QString>>("description");
    QTest::addColumn<QString>("importance");
    // Tells whether a date was read at all, not which one; the exact value is compared in
    // readsAnAnnouncement.
    QTest::addColumn<bool>("dated");
    const std::optional<QString> none;
    QTest::newRow("only an id") << QByteArray(R"({"id": 1})") << none << QStringLiteral("MINOR") << false;
    // An explicit null counts as an absent key for strings, date and flag alike, so this row
    // expects the same values as the one before it.
    QTest::newRow("nulls") << QByteArray(R"({"id": 1, "title": null, "description": null, "importance": null,
        "targetPageKey": null, "publishedAt": null, "seen": null})")
                           << none << QStringLiteral("MINOR") << false;
    // The description is lenient: a value that is not a string becomes its text. The title is not,
    // and a number there fails in failsOnBadAnnouncements.
    QTest::newRow("description of a number")
        << QByteArray(R"({"id": 1, "description": 42})") << std::optional<QString>(QStringLiteral("42"))
        << QStringLiteral("MINOR") << false;
    // The object comes back as compact JSON, which is why the blank after the colon in {"a": 1} is
    // gone from the expected {"a":1}.
    QTest::newRow("description of an object")
        << QByteArray(R"({"id": 1, "description": {"a": 1}})")
        << std::optional<QString>(QStringLiteral(R"({"a":1})")) << QStringLiteral("MINOR") << false;
    // An importance outside the known words is passed through unchanged, not replaced by MINOR;
    // the default covers absence and null.
    QTest::newRow("unknown importance kept") << QByteArray(R"({"id": 1, "importance": "CRITICAL"})") << none
                                             << QStringLiteral("CRITICAL") << false;
    // A date that cannot be read costs the announcement its date, not its place in the list.
    QTest::newRow("unreadable date") << QByteArray(R"({"id": 1, "publishedAt": "hier"})") << none
                                     << QStringLiteral("MINOR") << false;
    // A number is not taken as seconds since 1970; it leaves the announcement undated, with no
    // error.
    QTest::newRow("date of another type")
        << QByteArray(R"({"id": 1, "publishedAt": 1714557600})") << none << QStringLiteral("MINOR") << false;
    QTest::newRow("day only") << QByteArray(R"({"id": 1, "publishedAt": "2024-05-01"})") << none
                              << QStringLiteral("MINOR") << true;
    // Fractions of a second and an offset from UTC both have to be accepted by the date reader.
    QTest::newRow("with an offset") << QByteArray(
        R"({"id": 1, "publishedAt": "2024-05-01T10:00:00.250+01:00"})")
                                    << none << QStringLiteral("MINOR") << true;
}

void TestDashboardJson::fillsAnnouncementDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(std::optional<QString>, description);
    QFETCH(QString, importance);
    QFETCH(bool, dated);
    const FeatureAnnouncement read = featureAnnouncementFromJson(object(json));
    QCOMPARE(read.id, 1);
    // Qt treats a null and an empty QString as equal, so this holds for either.
    QCOMPARE(read.title, QString());
    QCOMPARE(read.shortDescription, QString());
    QCOMPARE(read.description, description);
    QCOMPARE(read.importance, importance);
    QCOMPARE(read.targetPageKey, std::nullopt);
    QCOMPARE(read.publishedAt.has_value(), dated);
    QVERIFY(!read.seen);
}

void TestDashboardJson::readsTheAnnouncementList_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<int>("unseen");
    // Id 4 comes before id 2 on purpose: the list keeps the order of the JSON and is not sorted.
    QTest::newRow("items and count") << QByteArray(R"({"items": [{"id": 4}, {"id": 2}], "unseenCount": 2})")
                                     << QList<qint64> { 4, 2 } << 2;
    QTest::newRow("nothing") << QByteArray("{}") << QList<qint64>() << 0;
    QTest::newRow("null items") << QByteArray(R"({"items": null, "unseenCount": null})") << QList<qint64>()
                                << 0;
    // Four entries of other types are dropped and the object with id 9 remains. Notifications are
    // stricter: there one such entry fails the list.
    QTest::newRow("entries that are not objects skipped")
        << QByteArray(R"({"items": [1, "x", null, [], {"id": 9}]})") << QList<qint64> { 9 } << 0;
    // The count is cut toward zero, 2.9 to 2, whereas a fractional id is an error.
    QTest::newRow("count truncated") << QByteArray(R"({"unseenCount": 2.9})") << QList<qint64>() << 2;
}

void TestDashboardJson::readsTheAnnouncementList()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<qint64>, ids);
    QFETCH(int, unseen);
    const FeatureAnnouncementListResult result = featureAnnouncementListResultFromJson(object(json));
    // The list is optional in the result, yet the reader fills it even for {}. The check must stay
    // ahead of the loop, which dereferences it; QVERIFY leaves the slot when it fails.
    QVERIFY(result.items.has_value());
    QList<qint64> read;
    for (const FeatureAnnouncement& entry : *result.items)
        read << entry.id;
    QCOMPARE(read, ids);
    QCOMPARE(result.unseenCount, unseen);
}

void TestDashboardJson::failsOnBadAnnouncements_data()
{
    QTest::addColumn<QByteArray>("json");
    // The first item is valid, but the second has no id, and that fails the list as a whole
    // instead of returning one item.
    QTest::newRow("item without id") << QByteArray(R"({"items": [{"id": 1}, {"title": "x"}]})");
    QTest::newRow("id as text") << QByteArray(R"({"items": [{"id": "1"}]})");
    QTest::newRow("id not whole") << QByteArray(R"({"items": [{"id": 1.5}]})");
    QTest::newRow("title as a number") << QByteArray(R"({"items": [{"id": 1, "title": 3}]})");
    QTest::newRow("seen as text") << QByteArray(R"({"items": [{"id": 1, "seen": "yes"}]})");
    QTest::newRow("items not a list") << QByteArray(R"({"items": {"id": 1}})");
    QTest::newRow("count as text") << QByteArray(R"({"unseenCount": "2"})");
    // One more than the largest 32-bit int, 2147483647, so the smallest positive count that no
    // longer fits.
    QTest::newRow("count beyond int") << QByteArray(R"({"unseenCount": 2147483648})");
    // Converting a double this large to an integer is undefined behaviour in C++, so the range has
    // to be tested on the double, before the cast.
    QTest::newRow("count 1e300") << QByteArray(R"({"unseenCount": 1e300})");
}

void TestDashboardJson::failsOnBadAnnouncements()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, featureAnnouncementListResultFromJson(object(json)));
}

void TestDashboardJson::derivesMajorAndTarget_data()
{
    QTest::addColumn<QString>("importance");
    QTest::addColumn<std::optional<QString>>("target");
    QTest::addColumn<bool>("major");
    QTest::addColumn<bool>("hasTarget");
    QTest::newRow("major with target")
        << QStringLiteral("MAJOR") << std::optional<QString>(QStringLiteral("finance")) << true << true;
    // The comparison with MAJOR is exact in case.
    QTest::newRow("lower case is not major")
        << QStringLiteral("major") << std::optional<QString>() << false << false;
    // Having a target does not depend on importance: the two answers come from separate fields.
    QTest::newRow("important") << QStringLiteral("IMPORTANT") << std::optional<QString>(QStringLiteral("pos"))
                               << false << true;
    // A target made of blanks counts as none, although the optional holds a value; the next row
    // asks the same of an empty string.
    QTest::newRow("blank target") << QStringLiteral("MAJOR") << std::optional<QString>(QStringLiteral("   "))
                                  << true << false;
    QTest::newRow("empty target") << QStringLiteral("MINOR") << std::optional<QString>(QString()) << false
                                  << false;
}

void TestDashboardJson::derivesMajorAndTarget()
{
    QFETCH(QString, importance);
    QFETCH(std::optional<QString>, target);
    QFETCH(bool, major);
    QFETCH(bool, hasTarget);
    FeatureAnnouncement value = item(1, importance, false, std::nullopt);
    value.targetPageKey = target;
    QCOMPARE(value.isMajor(), major);
    QCOMPARE(value.hasTarget(), hasTarget);
}

void TestDashboardJson::selectsTheMajorAnnouncementToShow_data()
{
    QTest::addColumn<QList<FeatureAnnouncement>>("items");
    // Because 0 stands for no result, the announcements in these rows need ids other than 0.
    QTest::addColumn<qint64>("chosen"); // 0: none
    const QString major = QStringLiteral("MAJOR");
    QTest::newRow("empty") << QList<FeatureAnnouncement>() << qint64(0);
    QTest::newRow("seen major never shows")
        << QList<FeatureAnnouncement> { item(1, major, true, at(2024, 5, 1)) } << qint64(0);
    QTest::newRow("unseen but not major")
        << QList<FeatureAnnouncement> { item(1, QStringLiteral("IMPORTANT"), false, at(2024, 5, 1)),
               item(2, QStringLiteral("CRITICAL"), false, at(2024, 5, 2)) }
        << qint64(0);
    // June 1 beats May 1, so id 2 is chosen. Id 3 is later still, but it is already seen and must
    // be left out before dates are compared.
    QTest::newRow("later of two unseen")
        << QList<FeatureAnnouncement> { item(1, major, false, at(2024, 5, 1)),
               item(2, major, false, at(2024, 6, 1)), item(3, major, true, at(2024, 7, 1)) }
        << qint64(2);
    QTest::newRow("undated loses to any dated") << QList<FeatureAnnouncement> {
        item(1, major, false, std::nullopt), item(2, major, false, at(1999, 1, 1))
    } << qint64(2);
    // An instant in 1960 lies before the epoch and has a negative millisecond count. If a missing
    // date were treated as 0, the undated item would win here; this row guards against that.
    QTest::newRow("undated loses to one dated before 1970") << QList<FeatureAnnouncement> {
        item(1, major, false, std::nullopt), item(2, major, false, at(1960, 1, 1))
    } << qint64(2);
    // Having no date lowers an item's rank but does not exclude it.
    QTest::newRow("undated alone") << QList<FeatureAnnouncement> { item(5, major, false, std::nullopt) }
                                   << qint64(5);
    // On a tie the earlier entry stays: a later item has to be strictly newer to replace it.
    // Comparing with "not older" would return 2.
    QTest::newRow("same date keeps the server's order") << QList<FeatureAnnouncement> {
        item(1, major, false, at(2024, 5, 1)), item(2, major, false, at(2024, 5, 1))
    } << qint64(1);
    // The offset is 7200 seconds, so 11:00 there is 09:00 UTC, an hour before id 1. Comparing the
    // clock readings instead of the instants would pick id 2.
    QTest::newRow("offsets compare as instants") << QList<FeatureAnnouncement> {
        item(1, major, false, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC)),
        item(2, major, false, QDateTime(QDate(2024, 5, 1), QTime(11, 0), Qt::OffsetFromUTC, 7200)),
    } << qint64(1);
}

void TestDashboardJson::selectsTheMajorAnnouncementToShow()
{
    QFETCH(QList<FeatureAnnouncement>, items);
    QFETCH(qint64, chosen);
    const std::optional<FeatureAnnouncement> shown = selectMajorAnnouncementToShow(items);
    QCOMPARE(shown ? shown->id : 0, chosen);
}

void TestDashboardJson::readsNotifications_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<AppNotification>("expected");
    // The entityId of the JSON, 12 here, has no counterpart in the expected value: the key is
    // required on input, but equality holds without setting it.
    AppNotification full;
    full.id = 3;
    full.type = QStringLiteral("PURCHASE_PAYMENT_OVERDUE");
    full.entityType = QStringLiteral("SUPPLIER_PAYMENT_LINE");
    full.message = QStringLiteral("Paiement en retard");
    full.dueDate = QDate(2024, 5, 2);
    full.read = true;
    QTest::newRow("everything") << QByteArray(R"({"id": 3, "type": "PURCHASE_PAYMENT_OVERDUE",
        "entityType": "SUPPLIER_PAYMENT_LINE", "entityId": 12, "message": "Paiement en retard",
        "dueDate": "2024-05-02", "read": true})")
                                << full;
    AppNotification bare;
    bare.id = 4;
    QTest::newRow("ids only") << QByteArray(R"({"id": 4, "entityId": 1})") << bare;
    // An entityId of 1.5 passes, since it just has to be a number, while an announcement's id must
    // be whole.
    QTest::newRow("nulls") << QByteArray(R"({"id": 4, "entityId": 1.5, "type": null, "message": null,
        "dueDate": null, "read": null})")
                           << bare;
    QTest::newRow("unreadable due date")
        << QByteArray(R"({"id": 4, "entityId": 1, "dueDate": "demain"})") << bare;
    AppNotification timed = bare;
    timed.dueDate = QDate(2024, 5, 2);
    // The time part is dropped: the result is the plain day, May 2, without conversion between
    // time zones.
    QTest::newRow("due date with a time")
        << QByteArray(R"({"id": 4, "entityId": 1, "dueDate": "2024-05-02T00:00:00"})") << timed;
}

void TestDashboardJson::readsNotifications()
{
    QFETCH(QByteArray, json);
    QFETCH(AppNotification, expected);
    // The same object is given twice to show that each entry yields one notification; the first is
    // then compared field for field.
    const QList<AppNotification> read
        = appNotificationListFromJson(QJsonArray { object(json), object(json) });
    QCOMPARE(read.size(), 2);
    QCOMPARE(read[0], expected);
    // The link to finance follows from the entity type alone, so the bare rows, which have none,
    // expect false.
    QCOMPARE(read[0].leadsToFinance(), expected.entityType == QLatin1String("SUPPLIER_PAYMENT_LINE"));
}

void TestDashboardJson::failsOnBadNotifications_data()
{
    QTest::addColumn<QByteArray>("json");
    // These rows hold a top-level list, unlike the announcement rows, which wrap theirs in an
    // object.
    QTest::newRow("no id") << QByteArray(R"([{"entityId": 1}])");
    QTest::newRow("no entity id") << QByteArray(R"([{"id": 1}])");
    QTest::newRow("entity id as text") << QByteArray(R"([{"id": 1, "entityId": "1"}])");
    QTest::newRow("message as a number") << QByteArray(R"([{"id": 1, "entityId": 1, "message": 5}])");
    // The text "false" is not turned into a flag; it is an error just as any other text would be.
    QTest::newRow("read as text") << QByteArray(R"([{"id": 1, "entityId": 1, "read": "false"}])");
    QTest::newRow("entry not an object") << QByteArray(R"([{"id": 1, "entityId": 1}, 2])");
}

void TestDashboardJson::failsOnBadNotifications()
{
    QFETCH(QByteArray, json);
    // A row whose text is no list would give an empty array and raise nothing, so it would fail
    // this check.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, appNotificationListFromJson(QJsonDocument::fromJson(json).array()));
}

void TestDashboardJson::tellsUrgentNotifications_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("urgent");
    QTest::newRow("due today") << QStringLiteral("PAYMENT_DUE_TODAY") << true;
    QTest::newRow("late") << QStringLiteral("PAYMENT_LATE") << true;
    QTest::newRow("purchase due today") << QStringLiteral("PURCHASE_PAYMENT_DUE_TODAY") << true;
    QTest::newRow("purchase overdue") << QStringLiteral("PURCHASE_PAYMENT_OVERDUE") << true;
    QTest::newRow("purchase rejected") << QStringLiteral("PURCHASE_PAYMENT_REJECTED") << true;
    // A payment that is merely coming up is not urgent; due today, late, overdue and rejected are.
    QTest::newRow("due soon") << QStringLiteral("PAYMENT_DUE_SOON") << false;
    QTest::newRow("purchase due soon") << QStringLiteral("PURCHASE_PAYMENT_DUE_SOON") << false;
    QTest::newRow("cheque") << QStringLiteral("CHECK_TO_CASH") << false;
    QTest::newRow("lower case") << QStringLiteral("payment_late") << false;
    QTest::newRow("none") << QString() << false;
}

void TestDashboardJson::tellsUrgentNotifications()
{
    QFETCH(QString, type);
    QFETCH(bool, urgent);
    // Everything but the type stays at its default, so the due date and the read flag have no part
    // in the answer.
    AppNotification notification;
    notification.type = type;
    QCOMPARE(notification.isUrgent(), urgent);
}

QTEST_GUILESS_MAIN(TestDashboardJson)
#include "test_dashboard_json.moc"
