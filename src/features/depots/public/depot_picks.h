#pragma once

#include "features/depots/public/depot.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace zantiro {

class DepotController;

// How the documents' depot pickers show and find a depot.
namespace DepotPicks {

constexpr int kPageSize = 50;

// "code - name", the name alone for a depot without a code.
QString label(const Depot& depot);
// Whether the depot's name or code holds the query, case aside; every depot does a blank query.
bool matches(const Depot& depot, const QString& query);
// The depots of the first page that match the query: the pickers search that page only.
QCoro::Task<QList<Depot>> firstPageMatching(DepotController* depots, QString query);

} // namespace DepotPicks

} // namespace zantiro
