#pragma once

#include "common/widgets/kit/status_badge.h"
#include "features/reference_catalog/public/reference_enums.h"

namespace zantiro {

// A product's review status as a pill: "À vérifier" orange, "Approuvé" green, "Rejeté" red.
class ReferenceStatusChip final : public StatusBadge {
    Q_OBJECT

public:
    explicit ReferenceStatusChip(ReferenceStatus status, QWidget* parent = nullptr);

    static QString label(ReferenceStatus status);
    static QColor colour(ReferenceStatus status);
};

} // namespace zantiro
