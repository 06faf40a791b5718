#include "features/reference_catalog/presentation/reference_review_controllers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/write_once.h"
#include "core/state/latest_read.h"
#include "features/reference_catalog/data/reference_catalog_admin_remote_datasource.h"
#include "features/reference_catalog/providers.h"

#include <QPointer>
#include <QSet>

#include <cmath>

namespace zantiro {

ReferenceProductDetailController::ReferenceProductDetailController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 id)
    : StateNotifier<State>(State::loading())
    , m_datasource(std::move(datasource))
    , m_id(id)
{
}

QCoro::Task<> ReferenceProductDetailController::refresh()
{
    setState(State::loading());
    return readLatest<ReferenceProductAdminDetailModel>(m_reads.take(), this, m_datasource->getDetail(m_id),
        [this](State state) { setState(std::move(state)); });
}

// The action's answer is the product as the server now holds it: a read started before it is stale.
QCoro::Task<> ReferenceProductDetailController::take(QCoro::Task<ReferenceProductAdminDetailModel> action)
{
    QPointer<ReferenceProductDetailController> self = this;
    ReferenceProductAdminDetailModel answer = co_await action;
    if (!self)
        co_return;
    m_reads.cancel();
    setState(State::data(std::move(answer)));
}

QCoro::Task<> ReferenceProductDetailController::approve() { return take(m_datasource->approve(m_id)); }

QCoro::Task<> ReferenceProductDetailController::reject(RejectionReason reason, std::optional<QString> comment)
{
    return take(m_datasource->reject(m_id, { reason, std::move(comment) }));
}

QCoro::Task<> ReferenceProductDetailController::correct(QString name, std::optional<QString> brandName,
    std::optional<qint64> referenceCategoryId, std::optional<QString> country)
{
    return take(m_datasource->correct(
        m_id, { std::move(name), std::move(brandName), referenceCategoryId, std::move(country) }));
}

ReferenceCategoryController::ReferenceCategoryController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource)
    : StateNotifier<State>(State::loading())
    , m_datasource(std::move(datasource))
{
}

QCoro::Task<> ReferenceCategoryController::refresh()
{
    setState(State::loading());
    return readLatest<QList<ReferenceCategoryAdminModel>>(m_reads.take(), this,
        m_datasource->listCategories(), [this](State state) { setState(std::move(state)); });
}

QCoro::Task<ReferenceCategoryAdminModel> ReferenceCategoryController::create(QString code, QString name)
{
    QPointer<ReferenceCategoryController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    QCoro::Task<ReferenceCategoryAdminModel> creating
        = datasource->createCategory({ std::move(code), std::move(name) });
    ReferenceCategoryAdminModel created = co_await creating;
    if (self) {
        QCoro::Task<> reading = refresh();
        co_await reading;
    }
    co_return created;
}

ReferencePriceController::ReferencePriceController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 productId)
    : StateNotifier<State>(State::loading())
    , m_datasource(std::move(datasource))
    , m_productId(productId)
{
}

QCoro::Task<> ReferencePriceController::refresh()
{
    setState(State::loading());
    QPointer<ReferencePriceController> self = this;
    const LatestAnswer::Ticket ticket = m_reads.take();
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    std::exception_ptr failure;
    try {
        QCoro::Task<PaginatedResponse<ReferenceProductPriceModel>> reading
            = datasource->listPrices(m_productId);
        PaginatedResponse<ReferenceProductPriceModel> page = co_await reading;
        if (self && ticket.isLatest())
            setState(State::data(std::move(page.content)));
        co_return;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (self && ticket.isLatest())
        setState(State::failure(failure));
}

namespace {

bool samePrice(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-6);
}

// A price the product lists now, as sent, that it did not list before.
QCoro::Task<std::optional<ReferenceProductPriceModel>> addedPrice(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 productId,
    ReferenceProductPriceCreateRequestModel sent, std::optional<QSet<qint64>> before)
{
    if (!before)
        co_return std::nullopt;
    QCoro::Task<PaginatedResponse<ReferenceProductPriceModel>> reading = datasource->listPrices(productId);
    const PaginatedResponse<ReferenceProductPriceModel> page = co_await reading;
    for (const ReferenceProductPriceModel& price : page.content)
        if (!before->contains(price.id) && samePrice(price.purchasePrice, sent.purchasePrice)
            && samePrice(price.salePrice, sent.salePrice) && price.priceBasis == sent.priceBasis
            && price.currency == sent.currency
            && price.country.value_or(QString()) == sent.country.value_or(QString()))
            co_return price;
    co_return std::nullopt;
}

} // namespace

QCoro::Task<> ReferencePriceController::addPrice(WriteIntent intent, std::optional<QString> country,
    QString currency, QDate effectiveFrom, PriceBasis priceBasis, std::optional<double> purchasePrice,
    std::optional<double> salePrice)
{
    QPointer<ReferencePriceController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    ReferenceProductPriceCreateRequestModel request;
    request.purchasePrice = purchasePrice;
    request.salePrice = salePrice;
    request.priceBasis = priceBasis;
    request.currency = std::move(currency);
    request.country = std::move(country);
    request.effectiveFrom = effectiveFrom;
    // The prices held before: those of the first attempt's list, which the read-back leaves out.
    std::optional<QSet<qint64>> before;
    if (state().hasValue()) {
        before.emplace();
        for (const ReferenceProductPriceModel& price : *state().value())
            before->insert(price.id);
    }
    const qint64 productId = m_productId;
    QCoro::Task<WriteResult<ReferenceProductPriceModel>> adding = writeOnce(
        intent,
        [datasource, productId, request](
            IdempotencyKey key) { return datasource->addPrice(productId, request, std::move(key)); },
        [datasource, productId, request, before] {
            return addedPrice(datasource, productId, request, before);
        });
    const WriteResult<ReferenceProductPriceModel> result = co_await adding;
    if (!self)
        co_return;
    if (result.status != WriteStatus::refused) {
        QCoro::Task<> reading = refresh();
        co_await reading;
    }
    if (!result.isSaved())
        std::rethrow_exception(result.failure);
}

const StateNotifierProviderFamily<ReferenceProductDetailController, qint64>
    referenceProductDetailControllerProvider(autoDispose, userScoped, [](Ref& ref, const qint64& id) {
        auto controller = std::make_unique<ReferenceProductDetailController>(
            ref.read(referenceCatalogAdminDatasourceProvider), id);
        fireAndForget(controller->refresh());
        return controller;
    });

const StateNotifierProvider<ReferenceCategoryController> referenceCategoryControllerProvider(
    autoDispose, userScoped, [](Ref& ref) {
        auto controller = std::make_unique<ReferenceCategoryController>(
            ref.read(referenceCatalogAdminDatasourceProvider));
        fireAndForget(controller->refresh());
        return controller;
    });

const StateNotifierProviderFamily<ReferencePriceController, qint64> referencePriceControllerProvider(
    autoDispose, userScoped, [](Ref& ref, const qint64& productId) {
        auto controller = std::make_unique<ReferencePriceController>(
            ref.read(referenceCatalogAdminDatasourceProvider), productId);
        fireAndForget(controller->refresh());
        return controller;
    });

} // namespace zantiro
