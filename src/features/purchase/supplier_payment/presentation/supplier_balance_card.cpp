/*
 * Keeps a progress bar, a balance block and a failure row stacked in one card, and lets a listener
 * on the supplier's balance provider decide which of them show. The widgets are built once in the
 * constructor; each later state change toggles their visibility, and a balance that arrives
 * replaces the chips. Reloading invalidates the provider, and the answer comes back through the
 * same listener. The query methods read the widgets themselves, so they report what the card was
 * last told to display.
 */
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/snackbar_util.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/supplier_payment/domain/supplier_payment_list_rules.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace zantiro {

namespace {

using SupplierPaymentListRules::dinars;

} // namespace

SupplierBalanceCard::SupplierBalanceCard(ProviderContainer& container, qint64 supplierId, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_supplierId(supplierId)
{
    setObjectName(QStringLiteral("supplier_balance_card"));
    setRole(this, Role::card);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("supplier_balance_progress"));
    // Equal bounds of 0 put a QProgressBar in its busy mode, as there is no percentage to show.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    column->addWidget(m_progress);

    m_balance = new QWidget(this);
    auto* balanceColumn = new QVBoxLayout(m_balance);
    balanceColumn->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Solde fournisseur"), m_balance);
    title->setObjectName(QStringLiteral("supplier_balance_title"));
    setRole(title, Role::sectionTitle);
    QToolButton* reloadBalance = iconToolButton(AppIcon::refresh, QStringLiteral("Recharger le solde"),
        QStringLiteral("supplier_balance_reload"), m_balance);
    connect(reloadBalance, &QToolButton::clicked, this, &SupplierBalanceCard::reload);
    heading->addWidget(title, 1);
    heading->addWidget(reloadBalance);
    balanceColumn->addLayout(heading);
    auto* chips = new QWidget(m_balance);
    m_chips = new FlowLayout(chips, 8);
    m_chips->setContentsMargins(0, 0, 0, 0);
    balanceColumn->addWidget(chips);
    column->addWidget(m_balance);

    m_failure = new QWidget(this);
    auto* failureRow = new QHBoxLayout(m_failure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    m_errorText = new QLabel(m_failure);
    m_errorText->setObjectName(QStringLiteral("supplier_balance_error"));
    m_errorText->setWordWrap(true);
    setInk(m_errorText, AppTheme::colors().error);
    QToolButton* retry = iconToolButton(
        AppIcon::refresh, QStringLiteral("Recharger"), QStringLiteral("supplier_balance_retry"), m_failure);
    connect(retry, &QToolButton::clicked, this, &SupplierBalanceCard::reload);
    failureRow->addWidget(m_errorText, 1);
    failureRow->addWidget(retry);
    column->addWidget(m_failure);

    // Subscribed last, because the callback uses the widgets built above.
    m_subscription = container.listen(
        supplierBalanceProvider(supplierId),
        [this](const AsyncValue<SupplierBalance>& state) {
            m_progress->setVisible(state.isLoading());
            // An error outranks a value: a state holding both shows the failure and no figures.
            // Loading is judged apart, so the bar can show above either block.
            const SupplierBalance* balance = state.hasError() ? nullptr : state.value();
            m_balance->setVisible(balance != nullptr);
            if (balance)
                showBalance(*balance);
            m_failure->setVisible(state.hasError());
            if (state.hasError())
                m_errorText->setText(QStringLiteral("Erreur solde fournisseur : ")
                    + SnackbarUtil::extractMessage(state.error()));
        },
        true);
}

SupplierBalanceCard::~SupplierBalanceCard() = default;

void SupplierBalanceCard::reload() { m_container.invalidate(supplierBalanceProvider(m_supplierId)); }

// isHidden() follows the last setVisible() call even while the card itself is not on screen;
// isVisible() would then answer false for a bar that is due to show.
bool SupplierBalanceCard::isLoading() const { return !m_progress->isHidden(); }

QString SupplierBalanceCard::errorText() const
{
    // The label keeps its old words after a later success, so the row's hidden flag decides
    // whether they still count.
    return m_failure->isHidden() ? QString() : m_errorText->text();
}

QStringList SupplierBalanceCard::chipTexts() const
{
    QStringList texts;
    // Chips of an earlier balance stay in the layout while the block is hidden, and must not be
    // reported as current.
    if (m_balance->isHidden())
        return texts;
    for (int i = 0; i < m_chips->count(); ++i) {
        if (const auto* chip = qobject_cast<QLabel*>(m_chips->itemAt(i)->widget()))
            texts.append(chip->text());
    }
    return texts;
}

void SupplierBalanceCard::showBalance(const SupplierBalance& balance)
{
    // takeAt() gives up the layout item but leaves its widget with the parent, so both are deleted
    // here; otherwise old chips would remain under the new ones. A null item ends the loop.
    while (QLayoutItem* item = m_chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppColors& c = AppTheme::colors();
    const QColor neutral = c.menuText;
    addChip(QStringLiteral("Achats validés"), dinars(balance.totalPurchases), neutral);
    addChip(QStringLiteral("Déjà payé"), dinars(balance.totalPaid), neutral);
    addChip(QStringLiteral("Reste à payer"), dinars(balance.remainingDue),
        balance.remainingDue > 0 ? c.error : neutral);
    addChip(QStringLiteral("Avance dispo"), dinars(balance.advanceAvailable),
        balance.advanceAvailable > 0 ? c.warning : neutral);
    // The sign picks among three colours: 250 takes the error colour, -40 the warning colour and 0
    // the neutral one.
    addChip(QStringLiteral("Solde net"), dinars(balance.netBalance),
        balance.netBalance > 0 ? c.error : (balance.netBalance < 0 ? c.warning : neutral));
    addChip(QStringLiteral("BE ouverts"), QString::number(balance.openReceiptOrdersCount), neutral);
}

void SupplierBalanceCard::addChip(const QString& label, const QString& value, const QColor& color)
{
    // The parent is the widget the flow layout sits on, so chips still present go when the card is
    // destroyed.
    auto* chip = new StatusBadge(label + QStringLiteral(" : ") + value, color, m_chips->parentWidget());
    chip->setObjectName(QStringLiteral("supplier_balance_chip"));
    m_chips->addWidget(chip);
}

} // namespace zantiro
