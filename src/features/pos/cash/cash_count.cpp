/*
 * Reads typed cash amounts and keeps the drawer count of the close-cash dialog. Each edit replaces
 * the counted amount and the difference of one code, while the totals are summed afresh from the
 * maps on every call. Typed amounts, differences and totals are rounded to keep the leftovers of
 * binary fractions out.
 */
#include "features/pos/cash/cash_count.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/money/receipt_math.h"

#include <cmath>

namespace zantiro {

namespace {

double sum(const AmountsByType& amounts)
{
    double total = 0;
    for (const double amount : amounts)
        total += amount;
    return ReceiptMath::r3(total);
}

} // namespace

double readCashAmount(const QString& text)
{
    return ReceiptMath::r3(readAmount(text, kCashAmountRule).value.value_or(0.0));
}

OpenCashValues OpenCashValues::read(const QString& amountText, const QString& notesText)
{
    const QString notes = notesText.trimmed();
    return OpenCashValues { readCashAmount(amountText),
        notes.isEmpty() ? std::nullopt : std::optional(notes) };
}

CashDifferenceTone differenceTone(double difference)
{
    // With amounts of three decimals a real difference is at least 0.001, so anything under half
    // of that is a rounding leftover: 0.0004 is even, 0.001 is over and -0.001 is a shortfall.
    if (std::fabs(difference) < 0.0005)
        return CashDifferenceTone::even;
    return difference > 0 ? CashDifferenceTone::over : CashDifferenceTone::shortfall;
}

CashCount::CashCount(const AmountsByType& expected)
    : m_expected(expected)
    , m_counted(expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        m_diffs.insert(it.key(), 0.0);
}

void CashCount::onChange(const QString& code, const QString& text)
{
    const double value = readCashAmount(text);
    m_counted.insert(code, value);
    // Counted minus expected, so a shortfall is negative. With 50 expected, a blank field counts
    // as 0 and gives -50; a code with no expected amount is measured against 0.
    m_diffs.insert(code, ReceiptMath::r3(value - m_expected.value(code, 0.0)));
}

double CashCount::expectedTotal() const { return sum(m_expected); }
double CashCount::countedTotal() const { return sum(m_counted); }
double CashCount::differenceTotal() const { return ReceiptMath::r3(countedTotal() - expectedTotal()); }

QString CashCount::initialText(double expected) { return fixedDecimals(expected, 3); }

} // namespace zantiro
