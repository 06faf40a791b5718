/*
 * Runs a barcode lookup as a coroutine and publishes each stage as the notifier's state. lookup()
 * goes to loading, waits for the datasource, then sets either the product or a kind of failure. A
 * generation counter shared with reset() decides whether the answer still counts.
 */
#include "features/reference_catalog/public/reference_lookup_controller.h"

#include "core/network/api_error.h"
#include "features/reference_catalog/data/reference_catalog_remote_datasource.h"
#include "features/reference_catalog/providers.h"

#include <QPointer>

namespace zantiro {

namespace {

using Kind = ReferenceLookupState::Kind;

// An error that is not an ApiError, or one without a status, leaves `status` empty; an empty
// optional equals neither 404 nor 400, so it ends as unavailable.
Kind failureKind(const std::exception& error)
{
    const auto* apiError = dynamic_cast<const ApiError*>(&error);
    const std::optional<int> status = apiError ? apiError->status() : std::nullopt;
    if (status == 404)
        return Kind::notFound;
    if (status == 400)
        return Kind::ineligible;
    return Kind::unavailable;
}

} // namespace

ReferenceLookupController::ReferenceLookupController(
    std::shared_ptr<ReferenceCatalogRemoteDatasource> datasource)
    : StateNotifier<ReferenceLookupState>({})
    , m_datasource(std::move(datasource))
{
}

QCoro::Task<> ReferenceLookupController::lookup(QString barcode)
{
    const QString trimmed = barcode.trimmed();
    if (trimmed.isEmpty()) {
        reset();
        co_return;
    }
    // Taken before the wait: if lookup A holds 1 and lookup B then makes the counter 2, A's answer
    // finds 1 != 2 and is dropped.
    const std::uint64_t generation = ++m_generation;
    setState({ Kind::loading, std::nullopt });
    // The controller may be destroyed during the wait; the guarded pointer then turns null, and
    // the local copy of the datasource keeps that object alive for the call.
    QPointer<ReferenceLookupController> self = this;
    const std::shared_ptr<ReferenceCatalogRemoteDatasource> datasource = m_datasource;
    ReferenceLookupState next;
    try {
        QCoro::Task<ReferenceProductModel> pending = datasource->lookupByBarcode(trimmed);
        ReferenceProductModel product = co_await pending;
        next = { Kind::found, std::move(product) };
    } catch (const std::exception& error) {
        next = { failureKind(error), std::nullopt };
    }
    // `self` is tested first because m_generation belongs to the controller and cannot be read
    // once it is gone.
    if (!self || generation != m_generation)
        co_return;
    setState(std::move(next));
}

void ReferenceLookupController::reset()
{
    // Outdates a pending lookup, which would otherwise overwrite the idle state with its answer.
    ++m_generation;
    setState({});
}

const StateNotifierProvider<ReferenceLookupController> referenceLookupControllerProvider(
    autoDispose, [](Ref& ref) {
        return std::make_unique<ReferenceLookupController>(ref.read(referenceCatalogDatasourceProvider));
    });

} // namespace zantiro
