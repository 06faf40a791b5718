// The stock exits' REST client and controller against the stand-in: the requests as the server
// receives them, its numbering and line replacement, and the controller's reload after a
// validation or a cancellation (and none after a failed one).
#include "support/app_fixture.h"

#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/stock/stock_exit/domain/stock_exit_form.h"
#include "features/stock/stock_exit/providers.h"
#include "features/stock/stock_exit/stock_exit_controller.h"
#include "standin/books/stock_exit_book.h"
#include "standin/demo_data.h"

#include <QJsonArray>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kBase = QStringLiteral("/api/stock-exit-orders");
const QString kTenant = standin::demo::companyCode.toString();

// The token is stored in the constructor, before a test can reach the controller, so the first
// request already finds it. controller() starts the first page load on first use, and searches()
// counts each POST to the search path, that load included.
struct ExitFixture : AppFixture {
    ExitFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
    }
    StockExitController& controller() { return *container->notifier(stockExitControllerProvider); }
    standin::StockExitBook& book() { return server.book<standin::StockExitBook>(); }
    int searches() const { return int(server.requestsTo(kBase + "/search", "POST").size()); }
};

// Goes through stockExitFromForm, so the service receives an exit built as the form builds it.
// Each pair is a product id and a quantity: draft({ { 5, 2 }, { 7, 1 } }) gives two lines, both
// with a unitCostHt of 2.
StockExit draft(QList<std::pair<qint64, double>> lines)
{
    StockExitForm form;
    form.date = QStringLiteral("2026-05-03");
    Depot depot;
    depot.id = 1;
    form.depot = depot;
    form.reason = QStringLiteral("Casse");
    for (const auto& [product, quantity] : lines) {
        StockExitLine line;
        line.productId = product;
        line.quantity = quantity;
        line.numberPiece = 1;
        line.unitCostHt = 2;
        form.lines.append(line);
    }
    return stockExitFromForm(form);
}

QStringList statusesOf(const QList<StockExit>& exits)
{
    QStringList statuses;
    for (const StockExit& exit : exits)
        statuses.append(exit.status.value_or(QStringLiteral("<none>")));
    return statuses;
}

} // namespace

class TestStockExitService : public QObject {
    Q_OBJECT

private slots:
    // Rebuilt for each test, because request counts and stock changes must not carry over.
    void init() { m_f = std::make_unique<ExitFixture>(); }
    void cleanup() { m_f.reset(); }

    void firstPageAtCreationWithAnEmptyBody();
    void demoHasEveryStatus();
    void createThenUpdateReplacesLines();
    void validateTakesStockAndReloads();
    void refusedValidationKeepsTheState();
    void cancelSendsForceFalse();

private:
    std::unique_ptr<ExitFixture> m_f;
};

void TestStockExitService::firstPageAtCreationWithAnEmptyBody()
{
    StockExitController& controller = m_f->controller();
    // The search runs asynchronously, so the test waits for a value before it counts requests. The
    // page and size travel in the query, which leaves the body without filters.
    QTRY_VERIFY(controller.state().hasValue());
    const QList<standin::HttpRequest> asked = m_f->server.requestsTo(kBase + "/search", "POST");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().queryValue("page"), QStringLiteral("0"));
    QCOMPARE(asked.first().queryValue("size"), QStringLiteral("5"));
    QCOMPARE(asked.first().jsonObject(), QJsonObject());
    QCOMPARE(controller.state().value()->content.size(), 5);
}

void TestStockExitService::demoHasEveryStatus()
{
    // A page of 50 is asked for, as the controller's usual 5 could miss some of the statuses.
    const auto page = awaitTask(m_f->controller().fetchPage(0, 50));
    const QStringList statuses = statusesOf(page.content);
    for (const char* status : { "DRAFT", "VALIDATED", "CANCELED", "validated", "<none>" })
        QVERIFY2(statuses.contains(QLatin1StringView(status)), status);
    bool repeats = false;
    // An exit repeats a product when merging its lines makes the list shorter.
    for (const StockExit& exit : page.content)
        repeats = repeats || normalizeLinesReplace(exit.orderDetails).size() < exit.orderDetails.size();
    QVERIFY(repeats);
}

void TestStockExitService::createThenUpdateReplacesLines()
{
    const StockExit created
        = awaitTask(m_f->controller().add(draft({ { 5, 2 }, { 7, 1 } }), IdempotencyKey::fresh()));
    QVERIFY(created.id);
    QVERIFY(created.numberBS.value_or(QString()).startsWith(QStringLiteral("BS-")));
    QCOMPARE(created.orderDetails.size(), 2);
    // The request carries only the product id, so the product object must have been added by the
    // server.
    QVERIFY(created.orderDetails.at(0).product);
    const QJsonObject sent = m_f->server.requestsTo(kBase, "POST").first().jsonObject();
    QCOMPARE(sent.value("id"), QJsonValue(QJsonValue::Null));

    // The new draft has product 9 alone and a blank number. The stored exit must then have one
    // line, with 5 and 7 gone, and still carry the number given at creation.
    StockExit next = draft({ { 9, 3 } });
    next.id = created.id;
    const StockExit stored = awaitTask(m_f->controller().update(*created.id, next, IdempotencyKey::fresh()));
    QCOMPARE(stored.numberBS, created.numberBS);
    QCOMPARE(stored.orderDetails.size(), 1);
    QCOMPARE(stored.orderDetails.at(0).productId, 9);
    QCOMPARE(m_f->server.requestsTo(kBase + "/" + QString::number(*created.id), "PUT").size(), 1);
}

void TestStockExitService::validateTakesStockAndReloads()
{
    // The first load has to finish before the count is taken, otherwise its search could be
    // mistaken for the reload.
    QTRY_VERIFY(m_f->controller().state().hasValue());
    const StockExit created = awaitTask(m_f->controller().add(draft({ { 5, 1 } }), IdempotencyKey::fresh()));
    const int before = m_f->searches();
    const StockExit posted = awaitTask(m_f->controller().validate(*created.id, IdempotencyKey::fresh()));
    QVERIFY(posted.isValidated());
    QCOMPARE(m_f->searches(), before + 1);
}

void TestStockExitService::refusedValidationKeepsTheState()
{
    QTRY_VERIFY(m_f->controller().state().hasValue());
    // A quantity of 100000 exceeds the stock on hand. Creating the draft still succeeds; the
    // refusal comes only with validate.
    const StockExit created
        = awaitTask(m_f->controller().add(draft({ { 5, 100000 } }), IdempotencyKey::fresh()));
    const int before = m_f->searches();
    const std::optional<ApiError> error
        = apiErrorOf(m_f->controller().validate(*created.id, IdempotencyKey::fresh()));
    QVERIFY(error);
    QVERIFY(error->detail().value_or(QString()).contains(QStringLiteral("Stock insuffisant")));
    QCOMPARE(m_f->searches(), before);
    QVERIFY(m_f->controller().state().hasValue());
}

void TestStockExitService::cancelSendsForceFalse()
{
    const StockExit created = awaitTask(m_f->controller().add(draft({ { 5, 1 } }), IdempotencyKey::fresh()));
    const StockExit cancelled = awaitTask(m_f->controller().cancel(*created.id, IdempotencyKey::fresh()));
    QVERIFY(cancelled.isCancelled());
    const auto asked = m_f->server.requestsTo(kBase + "/" + QString::number(*created.id) + "/cancel", "POST");
    QCOMPARE(asked.size(), 1);
    // The flag is sent explicitly as false and not left out, and it travels in the query, so the
    // body stays empty.
    QCOMPARE(asked.first().queryValue("force"), QStringLiteral("false"));
    QVERIFY(asked.first().body.isEmpty());
}

QTEST_GUILESS_MAIN(TestStockExitService)
#include "test_stock_exit_service.moc"
