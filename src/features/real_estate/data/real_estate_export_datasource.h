#pragma once

#include "core/network/request_options.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The files the server builds (CSV and PDF), as bytes. They go on the raw pipeline with the
// client's JSON Accept header kept: any 2xx succeeds and an empty body gives zero bytes; a failure
// is the pipeline's TransportError, not an ApiError. The pages save or open the file themselves.
class RealEstateExportDatasource {
public:
    explicit RealEstateExportDatasource(DioClient& client);

    QCoro::Task<QByteArray> downloadDashboardPdf();
    QCoro::Task<QByteArray> downloadDashboardCsv();
    QCoro::Task<QByteArray> downloadScheduleCsv(qint64 projectId);
    // "projectId" when set, then the texts when not empty, in this order.
    QCoro::Task<QByteArray> downloadUnitsCsv(std::optional<qint64> projectId, std::optional<QString> search,
        std::optional<QString> status, std::optional<QString> unitType);

private:
    QCoro::Task<QByteArray> _download(QString url, QueryParameters query = {});

    DioClient& m_client;
};

} // namespace zantiro
