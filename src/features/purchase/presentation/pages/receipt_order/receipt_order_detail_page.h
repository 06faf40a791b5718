#pragma once

#include "common/widgets/plain_title_page.h"
#include "features/purchase/public/order.h"

#include <functional>
#include <optional>

namespace zantiro {

struct ReceiptOrderDetailPageParams {
    std::optional<qint64> id; // none: a new receipt order
    // Called after each explicit save (draft, validation, a payment recorded from the editor).
    std::function<void()> onSaved;
    // Opens a validated receipt order to correct it.
    bool correctionFromValidated = false;
    // The purchase order a new receipt order is filled from, as just read from the server.
    std::optional<Order> fromOrder;
    // After a validation, back to the navigator's first page instead of closing only itself.
    bool popToFirstAfterValidation = false;
};

// The receipt-order editor's place: for now it shows which order it was opened for and a way back;
// the editor itself is written line by line here later, with the same inputs.
class ReceiptOrderDetailPage : public PlainTitlePage {
    Q_OBJECT

public:
    explicit ReceiptOrderDetailPage(ReceiptOrderDetailPageParams params, QWidget* parent = nullptr);

    const ReceiptOrderDetailPageParams& params() const { return m_params; }
    static QString titleFor(const ReceiptOrderDetailPageParams& params);

private:
    ReceiptOrderDetailPageParams m_params;
};

} // namespace zantiro
