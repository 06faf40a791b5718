/*
 * Shows the till's cart as a title, a return banner, column headings, a scrolled list of rows and
 * a footer. Values arrive through setState or setValues and are kept in m_values, so that a change
 * of layout or width can draw them again without the owner. showLines matches the cart's lines to
 * the rows already standing, makes or drops the difference, then passes the order on to the row
 * stack and the Tab chain. A row is built for one arrangement, which is why setSpec and a resize
 * across the width threshold clear the rows before drawing again.
 */
#include "features/pos/presentation/cart/pos_cart_panel.h"

#include "common/widgets/kit/reading_tab_order.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/presentation/cart/cart_line_texts.h"
#include "features/pos/presentation/cart/cart_row_stack.h"
#include "features/pos/presentation/cart/cart_style.h"
#include "features/pos/presentation/cart/pos_cart_footer.h"
#include "features/pos/presentation/cart/pos_cart_row.h"
#include "features/pos/state/pos_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zantiro {

namespace S = cart_style;

namespace {

// Pixels between rows outside compact mode; compact rows draw a bottom border instead and are
// stacked without a gap.
constexpr int kRowGap = 4;

// A width of 0 leaves the label free to take the layout's stretch, as "Article" does; a positive
// width fixes the column so that it can line up with the figures below.
QLabel* heading(const QString& text, Qt::Alignment alignment, int width, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    S::setText(label, 12, 700, AppTheme::colors().textSecondary);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

// Rows are matched to lines by product and kind, the n-th such line to the n-th such row.
PosCartPanel::RowKey rowKey(const PosLine& line, QHash<PosCartPanel::RowKey, int>& seen)
{
    // The key is looked up with ordinal 0, so one counter serves a product and kind, and the
    // ordinal is written afterwards. Three lines of product 7 and one kind get 0, 1 and 2. The
    // caller keeps one `seen` for a whole pass and starts it empty.
    PosCartPanel::RowKey key { line.productId, int(line.lineType), 0 };
    key.ordinal = seen[key]++;
    return key;
}

} // namespace

PosCartValues PosCartValues::fromState(const PosState& state, double subTotal, double total, PosCartHost host)
{
    // Outside the scan layout, return mode, the sale code and the selection are blanked even when
    // the state holds them.
    const bool scan = host == PosCartHost::scan;
    // A state without a config is shown as retail.
    const SectorConfig config = state.cfg.value_or(SectorConfig::retail);
    return PosCartValues { .config = config,
        .lines = state.cart,
        .subTotal = subTotal,
        .cartDiscount = state.cartDiscount,
        .total = total,
        .isSubmitting = state.isSubmitting,
        .isSavingCart = state.isSavingCart,
        .cartUnread = state.cartUnread,
        .isReturnMode = scan && state.isReturnMode,
        .originalSaleCode = scan ? state.originalSaleCode : std::nullopt,
        .canEditCartDiscount = config.sector == SectorType::jewelry,
        .selectedProductId = scan ? state.lastEditedProductId : std::nullopt };
}

// Members are initialised in the order the header declares them, not the order written here:
// m_banner and m_body must stay declared ahead of the widgets that take them as parent.
PosCartPanel::PosCartPanel(
    const PosLayoutSpec& spec, PosCartHost host, PosCartActions actions, QWidget* parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_host(host)
    , m_actions(std::move(actions))
    , m_title(new QLabel(this))
    , m_banner(new QFrame(this))
    , m_bannerText(new QLabel(m_banner))
    , m_cancelReturn(new QPushButton(QStringLiteral("Retour mode normal"), m_banner))
    , m_headings(new QWidget(this))
    , m_quantityHeading(nullptr)
    , m_body(new QStackedWidget(this))
    , m_empty(new QLabel(QStringLiteral("Aucun article"), m_body))
    , m_list(new QScrollArea(m_body))
    , m_layout(new QVBoxLayout(this))
{
    const AppColors& c = AppTheme::colors();
    setObjectName(QStringLiteral("pos-cart-panel"));
    m_title->setObjectName(QStringLiteral("pos-cart-title"));
    S::setText(m_title, 18, 700, c.textPrimary);

    m_banner->setObjectName(QStringLiteral("pos-cart-return-banner"));
    auto* undo = new QLabel(m_banner);
    undo->setPixmap(
        MaterialIcons::icon(QStringLiteral("undo"), AppTheme::colors().onReturnBand).pixmap(20, 20));
    m_bannerText->setObjectName(QStringLiteral("pos-cart-return-banner-text"));
    m_bannerText->setWordWrap(true);
    S::setText(m_bannerText, 13, 700, AppTheme::colors().onReturnBand);
    m_cancelReturn->setObjectName(QStringLiteral("pos-cart-cancel-return"));
    m_cancelReturn->setIcon(MaterialIcons::icon(QStringLiteral("close"), AppTheme::colors().onReturnBand));
    m_cancelReturn->setFlat(true);
    m_cancelReturn->setCursor(Qt::PointingHandCursor);
    connect(m_cancelReturn, &QPushButton::clicked, this, [this] {
        if (m_actions.onCancelReturnMode)
            m_actions.onCancelReturnMode();
    });
    auto* banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(10, 6, 6, 6);
    banner->addWidget(undo);
    banner->addWidget(m_bannerText, 1);
    banner->addWidget(m_cancelReturn);

    m_headings->setObjectName(QStringLiteral("pos-cart-expanded-header"));
    // Made without text, because its wording depends on return mode and setValues writes it.
    m_quantityHeading = heading({}, Qt::AlignRight, PosCartColumns::wide.quantity, m_headings);
    m_quantityHeading->setObjectName(QStringLiteral("pos-cart-quantity-heading"));
    m_priceHeading = heading(QStringLiteral("PU"), Qt::AlignRight, PosCartColumns::wide.price, m_headings);
    m_totalHeading = heading(QStringLiteral("Total"), Qt::AlignRight, PosCartColumns::wide.total, m_headings);
    auto* headings = new QHBoxLayout(m_headings);
    // The side margins of 10 and 6 and the spacing of 8 repeat those in PosCartRow::buildExpanded.
    // Change them together, or the headings drift away from the figures.
    headings->setContentsMargins(10, 0, 6, 0);
    headings->setSpacing(8);
    headings->addWidget(heading(QStringLiteral("Article"), Qt::AlignLeft, 0, m_headings), 1);
    headings->addWidget(m_priceHeading);
    headings->addWidget(m_quantityHeading);
    headings->addWidget(m_totalHeading);
    // A spacer gets no layout spacing before it, unlike the row's buttons.
    headings->addSpacing(headings->spacing() + PosCartRow::kButtonsColumn);

    m_empty->setObjectName(QStringLiteral("pos-cart-empty-text"));
    m_empty->setAlignment(Qt::AlignCenter);
    S::setText(m_empty, 15, 400, c.textSecondary);
    m_list->setObjectName(QStringLiteral("pos-cart-list"));
    // The row stack follows the viewport's width, and with the horizontal bar off a row has to fit
    // into it.
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must exist before buildFooter runs, which sets its spacing.
    m_rowStack = new CartRowStack(m_list);
    m_list->setWidget(m_rowStack);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);

    m_layout->setContentsMargins(8, 8, 8, 0);
    m_layout->setSpacing(6);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_banner);
    m_layout->addWidget(m_headings);
    m_layout->addWidget(m_body, 1);
    // The footer has to stand before setValues fills it. m_values still holds its defaults here,
    // so the panel starts out as an empty cart.
    buildFooter();
    setValues(m_values);
}

PosCartPanel::~PosCartPanel() = default;

// An equal spec keeps rows and footer. Otherwise the order counts: arrangeForWidth settles
// m_namesAbove for the new mode before rows are made with it, clearRows leaves showLines nothing
// of the old shape to reuse, and buildFooter puts up the footer that setValues then fills.
void PosCartPanel::setSpec(const PosLayoutSpec& spec)
{
    if (spec == m_spec)
        return;
    m_spec = spec;
    arrangeForWidth();
    clearRows();
    buildFooter();
    setValues(m_values);
}

bool PosCartPanel::arrangeForWidth()
{
    // A panel exactly kOneLineRowsFrom wide still keeps its names beside the figures.
    const bool namesAbove = m_spec.mode == PosLayoutMode::expanded && width() < PosCartRow::kOneLineRowsFrom;
    if (namesAbove == m_namesAbove)
        return false;
    m_namesAbove = namesAbove;
    // Headings and rows pick from the same two column sets by the same flag, which keeps them
    // aligned.
    const PosCartColumns& columns = namesAbove ? PosCartColumns::narrow : PosCartColumns::wide;
    m_priceHeading->setFixedWidth(columns.price);
    m_quantityHeading->setFixedWidth(columns.quantity);
    m_totalHeading->setFixedWidth(columns.total);
    return true;
}

void PosCartPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!arrangeForWidth())
        return;
    // The rows are built for one arrangement: they are made again for the other.
    clearRows();
    // Drawn from the values kept; title and footer are not refilled and linesShown is not emitted.
    showLines();
}

void PosCartPanel::setState(const PosState& state, double subTotal, double total)
{
    setValues(PosCartValues::fromState(state, subTotal, total, m_host));
}

void PosCartPanel::setValues(const PosCartValues& values)
{
    // Stored first, because showLines and footerValues read m_values and not the argument. The
    // constructor and setSpec pass m_values itself, which makes this a harmless self-assignment.
    m_values = values;
    const bool compact = m_spec.mode == PosLayoutMode::compact;
    const int count = int(values.lines.size());
    m_title->setText(cart_texts::cartTitle(count));
    m_title->setVisible(!compact);
    m_banner->setVisible(values.isReturnMode);
    m_bannerText->setText(cart_texts::returnBanner(values.originalSaleCode));
    // Without a callback the banner still shows, but offers no way out of return mode.
    m_cancelReturn->setVisible(bool(m_actions.onCancelReturnMode));
    m_quantityHeading->setText(
        values.isReturnMode ? QStringLiteral("Retour / Vendu") : QStringLiteral("Qté"));
    m_headings->setVisible(m_spec.mode == PosLayoutMode::expanded && count > 0);
    // The cast gives both branches of the conditional a common type.
    m_body->setCurrentWidget(count > 0 ? static_cast<QWidget*>(m_list) : m_empty);
    showLines();
    const PosCartFooterValues footer = footerValues();
    if (m_footer)
        m_footer->setValues(footer);
    if (m_compactFooter)
        m_compactFooter->setValues(footer);
    // Comes last, so a listener finds rows() and values() in step.
    emit linesShown();
}

QList<PosCartLineRow*> PosCartPanel::rows() const
{
    QList<PosCartLineRow*> widgets;
    for (const Row& row : m_rows)
        widgets.append(row.widget);
    return widgets;
}

// Leaves the new footer without values: a call to setValues has to follow.
void PosCartPanel::buildFooter()
{
    // Later: the footer may be the one whose control is calling back right now.
    for (QWidget* old : { static_cast<QWidget*>(m_footer), static_cast<QWidget*>(m_compactFooter) }) {
        if (!old)
            continue;
        // Out of the layout and hidden at once, since deleteLater keeps the old footer alive until
        // the event loop runs and it would otherwise stand beside the new one.
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    // Both are cleared and one is set below, so setValues fills the footer in use and not the one
    // waiting for deletion.
    m_footer = nullptr;
    m_compactFooter = nullptr;
    // Passed by position, and all three are callbacks without arguments: a changed order would
    // still compile.
    const PosCartFooterActions actions { m_actions.onEmptyCart, m_actions.onPay,
        m_actions.onEditCartDiscount };
    if (m_spec.mode == PosLayoutMode::compact) {
        m_compactFooter = new PosCompactCartFooter(actions, this);
        m_layout->addWidget(m_compactFooter);
    } else {
        m_footer = new PosCartFooter(m_spec, actions, this);
        m_layout->addWidget(m_footer);
    }
    m_rowStack->setSpacing(m_spec.mode == PosLayoutMode::compact ? 0 : kRowGap);
}

// Walks the cart backwards, newest line first. With A and B standing, a scan of C keeps their two
// rows and makes one for C. Ordinals count from the newest too: a third line of the same product
// and kind takes over row 0, the others move down by one, and the row made is that of the oldest.
void PosCartPanel::showLines()
{
    // Rows still standing for lines of the cart, by key; whatever is left over goes.
    QHash<RowKey, Row> standing;
    for (const Row& row : m_rows)
        standing.insert(row.key, row);
    // A row's texts depend on its line and on these; a line left as it was keeps its texts.
    const TextsFor textsFor { m_values.config.qtyDecimals, m_values.canEditCartDiscount,
        m_values.isReturnMode };
    // Compared before m_textsFor is overwritten; a difference has the texts of all rows made
    // again.
    const bool sameTexts = textsFor == m_textsFor;
    m_textsFor = textsFor;
    QHash<RowKey, int> seen;
    QList<Row> rows;
    rows.reserve(m_values.lines.size());
    for (auto line = m_values.lines.crbegin(); line != m_values.lines.crend(); ++line) {
        const RowKey key = rowKey(*line, seen);
        // take also removes the entry, so what remains in `standing` has no line any more. An
        // unknown key gives a Row with a null widget.
        Row row = standing.take(key);
        PosCartLineRow* widget = row.widget;
        // An empty selection equals no id. Lines are compared by product alone, so two lines of
        // the selected product are both marked.
        const bool isSelected = m_values.selectedProductId == line->productId;
        if (widget && sameTexts && widget->data().line == *line) {
            if (widget->data().isSelected != isSelected) {
                // Copying the row's data carries its finished texts over; the mark is all that
                // changes.
                PosCartRowData data = widget->data();
                data.isSelected = isSelected;
                widget->setData(data);
            }
            rows.append(row);
            continue;
        }
        if (!widget) {
            widget = makeRow(line->productId);
            row = { key, widget, readingStops(widget) };
        }
        widget->setData(PosCartRowData { .line = *line,
            .texts = cart_texts::lineTexts(
                *line, textsFor.qtyDecimals, textsFor.showsDiscounts, textsFor.isReturnMode),
            .isReturnMode = textsFor.isReturnMode,
            .isSelected = isSelected });
        rows.append(row);
    }
    for (const Row& gone : std::as_const(standing)) {
        gone.widget->hide();
        // Later: the row may be the one whose button is calling back right now.
        gone.widget->deleteLater();
    }
    m_rows = rows;
    QList<QWidget*> widgets;
    widgets.reserve(rows.size());
    for (const Row& row : std::as_const(m_rows))
        widgets.append(row.widget);
    m_rowStack->setRows(widgets);
    // Moving a row's stops costs a walk over the window's chain: a hidden layout's cart (the till
    // keeps one per layout) puts them in order once it shows.
    if (!isVisible()) {
        m_stopsToPlace = true;
        return;
    }
    // A pass made while visible also settles what hidden ones left owing.
    m_stopsToPlace = false;
    placeRowStops();
}

void PosCartPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_stopsToPlace)
        return;
    // However many changes came while the panel was hidden, one pass puts the stops in order.
    m_stopsToPlace = false;
    placeRowStops();
}

void PosCartPanel::placeRowStops()
{
    // Rows are made as lines come and kept, newest on top: Tab meets them as they are shown. A row
    // whose first stop already follows the one above is left where it is (its own stops were put
    // in order when it was placed): a scan into a long cart moves only the new row's stops.
    const auto nextStop = [](QWidget* from) -> QWidget* {
        // The focus chain is a ring, so the walk ends when it is back at its start.
        for (QWidget* next = from->nextInFocusChain(); next && next != from;
             next = next->nextInFocusChain()) {
            // The focus policy is the one test: a hidden or disabled widget counts as a stop too.
            if (next->focusPolicy() & Qt::TabFocus)
                return next;
        }
        return nullptr;
    };
    QWidget* last = m_rowStack;
    for (const Row& row : std::as_const(m_rows)) {
        if (row.stops.isEmpty())
            continue;
        // With B and A in place and C new on top, the stack is followed by B, so C's stops are
        // moved. B then follows C and A follows B, and nothing else is touched.
        if (nextStop(last) != row.stops.first())
            tabInPlace(last, row.stops);
        last = row.stops.last();
    }
}

// The row gets its callbacks here once and its line later through setData. m_namesAbove must be up
// to date by now, as the row reads it in its constructor.
PosCartLineRow* PosCartPanel::makeRow(qint64 productId)
{
    PosCartRowActions actions { .onTap = m_actions.onSelectLine,
        .onDoubleTap = m_actions.onQuickEditLine,
        .onDecrement = m_actions.onDecrement,
        .onIncrement = m_actions.onIncrement,
        .onEdit = m_actions.onEditLine,
        .onDelete = m_actions.onDeleteLine };
    QWidget* content = m_rowStack;
    if (m_spec.mode == PosLayoutMode::compact)
        return new PosCompactCartRow(productId, std::move(actions), content);
    return new PosCartRow(m_spec, productId, std::move(actions), m_namesAbove, content);
}

// With m_rows empty, the next showLines makes all its rows anew. The stack is emptied too, ahead
// of the event loop deleting the widgets it was last given.
void PosCartPanel::clearRows()
{
    for (const Row& row : std::as_const(m_rows)) {
        row.widget->hide();
        row.widget->deleteLater();
    }
    m_rows.clear();
    m_rowStack->setRows({});
}

PosCartFooterValues PosCartPanel::footerValues() const
{
    // The count is of lines, not of quantities. The total goes through displayTotal with the lines
    // and the return mode, while subtotal and discount are passed on as they are.
    return PosCartFooterValues { .count = int(m_values.lines.size()),
        .displayTotal = cart_texts::displayTotal(m_values.lines, m_values.total, m_values.isReturnMode),
        .subTotal = m_values.subTotal,
        .cartDiscount = m_values.cartDiscount,
        .canEditCartDiscount = m_values.canEditCartDiscount,
        .isReturnMode = m_values.isReturnMode,
        .isSubmitting = m_values.isSubmitting,
        .isSavingCart = m_values.isSavingCart,
        .cartUnread = m_values.cartUnread };
}

} // namespace zantiro
