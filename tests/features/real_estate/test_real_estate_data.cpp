// The real-estate datasources and repository against the stand-in: what each request sends (paths,
// queries in order, bodies), which answers pass or fail and how, the two failures read as "none",
// and the stand-in's real-estate book (its demo, its writes, its rules).
#include "core/network/api_constants.h"
#include "core/network/transport_error.h"
#include "core/util/json_read.h"
#include "features/real_estate/data/real_estate_export_datasource.h"
#include "features/real_estate/data/real_estate_remote_datasource.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;

namespace {

// Qt Test fills a data table once, before init() runs for its first row, so a row cannot hold the
// objects themselves. It holds a function taking this bundle of references instead, and the test
// calls it once the row's fixture exists.
struct Services {
    RealEstateRemoteDatasource& remote;
    RealEstateRepository& repository;
    RealEstateExportDatasource& exports;
};
using Call = std::function<QCoro::Task<>(Services)>;
using Count = std::function<QCoro::Task<int>(RealEstateRepository&)>;

// Where the exports go: a folder of the test's own.
QString exportTarget()
{
    // The folder is made on the first call and removed when the program ends, so the rows share
    // one path. The lambda that downloads and the test that looks for the file therefore agree on
    // it, and a test that cares whether the file exists must delete it first.
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("export.csv"));
}

// The task is taken by value, so it lives in this coroutine's own frame until it has finished. The
// result is dropped, while an exception passes through co_await to the caller. This lets calls
// with different result types share the one signature of Call.
template <class T> QCoro::Task<> discard(QCoro::Task<T> task) { co_await task; }
QCoro::Task<> discard(QCoro::Task<> task) { co_await task; }
// Reduces a list of whatever type to its length, so that readers of different records fit one data
// column. A list that fails to read throws here rather than counting as zero.
template <class T> QCoro::Task<int> sizeOf(QCoro::Task<QList<T>> task)
{
    const QList<T> items = co_await task;
    // QList counts in qsizetype while the expected column is an int, and QCOMPARE wants both sides
    // of one type.
    co_return int(items.size());
}

// How a call ended: passed, refused by a reader, failed in transport, or an ApiError's status.
constexpr int kPassed = 0;
// The failures without a status are negative, so they can't be taken for an HTTP status, which
// outcomeOf() returns only when it is above zero.
constexpr int kTypeError = -1;
constexpr int kTransportError = -2;
constexpr int kApiErrorWithoutStatus = -3; // a failure before any answer (no connection)

// Runs the task to its end and turns the way it ended into a single number that a data row can
// state. An exception of another type is not caught and reaches Qt Test as a failure.
int outcomeOf(QCoro::Task<>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const ApiError& error) {
        // An error carrying 409 gives 409. One with no status gives value_or(0), which is 0 and
        // not above zero, so it becomes -3.
        return error.status().value_or(0) > 0 ? *error.status() : kApiErrorWithoutStatus;
    } catch (const JsonTypeError&) {
        return kTypeError;
    } catch (const TransportError&) {
        return kTransportError;
    }
    return kPassed;
}

// An empty body in a row means an answer with no body at all, not an empty JSON text, so it is
// built without a content type.
standin::Answer jsonAnswer(int status, const QByteArray& body)
{
    return body.isEmpty() ? standin::Answer::empty(status)
                          : standin::Answer::raw(status, body, QByteArrayLiteral("application/json"));
}

// Builds a local date and time. The rows pass odd hours on purpose, to show that only the calendar
// day is sent.
QDateTime at(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The rows give their paths without this prefix, and the tests put it in front both when scripting
// an answer and when checking a request.
const QString kApi = QStringLiteral("/api/real-estate");

} // namespace

// addColumn() and QFETCH keep their values by meta-type, so both function types must be declared
// to Qt. The macro specializes a Qt template and has to stand outside the namespaces.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Count)

class TestRealEstateData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so a
    // write made by one row is not seen by the next.
    void init();
    void cleanup();

    void answersPassOrFailByStatusAndShape_data();
    void answersPassOrFailByStatusAndShape();
    void sendsPathsQueriesAndBodies_data();
    void sendsPathsQueriesAndBodies();
    void importsUnitsOnTheRawPipeline_data();
    void importsUnitsOnTheRawPipeline();
    void downloadsExportsAsBytes_data();
    void downloadsExportsAsBytes();
    void requirementAndLeasingMayBeNone_data();
    void requirementAndLeasingMayBeNone();
    void callsDoNotWaitForOneAnother();

    void theDemoReadsWhole_data();
    void theDemoReadsWhole();
    void theDemoHoldsEveryCase();
    void writesShowInTheNextList();
    void unlockingIsTheAdministrators_data();
    void unlockingIsTheAdministrators();
    void reservationsMoveTheirUnit_data();
    void reservationsMoveTheirUnit();

private:
    // The references are good only between init() and cleanup(), so the bundle is built afresh for
    // each call and not kept.
    Services services() { return Services { *m_remote, *m_repository, *m_exports }; }
    // Reads the server's own records directly, without sending a request, so a lookup here adds
    // nothing to the requests that the tests inspect.
    standin::RealEstateBook& book() { return m_f->server.book<standin::RealEstateBook>(); }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    qint64 unitId(const QString& number);

    // Declared first so that it is destroyed last: members go in reverse order, and the three
    // below come from this fixture's container.
    std::unique_ptr<AppFixture> m_f;
    std::shared_ptr<RealEstateRemoteDatasource> m_remote;
    std::shared_ptr<RealEstateRepository> m_repository;
    std::shared_ptr<RealEstateExportDatasource> m_exports;
};

// The fixture comes first because the token is stored through it and the three objects under test
// are read from its container.
void TestRealEstateData::init()
{
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
    m_remote = m_f->container->read(realEstateRemoteDatasourceProvider);
    m_repository = m_f->container->read(realEstateRepositoryProvider);
    m_exports = m_f->container->read(realEstateExportDatasourceProvider);
}

// Lets go of the objects before the fixture whose container handed them out. Resetting m_f first
// would leave them alive after the container and the server they work with.
void TestRealEstateData::cleanup()
{
    m_exports.reset();
    m_repository.reset();
    m_remote.reset();
    m_f.reset();
}

// Finds a unit of project 1 by its number, so that a test need not fix an id that depends on the
// order in which the demo is filled.
qint64 TestRealEstateData::unitId(const QString& number)
{
    for (const QJsonObject& unit : book().where(tenant(), Kind::unit, QStringLiteral("projectId"), 1))
        if (unit.value(QStringLiteral("unitNumber")).toString() == number)
            return unit.value(QStringLiteral("id")).toInteger();
    // qFatal() ends the program, so no value has to be returned here. A missing unit means the
    // demo has changed, and a made-up id would only fail later and less clearly.
    qFatal("no demo unit %s", qPrintable(number));
}

// Each row scripts one answer for a method and path, names the call that meets it, and gives the
// number outcomeOf() should return. An outcome equal to the status means the call failed with an
// ApiError carrying that status, even when the status is a success such as 201.
void TestRealEstateData::answersPassOrFailByStatusAndShape_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("outcome");

    // The smallest project used here that reads whole. The rows that pass with it show that an id
    // and a name are enough.
    const QByteArray project = R"({"id":1,"name":"Résidence"})";
    const Call byId = [](Services s) { return discard(s.remote.fetchProjectById(1)); };
    const Call list = [](Services s) { return discard(s.remote.fetchProjects()); };
    // The empty braces stand for the idempotency key, whose value plays no part in how an answer
    // is judged.
    const Call create = [](Services s) { return discard(s.remote.createProject(QJsonObject {}, {})); };
    const Call update = [](Services s) { return discard(s.remote.updateProject(1, QJsonObject {}, {})); };
    const Call remove = [](Services s) { return discard(s.remote.deleteProject(1, {})); };
    const Call lock = [](Services s) { return discard(s.remote.lockBudgetLine(1, 2, {})); };

    // A GET does not accept every 2xx: this body would read well, but the 201 alone makes the call
    // fail, with outcome 201.
    QTest::newRow("GET answered 201") << QByteArray("GET") << "/projects/1" << 201 << project << byId << 201;
    QTest::newRow("GET answered 204")
        << QByteArray("GET") << "/projects/1" << 204 << QByteArray() << byId << 204;
    QTest::newRow("GET of a list answered 201")
        << QByteArray("GET") << "/projects" << 201 << QByteArray("[]") << list << 201;
    // A POST accepts 200 as well as 201 when a record comes back. The 204 rows below fail, since
    // the caller is owed a record and there is none to read.
    QTest::newRow("POST answered 201")
        << QByteArray("POST") << "/projects" << 201 << project << create << kPassed;
    QTest::newRow("POST answered 200")
        << QByteArray("POST") << "/projects" << 200 << project << create << kPassed;
    QTest::newRow("POST answered 204")
        << QByteArray("POST") << "/projects" << 204 << QByteArray() << create << 204;
    // The lock sends nothing but still expects the changed line in return, so a 204 fails here
    // too.
    QTest::newRow("POST without body answered 204")
        << QByteArray("POST") << "/projects/1/budget-lines/2/lock" << 204 << QByteArray() << lock << 204;
    QTest::newRow("PUT answered 201")
        << QByteArray("PUT") << "/projects/1" << 201 << project << update << kPassed;
    QTest::newRow("PUT answered 204")
        << QByteArray("PUT") << "/projects/1" << 204 << QByteArray() << update << 204;
    // A delete has nothing to read, so 204 passes, and so does 200 with an empty body. That makes
    // it the one verb in this table for which no content is a success.
    QTest::newRow("DELETE answered 204")
        << QByteArray("DELETE") << "/projects/1" << 204 << QByteArray() << remove << kPassed;
    QTest::newRow("DELETE answered 200")
        << QByteArray("DELETE") << "/projects/1" << 200 << QByteArray() << remove << kPassed;
    QTest::newRow("a conflict") << QByteArray("POST") << "/projects" << 409
                                << QByteArray(R"({"status":409,"title":"Conflict","detail":"Déjà pris."})")
                                << create << 409;
    // The status is accepted and the failure comes from the reader, hence the type error and not
    // 200. Compare the 204 row above, where the status itself is refused.
    QTest::newRow("200 with an empty body")
        << QByteArray("GET") << "/projects/1" << 200 << QByteArray() << byId << kTypeError;
    // The list must be the top-level JSON value. A page object is refused even though its content
    // member holds a list.
    QTest::newRow("a list answered with a page")
        << QByteArray("GET") << "/projects" << 200 << QByteArray(R"({"content":[],"totalElements":0})")
        << list << kTypeError;
    QTest::newRow("an object answered with a list")
        << QByteArray("GET") << "/projects/1/overview" << 200 << QByteArray("[]")
        << Call([](Services s) { return discard(s.remote.fetchProjectOverview(1)); }) << kTypeError;
    // The first item is a good project and the second is the number 3. The whole call fails, so a
    // caller is not handed a shortened list as if it were complete.
    QTest::newRow("a list with an item that is no object")
        << QByteArray("GET") << "/projects" << 200 << QByteArray(R"([{"id":1,"name":"A"},3])")
        << Call([](Services s) { return discard(s.repository.getProjects()); }) << kTypeError;
    // Both items are objects, but the second has the text "un" where projectId must be a number.
    // The readable first line does not save the list.
    QTest::newRow("a list with one unreadable item")
        << QByteArray("GET") << "/projects/1/budget-lines" << 200
        << QByteArray(
               R"([{"id":1,"projectId":1,"label":"Terrain"},{"id":2,"projectId":"un","label":"Gros œuvre"}])")
        << Call([](Services s) { return discard(s.repository.getBudgetLines(1)); }) << kTypeError;
}

void TestRealEstateData::answersPassOrFailByStatusAndShape()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(Call, call);
    QFETCH(int, outcome);
    // The answer has to be in place before the call starts, because calling the function already
    // begins the request.
    m_f->server.answerWith(method, kApi + path, jsonAnswer(status, body));
    QCOMPARE(outcomeOf(call(services())), outcome);
    QCOMPARE(m_f->server.requestsTo(kApi + path, method).size(), 1); // never sent again
}

// Each row gives a call and the exact request it must send. The query is compared as raw text, so
// the order of its parameters and their percent-encoding count. A body of "*" means that the body
// is not checked.
void TestRealEstateData::sendsPathsQueriesAndBodies_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");

    // An absent filter and an empty text must lead to the same request, with no query at all. The
    // first two rows check one case each.
    const std::optional<QString> none;
    const QString empty;
    QTest::newRow("browsing with nothing set")
        << Call([none](Services s) { return discard(s.remote.browseUnits({}, none, {}, none, none, none)); })
        << QByteArray("GET") << "/units/browse"
        << "" << QByteArray();
    QTest::newRow("browsing with empty texts") << Call([empty](Services s) {
        return discard(s.remote.browseUnits({}, empty, {}, empty, empty, empty));
    }) << QByteArray("GET") << "/units/browse"
                                               << "" << QByteArray();
    // A filter counts as set when the optional holds a value, not when that value is nonzero.
    // Testing floor for truth would drop floor 0 and list the units of every floor.
    QTest::newRow("the ground floor is a floor")
        << Call([](Services s) { return discard(s.repository.browseUnits({}, { .floor = 0 })); })
        << QByteArray("GET") << "/units/browse"
        << "floor=0" << QByteArray();
    // The space in "A 2" must travel as %20, not as a plus sign. Reordering the parameters would
    // fail this row even if a server read them alike.
    QTest::newRow("every filter, in order")
        << Call([](Services s) {
               return discard(s.repository.browseUnits(1,
                   { .block = QStringLiteral("A"),
                       .floor = 2,
                       .unitType = QStringLiteral("APARTMENT"),
                       .status = QStringLiteral("AVAILABLE"),
                       .search = QStringLiteral("A 2") }));
           })
        << QByteArray("GET") << "/units/browse"
        << "projectId=1&block=A&floor=2&unitType=APARTMENT&status=AVAILABLE&search=A%202" << QByteArray();
    QTest::newRow("prospects without the archived ones")
        << Call([](Services s) { return discard(s.repository.getProspects()); }) << QByteArray("GET")
        << "/prospects"
        << "" << QByteArray();
    // A false flag is left out of the query rather than sent as includeArchived=false. The next
    // row shows that true is sent, after the project.
    QTest::newRow("prospects of a project")
        << Call([](Services s) { return discard(s.repository.getProspects(false, 1)); }) << QByteArray("GET")
        << "/prospects"
        << "projectId=1" << QByteArray();
    QTest::newRow("archived prospects of a project")
        << Call([](Services s) { return discard(s.repository.getProspects(true, 1)); }) << QByteArray("GET")
        << "/prospects"
        << "projectId=1&includeArchived=true" << QByteArray();
    // The time 14:30 is dropped and the day goes in the query as 2025-03-05. The body stays empty
    // although this is a POST.
    QTest::newRow("key handover on a calendar day") << Call([](Services s) {
        return discard(s.remote.deliverUnit(5, at(2025, 3, 5, 14, 30), IdempotencyKey {}));
    }) << QByteArray("POST") << "/units/5/deliver"
                                                    << "deliveryDate=2025-03-05" << QByteArray();
    QTest::newRow("archiving a line sends no body")
        << Call([](Services s) { return discard(s.repository.archiveBudgetLine(1, 2, {})); })
        << QByteArray("POST") << "/projects/1/budget-lines/2/archive"
        << "" << QByteArray();
    QTest::newRow("confirming a reservation sends no body")
        << Call([](Services s) { return discard(s.remote.confirmReservation(4, IdempotencyKey {})); })
        << QByteArray("POST") << "/reservations/4/confirm"
        << "" << QByteArray();
    // Both values go in the query, with the project before the target status, and nothing goes in
    // the body.
    QTest::newRow("an expense's status") << Call([](Services s) {
        return discard(s.remote.changeServiceExpenseStatus(3, 1, QStringLiteral("REALISEE"), {}));
    }) << QByteArray("POST") << "/service-expenses/3/status"
                                         << "projectId=1&target=REALISEE" << QByteArray();
    QTest::newRow("signing with its instalments")
        << Call([](Services s) { return discard(s.remote.signContract(1, 12, IdempotencyKey {})); })
        << QByteArray("POST") << "/contracts/1/sign"
        << "installmentCount=12" << QByteArray();
    // The body is compared byte by byte, so the order x, y, width, height matters. QJsonObject
    // keeps its keys sorted, which would put positionHeight first, so the text can't simply be
    // printed from one. Whole numbers carry no decimals: 20, not 20.0.
    QTest::newRow("a position, its members in order")
        << Call([](Services s) {
               return discard(s.repository.updateUnitPosition(5, 10.5, 20, 30.25, 40, {}));
           })
        << QByteArray("PUT") << "/units/5/position"
        << "" << QByteArray(R"({"positionX":10.5,"positionY":20,"positionWidth":30.25,"positionHeight":40})");
    // Missing references are sent as null members rather than left out. The payment is made at
    // 23:30 and must keep the day 2025-03-05, which a conversion to UTC could move to the next day
    // in a zone behind it.
    QTest::newRow("a payment without references")
        << Call([](Services s) {
               return discard(s.repository.recordPayment(
                   7, 1500.5, at(2025, 3, 5, 23, 30), {}, {}, {}, IdempotencyKey {}));
           })
        << QByteArray("POST") << "/payment-schedules/7/payments"
        << ""
        << QByteArray(
               R"({"amount":1500.5,"paidDate":"2025-03-05","attachmentReference":null,"paymentReference":null,"paymentBank":null})");
    // The three texts are all strings, so only their place tells them apart. Distinct values here
    // would reveal two of them swapped.
    QTest::newRow("a payment with its references")
        << Call([](Services s) {
               return discard(
                   s.repository.recordPayment(7, 40000, at(2025, 3, 5, 9, 0), QStringLiteral("PJ-9"),
                       QStringLiteral("CHQ-1"), QStringLiteral("BIAT"), IdempotencyKey {}));
           })
        << QByteArray("POST") << "/payment-schedules/7/payments"
        << ""
        << QByteArray(
               R"({"amount":40000,"paidDate":"2025-03-05","attachmentReference":"PJ-9","paymentReference":"CHQ-1","paymentBank":"BIAT"})");
    // The caller passes only the line's id, 42. The 7 in the path is taken from the line's own
    // projectId, so a line with the wrong project would be sent to the wrong address.
    QTest::newRow("a line goes under its own project") << Call([](Services s) {
        RealEstateProjectBudgetLine line;
        line.projectId = 7;
        line.label = QStringLiteral("Terrain");
        return discard(s.repository.updateBudgetLine(42, line, {}));
    }) << QByteArray("PUT") << "/projects/7/budget-lines/42"
                                                       << "" << QByteArray("*");
    // The same rule for a creation: the project in the path comes from the phase, and there is no
    // id yet to put after it.
    QTest::newRow("a phase goes under its own project") << Call([](Services s) {
        RealEstateProjectPhase phase;
        phase.projectId = 7;
        phase.label = QStringLiteral("Gros œuvre");
        return discard(s.repository.createProjectPhase(phase, {}));
    }) << QByteArray("POST") << "/projects/7/phases"
                                                        << "" << QByteArray("*");
    QTest::newRow("the recent activity")
        << Call([](Services s) { return discard(s.repository.getRecentActivity(1, 15)); })
        << QByteArray("GET") << "/projects/1/recent-activity"
        << "limit=15" << QByteArray();
    QTest::newRow("the monthly evolution")
        << Call([](Services s) { return discard(s.repository.getDashboardMonthlyEvolution(12)); })
        << QByteArray("GET") << "/projects/dashboard/monthly-evolution"
        << "months=12" << QByteArray();
    QTest::newRow("a contract's instalments")
        << Call([](Services s) { return discard(s.repository.getScheduleByContract(2)); })
        << QByteArray("GET") << "/payment-schedules"
        << "contractId=2" << QByteArray();
    // The arguments come as project, search, status, type, while the query goes out as project,
    // type, status, search. Passing the arguments straight through in order would give the wrong
    // query.
    QTest::newRow("the units export, its own order")
        << Call([](Services s) {
               return discard(s.exports.downloadUnitsCsv(exportTarget(), 1, QStringLiteral("A-1"),
                   QStringLiteral("SOLD"), QStringLiteral("APARTMENT")));
           })
        << QByteArray("GET") << "/units/export.csv"
        << "projectId=1&unitType=APARTMENT&status=SOLD&search=A-1" << QByteArray();
    QTest::newRow("the schedule export")
        << Call([](Services s) { return discard(s.exports.downloadScheduleCsv(exportTarget(), 3)); })
        << QByteArray("GET") << "/projects/3/schedule/export.csv"
        << "" << QByteArray();
}

void TestRealEstateData::sendsPathsQueriesAndBodies()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    // No answer is scripted, so the call may well end in a failure. Its outcome is dropped because
    // the request has been recorded by then.
    outcomeOf(call(services())); // what the server answers does not matter here
    const standin::HttpRequest sent = m_f->server.lastRequest();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.path, kApi + path);
    QCOMPARE(sent.rawQuery, query);
    QCOMPARE(sent.rawPath.contains(QLatin1Char('?')), false);
    // The rows with "*" send a whole record, and only its address matters to them.
    if (body != "*")
        QCOMPARE(sent.body, body);
}

// Each row has the import meet one answer. The count is compared only when the outcome is a pass,
// so the 0 in the failing rows is mere filling.
void TestRealEstateData::importsUnitsOnTheRawPipeline_data()
{
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("successCount");

    // An empty answer passes here and reads as a result with a count of 0, unlike the JSON calls,
    // where 200 with an empty body is a type error.
    QTest::newRow("a dry run answered empty") << true << 201 << QByteArray() << kPassed << 0;
    QTest::newRow("the import's counts")
        << false << 200 << QByteArray(R"({"totalLines":3,"successCount":3,"allowed":true})") << kPassed << 3;
    // The 500 arrives as a TransportError and not as an ApiError, so the outcome is -2 rather than
    // 500. Code that catches only ApiError would miss it.
    QTest::newRow("a server error stays the transport's")
        << true << 500 << QByteArray(R"({"status":500,"detail":"Erreur"})") << kTransportError << 0;
    QTest::newRow("a list is no result") << false << 200 << QByteArray("[]") << kTypeError << 0;
}

void TestRealEstateData::importsUnitsOnTheRawPipeline()
{
    QFETCH(bool, dryRun);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(int, outcome);
    QFETCH(int, successCount);
    m_f->server.answerWith("POST", kApi + QStringLiteral("/units/import"), jsonAnswer(status, answer));
    RealEstateUnitImportResult result;
    // No row expects -1, so a passing comparison proves that the import's result was really
    // assigned. Without it the row expecting 0 could pass on a default value.
    result.successCount = -1;
    const PickedFile file { QStringLiteral("lots bloc A.csv"),
        QByteArray("block;floor;unitNumber\nA;0;A-01\n") };
    // The coroutine uses the captures held in this lambda object, so the lambda must outlive it.
    // It does, since it is a named local and outcomeOf() waits for the end.
    const auto run = [&]() -> QCoro::Task<> {
        QCoro::Task<RealEstateUnitImportResult> request
            = m_repository->importUnitsCsv(1, file, dryRun, IdempotencyKey {});
        result = co_await request;
    };
    QCOMPARE(outcomeOf(run()), outcome);
    if (outcome == kPassed)
        QCOMPARE(result.successCount, successCount);

    const standin::HttpRequest sent = m_f->server.lastRequest();
    // The flag is sent in both cases. A real import says dryRun=false outright instead of leaving
    // the parameter out.
    QCOMPARE(sent.rawQuery, dryRun ? QStringLiteral("dryRun=true") : QStringLiteral("dryRun=false"));
    // The boundary is chosen by the sender, so only the text before it can be compared.
    QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const qsizetype project
        = sent.body.indexOf("Content-Disposition: form-data; name=\"projectId\"\r\n\r\n1\r\n");
    // The blank line follows the file name directly, which leaves no room for another header in
    // this part. The spaces in the name stay as they are, between the quotes.
    const QByteArray filePart
        = "Content-Disposition: form-data; name=\"file\"; filename=\"lots bloc A.csv\"\r\n\r\n";
    const qsizetype content = sent.body.indexOf(filePart);
    // indexOf() gives -1 for a missing part. With project at 0 or more, the next check also proves
    // that the file part was found.
    QVERIFY(project >= 0);
    QVERIFY(content > project); // the project first, then the file with no content type of its own
    // The file's bytes must begin right after the blank line, unchanged, with their line ends and
    // separators as picked.
    QVERIFY(sent.body.mid(content + filePart.size()).startsWith(file.bytes));
}

// Each row scripts one answer for an export. An outcome of 200 is a failure: the status was good
// but the content was refused, and the ApiError carries that status.
void TestRealEstateData::downloadsExportsAsBytes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("outcome");

    // An empty PDF, or one that is no PDF, is said and never printed.
    QTest::newRow("an empty PDF") << "/projects/dashboard/export.pdf" << Call([](Services s) {
        return discard(s.exports.downloadDashboardPdf());
    }) << 200 << QByteArray() << 200;
    QTest::newRow("a CSV as the PDF")
        << "/projects/dashboard/export.pdf"
        << Call([](Services s) { return discard(s.exports.downloadDashboardPdf()); }) << 200
        << QByteArray("projet;ca\n") << 200;
    // Unlike the JSON reads, an export answered with 201 passes, and its bytes are written to the
    // file.
    QTest::newRow("a CSV answered 201")
        << "/projects/dashboard/export.csv"
        << Call([](Services s) { return discard(s.exports.downloadDashboardCsv(exportTarget())); }) << 201
        << QByteArray("projet;ca\nJasmins;252000\n") << kPassed;
    // The test sends this page labelled text/csv, so the refusal has to come from looking at the
    // content and not from its declared type.
    QTest::newRow("an HTML page as the CSV")
        << "/projects/dashboard/export.csv"
        << Call([](Services s) { return discard(s.exports.downloadDashboardCsv(exportTarget())); }) << 200
        << QByteArray("<html><body>Connexion</body></html>") << 200;
    QTest::newRow("a refused export, in the server's words")
        << "/projects/1/schedule/export.csv"
        << Call([](Services s) { return discard(s.exports.downloadScheduleCsv(exportTarget(), 1)); }) << 403
        << QByteArray(R"({"status":403})") << 403;
}

void TestRealEstateData::downloadsExportsAsBytes()
{
    QFETCH(QString, path);
    QFETCH(Call, call);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(int, outcome);
    // The rows share one path, and a passing row leaves its file there. Without this, the HTML row
    // would find the CSV of the row before it and fail.
    QFile::remove(exportTarget());
    // One content type serves every answer that has a body, the HTML page and the JSON error
    // included.
    m_f->server.answerWith("GET", kApi + path,
        answer.isEmpty()
            ? standin::Answer::empty(status)
            : standin::Answer::raw(status, answer, QByteArrayLiteral("text/csv; charset=utf-8")));
    QCOMPARE(outcomeOf(call(services())), outcome);
    // The exports send the JSON Accept header too, so asking for a CSV or a PDF does not change
    // it.
    QCOMPARE(
        m_f->server.lastRequest().header("Accept"), QByteArray("application/json, application/problem+json"));
    // A CSV lands whole in the file chosen; a refused one leaves nothing there.
    QFile written(exportTarget());
    const bool csv = path.endsWith(u".csv");
    // This works in both directions: a passing CSV must leave a file, while a refused CSV or a PDF
    // must leave none at the path.
    QCOMPARE(written.exists(), csv && outcome == kPassed);
    if (written.exists()) {
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), answer);
    }
}

// The two reads differ in what they forgive. For a requirement only the 404 reads as none, and a
// 500 is passed on. For a leasing the 404, the 500, a refused connection and a list all read as
// none. An object lacking its id is a type error for both.
void TestRealEstateData::requirementAndLeasingMayBeNone_data()
{
    QTest::addColumn<bool>("leasing");
    QTest::addColumn<int>("status"); // 0: the connection is refused
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("present");

    QTest::newRow("no requirement recorded")
        << false << 404 << QByteArray(R"({"status":404,"detail":"Aucun besoin."})") << kPassed << false;
    QTest::newRow("a requirement lost to a server error")
        << false << 500 << QByteArray(R"({"status":500,"detail":"Erreur"})") << 500 << false;
    // prospectId is required, so a budget on its own is not a requirement. The answer was a 200,
    // so this must not pass for "none recorded".
    QTest::newRow("a requirement without its prospect")
        << false << 200 << QByteArray(R"({"budgetMax":300000})") << kTypeError << false;
    QTest::newRow("a requirement") << false << 200 << QByteArray(R"({"prospectId":3,"budgetMax":300000})")
                                   << kPassed << true;
    QTest::newRow("no leasing recorded")
        << true << 404 << QByteArray(R"({"status":404})") << kPassed << false;
    QTest::newRow("leasing lost to a server error")
        << true << 500 << QByteArray(R"({"status":500})") << kPassed << false;
    QTest::newRow("leasing with the server unreachable") << true << 0 << QByteArray() << kPassed << false;
    // A wrong top-level shape reads as none, while the next row's object without contractId is an
    // error. The line between the two runs between the shape of the answer and the reading of its
    // fields.
    QTest::newRow("leasing answered with a list") << true << 200 << QByteArray("[]") << kPassed << false;
    QTest::newRow("a leasing without its contract")
        << true << 200 << QByteArray(R"({"leasingCompany":"Tunisie Leasing"})") << kTypeError << false;
    QTest::newRow("a leasing") << true << 200
                               << QByteArray(R"({"contractId":2,"leasingCompany":"Tunisie Leasing"})")
                               << kPassed << true;
}

void TestRealEstateData::requirementAndLeasingMayBeNone()
{
    QFETCH(bool, leasing);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(int, outcome);
    QFETCH(bool, present);
    if (status == 0) {
        // Listening lets the system pick a free port, and closing leaves that port with no
        // listener. A connection to it is then refused at once instead of waiting for a timeout.
        QTcpServer closed; // a port nothing listens on any more
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // Points the application at the dead port. This setting is reached through a static call
        // and not through the fixture, so the test has to put it back itself.
        ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=http://127.0.0.1:%1").arg(port));
    } else {
        m_f->server.answerWith("GET",
            kApi
                + (leasing ? QStringLiteral("/contracts/2/leasing")
                           : QStringLiteral("/prospects/3/requirement")),
            jsonAnswer(status, answer));
    }
    // Stays false when the request throws, so the rows that expect a failure also expect present
    // to be false.
    bool found = false;
    const auto run = [&]() -> QCoro::Task<> {
        if (leasing) {
            QCoro::Task<std::optional<RealEstateLeasingDetail>> request = m_repository->getLeasing(2);
            found = (co_await request).has_value();
        } else {
            QCoro::Task<std::optional<RealEstateProspectRequirement>> request
                = m_repository->getProspectRequirement(3);
            found = (co_await request).has_value();
        }
    };
    const int ended = outcomeOf(run());
    // The address is restored before the checks on the outcome, because a failing QCOMPARE returns
    // from the function and would leave the dead port in place.
    ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=") + m_f->server.baseUrl().toString());
    if (status == 0)
        QVERIFY(m_f->server.requests().isEmpty()); // the request never reached a server
    QCOMPARE(ended, outcome);
    QCOMPARE(found, present);
}

void TestRealEstateData::callsDoNotWaitForOneAnother()
{
    // The sheet starts its reads together: one held answer keeps back no other.
    m_f->server.holdAnswers("GET", kApi + QStringLiteral("/projects/1/overview"));
    // Empty optionals tell "not answered yet" from an answer of 0, which a plain int could not.
    std::optional<int> units;
    std::optional<int> late;
    const auto readOverview = [&]() -> QCoro::Task<> {
        QCoro::Task<RealEstateProjectOverview> request = m_repository->getProjectOverview(1);
        units = (co_await request).totalUnits;
    };
    const auto readAlerts = [&]() -> QCoro::Task<> {
        QCoro::Task<RealEstateProjectAlerts> request = m_repository->getProjectAlerts(1);
        late = (co_await request).lateScheduleCount;
    };
    // A QCoro task starts running as soon as it is called and goes on to its first wait, so both
    // requests are under way before the event loop is entered below.
    QCoro::Task<> overview = readOverview();
    QCoro::Task<> alerts = readAlerts();
    // The alerts must arrive while the overview is still held. The 1 is the demo's own count of
    // late instalments, so it changes if the demo does.
    QTRY_COMPARE(late, std::optional<int>(1));
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(!units);
    // Releasing returns how many held answers were let go, here 1. The 24 differs from the demo's
    // 25 units on purpose, so the value seen next can only come from this answer.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(200,
                 QJsonObject { { QStringLiteral("projectId"), 1 }, { QStringLiteral("totalUnits"), 24 } })),
        1);
    QTRY_COMPARE(units, std::optional<int>(24));
    // Both tasks have delivered their values by now. Awaiting them brings out a late exception and
    // ends the coroutines before the lambdas and optionals they refer to go away.
    awaitTask(std::move(overview));
    awaitTask(std::move(alerts));
}

// Each row counts what one repository read returns from the demo. A record that fails to parse
// would make the whole read throw, so the right count also means each record was readable.
void TestRealEstateData::theDemoReadsWhole_data()
{
    QTest::addColumn<Count>("count");
    QTest::addColumn<int>("expected");
    QTest::newRow("projects") << Count([](RealEstateRepository& r) { return sizeOf(r.getProjects()); }) << 3;
    QTest::newRow("budget lines") << Count([](RealEstateRepository& r) {
        return sizeOf(r.getBudgetLines(1));
    }) << 10;
    QTest::newRow("phases") << Count([](RealEstateRepository& r) { return sizeOf(r.getProjectPhases(1)); })
                            << 6;
    QTest::newRow("units") << Count([](RealEstateRepository& r) { return sizeOf(r.getUnitsByProject(1)); })
                           << 25;
    QTest::newRow("units browsed") << Count([](RealEstateRepository& r) { return sizeOf(r.browseUnits(1)); })
                                   << 25;
    // reservationsMoveTheirUnit() builds on this 9 and expects 10 after adding one, so the two
    // numbers must change together.
    QTest::newRow("reservations") << Count([](RealEstateRepository& r) {
        return sizeOf(r.getReservationsByProject(1));
    }) << 9;
    QTest::newRow("contracts") << Count([](RealEstateRepository& r) {
        return sizeOf(r.getContractsByProject(1));
    }) << 8;
    QTest::newRow("instalments") << Count([](RealEstateRepository& r) {
        return sizeOf(r.getScheduleByProject(1));
    }) << 9;
    QTest::newRow("service expenses")
        << Count([](RealEstateRepository& r) { return sizeOf(r.getServiceExpensesByProject(1)); }) << 5;
    QTest::newRow("payments of an expense")
        << Count([](RealEstateRepository& r) { return sizeOf(r.getServiceExpensePayments(1, 1)); }) << 2;
    QTest::newRow("site stock") << Count([](RealEstateRepository& r) {
        return sizeOf(r.getStockAllocationsByProject(1));
    }) << 2;
    // The project has 10 of the 13 prospects counted by the next row, which shows that the project
    // filter really narrows the list.
    QTest::newRow("prospects of the project")
        << Count([](RealEstateRepository& r) { return sizeOf(r.getProspects(false, 1)); }) << 10;
    QTest::newRow("prospects") << Count([](RealEstateRepository& r) { return sizeOf(r.getProspects()); })
                               << 13;
    QTest::newRow("financial evolution")
        << Count([](RealEstateRepository& r) { return sizeOf(r.getFinancialEvolution(1)); }) << 13;
    QTest::newRow("sales evolution") << Count([](RealEstateRepository& r) {
        return sizeOf(r.getSalesEvolution(1));
    }) << 13;
    // The limit asked for is 5, and the demo has enough activity to fill it.
    QTest::newRow("recent activity") << Count([](RealEstateRepository& r) {
        return sizeOf(r.getRecentActivity(1, 5));
    }) << 5;
    // Project 2 is still planned and has no units. An empty list must read as a success with 0
    // items, not as a failure.
    QTest::newRow("the planned villa's units")
        << Count([](RealEstateRepository& r) { return sizeOf(r.getUnitsByProject(2)); }) << 0;
    QTest::newRow("the planned villa's evolution")
        << Count([](RealEstateRepository& r) { return sizeOf(r.getFinancialEvolution(2)); }) << 0;
}

void TestRealEstateData::theDemoReadsWhole()
{
    QFETCH(Count, count);
    QFETCH(int, expected);
    QCOMPARE(awaitTask(count(*m_repository)), expected);
}

// Checks that the demo shows each state the screens must handle, not just the right number of
// records. Dropping one status from the demo would fail here even if the counts stayed the same.
void TestRealEstateData::theDemoHoldsEveryCase()
{
    const QList<RealEstateProject> projects = awaitTask(m_repository->getProjects());
    QCOMPARE(projects.at(0).name, QStringLiteral("Résidence Les Jasmins"));
    QCOMPARE(projects.at(0).status, QStringLiteral("IN_PROGRESS"));
    QCOMPARE(projects.at(0).constructionProgressPercent, 40);
    // The sum is 2'932'500. Lines below another line and archived ones are left out, so adding up
    // every budget line would give a different total.
    QCOMPARE(projects.at(0).totalRealCost,
        1'200'000 + 1'550'000 + 120'000 + 15'000 + 47'500); // top lines, not archived
    QCOMPARE(projects.at(1).status, QStringLiteral("PLANNED"));
    QCOMPARE(projects.at(2).status, QStringLiteral("CLOSED"));

    QSet<QString> lifecycles, categories;
    for (const RealEstateProjectBudgetLine& line : awaitTask(m_repository->getBudgetLines(1))) {
        // A line without a status adds an empty text to the set, which would then differ from the
        // four expected names.
        lifecycles.insert(line.lifecycleStatus.value_or(QString()));
        categories.insert(line.category);
    }
    // Comparing sets demands all four statuses and no other. The categories need only reach five,
    // so more may be added freely.
    QCOMPARE(lifecycles, (QSet<QString> { "DRAFT", "ACTIVE", "LOCKED", "ARCHIVED" }));
    QVERIFY(categories.size() >= 5);

    int late = 0;
    for (const RealEstateProjectPhase& phase : awaitTask(m_repository->getProjectPhases(1)))
        late += phase.late;
    QCOMPARE(late, 1);

    QSet<QString> statuses;
    int unplaced = 0;
    for (const RealEstateUnit& unit : awaitTask(m_repository->getUnitsByProject(1))) {
        statuses.insert(unit.status);
        // Adds 1 for a unit with no position on the plan. With 25 units and 9 unplaced, 16 have a
        // place.
        unplaced += !unit.positionX;
    }
    QCOMPARE(statuses, (QSet<QString> { "AVAILABLE", "RESERVED", "SOLD", "DELIVERED", "CANCELED" }));
    QCOMPARE(unplaced, 9);

    QSet<QString> coverage;
    for (const RealEstateProjectServiceExpense& expense :
        awaitTask(m_repository->getServiceExpensesByProject(1)))
        coverage.insert(expense.paymentStatus);
    QCOMPARE(coverage, (QSet<QString> { "NON_PAYE", "PARTIELLEMENT_PAYE", "PAYE" }));

    const RealEstateProjectAlerts alerts = awaitTask(m_repository->getProjectAlerts(1));
    QCOMPARE(alerts.lateScheduleCount, 1);
    QCOMPARE(alerts.dueTomorrowCount, 1);
    const RealEstateProjectOverview overview = awaitTask(m_repository->getProjectOverview(1));
    QCOMPARE(overview.totalUnits, 25);
    // B-13 is sold twice over (two signed contracts), as the handover's choice needs.
    QCOMPARE(overview.salesTotal, 252'000 + 276'000 + 240'000 + 245'000);
    // This comes to 255'000: two single amounts of 40'000 and 15'000, and four of 50'000.
    QCOMPARE(overview.collectedAmount, 40'000 + 15'000 + 4 * 50'000); // the partial instalment too
}

// Follows one budget line through creation, change and removal, reading the list again after each
// write. Project 2 starts without lines, so the sizes 1, 1 and 0 can be stated outright.
void TestRealEstateData::writesShowInTheNextList()
{
    RealEstateProjectBudgetLine line;
    line.projectId = 2;
    line.category = QStringLiteral("LAND");
    line.label = QStringLiteral("Terrain de la villa");
    line.plannedAmount = 300'000;
    const RealEstateProjectBudgetLine created = awaitTask(m_repository->createBudgetLine(line, {}));
    // The id is an optional that is dereferenced below, so the test must stop here if the server
    // gave none.
    QVERIFY(created.id);
    // The test sets no lifecycle status on the line it sends, and the record comes back as DRAFT.
    QCOMPARE(created.lifecycleStatus, QStringLiteral("DRAFT"));
    QList<RealEstateProjectBudgetLine> lines = awaitTask(m_repository->getBudgetLines(2));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0).id, created.id);

    // Starts from the record the server returned and not from the line sent, so the change carries
    // the id and the values filled in on saving.
    RealEstateProjectBudgetLine edited = created;
    edited.label = QStringLiteral("Terrain et bornage");
    awaitTask(m_repository->updateBudgetLine(*created.id, edited, {}));
    lines = awaitTask(m_repository->getBudgetLines(2));
    QCOMPARE(lines.size(), 1); // the PUT changed the record the POST made
    QCOMPARE(lines.at(0).label.value_or(QString()), QStringLiteral("Terrain et bornage"));

    awaitTask(m_repository->deleteBudgetLine(2, *created.id, {}));
    QVERIFY(awaitTask(m_repository->getBudgetLines(2)).isEmpty());
}

// The same call is made by two users. The outcome column serves both checks: what the call returns
// and which status the line has afterwards.
void TestRealEstateData::unlockingIsTheAdministrators_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("outcome");
    QTest::newRow("the demo administrator") << standin::demo::adminUser.toString() << kPassed;
    QTest::newRow("the demo cashier") << standin::demo::cashierUser.toString() << 403;
}

void TestRealEstateData::unlockingIsTheAdministrators()
{
    QFETCH(QString, user);
    QFETCH(int, outcome);
    // Replaces the administrator's token stored by init(), so the requests below are made as this
    // row's user.
    m_f->storeToken(m_f->server.issueToken(tenant(), user));
    const qint64 locked = 1; // "Acquisition du terrain"
    QCOMPARE(outcomeOf(discard(m_repository->unlockBudgetLine(1, locked, {}))), outcome);
    // Relies on the locked line being the first in the list. The reading is not wrapped in
    // outcomeOf(), so the cashier must be allowed to list the lines even though unlocking is
    // refused.
    const RealEstateProjectBudgetLine after = awaitTask(m_repository->getBudgetLines(1)).at(0);
    // A refused unlock must also leave the record alone: with the 403 the line is still LOCKED.
    QCOMPARE(after.lifecycleStatus, outcome == kPassed ? QStringLiteral("ACTIVE") : QStringLiteral("LOCKED"));
}

// Each row makes a reservation, then takes one further step or none, and gives the status expected
// for the reservation and for its unit. An empty step leaves the reservation as it was made.
void TestRealEstateData::reservationsMoveTheirUnit_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("reservationStatus");
    QTest::addColumn<QString>("unitStatus");
    QTest::newRow("made") << ""
                          << "ACTIVE"
                          << "RESERVED";
    QTest::newRow("confirmed") << "confirm"
                               << "CONFIRMED"
                               << "SOLD";
    QTest::newRow("cancelled") << "cancel"
                               << "CANCELED"
                               << "AVAILABLE";
}

void TestRealEstateData::reservationsMoveTheirUnit()
{
    QFETCH(QString, then);
    QFETCH(QString, reservationStatus);
    QFETCH(QString, unitStatus);
    const qint64 unit = unitId(QStringLiteral("A-13"));
    // The starting state is checked first, because the cancelled row ends on AVAILABLE too and
    // would prove little if the unit had begun otherwise.
    QCOMPARE(awaitTask(m_repository->getUnitById(unit)).status, QStringLiteral("AVAILABLE"));
    RealEstateReservation reservation;
    reservation.unitId = unit;
    reservation.clientId = 3;
    reservation.depositAmount = 5'000;
    // The date is counted from today, so the reservation has not expired whatever day the test
    // runs.
    reservation.expirationDate = QDateTime(QDate::currentDate().addDays(15), QTime(0, 0));
    RealEstateReservation saved = awaitTask(m_repository->createReservation(reservation, IdempotencyKey {}));
    QVERIFY(saved.id);
    if (then == u"confirm")
        saved = awaitTask(m_repository->confirmReservation(*saved.id, IdempotencyKey {}));
    else if (then == u"cancel")
        saved = awaitTask(m_repository->cancelReservation(*saved.id, IdempotencyKey {}));
    // saved holds the answer of the last step taken, so this checks what the call returned. The
    // next line asks for the unit separately, since its status changes on the server as a side
    // effect.
    QCOMPARE(saved.status, reservationStatus);
    QCOMPARE(awaitTask(m_repository->getUnitById(unit)).status, unitStatus);
    // The demo's 9 reservations and the new one make 10 in each row. A cancelled reservation
    // therefore stays in the list and is not removed.
    QCOMPARE(awaitTask(m_repository->getReservationsByProject(1)).size(), 10);
}

// Runs the tests with a core application, which gives the event loop that the network calls and
// QTRY_COMPARE need, without a screen. The moc include below is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRealEstateData)
#include "test_real_estate_data.moc"
