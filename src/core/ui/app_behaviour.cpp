/*
 * Runs the installers of the application-wide behaviours in turn, handing each the same
 * application.
 */
#include "core/ui/app_behaviour.h"

#include "core/ui/focus_return.h"
#include "core/ui/focus_ring.h"
#include "core/ui/plain_texts.h"

namespace zantiro {

void installAppBehaviour(QApplication& app)
{
    installPlainTexts(app);
    installFocusReturn(app);
    installFocusMarks(app);
}

} // namespace zantiro
