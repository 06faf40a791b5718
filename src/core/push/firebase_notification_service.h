#pragma once

#include <QCoroTask>

namespace zantiro {

// Push-device registration. The desktop push gateway grants no permission and gives no device
// token, so there is nothing to register here yet; the calls exist for start-up and sign-in.
class FirebaseNotificationService {
public:
    static FirebaseNotificationService& instance();

    void init();
    QCoro::Task<> registerAfterLogin();

private:
    FirebaseNotificationService() = default;
};

} // namespace zantiro
