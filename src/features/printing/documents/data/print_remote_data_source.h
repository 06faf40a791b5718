#pragma once

#include <QByteArray>
#include <QCoroTask>

namespace zantiro {

class DioClient;

// The server-made PDFs of sales documents and quotations; one request per call, every failure an
// ApiError (an empty answer included).
class PrintRemoteDataSource {
public:
    explicit PrintRemoteDataSource(DioClient& client);

    QCoro::Task<QByteArray> fetchSalePdf(qint64 saleId);
    QCoro::Task<QByteArray> fetchQuotationPdf(qint64 quotationId);

private:
    DioClient& m_client;
};

} // namespace zantiro
