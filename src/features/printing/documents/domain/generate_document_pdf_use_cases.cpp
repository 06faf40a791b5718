/*
 * Hands the id of a sale or a quotation to the repository, with one use case for each. call() does
 * not check the id and returns the repository's task as it is, so failures surface where the
 * caller awaits it.
 */
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"

#include <utility>

namespace zantiro {

// The repository must not be null: call() uses it without a check.
GenerateSalePdfUseCase::GenerateSalePdfUseCase(std::shared_ptr<PrintRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<QByteArray> GenerateSalePdfUseCase::call(qint64 saleId) const
{
    return m_repository->fetchSalePdf(saleId);
}

GenerateQuotationPdfUseCase::GenerateQuotationPdfUseCase(std::shared_ptr<PrintRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<QByteArray> GenerateQuotationPdfUseCase::call(qint64 quotationId) const
{
    return m_repository->fetchQuotationPdf(quotationId);
}

} // namespace zantiro
