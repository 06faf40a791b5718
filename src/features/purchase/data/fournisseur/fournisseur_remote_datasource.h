#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/data/fournisseur/fournisseur_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The supplier routes. Each throws the client's ApiError, or the JsonTypeError of a malformed
// answer; nothing is retried.
class FournisseurRemoteDatasource {
public:
    explicit FournisseurRemoteDatasource(DioClient& client);

    // A query that is not blank searches by code or name (sent trimmed); else the newest first.
    QCoro::Task<PaginatedResponse<FournisseurModel>> fetchFournisseurs(
        int page, int size, std::optional<QString> query = std::nullopt);
    // The supplier as the server answered it, or the one sent when the answer is no object.
    QCoro::Task<FournisseurModel> addSupplier(FournisseurModel model, IdempotencyKey key);
    QCoro::Task<FournisseurModel> updateSupplier(FournisseurModel model, IdempotencyKey key);
    // The next free code the server proposes; empty when it proposes none.
    QCoro::Task<QString> getNextCode();

    // The body of the search without query: no term, no filter, the newest first.
    static QJsonObject defaultSearchBody();

private:
    DioClient& m_client;
};

} // namespace zantiro
