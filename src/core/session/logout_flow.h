#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace zantiro {

class Preferences;
class SecureStore;

// How a logout went. It always ends on the sign-in page; a store that could not be written is said
// there instead of the success message.
struct LogoutResult {
    // The French message for the user; none when every step went through.
    std::optional<QString> failure;
    // The store's own error behind it, for a caller that passes it on.
    std::exception_ptr error;
};

// The one logout of the app. Each caller gives the steps its screen has; they run in this order:
// stop the notification stream, unregister the push device (when given; its failure is ignored),
// forget the session, replace the whole stack by the sign-in page, then end what the user's session
// held (ProviderContainer::endUserScope). No failure stops a later step.
class LogoutFlow {
public:
    static inline const QString kPreferencesFailure = QStringLiteral(
        "Déconnexion effectuée, mais les préférences de cet ordinateur n'ont pas pu être enregistrées. "
        "Vérifiez les droits d'écriture du dossier de l'application.");
    static inline const QString kSessionFailure
        = QStringLiteral("Déconnexion incomplète : la session de cet ordinateur n'a pas pu être effacée.");

    struct Steps {
        std::function<void()> disconnectStream;
        // None: this logout has no push step.
        std::function<QCoro::Task<>()> disablePushDevice;
        // False when the screen that asked has left meanwhile: the session is still forgotten,
        // but nothing navigates. None: always navigate.
        std::function<bool()> mayNavigate;
        std::function<void(const LogoutResult&)> goToSignIn;
        // Ends every holder of the user's data that outlives a page; run whether or not the
        // stack was replaced, after it was.
        std::function<void()> endUserState;
    };

    // The stores are the app's own, alive for its whole life.
    static QCoro::Task<LogoutResult> run(Preferences& preferences, SecureStore& secureStore, Steps steps);
};

} // namespace zantiro
