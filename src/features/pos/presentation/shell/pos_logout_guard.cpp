/*
 * Holds a logout back while the till's cart still has lines on the server. letGo answers true when
 * the logout may go on at once; otherwise it hands the continuation to a confirmation dialog,
 * worded by questionText, and answers false.
 */
#include "features/pos/presentation/shell/pos_logout_guard.h"

#include "common/widgets/confirm_dialog.h"
#include "core/state/provider_container.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QWidget>

namespace zantiro {

PosLogoutGuard::PosLogoutGuard(QWidget* shell, ProviderContainer& container)
    : LogoutGuard(shell)
    , m_shell(shell)
    , m_container(container)
{
    setObjectName(QStringLiteral("posLogoutGuard"));
}

QString PosLogoutGuard::questionText(int lines)
{
    // One line has a sentence of its own because noun and participle both change. A count of 0
    // would read as a plural, but letGo does not ask about an empty cart.
    return (lines == 1 ? QStringLiteral("Le panier en cours contient 1 ligne non encaissée.")
                       : QStringLiteral("Le panier en cours contient %1 lignes non encaissées.").arg(lines))
        + QStringLiteral(" En vous déconnectant, il reste sur le serveur sans être vendu : encaissez-le ou "
                         "videz-le avant de partir, ou déconnectez-vous quand même.");
}

bool PosLogoutGuard::letGo(std::function<void()> go)
{
    // Reading the till's state would start a till this session never opened.
    if (!m_container.exists(posStateProvider))
        return true;
    const PosState& state = m_container.read(posStateProvider);
    // Both halves count: 3 lines with a shoppingCartId of 0 leave without a question, as does an
    // empty cart with a valid id.
    if (state.cart.isEmpty() || state.shoppingCartId <= 0)
        return true;
    askConfirmation(m_shell,
        Confirmation {
            .title = QStringLiteral("Panier en cours"),
            .text = questionText(int(state.cart.size())),
            .confirmLabel = QStringLiteral("Se déconnecter quand même"),
            .cancelLabel = QStringLiteral("Rester"),
            .objectName = QStringLiteral("pos-logout-cart"),
            .confirmTone = Tone::warning,
            // Enter keeps the cart: leaving it unsold takes the button itself.
            .cancelIsDefault = true,
        },
        std::move(go));
    // go was moved into the dialog call above, so the caller must not carry on with the logout
    // itself.
    return false;
}

} // namespace zantiro
