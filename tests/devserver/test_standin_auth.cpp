// Sign-in and the signed-in user's context, as the client sees them over HTTP.

#include "devserver/standin_client.h"

#include "standin/demo_data.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace zantiro::standin;
using zantiro::test::ClientReply;
using zantiro::test::RequestHeaders;
using zantiro::test::StandinClient;

namespace {

// Must differ from StandinSettings::defaultDemoPassword, or the sign-in row that expects the
// default to be refused would fail.
const QString kPassword = QStringLiteral("auth-test-secret");

// Going through QJsonDocument escapes quotes and backslashes, so any text can be used as a name or
// password.
QByteArray signInBody(const QString& username, const QString& password)
{
    return QJsonDocument(
        QJsonObject { { QStringLiteral("username"), username }, { QStringLiteral("password"), password } })
        .toJson(QJsonDocument::Compact);
}

// The page keys of the shell's 42 page types.
const QSet<QString>& knownPageKeys()
{
    // Compared with the menu in both directions by context(): a menu page missing from this set
    // fails as unknown, and a key listed here but absent from the administrator's menu fails the
    // comparison. A page added to or removed from the demo menu has to be changed here too.
    static const QSet<QString> keys {
        QStringLiteral("dashboard"),
        QStringLiteral("analytics"),
        QStringLiteral("articles"),
        QStringLiteral("familles"),
        QStringLiteral("purchases"),
        QStringLiteral("orders"),
        QStringLiteral("purchaseControl"),
        QStringLiteral("returnOrders"),
        QStringLiteral("supplier"),
        QStringLiteral("selling"),
        QStringLiteral("client"),
        QStringLiteral("debts"),
        QStringLiteral("debtsByClient"),
        QStringLiteral("depots"),
        QStringLiteral("inventory"),
        QStringLiteral("stockExits"),
        QStringLiteral("pos"),
        QStringLiteral("posSettings"),
        QStringLiteral("print"),
        QStringLiteral("labelsA4"),
        QStringLiteral("users"),
        QStringLiteral("helpNotes"),
        QStringLiteral("companyFiscalSettings"),
        QStringLiteral("companySettings"),
        QStringLiteral("negativeStock"),
        QStringLiteral("cashRegisters"),
        QStringLiteral("finance"),
        QStringLiteral("supplierPayments"),
        QStringLiteral("withholdingTaxTypes"),
        QStringLiteral("productBoms"),
        QStringLiteral("manufacturingOrders"),
        QStringLiteral("quotations"),
        QStringLiteral("b2bSpace"),
        QStringLiteral("b2bSupplierRequests"),
        QStringLiteral("b2bSupplierOrders"),
        QStringLiteral("realEstateProjects"),
        QStringLiteral("realEstateUnits"),
        QStringLiteral("realEstateContracts"),
        QStringLiteral("realEstateSite"),
        QStringLiteral("realEstateDashboard"),
        QStringLiteral("realEstateProspects"),
        QStringLiteral("employees"),
    };
    return keys;
}

// Walks the menu tree, checking each item's shape; returns the page keys met, repeats included.
QStringList collectPageKeys(const QJsonArray& items, QString* fault)
{
    // A list and not a set, so that context() can notice a page that appears twice. The fault text
    // is written on failure but never cleared, which lets the caller check it once after the whole
    // walk.
    QStringList keys;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        // Leaves need a children array as well, even if it is empty. A value that is not an object
        // turns into an empty object and is caught by the same test.
        if (!item.value(QStringLiteral("code")).isString() || !item.value(QStringLiteral("label")).isString()
            || !item.value(QStringLiteral("children")).isArray()) {
            *fault = QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact));
            return keys;
        }
        const QJsonValue pageKey = item.value(QStringLiteral("pageKey"));
        const QJsonArray children = item.value(QStringLiteral("children")).toArray();
        // A page has a string pageKey; a group must carry an explicit null and at least one child.
        // An absent pageKey reads as undefined, for which isNull() is false, so it is reported
        // with the same text as a group without children.
        if (pageKey.isString())
            keys << pageKey.toString();
        else if (!pageKey.isNull() || children.isEmpty())
            *fault
                = item.value(QStringLiteral("code")).toString() + QStringLiteral(": group without children");
        // Pages are descended into as well as groups, so a page nested under another page is also
        // counted.
        keys += collectPageKeys(children, fault);
    }
    return keys;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every row
// meets a fresh server with its own tokens and none can depend on what an earlier row did.
class StandinAuthTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void signIn_data();
    void signIn();
    void signInAnswer();
    void signedInTokenOpensContext();
    void context_data();
    void context();
    void contextRefusals_data();
    void contextRefusals();
    void demoPasswordFromEnvironment();

private:
    // Declared before the client, so that member destruction too would remove the client first.
    std::unique_ptr<StandinServer> m_server;
    std::unique_ptr<StandinClient> m_client;
};

void StandinAuthTest::init()
{
    // Settings are filled in by hand, not read from the environment, so a password variable set in
    // the developer's shell cannot change the results.
    StandinSettings settings;
    settings.demoPassword = kPassword;
    m_server = std::make_unique<StandinServer>(settings);
    // Listening has to succeed before baseUrl() is read below, because the URL contains the port.
    // When this check fails, Qt Test skips the test function.
    QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
    m_client = std::make_unique<StandinClient>(m_server->baseUrl());
}

void StandinAuthTest::cleanup()
{
    // The client goes first, so it never points at a server that is already gone.
    m_client.reset();
    m_server.reset();
}

void StandinAuthTest::signIn_data()
{
    QTest::addColumn<QByteArray>("tenant"); // empty: no header
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // Left empty in the rows that expect 200, where signIn() returns before comparing it.
    QTest::addColumn<QString>("code");

    QTest::newRow("admin") << QByteArray("demo") << signInBody(QStringLiteral("admin"), kPassword) << 200
                           << QString();
    QTest::newRow("cashier") << QByteArray("demo") << signInBody(QStringLiteral("caissier"), kPassword) << 200
                             << QString();
    // Blanks around the company name are tolerated, unlike the blank after the password further
    // down, which makes the sign-in fail.
    QTest::newRow("tenant with blanks")
        << QByteArray(" demo ") << signInBody(QStringLiteral("admin"), kPassword) << 200 << QString();
    // Company problems are answered with 400 and a code that tells a wrong name from a missing
    // header; wrong credentials get 401.
    QTest::newRow("unknown company") << QByteArray("shop01") << signInBody(QStringLiteral("admin"), kPassword)
                                     << 400 << QStringLiteral("TENANT_NOT_FOUND");
    QTest::newRow("no tenant header") << QByteArray() << signInBody(QStringLiteral("admin"), kPassword) << 400
                                      << QStringLiteral("TENANT_REQUIRED");
    QTest::newRow("wrong password") << QByteArray("demo")
                                    << signInBody(QStringLiteral("admin"), QStringLiteral("nope")) << 401
                                    << QStringLiteral("BAD_CREDENTIALS");
    // The password is the server's setting, not the printed default.
    QTest::newRow("default password while another is set")
        << QByteArray("demo")
        << signInBody(QStringLiteral("admin"), QString::fromLatin1(StandinSettings::defaultDemoPassword))
        << 401 << QStringLiteral("BAD_CREDENTIALS");
    QTest::newRow("password is not trimmed")
        << QByteArray("demo") << signInBody(QStringLiteral("admin"), kPassword + QLatin1Char(' ')) << 401
        << QStringLiteral("BAD_CREDENTIALS");
    QTest::newRow("super-administrator")
        << QByteArray("demo") << signInBody(QStringLiteral("root"), kPassword) << 200 << QString();
    QTest::newRow("purchasing clerk")
        << QByteArray("demo") << signInBody(QStringLiteral("achats"), kPassword) << 200 << QString();
    // Same status and code as a wrong password, so the answer does not tell whether the user name
    // exists.
    QTest::newRow("unknown user") << QByteArray("demo") << signInBody(QStringLiteral("inconnu"), kPassword)
                                  << 401 << QStringLiteral("BAD_CREDENTIALS");
    // User names are matched with their case: "admin" signs in, "ADMIN" does not.
    QTest::newRow("user name in capitals")
        << QByteArray("demo") << signInBody(QStringLiteral("ADMIN"), kPassword) << 401
        << QStringLiteral("BAD_CREDENTIALS");
    // Form-encoded text is refused as invalid input, with 400, and not treated as failed
    // credentials.
    QTest::newRow("body not json") << QByteArray("demo") << QByteArray("username=admin") << 400
                                   << QStringLiteral("VALIDATION_ERROR");
}

void StandinAuthTest::signIn()
{
    QFETCH(QByteArray, tenant);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, code);

    RequestHeaders headers { { "Content-Type", "application/json" }, { "Accept", "application/json" } };
    // An empty cell means leaving the header out altogether, which is the case TENANT_REQUIRED is
    // about.
    if (!tenant.isEmpty())
        headers.append({ "X-TenantID", tenant });
    const ClientReply reply = m_client->send("POST", QStringLiteral("/api/auth/signin"), body, headers);

    QCOMPARE(reply.status, status);
    const QJsonObject answer = reply.json();
    if (status == 200) {
        // The whole header value is compared, so even an added charset parameter would fail the
        // test.
        QCOMPARE(reply.header("Content-Type"), QByteArray("application/json"));
        QVERIFY(!answer.value(QStringLiteral("accessToken")).toString().isEmpty());
        return;
    }
    // Refusals use the problem media type and repeat the HTTP status in the body, so the two must
    // agree.
    QCOMPARE(reply.header("Content-Type"), QByteArray("application/problem+json"));
    QCOMPARE(answer.value(QStringLiteral("status")).toInt(), status);
    QCOMPARE(answer.value(QStringLiteral("code")).toString(), code);
    QVERIFY(!answer.value(QStringLiteral("detail")).toString().isEmpty());
    QVERIFY(!answer.contains(QStringLiteral("accessToken")));
}

void StandinAuthTest::signInAnswer()
{
    const ClientReply reply = m_client->send("POST", QStringLiteral("/api/auth/signin"),
        signInBody(QStringLiteral("caissier"), kPassword),
        { { "Content-Type", "application/json" }, { "X-TenantID", "demo" } });
    QCOMPARE(reply.status, 200);
    QJsonObject answer = reply.json();
    // take() removes the token, whose value cannot be known beforehand, so that everything left
    // can be compared as one object. A member added to the sign-in answer therefore fails this
    // test until it is listed below.
    const QString token = answer.take(QStringLiteral("accessToken")).toString();
    const QJsonObject expected {
        { QStringLiteral("tokenType"), QStringLiteral("Bearer") },
        { QStringLiteral("id"), 2 },
        { QStringLiteral("username"), QStringLiteral("caissier") },
        { QStringLiteral("email"), QStringLiteral("caissier@boutique-demo.example") },
        { QStringLiteral("roles"), QJsonArray { QStringLiteral("ROLE_CASHIER") } },
        { QStringLiteral("companyId"), 1 },
        { QStringLiteral("companyName"), demo::companyName.toString() },
        { QStringLiteral("sectorType"), QStringLiteral("RETAIL") },
    };
    QCOMPARE(answer, expected);

    // Asking the server what the token stands for shows that it is bound to both the company and
    // the user, which the HTTP answer alone cannot show.
    const std::optional<Session> session = m_server->sessionForToken(token);
    QVERIFY(session);
    QCOMPARE(session->tenant, QStringLiteral("demo"));
    QCOMPARE(session->username, QStringLiteral("caissier"));
}

// Covers the full path with a token obtained over HTTP; context() takes its token straight from
// the server and would not notice a sign-in that hands out unusable ones.
void StandinAuthTest::signedInTokenOpensContext()
{
    const ClientReply signIn = m_client->send("POST", QStringLiteral("/api/auth/signin"),
        signInBody(QStringLiteral("admin"), kPassword),
        { { "Content-Type", "application/json" }, { "X-TenantID", "demo" } });
    const QByteArray token = signIn.json().value(QStringLiteral("accessToken")).toString().toUtf8();
    const ClientReply context = m_client->get(QStringLiteral("/api/me/context"),
        { { "Authorization", "Bearer " + token }, { "X-TenantID", "demo" } });
    QCOMPARE(context.status, 200);
    QVERIFY(!context.json().value(QStringLiteral("menu")).toArray().isEmpty());
}

void StandinAuthTest::context_data()
{
    QTest::addColumn<QString>("username");
    // For a user with a list, the menu must hold exactly these pages, no more and no fewer. The
    // two permission columns are only samples, so other permissions may be present without
    // failing.
    QTest::addColumn<QStringList>("pageKeys"); // empty: every page
    QTest::addColumn<QStringList>("granted");
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("administrator sees everything")
        << QStringLiteral("admin") << QStringList()
        << QStringList { QStringLiteral("PRODUCT_VIEW"), QStringLiteral("USER_VIEW"),
               QStringLiteral("USER_DELETE"), QStringLiteral("POS_SESSION_MANAGE"),
               QStringLiteral("COMPANY_SETTINGS_VIEW"), QStringLiteral("EMPLOYEE_VIEW"),
               QStringLiteral("SUPPLIER_PAYMENT_VIEW"), QStringLiteral("INVENTORY_MANAGE"),
               QStringLiteral("SALE_CREATE") }
        << QStringList();
    QTest::newRow("cashier sees little")
        << QStringLiteral("caissier")
        << QStringList { QStringLiteral("dashboard"), QStringLiteral("pos"), QStringLiteral("selling"),
               QStringLiteral("client"), QStringLiteral("articles"), QStringLiteral("helpNotes") }
        << QStringList { QStringLiteral("SALE_CREATE"), QStringLiteral("PRODUCT_VIEW"),
               QStringLiteral("POS_SESSION_USE") }
        << QStringList { QStringLiteral("USER_VIEW"), QStringLiteral("SALE_CANCEL"),
               QStringLiteral("MARGIN_VIEW"), QStringLiteral("COMPANY_SETTINGS_MANAGE"),
               QStringLiteral("POS_SESSION_MANAGE") };
}

void StandinAuthTest::context()
{
    QFETCH(QString, username);
    QFETCH(QStringList, pageKeys);
    QFETCH(QStringList, granted);
    QFETCH(QStringList, refused);

    // Issuing the token directly keeps this test independent of the sign-in route and its
    // password.
    const QByteArray token = m_server->issueToken(QStringLiteral("demo"), username).toUtf8();
    const ClientReply reply = m_client->get(QStringLiteral("/api/me/context"),
        { { "Authorization", "Bearer " + token }, { "X-TenantID", "demo" } });
    QCOMPARE(reply.status, 200);
    const QJsonObject context = reply.json();
    QVERIFY(context.value(QStringLiteral("modules")).isArray());

    QString fault;
    const QStringList keys = collectPageKeys(context.value(QStringLiteral("menu")).toArray(), &fault);
    // Checked before the keys are used, because the walk can stop early on a malformed item and
    // return an incomplete list.
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QSet<QString> shown(keys.cbegin(), keys.cend());
    // The set swallows repeats: keys pos, selling, pos give a list of 3 but a set of 2, and the
    // sizes differ.
    QCOMPARE(shown.size(), keys.size()); // each page once
    // Subtracting from a copy leaves exactly the unexpected keys, so the failure message can name
    // them; the set comparison further down would not say as clearly which page is new.
    QSet<QString> unknown = shown;
    unknown.subtract(knownPageKeys());
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringList(unknown.cbegin(), unknown.cend()).join(u',')));
    const QSet<QString> expected
        = pageKeys.isEmpty() ? knownPageKeys() : QSet<QString>(pageKeys.cbegin(), pageKeys.cend());
    QCOMPARE(shown, expected);

    QStringList permissions;
    for (const QJsonValue& code : context.value(QStringLiteral("permissions")).toArray())
        permissions << code.toString();
    // The permission code itself is the failure message, so a failing run shows which one is
    // missing or too many.
    for (const QString& code : granted)
        QVERIFY2(permissions.contains(code), qPrintable(code));
    for (const QString& code : refused)
        QVERIFY2(!permissions.contains(code), qPrintable(code));
}

void StandinAuthTest::contextRefusals_data()
{
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<QByteArray>("tenant");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("authError");

    QTest::newRow("no token") << false << QByteArray("demo") << 401 << QByteArray();
    // The token is valid but belongs to "demo", hence 403 with a reason in the header instead of
    // the 401 for a missing token.
    QTest::newRow("token of another company")
        << true << QByteArray("shop01") << 403 << QByteArray("TENANT_MISMATCH");
}

void StandinAuthTest::contextRefusals()
{
    QFETCH(bool, withToken);
    QFETCH(QByteArray, tenant);
    QFETCH(int, status);
    QFETCH(QByteArray, authError);

    RequestHeaders headers { { "X-TenantID", tenant } };
    if (withToken)
        headers.append({ "Authorization",
            "Bearer " + m_server->issueToken(QStringLiteral("demo"), QStringLiteral("admin")).toUtf8() });
    const ClientReply reply = m_client->get(QStringLiteral("/api/me/context"), headers);
    QCOMPARE(reply.status, status);
    // The client gives an empty value for an absent header, so the row without a token also checks
    // that no reason is sent.
    QCOMPARE(reply.header("x-auth-error"), authError);
    QCOMPARE(reply.header("Content-Type"), QByteArray("application/problem+json"));
}

void StandinAuthTest::demoPasswordFromEnvironment()
{
    const QByteArray name(StandinSettings::demoPasswordVariable);
    // The variable may be set in the shell that runs the tests, and the default can be seen only
    // without it.
    qunsetenv(name);
    QCOMPARE(StandinSettings::fromEnvironment().demoPassword,
        QString::fromLatin1(StandinSettings::defaultDemoPassword));
    qputenv(name, "from-env");
    QCOMPARE(StandinSettings::fromEnvironment().demoPassword, QStringLiteral("from-env"));
    // The environment belongs to the whole process, so a value left here would reach any later
    // reader of the settings.
    qunsetenv(name);
}

QTEST_GUILESS_MAIN(StandinAuthTest)
#include "test_standin_auth.moc"
