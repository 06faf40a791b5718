#pragma once

#include "common/money/parse_amount.h"
#include "features/pos/public/payment_models.h"

#include <QString>

#include <array>
#include <optional>

namespace zantiro {

// The six ways the cashier spreads the amount due, in the order of every list and of F1 to F6.
enum class PaymentChannel { cash, card, check, gift, mealTicket, onAccount };

inline constexpr std::array<PaymentChannel, 6> kPaymentChannels { PaymentChannel::cash, PaymentChannel::card,
    PaymentChannel::check, PaymentChannel::gift, PaymentChannel::mealTicket, PaymentChannel::onAccount };

// "cash" ... "onAccount": the channel's part of its buttons' test keys.
QString channelName(PaymentChannel channel);
QString channelLabel(PaymentChannel channel);
// "F1" ... "F6".
QString channelKey(PaymentChannel channel);
QString channelIcon(PaymentChannel channel);

// What the payment sheet holds: one amount per channel as typed (not rounded), the active channel
// and the text of the amount field, which always edits the active channel's amount. The figures
// are the settlement arithmetic of PaymentModels over the live amounts.
class PaymentSheetModel {
public:
    // Opens with the whole total in cash, shown in the field.
    explicit PaymentSheetModel(double total);
    // Opens with the amounts of an earlier attempt, cash active: the sheet shows what was sent.
    PaymentSheetModel(double total, const PaymentModels& earlier);

    double total() const { return m_total; }
    PaymentChannel active() const { return m_active; }
    double amount(PaymentChannel channel) const { return m_amounts.at(std::size_t(channel)); }
    const QString& fieldText() const { return m_fieldText; }

    // What the amount field takes: 3 decimals, no minus unless the total is a refund.
    AmountRule amountRule() const { return { .decimals = 3, .allowNegative = m_total < 0 }; }
    // The cashier typed in the field: the active amount follows; the text is kept as typed.
    void onAmountChanged(const QString& text);
    // Makes the channel active; an empty channel takes what is left for it (cash: what the other
    // modes leave; the others: what remains to collect).
    void setActive(PaymentChannel channel);
    // "0" to "9", "," and "C": digits and one separator are appended, "C" empties the field.
    // False when the key was ignored: the text it would give breaks the field's rule (a second
    // separator, a fourth decimal, past the maximum); lastRefusal() says why.
    bool handleNumpadKey(const QString& key);
    void applyQuickExact();
    // False, and nothing changes, when the sum would pass the field's maximum.
    bool applyQuickAdd(double amount);
    // Why the last numpad key or quick add was refused.
    const QString& lastRefusal() const { return m_lastRefusal; }
    void clearAllAmounts();

    double cashGiven() const;
    double mealTicketNet() const;
    double nonCashPaidForSettlement() const;
    double dueAfterNonCash() const;
    double cashApplied() const;
    double remainingToCollect() const;
    // Non-cash money beyond the total: it cannot be handed back.
    double overpaidNonCash() const;
    double changeCash() const;
    bool isCreditCoveringRemaining() const;
    bool isValidForValidation() const;
    std::optional<QString> creditHint() const;

    // The amounts rounded to 3 decimals, as the sheet closes with them.
    PaymentModels buildModels() const;

    // Three decimals and a decimal comma: 12.5 -> "12,500".
    static QString fmt(double amount);
    // The shared amount reader; 0 for a text that does not read.
    static double parse(const QString& text);

private:
    // The live amounts through PaymentModels' arithmetic, cash rounded as the sheet counts it.
    PaymentModels live() const;
    double& activeAmount() { return m_amounts[std::size_t(m_active)]; }
    void applyFieldToActive() { activeAmount() = parse(m_fieldText); }
    void syncFieldFromActive() { m_fieldText = fmt(amount(m_active)); }
    // Takes `text` into the field when the rule allows it, else keeps the reason.
    bool acceptFieldText(const QString& text);

    double m_total;
    PaymentChannel m_active = PaymentChannel::cash;
    std::array<double, 6> m_amounts {};
    QString m_fieldText;
    QString m_lastRefusal;
};

} // namespace zantiro
