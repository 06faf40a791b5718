/*
 * Builds the two cart footers and the pay button they share. The owner hands over the callbacks
 * once, at construction, then passes a PosCartFooterValues to setValues, which derives the texts,
 * colours and enabled states from it. The full footer keeps its controls in view, while the
 * compact one stores the values because its menu is built from them at each opening. Clicks go out
 * through PosCartFooterActions and change no figure here: that takes another call to setValues.
 */
#include "features/pos/presentation/cart/pos_cart_footer.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/circular_progress_indicator.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/presentation/cart/cart_line_texts.h"
#include "features/pos/presentation/cart/cart_style.h"
#include "features/pos/presentation/layout/article_focus.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace S = cart_style;

namespace {

// The ring's diameter in pixels, used both to draw it and to keep its place beside the text.
constexpr int kSpinner = 18;

QLabel* label(const QString& key, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(key);
    // Otherwise QLabel guesses the format and could take a text with tags in it for rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QHBoxLayout* pair(QWidget* start, QWidget* end)
{
    // Made without a parent: the caller must pass it to addLayout, which takes ownership of it.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(start);
    row->addStretch(1);
    row->addWidget(end);
    return row;
}

// Sets the colours for both modes on each call, so that leaving return mode brings the normal ones
// back.
void styleTotal(QLabel* label, QLabel* amount, int labelPx, bool isReturnMode)
{
    const AppColors& c = AppTheme::colors();
    S::setText(label, labelPx, 700, isReturnMode ? S::returnAccent() : c.textPrimary);
    S::setText(amount, 22, 800, isReturnMode ? S::returnAccent() : c.primary);
}

// Empties the cart, then gives the cursor back to the article field.
void emptyAndRefocus(const std::function<void()>& onEmptyCart)
{
    if (onEmptyCart)
        onEmptyCart();
    // Runs even when no callback is set, so the cursor returns to the field in either case.
    ArticleFocus::focusArticleField();
}

} // namespace

// --- pay button ---

PosCartPayButton::PosCartPayButton(int height, int pixelSize, std::function<void()> onPay, QWidget* parent)
    : QPushButton(parent)
    , m_spinner(new CircularProgressIndicator(this))
{
    const AppColors& c = AppTheme::colors();
    setObjectName(QStringLiteral("pos-cart-pay"));
    setMinimumHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setIconSize(QSize(22, 22));
    setCursor(Qt::PointingHandCursor);
    // Its label 20 px, or 16 in the narrow till's footer.
    setProperty("dense", pixelSize < 20);
    m_spinner->setDiameter(kSpinner);
    m_spinner->setStrokeWidth(2);
    m_spinner->setColor(c.textSecondary);
    m_spinner->hide();
    connect(this, &QPushButton::clicked, this, [onPay = std::move(onPay)] {
        if (onPay)
            onPay();
    });
    // Starts in the idle state, so the button has its text and icon before the owner's first call.
    setValues(false, false);
}

void PosCartPayButton::setValues(bool isSubmitting, bool isReturnMode, bool isSavingCart)
{
    // Either reason disables the button, which also keeps a second click from calling onPay while
    // the first is being handled.
    const bool busy = isSubmitting || isSavingCart;
    setText(cart_texts::payText(isSubmitting, isReturnMode, isSavingCart));
    // The icon goes while the ring is shown, as both stand on the leading side of the text.
    setIcon(
        busy ? QIcon() : MaterialIcons::icon(QStringLiteral("credit_card"), AppTheme::colors().onPrimary));
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    // The text may have changed width without any resize event, so the ring is placed again here
    // as well as in resizeEvent.
    placeSpinner();
}

void PosCartPayButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void PosCartPayButton::placeSpinner()
{
    // Beside the centred text, on its leading side.
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // In a button 300 wide with a text of 100, the text starts at 100 and x is 100 - 18 - 10 = 72,
    // which leaves 10 px between ring and text. The floor of 4 keeps the ring inside the button
    // when the text nearly fills it.
    const int x = std::max(4, (width() - textWidth) / 2 - kSpinner - 10);
    m_spinner->setGeometry(x, (height() - kSpinner) / 2, kSpinner, kSpinner);
}

// --- medium and expanded ---

PosCartFooter::PosCartFooter(const PosLayoutSpec& spec, PosCartFooterActions actions, QWidget* parent)
    : QFrame(parent)
    , m_actions(std::move(actions))
    , m_subTotal(label(QStringLiteral("pos-cart-subtotal"), {}, this))
    , m_discountRow(new QWidget(this))
    , m_discount(new QPushButton(m_discountRow))
    , m_totalLabel(label(QStringLiteral("pos-cart-total-label"), {}, this))
    , m_total(label(QStringLiteral("pos-cart-total"), {}, this))
    , m_empty(new QPushButton(QStringLiteral("Vider le panier"), this))
    , m_pay(new PosCartPayButton(52, 20, m_actions.onPay, this))
{
    // The members are initialised in the order the class declares them, and m_actions must stay
    // ahead of m_pay: the argument has been moved from by then, so the pay button takes its copy
    // of onPay from the member.
    const AppColors& c = AppTheme::colors();
    const bool medium = spec.mode == PosLayoutMode::medium;
    setObjectName(QStringLiteral("pos-cart-footer"));
    S::ruleAbove(this);

    QLabel* subTotalCaption
        = label(QStringLiteral("pos-cart-subtotal-label"), QStringLiteral("Sous-total"), this);
    S::setText(subTotalCaption, 14, 400, c.textPrimary);
    S::setText(m_subTotal, 14, 400, c.textPrimary);
    QLabel* tax = label(QStringLiteral("pos-cart-tax-label"), QStringLiteral("TVA"), this);
    QLabel* included = label(QStringLiteral("pos-cart-tax"), QStringLiteral("Incluse"), this);
    S::setText(tax, 13, 400, c.textSecondary);
    S::setText(included, 13, 400, c.textSecondary);

    m_discountRow->setObjectName(QStringLiteral("pos-cart-discount-row"));
    QLabel* discountCaption
        = label(QStringLiteral("pos-cart-discount-label"), QStringLiteral("Remise panier"), m_discountRow);
    S::setText(discountCaption, 14, 400, c.textPrimary);
    m_discount->setObjectName(QStringLiteral("pos-cart-discount"));
    m_discount->setFlat(true);
    m_discount->setCursor(Qt::PointingHandCursor);

    connect(m_discount, &QPushButton::clicked, this, [this] {
        if (m_actions.onEditCartDiscount)
            m_actions.onEditCartDiscount();
    });
    // A child of the discount row, so it disappears with it.
    auto* divider = new QFrame(m_discountRow);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedHeight(1);
    setRole(divider, Role::divider);
    // The row has a layout of its own, so that caption, amount and divider can be shown or hidden
    // as one widget.
    auto* discountLayout = new QVBoxLayout(m_discountRow);
    discountLayout->setContentsMargins(0, 0, 0, 0);
    discountLayout->setSpacing(2);
    discountLayout->addLayout(pair(discountCaption, m_discount));
    discountLayout->addWidget(divider);

    m_empty->setObjectName(QStringLiteral("pos-cart-empty"));
    const int iconSize = medium ? 20 : 18;
    m_empty->setIcon(MaterialIcons::icon(QStringLiteral("delete_outline"), c.error));
    m_empty->setIconSize(QSize(iconSize, iconSize));
    if (medium)
        m_empty->setMinimumSize(48, 48);
    m_empty->setProperty("variant", QStringLiteral("outlinedDanger"));
    connect(m_empty, &QPushButton::clicked, this, [this] { emptyAndRefocus(m_actions.onEmptyCart); });

    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(6);
    layout->addLayout(pair(subTotalCaption, m_subTotal));
    layout->addLayout(pair(tax, included));
    layout->addWidget(m_discountRow);
    layout->addLayout(pair(m_totalLabel, m_total));
    // With an alignment the button keeps its own width; without one it could be stretched across
    // the footer as the pay button is.
    layout->addWidget(m_empty, 0, Qt::AlignLeft);
    layout->addWidget(m_pay);
}

void PosCartFooter::setValues(const PosCartFooterValues& values)
{
    m_subTotal->setText(fixedDecimals(values.subTotal, 3));
    // Hiding the row hides all it holds, and the outer layout closes the gap.
    m_discountRow->setVisible(values.canEditCartDiscount);
    m_discount->setText(fixedDecimals(values.cartDiscount, 3));
    // False asks for the long wording, "À rendre au client" in return mode; the compact footer
    // passes true.
    m_totalLabel->setText(cart_texts::totalLabel(values.isReturnMode, false));
    m_total->setText(fixedDecimals(values.displayTotal, 3));
    styleTotal(m_totalLabel, m_total, 18, values.isReturnMode);
    // A cart write in progress does not disable this button, though it does disable the pay
    // button; only a payment being submitted blocks both.
    m_empty->setEnabled(values.canEmpty());
    m_pay->setValues(values.isSubmitting, values.isReturnMode, values.isSavingCart);
}

// --- compact ---

PosCompactCartFooter::PosCompactCartFooter(PosCartFooterActions actions, QWidget* parent)
    : QFrame(parent)
    , m_actions(std::move(actions))
    , m_totalLabel(label(QStringLiteral("pos-cart-total-label"), {}, this))
    , m_total(label(QStringLiteral("pos-cart-total"), {}, this))
    , m_menuButton(S::iconButton(QStringLiteral("pos-cart-footer-menu"), QStringLiteral("more_vert"),
          AppTheme::colors().textSecondary, QSize(44, 44), QStringLiteral("Actions du panier"), {}, this))
    , m_count(label(QStringLiteral("pos-cart-item-count"), {}, this))
    , m_pay(new PosCartPayButton(48, 16, m_actions.onPay, this))
{
    const AppColors& c = AppTheme::colors();
    setObjectName(QStringLiteral("pos-cart-footer"));
    // Raised over the list.
    S::ruleAbove(this);
    S::setText(m_count, 12, 400, c.textSecondary);
    // Connected here rather than through iconButton's callback, which was left empty above.
    connect(m_menuButton, &QToolButton::clicked, this, &PosCompactCartFooter::openMenu);

    auto* totalLine = new QWidget(this);
    // As high as the menu button's least size, so the line keeps one height whatever the font of
    // the total.
    totalLine->setFixedHeight(44);
    auto* total = new QHBoxLayout(totalLine);
    total->setContentsMargins(0, 0, 0, 0);
    total->addWidget(m_totalLabel);
    total->addStretch(1);
    total->addWidget(m_total);
    total->addWidget(m_menuButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 4, 8, 10);
    layout->setSpacing(4);
    layout->addWidget(totalLine);
    layout->addWidget(m_count);
    layout->addWidget(m_pay);
}

void PosCompactCartFooter::setValues(const PosCartFooterValues& values)
{
    // Kept for openMenu, which builds its entries from this copy. A menu that is already open is
    // not touched and goes on showing the figures it was opened with.
    m_values = values;
    m_totalLabel->setText(cart_texts::totalLabel(values.isReturnMode, true));
    m_total->setText(fixedDecimals(values.displayTotal, 3));
    styleTotal(m_totalLabel, m_total, 19, values.isReturnMode);
    m_count->setText(cart_texts::articleCount(values.count));
    m_pay->setValues(values.isSubmitting, values.isReturnMode, values.isSavingCart);
}

QMenu* PosCompactCartFooter::cartMenu() const
{
    // Looked up by name among the children rather than stored, since the menu deletes itself once
    // closed and a stored pointer would dangle. Gives null when there is none.
    return findChild<QMenu*>(QStringLiteral("pos-cart-footer-menu-list"));
}

void PosCompactCartFooter::openMenu()
{
    // An earlier menu is closed before a new one is built with the latest values.
    if (QMenu* open = cartMenu())
        open->close();
    const AppColors& c = AppTheme::colors();
    QMenu* menu = S::popupMenu(QStringLiteral("pos-cart-footer-menu-list"), this);
    QAction* subTotal = menu->addAction(QStringLiteral("Sous-total ") + fixedDecimals(m_values.subTotal, 3)
        + QStringLiteral(" · TVA incluse"));
    subTotal->setObjectName(QStringLiteral("pos-cart-subtotal-compact"));
    // Disabled because it only informs: it stands for the sub-total and tax lines of the full
    // footer and has nothing to trigger.
    subTotal->setEnabled(false);
    // The same condition that shows the discount row in the full footer; here the entry is simply
    // not added.
    if (m_values.canEditCartDiscount) {
        QAction* discount
            = menu->addAction(QStringLiteral("Remise panier ") + fixedDecimals(m_values.cartDiscount, 3));
        discount->setObjectName(QStringLiteral("pos-cart-discount-compact"));
        discount->setData(QStringLiteral("discount"));
        // The callback is looked up when the entry is chosen, and having the footer as context
        // ends the connection if the footer goes first.
        connect(discount, &QAction::triggered, this, [this] {
            if (m_actions.onEditCartDiscount)
                m_actions.onEditCartDiscount();
        });
    }
    QAction* empty = menu->addAction(
        MaterialIcons::icon(QStringLiteral("delete_outline"), c.error), QStringLiteral("Vider le panier"));
    empty->setObjectName(QStringLiteral("pos-cart-empty-compact"));
    empty->setData(QStringLiteral("empty"));
    // Settled at opening from the last values received, by the same rule as the full footer's
    // button.
    empty->setEnabled(m_values.canEmpty());
    connect(empty, &QAction::triggered, this, [this] { emptyAndRefocus(m_actions.onEmptyCart); });
    // Comes last, because popUnder measures the menu with its entries in. The footer owns the
    // menu, but it opens under the button.
    S::popUnder(menu, m_menuButton);
}

} // namespace zantiro
