/*
 * Fills one column in the constructor: a wrapping row of counter pills, then either a tile per
 * product or a note that there is no alert. The pills and the status bars paint their own colours.
 * No list of the widgets is kept: the methods that report what is shown find them again by object
 * name, and a tile's colour by a property. Those names and that property must therefore stay the
 * same where they are set and where they are looked up.
 */
#include "features/analytics/presentation/public/low_stock_card.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// A counter's pill and a tile's bar draw their tint themselves: a style of their own polished
// each of them again, four counters and a bar a row in every stock card.
class StockCounterPill : public QLabel {
public:
    StockCounterPill(const QColor& color, QWidget* parent)
        : QLabel(parent)
        , m_color(color)
    {
        setContentsMargins(13, 5, 13, 5); // the padding inside the pill's edge
        QFont small = font();
        small.setPixelSize(12);
        setFont(small);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The same colour serves twice, at 40% for the edge and 10% for the fill, so the pill
        // stays pale behind its text.
        painter.setPen(QPen(analytics::tint(m_color, 0.4), 1));
        painter.setBrush(analytics::tint(m_color, 0.10));
        // A pen 1 pixel wide is centred on its path, so the path is drawn half a pixel in from
        // each side to keep the line whole inside the widget.
        const QRectF edge = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Never more than half the height: an edge 24 pixels high gets fully round ends with 12,
        // one 40 high stops at 14.
        const qreal radius = std::min<qreal>(14, edge.height() / 2);
        painter.drawRoundedRect(edge, radius, radius);
        // Closed before QLabel paints, since two painters can't be active on one widget. The
        // label's text then comes on top of the pill.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    QColor m_color;
};

class StockStatusBar : public QWidget {
public:
    StockStatusBar(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(4, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // A radius of 2 on a width of 4 rounds both ends of the bar fully.
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    QColor m_color;
};

QWidget* counter(const LowStockCard::Counter& c, QWidget* parent)
{
    auto* pill = new StockCounterPill(c.color, parent);
    pill->setObjectName(QStringLiteral("analytics_stock_counter"));
    pill->setTextFormat(Qt::RichText);
    // The label is escaped because the text is read as HTML. The four values are put in by a
    // single arg call, so a "%1" inside one of them would not be replaced in turn. The
    // non-breaking space keeps the number and its word on one line.
    pill->setText(QStringLiteral("<b style=\"color:%1\">%2</b>&nbsp;<span style=\"color:%3\">%4</span>")
                      .arg(c.color.name(), AnalyticsFormat::integer(c.number), analytics::kInk.name(),
                          c.label.toHtmlEscaped()));
    return pill;
}

QWidget* tile(const LowStockRow& row, QWidget* parent)
{
    const QColor color = LowStockCard::statusColor(row.status);
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analytics_low_stock_tile"));
    // Kept for tileColors, since the bar doesn't give its colour out.
    box->setProperty("statusColor", color);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    auto* bar = new StockStatusBar(color, box);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new ElidedLabel(analytics::nameOrCode(row.name, row.code), box);
    name->setObjectName(QStringLiteral("analytics_low_stock_name"));
    name->setTextStyle(13, QFont::DemiBold);
    name->setColor(analytics::kInk);
    // The name asks for no width: it takes what the bar and the figures leave, so a long one
    // doesn't push the quantity out of the tile.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    names->addWidget(name);
    // Without a warehouse the second line is left out, not shown blank.
    if (!row.warehouseName.isEmpty()) {
        auto* warehouse = new ElidedLabel(shownField(row.warehouseName), box);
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
    // The quantity takes the colour of the bar, tying the figure to the product's status.
    setTextLook(quantity, 13, QFont::Bold, color);
    auto* minimum = new QLabel(QStringLiteral("min ") + AnalyticsFormat::qty(row.minQuantityStock), box);
    minimum->setObjectName(QStringLiteral("analytics_low_stock_minimum"));
    minimum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextLook(minimum, 11, QFont::Normal, analytics::kSlate);
    figures->addWidget(quantity);
    figures->addWidget(minimum);
    line->addWidget(bar);
    // The stretch gives the names all the spare width, which keeps the figures at the right edge.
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
    // The pills get a widget of their own so that they wrap among themselves, apart from the
    // column of tiles.
    auto* counters = new QWidget(this);
    auto* flow = new FlowLayout(counters, 8);
    for (const Counter& c : countersOf(summary, outOfStockCount, negativeStockCount))
        flow->addWidget(counter(c, counters));
    column->addWidget(counters);
    // The counters above stay in place even then: they come from the summary and the given counts,
    // not from the rows, and may be above zero without any.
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
    // This order is the one on screen. A given count of 0 still replaces the summary's: with 5 in
    // the summary, 0 shows 0, and only an absent count shows 5.
    return {
        { QStringLiteral("Critique"), summary.criticalStockCount, AppTheme::colors().figureOrange },
        { QStringLiteral("Rupture"), outOfStockCount.value_or(summary.outOfStockCount), analytics::kRed },
        { QStringLiteral("Bas"), summary.lowStockCount, analytics::kAmber },
        { QStringLiteral("Négatif"), negativeStockCount.value_or(summary.negativeStockCount),
            analytics::kViolet },
    };
}

// The colour comes packed in one integer; fromRgba keeps its alpha, which QColor's constructor
// from such a value would set to opaque.
QColor LowStockCard::statusColor(StockStatus status) { return QColor::fromRgba(StockStatusX::color(status)); }

QStringList LowStockCard::counterTexts() const
{
    QStringList out;
    // The pill holds HTML, so the tags and entities are taken off to give back the words as read
    // on screen.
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
    // Found by the tile's object name, then read from the property its builder set, so no painting
    // is involved.
    for (const QWidget* tile : findChildren<QWidget*>(QStringLiteral("analytics_low_stock_tile")))
        out.append(tile->property("statusColor").value<QColor>());
    return out;
}

QString LowStockCard::emptyText() const
{
    // The note is made only when the card was built without rows, so finding none means that there
    // are tiles.
    const auto* empty = findChild<QLabel*>(QStringLiteral("analytics_low_stock_empty"));
    return empty ? empty->text() : QString();
}

} // namespace zantiro
