#pragma once

#include "features/app_version/public/app_version_status.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace zantiro {

// Fetches and starts the update from a safe download URL, reporting progress fractions 0..1.
using AppUpdateAction
    = std::function<QCoro::Task<>(QString downloadUrl, std::function<void(double)> onProgress)>;

// On Windows the installer download and launch (launchAppUpdate); elsewhere the link opened in the
// default browser, since no installer can be run there.
AppUpdateAction defaultAppUpdateAction();

// The locked "Mise à jour obligatoire" dialog over the window of context: no close button, deaf to
// Escape; its one button updates. Opened window-modal without blocking (objectName
// "mandatoryUpdateDialog").
void showMandatoryUpdateDialog(QWidget* context, const AppVersionStatus& status);
void showMandatoryUpdateDialog(QWidget* context, const AppVersionStatus& status, AppUpdateAction update);

// The dismissible "Mise à jour nécessaire" warning (objectName "updateRequiredNoUrlDialog").
void showUpdateRequiredNoUrlDialog(QWidget* context);

} // namespace zantiro
