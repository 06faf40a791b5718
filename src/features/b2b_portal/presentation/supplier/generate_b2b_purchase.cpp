#include "features/b2b_portal/presentation/supplier/generate_b2b_purchase.h"

#include "common/widgets/failure_words.h"
#include "common/widgets/snackbar_util.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/state/providers.h"
#include "features/b2b_portal/data/erp_b2b.h"
#include "features/b2b_portal/presentation/supplier/search_picker_sheet.h"
#include "features/b2b_portal/presentation/supplier/supplier_dialog.h"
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

// What a run hands to the next while an answer is unknown, the signed-in user's own: forgotten at
// logout, so that another user is never offered the supplier this one typed.
struct GenerationMemory {
    // One generation per order: a run whose answer was lost hands its key to the next run.
    QHash<QString, WriteIntent> generations;
    // One creation per supplier code typed: a creation whose answer was lost hands its key on.
    QHash<QString, WriteIntent> suppliers;
    // The supplier whose creation is not confirmed: the next dialog offers it again as typed, so
    // that creating it again goes under its key instead of a newly proposed code.
    std::optional<QJsonObject> unconfirmedSupplier;
};
using Memory = std::shared_ptr<GenerationMemory>;

const Provider<Memory> generationMemoryProvider(
    userScoped, [](Ref&) { return std::make_shared<GenerationMemory>(); });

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

QString firstText(const QJsonObject& item, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue value = item.value(QLatin1StringView(key));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    return QStringLiteral("?");
}

// The proposed code: a text answer, or the "code" of an object; empty on any failure.
QCoro::Task<QString> nextSupplierCode(DioClient& client)
{
    try {
        HttpOptions options;
        options.responseType = ResponseType::plain;
        QCoro::Task<QString> asking = client.getJson<QString>(erp::supplierNextCode(), {}, options);
        const QString text = (co_await asking).trimmed();
        const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
        if (json.isObject())
            co_return json.object().value(QStringLiteral("code")).toString();
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text.toUtf8() + "]");
        if (wrapped.isArray() && wrapped.array().size() == 1 && wrapped.array().at(0).isString())
            co_return wrapped.array().at(0).toString();
        co_return text;
    } catch (const std::exception&) {
        co_return QString();
    }
}

QCoro::Task<qint64> postSupplier(DioClient& client, QJsonObject body, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> creating
        = client.postJson<QJsonObject>(erp::suppliers(), body, {}, std::move(options));
    const QJsonObject answer = co_await creating;
    const std::optional<qint64> id = erp::integerOf(answer.value(QStringLiteral("id")));
    if (!id)
        throw EmptyAnswerError(QStringLiteral("La réponse ne porte pas d'identifiant de fournisseur."));
    co_return *id;
}

// The supplier as sent, found by its code (unique): its id, or none.
QCoro::Task<std::optional<qint64>> findSupplier(DioClient& client, QJsonObject body)
{
    const QString code = body.value(QStringLiteral("code")).toString();
    QCoro::Task<QJsonObject> searching = client.getJson<QJsonObject>(erp::supplierSearch(),
        { { QStringLiteral("value"), code }, { QStringLiteral("page"), 0 }, { QStringLiteral("size"), 30 } });
    const QJsonObject page = co_await searching;
    for (const QJsonObject& item : erp::objectsOf(page.value(QStringLiteral("content")))) {
        if (item.value(QStringLiteral("code")).toString() == code
            && item.value(QStringLiteral("raisonSociale")) == body.value(QStringLiteral("raisonSociale"))
            && item.value(QStringLiteral("matriculeFiscal")) == body.value(QStringLiteral("matriculeFiscal")))
            co_return erp::integerOf(item.value(QStringLiteral("id")));
    }
    co_return std::nullopt;
}

// The supplier made once: under the code's key, a lost answer settled by the supplier read back by
// its code. A first attempt refused as a conflict (the code taken) is another supplier's.
QCoro::Task<WriteResult<qint64>> createSupplierOnce(DioClient& client, Memory memory, QJsonObject body)
{
    const WriteIntent intent = memory->suppliers[body.value(QStringLiteral("code")).toString()];
    QCoro::Task<WriteResult<qint64>> writing = writeOnce(
        intent, [&client, body](IdempotencyKey key) { return postSupplier(client, body, key); },
        [&client, body]() { return findSupplier(client, body); }, ReadAfterDone::whenRetried);
    co_return co_await writing;
}

QCoro::Task<std::optional<qint64>> createSupplierDialog(
    QPointer<QWidget> context, DioClient& client, Memory memory)
{
    const std::optional<QJsonObject> unconfirmed = memory->unconfirmedSupplier;
    QString code;
    if (unconfirmed) {
        code = unconfirmed->value(QStringLiteral("code")).toString();
    } else {
        QCoro::Task<QString> proposing = nextSupplierCode(client);
        code = co_await proposing;
    }
    if (!context)
        co_return std::nullopt;
    auto* dialog = new SupplierDialog(context, QStringLiteral("b2bNewSupplierDialog"),
        QStringLiteral("Créer un nouveau fournisseur"), QStringLiteral("Créer"));
    QLineEdit* codeField = dialog->addField(QStringLiteral("b2bSupplierCode"), QStringLiteral("Code"), code);
    QLineEdit* name = dialog->addField(QStringLiteral("b2bSupplierName"), QStringLiteral("Raison sociale"),
        unconfirmed ? unconfirmed->value(QStringLiteral("raisonSociale")).toString() : QString());
    QLineEdit* taxId
        = dialog->addField(QStringLiteral("b2bSupplierTaxId"), QStringLiteral("Matricule fiscal"),
            unconfirmed ? unconfirmed->value(QStringLiteral("matriculeFiscal")).toString() : QString());
    QCoro::Task<bool> waiting = dialog->run();
    const bool confirmed = co_await waiting;
    if (!confirmed || !context)
        co_return std::nullopt;
    const QJsonObject body { { QStringLiteral("code"), codeField->text().trimmed() },
        { QStringLiteral("raisonSociale"), name->text().trimmed() },
        { QStringLiteral("matriculeFiscal"), taxId->text().trimmed() }, { QStringLiteral("active"), true } };
    for (const char* key : { "code", "raisonSociale", "matriculeFiscal" }) {
        if (body.value(QLatin1StringView(key)).toString().isEmpty()) {
            SnackbarUtil::showError(
                context, QStringLiteral("Code, raison sociale et matricule fiscal obligatoires."));
            co_return std::nullopt;
        }
    }
    const QString typed = body.value(QStringLiteral("code")).toString();
    QCoro::Task<WriteResult<qint64>> creating = createSupplierOnce(client, memory, body);
    const WriteResult<qint64> created = co_await creating;
    if (created.status == WriteStatus::unknown)
        memory->unconfirmedSupplier = body;
    else
        memory->unconfirmedSupplier.reset();
    if (created.isSaved() || created.found)
        co_return created.record;
    if (context) {
        if (created.status == WriteStatus::unknown)
            SnackbarUtil::showError(context,
                QStringLiteral("La création du fournisseur %1 n'est pas confirmée : relancez « Générer "
                               "l'achat » et créez-le à nouveau, il ne sera pas créé deux fois.")
                    .arg(typed));
        else
            showFailed(context, kFailedPrefix, created.failure);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<qint64>> pickOrCreateSupplier(
    QPointer<QWidget> context, DioClient& client, Memory memory)
{
    QCoro::Task<int> asking = ChoiceSheet::ask(context, QStringLiteral("Fournisseur (achat)"),
        { { QStringLiteral("search"), QStringLiteral("Choisir un fournisseur existant") },
            { QStringLiteral("storefront"), QStringLiteral("Créer un nouveau fournisseur") } });
    const int choice = co_await asking;
    if (!context || choice < 0)
        co_return std::nullopt;
    if (choice == 0) {
        QCoro::Task<std::optional<qint64>> picking = SearchPickerSheet::pick(context, client,
            QStringLiteral("Choisir un fournisseur"), erp::supplierSearch(), [](const QJsonObject& item) {
                return firstText(item, { "raisonSociale", "code" });
            });
        co_return co_await picking;
    }
    QCoro::Task<std::optional<qint64>> creating = createSupplierDialog(context, client, std::move(memory));
    co_return co_await creating;
}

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
    const Memory memory = container.read(generationMemoryProvider);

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
        QCoro::Task<std::optional<qint64>> asking = pickOrCreateSupplier(context, client, memory);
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
                return firstText(item, { "name", "reference" });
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
            return firstText(item, { "name", "code" });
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
    QCoro::Task<WriteResult<QJsonObject>> generating = writeOnce(
        memory->generations[orderId],
        [&client, orderId, body](IdempotencyKey key) { return postGeneration(client, orderId, body, key); },
        [&client, orderId]() { return readGeneration(client, orderId); });
    const WriteResult<QJsonObject> result = co_await generating;
    if (!context)
        co_return;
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
