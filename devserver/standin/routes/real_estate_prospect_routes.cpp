/*
 * Registers the prospect routes: list, single record, requirement, activities and status history,
 * then the writes that move, archive or delete a prospect. A prospect is one JSON record in the
 * RealEstateBook, looked up under the request's tenant, and its move history lives inside that
 * same record. The status route appends to statusMoves and saves firstStatus; the status-history
 * route later joins the two into one timeline. Answers that carry a prospect go through
 * prospectOut, so these inner members show only through their own routes.
 */
#include "standin/routes/real_estate_api.h"

#include <QDateTime>
#include <QHash>

namespace zantiro::standin::realestate {

namespace {

// The pipeline's writes: a move of the allowed ones, the archive, and a deletion refused while a
// reservation holds the prospect. The moves are kept on the record for its history.
QStringList prospectNextStatuses(const QString& status)
{
    // Moves go one way: a step leads to the next one or to LOST. WON and LOST have no entry, so
    // value() gives an empty list and they are final. An empty or unknown status gets the same
    // empty list and can't move either.
    static const QHash<QString, QStringList> moves {
        { QStringLiteral("NEW"), { QStringLiteral("CONTACTED"), QStringLiteral("LOST") } },
        { QStringLiteral("CONTACTED"), { QStringLiteral("VISIT_SCHEDULED"), QStringLiteral("LOST") } },
        { QStringLiteral("VISIT_SCHEDULED"), { QStringLiteral("NEGOTIATION"), QStringLiteral("LOST") } },
        { QStringLiteral("NEGOTIATION"), { QStringLiteral("WON"), QStringLiteral("LOST") } },
    };
    return moves.value(status);
}

// The lookup comes from registerProspects, so reads and writes agree on what an unknown prospect
// is. The handlers run after this function has returned, which is why they hold prospectOf by
// copy; the book they hold by reference has to outlive them.
void registerProspectMoves(
    Api& api, const std::function<std::optional<QJsonObject>(const HttpRequest&)>& prospectOf)
{
    RealEstateBook& book = api.book();
    api.post(QStringLiteral("/prospects/{id}/status"), [&book, prospectOf](const HttpRequest& request) {
        std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        // A record without the member counts as active, here and in the list.
        if (!found->value(key("active")).toBool(true))
            return badRequest(request, QStringLiteral("Un prospect archivé ne change plus de statut."));
        const QString from = text(*found, "status");
        const QString target = request.queryValue(QStringLiteral("target"));
        // A missing target reads as an empty string and is refused here. So is a move to the
        // current status, as no status lists itself.
        if (!prospectNextStatuses(from).contains(target))
            return badRequest(request, QStringLiteral("Ce changement de statut n'est pas autorisé."));
        QJsonArray moves = found->value(key("statusMoves")).toArray();
        const qint64 id = found->value(key("id")).toInteger();
        // The id is built from the prospect's: prospect 7 gets 701 for its first move and 702 for
        // the second, size() being read before the append. 700 is left for the creation entry of
        // the history. From NEW the table allows four moves at most, so the ids stay clear of
        // prospect 8's, which start at 800.
        moves.append(QJsonObject {
            { key("id"), id * 100 + moves.size() + 1 },
            { key("previousStatus"), from },
            { key("newStatus"), target },
            { key("changedAt"), QDateTime::currentDateTime().toString(Qt::ISODate) },
            { key("changedBy"), request.session ? request.session->username : QString() },
        });
        QJsonObject members { { key("status"), target }, { key("statusMoves"), moves } };
        // Saved on the first move only. The merge below overwrites status, so without this the
        // history could no longer tell which status the prospect was created with, and a later
        // move must not replace it.
        if (!found->contains(key("firstStatus")))
            members.insert(key("firstStatus"), from);
        const std::optional<QJsonObject> stored = book.merge(tenantOf(request), Kind::prospect, id, members);
        return Answer::json(200, prospectOut(*stored));
    });
    api.post(QStringLiteral("/prospects/{id}/archive"), [&book, prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        // Only the flag changes: status and moves stay readable, and archiving twice gives the
        // same answer. From then on the status route refuses the prospect and the list leaves it
        // out by default.
        const std::optional<QJsonObject> stored = book.merge(tenantOf(request), Kind::prospect,
            found->value(key("id")).toInteger(), { { key("active"), false } });
        return Answer::json(200, prospectOut(*stored));
    });
    api.del(QStringLiteral("/prospects/{id}"), [&book, prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        const qint64 id = found->value(key("id")).toInteger();
        const QString tenant = tenantOf(request);
        // Checked before anything is removed, so a refusal leaves the book as it was. Only these
        // two statuses block the deletion; a prospect whose reservations are all canceled can go.
        for (const QJsonObject& reservation : book.where(tenant, Kind::reservation, key("prospectId"), id)) {
            const QString status = text(reservation, "status");
            if (status == u"ACTIVE" || status == u"CONFIRMED")
                return realEstateProblem(request, 409,
                    QStringLiteral("Ce prospect est lié à une réservation et ne peut pas être supprimé. "
                                   "Archivez-le pour le retirer du pipeline."),
                    "APP_3436");
        }
        book.remove(tenant, Kind::prospect, id);
        return Answer::empty(204);
    });
}

} // namespace

void registerProspects(Api& api)
{
    RealEstateBook& book = api.book();
    api.get(QStringLiteral("/prospects"), [&book](const HttpRequest& request) {
        // Without a project id the list covers all of the tenant's projects.
        const std::optional<qint64> project = queryId(request, "projectId");
        // Only the exact text "true" brings the archived prospects in; "1" or "TRUE" leaves them
        // out.
        const bool archived = request.queryValue(QStringLiteral("includeArchived")) == u"true";
        QJsonArray items;
        for (const QJsonObject& prospect : book.all(tenantOf(request), Kind::prospect)) {
            // A prospect with no project of interest reads as 0 here, so it drops out when the
            // list is filtered by a real project.
            if (project && prospect.value(key("interestedProjectId")).toInteger() != *project)
                continue;
            if (!archived && !prospect.value(key("active")).toBool(true))
                continue;
            items.append(prospectOut(prospect));
        }
        return Answer::json(200, items);
    });
    api.get(QStringLiteral("/prospects/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = positivePathId(request, "id");
        // An id that isn't a positive number never reaches the book and gets the same 404 as an
        // unknown one.
        const std::optional<QJsonObject> found
            = id ? book.find(tenantOf(request), Kind::prospect, *id) : std::nullopt;
        return found ? Answer::json(200, prospectOut(*found))
                     : realEstateNotFound(request, QStringLiteral("Prospect"));
    });
    // The reads of the prospect sheet: the requirement and the activities the prospect's own record
    // holds (none in the demo), and a history of its creation only.
    const auto prospectOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? book.find(tenantOf(request), Kind::prospect, *id) : std::nullopt;
    };
    api.get(QStringLiteral("/prospects/{id}/requirement"), [prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        // A prospect without a requirement is a 404 too, but its message names the requirement, so
        // the two cases can be told apart.
        if (!found->value(key("requirement")).isObject())
            return realEstateNotFound(request, QStringLiteral("Besoin"));
        QJsonObject requirement = found->value(key("requirement")).toObject();
        // The requirement is stored inside the prospect and gets its owner's id only in the
        // answer; the stored record isn't changed.
        requirement.insert(key("prospectId"), found->value(key("id")));
        return Answer::json(200, requirement);
    });
    api.get(QStringLiteral("/prospects/{id}/activities"), [prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        // No activities member gives an empty array with a 200, not a 404.
        return Answer::json(200, found->value(key("activities")).toArray());
    });
    // The creation, then one entry per move.
    api.get(QStringLiteral("/prospects/{id}/status-history"), [prospectOf](const HttpRequest& request) {
        const std::optional<QJsonObject> found = prospectOf(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        // The creation entry is made up at each read. Before any move there is no firstStatus and
        // the current status stands in for it. After NEW to CONTACTED, the timeline reads null to
        // NEW, then NEW to CONTACTED.
        QJsonArray history { QJsonObject {
            { key("id"), found->value(key("id")).toInteger() * 100 },
            { key("previousStatus"), QJsonValue::Null },
            { key("newStatus"), found->value(key("firstStatus")).toString(text(*found, "status")) },
            { key("changedAt"), found->value(key("createdAt")) },
            { key("changedBy"), found->value(key("assignedTo")) },
        } };
        // Moves were appended as they happened, so the timeline runs from oldest to newest.
        for (const QJsonValue& move : found->value(key("statusMoves")).toArray())
            history.append(move);
        return Answer::json(200, history);
    });
    registerProspectMoves(api, prospectOf);
}

} // namespace zantiro::standin::realestate
