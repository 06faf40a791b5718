#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
QT_END_NAMESPACE

namespace zantiro::cart_style {

// Behind a selected row.
QColor selectedRow();
// A RETURN line's texts and the return mode's totals.
QColor returnAccent();
QString css(const QColor& color);

// An icon button of the given least size that runs `onClick`.
QToolButton* iconButton(const QString& name, const QString& icon, const QColor& color, const QSize& least,
    const QString& toolTip, std::function<void()> onClick, QWidget* parent);
// A white bar with a rule above it (the cart's footer, the context bar), drawn by its object name.
void ruleAbove(QWidget* bar);
// Pixel size, weight and colour of a label's text.
void setText(QLabel* label, int pixelSize, int weight, const QColor& color);

// A menu of 48-high entries, named `name`, child of `anchor`, gone once closed.
QMenu* popupMenu(const QString& name, QWidget* anchor);
// Opens it under the anchor's trailing edge, without waiting for a choice.
void popUnder(QMenu* menu, QWidget* anchor);

} // namespace zantiro::cart_style
