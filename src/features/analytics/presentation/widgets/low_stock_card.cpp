#include "features/analytics/presentation/public/low_stock_card.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/css_color.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace zantiro {

namespace {

QWidget* counter(const LowStockCard::Counter& c, QWidget* parent)
{
    auto* pill = new QLabel(parent);
    pill->setObjectName(QStringLiteral("analytics_stock_counter"));
    pill->setTextFormat(Qt::RichText);
    pill->setText(QStringLiteral("<b style=\"color:%1\">%2</b>&nbsp;<span style=\"color:%3\">%4</span>")
                      .arg(c.color.name(), AnalyticsFormat::integer(c.number), analytics::kInk.name(),
                          c.label.toHtmlEscaped()));
    pill->setStyleSheet(
        QStringLiteral("#analytics_stock_counter { background: %1; border: 1px solid %2; border-radius: 14px;"
                       " padding: 4px 12px; font-size: 12px; }")
            .arg(cssColor(analytics::tint(c.color, 0.10)), cssColor(analytics::tint(c.color, 0.4))));
    return pill;
}

QWidget* tile(const LowStockRow& row, QWidget* parent)
{
    const QColor color = LowStockCard::statusColor(row.status);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analytics_low_stock_tile"));
    box->setProperty("statusColor", color);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    auto* bar = new QLabel(box);
    bar->setFixedSize(4, 32);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(color.name()));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new ElidedLabel(row.name.isEmpty() ? row.code : row.name, box);
    name->setObjectName(QStringLiteral("analytics_low_stock_name"));
    name->setTextStyle(13, QFont::DemiBold);
    name->setColor(analytics::kInk);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    names->addWidget(name);
    if (!row.warehouseName.isEmpty()) {
        auto* warehouse = new ElidedLabel(row.warehouseName, box);
        warehouse->setObjectName(QStringLiteral("analytics_low_stock_warehouse"));
        warehouse->setTextStyle(11, QFont::Normal);
        warehouse->setColor(analytics::kSlate);
        warehouse->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        names->addWidget(warehouse);
    }
    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    auto* quantity = new QLabel(AnalyticsFormat::qty(row.quantityInStock), box);
    quantity->setObjectName(QStringLiteral("analytics_low_stock_quantity"));
    quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    quantity->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 700; font-size: 13px;").arg(color.name()));
    auto* minimum = new QLabel(QStringLiteral("min ") + AnalyticsFormat::qty(row.minQuantityStock), box);
    minimum->setObjectName(QStringLiteral("analytics_low_stock_minimum"));
    minimum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    minimum->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(analytics::kSlate.name()));
    figures->addWidget(quantity);
    figures->addWidget(minimum);
    line->addWidget(bar);
    line->addLayout(names, 1);
    line->addLayout(figures);
    return box;
}

} // namespace

LowStockCard::LowStockCard(const StockSummary& summary, const QList<LowStockRow>& rows,
    std::optional<qint64> outOfStockCount, std::optional<qint64> negativeStockCount, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analytics_low_stock_card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* counters = new QWidget(this);
    auto* flow = new FlowLayout(counters, 8);
    for (const Counter& c : countersOf(summary, outOfStockCount, negativeStockCount))
        flow->addWidget(counter(c, counters));
    column->addWidget(counters);
    if (rows.isEmpty()) {
        column->addWidget(analytics::centredNote(
            QStringLiteral("Aucune alerte stock 🎉"), QStringLiteral("analytics_low_stock_empty"), this));
        return;
    }
    for (const LowStockRow& row : rows)
        column->addWidget(tile(row, this));
}

QList<LowStockCard::Counter> LowStockCard::countersOf(const StockSummary& summary,
    std::optional<qint64> outOfStockCount, std::optional<qint64> negativeStockCount)
{
    return {
        { QStringLiteral("Critique"), summary.criticalStockCount, QColor::fromRgba(0xFFEA580C) },
        { QStringLiteral("Rupture"), outOfStockCount.value_or(summary.outOfStockCount),
            QColor::fromRgba(0xFFDC2626) },
        { QStringLiteral("Bas"), summary.lowStockCount, QColor::fromRgba(0xFFF59E0B) },
        { QStringLiteral("Négatif"), negativeStockCount.value_or(summary.negativeStockCount),
            QColor::fromRgba(0xFF7C3AED) },
    };
}

QColor LowStockCard::statusColor(StockStatus status) { return QColor::fromRgba(StockStatusX::color(status)); }

QStringList LowStockCard::counterTexts() const
{
    QStringList out;
    for (const QLabel* pill : findChildren<QLabel*>(QStringLiteral("analytics_stock_counter")))
        out.append(QTextDocumentFragment::fromHtml(pill->text()).toPlainText());
    return out;
}

QStringList LowStockCard::tileNames() const
{
    QStringList out;
    for (const ElidedLabel* name : findChildren<ElidedLabel*>(QStringLiteral("analytics_low_stock_name")))
        out.append(name->text());
    return out;
}

QList<QColor> LowStockCard::tileColors() const
{
    QList<QColor> out;
    for (const QWidget* tile : findChildren<QWidget*>(QStringLiteral("analytics_low_stock_tile")))
        out.append(tile->property("statusColor").value<QColor>());
    return out;
}

QString LowStockCard::emptyText() const
{
    const auto* empty = findChild<QLabel*>(QStringLiteral("analytics_low_stock_empty"));
    return empty ? empty->text() : QString();
}

} // namespace zantiro
