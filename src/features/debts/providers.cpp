/*
 * Wires the debts feature together: datasource, repository and use case, then the filter state and
 * the controllers built on them. The services watch the one beneath them, while the controllers
 * read the use case once, when they are created. Of the state providers, only the reload counter
 * is declared without userScoped.
 */
#include "features/debts/public/providers.h"

#include "core/network/dio_client_provider.h"
#include "features/debts/controllers/client_debt_payment_controller.h"
#include "features/debts/controllers/debt_controller.h"
#include "features/debts/controllers/debt_payments_history_controller.h"
#include "features/debts/controllers/debt_summary_controller.h"
#include "features/debts/data/debt_remote_datasource.h"
#include "features/debts/data/debt_repository_impl.h"
#include "features/debts/public/debt_use_case.h"

namespace zantiro {

const Provider<std::shared_ptr<DebtRemoteDatasource>> debtRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<DebtRemoteDatasource>(*ref.watch(dioClientProvider)); });

// Exposed as the interface, so that users of this provider do not depend on DebtRepositoryImpl.
const Provider<std::shared_ptr<DebtRepository>> debtRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<DebtRepository> {
        return std::make_shared<DebtRepositoryImpl>(ref.watch(debtRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<DebtUseCase>> debtUseCaseProvider(
    [](Ref& ref) { return std::make_shared<DebtUseCase>(ref.watch(debtRepositoryProvider)); });

// Starting from an empty list would also bring in PAID and CANCELED debts, because empty asks for
// every status.
const StateProvider<QList<DebtStatus>> debtFilterStatusesProvider(userScoped, [](Ref&) {
    return QList<DebtStatus> { DebtStatus::OPEN, DebtStatus::PARTIAL };
});

const StateProvider<std::optional<qint64>> debtFilterCustomerIdProvider(
    userScoped, [](Ref&) { return std::optional<qint64>(); });

// A counter and not a flag: 0, 1, 2 makes two requests in a row two separate changes.
const StateProvider<int> debtReloadTriggerProvider([](Ref&) { return 0; });

const StateNotifierProvider<DebtController> debtControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<DebtController>(ref.container(), ref.read(debtUseCaseProvider));
    controller->loadPage(); // runs on by itself; the controller drops the answer if it is gone
    return controller;
});

const StateNotifierProvider<DebtSummaryController> debtSummaryControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<DebtSummaryController>(ref.read(debtUseCaseProvider));
    // The factory is not a coroutine and cannot await the load, so the controller is handed out at
    // once and the totals follow.
    controller->load();
    return controller;
});

// Nothing is loaded here: this controller has no result until a payment is made.
const StateNotifierProvider<ClientDebtPaymentController> clientDebtPaymentControllerProvider(userScoped,
    [](Ref& ref) { return std::make_unique<ClientDebtPaymentController>(ref.read(debtUseCaseProvider)); });

// The debt id is the family's key, so debts 7 and 9 get a controller and a history of their own.
const StateNotifierProviderFamily<DebtPaymentsHistoryController, qint64> debtPaymentsHistoryProvider(
    userScoped, [](Ref& ref, const qint64& debtId) {
        auto controller
            = std::make_unique<DebtPaymentsHistoryController>(debtId, ref.read(debtUseCaseProvider));
        controller->load();
        return controller;
    });

} // namespace zantiro
