#include "features/b2b_portal/presentation/supplier/purchase_supplier.h"

#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/network/dio_client.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/state/providers.h"
#include "core/util/json_holds.h"
#include "features/b2b_portal/data/erp_b2b.h"
#include "features/b2b_portal/presentation/supplier/search_picker_sheet.h"
#include "features/b2b_portal/presentation/supplier/supplier_dialog.h"
#include "features/b2b_portal/presentation/supplier/supplier_sheets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

#include <memory>

namespace zantiro::b2b {

// Its own names: the supplier pages build as one unit.
namespace purchase_supplier {

// A supplier whose creation, or whose update after it, has an unknown outcome: what the next run
// offers, kept with its intent in the user's unconfirmed writes, so that another user is never
// offered the supplier this one typed.
struct UnconfirmedSupplier {
    QJsonObject body; // as it was sent
    std::optional<qint64> id; // the supplier made, when what waits is its update
};
const QString kSupplierTarget = QStringLiteral("b2b/purchase-supplier");

// The write's intent: the one left unknown when a supplier waits, else a new one.
WriteIntent intentFor(UnconfirmedWrites& writes, bool waiting)
{
    if (!waiting)
        writes.forget(kSupplierTarget);
    return writes.take(kSupplierTarget);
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

qint64 idOfAnswer(const QJsonObject& answer)
{
    const std::optional<qint64> id = erp::integerOf(answer.value(QStringLiteral("id")));
    if (!id)
        throw EmptyAnswerError(QStringLiteral("La réponse ne porte pas d'identifiant de fournisseur."));
    return *id;
}

QCoro::Task<qint64> postSupplier(DioClient& client, QJsonObject body, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> creating
        = client.postJson<QJsonObject>(erp::suppliers(), body, {}, std::move(options));
    co_return idOfAnswer(co_await creating);
}

QCoro::Task<qint64> putSupplier(DioClient& client, qint64 id, QJsonObject body, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> updating = client.putJson<QJsonObject>(
        erp::suppliers() + QLatin1Char('/') + QString::number(id), body, {}, std::move(options));
    co_return idOfAnswer(co_await updating);
}

// A supplier as this flow writes it, from the body it sends or a record read back.
QJsonObject asWritten(const QJsonObject& record)
{
    QJsonObject written;
    for (const char* key : { "code", "raisonSociale", "matriculeFiscal", "active" })
        written.insert(QLatin1StringView(key), record.value(QLatin1StringView(key)));
    return written;
}

// The supplier holding what was sent, found by its code (unique), and that one alone when its id
// is known: its id, or none.
QCoro::Task<std::optional<qint64>> findSupplier(DioClient& client, QJsonObject body, std::optional<qint64> id)
{
    const QString code = body.value(QStringLiteral("code")).toString();
    QCoro::Task<QJsonObject> searching = client.getJson<QJsonObject>(erp::supplierSearch(),
        { { QStringLiteral("value"), code }, { QStringLiteral("page"), 0 }, { QStringLiteral("size"), 30 } });
    const QJsonObject page = co_await searching;
    for (const QJsonObject& item : erp::objectsOf(page.value(QStringLiteral("content")))) {
        const std::optional<qint64> found = erp::integerOf(item.value(QStringLiteral("id")));
        if ((!id || found == id) && jsonSame(asWritten(item), asWritten(body)))
            co_return found;
    }
    co_return std::nullopt;
}

QString unconfirmedWords(bool update, const QString& code)
{
    return update
        ? QStringLiteral("La modification du fournisseur %1 n'est pas confirmée : relancez « Générer "
                         "l'achat » et validez-la à nouveau, elle ne sera pas faite deux fois.")
              .arg(code)
        : QStringLiteral("La création du fournisseur %1 n'est pas confirmée : relancez « Générer "
                         "l'achat » et créez-le à nouveau, il ne sera pas créé deux fois.")
              .arg(code);
}

// What a supplier's write came to; none when the run ends there (said in a message).
std::optional<qint64> ended(QPointer<QWidget> context, UnconfirmedWrites writes,
    const WriteResult<qint64>& result, UnconfirmedSupplier sent,
    const std::optional<UnconfirmedSupplier>& waiting)
{
    if (result.status == WriteStatus::unknown) {
        // A change that waits for the earlier request: the next run offers that request as sent.
        const UnconfirmedSupplier kept = result.earlier && waiting ? *waiting : sent;
        writes.replace(kSupplierTarget, kept);
        if (context)
            SnackbarUtil::showError(context,
                unconfirmedWords(sent.id.has_value(), kept.body.value(QStringLiteral("code")).toString()));
        return std::nullopt;
    }
    writes.forget(kSupplierTarget);
    if (context)
        showFailed(context, kFailedPrefix, result.failure);
    return std::nullopt;
}

// The supplier made, set to what the dialog holds now: its update, under the key given (one
// left unconfirmed) or a new one.
QCoro::Task<std::optional<qint64>> updateSupplier(QPointer<QWidget> context, DioClient& client,
    UnconfirmedWrites writes, qint64 id, QJsonObject body, std::optional<UnconfirmedSupplier> waiting)
{
    const WriteIntent intent = intentFor(writes, waiting.has_value());
    QCoro::Task<WriteResult<qint64>> updating = writeOnce(
        intent, [&client, id, body](IdempotencyKey key) { return putSupplier(client, id, body, key); },
        [&client, id, body]() { return findSupplier(client, body, id); }, ReadAfterDone::whenRetried);
    const WriteResult<qint64> updated = co_await updating;
    if (updated.isSaved() || (updated.found && !updated.earlier)) {
        writes.forget(kSupplierTarget);
        co_return id;
    }
    // An earlier update stored in this one's place: this one goes now, as another update.
    if (updated.earlierIsSaved()) {
        writes.forget(kSupplierTarget);
        QCoro::Task<std::optional<qint64>> again
            = updateSupplier(context, client, writes, id, body, std::nullopt);
        co_return co_await again;
    }
    co_return ended(context, writes, updated, UnconfirmedSupplier { body, id }, waiting);
}

QCoro::Task<std::optional<qint64>> createSupplierDialog(
    QPointer<QWidget> context, DioClient& client, UnconfirmedWrites writes)
{
    const std::optional<UnconfirmedSupplier> waiting = writes.first<UnconfirmedSupplier>(kSupplierTarget);
    QString code;
    if (waiting) {
        code = waiting->body.value(QStringLiteral("code")).toString();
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
        waiting ? waiting->body.value(QStringLiteral("raisonSociale")).toString() : QString());
    QLineEdit* taxId
        = dialog->addField(QStringLiteral("b2bSupplierTaxId"), QStringLiteral("Matricule fiscal"),
            waiting ? waiting->body.value(QStringLiteral("matriculeFiscal")).toString() : QString());
    QCoro::Task<bool> asking = dialog->run();
    const bool confirmed = co_await asking;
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
    // The supplier is made already; what waits is its update.
    if (waiting && waiting->id) {
        QCoro::Task<std::optional<qint64>> updating
            = updateSupplier(context, client, writes, *waiting->id, body, waiting);
        co_return co_await updating;
    }
    // One creation at a time: one left unconfirmed goes first, under its key, whatever is typed now.
    const WriteIntent intent = intentFor(writes, waiting.has_value());
    QCoro::Task<WriteResult<qint64>> creating = writeOnce(
        intent, [&client, body](IdempotencyKey key) { return postSupplier(client, body, key); },
        [&client, body]() { return findSupplier(client, body, std::nullopt); }, ReadAfterDone::whenRetried);
    const WriteResult<qint64> created = co_await creating;
    if (created.isSaved() || (created.found && !created.earlier)) {
        writes.forget(kSupplierTarget);
        co_return created.record;
    }
    // The supplier made as first sent: what was changed since is its update, never a second one.
    if (created.earlierIsSaved() && created.record) {
        writes.forget(kSupplierTarget);
        QCoro::Task<std::optional<qint64>> updating
            = updateSupplier(context, client, writes, *created.record, body, std::nullopt);
        co_return co_await updating;
    }
    co_return ended(context, writes, created, UnconfirmedSupplier { body, std::nullopt }, waiting);
}

} // namespace purchase_supplier

QString firstTextOf(const QJsonObject& item, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue value = item.value(QLatin1StringView(key));
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    return QStringLiteral("?");
}

QCoro::Task<std::optional<qint64>> pickOrCreateSupplier(
    QPointer<QWidget> context, ProviderContainer& container, DioClient& client)
{
    using namespace purchase_supplier;
    const UnconfirmedWrites writes = container.read(unconfirmedWritesProvider);
    QCoro::Task<int> asking = ChoiceSheet::ask(context, QStringLiteral("Fournisseur (achat)"),
        { { QStringLiteral("search"), QStringLiteral("Choisir un fournisseur existant") },
            { QStringLiteral("storefront"), QStringLiteral("Créer un nouveau fournisseur") } });
    const int choice = co_await asking;
    if (!context || choice < 0)
        co_return std::nullopt;
    if (choice == 0) {
        QCoro::Task<std::optional<qint64>> picking = SearchPickerSheet::pick(context, client,
            QStringLiteral("Choisir un fournisseur"), erp::supplierSearch(), [](const QJsonObject& item) {
                return firstTextOf(item, { "raisonSociale", "code" });
            });
        co_return co_await picking;
    }
    QCoro::Task<std::optional<qint64>> creating = createSupplierDialog(context, client, writes);
    co_return co_await creating;
}

} // namespace zantiro::b2b
