/*
 * Remembers how far each payment editor's save has got, in a table keyed by a text naming what the
 * editor pays.
 */
#include "features/purchase/supplier_payment/controllers/supplier_payment_saves.h"

namespace zantiro {

std::optional<SupplierPaymentRequestModel> SupplierPaymentSave::unconfirmed() const
{
    // The creation comes first: a validation can count only once a draft is recorded.
    if (createIntent.isPending() && createSent)
        return createSent;
    if (validateIntent.isPending() && created)
        return created->request;
    return std::nullopt;
}

QString SupplierPaymentSaves::subjectOf(
    std::optional<qint64> paymentId, std::optional<qint64> targetedReceiptOrderId)
{
    // The payment id wins: payment 7 with order 3 gives "draft:7".
    if (paymentId)
        return QStringLiteral("draft:%1").arg(*paymentId);
    if (targetedReceiptOrderId)
        return QStringLiteral("order:%1").arg(*targetedReceiptOrderId);
    return QStringLiteral("new");
}

std::shared_ptr<SupplierPaymentSave> SupplierPaymentSaves::of(const QString& subject)
{
    // A reference into the table: filling the null entry made for a new subject stores the save
    // there.
    std::shared_ptr<SupplierPaymentSave>& save = m_saves[subject];
    if (!save)
        save = std::make_shared<SupplierPaymentSave>();
    return save;
}

void SupplierPaymentSaves::forget(const QString& subject) { m_saves.remove(subject); }

} // namespace zantiro
