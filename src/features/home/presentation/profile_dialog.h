#pragma once

#include "features/app_context/public/current_user.h"

QT_BEGIN_NAMESPACE
class QDialog;
class QWidget;
QT_END_NAMESPACE

namespace zantiro {

// "Mon Profil": the user as known when it opens. Window-modal, returns at once.
QDialog* showProfileDialog(QWidget* context, const CurrentUser& user);

} // namespace zantiro
