/*
 * Ties the portal to its host: hooks supply the address and the token provider, the main session
 * is exchanged for a portal session, and a failure becomes a sentence for the page. The hooks are
 * read on first use, so installHostHooks() has to run before the portal's providers are first
 * read.
 */
#include "features/b2b_portal/session/portal_bootstrap.h"

#include "core/network/transport_error.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "features/b2b_portal/data/erp_exchange_token_provider.h"
#include "features/b2b_portal/public/api_exception.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"

namespace zantiro::b2b {

void installHostHooks(ProviderContainer& container, const QString& apiBaseUrl)
{
    HostHooks& hooks = hostHooks();
    if (!hooks.tokenProvider) {
        hooks.tokenProvider = std::make_shared<ErpExchangeTokenProvider>(
            apiBaseUrl, *container.read(preferencesProvider), *container.read(secureStoreProvider));
    }
    hooks.baseUrl = apiBaseUrl;
}

QCoro::Task<> bootstrapPortal(ProviderContainer& container)
{
    // Both hooks are set before the exchange, so they hold the current company and tenant even
    // when it fails.
    const Preferences& preferences = *container.read(preferencesProvider);
    hostHooks().companyName = preferences.getString(SessionService::kCompanyName);
    hostHooks().tenantId = preferences.getString(SessionService::kTenantId);

    // The cast gives null when the container resolved to another kind of token provider, which
    // cannot exchange the main session.
    const auto exchange
        = std::dynamic_pointer_cast<ErpExchangeTokenProvider>(container.read(b2bTokenProviderProvider));
    if (!exchange)
        throw PortalSetupError();
    const Session session = co_await exchange->exchange();
    // Applied even when the page that asked has moved on: the portal's session is the newest one.
    container.notifier(b2bSessionProvider)->setAuthenticated(session.account, session.memberships);
}

QString bootstrapFailureText(const std::exception_ptr& error)
{
    // The first matching handler wins, so the specific types stand before std::exception. The
    // pointer must not be null, as std::rethrow_exception requires.
    try {
        std::rethrow_exception(error);
    } catch (const NoErpTokenError&) {
        return NoErpTokenError::kMessage;
    } catch (const PortalSetupError&) {
        return PortalSetupError::kNotInitialised;
    } catch (const SecureStoreError&) {
        return ApiException::keyStoreMessage();
    } catch (const TransportError& failure) {
        // The server's own words when it gave some, else the portal's sentence for the failure.
        try {
            // An exception thrown inside a handler is not caught by the handlers beside it, hence
            // the inner try.
            return ApiException::fromDio(failure).message();
        } catch (const std::exception&) {
            // A problem body of the wrong shape: the general sentence below.
        }
    } catch (const ApiException& failure) {
        return failure.message();
    } catch (const std::exception&) {
    }
    return QStringLiteral("Une erreur est survenue.");
}

} // namespace zantiro::b2b
