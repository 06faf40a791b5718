/*
 * Turns widths into card grids and builds the tiles, sections and dialogs that show texts the
 * caller has already formatted. A grid asks its shape function for a column count and a card
 * width, then measures and places its cards through the same arrange(), so the height it announces
 * and the height it uses come from one calculation. Cards keep their full texts apart from their
 * labels, because a resize may cut what the labels show. The free functions return frames that
 * Qt's parent links own.
 */
#include "features/finance/presentation/overview/finance_overview_widgets.h"

#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tile_rows.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace zantiro {

namespace finance_overview {

// Spreads the width left after the gaps evenly over the columns. At 800 there are 3 columns and 2
// gaps of 12, so (800 - 24) / 3 gives 258; the division rounds down, so the row never exceeds the
// width, and the 2 pixels left over stay unused. At 799 it falls back to 2 columns of 393.
GridShape compactGridFor(int width)
{
    // A negative width counts as 0, which keeps the card width from going negative: one column of
    // width 0.
    const int w = std::max(width, 0);
    const int columns = w >= 1200 ? 4 : w >= 800 ? 3 : w >= 520 ? 2 : 1;
    return { columns, (w - (columns - 1) * kSpacing) / columns };
}

GridShape primaryRowFor(int width)
{
    const int w = std::max(width, 0);
    if (w < 1100)
        return { 1, w };
    // n cards need only n - 1 gaps, hence the spacing added to the width before dividing. At 1100,
    // 1112 / 272 gives 4 cards, which take 1076; a fifth fits from 1348 on (1360 / 272 = 5).
    return { (w + kSpacing) / (kPrimaryCardWidth + kSpacing), kPrimaryCardWidth };
}

} // namespace finance_overview

namespace {

// The pixmap is drawn once in the primary colour current at construction, so a later change of
// colours does not repaint an existing glyph.
QLabel* glyph(const QString& icon, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(kit::icon(icon, AppTheme::colors().primary).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

FinanceInfoButton::FinanceInfoButton(QString title, QString explanation, QWidget* parent)
    : QToolButton(parent)
    , m_title(std::move(title))
    , m_explanation(std::move(explanation))
{
    setObjectName(QStringLiteral("finance_info_button"));
    setIcon(kit::icon(QStringLiteral("info"), AppTheme::colors().subtitleText));
    setIconSize({ 18, 18 });
    setAutoRaise(true);
    // Read from the member: the constructor's parameters have already been moved from.
    setToolTip(m_explanation);
    setAccessibleName(m_title);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [this] { openExplanation(); });
}

// Returns at once, since open() does not block. The caller may use the pointer only until the
// dialog closes, when Qt deletes it.
QDialog* FinanceInfoButton::openExplanation()
{
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("finance_info_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(m_title);
    dialog->setMaximumWidth(480);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 12);
    auto* title = new QLabel(m_title, dialog);
    setRole(title, Role::dialogTitle);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* text = new QLabel(m_explanation, dialog);
    text->setObjectName(QStringLiteral("finance_info_text"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("Compris"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("finance_info_ok"));
    ok->setProperty("flat", true);
    // The accept role makes the button emit accepted, which closes the dialog and thereby triggers
    // its deletion.
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    column->addWidget(buttons);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    ok->setFocus();
    return dialog;
}

FinanceKpiCard::FinanceKpiCard(Kind kind, const QString& title, const QString& value, const QString& icon,
    const QString& explanation, std::function<void()> onTap, QWidget* parent)
    : TapArea(onTap, parent)
    , m_kind(kind)
    , m_titleText(title)
    , m_valueText(value)
{
    // The action was handed to the base as a copyable name rather than moved, so it can still be
    // tested here; an empty function marks a card that only displays.
    m_hasAction = bool(onTap);
    setObjectName(kind == Kind::primary ? QStringLiteral("finance_primary_card")
                                        : QStringLiteral("finance_compact_card"));
    // A card without an action stays out of the Tab order, so the keyboard stops only where Enter
    // or Space does something.
    setFocusPolicy(m_hasAction ? Qt::StrongFocus : Qt::NoFocus);
    // The first row's figures stand out on the primary's tint; the others are plain panels.
    setRole(this, kind == Kind::primary ? Role::selectedTile : Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(glyph(icon, kind == Kind::primary ? 22 : 20, this));
    top->addStretch(1);
    m_info = new FinanceInfoButton(title, explanation, this);
    top->addWidget(m_info);
    column->addLayout(top);
    if (kind == Kind::compact) {
        // Fixing the height also sets the minimum height, which the grid reads when it measures
        // this card. The stretch then pushes title and value to the bottom, under the icon row.
        setFixedHeight(finance_overview::kCompactCardHeight);
        column->addStretch(1);
    }
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("finance_card_title"));
    m_value = new QLabel(value, this);
    m_value->setObjectName(QStringLiteral("finance_card_value"));
    setRole(m_value, kind == Kind::primary ? Role::keyFigure : Role::figure);
    if (kind == Kind::primary)
        m_title->setWordWrap(true);
    // Qt would keep French texts on the left of an Arabic layout, away from the icon.
    keepAlignedToLayout(m_title, Qt::AlignLeft);
    keepAlignedToLayout(m_value, Qt::AlignLeft);
    column->addWidget(m_title);
    column->addWidget(m_value);
    setToolTip(title + QStringLiteral(" : ") + value);
}

QString FinanceKpiCard::title() const { return m_titleText; }
QString FinanceKpiCard::value() const { return m_valueText; }

// The width is known only once the card is laid out, so the texts are cut here and not in the
// constructor.
void FinanceKpiCard::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    elide();
}

void FinanceKpiCard::elide()
{
    // A compact card's texts hold on one line: cut with an ellipsis, whole in the tooltip.
    if (m_kind != Kind::compact)
        return;
    // 28 is the column's left and right margins of 14 each: a card 258 wide leaves 230 for the
    // text. The cut starts from the stored full text, not from the label, so widening the card
    // brings the hidden letters back.
    const int room = std::max(0, width() - 28);
    m_title->setText(m_title->fontMetrics().elidedText(m_titleText, Qt::ElideRight, room));
    m_value->setText(m_value->fontMetrics().elidedText(m_valueText, Qt::ElideRight, room));
}

// Takes the cards over as children, so they are deleted with the grid. The shape must hold a
// callable function, since every measure calls it.
FinanceKpiGrid::FinanceKpiGrid(QList<FinanceKpiCard*> cards, Shape shape, QWidget* parent)
    : QWidget(parent)
    , m_cards(std::move(cards))
    , m_shape(std::move(shape))
{
    setObjectName(QStringLiteral("finance_kpi_grid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (FinanceKpiCard* card : m_cards)
        card->setParent(this);
}

// With apply false it only measures, for the size queries; with apply true, from the resize, it
// also moves the cards.
int FinanceKpiGrid::arrange(int width, bool apply) const
{
    const finance_overview::GridShape shape = m_shape(width);
    return placeTileRows(m_cards, width, shape.columns, shape.cardWidth, finance_overview::kSpacing,
        isRightToLeft(), apply, [&shape](const FinanceKpiCard* card) {
            // A fixed-height card keeps its height; the others as their width asks.
            const int wanted = card->hasHeightForWidth() ? card->heightForWidth(shape.cardWidth)
                                                         : card->sizeHint().height();
            return std::max(wanted, card->minimumHeight());
        });
}

int FinanceKpiGrid::heightForWidth(int width) const { return arrange(width, false); }

// Measures at the current width, at least 300, so that the hinted height matches the wrapping at
// that width.
QSize FinanceKpiGrid::sizeHint() const { return { 300, arrange(std::max(width(), 300), false) }; }

QSize FinanceKpiGrid::minimumSizeHint() const { return { 200, 0 }; }

void FinanceKpiGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Placing comes first, then the minimum height is corrected if the rows need another one. That
    // may cause a second resize, which stops here once the height equals the need. A widened grid
    // needing fewer rows lowers its minimum in the same way, which lets the layout take the space
    // back.
    const int needed = arrange(event->size().width(), true);
    // The rows take the height their width asks; the layout above follows.
    if (needed != event->size().height())
        setMinimumHeight(needed);
}

// The content must not be null; the card becomes its parent and owner. The caption's object name
// derives from the given one: "x" gives "x_title".
QFrame* financeSection(
    const QString& title, const QString& icon, QWidget* content, const QString& name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    setRole(card, Role::card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(glyph(icon, 20, card));
    auto* caption = new QLabel(title, card);
    caption->setObjectName(name + QStringLiteral("_title"));
    setRole(caption, Role::sectionTitle);
    header->addWidget(caption, 1);
    column->addLayout(header);
    content->setParent(card);
    column->addWidget(content);
    return card;
}

QFrame* financeEntryCard(const QString& title, const QString& icon, const QString& name,
    std::function<void()> onTap, QWidget* parent)
{
    auto* card = new TapArea(std::move(onTap), parent);
    card->setObjectName(name);
    setRole(card, Role::card);
    card->setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 12, 12);
    row->addWidget(glyph(icon, 22, card));
    auto* caption = new QLabel(title, card);
    caption->setObjectName(name + QStringLiteral("_title"));
    setRole(caption, Role::strong);
    caption->setWordWrap(true);
    row->addWidget(caption, 1);
    auto* chevron = new QLabel(card);
    // The direction is read once, at construction, and comes from the parent, so the chevron
    // points towards the end of the row in both reading directions.
    const bool rtl = card->isRightToLeft();
    chevron->setPixmap(kit::icon(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
        AppTheme::colors().subtitleText)
                           .pixmap(20, 20));
    row->addWidget(chevron);
    return card;
}

QFrame* partnerBalanceTile(const QString& name, const QString& contributions, const QString& distributed,
    const QString& withdrawals, const QString& balance, QWidget* parent)
{
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("partner_balance_tile"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(4, 8, 4, 8);
    auto* avatar = new QLabel(tile);
    avatar->setPixmap(kit::icon(QStringLiteral("person_outline"), AppTheme::colors().primary).pixmap(22, 22));
    avatar->setFixedSize(40, 40);
    // The glyph is 22 wide in a 40 square, so it needs centring to sit in the middle of its tinted
    // tile.
    avatar->setAlignment(Qt::AlignCenter);
    setRole(avatar, Role::iconTile);
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(name, tile);
    title->setObjectName(QStringLiteral("partner_balance_name"));
    setRole(title, Role::strong);
    title->setWordWrap(true);
    texts->addWidget(title);
    // One muted line per amount, in this fixed order; the amounts are shown as received, so zero
    // or empty texts still get their line.
    for (const auto& [label, amount] : { std::pair { QStringLiteral("Apports: "), contributions },
             std::pair { QStringLiteral("Distribué: "), distributed },
             std::pair { QStringLiteral("Retraits: "), withdrawals } }) {
        auto* line = new QLabel(label + amount, tile);
        line->setObjectName(QStringLiteral("partner_balance_line"));
        setRole(line, Role::muted);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    auto* end = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Solde"), tile);
    caption->setAlignment(Qt::AlignRight);
    end->addWidget(caption);
    auto* value = new QLabel(balance, tile);
    value->setObjectName(QStringLiteral("partner_balance_value"));
    value->setAlignment(Qt::AlignRight);
    setRole(value, Role::figure);
    end->addWidget(value);
    // The stretch takes the spare height, which keeps the balance at the top beside the name when
    // the name wraps.
    end->addStretch(1);
    row->addLayout(end);
    return tile;
}

} // namespace zantiro
