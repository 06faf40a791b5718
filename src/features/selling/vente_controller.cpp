/*
 * Serves the sales list and the writes made from it. Validating, canceling, invoicing or
 * correcting a sale reloads the page once the server has answered, while add and update only
 * forward and leave the list as it is. The find methods for drafts, invoices and corrections look
 * for a write's result among the sales on the first page, and two of them rely on saleHoldsAsSent,
 * which compares two sales as JSON without the parts the server decides. Code that resumes after a
 * wait holds either a guard on the controller or its own share of the use case.
 */
#include "features/selling/public/vente_controller.h"

#include "core/util/json_holds.h"
#include "features/selling/public/sale_model.h"
#include "features/selling/public/vente_use_cases.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace zantiro {

namespace {

constexpr int kControllerPageSize = 5;

} // namespace

VenteController::VenteController(std::shared_ptr<GetVentesUseCase> getVentes,
    std::shared_ptr<CancelVenteUseCase> cancel, std::shared_ptr<ValidateVenteUseCase> validate,
    std::shared_ptr<IssueInvoiceUseCase> issueInvoice, std::shared_ptr<CorrectValidatedSaleUseCase> correct)
    : m_getVentes(std::move(getVentes))
    , m_cancel(std::move(cancel))
    , m_validate(std::move(validate))
    , m_issueInvoice(std::move(issueInvoice))
    , m_correct(std::move(correct))
{
}

// The size argument is ignored: whatever the caller asks for, a page holds kControllerPageSize
// sales, so page 2 is always read with size 5. The page is recorded before the request starts and
// is therefore already changed if the request fails.
QCoro::Task<VenteController::Page> VenteController::fetchPage(int page, int)
{
    setPage(page);
    return m_getVentes->call(page, kControllerPageSize);
}

// Unlike fetchPage, this honours the caller's size. Without a payment status the filter's field
// stays empty.
QCoro::Task<VenteController::Page> VenteController::fetchPageFiltered(
    int page, int size, std::optional<PaymentStatus> paymentStatus)
{
    setPage(page);
    VenteFilter filter;
    filter.paymentStatus = paymentStatus;
    return m_getVentes->call(page, size, filter);
}

QCoro::Task<SalePtr> VenteController::findById(qint64 id) const { return m_getVentes->findById(id); }

QCoro::Task<SalePtr> VenteController::findFullById(qint64 id) const { return m_getVentes->findFullById(id); }

QCoro::Task<SalePtr> VenteController::add(SalePtr sale, IdempotencyKey key) const
{
    return m_getVentes->add(std::move(sale), std::move(key));
}

QCoro::Task<SalePtr> VenteController::update(qint64 id, SalePtr sale, IdempotencyKey key) const
{
    return m_getVentes->update(id, std::move(sale), std::move(key));
}

// The guard is taken before the first wait, because the controller may be destroyed while the
// action runs; loadPage is then skipped. A failed action rethrows at its co_await, so the list is
// reloaded only after a success.
QCoro::Task<> VenteController::reloadAfter(QCoro::Task<> action)
{
    QPointer<StateNotifierBase> self = this;
    co_await action;
    if (self)
        co_await loadPage();
}

QCoro::Task<> VenteController::validate(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_validate->call(id, std::move(key)));
}

QCoro::Task<> VenteController::cancelSale(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_cancel->call(id, std::move(key)));
}

// Repeats the steps of reloadAfter, which cannot hand back a result. The invoice is kept in a
// local, so the caller still receives it when the controller is gone and the reload is skipped.
QCoro::Task<SalePtr> VenteController::issueInvoice(qint64 id, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<SalePtr> pending = m_issueInvoice->call(id, std::move(key));
    SalePtr invoice = co_await pending;
    if (self)
        co_await loadPage();
    co_return invoice;
}

// Same order as issueInvoice: wait for the write, reload if the controller still exists, then
// return the corrected sale.
QCoro::Task<SalePtr> VenteController::correctValidatedSale(qint64 id, SalePtr sale, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<SalePtr> pending = m_correct->call(id, std::move(sale), std::move(key));
    SalePtr corrected = co_await pending;
    if (self)
        co_await loadPage();
    co_return corrected;
}

// Returns the first sale on page 0 that the test accepts, skipping null entries. Null means "not
// among the first kReadBackSize sales", not that the server has no such sale.
QCoro::Task<SalePtr> VenteController::findNewest(std::function<bool(const Sale&)> wanted) const
{
    // The coroutine's own share keeps the use case alive during the request, and no member is
    // touched after the wait, so the controller may be destroyed meanwhile.
    const std::shared_ptr<GetVentesUseCase> getVentes = m_getVentes;
    QCoro::Task<Page> reading = getVentes->call(0, kReadBackSize);
    const Page newest = co_await reading;
    for (const SalePtr& sale : newest.content) {
        if (sale && wanted(*sale))
            co_return sale;
    }
    co_return SalePtr {};
}

// The sale sent must not be null, since the test dereferences it; the lambda's copy of the pointer
// keeps it alive during the read. Two identical drafts cannot be told apart: the first on the page
// is returned.
QCoro::Task<SalePtr> VenteController::findDraftAsSent(SalePtr sent)
{
    QCoro::Task<SalePtr> reading = findNewest([sent](const Sale& stored) {
        return stored.docStatus == DocStatus::DRAFT && saleHoldsAsSent(stored, *sent);
    });
    SalePtr found = co_await reading;
    co_return found;
}

// Reads the sale by its id rather than searching the first page, so its age does not matter. Null
// covers both a missing sale and one in another status.
QCoro::Task<SalePtr> VenteController::findInStatus(qint64 id, DocStatus status)
{
    const std::shared_ptr<GetVentesUseCase> getVentes = m_getVentes;
    QCoro::Task<SalePtr> reading = getVentes->findById(id);
    const SalePtr stored = co_await reading;
    co_return stored && stored->docStatus == status ? stored : nullptr;
}

// A canceled invoice does not count as issued, so the search goes on past it to another one for
// the same delivery note. An invoice without a canceled flag counts as not canceled.
QCoro::Task<SalePtr> VenteController::findIssuedInvoice(qint64 deliveryNoteId)
{
    QCoro::Task<SalePtr> reading = findNewest([deliveryNoteId](const Sale& stored) {
        return stored.documentType == DocType::invoice && stored.sourceSaleId == deliveryNoteId
            && !stored.canceled.value_or(false);
    });
    SalePtr found = co_await reading;
    co_return found;
}

QCoro::Task<SalePtr> VenteController::findCorrection(qint64 correctedId, SalePtr sent)
{
    QCoro::Task<SalePtr> reading = findNewest([correctedId, sent](const Sale& stored) {
        // The source sale is compared here because saleHoldsAsSent leaves "sourceSaleId" out;
        // without this test a correction of another sale with the same content would match.
        return stored.sourceSaleId == correctedId && saleHoldsAsSent(stored, *sent);
    });
    SalePtr found = co_await reading;
    co_return found;
}

namespace {

// Both sales of a comparison go through this same writer, so they differ in their values and not
// in how they are laid out.
QJsonObject writtenBody(const Sale& sale) { return SaleModel::fromEntity(sale).toJson(); }

// What a save decides: the server's figures, payments, names and the picked client's and
// warehouse's records (their ids stand for them) are left out.
QJsonObject decidedBySave(const Sale& sale)
{
    QJsonObject body = writtenBody(sale);
    for (const char* owned : { "client", "warehouse", "payments", "relatedReturns", "paidAmount",
             "remainingAmount", "renderedAmount", "paymentStatus", "totalAmount" })
        body.remove(QLatin1StringView(owned));
    // JSON values are read out as copies, so removing keys from a line does not change the body:
    // the lines are collected in a new array that replaces the old one. A stored line with totalHt
    // 20 then equals a sent one with 0, while quantities 2 and 3 still differ.
    QJsonArray lines;
    for (const QJsonValue& value : body.value(QStringLiteral("saleDetails")).toArray()) {
        QJsonObject line = value.toObject();
        for (const char* owned : { "discountAmount", "totalHt", "totalTva", "totalFodec", "totalTtc" })
            line.remove(QLatin1StringView(owned));
        lines.append(line);
    }
    body.insert(QStringLiteral("saleDetails"), lines);
    return body;
}

} // namespace

// The listed keys are the ones allowed to differ, such as the id and code a stored sale has and a
// new one lacks. A caller that depends on one of them must test it itself, as findCorrection does.
bool saleHoldsAsSent(const Sale& stored, const Sale& sent)
{
    return jsonSame(decidedBySave(stored), decidedBySave(sent),
        { QStringLiteral("id"), QStringLiteral("saleId"), QStringLiteral("code"),
            QStringLiteral("documentNumber"), QStringLiteral("stampApplied"), QStringLiteral("stampAmount"),
            QStringLiteral("username"), QStringLiteral("type"), QStringLiteral("active"),
            QStringLiteral("pointOfSale"), QStringLiteral("sourceSaleId"), QStringLiteral("sourceSaleNumber"),
            QStringLiteral("canceled"), QStringLiteral("canceledAt"), QStringLiteral("cancelReason") });
}

} // namespace zantiro
