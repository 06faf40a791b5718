/*
 * Gives a portal client test its own server, token store and HTTP client, wired as one chain. The
 * constructor starts the server, builds the token provider over the storage and the server's
 * address, and last the client that uses that provider. signInDemo logs in through this client and
 * saves both tokens, which storedAccess and storedRefresh then read back.
 */
#pragma once

#include "core/network/http_pipeline.h"
#include "core/platform/secure_store.h"
#include "features/b2b_portal/data/auth_repository.h"
#include "features/b2b_portal/data/storage_token_provider.h"
#include "features/b2b_portal/data/token_storage.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_portal_client.h"
#include "standin/books/b2b_portal_book.h"
#include "standin/standin_server.h"
#include "support/await_task.h"

#include <chrono>
#include <memory>

namespace zantiro::test {

// The portal's client over its stored tokens, pointed at a fresh stand-in on loopback.
struct B2BFixture {
    standin::StandinServer server;
    InMemorySecureStore secureStore;
    b2b::TokenStorage storage { secureStore };
    int sessionExpiredCalls = 0;
    std::shared_ptr<b2b::StorageTokenProvider> tokens;
    std::shared_ptr<HttpPipeline> client;

    explicit B2BFixture(std::chrono::milliseconds refreshTimeout = b2b::kPortalReceiveTimeout)
    {
        // Without a listening server there is no address for the steps below, so the test program
        // stops here.
        if (!server.listen())
            qFatal("stand-in did not start: %s", qPrintable(server.errorString()));
        // The callback captures this, so the fixture must stay where it was built and not be
        // copied or moved.
        tokens = std::make_shared<b2b::StorageTokenProvider>(
            [this] { ++sessionExpiredCalls; }, storage, baseUrl(), refreshTimeout);
        client = b2b::buildPortalClient(baseUrl(), tokens);
    }
    // The hooks outlive the fixture, so a tenant set during a test is cleared for the next.
    ~B2BFixture() { b2b::hostHooks().tenantId.reset(); }

    QString baseUrl() const { return server.baseUrl().toString(); }
    standin::B2BPortalBook& book() { return server.book<standin::B2BPortalBook>(); }

    // The demo customer signed in, its tokens stored as the portal keeps them.
    b2b::Session signInDemo()
    {
        b2b::AuthRepository auth(client);
        b2b::Session session = awaitTask(auth.login(
            QString::fromLatin1(standin::B2BPortalBook::kDemoEmail), server.settings().demoPassword));
        awaitTask(storage.save(session.accessToken, session.refreshToken));
        return session;
    }
    std::optional<QString> storedAccess() { return awaitTask(storage.accessToken()); }
    std::optional<QString> storedRefresh() { return awaitTask(storage.refreshToken()); }
    int requestCount(const QString& path) { return int(server.requestsTo(path).size()); }
};

} // namespace zantiro::test
