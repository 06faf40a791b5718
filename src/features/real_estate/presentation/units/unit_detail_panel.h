#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

struct UnitPhotoCache;

// The selected unit's panel of the units browser: its photo, status, reference, the facts in rows,
// and its operations (edit, the menu's entries, the plan, delete last).
class UnitDetailPanel : public QFrame {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(const RealEstateUnitListItem&)> edit;
        std::function<void(const QString&, const RealEstateUnitListItem&)> action;
        std::function<void(const RealEstateUnitListItem&)> plan;
    };

    // fixedWidth: the panel beside the list; 0 under it.
    UnitDetailPanel(const RealEstateUnitListItem& unit, std::shared_ptr<UnitPhotoCache> photos,
        int fixedWidth, std::optional<qint64> busyUnitId, Hooks hooks, QWidget* parent = nullptr);

private:
    Hooks m_hooks;
};

} // namespace zantiro
