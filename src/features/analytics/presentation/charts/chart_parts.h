#pragma once

#include "modules/charts/charts_module.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace zantiro::analytics::charts {

// The centred "Aucune donnée sur la période" in a box as high as the chart it stands for.
QWidget* emptyBox(const QString& text, int height, QWidget* parent);
// A coloured dot followed by its label.
QWidget* legendDot(const QColor& color, const QString& label, QWidget* parent);
// A filled rounded square or dot of a legend, drawn by itself.
QWidget* swatch(const QColor& color, QSize size, qreal radius, QWidget* parent);
// A text on a pill of its colour's tint (12 %), in that colour and bold: a rank, a class.
QLabel* tintedLabel(const QString& text, const QColor& color, qreal radius, QWidget* parent);
// A box on a light tint of its colour (8 %) inside an edge of a stronger one (35 %): a class's
// counter.
QWidget* tintedBox(const QColor& color, qreal radius, QWidget* parent);
// The chart drawn without frame, background or legend of its own.
QWidget* plainChartView(const zantiro::charts::ChartDrawing& drawing, QWidget* parent);
// An axis of labels at their positions in the page's slate, its grid lines in the rule's colour
// (along the bottom: none), no axis line.
zantiro::charts::ChartAxis labelledAxis(
    double from, double to, const QStringList& labels, const QList<double>& positions, bool grid);
// A thin bar in the theme's primary colour filled to the ratio (clamped to 0..1).
QWidget* thinBar(double ratio, QWidget* parent);
// The filled part a thin bar shows, 0 to 1.
double thinBarRatio(const QWidget* bar);

// Fills an empty box with one ranked line: the label (one line, cut) with the amount at its end, a
// thin bar filled to the ratio, then the caption in small text of that colour.
void fillRankLine(QWidget* box, const QString& label, const QString& amount, const QString& caption,
    double ratio, const QColor& captionColor);

} // namespace zantiro::analytics::charts
