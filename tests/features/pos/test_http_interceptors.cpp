#include "support/http_fixture.h"

#include "features/pos/data/pos_device_guard_interceptor.h"
#include "features/pos/data/pos_device_headers_interceptor.h"
#include "features/pos/public/pos_device_interceptors.h"

#include <QDebug>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

namespace {

const QString kDevice = PosDeviceHeadersInterceptor::kDeviceUuidKey;
const QString kStore = PosDeviceHeadersInterceptor::kStoreIdKey;

// Till keys cannot be read; the rest works.
class TillUnreadablePreferences final : public InMemoryPreferences {
public:
    std::optional<PreferenceValue> value(const QString& key) const override
    {
        if (key.startsWith(QLatin1StringView("pos.")))
            throw PreferencesError("disk gone");
        return InMemoryPreferences::value(key);
    }
};

QString header(const standin::HttpRequest& request, QByteArrayView name)
{
    return request.hasHeader(name) ? QString::fromUtf8(request.header(name)) : QStringLiteral("<none>");
}

} // namespace

class TestHttpInterceptors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The client as the app makes it, with the till's interceptors.
        m_f = std::make_unique<HttpFixture>(
            std::chrono::milliseconds(10'000), nullptr, posDeviceInterceptors);
        m_f->server.answerWith("GET", QStringLiteral("/api/products"), Answer::json(200, QJsonObject()));
    }
    void cleanup() { m_f.reset(); }

    void credentialAndTillHeaders_data();
    void credentialAndTillHeaders();
    void guard_data();
    void guard();
    void guardReadsTheDecodedPath_data();
    void guardReadsTheDecodedPath();
    void unreadableTillKeys();
    void credentialsStayWithTheBaseOrigin();
    void redirectToAnotherOriginDropsCredentials();
    void logsNeverShowSecrets();
    void overlappingActionsGetTheirOwnHttpTime();
    void httpErrorLines();
    void eachFailedRequestHasItsOwnUuid();

private:
    std::unique_ptr<HttpFixture> m_f;
};

void TestHttpInterceptors::credentialAndTillHeaders_data()
{
    QTest::addColumn<QVariant>("token"); // invalid: none stored
    QTest::addColumn<QVariant>("tenant");
    QTest::addColumn<QByteArray>("callerTenant");
    QTest::addColumn<QVariant>("device");
    QTest::addColumn<QVariant>("store");
    QTest::addColumn<QString>("authorization");
    QTest::addColumn<QString>("tenantHeader");
    QTest::addColumn<QString>("deviceHeader");
    QTest::addColumn<QString>("storeHeader");

    const QVariant none;
    QTest::newRow("nothing stored") << none << none << QByteArray() << none << none << "<none>"
                                    << "<none>"
                                    << "<none>"
                                    << "<none>";
    QTest::newRow("token trimmed") << QVariant(" tok-1\t") << QVariant("acme") << QByteArray() << none << none
                                   << "Bearer tok-1"
                                   << "acme"
                                   << "<none>"
                                   << "<none>";
    QTest::newRow("empty token") << QVariant("") << none << QByteArray() << none << none << "<none>"
                                 << "<none>"
                                 << "<none>"
                                 << "<none>";
    QTest::newRow("blank token, blank tenant")
        << QVariant("   ") << QVariant("  ") << QByteArray() << none << none << "<none>"
        << "<none>"
        << "<none>"
        << "<none>";
    QTest::newRow("tenant trimmed") << none << QVariant(" acme ") << QByteArray() << none << none << "<none>"
                                    << "acme"
                                    << "<none>"
                                    << "<none>";
    QTest::newRow("caller's tenant kept")
        << QVariant("tok") << QVariant("acme") << QByteArray("globex") << none << none << "Bearer tok"
        << "globex"
        << "<none>"
        << "<none>";
    QTest::newRow("till keys") << none << none << QByteArray() << QVariant("dev-1") << QVariant(qint64(7))
                               << "<none>"
                               << "<none>"
                               << "dev-1"
                               << "7";
    QTest::newRow("store 0") << none << none << QByteArray() << QVariant("dev") << QVariant(qint64(0))
                             << "<none>"
                             << "<none>"
                             << "dev"
                             << "0";
    QTest::newRow("negative store, blank device")
        << none << none << QByteArray() << QVariant(" ") << QVariant(qint64(-3)) << "<none>"
        << "<none>"
        << "<none>"
        << "-3";
}

void TestHttpInterceptors::credentialAndTillHeaders()
{
    QFETCH(QVariant, token);
    QFETCH(QVariant, tenant);
    QFETCH(QByteArray, callerTenant);
    QFETCH(QVariant, device);
    QFETCH(QVariant, store);

    if (token.isValid())
        m_f->storeToken(token.toString());
    if (tenant.isValid())
        m_f->preferences.setString(SessionService::kTenantId, tenant.toString());
    if (device.isValid())
        m_f->preferences.setString(kDevice, device.toString());
    if (store.isValid())
        m_f->preferences.setInt(kStore, store.toLongLong());
    HttpOptions options;
    if (!callerTenant.isEmpty())
        options.headers.set("x-tenantid", callerTenant);

    awaitTask(m_f->client->getJson(QStringLiteral("/api/products"), {}, options));
    const standin::HttpRequest sent = m_f->server.lastRequest();
    QTEST(header(sent, "Authorization"), "authorization");
    QTEST(header(sent, "X-TenantID"), "tenantHeader");
    QTEST(header(sent, "X-Device-Uuid"), "deviceHeader");
    QTEST(header(sent, "X-Store-Id"), "storeHeader");
    QCOMPARE(sent.headerValues("X-TenantID").size(), sent.hasHeader("X-TenantID") ? 1 : 0);
}

void TestHttpInterceptors::guard_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QVariant>("store");
    QTest::addColumn<QString>("code"); // empty: the request is sent

    const QVariant none;
    QTest::newRow("cash, no store") << "/pos/api/me/cash"
                                    << "dev" << none << PosDeviceGuardInterceptor::kStoreMissing;
    QTest::newRow("cash, nothing") << "/pos/api/me/cash"
                                   << "" << none << PosDeviceGuardInterceptor::kContextMissing;
    QTest::newRow("cart, no device") << "/api/shopping-cart"
                                     << " " << QVariant(qint64(4))
                                     << PosDeviceGuardInterceptor::kContextMissing;
    QTest::newRow("my cart, store 0")
        << "/pos/api/me/shopping-cart/items"
        << "dev" << QVariant(qint64(0)) << PosDeviceGuardInterceptor::kStoreMissing;
    QTest::newRow("cash, paired") << "/pos/api/me/cash"
                                  << "dev" << QVariant(qint64(3)) << "";
    QTest::newRow("cash registers, nothing") << "/pos/api/cash-registers"
                                             << "" << none << "";
    QTest::newRow("pairing, store 0") << "/pos/api/cash-registers/12/pair"
                                      << "" << QVariant(qint64(0)) << "";
    QTest::newRow("unguarded") << "/api/products"
                               << "" << none << "";
}

void TestHttpInterceptors::guard()
{
    QFETCH(QString, path);
    QFETCH(QString, device);
    QFETCH(QVariant, store);
    QFETCH(QString, code);

    m_f->server.answerWith("GET", path, Answer::json(200, QJsonObject()));
    if (!device.isEmpty())
        m_f->preferences.setString(kDevice, device);
    if (store.isValid())
        m_f->preferences.setInt(kStore, store.toLongLong());

    const std::optional<ApiError> error
        = apiErrorOf(m_f->client->getJson(path, { { QStringLiteral("page"), 1 } }));
    if (code.isEmpty()) {
        QVERIFY2(!error, qPrintable(error ? error->toString() : QString()));
        QCOMPARE(m_f->server.requestsTo(path).size(), 1);
        return;
    }
    QVERIFY(error);
    QCOMPARE(m_f->server.requests().size(), 0);
    QCOMPARE(error->status(), std::optional<int>(400));
    QCOMPARE(error->code(), std::optional<QString>(code));
    QCOMPARE(error->detail(), std::optional<QString>(PosDeviceGuardInterceptor::detailFor(code)));
    QCOMPARE(error->path(), std::optional<QString>(QStringLiteral("/parameters") + path));
    QVERIFY(!error->type() && !error->title());
    QCOMPARE(error->toUserMessage(), PosDeviceGuardInterceptor::detailFor(code));

    // Logged by the performance interceptor without ever reaching its request phase.
    const QStringList lines = m_f->performance.queuedLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(
                 QStringLiteral(" requestId=unknown path=%1 httpMs=0 status=ERROR errorType=badResponse")
                     .arg(path)),
        qPrintable(lines.first()));
}

// A guarded path spelt with escapes is the same path: refused all the same. One named only in the
// query is not the path: sent.
void TestHttpInterceptors::guardReadsTheDecodedPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("code"); // empty: the request is sent
    QTest::newRow("cash, escaped") << "/pos/api/me/%63ash" << PosDeviceGuardInterceptor::kStoreMissing;
    QTest::newRow("cart, escaped") << "/api/shopping%2Dcart" << PosDeviceGuardInterceptor::kStoreMissing;
    QTest::newRow("cart in the query") << "/api/products?from=/api/shopping-cart"
                                       << "";
}

void TestHttpInterceptors::guardReadsTheDecodedPath()
{
    QFETCH(QString, path);
    QFETCH(QString, code);
    m_f->server.answerWith("GET", QStringLiteral("/api/products"), Answer::json(200, QJsonObject()));
    m_f->preferences.setString(kDevice, QStringLiteral("dev"));

    const std::optional<ApiError> error = apiErrorOf(m_f->client->getJson(path));
    if (code.isEmpty()) {
        QVERIFY2(!error, qPrintable(error ? error->toString() : QString()));
        QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/products")).size(), 1);
        return;
    }
    QVERIFY(error);
    QCOMPARE(m_f->server.requests().size(), 0);
    QCOMPARE(error->code(), std::optional<QString>(code));
}

void TestHttpInterceptors::unreadableTillKeys()
{
    auto preferences = std::make_unique<TillUnreadablePreferences>();
    DioClient client({ .preferences = *preferences,
        .secureStore = m_f->secureStore,
        .performance = m_f->performance,
        .baseUrl = m_f->server.baseUrl().toString(),
        .interceptors = posDeviceInterceptors(*preferences) });

    const std::optional<ApiError> error = apiErrorOf(client.getJson(QStringLiteral("/pos/api/me/cash")));
    QVERIFY(error);
    QCOMPARE(error->code(), std::optional<QString>(PosDeviceGuardInterceptor::kReadError));
    QCOMPARE(error->detail(),
        std::optional<QString>(
            QStringLiteral("Impossible de lire la configuration POS locale. Redémarrez l’application ou "
                           "réappairez la caisse.")));
    QVERIFY(m_f->performance.queuedLines().constLast().endsWith(QLatin1StringView("errorType=unknown")));

    // The header interceptor shrugs it off: the request goes without till headers.
    awaitTask(client.getJson(QStringLiteral("/api/products")));
    QVERIFY(!m_f->server.lastRequest().hasHeader("X-Device-Uuid"));
    QCOMPARE(m_f->server.requests().size(), 1);
}

void TestHttpInterceptors::credentialsStayWithTheBaseOrigin()
{
    standin::StandinServer foreign;
    QVERIFY(foreign.listen());
    foreign.answerWith(
        "GET", QStringLiteral("/installer.exe"), Answer::raw(200, "MZ", "application/octet-stream"));
    m_f->storeToken(QStringLiteral("secret-token"));
    m_f->preferences.setString(SessionService::kTenantId, QStringLiteral("acme"));
    m_f->preferences.setString(kDevice, QStringLiteral("dev"));
    m_f->preferences.setInt(kStore, 2);

    awaitTask(m_f->client->getBytes(
        foreign.url(QStringLiteral("/installer.exe")).toString(), QStringLiteral("*/*")));
    const standin::HttpRequest atForeign = foreign.lastRequest();
    for (QByteArrayView name : kCredentialHeaders)
        QVERIFY2(!atForeign.hasHeader(name), name.data());

    // The base URL written out in full is still home.
    awaitTask(m_f->client->getJson(m_f->url(QStringLiteral("/api/products"))));
    const standin::HttpRequest atHome = m_f->server.lastRequest();
    for (QByteArrayView name : kCredentialHeaders)
        QVERIFY2(atHome.hasHeader(name), name.data());
}

void TestHttpInterceptors::redirectToAnotherOriginDropsCredentials()
{
    standin::StandinServer foreign;
    QVERIFY(foreign.listen());
    foreign.answerWith("GET", QStringLiteral("/blob/1"), Answer::raw(200, "IMG", "image/png"));
    m_f->server.answerWith("GET", QStringLiteral("/api/attachments/1/download"),
        Answer::empty(302).withHeader("Location", foreign.url(QStringLiteral("/blob/1")).toEncoded()));
    m_f->storeToken(QStringLiteral("secret-token"));
    m_f->preferences.setString(SessionService::kTenantId, QStringLiteral("acme"));

    const QByteArray bytes = awaitTask(
        m_f->client->getBytes(QStringLiteral("/api/attachments/1/download"), QStringLiteral("image/*")));
    QCOMPARE(bytes, QByteArray("IMG"));
    QVERIFY(m_f->server.lastRequest().hasHeader("Authorization"));
    QCOMPARE(foreign.requests().size(), 1);
    QVERIFY(!foreign.lastRequest().hasHeader("Authorization"));
    QVERIFY(!foreign.lastRequest().hasHeader("X-TenantID"));
    QCOMPARE(foreign.lastRequest().header("Accept"), QByteArray("image/*"));
}

void TestHttpInterceptors::logsNeverShowSecrets()
{
    m_f->storeToken(QStringLiteral("tok-SECRET"));
    m_f->server.answerWith("POST", QStringLiteral("/api/auth/signin"), Answer::problem(500, "Boom", "down"));
    const QJsonObject body { { "username", "ana" }, { "password", "pw-SECRET" } };
    try {
        awaitTask(m_f->client->dio().post(QStringLiteral("/api/auth/signin"), body,
            { { QStringLiteral("access_token"), QStringLiteral("q-SECRET") } }));
        QFAIL("the request should fail");
    } catch (const TransportError& error) {
        QString printed;
        QDebug(&printed) << error.requestOptions();
        const QString texts
            = printed + QString::fromUtf8(error.what()) + m_f->performance.queuedLines().join(u'\n');
        QVERIFY2(!texts.contains(QLatin1StringView("SECRET")), qPrintable(texts));
        QVERIFY2(printed.contains(QLatin1StringView("POST ")), qPrintable(printed));
        QVERIFY(printed.contains(QLatin1StringView("/api/auth/signin?access_token=***")));
    }
    const QString path = redactedPath(QStringLiteral("https://user:pw-SECRET@host/x?token=t-SECRET&page=2"));
    QCOMPARE(path, QStringLiteral("https://***@host/x?token=***&page=2"));
}

void TestHttpInterceptors::overlappingActionsGetTheirOwnHttpTime()
{
    qint64 nowMs = 1'000;
    DioClient client({ .preferences = m_f->preferences,
        .secureStore = m_f->secureStore,
        .performance = m_f->performance,
        .baseUrl = m_f->server.baseUrl().toString(),
        .nowMs = [&nowMs] { return nowMs; } });
    m_f->server.holdAnswers("GET", QStringLiteral("/api/products/search"));

    const auto tracked = [&](const QString& name) {
        return m_f->performance.trackAction<qint64>(
            name, [&client](PerfAction action) -> QCoro::Task<qint64> {
                HttpOptions options;
                options.perfAction = action;
                co_await client.getJson(QStringLiteral("/api/products/search"), {}, options);
                co_return action->httpMs;
            });
    };
    QCoro::Task<qint64> first = tracked(QStringLiteral("search_product"));
    nowMs = 1'100;
    QCoro::Task<qint64> second = tracked(QStringLiteral("add_to_cart"));
    QTRY_COMPARE(m_f->server.heldCount(), 2);
    nowMs = 1'500;
    m_f->server.releaseHeld(Answer::json(200, QJsonObject()));

    QCOMPARE(awaitTask(std::move(first)), qint64(500));
    QCOMPARE(awaitTask(std::move(second)), qint64(400));
    // Outside any action the time goes nowhere, and successes are never logged.
    m_f->server.answerWith("GET", QStringLiteral("/api/products/search"), Answer::json(200, QJsonObject()));
    awaitTask(client.getJson(QStringLiteral("/api/products/search")));
    QCOMPARE(m_f->performance.queuedLines().join(u'\n'), QString());
}

void TestHttpInterceptors::httpErrorLines()
{
    int next = 0;
    DioClient client({ .preferences = m_f->preferences,
        .secureStore = m_f->secureStore,
        .performance = m_f->performance,
        .baseUrl = m_f->server.baseUrl().toString(),
        .uuidGenerator = [&next] { return QStringLiteral("req-%1").arg(++next); } });
    m_f->server.answerWith(
        "GET", QStringLiteral("/api/nothing"), Answer::problem(404, "Not Found", "absent"));

    const QString fullUrl = m_f->url(QStringLiteral("/api/nothing"));
    QVERIFY(apiErrorOf(client.getJson(fullUrl)));
    const std::optional<QString> actionId = awaitTask(m_f->performance.trackAction<std::optional<QString>>(
        QStringLiteral("validate_sale"), [&client](PerfAction action) -> QCoro::Task<std::optional<QString>> {
            HttpOptions options;
            options.perfAction = action;
            try {
                co_await client.getJson(QStringLiteral("/api/nothing"), {}, options);
            } catch (const ApiError&) {
            }
            co_return action->actionId;
        }));

    const QStringList lines = m_f->performance.queuedLines();
    QCOMPARE(lines.size(), 2);
    // The caller's path as given: a full URL stays one.
    QVERIFY2(lines[0].contains(QStringLiteral(" requestId=req-1 path=%1 httpMs=").arg(fullUrl)),
        qPrintable(lines[0]));
    QVERIFY(!lines[0].contains(QLatin1StringView("actionId=")));
    QVERIFY(lines[0].endsWith(QLatin1StringView(" status=ERROR errorType=badResponse")));
    QVERIFY2(
        lines[1].contains(QStringLiteral(" actionId=%1 requestId=req-2 path=/api/nothing ").arg(*actionId)),
        qPrintable(lines[1]));
}

// Without a generator given, the request id is a random version-4 UUID, one of its own a request.
void TestHttpInterceptors::eachFailedRequestHasItsOwnUuid()
{
    m_f->server.answerWith(
        "GET", QStringLiteral("/api/nothing"), Answer::problem(404, "Not Found", "absent"));
    QVERIFY(apiErrorOf(m_f->client->getJson(QStringLiteral("/api/nothing"))));
    QVERIFY(apiErrorOf(m_f->client->getJson(QStringLiteral("/api/nothing"))));
    const QStringList lines = m_f->performance.queuedLines();
    QCOMPARE(lines.size(), 2);
    QStringList ids;
    for (const QString& line : lines) {
        const QRegularExpressionMatch id
            = QRegularExpression(QStringLiteral(" requestId=([0-9a-f-]+) ")).match(line);
        QVERIFY2(id.hasMatch(), qPrintable(line));
        const QUuid uuid(id.captured(1));
        QVERIFY2(!uuid.isNull(), qPrintable(line));
        QCOMPARE(uuid.version(), QUuid::Random);
        QCOMPARE(uuid.variant(), QUuid::DCE);
        QCOMPARE(uuid.toString(QUuid::WithoutBraces), id.captured(1));
        ids << id.captured(1);
    }
    QVERIFY(ids[0] != ids[1]);
}

QTEST_GUILESS_MAIN(TestHttpInterceptors)
#include "test_http_interceptors.moc"
