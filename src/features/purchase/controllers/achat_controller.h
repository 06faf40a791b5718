#pragma once

#include "common/paging/generic_controller.h"
#include "common/writes/unconfirmed_writes.h"
#include "features/purchase/domain/ocr/ocr_ingestion_result.h"
#include "features/purchase/public/achat.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class GetAchatsUseCase;

// The one entry to every receipt-order request. Its own paged state is not used: receipt orders
// are listed through searchAchats, and the page fetch of the base is not available, so that state
// ends in its error after every refresh. Validate and cancel refresh it once the server agreed.
class AchatController final : public GenericController<Achat> {
public:
    // Starts the base's refresh at once.
    AchatController(std::shared_ptr<GetAchatsUseCase> useCase, UnconfirmedWrites writes);

    // Fails at once: not implemented for receipt orders.
    QCoro::Task<Page> fetchPage(int page, int size) override;

    QCoro::Task<Page> searchAchats(AchatFilterRequest filter, int page, int size);
    QCoro::Task<Achat> findById(qint64 id);
    QCoro::Task<Achat> add(Achat achat, IdempotencyKey key);
    QCoro::Task<Achat> update(qint64 id, Achat achat, IdempotencyKey key);
    QCoro::Task<Achat> correct(qint64 id, Achat achat, IdempotencyKey key);
    // The lines in the caller's order.
    QCoro::Task<Achat> correctPrices(qint64 id, QList<PriceCorrection> prices, IdempotencyKey key);
    QCoro::Task<OcrIngestionResult> ingestFromOcr(
        QByteArray bytes, QString fileName, qint64 supplierId, qint64 warehouseId, IdempotencyKey key);
    QCoro::Task<> validate(qint64 id, IdempotencyKey key);
    QCoro::Task<> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key);

    const std::shared_ptr<GetAchatsUseCase>& useCase() const { return m_useCase; }

    // The upload of a receipt order's supplier invoice, one per order, kept in the user's
    // unconfirmed writes while its answer is lost: whichever page files the invoice, and a card
    // made again, sends that file again under its key before any other.
    WriteIntent invoiceUpload(qint64 receiptOrderId)
    {
        return m_writes.take(QStringLiteral("receipt-orders/%1/invoice").arg(receiptOrderId));
    }
    // The phone-scan session asked for a receipt order, kept the same way: the scan dialog opened
    // again asks under that key, and the server gives back the session it opened.
    WriteIntent scanSession(qint64 receiptOrderId)
    {
        return m_writes.take(QStringLiteral("receipt-orders/%1/scan-session").arg(receiptOrderId));
    }
    // The historical regularisation of a receipt order, kept the same way: the card made again
    // (the editor opened again) sends it under that key, never a second one while it is unknown.
    WriteIntent regularization(qint64 receiptOrderId)
    {
        return m_writes.take(QStringLiteral("receipt-orders/%1/regularization").arg(receiptOrderId));
    }

private:
    std::shared_ptr<GetAchatsUseCase> m_useCase;
    UnconfirmedWrites m_writes;
};

} // namespace zantiro
