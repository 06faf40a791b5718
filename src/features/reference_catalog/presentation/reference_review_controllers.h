#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/write_once.h"
#include "core/state/async_value.h"
#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/reference_catalog/data/reference_models.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class ReferenceCatalogAdminRemoteDatasource;

// One product under review. A refresh never fails (its failure is the error state); an action
// raises its failure and leaves the state as it was, and its answer becomes the state.
class ReferenceProductDetailController final
    : public StateNotifier<AsyncValue<ReferenceProductAdminDetailModel>> {
public:
    using State = AsyncValue<ReferenceProductAdminDetailModel>;

    ReferenceProductDetailController(std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource,
        qint64 id, UnconfirmedWrites writes = {});

    qint64 id() const { return m_id; }

    QCoro::Task<> refresh();
    // A decision is one intent until the server answers it, the product's one in the user's
    // unconfirmed writes (a sheet closed and opened again retries under its key): a lost answer is
    // settled by the product's status, and its failure raised once the product was read again.
    QCoro::Task<> approve();
    QCoro::Task<> reject(RejectionReason reason, std::optional<QString> comment);
    // The rejection whose outcome is unknown, as it was sent; none for an approval or none left.
    std::optional<ReferenceProductRejectRequestModel> unconfirmedRejection() const;
    // A whole-state write: a lost answer is settled by the product read again (holding what was
    // sent is saved). None for `category`: the product keeps its own.
    QCoro::Task<> correct(QString name, std::optional<QString> brandName,
        std::optional<ReferenceCategoryAdminModel> category, std::optional<QString> country);

private:
    QCoro::Task<> take(QCoro::Task<ReferenceProductAdminDetailModel> action);
    QCoro::Task<> decide(ReferenceStatus status, std::optional<ReferenceProductRejectRequestModel> rejection);

    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> m_datasource;
    qint64 m_id;
    LatestAnswer m_reads;
    UnconfirmedWrites m_writes;
};

// The FOOD categories of the catalogue.
class ReferenceCategoryController final
    : public StateNotifier<AsyncValue<QList<ReferenceCategoryAdminModel>>> {
public:
    using State = AsyncValue<QList<ReferenceCategoryAdminModel>>;

    explicit ReferenceCategoryController(std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource);

    QCoro::Task<> refresh();
    // One press of "Créer" under the intent's key, then the list read again once the server holds
    // it; a lost answer is settled by the categories (a code is unique). The category is the
    // result's record when it is saved, or found made by the first attempt after a refusal as done;
    // with `earlier`, the one an earlier press left unconfirmed, settled in place of this one.
    QCoro::Task<WriteResult<ReferenceCategoryAdminModel>> create(
        WriteIntent intent, QString code, QString name);

private:
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> m_datasource;
    LatestAnswer m_reads;
};

// The first 100 reference prices of one product.
class ReferencePriceController final : public StateNotifier<AsyncValue<QList<ReferenceProductPriceModel>>> {
public:
    using State = AsyncValue<QList<ReferenceProductPriceModel>>;

    ReferencePriceController(std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource,
        qint64 productId, UnconfirmedWrites writes = {});

    QCoro::Task<> refresh();
    // Posts the price as one press of "Ajouter", then reads the list again (whose failure is the
    // state's, not this call's). A lost answer is settled by the product's prices: one as sent that
    // the list did not hold before is the price added. Unsettled, the intent and its price stay
    // in the user's unconfirmed writes, under the product, so that a dialog opened again shows
    // that price and sends it again under its key; another price asked meanwhile first settles
    // that one (`earlier`).
    QCoro::Task<WriteResult<ReferenceProductPriceModel>> addPrice(
        ReferenceProductPriceCreateRequestModel request);
    // The price whose outcome is unknown, as it was sent.
    std::optional<ReferenceProductPriceCreateRequestModel> unconfirmed() const;

private:
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> m_datasource;
    qint64 m_productId;
    LatestAnswer m_reads;
    UnconfirmedWrites m_writes;
};

// Each loads at once when made, lives while a view watches it and ends with the user's session.
extern const StateNotifierProviderFamily<ReferenceProductDetailController, qint64>
    referenceProductDetailControllerProvider;
extern const StateNotifierProvider<ReferenceCategoryController> referenceCategoryControllerProvider;
extern const StateNotifierProviderFamily<ReferencePriceController, qint64> referencePriceControllerProvider;

} // namespace zantiro
