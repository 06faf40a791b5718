/*
 * Files a supplier's invoice under a receipt order through writeOnce, which is given one function
 * to upload and one to read back. The read-back narrows the order's documents by category, name
 * and size, then downloads the candidates to compare their bytes.
 */
#include "features/purchase/controllers/supplier_invoice_upload.h"

#include "common/attachments/attachment_remote_datasource.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace zantiro::supplier_invoice_upload {

std::optional<Attachment> findAttached(const QList<Attachment>& stored, const PickedFile& file)
{
    // A document whose size the server doesn't give passes on its name and category alone, so a
    // match here is only a candidate until its bytes are compared.
    for (const Attachment& attachment : stored)
        if (attachment.category == kCategory && attachment.fileName == file.name
            && (!attachment.fileSize || *attachment.fileSize == file.bytes.size()))
            return attachment;
    return std::nullopt;
}

namespace {

// The document filed as the file: of its name, size and category, and holding its bytes (an older
// document of the same name is not the upload). The newest first.
QCoro::Task<std::optional<Attachment>> readAttached(
    std::shared_ptr<AttachmentRemoteDatasource> source, qint64 receiptOrderId, PickedFile file)
{
    QCoro::Task<QList<Attachment>> reading = source->findByEntity(kEntityType, receiptOrderId);
    QList<Attachment> stored = co_await reading;
    // findAttached returns the first match, so sorting by descending id makes that the newest.
    std::ranges::sort(stored, std::greater {}, &Attachment::id);
    // Each candidate with other bytes is removed before the next search, so the loop ends: if 9
    // differs and 7 holds the bytes, 7 is returned.
    while (const std::optional<Attachment> candidate = findAttached(stored, file)) {
        QCoro::Task<QByteArray> downloading = source->downloadContent(candidate->id, candidate->contentType);
        if (co_await downloading == file.bytes)
            co_return candidate;
        stored.removeIf([id = candidate->id](const Attachment& a) { return a.id == id; });
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<WriteResult<Attachment>> attach(std::shared_ptr<AttachmentRemoteDatasource> source,
    WriteIntent intent, qint64 receiptOrderId, PickedFile file)
{
    // Both functions hold their own copies, as this call has returned by the time its task is
    // awaited.
    return writeOnce(
        std::move(intent),
        [source, receiptOrderId, file](IdempotencyKey key) {
            return source->upload(kEntityType, receiptOrderId, file, kCategory, std::move(key));
        },
        [source, receiptOrderId, file]() { return readAttached(source, receiptOrderId, file); });
}

} // namespace zantiro::supplier_invoice_upload
