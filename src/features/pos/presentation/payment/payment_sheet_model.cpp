/*
 * Keeps one amount per payment channel in step with the text of the amount field, and works out
 * what remains, the change, the surplus and whether the sale can be validated. Text the cashier
 * enters is parsed into the active channel; an amount set by the code is formatted back into the
 * text. A change that took neither way would leave the field showing something other than the
 * amount. The settlement figures are computed at each call from live(), so none can go stale.
 */
#include "features/pos/presentation/payment/payment_sheet_model.h"

#include "common/money/parse_amount.h"
#include "common/money/receipt_math.h"
#include "features/pos/public/ticket_printer.h"

#include <algorithm>

namespace zantiro {

namespace {

double r3(double x) { return ReceiptMath::r3(x); }
double floored(double x) { return x > 0 ? x : 0.0; }

struct ChannelInfo {
    const char* name;
    const char* label;
    const char* icon;
};

const ChannelInfo& info(PaymentChannel channel)
{
    // Looked up by enum value, so the rows must keep the order of PaymentChannel: gift is 3 and
    // finds the fourth row.
    static const std::array<ChannelInfo, 6> infos { {
        { "cash", "Espèces", "payments" },
        { "card", "Carte", "credit_card" },
        { "check", "Chèque", "receipt_long" },
        { "gift", "Carte cadeau", "card_giftcard" },
        { "mealTicket", "Carte resto (-10%)", "restaurant" },
        { "onAccount", "Crédit", "person_outline" },
    } };
    return infos.at(std::size_t(channel));
}

} // namespace

QString channelName(PaymentChannel channel) { return QString::fromLatin1(info(channel).name); }
// The labels hold accents and need UTF-8; the names and icons are plain ASCII.
QString channelLabel(PaymentChannel channel) { return QString::fromUtf8(info(channel).label); }
QString channelKey(PaymentChannel channel) { return QStringLiteral("F%1").arg(int(channel) + 1); }
QString channelIcon(PaymentChannel channel) { return QString::fromLatin1(info(channel).icon); }

PaymentSheetModel::PaymentSheetModel(double total)
    : m_total(total)
{
    m_amounts[std::size_t(PaymentChannel::cash)] = total;
    syncFieldFromActive();
}

PaymentSheetModel::PaymentSheetModel(double total, const PaymentModels& earlier)
    : m_total(total)
{
    m_amounts[std::size_t(PaymentChannel::cash)] = earlier.cashGiven;
    m_amounts[std::size_t(PaymentChannel::card)] = earlier.cardAmount;
    m_amounts[std::size_t(PaymentChannel::check)] = earlier.chequeAmount;
    m_amounts[std::size_t(PaymentChannel::gift)] = earlier.giftCardAmount;
    // The gross, as the channel holds it: mealTicketNet() derives the net, so a net stored here
    // would be reduced twice.
    m_amounts[std::size_t(PaymentChannel::mealTicket)] = earlier.mealTicketGross;
    m_amounts[std::size_t(PaymentChannel::onAccount)] = earlier.onAccountAmount;
    syncFieldFromActive();
}

void PaymentSheetModel::onAmountChanged(const QString& text)
{
    m_fieldText = text;
    applyFieldToActive();
}

void PaymentSheetModel::setActive(PaymentChannel channel)
{
    // Cash takes what the other modes leave: with 50 due and 30 by card, empty cash gets 20.
    const double target = channel == PaymentChannel::cash ? dueAfterNonCash() : remainingToCollect();
    m_active = channel;
    // An amount already there is kept, and a zero or negative target, as on a refund, fills
    // nothing.
    if (amount(channel) == 0 && target > 0)
        activeAmount() = target;
    syncFieldFromActive();
}

bool PaymentSheetModel::acceptFieldText(const QString& text)
{
    // Checked before anything is stored, so a refusal leaves text and amount as they were. A
    // success does not clear m_lastRefusal, which is therefore only meaningful right after a
    // false.
    const AmountProblem problem = amountEditProblem(text, amountRule());
    if (problem != AmountProblem::none) {
        m_lastRefusal = amountProblemMessage(problem, amountRule());
        return false;
    }
    m_fieldText = text;
    applyFieldToActive();
    return true;
}

bool PaymentSheetModel::handleNumpadKey(const QString& key)
{
    if (key == QLatin1String("C"))
        return acceptFieldText(QString());
    // "12,5" and "0" give "12,50". After a formatted "12,500" one more digit would be a fourth
    // decimal and is refused until "C" empties the field.
    return acceptFieldText(m_fieldText + key);
}

void PaymentSheetModel::applyQuickExact()
{
    const double remaining = remainingToCollect();
    const double target = remaining != 0 ? remaining : m_total;
    activeAmount() = m_active == PaymentChannel::cash ? dueAfterNonCash() : target;
    syncFieldFromActive();
}

bool PaymentSheetModel::applyQuickAdd(double amount)
{
    // Goes through text so that the sum meets the same rule as a typed amount.
    return acceptFieldText(fmt(parse(m_fieldText) + amount));
}

void PaymentSheetModel::clearAllAmounts()
{
    m_amounts.fill(0);
    syncFieldFromActive();
}

PaymentModels PaymentSheetModel::live() const
{
    // Filled by position, so the order must match the fields of PaymentModels, here and in
    // buildModels().
    return PaymentModels { m_total, r3(amount(PaymentChannel::cash)), amount(PaymentChannel::card),
        amount(PaymentChannel::check), amount(PaymentChannel::gift), amount(PaymentChannel::mealTicket),
        amount(PaymentChannel::onAccount) };
}

double PaymentSheetModel::cashGiven() const { return r3(amount(PaymentChannel::cash)); }
double PaymentSheetModel::mealTicketNet() const { return live().mealTicketNet(); }
double PaymentSheetModel::nonCashPaidForSettlement() const { return live().nonCashCollected(); }
double PaymentSheetModel::dueAfterNonCash() const { return live().dueAfterNonCash(); }
double PaymentSheetModel::cashApplied() const { return live().cashApplied(); }
double PaymentSheetModel::remainingToCollect() const { return live().remainingToCollect(); }
double PaymentSheetModel::changeCash() const { return live().change(); }

// Against nothing due when the total is a refund: a return with no card payment has no surplus.
double PaymentSheetModel::overpaidNonCash() const
{
    // Without the max, a refund of -20 with nothing by card would give 0 - (-20) = 20 of surplus.
    return floored(r3(nonCashPaidForSettlement() - std::max(m_total, 0.0)));
}

bool PaymentSheetModel::isCreditCoveringRemaining() const
{
    const double remaining = remainingToCollect();
    // Both sides are rounded, so binary noise in the doubles cannot break the equality. The credit
    // must match exactly: 25 against 20 remaining does not cover it.
    return r3(amount(PaymentChannel::onAccount)) == r3(remaining) && remaining > 0;
}

bool PaymentSheetModel::isValidForValidation() const
{
    // On-account money does not lower what remains, so 50 due with 30 in cash still has 20 to
    // collect and passes only with exactly 20 on account.
    return remainingToCollect() == 0 || isCreditCoveringRemaining();
}

std::optional<QString> PaymentSheetModel::creditHint() const
{
    const double remaining = remainingToCollect();
    if (remaining == 0)
        return std::nullopt;
    if (amount(PaymentChannel::onAccount) == 0)
        return QStringLiteral("Mettre le reste à crédit pour valider.");
    if (isCreditCoveringRemaining())
        return QStringLiteral("Reste mis à crédit.");
    return QStringLiteral("Crédit insuffisant (reste ") + fmt(remaining) + QStringLiteral(").");
}

// Rounds all seven values, where live() rounds cash alone.
PaymentModels PaymentSheetModel::buildModels() const
{
    return PaymentModels { r3(m_total), r3(amount(PaymentChannel::cash)), r3(amount(PaymentChannel::card)),
        r3(amount(PaymentChannel::check)), r3(amount(PaymentChannel::gift)),
        r3(amount(PaymentChannel::mealTicket)), r3(amount(PaymentChannel::onAccount)) };
}

QString PaymentSheetModel::fmt(double amount) { return TicketPrinter::moneyShort(amount); }

double PaymentSheetModel::parse(const QString& text) { return parseAmount(text); }

} // namespace zantiro
