#pragma once

#include <QCoroTask>
#include <QStringList>

namespace zantiro {

class ProviderContainer;

// The employees' full names as a responsible picker lists them: the first 200, in the server's
// order, one search per call.
QCoro::Task<QStringList> employeeNames(ProviderContainer& container);

} // namespace zantiro
