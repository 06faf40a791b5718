#pragma once

#include "gen_l10n/app_localizations.h"

namespace zantiro {

// Arabic; right-to-left. The sign-in check box and button keep their French texts.
class AppLocalizationsAr : public AppLocalizations {
public:
    QString localeName() const override;
    const Entries& entries() const override;
    bool isArabic() const override;
};

} // namespace zantiro
