#include "core/push/firebase_notification_service.h"

namespace zantiro {

FirebaseNotificationService& FirebaseNotificationService::instance()
{
    static FirebaseNotificationService service;
    return service;
}

void FirebaseNotificationService::init() { }

QCoro::Task<> FirebaseNotificationService::registerAfterLogin() { co_return; }

} // namespace zantiro
