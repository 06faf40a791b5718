/*
 * Turns two remote operations, the catalogue bootstrap and the product import, into states a
 * dialog can draw. A start sets a loading or running state, awaits the datasource, then sets a
 * state holding either a result or an error. Both writes take an intent from the unconfirmed
 * writes under a fixed target, pass it to writeOnce and forget it once it is no longer pending.
 * The controller may be destroyed during a wait, so each coroutine works on local copies and
 * checks a QPointer before it touches its own state again.
 */
#include "features/reference_catalog/presentation/reference_bulk_controllers.h"

#include "core/network/write_once.h"
#include "features/reference_catalog/data/reference_catalog_admin_remote_datasource.h"
#include "features/reference_catalog/providers.h"

#include <QPointer>

namespace zantiro {

namespace {

using BootstrapKind = ReferenceBootstrapState::Kind;
using ImportKind = ReferenceImportState::Kind;

template <class State> State stateOf(typename State::Kind kind)
{
    State state;
    state.kind = kind;
    return state;
}

// Call it from inside a catch block: std::current_exception is null anywhere else, and the state
// would then carry no error.
template <class State> State failedWith(typename State::Kind kind)
{
    State state = stateOf<State>(kind);
    state.error = std::current_exception();
    return state;
}

// Done when the preview finds nothing new left where the one shown had some to add.
QCoro::Task<bool> bootstrapMade(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 toAdd)
{
    // With nothing to add beforehand, a preview of zero afterwards proves nothing, so the
    // bootstrap cannot be taken as made.
    if (toAdd <= 0)
        co_return false;
    QCoro::Task<ReferenceBootstrapPreviewModel> reading = datasource->previewBootstrap();
    const ReferenceBootstrapPreviewModel preview = co_await reading;
    co_return preview.unknownReferences == 0;
}

} // namespace

// The state starts as the default one, idle; no preview is asked until loadPreview is called.
ReferenceBootstrapController::ReferenceBootstrapController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, UnconfirmedWrites writes)
    : StateNotifier<ReferenceBootstrapState>({})
    , m_datasource(std::move(datasource))
    , m_writes(std::move(writes))
{
}

QCoro::Task<> ReferenceBootstrapController::loadPreview()
{
    if (state().kind == BootstrapKind::loadingPreview || state().kind == BootstrapKind::running)
        co_return;
    setState(stateOf<ReferenceBootstrapState>(BootstrapKind::loadingPreview));
    // The QPointer turns null if the controller goes during the wait, and the local shared pointer
    // keeps the datasource alive for the call even then.
    QPointer<ReferenceBootstrapController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    ReferenceBootstrapState next;
    try {
        QCoro::Task<ReferenceBootstrapPreviewModel> pending = datasource->previewBootstrap();
        next = stateOf<ReferenceBootstrapState>(BootstrapKind::previewReady);
        // The kind is set before the wait, but next is still local: if the preview throws, the
        // catch below replaces it whole and previewReady is never published.
        next.preview = co_await pending;
    } catch (const std::exception&) {
        next = failedWith<ReferenceBootstrapState>(BootstrapKind::previewFailed);
    }
    if (self)
        setState(std::move(next));
}

QCoro::Task<> ReferenceBootstrapController::execute()
{
    if (state().kind == BootstrapKind::running)
        co_return;
    // What there was to add, as the preview shown said.
    const qint64 toAdd = state().preview ? state().preview->unknownReferences : 0;
    // The new state carries no preview, so the count has to be read before this line; after it,
    // toAdd would come out as 0.
    setState(stateOf<ReferenceBootstrapState>(BootstrapKind::running));
    QPointer<ReferenceBootstrapController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    UnconfirmedWrites writes = m_writes;
    const QString target = QStringLiteral("reference/bootstrap");
    const WriteIntent intent = writes.take(target);
    // The second function settles a lost answer. With 12 products to add in the preview shown, a
    // new preview of 0 means the bootstrap went through, while one of 12 or even 3 does not count
    // as done.
    QCoro::Task<WriteResult<ReferenceBootstrapResultModel>> running = writeOnce(
        intent, [datasource](IdempotencyKey key) { return datasource->executeBootstrap(std::move(key)); },
        [datasource, toAdd] { return bootstrapMade(datasource, toAdd); });
    const WriteResult<ReferenceBootstrapResultModel> result = co_await running;
    // Comes before the check on self, so a settled intent is dropped even when the dialog closed
    // during the wait. One still pending stays for the next attempt to take.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    ReferenceBootstrapState next;
    if (result.isSaved()) {
        next = stateOf<ReferenceBootstrapState>(BootstrapKind::done);
        // May be empty on success, so whoever draws the done state must not assume there are
        // counts to show.
        next.result = result.record;
    } else {
        next = stateOf<ReferenceBootstrapState>(BootstrapKind::executeFailed);
        next.error = result.failure;
    }
    setState(std::move(next));
}

ReferenceImportController::ReferenceImportController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, UnconfirmedWrites writes)
    : StateNotifier<ReferenceImportState>({})
    , m_datasource(std::move(datasource))
    , m_writes(std::move(writes))
{
}

QCoro::Task<> ReferenceImportController::runAll(bool includeReferencePrices)
{
    ReferenceImportRequestModel request;
    request.scope = ReferenceImportScope::all;
    request.includeReferencePrices = includeReferencePrices;
    return run(std::move(request));
}

// The scope is left at the request's default and the ids name the products; runAll does the
// reverse, setting the scope and leaving the ids alone.
QCoro::Task<> ReferenceImportController::runSelected(QList<qint64> ids, bool includeReferencePrices)
{
    ReferenceImportRequestModel request;
    request.referenceProductIds = std::move(ids);
    request.includeReferencePrices = includeReferencePrices;
    return run(std::move(request));
}

void ReferenceImportController::reset() { setState({}); }

QCoro::Task<> ReferenceImportController::run(ReferenceImportRequestModel request)
{
    if (state().kind == ImportKind::running)
        co_return;
    setState(stateOf<ReferenceImportState>(ImportKind::running));
    QPointer<ReferenceImportController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    UnconfirmedWrites writes = m_writes;
    const QString target = QStringLiteral("reference/import");
    const WriteIntent intent = writes.take(target);
    // The request is copied into the function, which can then send it without relying on the
    // controller. No check of the server's state is passed here, unlike the bootstrap.
    QCoro::Task<WriteResult<ReferenceImportResultModel>> importing
        = writeOnce(intent, [datasource, request](IdempotencyKey key) {
              return datasource->importCatalog(request, std::move(key));
          });
    const WriteResult<ReferenceImportResultModel> result = co_await importing;
    // Done before looking at self, for the same reason as in the bootstrap: the intent belongs to
    // the user's writes, not to this controller.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    ReferenceImportState next;
    // An import changed while the one before was unconfirmed: that one was sent again as it was,
    // and what it did is what the server holds. A second one would find every product present.
    if ((result.isSaved() || result.earlierIsSaved()) && result.record) {
        next = stateOf<ReferenceImportState>(ImportKind::done);
        next.result = result.record;
    } else {
        next = stateOf<ReferenceImportState>(ImportKind::failed);
        next.error = result.failure;
    }
    setState(std::move(next));
}

const StateNotifierProvider<ReferenceBootstrapController> referenceBootstrapControllerProvider(
    autoDispose, userScoped, [](Ref& ref) {
        return std::make_unique<ReferenceBootstrapController>(
            ref.read(referenceCatalogAdminDatasourceProvider), ref.read(unconfirmedWritesProvider));
    });

const StateNotifierProvider<ReferenceImportController> referenceImportControllerProvider(
    autoDispose, userScoped, [](Ref& ref) {
        return std::make_unique<ReferenceImportController>(
            ref.read(referenceCatalogAdminDatasourceProvider), ref.read(unconfirmedWritesProvider));
    });

} // namespace zantiro
