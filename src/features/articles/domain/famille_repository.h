#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/articles/public/famille.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

class FamilleRepository {
public:
    virtual ~FamilleRepository() = default;
    virtual QCoro::Task<PaginatedResponse<Famille>> getFamilles(int page, int size) = 0;
    virtual QCoro::Task<PaginatedResponse<Famille>> searchFamilles(int page, QString query, int size) = 0;
    // Always sent with id 0: the server gives the new family its id, in the family it answers.
    virtual QCoro::Task<Famille> addFamille(Famille famille, IdempotencyKey key) = 0;
    virtual QCoro::Task<> updateFamille(Famille famille, IdempotencyKey key) = 0;
    virtual QCoro::Task<> deleteFamilyArticle(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<QString> getNextCode() = 0;
};

} // namespace zantiro
