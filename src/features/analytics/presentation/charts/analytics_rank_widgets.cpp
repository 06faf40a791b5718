/*
 * Builds ranking lines: a name and an amount with a thin bar showing a ratio. TopProductsCard
 * works out its ratios from its own rows and stacks one productRow for each, while
 * AnalyticsRankRow takes a ratio from its caller and leaves the layout to fillRankLine. Both kinds
 * of line share the same name and text helpers, so their fonts and object names match. Everything
 * is laid out once, in the constructors.
 */
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

namespace {

ElidedLabel* rankNameLine(const QString& text, QWidget* parent)
{
    return analytics::nameLabel(text, QStringLiteral("analytics_rank_label"), parent);
}

// An invalid colour, the default, means the helper chooses: ink for bold text, slate for the rest.
// Bold also raises the size from 11 to 13.
QLabel* small(const QString& text, const char* name, QWidget* parent, bool bold = false, QColor color = {})
{
    if (!color.isValid())
        color = bold ? analytics::kInk : analytics::kSlate;
    auto* label = new QLabel(text, parent);
    setTextLook(label, bold ? 13 : 11, bold ? QFont::Bold : QFont::Normal, color);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The rank, the name over its bar, the revenue over its share.
QWidget* productRow(int rank, const ProductSalesRow& row, double ratio, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analytics_product_row"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    QLabel* badge = analytics::charts::tintedLabel(QString::number(rank), AppTheme::colors().primary, 8, box);
    badge->setObjectName(QStringLiteral("analytics_product_rank"));
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    middle->addWidget(rankNameLine(analytics::nameOrCode(row.name, row.code), box));
    // The bar shows the ratio to the best row while the text at the right shows sharePct, so a
    // full bar does not mean a share of 100 %.
    middle->addWidget(analytics::charts::thinBar(ratio, box));
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    QLabel* amount = small(AnalyticsFormat::money(row.revenue), "analytics_rank_amount", box, true);
    QLabel* share = small(AnalyticsFormat::percent(row.sharePct), "analytics_rank_share", box);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(amount);
    right->addWidget(share);
    line->addWidget(badge);
    // Only the middle column stretches, so the name and the bar take the width left by the badge
    // and the figures.
    line->addLayout(middle, 1);
    line->addLayout(right);
    return box;
}

} // namespace

TopProductsCard::TopProductsCard(QList<ProductSalesRow> rows, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analytics_top_products"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An empty list shows a message and leaves m_ratios empty.
    if (rows.isEmpty()) {
        column->addWidget(
            analytics::charts::emptyBox(QStringLiteral("Aucune vente sur la période"), 120, this));
        return;
    }
    // Starting from 0 means that when no revenue is above 0, largest stays 0 and ratioOf gives 0
    // for each row instead of dividing by it.
    double largest = 0;
    for (const ProductSalesRow& row : rows)
        largest = std::max(largest, row.revenue);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Revenues of 200, 150 and 50 give ratios of 1, 0.75 and 0.25.
        const double ratio = analytics::charts::ratioOf(rows.at(i).revenue, largest);
        m_ratios.append(ratio);
        // The rank is just the place in the list, counted from 1. Rows are not sorted here, so the
        // caller must pass them in ranking order.
        column->addWidget(productRow(int(i + 1), rows.at(i), ratio, this));
    }
}

// The amount and the share are formatted here, but the ratio is used as given: one row cannot know
// the largest amount of its ranking.
AnalyticsRankRow::AnalyticsRankRow(
    const QString& label, double amount, double share, const QString& subtitle, double ratio, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analytics_rank_row"));
    analytics::charts::fillRankLine(this, label, AnalyticsFormat::money(amount),
        subtitle + QStringLiteral(" · part ") + AnalyticsFormat::percent(share), ratio, analytics::kSlate);
}

namespace analytics::charts {

// Installs a new layout on the box, which must not have one yet, since a QWidget takes only one.
// The amount and the caption come in as finished text, so callers decide on units and wording.
void fillRankLine(QWidget* box, const QString& label, const QString& amount, const QString& caption,
    double ratio, const QColor& captionColor)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(rankNameLine(label, box), 1);
    top->addWidget(small(amount, "analytics_rank_amount", box, true));
    column->addLayout(top);
    column->addWidget(thinBar(ratio, box));
    // An invalid caption colour would fall back to slate, since the text is not bold.
    QLabel* shown = small(caption, "analytics_rank_caption", box, false, captionColor);
    keepAlignedToLayout(shown, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(shown);
}

} // namespace analytics::charts

} // namespace zantiro
