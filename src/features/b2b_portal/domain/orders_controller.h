#pragma once

#include "core/async/widget_task.h"
#include "core/state/state_notifier.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace zantiro::b2b {

class OrderRepository;

// The account's orders with one supplier as loaded so far, and the status filter.
struct OrdersState {
    QList<OrderSummary> items;
    bool loading = true;
    bool loadingMore = false;
    std::exception_ptr error;
    int page = 0;
    bool isLast = false;
    std::optional<OrderStatus> status; // none: every order
};

// The orders of the selected supplier, paged by 20; a new supplier makes a new controller. Only
// the latest reload's answer is taken, as in the catalogue.
class OrdersController final : public StateNotifier<OrdersState> {
public:
    // The first page is asked for once the current event has been handled; without a supplier
    // the list is empty and nothing is asked.
    OrdersController(std::shared_ptr<OrderRepository> repository, std::optional<Membership> supplier);

    void refresh();
    void loadMore();
    // Reloads also for the filter already set.
    void setStatus(std::optional<OrderStatus> status);

private:
    void fetch(int page, bool replace);

    std::shared_ptr<OrderRepository> m_repository;
    std::optional<Membership> m_supplier;
    LatestAnswer m_answer;
};

} // namespace zantiro::b2b
