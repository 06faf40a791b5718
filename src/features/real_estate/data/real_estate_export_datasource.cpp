#include "features/real_estate/data/real_estate_export_datasource.h"

#include "core/network/dio_client.h"
#include "features/real_estate/data/real_estate_endpoints.h"

namespace zantiro {

namespace E = RealEstateEndpoints;

RealEstateExportDatasource::RealEstateExportDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QByteArray> RealEstateExportDatasource::downloadDashboardPdf()
{
    return _download(E::dashboardPartUrl(QStringLiteral("export.pdf")));
}

QCoro::Task<QByteArray> RealEstateExportDatasource::downloadDashboardCsv()
{
    return _download(E::dashboardPartUrl(QStringLiteral("export.csv")));
}

QCoro::Task<QByteArray> RealEstateExportDatasource::downloadScheduleCsv(qint64 projectId)
{
    return _download(E::projectPartUrl(projectId, QStringLiteral("schedule/export.csv")));
}

QCoro::Task<QByteArray> RealEstateExportDatasource::downloadUnitsCsv(std::optional<qint64> projectId,
    std::optional<QString> search, std::optional<QString> status, std::optional<QString> unitType)
{
    QueryParameters query;
    if (projectId)
        query.append({ QStringLiteral("projectId"), *projectId });
    for (const auto& [name, value] : { std::pair { QStringLiteral("unitType"), unitType },
             std::pair { QStringLiteral("status"), status }, std::pair { QStringLiteral("search"), search } })
        if (value && !value->isEmpty())
            query.append({ name, *value });
    return _download(E::unitsUrl() + QStringLiteral("/export.csv"), query);
}

QCoro::Task<QByteArray> RealEstateExportDatasource::_download(QString url, QueryParameters query)
{
    HttpOptions options;
    options.responseType = ResponseType::bytes;
    QCoro::Task<Response> request = m_client.dio().get(url, query, options);
    const Response answer = co_await request;
    co_return answer.data.bytes(); // an empty body: zero bytes
}

} // namespace zantiro
