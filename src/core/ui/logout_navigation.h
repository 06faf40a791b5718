#pragma once

#include "core/session/logout_flow.h"

namespace zantiro {

class NavService;

// The last step of every logout: the whole stack replaced by a new boot view, which shows the
// sign-in page with "Déconnexion réussie", or with the failure's message when a store failed. A
// logout the app made itself because the session expired says so instead of a success.
// `notSaved` says what the pages taken down held unsent (unsaved_forms.h): shown there too.
void showSignInAfterLogout(NavService& navigation, const LogoutResult& result, bool sessionExpired = false,
    const QString& notSaved = {});

// What the sign-in page says after a session that expired.
inline const QString kSessionExpiredNotice
    = QStringLiteral("Votre session a expiré : reconnectez-vous pour continuer.");

} // namespace zantiro
