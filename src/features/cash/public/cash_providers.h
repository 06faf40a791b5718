#pragma once

#include "core/state/providers.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>

namespace zantiro {

class CashController;
class CashMeRemoteDatasource;
class CashRepository;
class CashUseCase;
class Preferences;

// One cash session state per signed-in user.
struct CashControllerKey {
    qint64 userId = 0;
    friend bool operator==(const CashControllerKey&, const CashControllerKey&) = default;
};

// The key of the signed-in user; NoSignedInUserError when there is none.
CashControllerKey signedInCashControllerKey(const Preferences& preferences);

extern const Provider<std::shared_ptr<CashMeRemoteDatasource>> cashMeRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<CashRepository>> cashRepositoryProvider;
extern const Provider<std::shared_ptr<CashUseCase>> cashUseCaseProvider;
// Each member restores the session from the server when first read, without waiting.
extern const StateNotifierProviderFamily<CashController, CashControllerKey> cashControllerProvider;

} // namespace zantiro

template <> struct std::hash<zantiro::CashControllerKey> {
    std::size_t operator()(const zantiro::CashControllerKey& key) const noexcept
    {
        return std::hash<qint64> {}(key.userId);
    }
};
