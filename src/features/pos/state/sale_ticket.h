#pragma once

#include "features/pos/public/payment_models.h"
#include "features/pos/public/pos_line.h"
#include "features/selling/public/sale.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace zantiro::sale_ticket {

// What the customer paid a listed sale with, summed by mode; none when it lists no payments.
// Cash counts what was handed over, not what was kept.
std::optional<PaymentModels> paymentsFromSale(const Sale& sale);
// The modes that took a part, unaccented as the receipt prints them ("Carte + Credit"), else
// "Non precise".
QString paymentModeLabelFromSale(const Sale& sale);
// What a reprint says was paid and given back: the sale's own figures, else what its payments
// and total make of them.
struct Settlement {
    double paid = 0;
    double change = 0;
    friend bool operator==(const Settlement&, const Settlement&) = default;
};
Settlement settlementOf(const Sale& sale, const std::optional<PaymentModels>& payments);
// The receipt of a listed sale: its lines as sold, the client or the counter client. A figure the
// receipt would print that no till holds (not finite, or beyond the cart's limits) throws
// UnreadableSale: nothing is printed from such a sale.
PosTicket ticketFromSale(const Sale& sale);

class UnreadableSale : public std::runtime_error {
public:
    UnreadableSale();
};

} // namespace zantiro::sale_ticket
