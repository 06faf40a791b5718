#pragma once

#include "core/network/request_options.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The files the server builds (CSV and PDF). A CSV goes straight into the file the user chose
// (downloadToFile: bounded, never an HTML page, the file whole or left as it was; any 2xx is a
// success); the PDF, to be printed, comes as bytes, bounded and checked to be a PDF. Every failure
// is an ApiError in words. The client's JSON Accept header is kept.
class RealEstateExportDatasource {
public:
    explicit RealEstateExportDatasource(DioClient& client);

    QCoro::Task<QByteArray> downloadDashboardPdf();
    // Each returns the bytes written at target.
    QCoro::Task<qint64> downloadDashboardCsv(QString target);
    QCoro::Task<qint64> downloadScheduleCsv(QString target, qint64 projectId);
    // "projectId" when set, then the texts when not empty, in this order.
    QCoro::Task<qint64> downloadUnitsCsv(QString target, std::optional<qint64> projectId,
        std::optional<QString> search, std::optional<QString> status, std::optional<QString> unitType);

private:
    QCoro::Task<qint64> _download(QString target, QString url, QueryParameters query = {});

    DioClient& m_client;
};

} // namespace zantiro
