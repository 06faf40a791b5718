/*
 * Draws a donut of slices beside a legend of names and amounts. The constructor builds the ring
 * and the legend from the same slice list, in the same order, then joins them in one box layout.
 * resizeEvent later turns that layout between a row and a column according to the width. The
 * legend accessors read their texts back from the child labels by object name.
 */
#include "common/widgets/generic_list/elided_label.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace zantiro {

namespace {

// All in pixels: the ring's outer diameter is (48 + 30) * 2 = 156 within a box of 180.
constexpr int kBox = 180;
constexpr int kHoleRadius = 48;
constexpr int kThickness = 30;
constexpr int kDonutEmptyHeight = 200;

} // namespace

AnalyticsDonutChart::AnalyticsDonutChart(QList<DonutSlice> slices, QWidget* parent)
    : QWidget(parent)
    , m_slices(std::move(slices))
{
    using namespace analytics::charts;
    setObjectName(QStringLiteral("analytics_donut_chart"));
    // This path leaves m_layout unset, which is why legendBelow and resizeEvent test it first.
    if (m_slices.isEmpty()) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(emptyBox(QStringLiteral("Aucune donnée sur la période"), kDonutEmptyHeight, this));
        return;
    }

    charts::ChartDrawing drawing;
    // Sizes are fractions of the box: 156 / 180, about 0.87, for the ring and 96 / 180, about
    // 0.53, for the hole. They come out as the intended pixels because the view is fixed at kBox
    // by kBox below.
    charts::ChartPie pie { .size = double(kHoleRadius + kThickness) * 2 / kBox,
        .hole = double(kHoleRadius) * 2 / kBox };
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(11);
    for (qsizetype i = 0; i < m_slices.size(); ++i) {
        const DonutSlice& s = m_slices.at(i);
        // The text comes from the slice's percent while the arc comes from its value, so the two
        // agree only if the caller's figures do.
        const std::optional<QString> label = sliceLabel(s.percent);
        // A slice too small for a label still adds an empty string, which keeps the list's indexes
        // in step with the slices.
        m_ringLabels.append(label.value_or(QString()));
        pie.slices.append({ .label = label.value_or(QString()),
            .value = sliceSize(s.value),
            .color = paletteColor(i),
            .borderColor = AppTheme::colors().surface, // the card under the gaps
            .borderWidth = 2,
            .labelVisible = label.has_value(),
            .labelColor = AppTheme::colors().onPrimary,
            .labelFont = bold });
    }
    drawing.pie = pie;
    QWidget* view = plainChartView(drawing, this);
    view->setFixedSize(kBox, kBox);
    m_view = view;

    m_legend = new QWidget(this);
    m_legend->setObjectName(QStringLiteral("analytics_donut_legend"));
    auto* lines = new QVBoxLayout(m_legend);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    for (qsizetype i = 0; i < m_slices.size(); ++i) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        // The same palette index as in the ring ties the line to its slice; from the eighth slice
        // on the colours repeat.
        QWidget* square = swatch(paletteColor(i), QSize(10, 10), 2, m_legend);
        auto* name = new ElidedLabel(m_slices.at(i).label, m_legend);
        name->setObjectName(QStringLiteral("analytics_donut_label"));
        name->setTextStyle(12, QFont::Medium);
        name->setColor(analytics::kInk);
        // An ignored width hint lets a long name shrink to the space left over instead of widening
        // the legend or squeezing the amount.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The true value is written here, even where the ring draws a sliver for 0 or below.
        auto* amount = new QLabel(AnalyticsFormat::money(m_slices.at(i).value), m_legend);
        amount->setObjectName(QStringLiteral("analytics_donut_amount"));
        setTextLook(amount, 12, QFont::DemiBold, analytics::kSlate);
        line->addWidget(square);
        line->addWidget(name, 1);
        line->addWidget(amount);
        lines->addLayout(line);
    }
    lines->addStretch(1);

    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_layout->addWidget(m_view, 0, Qt::AlignCenter);
    m_layout->addWidget(m_legend, 1);
}

// The labels were created in slice order as children of the legend, so the search returns them in
// that order; an empty chart gives an empty list.
QStringList AnalyticsDonutChart::legendLabels() const
{
    QStringList out;
    for (const ElidedLabel* label : findChildren<ElidedLabel*>(QStringLiteral("analytics_donut_label")))
        out.append(label->text());
    return out;
}

QStringList AnalyticsDonutChart::legendAmounts() const
{
    QStringList out;
    for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("analytics_donut_amount")))
        out.append(label->text());
    return out;
}

bool AnalyticsDonutChart::legendBelow() const
{
    return m_layout && m_layout->direction() == QBoxLayout::TopToBottom;
}

void AnalyticsDonutChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_layout)
        return;
    // At a width of 360 the legend goes below, at 361 beside the ring.
    const bool below = analytics::charts::donutLegendBelow(event->size().width());
    const auto direction = below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // The direction is set only when it changes, which spares a new layout pass on the other
    // resizes.
    if (m_layout->direction() != direction)
        m_layout->setDirection(direction);
}

} // namespace zantiro
