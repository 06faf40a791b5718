#pragma once

#include "common/paging/paginated_response.h"
#include "core/async/widget_task.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/purchase/purchase_control/domain/purchase_anomaly.h"

#include <QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

namespace zantiro {

class Clock;
class GetPurchaseAnomaliesUseCase;

struct PurchaseControlState {
    using Page = PaginatedResponse<PurchaseAnomaly>;
    static constexpr int kPageSize = 20;
    // The answer whose failure both areas show, so each can say whether it was its own.
    enum class Answer { search, summary };

    AsyncValue<Page> page;
    AsyncValue<PurchaseAnomalySummary> summary;
    int pageIndex = 0;
    int pageSize = kPageSize;
    QDateTime fromDate;
    QDateTime toDate;
    std::optional<QString> anomalyType; // none: every type
    std::optional<Answer> failedAnswer; // set with the failure of the last load

    // From the first day of the clock's month at 00:00:00 to its day at 23:59:59.
    static PurchaseControlState initial(const Clock& clock);

    bool operator==(const PurchaseControlState&) const = default;
};

// The anomaly review's holder, kept while the user is signed in: its period, type, page and
// results are found again when the page opens again. The period is taken from the clock once,
// when it is made.
class PurchaseControlController final : public StateNotifier<PurchaseControlState> {
public:
    // Starts the first load at once.
    PurchaseControlController(std::shared_ptr<GetPurchaseAnomaliesUseCase> useCase, const Clock& clock);
    ~PurchaseControlController() override;

    // The page (the current one when none is given) and the summary, both asked before either is
    // awaited; either failure turns both into that error (the search's first), and failedAnswer
    // names the answer it came from. Never throws. When loads overlap, only
    // the answers of the last one started are shown.
    QCoro::Task<> load(std::optional<int> pageIndex = std::nullopt);
    // Each shows the new filter at once, then loads the first page.
    QCoro::Task<> setDateRange(QDateTime from, QDateTime to);
    QCoro::Task<> setAnomalyType(std::optional<QString> type);

private:
    std::shared_ptr<GetPurchaseAnomaliesUseCase> m_useCase;
    LatestAnswer m_loads;
};

} // namespace zantiro
