/*
 * Runs LogoutFlow::run over in-memory stores and checks the order of its steps. Each callback, and
 * the removal of the username key, adds a word to one shared list; comparing the whole list
 * catches a step that is missing, repeated or out of place. The table varies the push step, the
 * failures and whether the screen is still there, then looks at the result and at what is left in
 * the stores. A second test leaves most callbacks empty and makes the secure store fail.
 */
#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/session/logout_flow.h"
#include "core/session/session_service.h"

#include "support/await_task.h"

#include <QTest>

#include <stdexcept>

using namespace zantiro;

namespace {

// Preferences that write down each removal in the shared log.
class RecordingPreferences final : public InMemoryPreferences {
public:
    // Keeps a reference, so the list must outlive this object; the test declares the list first.
    explicit RecordingPreferences(QStringList& log)
        : m_log(log)
    {
    }
    void remove(const QString& key) override
    {
        // Several keys are removed in a logout, so one of them stands for the whole step and
        // "clear" appears once. It is logged before the base call, so the word is there even when
        // that removal fails.
        if (key == SessionService::kUsername)
            m_log << QStringLiteral("clear");
        InMemoryPreferences::remove(key);
    }

private:
    QStringList& m_log;
};

} // namespace

class TestLogoutFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stepsRunInOrder_data();
    void stepsRunInOrder();
    void aFailedSecureStoreIsSaid();
};

void TestLogoutFlow::stepsRunInOrder_data()
{
    QTest::addColumn<bool>("withPush");
    QTest::addColumn<bool>("pushFails");
    QTest::addColumn<bool>("preferencesFail");
    QTest::addColumn<bool>("screenLeft");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("failure");
    const QString none;
    QTest::newRow("account menu") << true << false << false << false
                                  << QStringList { "disconnect", "push", "clear", "sign-in", "end" } << none;
    QTest::newRow("re-login dialog") << false << false << false << false
                                     << QStringList { "disconnect", "clear", "sign-in", "end" } << none;
    // A failing push step is swallowed: the same steps follow as in the first row, and no failure
    // is reported.
    QTest::newRow("push device fails")
        << true << true << false << false << QStringList { "disconnect", "push", "clear", "sign-in", "end" }
        << none;
    // The keys cannot be removed: still on the sign-in page, with the reason; the user's data ends all
    // the same.
    QTest::newRow("preferences fail")
        << true << false << true << false << QStringList { "disconnect", "push", "clear", "sign-in", "end" }
        << LogoutFlow::kPreferencesFailure;
    // With the screen gone only the navigation is skipped; "end" still runs, so the user's state
    // is closed all the same.
    QTest::newRow("screen left meanwhile")
        << true << false << false << true << QStringList { "disconnect", "push", "clear", "end" } << none;
}

void TestLogoutFlow::stepsRunInOrder()
{
    QFETCH(bool, withPush);
    QFETCH(bool, pushFails);
    QFETCH(bool, preferencesFail);
    QFETCH(bool, screenLeft);
    QFETCH(QStringList, steps);
    QFETCH(QString, failure);

    QStringList log;
    RecordingPreferences preferences(log);
    InMemorySecureStore secureStore;
    test::awaitTask(secureStore.write(SessionService::kAccessToken, QStringLiteral("tok")));
    preferences.setString(SessionService::kTenantId, QStringLiteral("demo"));
    preferences.setString(SessionService::kUsername, QStringLiteral("admin"));
    preferences.setString(QStringLiteral("pos.store_id"), QStringLiteral("kept"));
    // Switched on after the values above are in place, since they need working writes themselves.
    preferences.setFailWrites(preferencesFail);

    std::optional<LogoutResult> shown;
    LogoutFlow::Steps given {
        .disconnectStream = [&log] { log << QStringLiteral("disconnect"); },
        .disablePushDevice = {},
        .mayNavigate = [screenLeft] { return !screenLeft; },
        .goToSignIn =
            [&log, &shown](const LogoutResult& result) {
                log << QStringLiteral("sign-in");
                shown = result;
            },
        .endUserState = [&log] { log << QStringLiteral("end"); },
    };
    // Left empty otherwise, which the flow must take as "no push step". The lambda is a coroutine
    // and reads its captures from the closure, so the closure has to live until the task is done.
    if (withPush) {
        given.disablePushDevice = [&log, pushFails]() -> QCoro::Task<> {
            log << QStringLiteral("push");
            if (pushFails)
                throw std::runtime_error("no gateway");
            co_return;
        };
    }
    const LogoutResult result = test::awaitTask(LogoutFlow::run(preferences, secureStore, std::move(given)));

    QCOMPARE(log, steps);
    QCOMPARE(result.failure.value_or(QString()), failure);
    // The exception and the text go together: either both are set or neither is.
    QCOMPARE(bool(result.error), !failure.isEmpty());
    // Without navigation goToSignIn never ran and the optional is empty, so it may be dereferenced
    // only in this case.
    if (!screenLeft)
        QCOMPARE(shown->failure.value_or(QString()), failure);
    // The token goes in every case; the tenant and the till keys stay.
    QVERIFY(!secureStore.containsKey(SessionService::kAccessToken));
    QCOMPARE(preferences.getString(SessionService::kTenantId), std::optional(QStringLiteral("demo")));
    QCOMPARE(preferences.getString(QStringLiteral("pos.store_id")), std::optional(QStringLiteral("kept")));
    // The username survives exactly when the preferences refuse writes, as in the "preferences
    // fail" row; in the others it is gone.
    QCOMPARE(preferences.contains(SessionService::kUsername), preferencesFail);
}

void TestLogoutFlow::aFailedSecureStoreIsSaid()
{
    InMemoryPreferences preferences;
    InMemorySecureStore secureStore;
    preferences.setString(SessionService::kUsername, QStringLiteral("admin"));
    secureStore.setFailing(true);
    bool signedOut = false;
    // Empty callbacks are skipped, and an empty mayNavigate counts as permission: the sign-in page
    // is still reached.
    const LogoutResult result = test::awaitTask(LogoutFlow::run(preferences, secureStore,
        LogoutFlow::Steps { .disconnectStream = {},
            .disablePushDevice = {},
            .mayNavigate = {},
            .goToSignIn = [&signedOut](const LogoutResult&) { signedOut = true; },
            .endUserState = {} }));
    QVERIFY(signedOut);
    QCOMPARE(result.failure, std::optional(LogoutFlow::kSessionFailure));
    // The plain keys go all the same.
    QVERIFY(!preferences.contains(SessionService::kUsername));
}

QTEST_GUILESS_MAIN(TestLogoutFlow)
#include "test_logout_flow.moc"
