#pragma once

#include "core/session/logout_flow.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

// What the re-login flow needs from the widgets layer (this library has none). The main window
// sets one on the re-authentication interceptor once the root navigator exists.
class ReloginPrompt {
public:
    static inline const QString kTitle = QStringLiteral("Session expirée");
    static inline const QString kExpiredText
        = QStringLiteral("Votre session a expiré (401). Veuillez vous reconnecter pour continuer.");
    static inline const QString kTenantMismatchText = QStringLiteral(
        "Votre session ne correspond plus à la société connectée. Veuillez vous reconnecter pour continuer.");
    static inline const QString kButton = QStringLiteral("Se reconnecter");

    static QString textFor(bool tenantMismatch)
    {
        return tenantMismatch ? kTenantMismatchText : kExpiredText;
    }

    virtual ~ReloginPrompt() = default;

    // A root navigator exists that the dialog can be shown over.
    virtual bool hasContext() const = 0;
    // Shows the modal dialog; true once its only button was pressed (the dialog stays up, disabled,
    // until close()), false when it went away without it.
    virtual QCoro::Task<bool> show(bool tenantMismatch) = 0;
    // Closes the dialog if it is still shown.
    virtual void close() = 0;
    // Replaces the whole navigation stack by the boot view that shows how the logout went.
    virtual void goToLogin(const LogoutResult& result) = 0;
};

} // namespace zantiro
