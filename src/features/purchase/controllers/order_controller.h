#pragma once

#include "common/paging/generic_controller.h"
#include "core/network/write_intent.h"
#include "features/purchase/public/order.h"

#include <memory>

namespace zantiro {

class GetOrderUseCase;

// The one entry to every purchase-order request. Its own paged state (page 0 of 5, unfiltered) is
// refreshed at creation and after a confirmation; the list page searches through
// fetchPageWithFilter and never watches that state.
class OrderController final : public GenericController<Order> {
public:
    // Starts the base's refresh at once.
    explicit OrderController(std::shared_ptr<GetOrderUseCase> useCase);

    QCoro::Task<Page> fetchPage(int page, int size) override;
    QCoro::Task<Page> fetchPageWithFilter(OrderFilterRequest filter, int page, int size);
    QCoro::Task<Order> findById(qint64 id);
    QCoro::Task<Order> add(Order order, IdempotencyKey key);
    QCoro::Task<Order> update(qint64 id, Order order, IdempotencyKey key);
    // The own page is refreshed only once the server agreed.
    QCoro::Task<Order> confirm(qint64 id, IdempotencyKey key);

    const std::shared_ptr<GetOrderUseCase>& useCase() const { return m_useCase; }

private:
    std::shared_ptr<GetOrderUseCase> m_useCase;
};

} // namespace zantiro
