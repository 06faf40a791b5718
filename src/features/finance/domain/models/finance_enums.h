/*
 * Ties the finance enumerations to their API texts through one constexpr table per type, indexed
 * by the numeric value of the member. apiName goes from member to text by that index, enumValues
 * rebuilds the members by counting over the table, and enumFromString searches a list of members
 * by comparing their apiName. This holds only while enumerators start at 0, have no gaps and stand
 * in the same order as their texts.
 */
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zantiro {

// The enumerations of the finance records. A member travels by its API name (the text below) in
// both directions, and the screens show that name as it stands.
enum class PartnerContributionType { INITIAL, ADDITIONAL };
// A new member needs its text at the same position in the table below. WITHDRAWAL has value 2 and
// so takes names[2]; an insertion on one side only would shift every later name.
enum class PartnerFundMovementType {
    CAPITAL_CONTRIBUTION,
    PROFIT_DISTRIBUTION,
    WITHDRAWAL,
    CAPITAL_REFUND,
    MANUAL_ADJUSTMENT,
    PROFIT_REINVESTED
};
enum class CashMovementType {
    SALE_IN,
    SALE_REFUND_OUT,
    EXPENSE_OUT,
    STOCK_PURCHASE_OUT,
    PARTNER_CONTRIBUTION_IN,
    PARTNER_WITHDRAWAL_OUT,
    PROFIT_PAYMENT_OUT,
    CASH_ADJUSTMENT_IN,
    CASH_ADJUSTMENT_OUT
};
enum class CashAccountType { CASHBOX, BANK, MOBILE_MONEY, OTHER };
// NONE is a real member with its own text. The record readers also use it as the fallback, so a
// NONE in a model does not prove that the server sent it.
enum class ReferenceType {
    NONE,
    SALE,
    RECEIPT_ORDER,
    PROFIT_DISTRIBUTION,
    PARTNER_CONTRIBUTION,
    PARTNER_FUND_MOVEMENT,
    MANUAL,
    SUPPLIER_PAYMENT_LINE
};
enum class CompanyExpenseType {
    RENT,
    ELECTRICITY,
    WATER,
    INTERNET,
    TRANSPORT,
    SALARY,
    TAX,
    BANK_FEES,
    MAINTENANCE,
    OTHER
};
enum class EvidenceConfidenceScope { LEDGER_RECONSTRUCTION, SYSTEM_RECORD_RECONSTRUCTION };
enum class IntegritySeverity { CRITICAL, WARNING };
enum class FinancialHealthStatus { RED, YELLOW, GREEN };
// With a single member that also serves as the fallback, any text reads as this value.
enum class FinancialHealthCoverage { PARTIAL_CASH_AND_SUPPLIER_INSTRUMENTS };

// The API names of each enumeration, in declaration order.
template <class E> struct FinanceEnumNames;

// The size of the array is deduced from the texts given, so nothing here compares it with the
// number of enumerators.
#define ZANTIRO_FINANCE_ENUM_NAMES(E, ...)                                                                   \
    template <> struct FinanceEnumNames<E> {                                                                 \
        static constexpr std::array names { __VA_ARGS__ };                                                   \
    };

// The primary template is only declared, so using apiName or enumValues on a type without an entry
// here fails to compile.
ZANTIRO_FINANCE_ENUM_NAMES(PartnerContributionType, "INITIAL", "ADDITIONAL")
ZANTIRO_FINANCE_ENUM_NAMES(PartnerFundMovementType, "CAPITAL_CONTRIBUTION", "PROFIT_DISTRIBUTION",
    "WITHDRAWAL", "CAPITAL_REFUND", "MANUAL_ADJUSTMENT", "PROFIT_REINVESTED")
ZANTIRO_FINANCE_ENUM_NAMES(CashMovementType, "SALE_IN", "SALE_REFUND_OUT", "EXPENSE_OUT",
    "STOCK_PURCHASE_OUT", "PARTNER_CONTRIBUTION_IN", "PARTNER_WITHDRAWAL_OUT", "PROFIT_PAYMENT_OUT",
    "CASH_ADJUSTMENT_IN", "CASH_ADJUSTMENT_OUT")
ZANTIRO_FINANCE_ENUM_NAMES(CashAccountType, "CASHBOX", "BANK", "MOBILE_MONEY", "OTHER")
ZANTIRO_FINANCE_ENUM_NAMES(ReferenceType, "NONE", "SALE", "RECEIPT_ORDER", "PROFIT_DISTRIBUTION",
    "PARTNER_CONTRIBUTION", "PARTNER_FUND_MOVEMENT", "MANUAL", "SUPPLIER_PAYMENT_LINE")
ZANTIRO_FINANCE_ENUM_NAMES(CompanyExpenseType, "RENT", "ELECTRICITY", "WATER", "INTERNET", "TRANSPORT",
    "SALARY", "TAX", "BANK_FEES", "MAINTENANCE", "OTHER")
ZANTIRO_FINANCE_ENUM_NAMES(EvidenceConfidenceScope, "LEDGER_RECONSTRUCTION", "SYSTEM_RECORD_RECONSTRUCTION")
ZANTIRO_FINANCE_ENUM_NAMES(IntegritySeverity, "CRITICAL", "WARNING")
ZANTIRO_FINANCE_ENUM_NAMES(FinancialHealthStatus, "RED", "YELLOW", "GREEN")
ZANTIRO_FINANCE_ENUM_NAMES(FinancialHealthCoverage, "PARTIAL_CASH_AND_SUPPLIER_INSTRUMENTS")

#undef ZANTIRO_FINANCE_ENUM_NAMES

template <class E> QString apiName(E value)
{
    // The index is not bounds-checked, so value must be a declared member with a text in the
    // table.
    return QString::fromLatin1(FinanceEnumNames<E>::names[static_cast<std::size_t>(value)]);
}

// Every member, in declaration order.
template <class E> QList<E> enumValues()
{
    // The table's size sets the range: four texts for CashAccountType give the values 0 to 3.
    QList<E> values;
    for (std::size_t i = 0; i < FinanceEnumNames<E>::names.size(); ++i)
        values.append(static_cast<E>(i));
    return values;
}

// The member of `values` whose API name is exactly `text` (case and blanks count), else the fallback.
template <class E> E enumFromString(const QList<E>& values, const std::optional<QString>& text, E fallback)
{
    // No text means the fallback at once, without a search.
    if (!text)
        return fallback;
    // Only the members passed in are searched, so a valid name left out of a shorter list also
    // gives the fallback. With the full CashAccountType list, "BANK" matches on the second step,
    // while "bank" matches nothing.
    for (const E value : values)
        if (apiName(value) == *text)
            return value;
    return fallback;
}

} // namespace zantiro
