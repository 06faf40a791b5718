#pragma once

#include "core/network/write_intent.h"

#include "common/paging/paginated_response.h"
#include "features/articles/public/famille_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The families resource. Failures are the client's ApiError, or JsonTypeError for an answer of
// another shape.
class FamilleRemoteDatasource {
public:
    explicit FamilleRemoteDatasource(DioClient& client);

    // A blank query lists the families; any other searches their codes and names.
    QCoro::Task<PaginatedResponse<FamilleModel>> fetchFamilles(
        int page, int size, std::optional<QString> query = std::nullopt);
    // Under the intent's key, sent as "Idempotency-Key".
    QCoro::Task<FamilleModel> addFamille(FamilleModel model, IdempotencyKey key);
    QCoro::Task<FamilleModel> updateFamille(FamilleModel model, IdempotencyKey key);
    QCoro::Task<> deleteFamille(qint64 id, IdempotencyKey key);
    // The next free code, from a plain-text answer (a quoted JSON string is accepted).
    QCoro::Task<QString> getNextCode();

private:
    DioClient& m_client;
};

} // namespace zantiro
