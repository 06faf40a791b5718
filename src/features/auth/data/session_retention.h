#pragma once

#include <QCoroTask>
#include <QString>

namespace zantiro {

class Preferences;
class SecureStore;

// "Rester connecté" left unticked: the session and tenant serve the whole run, and the next start
// forgets them, so the app opens on an empty sign-in page (the till keys stay).
class SessionRetention {
public:
    static inline const QString kForgetOnNextStart = QStringLiteral("session.forgetOnNextStart");

    // After a successful sign-in.
    static void rememberChoice(Preferences& preferences, bool staySignedIn);
    // At start-up, before deciding which page opens.
    static QCoro::Task<> forgetSessionIfAsked(Preferences& preferences, SecureStore& secureStore);
};

} // namespace zantiro
