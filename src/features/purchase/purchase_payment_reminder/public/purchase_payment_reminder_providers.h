#pragma once

#include "core/state/providers.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include <QList>

#include <memory>

namespace zantiro {

class PurchasePaymentReminderController;
class PurchasePaymentReminderRemoteDatasource;
class PurchasePaymentReminderRepository;
class PurchasePaymentReminderUseCase;

// Built once, on first read, over the app's HTTP client.
extern const Provider<std::shared_ptr<PurchasePaymentReminderRemoteDatasource>>
    purchasePaymentReminderRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<PurchasePaymentReminderRepository>>
    purchasePaymentReminderRepositoryProvider;
extern const Provider<std::shared_ptr<PurchasePaymentReminderUseCase>> purchasePaymentReminderUseCaseProvider;

// The schedule's holder, made on first read (it loads at once) and kept while the user is signed
// in, whether or not a view shows it.
extern const StateNotifierProvider<PurchasePaymentReminderController>
    purchasePaymentReminderControllerProvider;

// The cheques and bills of one receipt order (the first 50 by due date), asked once per id and
// kept while the user is signed in: later changes to them are not followed.
extern const FutureProviderFamily<QList<PurchasePaymentReminderLine>, qint64>
    checkTraiteLinesByReceiptOrderProvider;

} // namespace zantiro
