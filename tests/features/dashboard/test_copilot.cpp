// The diagnostic reports: their readers (strict texts and lists, lenient integers, the time of
// the report), the requests against the stand-in, and both pages as the user reads them.
#include "app/feature_list.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/json_read.h"
#include "features/app_context/public/providers.h"
#include "features/dashboard/copilot/copilot_providers.h"
#include "features/dashboard/copilot/domain/copilot_models.h"
#include "features/dashboard/copilot/domain/copilot_repository.h"
#include "features/dashboard/copilot/presentation/copilot_page.h"
#include "features/dashboard/copilot/presentation/root_copilot_page.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/settled.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QDir>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <time.h>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Root requests go to /api/root/copilot/..., which does not begin with this text, so counting
// requests by this prefix leaves them out.
const QString kCopilot = QStringLiteral("/api/copilot");

// Searches the whole tree under root by object name, then keeps the widgets that would show if
// root itself were shown. A hidden label or card is therefore counted as absent, and the window
// need not be on screen yet.
template <class W> QList<W*> shown(QWidget* root, const QString& name)
{
    QList<W*> out;
    for (W* w : root->findChildren<W*>(name))
        if (w->isVisibleTo(root))
            out.append(w);
    return out;
}

// Builds a complete RED point and lets the caller's fields win: insert() replaces the value of a
// key that is already there. Passing QJsonValue() for a key sends an explicit null, it does not
// remove the member.
QJsonObject diagnostic(const QJsonObject& fields)
{
    QJsonObject d { { QStringLiteral("severity"), QStringLiteral("RED") },
        { QStringLiteral("problem"), QStringLiteral("Problème") },
        { QStringLiteral("impact"), QStringLiteral("Impact réel") },
        { QStringLiteral("recommendedAction"), QStringLiteral("Faire ceci") } };
    for (auto it = fields.begin(); it != fields.end(); ++it)
        d.insert(it.key(), it.value());
    return d;
}

} // namespace

class TestCopilot : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so zone, theme and locale hold for the whole run; a test
    // that changes one of them has to put it back.
    void initTestCase()
    {
        // A zone an hour from UTC, so a time shown in UTC reads wrong.
        qputenv("TZ", "Africa/Tunis");
        // The C library keeps the zone it has read; tzset() makes it read TZ again after the
        // change above.
        tzset();
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->signInAs(QStringLiteral("root"), { QStringLiteral("ROLE_ROOT") });
        m_navigator = std::make_unique<Navigator>();
        m_navigator->resize(1366, 768);
        // The navigation gets a plain pointer while m_navigator keeps the ownership, so cleanup()
        // has to take the pointer back before the navigator is destroyed.
        m_f->navigation.setNavigator(m_navigator.get());
        m_pushed.clear();
    }
    // Takes things down in a fixed order: pages first, then the requests still under way, then the
    // navigator, and the fixture with its container and server last. Pages hold a reference to the
    // container, so they must be gone before it.
    void cleanup()
    {
        m_routes.reset();
        m_navigator->replaceAll(std::make_unique<QWidget>());
        // A status of 0 marks a request not answered yet. The result is only stored here, because
        // a failing QVERIFY returns at once and would skip the rest of the teardown.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Handles what is still queued while the navigator and the fixture exist.
        QCoreApplication::processEvents();
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_f.reset();
        // Checked last, when everything is already released, so a request that never settled fails
        // the test without leaving objects behind for the next one.
        QVERIFY(settled);
    }

    // Qt Test pairs a slot with its _data slot by name and runs it once for each row, in the order
    // the slots are declared here.
    void tenantReports_data();
    void tenantReports();
    void rootReports_data();
    void rootReports();
    void reportTimes_data();
    void reportTimes();
    void theRequestsReadTheStandIn();

    void theCompanyPageShowsFiveCards();
    void companyCards_data();
    void companyCards();
    void verifyingAStockOpensTheArticle();
    void companyFailures_data();
    void companyFailures();

    void rootTenant_data();
    void rootTenant();
    void rootCards();
    void rootRefusedSaysSoInWords();
    void savesScreenshots();

private:
    // Puts the page in the navigator as its only page and shows the window. The navigator owns the
    // page from then on; the returned pointer is for looking only and must not be used after the
    // next replaceAll().
    template <class Page> Page* open(std::unique_ptr<Page> made)
    {
        Page* page = made.get();
        m_navigator->replaceAll(std::move(made));
        m_navigator->show();
        return page;
    }
    // Counts by the start of the path, over all requests since init(), answered or not. Tests that
    // expect an exact number must first wait until the page has stopped loading.
    int requestsTo(const QString& prefix) const
    {
        return int(std::ranges::count_if(
            m_f->server.requests(), [&](const auto& r) { return r.path.startsWith(prefix); }));
    }
    // Sets a 200 answer for GET on this path. It has to be in place before the page is opened or
    // reloaded, since that is when the request goes out; a later call for the same path takes the
    // place of the earlier one.
    void answer(const QString& path, const QJsonValue& body)
    {
        m_f->server.answerWith("GET", path, standin::Answer::json(200, body));
    }

    struct Pushed {
        QString route;
        QVariantMap arguments;
    };
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<FeatureContext> m_routes;
    QList<Pushed> m_pushed;
};

// Rows for the company report. In a failing row the columns after "fails" are only fillers,
// because the test returns before it compares them; severity, target and entity describe the first
// point of the list.
void TestCopilot::tenantReports_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("target");
    QTest::addColumn<qint64>("entity"); // -1: none

    QTest::newRow("empty object: defaults")
        << QByteArray("{}") << false << 0 << QString() << QString() << qint64(-1);
    // An empty point is accepted and reads as GREEN with target NONE, and the unreadable time
    // beside it does not make the report fail.
    QTest::newRow("a point with defaults")
        << QByteArray(R"({"diagnostics":[{}],"generatedAt":"x"})") << false << 1 << QStringLiteral("GREEN")
        << QStringLiteral("NONE") << qint64(-1);
    // An explicit null reads the same as a missing member, here for a text as well as for a
    // number.
    QTest::newRow("null members take defaults")
        << QByteArray(R"({"diagnostics":[{"severity":null,"actionTarget":null,"relatedEntityId":null}]})")
        << false << 1 << QStringLiteral("GREEN") << QStringLiteral("NONE") << qint64(-1);
    // Ids are read leniently: the text " 42 " loses its blanks and becomes 42.
    QTest::newRow("an id as text") << QByteArray(
        R"({"diagnostics":[{"relatedEntityId":" 42 ","actionTarget":"PRODUCT_DETAIL"}]})")
                                   << false << 1 << QStringLiteral("GREEN")
                                   << QStringLiteral("PRODUCT_DETAIL") << qint64(42);
    // The fraction is cut and not rounded, so 23.9 gives 23 and not 24.
    QTest::newRow("a fractional id is cut")
        << QByteArray(R"({"diagnostics":[{"relatedEntityId":23.9}]})") << false << 1
        << QStringLiteral("GREEN") << QStringLiteral("NONE") << qint64(23);
    // An unreadable id leaves the optional empty and the point is kept; compare the affected ids
    // of the root report, where such an entry becomes 0.
    QTest::newRow("an id that is no number gives none")
        << QByteArray(R"({"diagnostics":[{"relatedEntityId":"abc"}]})") << false << 1
        << QStringLiteral("GREEN") << QStringLiteral("NONE") << qint64(-1);
    QTest::newRow("a boolean id gives none")
        << QByteArray(R"({"diagnostics":[{"relatedEntityId":true}]})") << false << 1
        << QStringLiteral("GREEN") << QStringLiteral("NONE") << qint64(-1);
    // Texts are strict where ids are lenient: a number is not turned into "12" but throws, and the
    // whole report is lost with it.
    QTest::newRow("a numeric problem fails") << QByteArray(R"({"diagnostics":[{"problem":12}]})") << true << 0
                                             << QString() << QString() << qint64(-1);
    QTest::newRow("a numeric label fails") << QByteArray(R"({"diagnostics":[{"relatedEntityLabel":5}]})")
                                           << true << 0 << QString() << QString() << qint64(-1);
    // A missing list reads as empty, as in the first row, but a member of another type in its
    // place throws.
    QTest::newRow("diagnostics not a list fails")
        << QByteArray(R"({"diagnostics":{}})") << true << 0 << QString() << QString() << qint64(-1);
    QTest::newRow("an element not an object fails")
        << QByteArray(R"({"diagnostics":["RED"]})") << true << 0 << QString() << QString() << qint64(-1);
}

void TestCopilot::tenantReports()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(int, count);
    QFETCH(QString, severity);
    QFETCH(QString, target);
    QFETCH(qint64, entity);
    // The text of a row must be valid JSON with an object at the top. Otherwise Qt returns an
    // empty object here and the row would test the defaults without saying so.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, CopilotTenantReportModel::fromJson(object));
        return;
    }
    const CopilotTenantReportModel report = CopilotTenantReportModel::fromJson(object);
    QCOMPARE(report.diagnostics.size(), count);
    // first() below may not be called on an empty list.
    if (count == 0)
        return;
    const CopilotTenantDiagnosticModel& d = report.diagnostics.first();
    QCOMPARE(d.severity, severity);
    QCOMPARE(d.actionTarget, target);
    // -1 stands for "no id" in the rows, so a row cannot tell a real id of -1 from a missing one.
    QCOMPARE(d.relatedEntityId.value_or(-1), entity);
    // None of the rows that pass sends a problem, so it must read as an empty text. A new row with
    // a problem would need a column of its own.
    QCOMPARE(d.problem, QString());
}

// Rows for the root report. "counts" holds red, orange and green in that order; "affected" holds
// the affected ids of the first point and is compared only when there is one.
void TestCopilot::rootReports_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QList<qint64>>("counts");
    QTest::addColumn<QList<qint64>>("affected");

    QTest::newRow("defaults") << QByteArray(R"({"diagnostics":[{}]})") << false << QList<qint64> { 0, 0, 0 }
                              << QList<qint64> {};
    // Counts are read like ids, cut or parsed: "3" gives 3 and 2.8 gives 2. They are not optional,
    // so the unreadable "x" gives 0. The empty list beside them shows that they are not worked out
    // from the points.
    QTest::newRow("counts as sent, leniently")
        << QByteArray(R"({"redCount":"3","orangeCount":2.8,"greenCount":"x","diagnostics":[]})") << false
        << QList<qint64> { 3, 2, 0 } << QList<qint64> {};
    // Each entry keeps its place: "a" gives 0, 3.9 gives 3, "5" gives 5 and null gives 0, so four
    // entries stay four.
    QTest::newRow("an unreadable affected id counts as 0")
        << QByteArray(R"({"diagnostics":[{"affectedEntityIds":["a", 3.9, "5", null]}]})") << false
        << QList<qint64> { 0, 0, 0 } << QList<qint64> { 0, 3, 5, 0 };
    // A text is not split at its commas; anything but a list throws.
    QTest::newRow("affected ids not a list fail")
        << QByteArray(R"({"diagnostics":[{"affectedEntityIds":"1,2"}]})") << true << QList<qint64> {}
        << QList<qint64> {};
    QTest::newRow("a numeric domain fails")
        << QByteArray(R"({"diagnostics":[{"domain":3}]})") << true << QList<qint64> {} << QList<qint64> {};
    QTest::newRow("an object action target fails") << QByteArray(R"({"diagnostics":[{"actionTarget":{}}]})")
                                                   << true << QList<qint64> {} << QList<qint64> {};
    // The counterpart of the two rows above: the same two members pass once they are a text or
    // null, so it is only their type that can fail the report.
    QTest::newRow("text domain and target are dropped")
        << QByteArray(R"({"tenantId":"demo","diagnostics":[{"domain":"STOCK","actionTarget":null}]})")
        << false << QList<qint64> { 0, 0, 0 } << QList<qint64> {};
    QTest::newRow("a numeric rule code fails")
        << QByteArray(R"({"diagnostics":[{"ruleCode":7}]})") << true << QList<qint64> {} << QList<qint64> {};
}

void TestCopilot::rootReports()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, fails);
    QFETCH(QList<qint64>, counts);
    QFETCH(QList<qint64>, affected);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, CopilotReportModel::fromJson(object));
        return;
    }
    const CopilotReportModel report = CopilotReportModel::fromJson(object);
    // The extra parentheses keep the macro from taking the commas inside the braces as its own
    // argument separators.
    QCOMPARE((QList<qint64> { report.redCount, report.orangeCount, report.greenCount }), counts);
    if (!report.diagnostics.isEmpty()) {
        // No row sends an evidence level, a confidence, an owner or a visibility, so the fixed
        // texts below are the defaults for missing members.
        const CopilotDiagnosticModel& d = report.diagnostics.first();
        QCOMPARE(d.affectedEntityIds, affected);
        QCOMPARE(d.rootCause, json.contains("rootCause") ? d.rootCause : QStringLiteral("NONE"));
        QCOMPARE(d.evidenceLevel, QStringLiteral("UNKNOWN"));
        QCOMPARE(d.confidence, QStringLiteral("LOW"));
        QCOMPARE(d.actionOwner, QStringLiteral("NONE"));
        QCOMPARE(d.visibility, QStringLiteral("ROOT_ONLY"));
    }
}

// Each row gives a raw time and the text expected on the page. Zoned times are moved to the zone
// set in initTestCase(), so these texts depend on it.
void TestCopilot::reportTimes_data()
{
    QTest::addColumn<QJsonValue>("generatedAt");
    QTest::addColumn<QString>("shown"); // empty: none
    // Tunis is UTC+1 all year.
    QTest::newRow("UTC, shown as the local time")
        << QJsonValue(QStringLiteral("2026-03-01T10:00:00Z")) << QStringLiteral("01/03/2026 11:00");
    // 10:00 at +03:00 is 07:00 UTC, which is 08:00 in Tunis.
    QTest::newRow("an offset") << QJsonValue(QStringLiteral("2026-03-01T10:00:00+03:00"))
                               << QStringLiteral("01/03/2026 08:00");
    // 23:30 UTC is 00:30 in Tunis, so the date moves to the next day too; the fraction of a second
    // is not shown.
    QTest::newRow("fractions and a zone")
        << QJsonValue(QStringLiteral("2026-03-01T23:30:00.123Z")) << QStringLiteral("02/03/2026 00:30");
    // Without a zone no hour is added: 10:00 stays 10:00.
    QTest::newRow("no zone: already local")
        << QJsonValue(QStringLiteral("2026-03-01T10:00:00")) << QStringLiteral("01/03/2026 10:00");
    // A bad time is no error. It leaves the time empty, and so do a number and null, although a
    // number in a text member makes the report fail.
    QTest::newRow("unreadable") << QJsonValue(QStringLiteral("hier")) << QString();
    QTest::newRow("a number") << QJsonValue(12) << QString();
    QTest::newRow("null") << QJsonValue() << QString();
}

void TestCopilot::reportTimes()
{
    QFETCH(QJsonValue, generatedAt);
    // Inside this function the fetched text hides the shown() helper of the same name.
    QFETCH(QString, shown);
    const CopilotReportModel report
        = CopilotReportModel::fromJson({ { QStringLiteral("generatedAt"), generatedAt } });
    // Compared in both directions: a readable time must give a value, and an unreadable one must
    // not give a made-up time.
    QCOMPARE(report.generatedAt.has_value(), !shown.isEmpty());
    if (report.generatedAt)
        QCOMPARE(RootCopilotPage::shownTime(*report.generatedAt), shown);
}

// Calls the repository without a page, so what it checks is the path, the decoding and the errors
// of the requests alone.
void TestCopilot::theRequestsReadTheStandIn()
{
    const std::shared_ptr<CopilotRepository> repository = m_f->container->read(copilotRepositoryProvider);
    const CopilotTenantReportModel company = awaitTask(repository->getCopilot());
    QCOMPARE(company.diagnostics.size(), 7);
    QCOMPARE(std::ranges::count_if(company.diagnostics,
                 [](const auto& d) { return d.actionTarget == QLatin1StringView("PRODUCT_DETAIL"); }),
        1);
    const CopilotReportModel root = awaitTask(repository->getRootCopilot(QStringLiteral("demo")));
    QCOMPARE(root.diagnostics.size(), 3);
    QCOMPARE(root.greenCount, 4); // the server's count, not the list's
    QVERIFY(root.generatedAt);
    // A body sent as JSON text is read the same.
    m_f->server.answerWith("GET", kCopilot,
        standin::Answer::json(200, QJsonValue(QStringLiteral(R"({"diagnostics":[{"problem":"P"}]})"))));
    QCOMPARE(awaitTask(repository->getCopilot()).diagnostics.first().problem, QStringLiteral("P"));
    // A list at the top of the body is well-formed JSON but no report, so the reader must throw
    // instead of giving an empty report.
    answer(kCopilot, QJsonArray { 1, 2 });
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(repository->getCopilot()));
    // The tenant is one path segment, whatever it holds; a company the server does not hold is refused.
    QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(repository->getRootCopilot(QStringLiteral("a/b"))));
    // rawPath is the path before decoding. The slash of the tenant has to arrive as %2F; sent as
    // it is, "a/b" would become two segments and name another route.
    QCOMPARE(m_f->server.requests().last().rawPath.endsWith(QStringLiteral("/api/root/copilot/a%2Fb")), true);
}

void TestCopilot::theCompanyPageShowsFiveCards()
{
    auto* page = open(std::make_unique<CopilotPage>(*m_f->container));
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(shown<QFrame>(page, QStringLiteral("copilotCard")).size(), 5);
    QStringList problems;
    for (QLabel* l : shown<QLabel>(page, QStringLiteral("copilotProblem")))
        problems << l->text();
    QCOMPARE(problems.first(), QStringLiteral("Stock négatif sur un article vendu"));
    QCOMPARE(
        problems.last(), QStringLiteral("Comptage de caisse récent")); // the fifth, in the server's order
    QCOMPARE(shown<QPushButton>(page, QStringLiteral("copilotVerifyStock")).size(), 1);

    answer(kCopilot, QJsonObject { { QStringLiteral("diagnostics"), QJsonArray {} } });
    page->reload();
    // Checked without waiting: reload() must set the loading state before it returns, otherwise
    // the wait on the next line could pass on the state of the first load.
    QVERIFY(page->isLoading());
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(
        labelText(page, "copilotEmpty"), QStringLiteral("Aucun point d'attention détecté pour le moment."));
    // The label can exist while hidden, so finding it with its text does not yet prove that the
    // user sees it.
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("copilotEmpty"))->isVisibleTo(page));
    // Polled, because the old cards may leave only after loading has ended.
    QTRY_COMPARE(shown<QFrame>(page, QStringLiteral("copilotCard")).size(), 0);
}

// Each row sends one point and says which parts of its card must be there: the impact, the verify
// button, the action box and the entity, together with the colour of the severity.
void TestCopilot::companyCards_data()
{
    QTest::addColumn<QJsonObject>("point");
    QTest::addColumn<bool>("impact");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<bool>("actionBox");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("entity");

    // The colours come from the function the pages' severities are measured against, so a change
    // of palette does not touch the rows.
    const QString red = copilot_ui::severityColor(QStringLiteral("RED")).name();
    const QString orange = copilot_ui::severityColor(QStringLiteral("ORANGE")).name();
    const QString green = copilot_ui::severityColor(QStringLiteral("GREEN")).name();
    QTest::newRow("a plain red point") << diagnostic({}) << true << false << true << red << false;
    // The exact text "Aucun." counts as no impact. The row below without the full stop shows that
    // the match is exact and not by prefix.
    QTest::newRow("impact \"Aucun.\" hidden")
        << diagnostic({ { QStringLiteral("impact"), QStringLiteral("Aucun.") } }) << false << false << true
        << red << false;
    QTest::newRow("empty impact hidden")
        << diagnostic({ { QStringLiteral("impact"), QString() } }) << false << false << true << red << false;
    QTest::newRow("\"Aucun\" without its point is shown")
        << diagnostic({ { QStringLiteral("impact"), QStringLiteral("Aucun") } }) << true << false << true
        << red << false;
    // With a product target and an id the verify button takes the place of the action box,
    // although the point still carries its recommended action.
    QTest::newRow("a product to check")
        << diagnostic({ { QStringLiteral("actionTarget"), QStringLiteral("PRODUCT_DETAIL") },
               { QStringLiteral("relatedEntityId"), 23 },
               { QStringLiteral("relatedEntityLabel"), QStringLiteral("Article 23") } })
        << true << true << false << red << true;
    // The target alone is not enough: without an id there is no article to open, so the card falls
    // back to the action box.
    QTest::newRow("a product target without id: the action box")
        << diagnostic({ { QStringLiteral("actionTarget"), QStringLiteral("PRODUCT_DETAIL") } }) << true
        << false << true << red << false;
    QTest::newRow("no action, no box") << diagnostic({ { QStringLiteral("recommendedAction"), QString() } })
                                       << true << false << false << red << false;
    QTest::newRow("orange") << diagnostic({ { QStringLiteral("severity"), QStringLiteral("ORANGE") } })
                            << true << false << true << orange << false;
    // A severity the page does not know gets the colour of GREEN and not a warning colour.
    QTest::newRow("\"YELLOW\" is green")
        << diagnostic({ { QStringLiteral("severity"), QStringLiteral("YELLOW") } }) << true << false << true
        << green << false;
    // The null replaces the RED of diagnostic(); the reader then gives its default, GREEN.
    QTest::newRow("no severity is green") << diagnostic({ { QStringLiteral("severity"), QJsonValue() } })
                                          << true << false << true << green << false;
}

void TestCopilot::companyCards()
{
    QFETCH(QJsonObject, point);
    QFETCH(bool, impact);
    QFETCH(bool, verify);
    QFETCH(bool, actionBox);
    QFETCH(QString, colour);
    QFETCH(bool, entity);
    answer(kCopilot, QJsonObject { { QStringLiteral("diagnostics"), QJsonArray { point } } });
    auto* page = open(std::make_unique<CopilotPage>(*m_f->container));
    QTRY_VERIFY(!page->isLoading());
    // value(0) gives a null pointer on an empty list, where first() would assert; the next line
    // turns that into a plain test failure.
    QFrame* card = shown<QFrame>(page, QStringLiteral("copilotCard")).value(0);
    QVERIFY(card);
    QCOMPARE(card->property("severityColor").toString(), colour);
    QCOMPARE(shown<QLabel>(card, QStringLiteral("copilotImpact")).size(), impact ? 1 : 0);
    QCOMPARE(shown<QPushButton>(card, QStringLiteral("copilotVerifyStock")).size(), verify ? 1 : 0);
    QCOMPARE(shown<QFrame>(card, QStringLiteral("copilotAction")).size(), actionBox ? 1 : 0);
    QCOMPARE(shown<QLabel>(card, QStringLiteral("copilotEntity")).size(), entity ? 1 : 0);
    // The texts are compared only where the widget is expected, since first() needs a list that is
    // not empty.
    if (verify)
        QCOMPARE(shown<QPushButton>(card, QStringLiteral("copilotVerifyStock")).first()->text(),
            QStringLiteral("Vérifier ce stock"));
    if (actionBox)
        QCOMPARE(labelText(card, "copilotActionText"), QStringLiteral("Faire ceci"));
}

void TestCopilot::verifyingAStockOpensTheArticle()
{
    // The page's button opens a route by name, so the features must be registered with this
    // navigation first. The context is local and ends with this function, before cleanup() runs.
    FeatureContext context(*m_f->container, m_f->navigation);
    registerFeatures(context);
    // The gate of the routes reads the user's menu and rights: loaded, as the shell has them.
    const ProviderSubscription menu
        = m_f->container->listen(appContextProvider, [](const AsyncValue<AppContext>&) {});
    // The click may come only after the context has loaded, because the gate of the route reads
    // it.
    QTRY_VERIFY(m_f->container->read(appContextProvider).hasValue());
    auto* page = open(std::make_unique<CopilotPage>(*m_f->container));
    QTRY_VERIFY(!page->isLoading());
    QPushButton* verify = shown<QPushButton>(page, QStringLiteral("copilotVerifyStock")).value(0);
    QVERIFY(verify);
    verify->click();
    // Compared without waiting, so the route must be pushed within the click itself.
    QCOMPARE(m_navigator->routeNames().last(), QStringLiteral("articleDetail"));
    QWidget* article = m_navigator->currentPage();
    // Comparing the class name from the meta object avoids including the header of another
    // feature's page; the name carries its namespace.
    QCOMPARE(QByteArray(article->metaObject()->className()), QByteArray("zantiro::DetailArticlePage"));
    // It loads the demo article in negative stock.
    QTRY_VERIFY(std::ranges::any_of(m_f->server.requests(), [](const auto& r) {
        return r.path.contains(QStringLiteral("23")) && r.path.contains(QStringLiteral("product"));
    }));
    QVERIFY(m_navigator->pop());
    // The article page has sent requests of its own. They are let finish and the pages dropped
    // while the local context and the subscription still exist.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    m_navigator->replaceAll(std::make_unique<QWidget>());
}

void TestCopilot::companyFailures_data()
{
    QTest::addColumn<QString>("kind");
    // One bad point among good ones fails the whole page; the good point is not shown alone.
    QTest::newRow("a numeric problem fails the page") << QStringLiteral("numeric");
    QTest::newRow("a server error") << QStringLiteral("status");
    QTest::newRow("a list instead of a report") << QStringLiteral("array");
}

// Three causes, one outcome: the same message, no cards, a single request, and a retry that loads
// the report.
void TestCopilot::companyFailures()
{
    QFETCH(QString, kind);
    if (kind == QLatin1StringView("numeric"))
        answer(kCopilot,
            QJsonObject { { QStringLiteral("diagnostics"),
                QJsonArray { diagnostic({}), diagnostic({ { QStringLiteral("problem"), 3 } }) } } });
    else if (kind == QLatin1StringView("array"))
        answer(kCopilot, QJsonArray {});
    else
        m_f->server.faults().add(
            standin::Fault { .method = "GET", .path = kCopilot, .kind = standin::FaultKind::status });
    auto* page = open(std::make_unique<CopilotPage>(*m_f->container));
    QTRY_VERIFY(!page->isLoading());
    QLabel* error = page->findChild<QLabel*>(QStringLiteral("copilotError"));
    QVERIFY(error->isVisibleTo(page));
    QCOMPARE(error->text(), QStringLiteral("Impossible de charger l'assistant pour le moment."));
    QCOMPARE(shown<QFrame>(page, QStringLiteral("copilotCard")).size(), 0);
    // Waits for the requests to settle before counting, so that a repeated request would be seen
    // in the count.
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(requestsTo(kCopilot), 1); // nothing retried unasked
    // The good answer must be set before the click, as the retry sends its request right away.
    answer(kCopilot, QJsonObject { { QStringLiteral("diagnostics"), QJsonArray { diagnostic({}) } } });
    QPushButton* retry = page->findChild<QPushButton*>(QStringLiteral("copilotRetry"));
    QCOMPARE(retry->text(), QStringLiteral("Réessayer"));
    retry->click();
    QTRY_VERIFY(!page->isLoading());
    // Exactly one more request: the click asks once.
    QCOMPARE(requestsTo(kCopilot), 2);
    QCOMPARE(shown<QFrame>(page, QStringLiteral("copilotCard")).size(), 1);
}

void TestCopilot::rootTenant_data()
{
    QTest::addColumn<QVariant>("tenant"); // invalid: removed
    QTest::addColumn<QString>("path"); // empty: no request
    // Blanks are trimmed first, so this tenant counts as none and no request is sent.
    QTest::newRow("blanks only") << QVariant(QStringLiteral("   ")) << QString();
    QTest::newRow("absent") << QVariant() << QString();
    QTest::newRow("empty") << QVariant(QString()) << QString();
    QTest::newRow("trimmed") << QVariant(QStringLiteral(" demo "))
                             << QStringLiteral("/api/root/copilot/demo");
}

void TestCopilot::rootTenant()
{
    QFETCH(QVariant, tenant);
    QFETCH(QString, path);
    Preferences* preferences = m_f->container->read(preferencesProvider);
    // An invalid QVariant means "remove the key". QVariant(QString()) is valid although its text
    // is empty, so the "empty" row stores an empty value and the "absent" row stores none.
    if (tenant.isValid())
        preferences->setValue(QStringLiteral("tenantId"), tenant.toString());
    else
        preferences->remove(QStringLiteral("tenantId"));
    // Opened after the preference is set, because the page picks the tenant for its request when
    // it loads.
    auto* page = open(std::make_unique<RootCopilotPage>(*m_f->container));
    QTRY_VERIFY(!page->isLoading());
    if (path.isEmpty()) {
        QCOMPARE(labelText(page, "rootCopilotError"),
            QStringLiteral("Erreur : Aucun tenant courant — reconnectez-vous."));
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("rootCopilotError"))->isVisibleTo(page));
        // The page must find the missing tenant itself and not ask the server for it.
        QCOMPARE(requestsTo(QStringLiteral("/api/root/copilot")), 0);
    } else {
        QCOMPARE(requestsTo(QStringLiteral("/api/root/copilot")), 1);
        QCOMPARE(m_f->server.requests().last().path, path);
        QCOMPARE(shown<QFrame>(page, QStringLiteral("rootCopilotCard")).size(), 3);
    }
}

// Checks how a root card puts its lines together, which lines it leaves out, and that a reload
// clears what the new report does not contain.
void TestCopilot::rootCards()
{
    const QString path = QStringLiteral("/api/root/copilot/demo");
    // The counts do not fit the two points below, one ORANGE and one without severity, so "RED 9"
    // on the page can only come from the body.
    answer(path,
        QJsonObject { { QStringLiteral("redCount"), 9 }, { QStringLiteral("orangeCount"), 0 },
            { QStringLiteral("greenCount"), 1 },
            { QStringLiteral("generatedAt"), QStringLiteral("2026-03-01T10:00:00Z") },
            { QStringLiteral("diagnostics"),
                QJsonArray {
                    QJsonObject { { QStringLiteral("ruleCode"), QStringLiteral("R1") },
                        { QStringLiteral("severity"), QStringLiteral("ORANGE") },
                        { QStringLiteral("problem"), QStringLiteral("Un problème") },
                        { QStringLiteral("rootCause"), QStringLiteral("CAUSE") },
                        { QStringLiteral("relatedEntityType"), QStringLiteral("PRODUCT") },
                        { QStringLiteral("relatedEntityId"), 23 }, { QStringLiteral("impact"), QString() } },
                    QJsonObject { { QStringLiteral("ruleCode"), QStringLiteral("R2") },
                        { QStringLiteral("relatedEntityType"), QStringLiteral("PRODUCT") },
                        { QStringLiteral("relatedEntityId"), QStringLiteral("7") },
                        { QStringLiteral("relatedEntityLabel"), QStringLiteral("Chemise") },
                        { QStringLiteral("rootCauseDetail"), QStringLiteral("Détail clair") },
                        { QStringLiteral("affectedEntityIds"),
                            QJsonArray { 7, QStringLiteral("8") } } } } } });
    auto* page = open(std::make_unique<RootCopilotPage>(*m_f->container));
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(labelText(page, "rootCopilotCount_RED"), QStringLiteral("RED 9"));
    QCOMPARE(labelText(page, "rootCopilotCount_ORANGE"), QStringLiteral("ORANGE 0"));
    QCOMPARE(labelText(page, "rootCopilotCount_GREEN"), QStringLiteral("GREEN 1"));
    QCOMPARE(labelText(page, "rootCopilotGeneratedAt"), QStringLiteral("01/03/2026 11:00"));
    const QList<QFrame*> cards = shown<QFrame>(page, QStringLiteral("rootCopilotCard"));
    QCOMPARE(cards.size(), 2);
    // Gives each line as "key : value" from the label's properties and not from its visible text,
    // so the layout of the line does not matter here.
    const auto lines = [](QFrame* card) {
        QStringList out;
        for (QLabel* l : card->findChildren<QLabel*>(QStringLiteral("rootCopilotLine")))
            out << l->property("key").toString() + QStringLiteral(" : ") + l->property("value").toString();
        return out;
    };
    QCOMPARE(labelText(cards[0], "rootCopilotSeverity"), QStringLiteral("ORANGE"));
    QCOMPARE(cards[0]->property("severityColor").toString(),
        copilot_ui::severityColor(QStringLiteral("ORANGE")).name());
    // This point has an id but no label, an empty impact and no detail, and none of these gets a
    // line. The UNKNOWN and LOW in brackets are the reader's defaults.
    QCOMPARE(lines(cards[0]),
        (QStringList { QStringLiteral("Cause : CAUSE (UNKNOWN, confiance LOW)"),
            QStringLiteral("Responsable : NONE") }));
    // The id sent as the text "7" shows as #7, and the list of 7 and "8" shows as "7, 8". The
    // entity line appears here because this point has a label.
    QCOMPARE(lines(cards[1]),
        (QStringList { QStringLiteral("Cause : NONE (UNKNOWN, confiance LOW)"),
            QStringLiteral("Détail : Détail clair"), QStringLiteral("Responsable : NONE"),
            QStringLiteral("Entité : PRODUCT #7 — Chemise"), QStringLiteral("Entités concernées : 7, 8") }));
    QCOMPARE(labelText(cards[1], "rootCopilotVisibility"), QStringLiteral("ROOT_ONLY"));

    // The second body has no time and no points, so the date and the cards of the first report
    // must not remain.
    answer(path, QJsonObject { { QStringLiteral("diagnostics"), QJsonArray {} } });
    page->reload();
    QTRY_VERIFY(!page->isLoading());
    QTRY_COMPARE(labelText(page, "rootCopilotEmpty"), QStringLiteral("Aucun diagnostic — tenant sain."));
    QCOMPARE(labelText(page, "rootCopilotGeneratedAt"), QStringLiteral("<none>"));
}

void TestCopilot::rootRefusedSaysSoInWords()
{
    // Replaces the root user that init() signed in, and must come before the page opens, since its
    // first load is the one to be refused.
    m_f->signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    auto* page = open(std::make_unique<RootCopilotPage>(*m_f->container));
    QTRY_VERIFY(!page->isLoading());
    const QString error = labelText(page, "rootCopilotError");
    QCOMPARE(error, QStringLiteral("Erreur : Vous n'avez pas l'autorisation d'effectuer cette action."));
    QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("rootCopilotRetry"))->text(),
        QStringLiteral("Réessayer"));
}

// Writes four images, each page in both languages: copilot_fr.png, root_copilot_fr.png,
// copilot_ar.png and root_copilot_ar.png. It checks that cards appear and that the files are
// saved, not how they look.
void TestCopilot::savesScreenshots()
{
    for (const bool arabic : { false, true }) {
        // Set before the page is made, so that its texts and direction are built for this
        // language.
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        for (const bool root : { false, true }) {
            // The two page types have no common pointer type the conditional operator could
            // choose, hence the casts to QWidget.
            QWidget* page = root
                ? static_cast<QWidget*>(open(std::make_unique<RootCopilotPage>(*m_f->container)))
                : static_cast<QWidget*>(open(std::make_unique<CopilotPage>(*m_f->container)));
            QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
            QTRY_VERIFY(page->findChildren<QFrame*>(
                                root ? QStringLiteral("rootCopilotCard") : QStringLiteral("copilotCard"))
                            .size()
                > 0);
            // Laying out a parent can post new layout requests for its children, so a few rounds
            // are run before the picture is taken.
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            QVERIFY(m_navigator->grab().save(
                QDir(testOutputDir())
                    .filePath(
                        QStringLiteral("%1_%2.png")
                            .arg(root ? QStringLiteral("root_copilot") : QStringLiteral("copilot"), lang))));
        }
    }
    // initTestCase() sets the locale only once, so the French one is put back here for whatever
    // runs next.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Makes the QApplication that widgets need and runs the slots. The class with Q_OBJECT is defined
// in this source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestCopilot)
#include "test_copilot.moc"
