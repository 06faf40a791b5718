#pragma once

#include "core/theme/app_icons.h"

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

namespace zantiro {

// A flat icon-only button with its tooltip and object name. An iconSide of 0 keeps the style's
// own icon size.
QToolButton* iconToolButton(const QIcon& icon, const QString& toolTip, const QString& objectName,
    QWidget* parent = nullptr, int iconSide = 20);

// The same with the glyph in its default colour.
QToolButton* iconToolButton(AppIcon glyph, const QString& toolTip, const QString& objectName,
    QWidget* parent = nullptr, int iconSide = 20);

} // namespace zantiro
