// The contract sheet's operations: signing with its instalments, cancelling, the leasing file,
// and the contract read again after each.
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"

#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_info_banner.h"
#include "common/widgets/kit/entity_tab_scaffold.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/contract_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_read_backs.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/contracts/contract_schedule_tile.h"
#include "features/real_estate/presentation/contracts/contract_writes.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <stdexcept>
#include <utility>

namespace zantiro {

// The common path by which a contract read or written replaces the one shown; sign, cancel and
// refreshContract all end here. The member is replaced before the show methods run, since they
// take no argument and must find the new contract.
void RealEstateContractDetailPage::takeContract(RealEstateClientContract contract)
{
    m_contract = std::move(contract);
    showHeader();
    showBanner();
    showOverview();
    showSummary();
    showSchedule();
}

void RealEstateContractDetailPage::openValidateDialog()
{
    // Signing and cancelling exclude each other, so either flag stops both. The id is needed to
    // address the write, and canSign lets only a DRAFT through.
    if (m_validating || m_cancelling || !m_contract.id || !m_contract.canSign())
        return;
    QPointer<RealEstateContractDetailPage> self = this;
    // Without an unconfirmed signature the field starts at 1. If one was sent with 12 instalments
    // and its outcome is still unknown, it reopens at 12.
    askInstallmentCount(this,
        { .title = QStringLiteral("Valider le contrat"),
            .fieldLabel = QStringLiteral("Nombre d'échéances"),
            .help = QStringLiteral("0 = vente cash, sans échéancier"),
            // Opened over a signature left unconfirmed: the count it went with.
            .initialText = QString::number(
                unconfirmedSignCount(m_container.read(unconfirmedWritesProvider), *m_contract.id)
                    .value_or(1)),
            .confirmLabel = QStringLiteral("Valider") },
        [self](int count) {
            // The page may be gone by the time the dialog answers, so the callback holds a guarded
            // pointer and drops the answer in that case.
            if (self)
                fireAndForget(self->sign(count));
        });
}

QCoro::Task<> RealEstateContractDetailPage::sign(int count)
{
    // Tested again because the state may have changed while the dialog was open.
    if (m_validating || m_cancelling || !m_contract.id)
        co_return;
    QPointer<RealEstateContractDetailPage> self = this;
    // The id and the status are copied before the wait, because m_contract can be replaced while
    // the coroutine is suspended. The status sent along is then the one the signature started
    // from.
    const qint64 id = *m_contract.id;
    const QString from = m_contract.status;
    // Raised before the first suspension, so a second call made during the wait returns at the
    // guard.
    m_validating = true;
    showHeader();
    QCoro::Task<ContractSigning> signing = signContract(m_container.read(unconfirmedWritesProvider),
        m_container.notifier(realEstateContractControllerProvider),
        m_container.read(realEstateRepositoryProvider), id, from, count);
    const ContractSigning outcome = co_await signing;
    const WriteResult<RealEstateClientContract>& result = outcome.result;
    // The page can be destroyed during the wait. The guarded pointer lives in the coroutine frame
    // and can still be tested, whereas no member may be touched before this check.
    if (!self)
        co_return;
    // Lowered before the redraw, so the header is drawn with the operation over.
    m_validating = false;
    // A record is taken whenever the outcome carries one, separately from the isSaved test that
    // chooses the message. Without a record the contract stays and only the header is redrawn;
    // takeContract already does that redraw in the other case.
    if (result.record)
        takeContract(*result.record);
    else
        showHeader();
    if (result.isSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Contrat validé et échéancier généré."));
    else
        SnackbarUtil::showError(this, signingWords(outcome, count));
    // The instalments as the server holds them, whatever the outcome said.
    loadSchedule();
}

void RealEstateContractDetailPage::cancelContract()
{
    // The same exclusion as for signing, but canCancel also admits a SIGNED contract.
    if (m_validating || m_cancelling || !m_contract.id || !m_contract.canCancel())
        return;
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Annuler ce contrat ? Les unités associées redeviendront disponibles.");
    question.confirmLabel = QStringLiteral("Oui, annuler");
    question.cancelLabel = QStringLiteral("Non");
    question.objectName = QStringLiteral("contract_cancel_dialog");
    question.destructive = true;
    QPointer<RealEstateContractDetailPage> self = this;
    askConfirmation(this, question, [self] {
        if (self)
            fireAndForget(self->cancel());
    });
}

QCoro::Task<> RealEstateContractDetailPage::cancel()
{
    if (m_validating || m_cancelling || !m_contract.id)
        co_return;
    QPointer<RealEstateContractDetailPage> self = this;
    const qint64 id = *m_contract.id;
    const QString from = m_contract.status;
    // Follows the course of sign: flag up and header redrawn before the wait, page checked after
    // it, flag down before the result is shown. An early return added between the page check and
    // the reset would leave both operations blocked.
    m_cancelling = true;
    showHeader();
    QCoro::Task<WriteResult<RealEstateClientContract>> cancelling
        = cancelContractOnce(m_container.read(unconfirmedWritesProvider),
            m_container.notifier(realEstateContractControllerProvider),
            m_container.read(realEstateRepositoryProvider), id, from);
    const WriteResult<RealEstateClientContract> result = co_await cancelling;
    if (!self)
        co_return;
    m_cancelling = false;
    if (result.record)
        takeContract(*result.record);
    else
        showHeader();
    if (result.isSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Contrat annulé."));
    else
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("L'annulation n'est pas confirmée")));
}

QCoro::Task<> RealEstateContractDetailPage::refreshContract()
{
    if (!m_contract.id)
        co_return;
    QPointer<RealEstateContractDetailPage> self = this;
    // The shared pointer held in the frame keeps the repository alive through the wait, even if
    // the page goes.
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // Stays empty when the read throws, which is how the code after the catch knows there is
    // nothing to take.
    std::optional<RealEstateClientContract> fresh;
    try {
        QCoro::Task<RealEstateClientContract> reading = repository->getContractById(*m_contract.id);
        fresh = co_await reading;
    } catch (const std::exception&) {
        // The contract shown stays.
    }
    // A failed read is silent: no message is shown. A successful one redraws the page only if it
    // still exists.
    if (self && fresh)
        takeContract(std::move(*fresh));
}

void RealEstateContractDetailPage::openLeasingForm()
{
    // While the leasing file is still loading, m_leasing may not yet be the one the form should
    // start from, so the form does not open.
    if (!m_contract.id || m_leasingLoading)
        return;
    QPointer<RealEstateContractDetailPage> self = this;
    // Opened over a file whose save is unconfirmed: that file, as it went.
    const std::optional<RealEstateLeasingDetail> unconfirmed
        = m_container.read(unconfirmedWritesProvider)
              .first<RealEstateLeasingDetail>(contractLeasingTarget(*m_contract.id));
    // An unconfirmed file takes precedence over m_leasing, so reopening after a lost answer shows
    // what was sent, not what was last loaded.
    auto* dialog = new LeasingFormDialog(
        unconfirmed ? unconfirmed : m_leasing, m_container.read(clockProvider)->now().date(), this);
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the page, and the dialog with it, is being destroyed.
    const auto answer = std::make_shared<std::optional<RealEstateLeasingDetail>>();
    // Only acceptance fills the answer; a dismissed dialog leaves it empty and nothing is saved.
    // The dialog is also the connection's context, so the connection ends with it.
    connect(dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->result(); });
    const QPointer<QObject> held = dialog;
    startTask(this, awaitDialog(dialog), [self, held, answer](bool finished) {
        // The dialog is released however the wait ended, and before the save starts; the answer
        // lives in its own shared storage and outlasts it.
        if (held)
            held->deleteLater();
        if (self && finished && *answer)
            fireAndForget(self->saveLeasing(std::move(**answer)));
    });
}

QCoro::Task<> RealEstateContractDetailPage::saveLeasing(RealEstateLeasingDetail detail)
{
    if (!m_contract.id)
        co_return;
    QPointer<RealEstateContractDetailPage> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // The repository, the id, the writes and the target are all locals, so the steps that follow
    // the wait can run without the page.
    const qint64 id = *m_contract.id;
    // The file replaces the contract's one, a state set again under one target: what the server
    // holds after a lost answer shows on the card, a retry goes under the same key, and a file
    // changed meanwhile follows the first one once it is settled.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = contractLeasingTarget(id);
    // The callbacks capture by value because they may run after a suspension. The detail is
    // copied, not moved, as it is needed again below if the write stays pending.
    QCoro::Task<WriteResult<RealEstateLeasingDetail>> saving = writeAfterEarlier<RealEstateLeasingDetail>(
        writes, target, [repository, id, detail](WriteIntent intent) {
            return writeOnce(intent, [repository, id, detail](IdempotencyKey key) {
                return repository->createOrUpdateLeasing(id, detail, std::move(key));
            });
        });
    const WriteResult<RealEstateLeasingDetail> result = co_await saving;
    // Done before the page check on purpose: the outcome must be recorded even when the page has
    // closed. A kept file is what openLeasingForm offers next time; once it is forgotten, the form
    // starts from m_leasing again.
    if (writes.isPending(target))
        writes.keep(target, detail); // the first file sent stays when there was one
    else
        writes.forget(target);
    if (!self)
        co_return;
    if (result.isSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Détails leasing enregistrés."));
    else
        SnackbarUtil::showError(this, writeFailureWords(result));
    // A refusal leaves the card as it is. After a save, or an outcome that is neither saved nor
    // refused, the file is read again so the card shows what the server holds.
    if (result.isSaved() || result.status != WriteStatus::refused)
        loadLeasing();
}

} // namespace zantiro
