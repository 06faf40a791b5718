/*
 * Two use cases that take a sale id or a quotation id and give a PDF's bytes through a coroutine,
 * each sharing ownership of the print repository it is built on.
 */
#pragma once

#include "features/printing/documents/public/print_repository.h"

#include <memory>

namespace zantiro {

class GenerateSalePdfUseCase {
public:
    explicit GenerateSalePdfUseCase(std::shared_ptr<PrintRepository> repository);
    QCoro::Task<QByteArray> call(qint64 saleId) const;

private:
    std::shared_ptr<PrintRepository> m_repository;
};

class GenerateQuotationPdfUseCase {
public:
    explicit GenerateQuotationPdfUseCase(std::shared_ptr<PrintRepository> repository);
    QCoro::Task<QByteArray> call(qint64 quotationId) const;

private:
    std::shared_ptr<PrintRepository> m_repository;
};

} // namespace zantiro
