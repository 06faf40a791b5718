#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/reference_catalog/data/reference_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace zantiro {

class DioClient;

// The bulk operations take the server longer than the client's own 10 s; the connection itself
// is still given 10 s.
struct ReferenceAdminTimeouts {
    std::chrono::milliseconds import { 120'000 };
    std::chrono::milliseconds bootstrap { 45'000 };
    std::chrono::milliseconds connect { 10'000 };
};

// The root user's side of the catalogue: review, categories, prices, bootstrap and import. The
// company concerned is the signed-in tenant, sent by the client's headers only. Every search and
// category call names the food sector. Failures are ApiError (204 included for POST and PUT), or
// JsonTypeError for a body of another shape.
class ReferenceCatalogAdminRemoteDatasource {
public:
    explicit ReferenceCatalogAdminRemoteDatasource(DioClient& client, ReferenceAdminTimeouts timeouts = {});

    // No status: every status. The name is sent only when not empty, as given.
    QCoro::Task<PaginatedResponse<ReferenceProductAdminModel>> searchProducts(
        int page, int size, std::optional<ReferenceStatus> status, std::optional<QString> name = {});
    QCoro::Task<ReferenceProductAdminDetailModel> getDetail(qint64 id);
    QCoro::Task<ReferenceProductAdminDetailModel> approve(qint64 id, IdempotencyKey key);
    QCoro::Task<ReferenceProductAdminDetailModel> reject(
        qint64 id, ReferenceProductRejectRequestModel request, IdempotencyKey key);
    QCoro::Task<ReferenceProductAdminDetailModel> correct(
        qint64 id, ReferenceProductCorrectionRequestModel request);
    QCoro::Task<QList<ReferenceCategoryAdminModel>> listCategories();
    QCoro::Task<ReferenceCategoryAdminModel> createCategory(
        ReferenceCategoryCreateRequestModel request, IdempotencyKey key);
    // The first 100 prices, never more.
    QCoro::Task<PaginatedResponse<ReferenceProductPriceModel>> listPrices(qint64 id);
    QCoro::Task<ReferenceProductPriceModel> addPrice(
        qint64 id, ReferenceProductPriceCreateRequestModel request, IdempotencyKey key);
    QCoro::Task<ReferenceImportResultModel> importCatalog(
        ReferenceImportRequestModel request, IdempotencyKey key);
    QCoro::Task<ReferenceBootstrapPreviewModel> previewBootstrap();
    QCoro::Task<ReferenceBootstrapResultModel> executeBootstrap(IdempotencyKey key);

private:
    DioClient& m_client;
    ReferenceAdminTimeouts m_timeouts;
};

} // namespace zantiro
