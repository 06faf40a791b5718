/*
 * Drives a paged controller through loads whose answers the test can hold back, to pin down what
 * its state shows before, during and after them. CityController sends fetchPage to ScriptedPages,
 * which logs the call and waits; the test then answers or fails it by its index in call order,
 * counted from 0 for each controller. Answering runs the event loop, so the state has moved on
 * when answer or fail returns. Where timing does not matter, answerAtOnce replies within the call
 * and awaitTask waits for the load to end.
 */
#include "scripted_pages.h"

#include "common/paging/generic_controller.h"
#include "core/network/api_error.h"
#include "support/await_task.h"

#include <QTest>

#include <stdexcept>

using namespace zantiro;
using zantiro::test::ScriptedPages;
using zantiro::test::slicePage;

namespace {

// Eight names in pages of five: page 0 holds five, page 1 three, and later pages none.
const QList<QString> kCities { "Tunis", "Sfax", "Sousse", "Gabès", "Bizerte", "Nabeul", "Monastir",
    "Kairouan" };

// Makes setPage public for the tests and passes each fetch on to the script.
class CityController final : public GenericController<QString> {
public:
    ScriptedPages<QString> pages;

    using GenericController::setPage;
    QCoro::Task<Page> fetchPage(int page, int size) override { return pages.load(page, size); }
};

// A fetch that throws before it has a task to give back.
class ThrowingController final : public GenericController<QString> {
public:
    // With no co_await or co_return this is a plain function, so the exception leaves the call
    // itself. As a coroutine it would be stored in the task instead, and another path would be
    // tested.
    QCoro::Task<Page> fetchPage(int, int) override { throw std::runtime_error("no connection"); }
};

// An empty list can mean no page as well as a page without content; hasValue tells the two apart.
QStringList shown(const GenericController<QString>& controller)
{
    const auto* page = controller.state().value();
    return page ? QStringList(page->content) : QStringList();
}

} // namespace

class TestGenericController : public QObject {
    Q_OBJECT

private slots:
    void startsLoadingWithPageSizeFive();
    void loadsTheCurrentPageWithSizeFive();
    void endsInTheErrorStateWithoutThrowing();
    void aFetchThatThrowsAtOnceEndsInTheErrorState();
    void aSuccessAfterAFailureLeavesNoTraceOfIt();
    void dropsTheAnswerForAnOlderPage();
    void forTheSamePageTheLastAnswerWins();
};

void TestGenericController::startsLoadingWithPageSizeFive()
{
    CityController controller;
    QVERIFY(controller.state().isLoading());
    QVERIFY(!controller.state().hasValue());
    QCOMPARE(controller.page(), 0);
    QCOMPARE(controller.size(), 5);
}

void TestGenericController::loadsTheCurrentPageWithSizeFive()
{
    CityController controller;
    controller.pages.answerAtOnce
        = [](int page, int size, const QString&) { return slicePage(kCities, page, size); };
    // setPage fetches nothing by itself: the single call logged below comes from loadPage.
    controller.setPage(1);
    int changes = 0;
    connect(&controller, &StateNotifierBase::stateChanged, this, [&] { ++changes; });

    test::awaitTask(controller.loadPage());

    QCOMPARE(controller.pages.calls.size(), 1);
    QCOMPARE(controller.pages.calls[0].page, 1);
    QCOMPARE(controller.pages.calls[0].size, 5);
    QVERIFY(!controller.state().isLoading());
    QCOMPARE(shown(controller), (QStringList { "Nabeul", "Monastir", "Kairouan" }));
    QCOMPARE(controller.state().value()->totalPages, 2);

    // A new load hides the page while it runs.
    controller.pages.answerAtOnce = nullptr;
    controller.setPage(3);
    // Not awaited, as nothing has answered yet. QCoro tasks start at once, so the call is logged
    // and the state is loading when loadPage returns.
    controller.loadPage();
    QVERIFY(controller.state().isLoading());
    QVERIFY(!controller.state().hasValue());
    QCOMPARE(controller.pages.calls.last().page, 3);
    QCOMPARE(controller.pages.calls.last().size, 5);
    // Call 1, since the first load was call 0. Page 3 starts at index 15, past the eight names, so
    // it is empty, yet still a value.
    controller.pages.answer(1, slicePage(kCities, 3, 5));
    QVERIFY(controller.state().hasValue());
    QVERIFY(controller.state().value()->content.isEmpty());
    QCOMPARE(changes, 3); // data, loading, data: the controller was created loading
}

void TestGenericController::endsInTheErrorStateWithoutThrowing()
{
    CityController controller;
    controller.pages.answerAtOnce = [](int, int, const QString&) -> PaginatedResponse<QString> {
        throw ApiError(std::nullopt, QStringLiteral("Service Unavailable"), 503,
            QStringLiteral("Maintenance"), std::nullopt, QStringLiteral("/api/warehouses/search"));
    };
    test::awaitTask(controller.loadPage()); // completes normally

    QVERIFY(!controller.state().isLoading());
    QVERIFY(controller.state().hasError());
    QVERIFY(!controller.state().hasValue());
    // The state keeps the exception itself, so rethrowing it gives back an ApiError and not just a
    // message.
    QVERIFY_THROWS_EXCEPTION(ApiError, std::rethrow_exception(controller.state().error()));
}

void TestGenericController::aFetchThatThrowsAtOnceEndsInTheErrorState()
{
    ThrowingController controller;
    test::awaitTask(controller.loadPage());
    QVERIFY(controller.state().hasError());
    QCOMPARE(controller.state().errorMessage(), QStringLiteral("no connection"));
}

void TestGenericController::aSuccessAfterAFailureLeavesNoTraceOfIt()
{
    CityController controller;
    controller.pages.answerAtOnce
        = [](int, int, const QString&) -> PaginatedResponse<QString> { throw std::runtime_error("down"); };
    test::awaitTask(controller.loadPage());
    QVERIFY(controller.state().hasError());

    controller.pages.answerAtOnce
        = [](int page, int size, const QString&) { return slicePage(kCities, page, size); };
    test::awaitTask(controller.loadPage());
    QVERIFY(!controller.state().hasError());
    QVERIFY(controller.state().errorMessage().isEmpty());
    QCOMPARE(shown(controller).size(), 5);
}

void TestGenericController::dropsTheAnswerForAnOlderPage()
{
    CityController controller;
    controller.loadPage(); // page 0
    controller.setPage(1);
    controller.loadPage();

    controller.pages.answer(1, slicePage(kCities, 1, 5));
    QCOMPARE(shown(controller), (QStringList { "Nabeul", "Monastir", "Kairouan" }));
    controller.pages.answer(0, slicePage(kCities, 0, 5)); // late, and for a page no longer asked for
    QCOMPARE(shown(controller), (QStringList { "Nabeul", "Monastir", "Kairouan" }));

    // A late failure of an older page does not replace the newer page either.
    controller.setPage(0);
    controller.loadPage();
    controller.setPage(1);
    controller.loadPage();
    // Indexes run on from the two calls above: 2 asked for page 0 and 3 for page 1.
    controller.pages.answer(3, slicePage(kCities, 1, 5));
    controller.pages.fail(2, std::make_exception_ptr(std::runtime_error("late")));
    QVERIFY(!controller.state().hasError());
    QCOMPARE(shown(controller).size(), 3);
}

void TestGenericController::forTheSamePageTheLastAnswerWins()
{
    CityController controller;
    controller.loadPage();
    controller.loadPage(); // a reload of the same page, say after a save

    PaginatedResponse<QString> before = slicePage(kCities, 0, 5);
    PaginatedResponse<QString> after = before;
    // The QList detaches on this write, so before keeps its Tunis.
    after.content[0] = QStringLiteral("Tunis-Centre");
    controller.pages.answer(1, after);
    // The order of the answers counts, not that of the calls: both are for the current page, so
    // the answer to the earlier call, coming last, replaces Tunis-Centre.
    controller.pages.answer(0, before);
    QCOMPARE(shown(controller).first(), QStringLiteral("Tunis"));
}

// A core application must exist, because waiting requests are woken through processEvents.
QTEST_GUILESS_MAIN(TestGenericController)
#include "test_generic_controller.moc"
