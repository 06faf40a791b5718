#pragma once

#include <QJsonObject>
#include <QString>

namespace zantiro::standin {

class RealEstateBook;

// Supplier payments allocated to a site's service expenses: each allocation shows in the
// expense's payment history with the payment's status, and the expense's paid, validated and
// remaining amounts and its coverage follow what its non-cancelled payments hold.

// Why the expense refuses this allocation, or empty: unknown, another supplier's, cancelled, or
// more than is left to cover.
QString siteExpensePaymentRefusal(
    const RealEstateBook& book, const QString& tenant, qint64 expenseId, qint64 supplierId, double amount);
// The payment as stored after a creation, a validation or a cancellation.
void syncSiteExpensePayment(RealEstateBook& book, const QString& tenant, const QJsonObject& payment);
// The coverage of an expense of `amount` of which `paid` is paid: NON_PAYE, PARTIELLEMENT_PAYE or
// PAYE, to a millime.
QString expenseCoverageOf(double amount, double paid);

} // namespace zantiro::standin
