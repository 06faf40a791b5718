// The embedded portal's start: the main session's bearer exchanged for a portal session, the
// tenant header of the exchange and of the portal's own requests, the exchange again when a
// portal token expires, and the failures the page shows.
#include "core/network/transport_error.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "features/b2b_portal/data/auth_repository.h"
#include "features/b2b_portal/data/erp_exchange_token_provider.h"
#include "features/b2b_portal/public/api_exception.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_bootstrap.h"
#include "standin/books/b2b_portal_book.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include <QJsonArray>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

namespace {

const QString kExchangePath = QStringLiteral("/api/v1/b2b/auth/exchange");
const QString kMePath = QStringLiteral("/api/v1/b2b/me");

struct ExchangeFixture : AppFixture {
    ExchangeFixture() { signInAs(QStringLiteral("admin"), { QStringLiteral("ADMIN") }); }
    // install() keeps a provider it finds in the hooks, so without this reset the next test would
    // start with one built for this fixture's server. The body runs before the base class is
    // destroyed, so the hooks let go while the server, the container and the stores still exist.
    ~ExchangeFixture() { hostHooks() = HostHooks {}; }

    QString baseUrl() const { return server.baseUrl().toString(); }
    standin::B2BPortalBook& book() { return server.book<standin::B2BPortalBook>(); }
    void install() { installHostHooks(*container, baseUrl()); }
    void bootstrap() { awaitTask(bootstrapPortal(*container)); }
    std::shared_ptr<ErpExchangeTokenProvider> exchange()
    {
        // Gives null when the hooks hold no provider or one of another type. Callers use the
        // result directly, so call it only after install() has filled the hooks.
        return std::dynamic_pointer_cast<ErpExchangeTokenProvider>(hostHooks().tokenProvider);
    }
    QList<standin::HttpRequest> sent(const QString& path) const { return server.requestsTo(path); }
    // The failure a bootstrap ends with, as the page says it.
    QString failureOfBootstrap()
    {
        try {
            bootstrap();
        } catch (...) {
            // The pointer keeps the exception's own type, so the text is chosen from the real
            // failure although the catch takes anything thrown.
            return bootstrapFailureText(std::current_exception());
        }
        // Empty text means the bootstrap succeeded, so a test that expects a message also fails
        // when nothing was thrown.
        return {};
    }
};

// Keeps a header that is absent (nullopt) apart from one sent with an empty value (an optional
// holding ""). The tenant rows depend on that difference.
std::optional<QByteArray> headerOf(const standin::HttpRequest& request, const char* name)
{
    return request.hasHeader(name) ? std::optional<QByteArray>(request.header(name)) : std::nullopt;
}

} // namespace

class TestB2BExchange : public QObject {
    Q_OBJECT

private slots:
    void opensTheDemoPortalSession();
    void aBlankMainTokenSendsNothing_data();
    void aBlankMainTokenSendsNothing();
    void tenantHeaders_data();
    void tenantHeaders();
    void anAnswerWithoutATokenExchangesAgainOn401();
    void eachVisitExchangesAgain();
    void failuresThePageShows_data();
    void failuresThePageShows();
    void aStalledExchangeEnds();
    void theTokenNeverReachesTheLog();
};

void TestB2BExchange::opensTheDemoPortalSession()
{
    ExchangeFixture f;
    f.install();
    f.bootstrap();
    const B2BSession session = f.container->read(b2bSessionProvider);
    QCOMPARE(session.status, B2BAuthStatus::authenticated);
    QCOMPARE(session.account->email, QString::fromLatin1(standin::B2BPortalBook::kDemoEmail));
    QCOMPARE(session.activeMemberships().size(), 2);
    QCOMPARE(
        f.container->read(selectedSupplierProvider)->supplierName, QStringLiteral("Laiterie du Cap Bon"));
    QCOMPARE(hostHooks().companyName, std::optional<QString>(QStringLiteral("Boutique Démo")));

    const QList<standin::HttpRequest> sent = f.sent(kExchangePath);
    QCOMPARE(sent.size(), 1);
    // The exchange is authorised by the main session's stored token alone; the body checked next
    // has to stay empty.
    QCOMPARE(sent[0].header("Authorization"), "Bearer " + f.storedToken().toUtf8());
    QVERIFY(sent[0].body.isEmpty());
    // The portal's requests carry the portal token the exchange gave.
    const std::shared_ptr<AuthRepository> auth = f.container->read(authRepositoryProvider);
    awaitTask(auth->me());
    const QByteArray portalToken = f.exchange()->cachedToken().value_or(QString()).toUtf8();
    // last() picks the read that me() has just made, whatever was sent to that path earlier.
    QCOMPARE(f.sent(kMePath).last().header("Authorization"), QByteArray("Bearer " + portalToken));
}

void TestB2BExchange::aBlankMainTokenSendsNothing_data()
{
    // nullopt stands for a key missing from the store, which is a different state from a key
    // holding empty text; all three rows must end alike.
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::newRow("none") << std::optional<QString>();
    QTest::newRow("empty") << std::optional<QString>(QString());
    QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("  \t "));
}

void TestB2BExchange::aBlankMainTokenSendsNothing()
{
    QFETCH(std::optional<QString>, stored);
    ExchangeFixture f;
    // The fixture has already signed in and stored a token, so it is removed first; otherwise the
    // "none" row would run with a valid one.
    awaitTask(f.secureStore.remove(SessionService::kAccessToken));
    if (stored)
        awaitTask(f.secureStore.write(SessionService::kAccessToken, *stored));
    f.install();
    QCOMPARE(f.failureOfBootstrap(), QStringLiteral("Aucun token ERP : connectez-vous à l'ERP d'abord."));
    QCOMPARE(f.sent(kExchangePath).size(), 0);
    // The refusal comes before the session changes: no request went out and the status is still
    // unknown.
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unknown);
}

void TestB2BExchange::tenantHeaders_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<std::optional<QByteArray>>("onExchange");
    QTest::addColumn<std::optional<QByteArray>>("onPortal");

    QTest::newRow("none stored") << std::optional<QString>() << std::optional<QByteArray>()
                                 << std::optional<QByteArray>();
    // The two paths differ here: the exchange leaves the header out for an empty tenant, while the
    // portal's own requests still send it with an empty value.
    QTest::newRow("empty") << std::optional<QString>(QString()) << std::optional<QByteArray>()
                           << std::optional<QByteArray>(QByteArray(""));
    // The exchange trims the stored tenant to "demo"; the portal's requests pass it on as stored.
    QTest::newRow("blanks around") << std::optional<QString>(QStringLiteral(" demo "))
                                   << std::optional<QByteArray>("demo")
                                   << std::optional<QByteArray>(" demo ");
}

void TestB2BExchange::tenantHeaders()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(std::optional<QByteArray>, onExchange);
    QFETCH(std::optional<QByteArray>, onPortal);
    ExchangeFixture f;
    // Clears whatever tenant the fixture may have set, so that "none stored" really means no key.
    f.preferences.remove(SessionService::kTenantId);
    if (stored)
        f.preferences.setString(SessionService::kTenantId, *stored);
    f.install();
    f.bootstrap();
    QCOMPARE(headerOf(f.sent(kExchangePath).last(), "X-TenantID"), onExchange);

    const std::shared_ptr<AuthRepository> auth = f.container->read(authRepositoryProvider);
    awaitTask(auth->me());
    const std::optional<QByteArray> portal = headerOf(f.sent(kMePath).last(), "X-TenantID");
    // The stand-in reads header values trimmed, as HTTP wants.
    QCOMPARE(portal.has_value(), onPortal.has_value());
    if (portal)
        QCOMPARE(*portal, onPortal->trimmed());
}

// The first exchange answers 200 without an accessToken, and the session still opens. me() then
// goes out with a bare "Bearer", gets 401, triggers a second exchange that does give a token, and
// is repeated with success: two reads and two exchanges for one call.
void TestB2BExchange::anAnswerWithoutATokenExchangesAgainOn401()
{
    ExchangeFixture f;
    int exchanges = 0;
    f.server.route(
        "POST", kExchangePath,
        [&f, &exchanges](const standin::HttpRequest&) {
            const standin::B2BAccountRecord account
                = *f.book().findAccount(QString::fromLatin1(standin::B2BPortalBook::kDemoEmail));
            QJsonObject body { { QStringLiteral("account"), account.toJson() },
                { QStringLiteral("memberships"), QJsonArray {} } };
            // Counts before comparing: the first call makes 1, which is not above 1, so no token
            // is added; the second makes 2 and gets one.
            if (++exchanges > 1)
                body.insert(
                    QStringLiteral("accessToken"), f.book().issueTokens(account.accountId).accessToken);
            return standin::Answer::json(200, body);
        },
        standin::StandinServer::Access::SignedIn);
    f.install();
    f.bootstrap();
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::authenticated);
    // An optional holding empty text, not nullopt: the exchange took place but gave no token.
    QCOMPARE(f.exchange()->cachedToken(), std::optional<QString>(QString()));

    const std::shared_ptr<AuthRepository> auth = f.container->read(authRepositoryProvider);
    const Me me = awaitTask(auth->me());
    QCOMPARE(me.account.email, QString::fromLatin1(standin::B2BPortalBook::kDemoEmail));
    const QList<standin::HttpRequest> reads = f.sent(kMePath);
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads[0].header("Authorization").trimmed(), QByteArray("Bearer"));
    QCOMPARE(reads[0].status, 401);
    QCOMPARE(reads[1].status, 200);
    QCOMPARE(exchanges, 2);
}

// A second visit keeps the provider object but not its token: the bootstrap exchanges again even
// though a token is already cached.
void TestB2BExchange::eachVisitExchangesAgain()
{
    ExchangeFixture f;
    f.install();
    f.bootstrap();
    const std::shared_ptr<B2BTokenProvider> first = hostHooks().tokenProvider;
    const std::optional<QString> firstToken = f.exchange()->cachedToken();
    f.install();
    f.bootstrap();
    QCOMPARE(f.sent(kExchangePath).size(), 2);
    // Holding the first pointer keeps that object alive, so equality cannot come from a new
    // provider placed at the same address.
    QCOMPARE(hostHooks().tokenProvider, first);
    QVERIFY(f.exchange()->cachedToken() != firstToken);
}

void TestB2BExchange::failuresThePageShows_data()
{
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<int>("faultStatus");
    QTest::addColumn<bool>("keyStoreFails");
    QTest::addColumn<QString>("shown");

    QTest::newRow("refused, with the server's words")
        << "autre" << 0 << false << "Aucun compte du portail n'est rattaché à cette société.";
    QTest::newRow("refused, without words") << "demo" << 401 << false << "Session expirée, reconnectez-vous.";
    QTest::newRow("key store unreadable") << "demo" << 0 << true << ApiException::keyStoreMessage();
}

void TestB2BExchange::failuresThePageShows()
{
    QFETCH(QString, tenant);
    QFETCH(int, faultStatus);
    QFETCH(bool, keyStoreFails);
    QFETCH(QString, shown);
    ExchangeFixture f;
    if (tenant != QLatin1String("demo")) {
        // Replaces the fixture's token with one issued for the other tenant, so that the token and
        // the stored tenant name the same company.
        f.storeToken(f.server.issueToken(tenant, QStringLiteral("admin")));
        f.preferences.setString(SessionService::kTenantId, tenant);
    }
    if (faultStatus) {
        f.server.faults().add(standin::Fault { .method = "POST",
            .path = kExchangePath,
            .kind = standin::FaultKind::status,
            .status = faultStatus });
    }
    f.install();
    // Set last, so the token and tenant above are written while the store still works and the
    // failure falls on the bootstrap's read.
    f.secureStore.setFailing(keyStoreFails);
    QCOMPARE(f.failureOfBootstrap(), shown);
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unknown);
    // A failed start must leave nothing in the cache that later requests could send.
    QVERIFY(!f.exchange()->cachedToken());
}

void TestB2BExchange::aStalledExchangeEnds()
{
    ExchangeFixture f;
    // Placed before install(), which keeps it, so the exchange runs with a limit of 300 ms instead
    // of the provider's usual one.
    hostHooks().tokenProvider = std::make_shared<ErpExchangeTokenProvider>(
        f.baseUrl(), f.preferences, f.secureStore, std::chrono::milliseconds(300));
    f.install();
    f.server.holdAnswers("POST", kExchangePath);
    QCOMPARE(f.failureOfBootstrap(), QStringLiteral("Le serveur met trop de temps à répondre."));
    // Released only after the message has been compared, so the failure can have come from the
    // time limit alone and not from an answer.
    f.server.releaseHeld(standin::Answer::empty(204));
}

void TestB2BExchange::theTokenNeverReachesTheLog()
{
    ExchangeFixture f;
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = kExchangePath, .kind = standin::FaultKind::status, .status = 403 });
    f.install();
    QString logged;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture; it reaches
    // the local text through this static pointer.
    static QString* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { sink->append(text); });
    // Calls refresh() directly, without a bootstrap: a 403 comes back as an empty optional rather
    // than as an exception.
    const std::optional<QString> token = awaitTask(f.exchange()->refresh());
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // handler writing to a destroyed string.
    qInstallMessageHandler(previous);
    QVERIFY(!token);
    // Without this, the next check would also pass if nothing had been logged at all.
    QVERIFY(!logged.isEmpty());
    QVERIFY(!logged.contains(f.storedToken()));
}

// Creates a QCoreApplication, which the network calls need for their event loop, without asking
// for a display.
QTEST_GUILESS_MAIN(TestB2BExchange)
#include "test_b2b_exchange.moc"
