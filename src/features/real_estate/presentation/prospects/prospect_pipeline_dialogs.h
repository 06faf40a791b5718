#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class QWidget;

namespace zantiro {

class RealEstateRepository;

// The pipeline's dialogs, opened over the page and deleted when closed.

// A prospect's status changes, read when it opens: a ring, then the moves or why none came.
void openProspectHistoryDialog(
    QWidget* parent, std::shared_ptr<RealEstateRepository> repository, const RealEstateProspect& prospect);
// Every count of the pipeline, as taken when it opens.
void openProspectKpisDialog(QWidget* parent, const QList<std::pair<QString, int>>& rows);

} // namespace zantiro
