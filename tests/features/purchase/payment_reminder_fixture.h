#pragma once

#include "purchase_fixture.h"

#include "core/state/provider_container.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_providers.h"
#include "features/purchase/purchase_payment_reminder/purchase_payment_reminder_controller.h"
#include "standin/books/payment_reminder_book.h"

#include <QDate>
#include <QJsonDocument>

namespace zantiro::test {

inline const QString kRemindersPath = QStringLiteral("/api/supplier-payments/reminders");
inline const QString kReminderSearch = kRemindersPath + QStringLiteral("/search");
inline const QString kReminderSummary = kRemindersPath + QStringLiteral("/summary");

// The demo's instruments by id: a pending cheque overdue ("4100200", BIAT), a pending bill
// without number, a cleared cheque.
inline constexpr qint64 kOverdueCheque = 1;
inline constexpr qint64 kBillWithoutNumber = 10;
inline constexpr qint64 kClearedCheque = 24;

// The purchases' fixture with the schedule's holder, the stand-in's reminders and their requests.
struct ReminderFixture : PurchaseFixture {
    PurchasePaymentReminderController* controller()
    {
        return container->notifier(purchasePaymentReminderControllerProvider);
    }
    const PurchasePaymentReminderState& state() { return controller()->state(); }
    // Neither the page nor the summary is loading, and no request is on its way.
    bool settled()
    {
        return !state().page.isLoading() && !state().summary.isLoading() && inFlight->count == 0;
    }
    QList<qint64> shownIds()
    {
        QList<qint64> ids;
        if (const PurchasePaymentReminderState::Page* page = state().page.value())
            for (const PurchasePaymentReminderLine& line : page->content)
                ids << line.id;
        return ids;
    }
    standin::PaymentReminderBook& reminders() { return server.book<standin::PaymentReminderBook>(); }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    QList<standin::HttpRequest> searches() const { return server.requestsTo(kReminderSearch, "POST"); }
    QList<standin::HttpRequest> summaries() const { return server.requestsTo(kReminderSummary, "GET"); }
    QList<standin::HttpRequest> actions(qint64 id, const char* action) const
    {
        return server.requestsTo(
            kRemindersPath + QStringLiteral("/%1/%2").arg(id).arg(QLatin1String(action)), "POST");
    }
};

inline QJsonObject parsedObject(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

} // namespace zantiro::test
