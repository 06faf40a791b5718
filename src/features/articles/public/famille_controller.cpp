/*
 * Keeps the first page of families as observed state and sends family writes through the use case,
 * reloading that page once a write went through. Code that touches the state after a wait first
 * checks a guarded pointer, since the controller may be destroyed meanwhile. The paged fetches
 * bypass the state. When the answer to a write is lost, a search by the family's code tells what
 * the server holds.
 */
#include "features/articles/public/famille_controller.h"

#include "core/network/delete_once.h"
#include "core/util/json_holds.h"
#include "features/articles/domain/get_familles_use_case.h"
#include "features/articles/public/famille_model.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace zantiro {

namespace {
// A family's code is unique: its search lists it first.
constexpr int kFamilyReadBackSize = 5;
} // namespace

bool FamillePageData::operator==(const FamillePageData& other) const
{
    // Famille's own equality goes by id, so the fields are compared here one by one; a field added
    // to Famille must be added here too, or a change in it alone counts as equal.
    const auto same = [](const Famille& a, const Famille& b) {
        return a.id == b.id && a.code == b.code && a.name == b.name && a.active == b.active
            && a.imageUrl == b.imageUrl;
    };
    // The four-iterator form of std::equal also compares lengths: 3 families against the same 3
    // plus one are unequal. Order counts too.
    return page.totalPages == other.page.totalPages && page.totalElements == other.page.totalElements
        && page.number == other.page.number
        && std::equal(page.content.cbegin(), page.content.cend(), other.page.content.cbegin(),
            other.page.content.cend(), same);
}

// Sends no request: the state stays loading until a loadPage call ends.
FamilleController::FamilleController(std::shared_ptr<GetFamillesUseCase> useCase)
    : StateNotifier(AsyncValue<FamillePageData>::loading())
    , m_useCase(std::move(useCase))
{
}

QCoro::Task<> FamilleController::loadPage()
{
    // The QPointer turns null when the controller is destroyed; the local shared pointer keeps the
    // use case alive through the wait.
    QPointer<FamilleController> self = this;
    const std::shared_ptr<GetFamillesUseCase> useCase = m_useCase;
    std::exception_ptr error;
    try {
        QCoro::Task<Page> pending = useCase->call(0, kPageSize);
        Page page = co_await pending;
        if (self)
            self->setState(AsyncValue<FamillePageData>::data(FamillePageData { std::move(page) }));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    // The failure takes the current state along, which is how a page already loaded stays
    // readable.
    if (self)
        self->setState(AsyncValue<FamillePageData>::failure(error).withPrevious(self->state()));
}

QCoro::Task<FamilleController::Page> FamilleController::fetchPage(int page, int size)
{
    return m_useCase->call(page, size);
}

QCoro::Task<FamilleController::Page> FamilleController::fetchPageWithQuery(int page, int size, QString query)
{
    return m_useCase->search(page, std::move(query), size);
}

QCoro::Task<> FamilleController::reloadAfter(QCoro::Task<> write)
{
    QPointer<FamilleController> self = this;
    // A write that throws leaves the coroutine here, before the reload, and its error reaches the
    // caller.
    co_await write;
    if (!self)
        co_return;
    QCoro::Task<> reload = self->loadPage();
    co_await reload;
}

QCoro::Task<Famille> FamilleController::addFamille(Famille famille, IdempotencyKey key)
{
    QPointer<FamilleController> self = this;
    QCoro::Task<Famille> adding = m_useCase->addFamille(std::move(famille), std::move(key));
    const Famille made = co_await adding;
    // With the controller gone, the family made is still returned and only the reload is dropped.
    if (self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return made;
}

QCoro::Task<> FamilleController::updateFamille(Famille famille, IdempotencyKey key)
{
    return reloadAfter(m_useCase->updateFamille(std::move(famille), std::move(key)));
}

QCoro::Task<std::optional<qint64>> FamilleController::findAsWritten(Famille famille)
{
    QPointer<FamilleController> self = this;
    const std::shared_ptr<GetFamillesUseCase> useCase = m_useCase;
    QCoro::Task<Page> reading = useCase->search(0, famille.code, kFamilyReadBackSize);
    const Page listed = co_await reading;
    // Everything the write sent, its id aside for a new family (the server gives it).
    const auto held
        = std::find_if(listed.content.cbegin(), listed.content.cend(), [&famille](const Famille& stored) {
              FamilleModel sent = FamilleModel::fromEntity(famille);
              // A new family has id 0 and takes the stored id before the comparison: sent 0 and
              // stored 12 match when the other fields agree, while a sent id 7 does not match a
              // stored 12.
              if (famille.id == 0)
                  sent.id = stored.id;
              return jsonSame(FamilleModel::fromEntity(stored).toJson(), sent.toJson());
          });
    if (held == listed.content.cend())
        co_return std::nullopt;
    const qint64 id = held->id;
    if (self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return id;
}

QCoro::Task<> FamilleController::deleteFamille(Famille famille, IdempotencyKey key)
{
    return reloadAfter(m_useCase->deleteFamilyArticle(famille.id, std::move(key)));
}

namespace {

// No read by id: the family is gone when its code's search lists none of its id.
QCoro::Task<bool> familyGone(std::shared_ptr<GetFamillesUseCase> useCase, Famille famille)
{
    // The parameters are taken by value, so the coroutine itself holds the use case and the family
    // until the answer is read.
    QCoro::Task<FamilleController::Page> reading = useCase->search(0, famille.code, kFamilyReadBackSize);
    const FamilleController::Page listed = co_await reading;
    co_return std::none_of(listed.content.cbegin(), listed.content.cend(),
        [&famille](const Famille& stored) { return stored.id == famille.id; });
}

} // namespace

QCoro::Task<WriteResult<void>> FamilleController::deleteOnce(WriteIntent intent, Famille famille)
{
    QPointer<FamilleController> self = this;
    const std::shared_ptr<GetFamillesUseCase> useCase = m_useCase;
    // The lambdas capture the use case and the family's data, not the controller, so they can
    // still run after it is destroyed. The qualified name reaches the free function, which this
    // member's name hides.
    QCoro::Task<WriteResult<void>> deleting = zantiro::deleteOnce(
        std::move(intent),
        [useCase, id = famille.id](IdempotencyKey key) { return useCase->deleteFamilyArticle(id, key); },
        [useCase, famille] { return familyGone(useCase, famille); }, ReadAfterDone::whenRetried);
    const WriteResult<void> result = co_await deleting;
    if (result.isSaved() && self) {
        QCoro::Task<> reload = self->loadPage();
        co_await reload;
    }
    co_return result;
}

QCoro::Task<QString> FamilleController::getNextCode() { return m_useCase->getNextCode(); }

} // namespace zantiro
