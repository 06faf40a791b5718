#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

// What one payment editor's save has done so far: the draft it made, the draft its payment
// replaces, the body its creation first went with, and an intent for each write. Kept while the
// user is signed in, so that an editor opened again on the same payment goes on with a write still
// unconfirmed instead of starting a second payment.
struct SupplierPaymentSave {
    struct Created {
        qint64 id = 0;
        SupplierPaymentRequestModel request;
    };
    std::optional<Created> created;
    // The body the creation's key first went with, while its outcome is unknown.
    std::optional<SupplierPaymentRequestModel> createSent;
    // The stored draft the payment replaces (the one opened with "Éditer", or one made before the
    // form changed): cancelled before the new one is made, so that no receipt order is ever
    // allocated by both.
    std::optional<qint64> replaces;
    // The supplier's name as the editor showed it, for an editor opened again.
    QString supplierName;
    // A press went: the draft a reopened "Éditer" loads is no longer the one to replace.
    bool started = false;
    WriteIntent createIntent;
    WriteIntent validateIntent;
    WriteIntent cancelReplacedIntent;

    // The body of a write whose outcome is unknown (the creation, or the validation of the draft
    // made): what an editor opened again shows. None when nothing is unconfirmed.
    std::optional<SupplierPaymentRequestModel> unconfirmed() const;
};

// The saves of the payment editors by what they pay: "new" for a new payment, "order:" and a
// receipt order's id for one opened to pay it, "draft:" and a draft's id for "Éditer".
class SupplierPaymentSaves {
public:
    static QString subjectOf(std::optional<qint64> paymentId, std::optional<qint64> targetedReceiptOrderId);

    // The save of that subject, a new one the first time.
    std::shared_ptr<SupplierPaymentSave> of(const QString& subject);
    // Once saved, or left with nothing unconfirmed: the next editor starts afresh.
    void forget(const QString& subject);

private:
    QHash<QString, std::shared_ptr<SupplierPaymentSave>> m_saves;
};

} // namespace zantiro
