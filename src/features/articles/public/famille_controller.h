#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_once.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/articles/public/famille.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class GetFamillesUseCase;

// The controller's page. Its equality compares every member of every family, not only the ids
// families compare by: a reload that renames a family must reach the listeners.
struct FamillePageData {
    PaginatedResponse<Famille> page;
    bool operator==(const FamillePageData& other) const;
};

// The holder of the family list every family picker and the till's catalogue read: its state is
// page 0 of 20 families, loaded at creation and after every write made through it.
class FamilleController final : public StateNotifier<AsyncValue<FamillePageData>> {
public:
    using Page = PaginatedResponse<Famille>;
    static constexpr int kPageSize = 20;

    explicit FamilleController(std::shared_ptr<GetFamillesUseCase> useCase);

    // Never fails: a failure becomes the error state. The previous page stays visible meanwhile.
    QCoro::Task<> loadPage();
    // The loaders of lists and pickers; the state is not touched.
    QCoro::Task<Page> fetchPage(int page, int size);
    QCoro::Task<Page> fetchPageWithQuery(int page, int size, QString query);
    // A failed write passes its error on and reloads nothing. Each goes under the key of the
    // user's intent.
    // The family made, with its id.
    QCoro::Task<Famille> addFamille(Famille famille, IdempotencyKey key);
    QCoro::Task<> updateFamille(Famille famille, IdempotencyKey key);
    // After a lost answer: the id of the family the server holds as written (its code is unique),
    // none when it holds none. Reloads the page when it does.
    QCoro::Task<std::optional<qint64>> findAsWritten(Famille famille);
    QCoro::Task<> deleteFamille(Famille famille, IdempotencyKey key);
    // The delete as one user intent: a lost answer is settled by reading the family's code back
    // (none of that id listed = deleted), and the retry answered 404 ends deleted; a refusal (a
    // family that holds articles) reads nothing. Reloads the page once it is deleted.
    QCoro::Task<WriteResult<void>> deleteOnce(WriteIntent intent, Famille famille);
    QCoro::Task<QString> getNextCode();

private:
    QCoro::Task<> reloadAfter(QCoro::Task<> write);

    std::shared_ptr<GetFamillesUseCase> m_useCase;
};

} // namespace zantiro
