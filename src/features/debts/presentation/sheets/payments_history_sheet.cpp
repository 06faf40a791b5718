/*
 * Shows the payments recorded for one debt in a window-modal dialog that follows the debt's
 * history controller. The constructor builds the fixed frame of title, list area and close button,
 * then listens to the provider and draws the current state. Each state change goes through
 * render(), which empties the list area and fills it with exactly one thing: an error, a progress
 * indicator, an empty notice or the scrolling list. Nothing is kept between two renders, so the
 * scroll position starts afresh each time.
 */
#include "features/debts/presentation/public/payments_history_sheet.h"

#include "common/dates/day_text.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "core/network/failure_words.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/debts/controllers/debt_payments_history_controller.h"
#include "features/debts/public/debt_payment_request.h"
#include "features/debts/public/providers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// Gives the upper-case code shown in the tile's headline, not a translated label. The switch has
// no default, which lets a compiler warn when a new enum value is left out; a value outside the
// enum falls through to CASH.
QString typeName(PaymentType type)
{
    switch (type) {
    case PaymentType::CASH:
        return QStringLiteral("CASH");
    case PaymentType::CARD:
        return QStringLiteral("CARD");
    case PaymentType::TRANSFER:
        return QStringLiteral("TRANSFER");
    case PaymentType::CHEQUE:
        return QStringLiteral("CHEQUE");
    case PaymentType::ON_ACCOUNT:
        return QStringLiteral("ON_ACCOUNT");
    }
    return QStringLiteral("CASH");
}

// The label is created without a parent; the layout or wrapper it is handed to takes it over.
QLabel* text(const QString& value, const char* name)
{
    auto* label = new QLabel(value);
    label->setObjectName(QLatin1StringView(name));
    return label;
}

// Lays out one payment: headline, status and, for cash, the money handed over on the left, the
// time at the top right. The caller gets an unparented widget and must put it in a layout.
QWidget* paymentTile(const DebtPaymentHistory& payment)
{
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("paymentTile"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    QLabel* head
        = text(typeName(payment.paymentType) + QStringLiteral("  •  ") + debtAmountText(payment.amount),
            "paymentHeadline");
    QFont bold = head->font();
    bold.setWeight(QFont::Medium);
    head->setFont(bold);
    left->addWidget(head);
    left->addSpacing(4);
    left->addWidget(text(QStringLiteral("Statut: ") + payment.status, "paymentStatus"));
    // Other modes have no change to give, so the line is left out for them. For a cash payment of
    // 20 with 50 given and 30 rendered it shows 50 and 30; amounts that were not recorded show as
    // zero.
    if (payment.paymentType == PaymentType::CASH) {
        left->addSpacing(2);
        left->addWidget(text(QStringLiteral("Reçu: ") + debtAmountText(payment.givenAmount.value_or(0))
                + QStringLiteral("  |  Monnaie: ") + debtAmountText(payment.renderedAmount.value_or(0)),
            "paymentCash"));
    }
    row->addLayout(left, 1);
    // A payment without a creation time keeps its label, with empty text.
    QLabel* date
        = text(payment.createdAt ? DayText::slashedWithTime(*payment.createdAt) : QString(), "paymentDate");
    QPalette grey = date->palette();
    grey.setColor(QPalette::WindowText, AppTheme::colors().textSecondary);
    date->setPalette(grey);
    row->addWidget(date, 0, Qt::AlignTop);
    return tile;
}

} // namespace

PaymentsHistorySheet::PaymentsHistorySheet(
    ProviderContainer& container, qint64 debtId, const QString& saleCode, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("paymentsHistorySheet"));
    setWindowModality(Qt::WindowModal);
    // The full width of the parent and 65% of its height, fraction dropped: a parent 801 high
    // gives 520. Without a parent the dialog keeps its natural size.
    if (parent)
        resize(parent->width(), int(parent->height() * 0.65));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(0);
    QLabel* title = text(QStringLiteral("Historique paiements — Vente ") + saleCode, "historyTitle");
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    column->addSpacing(12);
    // This area stays for the life of the dialog while render() swaps its contents, and its
    // stretch gives it the spare height between title and button.
    m_listArea = new QWidget;
    m_listLayout = new QVBoxLayout(m_listArea);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_listArea, 1);
    column->addSpacing(8);
    auto* close = new QPushButton(QStringLiteral("Fermer"));
    close->setObjectName(QStringLiteral("historyClose"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);

    const auto& provider = debtPaymentsHistoryProvider(debtId);
    DebtPaymentsHistoryController* controller = container.notifier(provider);
    // The subscription is held in a member because the callback captures this and has to go on
    // working after the constructor returns.
    m_subscription = std::make_unique<ProviderSubscription>(container.listen(
        provider, [this, controller](const DebtPaymentsHistoryController::State&) { render(*controller); }));
    // Draws the state as it stands now, so the dialog does not wait for a first change to show
    // something.
    render(*controller);
}

PaymentsHistorySheet::~PaymentsHistorySheet() = default;

void PaymentsHistorySheet::render(const DebtPaymentsHistoryController& controller)
{
    // takeAt() only detaches the item from the layout; the widget remains a child of the list area
    // and would stay on screen if it were not deleted too. It is reached through the item, so it
    // goes first.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const DebtPaymentsHistoryController::State& state = controller.state();
    // Checked before loading and value, so a state that carries an error shows it even if older
    // payments are still there.
    if (state.hasError()) {
        m_listLayout->addWidget(
            centred(text(QStringLiteral("Erreur: ") + failureWords(state.error()), "historyError")));
        return;
    }
    // A state with no value yet counts as loading, which also makes the dereference below valid.
    if (state.isLoading() || !state.value()) {
        m_listLayout->addWidget(centred(new CircularProgressIndicator));
        return;
    }
    const QList<DebtPaymentHistory>& payments = *state.value();
    if (payments.isEmpty()) {
        m_listLayout->addWidget(centred(text(QStringLiteral("Aucun paiement"), "historyEmpty")));
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (qsizetype i = 0; i < payments.size(); ++i) {
        // Dividers go between tiles, not around them: three payments get two.
        if (i > 0) {
            // A divider in a 16-pixel band.
            list->addSpacing(8);
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            list->addWidget(divider);
            // With the 8 above this makes 15, leaving one pixel of the band for the line itself.
            list->addSpacing(7);
        }
        list->addWidget(paymentTile(payments.at(i)));
    }
    // Takes up the leftover height, so a short list stays at the top instead of spreading its
    // tiles over the area.
    list->addStretch();
    // Set once the layout is filled, as QScrollArea expects; the scroll area then owns the rows,
    // and deleting it in the next render removes them all.
    scroll->setWidget(rows);
    m_listLayout->addWidget(scroll);
}

} // namespace zantiro
