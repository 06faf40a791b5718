/*
 * Provides the small parts the analytics charts are put together from: colour swatches, tinted
 * labels and boxes, thin bars, legend entries, the empty message and the axis and view helpers.
 * The painted widgets are private to this unit and reached through factory functions that return
 * plain QWidget or QLabel pointers. Each factory passes its parent on to the widget it makes, and
 * Qt's parent ownership then deletes it. A thin bar carries its ratio as a property, which is how
 * thinBarRatio can read it from a bare QWidget.
 */
#include "features/analytics/presentation/charts/chart_parts.h"

#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/tab_body.h"

#include "common/charts/chart_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zantiro::analytics::charts {

namespace {

// Ratios are stored as whole thousandths; thinBar, the painting and thinBarRatio must all use this
// same number.
constexpr int kBarSteps = 1000;
constexpr const char* kRatioProperty = "ratio";

// The parts below draw their colour themselves: a style sheet of their own polished each of them
// again, in every line of a legend or a ranking.
class ChartSwatch : public QWidget {
public:
    ChartSwatch(const QColor& color, qreal radius, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // A radius of half the side gives a disc, as in legendDot with 10 by 10 and 5; a smaller
        // one gives a rounded square.
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_color;
    qreal m_radius;
};

// A bold label in the given colour over a rounded background of the same colour at 12 % opacity.
class ChartTintedLabel : public QLabel {
public:
    ChartTintedLabel(const QString& text, const QColor& color, qreal radius, QWidget* parent)
        : QLabel(text, parent)
        , m_color(color)
        , m_radius(radius)
    {
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        setFont(bold);
        setInk(this, color);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint(m_color, 0.12));
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        // The painter must be closed before QLabel paints, because a widget can have only one
        // active painter at a time. The background comes first so that the text lies over it.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    QColor m_color;
    qreal m_radius;
};

class ChartTintedBox : public QWidget {
public:
    ChartTintedBox(const QColor& color, qreal radius, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(tint(m_color, 0.35), 1));
        painter.setBrush(tint(m_color, 0.08));
        // A 1 pixel pen is centred on the outline, so half of it would fall outside the widget;
        // moving each side in by 0.5 keeps the whole border visible.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_color;
    qreal m_radius;
};

// A rail of the rule's colour, filled in the primary colour to its ratio from the side reading
// starts from.
class ChartThinBar : public QWidget {
public:
    ChartThinBar(int steps, QWidget* parent)
        : QWidget(parent)
    {
        // This is a dynamic property, and changing one does not repaint a widget by itself; code
        // that alters it later must also call update().
        setProperty(kRatioProperty, steps);
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF rail(rect());
        const qreal radius = rail.height() / 2;
        painter.setBrush(kBorder);
        painter.drawRoundedRect(rail, radius, radius);
        // With 250 steps a rail 200 pixels wide is filled for 200 * 250 / 1000 = 50 pixels.
        const qreal filled = rail.width() * property(kRatioProperty).toInt() / kBarSteps;
        if (filled <= 0)
            return;
        QRectF chunk(rail.left(), rail.top(), filled, rail.height());
        // In a right-to-left layout the filled part keeps its width and moves to the right end.
        if (layoutDirection() == Qt::RightToLeft)
            chunk.moveRight(rail.right());
        painter.setBrush(AppTheme::colors().primary);
        // The horizontal radius is limited to half the filled width: 2 filled pixels get a radius
        // of 1 and not the rail's 3, so the two rounded ends do not overlap.
        painter.drawRoundedRect(chunk, std::min(radius, filled / 2), radius);
    }
};

} // namespace

QWidget* swatch(const QColor& color, QSize size, qreal radius, QWidget* parent)
{
    auto* out = new ChartSwatch(color, radius, parent);
    out->setFixedSize(size);
    return out;
}

QLabel* tintedLabel(const QString& text, const QColor& color, qreal radius, QWidget* parent)
{
    return new ChartTintedLabel(text, color, radius, parent);
}

QWidget* tintedBox(const QColor& color, qreal radius, QWidget* parent)
{
    return new ChartTintedBox(color, radius, parent);
}

// The fixed height lets an empty chart keep the space its caller sets aside, and long text wraps
// within it.
QWidget* emptyBox(const QString& text, int height, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("analytics_chart_empty"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFixedHeight(height);
    setInk(label, kSlate);
    return label;
}

QWidget* legendDot(const QColor& color, const QString& label, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analytics_legend_dot"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QWidget* dot = swatch(color, QSize(10, 10), 5, box);
    auto* text = new QLabel(label, box);
    text->setObjectName(QStringLiteral("analytics_legend_text"));
    setTextLook(text, 12, QFont::Normal, kSlate);
    row->addWidget(dot);
    row->addWidget(text);
    return box;
}

// The leading zantiro:: is needed: inside this namespace a bare charts would name
// zantiro::analytics::charts and not the drawing library.
QWidget* plainChartView(const zantiro::charts::ChartDrawing& drawing, QWidget* parent)
{
    QWidget* view = zantiro::charts::drawChart(drawing, parent);
    view->setObjectName(QStringLiteral("analytics_chart_view"));
    setRole(view, Role::plainScroll);
    return view;
}

// Pairs labels and positions by index, so there must be at least as many labels as positions; a
// shorter list would be read past its end.
zantiro::charts::ChartAxis labelledAxis(
    double from, double to, const QStringList& labels, const QList<double>& positions, bool grid)
{
    zantiro::charts::ChartAxis axis;
    axis.from = from;
    axis.to = to;
    // Start equals the lower bound by default; a caller whose first label stands elsewhere resets
    // it, as the bar chart does.
    axis.start = from;
    for (qsizetype i = 0; i < positions.size(); ++i)
        axis.labels.append({ labels.at(i), positions.at(i) });
    axis.gridVisible = grid;
    if (grid)
        axis.gridColor = kBorder;
    axis.labelsColor = kSlate;
    return axis;
}

QWidget* thinBar(double ratio, QWidget* parent)
{
    // Non-finite ratios become 0 before the clamp, since clamp lets NaN through and lround has no
    // defined result for it. A ratio of 0.3337 is stored as 334, and 1.4 as 1000.
    auto* bar = new ChartThinBar(
        int(std::lround(std::clamp(std::isfinite(ratio) ? ratio : 0.0, 0.0, 1.0) * kBarSteps)), parent);
    bar->setObjectName(QStringLiteral("analytics_thin_bar"));
    return bar;
}

// Returns the stored ratio, so 0.3337 comes back as 0.334. A null pointer gives 0, and so does a
// widget without the property, since an invalid QVariant converts to 0.
double thinBarRatio(const QWidget* bar)
{
    return bar ? bar->property(kRatioProperty).toDouble() / kBarSteps : 0;
}

} // namespace zantiro::analytics::charts
