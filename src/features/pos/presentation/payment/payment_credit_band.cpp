/*
 * Shows one client's credit position as one of three stacked pages: a progress indicator, a
 * message or a box of figures. Two inputs drive it: the provider subscription, which fills or
 * clears the status, and setOnAccount(), which gives the amount the sale would add. Both lead to
 * render() once a status is there; without one, the subscription picks the page itself.
 */
#include "features/pos/presentation/payment/payment_credit_band.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/clients/public/providers.h"
#include "features/pos/presentation/payment/payment_sheet_model.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QStackedLayout>

namespace zantiro {

namespace {

// Adds a caption above an empty value label to the row and returns the value label, which render()
// fills later. The equal stretch gives the figures of a row the same share of its width.
QLabel* figure(QBoxLayout* row, const QString& caption, QWidget* parent, const QString& name)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* label = new QLabel(caption, box);
    setRole(label, Role::caption);
    auto* value = new QLabel(box);
    value->setObjectName(name);
    setRole(value, Role::strong);
    column->addWidget(label);
    column->addWidget(value);
    row->addWidget(box, 1);
    return value;
}

} // namespace

PaymentCreditBand::PaymentCreditBand(ProviderContainer& container, qint64 clientId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pos-payment-credit-band"));
    m_stack = new QStackedLayout(this);
    auto* progress = new CircularProgressIndicator(this);
    progress->setDiameter(16);
    progress->setStrokeWidth(2);
    m_progress = progress;
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("pos-payment-credit-message"));
    m_message->setWordWrap(true);

    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("pos-payment-credit-box"));
    setRole(m_box, Role::notice);
    auto* column = new QVBoxLayout(m_box);
    column->setContentsMargins(12, 10, 12, 10);
    auto* row = new QHBoxLayout;
    m_outstanding = figure(
        row, QStringLiteral("Encours actuel"), m_box, QStringLiteral("pos-payment-credit-outstanding"));
    m_limit = figure(row, QStringLiteral("Plafond"), m_box, QStringLiteral("pos-payment-credit-limit"));
    m_available
        = figure(row, QStringLiteral("Disponible"), m_box, QStringLiteral("pos-payment-credit-available"));
    setTone(m_available, Tone::success);
    column->addLayout(row);
    // A widget of its own, so that render() can hide the divider, the new amount and the excess
    // line in one call when nothing goes on account.
    m_newCredit = new QWidget(m_box);
    auto* newColumn = new QVBoxLayout(m_newCredit);
    newColumn->setContentsMargins(0, 0, 0, 0);
    auto* divider = new QFrame(m_newCredit);
    divider->setFrameShape(QFrame::HLine);
    newColumn->addWidget(divider);
    auto* newRow = new QHBoxLayout;
    m_newAmount = figure(
        newRow, QStringLiteral("Nouveau crédit"), m_newCredit, QStringLiteral("pos-payment-credit-new"));
    m_after = new QLabel(m_newCredit);
    m_after->setObjectName(QStringLiteral("pos-payment-credit-after"));
    newRow->addWidget(m_after, 2);
    newColumn->addLayout(newRow);
    m_excess = new QLabel(m_newCredit);
    setRole(m_excess, Role::errorLine);
    m_excess->setObjectName(QStringLiteral("pos-payment-credit-excess"));
    newColumn->addWidget(m_excess);
    column->addWidget(m_newCredit);

    m_stack->addWidget(m_progress);
    m_stack->addWidget(m_message);
    m_stack->addWidget(m_box);

    // Subscribed once the pages and labels exist, since the callback writes to them.
    m_subscription = container.listen(
        clientCreditStatusProvider(clientId),
        [this](const AsyncValue<ClientCreditStatus>& state) {
            // The value is tested before the error, so a state that carries both still shows its
            // figures.
            if (const ClientCreditStatus* status = state.value()) {
                m_status = *status;
            } else if (state.hasError()) {
                // Without a status, setOnAccount() no longer calls render(), so typing an amount
                // cannot replace the message with old figures.
                m_status.reset();
                m_message->setText(QStringLiteral("Statut crédit indisponible"));
                setRole(m_message, Role::caption);
                m_stack->setCurrentWidget(m_message);
                return;
            } else {
                m_status.reset();
                m_stack->setCurrentWidget(m_progress);
                return;
            }
            render();
        },
        true);
}

// The subscription is declared last and so destroyed first, before the status and the child labels
// its callback uses.
PaymentCreditBand::~PaymentCreditBand() = default;

void PaymentCreditBand::setOnAccount(double amount)
{
    // Kept even while no status is there; the render() that follows its arrival then uses the
    // latest amount.
    m_onAccount = amount;
    if (m_status)
        render();
}

bool PaymentCreditBand::exceedsLimit(const ClientCreditStatus& status, double onAccount)
{
    // The margin keeps rounding noise in the doubles from counting as an excess: with 900
    // outstanding and a ceiling of 1000, 100.0004 on account passes and 100.001 exceeds.
    return status.outstanding + onAccount - status.creditLimit > 0.0005;
}

void PaymentCreditBand::render()
{
    // Needs a status: the subscription has just stored one, and setOnAccount() checks for it.
    const ClientCreditStatus& status = *m_status;
    if (!status.creditAllowed) {
        // Cleared here because this path returns before the limit is computed; a true from an
        // earlier status would otherwise remain.
        m_overLimit = false;
        m_message->setText(QStringLiteral("Crédit non autorisé pour ce client"));
        setRole(m_message, Role::notice);
        m_stack->setCurrentWidget(m_message);
        return;
    }
    // With 900 outstanding, 150 on account and a ceiling of 1000, this is 1050 and the excess line
    // reads 50 over.
    const double after = status.outstanding + m_onAccount;
    m_overLimit = exceedsLimit(status, m_onAccount);
    setTone(m_box, m_overLimit ? Tone::danger : Tone::info);
    m_outstanding->setText(PaymentSheetModel::fmt(status.outstanding));
    m_limit->setText(PaymentSheetModel::fmt(status.creditLimit));
    m_available->setText(PaymentSheetModel::fmt(status.availableCredit));
    m_newCredit->setVisible(m_onAccount > 0);
    m_newAmount->setText(PaymentSheetModel::fmt(m_onAccount));
    m_after->setText(QStringLiteral("Après la vente : ") + PaymentSheetModel::fmt(after)
        + QStringLiteral(" / ") + PaymentSheetModel::fmt(status.creditLimit));
    setTone(m_after, m_overLimit ? Tone::danger : Tone::neutral);
    // The line sits inside m_newCredit, so with nothing on account it stays hidden even when the
    // client is already over the ceiling; the box's tone still tells it.
    m_excess->setVisible(m_overLimit);
    m_excess->setText(
        QStringLiteral("Plafond dépassé de ") + PaymentSheetModel::fmt(after - status.creditLimit));
    m_stack->setCurrentWidget(m_box);
}

} // namespace zantiro
