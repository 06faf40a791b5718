#include "features/clients/presentation/client_outstanding_cell.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/state/provider_container.h"
#include "features/clients/presentation/credit_amount.h"
#include "features/clients/public/providers.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

ClientOutstandingCell::ClientOutstandingCell(ProviderContainer& container, qint64 clientId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("client_outstanding_cell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_progress = new CircularProgressIndicator(this);
    m_progress->setDiameter(14);
    m_progress->setStrokeWidth(2);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("client_outstanding_text"));
    row->addWidget(m_progress);
    row->addWidget(m_label);
    row->addStretch(1);
    m_status = container.listen(
        clientCreditStatusProvider(clientId),
        [this](const AsyncValue<ClientCreditStatus>& state) {
            const bool waiting = state.isLoading() && !state.hasValue();
            m_progress->setVisible(waiting);
            m_label->setVisible(!waiting);
            if (const ClientCreditStatus* status = state.value())
                m_label->setText(creditAmount(status->outstanding) + QStringLiteral(" DT"));
            else
                m_label->setText(QStringLiteral("-"));
        },
        true);
}

ClientOutstandingCell::~ClientOutstandingCell() = default;

QString ClientOutstandingCell::text() const { return m_label->isHidden() ? QString() : m_label->text(); }

bool ClientOutstandingCell::isLoading() const { return !m_progress->isHidden(); }

} // namespace zantiro
