#pragma once

namespace zantiro {

// The manufacturing pages other features open by route. Until manufacturing registers its own,
// the application shows a page that only names them.
// One order's sheet; argument "id", the order's id.
inline constexpr char kManufacturingOrderDetailRoute[] = "manufacturingOrderDetail";
// The orders list; argument "quotationId" limits it to the orders of that quotation.
inline constexpr char kManufacturingOrdersRoute[] = "manufacturingOrders";

} // namespace zantiro
