#pragma once

#include "features/manufacturing/public/product_bom.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace zantiro {

class ArticleController;

// The finished products the bill and order editors' product pickers offer: those whose name holds
// the query (every one for a blank query), whatever their stock, the first 50. Articles without an
// id are left out.
QCoro::Task<QList<BomProductPick>> finishedProductPicks(ArticleController* articles, QString query);

} // namespace zantiro
