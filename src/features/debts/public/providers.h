#pragma once

#include "core/state/providers.h"
#include "features/debts/public/debt_status.h"

#include <QList>

#include <memory>
#include <optional>

namespace zantiro {

class ClientDebtPaymentController;
class DebtController;
class DebtPaymentsHistoryController;
class DebtRemoteDatasource;
class DebtRepository;
class DebtSummaryController;
class DebtUseCase;

// The debt service, for the application's life; read rather than watched.
extern const Provider<std::shared_ptr<DebtRemoteDatasource>> debtRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<DebtRepository>> debtRepositoryProvider;
extern const Provider<std::shared_ptr<DebtUseCase>> debtUseCaseProvider;

// The debts list's filters, kept for the run: the statuses (in the order chosen; empty lists every
// status), first OPEN and PARTIAL; the customer, first none.
extern const StateProvider<QList<DebtStatus>> debtFilterStatusesProvider;
extern const StateProvider<std::optional<qint64>> debtFilterCustomerIdProvider;
// Raised by one after each refresh or payment of the debts list, which then reloads its first page.
extern const StateProvider<int> debtReloadTriggerProvider;

// Both load once when first read and are kept for the run.
extern const StateNotifierProvider<DebtController> debtControllerProvider;
extern const StateNotifierProvider<DebtSummaryController> debtSummaryControllerProvider;
// The last client payment's result, kept for the run.
extern const StateNotifierProvider<ClientDebtPaymentController> clientDebtPaymentControllerProvider;
// One debt's payments, by debt id: loaded once when first read, then kept for the run.
extern const StateNotifierProviderFamily<DebtPaymentsHistoryController, qint64> debtPaymentsHistoryProvider;

} // namespace zantiro
