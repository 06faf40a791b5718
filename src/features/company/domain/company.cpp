/*
 * Applies the settings page's edits to a copy of the company.
 */
#include "features/company/domain/company.h"

namespace zantiro {

Company Company::copyWith(const CompanyChanges& changes) const
{
    Company copy = *this;
    // An empty text is still a change: a city of "" clears the city, while an unset one keeps it.
    copy.addressLine = changes.addressLine.value_or(addressLine);
    copy.city = changes.city.value_or(city);
    copy.country = changes.country.value_or(country);
    copy.email = changes.email.value_or(email);
    copy.legalName = changes.legalName.value_or(legalName);
    copy.name = changes.name.value_or(name);
    copy.phoneNumber = changes.phoneNumber.value_or(phoneNumber);
    if (changes.timezone)
        copy.timezone = changes.timezone;
    copy.vatNumber = changes.vatNumber.value_or(vatNumber);
    copy.zip = changes.zip.value_or(zip);
    return copy;
}

} // namespace zantiro
