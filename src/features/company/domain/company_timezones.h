#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// The time zone a company's country suggests. Only France and Tunisia are known.
class CompanyTimezones {
public:
    // "FR"/"FRANCE" give "Europe/Paris", "TN"/"TUNISIE"/"TUNISIA" "Africa/Tunis", whatever the case
    // and the blanks around; none for any other country.
    static std::optional<QString> defaultForCountry(const QString& country);

    // The zone to set after the country became `country`, or none to leave the current one: the
    // country's zone when nothing is set yet or when the current zone is still the last one proposed
    // here. A zone the user chose is never replaced.
    static std::optional<QString> proposalOnCountryChange(const std::optional<QString>& current,
        const std::optional<QString>& lastProposal, const QString& country);
};

} // namespace zantiro
