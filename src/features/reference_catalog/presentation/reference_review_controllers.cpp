/*
 * Keeps the state of a reference product, the category list and a product's prices, and sends
 * their writes to the server. Reads are ticketed so that a superseded answer does not replace a
 * newer one. Decisions and new prices are recorded in UnconfirmedWrites under a per-product
 * target, sent through writeOnce with a read-back that looks for their effect, and forgotten once
 * their intent is settled. Coroutines work on local copies and a QPointer, because the controller
 * can be destroyed while they are suspended. The providers at the end build each controller and
 * start its first read.
 */
#include "features/reference_catalog/presentation/reference_review_controllers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/set_once.h"
#include "core/network/write_once.h"
#include "core/state/latest_read.h"
#include "features/reference_catalog/data/reference_catalog_admin_remote_datasource.h"
#include "features/reference_catalog/providers.h"

#include <QPointer>
#include <QSet>

#include <cmath>

namespace zantiro {

namespace {

// Approval and rejection share this key, so a product has one decision entry at a time: id 42
// gives "reference/products/42/decision".
QString decisionTarget(qint64 id) { return QStringLiteral("reference/products/%1/decision").arg(id); }
// One key per product, not per price: a second price added while the first is unconfirmed meets
// the same entry.
QString priceTarget(qint64 productId)
{
    return QStringLiteral("reference/products/%1/prices/new").arg(productId);
}

} // namespace

ReferenceProductDetailController::ReferenceProductDetailController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 id, UnconfirmedWrites writes)
    : StateNotifier<State>(State::loading())
    , m_datasource(std::move(datasource))
    , m_id(id)
    , m_writes(std::move(writes))
{
}

QCoro::Task<> ReferenceProductDetailController::refresh()
{
    // This is a plain function returning a task, so the state turns to loading and the request is
    // made during the call, before the caller awaits anything.
    setState(State::loading());
    return readLatest<ReferenceProductAdminDetailModel>(m_reads.take(), this, m_datasource->getDetail(m_id),
        [this](State state) { setState(std::move(state)); });
}

// The action's answer is the product as the server now holds it: a read started before it is stale.
QCoro::Task<> ReferenceProductDetailController::take(QCoro::Task<ReferenceProductAdminDetailModel> action)
{
    // The controller can go away during the await, so it is checked before any member is touched.
    // If the action throws, the exception reaches the caller and the state stays as it was.
    QPointer<ReferenceProductDetailController> self = this;
    ReferenceProductAdminDetailModel answer = co_await action;
    if (!self)
        co_return;
    // Cancelled before the answer is published, so that a read still under way cannot put the
    // older product back.
    m_reads.cancel();
    setState(State::data(std::move(answer)));
}

namespace {

// The product read again holds the decision sent: its status, and a rejection's reason and comment.
QCoro::Task<std::optional<ReferenceProductAdminDetailModel>> decidedAs(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 id, ReferenceStatus status,
    std::optional<ReferenceProductRejectRequestModel> rejection)
{
    QCoro::Task<ReferenceProductAdminDetailModel> reading = datasource->getDetail(id);
    ReferenceProductAdminDetailModel product = co_await reading;
    // A missing comment and a blank one compare equal: nullopt and "  " both become "".
    const auto comment
        = [](const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); };
    // An approval carries no rejection, so its status alone decides.
    const bool asSent = !rejection
        || (product.rejectionReason == rejection->rejectionReason
            && comment(product.rejectionComment) == comment(rejection->rejectionComment));
    if (product.status == status && asSent)
        co_return product;
    co_return std::nullopt;
}

} // namespace

QCoro::Task<> ReferenceProductDetailController::decide(
    ReferenceStatus status, std::optional<ReferenceProductRejectRequestModel> rejection)
{
    QPointer<ReferenceProductDetailController> self = this;
    // The lambdas below capture these copies and not the controller, so sending and reading back
    // still work after it is destroyed.
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    const qint64 id = m_id;
    // One decision per product: another one asked while the first is unknown settles that one.
    UnconfirmedWrites writes = m_writes;
    const WriteIntent intent = writes.take(decisionTarget(id));
    // Recorded before sending, so unconfirmedRejection() can return the reason and comment if the
    // answer is lost. An approval is kept as an empty optional.
    writes.keep(decisionTarget(id), rejection);
    QCoro::Task<WriteResult<ReferenceProductAdminDetailModel>> deciding = writeOnce(
        intent,
        [datasource, id, rejection](IdempotencyKey key) {
            // The presence of a rejection picks the call; both take the key that writeOnce
            // supplies.
            if (rejection)
                return datasource->reject(id, *rejection, std::move(key));
            return datasource->approve(id, std::move(key));
        },
        [datasource, id, status, rejection] { return decidedAs(datasource, id, status, rejection); });
    WriteResult<ReferenceProductAdminDetailModel> result = co_await deciding;
    // Done through the local handle and before the controller check, so a settled decision is
    // forgotten even when the page has closed meanwhile.
    if (!intent.isPending())
        writes.forget(decisionTarget(id));
    // With the controller gone the task ends quietly: no state is set and a failure is not
    // rethrown.
    if (!self)
        co_return;
    // A rejection whose reason changed after its answer was lost: the first one was sent again and
    // is the product's decision, shown as the server holds it (a decided product takes no other).
    if ((result.isSaved() || result.found || result.earlierIsSaved()) && result.record) {
        // Reads begun before the decision would show the product undecided, so they are dropped
        // before the record is published.
        m_reads.cancel();
        setState(State::data(std::move(*result.record)));
        co_return;
    }
    // Whatever the end, the sheet shows the product as the server holds it.
    if (result.status != WriteStatus::refused) {
        // A refusal skips this reread and leaves the displayed product in place. For the other
        // outcomes the reread ends before the failure is thrown, so the caller handles the error
        // with the state already renewed.
        QCoro::Task<> reading = refresh();
        co_await reading;
    }
    std::rethrow_exception(result.failure);
}

std::optional<ReferenceProductRejectRequestModel>
ReferenceProductDetailController::unconfirmedRejection() const
{
    // Two optionals are flattened here: the outer is empty when nothing is kept, the inner when
    // the kept decision is an approval. Both give nullopt, so a value always means an unconfirmed
    // rejection.
    return m_writes.first<std::optional<ReferenceProductRejectRequestModel>>(decisionTarget(m_id))
        .value_or(std::nullopt);
}

QCoro::Task<> ReferenceProductDetailController::approve()
{
    // The absent rejection is what makes decide() send an approval.
    return decide(ReferenceStatus::approved, std::nullopt);
}

QCoro::Task<> ReferenceProductDetailController::reject(RejectionReason reason, std::optional<QString> comment)
{
    return decide(
        ReferenceStatus::rejected, ReferenceProductRejectRequestModel { reason, std::move(comment) });
}

namespace {

// The product read again holds the correction: its name, brand and country as sent, and the
// category asked for (none asked keeps its own).
QCoro::Task<std::optional<ReferenceProductAdminDetailModel>> correctedAs(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 id,
    ReferenceProductCorrectionRequestModel sent, std::optional<QString> categoryCode)
{
    QCoro::Task<ReferenceProductAdminDetailModel> reading = datasource->getDetail(id);
    ReferenceProductAdminDetailModel product = co_await reading;
    // Absent and blank texts count as equal, so a brand sent as nullopt matches one read back as
    // "". Letter case still matters.
    const auto same = [](const std::optional<QString>& a, const std::optional<QString>& b) {
        return a.value_or(QString()).trimmed() == b.value_or(QString()).trimmed();
    };
    // The request names the category by id, while this check compares its code; a product read
    // back without a category fails when one was asked for.
    const bool holds = product.name.trimmed() == sent.name.trimmed()
        && same(product.brandName, sent.brandName) && same(product.country, sent.country)
        && (!categoryCode || (product.category && product.category->code == *categoryCode));
    if (holds)
        co_return product;
    co_return std::nullopt;
}

} // namespace

// A whole-state write: a lost answer is settled by the product read again.
QCoro::Task<> ReferenceProductDetailController::correct(QString name, std::optional<QString> brandName,
    std::optional<ReferenceCategoryAdminModel> category, std::optional<QString> country)
{
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    const qint64 id = m_id;
    // The request is built once and copied into both lambdas, so the read-back compares with
    // exactly what was sent.
    const ReferenceProductCorrectionRequestModel sent { std::move(name), std::move(brandName),
        category ? std::optional<qint64>(category->id) : std::nullopt, std::move(country) };
    const std::optional<QString> code = category ? std::optional<QString>(category->code) : std::nullopt;
    // No key or unconfirmed entry is involved, unlike a decision: repeating the same correction
    // leaves the same product. take() publishes the product that setOnce yields.
    return take(setOnce([datasource, id, sent] { return datasource->correct(id, sent); },
        [datasource, id, sent, code] { return correctedAs(datasource, id, sent, code); }));
}

ReferenceCategoryController::ReferenceCategoryController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource)
    : StateNotifier<State>(State::loading())
    , m_datasource(std::move(datasource))
{
}

QCoro::Task<> ReferenceCategoryController::refresh()
{
    // As for the product, loading is set and a new ticket taken during the call itself.
    setState(State::loading());
    return readLatest<QList<ReferenceCategoryAdminModel>>(m_reads.take(), this,
        m_datasource->listCategories(), [this](State state) { setState(std::move(state)); });
}

namespace {

// A code is unique among the categories: the one holding it, under the name sent, is the one made.
QCoro::Task<std::optional<ReferenceCategoryAdminModel>> categoryOfCode(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource,
    ReferenceCategoryCreateRequestModel sent)
{
    QCoro::Task<QList<ReferenceCategoryAdminModel>> reading = datasource->listCategories();
    const QList<ReferenceCategoryAdminModel> categories = co_await reading;
    // The first matching code settles the search. Sent "BOIS" and "Boissons", a listed "bois"
    // named "Boissons " is the one made; a "bois" named "Bois" is someone else's and gives
    // nullopt.
    for (const ReferenceCategoryAdminModel& category : categories)
        if (category.code.compare(sent.code, Qt::CaseInsensitive) == 0)
            co_return category.name.trimmed() == sent.name.trimmed() ? std::optional(category) : std::nullopt;
    co_return std::nullopt;
}

} // namespace

// The intent comes from the caller, which therefore decides whether a new attempt continues an
// earlier one; nothing is recorded in UnconfirmedWrites here.
QCoro::Task<WriteResult<ReferenceCategoryAdminModel>> ReferenceCategoryController::create(
    WriteIntent intent, QString code, QString name)
{
    QPointer<ReferenceCategoryController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    const ReferenceCategoryCreateRequestModel request { code, std::move(name) };
    QCoro::Task<WriteResult<ReferenceCategoryAdminModel>> creating = writeOnce(
        intent,
        [datasource, request](
            IdempotencyKey key) { return datasource->createCategory(request, std::move(key)); },
        [datasource, request] { return categoryOfCode(datasource, request); });
    const WriteResult<ReferenceCategoryAdminModel> result = co_await creating;
    // The list is read again only when a record is known to exist, so a refused or unknown
    // creation leaves it untouched.
    if (self && result.record && (result.isSaved() || result.found || result.earlierIsSaved())) {
        QCoro::Task<> reading = refresh();
        co_await reading;
    }
    // The outcome is returned for the caller to inspect, where decide() rethrows its failure.
    co_return result;
}

ReferencePriceController::ReferencePriceController(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 productId,
    UnconfirmedWrites writes)
    : StateNotifier<State>(State::loading())
    , m_datasource(std::move(datasource))
    , m_productId(productId)
    , m_writes(std::move(writes))
{
}

std::optional<ReferenceProductPriceCreateRequestModel> ReferencePriceController::unconfirmed() const
{
    // Holds the request from the moment addPrice() sends it until its intent is settled; nullopt
    // when no price is waiting.
    return m_writes.first<ReferenceProductPriceCreateRequestModel>(priceTarget(m_productId));
}

QCoro::Task<> ReferencePriceController::refresh()
{
    setState(State::loading());
    QPointer<ReferencePriceController> self = this;
    // Taken before the request starts, so a later refresh() makes this ticket stale and both the
    // answer and the failure below are then ignored.
    const LatestAnswer::Ticket ticket = m_reads.take();
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    std::exception_ptr failure;
    try {
        QCoro::Task<PaginatedResponse<ReferenceProductPriceModel>> reading
            = datasource->listPrices(m_productId);
        PaginatedResponse<ReferenceProductPriceModel> page = co_await reading;
        // Only the rows of the page become the state; its other paging data is dropped.
        if (self && ticket.isLatest())
            setState(State::data(std::move(page.content)));
        co_return;
    } catch (const std::exception&) {
        // Kept for use after the handler. An exception not derived from std::exception is not
        // caught and goes to the awaiting caller.
        failure = std::current_exception();
    }
    if (self && ticket.isLatest())
        setState(State::failure(failure));
}

namespace {

bool samePrice(const std::optional<double>& a, const std::optional<double>& b)
{
    // Two absent prices match, and an absent one never matches a present one. The tolerance
    // absorbs rounding: 12.5 equals 12.5000004 but not 12.51.
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-6);
}

// A price the product lists now, as sent, that it did not list before.
QCoro::Task<std::optional<ReferenceProductPriceModel>> addedPrice(
    std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource, qint64 productId,
    ReferenceProductPriceCreateRequestModel sent, std::optional<QSet<qint64>> before)
{
    // Without the earlier list, an old price with the same values could pass for the new one, so
    // nothing is claimed as found.
    if (!before)
        co_return std::nullopt;
    QCoro::Task<PaginatedResponse<ReferenceProductPriceModel>> reading = datasource->listPrices(productId);
    const PaginatedResponse<ReferenceProductPriceModel> page = co_await reading;
    // With ids 3 and 5 held before and 3, 5 and 8 listed now, all at the same values, only 8 can
    // be returned. An absent country equals an empty one.
    for (const ReferenceProductPriceModel& price : page.content)
        if (!before->contains(price.id) && samePrice(price.purchasePrice, sent.purchasePrice)
            && samePrice(price.salePrice, sent.salePrice) && price.priceBasis == sent.priceBasis
            && price.currency == sent.currency
            && price.country.value_or(QString()) == sent.country.value_or(QString()))
            co_return price;
    co_return std::nullopt;
}

} // namespace

QCoro::Task<WriteResult<ReferenceProductPriceModel>> ReferencePriceController::addPrice(
    ReferenceProductPriceCreateRequestModel request)
{
    QPointer<ReferencePriceController> self = this;
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    // The prices held before: those of the first attempt's list, which the read-back leaves out.
    std::optional<QSet<qint64>> before;
    if (state().hasValue()) {
        // An empty set differs from no set: a product loaded with no prices lets any matching
        // price count as new, while a list not yet loaded disables the read-back.
        before.emplace();
        for (const ReferenceProductPriceModel& price : *state().value())
            before->insert(price.id);
    }
    const qint64 productId = m_productId;
    UnconfirmedWrites writes = m_writes;
    const QString target = priceTarget(productId);
    const WriteIntent intent = writes.take(target);
    // Recorded before sending, so that unconfirmed() can give the request back if its answer is
    // lost.
    writes.keep(target, request);
    QCoro::Task<WriteResult<ReferenceProductPriceModel>> adding = writeOnce(
        intent,
        [datasource, productId, request](
            IdempotencyKey key) { return datasource->addPrice(productId, request, std::move(key)); },
        [datasource, productId, request, before] {
            return addedPrice(datasource, productId, request, before);
        });
    const WriteResult<ReferenceProductPriceModel> result = co_await adding;
    // Comes before the controller check, as the entry must go even if the section was closed
    // during the write.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return result;
    // Covers the saved and the unsettled outcomes, since in both the server may list a price not
    // shown here. A refusal keeps the current list.
    if (result.status != WriteStatus::refused) {
        QCoro::Task<> reading = refresh();
        co_await reading;
    }
    co_return result;
}

const StateNotifierProviderFamily<ReferenceProductDetailController, qint64>
    referenceProductDetailControllerProvider(autoDispose, userScoped, [](Ref& ref, const qint64& id) {
        auto controller = std::make_unique<ReferenceProductDetailController>(
            ref.read(referenceCatalogAdminDatasourceProvider), id, ref.read(unconfirmedWritesProvider));
        // Nobody awaits this first read: its outcome reaches the page through the controller's
        // state, which is loading until then.
        fireAndForget(controller->refresh());
        return controller;
    });

const StateNotifierProvider<ReferenceCategoryController> referenceCategoryControllerProvider(
    autoDispose, userScoped, [](Ref& ref) {
        // Takes no UnconfirmedWrites, as create() is given its intent by the caller.
        auto controller = std::make_unique<ReferenceCategoryController>(
            ref.read(referenceCatalogAdminDatasourceProvider));
        fireAndForget(controller->refresh());
        return controller;
    });

const StateNotifierProviderFamily<ReferencePriceController, qint64> referencePriceControllerProvider(
    autoDispose, userScoped, [](Ref& ref, const qint64& productId) {
        // Keyed by product id, as the detail controller is, so each product has its own price list
        // and tickets.
        auto controller
            = std::make_unique<ReferencePriceController>(ref.read(referenceCatalogAdminDatasourceProvider),
                productId, ref.read(unconfirmedWritesProvider));
        fireAndForget(controller->refresh());
        return controller;
    });

} // namespace zantiro
