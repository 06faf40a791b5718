#pragma once

#include "core/state/providers.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro {

// A site a site worker's run can be charged to, with only what the payroll shows of it.
struct PayrollSite {
    std::optional<qint64> id;
    QString name;
};

// The sites offered when generating a site worker's run, read each time the picker opens. The
// feature that keeps the sites puts its reader here when it registers; without it there are none.
using PayrollSitesReader = std::function<QCoro::Task<QList<PayrollSite>>()>;
extern const Provider<PayrollSitesReader> payrollSitesReaderProvider;

} // namespace zantiro
