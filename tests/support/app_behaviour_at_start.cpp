// Every widget suite gets what main() installs as the app starts (core/ui/app_behaviour.h), as its
// QApplication is made, not through the theme: applying a theme installs no behaviour.
#include "core/ui/app_behaviour.h"

#include <QApplication>

namespace {

void installAtStart()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        zantiro::installAppBehaviour(*app);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAtStart)
