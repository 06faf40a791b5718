/*
 * Puts the PrintRepository interface in front of a shared remote data source, to which both
 * fetches go.
 */
#pragma once

#include "features/printing/documents/public/print_repository.h"

#include <memory>

namespace zantiro {

// A declaration is enough for a shared_ptr member, so includers do not depend on the data source's
// header.
class PrintRemoteDataSource;

class PrintRepositoryImpl : public PrintRepository {
public:
    explicit PrintRepositoryImpl(std::shared_ptr<PrintRemoteDataSource> dataSource);

    QCoro::Task<QByteArray> fetchSalePdf(qint64 saleId) override;
    QCoro::Task<QByteArray> fetchQuotationPdf(qint64 quotationId) override;

private:
    // Shared ownership keeps the data source alive as long as the repository.
    std::shared_ptr<PrintRemoteDataSource> m_dataSource;
};

} // namespace zantiro
