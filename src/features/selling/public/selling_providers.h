#pragma once

#include "core/state/providers.h"
#include "features/selling/public/sale.h"

#include <memory>
#include <optional>

namespace zantiro {

class CancelVenteUseCase;
class CorrectValidatedSaleUseCase;
class GetInvoicePdfUseCase;
class GetVentesUseCase;
class IssueInvoiceUseCase;
class ValidateVenteUseCase;
class VenteController;
class VenteRepository;

// All alive for the application's life.
extern const Provider<std::shared_ptr<VenteRepository>> venteRepositoryProvider;
extern const Provider<std::shared_ptr<GetVentesUseCase>> getVentesUseCaseProvider;
extern const Provider<std::shared_ptr<ValidateVenteUseCase>> validateVenteUseCaseProvider;
extern const Provider<std::shared_ptr<CancelVenteUseCase>> cancelVenteUseCaseProvider;
extern const Provider<std::shared_ptr<IssueInvoiceUseCase>> issueInvoiceUseCaseProvider;
extern const Provider<std::shared_ptr<CorrectValidatedSaleUseCase>> correctValidatedSaleUseCaseProvider;
extern const Provider<std::shared_ptr<GetInvoicePdfUseCase>> getInvoicePdfUseCaseProvider;
// Created on first read, with one load of its first page.
extern const StateNotifierProvider<VenteController> venteControllerProvider;
// The sales list's payment filter (none: every document) and its reload counter.
extern const StateProvider<std::optional<PaymentStatus>> ventePaymentFilterProvider;
extern const StateProvider<int> venteReloadTriggerProvider;

} // namespace zantiro
