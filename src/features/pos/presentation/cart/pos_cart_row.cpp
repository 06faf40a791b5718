/*
 * Builds and fills one cart line in three shapes: a row of columns for expanded mode, a card of
 * three lines for medium, and two lines with a menu for compact. A constructor lays out the
 * controls without their texts; setData then stores the line with its prepared texts and has the
 * subclass's fill write them, skipping data equal to what is shown. Taps and deletions go through
 * call, which hands the owner's callback the line held at that moment, so a refilled row acts on
 * its new line. The base class paints the background from the same stored data.
 */
#include "features/pos/presentation/cart/pos_cart_row.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/bounded_text.h"
#include "core/ui/elided_lines_label.h"
#include "features/pos/presentation/cart/cart_style.h"
#include "features/pos/presentation/layout/article_focus.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace S = cart_style;

namespace {

// Used by rows without a bottom border; the others are painted square.
constexpr int kRowRadius = 8;
constexpr int kBold = 700;
constexpr int kExtraBold = 800;

// A name over at most `lines` lines, the last one ending with an ellipsis when it is longer.
ElidedLinesLabel* nameLabel(const QString& key, int lines, QWidget* parent)
{
    auto* label = new ElidedLinesLabel(lines, parent);
    label->setObjectName(key);
    return label;
}

QLabel* plainLabel(const QString& key, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    // Left to itself, QLabel guesses the format, and a text that looks like markup would be
    // rendered instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The framed quantity between minus and plus.
QLabel* quantityBox(const QString& key, QWidget* parent)
{
    QLabel* box = plainLabel(key, Qt::AlignHCenter, parent);
    // A dynamic property, set while the box is built: a style sheet selecting on it is not applied
    // again by itself when the property changes later.
    box->setProperty("cartQuantity", true);
    box->setMinimumHeight(44);
    return box;
}

void styleQuantityBox(QLabel* box, const QString& text, bool isReturnLine, int pixelSize)
{
    // Its frame is the theme's; its size follows the layout and its ink the line's kind.
    S::setText(box, pixelSize, 700, isReturnLine ? S::returnAccent() : AppTheme::colors().textPrimary);
    box->setText(text);
}

QString withReturnPrefix(const QString& name, bool isReturnLine)
{
    return isReturnLine ? QStringLiteral("[RET] ") + name : name;
}

} // namespace

// --- every mode ---

PosCartLineRow::PosCartLineRow(qint64 productId, PosCartRowActions actions, QWidget* parent)
    : QFrame(parent)
    , m_productId(productId)
    , m_actions(std::move(actions))
{
    // Actions are fixed from here on, so the hand cursor is decided once: a row with neither tap
    // nor double tap keeps the normal one.
    setObjectName(QStringLiteral("pos-cart-row-%1").arg(productId));
    if (m_actions.onTap || m_actions.onDoubleTap)
        setCursor(Qt::PointingHandCursor);
}

// m_filled lets the first call through even if its data equals the default m_data; otherwise such
// a row would stay without texts.
void PosCartLineRow::setData(const PosCartRowData& data)
{
    // The panel hands every row its values on each change of the cart: a row whose line did not
    // change is left as it is drawn.
    if (m_filled && data == m_data)
        return;
    // Worked out before m_data is overwritten. These two flags choose the background in
    // paintEvent; the labels repaint themselves when their text changes.
    const bool repaint
        = data.isSelected != m_data.isSelected || data.texts.isReturnLine != m_data.texts.isReturnLine;
    m_data = data;
    m_filled = true;
    fill(m_data);
    if (repaint)
        update();
}

// Calling an empty std::function throws, so an action the owner left out is skipped here. The line
// is passed from the row's own m_data, so the row must still exist while the action runs.
void PosCartLineRow::call(const std::function<void(const PosLine&)>& action) const
{
    if (action)
        action(m_data.line);
}

void PosCartLineRow::deleteLine() const
{
    // The action may already have hidden this row, so the focus then goes to the article field and
    // no longer rests on the delete button.
    call(m_actions.onDelete);
    ArticleFocus::focusArticleField();
}

// Names end in the product id, so two rows of the same product carry the same names and cannot be
// told apart by them.
QString PosCartLineRow::key(const char* prefix) const
{
    return QLatin1String(prefix) + QString::number(m_productId);
}

// A tap counts on release and inside the row: pressing, dragging off the row and letting go does
// nothing.
void PosCartLineRow::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        call(m_actions.onTap);
}

// Qt reports a double click as press, release, double click, release. onTap therefore runs on both
// releases with onDoubleTap between them, and has to bear being called twice.
void PosCartLineRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    QFrame::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        call(m_actions.onDoubleTap);
}

void PosCartLineRow::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Selection wins over the return colour, so a selected return line is told by its texts and
    // not by its background.
    const QColor fill = m_data.isSelected ? S::selectedRow()
        : m_data.texts.isReturnLine       ? AppTheme::colors().returnLine
                                          : AppTheme::colors().saleLine;
    if (m_bottomBorder) {
        painter.fillRect(rect(), fill);
        // The divider takes the last pixel row: in a row 60 high it lies at y = 59. It is painted
        // after the fill, which would cover it.
        painter.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::colors().divider);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), kRowRadius, kRowRadius);
}

// --- expanded and medium ---

const PosCartColumns PosCartColumns::wide { 120, 140, 140 };
// With the name on a line of its own the figures get by with 84 + 72 + 96 = 252 pixels, against
// 120 + 140 + 140 = 400 in the wide set, gaps not counted.
const PosCartColumns PosCartColumns::narrow { 84, 72, 96 };

PosCartRow::PosCartRow(
    const PosLayoutSpec& spec, qint64 productId, PosCartRowActions actions, bool nameAbove, QWidget* parent)
    : PosCartLineRow(productId, std::move(actions), parent)
    , m_spec(spec)
{
    // The shape is chosen once, so another mode or arrangement needs a new row. nameAbove has no
    // effect in medium mode.
    if (spec.mode == PosLayoutMode::medium)
        buildMedium();
    else
        buildExpanded(nameAbove);
}

// Makes the price and remaining labels, while detail, discount and sold belong to buildMedium.
// fill has to branch on the same mode, or it would write to labels this row does not have.
void PosCartRow::buildExpanded(bool nameAbove)
{
    const AppColors& c = AppTheme::colors();
    const QSize least(28, 28);
    const PosCartColumns& columns = nameAbove ? PosCartColumns::narrow : PosCartColumns::wide;
    m_name = nameLabel(key("pos-cart-name-"), 2, this);
    S::setText(m_name, 14, kBold, c.textPrimary);
    m_price = plainLabel(key("pos-cart-price-"), Qt::AlignRight, this);
    m_price->setFixedWidth(columns.price);
    S::setText(m_price, 13, 400, c.textPrimary);
    m_quantity = plainLabel(key("pos-cart-quantity-"), Qt::AlignRight, this);
    m_remaining = plainLabel(key("pos-cart-remaining-"), Qt::AlignRight, this);
    m_total = plainLabel(key("pos-cart-total-"), Qt::AlignRight, this);
    m_total->setFixedWidth(columns.total);
    S::setText(m_total, 14, kBold, c.textPrimary);

    auto* quantityColumn = new QWidget(this);
    quantityColumn->setFixedWidth(columns.quantity);
    auto* quantity = new QVBoxLayout(quantityColumn);
    quantity->setContentsMargins(0, 0, 0, 0);
    quantity->setSpacing(0);
    // The equal stretches above and below centre the pair, and centre the quantity alone while the
    // remaining line is hidden.
    quantity->addStretch(1);
    quantity->addWidget(m_quantity);
    quantity->addWidget(m_remaining);
    quantity->addStretch(1);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(10, 6, 6, 6);
    card->setSpacing(2);
    // With the name above, a stretch takes its place in the row and pushes the figures to the
    // right, under their headings.
    if (nameAbove) {
        card->addWidget(m_name);
        row->addStretch(1);
    } else {
        row->addWidget(m_name, 1);
    }
    card->addLayout(row);
    row->addWidget(m_price);
    row->addWidget(quantityColumn);
    row->addWidget(m_total);
    auto* buttons = new QHBoxLayout;
    // Four buttons of 28 and three gaps of 2 take 118 pixels. The headings keep
    // PosCartRow::kButtonsColumn free for them, so a change of size, gap or number here concerns
    // that constant too.
    buttons->setSpacing(2);
    buttons->addWidget(S::iconButton(
        key("pos-cart-minus-"), QStringLiteral("remove"), c.textPrimary, least, {}, [this] { decrement(); },
        this));
    buttons->addWidget(S::iconButton(
        key("pos-cart-plus-"), QStringLiteral("add"), c.textPrimary, least, {}, [this] { increment(); },
        this));
    buttons->addWidget(S::iconButton(
        key("pos-cart-edit-"), QStringLiteral("edit"), c.primary, least, {}, [this] { edit(); }, this));
    buttons->addWidget(S::iconButton(
        key("pos-cart-delete-"), QStringLiteral("delete_outline"), c.error, least, {},
        [this] { deleteLine(); }, this));
    row->addLayout(buttons);
    // Exactly as wide as the headings leave for them.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setFixedSize(least);
}

// Stacks name and total, then the secondary texts, then the controls. There is no price or
// remaining label in this shape: the detail and sold texts carry those figures.
void PosCartRow::buildMedium()
{
    const AppColors& c = AppTheme::colors();
    const QSize least(48, 48);
    m_name = nameLabel(key("pos-cart-name-"), 4, this);
    m_total = plainLabel(key("pos-cart-total-"), Qt::AlignRight, this);
    m_detail = plainLabel(key("pos-cart-detail-"), Qt::AlignLeft, this);
    S::setText(m_detail, 13, 400, c.textSecondary);
    m_discount = plainLabel(key("pos-cart-discount-"), Qt::AlignLeft, this);
    S::setText(m_discount, 13, 600, c.primary);
    m_sold = plainLabel(key("pos-cart-sold-"), Qt::AlignLeft, this);
    S::setText(m_sold, 13, 400, c.textSecondary);
    m_quantity = quantityBox(key("pos-cart-quantity-"), this);
    // Keeps the plus button in place while a short quantity changes its number of digits.
    m_quantity->setMinimumWidth(56);

    auto* first = new QHBoxLayout;
    first->addWidget(m_name, 1);
    // Keeps the total level with the first line of a name that wraps, which may run to four.
    first->addWidget(m_total, 0, Qt::AlignTop);
    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    second->addWidget(m_detail);
    second->addWidget(m_discount);
    second->addWidget(m_sold);
    second->addStretch(1);
    auto* third = new QHBoxLayout;
    third->setSpacing(4);
    third->addWidget(S::iconButton(
        key("pos-cart-minus-"), QStringLiteral("remove"), c.textPrimary, least,
        QStringLiteral("Diminuer la quantité"), [this] { decrement(); }, this));
    third->addWidget(m_quantity);
    third->addWidget(S::iconButton(
        key("pos-cart-plus-"), QStringLiteral("add"), c.textPrimary, least,
        QStringLiteral("Augmenter la quantité"), [this] { increment(); }, this));
    // Holds edit and delete at the far right, away from the quantity buttons.
    third->addStretch(1);
    third->addWidget(S::iconButton(
        key("pos-cart-edit-"), QStringLiteral("edit"), c.primary, least, QStringLiteral("Modifier la ligne"),
        [this] { edit(); }, this));
    third->addWidget(S::iconButton(
        key("pos-cart-delete-"), QStringLiteral("delete_outline"), c.error, least,
        QStringLiteral("Supprimer la ligne"), [this] { deleteLine(); }, this));

    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(12, 10, 12, 8);
    card->setSpacing(6);
    card->addLayout(first);
    card->addLayout(second);
    card->addLayout(third);
}

void PosCartRow::fill(const PosCartRowData& data)
{
    const AppColors& c = AppTheme::colors();
    const PosCartLineTexts& t = data.texts;
    // True for a line with a sold quantity while return mode is on. soldQuantity is dereferenced
    // below under this flag alone, so the flag must keep testing has_value.
    const bool ofReturnedSale = data.isReturnMode && data.line.soldQuantity.has_value();
    m_name->setFullText(withReturnPrefix(t.name, t.isReturnLine));
    m_total->setText(t.shownTotalText());
    if (m_spec.mode != PosLayoutMode::medium) {
        m_price->setText(t.unitPriceText);
        if (ofReturnedSale) {
            m_quantity->setText(cart_texts::returnedOfSold(t.quantityText, *data.line.soldQuantity));
            // Smaller than the 14 used for a plain quantity, as two figures share the same fixed
            // column.
            S::setText(m_quantity, 12, kBold, c.textPrimary);
            // A missing remainder is shown as 0. Below zero, say -1, it takes the return accent; 0
            // and above stay in the secondary colour.
            const double remaining = t.remainingQuantity.value_or(0);
            m_remaining->setText(cart_texts::remainingLine(remaining));
            S::setText(m_remaining, 11, 400, remaining < 0 ? S::returnAccent() : c.textSecondary);
        } else {
            m_quantity->setText(t.isReturnLine ? QStringLiteral("RET : ") + t.quantityText : t.quantityText);
            S::setText(m_quantity, 14, kBold, t.isReturnLine ? S::returnAccent() : c.textPrimary);
        }
        // Set both ways on each fill: rows are refilled in place, and this one may have shown the
        // line before.
        m_remaining->setVisible(ofReturnedSale);
        return;
    }
    // The total's ink depends on the kind of line, so it is styled on each fill and not once in
    // buildMedium.
    S::setText(m_name, 15, kBold, c.textPrimary);
    S::setText(m_total, 16, kExtraBold, t.isReturnLine ? S::returnAccent() : c.primary);
    m_detail->setText(cart_texts::quantityTimesPrice(t));
    // A missing percentage counts as 0 and hides the label, so the dereference below happens just
    // when there is a value above 0.
    const bool discounted = t.discountPercent.value_or(0) > 0;
    m_discount->setText(discounted ? cart_texts::discountText(*t.discountPercent) : QString());
    m_discount->setVisible(discounted);
    m_sold->setText(ofReturnedSale
            ? cart_texts::soldAndRemaining(*data.line.soldQuantity, t.remainingQuantity)
            : QString());
    m_sold->setVisible(ofReturnedSale);
    styleQuantityBox(m_quantity, t.quantityText, t.isReturnLine, 16);
}

// --- compact ---

PosCompactCartRow::PosCompactCartRow(qint64 productId, PosCartRowActions actions, QWidget* parent)
    : PosCartLineRow(productId, std::move(actions), parent)
    , m_name(new ElidedTextLabel(this))
    , m_total(plainLabel(key("pos-cart-total-"), Qt::AlignRight, this))
    , m_detail(new ElidedTextLabel(this))
    , m_quantity(quantityBox(key("pos-cart-quantity-"), this))
{
    const AppColors& c = AppTheme::colors();
    const QSize least(44, 44);
    // Has paintEvent draw a square row with a divider, which suits the gapless stacking the panel
    // uses in compact mode.
    setBottomBorder(true);
    m_name->setObjectName(key("pos-cart-name-"));
    // Ignored drops the text's width from the layout's reckoning: a long name gets the room left
    // beside the total and does not widen the row.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_detail->setObjectName(key("pos-cart-detail-"));
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    S::setText(m_detail, 12, 400, c.textSecondary);
    m_quantity->setMinimumWidth(48);
    // fill measures the quantity against this maximum, so another value here also changes when the
    // text starts to shrink.
    m_quantity->setMaximumWidth(66);

    auto* first = new QHBoxLayout;
    first->addWidget(m_name, 1);
    first->addWidget(m_total);

    auto* controls = new QWidget(this);
    controls->setObjectName(key("pos-cart-compact-controls-"));
    // The same 44 as the buttons and the quantity box's minimum height, so the three sit flush in
    // the strip.
    controls->setFixedHeight(44);
    auto* second = new QHBoxLayout(controls);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(2);
    second->addWidget(m_detail, 1);
    second->addWidget(S::iconButton(
        key("pos-cart-minus-"), QStringLiteral("remove"), c.textPrimary, least,
        QStringLiteral("Diminuer la quantité"), [this] { decrement(); }, controls));
    second->addWidget(m_quantity);
    second->addWidget(S::iconButton(
        key("pos-cart-plus-"), QStringLiteral("add"), c.textPrimary, least,
        QStringLiteral("Augmenter la quantité"), [this] { increment(); }, controls));
    QToolButton* more = S::iconButton(key("pos-cart-menu-"), QStringLiteral("more_vert"), c.textSecondary,
        least, QStringLiteral("Actions de la ligne"), {}, controls);
    // Connected here and not through iconButton's callback, because the lambda needs the button
    // itself as the menu's anchor.
    connect(more, &QToolButton::clicked, this, [this, more] { openMenu(more); });
    second->addWidget(more);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 6, 2);
    layout->setSpacing(0);
    layout->addLayout(first);
    layout->addWidget(controls);
}

// Looked up among the row's children by name, not kept in a member; null when the row has no such
// menu.
QMenu* PosCompactCartRow::lineMenu() const { return findChild<QMenu*>(key("pos-cart-menu-list-")); }

void PosCompactCartRow::openMenu(QWidget* anchor)
{
    // The new menu gets the same object name, so one still found is closed before another opens.
    if (QMenu* open = lineMenu())
        open->close();
    QMenu* menu = S::popupMenu(key("pos-cart-menu-list-"), this);
    const AppColors& c = AppTheme::colors();
    QAction* editEntry = menu->addAction(
        MaterialIcons::icon(QStringLiteral("edit"), c.textPrimary), QStringLiteral("Modifier"));
    editEntry->setObjectName(key("pos-cart-menu-edit-"));
    connect(editEntry, &QAction::triggered, this, [this] { edit(); });
    QAction* deleteEntry = menu->addAction(
        MaterialIcons::icon(QStringLiteral("delete_outline"), c.error), QStringLiteral("Supprimer"));
    deleteEntry->setObjectName(key("pos-cart-menu-delete-"));
    // The line is read when the entry is chosen, not when the menu opens, so a refill in between
    // is followed. With the row as context object, the connection ends when the row is destroyed.
    connect(deleteEntry, &QAction::triggered, this, [this] { deleteLine(); });
    // Comes last, once both entries are in the menu.
    S::popUnder(menu, anchor);
}

void PosCompactCartRow::fill(const PosCartRowData& data)
{
    const AppColors& c = AppTheme::colors();
    const PosCartLineTexts& t = data.texts;
    m_name->setFullText(withReturnPrefix(t.name, t.isReturnLine));
    S::setText(m_name, 14, kBold, c.textPrimary);
    m_total->setText(t.shownTotalText());
    S::setText(m_total, 14, kExtraBold, t.isReturnLine ? S::returnAccent() : c.primary);
    // The detail shares its line with the controls and is elided when they leave too little room.
    m_detail->setFullText(
        cart_texts::compactDetail(t, data.isReturnMode, data.line.soldQuantity.has_value()));
    // Shrunk to fit the box when the quantity is long.
    int pixelSize = 15;
    QFont font = m_quantity->font();
    // Measured in bold because styleQuantityBox draws in weight 700; a regular font would come out
    // narrower and let too long a text pass.
    font.setBold(true);
    // The text has to fit into 66 - 12 = 54 pixels. If it measures 60 at size 15, 56 at 14 and 52
    // at 13, the loop stops at 13. Sizes 15 to 10 are tried; when none fits, 9 is used without
    // measuring. An empty text fits at once and keeps 15.
    for (; pixelSize > 9; --pixelSize) {
        font.setPixelSize(pixelSize);
        if (QFontMetrics(font).horizontalAdvance(t.quantityText) <= m_quantity->maximumWidth() - 12)
            break;
    }
    styleQuantityBox(m_quantity, t.quantityText, t.isReturnLine, pixelSize);
}

} // namespace zantiro
