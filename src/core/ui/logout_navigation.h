#pragma once

#include "core/session/logout_flow.h"

namespace zantiro {

class NavService;

// The last step of every logout: the whole stack replaced by a new boot view, which shows the
// sign-in page with "Déconnexion réussie", or with the failure's message when a store failed.
void showSignInAfterLogout(NavService& navigation, const LogoutResult& result);

} // namespace zantiro
