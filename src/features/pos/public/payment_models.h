#pragma once

namespace zantiro {

// What the customer handed over in each payment mode for an amount due, and the settlement
// arithmetic on it. Every getter ends with one 3-decimal rounding; "floored" means a zero or
// negative result becomes 0.
struct PaymentModels {
    double totalToPay = 0; // negative for a cart of returns
    double cashGiven = 0; // may exceed what is due: the excess is change
    double cardAmount = 0;
    double chequeAmount = 0;
    double giftCardAmount = 0;
    double mealTicketGross = 0; // face value; 90 % of it settles the sale
    double onAccountAmount = 0; // put on the client's account, not collected now

    double mealTicketNet() const;
    // Card, cheque, gift card and net meal tickets; the amount on account is not part of it.
    double nonCashCollected() const;
    // Floored.
    double dueAfterNonCash() const;
    // Cash counts toward the sale only up to what the other modes leave.
    double cashApplied() const;
    // Floored.
    double change() const;
    double totalCollected() const;
    // Floored; the amount on account never reduces it.
    double remainingToCollect() const;

    friend bool operator==(const PaymentModels&, const PaymentModels&) = default;
};

// What the payment sheet gives back when the cashier validates.
struct PaymentResult {
    PaymentModels models;
    bool doPrint = false; // a receipt was asked for

    friend bool operator==(const PaymentResult&, const PaymentResult&) = default;
};

} // namespace zantiro
