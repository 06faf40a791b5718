/*
 * Keeps service expenses in step with the supplier payments allocated to them. A payment is first
 * tested with siteExpensePaymentRefusal, which reads the expense and changes nothing. Once stored,
 * it goes to syncSiteExpensePayment, which writes its allocations into the expense's payment
 * history and then has refigure recompute the expense from that history. Nothing is held here: all
 * state lives in the RealEstateBook, so the history must be written before the figures are taken.
 */
#include "standin/books/site_expense_payments.h"

#include "standin/books/book_helpers.h"
#include "standin/books/real_estate_book.h"

#include <QJsonArray>

#include <cmath>

namespace zantiro::standin {

namespace {

using Kind = RealEstateBook::Kind;
// Absorbs the residue of summed doubles. The refusal and the coverage share it, so an allocation
// accepted as the last one also brings the expense to PAYE.
constexpr double kExpenseTolerance = 0.001;

// Falls back to the type of the payment's first line when no line has this id, and to an empty
// string when the payment has no lines.
QString typeOfLine(const QJsonObject& payment, const QJsonValue& lineId)
{
    for (const QJsonValue& value : payment.value(key("paymentLines")).toArray()) {
        const QJsonObject line = value.toObject();
        // Without the isDouble test, a missing id would read as 0 and match a line that has no id
        // either.
        if (lineId.isDouble() && line.value(key("id")).toInteger() == lineId.toInteger())
            return line.value(key("paymentType")).toString();
    }
    const QJsonArray lines = payment.value(key("paymentLines")).toArray();
    return lines.isEmpty() ? QString() : lines.first().toObject().value(key("paymentType")).toString();
}

// The expense's figures again from every payment of its history.
void refigure(RealEstateBook& book, const QString& tenant, qint64 expenseId)
{
    const std::optional<QJsonObject> expense = book.find(tenant, Kind::serviceExpense, expenseId);
    if (!expense)
        return;
    // Summing the history afresh, rather than adding differences, lets the same payment be synced
    // again without counting twice. For an amount of 1000 with 300 VALIDATED, 200 in another live
    // status and 100 CANCELED, paid is 500, validated 300 and remaining 500.
    double paid = 0;
    double validated = 0;
    for (const QJsonObject& entry :
        book.where(tenant, Kind::expensePayment, key("serviceExpenseId"), expenseId)) {
        const QString status = entry.value(key("supplierPaymentStatus")).toString();
        if (status == u"CANCELED")
            continue;
        paid += entry.value(key("allocatedAmount")).toDouble();
        if (status == u"VALIDATED")
            validated += entry.value(key("allocatedAmount")).toDouble();
    }
    const double amount = expense->value(key("amount")).toDouble();
    book.merge(tenant, Kind::serviceExpense, expenseId,
        { { key("paidAmount"), r3(paid) }, { key("validatedPaidAmount"), r3(validated) },
            { key("remainingAmount"), r3(std::max(0.0, amount - paid)) },
            { key("paymentStatus"), expenseCoverageOf(amount, paid) },
            { key("version"), expense->value(key("version")).toInt() + 1 } });
}

} // namespace

QString siteExpensePaymentRefusal(
    const RealEstateBook& book, const QString& tenant, qint64 expenseId, qint64 supplierId, double amount)
{
    const std::optional<QJsonObject> expense = book.find(tenant, Kind::serviceExpense, expenseId);
    if (!expense)
        return QStringLiteral("Prestation %1 introuvable.").arg(expenseId);
    if (expense->value(key("supplierId")).toInteger() != supplierId)
        return QStringLiteral("La prestation %1 n'est pas de ce fournisseur.").arg(expenseId);
    if (expense->value(key("status")).toString() == u"ANNULEE")
        return QStringLiteral("La prestation %1 est annulée.").arg(expenseId);
    // The remaining amount already deducts synced allocations, so this must run before the payment
    // is synced. With 500 left, 500.0005 passes and 500.01 is refused.
    if (amount > expense->value(key("remainingAmount")).toDouble() + kExpenseTolerance)
        return QStringLiteral("L'affectation à la prestation %1 dépasse son reste à couvrir.").arg(expenseId);
    return {};
}

// Only expenses named in the payment's allocations are touched, so a cancelled payment must still
// carry them for its history entries to turn CANCELED.
void syncSiteExpensePayment(RealEstateBook& book, const QString& tenant, const QJsonObject& payment)
{
    const qint64 paymentId = payment.value(key("id")).toInteger();
    for (const QJsonValue& value : payment.value(key("allocations")).toArray()) {
        const QJsonObject allocation = value.toObject();
        if (!allocation.value(key("serviceExpenseId")).isDouble())
            continue;
        const qint64 expenseId = allocation.value(key("serviceExpenseId")).toInteger();
        const QJsonObject entry {
            { key("serviceExpenseId"), expenseId },
            { key("supplierPaymentId"), paymentId },
            { key("supplierPaymentCode"), payment.value(key("code")) },
            { key("supplierPaymentStatus"), payment.value(key("status")) },
            { key("paymentDate"), payment.value(key("paymentDate")) },
            { key("paymentType"), typeOfLine(payment, allocation.value(key("supplierPaymentLineId"))) },
            { key("allocatedAmount"), allocation.value(key("allocatedAmount")) },
        };
        bool known = false;
        // An entry of this payment is updated in place, which is how a later validation or
        // cancellation reaches the history.
        for (const QJsonObject& held :
            book.where(tenant, Kind::expensePayment, key("serviceExpenseId"), expenseId))
            if (held.value(key("supplierPaymentId")).toInteger() == paymentId) {
                book.merge(tenant, Kind::expensePayment, held.value(key("id")).toInteger(), entry);
                known = true;
            }
        if (!known)
            book.create(tenant, Kind::expensePayment, entry);
        refigure(book, tenant, expenseId);
    }
}

QString expenseCoverageOf(double amount, double paid)
{
    // Tested first, so an expense of amount 0 with nothing paid is NON_PAYE. For an amount of 100,
    // 50 is partial and 99.9995 is already PAYE.
    if (paid <= kExpenseTolerance)
        return key("NON_PAYE");
    return paid + kExpenseTolerance >= amount ? key("PAYE") : key("PARTIELLEMENT_PAYE");
}

} // namespace zantiro::standin
