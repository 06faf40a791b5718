#pragma once

#include "core/theme/app_icons.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QToolButton>

#include <optional>

class QAbstractButton;
class QWidget;

namespace zantiro {

// A flat icon-only button with its tooltip and object name. An iconSide of 0 keeps the style's
// own icon size.
QToolButton* iconToolButton(const QIcon& icon, const QString& toolTip, const QString& objectName,
    QWidget* parent = nullptr, int iconSide = 20);

// The same with the glyph in its default colour.
QToolButton* iconToolButton(AppIcon glyph, const QString& toolTip, const QString& objectName,
    QWidget* parent = nullptr, int iconSide = 20);

// An icon button on each of a long list's rows. At rest (enabled, neither hovered, pressed, focused
// nor checked) it draws its icon where the style would, without the style's walk through the
// style sheet, which a screen of new rows paid for each button; in any other state the style
// draws it. Not for a button the theme gives a look of its own (an app bar's).
class RowIconButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An iconToolButton made a RowIconButton.
QToolButton* rowIconButton(const QIcon& icon, const QString& toolTip, const QString& objectName,
    QWidget* parent = nullptr, int iconSide = 20);

// A row's "⋮": the vertical dots in the secondary ink, opening its menu at a press, without the
// style's arrow (Role::menuButton), as on every list's rows. The caller gives it its menu.
QToolButton* rowMenuButton(const QString& toolTip, const QString& objectName, QWidget* parent = nullptr);

// An arrow that points back or on along the reading direction: chevronLeft and chevronRight swap
// in a right-to-left layout, now and after each change of direction (Qt mirrors the layout, never
// an icon). Any other glyph is set as it is. Without a colour, the glyph's default one.
void setReadingDirectionIcon(QAbstractButton* button, AppIcon glyph, std::optional<QColor> color = {});

} // namespace zantiro
