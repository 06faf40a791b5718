#include "app/app_container.h"
#include "app/first_save.h"
#include "app/guarded_application.h"
#include "app/my_app.h"
#include "app/relocation_table.h"
#include "app/window_geometry.h"
#include "core/network/api_constants.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/preferences.h"
#include "core/platform/private_files.h"
#include "core/platform/single_instance.h"
#include "core/platform/termination_signal.h"
#include "core/push/firebase_notification_service.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_behaviour.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// 1280 x 800 centred where the screen has room (else the room it has), with its minimum, then
// maximised, shown and focused, in that order, so a restore gives back the centred size.
void prepareWindow(QMainWindow& window)
{
    window.setWindowState(Qt::WindowNoState);
    zantiro::fitWindowToScreen(window);
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    // A window left unmaximised (no window manager) stays whole with the frame it has now.
    zantiro::keepWindowOnScreen(window);
    window.raise();
    window.activateWindow();
}

// Another start on the profile: the window comes to the front as it was left, unminimised.
void bringToFront(QMainWindow& window)
{
    qInfo("Zantiro: another start on this profile, the window comes to the front");
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // Blocks of 128 kB and more (a picture read for a paint, a page's rows) go back to the system
    // when freed. Left to itself the allocator raises that limit to each such block it frees, and
    // keeps the next one in its heap after it is freed: the sign-in picture, read again for its
    // second paint, stayed there (470 kB).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    zantiro::releaseRelocationTable();
    // What the app writes on a shared computer is its user's alone.
    zantiro::createPrivateFiles();
    zantiro::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zantiro"));
    QApplication::setOrganizationName(QStringLiteral("Zantiro"));
    QApplication::setApplicationVersion(QStringLiteral(ZANTIRO_VERSION));

    // A window's session is its own: a profile open in this process is opened nowhere else.
    zantiro::SingleInstance instance(
        QFileInfo(zantiro::JsonFilePreferences::defaultFilePath()).absolutePath());
    const zantiro::SingleInstance::Claim claim = instance.claim();
    if (claim == zantiro::SingleInstance::Claim::handedOver)
        return 0;
    if (claim == zantiro::SingleInstance::Claim::unanswered) {
        QMessageBox::warning(nullptr, QStringLiteral("Zantiro"), zantiro::SingleInstance::unansweredWords());
        return 1;
    }

    zantiro::PerformanceMonitorService::instance().init();
    zantiro::exitEventLoopOnTermination();
    zantiro::GuardedApplication::installTerminateHook();
    zantiro::GuardedApplication::installUncaughtAsyncErrorHook(
        zantiro::PerformanceMonitorService::instance());
    zantiro::ApiConstants::loadEnv();
    // Declared before the window: the window and its pages go first, then the services they use.
    zantiro::AppContainer container;
    // A fresh profile's first save (the till's device key, made as the sign-in page is built)
    // waits for the first frame: the disk's sync was the longest wait of a start. A session
    // restored writes it before the shell's first request.
    container.preferences().holdWrites();
    container.pushNotifications().init();

    zantiro::installAppBehaviour(app);
    zantiro::AppTheme::applyForSignIn(app);
    QMainWindow window;
    prepareWindow(window);

    QObject::connect(&instance, &zantiro::SingleInstance::activationRequested, &window,
        [&window] { bringToFront(window); });

    zantiro::MyApp root(container.container(), window);
    zantiro::writeHeldAfterFirstFrame(window, container.preferences());
    const int code = QApplication::exec();
    zantiro::writeHeldPreferences(container.preferences());
    return code;
}
