#pragma once

#include "features/b2b_portal/domain/paged_feed.h"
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
class OrdersController final : public PagedFeed<OrdersState, OrderSummary> {
public:
    // The first page is asked for once the current event has been handled; without a supplier
    // the list is empty and nothing is asked.
    OrdersController(std::shared_ptr<OrderRepository> repository, std::optional<Membership> supplier);

    // Reloads also for the filter already set.
    void setStatus(std::optional<OrderStatus> status);

private:
    QCoro::Task<Paged<OrderSummary>> pageTask(int page) override;
    bool hasSource() const override { return m_supplier.has_value(); }

    std::shared_ptr<OrderRepository> m_repository;
    std::optional<Membership> m_supplier;
};

} // namespace zantiro::b2b
