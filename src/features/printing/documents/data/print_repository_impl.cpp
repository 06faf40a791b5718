/*
 * Forwards both PDF requests to the data source. Nothing is awaited here: the caller gets the data
 * source's own task, with its result or its error.
 */
#include "features/printing/documents/data/print_repository_impl.h"

#include "features/printing/documents/data/print_remote_data_source.h"

#include <utility>

namespace zantiro {

// The pointer must not be null, as both fetches use it without a check.
PrintRepositoryImpl::PrintRepositoryImpl(std::shared_ptr<PrintRemoteDataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
}

QCoro::Task<QByteArray> PrintRepositoryImpl::fetchSalePdf(qint64 saleId)
{
    return m_dataSource->fetchSalePdf(saleId);
}

QCoro::Task<QByteArray> PrintRepositoryImpl::fetchQuotationPdf(qint64 quotationId)
{
    return m_dataSource->fetchQuotationPdf(quotationId);
}

} // namespace zantiro
