#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace zantiro {

// The texts of the users dialogs, each at the start of its line in either direction.
// Small grey type: hints, rights, module titles.
QLabel* smallGreyLabel(const QString& text, QWidget* parent, int pixelSize = 12);
// A bold heading over a group of choices.
QLabel* headingLabel(const QString& text, QWidget* parent);

} // namespace zantiro
