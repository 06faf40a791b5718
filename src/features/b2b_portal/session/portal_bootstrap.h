#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <stdexcept>

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

// The portal's token provider is not the main session's exchange.
class PortalSetupError : public std::runtime_error {
public:
    static inline const QString kNotInitialised = QStringLiteral("Auth B2B non initialisée");
    PortalSetupError()
        : std::runtime_error(kNotInitialised.toStdString())
    {
    }
};

// What the host tells the portal at each visit of its page: the exchange of the main session as
// its token provider (made once, then kept for the process) and the main API as its address.
void installHostHooks(ProviderContainer& container, const QString& apiBaseUrl);

// The company and the tenant as the session stored them, then the main session exchanged for a
// portal one, which opens the portal's session. Raises what failed.
QCoro::Task<> bootstrapPortal(ProviderContainer& container);

// The French description of a failed bootstrap, for the page that shows it.
QString bootstrapFailureText(const std::exception_ptr& error);

} // namespace zantiro::b2b
