#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// A customer: the till's, a sales document's, a quotation's, and the client pages' subject. A
// plain record with no equality of its own: two customers with the same fields are still two.
struct Client {
    std::optional<qint64> id; // absent until the customer is created
    std::optional<QString> customerType; // "INDIVIDUAL", "COMPANY" or "WALK_IN"
    bool walkIn = false; // counter customer
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> loyaltyCardNo;
    std::optional<qint64> loyaltyPoints;
    std::optional<QString> companyName;
    std::optional<QString> vatNumber;
    std::optional<QString> registrationNumber;
    std::optional<QString> taxIdentifier;
    std::optional<QString> billingAddress;
    std::optional<QString> shippingAddress;
    bool invoiceRequired = false; // an invoice is always produced
    bool receiptOnly = false; // a simple receipt, no formal invoice
    bool creditAllowed = false;
    double creditLimit = 0; // dinars
    std::optional<bool> active; // absent counts as active wherever it is shown or edited

    // The walk-in flag, or the type "WALK_IN".
    bool isWalkIn() const;
    bool isCompany() const;
    // First and last name joined by a blank and trimmed; may be empty.
    QString fullName() const;
    // The one label of a customer. A company never falls back to its people's names.
    QString displayName() const;
    // An absent flag counts as active.
    bool isActive() const { return active.value_or(true); }
};

} // namespace zantiro
