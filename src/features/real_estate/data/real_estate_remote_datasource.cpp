/*
 * Sends the real-estate requests to the server and hands back the raw JSON, leaving it to the
 * model classes to turn that into records. A method builds its URL from RealEstateEndpoints, adds
 * query or body, and passes the request to the shared client. Reads go out without options, while
 * writes carry the caller's idempotency key in their headers. Most methods simply return the
 * client's task, so failures reach the caller when it awaits; fetchLeasing and importUnitsCsv are
 * coroutines because they look at the outcome first.
 */
#include "features/real_estate/data/real_estate_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/multipart_form.h"
#include "core/util/json_read.h"
#include "features/real_estate/data/real_estate_endpoints.h"
#include "features/real_estate/data/real_estate_json.h"

#include <exception>

namespace zantiro {

namespace E = RealEstateEndpoints;

namespace {

// Flags in a query are sent as these words, not as a boolean value.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// These helpers give the address of one record; the actions below append their own word to it,
// such as /deliver or /sign, so the address must not end in a slash.
QString unitUrl(qint64 id) { return E::itemUrl(E::unitsUrl(), id); }
QString reservationUrl(qint64 id) { return E::itemUrl(E::reservationsUrl(), id); }
QString contractUrl(qint64 id) { return E::itemUrl(E::contractsUrl(), id); }
QString prospectUrl(qint64 id) { return E::itemUrl(E::prospectsUrl(), id); }
// Two steps, as an activity lives under its prospect: first the activities part of the prospect,
// then the item within it. For prospect 7 and activity 12, the 7 goes into the inner call and the
// 12 into the outer one. Both are qint64, so the compiler will not notice if they are swapped.
QString activityUrl(qint64 prospectId, qint64 activityId)
{
    return E::itemUrl(
        E::itemPartUrl(E::prospectsUrl(), prospectId, QStringLiteral("activities")), activityId);
}

// The options of a write: its intent's key as the "Idempotency-Key" header.
HttpOptions keyedOptions(const IdempotencyKey& key)
{
    // Fresh options for each call, so one write's key cannot leak into another. importUnitsCsv
    // does not use this helper, as it has to set a Content-Type in the same options.
    HttpOptions options;
    key.applyTo(options);
    return options;
}

// Adds a filter unless it is unset or empty, so a cleared search box means no filter, not a search
// for nothing. A text of blanks is not empty and is sent as it stands.
void addText(QueryParameters& query, const QString& name, const std::optional<QString>& value)
{
    if (value && !value->isEmpty())
        query.append({ name, *value });
}

} // namespace

RealEstateRemoteDatasource::RealEstateRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

// The ISO text starts with the ten characters YYYY-MM-DD, so 2025-05-02T14:30:00 gives 2025-05-02.
// The day is the one in the value's own zone, with no conversion: 00:30+02:00 on 2 May stays 2
// May, although it is still 1 May in UTC. An invalid value gives an empty string.
QString RealEstateRemoteDatasource::isoDay(const QDateTime& value)
{
    return value.toString(Qt::ISODate).left(10);
}

// Projects and their read-outs.

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchProjects()
{
    // The template argument states the JSON shape expected: an array for lists, an object for
    // single records. As in most methods here, there is no co_await: the client's task is returned
    // as it is. Work to be done on the answer would require turning the method into a coroutine.
    return m_client.getJson<QJsonArray>(E::projectsUrl());
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchProjectById(qint64 projectId)
{
    return m_client.getJson<QJsonObject>(E::projectUrl(projectId));
}

// The caller supplies the key. To repeat the same attempt after a failure it must pass the same
// key again, and for a new intent a new one; this class neither makes nor remembers keys.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createProject(QJsonObject body, IdempotencyKey key)
{
    // The arguments are URL, body, query and options. The empty braces stand for the query and
    // must stay, or the options would land in its place.
    return m_client.postJson<QJsonObject>(E::projectsUrl(), body, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::updateProject(
    qint64 projectId, QJsonObject body, IdempotencyKey key)
{
    return m_client.putJson<QJsonObject>(E::projectUrl(projectId), body, {}, keyedOptions(key));
}

// A delete has neither body nor query, so the options come straight after the URL. The task
// carries no value: awaiting it tells success from failure and nothing more.
QCoro::Task<> RealEstateRemoteDatasource::deleteProject(qint64 projectId, IdempotencyKey key)
{
    return m_client.deleteVoid(E::projectUrl(projectId), keyedOptions(key));
}

// The read-outs of a project share one pattern: the project's URL with a named part at its end.
// They differ in shape, with overview and alerts answering one object and the others an array.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchProjectOverview(qint64 projectId)
{
    return m_client.getJson<QJsonObject>(E::projectPartUrl(projectId, QStringLiteral("overview")));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchProjectAlerts(qint64 projectId)
{
    return m_client.getJson<QJsonObject>(E::projectPartUrl(projectId, QStringLiteral("alerts")));
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchFinancialEvolution(qint64 projectId)
{
    return m_client.getJson<QJsonArray>(E::projectPartUrl(projectId, QStringLiteral("financial-evolution")));
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchSalesEvolution(qint64 projectId)
{
    return m_client.getJson<QJsonArray>(E::projectPartUrl(projectId, QStringLiteral("sales-evolution")));
}

// The limit goes to the server as given; neither its sign nor its size is checked here.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchRecentActivity(qint64 projectId, int limit)
{
    return m_client.getJson<QJsonArray>(E::projectPartUrl(projectId, QStringLiteral("recent-activity")),
        { { QStringLiteral("limit"), limit } });
}

// The dashboard of all projects.

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchDashboard()
{
    // The dashboard calls take no project id because they cover all projects. The bare URL gives
    // the main figures and dashboardPartUrl addresses the rest.
    return m_client.getJson<QJsonObject>(E::dashboardUrl());
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchDashboardKpiDeltas()
{
    return m_client.getJson<QJsonObject>(E::dashboardPartUrl(QStringLiteral("kpi-deltas")));
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchDashboardCaByProject()
{
    return m_client.getJson<QJsonArray>(E::dashboardPartUrl(QStringLiteral("ca-by-project")));
}

// The number of months is passed on unchecked, here and in the cash forecast.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchDashboardMonthlyEvolution(int months)
{
    return m_client.getJson<QJsonArray>(
        E::dashboardPartUrl(QStringLiteral("monthly-evolution")), { { QStringLiteral("months"), months } });
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchDashboardCashForecast(int months)
{
    return m_client.getJson<QJsonArray>(
        E::dashboardPartUrl(QStringLiteral("cash-forecast")), { { QStringLiteral("months"), months } });
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchDashboardActivity(int limit)
{
    return m_client.getJson<QJsonArray>(
        E::dashboardPartUrl(QStringLiteral("activity")), { { QStringLiteral("limit"), limit } });
}

// Budget lines and phases.

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchBudgetLines(qint64 projectId)
{
    // Budget lines are nested under their project in the URL, so the calls on a single line take
    // both ids, project first.
    return m_client.getJson<QJsonArray>(E::budgetLinesUrl(projectId));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createBudgetLine(
    qint64 projectId, QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(E::budgetLinesUrl(projectId), body, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::updateBudgetLine(
    qint64 projectId, qint64 lineId, QJsonObject body, IdempotencyKey key)
{
    return m_client.putJson<QJsonObject>(E::budgetLineUrl(projectId, lineId), body, {}, keyedOptions(key));
}

QCoro::Task<> RealEstateRemoteDatasource::deleteBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    return m_client.deleteVoid(E::budgetLineUrl(projectId, lineId), keyedOptions(key));
}

// Archive, lock, activate and unlock follow one pattern: a POST to the line's URL with the action
// as last word. Nothing but the ids and the key is needed, so the first pair of braces is an empty
// body and the second an empty query. The answer is an object, so the caller receives JSON back
// and not just success.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::archiveBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        E::budgetLineUrl(projectId, lineId) + QStringLiteral("/archive"), {}, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::lockBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        E::budgetLineUrl(projectId, lineId) + QStringLiteral("/lock"), {}, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::activateBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        E::budgetLineUrl(projectId, lineId) + QStringLiteral("/activate"), {}, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::unlockBudgetLine(
    qint64 projectId, qint64 lineId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        E::budgetLineUrl(projectId, lineId) + QStringLiteral("/unlock"), {}, {}, keyedOptions(key));
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchProjectPhases(qint64 projectId)
{
    // Phases are nested under their project in the same way as budget lines.
    return m_client.getJson<QJsonArray>(E::phasesUrl(projectId));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createProjectPhase(
    qint64 projectId, QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(E::phasesUrl(projectId), body, {}, keyedOptions(key));
}

// The phase to change is picked by the two ids in the path, project first, whatever id the body
// may carry.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::updateProjectPhase(
    qint64 projectId, qint64 phaseId, QJsonObject body, IdempotencyKey key)
{
    return m_client.putJson<QJsonObject>(E::phaseUrl(projectId, phaseId), body, {}, keyedOptions(key));
}

QCoro::Task<> RealEstateRemoteDatasource::deleteProjectPhase(
    qint64 projectId, qint64 phaseId, IdempotencyKey key)
{
    return m_client.deleteVoid(E::phaseUrl(projectId, phaseId), keyedOptions(key));
}

// Units.

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchUnitsByProject(qint64 projectId)
{
    // Unlike budget lines and phases, units have a URL of their own, and the project is a filter
    // in the query.
    return m_client.getJson<QJsonArray>(E::unitsUrl(), { { QStringLiteral("projectId"), projectId } });
}

// Combines the filters that are set and leaves the others out of the query. With project 7, floor
// 0, an empty unit type and nothing else, the query is projectId=7 and floor=0. With no filter at
// all the query is empty.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::browseUnits(std::optional<qint64> projectId,
    std::optional<QString> block, std::optional<int> floor, std::optional<QString> unitType,
    std::optional<QString> status, std::optional<QString> search)
{
    QueryParameters query;
    if (projectId)
        query.append({ QStringLiteral("projectId"), *projectId });
    addText(query, QStringLiteral("block"), block);
    // Tests whether a floor was given, not its value, so floor 0 is a real filter and is sent.
    if (floor)
        query.append({ QStringLiteral("floor"), *floor });
    addText(query, QStringLiteral("unitType"), unitType);
    addText(query, QStringLiteral("status"), status);
    addText(query, QStringLiteral("search"), search);
    return m_client.getJson<QJsonArray>(E::unitsUrl() + QStringLiteral("/browse"), query);
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchUnitById(qint64 unitId)
{
    return m_client.getJson<QJsonObject>(unitUrl(unitId));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createUnit(QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(E::unitsUrl(), body, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::updateUnit(
    qint64 unitId, QJsonObject body, IdempotencyKey key)
{
    return m_client.putJson<QJsonObject>(unitUrl(unitId), body, {}, keyedOptions(key));
}

QCoro::Task<> RealEstateRemoteDatasource::deleteUnit(qint64 unitId, IdempotencyKey key)
{
    return m_client.deleteVoid(unitUrl(unitId), keyedOptions(key));
}

// The body is built as finished text because a QJsonObject keeps its keys sorted: it would write
// positionHeight, positionWidth, positionX, positionY. The list has to stay in the order given
// here, and a new member needs its place chosen with care.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::updateUnitPosition(
    qint64 unitId, double x, double y, double width, double height, IdempotencyKey key)
{
    // In this order: the server reads the members as they come.
    const QByteArray body = rejson::orderedObjectText({
        { QStringLiteral("positionX"), x },
        { QStringLiteral("positionY"), y },
        { QStringLiteral("positionWidth"), width },
        { QStringLiteral("positionHeight"), height },
    });
    // The body is already JSON text here, where the other updates of a unit hand over a
    // QJsonObject.
    return m_client.putJson<QJsonObject>(
        unitUrl(unitId) + QStringLiteral("/position"), body, {}, keyedOptions(key));
}

// The date travels in the query and the body stays empty. isoDay drops the time, so a delivery at
// 14:30 on 2 May 2025 is sent as deliveryDate=2025-05-02.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::deliverUnit(
    qint64 unitId, QDateTime deliveryDate, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(unitUrl(unitId) + QStringLiteral("/deliver"), {},
        { { QStringLiteral("deliveryDate"), isoDay(deliveryDate) } }, keyedOptions(key));
}

// Uploads a CSV file of units for one project, or tries it out when dryRun is set. As a coroutine
// it takes its arguments by value, so file and key live in its frame until the answer is in;
// references could outlive what they point to.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::importUnitsCsv(
    qint64 projectId, PickedFile file, bool dryRun, IdempotencyKey key)
{
    MultipartForm form = MultipartForm::forKey(key);
    // Form fields are text, so the id is written out as digits. The project is a field of the
    // form, while dryRun goes into the query.
    form.addField(QStringLiteral("projectId"), QString::number(projectId));
    form.addFile(QStringLiteral("file"), file.name, file.bytes, QByteArray());
    HttpOptions options;
    // The type must come from the form itself: a multipart type names the boundary between the
    // parts, and with a different one the server could not split the body.
    options.headers.set(QByteArrayLiteral("Content-Type"), form.contentType());
    key.applyTo(options);
    // Goes to the underlying dio client, because the body is a form and not JSON. The reply is
    // therefore a plain Response, and the steps below do the checking that getJson and postJson
    // spare the other methods. dryRun is sent in both cases, as true or as false.
    QCoro::Task<Response> request = m_client.dio().post(E::unitsUrl() + QStringLiteral("/import"),
        RequestData(form.body()), { { QStringLiteral("dryRun"), dryRun ? kTrue : kFalse } }, options);
    const Response answer = co_await request;
    // An answer without data counts as success with nothing to report, hence an empty object and
    // not an error.
    if (answer.data.isNone())
        co_return QJsonObject();
    const QJsonValue json = answer.data.json();
    if (json.isObject())
        co_return json.toObject();
    // A JSON null is treated like no data. The isJson test is needed because json() can also come
    // out null or undefined for data that is not JSON, and such an answer must go on to the error
    // below.
    if (answer.data.isJson() && (json.isNull() || json.isUndefined()))
        co_return QJsonObject();
    // Reached by answers of the wrong shape: [] or 3 ends here, while null has already returned an
    // empty object. The caller gets the exception when it awaits the task.
    throw JsonTypeError(QStringLiteral("unit import: a JSON object was expected"));
}

// Reservations, contracts, leasing and instalments.

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchReservationsByProject(qint64 projectId)
{
    // Reservations can be listed by project or by prospect. Both use the same URL, and the name of
    // the query parameter makes the difference.
    return m_client.getJson<QJsonArray>(E::reservationsUrl(), { { QStringLiteral("projectId"), projectId } });
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchReservationsByProspect(qint64 prospectId)
{
    return m_client.getJson<QJsonArray>(
        E::reservationsUrl(), { { QStringLiteral("prospectId"), prospectId } });
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchReservationById(qint64 reservationId)
{
    return m_client.getJson<QJsonObject>(reservationUrl(reservationId));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createReservation(QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(E::reservationsUrl(), body, {}, keyedOptions(key));
}

// Confirming and cancelling are actions with an empty body, so a change of state does not pass
// through an edited reservation. There is no general update of a reservation here.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::confirmReservation(
    qint64 reservationId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        reservationUrl(reservationId) + QStringLiteral("/confirm"), {}, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::cancelReservation(
    qint64 reservationId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        reservationUrl(reservationId) + QStringLiteral("/cancel"), {}, {}, keyedOptions(key));
}

// Contracts are listed by project alone; other ways of finding them have no method here.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchContractsByProject(qint64 projectId)
{
    return m_client.getJson<QJsonArray>(E::contractsUrl(), { { QStringLiteral("projectId"), projectId } });
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchContractById(qint64 contractId)
{
    return m_client.getJson<QJsonObject>(contractUrl(contractId));
}

// A contract starts as a draft: it is posted here, changed through updateContractDraft and then
// moved on by signContract or cancelContract. Whether a step is allowed in the contract's present
// state is not checked here.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createContractDraft(QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(E::contractsUrl(), body, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::updateContractDraft(
    qint64 contractId, QJsonObject body, IdempotencyKey key)
{
    return m_client.putJson<QJsonObject>(contractUrl(contractId), body, {}, keyedOptions(key));
}

// The number of instalments is given at signing, as a query parameter beside an empty body. It is
// passed on as it is, so zero or a negative number would also be sent.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::signContract(
    qint64 contractId, int installmentCount, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(contractUrl(contractId) + QStringLiteral("/sign"), {},
        { { QStringLiteral("installmentCount"), installmentCount } }, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::cancelContract(qint64 contractId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        contractUrl(contractId) + QStringLiteral("/cancel"), {}, {}, keyedOptions(key));
}

// Gives nullopt when the leasing cannot be had, whatever the cause: a refusal by the server, a
// lost connection and an answer of the wrong shape all look the same to the caller. So nullopt
// does not prove that the contract has no leasing.
QCoro::Task<std::optional<QJsonObject>> RealEstateRemoteDatasource::fetchLeasing(qint64 contractId)
{
    // The request is made outside the try, so an exception thrown while it is being set up goes on
    // to the caller. Those kept in the task come out at the co_await and are caught.
    QCoro::Task<QJsonObject> request
        = m_client.getJson<QJsonObject>(contractUrl(contractId) + QStringLiteral("/leasing"));
    try {
        co_return co_await request;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// One POST serves for both creating and changing. The path names the contract and no leasing id,
// so the caller need not know whether one exists already.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createOrUpdateLeasing(
    qint64 contractId, QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        contractUrl(contractId) + QStringLiteral("/leasing"), body, {}, keyedOptions(key));
}

// The same URL serves both schedule reads; contractId narrows it to one contract, projectId to a
// whole project.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchScheduleByContract(qint64 contractId)
{
    return m_client.getJson<QJsonArray>(
        E::paymentSchedulesUrl(), { { QStringLiteral("contractId"), contractId } });
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchScheduleByProject(qint64 projectId)
{
    return m_client.getJson<QJsonArray>(
        E::paymentSchedulesUrl(), { { QStringLiteral("projectId"), projectId } });
}

// The instalment is named by its own id, without contract or project. The body arrives as finished
// JSON text, so the order of its members and the way amounts are written are settled by the
// caller.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::recordPayment(
    qint64 installmentId, QByteArray body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        E::itemPartUrl(E::paymentSchedulesUrl(), installmentId, QStringLiteral("payments")), body, {},
        keyedOptions(key));
}

// Service expenses, stock allocations and prospects.

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchServiceExpensesByProject(qint64 projectId)
{
    // Expenses are filtered by project in the query, as units and contracts are.
    return m_client.getJson<QJsonArray>(
        E::serviceExpensesUrl(), { { QStringLiteral("projectId"), projectId } });
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createServiceExpense(
    QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(E::serviceExpensesUrl(), body, {}, keyedOptions(key));
}

// The expense id is in the path, but the project has to be given as well, in the query next to the
// target status. The target is free text here and is not compared with a list of known states.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::changeServiceExpenseStatus(
    qint64 expenseId, qint64 projectId, QString target, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        E::itemPartUrl(E::serviceExpensesUrl(), expenseId, QStringLiteral("status")), {},
        { { QStringLiteral("projectId"), projectId }, { QStringLiteral("target"), target } },
        keyedOptions(key));
}

// Needs the project beside the expense id, just as the status change does.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchServiceExpensePayments(
    qint64 expenseId, qint64 projectId)
{
    return m_client.getJson<QJsonArray>(
        E::itemPartUrl(E::serviceExpensesUrl(), expenseId, QStringLiteral("payments")),
        { { QStringLiteral("projectId"), projectId } });
}

// Allocations can be listed and created here; there is no call to change or delete one.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchStockAllocationsByProject(qint64 projectId)
{
    return m_client.getJson<QJsonArray>(
        E::stockAllocationsUrl(), { { QStringLiteral("projectId"), projectId } });
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createStockAllocation(
    QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(E::stockAllocationsUrl(), body, {}, keyedOptions(key));
}

// Both filters are optional. With neither, the query is empty and the request is for prospects of
// all projects, with no word about archived ones.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchProspects(
    bool includeArchived, std::optional<qint64> projectId)
{
    QueryParameters query;
    if (projectId)
        query.append({ QStringLiteral("projectId"), *projectId });
    // Sent when true and otherwise left out, so the server's own default applies. dryRun in
    // importUnitsCsv is handled differently and is sent either way.
    if (includeArchived)
        query.append({ QStringLiteral("includeArchived"), kTrue });
    return m_client.getJson<QJsonArray>(E::prospectsUrl(), query);
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchProspectById(qint64 prospectId)
{
    return m_client.getJson<QJsonObject>(prospectUrl(prospectId));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createProspect(QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(E::prospectsUrl(), body, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::updateProspect(
    qint64 prospectId, QJsonObject body, IdempotencyKey key)
{
    return m_client.putJson<QJsonObject>(prospectUrl(prospectId), body, {}, keyedOptions(key));
}

QCoro::Task<> RealEstateRemoteDatasource::deleteProspect(qint64 prospectId, IdempotencyKey key)
{
    return m_client.deleteVoid(prospectUrl(prospectId), keyedOptions(key));
}

// Sends just the target status, in the query, so a status can be changed without the rest of the
// prospect. updateProspect, by contrast, takes a whole body, and the one from
// RealEstateProspectModel::toJson includes a status too.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::changeProspectStatus(
    qint64 prospectId, QString target, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(prospectUrl(prospectId) + QStringLiteral("/status"), {},
        { { QStringLiteral("target"), target } }, keyedOptions(key));
}

// Archiving has a call of its own because the create and update body does not carry the active
// flag.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::archiveProspect(qint64 prospectId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        prospectUrl(prospectId) + QStringLiteral("/archive"), {}, {}, keyedOptions(key));
}

// The elements of this array are what RealEstateProspectStatusHistoryModel::fromJson reads, one at
// a time.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchProspectStatusHistory(qint64 prospectId)
{
    return m_client.getJson<QJsonArray>(prospectUrl(prospectId) + QStringLiteral("/status-history"));
}

// Unlike fetchLeasing, failures are not turned into an empty result: they reach the caller as
// exceptions.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::fetchProspectRequirement(qint64 prospectId)
{
    return m_client.getJson<QJsonObject>(prospectUrl(prospectId) + QStringLiteral("/requirement"));
}

// A PUT on the prospect's one requirement, used for the first save as well as for later ones;
// there is no separate create call.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::saveProspectRequirement(
    qint64 prospectId, QJsonObject body, IdempotencyKey key)
{
    return m_client.putJson<QJsonObject>(
        prospectUrl(prospectId) + QStringLiteral("/requirement"), body, {}, keyedOptions(key));
}

// The request carries no criteria: it names the prospect and leaves the matching to the server.
QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchMatchingUnits(qint64 prospectId)
{
    return m_client.getJson<QJsonArray>(prospectUrl(prospectId) + QStringLiteral("/matching-units"));
}

QCoro::Task<QJsonArray> RealEstateRemoteDatasource::fetchProspectActivities(qint64 prospectId)
{
    return m_client.getJson<QJsonArray>(prospectUrl(prospectId) + QStringLiteral("/activities"));
}

// A new activity is posted under its prospect, whose id is in the path because
// RealEstateProspectActivityModel::toJson does not write it.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::createProspectActivity(
    qint64 prospectId, QJsonObject body, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        prospectUrl(prospectId) + QStringLiteral("/activities"), body, {}, keyedOptions(key));
}

// Both ids must come from the caller, since neither is in the body that
// RealEstateProspectActivityModel::toJson writes.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::updateProspectActivity(
    qint64 prospectId, qint64 activityId, QJsonObject body, IdempotencyKey key)
{
    return m_client.putJson<QJsonObject>(activityUrl(prospectId, activityId), body, {}, keyedOptions(key));
}

// Completing and cancelling act on the activity's URL with an empty body, so neither sends a
// changed subject or date along. Such edits go through updateProspectActivity.
QCoro::Task<QJsonObject> RealEstateRemoteDatasource::completeProspectActivity(
    qint64 prospectId, qint64 activityId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        activityUrl(prospectId, activityId) + QStringLiteral("/complete"), {}, {}, keyedOptions(key));
}

QCoro::Task<QJsonObject> RealEstateRemoteDatasource::cancelProspectActivity(
    qint64 prospectId, qint64 activityId, IdempotencyKey key)
{
    return m_client.postJson<QJsonObject>(
        activityUrl(prospectId, activityId) + QStringLiteral("/cancel"), {}, {}, keyedOptions(key));
}

} // namespace zantiro
