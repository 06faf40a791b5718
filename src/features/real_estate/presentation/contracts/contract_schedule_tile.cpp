#include "features/real_estate/presentation/contracts/contract_schedule_tile.h"

#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/contract_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

const QString kEntityType = QStringLiteral("REAL_ESTATE_PAYMENT_SCHEDULE");

} // namespace

ScheduleTile::ScheduleTile(ProviderContainer& container, RealEstatePaymentSchedule installment,
    QString contractStatus, QString currency, std::function<void()> onChanged, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_item(std::move(installment))
    , m_contractStatus(std::move(contractStatus))
    , m_currency(std::move(currency))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("schedule_tile"));
    setStyleSheet(QStringLiteral(
        "#schedule_tile { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 10, 10);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("schedule_tile_title"));
    m_title->setStyleSheet(QStringLiteral("font-weight: 600; color: #1E293B;"));
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("schedule_tile_subtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setStyleSheet(QStringLiteral("color: #64748B; font-size: 12px;"));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_chip = new QLabel(this);
    m_chip->setObjectName(QStringLiteral("schedule_tile_status"));
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    m_pay = iconToolButton(kit::icon(QStringLiteral("payments"), AppTheme::colors().primary),
        QStringLiteral("Enregistrer un paiement"), QStringLiteral("schedule_tile_pay"), this);
    QPointer<ScheduleTile> self = this;
    connect(m_pay, &QToolButton::clicked, this, [self] {
        if (self)
            fireAndForget(self->openRecordPayment());
    });
    row->addWidget(m_pay, 0, Qt::AlignVCenter);
    m_expand = iconToolButton(kit::icon(QStringLiteral("expand_more"), QColor(0x64, 0x74, 0x8B)),
        QStringLiteral("Pièces jointes"), QStringLiteral("schedule_tile_expand"), this);
    connect(m_expand, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    row->addWidget(m_expand, 0, Qt::AlignVCenter);
    column->addLayout(row);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("schedule_tile_body"));
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(0, 4, 0, 0);
    m_body->hide();
    column->addWidget(m_body);
    refresh();
}

ScheduleTile::~ScheduleTile() = default;

void ScheduleTile::update(RealEstatePaymentSchedule installment, QString contractStatus, QString currency)
{
    m_item = std::move(installment);
    m_contractStatus = std::move(contractStatus);
    m_currency = std::move(currency);
    refresh();
}

bool ScheduleTile::isPayable() const { return isInstallmentPayable(m_contractStatus, m_item.status); }

void ScheduleTile::refresh()
{
    m_title->setText(QStringLiteral("Échéance n°%1 — %2")
                         .arg(m_item.installmentNumber)
                         .arg(contractDay(m_item.dueDate)));
    m_subtitle->setText(installmentSubtitle(m_item, m_currency));
    const QColor chip = installmentStatusColor(m_item.status);
    m_chip->setText(m_item.statusLabel());
    m_chip->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 10px; padding: 2px 10px;"
                                         " font-size: 12px; font-weight: 600;")
                              .arg(chip.name()));
    m_pay->setVisible(isPayable());
    m_pay->setEnabled(!m_busy);
}

void ScheduleTile::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (expanded && !m_attachments && m_item.id) {
        m_attachments = new AttachmentsSection(m_container,
            { .entityType = kEntityType,
                .entityId = *m_item.id,
                .title = QStringLiteral("Pièces jointes"),
                .addLabel = QStringLiteral("Ajouter") },
            m_body);
        m_bodyColumn->addWidget(m_attachments);
    }
    m_body->setVisible(expanded);
    m_expand->setIcon(kit::icon(
        expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), QColor(0x64, 0x74, 0x8B)));
}

QCoro::Task<> ScheduleTile::openRecordPayment()
{
    if (m_busy || !m_item.id || !isPayable())
        co_return;
    QPointer<ScheduleTile> self = this;
    const qint64 id = *m_item.id;
    QPointer<RecordPaymentDialog> dialog
        = new RecordPaymentDialog(m_item, m_currency, *m_container.read(clockProvider), this);
    QCoro::Task<bool> answering = awaitDialog(dialog);
    const bool finished = co_await answering;
    std::optional<PaymentInput> input;
    if (finished && dialog && dialog->result())
        input = dialog->result();
    if (dialog)
        dialog->deleteLater();
    if (!self || !input || m_busy)
        co_return;
    m_busy = true;
    refresh();
    QPointer<RealEstatePaymentScheduleController> schedules
        = m_container.notifier(realEstatePaymentScheduleControllerProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstatePaymentSchedule> posting = schedules->recordPayment(id, input->amount,
            input->paidDate, input->attachmentReference, input->paymentReference, input->paymentBank);
        co_await posting;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    refresh();
    if (!failure) {
        SnackbarUtil::showSuccess(this, QStringLiteral("Paiement enregistré avec succès."));
        if (m_onChanged)
            m_onChanged();
        co_return;
    }
    if (SnackbarUtil::isConflict(failure)) {
        const std::function<void()> changed = m_onChanged;
        SnackbarUtil::showConflict(this,
            QStringLiteral("Cette échéance a été modifiée. Actualisez les données avant de réessayer."),
            [schedules, changed] {
                if (schedules)
                    fireAndForget(schedules->reload());
                if (changed)
                    changed();
            });
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        SnackbarUtil::showApiError(this, error);
    } catch (const std::exception& error) {
        SnackbarUtil::showException(this, error);
    } catch (...) {
        SnackbarUtil::showException(this, failure);
    }
}

} // namespace zantiro
