#pragma once

#include "common/widgets/plain_title_page.h"

#include <functional>
#include <optional>

namespace zantiro {

struct SupplierPaymentDetailPageParams {
    std::optional<qint64> paymentId; // none: a new payment
    bool readOnly = false;
    qint64 supplierId = 0;
    std::optional<QString> supplierName; // none: "Fournisseur #" and the id stand for it
    std::optional<qint64> receiptOrderId;
    double prefillAmount = 0;
    // The payment targets that one receipt order: one cash line of the amount, allocated to it.
    bool targetsReceiptOrder = false;
    std::optional<QString> receiptOrderNumber;
    // How the page closed: true once a payment was saved (draft or validated), false otherwise.
    std::function<void(bool saved)> onClosed;
};

// The supplier-payment editor's place: for now its title, the supplier and the amount it would
// start from, and a way back (which saves nothing); the editor itself comes here later.
class SupplierPaymentDetailPage : public PlainTitlePage {
    Q_OBJECT

public:
    explicit SupplierPaymentDetailPage(SupplierPaymentDetailPageParams params, QWidget* parent = nullptr);
    ~SupplierPaymentDetailPage() override;

    const SupplierPaymentDetailPageParams& params() const { return m_params; }
    static QString titleFor(const SupplierPaymentDetailPageParams& params);
    QString supplierLabel() const;

    // Leaves the page with that outcome.
    void finish(bool saved);

private:
    SupplierPaymentDetailPageParams m_params;
    bool m_reported = false;
};

} // namespace zantiro
