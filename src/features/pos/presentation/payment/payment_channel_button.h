#pragma once

#include "features/pos/presentation/payment/payment_sheet_model.h"

#include <QPushButton>

class QLabel;

namespace zantiro {

class ElidedTextLabel;

// One payment method of the sheet: its icon, its name on one line (cut with an ellipsis) and its
// amount at the end. The button itself carries no text, so neither can push the other out; the
// active method is the checked one, drawn filled by the theme.
class PaymentChannelButton final : public QPushButton {
    Q_OBJECT

public:
    // expanded: the wide list, whose names give the method's key.
    PaymentChannelButton(PaymentChannel channel, bool expanded, QWidget* parent = nullptr);

    PaymentChannel channel() const { return m_channel; }
    // Its amount ("—" for none), and whether it is the method being typed.
    void showAmount(double amount, bool active);

private:
    PaymentChannel m_channel;
    bool m_expanded;
    QLabel* m_icon;
    ElidedTextLabel* m_name;
    QLabel* m_amount;
};

} // namespace zantiro
