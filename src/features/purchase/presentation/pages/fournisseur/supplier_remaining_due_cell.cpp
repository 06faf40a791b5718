#include "features/purchase/presentation/pages/fournisseur/supplier_remaining_due_cell.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/circular_progress_indicator.h"
#include "core/state/provider_container.h"
#include "features/purchase/providers/purchases_provider.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

SupplierRemainingDueCell::SupplierRemainingDueCell(
    ProviderContainer& container, qint64 supplierId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("supplier_remaining_due"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_progress = new CircularProgressIndicator(this);
    m_progress->setDiameter(14);
    m_progress->setStrokeWidth(2);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("supplier_remaining_due_text"));
    row->addWidget(m_progress);
    row->addWidget(m_label);
    row->addStretch(1);
    m_balance = container.listen(
        supplierBalanceProvider(supplierId),
        [this](const AsyncValue<SupplierBalance>& state) {
            const bool waiting = state.isLoading() && !state.hasValue();
            m_progress->setVisible(waiting);
            m_label->setVisible(!waiting);
            const SupplierBalance* balance = state.hasError() ? nullptr : state.value();
            m_label->setText(balance ? fixedDecimals(balance->remainingDue, 3) + QStringLiteral(" DT")
                                     : QStringLiteral("-"));
        },
        true);
}

SupplierRemainingDueCell::~SupplierRemainingDueCell() = default;

QString SupplierRemainingDueCell::text() const { return m_label->isHidden() ? QString() : m_label->text(); }

bool SupplierRemainingDueCell::isLoading() const { return !m_progress->isHidden(); }

} // namespace zantiro
