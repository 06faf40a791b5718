/*
 * Draws purchase lines as read-only widgets: receipt-order lines as table rows or, in narrow
 * windows, as cards, the pinned header above them, and the simpler rows of a purchase order. A
 * receipt row takes its numbers from ReceiptLineFigures and its widths from ReceiptLineColumns.
 * The header uses the same column table and the same width arithmetic, which is what keeps titles
 * and figures aligned. A resize reruns that arithmetic on both sides, and a receipt row also
 * rebuilds its content when the window crosses the mobile limit.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_line_rows.h"

#include "common/money/decimal_money.h"
#include "common/money/fixed_decimals.h"
#include "common/money/receipt_math.h"
#include "common/money/sale_line_math.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/receipt_order_detail_styles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

#include <array>
#include <cmath>

namespace zantiro {

namespace {

// One figure column: its UTF-8 title and its fixed width in pixels. The widths in the table below
// must add up to kRowFixed: 5 x 72 + 2 x 92 + 2 x 108 = 760.
struct Column {
    const char* title;
    int width;
};

// After the article and its gap of 4, in the header's order.
constexpr std::array<Column, 9> kColumns { { { "Qté", 72 }, { "Pièces", 72 }, { "PU HT", 92 },
    { "TVA %", 72 }, { "FODEC %", 72 }, { "Rem %", 72 }, { "PU TTC", 92 }, { "Total HT", 108 },
    { "Total TTC", 108 } } };
// With the padding on both sides this makes up kRowGaps: 4 + 16 + 16 = 36. A change to either has
// to be carried into that constant, or the article column gets the wrong width.
constexpr int kCellGap = 4;
constexpr int kPadding = 16; // each side of the header and of a row's content

// Rates are held as fractions, so 0.19 reads "19%".
QString percent(double rate) { return fixedDecimals(rate * 100, 0) + QLatin1Char('%'); }

QLabel* cell(const QString& text, int width, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// Bold at caption size: in bold body text "FODEC %" fills its 72 px and runs into "TVA %".
QLabel* title(const QString& text, int width, Qt::Alignment alignment, QWidget* parent)
{
    QLabel* label = cell(text, width, alignment, parent);
    setRole(label, Role::columnTitle);
    return label;
}

// A sideways scroller of one line's height that never scrolls vertically.
QScrollArea* sideways(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content fills the viewport until its own minimum width exceeds it, and then the bar
    // appears. The minimum widths set in layOut and in the row's resizeEvent are therefore what
    // switches the scrolling on and off.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    // setWidget turns the content's background fill on, so the fill is switched off after that
    // call; otherwise the content would paint over the colour of the frame behind it.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// Cuts the text with an ellipsis, measured in the label's own font. A negative width counts as 0.
QString elided(const QLabel* label, const QString& text, int width)
{
    return label->fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, width));
}

} // namespace

// The totals come from ReceiptMath::breakdown, and the unit price with tax is worked back from
// them, so totalTtc has to be set first: 4 pieces at a total of 119 give 119 / 4 = 29.75. A
// quantity of 0 gives 0 instead of a division by zero.
ReceiptLineFigures ReceiptLineFigures::of(const ReceiptOrderLine& line)
{
    const double unit = line.grossPurchasePriceHt != 0 ? line.grossPurchasePriceHt : line.unitCostHt;
    ReceiptLineFigures f;
    f.unitHt = Money::of(unit).toDouble();
    const LineBreakdown counted = ReceiptMath::breakdown(line);
    f.totalHt = counted.ht;
    f.fodec = counted.fodec;
    f.totalTtc = counted.ttc;
    f.unitTtc = line.quantity == 0 ? 0 : moneyDivided(f.totalTtc, line.quantity);
    return f;
}

// The inset on each side comes off before the row's arithmetic applies. Without a delete button, a
// header 1200 wide leaves 1184 for the row and 1184 - 796 = 388 for the article.
int ReceiptLineColumns::headerArticleWidth(int available, bool deletable)
{
    return rowArticleWidth(available - 2 * kRowInset, deletable);
}

// The narrowest a row gets before it scrolls: 760 + 36 + 180 = 976, or 1016 with the delete
// button.
int ReceiptLineColumns::rowMinWidth(bool deletable)
{
    return kRowFixed + (deletable ? kDeleteWidth : 0) + kRowGaps + kMinArticle;
}

// The article takes what the fixed parts leave. Right at the minimum that is 976 - 796 = 180, so
// the width doesn't jump where the scrolling starts.
int ReceiptLineColumns::rowArticleWidth(int available, bool deletable)
{
    const int fixed = kRowFixed + (deletable ? kDeleteWidth : 0);
    return available >= rowMinWidth(deletable) ? available - (fixed + kRowGaps) : kMinArticle;
}

QString formatLineQuantity(double quantity)
{
    // Infinity equals its own floor, hence the finite test: infinities and NaN go on to the
    // two-decimal path.
    if (std::isfinite(quantity) && quantity == std::floor(quantity))
        return fixedDecimals(quantity, 0);
    QString text = fixedDecimals(quantity, 2);
    // 2.50 becomes "2.5", while 10.001 goes from "10.00" to "10." and then "10". The point ends
    // the loop, so the zeros before it are kept.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString receiptLineArticleText(const ReceiptOrderLine& line)
{
    if (!line.product)
        return QStringLiteral("—");
    QStringList parts;
    // An empty reference or name leaves no stray separator. With both empty the line reads as if
    // it had no product.
    for (const QString& part : { shownField(line.product->reference), shownField(line.product->name) })
        if (!part.isEmpty())
            parts.append(part);
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral(" - "));
}

// Builds the titles from the same table that sizes a row's figures. After this only the article's
// width, the row's minimum width and the delete room change.
LinesHeader::LinesHeader(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("linesHeader"));
    setFixedHeight(kHeight);
    setRole(this, Role::band);
    m_row = new QWidget;
    auto* row = new QHBoxLayout(m_row);
    // The rows' inset plus their own padding, 8 + 16 = 24, puts "Article" right above the rows'
    // text.
    const int side = ReceiptLineColumns::kRowInset + kPadding;
    row->setContentsMargins(side, 0, side, 0);
    row->setSpacing(0);
    m_article = title(QStringLiteral("Article"), ReceiptLineColumns::kMinArticle, Qt::AlignLeft, m_row);
    row->addWidget(m_article);
    row->addSpacing(kCellGap);
    for (const Column& column : kColumns) {
        m_titles.append(title(QString::fromUtf8(column.title), column.width, Qt::AlignRight, m_row));
        row->addWidget(m_titles.last());
    }
    // A row's bin follows its last figure, without a gap.
    m_deleteRoom = cell(QString(), ReceiptLineColumns::kDeleteWidth, Qt::AlignRight, m_row);
    // Matches m_deletable, which starts false; a hidden widget takes no room in the layout.
    // setDeletable changes the two together.
    m_deleteRoom->hide();
    row->addWidget(m_deleteRoom);
    row->addStretch(1);
    m_scroll = sideways(m_row, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scroll);
}

// The article column gives up 40 px for the bin or gets them back, so the widths are worked out
// again here without waiting for a resize.
void LinesHeader::setDeletable(bool deletable)
{
    if (deletable == m_deletable)
        return;
    m_deletable = deletable;
    m_deleteRoom->setVisible(deletable);
    layOut(width());
}

void LinesHeader::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layOut(event->size().width());
}

// While everything fits, a minimum of 0 lets the scroller size the row. Without a delete button, a
// header narrower than 992 holds the row at 976 + 16 = 992, and it scrolls.
void LinesHeader::layOut(int available)
{
    m_article->setFixedWidth(ReceiptLineColumns::headerArticleWidth(available, m_deletable));
    m_row->setMinimumWidth(ReceiptLineColumns::headerScrolls(available, m_deletable)
            ? ReceiptLineColumns::rowMinWidth(m_deletable) + 2 * ReceiptLineColumns::kRowInset
            : 0);
}

// Keeps its own copy of the line, because a later change between row and card builds the content
// from it again. The layout has to exist before rebuild, which adds the content to it.
ReceiptOrderLineReadonlyRow::ReceiptOrderLineReadonlyRow(
    const ReceiptOrderLine& line, Look look, QWidget* parent)
    : QFrame(parent)
    , m_line(line)
    , m_look(std::move(look))
{
    setObjectName(QStringLiteral("receiptOrderLineRow"));
    // A plain row has no edge, so its columns keep the widths the header gives them.
    setRole(this,
        m_look.mark == Mark::selected      ? Role::selectedTile
            : m_look.mark == Mark::touched ? Role::panel
                                           : Role::surface);
    if (m_look.mark == Mark::touched)
        setTone(this, Tone::success);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild(ReceiptOrderDetailStyles::isMobile(this));
}

// The button starts without a parent and gets one from the layout it is put in. Its width is the
// room the header keeps for it.
QToolButton* ReceiptOrderLineReadonlyRow::binButton()
{
    auto* bin = new QToolButton;
    bin->setObjectName(QStringLiteral("lineDeleteButton"));
    bin->setIcon(MaterialIcons::icon(QStringLiteral("delete_outline"), AppTheme::colors().error));
    bin->setToolTip(QStringLiteral("Supprimer"));
    bin->setFixedSize(ReceiptLineColumns::kDeleteWidth, 32);
    bin->setAutoRaise(true);
    connect(bin, &QToolButton::clicked, this, &ReceiptOrderLineReadonlyRow::deleteRequested);
    return bin;
}

// Replaces the whole content with a table row or a card. m_built is empty until the first call, so
// that call goes through for either form; later ones return at once unless the form changes.
void ReceiptOrderLineReadonlyRow::rebuild(bool card)
{
    if (m_built == card)
        return;
    m_built = card;
    m_card = card;
    // The old content is hidden now but deleted from the event loop, as this can run inside a
    // resize event. The members pointing into it are reset or set anew below, so none is left on a
    // dying widget.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_values.clear();
    m_delete = nullptr;
    m_scroll = nullptr;
    const ReceiptLineFigures f = ReceiptLineFigures::of(m_line);
    const QString article = receiptLineArticleText(m_line);
    const QString qty = formatLineQuantity(m_line.quantity);
    // A line without a piece count shows 1.
    const QString pieces = QString::number(m_line.numberPiece.value_or(1));
    auto* inner = new QWidget;
    if (!card) {
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(kPadding, 6, kPadding, 6);
        row->setSpacing(0);
        m_articleLabel = cell(article, ReceiptLineColumns::kMinArticle, Qt::AlignLeft, inner);
        m_articleLabel->setToolTip(article);
        row->addWidget(m_articleLabel);
        row->addSpacing(kCellGap);
        // Must follow the order of kColumns: the loop picks each width by position, and at()
        // throws past the ninth.
        const QStringList texts { qty, pieces, fixedDecimals(f.unitHt), percent(m_line.tvaRate),
            percent(m_line.fodecRate), percent(m_line.discountRate), fixedDecimals(f.unitTtc),
            fixedDecimals(f.totalHt), fixedDecimals(f.totalTtc) };
        for (qsizetype i = 0; i < texts.size(); ++i) {
            m_values.append(cell(texts.at(i), kColumns.at(std::size_t(i)).width, Qt::AlignRight, inner));
            row->addWidget(m_values.last());
        }
        // The bin follows the last figure: a gap here would overflow the width worked out above.
        if (m_look.deletable) {
            m_delete = binButton();
            row->addWidget(m_delete);
        }
        row->addStretch(1);
        m_scroll = sideways(inner, this);
        // Nothing scrolls vertically, so the height is fixed from the content's own hint, with 14
        // px added.
        m_scroll->setFixedHeight(inner->sizeHint().height() + 14);
        m_content = m_scroll;
    } else {
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(12, 10, 12, 10);
        auto* top = new QHBoxLayout;
        m_articleLabel = new QLabel(article, inner);
        m_articleLabel->setWordWrap(true);
        // Room for two lines of text; the tooltip holds the whole article when it needs more.
        m_articleLabel->setMaximumHeight(m_articleLabel->fontMetrics().lineSpacing() * 2 + 2);
        setRole(m_articleLabel, Role::strong);
        m_articleLabel->setToolTip(article);
        top->addWidget(m_articleLabel, 1);
        if (m_look.deletable) {
            m_delete = binButton();
            top->addWidget(m_delete, 0, Qt::AlignTop);
        }
        column->addLayout(top);
        // Lays out one line of captions and values. Only the values go into m_values, so cellTexts
        // gives a card's figures in the card's own order, with the discount third instead of
        // sixth.
        const auto group = [&](const QList<std::pair<QString, QString>>& pairs) {
            auto* line = new QHBoxLayout;
            line->setSpacing(12);
            for (const auto& [caption, value] : pairs) {
                auto* label = new QLabel(caption, inner);
                setRole(label, Role::muted);
                auto* shown = new QLabel(value, inner);
                setRole(shown, Role::strong);
                m_values.append(shown);
                line->addWidget(label);
                line->addWidget(shown);
            }
            line->addStretch(1);
            column->addLayout(line);
        };
        group({ { QStringLiteral("Qté "), qty }, { QStringLiteral("Pièces "), pieces },
            { QStringLiteral("Rem "), percent(m_line.discountRate) } });
        group({ { QStringLiteral("PU HT "), fixedDecimals(f.unitHt) },
            { QStringLiteral("TVA "), percent(m_line.tvaRate) },
            { QStringLiteral("TPF "), percent(m_line.fodecRate) } });
        auto* rule = new QFrame(inner);
        rule->setFixedHeight(1);
        setRole(rule, Role::divider);
        column->addWidget(rule);
        group({ { QStringLiteral("Total HT "), fixedDecimals(f.totalHt) },
            { QStringLiteral("PU TTC "), fixedDecimals(f.unitTtc) },
            { QStringLiteral("Total TTC "), fixedDecimals(f.totalTtc) } });
        m_content = inner;
    }
    layout()->addWidget(m_content);
    // A new table row needs its article width even if no resize follows. The nested call finds
    // m_built already set, so it doesn't build again.
    if (!card)
        resizeEvent(nullptr);
}

// Called by Qt with an event and by rebuild with null, which skips the base class. The form is
// settled first, since the widths below concern the table row alone.
void ReceiptOrderLineReadonlyRow::resizeEvent(QResizeEvent* event)
{
    if (event)
        QFrame::resizeEvent(event);
    rebuild(ReceiptOrderDetailStyles::isMobile(this));
    if (m_card || !m_scroll)
        return;
    const int available = contentsRect().width(); // within the panel's edge
    const int article = ReceiptLineColumns::rowArticleWidth(available, m_look.deletable);
    m_articleLabel->setFixedWidth(article);
    // Cut from the line's full text, not from what the label shows, so a row that widens gets its
    // letters back.
    m_articleLabel->setText(elided(m_articleLabel, receiptLineArticleText(m_line), article));
    m_scroll->widget()->setMinimumWidth(ReceiptLineColumns::rowScrolls(available, m_look.deletable)
            ? ReceiptLineColumns::rowMinWidth(m_look.deletable)
            : 0);
}

QStringList ReceiptOrderLineReadonlyRow::cellTexts() const
{
    QStringList out;
    for (const QLabel* label : m_values)
        out.append(label->text());
    return out;
}

// The product is worked out in Decimal and turned into a double only after Money's rounding. 3 at
// 10 with 10 percent off give 27.
double OrderLineReadonlyRow::lineTotal(const OrderLine& line)
{
    return Money::of(
        lineNet(Decimal::of(line.quantity), Decimal::of(line.unitPrice), Decimal::percent(line.discount)))
        .toDouble();
}

// Everything is filled in once here, so a changed line needs a new row. Without a delete button
// m_delete stays null, and so does what deleteButton returns.
OrderLineReadonlyRow::OrderLineReadonlyRow(const OrderLine& line, bool deletable, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("orderLineRow"));
    setRole(this, Role::headerBar); // white, a rule under it
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, 8, 8, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(line.product ? shownField(line.product->name) : QStringLiteral("-"), this);
    m_title->setObjectName(QStringLiteral("orderLineTitle"));
    m_subtitle = new QLabel(QStringLiteral("Qté: %1 | PU: %2")
                                .arg(shortestDecimal(line.quantity), shortestDecimal(line.unitPrice)),
        this);
    m_subtitle->setObjectName(QStringLiteral("orderLineSubtitle"));
    setRole(m_subtitle, Role::muted);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_total = new QLabel(fixedDecimals(lineTotal(line)), this);
    m_total->setObjectName(QStringLiteral("orderLineTotal"));
    row->addWidget(m_total);
    if (deletable) {
        m_delete = new QToolButton(this);
        m_delete->setObjectName(QStringLiteral("lineDeleteButton"));
        m_delete->setIcon(MaterialIcons::icon(QStringLiteral("delete_outline"), AppTheme::colors().error));
        m_delete->setToolTip(QStringLiteral("Supprimer"));
        m_delete->setAutoRaise(true);
        connect(m_delete, &QToolButton::clicked, this, &OrderLineReadonlyRow::deleteRequested);
        row->addWidget(m_delete);
    }
}

} // namespace zantiro
