/*
 * Settles what became of a receipt-order write by reading the server's data back and comparing it
 * with what was sent. The finders either read one order by its id or search one supplier's orders
 * in a status, and return the stored order only when it matches. Content is compared as the
 * model's JSON of both sides, with the stored order first and the sent one second. Nothing here
 * writes, and a read that throws passes its exception on to the caller, so none means that the
 * read succeeded without a match.
 */
#include "features/purchase/controllers/receipt_order_writes.h"

#include "core/network/api_error.h"
#include "core/util/json_holds.h"
#include "features/purchase/data/receipt_order/achat_model.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zantiro::receipt_order_writes {

namespace {

// The order as the server keeps it from what was sent: a line's discount amount it works out
// again from the price, quantity and rate, so it is no part of what the write asked.
QJsonObject keptAsSent(const Achat& achat)
{
    QJsonObject json = AchatModel::fromEntity(achat).toJson();
    QJsonArray lines = json.value(QStringLiteral("orderDetails")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // toObject gives a copy, so the changed line has to be put back in the array, and the
        // array in the order; without both steps the discount amount would still be compared.
        QJsonObject line = lines.at(i).toObject();
        line.remove(QStringLiteral("discountAmountHt"));
        lines.replace(i, line);
    }
    json.insert(QStringLiteral("orderDetails"), lines);
    return json;
}

// The BE's number, a new line's id and place are the server's to give; its payments are written
// apart.
const QStringList kServerFilled { QStringLiteral("id"), QStringLiteral("numberBE"),
    QStringLiteral("lineIndex"), QStringLiteral("stampAmount"), QStringLiteral("payments") };

// A correction's new BE: its own id, number and line ids, whatever the corrected one had.
QJsonObject correctedAs(const Achat& achat)
{
    // Applied to both sides of the comparison: what was sent may still carry the corrected order's
    // id, number and line ids, which can't equal those of the BE that replaced it.
    QJsonObject json = keptAsSent(achat);
    json.remove(QStringLiteral("id"));
    json.remove(QStringLiteral("numberBE"));
    QJsonArray lines = json.value(QStringLiteral("orderDetails")).toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject line = lines.at(i).toObject();
        line.remove(QStringLiteral("id"));
        lines.replace(i, line);
    }
    json.insert(QStringLiteral("orderDetails"), lines);
    return json;
}

} // namespace

bool holdsDraft(const Achat& stored, const Achat& sent)
{
    return jsonSame(keptAsSent(stored), keptAsSent(sent), kServerFilled);
}

bool holdsTyped(const Achat& stored, Achat typed)
{
    // typed is this function's own copy. Taking the stored id and status leaves only the content
    // to differ: a page still showing a draft matches the same BE once validated.
    typed.id = stored.id;
    typed.status = stored.status;
    return holdsDraft(stored, typed);
}

QCoro::Task<std::optional<Achat>> findDraft(std::shared_ptr<GetAchatsUseCase> useCase, Achat sent)
{
    // The search asks for page 0 with 20 entries, and only the drafts in that answer are compared.
    AchatFilterRequest filter;
    filter.status = QStringLiteral("DRAFT");
    filter.supplierId = sent.supplierId;
    QCoro::Task<PaginatedResponse<Achat>> reading = useCase->searchAchats(filter, 0, 20);
    const PaginatedResponse<Achat> drafts = co_await reading;
    std::optional<Achat> found;
    // The greatest id wins whatever the order of the answer: with matching drafts 41 and 57, found
    // ends at 57. A draft without an id is skipped first, so found->id can be read.
    for (const Achat& draft : drafts.content)
        if (draft.id && holdsDraft(draft, sent) && (!found || *draft.id > *found->id))
            found = draft;
    co_return found;
}

QCoro::Task<std::optional<Achat>> findUpdated(
    std::shared_ptr<GetAchatsUseCase> useCase, qint64 id, Achat sent)
{
    QCoro::Task<Achat> reading = useCase->findById(id);
    Achat stored = co_await reading;
    co_return holdsDraft(stored, sent) ? std::optional<Achat>(std::move(stored)) : std::nullopt;
}

QCoro::Task<std::optional<Achat>> findCorrected(
    std::shared_ptr<GetAchatsUseCase> useCase, qint64 id, Achat sent)
{
    QCoro::Task<Achat> reading = useCase->findById(id);
    const Achat corrected = co_await reading;
    // A correction leaves the old order cancelled, so while it isn't there is no new BE to look
    // for and the search is spared.
    if (!corrected.isCanceled())
        co_return std::nullopt;
    AchatFilterRequest filter;
    filter.status = QStringLiteral("VALIDATED");
    filter.supplierId = sent.supplierId;
    QCoro::Task<PaginatedResponse<Achat>> searching = useCase->searchAchats(filter, 0, 20);
    const PaginatedResponse<Achat> validated = co_await searching;
    const QJsonObject asSent = correctedAs(sent);
    std::optional<Achat> found;
    // Only orders with an id above the corrected one count. When correcting 40, with 38, 45 and 52
    // validated and holding the same content, 38 is passed over and 52 is returned.
    for (const Achat& order : validated.content)
        if (order.id && *order.id > id && jsonSame(correctedAs(order), asSent, kServerFilled)
            && (!found || *order.id > *found->id))
            found = order;
    co_return found;
}

// Only the status decides here: no content is compared, since a validation sends none to this
// function.
QCoro::Task<std::optional<Achat>> findValidated(std::shared_ptr<GetAchatsUseCase> useCase, qint64 id)
{
    QCoro::Task<Achat> reading = useCase->findById(id);
    Achat stored = co_await reading;
    co_return stored.isValidated() ? std::optional<Achat>(std::move(stored)) : std::nullopt;
}

QCoro::Task<std::optional<Achat>> findCanceled(
    std::shared_ptr<GetAchatsUseCase> useCase, qint64 id, std::optional<QString> reason)
{
    QCoro::Task<Achat> reading = useCase->findById(id);
    Achat stored = co_await reading;
    // A missing reason counts as an empty one and outer spaces are ignored on both sides, so a
    // cancellation sent without a reason matches a stored reason that is blank.
    const bool asSent = stored.isCanceled()
        && stored.cancelReason.value_or(QString()).trimmed() == reason.value_or(QString()).trimmed();
    co_return asSent ? std::optional<Achat>(std::move(stored)) : std::nullopt;
}

std::optional<WriteFailure> cancelRefusal(const ApiError& error)
{
    if (error.status() != 409)
        return std::nullopt;
    // The title is read only when there is no detail. With neither, the words are empty and the
    // 409 counts as refused.
    const QString words = error.detail().value_or(error.title().value_or(QString()));
    return words.contains(QStringLiteral("déjà"), Qt::CaseInsensitive) ? std::nullopt
                                                                       : std::optional(WriteFailure::refused);
}

bool holdsPrices(const Achat& stored, const QList<PriceCorrection>& prices)
{
    // Lines are found by id, not by place, and a line that is gone fails the check. Prices may
    // differ by up to 0.0005: 12.3404 passes for 12.34, 12.341 doesn't. An empty list of
    // corrections holds.
    for (const PriceCorrection& price : prices) {
        const auto line = std::ranges::find_if(
            stored.orderDetails, [&price](const ReceiptOrderLine& l) { return l.id == price.lineId; });
        if (line == stored.orderDetails.end() || std::abs(line->unitCostHt - price.newUnitCostHt) > 0.0005)
            return false;
    }
    return true;
}

} // namespace zantiro::receipt_order_writes
