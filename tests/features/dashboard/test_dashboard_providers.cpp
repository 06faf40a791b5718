/*
 * Runs the news and reminder providers, and the data sources that mark entries, against a fixture
 * whose server records each request and can be told what to answer. A test signs in first, then
 * loads through the container or marks through a data source, and finally looks at both the
 * returned values and the requests sent. Marks live on the server, so their effect shows after the
 * next load. Each test builds its own fixture, which keeps marks and prepared answers from
 * reaching the next one.
 */
#include "core/app/installed_version.h"
#include "core/util/json_read.h"
#include "features/dashboard/public/providers.h"
#include "support/app_fixture.h"
#include "support/http_fixture.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kNews = QStringLiteral("/api/feature-announcements");
const QString kReminders = QStringLiteral("/api/notifications");

// True just when the task ends with JsonTypeError. Success and any other exception both give
// false, so a refused request cannot pass for a malformed answer.
template <class T> bool failsWithTypeError(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const JsonTypeError&) {
        return true;
    } catch (...) {
    }
    return false;
}

// A fixture with a user signed in, as the requests carry that user's token. The default user gets
// the administrator role and any other name the cashier role.
struct SignedIn {
    AppFixture f;
    explicit SignedIn(const QString& user = QStringLiteral("admin"))
    {
        f.signInAs(user,
            { user == QLatin1String("admin") ? QStringLiteral("ROLE_ADMIN")
                                             : QStringLiteral("ROLE_CAISSIER") });
    }
    FeatureAnnouncementListResult news()
    {
        // Refreshes instead of reading the held value, so a call made after a mark or after a
        // change of user asks the server again.
        return awaitTask(f.container->refresh(featureAnnouncementsProvider));
    }
    QList<AppNotification> reminders()
    {
        return awaitTask(f.container->refresh(recentNotificationsProvider));
    }
    std::shared_ptr<FeatureAnnouncementRemoteDatasource> newsSource()
    {
        return f.container->read(featureAnnouncementRemoteDatasourceProvider);
    }
    std::shared_ptr<NotificationRemoteDatasource> reminderSource()
    {
        return f.container->read(notificationRemoteDatasourceProvider);
    }
};

} // namespace

class TestDashboardProviders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsTheNewsOfThisPlatformAndVersion();
    void marksNewsSeenPerUser();
    void failsTheNewsOnRefusedOrMalformedAnswers();
    void loadsTheReminders();
    void marksRemindersRead();
    void failsTheRemindersOnMalformedAnswers_data();
    void failsTheRemindersOnMalformedAnswers();
    void disposesWhenNobodyWatches();
};

void TestDashboardProviders::loadsTheNewsOfThisPlatformAndVersion()
{
    SignedIn s;
    const FeatureAnnouncementListResult news = s.news();
    // The list is optional, so its presence is established before the lines below dereference it.
    QVERIFY(news.items);
    QCOMPARE(news.items->size(), 3);
    QCOMPARE(news.unseenCount, 2);
    // The demo's major item starts seen: no dialog at every start.
    QVERIFY(news.items->at(0).isMajor());
    QVERIFY(news.items->at(0).seen);
    QCOMPARE(news.items->at(0).targetPageKey, std::optional<QString>(QStringLiteral("finance")));
    QVERIFY(news.items->at(0).publishedAt);
    // The first item is major but seen, and the two unseen ones are not major, so there is nothing
    // to show.
    QCOMPARE(selectMajorAnnouncementToShow(*news.items), std::nullopt);

    // A single load must send a single request; the platform and the installed version travel in
    // its query.
    const QList<standin::HttpRequest> sent = s.f.server.requestsTo(kNews, "GET");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].queryValue(QStringLiteral("platform")), QStringLiteral("WINDOWS"));
    QCOMPARE(sent[0].queryValue(QStringLiteral("currentVersion")), installedAppVersion());
    QVERIFY(sent[0].header("Authorization").startsWith("Bearer "));
}

void TestDashboardProviders::marksNewsSeenPerUser()
{
    SignedIn s;
    // Id 2 sits at index 1 of the list, which is where the flag is checked after the reload.
    awaitTask(s.newsSource()->markSeen(2));
    const QList<standin::HttpRequest> marks
        = s.f.server.requestsTo(kNews + QStringLiteral("/2/seen"), "POST");
    QCOMPARE(marks.size(), 1);
    // The id is in the path and the mark carries no body.
    QVERIFY(marks[0].body.isEmpty());
    const FeatureAnnouncementListResult news = s.news();
    QCOMPARE(news.unseenCount, 1);
    QVERIFY(news.items->at(1).seen);

    // An id the server does not know comes back as an ApiError with its status, not as a silent
    // success.
    const std::optional<ApiError> unknown = apiErrorOf(s.newsSource()->markSeen(99));
    QVERIFY(unknown);
    QCOMPARE(unknown->status(), std::optional<int>(404));

    // The server and its marks stay the same while the user changes. The count is 2 again, so what
    // the first user saw does not count for the second.
    s.f.signInAs(QStringLiteral("caissier"), { QStringLiteral("ROLE_CAISSIER") });
    QCOMPARE(s.news().unseenCount, 2);
}

void TestDashboardProviders::failsTheNewsOnRefusedOrMalformedAnswers()
{
    SignedIn s;
    s.f.server.answerWith("GET", kNews, standin::Answer::problem(500, {}, QStringLiteral("panne")));
    QVERIFY(apiErrorOf(s.f.container->refresh(featureAnnouncementsProvider)));
    // Replaces the answer prepared above for the same method and path. The status is 200, so the
    // failure comes from reading the item without an id, not from the request.
    s.f.server.answerWith("GET", kNews,
        standin::Answer::json(200,
            QJsonObject { { QStringLiteral("items"),
                QJsonArray { QJsonObject { { QStringLiteral("title"), QStringLiteral("sans id") } } } } }));
    QVERIFY(failsWithTypeError(s.f.container->refresh(featureAnnouncementsProvider)));
}

void TestDashboardProviders::loadsTheReminders()
{
    SignedIn s;
    const QList<AppNotification> reminders = s.reminders();
    QCOMPARE(reminders.size(), 10);
    QCOMPARE(reminders[0].id, 1);
    QVERIFY(reminders[0].isUrgent());
    QVERIFY(reminders[0].leadsToFinance());
    // The server's due dates move with the current day, so the expected date is computed and not
    // written out.
    QCOMPARE(reminders[0].dueDate, std::optional<QDate>(QDate::currentDate().addDays(-3)));
    QVERIFY(!reminders[0].message.isEmpty());
    QVERIFY(!reminders[2].isUrgent());
    for (const AppNotification& reminder : reminders)
        QVERIFY(!reminder.read);
    QCOMPARE(s.f.server.requestsTo(kReminders, "GET").size(), 1);
    // Unlike the news, the reminders are asked for without any query.
    QVERIFY(s.f.server.requestsTo(kReminders, "GET")[0].rawQuery.isEmpty());
}

void TestDashboardProviders::marksRemindersRead()
{
    SignedIn s;
    awaitTask(s.reminderSource()->markRead(2));
    QCOMPARE(s.f.server.requestsTo(kReminders + QStringLiteral("/2/read"), "POST").size(), 1);
    // The mark went to the server alone, so the list has to be loaded again to show it. Index 1 is
    // id 2; its neighbour must be untouched.
    QList<AppNotification> reminders = s.reminders();
    QVERIFY(reminders[1].read);
    QVERIFY(!reminders[0].read);

    const std::optional<ApiError> unknown = apiErrorOf(s.reminderSource()->markRead(99));
    QVERIFY(unknown);
    QCOMPARE(unknown->status(), std::optional<int>(404));

    awaitTask(s.reminderSource()->markAllRead());
    QCOMPARE(s.f.server.requestsTo(kReminders + QStringLiteral("/read-all"), "POST").size(), 1);
    reminders = s.reminders();
    for (const AppNotification& reminder : reminders)
        QVERIFY(reminder.read);
}

void TestDashboardProviders::failsTheRemindersOnMalformedAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    // An object where a list is expected has to fail: reading it as an empty list would look like
    // having no reminders.
    QTest::newRow("an object instead of a list") << QByteArray(R"({"items": []})");
    QTest::newRow("entity id missing") << QByteArray(R"([{"id": 1, "type": "PAYMENT_LATE"}])");
}

void TestDashboardProviders::failsTheRemindersOnMalformedAnswers()
{
    QFETCH(QByteArray, body);
    SignedIn s;
    // The body is sent as raw bytes with a JSON content type, so the shape of each row reaches the
    // reader as written.
    s.f.server.answerWith("GET", kReminders, standin::Answer::raw(200, body, "application/json"));
    QVERIFY(failsWithTypeError(s.f.container->refresh(recentNotificationsProvider)));
}

void TestDashboardProviders::disposesWhenNobodyWatches()
{
    SignedIn s;
    {
        // Both subscriptions need names: a temporary would be gone at the end of its statement.
        // They last until the inner block closes.
        const ProviderSubscription bell
            = s.f.container->listen(recentNotificationsProvider, [](const auto&) {});
        const ProviderSubscription badge
            = s.f.container->listen(featureAnnouncementsProvider, [](const auto&) {});
        QTRY_VERIFY(s.f.container->read(recentNotificationsProvider).hasValue());
        QTRY_VERIFY(s.f.container->read(featureAnnouncementsProvider).hasValue());
    }
    // With the last listener gone the providers must leave the container too. The check is
    // repeated for a while because the removal need not happen at once.
    QTRY_VERIFY(!s.f.container->exists(recentNotificationsProvider));
    QTRY_VERIFY(!s.f.container->exists(featureAnnouncementsProvider));
}

QTEST_GUILESS_MAIN(TestDashboardProviders)
#include "test_dashboard_providers.moc"
