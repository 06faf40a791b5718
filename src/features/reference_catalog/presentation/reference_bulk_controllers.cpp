#include "features/reference_catalog/presentation/reference_bulk_controllers.h"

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

template <class State> State failedWith(typename State::Kind kind)
{
    State state = stateOf<State>(kind);
    state.error = std::current_exception();
    return state;
}

} // namespace

ReferenceBootstrapController::ReferenceBootstrapController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource)
    : StateNotifier<ReferenceBootstrapState>({})
    , m_datasource(std::move(datasource))
{
}

QCoro::Task<> ReferenceBootstrapController::loadPreview()
{
    if (state().kind == BootstrapKind::loadingPreview || state().kind == BootstrapKind::running)
        co_return;
    setState(stateOf<ReferenceBootstrapState>(BootstrapKind::loadingPreview));
    QPointer<ReferenceBootstrapController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    ReferenceBootstrapState next;
    try {
        QCoro::Task<ReferenceBootstrapPreviewModel> pending = datasource->previewBootstrap();
        next = stateOf<ReferenceBootstrapState>(BootstrapKind::previewReady);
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
    setState(stateOf<ReferenceBootstrapState>(BootstrapKind::running));
    QPointer<ReferenceBootstrapController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    ReferenceBootstrapState next;
    try {
        QCoro::Task<ReferenceBootstrapResultModel> pending = datasource->executeBootstrap();
        next = stateOf<ReferenceBootstrapState>(BootstrapKind::done);
        next.result = co_await pending;
    } catch (const std::exception&) {
        next = failedWith<ReferenceBootstrapState>(BootstrapKind::executeFailed);
    }
    if (self)
        setState(std::move(next));
}

ReferenceImportController::ReferenceImportController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource)
    : StateNotifier<ReferenceImportState>({})
    , m_datasource(std::move(datasource))
{
}

QCoro::Task<> ReferenceImportController::runAll(bool includeReferencePrices)
{
    ReferenceImportRequestModel request;
    request.scope = ReferenceImportScope::all;
    request.includeReferencePrices = includeReferencePrices;
    return run(std::move(request));
}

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
    ReferenceImportState next;
    try {
        QCoro::Task<ReferenceImportResultModel> pending = datasource->importCatalog(std::move(request));
        next = stateOf<ReferenceImportState>(ImportKind::done);
        next.result = co_await pending;
    } catch (const std::exception&) {
        next = failedWith<ReferenceImportState>(ImportKind::failed);
    }
    if (self)
        setState(std::move(next));
}

const StateNotifierProvider<ReferenceBootstrapController> referenceBootstrapControllerProvider(
    autoDispose, userScoped, [](Ref& ref) {
        return std::make_unique<ReferenceBootstrapController>(
            ref.read(referenceCatalogAdminDatasourceProvider));
    });

const StateNotifierProvider<ReferenceImportController> referenceImportControllerProvider(
    autoDispose, userScoped, [](Ref& ref) {
        return std::make_unique<ReferenceImportController>(ref.read(referenceCatalogAdminDatasourceProvider));
    });

} // namespace zantiro
