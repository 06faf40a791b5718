#include "features/b2b_portal/presentation/supplier/generate_b2b_purchase.h"

#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/state/providers.h"
#include "features/b2b_portal/data/erp_b2b.h"
#include "features/b2b_portal/presentation/supplier/purchase_supplier.h"
#include "features/b2b_portal/presentation/supplier/search_picker_sheet.h"
#include "features/b2b_portal/presentation/supplier/supplier_sheets.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <utility>

namespace zantiro::b2b {

namespace {

// The orders whose flow runs now: a second press while one runs would make a second receipt order.
QSet<QString>& runningOrders()
{
    static QSet<QString> running;
    return running;
}

// One generation per order in the user's unconfirmed writes: a run whose answer was lost hands
// its key to the next run.
QString generationTarget(const QString& orderId)
{
    return QStringLiteral("b2b/orders/%1/purchase").arg(orderId);
}

class RunningOrder {
public:
    explicit RunningOrder(QString orderId)
        : m_orderId(std::move(orderId))
    {
        runningOrders().insert(m_orderId);
    }
    ~RunningOrder() { runningOrders().remove(m_orderId); }
    RunningOrder(const RunningOrder&) = delete;
    RunningOrder& operator=(const RunningOrder&) = delete;

private:
    QString m_orderId;
};

struct Mapping {
    std::optional<qint64> supplierId;
    QHash<QString, qint64> products;
    // The receipt order already made from this portal order.
    std::optional<qint64> receiptOrderId;
};

Mapping readMapping(const QJsonObject& answer)
{
    Mapping mapping;
    mapping.supplierId = erp::integerOf(answer.value(QStringLiteral("supplierId")));
    mapping.receiptOrderId = erp::integerOf(answer.value(QStringLiteral("receiptOrderId")));
    // An element whose portal id is not a text or whose product is not a number maps nothing.
    for (const QJsonObject& element : erp::objectsOf(answer.value(QStringLiteral("productMappings")))) {
        const QJsonValue portal = element.value(QStringLiteral("b2bProductId"));
        const std::optional<qint64> product = erp::integerOf(element.value(QStringLiteral("productId")));
        if (portal.isString() && product)
            mapping.products.insert(portal.toString(), *product);
    }
    return mapping;
}

QString receiptOrderText(const QJsonValue& value)
{
    if (const std::optional<qint64> id = erp::integerOf(value))
        return QString::number(*id);
    return value.isString() ? value.toString() : QString();
}

QCoro::Task<Mapping> readMappingOf(DioClient& client, QString orderId)
{
    QCoro::Task<QJsonObject> reading
        = client.getJson<QJsonObject>(erp::order(orderId, QStringLiteral("purchase-mapping")));
    co_return readMapping(co_await reading);
}

QCoro::Task<QJsonObject> postGeneration(
    DioClient& client, QString orderId, QJsonObject body, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> sending = client.postJson<QJsonObject>(
        erp::order(orderId, QStringLiteral("generate-purchase")), body, {}, std::move(options));
    co_return co_await sending;
}

// The generation as the server holds it: the receipt order made from the order, if any.
QCoro::Task<std::optional<QJsonObject>> readGeneration(DioClient& client, QString orderId)
{
    QCoro::Task<Mapping> reading = readMappingOf(client, orderId);
    const Mapping mapping = co_await reading;
    if (!mapping.receiptOrderId)
        co_return std::nullopt;
    co_return QJsonObject { { QStringLiteral("receiptOrderId"), *mapping.receiptOrderId } };
}

// The order became a receipt order already: say which, and offer to open it rather than make another.
void showMadeAlready(QWidget* context, ProviderContainer& container, qint64 receiptOrderId)
{
    SnackbarUtil::showSuccessWithAction(context,
        QStringLiteral("Achat déjà généré pour cette commande (BE #") + QString::number(receiptOrderId)
            + QStringLiteral(")."),
        QStringLiteral("Ouvrir"), [&container, receiptOrderId] {
            container.read(navServiceProvider)
                ->pushRoute(QStringLiteral("receiptOrderDetail"),
                    { { QStringLiteral("receiptOrderId"), receiptOrderId } });
        });
}

} // namespace

QCoro::Task<> generateB2BPurchase(QWidget* callingSheet, ProviderContainer& container, OrderDetail order)
{
    QPointer<QWidget> context(callingSheet);
    if (!context || runningOrders().contains(order.orderId))
        co_return;
    const RunningOrder running(order.orderId);
    DioClient& client = *container.read(dioClientProvider);
    UnconfirmedWrites writes = container.read(unconfirmedWritesProvider);

    Mapping existing;
    try {
        QCoro::Task<Mapping> reading = readMappingOf(client, order.orderId);
        existing = co_await reading;
    } catch (const std::exception&) {
        if (context)
            showFailed(context, kFailedPrefix, std::current_exception());
        co_return;
    }
    if (!context)
        co_return;
    if (existing.receiptOrderId) {
        showMadeAlready(context, container, *existing.receiptOrderId);
        co_return;
    }
    std::optional<qint64> supplierId = existing.supplierId;
    if (!supplierId) {
        QCoro::Task<std::optional<qint64>> asking = pickOrCreateSupplier(context, container, client);
        supplierId = co_await asking;
        if (!supplierId)
            co_return;
    }

    // Checked against the server's mapping only: a portal product on two unmapped lines is asked
    // for twice, and the later choice is the one sent.
    QList<std::pair<QString, qint64>> chosen;
    for (const OrderLine& line : std::as_const(order.lines)) {
        if (existing.products.contains(line.productId))
            continue;
        if (!context)
            co_return;
        QCoro::Task<std::optional<qint64>> picking = SearchPickerSheet::pick(context, client,
            QStringLiteral("Produit ERP pour « ") + line.name + QStringLiteral(" »"), erp::productSearch(),
            [](const QJsonObject& item) {
                return firstTextOf(item, { "name", "reference" });
            });
        const std::optional<qint64> product = co_await picking;
        if (!product)
            co_return;
        auto known = std::find_if(chosen.begin(), chosen.end(),
            [&line](const std::pair<QString, qint64>& entry) { return entry.first == line.productId; });
        if (known != chosen.end())
            known->second = *product;
        else
            chosen.append({ line.productId, *product });
    }
    if (!context)
        co_return;
    QCoro::Task<std::optional<qint64>> choosingWarehouse = SearchPickerSheet::pick(context, client,
        QStringLiteral("Dépôt de réception"), erp::warehouseSearch(), [](const QJsonObject& item) {
            return firstTextOf(item, { "name", "code" });
        });
    const std::optional<qint64> warehouseId = co_await choosingWarehouse;
    if (!warehouseId || !context)
        co_return;

    QJsonArray mappings;
    for (const auto& [portalId, productId] : std::as_const(chosen))
        mappings.append(QJsonObject {
            { QStringLiteral("b2bProductId"), portalId }, { QStringLiteral("productId"), productId } });
    const QJsonObject body { { QStringLiteral("supplierId"), *supplierId },
        { QStringLiteral("warehouseId"), *warehouseId }, { QStringLiteral("productMappings"), mappings } };
    const QString orderId = order.orderId;
    // A lost answer is settled by the mapping read again: it names the receipt order once made.
    const WriteIntent intent = writes.take(generationTarget(orderId));
    QCoro::Task<WriteResult<QJsonObject>> generating = writeOnce(
        intent,
        [&client, orderId, body](IdempotencyKey key) { return postGeneration(client, orderId, body, key); },
        [&client, orderId]() { return readGeneration(client, orderId); });
    const WriteResult<QJsonObject> result = co_await generating;
    if (!intent.isPending())
        writes.forget(generationTarget(orderId));
    if (!context)
        co_return;
    // The generation sent in an earlier run, settled in this one's place: the order has its one
    // receipt order, made as first asked; it can be opened and corrected there.
    if (result.earlierIsSaved() && result.record) {
        if (const std::optional<qint64> made
            = erp::integerOf(result.record->value(QStringLiteral("receiptOrderId")))) {
            showMadeAlready(context, container, *made);
            co_return;
        }
    }
    if (result.status == WriteStatus::alreadyDone && result.record) {
        if (const std::optional<qint64> made
            = erp::integerOf(result.record->value(QStringLiteral("receiptOrderId")))) {
            showMadeAlready(context, container, *made);
            co_return;
        }
    }
    if (!result.isSaved()) {
        SnackbarUtil::showError(
            context, kFailedPrefix + writeFailureWords(result, QStringLiteral("L'achat n'est pas confirmé")));
        co_return;
    }
    const QString number = receiptOrderText(
        result.record ? result.record->value(QStringLiteral("receiptOrderId")) : QJsonValue());
    SnackbarUtil::showSuccess(context,
        number.isEmpty() ? QStringLiteral("Achat enregistré ✓")
                         : QStringLiteral("Achat enregistré (BE #") + number + QStringLiteral(") ✓"));
}

} // namespace zantiro::b2b
