#pragma once

#include "common/paging/generic_controller.h"
#include "core/network/write_intent.h"
#include "features/selling/public/sale.h"

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

class CancelVenteUseCase;
class CorrectValidatedSaleUseCase;
class GetVentesUseCase;
class IssueInvoiceUseCase;
class ValidateVenteUseCase;

// The one holder through which pages reach the sales documents. Failures reach the caller
// unchanged; after a failed action the page is not reloaded.
class VenteController final : public GenericController<SalePtr> {
public:
    VenteController(std::shared_ptr<GetVentesUseCase> getVentes, std::shared_ptr<CancelVenteUseCase> cancel,
        std::shared_ptr<ValidateVenteUseCase> validate, std::shared_ptr<IssueInvoiceUseCase> issueInvoice,
        std::shared_ptr<CorrectValidatedSaleUseCase> correct);

    // Always asks pages of 5, whatever the size; records the page as the current one.
    QCoro::Task<Page> fetchPage(int page, int size) override;
    // The sales list's loader; records the page as the current one.
    QCoro::Task<Page> fetchPageFiltered(int page, int size, std::optional<PaymentStatus> paymentStatus);

    QCoro::Task<SalePtr> findById(qint64 id) const;
    QCoro::Task<SalePtr> findFullById(qint64 id) const;
    // The writes go under the key of the user's intent.
    QCoro::Task<SalePtr> add(SalePtr sale, IdempotencyKey key) const;
    QCoro::Task<SalePtr> update(qint64 id, SalePtr sale, IdempotencyKey key) const;

    // Each action reloads the current page once it succeeded.
    QCoro::Task<> validate(qint64 id, IdempotencyKey key);
    QCoro::Task<> cancelSale(qint64 id, IdempotencyKey key);
    QCoro::Task<SalePtr> issueInvoice(qint64 id, IdempotencyKey key);
    QCoro::Task<SalePtr> correctValidatedSale(qint64 id, SalePtr sale, IdempotencyKey key);

    // After a lost answer, what the server holds (the reloads of the actions above follow):
    // the newest draft holding what `sent` holds (customer, type, lines), or none;
    QCoro::Task<SalePtr> findDraftAsSent(SalePtr sent);
    // the document re-read when its status is `status`, else none;
    QCoro::Task<SalePtr> findInStatus(qint64 id, DocStatus status);
    // the invoice issued from this delivery note, or none;
    QCoro::Task<SalePtr> findIssuedInvoice(qint64 deliveryNoteId);
    // the newest document of the correction of `correctedId` holding what `sent` holds, or none.
    QCoro::Task<SalePtr> findCorrection(qint64 correctedId, SalePtr sent);

private:
    // The newest documents, first page: what a read-back looks through.
    static constexpr int kReadBackSize = 20;
    QCoro::Task<SalePtr> findNewest(std::function<bool(const Sale&)> wanted) const;
    // The reload after an action, skipped when the controller went during the action.
    QCoro::Task<> reloadAfter(QCoro::Task<> action);

    std::shared_ptr<GetVentesUseCase> m_getVentes;
    std::shared_ptr<CancelVenteUseCase> m_cancel;
    std::shared_ptr<ValidateVenteUseCase> m_validate;
    std::shared_ptr<IssueInvoiceUseCase> m_issueInvoice;
    std::shared_ptr<CorrectValidatedSaleUseCase> m_correct;
};

// A document read back holds what a save sent and nothing more, both written by the model: every
// member the save decides (header, customer and warehouse ids, every field of every line); the
// server's figures, payments and names, and the members it fills (ids, numbers, the stamp, the
// user, a correction's source) when the save left them out, do not count. A line the user took
// out is not taken for saved while the server still holds it.
bool saleHoldsAsSent(const Sale& stored, const Sale& sent);

} // namespace zantiro
