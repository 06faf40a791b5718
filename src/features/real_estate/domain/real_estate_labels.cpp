/*
 * Holds the two label helpers the real estate records share: a code lookup in a table given by the
 * caller, and the short French name of a month with its year.
 */
#include "features/real_estate/domain/real_estate_labels.h"

#include <array>

namespace zantiro {

QString labelOf(const QString& code, std::initializer_list<CodeLabel> table)
{
    // The first matching entry wins and case counts. Codes are compared as Latin-1, so table codes
    // must stay plain ASCII; labels are decoded as UTF-8 for their accents.
    for (const auto& [candidate, label] : table) {
        if (code == QLatin1StringView(candidate))
            return QString::fromUtf8(label);
    }
    return code;
}

QString monthLabel(int year, int month)
{
    static constexpr std::array<const char*, 12> kMonths { "Jan", "Fév", "Mar", "Avr", "Mai", "Juin", "Juil",
        "Août", "Sept", "Oct", "Nov", "Déc" };
    // The range test comes before the array access: month 3 reads index 2, "Mar", while 0 or 13
    // would fall outside the twelve names.
    const QString name
        = month >= 1 && month <= 12 ? QString::fromUtf8(kMonths[month - 1]) : QString::number(month);
    return name + QLatin1Char(' ') + QString::number(year);
}

} // namespace zantiro
