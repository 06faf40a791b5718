// The portal's session and frame: the router's routes and redirects, the refresh on a change of
// status only, the selected supplier, the sign-in controller against the stand-in, and what the
// main logout ends.
#include "core/platform/secure_store.h"
#include "core/session/logout_flow.h"
#include "core/state/provider_container.h"
#include "features/b2b_portal/data/erp_exchange_token_provider.h"
#include "features/b2b_portal/data/token_storage.h"
#include "features/b2b_portal/public/api_exception.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"
#include "standin/books/b2b_portal_book.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

Q_DECLARE_METATYPE(zantiro::b2b::B2BAuthStatus)

namespace {

const QString kDemoEmail = QString::fromLatin1(standin::B2BPortalBook::kDemoEmail);

// Builds the least a session needs of a supplier link. The name is the id in capitals, so
// link("a", ...) is named "A"; the other fields keep their defaults.
Membership link(const QString& tenant, LinkStatus status)
{
    Membership membership;
    membership.supplierTenantId = tenant;
    membership.supplierName = tenant.toUpper();
    membership.linkStatus = status;
    return membership;
}

// An account with its address alone, enough to open a session by hand without a sign-in request.
Account account(const QString& email)
{
    Account a;
    a.email = email;
    return a;
}

// The portal over the fixture's stores, pointed at its stand-in.
struct PortalFixture : AppFixture {
    // The base fixture is built first, so the server already has its address here. The hooks are
    // shared by the whole process and must be set before a test reads a portal provider.
    PortalFixture() { hostHooks().baseUrl = server.baseUrl().toString(); }
    // Puts the shared hooks back to their defaults, so the next test does not inherit this
    // server's address or a token provider. It runs before the base's destructor, while the server
    // and the stores still exist.
    ~PortalFixture() { hostHooks() = HostHooks {}; }

    // The notifier is the object that changes the state; reading the same provider through the
    // container gives the state itself. Tests act on the first and check the second.
    B2BSessionController* session() { return container->notifier(b2bSessionProvider); }
    AuthController* auth() { return container->notifier(authControllerProvider); }
    // Reads what really reached the secure store, not what the session holds in memory; the result
    // is empty when the key was not written.
    std::optional<QString> stored(const char* key)
    {
        return awaitTask(secureStore.read(QString::fromLatin1(key)));
    }
    int requestCount(const QString& path) { return int(server.requestsTo(path).size()); }
};

// Runs the task to its end and hands back the portal error it raised, or nothing when it
// succeeded. Another kind of exception is not caught and fails the test, so an unexpected error
// cannot pass for the expected one.
template <class T> std::optional<ApiException> portalErrorOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const ApiException& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and calls a slot ending in _data
// first to fill the rows of the slot of the same name. Tests that need the server make their own
// fixture, so no session, token or queued fault passes from one to the next.
class TestB2BSession : public QObject {
    Q_OBJECT

private slots:
    void routesAndParameters_data();
    void routesAndParameters();
    void redirects_data();
    void redirects();
    void stackOperations();
    void onlyAChangeOfStatusMovesTheRouter();
    void selectedSupplierFollowsEachSession();
    void signInStoresTokensAndOpensTheSession();
    void aFailedSignInWritesNothing();
    void aSignUpRetriedWithAnotherPasswordSaysWhichIsSet();
    void registerThenAFailingSignInRaisesTheSignIn();
    void aLostSignUpMakesOneAccount_data();
    void aLostSignUpMakesOneAccount();
    void logoutWithTheServerDownStillSignsOut();
    void theMainLogoutEndsThePortalSession();
};

// An empty pattern means that the location must match no route; an empty name means that the route
// has no parameter to check.
void TestB2BSession::routesAndParameters_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    QTest::newRow("home") << "/"
                          << "/"
                          << ""
                          << "";
    QTest::newRow("orders") << "/orders"
                            << "/orders"
                            << ""
                            << "";
    QTest::newRow("an order") << "/orders/7"
                              << "/orders/:orderId"
                              << "orderId"
                              << "7";
    QTest::newRow("a product") << "/product/p-12"
                               << "/product/:productId"
                               << "productId"
                               << "p-12";
    // The query is cut off before matching: the invoice id is "3", not "3?from=list".
    QTest::newRow("an invoice, with a query") << "/invoices/3?from=list"
                                              << "/invoices/:invoiceId"
                                              << "invoiceId"
                                              << "3";
    // The id has to be encoded to stay one segment. Joined as it is, /invoices/FAC/2026/007 would
    // have four segments and fit no two-segment pattern; the match must also decode it back to the
    // full id.
    QTest::newRow("an invoice whose id holds a slash")
        << PortalRouter::recordLocation(QStringLiteral("/invoices"), QStringLiteral("FAC/2026/007"))
        << "/invoices/:invoiceId"
        << "invoiceId"
        << "FAC/2026/007";
    // Left as it is, the query mark would end the path and the id would come back as "A". Encoding
    // and decoding must return all five characters.
    QTest::newRow("an order whose id holds a query mark")
        << PortalRouter::recordLocation(QStringLiteral("/orders"), QStringLiteral("A?7#2"))
        << "/orders/:orderId"
        << "orderId"
        << "A?7#2";
    // A match covers the whole path: /orders/:orderId must not accept a location that merely
    // begins like it.
    QTest::newRow("too deep") << "/orders/7/lines"
                              << ""
                              << ""
                              << "";
    QTest::newRow("unknown") << "/nowhere"
                             << ""
                             << ""
                             << "";
    // A location without its leading slash is refused, not completed to /orders.
    QTest::newRow("not a path") << "orders"
                                << ""
                                << ""
                                << "";
}

void TestB2BSession::routesAndParameters()
{
    QFETCH(QString, location);
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(QString, value);
    // Pins the size of the route table, so a route added or removed has to be acknowledged here.
    QCOMPARE(PortalRouter::routes().size(), 13);
    const std::optional<RouteMatch> found = PortalRouter::match(location);
    // Checks both ways at once: a known location must match, and a row with an empty pattern must
    // not.
    QCOMPARE(found.has_value(), !pattern.isEmpty());
    if (!found)
        return;
    QCOMPARE(found->pattern, pattern);
    if (!name.isEmpty())
        QCOMPARE(found->params.value(name), value);
}

void TestB2BSession::redirects_data()
{
    QTest::addColumn<B2BAuthStatus>("status");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("shown");

    // The position in this list is the key to the table below: entry i of a status's list is what
    // must be shown for location i.
    const QStringList locations { "/splash", "/login", "/register", "/", "/orders/7", "/invoices/3" };
    // For example, entry 2 is /register: it becomes /splash while the status is unknown, stays
    // /register when signed out, and becomes / when signed in. Entry 4, /orders/7, is reached by a
    // signed-in user alone.
    const QHash<B2BAuthStatus, QStringList> expected {
        { B2BAuthStatus::unknown, { "/splash", "/splash", "/splash", "/splash", "/splash", "/splash" } },
        { B2BAuthStatus::unauthenticated, { "/login", "/login", "/register", "/login", "/login", "/login" } },
        { B2BAuthStatus::authenticated, { "/", "/", "/", "/", "/orders/7", "/invoices/3" } },
    };
    const QHash<B2BAuthStatus, const char*> names { { B2BAuthStatus::unknown, "unknown" },
        { B2BAuthStatus::unauthenticated, "unauthenticated" },
        { B2BAuthStatus::authenticated, "authenticated" } };
    // Three statuses by six locations make eighteen rows, named like "unknown /login".
    for (B2BAuthStatus status :
        { B2BAuthStatus::unknown, B2BAuthStatus::unauthenticated, B2BAuthStatus::authenticated }) {
        for (qsizetype i = 0; i < locations.size(); ++i) {
            QTest::addRow("%s %s", names[status], qPrintable(locations[i]))
                << status << locations[i] << expected[status][i];
        }
    }
}

void TestB2BSession::redirects()
{
    QFETCH(B2BAuthStatus, status);
    QFETCH(QString, location);
    QFETCH(QString, shown);
    // The router asks this function for the status instead of keeping its own copy, so a fixed
    // answer is enough to test a redirect without a session.
    PortalRouter router([status] { return status; });
    // A redirected location still counts as accepted: go returns true even when another page is
    // shown. False is kept for a location no route knows, as the stack test checks.
    QVERIFY(router.go(location));
    QCOMPARE(router.location(), shown);

    // A second router, so that push meets the redirect from a fresh stack and not from where go
    // left the first one.
    PortalRouter pushed([status] { return status; });
    QVERIFY(pushed.push(location));
    QCOMPARE(pushed.location(), shown);
}

void TestB2BSession::stackOperations()
{
    PortalRouter router([] { return B2BAuthStatus::authenticated; });
    // Signed in from the start, the router opens at the home page, with nothing beneath it.
    QCOMPARE(router.stack(), QStringList { "/" });
    QVERIFY(router.push(QStringLiteral("/orders")));
    QVERIFY(router.push(QStringLiteral("/orders/7")));
    QCOMPARE(router.stack(), (QStringList { "/", "/orders", "/orders/7" }));
    // Replace swaps the top entry and keeps the depth: the stack still has three entries, and the
    // parameters now come from /orders/8.
    QVERIFY(router.replace(QStringLiteral("/orders/8")));
    QCOMPARE(router.stack(), (QStringList { "/", "/orders", "/orders/8" }));
    QCOMPARE(router.current().params.value(QStringLiteral("orderId")), QStringLiteral("8"));
    // An unknown location is refused whole: the call returns false and the page shown does not
    // move.
    QVERIFY(!router.push(QStringLiteral("/nowhere")));
    QCOMPARE(router.location(), QStringLiteral("/orders/8"));
    router.pop();
    QCOMPARE(router.location(), QStringLiteral("/orders"));
    // Go drops the whole stack, here "/" and "/orders", and leaves the new location alone. With
    // one entry left there is nothing to go back to.
    QVERIFY(router.go(QStringLiteral("/cart")));
    QCOMPARE(router.stack(), QStringList { "/cart" });
    QVERIFY(!router.canPop());
}

void TestB2BSession::onlyAChangeOfStatusMovesTheRouter()
{
    PortalFixture f;
    // The container's own router, which follows the session, unlike the routers above with a fixed
    // status. With no session decided yet it waits on /splash.
    const std::shared_ptr<PortalRouter> router = f.container->read(routerProvider);
    QCOMPARE(router->location(), QStringLiteral("/splash"));
    int moves = 0;
    const QObject row; // the connection ends with the row, whatever returns early
    connect(router.get(), &PortalRouter::locationChanged, &row, [&moves] { ++moves; });

    f.session()->setAuthenticated(account(kDemoEmail), { link("a", LinkStatus::active) });
    QCOMPARE(router->location(), QStringLiteral("/"));
    QVERIFY(router->push(QStringLiteral("/orders/7")));
    // The redirect to the home page and the push above have both moved the router; counting
    // restarts so that what follows is measured alone.
    moves = 0;
    // A second exchange or an account reload: the same status, no redirect.
    f.session()->setAuthenticated(account(kDemoEmail), { link("b", LinkStatus::active) });
    QCOMPARE(router->location(), QStringLiteral("/orders/7"));
    QCOMPARE(moves, 0);

    // Signing out replaces the whole stack, so /orders/7 cannot be reached again by going back.
    f.session()->signOut();
    QCOMPARE(router->stack(), QStringList { "/login" });
    QVERIFY(router->push(QStringLiteral("/register")));
    // A session without suppliers is still a signed-in one. The stack of /login and /register must
    // be dropped, not covered by the home page.
    f.session()->setAuthenticated(account(kDemoEmail), {});
    QCOMPARE(router->stack(), QStringList { "/" });
}

void TestB2BSession::selectedSupplierFollowsEachSession()
{
    PortalFixture f;
    // The pending link comes first on purpose: taking the first link would give "a", taking the
    // first active one gives "b".
    const QList<Membership> links { link("a", LinkStatus::pending), link("b", LinkStatus::active),
        link("c", LinkStatus::active) };
    QVERIFY(!f.container->read(selectedSupplierProvider));
    f.session()->setAuthenticated(account(kDemoEmail), links);
    QCOMPARE(f.container->read(selectedSupplierProvider)->supplierTenantId, QStringLiteral("b"));

    f.container->notifier(selectedSupplierProvider)->select(QStringLiteral("c"));
    QCOMPARE(f.container->read(selectedSupplierProvider)->supplierTenantId, QStringLiteral("c"));
    // A pending link cannot be chosen: the first active one stands in.
    f.container->notifier(selectedSupplierProvider)->select(QStringLiteral("a"));
    QCOMPARE(f.container->read(selectedSupplierProvider)->supplierTenantId, QStringLiteral("b"));
    f.container->notifier(selectedSupplierProvider)->select(QStringLiteral("c"));

    // The same account with the same links, yet a new session: the earlier choice of "c" is
    // forgotten and the default "b" returns.
    f.session()->setAuthenticated(account(kDemoEmail), links);
    QCOMPARE(f.container->read(selectedSupplierProvider)->supplierTenantId, QStringLiteral("b"));

    // With no active link there is nothing to fall back on, so the selection becomes empty rather
    // than a pending supplier.
    f.session()->setAuthenticated(account(kDemoEmail), { link("a", LinkStatus::pending) });
    QVERIFY(!f.container->read(selectedSupplierProvider));
}

void TestB2BSession::signInStoresTokensAndOpensTheSession()
{
    PortalFixture f;
    QList<bool> busy;
    // The listener is told of changes, not of the starting value, so one sign-in leaves exactly
    // true, then false.
    ProviderSubscription watching
        = f.container->listen(authControllerProvider, [&busy](bool next) { busy.append(next); });
    awaitTask(f.auth()->login(kDemoEmail, f.server.settings().demoPassword));
    QCOMPARE(busy, (QList<bool> { true, false }));
    const B2BSession session = f.container->read(b2bSessionProvider);
    QCOMPARE(session.status, B2BAuthStatus::authenticated);
    QCOMPARE(session.account->email, kDemoEmail);
    QCOMPARE(session.activeMemberships().size(), 2);
    const std::optional<QString> access = f.stored(TokenStorage::kAccessTokenKey);
    QVERIFY(access && f.server.book<standin::B2BPortalBook>().accountForAccessToken(*access));
    QVERIFY(f.stored(TokenStorage::kRefreshTokenKey));
}

void TestB2BSession::aFailedSignInWritesNothing()
{
    PortalFixture f;
    const std::optional<ApiException> error
        = portalErrorOf(f.auth()->login(kDemoEmail, QStringLiteral("faux-mot")));
    QVERIFY(error);
    QCOMPARE(error->message(), QStringLiteral("Identifiant ou mot de passe incorrect."));
    // The busy flag must come down on failure too, or the sign-in form would stay blocked.
    QCOMPARE(f.container->read(authControllerProvider), false);
    // A refused sign-in says nothing about the earlier session, so the status stays as it was,
    // unknown, and does not turn into unauthenticated.
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unknown);
    QVERIFY(!f.secureStore.containsKey(QString::fromLatin1(TokenStorage::kAccessTokenKey)));
    QVERIFY(!f.secureStore.containsKey(QString::fromLatin1(TokenStorage::kRefreshTokenKey)));
}

void TestB2BSession::aLostSignUpMakesOneAccount_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("askedAgain");
    // The trailing space matters: the kind of fault is appended to this text, giving for example
    // "POST /api/v1/b2b/accounts reset".
    const QString accounts = QStringLiteral("POST /api/v1/b2b/accounts ");
    const QString signIn = QStringLiteral("POST /api/v1/b2b/auth/login status=503");
    // Made, answer lost: signing in with the credentials says it is made.
    QTest::newRow("lost, read back") << QStringList { accounts + "reset" } << false;
    // Not made: the sign-in refuses the credentials, the user's retry makes it under the same key.
    QTest::newRow("5xx, asked again") << QStringList { accounts + "status=503" } << true;
    // Made, unread: the retry refused as existing reads it back.
    QTest::newRow("lost, unread, retry refused as existing")
        << QStringList { accounts + "reset", signIn, accounts + "status=409" } << true;
}

void TestB2BSession::aLostSignUpMakesOneAccount()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, askedAgain);
    PortalFixture f;
    const QString email = QStringLiteral("nouveau@client.example");
    // Two faults on the same path are met in the order added: in the last row the first account
    // request is reset and the second gets the 409.
    for (const QString& text : faults)
        f.server.faults().add(*standin::Fault::parse(text));
    // The first try must end in an error with no session open; the call after this block is then
    // the user's second try with the same credentials.
    if (askedAgain) {
        const std::optional<ApiException> error
            = portalErrorOf(f.auth()->registerAccount(email, QStringLiteral("secret-123")));
        QVERIFY(error);
        QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unknown);
    }
    awaitTask(f.auth()->registerAccount(email, QStringLiteral("secret-123")));
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::authenticated);
    QCOMPARE(f.container->read(b2bSessionProvider).account->email, email);
    const QList<standin::HttpRequest> sent
        = f.server.requestsTo(QStringLiteral("/api/v1/b2b/accounts"), "POST");
    // Read back by the sign-in, one request is enough; asked again, there are two, and the same
    // key on both lets the server see one registration.
    QCOMPARE(sent.size(), askedAgain ? 2 : 1);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
}

// The answer lost and the sign-in read-back failing, then the registration asked again with
// another password: the account is made once, with the first password, and the words say so
// plainly, where they said "vos modifications n'ont pas encore été envoyées" as if they would be.
void TestB2BSession::aSignUpRetriedWithAnotherPasswordSaysWhichIsSet()
{
    PortalFixture f;
    const QString email = QStringLiteral("nouveau@client.example");
    f.server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/v1/b2b/accounts reset")));
    f.server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/v1/b2b/auth/login status=503")));
    // The first try uses up both faults: the account is made but its answer is lost, and the
    // sign-in that would have confirmed it gets the 503.
    QVERIFY(portalErrorOf(f.auth()->registerAccount(email, QStringLiteral("secret-123"))));
    const std::optional<ApiException> error
        = portalErrorOf(f.auth()->registerAccount(email, QStringLiteral("autre-456")));
    QVERIFY(error);
    QCOMPARE(error->message(),
        QStringLiteral("Votre compte est créé avec le mot de passe saisi la première fois ; le mot de passe "
                       "changé depuis n'est pas enregistré. Connectez-vous avec le premier."));
    const QList<standin::HttpRequest> sent
        = f.server.requestsTo(QStringLiteral("/api/v1/b2b/accounts"), "POST");
    QCOMPARE(sent.size(), 2);
    // The second try sends the first one again, key and body alike. The new password stays out of
    // it, since a key already used must not come back with other content.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(sent.last().body, sent.first().body);
    awaitTask(f.auth()->login(email, QStringLiteral("secret-123")));
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::authenticated);
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestB2BSession::registerThenAFailingSignInRaisesTheSignIn()
{
    PortalFixture f;
    const QString email = QStringLiteral("nouveau@client.example");
    // The registration itself goes through; the 503 meets the sign-in that follows it. The fault
    // serves once, so the later sign-in succeeds.
    f.server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/v1/b2b/auth/login"),
        .kind = standin::FaultKind::status,
        .status = 503 });
    const std::optional<ApiException> error
        = portalErrorOf(f.auth()->registerAccount(email, QStringLiteral("secret-123")));
    QVERIFY(error);
    QCOMPARE(error->status(), 503);
    // The words say the account exists, not that the registration failed.
    QVERIFY2(error->message().startsWith(
                 QStringLiteral("Votre compte est créé, mais la connexion n'a pas abouti")),
        qPrintable(error->message()));
    QVERIFY(f.server.book<standin::B2BPortalBook>().findAccount(email));
    QCOMPARE(f.container->read(authControllerProvider), false);
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unknown);

    // The account exists: signing in again works.
    awaitTask(f.auth()->login(email, QStringLiteral("secret-123")));
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::authenticated);
}

void TestB2BSession::logoutWithTheServerDownStillSignsOut()
{
    PortalFixture f;
    awaitTask(f.auth()->login(kDemoEmail, f.server.settings().demoPassword));
    f.server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/v1/b2b/auth/logout"),
        .kind = standin::FaultKind::drop });
    awaitTask(f.auth()->logout());
    // One request and no retry: a server that does not answer must not hold back the sign-out,
    // which clears both tokens all the same.
    QCOMPARE(f.requestCount(QStringLiteral("/api/v1/b2b/auth/logout")), 1);
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unauthenticated);
    QVERIFY(!f.secureStore.containsKey(QString::fromLatin1(TokenStorage::kAccessTokenKey)));
    QVERIFY(!f.secureStore.containsKey(QString::fromLatin1(TokenStorage::kRefreshTokenKey)));
}

void TestB2BSession::theMainLogoutEndsThePortalSession()
{
    PortalFixture f;
    f.storeDemoAdminToken();
    // Called before the logout runs. The steps given to the logout below name no portal token, yet
    // both portal keys are expected to be gone after it.
    TokenStorage::endWithUserSession();
    // Shared between the hook and this test, so its cached token can still be examined once the
    // logout is over.
    auto exchange = std::make_shared<ErpExchangeTokenProvider>(
        f.server.baseUrl().toString(), f.preferences, f.secureStore);
    hostHooks().tokenProvider = exchange;
    awaitTask(exchange->exchange());
    QVERIFY(exchange->cachedToken());
    // The portal's own tokens, as a sign-in from its screen leaves them.
    awaitTask(f.auth()->login(kDemoEmail, f.server.settings().demoPassword));
    // Reading the provider builds the portal's client, so the logout meets a portal already in use
    // and not one still to be made.
    f.container->read(b2bClientProvider);

    LogoutFlow::Steps steps;
    // Ending the user scope is what resets the container's portal state; the same container is
    // read again below and must give a fresh session and router.
    steps.endUserState = [&f] { f.container->endUserScope(); };
    awaitTask(LogoutFlow::run(f.preferences, f.secureStore, std::move(steps)));
    QVERIFY(!f.secureStore.containsKey(QString::fromLatin1(TokenStorage::kAccessTokenKey)));
    QVERIFY(!f.secureStore.containsKey(QString::fromLatin1(TokenStorage::kRefreshTokenKey)));
    QVERIFY(!exchange->cachedToken());
    // The next user starts with no portal session and a router at its start.
    QCOMPARE(f.container->read(b2bSessionProvider).status, B2BAuthStatus::unknown);
    QCOMPARE(f.container->read(routerProvider)->location(), QStringLiteral("/splash"));
}

// Nothing here draws a widget, so a core application with its event loop is enough for the awaited
// requests.
QTEST_GUILESS_MAIN(TestB2BSession)
#include "test_b2b_session.moc"
