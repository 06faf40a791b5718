#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/public/fournisseur.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {

// The suppliers on the server. Failures (ApiError, JsonTypeError) reach the caller unchanged.
class FournisseurRepository {
public:
    virtual ~FournisseurRepository() = default;

    // A query of blanks counts as none: the newest suppliers first.
    virtual QCoro::Task<PaginatedResponse<Fournisseur>> getFournisseurs(
        int page, int size, std::optional<QString> query = std::nullopt)
        = 0;
    // Created without its id, whatever it holds; the answer is not used.
    virtual QCoro::Task<Fournisseur> addSupplier(Fournisseur fournisseur, IdempotencyKey key) = 0;
    virtual QCoro::Task<> updateSupplier(Fournisseur fournisseur, IdempotencyKey key) = 0;
    virtual QCoro::Task<QString> getNextCode() = 0;
};

} // namespace zantiro
