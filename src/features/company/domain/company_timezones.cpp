/*
 * Maps a country to its time zone and decides whether a change of country may replace the zone now
 * set.
 */
#include "features/company/domain/company_timezones.h"

namespace zantiro {

std::optional<QString> CompanyTimezones::defaultForCountry(const QString& country)
{
    const QString key = country.trimmed().toUpper();
    if (key == QLatin1String("FR") || key == QLatin1String("FRANCE"))
        return QStringLiteral("Europe/Paris");
    if (key == QLatin1String("TN") || key == QLatin1String("TUNISIE") || key == QLatin1String("TUNISIA"))
        return QStringLiteral("Africa/Tunis");
    return std::nullopt;
}

std::optional<QString> CompanyTimezones::proposalOnCountryChange(
    const std::optional<QString>& current, const std::optional<QString>& lastProposal, const QString& country)
{
    const std::optional<QString> proposal = defaultForCountry(country);
    if (!proposal || proposal == current)
        return std::nullopt;
    const QString zone = current.value_or(QString()).trimmed();
    // With "Europe/Paris" set and last proposed, "TN" gives "Africa/Tunis". With "Europe/Rome" set
    // it gives none, and so it does when nothing was proposed before, as an empty lastProposal
    // equals no text.
    if (zone.isEmpty() || zone == lastProposal)
        return proposal;
    return std::nullopt;
}

} // namespace zantiro
