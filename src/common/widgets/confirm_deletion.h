#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zantiro {

// The "Confirmation" dialog of a deletion, window-modal over `context`: "Supprimer" runs
// onConfirmed (while `context` exists); "Annuler" and any other way of closing do nothing. The
// dialog and its two buttons are named `<namePrefix>_dialog`, `_cancel` and `_confirm`.
void confirmDeletion(QWidget* context, const QString& namePrefix, std::function<void()> onConfirmed);

} // namespace zantiro
