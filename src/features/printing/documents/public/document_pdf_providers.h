#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class GenerateQuotationPdfUseCase;
class GenerateSalePdfUseCase;
class PrintRemoteDataSource;
class PrintRepository;

// Made once on first read, for the life of the provider scope.
extern const Provider<std::shared_ptr<PrintRemoteDataSource>> printRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<PrintRepository>> printRepositoryProvider;
extern const Provider<std::shared_ptr<GenerateSalePdfUseCase>> generateSalePdfUseCaseProvider;
extern const Provider<std::shared_ptr<GenerateQuotationPdfUseCase>> generateQuotationPdfUseCaseProvider;

} // namespace zantiro
