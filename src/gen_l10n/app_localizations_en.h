/*
 * Supplies the English locale code and text table through two overrides of AppLocalizations.
 */
#pragma once

#include "gen_l10n/app_localizations.h"

namespace zantiro {

// English.
class AppLocalizationsEn final : public AppLocalizations {
public:
    QString localeName() const override;
    const Entries& entries() const override;
};

} // namespace zantiro
