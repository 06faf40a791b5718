#pragma once

#include "common/attachments/attachment.h"
#include "core/network/write_once.h"
#include "core/platform/picked_file.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class AttachmentRemoteDatasource;

// The supplier's invoice filed among a receipt order's documents, once.
namespace supplier_invoice_upload {

inline const QString kEntityType = QStringLiteral("RECEIPT_ORDER");
inline const QString kCategory = QStringLiteral("SUPPLIER_INVOICE");

// A document of the order filed as its supplier's invoice, of that file's name and size.
std::optional<Attachment> findAttached(const QList<Attachment>& stored, const PickedFile& file);

// Sends the file under the intent's key. A lost answer is settled by the order's documents read
// back: one filed so and holding the file's bytes is the upload done, and a retry after none found
// goes under the same key, so the order never holds the file twice.
QCoro::Task<WriteResult<Attachment>> attach(std::shared_ptr<AttachmentRemoteDatasource> source,
    WriteIntent intent, qint64 receiptOrderId, PickedFile file);

} // namespace supplier_invoice_upload

} // namespace zantiro
