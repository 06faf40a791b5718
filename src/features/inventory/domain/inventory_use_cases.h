#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace zantiro {

class InventoryRepository;

// A warehouse's counts, 20 a page, newest first; no statuses (or none listed) is every status.
class SearchInventories {
public:
    explicit SearchInventories(std::shared_ptr<InventoryRepository> repository);
    QCoro::Task<PaginatedResponse<Inventory>> call(
        int page, std::optional<QStringList> statuses, qint64 warehouseId);

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

// Takes a product's line out of a count.
class DeleteLine {
public:
    explicit DeleteLine(std::shared_ptr<InventoryRepository> repository);
    QCoro::Task<> call(qint64 inventoryId, qint64 productId, IdempotencyKey key);

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

// One of the status changes the server carries out; it answers the count as it now stands.
class InventoryStatusChange {
public:
    using Step = QCoro::Task<Inventory> (InventoryRepository::*)(qint64, IdempotencyKey);

    QCoro::Task<Inventory> call(qint64 id, IdempotencyKey key);

protected:
    InventoryStatusChange(std::shared_ptr<InventoryRepository> repository, Step step);

private:
    std::shared_ptr<InventoryRepository> m_repository;
    Step m_step;
};

// "DRAFT" to "IN_PROGRESS".
class StartInventory final : public InventoryStatusChange {
public:
    explicit StartInventory(std::shared_ptr<InventoryRepository> repository);
};

// "IN_PROGRESS" back to "DRAFT".
class BackToDraftInventory final : public InventoryStatusChange {
public:
    explicit BackToDraftInventory(std::shared_ptr<InventoryRepository> repository);
};

// An open count ("DRAFT" or "IN_PROGRESS") to "VALIDATED", for good.
class ValidateInventory final : public InventoryStatusChange {
public:
    explicit ValidateInventory(std::shared_ptr<InventoryRepository> repository);
};

// An open count to "CANCELLED", for good.
class CancelInventory final : public InventoryStatusChange {
public:
    explicit CancelInventory(std::shared_ptr<InventoryRepository> repository);
};

} // namespace zantiro
