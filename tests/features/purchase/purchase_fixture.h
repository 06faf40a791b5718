#pragma once

#include "../clients/client_fixture.h"

#include "standin/books/supplier_book.h"
#include "standin/demo_data.h"
#include "support/ran_dry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace zantiro::test {

// The app's fixture signed in as the demo administrator, over a manual clock; it ends only once
// every request of its client has its outcome.
struct PurchaseFixture : AppFixture {
    std::shared_ptr<InFlightCounter> inFlight = std::make_shared<InFlightCounter>();

    PurchaseFixture()
        : AppFixture({ .manualClock = true })
    {
        client->dio().addInterceptor(inFlight);
        storeDemoAdminToken();
    }
    ~PurchaseFixture()
    {
        server.releaseHeld(standin::Answer::problem(503, QStringLiteral("Service Unavailable"), {}, {}, {}));
        if (!QTest::qWaitFor([this] { return inFlight->count == 0; }))
            qFatal("%d request(s) of the test still in flight", inFlight->count);
    }

    // Every request the client sent has its outcome and what the code does with it has run, so
    // the state read next is the last one. False when a request stays unanswered.
    bool answersTaken()
    {
        for (int round = 0; round < 100; ++round) {
            if (!QTest::qWaitFor([this] { return inFlight->count == 0; }) || !runUntilDry())
                return false;
            if (inFlight->count == 0)
                return true;
        }
        return false;
    }

    standin::SupplierBook& book() { return server.book<standin::SupplierBook>(); }
    QList<QJsonObject> suppliers() { return book().suppliers(standin::demo::companyCode.toString()); }
    std::optional<QJsonObject> supplierWithCode(const QString& code)
    {
        for (const QJsonObject& s : suppliers())
            if (s.value(QStringLiteral("code")).toString() == code)
                return s;
        return std::nullopt;
    }
    QList<standin::HttpRequest> searches() const
    {
        return server.requestsTo(QStringLiteral("/api/suppliers/search"), "POST");
    }
    QList<standin::HttpRequest> codeSearches() const
    {
        return server.requestsTo(QStringLiteral("/api/suppliers/searchByCodeOrName"), "GET");
    }
    QList<standin::HttpRequest> balanceRequests(qint64 id) const
    {
        return server.requestsTo(
            QStringLiteral("/api/supplier-payments/suppliers/%1/balance").arg(id), "GET");
    }
};

// A user of the demo company holding only these rights, signed in.
inline void signInWithRights(PurchaseFixture& f, const QStringList& permissions)
{
    f.server.store().setRoleProfile(QStringLiteral("TESTER"),
        { permissions, { QStringLiteral("orders"), QStringLiteral("returnOrders") } });
    f.server.store().addUser(standin::User { 90, standin::demo::companyCode.toString(),
        QStringLiteral("testeur"), QStringLiteral("testeur@boutique-demo.example"), QStringLiteral("x"),
        { QStringLiteral("ROLE_TESTER") } });
    f.signInAs(QStringLiteral("testeur"), { QStringLiteral("ROLE_TESTER") });
}

// A supplier search answer holding these suppliers as one page.
inline QJsonObject supplierPage(const QJsonArray& suppliers)
{
    return QJsonObject { { "content", suppliers }, { "totalPages", 1 }, { "totalElements", suppliers.size() },
        { "number", 0 } };
}

} // namespace zantiro::test
