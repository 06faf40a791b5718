#pragma once

#include "common/paging/paginated_response.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include <QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

namespace zantiro {

class PurchasePaymentReminderUseCase;

// What the schedule shows: one page of lines, the header figures, the filters and the page asked.
struct PurchasePaymentReminderState {
    using Page = PaginatedResponse<PurchasePaymentReminderLine>;
    static constexpr int kPageSize = 20;

    AsyncValue<Page> page;
    AsyncValue<PurchasePaymentReminderSummary> summary;
    int pageIndex = 0;
    int pageSize = kPageSize;
    std::optional<QString> paymentType; // "CHECK", "TRAITE", none for both
    std::optional<QString> status; // "PENDING", "CLEARED", "REJECTED", "CANCELED", none for all
    bool overdueOnly = false;
    bool dueToday = false;
    bool finalized = false;

    // What a copy changes: a member left out keeps its value; the two clear flags set the nullable
    // filters to none.
    struct Changes {
        std::optional<AsyncValue<Page>> page {};
        std::optional<AsyncValue<PurchasePaymentReminderSummary>> summary {};
        std::optional<int> pageIndex {};
        std::optional<QString> paymentType {};
        std::optional<QString> status {};
        std::optional<bool> overdueOnly {};
        std::optional<bool> dueToday {};
        std::optional<bool> finalized {};
        bool clearPaymentType = false;
        bool clearStatus = false;
    };
    PurchasePaymentReminderState copyWith(const Changes& changes) const;

    // The search of these filters: a quick filter that is off is not sent, `finalized` always is.
    PurchasePaymentReminderFilters filters() const;

    bool operator==(const PurchasePaymentReminderState&) const = default;
};

// The schedule's holder, kept while the user is signed in: the filters, the page and its results
// are found again when the schedule shows again. Every filter change shows at once and reloads
// from the first page; every action on a line reloads the page it is on.
class PurchasePaymentReminderController final : public StateNotifier<PurchasePaymentReminderState> {
public:
    // Starts the first load at once.
    PurchasePaymentReminderController(
        std::shared_ptr<PurchasePaymentReminderUseCase> useCase, UnconfirmedWrites writes);
    ~PurchasePaymentReminderController() override;

    // The page (the current one when none is given) and the summary, asked together; either
    // failure turns both into that error. Never throws. When loads overlap, only the answers of
    // the last one started are shown.
    QCoro::Task<> load(std::optional<int> pageIndex = std::nullopt);

    QCoro::Task<> setPaymentType(std::optional<QString> type);
    QCoro::Task<> setStatus(std::optional<QString> status);
    // The two quick filters exclude each other: the one not given is turned off.
    struct QuickFilter {
        bool dueToday = false;
        bool overdueOnly = false;
    };
    QCoro::Task<> setQuickFilter(QuickFilter filter);
    QCoro::Task<> setFinalized(bool finalized);
    // Every filter back to its first value, then the first page.
    QCoro::Task<> resetFilters();

    // Each sends the action, then reloads. A refused action reaches the caller and reloads nothing.
    // An action on a line is one intent while its outcome is unknown: asked again, it goes under
    // the same "Idempotency-Key"; another action (or other values) asked on that line meanwhile
    // settles it first, as it was sent, then goes under a key of its own if the line is still
    // pending (a finalised line takes none: the caller is told). A lost answer is settled by
    // reading the line back (as the action leaves it): found, the action is done and the page
    // reloads; unread, the failure reaches the caller and the key waits for the retry. A retry
    // refused as finalised reloads the page, which shows the line as the server holds it.
    QCoro::Task<> cancel(qint64 id);
    QCoro::Task<> reschedule(qint64 id, QDateTime newDueDate);
    QCoro::Task<> markRejected(qint64 id, std::optional<QString> reason);
    QCoro::Task<> markCleared(qint64 id, QDateTime actualPaymentDate);

    struct Action;

private:
    QCoro::Task<> act(Action action);

    std::shared_ptr<PurchasePaymentReminderUseCase> m_useCase;
    LatestAnswer m_loads;
    // The user's: a line's action left unknown waits there, one target per line.
    UnconfirmedWrites m_writes;
};

} // namespace zantiro
