/*
 * Wraps each repository operation in an object of its own with a call method, so that a controller
 * can be given just the operations it uses. The calls forward to the shared repository and return
 * its task, with nothing checked or caught on the way. The four status changes share the call of
 * InventoryStatusChange, and their classes only choose which repository method it runs.
 */
#include "features/inventory/domain/inventory_use_cases.h"

#include "features/inventory/domain/inventory_repository.h"
#include "features/inventory/public/inventory_use_cases.h"

namespace zantiro {

CreateInventory::CreateInventory(std::shared_ptr<InventoryRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<Inventory> CreateInventory::call(
    qint64 warehouseId, std::optional<QList<qint64>> productIds, IdempotencyKey key)
{
    return m_repository->create(warehouseId, std::move(productIds), std::move(key));
}

UpsertLine::UpsertLine(std::shared_ptr<InventoryRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<InventoryLine> UpsertLine::call(qint64 inventoryId, qint64 productId,
    std::optional<double> incrementBy, std::optional<double> realQty, IdempotencyKey key)
{
    return m_repository->upsertLine(inventoryId, productId, incrementBy, realQty, std::move(key));
}

GetInventory::GetInventory(std::shared_ptr<InventoryRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<Inventory> GetInventory::call(qint64 inventoryId) { return m_repository->getById(inventoryId); }

SearchInventories::SearchInventories(std::shared_ptr<InventoryRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<Inventory>> SearchInventories::call(
    int page, std::optional<QStringList> statuses, qint64 warehouseId)
{
    // The order differs from the repository's: page comes first here and the warehouse last. Both
    // are integers, so swapped arguments would still compile.
    return m_repository->search(warehouseId, page, std::move(statuses));
}

DeleteLine::DeleteLine(std::shared_ptr<InventoryRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<> DeleteLine::call(qint64 inventoryId, qint64 productId, IdempotencyKey key)
{
    return m_repository->deleteLine(inventoryId, productId, std::move(key));
}

// The step is a pointer to a repository method, fixed for the object's life.
InventoryStatusChange::InventoryStatusChange(std::shared_ptr<InventoryRepository> repository, Step step)
    : m_repository(std::move(repository))
    , m_step(step)
{
}

QCoro::Task<Inventory> InventoryStatusChange::call(qint64 id, IdempotencyKey key)
{
    // The inner parentheses are needed because a call binds tighter than .* does. The methods are
    // virtual, so a pointer to InventoryRepository::start runs the override of the actual
    // repository.
    return ((*m_repository).*m_step)(id, std::move(key));
}

StartInventory::StartInventory(std::shared_ptr<InventoryRepository> repository)
    : InventoryStatusChange(std::move(repository), &InventoryRepository::start)
{
}

BackToDraftInventory::BackToDraftInventory(std::shared_ptr<InventoryRepository> repository)
    : InventoryStatusChange(std::move(repository), &InventoryRepository::backToDraft)
{
}

ValidateInventory::ValidateInventory(std::shared_ptr<InventoryRepository> repository)
    : InventoryStatusChange(std::move(repository), &InventoryRepository::validate)
{
}

// A further status step takes a repository method of this same signature and a constructor like
// this one.
CancelInventory::CancelInventory(std::shared_ptr<InventoryRepository> repository)
    : InventoryStatusChange(std::move(repository), &InventoryRepository::cancel)
{
}

} // namespace zantiro
