// The form's writes: its draft stored (or settled after a lost answer, then updated), and signed.
#include "features/real_estate/presentation/contracts/real_estate_contract_form_page.h"

#include "common/widgets/snackbar_util.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/contract_form_parts.h"
#include "features/real_estate/presentation/contracts/contract_read_backs.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/contracts/contract_writes.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace zantiro {

void RealEstateContractFormPage::reportFailure(const std::exception_ptr& failure)
{
    SnackbarUtil::showException(this, failure);
}

bool RealEstateContractFormPage::validateBeforeSave()
{
    const QString problem = contractDraftProblem(m_buyer.has_value(), m_unitsTab->units().size(), totals());
    if (problem.isEmpty())
        return true;
    SnackbarUtil::showError(this, problem);
    return false;
}

void RealEstateContractFormPage::replaceBySheet(RealEstateClientContract contract)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    navigator->replaceTop(std::make_unique<RealEstateContractDetailPage>(m_container, std::move(contract)),
        QString::fromLatin1(kRealEstateContractDetailRoute));
}

// The draft as the server holds it: stored now, or found by reading back after a lost answer.
// None when it is not known to be stored; the user was told why. A draft first sent whose outcome
// was unknown is settled before what was typed since: stored, the form edits it from then on and
// sends the change as its update, so that the project gets one contract.
QCoro::Task<std::optional<RealEstateClientContract>> RealEstateContractFormPage::storeDraft()
{
    QPointer<RealEstateContractFormPage> self = this;
    const RealEstateClientContract sent = buildContract();
    WriteResult<RealEstateClientContract> result;
    if (!m_draftId) {
        QPointer<RealEstateContractController> contracts
            = m_container.notifier(realEstateContractControllerProvider);
        const std::shared_ptr<RealEstateRepository> repository
            = m_container.read(realEstateRepositoryProvider);
        const WriteIntent intent = m_slots.take(draftSlot());
        m_slots.keep(draftSlot(), typed());
        QCoro::Task<WriteResult<RealEstateClientContract>> writing = writeOnce(
            intent,
            [contracts, sent](IdempotencyKey key) -> QCoro::Task<RealEstateClientContract> {
                if (!contracts)
                    throw std::runtime_error("Page fermée");
                return contracts->createDraft(sent, std::move(key));
            },
            [repository, sent] { return findSentContract(repository, sent); });
        result = co_await writing;
        if (!self)
            co_return std::nullopt;
        if (result.earlierIsSaved() && result.record && result.record->id)
            m_draftId = result.record->id;
    }
    if (m_draftId && !result.isSaved()) {
        QCoro::Task<WriteResult<RealEstateClientContract>> updating = updateDraft(*m_draftId, sent);
        result = co_await updating;
        if (!self)
            co_return std::nullopt;
    }
    if (result.isSaved() && result.record)
        co_return result.record;
    SnackbarUtil::showError(this, writeFailureWords(result));
    co_return std::nullopt;
}

// The stored draft's terms as typed now, under a key of their own; an earlier update whose outcome
// is unknown is settled first.
QCoro::Task<WriteResult<RealEstateClientContract>> RealEstateContractFormPage::updateDraft(
    qint64 id, RealEstateClientContract sent)
{
    QPointer<RealEstateContractController> contracts
        = m_container.notifier(realEstateContractControllerProvider);
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    return writeAfterEarlier<RealEstateClientContract>(m_slots, QStringLiteral("contractUpdate/%1").arg(id),
        [contracts, repository, id, sent](WriteIntent intent) {
            return writeOnce(
                intent,
                [contracts, id, sent](IdempotencyKey key) -> QCoro::Task<RealEstateClientContract> {
                    if (!contracts)
                        throw std::runtime_error("Page fermée");
                    return contracts->updateDraft(id, sent, std::move(key));
                },
                [repository, id, sent] { return draftHoldsSent(repository, id, sent); });
        });
}

QCoro::Task<> RealEstateContractFormPage::saveDraft()
{
    if (m_savingDraft || m_validating || !validateBeforeSave())
        co_return;
    QPointer<RealEstateContractFormPage> self = this;
    m_savingDraft = true;
    showHeader();
    QCoro::Task<std::optional<RealEstateClientContract>> storing = storeDraft();
    std::optional<RealEstateClientContract> saved = co_await storing;
    if (!self)
        co_return;
    m_savingDraft = false;
    showHeader();
    if (!saved)
        co_return;
    // Said on the sheet that takes this page's place.
    Navigator* navigator = Navigator::of(this);
    replaceBySheet(std::move(*saved));
    if (navigator)
        SnackbarUtil::showSuccess(
            navigator->currentPage(), QStringLiteral("Contrat enregistré en brouillon."));
}

QCoro::Task<> RealEstateContractFormPage::validateContract()
{
    if (m_savingDraft || m_validating || !validateBeforeSave())
        co_return;
    const int count = installmentCount();
    const QString problem
        = contractSigningProblem(m_mode, m_scheduleTab->countField()->text(), count, totals().remaining);
    if (!problem.isEmpty()) {
        SnackbarUtil::showError(this, problem);
        co_return;
    }
    QPointer<RealEstateContractFormPage> self = this;
    m_validating = true;
    showHeader();
    QCoro::Task<std::optional<RealEstateClientContract>> storing = storeDraft();
    const std::optional<RealEstateClientContract> draft = co_await storing;
    if (!self)
        co_return;
    if (!draft || !draft->id) {
        m_validating = false;
        showHeader();
        co_return;
    }
    // Under the contract's one signature target: the sheet that takes this page's place after a
    // lost answer retries under the same key.
    QCoro::Task<ContractSigning> signing
        = signContract(m_slots, m_container.notifier(realEstateContractControllerProvider),
            m_container.read(realEstateRepositoryProvider), *draft->id, QStringLiteral("DRAFT"),
            std::max(0, count));
    const ContractSigning outcome = co_await signing;
    const WriteResult<RealEstateClientContract>& result = outcome.result;
    if (!self)
        co_return;
    m_validating = false;
    Navigator* navigator = Navigator::of(this);
    if (!result.isSaved() || !result.record) {
        // The draft is stored: its sheet takes the form's place and signs it from there, rather
        // than storing a second draft; it shows the contract as read again after a refusal.
        replaceBySheet(result.record ? *result.record : *draft);
        if (navigator)
            SnackbarUtil::showError(navigator->currentPage(), signingWords(outcome, std::max(0, count)));
        co_return;
    }
    const bool completed = result.record->status == u"COMPLETED";
    replaceBySheet(*result.record);
    if (navigator)
        SnackbarUtil::showSuccess(navigator->currentPage(),
            completed ? QStringLiteral("Contrat validé et soldé (vente comptant).")
                      : QStringLiteral("Contrat validé et échéancier généré."));
}

} // namespace zantiro
