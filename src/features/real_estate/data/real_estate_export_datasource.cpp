/*
 * Downloads the real-estate exports. The PDF is fetched into memory and goes through requirePdf
 * before it is returned, while the three CSV exports share _download, which has downloadToFile
 * write them to the target path.
 */
#include "features/real_estate/data/real_estate_export_datasource.h"

#include "core/network/api_error.h"
#include "core/network/dio_client.h"
#include "core/network/file_download.h"
#include "core/network/pdf_answer.h"
#include "features/real_estate/data/real_estate_endpoints.h"

namespace zantiro {

namespace E = RealEstateEndpoints;

RealEstateExportDatasource::RealEstateExportDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QByteArray> RealEstateExportDatasource::downloadDashboardPdf()
{
    HttpOptions options;
    // Caps the answer's size, since the whole document is held in memory.
    options.maxResponseBytes = kMaxPdfAnswerBytes;
    QCoro::Task<QByteArray> fetching = m_client.getBytes(E::dashboardPartUrl(QStringLiteral("export.pdf")),
        QStringLiteral("application/json, application/problem+json"), {}, std::move(options));
    QByteArray bytes;
    try {
        bytes = co_await fetching;
    } catch (const ApiError& error) {
        // getBytes refuses a 200 only for having no body: said as an empty document.
        if (error.status() != 200)
            throw;
    }
    // After a 200 without a body, bytes is still empty here, and requirePdf judges it like any
    // other answer.
    co_return requirePdf(std::move(bytes));
}

QCoro::Task<qint64> RealEstateExportDatasource::downloadDashboardCsv(QString target)
{
    return _download(std::move(target), E::dashboardPartUrl(QStringLiteral("export.csv")));
}

QCoro::Task<qint64> RealEstateExportDatasource::downloadScheduleCsv(QString target, qint64 projectId)
{
    return _download(std::move(target), E::projectPartUrl(projectId, QStringLiteral("schedule/export.csv")));
}

// Builds the query from the filters that are set. An empty text counts as no filter, but a project
// id is sent whenever present, even 0. With project 7, status "A" and an empty search, the query
// is projectId=7 and status=A.
QCoro::Task<qint64> RealEstateExportDatasource::downloadUnitsCsv(QString target,
    std::optional<qint64> projectId, std::optional<QString> search, std::optional<QString> status,
    std::optional<QString> unitType)
{
    QueryParameters query;
    if (projectId)
        query.append({ QStringLiteral("projectId"), *projectId });
    // The pairs must all have the same type for the braced list to be deduced; a filter of another
    // type needs its own step, like projectId.
    for (const auto& [name, value] : { std::pair { QStringLiteral("unitType"), unitType },
             std::pair { QStringLiteral("status"), status }, std::pair { QStringLiteral("search"), search } })
        if (value && !value->isEmpty())
            query.append({ name, *value });
    return _download(std::move(target), E::unitsUrl() + QStringLiteral("/export.csv"), query);
}

// The one place that sets how a CSV is requested, so a change here reaches all three exports. The
// query is optional for callers, and the dashboard and schedule exports leave it out.
QCoro::Task<qint64> RealEstateExportDatasource::_download(QString target, QString url, QueryParameters query)
{
    return downloadToFile(m_client,
        FileDownload { .path = std::move(url),
            .query = std::move(query),
            .accept = QStringLiteral("application/json, application/problem+json"),
            .kind = DownloadKind::text },
        std::move(target));
}

} // namespace zantiro
