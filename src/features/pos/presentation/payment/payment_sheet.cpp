/*
 * Turns the cashier's input into changes of a PaymentSheetModel and repaints the sheet from it. A
 * key, a click or a shortcut changes the model first, then refresh() writes the figures to the
 * current layout's widgets; input not typed in the field also passes through syncField(), which
 * copies the model's text back. The constructor makes the field, the credit band and the shortcuts
 * but no layout, so setMode() must run before any figure shows. Validating and cancelling share
 * m_closing: the first one ends the sheet and later ones are dropped.
 */
#include "features/pos/presentation/payment/payment_sheet.h"

#include "common/money/decimal_money.h"
#include "common/money/receipt_math.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/snackbar_util.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/presentation/cart/cart_style.h"
#include "features/pos/presentation/payment/payment_channel_button.h"
#include "features/pos/presentation/payment/payment_credit_band.h"
#include "features/pos/presentation/payment/payment_sheet_parts.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

namespace zantiro {

PaymentSheet::PaymentSheet(ProviderContainer& container, double total, std::optional<qint64> clientId,
    QWidget* parent, std::optional<PaymentModels> earlier)
    : QWidget(parent)
    , m_container(container)
    , m_clientId(clientId)
    , m_model(earlier ? PaymentSheetModel(total, *earlier) : PaymentSheetModel(total))
{
    setObjectName(QStringLiteral("pos-payment-sheet"));
    setFocusPolicy(Qt::StrongFocus);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);

    // Created here and not in the layout builders: rebuild() moves this one field between layouts
    // with its text, connections and amount rule.
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("pos-payment-amount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont typed = m_amount->font();
    typed.setPixelSize(20);
    typed.setWeight(QFont::DemiBold);
    m_amount->setFont(typed);
    m_amountInput = AmountInput::attach(m_amount, m_model.amountRule());
    // textEdited follows the user's edits and not setText(), so syncField() can write to the field
    // without coming back here. The handler leaves syncField() out, as it would throw the cursor
    // to the end while the cashier edits mid-text.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.onAmountChanged(text);
        refresh();
    });
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { handleValidateShortcut(false); });
    if (m_clientId)
        m_band = new PaymentCreditBand(container, *m_clientId, this);

    bindShortcuts();
    syncField();
}

PaymentSheet::~PaymentSheet() = default;

void PaymentSheet::setMode(PosLayoutMode mode)
{
    // The first call must build even when the mode equals the default, expanded; after that the
    // same mode keeps its widgets.
    if (m_built && mode == m_mode)
        return;
    m_mode = mode;
    rebuild();
}

void PaymentSheet::focusAmount()
{
    m_amount->setFocus(Qt::OtherFocusReason);
    m_amount->selectAll();
}

void PaymentSheet::bindShortcuts()
{
    const auto bind = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys act while the focus is on the sheet or one of its children, and leave the rest
        // of the window alone.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // Qt tells the main Return key from the keypad's Enter, so each needs its own binding.
    bind(QKeySequence(Qt::Key_Return), [this] { handleValidateShortcut(false); });
    bind(QKeySequence(Qt::Key_Enter), [this] { handleValidateShortcut(false); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { handleValidateShortcut(true); });
    bind(QKeySequence(Qt::Key_Escape), [this] { onCancel(); });
    // The key follows the channel's place in the enum: mealTicket is 4, so Key_F1 + 4 is F5, which
    // is also what channelKey() names.
    for (const PaymentChannel channel : kPaymentChannels)
        bind(QKeySequence(Qt::Key(Qt::Key_F1 + int(channel))), [this, channel] { setActive(channel); });
}

void PaymentSheet::rebuild()
{
    // The field and the band survive the change of layout; so does the focus, or the sheet's keys
    // (which need it inside the sheet) would stop working.
    const bool typing = m_amount->hasFocus();
    // Both sit inside the old content by now, and deleting a widget deletes its children, so they
    // are taken out first.
    m_amount->setParent(this);
    if (m_band)
        m_band->setParent(this);
    if (m_content)
        delete m_content;
    // The old labels and buttons are gone; clearing their pointers also leaves null the parts that
    // the next layout does not create, which refresh() tests for.
    m_parts = Parts {};
    m_content = m_mode == PosLayoutMode::expanded ? buildExpanded() : buildCompactMedium();
    m_root->addWidget(m_content);
    m_content->show();
    if (typing)
        m_amount->setFocus(Qt::OtherFocusReason);
    // Set before refresh(), which returns at once while it is false and would leave the new labels
    // empty.
    m_built = true;
    refresh();
}

// Works every figure out again from the model and keeps nothing between calls, so a caller only
// has to change the model first.
void PaymentSheet::refresh()
{
    if (!m_built)
        return;
    const AppColors& colors = AppTheme::colors();
    const bool expanded = m_mode == PosLayoutMode::expanded;
    const double remaining = m_model.remainingToCollect();
    const double onAccount = m_model.amount(PaymentChannel::onAccount);
    const double overpaid = m_model.overpaidNonCash();
    const bool covering = m_model.isCreditCoveringRemaining();
    const std::optional<QString> hint = m_model.creditHint();
    const int figureSize = expanded ? 24 : 16;
    // A font and a tone, not a style sheet of its own: the sheet refreshes on every key.
    const auto paintFigure = [figureSize, &colors](QLabel* label, Tone tone) {
        cart_style::setText(label, figureSize, 800, colors.textPrimary);
        setTone(label, tone);
    };

    m_parts.remaining->setText(PaymentSheetModel::fmt(remaining));
    paintFigure(m_parts.remaining, remaining != 0 ? Tone::warning : Tone::success);
    if (m_parts.remainingIcon)
        m_parts.remainingIcon->setPixmap(
            MaterialIcons::icon(remaining != 0 ? QStringLiteral("timelapse") : QStringLiteral("check"),
                remaining != 0 ? colors.warning : colors.success)
                .pixmap(18, 18));
    // Only cash can be handed back: a non-cash surplus has its own line.
    m_parts.change->setText(PaymentSheetModel::fmt(m_model.changeCash()));
    m_parts.credit->setText(PaymentSheetModel::fmt(onAccount));
    paintFigure(m_parts.credit, expanded && covering ? Tone::info : Tone::neutral);
    m_parts.hint->setVisible(hint.has_value());
    m_parts.hint->setText(hint.value_or(QString()));
    // A hint is either the note that the rest is on credit, with which the sale can be validated,
    // or the reason why it cannot: the first is a caption, the second an error.
    if (expanded)
        setRole(m_parts.hint, covering ? Role::caption : Role::errorLine);
    if (m_parts.surplusSubtitle) {
        m_parts.surplusSubtitle->setVisible(overpaid > 0);
        m_parts.surplusSubtitle->setText(
            QStringLiteral("SURPLUS NON ENCAISSABLE: ") + PaymentSheetModel::fmt(overpaid));
        setRole(m_parts.surplusSubtitle, Role::errorLine);
    }
    m_parts.surplus->setVisible(overpaid > 0);
    m_parts.surplus->setText(QStringLiteral("SURPLUS NON ENCAISSABLE ") + PaymentSheetModel::fmt(overpaid));
    m_parts.amountLabel->setText(
        QStringLiteral("Montant (") + channelLabel(m_model.active()) + QLatin1Char(')'));

    const double meal = m_model.amount(PaymentChannel::mealTicket);
    // The box opens as soon as the channel is active, while the net line waits for an amount: 20
    // typed gives 20 x 0.9 = 18.
    m_parts.mealBox->setVisible(meal > 0 || m_model.active() == PaymentChannel::mealTicket);
    m_parts.mealNet->setVisible(meal > 0);
    m_parts.mealNet->setText(
        QStringLiteral("Net (après -10%) : ") + PaymentSheetModel::fmt(moneyTimes(meal, 0.9)));

    for (const PaymentChannel channel : kPaymentChannels)
        m_parts.channels.at(std::size_t(channel))
            ->showAmount(m_model.amount(channel), m_model.active() == channel);
    const bool valid = m_model.isValidForValidation();
    for (QPushButton* b : std::as_const(m_parts.validateButtons))
        b->setEnabled(valid);
    if (m_band)
        m_band->setOnAccount(onAccount);
}

void PaymentSheet::syncField()
{
    // The rule judges what the cashier types, not the sheet's own text.
    m_amount->setText(m_model.fieldText());
    m_amount->setCursorPosition(int(m_amount->text().size()));
}

void PaymentSheet::setActive(PaymentChannel channel)
{
    // The model goes first, since it may fill an empty channel with what is left and the field
    // must then show that amount.
    m_model.setActive(channel);
    syncField();
    refresh();
    // The chosen method in view, even when chosen by its key below the fold.
    if (QPushButton* active = m_parts.channels.at(std::size_t(channel)); active && m_parts.channelScroll)
        m_parts.channelScroll->ensureWidgetVisible(active, 0, 8);
    // Focus and selection once the change has been drawn.
    QTimer::singleShot(0, this, [this] { focusAmount(); });
}

void PaymentSheet::handleNumpadKey(const QString& key)
{
    if (!m_model.handleNumpadKey(key)) {
        // A refused key has changed neither the text nor the amount, so there is only the reason
        // to show.
        m_amountInput->showRefusal(m_model.lastRefusal());
        return;
    }
    syncField();
    refresh();
}

// The keys stay silent on an incomplete payment, for which onValidate() would show an error.
void PaymentSheet::handleValidateShortcut(bool print)
{
    if (m_model.isValidForValidation())
        onValidate(print);
}

void PaymentSheet::onValidate(bool print)
{
    if (m_closing)
        return;
    if (!m_model.isValidForValidation()) {
        SnackbarUtil::showError(this, m_model.creditHint().value_or(QStringLiteral("Paiement incomplet.")));
        return;
    }
    m_closing = true;
    // Taken by value before the signal is queued, so an edit made in between cannot change what is
    // sent.
    const PaymentResult result { m_model.buildModels(), print };
    // Emitted from the event loop, once the click or key handler has returned, so a receiver may
    // delete the sheet. With `this` as context, the call is dropped if the sheet goes first.
    QTimer::singleShot(0, this, [this, result] { emit validated(result); });
}

void PaymentSheet::onCancel()
{
    if (m_closing)
        return;
    m_closing = true;
    QTimer::singleShot(0, this, [this] { emit cancelled(); });
}

} // namespace zantiro
