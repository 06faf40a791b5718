#pragma once

#include <QJsonObject>

namespace zantiro {

// What stands between the company and one supplier, in dinars: validated purchases, what was
// paid, what remains due, advances not yet used and the net of it all.
struct SupplierBalance {
    double totalPurchases = 0;
    double totalPaid = 0;
    double remainingDue = 0;
    double advanceAvailable = 0;
    double netBalance = 0;
    int openReceiptOrdersCount = 0;

    // Each amount a number or a numeric text (comma or point), 0 when absent or unreadable; the
    // count an integer, 0 when absent.
    static SupplierBalance fromJson(const QJsonObject& json);

    bool operator==(const SupplierBalance&) const = default;
};

} // namespace zantiro
