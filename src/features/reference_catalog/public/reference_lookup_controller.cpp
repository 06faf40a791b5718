#include "features/reference_catalog/public/reference_lookup_controller.h"

#include "core/network/api_error.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "features/reference_catalog/data/reference_catalog_endpoints.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

namespace zantiro {

namespace {

using Kind = ReferenceLookupState::Kind;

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

ReferenceLookupController::ReferenceLookupController(DioClient& client)
    : StateNotifier<ReferenceLookupState>({})
    , m_client(client)
{
}

QCoro::Task<> ReferenceLookupController::lookup(QString barcode)
{
    const QString trimmed = barcode.trimmed();
    if (trimmed.isEmpty()) {
        reset();
        co_return;
    }
    const std::uint64_t generation = ++m_generation;
    setState({ Kind::loading, std::nullopt });
    const QString path = ReferenceCatalogEndpoints::productsUrl() + QStringLiteral("/by-barcode/")
        + QString::fromLatin1(QUrl::toPercentEncoding(trimmed));
    QPointer<ReferenceLookupController> self = this;
    ReferenceLookupState next;
    try {
        QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(path);
        const QJsonObject answer = co_await pending;
        next = { Kind::found, ReferenceProductModel::fromJson(answer) };
    } catch (const std::exception& error) {
        next = { failureKind(error), std::nullopt };
    }
    if (!self || generation != m_generation)
        co_return;
    setState(std::move(next));
}

void ReferenceLookupController::reset()
{
    ++m_generation;
    setState({});
}

const StateNotifierProvider<ReferenceLookupController> referenceLookupControllerProvider(autoDispose,
    [](Ref& ref) { return std::make_unique<ReferenceLookupController>(*ref.read(dioClientProvider)); });

} // namespace zantiro
