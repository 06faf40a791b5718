#pragma once

#include <QDate>

#include <functional>

class QWidget;

namespace zantiro {

// A window-modal calendar over `context`, from `first` to `last`, showing `shown`: "OK" gives the
// chosen date to onPicked (while `context` exists); "Annuler" and every other close keep it.
void pickDate(QWidget* context, QDate shown, QDate first, QDate last, std::function<void(QDate)> onPicked);

} // namespace zantiro
