#pragma once

#include "common/widgets/plain_title_page.h"

#include <functional>
#include <optional>

namespace zantiro {

struct OrderDetailPageParams {
    std::optional<qint64> id; // none: a new purchase order
    // Called after a save and after a confirmation of a saved order.
    std::function<void()> onSaved;
};

// The purchase-order editor's place: for now it shows which order it was opened for and a way
// back; the editor itself is written here later, with the same inputs.
class OrderDetailPage : public PlainTitlePage {
    Q_OBJECT

public:
    explicit OrderDetailPage(OrderDetailPageParams params, QWidget* parent = nullptr);

    const OrderDetailPageParams& params() const { return m_params; }

private:
    OrderDetailPageParams m_params;
};

} // namespace zantiro
