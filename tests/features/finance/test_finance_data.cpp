// The finance records as read, the requests against the stand-in, and the state holder with
// answers held and released by hand.
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/controllers/profitability_simulation_provider.h"
#include "features/finance/data/datasources/finance_remote_datasource.h"
#include "features/finance/domain/finance_repository.h"
#include "features/finance/domain/models/finance_models.h"
#include "features/finance/providers/finance_providers.h"
#include "support/app_fixture.h"
#include "support/gate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <functional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Text that does not parse, or whose root is not an object, gives an empty object without any
// error, so a typing slip in a row's JSON would quietly test the same thing as `{}`.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// The text of what a reader gives, "JsonTypeError" when it refuses the answer.
using Reading = std::function<QString(const QJsonObject&)>;

// Turns a refusal into plain text so that refusals and read values can share one expected column.
// Any exception other than JsonTypeError passes through and fails the test.
QString read(const Reading& reading, const QJsonObject& json)
{
    try {
        return reading(json);
    } catch (const JsonTypeError&) {
        return QStringLiteral("JsonTypeError");
    }
}

// Twelve significant digits without trailing zeros, so 150.0 gives "150" and 1234.5 gives
// "1234.5". Expected texts have to be written in that form.
QString number(double value) { return QString::number(value, 'g', 12); }

// A repository whose answers the test gives, one call at a time, in any order.
class HeldRepository final : public FinanceRepository {
public:
    // One unanswered call. The gate is shared between this entry and the coroutine suspended on
    // it, since release removes the entry before the coroutine goes on.
    struct Call {
        QString name;
        std::shared_ptr<Gate> gate;
    };
    // Calls still waiting, oldest first. Entries leave when released, whereas calls below keeps
    // the name of each held call for the repository's whole life and so records the order of
    // asking.
    std::deque<Call> pending;
    QStringList calls;
    // Copied out after the gate opens, so what counts is its content when getPartners is released,
    // not when it was asked.
    QList<CompanyPartnerModel> partners;
    bool createRefused = false;

    // Matches the whole name, so calls that carry an argument, such as getAvailableProfit:2, are
    // counted apart from getAvailableProfit:3.
    int pendingOf(const QString& name) const
    {
        return int(
            std::count_if(pending.begin(), pending.end(), [&](const Call& c) { return c.name == name; }));
    }
    // Answers the oldest call of that name (or fails it).
    bool release(const QString& name, bool fail = false)
    {
        const auto found
            = std::find_if(pending.begin(), pending.end(), [&](const Call& c) { return c.name == name; });
        // False tells the test that no such call was waiting. Wrapped in QVERIFY, it therefore
        // also proves that the call had been made by then.
        if (found == pending.end())
            return false;
        // Takes its own share of the gate, because the erase below destroys the entry that found
        // points to.
        const std::shared_ptr<Gate> gate = found->gate;
        // Has to come before the gate opens: the resumed coroutine can run on at once and push its
        // next call into pending, and a push into a deque invalidates iterators. The name argument
        // may also refer into the erased entry, as in the loop that releases pending.front().name,
        // so it must not be read after this.
        pending.erase(found);
        if (fail)
            gate->fail("refused");
        else
            gate->resolve(0);
        // By now the code behind the call has moved on as far as it can without further answers,
        // which lets tests look at the controller's state straight after a release.
        return true;
    }

    QCoro::Task<FinanceDashboardModel> getDashboard() override
    {
        // When the gate is failed, the error comes out of this co_await and the lines below do not
        // run. The other held methods behave the same way.
        co_await held(QStringLiteral("getDashboard"));
        FinanceDashboardModel d;
        // A value that differs from a default record, so a test can tell that this answer reached
        // the state.
        d.cashAvailable = 100;
        co_return d;
    }
    QCoro::Task<QList<CompanyPartnerModel>> getPartners() override
    {
        co_await held(QStringLiteral("getPartners"));
        co_return partners;
    }
    QCoro::Task<CompanyPartnerModel> createPartner(QString, std::optional<QString>, std::optional<QString>,
        double, std::optional<QString>, IdempotencyKey) override
    {
        co_await held(QStringLiteral("createPartner"));
        co_return CompanyPartnerModel {};
    }
    QCoro::Task<QList<PartnerCapitalContributionModel>> getContributions() override
    {
        co_await held(QStringLiteral("getContributions"));
        co_return {};
    }
    QCoro::Task<PartnerCapitalContributionModel> createContribution(qint64, double, PartnerContributionType,
        CashAccountType, std::optional<QString>, IdempotencyKey) override
    {
        co_await held(QStringLiteral("createContribution"));
        co_return PartnerCapitalContributionModel {};
    }
    QCoro::Task<QList<ProfitDistributionModel>> getDistributions() override
    {
        co_await held(QStringLiteral("getDistributions"));
        co_return {};
    }
    QCoro::Task<ProfitDistributionModel> createDistribution(
        double, std::optional<QString>, IdempotencyKey) override
    {
        co_await held(QStringLiteral("createDistribution"));
        co_return ProfitDistributionModel {};
    }
    QCoro::Task<PageResponse<PartnerFundMovementModel>> searchPartnerMovements(
        PartnerFundMovementType type) override
    {
        // The type is part of the recorded name, so the expected lists can check which kind of
        // movement was asked for, not merely that a search took place.
        co_await held(QStringLiteral("searchPartnerMovements:") + apiName(type));
        co_return PageResponse<PartnerFundMovementModel> {};
    }
    QCoro::Task<PartnerAvailableProfitModel> getAvailableProfit(qint64 partnerId) override
    {
        // The id in the name lets a test answer one partner's call while others wait. The same id
        // goes into the model below, so the test can check that the answer landed under the right
        // partner.
        co_await held(QStringLiteral("getAvailableProfit:%1").arg(partnerId));
        PartnerAvailableProfitModel m;
        m.partnerId = partnerId;
        co_return m;
    }
    QCoro::Task<PartnerCapitalContributionModel> reinvestDistributedProfit(
        qint64, double, std::optional<QString>, IdempotencyKey) override
    {
        co_await held(QStringLiteral("reinvestDistributedProfit"));
        co_return PartnerCapitalContributionModel {};
    }
    QCoro::Task<PartnerFundMovementModel> payDistributedProfit(
        qint64, double, CashAccountType, std::optional<QString>, IdempotencyKey) override
    {
        co_await held(QStringLiteral("payDistributedProfit"));
        co_return PartnerFundMovementModel {};
    }
    QCoro::Task<QList<CashMovementModel>> getCashMovements() override
    {
        co_await held(QStringLiteral("getCashMovements"));
        // One record rather than an empty list, so the size of the published slice shows that it
        // came from here.
        co_return QList<CashMovementModel> { CashMovementModel {} };
    }
    QCoro::Task<QList<CompanyExpenseModel>> getExpenses() override
    {
        co_await held(QStringLiteral("getExpenses"));
        co_return {};
    }
    QCoro::Task<CompanyExpenseModel> createExpense(
        CompanyExpenseType, double, CashAccountType, std::optional<QString>, IdempotencyKey) override
    {
        co_await held(QStringLiteral("createExpense"));
        co_return CompanyExpenseModel {};
    }
    QCoro::Task<QList<CashCountModel>> getCashCounts() override
    {
        co_await held(QStringLiteral("getCashCounts"));
        co_return {};
    }
    QCoro::Task<CashCountModel> createCashCount(
        CashAccountType, double, std::optional<QString>, bool, IdempotencyKey) override
    {
        co_await held(QStringLiteral("createCashCount"));
        co_return CashCountModel {};
    }
    // This read and the three after it finish at once with default records. They pass by held, so
    // they leave no trace in calls or pending and cannot be released.
    QCoro::Task<FinancialHealthModel> getFinancialHealth(qint64) override
    {
        co_return FinancialHealthModel {};
    }
    QCoro::Task<FinancialGapAnalysisReportModel> getFinancialGapAnalysis(qint64) override
    {
        co_return FinancialGapAnalysisReportModel {};
    }
    QCoro::Task<CashEvidenceClaimModel> getCashEvidenceClaim(qint64) override
    {
        co_return CashEvidenceClaimModel {};
    }
    QCoro::Task<PageResponse<CashEvidenceOperationModel>> getCashEvidenceChain(qint64, int, qint64) override
    {
        co_return PageResponse<CashEvidenceOperationModel> {};
    }

private:
    // Records the call, then suspends until the test releases it. QCoro tasks start running when
    // called, so the name is already in calls and pending when the caller gets its task back; the
    // checks on what was started depend on that. The name is a reference to a temporary of the
    // caller and is read only before the suspension.
    QCoro::Task<> held(const QString& name)
    {
        calls.append(name);
        auto gate = std::make_shared<Gate>();
        // Queued before the wait, or there would be nothing for release to find while the
        // coroutine is suspended. The local gate keeps the object alive after release has erased
        // the entry.
        pending.push_back({ name, gate });
        co_await gate->wait();
    }
};

// Only the id is filled, as the controller's requests for available profit are told apart by it.
CompanyPartnerModel partner(qint64 id)
{
    CompanyPartnerModel p;
    p.id = id;
    return p;
}

} // namespace

// Works at three levels: the readers on bare JSON, the datasource through the fixture's client and
// server, and the controller. Most controller tests use a HeldRepository instead of the server, so
// they fix the order of the answers themselves.
class TestFinanceData : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each test function and again before each data row. Answers set on the
    // server, records written to it and the container's state therefore do not carry over to the
    // next row.
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
    }
    // Also runs after a failed test. Without it the old fixture would live until the assignment in
    // init, which builds the new one first, so that two would exist at the same time.
    void cleanup() { m_f.reset(); }

    void readers_data();
    void readers();
    void aWrongTypeIsAReadingErrorNotAnApiError();

    void partnerProfitAndEvidenceChainPaths();
    void aPartnerWithoutPhoneSendsNullInOrder();
    void aTextBodyIsDecoded();
    void getAcceptsOnly200_data();
    void getAcceptsOnly200();
    void expenseAndCountReachTheBookAndTheDashboard();

    void loadAllStartsTheRequestsOfItsFlags_data();
    void loadAllStartsTheRequestsOfItsFlags();
    void overlappingRefreshesKeepEachOthersSlices();
    void onlyWithdrawalsPassThroughLoading();
    void availableProfitsAskedTogetherPublishedAtTheEnd();
    void aRefusedCreationRefreshesNothing();
    void aCreationThenItsRefreshesInOrder();
    void equalSimulationRequestsShareOneRequest();
    void aLogoutDropsTheSlices();

private:
    // The returned object is a temporary that lives to the end of the calling statement. Callers
    // therefore await the task in that same statement; a task kept for later would outlive the
    // datasource it was started on.
    FinanceRemoteDatasource datasource() { return FinanceRemoteDatasource(*m_f->client); }

    std::unique_ptr<AppFixture> m_f;
};

// Each row pairs a JSON text with a function that picks out one field as text, so one test body
// covers several models. A new case needs only a row, and a new field one more function.
void TestFinanceData::readers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<QString>("expected");

    // The total is derived only when the answer does not give it. Here 100 in cash plus 50 in
    // stock makes 150, and the stock sent as the text "50" counts like the number.
    const Reading gross = [](const QJsonObject& j) {
        return number(FinanceDashboardModel::fromJson(j).grossOperatingAssets);
    };
    QTest::newRow("gross missing: cash + stock")
        << QByteArray(R"({"cashAvailable":100,"stockValuation":"50"})") << gross << QStringLiteral("150");
    QTest::newRow("gross null: cash + stock")
        << QByteArray(R"({"cashAvailable":100,"stockValuation":50,"grossOperatingAssets":null})") << gross
        << QStringLiteral("150");
    // A zero that was sent is a value, not a gap: falling back on it would show 150 instead of 0.
    QTest::newRow("gross 0 kept") << QByteArray(
        R"({"cashAvailable":100,"stockValuation":50,"grossOperatingAssets":0})")
                                  << gross << QStringLiteral("0");

    // Text is accepted as an amount only with a point as decimal sign and no grouping. "1234,5"
    // and "1 234.5" give 0, neither an error nor the leading digits.
    const Reading amount = [](const QJsonObject& j) { return number(CashMovementModel::fromJson(j).amount); };
    QTest::newRow("amount text with a point")
        << QByteArray(R"({"amount":"1234.5"})") << amount << QStringLiteral("1234.5");
    QTest::newRow("amount text with a comma")
        << QByteArray(R"({"amount":"1234,5"})") << amount << QStringLiteral("0");
    QTest::newRow("amount text with a thousands blank")
        << QByteArray(R"({"amount":"1 234.5"})") << amount << QStringLiteral("0");

    // A status that is missing or not a known member falls back to GREEN. The fallback covers text
    // only: a number in its place refuses the whole record.
    const Reading status
        = [](const QJsonObject& j) { return apiName(FinancialHealthModel::fromJson(j).status); };
    QTest::newRow("status in lower case")
        << QByteArray(R"({"status":"green"})") << status << QStringLiteral("GREEN");
    QTest::newRow("status not a member")
        << QByteArray(R"({"status":"BLUE"})") << status << QStringLiteral("GREEN");
    QTest::newRow("status exact") << QByteArray(R"({"status":"RED"})") << status << QStringLiteral("RED");
    QTest::newRow("status missing") << QByteArray(R"({})") << status << QStringLiteral("GREEN");
    QTest::newRow("status as a number")
        << QByteArray(R"({"status":1})") << status << QStringLiteral("JsonTypeError");

    // Only the JSON value true counts. Here a wrong type gives false, whereas a status of a wrong
    // type is refused.
    const Reading active = [](const QJsonObject& j) {
        return CompanyPartnerModel::fromJson(j).active ? QStringLiteral("true") : QStringLiteral("false");
    };
    QTest::newRow("active 1") << QByteArray(R"({"active":1})") << active << QStringLiteral("false");
    QTest::newRow("active \"true\"") << QByteArray(R"({"active":"true"})") << active
                                     << QStringLiteral("false");
    QTest::newRow("active true") << QByteArray(R"({"active":true})") << active << QStringLiteral("true");

    // Two outcomes are kept apart: a missing key leaves the optional empty, shown as "none", while
    // an unknown text becomes the member NONE.
    const Reading reference = [](const QJsonObject& j) {
        const std::optional<ReferenceType> type = FinancialAnomalyModel::fromJson(j).referenceType;
        return type ? apiName(*type) : QStringLiteral("none");
    };
    QTest::newRow("referenceType missing") << QByteArray(R"({})") << reference << QStringLiteral("none");
    QTest::newRow("referenceType FOO")
        << QByteArray(R"({"referenceType":"FOO"})") << reference << QStringLiteral("NONE");
    // A missing amount stays empty instead of becoming 0, so an anomaly without a figure differs
    // from one of zero. The null severity in this row also shows that null there is not refused.
    const Reading anomalyAmount = [](const QJsonObject& j) {
        const std::optional<double> a = FinancialAnomalyModel::fromJson(j).amount;
        return a ? number(*a) : QStringLiteral("none");
    };
    QTest::newRow("anomaly without amount")
        << QByteArray(R"({"severity":null})") << anomalyAmount << QStringLiteral("none");
    const Reading severity
        = [](const QJsonObject& j) { return apiName(FinancialAnomalyModel::fromJson(j).severity); };
    QTest::newRow("severity missing") << QByteArray(R"({})") << severity << QStringLiteral("WARNING");

    // An optional text takes null as no value but does not turn a number into text: 12 is refused,
    // not read as "12".
    const Reading note
        = [](const QJsonObject& j) { return CashMovementModel::fromJson(j).note.value_or("none"); };
    QTest::newRow("note numeric") << QByteArray(R"({"note":12})") << note << QStringLiteral("JsonTypeError");
    QTest::newRow("note null") << QByteArray(R"({"note":null})") << note << QStringLiteral("none");
    const Reading type = [](const QJsonObject& j) {
        return apiName(PartnerCapitalContributionModel::fromJson(j).contributionType);
    };
    QTest::newRow("contributionType missing") << QByteArray(R"({})") << type << QStringLiteral("ADDITIONAL");

    // The date is kept as the clock time written in the text. The Z is dropped without conversion,
    // so 14:05 stays 14:05 whatever zone the machine is in, and a text of blanks gives an empty
    // result.
    const Reading wall = [](const QJsonObject& j) {
        return finance_json::plainDateTime(CashMovementModel::fromJson(j).movementDate);
    };
    QTest::newRow("wall clock, zone ignored") << QByteArray(R"({"movementDate":"2025-03-01T14:05:00Z"})")
                                              << wall << QStringLiteral("2025-03-01 14:05:00.000");
    QTest::newRow("wall clock, blank") << QByteArray(R"({"movementDate":"  "})") << wall << QString();
    // Unlike the movement date, this one is read as a moment in time. Converting to UTC before
    // printing keeps the expected text independent of the machine's zone. A date in another layout
    // gives no value rather than an error.
    const Reading iso = [](const QJsonObject& j) {
        const std::optional<QDateTime> d = ProfitDistributionModel::fromJson(j).distributionDate;
        return d ? d->toUTC().toString(Qt::ISODate) : QStringLiteral("none");
    };
    QTest::newRow("ISO date with a zone") << QByteArray(R"({"distributionDate":"2025-03-01T10:15:00Z"})")
                                          << iso << QStringLiteral("2025-03-01T10:15:00Z");
    QTest::newRow("ISO date unreadable")
        << QByteArray(R"({"distributionDate":"01/03/2025"})") << iso << QStringLiteral("none");
    // Null stands for an empty list, but an element that is not an object refuses the record
    // instead of being skipped.
    const Reading lines = [](const QJsonObject& j) {
        return QString::number(ProfitDistributionModel::fromJson(j).lines.size());
    };
    QTest::newRow("lines null") << QByteArray(R"({"lines":null})") << lines << QStringLiteral("0");
    QTest::newRow("lines of numbers")
        << QByteArray(R"({"lines":[1]})") << lines << QStringLiteral("JsonTypeError");
    // Content and total are read independently: without content the page holds 0 records, yet the
    // total sent as text still reads as 4, hence "0/4".
    const Reading page = [](const QJsonObject& j) {
        const auto p = PageResponse<CashMovementModel>::fromJson(j, &CashMovementModel::fromJson);
        return QStringLiteral("%1/%2").arg(p.content.size()).arg(p.totalElements);
    };
    QTest::newRow("page without content")
        << QByteArray(R"({"totalElements":"4"})") << page << QStringLiteral("0/4");

    // The simulation is read more strictly than the records above: a missing simulation object or
    // a text in place of a number is refused. Only the basis and the scope fall back here, to PMP
    // and GLOBAL. Both go into one arg call, so a percent sign in the first value could not be
    // taken for a place marker.
    const Reading simulation = [](const QJsonObject& j) {
        const ProfitabilitySimulation s = ProfitabilitySimulation::fromJson(j);
        return QStringLiteral("%1 %2 %3")
            .arg(s.simulation.uncoveredProductCount)
            .arg(s.requestedCostBasis, s.scope);
    };
    // The fraction is cut off, not rounded: 3.9 gives 3, where rounding would give 4.
    QTest::newRow("simulation count 3.9")
        << QByteArray(R"({"historical":{},"simulation":{"uncoveredProductCount":3.9}})") << simulation
        << QStringLiteral("3 PMP GLOBAL");
    // A movement's amount may come as text, but this margin may not.
    QTest::newRow("simulation margin as text")
        << QByteArray(R"({"historical":{},"simulation":{"simulatedMarginHt":"12.5"}})") << simulation
        << QStringLiteral("JsonTypeError");
    QTest::newRow("simulation missing")
        << QByteArray(R"({"historical":{}})") << simulation << QStringLiteral("JsonTypeError");
    QTest::newRow("simulation breakdown of texts")
        << QByteArray(R"({"historical":{},"simulation":{},"basisBreakdown":{"PMP":"1"}})") << simulation
        << QStringLiteral("JsonTypeError");
}

void TestFinanceData::readers()
{
    // Names and types have to match the columns declared in readers_data exactly, since QTest
    // checks them when the row runs.
    QFETCH(QByteArray, json);
    QFETCH(Reading, reading);
    QFETCH(QString, expected);
    QCOMPARE(read(reading, parsed(json)), expected);
}

void TestFinanceData::aWrongTypeIsAReadingErrorNotAnApiError()
{
    // The status is a plain 200, so the request itself succeeds and the failure can come only from
    // reading the numeric note.
    m_f->server.answerWith("GET", QStringLiteral("/api/cash-movements/company/1"),
        standin::Answer::json(200, QJsonArray { QJsonObject { { QStringLiteral("note"), 5 } } }));
    bool typeError = false;
    try {
        awaitTask(datasource().getCashMovements());
    } catch (const ApiError&) {
        // ApiError is caught first on purpose: were JsonTypeError ever made a kind of ApiError, it
        // would land here and fail the test.
        QFAIL("a reading error is not an ApiError");
    } catch (const JsonTypeError&) {
        typeError = true;
    }
    QVERIFY(typeError);
}

void TestFinanceData::partnerProfitAndEvidenceChainPaths()
{
    // No answer is set for this path, and the call is expected to end in an ApiError. It serves to
    // check the address: company 1 comes first, then partner 7.
    QVERIFY(apiErrorOf(datasource().getAvailableProfit(7)));
    QCOMPARE(m_f->server.lastRequest().path, QStringLiteral("/api/partner-profit-actions/available/1/7"));

    m_f->server.answerWith("GET", QStringLiteral("/api/finance/evidence/company/3/cash-available/chain"),
        standin::Answer::json(200,
            QJsonObject { { QStringLiteral("content"),
                              QJsonArray { QJsonObject { { QStringLiteral("movementId"), 9100 },
                                  { QStringLiteral("movementType"), QStringLiteral("SALE_IN") } } } },
                { QStringLiteral("number"), 2 }, { QStringLiteral("size"), 40 } }));
    // The arguments are the company, the page and the highest movement id of the snapshot. The
    // size of 40 checked below is not passed, so it comes from the datasource.
    const PageResponse<CashEvidenceOperationModel> chain
        = awaitTask(datasource().getCashEvidenceChain(3, 2, 9120));
    const standin::HttpRequest request = m_f->server.lastRequest();
    QCOMPARE(request.path, QStringLiteral("/api/finance/evidence/company/3/cash-available/chain"));
    QCOMPARE(request.queryValue(QStringLiteral("snapshotMaxMovementId")), QStringLiteral("9120"));
    QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("2"));
    QCOMPARE(request.queryValue(QStringLiteral("size")), QStringLiteral("40"));
    QCOMPARE(chain.content.size(), 1);
    QCOMPARE(chain.content.first().movementType, CashMovementType::SALE_IN);
    // Read from the answer's number field, which is set to the page that was asked for.
    QCOMPARE(chain.number, 2);
}

void TestFinanceData::aPartnerWithoutPhoneSendsNullInOrder()
{
    m_f->server.answerWith("POST", QStringLiteral("/api/company-partners"),
        standin::Answer::json(
            201, QJsonObject { { QStringLiteral("id"), 4 }, { QStringLiteral("fullName"), "Nour" } }));
    // Phone and notes are left out here. The company and the active flag are not arguments either,
    // yet the body below has to contain them.
    const CompanyPartnerModel created = awaitTask(datasource().createPartner(
        QStringLiteral("Nour"), std::nullopt, QStringLiteral("n@x.tn"), 25, std::nullopt, IdempotencyKey {}));
    QCOMPARE(created.id, 4);
    const QByteArray body = m_f->server.lastRequest().body;
    // Compared byte by byte because the order of the keys is part of what is checked; a
    // QJsonObject would sort them by name. The missing phone and notes have to appear as null, not
    // be dropped, and 25 is written without decimals.
    QCOMPARE(body,
        QByteArray(
            R"({"companyId":1,"fullName":"Nour","phone":null,"email":"n@x.tn","profitSharePercent":25,)"
            R"("notes":null,"active":true})"));
}

void TestFinanceData::aTextBodyIsDecoded()
{
    // The list is handed over as a string, not as a QJsonArray, and has to give the same records.
    const QString text = QStringLiteral(R"([{"id":3,"movementType":"EXPENSE_OUT","amount":12.5}])");
    m_f->server.answerWith(
        "GET", QStringLiteral("/api/cash-movements/company/1"), standin::Answer::json(200, text));
    const QList<CashMovementModel> movements = awaitTask(datasource().getCashMovements());
    QCOMPARE(movements.size(), 1);
    QCOMPARE(movements.first().movementType, CashMovementType::EXPENSE_OUT);
    QCOMPARE(movements.first().amount, 12.5);

    // A single object where a list is expected is refused, not wrapped as a list of one, although
    // the status is 200.
    m_f->server.answerWith("GET", QStringLiteral("/api/cash-counts/company/1"),
        standin::Answer::json(200, QJsonObject { { QStringLiteral("id"), 1 } }));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(datasource().getCashCounts()));
}

void TestFinanceData::getAcceptsOnly200_data()
{
    QTest::addColumn<int>("status");
    // Both codes mean success in HTTP, and still a read has to treat them as errors.
    QTest::newRow("201") << 201;
    QTest::newRow("204") << 204;
}

void TestFinanceData::getAcceptsOnly200()
{
    QFETCH(int, status);
    // A 204 has no body, hence the separate kind of answer.
    m_f->server.answerWith("GET", QStringLiteral("/api/finance/dashboard/company/1"),
        status == 204 ? standin::Answer::empty(204) : standin::Answer::json(status, QJsonObject {}));
    const std::optional<ApiError> error = apiErrorOf(datasource().getDashboard());
    QVERIFY(error);
    // The error has to carry the code received, so a caller can tell an unexpected success code
    // from a real refusal.
    QCOMPARE(error->status(), status);
}

void TestFinanceData::expenseAndCountReachTheBookAndTheDashboard()
{
    // Taken before anything is written, as the totals at the end are compared with it. The counts
    // of 30 and 3 and the difference of -35.5 are the server's starting data, so changing that
    // data means changing them here.
    const FinanceDashboardModel before = awaitTask(datasource().getDashboard());
    QCOMPARE(awaitTask(datasource().getCashMovements()).size(), 30);
    QCOMPARE(awaitTask(datasource().getPartners()).size(), 3);
    QCOMPARE(before.latestCashDifference, -35.5);

    const CompanyExpenseModel expense = awaitTask(datasource().createExpense(
        CompanyExpenseType::RENT, 250.5, CashAccountType::BANK, QStringLiteral("Loyer"), IdempotencyKey {}));
    QCOMPARE(m_f->server.lastRequest().status, 201);
    QCOMPARE(m_f->server.lastRequest().body,
        QByteArray(
            R"({"companyId":1,"expenseType":"RENT","amount":250.5,"accountType":"BANK","note":"Loyer"})"));
    QCOMPARE(expense.expenseType, CompanyExpenseType::RENT);
    QCOMPARE(expense.amount, 250.5);

    // The last flag asks for the book to be adjusted to the counted amount, which adds a movement
    // of its own.
    const CashCountModel count = awaitTask(
        datasource().createCashCount(CashAccountType::BANK, 250.75, std::nullopt, true, IdempotencyKey {}));
    QCOMPARE(m_f->server.lastRequest().body,
        QByteArray(
            R"({"companyId":1,"accountType":"BANK","countedAmount":250.75,"note":null,"applyAdjustment":true})"));
    QCOMPARE(count.countedAmount, 250.75);
    // Zero is ruled out because the comparison with the dashboard further down would otherwise
    // also hold for two fields that both read 0.
    QVERIFY(count.differenceAmount != 0);

    const QList<CashMovementModel> movements = awaitTask(datasource().getCashMovements());
    // 30 at the start, plus one for the expense and one for the adjustment. The list is newest
    // first, so the adjustment is at 0 and the expense at 1.
    QCOMPARE(movements.size(), 32);
    QCOMPARE(movements.at(1).movementType, CashMovementType::EXPENSE_OUT);
    // The direction depends on whether the book stood above or below the counted 250.75, so either
    // is accepted.
    QVERIFY(movements.at(0).movementType == CashMovementType::CASH_ADJUSTMENT_OUT
        || movements.at(0).movementType == CashMovementType::CASH_ADJUSTMENT_IN);
    const FinanceDashboardModel after = awaitTask(datasource().getDashboard());
    QCOMPARE(after.latestCashCountedAmount, 250.75);
    QCOMPARE(after.latestCashDifference, count.differenceAmount);
    // The rise equals the expense alone: the count's adjustment changes the book but does not
    // count as an expense.
    QCOMPARE(after.totalExpenses, before.totalExpenses + 250.5);
    QVERIFY(after.cashAvailable != before.cashAvailable);
}

// The lists give the order of asking as well as the names. One flag can start several requests:
// partners starts three and cash two, so all five flags together make eight.
void TestFinanceData::loadAllStartsTheRequestsOfItsFlags_data()
{
    QTest::addColumn<FinanceController::LoadFlags>("flags");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("none") << FinanceController::LoadFlags {} << QStringList {};
    QTest::newRow("finance") << FinanceController::LoadFlags { .canViewFinance = true }
                             << QStringList { QStringLiteral("getDashboard") };
    QTest::newRow("partners") << FinanceController::LoadFlags { .canViewPartners = true }
                              << QStringList { QStringLiteral("getPartners"),
                                     QStringLiteral("getContributions"),
                                     QStringLiteral("searchPartnerMovements:WITHDRAWAL") };
    QTest::newRow("distributions") << FinanceController::LoadFlags { .canViewDistributions = true }
                                   << QStringList { QStringLiteral("getDistributions") };
    QTest::newRow("cash") << FinanceController::LoadFlags { .canViewCash
        = true } << QStringList { QStringLiteral("getCashMovements"), QStringLiteral("getCashCounts") };
    QTest::newRow("expenses") << FinanceController::LoadFlags { .canViewExpenses = true }
                              << QStringList { QStringLiteral("getExpenses") };
    // The flags are set by position, all to true, so their order does not matter here; the order
    // of the list below does.
    QTest::newRow("all") << FinanceController::LoadFlags { true, true, true, true, true }
                         << QStringList { QStringLiteral("getDashboard"), QStringLiteral("getPartners"),
                                QStringLiteral("getContributions"),
                                QStringLiteral("searchPartnerMovements:WITHDRAWAL"),
                                QStringLiteral("getDistributions"), QStringLiteral("getCashMovements"),
                                QStringLiteral("getCashCounts"), QStringLiteral("getExpenses") };
}

void TestFinanceData::loadAllStartsTheRequestsOfItsFlags()
{
    QFETCH(FinanceController::LoadFlags, flags);
    QFETCH(QStringList, requests);
    // Shared, so the test can still release calls and read the record while the controller uses
    // the same repository.
    auto repository = std::make_shared<HeldRepository>();
    FinanceController controller(repository);
    QSignalSpy published(&controller, &StateNotifierBase::stateChanged);
    // The task is kept, not awaited: awaiting it here would block, since no answer comes until the
    // test releases one.
    QCoro::Task<> loading = controller.loadAll(flags);
    // All started before any answer.
    QCOMPARE(repository->calls, requests);
    // As many waiting as were made, so none was sent as a consequence of an earlier answer.
    QCOMPARE(int(repository->pending.size()), int(requests.size()));
    // With nothing to ask, loadAll still publishes its state exactly once.
    if (requests.isEmpty())
        QCOMPARE(published.count(), 1);
    // Answers the oldest call until none is left, including any that an answer might set off;
    // otherwise the await below would not end.
    while (!repository->pending.empty())
        repository->release(repository->pending.front().name);
    awaitTask(std::move(loading));
    const FinanceState s = controller.state();
    QCOMPARE(s.dashboard.hasValue(), flags.canViewFinance);
    QCOMPARE(s.cashCounts.hasValue(), flags.canViewCash);
    // A slice that was not asked for keeps its initial loading state, so loading alone does not
    // mean that a request is under way.
    QCOMPARE(s.expenses.isLoading(), !flags.canViewExpenses);
    QCOMPARE(s.companyId(), 1);
}

void TestFinanceData::overlappingRefreshesKeepEachOthersSlices()
{
    auto repository = std::make_shared<HeldRepository>();
    FinanceController controller(repository);
    QCoro::Task<> dashboard = controller.refreshDashboard();
    // Asked second but answered first. If a refresh copied the whole state before waiting and
    // wrote it back afterwards, the dashboard's later answer would wipe out the movements, which
    // the size check further down would show.
    QCoro::Task<> cash = controller.refreshCash();
    repository->release(QStringLiteral("getCashMovements"));
    QVERIFY(controller.state().cashMovements.hasValue());
    QVERIFY(controller.state().dashboard.isLoading());
    repository->release(QStringLiteral("getDashboard"));
    awaitTask(std::move(dashboard));
    awaitTask(std::move(cash));
    QCOMPARE(controller.state().dashboard.value()->cashAvailable, 100.0);
    QCOMPARE(controller.state().cashMovements.value()->size(), 1);

    // A failure after a success drops the value shown.
    QCoro::Task<> again = controller.refreshDashboard();
    QVERIFY(controller.state().dashboard.hasValue()); // kept while the request runs
    repository->release(QStringLiteral("getDashboard"), true);
    // The task ends normally although the request failed: the error is put in the slice instead of
    // being thrown to whoever awaits it.
    awaitTask(std::move(again));
    QVERIFY(controller.state().dashboard.hasError());
    QVERIFY(!controller.state().dashboard.hasValue());
    QVERIFY(controller.state().cashMovements.hasValue());
}

void TestFinanceData::onlyWithdrawalsPassThroughLoading()
{
    auto repository = std::make_shared<HeldRepository>();
    FinanceController controller(repository);
    // The first round starts from slices that are loading anyway. The second starts with both
    // values present and shows the difference: withdrawals go back to loading and lose their
    // value, while the cash movements stay visible until replaced.
    for (int round = 0; round < 2; ++round) {
        QCoro::Task<> withdrawals = controller.refreshWithdrawals();
        QCoro::Task<> cash = controller.refreshCash();
        QVERIFY(controller.state().withdrawalsPage.isLoading());
        QVERIFY(!controller.state().withdrawalsPage.hasValue());
        QCOMPARE(controller.state().cashMovements.hasValue(), round == 1);
        repository->release(QStringLiteral("searchPartnerMovements:WITHDRAWAL"));
        repository->release(QStringLiteral("getCashMovements"));
        awaitTask(std::move(withdrawals));
        awaitTask(std::move(cash));
        QVERIFY(controller.state().withdrawalsPage.hasValue());
    }
}

void TestFinanceData::availableProfitsAskedTogetherPublishedAtTheEnd()
{
    auto repository = std::make_shared<HeldRepository>();
    // Set before getPartners is released; the three ids decide which profit requests follow.
    repository->partners = { partner(1), partner(2), partner(3) };
    FinanceController controller(repository);
    // While the partners are not known, nothing is asked.
    awaitTask(controller.refreshPartnerAvailableProfits());
    QVERIFY(repository->calls.isEmpty());

    // The one task covers both steps, the list and then the profits of its partners, so it ends
    // only after all three figures have been answered.
    QCoro::Task<> partners = controller.refreshPartners();
    repository->release(QStringLiteral("getPartners"));
    // Fetches the slice again at each call, as a copy taken once would not show what the
    // controller publishes later.
    const auto entries = [&] { return controller.state().partnerAvailableProfits; };
    QCOMPARE(entries().keys(), (QList<qint64> { 1, 2, 3 }));
    // Every partner's figure is asked at once.
    QCOMPARE(repository->pending.size(), std::size_t(3));
    for (const qint64 id : { 1, 2, 3 })
        QCOMPARE(repository->pendingOf(QStringLiteral("getAvailableProfit:%1").arg(id)), 1);
    // Answers in another order than asked: every entry stays loading until the last one, and
    // each lands under its own partner.
    for (const qint64 id : { 3, 2, 1 }) {
        QVERIFY(
            std::all_of(entries().cbegin(), entries().cend(), [](const auto& v) { return v.isLoading(); }));
        // Partner 2 is made to fail in the middle. Before partner 1 is answered, 3 and 2 already
        // have their outcomes and still show loading, and the failure must not end the wait for
        // the last one.
        QVERIFY(repository->release(QStringLiteral("getAvailableProfit:%1").arg(id), id == 2));
    }
    awaitTask(std::move(partners));
    QCOMPARE(entries().value(1).value()->partnerId, 1);
    // The failure stays with its own partner; the two others keep their figures.
    QVERIFY(entries().value(2).hasError());
    QCOMPARE(entries().value(3).value()->partnerId, 3);

    // A single partner's refresh leaves the others.
    QCoro::Task<> one = controller.refreshOnePartnerAvailableProfit(2);
    // Here the single entry does pass through loading, from its error, and is published without
    // waiting for any other partner.
    QVERIFY(entries().value(2).isLoading());
    repository->release(QStringLiteral("getAvailableProfit:2"));
    awaitTask(std::move(one));
    QVERIFY(entries().value(2).hasValue());
    QVERIFY(entries().value(1).hasValue());
}

void TestFinanceData::aRefusedCreationRefreshesNothing()
{
    auto repository = std::make_shared<HeldRepository>();
    FinanceController controller(repository);
    QCoro::Task<WriteResult<CompanyExpenseModel>> creating
        = controller.createExpense(CompanyExpenseType::RENT, 10, CashAccountType::CASHBOX, std::nullopt);
    repository->release(QStringLiteral("createExpense"), true);
    // A refusal comes back as a status in the result, not as an exception, so the caller has to
    // look at it.
    QCOMPARE(awaitTask(std::move(creating)).status, WriteStatus::refused);
    // The list holds the creation alone, which shows that no refresh was started after the
    // refusal.
    QCOMPARE(repository->calls, QStringList { QStringLiteral("createExpense") });
    QVERIFY(controller.state().expenses.isLoading());
    QVERIFY(controller.state().cashMovements.isLoading());
}

void TestFinanceData::aCreationThenItsRefreshesInOrder()
{
    auto repository = std::make_shared<HeldRepository>();
    FinanceController controller(repository);
    QCoro::Task<WriteResult<CashCountModel>> counting
        = controller.createCashCount(CashAccountType::BANK, 250.75, std::nullopt, true);
    QStringList order;
    for (const char* name : { "createCashCount", "getCashCounts", "getCashMovements", "getDashboard" }) {
        // Exactly one call waits at each step: the controller asks for the next slice only after
        // the previous answer. Requests sent side by side would already fail here.
        QCOMPARE(repository->pending.size(), std::size_t(1));
        order << repository->pending.front().name;
        QVERIFY(repository->release(QString::fromLatin1(name)));
    }
    awaitTask(std::move(counting));
    // Everything asked was answered in that order, with no further call before, between or after.
    QCOMPARE(order, repository->calls);
    QVERIFY(controller.state().dashboard.hasValue());

    // A distribution while the partners are in error leaves the available profits as they were.
    QCoro::Task<> partners = controller.refreshPartners();
    // Leaves the partners slice in error, so there is no list of ids to ask profits for.
    repository->release(QStringLiteral("getPartners"), true);
    awaitTask(std::move(partners));
    QCoro::Task<WriteResult<ProfitDistributionModel>> distributing
        = controller.createDistribution(100, std::nullopt);
    // Each release succeeds only if its call is already waiting, so the loop checks the order as
    // well as the names.
    for (const char* name : { "createDistribution", "getDistributions", "getDashboard" })
        QVERIFY(repository->release(QString::fromLatin1(name)));
    awaitTask(std::move(distributing));
    // With no partner list, the distribution must not have asked for any available profit.
    QVERIFY(repository->pending.empty());
    QVERIFY(controller.state().partnerAvailableProfits.isEmpty());
}

void TestFinanceData::equalSimulationRequestsShareOneRequest()
{
    m_f->server.answerWith("GET", QStringLiteral("/api/finance/profitability-simulation"),
        standin::Answer::json(200,
            QJsonObject {
                { QStringLiteral("historical"), QJsonObject { { QStringLiteral("netRevenueHt"), 1000 } } },
                { QStringLiteral("simulation"),
                    QJsonObject { { QStringLiteral("uncoveredProductCount"), 2 } } } }));
    // Builds a new object at each call, so the sharing below has to rest on equal content and not
    // on the same instance.
    const auto request = [] {
        return ProfitabilitySimulationRequest { QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
            QDateTime(QDate(2025, 4, 1), QTime(0, 0)), ProfitabilityCostBasis::LAST_PURCHASE, 4 };
    };
    QCOMPARE(request(), request());
    // Equal requests have to hash alike, or a lookup by hash could miss the existing entry and
    // send a second request.
    QCOMPARE(qHash(request()), qHash(request()));
    ProviderContainer& c = *m_f->container;
    // Both subscriptions are kept in named variables so that they last through the checks below.
    ProviderSubscription first = c.listen(profitabilitySimulationProvider(request()), [](const auto&) {});
    ProviderSubscription second = c.listen(profitabilitySimulationProvider(request()), [](const auto&) {});
    // Runs the event loop until the answer has arrived or the time limit is reached. The read
    // passes yet another equal request, which must not add to the count either.
    QTRY_VERIFY(c.read(profitabilitySimulationProvider(request())).hasValue());
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/finance/profitability-simulation"));
    QCOMPARE(sent.size(), 1);
    // The bounds are sent as local time with milliseconds and without a zone mark.
    QCOMPARE(sent.first().queryValue(QStringLiteral("from")), QStringLiteral("2025-03-01T00:00:00.000"));
    QCOMPARE(sent.first().queryValue(QStringLiteral("costBasis")), QStringLiteral("LAST_PURCHASE"));
    QCOMPARE(sent.first().queryValue(QStringLiteral("warehouseId")), QStringLiteral("4"));
    QCOMPARE(c.read(profitabilitySimulationProvider(request())).value()->historical.netRevenueHt, 1000.0);

    ProfitabilitySimulationRequest other = request();
    // No warehouse and warehouse 4 are different requests; were they equal, one would be shown the
    // other's figures.
    other.warehouseId.reset();
    QVERIFY(!(other == request()));
}

void TestFinanceData::aLogoutDropsTheSlices()
{
    ProviderContainer& c = *m_f->container;
    FinanceController* controller = c.notifier(financeControllerProvider);
    // Goes through the container's own controller to the server, with no answers held back.
    // Designated fields have to follow the order in which LoadFlags declares them.
    awaitTask(controller->loadAll({ .canViewCash = true, .canViewFinance = true }));
    QVERIFY(controller->state().dashboard.hasValue());
    QVERIFY(controller->state().cashMovements.hasValue());
    // A QPointer becomes null when its object is destroyed. A plain pointer would keep the old
    // address, which a new controller could be given again, and the comparison below would then
    // fail for no reason.
    QPointer<StateNotifierBase> ended = controller;

    c.endUserScope();
    // Asking again after the end of the scope has to build a new controller. Nothing has been
    // loaded on it, so its slices are in the initial loading state with no value left from the
    // previous user.
    FinanceController* next = c.notifier(financeControllerProvider);
    QVERIFY(next != ended.data());
    QVERIFY(next->state().dashboard.isLoading());
    QVERIFY(!next->state().dashboard.hasValue());
    QVERIFY(!next->state().cashMovements.hasValue());
}

// Runs with a QCoreApplication, which gives the requests an event loop without needing a display.
// The moc include below is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFinanceData)
#include "test_finance_data.moc"
