#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"

#include <QString>

#include <functional>

class QWidget;

namespace zantiro {

// The buttons the pipeline's views place on a prospect: its next step, or its history once it is
// won or lost, and beside it the history and the menu of edit, archive and delete.
struct ProspectActionHooks {
    std::function<void(const RealEstateProspect&, const QString&)> move;
    std::function<void(const RealEstateProspect&)> history;
    std::function<void(const RealEstateProspect&)> edit;
    std::function<void(const RealEstateProspect&)> archive;
    std::function<void(const RealEstateProspect&)> remove;
};
// Null when the prospect has no move left.
QWidget* prospectPrimaryButton(
    QWidget* parent, const RealEstateProspect& prospect, const ProspectActionHooks& hooks);
QWidget* prospectRowActions(
    QWidget* parent, const RealEstateProspect& prospect, const ProspectActionHooks& hooks);

} // namespace zantiro
