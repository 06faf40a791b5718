/*
 * Wires the supplier schedule together as a chain of providers: the HTTP client feeds a remote
 * datasource, which feeds a repository, then a use case. Two consumers sit on that one use case:
 * the page's controller, and a family that reads the instruments of one receipt order by its id.
 * Both are user scoped, while the three layers below them are not.
 */
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_providers.h"

#include "core/network/dio_client_provider.h"
#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_remote_datasource.h"
#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_repository_impl.h"
#include "features/purchase/purchase_payment_reminder/domain/purchase_payment_reminder_use_case.h"
#include "features/purchase/purchase_payment_reminder/purchase_payment_reminder_controller.h"

namespace zantiro {

namespace {

// The size of the single page asked for a receipt order. With 60 matching lines, those past the
// first 50 are not fetched.
constexpr int kReceiptOrderLines = 50;

} // namespace

const Provider<std::shared_ptr<PurchasePaymentReminderRemoteDatasource>>
    purchasePaymentReminderRemoteDatasourceProvider([](Ref& ref) {
        // The datasource is given the client by dereferencing the provider's pointer, so it takes
        // no ownership here and the client must stay alive for as long as it is used.
        return std::make_shared<PurchasePaymentReminderRemoteDatasource>(*ref.read(dioClientProvider));
    });

const Provider<std::shared_ptr<PurchasePaymentReminderRepository>> purchasePaymentReminderRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<PurchasePaymentReminderRepository> {
        // The lambda names the interface as its return type, so the implementation's pointer
        // converts to it and readers of this provider see only the interface.
        return std::make_shared<PurchasePaymentReminderRepositoryImpl>(
            ref.read(purchasePaymentReminderRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<PurchasePaymentReminderUseCase>> purchasePaymentReminderUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<PurchasePaymentReminderUseCase>(
            ref.read(purchasePaymentReminderRepositoryProvider));
    });

const StateNotifierProvider<PurchasePaymentReminderController> purchasePaymentReminderControllerProvider(
    userScoped, [](Ref& ref) {
        // Building the controller already sends requests, since its constructor starts the first
        // load. The unconfirmed writes are the one dependency watched rather than read.
        return std::make_unique<PurchasePaymentReminderController>(
            ref.read(purchasePaymentReminderUseCaseProvider), ref.watch(unconfirmedWritesProvider));
    });

const FutureProviderFamily<QList<PurchasePaymentReminderLine>, qint64> checkTraiteLinesByReceiptOrderProvider(
    userScoped, [](Ref& ref, qint64 receiptOrderId) -> QCoro::Task<QList<PurchasePaymentReminderLine>> {
        // Held by the coroutine itself, so the use case outlives the wait for the answer.
        const std::shared_ptr<PurchasePaymentReminderUseCase> useCase
            = ref.read(purchasePaymentReminderUseCaseProvider);
        QCoro::Task<PaginatedResponse<PurchasePaymentReminderLine>> pending
            = useCase->search(0, kReceiptOrderLines, { .receiptOrderId = receiptOrderId });
        const PaginatedResponse<PurchasePaymentReminderLine> page = co_await pending;
        co_return page.content;
    });

} // namespace zantiro
