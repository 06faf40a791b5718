/*
 * Fetches the PDF of a sale or a quotation by giving fetchPdf() the client and the path built from
 * the id. Both methods return its task as it is, so bytes and errors reach the awaiting caller
 * unchanged.
 */
#include "features/printing/documents/data/print_remote_data_source.h"

#include "core/network/pdf_answer.h"
#include "features/printing/documents/data/print_endpoints.h"

namespace zantiro {

// Only a reference is kept, so the client must outlive this object and its running requests.
PrintRemoteDataSource::PrintRemoteDataSource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QByteArray> PrintRemoteDataSource::fetchSalePdf(qint64 saleId)
{
    return fetchPdf(m_client, PrintEndpoints::salePdfUrl(saleId));
}

QCoro::Task<QByteArray> PrintRemoteDataSource::fetchQuotationPdf(qint64 quotationId)
{
    return fetchPdf(m_client, PrintEndpoints::quotationPdfUrl(quotationId));
}

} // namespace zantiro
