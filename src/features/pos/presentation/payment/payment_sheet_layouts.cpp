// The payment sheet's two layouts and the parts they are built of: the narrow one (compact and
// medium) in one scrolling column, the wide one with its cards, numpad and list of methods.
#include "features/pos/presentation/payment/payment_sheet.h"

#include "common/widgets/amount_input.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/presentation/cart/cart_style.h"
#include "features/pos/presentation/payment/payment_channel_button.h"
#include "features/pos/presentation/payment/payment_credit_band.h"
#include "features/pos/presentation/payment/payment_sheet_parts.h"
#include "features/pos/presentation/widgets/pos_numpad.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace zantiro {

// Moves the kept band into the layout being built. Null when the sale has no client, so the
// builders test the result before adding it.
QWidget* PaymentSheet::creditBand(QWidget* parent)
{
    if (!m_band)
        return nullptr;
    // setParent() hides a widget, hence the show() after it; the amount field needs the same in
    // buildAmountEditor().
    m_band->setParent(parent);
    m_band->show();
    return m_band;
}

// Builds a new label, surplus line and row of quick buttons around the kept field. The two labels
// start empty: rebuild() ends with refresh(), which fills them.
QWidget* PaymentSheet::buildAmountEditor(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    m_parts.amountLabel
        = payment_parts::sizedLabel(QString(), 12, 400, box, QStringLiteral("pos-payment-amount-label"));
    column->addWidget(m_parts.amountLabel);
    m_amount->setParent(box);
    m_amount->show();
    column->addWidget(m_amount);
    m_parts.surplus = payment_parts::label(QString(), box, QStringLiteral("pos-payment-surplus"));
    setRole(m_parts.surplus, Role::strong);
    setTone(m_parts.surplus, Tone::danger);
    column->addWidget(m_parts.surplus);
    auto* quick = new QHBoxLayout;
    auto* exact = payment_parts::themeButton(
        QStringLiteral("Montant exact"), QStringLiteral("pos-payment-quick-exact"), box, "outlined");
    auto* plus10 = payment_parts::themeButton(
        QStringLiteral("+10"), QStringLiteral("pos-payment-quick-10"), box, "outlined");
    auto* plus20 = payment_parts::themeButton(
        QStringLiteral("+20"), QStringLiteral("pos-payment-quick-20"), box, "outlined");
    // The exact amount is set in the model directly and cannot be refused, unlike the quick adds
    // below, so there is no refusal to handle.
    connect(exact, &QPushButton::clicked, this, [this] {
        m_model.applyQuickExact();
        syncField();
        refresh();
    });
    // Adds to the amount in the field: "12,500" and +10 give "22,500". When the sum breaks the
    // field's rule the model keeps its old text and amount, and only the reason is shown.
    const auto quickAdd = [this](QPushButton* b, double amount) {
        connect(b, &QPushButton::clicked, this, [this, amount] {
            if (!m_model.applyQuickAdd(amount)) {
                m_amountInput->showRefusal(m_model.lastRefusal());
                return;
            }
            syncField();
            refresh();
        });
    };
    quickAdd(plus10, 10);
    quickAdd(plus20, 20);
    quick->addWidget(exact);
    quick->addWidget(plus10);
    quick->addWidget(plus20);
    column->addLayout(quick);
    return box;
}

// Reads m_mode for the key layout, so setMode() has to store the new mode before it calls
// rebuild(). The keys go to handleNumpadKey(), which puts them through the model's rule.
QWidget* PaymentSheet::buildNumpad(QWidget* parent)
{
    auto* numpad = new PosNumpad(
        PosNumpad::Options {
            [this](const QString& key) { handleNumpadKey(key); },
            AppTheme::colors().keypad,
            AppTheme::colors().keypadKey,
            AppTheme::colors().onPrimary,
            PosLayoutSpec { m_mode },
        },
        parent);
    // Both builders centre the numpad; the cap keeps its keys from stretching across a wide
    // column.
    numpad->setMaximumWidth(420);
    return numpad;
}

// Built in each layout whatever the amounts are; refresh() decides whether it shows. The title is
// fixed, and the net line is written by refresh().
QWidget* PaymentSheet::buildMealBox(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("pos-payment-meal-box"));
    setRole(box, Role::notice);
    auto* column = new QVBoxLayout(box);
    QLabel* title = payment_parts::label(channelLabel(PaymentChannel::mealTicket), box);
    setRole(title, Role::emphasis);
    column->addWidget(title);
    m_parts.mealNet = payment_parts::label(QString(), box, QStringLiteral("pos-payment-meal-net"));
    setRole(m_parts.mealNet, Role::strong);
    setTone(m_parts.mealNet, Tone::warning);
    column->addWidget(m_parts.mealNet);
    // The whole box is kept, not just its net line, so that refresh() can hide the title with it.
    m_parts.mealBox = box;
    return box;
}

// Each layout must call this for all six channels: refresh() goes through kPaymentChannels and
// uses each slot without a null check.
QPushButton* PaymentSheet::channelButton(PaymentChannel channel, bool expanded, QWidget* parent)
{
    auto* b = new PaymentChannelButton(channel, expanded, parent);
    connect(b, &QPushButton::clicked, this, [this, channel] { setActive(channel); });
    // Stored at the channel's enum value, where refresh() and setActive() look it up, whatever the
    // button's place on screen.
    m_parts.channels.at(std::size_t(channel)) = b;
    return b;
}

// Clearing empties every channel but leaves the active one active, so the field then shows that
// channel's zero and the next key still edits it.
QPushButton* PaymentSheet::clearButton(const QString& text, QWidget* parent)
{
    auto* clear = payment_parts::themeButton(text, QStringLiteral("pos-payment-clear"), parent, "outlined");
    clear->setIcon(MaterialIcons::icon(QStringLiteral("cleaning_services"), AppTheme::colors().textPrimary));
    connect(clear, &QPushButton::clicked, this, [this] {
        m_model.clearAllAmounts();
        syncField();
        refresh();
    });
    return clear;
}

// Keeps the summary above and the closing buttons below the scroll area, so both stay in view
// while the field, numpad and methods scroll. It sets neither remainingIcon nor surplusSubtitle,
// so rebuild() must have reset m_parts, or refresh() would follow pointers to deleted labels.
QWidget* PaymentSheet::buildCompactMedium()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pos-payment-compact-layout"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);

    auto* summary = new QFrame(page);
    summary->setObjectName(QStringLiteral("pos-payment-summary"));
    setRole(summary, Role::notice);
    setTone(summary, Tone::info);
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->addWidget(payment_parts::sizedLabel(QStringLiteral("TOTAL"), 14, 600, summary));
    // Written once and left out of refresh(): the model's total is set by its constructor and does
    // not change afterwards.
    summaryColumn->addWidget(payment_parts::sizedLabel(
        PaymentSheetModel::fmt(m_model.total()), 32, 900, summary, QStringLiteral("pos-payment-total")));
    auto* figures = new QHBoxLayout;
    // These calls fill the m_parts pointers that refresh() uses unchecked. refresh() restyles
    // "Reste" and "Crédit" at its own size of 16 but not "Rendu", so the size given here has to
    // match for the three to look alike.
    figures->addWidget(payment_parts::figure(
        QStringLiteral("Reste"), m_parts.remaining, QStringLiteral("pos-payment-remaining"), summary, 16));
    figures->addWidget(payment_parts::figure(
        QStringLiteral("Rendu"), m_parts.change, QStringLiteral("pos-payment-change"), summary, 16));
    figures->addWidget(payment_parts::figure(
        QStringLiteral("Crédit"), m_parts.credit, QStringLiteral("pos-payment-credit"), summary, 16));
    summaryColumn->addLayout(figures);
    m_parts.hint = payment_parts::label(QString(), summary, QStringLiteral("pos-payment-hint"));
    m_parts.hint->setWordWrap(true);
    summaryColumn->addWidget(m_parts.hint);
    column->addWidget(summary);

    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("pos-payment-scroll"));
    // The page follows the width of the view; without this it would keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Here the scroll area holds the whole column, so setActive() may scroll the field out of view
    // to bring a method in; focusing the field comes after.
    m_parts.channelScroll = scroll;
    auto* inner = new QWidget(scroll);
    auto* innerColumn = new QVBoxLayout(inner);
    if (QWidget* band = creditBand(inner)) {
        innerColumn->addWidget(band);
        innerColumn->addSpacing(8);
    }
    innerColumn->addWidget(buildAmountEditor(inner));
    innerColumn->addWidget(buildNumpad(inner), 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    const bool compact = m_mode == PosLayoutMode::compact;
    // Counts grid cells. In compact each cell is a row, and the meal box takes one of its own:
    // mealTicket on row 4, its box on 5, onAccount on 6, the clear button on 7.
    int index = 0;
    for (const PaymentChannel channel : kPaymentChannels) {
        QPushButton* b = channelButton(channel, false, inner);
        if (compact) {
            grid->addWidget(b, index++, 0);
            if (channel == PaymentChannel::mealTicket)
                grid->addWidget(buildMealBox(inner), index++, 0);
        } else {
            // Two per row, filled left to right: gift is index 3, so row 1, column 1.
            grid->addWidget(b, index / 2, index % 2);
            ++index;
        }
    }
    QPushButton* clear = clearButton(
        compact ? QStringLiteral("Vider tous les montants") : QStringLiteral("Vider les montants"), inner);
    if (compact) {
        grid->addWidget(clear, index, 0);
    } else {
        // After six buttons index is 6, so the clear button falls on row 3, column 0, and the meal
        // box spans both columns of row 4. The box stays out of the count here, which keeps the
        // buttons paired.
        grid->addWidget(clear, index / 2, index % 2);
        grid->addWidget(buildMealBox(inner), index / 2 + 1, 0, 1, 2);
    }
    innerColumn->addLayout(grid);
    // Takes up the spare height, so a tall window does not spread the widgets apart.
    innerColumn->addStretch(1);
    // Called once the page has its layout, as QScrollArea expects; the scroll area owns the page
    // from here.
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    auto* print = payment_parts::printButton(QStringLiteral("Valider + imprimer"), page);
    print->setIcon(MaterialIcons::icon(QStringLiteral("print"), AppTheme::colors().ink));
    // Printing is only a flag carried in the result; the checks and the closing are those of plain
    // validation.
    connect(print, &QPushButton::clicked, this, [this] { onValidate(true); });
    column->addWidget(print);
    auto* row = new QHBoxLayout;
    auto* cancel = payment_parts::themeButton(
        QStringLiteral("Annuler"), QStringLiteral("pos-payment-cancel"), page, "outlined");
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    auto* validate
        = payment_parts::button(QStringLiteral("Valider"), QStringLiteral("pos-payment-validate"), page);
    connect(validate, &QPushButton::clicked, this, [this] { onValidate(false); });
    // The factors give "Valider" about twice the width of "Annuler".
    row->addWidget(cancel, 1);
    row->addWidget(validate, 2);
    column->addLayout(row);
    // refresh() enables these two only for a payment that can be validated. "Annuler" is left out,
    // so the cashier can leave at any time.
    m_parts.validateButtons = { print, validate };
    return page;
}

// Puts four cards on top and two columns of equal stretch below: field and numpad on the left,
// methods and closing buttons on the right. Only the list of methods scrolls. This layout has a
// surplus line under the change as well as the one under the field, and refresh() drives both.
QWidget* PaymentSheet::buildExpanded()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pos-payment-expanded-layout"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);

    auto* cards = new QHBoxLayout;
    // Hands the widgets it makes back through its parameters: `value` is a reference to a pointer
    // and is always set, while `subtitle` and `iconLabel` are set only when the caller passes an
    // address. Without `subtitle` the card has no second line.
    const auto card = [&](const QString& caption, const QString& icon, QLabel*& value, const QString& name,
                          QLabel** subtitle, const QString& subtitleName, QLabel** iconLabel = nullptr) {
        auto* frame = new QFrame(page);
        setRole(frame, Role::panel);
        auto* layout = new QVBoxLayout(frame);
        auto* head = new QHBoxLayout;
        auto* glyph = new QLabel(frame);
        // Only a first glyph for the card that passes `iconLabel`: refresh() replaces it with an
        // icon that tells whether something remains.
        glyph->setPixmap(MaterialIcons::icon(icon, AppTheme::colors().textSecondary).pixmap(18, 18));
        if (iconLabel)
            *iconLabel = glyph;
        head->addWidget(glyph);
        head->addWidget(payment_parts::sizedLabel(caption, 12, 400, frame), 1);
        layout->addLayout(head);
        // 24 is also the size refresh() uses for the expanded figures; changing one alone would
        // make the cards differ.
        value = payment_parts::sizedLabel(QString(), 24, 800, frame, name);
        layout->addWidget(value);
        if (subtitle) {
            *subtitle = payment_parts::label(QString(), frame, subtitleName);
            (*subtitle)->setWordWrap(true);
            layout->addWidget(*subtitle);
        }
        cards->addWidget(frame, 1);
    };
    // A local is enough, as the total is written once and refresh() never needs its label.
    QLabel* total = nullptr;
    card(QStringLiteral("Total TTC"), QStringLiteral("shopping_bag"), total,
        QStringLiteral("pos-payment-total"), nullptr, {});
    total->setText(PaymentSheetModel::fmt(m_model.total()));
    // The one card that keeps its glyph, which turns from "timelapse" to "check" when nothing
    // remains.
    card(QStringLiteral("Reste à encaisser"), QStringLiteral("timelapse"), m_parts.remaining,
        QStringLiteral("pos-payment-remaining"), nullptr, {}, &m_parts.remainingIcon);
    card(QStringLiteral("Rendu"), QStringLiteral("change_circle"), m_parts.change,
        QStringLiteral("pos-payment-change"), &m_parts.surplusSubtitle,
        QStringLiteral("pos-payment-change-surplus"));
    // The credit hint takes this card's second line; the narrow layout puts it under the three
    // figures.
    card(QStringLiteral("Crédit"), QStringLiteral("person_outline"), m_parts.credit,
        QStringLiteral("pos-payment-credit"), &m_parts.hint, QStringLiteral("pos-payment-hint"));
    column->addLayout(cards);
    if (QWidget* band = creditBand(page))
        column->addWidget(band);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildAmountEditor(page), 0, Qt::AlignTop); // the field stays under its label
    // The stretch of 1 gives the numpad the height the field leaves.
    left->addWidget(buildNumpad(page), 1, Qt::AlignHCenter);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_parts.channelScroll = scroll;
    auto* list = new QWidget(scroll);
    auto* listColumn = new QVBoxLayout(list);
    // A box layout appends, so the meal box just follows its button with no cell to count, and
    // takes no room while hidden.
    for (const PaymentChannel channel : kPaymentChannels) {
        listColumn->addWidget(channelButton(channel, true, list));
        if (channel == PaymentChannel::mealTicket)
            listColumn->addWidget(buildMealBox(list));
    }
    listColumn->addWidget(clearButton(QStringLiteral("Vider tous les montants"), list));
    listColumn->addStretch(1);
    scroll->setWidget(list);
    right->addWidget(scroll, 1);
    auto* validate = payment_parts::button(
        QStringLiteral("Valider (Entrée)"), QStringLiteral("pos-payment-validate"), page);
    validate->setMinimumHeight(52);
    connect(validate, &QPushButton::clicked, this, [this] { onValidate(false); });
    auto* print = payment_parts::printButton(QStringLiteral("Valider + imprimer (Ctrl+P)"), page);
    connect(print, &QPushButton::clicked, this, [this] { onValidate(true); });
    auto* cancel = payment_parts::themeButton(
        QStringLiteral("Annuler (Échap)"), QStringLiteral("pos-payment-cancel"), page, "text");
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    right->addWidget(validate);
    right->addWidget(print);
    right->addWidget(cancel);
    columns->addLayout(right, 1);
    column->addLayout(columns, 1);
    // Must be filled before returning: rebuild() calls refresh() next, which sets their enabled
    // state from this list.
    m_parts.validateButtons = { validate, print };
    return page;
}

} // namespace zantiro
