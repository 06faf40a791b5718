#pragma once

#include "features/analytics/public/analytics_sales_models.h"

#include <QList>

namespace zantiro {

// The customers tab: its summary and the content of its top page, asked for together.
struct CustomersData {
    CustomersSummary summary;
    QList<TopCustomerRow> topCustomers;
};

struct SuppliersData {
    SuppliersSummary summary;
    QList<TopSupplierRow> topSuppliers;
};

} // namespace zantiro
