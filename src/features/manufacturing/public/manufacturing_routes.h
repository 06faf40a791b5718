#pragma once

namespace zantiro {

// The manufacturing pages other features open by route.
// One order's sheet; argument "id", the order's id (none: a new order).
inline constexpr char kManufacturingOrderDetailRoute[] = "manufacturingOrderDetail";
// The orders list; argument "quotationId" limits it to the orders of that quotation.
inline constexpr char kManufacturingOrdersRoute[] = "manufacturingOrders";

} // namespace zantiro
