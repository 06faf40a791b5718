/*
 * Reads the pay amounts typed in the payroll pages. One shared rule drives both the problem
 * message and the value, so the two agree on which text reads; blank text gives neither a problem
 * nor a value.
 */
#include "features/payroll/presentation/pay_amount.h"

#include "common/money/parse_amount.h"

namespace zantiro::payroll_ui {

const AmountRule& payRule()
{
    static const AmountRule rule { .decimals = 3, .allowNegative = false, .kind = AmountKind::amount };
    return rule;
}

std::optional<QString> payProblem(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const AmountReading reading = readAmount(text, payRule());
    if (reading.ok())
        return std::nullopt;
    return amountProblemMessage(reading.problem, payRule());
}

std::optional<double> payOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return readAmount(text, payRule()).value;
}

// U+2066 opens a left-to-right isolate and U+2069 closes it, so the text keeps its own order
// without disturbing the text around it.
QString leftToRight(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

} // namespace zantiro::payroll_ui
