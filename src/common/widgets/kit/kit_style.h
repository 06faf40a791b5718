#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QIcon>
#include <QString>

class QFrame;
class QPainter;
class QRect;
class QWidget;

namespace zantiro::kit {

// The record-sheet kit's colours, named by the theme (AppTheme::colors()).
inline const QColor kDone = AppTheme::colors().success;
inline const QColor kPending = AppTheme::colors().pending;
inline const QColor kSlate = AppTheme::colors().slate;
inline const QColor kSlateLight = AppTheme::colors().slateLight;
inline const QColor kInk = AppTheme::colors().ink;
inline const QColor kRule = AppTheme::colors().rule;

// `color` at `alpha` (0..1), for tints behind a text or an icon of that colour.
QColor tint(const QColor& color, double alpha);
// A pill over `rect` tinted with `color`: filled at the alpha `fill`, edged with a pixel at the
// alpha `edge` when above zero. Drawn as the style sheet draws the theme's badges, so the two read
// alike: corners too round for the pill's height come out square.
void paintTintedPill(
    QPainter& painter, const QRect& rect, const QColor& color, double fill, double edge, int radius);
// The bundled glyph of that name in that colour.
QIcon icon(const QString& name, const QColor& color);
// A one-pixel rule across (or, vertical, along) its place, in the theme's rule colour.
QFrame* divider(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal);
// A badge or chip to set into a table's cell: at its own size at the cell's start, where a cell
// widget set bare is stretched over the whole cell. The cell takes the badge.
QWidget* cellHolding(QWidget* badge, QWidget* parent = nullptr);

} // namespace zantiro::kit
