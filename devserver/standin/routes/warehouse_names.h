#pragma once

#include <QString>

namespace zantiro::standin {

// The name of one of the company's warehouses, as the warehouse search gives it; empty when it
// has no such warehouse. Documents that name their warehouse take it from here.
QString warehouseName(const QString& tenant, qint64 id);

} // namespace zantiro::standin
