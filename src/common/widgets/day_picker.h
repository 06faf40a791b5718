#pragma once

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace zantiro {

// A window-modal calendar over `context`, from `first` to `last`, showing `shown` (or the nearest
// bound when it lies outside): "OK" gives the chosen date to onPicked (while `context` exists);
// "Annuler" and every other close keep it. A help text, when given, says above the calendar what
// the date is for.
void pickDate(QWidget* context, QDate shown, QDate first, QDate last, std::function<void(QDate)> onPicked,
    const QString& helpText = {});

} // namespace zantiro
