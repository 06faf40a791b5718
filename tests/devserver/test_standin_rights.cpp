// Actions that cancel, delete, pay or validate, whatever they are called on screen, take the
// right their page names: a user holding every other right is refused with 403 before the route
// runs, and the administrator is not.

#include "devserver/standin_client.h"

#include "standin/standin_server.h"
#include "standin/store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro::standin;
using zantiro::test::ClientReply;
using zantiro::test::RequestHeaders;
using zantiro::test::StandinClient;

namespace {

// signIn sends this for every account, so both the server's demoPassword and the user added in the
// test are set to it.
const QString kPassword = QStringLiteral("rights-test-secret");

QByteArray jsonBody(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Qt Test runs init and cleanup around each data row, so each row has its own server. The
// permitted request may really cancel, delete or pay something, and no later row sees the result.
class StandinRightsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        StandinSettings settings;
        settings.demoPassword = kPassword;
        m_server = std::make_unique<StandinServer>(settings);
        // The server has to be listening before its base URL is read for the client.
        QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
        m_client = std::make_unique<StandinClient>(m_server->baseUrl());
    }
    void cleanup()
    {
        // The client goes before the server it talks to.
        m_client.reset();
        m_server.reset();
    }

    // Each row gives a request and the one right whose absence must refuse it. The row's name
    // describes the action and appears in the test output; the test body uses only the other three
    // values.
    void actionTakesItsRight_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("right");
        const auto row = [](const char* action, const char* method, const char* path, const char* right) {
            QTest::newRow(action) << QByteArray(method) << QString::fromLatin1(path)
                                  << QString::fromLatin1(right);
        };
        // Sales: "Supprimer", "Annuler le document", the till's "Annuler", and "Corriger".
        row("cancel a sale", "PATCH", "/api/sales/1/cancel", "SALE_CANCEL");
        // A correction takes the same right as a cancellation, so revoking SALE_CANCEL must close
        // both routes.
        row("correct a validated sale", "POST", "/api/sales/1/correction", "SALE_CANCEL");
        // Purchases.
        row("confirm a purchase order", "POST", "/api/orders/1/confirm", "PURCHASE_VALIDATE");
        row("cancel a receipt order", "POST", "/api/receipt-orders/1/cancel", "PURCHASE_CANCEL");
        row("correct a validated receipt order", "POST", "/api/receipt-orders/1/correct",
            "PURCHASE_RECEIPT_CORRECT_VALIDATED");
        // The super-administrator's alone: the administrator is refused, root is not.
        row("correct a validated receipt's prices", "POST", "/api/receipt-orders/1/correct-prices", "ROOT");
        row("regularise an old receipt", "POST",
            "/api/admin/finance/historical-regularization/receipt-order/1", "ROOT");
        row("validate a return", "POST", "/api/return-orders/1/validate", "PURCHASE_VALIDATE");
        row("cancel a return", "POST", "/api/return-orders/1/cancel", "PURCHASE_CANCEL");
        // Supplier payments and their instruments ("annuler le règlement").
        row("make a supplier payment", "POST", "/api/supplier-payments", "SUPPLIER_PAYMENT_CREATE");
        row("validate a supplier payment", "POST", "/api/supplier-payments/1/validate",
            "SUPPLIER_PAYMENT_CREATE");
        row("cancel a supplier payment", "POST", "/api/supplier-payments/1/cancel",
            "SUPPLIER_PAYMENT_CANCEL");
        row("cancel a payment instrument", "POST", "/api/supplier-payments/reminders/1/cancel",
            "SUPPLIER_PAYMENT_CANCEL");
        row("mark an instrument cleared", "POST", "/api/supplier-payments/reminders/1/mark-cleared",
            "SUPPLIER_PAYMENT_CREATE");
        // Creating, changing and deleting a withholding tax type all take PURCHASE_CREATE, not one
        // of the supplier payment rights used by the rows above.
        row("create a withholding tax type", "POST", "/api/purchase/withholding-tax-types",
            "PURCHASE_CREATE");
        row("change a withholding tax type", "PUT", "/api/purchase/withholding-tax-types/1",
            "PURCHASE_CREATE");
        row("delete a withholding tax type", "DELETE", "/api/purchase/withholding-tax-types/1",
            "PURCHASE_CREATE");
        // Stock.
        row("validate a stock exit", "POST", "/api/stock-exit-orders/1/post", "STOCK_ADJUST");
        row("cancel a stock exit", "POST", "/api/stock-exit-orders/1/cancel", "STOCK_ADJUST");
        row("validate a stock count", "POST", "/api/inventory/1/validate", "INVENTORY_MANAGE");
        row("cancel a stock count", "POST", "/api/inventory/1/cancel", "INVENTORY_MANAGE");
        // Finance.
        row("record an expense", "POST", "/api/company-expenses", "EXPENSE_CREATE");
        row("record a cash count", "POST", "/api/cash-counts", "CASH_COUNT_MANAGE");
        row("add a partner", "POST", "/api/company-partners", "PARTNER_FINANCE_MANAGE");
        row("record a contribution or a capital refund", "POST", "/api/partner-capital-contributions",
            "PARTNER_FINANCE_MANAGE");
        row("distribute profits", "POST", "/api/profit-distributions", "PROFIT_DISTRIBUTION_MANAGE");
        row("pay a partner's profit", "POST", "/api/partner-profit-actions/pay",
            "PROFIT_DISTRIBUTION_MANAGE");
        row("reinvest a partner's profit", "POST", "/api/partner-profit-actions/reinvest",
            "PROFIT_DISTRIBUTION_MANAGE");
        // Payroll.
        row("delete an employee", "DELETE", "/api/employees/1", "EMPLOYEE_MANAGE");
        row("record an advance", "POST", "/api/employees/1/advances", "PAYROLL_MANAGE");
        row("mark a payroll run paid", "POST", "/api/payroll-runs/1/pay", "PAYROLL_MANAGE");
        row("generate payroll runs", "POST", "/api/payroll-runs/generate", "PAYROLL_MANAGE");
        row("create a contract", "POST", "/api/contracts", "PAYROLL_MANAGE");
        row("terminate a contract", "POST", "/api/contracts/1/terminate", "PAYROLL_MANAGE");
        // Users: blocking one, reactivating it, changing its rights.
        row("block or reactivate a user", "PATCH", "/api/users/2/status", "USER_ACCESS_MANAGE");
        row("change a user's rights", "PUT", "/api/users/2/access-profile", "USER_ACCESS_MANAGE");
        row("reset a user's rights", "POST", "/api/users/2/access-profile/reset", "USER_ACCESS_MANAGE");
    }

    void actionTakesItsRight()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, right);
        // In the table ROOT marks a route no administrator may use; it is not a right to revoke.
        // It changes three things below: nothing is revoked, the refusal's detail is not checked,
        // and root rather than admin makes the permitted request.
        const bool rootOnly = right == u"ROOT";
        // An administrator with that one right taken away, or the administrator where root alone may.
        User lacking { 90, QStringLiteral("demo"), QStringLiteral("sans.droit"),
            QStringLiteral("sans.droit@boutique-demo.example"), kPassword, { QStringLiteral("ROLE_ADMIN") } };
        // The role stays and a single right is taken from it. For "delete an employee" the user is
        // an administrator without EMPLOYEE_MANAGE, so a route that asked for some other right
        // would let the request through and fail the test.
        if (!rootOnly)
            lacking.revoked = { right };
        // The user must be in the store before signIn is called for it. The same id and username
        // serve for every row because init has built a new store.
        m_server->store().addUser(lacking);

        // One body serves all rows. The status field is meant for blocking a user; the other
        // routes get it too, since the refusal must come before a route looks at its input.
        const QByteArray body = jsonBody({ { QStringLiteral("status"), QStringLiteral("BLOCKED") } });
        // The refused request goes first, while the record is still untouched by the permitted
        // one. A 404 or a 400 here would mean that the route had run before the right was checked.
        const ClientReply refused = m_client->send(method, path, body, headersOf(signIn(lacking.username)));
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.json().value(QStringLiteral("code")).toString(), QStringLiteral("ACCESS_DENIED"));
        // The detail has to name the revoked right, which shows that the refusal came from that
        // right and not from another check that also answers 403.
        if (!rootOnly)
            QVERIFY(refused.json().value(QStringLiteral("detail")).toString().contains(right));

        const QString allowedUser = rootOnly ? QStringLiteral("root") : QStringLiteral("admin");
        const ClientReply allowed = m_client->send(method, path, body, headersOf(signIn(allowedUser)));
        // Only a refusal counts as failure. The shared body does not suit most of these routes, so
        // an answer such as 400 or 404 is accepted: it shows that the request got past the rights
        // check. The reply's body is printed if the check fails.
        QVERIFY2(allowed.status != 403, allowed.body.constData());
    }

private:
    QByteArray signIn(const QString& username) const
    {
        // Signs in through the API, as a client would, so the token carries whatever the server
        // grants that account. The tenant header matches the "demo" company given to the added
        // user.
        const ClientReply reply = m_client->send("POST", QStringLiteral("/api/auth/signin"),
            jsonBody({ { QStringLiteral("username"), username }, { QStringLiteral("password"), kPassword } }),
            { { "Content-Type", "application/json" }, { "X-TenantID", "demo" } });
        return reply.json().value(QStringLiteral("accessToken")).toString().toUtf8();
    }
    // The content type is sent whatever the method, because the test passes a JSON body even with
    // DELETE.
    static RequestHeaders headersOf(const QByteArray& token)
    {
        return { { "Content-Type", "application/json" }, { "X-TenantID", "demo" },
            { "Authorization", "Bearer " + token } };
    }

    // Declared before the client so that, members being destroyed in reverse order, the client
    // also goes first when cleanup has not released them.
    std::unique_ptr<StandinServer> m_server;
    std::unique_ptr<StandinClient> m_client;
};

QTEST_MAIN(StandinRightsTest)
#include "test_standin_rights.moc"
