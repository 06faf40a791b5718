#pragma once

#include "gen_l10n/app_localizations_ar.h"

namespace zantiro {

// Tunisian Arabic: its own texts over the Arabic ones, which it inherits elsewhere.
class AppLocalizationsArTn final : public AppLocalizationsAr {
public:
    QString localeName() const override;
    const Entries& entries() const override;
};

} // namespace zantiro
