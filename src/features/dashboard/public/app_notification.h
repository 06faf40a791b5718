#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace zantiro {

// A reminder the server keeps for the signed-in user.
struct AppNotification {
    static inline const QString kSupplierPaymentLine = QStringLiteral("SUPPLIER_PAYMENT_LINE");

    qint64 id = 0;
    QString type; // "PAYMENT_DUE_SOON", "PURCHASE_PAYMENT_OVERDUE", ...
    QString entityType; // the kind of record it is about
    QString message; // as the server wrote it
    std::optional<QDate> dueDate;
    bool read = false;

    // Due today, late, overdue or rejected: worth interrupting the user for.
    bool isUrgent() const;
    bool leadsToFinance() const { return entityType == kSupplierPaymentLine; }

    bool operator==(const AppNotification&) const = default;
};

} // namespace zantiro
