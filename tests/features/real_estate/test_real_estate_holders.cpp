// The real-estate state holders against the stand-in: what each one loads and when, that only the
// answer of its latest load lands, that a write reloads before it returns (and a refused one does
// not), the prospect sheet's sections, the instalments and a project's documents, and the end of
// every holder with the user's session.
#include "common/attachments/attachment.h"
#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "core/network/api_error.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/public/providers.h"
#include "standin/books/attachment_book.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;

namespace {

// The tests lean on the contrast between these two projects: Jasmins has rows in the seven
// per-project lists and Carthage has none, so a page with rows under Carthage shows that another
// project's answer landed.
constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
constexpr qint64 kCarthage = standin::RealEstateBook::kCarthage;

// These prefixes decide what reads() counts, so a holder that reads from another path would go
// unnoticed by the counts.
const QString kApi = QStringLiteral("/api/real-estate");
const QString kAttachments = QStringLiteral("/api/attachments");

// What a list holder's state shows, whatever its record type.
struct Snapshot {
    // The -1 figures mean that no settled page was seen. An empty page gives 0 instead, so a
    // comparison with 0 fails while the state is still loading or has failed.
    bool loading = false;
    bool error = false;
    qsizetype count = -1;
    qint64 totalElements = -1;
    int totalPages = -1;
    int number = -1;
};

// Reduces a typed state to plain figures, so one test body can compare holders whose record types
// differ.
template <class Page> Snapshot snapshotOf(const AsyncValue<Page>& state)
{
    Snapshot s;
    s.loading = state.isLoading();
    s.error = state.hasError();
    // The figures are copied only from a settled page. If a state still carries a page while it
    // loads or after a failure, the counts stay at -1.
    if (const Page* page = state.value(); page && !s.loading && !s.error) {
        s.count = page->content.size();
        s.totalElements = page->totalElements;
        s.totalPages = page->totalPages;
        s.number = page->number;
    }
    return s;
}

// One of the seven per-project holders, reached through its provider.
struct ProjectHolder {
    // The two functions hide the controller's type, which lets holders of different record types
    // sit in one test-data column.
    std::function<Snapshot(ProviderContainer&)> read;
    std::function<void(ProviderContainer&, qint64)> setProject;
};

// Both lambdas keep a reference to the provider, so it must outlive the returned holder; a
// temporary provider would leave them dangling.
template <class Controller> ProjectHolder holderOf(const StateNotifierProvider<Controller>& provider)
{
    return ProjectHolder {
        [&provider](ProviderContainer& c) { return snapshotOf(c.read(provider)); },
        [&provider](ProviderContainer& c, qint64 projectId) { c.notifier(provider)->setProject(projectId); },
    };
}

// A budget-line lifecycle action of a holder, by name.
using LineAction = std::function<QCoro::Task<RealEstateProjectBudgetLine>(RealEstateBudgetLineController&)>;

// Runs the task to its end and hands back what it threw, or null when it succeeded; the task's own
// result is dropped. The exception can then be examined after the call, with statusOf() or by
// rethrowing it.
template <class T> std::exception_ptr failureOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Turns a failure into one number to compare. A null pointer gives 0, as does an ApiError without
// a status, and another exception type gives -1. A write that wrongly succeeds thus shows up as 0
// against an expected 409.
int statusOf(const std::exception_ptr& error)
{
    try {
        // An exception_ptr does not reveal its type, so it has to be rethrown and caught. With a
        // null pointer nothing is thrown and the function falls through to the final 0.
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        return apiError.status().value_or(0);
    } catch (...) {
        return -1;
    }
    return 0;
}

// aRefusedWriteReloadsNothing() compares this detail text with the one that reaches the caller, so
// the two strings must stay the same.
standin::Answer conflict()
{
    return standin::Answer::problem(
        409, QStringLiteral("Conflit"), QStringLiteral("La ligne a été modifiée entre-temps."));
}

standin::Answer serverError()
{
    return standin::Answer::problem(500, QStringLiteral("Erreur"), QStringLiteral("Panne du serveur."));
}

// The id is left unset, so a saved line that has one shows that it came back from the server.
RealEstateProjectBudgetLine newLine(qint64 projectId, const QString& label)
{
    RealEstateProjectBudgetLine line;
    line.projectId = projectId;
    line.category = QStringLiteral("CONSTRUCTION");
    line.label = label;
    line.plannedAmount = 12'500;
    return line;
}

} // namespace

// Qt Test carries data columns as meta-types. Without these declarations addColumn() and QFETCH
// would not compile for the two types.
Q_DECLARE_METATYPE(ProjectHolder)
Q_DECLARE_METATYPE(LineAction)

class TestRealEstateHolders : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each data row, so no holder,
    // log entry or route override passes from one to the next.
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name without it, and runs
    // that one once for each row.
    void perProjectHoldersLoadTheirProjectOnce_data();
    void perProjectHoldersLoadTheirProjectOnce();
    void fetchPageGivesTheWholeListAndLeavesTheState();
    void onlyTheLatestLoadLands();
    void projectAndProspectListsLoadAtOnce();
    void projectReadsLeaveTheState();

    void aRefusedWriteReloadsNothing();
    void aWriteReturnsOnlyAfterItsReload();
    void aFailedReloadDoesNotFailTheWrite();
    void lifecycleActionsNeedAProject_data();
    void lifecycleActionsNeedAProject();
    void deletingWithoutAProjectPublishesTheEmptyPage();
    void expenseStatusGoesUnderTheGivenProject();
    void includingArchivedProspectsReloadsOnChangeOnly();

    void sheetFailsWholeWhenTheProspectFails();
    void sheetSectionsFailAlone_data();
    void sheetSectionsFailAlone();
    void sheetWithoutRequirementIsNoFailure();
    void refreshingTheProspectKeepsTheSections();
    void refreshingASectionOfAFailedSheetChangesNothing();
    void sheetOnlyKeepsTheLatestProspectRead();
    void aSheetWatchedAgainLoadsAnew();

    void instalmentsWaitForAContract();
    void instalmentsOfTheLatestContractLand();
    void aRefusedPaymentReloadsNothing();
    void aPaymentReturnsAfterTheInstalmentsAreReadAgain();

    void documentsStartEmptyAndLoadOncePerProject();
    void documentsOfTheLatestProjectLand();
    void uploadingNeedsAProjectThenListsAgain();
    void documentVersionsLeaveTheList();
    void documentWritesShowInTheList();

    void holdersEndWithTheUserSession();

private:
    ProviderContainer& c() { return *m_f->container; }
    standin::StandinServer& server() { return m_f->server; }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // A round trip through the client: what was answered before it has been read by then.
    void settle() { awaitTask(m_repository->getProjects()); }
    // The real-estate and attachment reads sent since the log was cleared (the settling read aside).
    int reads() const;
    // Gives the lines as the server's book holds them at the moment of the call, so the place of
    // the call matters: after a create the new line is included.
    QJsonArray budgetLinesOf(qint64 projectId) const;
    qint64 contractId(const QString& number) const;
    qint64 prospectId(int index) const;
    QString prospectPath(qint64 id, const QString& part = {}) const;
    int readsTo(const QString& path) const;
    // A page watching the prospect's sheet, while the handle lives.
    [[nodiscard]] ProviderSubscription watchSheet(qint64 prospect)
    {
        // The callback does nothing because only the subscription counts: it keeps the sheet's
        // holder alive. Dropping the returned handle lets the container discard it, which
        // aSheetWatchedAgainLoadsAnew() relies on.
        return c().listen(realEstateProspectDetailControllerProvider(prospect),
            [](const RealEstateProspectDetailController::State&) {});
    }
    void waitForSheet(qint64 prospect);

    // Members are destroyed in reverse order, so the repository goes before the fixture whose
    // container provided it. cleanup() keeps the same order.
    std::unique_ptr<AppFixture> m_f;
    std::shared_ptr<RealEstateRepository> m_repository;
};

void TestRealEstateHolders::init()
{
    // A fresh fixture for each test brings a new container and a new server, so holders start in
    // their initial state.
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
    m_repository = m_f->container->read(realEstateRepositoryProvider);
    // Empties the request log after the set-up, so that tests can compare absolute counts, such as
    // 0 requests for a refused action.
    server().clearLog();
}

void TestRealEstateHolders::cleanup()
{
    // The test's share of the repository is given up first, while the container and the server
    // still exist.
    m_repository.reset();
    m_f.reset();
}

// Counts GET requests under the two prefixes. It is compared with exact numbers, so an unexpected
// extra read fails a test just as a missing one does.
int TestRealEstateHolders::reads() const
{
    int count = 0;
    for (const standin::HttpRequest& request : m_f->server.requests()) {
        const bool ours = request.path.startsWith(kApi) || request.path.startsWith(kAttachments);
        // The exclusion is an exact match: /projects is what settle() reads, while
        // /projects/1/budget-lines still counts. The project list's own load is left out too, so
        // tests of that holder use readsTo().
        if (request.method == "GET" && ours && request.path != kApi + QStringLiteral("/projects"))
            ++count;
    }
    return count;
}

// The path is given without its query, so reads with different filters, such as includeArchived,
// are counted together.
int TestRealEstateHolders::readsTo(const QString& path) const
{
    return int(m_f->server.requestsTo(path, "GET").size());
}

QJsonArray TestRealEstateHolders::budgetLinesOf(qint64 projectId) const
{
    QJsonArray lines;
    for (const QJsonObject& line : m_f->server.book<standin::RealEstateBook>().where(
             tenant(), Kind::budgetLine, QStringLiteral("projectId"), projectId))
        lines.append(line);
    return lines;
}

// Looks a contract up by its number, so tests do not depend on the ids the demo data gives out.
qint64 TestRealEstateHolders::contractId(const QString& number) const
{
    for (const QJsonObject& contract :
        m_f->server.book<standin::RealEstateBook>().all(tenant(), Kind::contract)) {
        if (contract.value(QStringLiteral("contractNumber")).toString() == number)
            return contract.value(QStringLiteral("id")).toInteger();
    }
    // Aborts the whole run when the demo data lacks the contract; a returned default id would make
    // later checks fail for a misleading reason.
    qFatal("no demo contract %s", qPrintable(number));
}

// The index follows the book's own order, and tests depend on what sits there: the prospect at 0
// has no requirement and the one at 2 holds a reservation. Reordering the demo prospects would
// break them.
qint64 TestRealEstateHolders::prospectId(int index) const
{
    return m_f->server.book<standin::RealEstateBook>()
        .all(tenant(), Kind::prospect)
        .at(index)
        .value(QStringLiteral("id"))
        .toInteger();
}

// For example, id 7 with "activities" gives /api/real-estate/prospects/7/activities, and id 7
// alone gives the path of the prospect itself.
QString TestRealEstateHolders::prospectPath(qint64 id, const QString& part) const
{
    const QString path = kApi + QStringLiteral("/prospects/") + QString::number(id);
    return part.isEmpty() ? path : path + QLatin1Char('/') + part;
}

// Waits in two stages, because a sheet first loads its prospect and its four sections each have a
// loading state of their own inside the loaded value.
void TestRealEstateHolders::waitForSheet(qint64 prospect)
{
    const auto& provider = realEstateProspectDetailControllerProvider(prospect);
    QTRY_VERIFY(!c().read(provider).isLoading());
    // A sheet that failed as a whole has no value and therefore no sections to wait for.
    const RealEstateProspectDetailState* sheet = c().read(provider).value();
    if (!sheet)
        return;
    // Each poll reads the state from the container again instead of using the pointer above, so
    // that a section landing in the meantime is seen.
    QTRY_VERIFY(!c().read(provider).value()->requirement.isLoading()
        && !c().read(provider).value()->activities.isLoading()
        && !c().read(provider).value()->statusHistory.isLoading()
        && !c().read(provider).value()->reservations.isLoading());
}

// The per-project holders.

void TestRealEstateHolders::perProjectHoldersLoadTheirProjectOnce_data()
{
    // The column name must match the variable in QFETCH, which looks the data up by that name.
    QTest::addColumn<ProjectHolder>("holder");
    // A further per-project holder needs just one row here, provided that the demo data has
    // records of its kind for Jasmins and none for Carthage.
    QTest::newRow("budget lines") << holderOf(realEstateBudgetLineControllerProvider);
    QTest::newRow("phases") << holderOf(realEstateProjectPhaseControllerProvider);
    QTest::newRow("units") << holderOf(realEstateUnitControllerProvider);
    QTest::newRow("reservations") << holderOf(realEstateReservationControllerProvider);
    QTest::newRow("contracts") << holderOf(realEstateContractControllerProvider);
    QTest::newRow("service expenses") << holderOf(realEstateServiceExpenseControllerProvider);
    QTest::newRow("stock allocations") << holderOf(realEstateStockAllocationControllerProvider);
}

void TestRealEstateHolders::perProjectHoldersLoadTheirProjectOnce()
{
    QFETCH(ProjectHolder, holder);

    // Without a project the holder reports loading although nothing has been asked. The state is
    // checked again after a round trip to show that it stays so and that no request goes out.
    QVERIFY(holder.read(c()).loading);
    settle();
    QCOMPARE(reads(), 0);
    QVERIFY(holder.read(c()).loading);

    holder.setProject(c(), kJasmins);
    // Setting the same project a second time must not send a second read; the count of 1 below
    // would become 2.
    holder.setProject(c(), kJasmins);
    QTRY_VERIFY(!holder.read(c()).loading);
    // The extra round trip gives a stray second read time to reach the log before the count is
    // taken.
    settle();
    QCOMPARE(reads(), 1);
    const Snapshot jasmins = holder.read(c());
    QVERIFY(!jasmins.error);
    QVERIFY(jasmins.count > 0);
    // The holder receives a plain list and presents it as a single page: the total equals the row
    // count, there is one page, and its number is 0.
    QCOMPARE(jasmins.totalElements, jasmins.count);
    QCOMPARE(jasmins.totalPages, 1);
    QCOMPARE(jasmins.number, 0);

    holder.setProject(c(), kCarthage);
    // This wait depends on setProject() publishing the loading state at once. Otherwise the first
    // poll would accept the old Jasmins page and the count of 0 below would fail.
    QTRY_VERIFY(!holder.read(c()).loading);
    // One read for Jasmins plus one for Carthage.
    QCOMPARE(reads(), 2);
    const Snapshot empty = holder.read(c());
    QVERIFY(!empty.error);
    QCOMPARE(empty.count, 0);
    QCOMPARE(empty.totalElements, 0);
    // An empty list still counts as one page, not zero.
    QCOMPARE(empty.totalPages, 1);
    QCOMPARE(empty.number, 0);
}

void TestRealEstateHolders::fetchPageGivesTheWholeListAndLeavesTheState()
{
    RealEstateBudgetLineController* lines = c().notifier(realEstateBudgetLineControllerProvider);
    QCOMPARE(awaitTask(lines->fetchPage(0, 5)).content.size(), 0); // no project: nothing asked
    settle();
    QCOMPARE(reads(), 0);

    lines->setProject(kJasmins);
    QTRY_VERIFY(!lines->state().isLoading());
    // The spy starts after the first load has landed, so the changes it counts can come only from
    // the fetchPage() calls.
    QSignalSpy changes(lines, &StateNotifierBase::stateChanged);
    const PaginatedResponse<RealEstateProjectBudgetLine> first = awaitTask(lines->fetchPage(0, 5));
    // Page 3 of size 50 would lie past the end if the arguments were applied. The call must
    // instead give the same full list as page 0 of size 5.
    const PaginatedResponse<RealEstateProjectBudgetLine> later = awaitTask(lines->fetchPage(3, 50));
    QCOMPARE(first.content.size(), budgetLinesOf(kJasmins).size());
    // Without more than five lines in the demo data, a page cut at size 5 could not be told from
    // the whole list.
    QVERIFY(first.content.size() > 5); // more than one page of the base's size
    QCOMPARE(later, first);
    QCOMPARE(later.number, 0);
    QCOMPARE(later.totalPages, 1);
    QCOMPARE(changes.count(), 0);
}

void TestRealEstateHolders::onlyTheLatestLoadLands()
{
    RealEstateBudgetLineController* lines = c().notifier(realEstateBudgetLineControllerProvider);
    // The hold covers the Jasmins path alone, so the Carthage read that follows is answered
    // straight away.
    server().holdAnswers("GET", kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins));
    lines->setProject(kJasmins);
    // The first read must have reached the server before the project changes; otherwise there
    // would be no late answer to test.
    QTRY_COMPARE(server().heldCount(), 1);

    lines->setProject(kCarthage);
    QTRY_VERIFY(!lines->state().isLoading());
    QCOMPARE(lines->state().value()->content.size(), 0);

    // The late answer carries the Jasmins lines, which are not empty, so if it were accepted the
    // count of 0 below would change.
    QCOMPARE(server().releaseHeld(standin::Answer::json(200, budgetLinesOf(kJasmins))), 1);
    // Nothing visible happens when an answer is ignored, so a round trip is used to make sure that
    // the client has read it before the state is checked.
    settle();
    QVERIFY(!lines->state().isLoading());
    QCOMPARE(lines->state().value()->content.size(), 0); // still the later project's list
    QCOMPARE(lines->projectId().value_or(0), kCarthage);
}

void TestRealEstateHolders::projectAndProspectListsLoadAtOnce()
{
    // Asking for the notifier is enough to start the load; these two holders have no project to
    // wait for.
    RealEstateProjectController* projects = c().notifier(realEstateProjectControllerProvider);
    RealEstateProspectController* prospects = c().notifier(realEstateProspectControllerProvider);
    QTRY_VERIFY(!projects->state().isLoading() && !prospects->state().isLoading());
    QCOMPARE(projects->state().value()->content.size(),
        server().book<standin::RealEstateBook>().all(tenant(), Kind::project).size());
    // The archived ones are not asked for.
    const QList<QJsonObject> all = server().book<standin::RealEstateBook>().all(tenant(), Kind::prospect);
    // A record without an active field counts as active, because toBool(true) falls back to true.
    // The expected number is worked out from the book, so it follows the demo data.
    QCOMPARE(prospects->state().value()->content.size(), std::ranges::count_if(all, [](const QJsonObject& p) {
        return p.value(QStringLiteral("active")).toBool(true);
    }));
    QCOMPARE(readsTo(kApi + QStringLiteral("/projects")), 1);
    QCOMPARE(readsTo(kApi + QStringLiteral("/prospects")), 1);
}

void TestRealEstateHolders::projectReadsLeaveTheState()
{
    RealEstateProjectController* projects = c().notifier(realEstateProjectControllerProvider);
    QTRY_VERIFY(!projects->state().isLoading());
    // Reads made for the caller must not touch the list, so the spy has to stay at 0 through three
    // successful calls and one failure.
    QSignalSpy changes(projects, &StateNotifierBase::stateChanged);

    QCOMPARE(awaitTask(projects->findById(kJasmins)).id.value_or(0), kJasmins);
    awaitTask(projects->getOverview(kJasmins));
    awaitTask(projects->getRecentActivity(kJasmins, 5));
    // The 404 reaches the caller as an exception and leaves the list's state without an error.
    QCOMPARE(statusOf(failureOf(projects->findById(9'999))), 404);
    QCOMPARE(changes.count(), 0);
    // readsTo() is given the exact list path, so the single-project reads above do not add to this
    // count.
    QCOMPARE(readsTo(kApi + QStringLiteral("/projects")), 1); // the first load only
}

// Writes.

void TestRealEstateHolders::aRefusedWriteReloadsNothing()
{
    RealEstateBudgetLineController* lines = c().notifier(realEstateBudgetLineControllerProvider);
    lines->setProject(kJasmins);
    QTRY_VERIFY(!lines->state().isLoading());
    const qsizetype before = lines->state().value()->content.size();
    // Only the POST is made to fail. The list's GET still works, so a wrong reload would succeed
    // and show up in reads() as 2.
    server().answerWith("POST", kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins), conflict());

    const std::exception_ptr error
        = failureOf(lines->create(newLine(kJasmins, QStringLiteral("Gros œuvre")), {}));
    QCOMPARE(statusOf(error), 409);
    // statusOf() keeps only the code, so the exception is rethrown to check that the server's own
    // message survives. The pointer cannot be null here, since the 409 was checked just before.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& refused) {
        QCOMPARE(refused.detail(), QStringLiteral("La ligne a été modifiée entre-temps."));
    }
    settle();
    // The one read is the load started by setProject().
    QCOMPARE(reads(), 1);
    QVERIFY(!lines->state().isLoading() && !lines->state().hasError());
    // The rows shown before the refused write must still be there.
    QCOMPARE(lines->state().value()->content.size(), before);
}

void TestRealEstateHolders::aWriteReturnsOnlyAfterItsReload()
{
    RealEstateBudgetLineController* lines = c().notifier(realEstateBudgetLineControllerProvider);
    lines->setProject(kJasmins);
    QTRY_VERIFY(!lines->state().isLoading());
    const qsizetype before = lines->state().value()->content.size();
    // The hold is set after the first load has landed, so what it catches is the reload that
    // follows the write.
    server().holdAnswers("GET", kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins));

    std::optional<RealEstateProjectBudgetLine> saved;
    // The coroutine refers to this lambda's captures while it is suspended, so the lambda is kept
    // in a named variable that outlives the task. Calling it as a temporary would leave those
    // references dangling.
    auto write = [&]() -> QCoro::Task<> {
        saved = co_await lines->create(newLine(kJasmins, QStringLiteral("Étanchéité")), {});
    };
    QCoro::Task<> pending = write();
    QTRY_COMPARE(server().heldCount(), 1); // the POST went through, its reload waits
    // The line has already been stored, yet create() has not returned, because it is still waiting
    // for the reload; meanwhile the list shows as loading.
    QVERIFY(!saved);
    QVERIFY(lines->state().isLoading());

    // The answer is built now, after the POST has stored the line, so it holds one row more than
    // before.
    server().releaseHeld(standin::Answer::json(200, budgetLinesOf(kJasmins)));
    awaitTask(std::move(pending));
    QVERIFY(saved && saved->id);
    QCOMPARE(saved->label.value_or(QString()), QStringLiteral("Étanchéité"));
    QCOMPARE(lines->state().value()->content.size(), before + 1);
    // The comparison is on the whole record: the list must contain the very line that the caller
    // was given.
    QVERIFY(lines->state().value()->content.contains(*saved));
}

void TestRealEstateHolders::aFailedReloadDoesNotFailTheWrite()
{
    RealEstateBudgetLineController* lines = c().notifier(realEstateBudgetLineControllerProvider);
    lines->setProject(kJasmins);
    QTRY_VERIFY(!lines->state().isLoading());
    // Only the list's GET fails from here on; the create itself is stored as usual.
    server().answerWith(
        "GET", kApi + QStringLiteral("/projects/%1/budget-lines").arg(kJasmins), serverError());

    // awaitTask() would throw if the reload's failure came out of create(), so getting past this
    // line already shows that the write counts as done.
    const RealEstateProjectBudgetLine saved
        = awaitTask(lines->create(newLine(kJasmins, QStringLiteral("Menuiserie")), {}));
    QVERIFY(saved.id);
    // The failure is kept in the list's state, where a page can show it.
    QVERIFY(lines->state().hasError());
    QCOMPARE(statusOf(lines->state().error()), 500);
}

void TestRealEstateHolders::lifecycleActionsNeedAProject_data()
{
    QTest::addColumn<LineAction>("action");
    // The lambda is wrapped in LineAction explicitly because the row's type must be exactly the
    // column's. The id is of no consequence, as the action stops before sending anything.
    QTest::newRow("archive") << LineAction(
        [](RealEstateBudgetLineController& l) { return l.archive(1, {}); });
    QTest::newRow("lock") << LineAction([](RealEstateBudgetLineController& l) { return l.lock(1, {}); });
    QTest::newRow("activate") << LineAction(
        [](RealEstateBudgetLineController& l) { return l.activate(1, {}); });
    QTest::newRow("unlock") << LineAction([](RealEstateBudgetLineController& l) { return l.unlock(1, {}); });
}

void TestRealEstateHolders::lifecycleActionsNeedAProject()
{
    QFETCH(LineAction, action);
    RealEstateBudgetLineController* lines = c().notifier(realEstateBudgetLineControllerProvider);

    const std::exception_ptr error = failureOf(action(*lines));
    QVERIFY(error);
    // The action fails in the holder itself, not at the server, so the error is recognised by its
    // message; it has no HTTP status to compare.
    QCOMPARE(exceptionMessage(error), RealEstateNoProjectError::kMessage);
    settle();
    QCOMPARE(server().requests().size(), 1); // the settling read only
    // Loading is also the state before a project is set, so the refused action has left it as it
    // was.
    QVERIFY(lines->state().isLoading()); // not reloaded
}

void TestRealEstateHolders::deletingWithoutAProjectPublishesTheEmptyPage()
{
    RealEstateBudgetLineController* lines = c().notifier(realEstateBudgetLineControllerProvider);
    RealEstateProjectPhaseController* phases = c().notifier(realEstateProjectPhaseControllerProvider);
    // Unlike the lifecycle actions, a delete without a project does not throw. It sends nothing
    // and replaces the initial loading state with an empty page.
    awaitTask(lines->deleteItem(1, {}));
    awaitTask(phases->deleteItem(1, {}));
    // Both tasks have already been awaited and no settling read was made, so even one request
    // would be wrong.
    QCOMPARE(server().requests().size(), 0);
    for (const Snapshot& s : { snapshotOf(lines->state()), snapshotOf(phases->state()) }) {
        QVERIFY(!s.loading && !s.error);
        QCOMPARE(s.count, 0);
        QCOMPARE(s.totalPages, 1);
    }
}

void TestRealEstateHolders::expenseStatusGoesUnderTheGivenProject()
{
    RealEstateServiceExpenseController* expenses = c().notifier(realEstateServiceExpenseControllerProvider);
    // The holder is put on project 5 while the call below names project 3. With equal numbers the
    // test could not tell which of the two ends up in the request.
    expenses->setProject(5);
    QTRY_VERIFY(!expenses->state().isLoading());
    server().clearLog();

    // The outcome is left unchecked because the test is about the request; failureOf() keeps the
    // server's refusal from ending the test.
    failureOf(expenses->changeStatus(12, 3, QStringLiteral("REALISEE"), {})); // no such expense here
    const QList<standin::HttpRequest> sent
        = server().requestsTo(kApi + QStringLiteral("/service-expenses/12/status"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QByteArray("POST"));
    // Lists compare element by element, so the order of the two query items is checked as well as
    // their values.
    const QList<QPair<QString, QString>> query {
        { QStringLiteral("projectId"), QStringLiteral("3") },
        { QStringLiteral("target"), QStringLiteral("REALISEE") },
    };
    QCOMPARE(sent.first().queryItems, query);
}

void TestRealEstateHolders::includingArchivedProspectsReloadsOnChangeOnly()
{
    RealEstateProspectController* prospects = c().notifier(realEstateProspectControllerProvider);
    QTRY_VERIFY(!prospects->state().isLoading());
    server().clearLog();

    awaitTask(prospects->setIncludeArchived(true));
    // The second call changes nothing and must return without a request, which keeps the count
    // below at 1.
    awaitTask(prospects->setIncludeArchived(true));
    const QList<standin::HttpRequest> sent = server().requestsTo(kApi + QStringLiteral("/prospects"), "GET");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().queryValue(QStringLiteral("includeArchived")), QStringLiteral("true"));
    QVERIFY(prospects->includeArchived());
    // No waiting is needed here, because setIncludeArchived() completes only after its reload.
    QVERIFY(!prospects->state().isLoading());
}

// The prospect sheet.

void TestRealEstateHolders::sheetFailsWholeWhenTheProspectFails()
{
    const qint64 prospect = prospectId(0);
    // The failing answer has to be in place before the sheet is watched, since watching starts the
    // load.
    server().answerWith("GET", prospectPath(prospect), serverError());
    ProviderSubscription watch = watchSheet(prospect);
    QTRY_VERIFY(!c().read(realEstateProspectDetailControllerProvider(prospect)).isLoading());

    const auto sheet = c().read(realEstateProspectDetailControllerProvider(prospect));
    QVERIFY(sheet.hasError());
    QCOMPARE(statusOf(sheet.error()), 500);
    settle();
    // The sections are read only once the prospect has arrived, so its failure leaves a single
    // read in the log.
    QCOMPARE(reads(), 1); // no section was read
}

void TestRealEstateHolders::sheetSectionsFailAlone_data()
{
    // The value serves twice: as the last segment of the failing path and as the name of the
    // section that must report an error.
    QTest::addColumn<QString>("part");
    QTest::newRow("activities") << QStringLiteral("activities");
    QTest::newRow("status history") << QStringLiteral("status-history");
    QTest::newRow("requirement") << QStringLiteral("requirement");
}

void TestRealEstateHolders::sheetSectionsFailAlone()
{
    QFETCH(QString, part);
    const qint64 prospect = prospectId(2); // holds a reservation
    server().answerWith("GET", prospectPath(prospect, part), serverError());
    ProviderSubscription watch = watchSheet(prospect);
    waitForSheet(prospect);

    const RealEstateProspectDetailState sheet
        = *c().read(realEstateProspectDetailControllerProvider(prospect)).value();
    QCOMPARE(sheet.prospect.id.value_or(0), prospect);
    // Each flag must be true for the failing part only. In the "activities" row this one is true
    // and the next two are false.
    QCOMPARE(sheet.activities.hasError(), part == u"activities");
    QCOMPARE(sheet.statusHistory.hasError(), part == u"status-history");
    QCOMPARE(sheet.requirement.hasError(), part == u"requirement");
    QVERIFY(!sheet.reservations.hasError());
    QCOMPARE(sheet.reservations.value()->size(), 1);
    // A failed section has no value to look into, so its size is checked only in the other rows.
    if (part != u"status-history")
        QCOMPARE(sheet.statusHistory.value()->size(), 1);
}

void TestRealEstateHolders::sheetWithoutRequirementIsNoFailure()
{
    const qint64 prospect = prospectId(0);
    ProviderSubscription watch = watchSheet(prospect);
    waitForSheet(prospect);

    const RealEstateProspectDetailState sheet
        = *c().read(realEstateProspectDetailControllerProvider(prospect)).value();
    QVERIFY(!sheet.requirement.hasError());
    // Two levels are told apart here: the section has loaded, so there is a value, but the
    // optional inside it is empty. A null pointer would mean that it was still loading or had
    // failed.
    QVERIFY(sheet.requirement.value());
    QVERIFY(!sheet.requirement.value()->has_value());
    // The section was really asked for, so its emptiness comes from the server and not from a
    // skipped read.
    QCOMPARE(readsTo(prospectPath(prospect, QStringLiteral("requirement"))), 1);
}

void TestRealEstateHolders::refreshingTheProspectKeepsTheSections()
{
    const qint64 prospect = prospectId(0);
    // One section is made to fail on purpose, so the test can see that a refresh of the prospect
    // carries over an error as well as loaded data.
    server().answerWith("GET", prospectPath(prospect, QStringLiteral("activities")), serverError());
    ProviderSubscription watch = watchSheet(prospect);
    waitForSheet(prospect);
    // The book is changed directly, behind the holder's back, so the new name can reach the sheet
    // only through a refresh.
    server().book<standin::RealEstateBook>().merge(tenant(), Kind::prospect, prospect,
        { { QStringLiteral("fullName"), QStringLiteral("Nom corrigé") } });
    server().clearLog();

    RealEstateProspectDetailController* controller
        = c().notifier(realEstateProspectDetailControllerProvider(prospect));
    awaitTask(controller->refreshProspect());
    const RealEstateProspectDetailState sheet = *controller->state().value();
    QCOMPARE(sheet.prospect.fullName, QStringLiteral("Nom corrigé"));
    QVERIFY(sheet.activities.hasError());
    QVERIFY(sheet.statusHistory.value());
    // One request means that the prospect alone was read again and the sections were taken over
    // from the earlier state.
    QCOMPARE(reads(), 1);

    server().answerWith("GET", prospectPath(prospect), serverError());
    QCOMPARE(statusOf(failureOf(controller->refreshProspect())), 500); // reaches the caller
    // The failed refresh is thrown to the caller, while the sheet keeps the last prospect it had.
    QCOMPARE(controller->state().value()->prospect.fullName, QStringLiteral("Nom corrigé"));
}

void TestRealEstateHolders::refreshingASectionOfAFailedSheetChangesNothing()
{
    const qint64 prospect = prospectId(0);
    server().answerWith("GET", prospectPath(prospect), serverError());
    ProviderSubscription watch = watchSheet(prospect);
    QTRY_VERIFY(c().read(realEstateProspectDetailControllerProvider(prospect)).hasError());
    RealEstateProspectDetailController* controller
        = c().notifier(realEstateProspectDetailControllerProvider(prospect));
    // The spy starts once the sheet has failed, so the original failure is not counted.
    QSignalSpy changes(controller, &StateNotifierBase::stateChanged);

    awaitTask(controller->refreshRequirement());
    // The read is sent, but without a loaded sheet there is nowhere to put its result. It is the
    // only requirement read, because the failed load had made none.
    QCOMPARE(readsTo(prospectPath(prospect, QStringLiteral("requirement"))), 1);
    QVERIFY(controller->state().hasError());
    QCOMPARE(changes.count(), 0);
}

void TestRealEstateHolders::sheetOnlyKeepsTheLatestProspectRead()
{
    const qint64 prospect = prospectId(0);
    ProviderSubscription watch = watchSheet(prospect);
    waitForSheet(prospect);
    RealEstateProspectDetailController* controller
        = c().notifier(realEstateProspectDetailControllerProvider(prospect));

    // An older refresh answered after a newer one.
    server().holdAnswers("GET", prospectPath(prospect));
    // The task runs up to its first wait without being awaited, so its request goes out and stays
    // held while a newer refresh overtakes it.
    QCoro::Task<> older = controller->refreshProspect();
    QTRY_COMPARE(server().heldCount(), 1);
    // Removing the hold lets the next refresh be answered from the book. The request caught
    // earlier stays held until it is released below.
    QVERIFY(server().removeRoute("GET", prospectPath(prospect)));
    server().book<standin::RealEstateBook>().merge(tenant(), Kind::prospect, prospect,
        { { QStringLiteral("fullName"), QStringLiteral("Plus récent") } });
    awaitTask(controller->refreshProspect());
    // The late answer is a copy of the current record with only the name altered, so the name
    // alone tells which answer was kept.
    QJsonObject stale = *server().book<standin::RealEstateBook>().find(tenant(), Kind::prospect, prospect);
    stale.insert(QStringLiteral("fullName"), QStringLiteral("Plus ancien"));
    server().releaseHeld(standin::Answer::json(200, stale));
    // The older refresh must still finish normally, although its answer is dropped.
    awaitTask(std::move(older));
    QCOMPARE(controller->state().value()->prospect.fullName, QStringLiteral("Plus récent"));
}

void TestRealEstateHolders::aSheetWatchedAgainLoadsAnew()
{
    const qint64 prospect = prospectId(0);
    {
        // The inner scope ends the subscription, as a page does when it is closed.
        ProviderSubscription watch = watchSheet(prospect);
        waitForSheet(prospect);
    }
    // The removal is polled for, so the test does not depend on the holder going at the very
    // moment its last watcher leaves.
    QTRY_VERIFY(!c().exists(realEstateProspectDetailControllerProvider(prospect)));
    QCOMPARE(readsTo(prospectPath(prospect)), 1);

    ProviderSubscription again = watchSheet(prospect);
    waitForSheet(prospect);
    // The log was not cleared, so 2 is the first load plus the new one. The sections are read
    // again as well and do not come from an earlier sheet.
    QCOMPARE(readsTo(prospectPath(prospect)), 2);
    QCOMPARE(readsTo(prospectPath(prospect, QStringLiteral("activities"))), 2);
}

// Instalments.

void TestRealEstateHolders::instalmentsWaitForAContract()
{
    RealEstatePaymentScheduleController* schedule = c().notifier(realEstatePaymentScheduleControllerProvider);
    // Without a contract, reload() completes at once, sends nothing and leaves the initial loading
    // state alone.
    awaitTask(schedule->reload());
    settle();
    QCOMPARE(reads(), 0);
    QVERIFY(schedule->state().isLoading());

    awaitTask(schedule->loadForContract(contractId(QStringLiteral("CV-2025-002"))));
    QCOMPARE(schedule->state().value()->size(), 5);
    // The first row must be instalment number 1, so the order of the list matters and not only its
    // length.
    QCOMPARE(schedule->state().value()->first().installmentNumber, 1);
}

void TestRealEstateHolders::instalmentsOfTheLatestContractLand()
{
    RealEstatePaymentScheduleController* schedule = c().notifier(realEstatePaymentScheduleControllerProvider);
    const qint64 signedSale = contractId(QStringLiteral("CV-2025-002"));
    const qint64 draft = contractId(QStringLiteral("CV-2025-003"));
    QJsonArray signedInstalments;
    for (const QJsonObject& instalment : server().book<standin::RealEstateBook>().where(
             tenant(), Kind::instalment, QStringLiteral("contractId"), signedSale))
        signedInstalments.append(instalment);
    QCOMPARE(signedInstalments.size(), 5);

    // The signed sale's answer held; the draft (no instalments) asked later and answered first.
    std::shared_ptr<standin::Responder> held;
    // Both contracts are read through the same path, so the path cannot tell the requests apart
    // and their order has to. This route keeps the first one, and the answer set below replaces it
    // for the second.
    server().routeAsync(
        "GET", kApi + QStringLiteral("/payment-schedules"),
        [&held](const standin::HttpRequest& request, standin::Responder responder) {
            Q_UNUSED(request);
            held = std::make_shared<standin::Responder>(responder);
        },
        standin::StandinServer::Access::Public);
    QCoro::Task<> older = schedule->loadForContract(signedSale);
    QTRY_VERIFY(held);
    server().answerWith(
        "GET", kApi + QStringLiteral("/payment-schedules"), standin::Answer::json(200, QJsonArray {}));
    awaitTask(schedule->loadForContract(draft));
    QCOMPARE(schedule->state().value()->size(), 0);

    // The late answer brings five instalments. If it were accepted, the list would go from 0 to 5
    // under the draft contract.
    held->send(standin::Answer::json(200, signedInstalments));
    awaitTask(std::move(older));
    QCOMPARE(schedule->state().value()->size(), 0);
    QCOMPARE(schedule->contractId().value_or(0), draft);
}

void TestRealEstateHolders::aRefusedPaymentReloadsNothing()
{
    RealEstatePaymentScheduleController* schedule = c().notifier(realEstatePaymentScheduleControllerProvider);
    awaitTask(schedule->loadForContract(contractId(QStringLiteral("CV-2025-002"))));
    // The instalment is copied out of the state, so it stays valid whatever the state becomes.
    const RealEstatePaymentSchedule late = schedule->state().value()->at(1);
    server().answerWith(
        "POST", kApi + QStringLiteral("/payment-schedules/%1/payments").arg(*late.id), conflict());
    // Clearing the log here drops the contract's own load, so a single reload after the refusal
    // would make the count 1 instead of 0.
    server().clearLog();

    QCOMPARE(statusOf(failureOf(schedule->recordPayment(*late.id, 10'000, QDateTime::currentDateTime(),
                 std::nullopt, QStringLiteral("CHQ-1"), std::nullopt, IdempotencyKey::fresh()))),
        409);
    settle();
    QCOMPARE(reads(), 0);
    QCOMPARE(schedule->state().value()->size(), 5);
}

void TestRealEstateHolders::aPaymentReturnsAfterTheInstalmentsAreReadAgain()
{
    RealEstatePaymentScheduleController* schedule = c().notifier(realEstatePaymentScheduleControllerProvider);
    awaitTask(schedule->loadForContract(contractId(QStringLiteral("CV-2025-002"))));
    const RealEstatePaymentSchedule late = schedule->state().value()->at(1);
    server().holdAnswers("GET", kApi + QStringLiteral("/payment-schedules"));
    // The rows are taken from the book before the payment is sent, so the answer released later
    // does not show it. The checks at the end therefore look at the returned record and the
    // loading flag, not at the listed amounts.
    const QJsonArray afterwards = [&] {
        QJsonArray all;
        for (const QJsonObject& instalment : server().book<standin::RealEstateBook>().where(
                 tenant(), Kind::instalment, QStringLiteral("contractId"), late.contractId))
            all.append(instalment);
        return all;
    }();

    std::optional<RealEstatePaymentSchedule> paid;
    // As the coroutine uses the captures after it is suspended, the lambda is kept alive in a
    // variable until the task is awaited.
    auto pay = [&]() -> QCoro::Task<> {
        paid = co_await schedule->recordPayment(*late.id, 15'000, QDateTime::currentDateTime(), std::nullopt,
            QStringLiteral("CHQ-77"), std::nullopt, IdempotencyKey::fresh());
    };
    QCoro::Task<> pending = pay();
    QTRY_COMPARE(server().heldCount(), 1);
    // The payment has been accepted by now, since its reload is the request being held, yet the
    // caller has no result.
    QVERIFY(!paid);

    server().releaseHeld(standin::Answer::json(200, afterwards));
    awaitTask(std::move(pending));
    QVERIFY(paid);
    QCOMPARE(paid->id, late.id);
    QCOMPARE(paid->paymentReference.value_or(QString()), QStringLiteral("CHQ-77"));
    // The comparison allows for an amount already paid on this instalment before the test's own
    // 15'000.
    QVERIFY(paid->paidAmount >= 15'000);
    QVERIFY(!schedule->state().isLoading());
}

// Documents.

void TestRealEstateHolders::documentsStartEmptyAndLoadOncePerProject()
{
    RealEstateProjectDocumentsController* documents
        = c().notifier(realEstateProjectDocumentsControllerProvider);
    // Without a project this holder shows a loaded, empty list, whereas the other per-project
    // holders show loading.
    QVERIFY(!documents->state().isLoading());
    QCOMPARE(documents->state().value()->size(), 0);
    awaitTask(documents->reload());
    settle();
    QCOMPARE(reads(), 0);
    QCOMPARE(documents->state().value()->size(), 0);

    documents->setProject(kJasmins);
    // As with the other holders, repeating the project must not cause a second read.
    documents->setProject(kJasmins);
    QTRY_VERIFY(!documents->state().isLoading());
    settle();
    QCOMPARE(reads(), 1);
    const QList<Attachment> listed = *documents->state().value();
    QCOMPARE(listed.size(), 3);
    QCOMPARE(listed.first().fileName, QStringLiteral("Permis de bâtir.pdf"));
    // A listed document must also be usable: its id and content type are enough to fetch a file
    // that begins and ends like a PDF.
    const QByteArray content
        = awaitTask(c().read(attachmentRemoteDatasourceProvider)
                        ->downloadContent(listed.first().id, listed.first().contentType));
    QVERIFY(content.startsWith("%PDF-1.4\n") && content.endsWith("%%EOF\n"));
    // The path is shared by attachments of other kinds, so the type and the id in the query are
    // what tie the list to this project.
    const standin::HttpRequest asked = server().requestsTo(kAttachments, "GET").first();
    QCOMPARE(asked.queryValue(QStringLiteral("entityType")), QStringLiteral("REAL_ESTATE_PROJECT"));
    QCOMPARE(asked.queryValue(QStringLiteral("entityId")), QString::number(kJasmins));
}

void TestRealEstateHolders::documentsOfTheLatestProjectLand()
{
    RealEstateProjectDocumentsController* documents
        = c().notifier(realEstateProjectDocumentsControllerProvider);
    std::shared_ptr<standin::Responder> held;
    standin::AttachmentBook& book = server().book<standin::AttachmentBook>();
    QJsonArray jasminsDocuments;
    for (const standin::AttachmentBook::Version& version :
        book.latestOf(QStringLiteral("REAL_ESTATE_PROJECT"), kJasmins))
        jasminsDocuments.append(book.toJson(version));
    // Makes sure that the late answer has something in it; an empty one would pass the final check
    // even if it landed.
    QCOMPARE(jasminsDocuments.size(), 3);
    server().routeAsync(
        "GET", kAttachments,
        [&held](const standin::HttpRequest& request, standin::Responder responder) {
            // Both projects' documents come from one path, so the route goes by the entityId: the
            // Jasmins request is kept back and other ids get an empty list at once.
            if (request.queryValue(QStringLiteral("entityId")).toLongLong() == kJasmins)
                held = std::make_shared<standin::Responder>(responder);
            else
                responder.send(standin::Answer::json(200, QJsonArray {}));
        },
        standin::StandinServer::Access::Public);

    documents->setProject(kJasmins);
    QTRY_VERIFY(held);
    documents->setProject(kCarthage);
    QTRY_VERIFY(!documents->state().isLoading());
    // The answer for the project left behind arrives last. Its three documents must not replace
    // the empty list of Carthage.
    held->send(standin::Answer::json(200, jasminsDocuments));
    settle();
    QCOMPARE(documents->state().value()->size(), 0);
    QCOMPARE(documents->projectId().value_or(0), kCarthage);
}

void TestRealEstateHolders::uploadingNeedsAProjectThenListsAgain()
{
    RealEstateProjectDocumentsController* documents
        = c().notifier(realEstateProjectDocumentsControllerProvider);
    const PickedFile file { QStringLiteral("Attestation.pdf"), QByteArrayLiteral("%PDF-1.4 attestation") };
    const std::exception_ptr refused = failureOf(documents->upload(file, QStringLiteral("LEGAL"), {}));
    QCOMPARE(exceptionMessage(refused), RealEstateNoProjectError::kMessage);
    // The refusal happens before anything is sent, so the log is still empty.
    QCOMPARE(server().requests().size(), 0);

    documents->setProject(kJasmins);
    QTRY_VERIFY(!documents->state().isLoading());
    server().clearLog();
    const Attachment uploaded = awaitTask(documents->upload(file, QStringLiteral("LEGAL"), {}));
    QCOMPARE(uploaded.fileName, QStringLiteral("Attestation.pdf"));

    const QList<standin::HttpRequest> sent = server().requests();
    // Exactly two requests, in this order: the upload, then the list read again. Because upload()
    // waits for both, the log is complete without a settling read.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).method, QByteArray("POST"));
    QVERIFY(sent.at(0).body.contains("REAL_ESTATE_PROJECT"));
    // In a multipart body an empty line separates a field's header from its value, so this matches
    // an entityId field whose value is exactly 1, the id of Jasmins. Searching for a bare 1 would
    // match almost any body.
    QVERIFY(sent.at(0).body.contains("name=\"entityId\"\r\n\r\n1\r\n"));
    QCOMPARE(sent.at(1).method, QByteArray("GET"));
    // The three demo documents plus the new one, which must come last.
    QCOMPARE(documents->state().value()->size(), 4);
    QCOMPARE(documents->state().value()->last().id, uploaded.id);

    // A refused write reloads nothing and keeps the list.
    server().answerWith("POST", kAttachments, conflict());
    server().clearLog();
    QVERIFY(failureOf(documents->upload(file, std::nullopt, {})));
    QCOMPARE(reads(), 0);
    QCOMPARE(documents->state().value()->size(), 4);
}

void TestRealEstateHolders::documentVersionsLeaveTheList()
{
    RealEstateProjectDocumentsController* documents
        = c().notifier(realEstateProjectDocumentsControllerProvider);
    documents->setProject(kJasmins);
    QTRY_VERIFY(!documents->state().isLoading());
    const Attachment first = documents->state().value()->first();
    QSignalSpy changes(documents, &StateNotifierBase::stateChanged);

    const QList<Attachment> versions = awaitTask(documents->fetchVersions(first.id));
    QCOMPARE(versions.size(), 1);
    // This is checked before the delete below, because the delete changes the list and would add
    // to the count.
    QCOMPARE(changes.count(), 0);

    awaitTask(documents->deleteItem(first.id, IdempotencyKey {}));
    // deleteItem() returns after the list has been brought up to date, so the drop from 3 to 2 can
    // be checked without waiting.
    QCOMPARE(documents->state().value()->size(), 2);
}

void TestRealEstateHolders::documentWritesShowInTheList()
{
    RealEstateProjectDocumentsController* documents
        = c().notifier(realEstateProjectDocumentsControllerProvider);
    documents->setProject(kJasmins);
    QTRY_VERIFY(!documents->state().isLoading());
    // The document is followed by its position as well as by its content: renaming it or adding a
    // version must leave it at index 1.
    const Attachment plan = documents->state().value()->at(1);

    const Attachment renamed = awaitTask(documents->updateMetadata(
        plan.id, QStringLiteral("LEGAL"), QStringLiteral("Plan masse.pdf"), IdempotencyKey {}));
    QCOMPARE(renamed.fileName, QStringLiteral("Plan masse.pdf"));
    QCOMPARE(documents->state().value()->at(1).fileName, QStringLiteral("Plan masse.pdf"));
    QCOMPARE(documents->state().value()->at(1).category.value_or(QString()), QStringLiteral("LEGAL"));

    const Attachment second = awaitTask(documents->uploadNewVersion(
        plan.id, { QStringLiteral("Plan masse v2.pdf"), QByteArrayLiteral("v2") }, {}));
    QCOMPARE(second.version, 2);
    QCOMPARE(documents->state().value()->size(), 3); // still one line per document
    // A new version has an id of its own, and the list shows the latest version in the document's
    // old place.
    QCOMPARE(documents->state().value()->at(1).id, second.id);
    // Asking with the new version's id gives the whole history, both the first file and the
    // second.
    QCOMPARE(awaitTask(documents->fetchVersions(second.id)).size(), 2);
}

// The session.

void TestRealEstateHolders::holdersEndWithTheUserSession()
{
    RealEstateBudgetLineController* lines = c().notifier(realEstateBudgetLineControllerProvider);
    lines->setProject(kJasmins);
    QTRY_VERIFY(!lines->state().isLoading());
    RealEstateProjectDocumentsController* documents
        = c().notifier(realEstateProjectDocumentsControllerProvider);
    documents->setProject(kJasmins);
    QTRY_VERIFY(!documents->state().isLoading());
    // A QPointer becomes null when its object is deleted. With a raw pointer, a new holder placed
    // at the freed address would look like the old one and fail the comparison below.
    QPointer<StateNotifierBase> ended = lines;
    // The prospect list and its archived flag, kept across pages, go with the session too.
    RealEstateProspectController* prospects = c().notifier(realEstateProspectControllerProvider);
    // The flag is moved away from its default, so a holder that survived the session would be
    // recognised by it.
    awaitTask(prospects->setIncludeArchived(true));
    QPointer<StateNotifierBase> endedProspects = prospects;

    // From here on the old raw pointers must not be used, since their holders have ended; only the
    // QPointers may still be asked.
    c().endUserScope();
    RealEstateProspectController* nextProspects = c().notifier(realEstateProspectControllerProvider);
    QVERIFY(nextProspects != endedProspects.data());
    // The new prospect holder starts with the flag off and in the loading state, so neither the
    // old setting nor the old list is carried over.
    QVERIFY(!nextProspects->includeArchived());
    QVERIFY(nextProspects->state().isLoading());
    RealEstateBudgetLineController* next = c().notifier(realEstateBudgetLineControllerProvider);
    QVERIFY(next != ended.data());
    QVERIFY(next->state().isLoading());
    // The project choice is gone as well, so the next user's holder reads nothing until a project
    // is set.
    QVERIFY(!next->projectId());
    RealEstateProjectDocumentsController* nextDocuments
        = c().notifier(realEstateProjectDocumentsControllerProvider);
    QVERIFY(!nextDocuments->projectId());
    // An empty, loaded list is the initial state of the documents holder, so the earlier three
    // documents are not shown to the next session.
    QCOMPARE(nextDocuments->state().value()->size(), 0);
}

// Creates a QCoreApplication without a GUI: the holders and the server need an event loop but no
// display. The moc include after it is required because the Q_OBJECT class is declared in a source
// file.
QTEST_GUILESS_MAIN(TestRealEstateHolders)
#include "test_real_estate_holders.moc"
