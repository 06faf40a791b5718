/*
 * Builds a card from a period's margin totals and its daily rows: four captioned figures, then a
 * bar chart that scrolls sideways. All choices are made once, in the card's constructor, so new
 * data needs a new card. The chart works out its bar heights when it is resized and stores them;
 * painting only reads them and draws the slots the dirty strip touches. The same "largest revenue
 * above 0" test decides between bars and a sentence in the card, and between heights and none in
 * the chart.
 */
#include "features/finance/presentation/margin/margin_dashboard_card.h"

#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace zantiro {

namespace {

// The search starts from 0, so an empty list or days with only negative revenue give 0, which both
// callers take as "nothing sold".
double largestRevenue(const QList<MarginByDay>& days)
{
    double max = 0;
    for (const MarginByDay& day : days)
        max = std::max(max, day.caHt);
    return max;
}

// The box carries `name` and the amount inside it `name` + "_value", such as "margin_ca" and
// "margin_ca_value", so both can be found by object name.
QWidget* figure(const QString& label, const QString& value, const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 16, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(label, box);
    setRole(caption, Role::caption);
    column->addWidget(caption);
    auto* amount = new QLabel(value, box);
    amount->setObjectName(name + QStringLiteral("_value"));
    setRole(amount, Role::keyFigure);
    column->addWidget(amount);
    return box;
}

} // namespace

// Both bars share one scale, the largest revenue. With a maximum of 200 and an area of 122, a day
// with revenue 100 and margin 25 gets 61 and 15.25. The list keeps the order and length of `days`,
// which paintEvent relies on when it indexes both with the same number.
std::optional<QList<MarginBarHeights>> marginBarHeights(const QList<MarginByDay>& days, double barAreaHeight)
{
    const double max = largestRevenue(days);
    if (max <= 0)
        return std::nullopt;
    QList<MarginBarHeights> heights;
    heights.reserve(days.size());
    for (const MarginByDay& day : days) {
        // Revenue is raised to 0 first because it then caps the margin. Revenue 100 with margin
        // 150 gives two equal bars, and a day with negative revenue gives two of height 0.
        const double revenue = std::max(day.caHt, 0.0);
        const double margin = std::min(std::max(day.margeHt, 0.0), revenue);
        heights.append({ revenue / max * barAreaHeight, margin / max * barAreaHeight });
    }
    return heights;
}

// The size is fixed from the number of days, so `m_days` must be filled before sizeHint() is
// asked. Seven days make a widget 168 wide and 150 high.
MarginMiniBars::MarginMiniBars(QList<MarginByDay> days, QWidget* parent)
    : QWidget(parent)
    , m_days(std::move(days))
{
    setObjectName(QStringLiteral("margin_mini_bars"));
    setFixedSize(sizeHint());
}

QSize MarginMiniBars::sizeHint() const
{
    const int n = int(m_days.size());
    // Half a gap on either side, so the first and last labels are not cut.
    return { n * (kBarWidth + kGap), kHeight };
}

// Heights depend on the widget's height alone, so they are kept here rather than worked out at
// each paint. At the fixed height of 150 the bars get 150 - 6 - 22 = 122 pixels.
void MarginMiniBars::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_heights = marginBarHeights(m_days, std::max(0, height() - kLabelGap - kLabelHeight));
}

// The count of painted columns restarts before the early return, so a chart with no heights
// reports 0.
void MarginMiniBars::paintEvent(QPaintEvent* event)
{
    const double area = std::max(0, height() - kLabelGap - kLabelHeight);
    const std::optional<QList<MarginBarHeights>>& heights = m_heights;
    m_painted = 0;
    if (!heights)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int step = kBarWidth + kGap;
    const QRect dirty = event->rect();
    // The slots the dirty strip covers, counted from the leading edge.
    const bool rtl = isRightToLeft();
    // Under a right-to-left layout the strip is mirrored before it is divided into slots. At width
    // 168, a strip from 120 to 167 gives near 0 and far 47, hence slots 0 and 1, the two
    // rightmost.
    const int near = rtl ? width() - 1 - dirty.right() : dirty.left();
    const int far = rtl ? width() - 1 - dirty.left() : dirty.right();
    const int first = std::max(0, near / step);
    const int last = std::min(int(m_days.size()) - 1, far / step);
    // The largest type at which "31/12" fits its column and gap, so neighbours never overlap.
    QFont small = font();
    // Each column leaves 24 - 2 = 22 pixels for its date. If no size fits, the loop ends with 7
    // pixels set.
    for (int size = 10; size >= 7; --size) {
        small.setPixelSize(size);
        if (QFontMetrics(small).horizontalAdvance(QStringLiteral("00/00")) <= step - 2)
            break;
    }
    painter.setFont(small);
    for (int i = first; i <= last; ++i) {
        // The columns run from the leading edge: the right one under a right-to-left layout.
        const int slot = rtl ? width() - (i + 1) * step : i * step;
        const int left = slot + kGap / 2;
        const double bottom = area;
        const MarginBarHeights& bar = heights->at(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().revenueBar);
        painter.drawRoundedRect(QRectF(left, bottom - bar.revenue, kBarWidth, bar.revenue), 3, 3);
        painter.setBrush(AppTheme::colors().marginBar);
        // Drawn after the revenue, which is at least as tall and would otherwise cover it.
        painter.drawRoundedRect(QRectF(left, bottom - bar.margin, kBarWidth, bar.margin), 3, 3);
        painter.setPen(AppTheme::colors().subtitleText);
        // As wide as its column and gap, centred on the column.
        painter.drawText(QRectF(left - kGap / 2.0, area + kLabelGap, kBarWidth + kGap, kLabelHeight),
            Qt::AlignHCenter | Qt::AlignTop, m_days.at(i).bucketDay.toString(QStringLiteral("dd/MM")));
        ++m_painted;
    }
}

// Stops at the first case that applies: no summary gives a sentence alone, no days give the
// figures alone, and days without revenue give the figures and a sentence.
MarginDashboardCard::MarginDashboardCard(
    std::optional<MarginSummary> summary, QList<MarginByDay> days, CostBasis, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("margin_dashboard_card"));
    setRole(this, Role::card);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    auto* glyph = new QLabel(this);
    glyph->setPixmap(kit::icon(QStringLiteral("bar_chart"), AppTheme::colors().primary).pixmap(20, 20));
    titleRow->addWidget(glyph);
    auto* title = new QLabel(QStringLiteral("Marge des ventes"), this);
    setRole(title, Role::sectionTitle);
    titleRow->addWidget(title, 1);
    // The same badge for every cost basis: only the historical one is shown.
    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("margin_basis_badge"));
    badge->setText(QStringLiteral("Marge réalisée"));
    setRole(badge, Role::badge);
    setTone(badge, Tone::info);
    titleRow->addWidget(badge);
    column->addLayout(titleRow);

    if (!summary) {
        auto* none = new QLabel(QStringLiteral("Aucune donnée."), this);
        none->setObjectName(QStringLiteral("margin_no_data"));
        column->addWidget(none);
        return;
    }
    auto* figures = new QWidget(this);
    auto* flow = new FlowLayout(figures, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(
        figure(QStringLiteral("CA HT"), money(summary->totalCaHt), QStringLiteral("margin_ca"), figures));
    flow->addWidget(figure(
        QStringLiteral("Coût HT"), money(summary->totalCoutHt), QStringLiteral("margin_cost"), figures));
    flow->addWidget(figure(
        QStringLiteral("Marge HT"), money(summary->totalMargeHt), QStringLiteral("margin_margin"), figures));
    flow->addWidget(figure(
        QStringLiteral("Taux de marge"), rate(summary->tauxMarge), QStringLiteral("margin_rate"), figures));
    column->addWidget(figures);

    if (days.isEmpty())
        return;
    if (largestRevenue(days) <= 0) {
        auto* quiet = new QLabel(QStringLiteral("Aucune vente sur la période."), this);
        quiet->setObjectName(QStringLiteral("margin_no_sales"));
        quiet->setAlignment(Qt::AlignCenter);
        quiet->setMinimumHeight(MarginMiniBars::kHeight);
        column->addWidget(quiet);
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("margin_bars_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // `days` is moved away here, so every test on it must come earlier. The scroll area takes
    // ownership of the chart and, not being resizable, leaves it at its fixed width to scroll.
    scroll->setWidget(new MarginMiniBars(std::move(days)));
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns the background fill of its widget on.
    scroll->widget()->setAutoFillBackground(false);
    setRole(scroll, Role::plainScroll);
    // Room for the horizontal scroll bar is added to the height, so that the bar does not take it
    // from the date labels.
    scroll->setFixedHeight(MarginMiniBars::kHeight + scroll->horizontalScrollBar()->sizeHint().height());
    column->addWidget(scroll);
}

QString MarginDashboardCard::money(double amount) { return money3(amount); }

// Expects a fraction: 0.25 gives "25.0 %", while 25 would give "2500.0 %".
QString MarginDashboardCard::rate(double fraction)
{
    return fixedDecimals(fraction * 100, 1) + QStringLiteral(" %");
}

} // namespace zantiro
