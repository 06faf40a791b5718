#pragma once

#include "core/network/write_once.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/manufacturing/public/product_bom.h"

#include <QCoroTask>

namespace zantiro {

class ManufacturingOrderController;
class ProductBomController;

// The stored bill holds what was sent: its product, version, description and every line's
// component, quantity, unit, waste and note, in order.
bool bomHoldsWhatWasSent(const ProductBom& stored, const ProductBom& sent);
// The stored order holds what was sent: product, warehouse, quantity, costs and note.
bool orderHoldsWhatWasSent(const ManufacturingOrder& stored, const ManufacturingOrder& sent);

// Each creation is one attempt of the caller's intent; a lost answer is settled by the list the
// record belongs to (every bill; the newest draft orders), matched on what was sent.
QCoro::Task<WriteResult<ProductBom>> createBom(
    ProductBomController* controller, WriteIntent intent, ProductBom bom);
// A lost answer is settled by the bill gone (404 on its read); the retry finding it gone ends
// saved.
QCoro::Task<WriteResult<void>> removeBom(ProductBomController* controller, WriteIntent intent, qint64 id);
QCoro::Task<WriteResult<ManufacturingOrder>> createOrder(
    ManufacturingOrderController* controller, WriteIntent intent, ManufacturingOrder order);

} // namespace zantiro
