/*
 * Wires the PDF chain from the HTTP client through the data source and the repository to the two
 * use cases. Each provider builds its object from the one it watches, so replacing one link
 * changes what the later ones are built on.
 */
#include "features/printing/documents/public/document_pdf_providers.h"

#include "core/network/dio_client_provider.h"
#include "features/printing/documents/data/print_remote_data_source.h"
#include "features/printing/documents/data/print_repository_impl.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"

namespace zantiro {

// The client is passed on by reference, so the data source does not keep it alive.
const Provider<std::shared_ptr<PrintRemoteDataSource>> printRemoteDataSourceProvider(
    [](Ref& ref) { return std::make_shared<PrintRemoteDataSource>(*ref.watch(dioClientProvider)); });

// The stated return type turns the new object into a pointer to the interface, so the use cases do
// not depend on PrintRepositoryImpl.
const Provider<std::shared_ptr<PrintRepository>> printRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<PrintRepository> {
        return std::make_shared<PrintRepositoryImpl>(ref.watch(printRemoteDataSourceProvider));
    });

const Provider<std::shared_ptr<GenerateSalePdfUseCase>> generateSalePdfUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GenerateSalePdfUseCase>(ref.watch(printRepositoryProvider)); });

const Provider<std::shared_ptr<GenerateQuotationPdfUseCase>> generateQuotationPdfUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GenerateQuotationPdfUseCase>(ref.watch(printRepositoryProvider));
    });

} // namespace zantiro
