#pragma once

#include <QByteArray>
#include <QCoroTask>

namespace zantiro {

// The PDFs the server lays out for sales documents and quotations.
class PrintRepository {
public:
    virtual ~PrintRepository() = default;

    virtual QCoro::Task<QByteArray> fetchSalePdf(qint64 saleId) = 0;
    virtual QCoro::Task<QByteArray> fetchQuotationPdf(qint64 quotationId) = 0;
};

} // namespace zantiro
