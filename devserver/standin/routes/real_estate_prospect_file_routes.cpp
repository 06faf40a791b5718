// A prospect's own file: the record's creation and update, its requirement, its activities and the
// units matching its requirement. The records live on the prospect in the real-estate book.
#include "standin/routes/routes.h"

#include "standin/books/real_estate_book.h"
#include "standin/routes/real_estate_route_helpers.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace zantiro::standin {

namespace {

using Kind = RealEstateBook::Kind;

// Every route below is built on this prefix, so changing it moves them all together.
const QString kRoot = QStringLiteral("/api/real-estate/prospects");

// Local time to the millisecond with no zone offset, so the text alone does not tell which zone it
// was taken in.
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }

// Turns a unit type code into the French label shown in the matching texts. A code not in the
// table comes back unchanged, so a new type shows its code instead of an empty label.
QString unitTypeLabel(const QString& code)
{
    static const QHash<QString, QString> labels { { QStringLiteral("APARTMENT"),
                                                      QStringLiteral("Appartement") },
        { QStringLiteral("PARKING"), QStringLiteral("Parking") },
        { QStringLiteral("CELLAR"), QStringLiteral("Cellier") },
        { QStringLiteral("COMMERCIAL_LOCAL"), QStringLiteral("Local commercial") } };
    return labels.value(code, code);
}

// Rounds to a whole number and puts a blank between groups of three digits, working from the right
// so that the positions still to visit do not shift. For 1234567 the blanks go in at 4 and then at
// 1, giving "1 234 567". The isDigit test stops before a minus sign, so -123 does not become "-
// 123".
QString whole(double amount)
{
    QString digits = QString::number(std::llround(amount));
    for (qsizetype at = digits.size() - 3; at > 0 && digits.at(at - 1).isDigit(); at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits;
}

// The reading and checking shared by the prospect routes. It stores no request data, just a
// reference to the server's book, so one instance serves them all and must not be used after that
// book is gone.
class ProspectFile {
public:
    explicit ProspectFile(StandinServer& server)
        : m_book(server.book<RealEstateBook>())
    {
    }

    // Gives nothing both for an id that is not positive and for one the tenant does not have, so
    // callers answer not found in either case.
    std::optional<QJsonObject> prospect(const HttpRequest& request) const
    {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? m_book.find(tenantOf(request), Kind::prospect, *id) : std::nullopt;
    }

    // Another prospect of the company with the same phone, blanks aside.
    bool phoneTaken(const HttpRequest& request, const QString& phone, std::optional<qint64> self) const
    {
        // Only the plain blank is removed, on both sides of the comparison: "20 123 456" equals
        // "20123456", while numbers written with dots or a country prefix stay different.
        const QString wanted = QString(phone).remove(QLatin1Char(' '));
        // A prospect without a phone is allowed, and any number of them may exist without
        // clashing.
        if (wanted.isEmpty())
            return false;
        for (const QJsonObject& other : m_book.all(tenantOf(request), Kind::prospect)) {
            // An update passes its own id here; without this skip, saving a prospect with its
            // phone unchanged would be refused as a duplicate of itself.
            if (self && other.value(key("id")).toInteger() == *self)
                continue;
            if (other.value(key("phone")).toString().remove(QLatin1Char(' ')) == wanted)
                return true;
        }
        return false;
    }

    // The members the client writes, with the project's name the server adds.
    QJsonObject written(const HttpRequest& request, const QJsonObject& body) const
    {
        // Works as a list of accepted members: anything else in the body is dropped, so a client
        // cannot set createdBy or active this way. A member missing from the body reads as
        // undefined, and inserting undefined leaves the key out, whereas an explicit null is kept.
        QJsonObject members;
        for (const char* name : { "fullName", "phone", "email", "source", "interestedProjectId", "status",
                 "assignedTo", "nextFollowUpDate", "notes" })
            members.insert(key(name), body.value(key(name)));
        // Replaces the raw copy made by the loop, so it has to come after it.
        members.insert(key("fullName"), body.value(key("fullName")).toString().trimmed());
        // No project, or a value that is not a whole number, reads as 0 and skips the lookup. The
        // name is then written as null, which also clears the name of a project chosen earlier.
        const qint64 project = body.value(key("interestedProjectId")).toInteger();
        const std::optional<QJsonObject> found
            = project ? m_book.find(tenantOf(request), Kind::project, project) : std::nullopt;
        members.insert(key("interestedProjectName"), found ? found->value(key("name")) : QJsonValue());
        return members;
    }

    // Returns the answer to send when the body cannot be accepted, or nothing when it can. The
    // name is checked before the phone, so a body failing on both gets the message about the name.
    // A creation passes no self, and the phone is then compared with every prospect of the tenant.
    std::optional<Answer> refusal(
        const HttpRequest& request, const QJsonObject& body, std::optional<qint64> self) const
    {
        if (body.value(key("fullName")).toString().trimmed().isEmpty())
            return badRequest(request, QStringLiteral("Le nom du prospect est obligatoire."));
        if (phoneTaken(request, body.value(key("phone")).toString(), self))
            return realEstateProblem(request, 409,
                QStringLiteral("Ce numéro de téléphone est déjà celui d'un autre prospect."), "APP_3434");
        return std::nullopt;
    }

    RealEstateBook& book() { return m_book; }

private:
    RealEstateBook& m_book;
};

// Each handler holds its own copy of the shared pointer, which keeps the ProspectFile alive as
// long as the route exists.
void registerRecord(StandinServer& server, const std::shared_ptr<ProspectFile>& file)
{
    server.route("POST", kRoot, [file](const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        if (std::optional<Answer> refused = file->refusal(request, body, std::nullopt))
            return *refused;
        QJsonObject record = file->written(request, body);
        // A status that is missing, null or empty becomes NEW. A creation may set another one,
        // unlike an update.
        if (record.value(key("status")).toString().isEmpty())
            record.insert(key("status"), QStringLiteral("NEW"));
        // Set after the accepted members are copied, so these values come from the server. Without
        // a session the author is an empty string.
        record.insert(key("active"), true);
        record.insert(key("createdAt"), now());
        record.insert(key("createdBy"), request.session ? request.session->username : QString());
        return Answer::json(201, prospectOut(file->book().create(tenantOf(request), Kind::prospect, record)));
    });
    // The status is the pipeline's: an update keeps the stored one.
    server.route("PUT", kRoot + QStringLiteral("/{id}"), [file](const HttpRequest& request) {
        const std::optional<QJsonObject> found = file->prospect(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        const qint64 id = found->value(key("id")).toInteger();
        const QJsonObject body = request.jsonObject();
        if (std::optional<Answer> refused = file->refusal(request, body, id))
            return *refused;
        QJsonObject members = file->written(request, body);
        // Has to follow written, which copies the status from the body; this line puts the stored
        // one back over it.
        members.insert(key("status"), found->value(key("status")));
        members.insert(key("updatedAt"), now());
        members.insert(key("modifiedBy"), request.session ? request.session->username : QString());
        // The requirement and the activities live in this same record and are not among the
        // members, so the update is merged in and not stored as a whole new record.
        return Answer::json(
            200, prospectOut(*file->book().merge(tenantOf(request), Kind::prospect, id, members)));
    });
}

void registerRequirement(StandinServer& server, const std::shared_ptr<ProspectFile>& file)
{
    server.route("PUT", kRoot + QStringLiteral("/{id}/requirement"), [file](const HttpRequest& request) {
        const std::optional<QJsonObject> found = file->prospect(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        // A record without the active flag counts as active; only an explicit false makes it
        // read-only.
        if (!found->value(key("active")).toBool(true))
            return badRequest(request, QStringLiteral("Un prospect archivé est en lecture seule."));
        const QString tenant = tenantOf(request);
        const qint64 id = found->value(key("id")).toInteger();
        // The body is taken as the requirement, and the server's own members are written over it
        // in the lines that follow.
        QJsonObject requirement = request.jsonObject();
        const qint64 project = requirement.value(key("preferredProjectId")).toInteger();
        const std::optional<QJsonObject> preferred
            = project ? file->book().find(tenant, Kind::project, project) : std::nullopt;
        requirement.insert(
            key("preferredProjectName"), preferred ? preferred->value(key("name")) : QJsonValue());
        // A requirement saved before keeps its id. The first one gets ten times the prospect's:
        // prospect 7 gives 70.
        requirement.insert(
            key("id"), found->value(key("requirement")).toObject().value(key("id")).toInteger(id * 10));
        // A missing or unreadable date is invalid and gives false. The comparison is strict, so a
        // purchase wanted today has not passed. It is made when the requirement is saved.
        const QDate wanted
            = QDate::fromString(requirement.value(key("desiredPurchaseDate")).toString(), Qt::ISODate);
        requirement.insert(key("desiredDatePassed"), wanted.isValid() && wanted < file->book().today());
        const QJsonValue budgetMax = requirement.value(key("budgetMax"));
        // Three values of the requirement are repeated at the top level of the prospect. They are
        // written in the same call as the requirement itself, and any other code that changes one
        // must change both.
        file->book().merge(tenant, Kind::prospect, id,
            { { key("requirement"), requirement },
                { key("requirementPreferredProjectName"), requirement.value(key("preferredProjectName")) },
                { key("requirementPreferredUnitType"), requirement.value(key("preferredUnitType")) },
                { key("requirementBudgetMax"), budgetMax } });
        // Added after the merge, so these two members appear in the answer but not in the stored
        // requirement.
        requirement.insert(key("prospectId"), id);
        requirement.insert(key("active"), true);
        return Answer::json(200, requirement);
    });
}

// Activities are kept in the prospect's record, ids numbered after the prospect's.
void registerActivities(StandinServer& server, const std::shared_ptr<ProspectFile>& file)
{
    // Writes the whole array in place of the stored one, so callers must pass every activity and
    // not just the one that changed.
    const auto store
        = [file](const HttpRequest& request, const QJsonObject& prospect, const QJsonArray& activities) {
              file->book().merge(tenantOf(request), Kind::prospect, prospect.value(key("id")).toInteger(),
                  { { key("activities"), activities } });
          };
    server.route(
        "POST", kRoot + QStringLiteral("/{id}/activities"), [file, store](const HttpRequest& request) {
            const std::optional<QJsonObject> found = file->prospect(request);
            if (!found)
                return realEstateNotFound(request, QStringLiteral("Prospect"));
            if (!found->value(key("active")).toBool(true))
                return badRequest(request, QStringLiteral("Un prospect archivé est en lecture seule."));
            QJsonArray activities = found->value(key("activities")).toArray();
            QJsonObject activity = request.jsonObject();
            const qint64 prospectId = found->value(key("id")).toInteger();
            // Prospect 7 with two activities gives 7003. The count can serve as a number because
            // none of these routes removes an activity, a canceled one included; deleting entries
            // would let an id come up twice. Being written after the body is read, it replaces an
            // id sent by the client.
            activity.insert(key("id"), prospectId * 1000 + activities.size() + 1);
            activity.insert(key("prospectId"), prospectId);
            // A client may record an activity in another status, for instance one already
            // completed; the routes below then refuse to change it.
            if (activity.value(key("status")).toString().isEmpty())
                activity.insert(key("status"), QStringLiteral("PLANNED"));
            activity.insert(key("createdAt"), now());
            activity.insert(key("createdBy"), request.session ? request.session->username : QString());
            activities.append(activity);
            store(request, *found, activities);
            return Answer::json(201, activity);
        });
    // Registers one route that finds an activity, checks its status, applies the given change and
    // stores the result, so the three calls below differ only in the change. The server reference
    // is used during registration alone; the handler itself keeps file, store and change by value,
    // since this function will have returned by the time it runs.
    const auto onActivity = [&server, file, store](const char* method, const QString& suffix,
                                std::function<void(QJsonObject&, const HttpRequest&)> change) {
        // Only a planned activity changes; a finished one is refused.
        server.route(method, kRoot + QStringLiteral("/{id}/activities/{activity}") + suffix,
            [file, store, change](const HttpRequest& request) {
                const std::optional<QJsonObject> found = file->prospect(request);
                const std::optional<qint64> wanted = positivePathId(request, "activity");
                if (!found || !wanted)
                    return realEstateNotFound(request, QStringLiteral("Activité"));
                QJsonArray activities = found->value(key("activities")).toArray();
                for (qsizetype i = 0; i < activities.size(); ++i) {
                    // This is a copy of the array's element. The change has no effect on the
                    // record until the element is put back and the array stored.
                    QJsonObject activity = activities.at(i).toObject();
                    if (activity.value(key("id")).toInteger() != *wanted)
                        continue;
                    // Also makes completing and canceling final: after either one the status is no
                    // longer PLANNED, and a second call is refused.
                    if (activity.value(key("status")).toString() != u"PLANNED")
                        return badRequest(
                            request, QStringLiteral("Seule une activité planifiée peut changer."));
                    change(activity, request);
                    activities.replace(i, activity);
                    store(request, *found, activities);
                    return Answer::json(200, activity);
                }
                return realEstateNotFound(request, QStringLiteral("Activité"));
            });
    };
    onActivity("PUT", QString(), [](QJsonObject& activity, const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        // The four members are written together: one missing from the body is undefined, and
        // inserting it removes the key from the activity. A client therefore sends all the values
        // it wants to keep.
        for (const char* name : { "subject", "description", "occurredAt", "scheduledAt" })
            activity.insert(key(name), body.value(key(name)));
    });
    // The completion time is the server's and takes the place of an occurredAt entered earlier.
    // Canceling leaves that member alone.
    onActivity("POST", QStringLiteral("/complete"), [](QJsonObject& activity, const HttpRequest&) {
        activity.insert(key("status"), QStringLiteral("COMPLETED"));
        activity.insert(key("occurredAt"), now());
    });
    onActivity("POST", QStringLiteral("/cancel"), [](QJsonObject& activity, const HttpRequest&) {
        activity.insert(key("status"), QStringLiteral("CANCELED"));
    });
}

// Each available unit against the requirement's type and budget: both met is an exact match, one
// a partial one, none outside the criteria. A preferred project limits the units to its own.
QJsonObject matchOf(const QJsonObject& requirement, const QJsonObject& unit, const QString& projectName)
{
    QJsonArray matched;
    QJsonArray unmatched;
    QJsonArray warnings;
    const QString type = unit.value(key("unitType")).toString();
    const QString wantedType = requirement.value(key("preferredUnitType")).toString();
    // A requirement without a type accepts any unit, and the criterion then counts as met.
    const bool typeMet = wantedType.isEmpty() || wantedType == type;
    QString typeText = QStringLiteral("Type : %1").arg(unitTypeLabel(type));
    if (!typeMet)
        typeText += QStringLiteral(" (souhaité : %1)").arg(unitTypeLabel(wantedType));
    (typeMet ? matched : unmatched).append(typeText);
    const double price = unit.value(key("salePrice")).toDouble();
    // A limit that is missing, null or not a number sets no bound, and both bounds are inclusive.
    // With a minimum of 100000 and a maximum of 200000, a price of 200000 is met and 250000 is
    // not.
    const QJsonValue min = requirement.value(key("budgetMin"));
    const QJsonValue max = requirement.value(key("budgetMax"));
    const bool budgetMet
        = (!min.isDouble() || price >= min.toDouble()) && (!max.isDouble() || price <= max.toDouble());
    QString budget = QStringLiteral("Prix %1 TND HT").arg(whole(price));
    if (min.isDouble())
        budget += QStringLiteral(", minimum %1").arg(whole(min.toDouble()));
    if (max.isDouble())
        budget += QStringLiteral(", maximum %1").arg(whole(max.toDouble()));
    (budgetMet ? matched : unmatched).append(budget);
    // A reminder for the reader; it does not weigh on the category.
    if (requirement.value(key("wantsParking")).toBool())
        warnings.append(QStringLiteral("Parking à choisir séparément."));
    // The right type at a price over the maximum gives 1, a partial match; both missed gives 0,
    // outside the criteria. The unit's texts land in the matched or unmatched list by the same two
    // tests.
    const int met = int(typeMet) + int(budgetMet);
    return QJsonObject {
        { key("unit"), unit },
        { key("projectName"), projectName },
        { key("matchCategory"),
            met == 2       ? QStringLiteral("EXACT")
                : met == 1 ? QStringLiteral("PARTIAL")
                           : QStringLiteral("OUTSIDE_CRITERIA") },
        { key("matchedCriteria"), matched },
        { key("unmatchedCriteria"), unmatched },
        { key("warnings"), warnings },
    };
}

void registerMatching(StandinServer& server, const std::shared_ptr<ProspectFile>& file)
{
    server.route("GET", kRoot + QStringLiteral("/{id}/matching-units"), [file](const HttpRequest& request) {
        const std::optional<QJsonObject> found = file->prospect(request);
        if (!found)
            return realEstateNotFound(request, QStringLiteral("Prospect"));
        // A prospect exists without a requirement until one is saved, and there is nothing to
        // match against before that.
        if (!found->value(key("requirement")).isObject())
            return realEstateNotFound(request, QStringLiteral("Besoin"));
        const QJsonObject requirement = found->value(key("requirement")).toObject();
        const qint64 project = requirement.value(key("preferredProjectId")).toInteger();
        const QString tenant = tenantOf(request);
        QJsonArray matches;
        for (const QJsonObject& unit : file->book().all(tenant, Kind::unit)) {
            const qint64 unitProject = unit.value(key("projectId")).toInteger();
            // Units already reserved or sold are never proposed. A project of 0 means no
            // preference, which lets units of all projects through.
            if (unit.value(key("status")).toString() != u"AVAILABLE" || (project && unitProject != project))
                continue;
            const std::optional<QJsonObject> owner = file->book().find(tenant, Kind::project, unitProject);
            // Units outside the criteria are returned too, in the book's order, so choosing or
            // sorting by category is left to the caller. A unit whose project is not found gets an
            // empty project name.
            matches.append(
                matchOf(requirement, unit, owner ? owner->value(key("name")).toString() : QString()));
        }
        return Answer::json(200, matches);
    });
}

} // namespace

void registerRealEstateProspectFileRoutes(StandinServer& server)
{
    // One instance is shared by the four groups of routes. The local pointer ends with this
    // function, and the copies held by the handlers keep the object alive.
    const auto file = std::make_shared<ProspectFile>(server);
    registerRecord(server, file);
    registerRequirement(server, file);
    registerActivities(server, file);
    registerMatching(server, file);
}

} // namespace zantiro::standin
