// The reminders of the cheques and bills given to suppliers: their lenient readers, what each
// request sends (by the stand-in's log), the receipt order's lines asked once, and the schedule's
// holder: its loads, filters, actions and overlapping answers.
#include "payment_reminder_fixture.h"

#include "core/network/api_error.h"
#include "core/util/json_read.h"
#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_models.h"
#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_remote_datasource.h"
#include "support/await_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Registers the filters as a metatype so that a data table can hold them as a column and QFETCH
// can read them back. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PurchasePaymentReminderFilters)

namespace {

using State = PurchasePaymentReminderState;

QJsonObject parsed(const QByteArray& json) { return parsedObject(json); }

// The fixture with the holder's first load answered.
struct LoadedFixture : ReminderFixture {
    PurchasePaymentReminderRemoteDatasource& remote()
    {
        return *container->read(purchasePaymentReminderRemoteDatasourceProvider);
    }
    // Constructing the fixture alone asks nothing; the first load comes from this call. Afterwards
    // the log already holds one search and one summary, which the counts in the tests include.
    PurchasePaymentReminderController* loaded()
    {
        PurchasePaymentReminderController* made = controller();
        // Runs the event loop until the fixture says it has settled. A timeout ends the whole run
        // through qFatal, because QVERIFY returns without a value and cannot be used in a function
        // that returns a pointer.
        if (!QTest::qWaitFor([this] { return settled(); }))
            qFatal("the first load did not end");
        return made;
    }
};

// Gives an empty set when the page has no value, so comparing it with a set of one status fails
// both on a missing page and on an empty one. A check that a status is absent would pass on an
// empty page, so it needs a check of the page's size beside it.
QSet<QString> dueStatusesOf(const State& state)
{
    QSet<QString> statuses;
    if (state.page.value())
        for (const PurchasePaymentReminderLine& line : state.page.value()->content)
            statuses << line.dueStatus;
    return statuses;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data. Each test that talks to the server builds its own LoadedFixture, so request counts
// start again from zero and no test depends on another.
class TestPaymentReminderData : public QObject {
    Q_OBJECT

private slots:
    void readsALineLeniently_data();
    void readsALineLeniently();
    void readsTheSummaryLeniently();
    void aSearchSendsOnlyTheFiltersGiven_data();
    void aSearchSendsOnlyTheFiltersGiven();
    void eachActionSendsItsBodyAndTheServerFollows_data();
    void eachActionSendsItsBodyAndTheServerFollows();
    void aPageWithoutItsMembersFailsItsReading();
    void aReceiptOrdersLinesAreAskedOncePerOrder();
    void aReceiptOrderKeepsItsFirstFiftyLinesByDueDate();

    void theFirstLoadAsksPageZeroOfTwentyWithTheSummary();
    void theQuickFiltersExcludeEachOther();
    void aFilterShowsAtOnceThenReloadsThePageZero();
    void resetFiltersOnALaterPageReloadsPageZero();
    void aFailedSummaryTurnsBothIntoItsError();
    void anActionReloadsThePageAndTheSummary();
    void aRefusedActionChangesNothingAndReloadsNothing();
    void anOlderLoadAnsweredLastIsDropped();
    void aNewUserGetsAFreshSchedule();
};

// Each row is checked on all five columns, so a row with a single member also proves that the
// others fall back to their defaults: 0, 0.0, no date, not finalized, not a cheque.
void TestPaymentReminderData::readsALineLeniently_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("dueDay"); // dd/MM/yyyy, empty for none
    QTest::addColumn<bool>("finalized");
    QTest::addColumn<bool>("check");

    QTest::newRow("whole line") << QByteArray(
        R"({"id":7,"supplierName":"Grossiste El Amen","paymentType":"CHECK",
        "amount":1234.5,"bank":"BIAT","numberInstrument":"0012","dueDate":"2025-03-14T00:00:00","status":"PENDING",
        "dueStatus":"OVERDUE","supplierPaymentId":3,"daysUntilDue":-2})")
                                << qint64(7) << 1234.5 << "14/03/2025" << false << true;
    // The fraction is cut, not rounded: 12.7 reads as 12, not 13.
    QTest::newRow("id with a fraction")
        << QByteArray(R"({"id":12.7})") << qint64(12) << 0.0 << "" << false << false;
    QTest::newRow("id as text") << QByteArray(R"({"id":"12"})") << qint64(12) << 0.0 << "" << false << false;
    // Text that is not a number reads as 0 instead of failing the line.
    QTest::newRow("id as words") << QByteArray(R"({"id":"douze"})") << qint64(0) << 0.0 << "" << false
                                 << false;
    QTest::newRow("amount with a decimal comma")
        << QByteArray(R"({"amount":"12,5"})") << qint64(0) << 12.5 << "" << false << false;
    // The comma alone is accepted, as the row above shows. With a blank inside, the whole text is
    // refused and gives 0.0, neither 1234.5 nor the leading 1.
    QTest::newRow("amount with a blank in it")
        << QByteArray(R"({"amount":"1 234,5"})") << qint64(0) << 0.0 << "" << false << false;
    QTest::newRow("due date that is not one")
        << QByteArray(R"({"dueDate":"demain"})") << qint64(0) << 0.0 << "" << false << false;
    QTest::newRow("due date as a day")
        << QByteArray(R"({"dueDate":"2025-12-31"})") << qint64(0) << 0.0 << "31/12/2025" << false << false;
    QTest::newRow("null due date") << QByteArray(R"({"dueDate":null})") << qint64(0) << 0.0 << "" << false
                                   << false;
    // Only dueStatus is given here, so being finalized is decided from it and not from status.
    QTest::newRow("completed") << QByteArray(R"({"dueStatus":"COMPLETED"})") << qint64(0) << 0.0 << "" << true
                               << false;
    QTest::newRow("cancelled, two Ls")
        << QByteArray(R"({"dueStatus":"CANCELLED"})") << qint64(0) << 0.0 << "" << true << false;
    // The server spells the two members differently: a cancelled line has the status CANCELED and
    // the dueStatus CANCELLED, as the cancel row of the actions shows. Only the spelling with two
    // Ls counts in dueStatus.
    QTest::newRow("canceled, one L is not final")
        << QByteArray(R"({"dueStatus":"CANCELED"})") << qint64(0) << 0.0 << "" << false << false;
    QTest::newRow("rejected") << QByteArray(R"({"dueStatus":"REJECTED"})") << qint64(0) << 0.0 << "" << true
                              << false;
    QTest::newRow("a due status of its own")
        << QByteArray(R"({"dueStatus":"UPCOMING"})") << qint64(0) << 0.0 << "" << false << false;
    // The comparison with CHECK is case-sensitive, and whatever does not match it, a missing type
    // included, is not a cheque.
    QTest::newRow("a lower-case type is a bill")
        << QByteArray(R"({"paymentType":"check"})") << qint64(0) << 0.0 << "" << false << false;
}

void TestPaymentReminderData::readsALineLeniently()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, id);
    QFETCH(double, amount);
    QFETCH(QString, dueDay);
    QFETCH(bool, finalized);
    QFETCH(bool, check);
    const PurchasePaymentReminderLine line = PurchasePaymentReminderLineModel::fromJson(parsed(json));
    QCOMPARE(line.id, id);
    QCOMPARE(line.amount, amount);
    // The due date is optional, so it is tested before it is read; no date compares equal to the
    // empty dueDay of the row.
    QCOMPARE(line.dueDate ? line.dueDate->toString(QStringLiteral("dd/MM/yyyy")) : QString(), dueDay);
    QCOMPARE(line.isFinalized(), finalized);
    QCOMPARE(line.isCheck(), check);
}

void TestPaymentReminderData::readsTheSummaryLeniently()
{
    const PurchasePaymentReminderSummary read = PurchasePaymentReminderSummaryModel::fromJson(
        parsed(R"({"checksDueNext7Days":"3","traitesDueNext7Days":2.9,"totalAmountDueSoon":"1,5",
        "dueTodayCount":true,"overdueAmount":"beaucoup"})"));
    // The members not named here keep their defaults, so this also proves that a boolean count
    // reads as 0, not 1, and that an amount in words reads as 0. The parentheses keep the commas
    // of the braces from being taken as further arguments of the macro.
    QCOMPARE(read,
        (PurchasePaymentReminderSummary {
            .checksDueNext7Days = 3, .traitesDueNext7Days = 2, .totalAmountDueSoon = 1.5 }));
    // A line without anything reads empty rather than failing.
    const PurchasePaymentReminderLine empty = PurchasePaymentReminderLineModel::fromJson({});
    QCOMPARE(empty, PurchasePaymentReminderLine {});
    // An instrument number sent as a JSON number becomes plain text, with every digit and no
    // exponent or decimals.
    QCOMPARE(PurchasePaymentReminderLineModel::fromJson(parsed(R"({"numberInstrument":4100200,"bank":null})"))
                 .numberInstrument,
        std::optional<QString>(QStringLiteral("4100200")));
}

// The bodies are compared as parsed objects, so the blanks and the order of the members in these
// texts do not matter. A missing or an extra member does.
void TestPaymentReminderData::aSearchSendsOnlyTheFiltersGiven_data()
{
    QTest::addColumn<PurchasePaymentReminderFilters>("filters");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("none") << PurchasePaymentReminderFilters {} << QByteArray("{}");
    // A filter that is set to false differs from one that is not set: the first is sent, the
    // second leaves no member in the body.
    QTest::newRow("finalized false is sent")
        << PurchasePaymentReminderFilters { .finalized = false } << QByteArray(R"({"finalized":false})");
    // Sending dueToday and overdueOnly together is allowed at this level. Keeping one quick filter
    // at a time is the work of the controller, not of the datasource.
    QTest::newRow("every filter") << PurchasePaymentReminderFilters { .paymentType = QStringLiteral("TRAITE"),
        .status = QStringLiteral("PENDING"),
        .dueToday = false,
        .overdueOnly = true,
        .finalized = true,
        .receiptOrderId
        = 4 } << QByteArray(R"({"paymentType":"TRAITE","status":"PENDING","dueToday":false,"overdueOnly":true,
            "finalized":true,"receiptOrderId":4})");
}

void TestPaymentReminderData::aSearchSendsOnlyTheFiltersGiven()
{
    QFETCH(PurchasePaymentReminderFilters, filters);
    QFETCH(QByteArray, body);
    LoadedFixture f;
    // Pages count from zero, so this asks for the second page of five lines. Only the filters
    // travel in the body; page, size and sort go in the query.
    const PaginatedResponse<PurchasePaymentReminderLine> page = awaitTask(f.remote().search(1, 5, filters));
    const standin::HttpRequest sent = f.searches().last();
    QCOMPARE(sent.jsonObject(), parsed(body));
    QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(sent.queryValue("page"), QStringLiteral("1"));
    QCOMPARE(sent.queryValue("size"), QStringLiteral("5"));
    QCOMPARE(sent.queryValue("sort"), QStringLiteral("dueDate,asc"));
    // The loop below compares neighbours from the second line on, so it does nothing on a page of
    // fewer than two lines. It reads both dates without a test, so the lines found must have a due
    // date.
    QCOMPARE(page.number, 1);
    // Earliest due date first, as the server orders them.
    for (qsizetype i = 1; i < page.content.size(); ++i)
        QVERIFY(*page.content.at(i - 1).dueDate <= *page.content.at(i).dueDate);
}

// The action column is also the last segment of the request's path. An empty dueDay means that the
// row does not check the date of the line that comes back.
void TestPaymentReminderData::eachActionSendsItsBodyAndTheServerFollows_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("dueStatus");
    QTest::addColumn<QString>("dueDay");
    // With nothing to tell the server, the body is still an empty JSON object and not an absent
    // one.
    QTest::newRow("cancel") << "cancel" << QString() << QByteArray("{}") << "CANCELED"
                            << "CANCELLED"
                            << "";
    QTest::newRow("rejected without reason") << "mark-rejected" << QString() << QByteArray("{}") << "REJECTED"
                                             << "REJECTED"
                                             << "";
    // Blanks trim down to nothing, and the member is then left out rather than sent as an empty
    // text.
    QTest::newRow("a reason of blanks is none") << "mark-rejected"
                                                << "   " << QByteArray("{}") << "REJECTED"
                                                << "REJECTED"
                                                << "";
    QTest::newRow("a reason is trimmed")
        << "mark-rejected"
        << "  Provision insuffisante " << QByteArray(R"({"reason":"Provision insuffisante"})") << "REJECTED"
        << "REJECTED"
        << "";
    // The new day lies in the past, so the line stays PENDING while its dueStatus becomes OVERDUE.
    // The date is sent as the start of the day with milliseconds and without a zone.
    QTest::newRow("reschedule on a chosen day")
        << "reschedule" << QString() << QByteArray(R"({"newDueDate":"2025-03-14T00:00:00.000"})") << "PENDING"
        << "OVERDUE"
        << "14/03/2025";
    QTest::newRow("cleared on a chosen day")
        << "mark-cleared" << QString() << QByteArray(R"({"actualPaymentDate":"2025-03-14T00:00:00.000"})")
        << "CLEARED"
        << "COMPLETED"
        << "";
}

void TestPaymentReminderData::eachActionSendsItsBodyAndTheServerFollows()
{
    QFETCH(QString, action);
    QFETCH(QString, reason);
    QFETCH(QByteArray, body);
    QFETCH(QString, status);
    QFETCH(QString, dueStatus);
    QFETCH(QString, dueDay);
    LoadedFixture f;
    const QDateTime chosen = QDate(2025, 3, 14).startOfDay();
    PurchasePaymentReminderRemoteDatasource& remote = f.remote();
    const IdempotencyKey key = IdempotencyKey::fresh();
    // The lambda runs at once and only hands on the task of the chosen call. It is no coroutine
    // itself, so nothing needs its captures once it has returned.
    const PurchasePaymentReminderLine line = awaitTask([&]() -> QCoro::Task<PurchasePaymentReminderLine> {
        if (action == QLatin1String("cancel"))
            return remote.cancel(kOverdueCheque, key);
        if (action == QLatin1String("reschedule"))
            return remote.reschedule(kOverdueCheque, chosen, key);
        if (action == QLatin1String("mark-cleared"))
            return remote.markCleared(kOverdueCheque, chosen, key);
        // A null text stands for no reason at all and becomes nullopt. The row of blanks is not
        // null, so it reaches the datasource as it is and proves that the trimming happens there.
        return remote.markRejected(
            kOverdueCheque, reason.isNull() ? std::nullopt : std::optional(reason), key);
    }());
    // Looked up by method and full path, so an action sent to another line or under another name
    // is not found here.
    const standin::HttpRequest sent
        = f.server
              .requestsTo(kRemindersPath + QStringLiteral("/%1/%2").arg(kOverdueCheque).arg(action), "POST")
              .last();
    QCOMPARE(sent.jsonObject(), parsed(body));
    QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
    // The key chosen by the caller has to arrive unchanged; a key made anew inside the datasource
    // would fail here.
    QCOMPARE(sent.header("Idempotency-Key"), key.value.toUtf8());
    QCOMPARE(line.id, kOverdueCheque);
    QCOMPARE(line.status, std::optional(status));
    QCOMPARE(line.dueStatus, dueStatus);
    if (!dueDay.isEmpty())
        QCOMPARE(line.dueDate->toString(QStringLiteral("dd/MM/yyyy")), dueDay);
}

void TestPaymentReminderData::aPageWithoutItsMembersFailsItsReading()
{
    LoadedFixture f;
    // Members of a line may be missing, but those of the page around it may not: an empty content
    // without the page's other members throws instead of passing for an empty page.
    f.server.answerWith("POST", kReminderSearch, standin::Answer::json(200, parsed(R"({"content":[]})")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(f.remote().search(0, 20, {})));
    // The summary is lenient about its values only; an array in place of the object is an error.
    f.server.answerWith("GET", kReminderSummary, standin::Answer::json(200, QJsonArray {}));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(f.remote().getSummary()));
}

void TestPaymentReminderData::aReceiptOrdersLinesAreAskedOncePerOrder()
{
    LoadedFixture f;
    ProviderContainer& container = *f.container;
    // The provider takes the order's id as its argument, and each id has its own kept answer.
    const QList<PurchasePaymentReminderLine> lines
        = awaitTask(container.future(checkTraiteLinesByReceiptOrderProvider(4)));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(f.searches().size(), 1);
    const standin::HttpRequest sent = f.searches().last();
    // No finalized member is sent, unlike in the schedule's own searches, so finalized lines are
    // not filtered out of an order.
    QCOMPARE(sent.jsonObject(), parsed(R"({"receiptOrderId":4})"));
    QCOMPARE(sent.queryValue("page"), QStringLiteral("0"));
    QCOMPARE(sent.queryValue("size"), QStringLiteral("50"));

    // Kept: a later change of its instruments is not followed, and nothing is asked again.
    awaitTask(f.remote().cancel(lines.first().id, IdempotencyKey::fresh()));
    // Gives a reload set off by the cancellation the chance to start, so that the checks below
    // would notice it.
    QCoreApplication::processEvents();
    QCOMPARE(awaitTask(container.future(checkTraiteLinesByReceiptOrderProvider(4))), lines);
    // The server now has this line as cancelled, so PENDING shows that the value comes from the
    // kept answer.
    QCOMPARE(container.read(checkTraiteLinesByReceiptOrderProvider(4)).value()->first().status,
        std::optional<QString>(QStringLiteral("PENDING")));
    QCOMPARE(f.searches().size(), 1);

    // Another order is its own request; a failed one is an error with the server's refusal.
    QCOMPARE(awaitTask(container.future(checkTraiteLinesByReceiptOrderProvider(5))).size(), 2);
    QCOMPARE(f.searches().size(), 2);
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = kReminderSearch, .kind = standin::FaultKind::status, .status = 503 });
    const std::optional<ApiError> error
        = apiErrorOf(container.future(checkTraiteLinesByReceiptOrderProvider(6)));
    QVERIFY(error);
    QCOMPARE(error->status(), 503);
    QVERIFY(container.read(checkTraiteLinesByReceiptOrderProvider(6)).hasError());
}

void TestPaymentReminderData::aReceiptOrderKeepsItsFirstFiftyLinesByDueDate()
{
    LoadedFixture f;
    // Read once, so the dates added and the dates expected start from the same day even if
    // midnight passes during the test.
    const QDate today = QDate::currentDate();
    // The due dates run backwards, from 60 days ahead for the first line added down to 6 days
    // ahead (60 - 54) for the last. Insertion order would therefore give another result than the
    // order by date. The earliest fifty are days 6 to 55; days 56 to 60 fall beyond the limit.
    for (int i = 0; i < 55; ++i)
        f.reminders().add(f.tenant(),
            QJsonObject { { "paymentType", "CHECK" }, { "amount", 10 + i },
                { "dueDate", today.addDays(60 - i).toString(Qt::ISODate) }, { "receiptOrderId", 900 } },
            today);
    const QList<PurchasePaymentReminderLine> lines
        = awaitTask(f.container->future(checkTraiteLinesByReceiptOrderProvider(900)));
    QCOMPARE(lines.size(), 50);
    QCOMPARE(lines.first().dueDate->date(), today.addDays(6)); // the five latest are left out
    QCOMPARE(lines.last().dueDate->date(), today.addDays(55));
}

void TestPaymentReminderData::theFirstLoadAsksPageZeroOfTwentyWithTheSummary()
{
    LoadedFixture f;
    // Takes the controller without waiting, because loaded() would return only after the loading
    // state checked next is over.
    PurchasePaymentReminderController* controller = f.controller();
    // Right after creation: both loading, page 0, no filter.
    QVERIFY(controller->state().page.isLoading());
    QVERIFY(controller->state().summary.isLoading());
    QCOMPARE(controller->state().pageIndex, 0);
    QCOMPARE(controller->state().pageSize, 20);
    QVERIFY(!controller->state().paymentType && !controller->state().status);
    QTRY_VERIFY(!f.state().page.isLoading() && !f.state().summary.isLoading());
    QCOMPARE(f.searches().size(), 1);
    // The holder sends finalized even when it is false, so finalized lines are hidden by default.
    // Its quick filters, when off, are left out of the body.
    QCOMPARE(f.searches().first().jsonObject(), parsed(R"({"finalized":false})"));
    QCOMPARE(f.searches().first().queryValue("page"), QStringLiteral("0"));
    QCOMPARE(f.searches().first().queryValue("size"), QStringLiteral("20"));
    QCOMPARE(f.summaries().size(), 1);
    // A full page is checked before the absence of COMPLETED, which an empty page would satisfy
    // without proving anything.
    QCOMPARE(f.state().page.value()->content.size(), 20);
    QVERIFY(!dueStatusesOf(f.state()).contains(QStringLiteral("COMPLETED")));
    QVERIFY(f.state().summary.value()->overdueCount > 0);
    QVERIFY(f.state().summary.value()->dueTodayCount > 0);

    // Changing the page asks for the summary again too, so the count of summaries goes from 1 to
    // 2.
    awaitTask(controller->load(1));
    QCOMPARE(f.state().pageIndex, 1);
    QCOMPARE(f.state().page.value()->number, 1);
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("1"));
    QCOMPARE(f.summaries().size(), 2);
}

void TestPaymentReminderData::theQuickFiltersExcludeEachOther()
{
    LoadedFixture f;
    PurchasePaymentReminderController* controller = f.loaded();
    // The argument describes both quick filters together: a member left out of it is switched off.
    // This is how choosing one drops the other.
    awaitTask(controller->setQuickFilter({ .dueToday = true }));
    QCOMPARE(f.searches().last().jsonObject(), parsed(R"({"dueToday":true,"finalized":false})"));
    QVERIFY(f.state().dueToday);
    QCOMPARE(dueStatusesOf(f.state()), QSet<QString> { QStringLiteral("DUE_TODAY") });

    awaitTask(controller->setQuickFilter({ .overdueOnly = true }));
    QVERIFY(!f.state().dueToday);
    QVERIFY(f.state().overdueOnly);
    QCOMPARE(f.searches().last().jsonObject(), parsed(R"({"overdueOnly":true,"finalized":false})"));

    // Off: no member at all.
    awaitTask(controller->setQuickFilter({}));
    QCOMPARE(f.searches().last().jsonObject(), parsed(R"({"finalized":false})"));
}

void TestPaymentReminderData::aFilterShowsAtOnceThenReloadsThePageZero()
{
    LoadedFixture f;
    PurchasePaymentReminderController* controller = f.loaded();
    // Moves off page zero first; otherwise the return to it could not be seen.
    awaitTask(controller->load(1));
    // The task runs as far as its first wait before it is handed back, so the state has already
    // changed here. Awaiting it now would hide the loading state from the checks below.
    QCoro::Task<> typeSet = controller->setPaymentType(QStringLiteral("TRAITE"));
    // The new filter is shown before the answer, with both values loading.
    QCOMPARE(f.state().paymentType, std::optional<QString>(QStringLiteral("TRAITE")));
    QVERIFY(f.state().page.isLoading());
    QCOMPARE(f.state().pageIndex, 0);
    // A task cannot be copied, so it is moved into the wait.
    awaitTask(std::move(typeSet));
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("0"));
    QCOMPARE(f.searches().last().jsonObject(), parsed(R"({"paymentType":"TRAITE","finalized":false})"));
    for (const PurchasePaymentReminderLine& line : f.state().page.value()->content)
        QVERIFY(!line.isCheck());

    // Each setter changes its own filter and keeps the others: after these two calls the body
    // still holds the TRAITE chosen above.
    awaitTask(controller->setStatus(QStringLiteral("CLEARED")));
    awaitTask(controller->setFinalized(true));
    QCOMPARE(f.searches().last().jsonObject(),
        parsed(R"({"paymentType":"TRAITE","status":"CLEARED","finalized":true})"));
    QCOMPARE(dueStatusesOf(f.state()), QSet<QString> { QStringLiteral("COMPLETED") });

    // None clears a filter.
    awaitTask(controller->setPaymentType(std::nullopt));
    awaitTask(controller->setStatus(std::nullopt));
    QCOMPARE(f.searches().last().jsonObject(), parsed(R"({"finalized":true})"));
}

void TestPaymentReminderData::resetFiltersOnALaterPageReloadsPageZero()
{
    LoadedFixture f;
    PurchasePaymentReminderController* controller = f.loaded();
    awaitTask(controller->setPaymentType(QStringLiteral("CHECK")));
    awaitTask(controller->setStatus(QStringLiteral("PENDING")));
    awaitTask(controller->setFinalized(true));
    awaitTask(controller->setQuickFilter({ .overdueOnly = true }));
    // Comes after the filters because each of them goes back to page zero; set later, they would
    // undo the move to page 3.
    awaitTask(controller->load(3));
    QCOMPARE(f.state().pageIndex, 3);
    awaitTask(controller->resetFilters());
    const State& state = f.state();
    QCOMPARE(state.pageIndex, 0);
    QVERIFY(!state.paymentType && !state.status && !state.finalized && !state.overdueOnly && !state.dueToday);
    // A reset goes back to the defaults of the holder, not to an empty search: finalized lines are
    // hidden again.
    QCOMPARE(f.searches().last().jsonObject(), parsed(R"({"finalized":false})"));
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("0"));
    QCOMPARE(state.page.value()->content.size(), 20);
}

void TestPaymentReminderData::aFailedSummaryTurnsBothIntoItsError()
{
    LoadedFixture f;
    PurchasePaymentReminderController* controller = f.loaded();
    awaitTask(controller->setPaymentType(QStringLiteral("CHECK")));
    // Only the summary is made to fail, so the error found in the page below comes from the
    // summary's request. The fault is spent on one request, which is why the later load succeeds
    // without removing it.
    f.server.faults().add(standin::Fault {
        .method = "GET", .path = kReminderSummary, .kind = standin::FaultKind::status, .status = 500 });
    awaitTask(controller->load());
    QVERIFY(f.state().page.hasError());
    QVERIFY(f.state().summary.hasError());
    QCOMPARE(f.state().page.error(), f.state().summary.error());
    QVERIFY(!f.state().page.value()); // the previous page is not kept
    // The error replaces the values but not the filters, so the next load asks for the same
    // selection.
    QCOMPARE(f.state().paymentType, std::optional<QString>(QStringLiteral("CHECK")));

    // The next good load clears both.
    awaitTask(controller->load());
    QVERIFY(!f.state().page.hasError() && f.state().page.value());
    QVERIFY(!f.state().summary.hasError() && f.state().summary.value());
}

void TestPaymentReminderData::anActionReloadsThePageAndTheSummary()
{
    LoadedFixture f;
    PurchasePaymentReminderController* controller = f.loaded();
    // The cheque must be on the page to begin with, or its absence after the action would prove
    // nothing.
    QVERIFY(f.shownIds().contains(kOverdueCheque));
    // Kept as a number before the action, since the reload replaces the summary it is read from.
    const qint64 overdue = f.state().summary.value()->overdueCount;
    awaitTask(controller->markCleared(kOverdueCheque, QDate::currentDate().startOfDay()));
    // Cleared, it no longer matches the hidden finalised lines: gone from the page.
    QVERIFY(!f.shownIds().contains(kOverdueCheque));
    QCOMPARE(f.state().summary.value()->overdueCount, overdue - 1);
    // One search from the first load and one from the reload; the summaries follow the same count.
    QCOMPARE(f.searches().size(), 2);
    QCOMPARE(f.summaries().size(), 2);

    awaitTask(controller->markRejected(kBillWithoutNumber, QStringLiteral("Provision insuffisante")));
    QCOMPARE(f.searches().size(), 3);
    QCOMPARE(f.summaries().size(), 3);
    // REJECTED is a final due status as well, so the bill is hidden by the same filter as the
    // cleared cheque.
    QVERIFY(!f.shownIds().contains(kBillWithoutNumber));
}

void TestPaymentReminderData::aRefusedActionChangesNothingAndReloadsNothing()
{
    LoadedFixture f;
    PurchasePaymentReminderController* controller = f.loaded();
    awaitTask(controller->setFinalized(true));
    // A copy, taken once the reload of the filter has ended, so it holds settled values to compare
    // with after the refusal.
    const State before = f.state();
    const qsizetype asked = f.server.requests().size();
    // The refusal goes to the caller as an error. It is not written into the state, which must
    // compare equal to the copy afterwards.
    const std::optional<ApiError> error = apiErrorOf(controller->cancel(kClearedCheque));
    QVERIFY(error);
    QCOMPARE(error->status(), 409);
    QCOMPARE(error->toUserMessage(),
        QStringLiteral("Ce règlement est déjà finalisé : aucune action n'est plus possible."));
    QCOMPARE(f.state(), before);
    QCOMPARE(f.server.requests().size(), asked + 1); // the refused action alone
}

void TestPaymentReminderData::anOlderLoadAnsweredLastIsDropped()
{
    LoadedFixture f;
    PurchasePaymentReminderController* controller = f.loaded();
    // The search of the first filter answers a second late; the next one at once.
    f.server.faults().add(standin::Fault {
        .method = "POST", .path = kReminderSearch, .kind = standin::FaultKind::hold, .seconds = 1 });
    // Has to start before the second filter, since the hold applies to the first search that
    // reaches the server. The task is kept and not awaited, so that both loads overlap.
    QCoro::Task<> older = controller->setQuickFilter({ .dueToday = true });
    awaitTask(controller->setQuickFilter({ .overdueOnly = true }));
    QCOMPARE(dueStatusesOf(f.state()), QSet<QString> { QStringLiteral("OVERDUE") });
    // The superseded load still has to end normally for its caller, without an error.
    awaitTask(std::move(older));
    // Waits until no request is left open. Without it the last checks could pass merely because
    // the late answer had not come yet.
    QTRY_COMPARE(f.inFlight->count, 0);
    // The late answer of the due-today filter is not shown under the overdue one.
    QVERIFY(f.state().overdueOnly);
    QCOMPARE(dueStatusesOf(f.state()), QSet<QString> { QStringLiteral("OVERDUE") });
}

void TestPaymentReminderData::aNewUserGetsAFreshSchedule()
{
    LoadedFixture f;
    PurchasePaymentReminderController* controller = f.loaded();
    awaitTask(controller->setPaymentType(QStringLiteral("TRAITE")));
    awaitTask(f.container->future(checkTraiteLinesByReceiptOrderProvider(4)));
    // Ends everything kept for the user, the controller included, so the pointer taken above is
    // not used after this; loaded() below fetches the new one.
    f.container->endUserScope();
    f.storeDemoAdminToken();
    QTRY_VERIFY(!f.loaded()->state().page.isLoading());
    QVERIFY(!f.state().paymentType);
    // Counted after the new schedule's own first search, so the one request added below can only
    // be the one for the order's lines. Order 4 was already answered before the change of user,
    // and that answer must not be reused.
    const qsizetype asked = f.searches().size();
    awaitTask(f.container->future(checkTraiteLinesByReceiptOrderProvider(4)));
    QCOMPARE(f.searches().size(), asked + 1);
}

// Provides a main with an event loop but no GUI, which is enough for the network and the
// coroutines. The moc file included after it is needed because the Q_OBJECT class is declared in a
// source file.
QTEST_GUILESS_MAIN(TestPaymentReminderData)
#include "test_payment_reminder_data.moc"
