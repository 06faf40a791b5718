// The finance health banner and its plain explanation, the gap analysis page and the head of the
// overview, against the stand-in: what each shows by answer, what a tap opens, failures and
// retries, the layout by width; screenshots in French and Arabic.
#include "app/feature_list.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/gap/financial_gap_analysis_page.h"
#include "features/finance/presentation/health/anomaly_plain_explanation.h"
#include "features/finance/presentation/health/cash_evidence_link.h"
#include "features/finance/presentation/health/finance_health_section.h"
#include "features/finance/presentation/health/financial_health_banner.h"
#include "features/finance/providers/finance_providers.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/ran_dry.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Both paths name company 1, the id the tests pass to the banner and the gap page. The same
// constants set the scripted answers and count the requests, so an id changed in one place alone
// would leave a widget without its scripted answer.
const QString kHealth = QStringLiteral("/api/finance/integrity/company/1/health");
const QString kGap = QStringLiteral("/api/finance/gap-analysis/company/1");

// Builds an anomaly with its four texts and no amount, due date, supplier or number, so that a row
// adds just the optional field it is about.
QJsonObject anomaly(const QString& code, const QJsonObject& extra = {})
{
    QJsonObject a { { QStringLiteral("code"), code },
        { QStringLiteral("title"), QString(code + QStringLiteral(" titre")) },
        { QStringLiteral("explanation"), QStringLiteral("Explication") },
        { QStringLiteral("recommendedAction"), QStringLiteral("Agir") } };
    // Runs after the defaults are set: insert() replaces a key that is already there, so extra can
    // override a default as well as add a field.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

QJsonObject healthOf(const QString& status, const QJsonArray& anomalies)
{
    return { { QStringLiteral("status"), status }, { QStringLiteral("anomalies"), anomalies } };
}

// An id or reference left out goes into the answer as a JSON null, not as a missing key, since a
// default QJsonValue is null. The "without id" rows rest on this.
QJsonObject line(const QString& code, double amount, const QString& type = QStringLiteral("Other"),
    const QJsonValue& id = {}, const QJsonValue& reference = {})
{
    return { { QStringLiteral("code"), code }, { QStringLiteral("amount"), amount },
        { QStringLiteral("documentType"), type }, { QStringLiteral("documentId"), id },
        { QStringLiteral("businessReference"), reference },
        { QStringLiteral("explanation"), QStringLiteral("Pourquoi") } };
}

// The figures agree with each other: 1000 expected less 800 found leaves the raw gap of 200.
// calculatedAt is absent unless extra brings it.
QJsonObject gapOf(const QJsonArray& explanations, const QJsonObject& extra = {})
{
    QJsonObject r { { QStringLiteral("companyId"), 1 }, { QStringLiteral("expectedWealth"), 1000 },
        { QStringLiteral("actualAssetsFound"), 800 }, { QStringLiteral("rawGap"), 200 },
        { QStringLiteral("explanations"), explanations },
        { QStringLiteral("coverageMessage"), QStringLiteral("Couverture") },
        { QStringLiteral("unexplainedMessage"), QStringLiteral("Reste") } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

// Finds the named widgets at any depth and keeps those not hidden, either themselves or through a
// parent below root. isVisibleTo() does not need root itself to be on screen. The result follows
// the order of the object tree, which the tests on order compare.
template <class W> QList<W*> shown(QWidget* root, const QString& name)
{
    QList<W*> out;
    for (W* w : root->findChildren<W*>(name))
        if (w->isVisibleTo(root))
            out.append(w);
    return out;
}

// Widgets added to a shown parent show at the next turn of the event loop.
void settle()
{
    // Several turns, so that an event posted while another is handled is delivered too before the
    // test looks at the widgets.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// The answer is in and what it added shows: a page's isLoading() turns false as it adds its widgets,
// and those show only at the next turn.
template <class W> bool loaded(W* widget)
{
    // False means that the wait ran out. A failed request ends the loading as well, so true says
    // that an answer was dealt with, not that it was a good one; the failure tests use it that
    // way.
    if (!QTest::qWaitFor([&] { return !widget->isLoading(); }))
        return false;
    settle();
    return true;
}

// Accepts the null that value(0) gives for an empty list: QVERIFY then records the failure and
// leaves this helper, not the test that called it.
void click(QWidget* widget)
{
    QVERIFY(widget);
    // The point is in the widget's own coordinates, near its top left corner. Without a point
    // QTest would press the centre.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
    settle();
}

// Sheets are windows of their own, so they are looked for among the top-level widgets and not
// under the page. Null means that none is open, which lets callers poll for a sheet to appear or
// to go away.
template <class W = QDialog> W* shownDialog(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<W*>(w); d && d->isVisible() && d->objectName() == name)
            return d;
    return nullptr;
}

// A page of its own in a window, with the routes a test records instead of the real pages.
struct Pushed {
    // The name the route was registered under, noted by the recorder in recordRoutes().
    QString route;
    QVariantMap arguments;
};

} // namespace

// Qt Test calls init() and cleanup() around each test and each of its data rows, so a row starts
// with its own fixture, navigator and empty recordings. A slot ending in _data fills the table for
// the slot of the same name.
class TestFinanceHealth : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The locale is set here because the tests compare whole
    // French sentences, and dates and amounts in French form.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Signs in an administrator by default; a test about another user signs in again over it.
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
        m_evidence.clear();
        // cashEvidenceOpener() hands out a reference to a shared function, so what is assigned to
        // it outlasts the test. The former one is kept here for cleanup() to put back.
        m_saved = cashEvidenceOpener();
        cashEvidenceOpener()
            = [this](QWidget*, ProviderContainer&, qint64 companyId) { m_evidence.append(companyId); };
        m_navigator = std::make_unique<Navigator>();
        m_navigator->resize(1366, 768);
        // The navigation is told of a navigator that this class owns, so cleanup() has to take it
        // back before the navigator is destroyed.
        m_f->navigation.setNavigator(m_navigator.get());
        m_pushed.clear();
    }
    // Takes things down from the outside in: sheets, routes, page, outstanding requests,
    // navigator, then the fixture whose container and server the others use.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // The context was built on the fixture's container and navigation, so it goes while both
        // still exist.
        m_routes.reset();
        // An empty page takes the place of the tested one before the wait, so that the widgets
        // under test are out of the stack while the last answers come in.
        m_navigator->replaceAll(std::make_unique<QWidget>());
        // A recorded request with status 0 has not been answered yet. The result is kept and not
        // checked here, because a failing QVERIFY returns at once and would skip the restoring
        // steps below.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        QCoreApplication::processEvents();
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        // Must come before the next test, as the recorder put there by init() writes to this
        // object's list.
        cashEvidenceOpener() = m_saved;
        m_f.reset();
        // Checked last, when everything has been put back whatever the outcome.
        QVERIFY(settled);
    }

    void bannerByAnswer_data();
    void bannerByAnswer();
    void theCountRowFoldsTheTiles();
    void tileDetails_data();
    void tileDetails();
    void tileTaps_data();
    void tileTaps();
    void aFailedCheckRetriesOnlyOnAsk();
    void theFrenchExplanationCarriesTheAbsoluteAmount();
    void explanationSheets_data();
    void explanationSheets();

    void gapGroupsShowFiveThenAll();
    void gapExplanationsByCode_data();
    void gapExplanationsByCode();
    void gapLineTaps_data();
    void gapLineTaps();
    void gapLineAmounts_data();
    void gapLineAmounts();
    void gapCardsFollowTheWidth_data();
    void gapCardsFollowTheWidth();
    void gapFailureAndRefresh();

    void overviewHeadByUser_data();
    void overviewHeadByUser();
    void theRoutesOpenTheirPages();
    void savesScreenshots();

private:
    // The page in the navigator, its routes replaced by recorders.
    template <class Page> Page* open(std::unique_ptr<Page> made, int width = 1366)
    {
        // The pointer is taken before the move empties the unique_ptr. From then on the navigator
        // owns the page and the tests just borrow it.
        Page* page = made.get();
        // The width is set before the page goes in, so that its first layout is already made for
        // it.
        m_navigator->resize(width, 768);
        m_navigator->replaceAll(std::move(made));
        m_navigator->show();
        return page;
    }
    void recordRoutes(const QStringList& names)
    {
        m_routes = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        // The lambda copies the name, since it is called long after this loop and its reference
        // are gone.
        for (const QString& name : names)
            m_routes->addRoute(name, [this, name](const QVariantMap& arguments) {
                m_pushed.append({ name, arguments });
                auto page = std::make_unique<QWidget>();
                page->setObjectName(QStringLiteral("recorded_") + name);
                return page;
            });
    }
    // Scripts the answer first and then opens the banner, which asks for it by itself. Null means
    // that the loading did not end in time, so callers check the result before using it.
    FinancialHealthBanner* banner(const QJsonObject& health)
    {
        m_f->server.answerWith("GET", kHealth, standin::Answer::json(200, health));
        auto* made = open(std::make_unique<FinancialHealthBanner>(*m_f->container, 1));
        return loaded(made) ? made : nullptr;
    }
    // The counterpart of banner() for the gap page. The width is a parameter because the page
    // arranges its cards by it.
    FinancialGapAnalysisPage* gapPage(const QJsonObject& report, int width = 1366)
    {
        m_f->server.answerWith("GET", kGap, standin::Answer::json(200, report));
        auto* made = open(std::make_unique<FinancialGapAnalysisPage>(*m_f->container, 1), width);
        return loaded(made) ? made : nullptr;
    }
    // Counts by path alone, whatever the method or the status, so a request that failed counts
    // like one that succeeded.
    int requestsTo(const QString& path) const
    {
        return int(
            std::ranges::count_if(m_f->server.requests(), [&](const auto& r) { return r.path == path; }));
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<FeatureContext> m_routes;
    // The routes opened through the recorders, in order of opening.
    QList<Pushed> m_pushed;
    // One company id for each opening of the cash evidence, so its length is the number of
    // openings.
    QList<qint64> m_evidence;
    // The opener that was in place before init(), put back by cleanup().
    CashEvidenceOpener m_saved;
};

void TestFinanceHealth::bannerByAnswer_data()
{
    QTest::addColumn<QJsonObject>("health");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("count"); // empty: no count row

    QTest::newRow("green, nothing to check")
        << healthOf(QStringLiteral("GREEN"), {})
        << QStringLiteral("Aucune anomalie détectée dans le périmètre contrôlé.") << QString();
    // The count takes in anomalies of any code: OTHER has no behaviour of its own, yet the two
    // together read "2 élément(s)".
    QTest::newRow("red with two") << healthOf(
        QStringLiteral("RED"), { anomaly(QStringLiteral("CASH_NEGATIVE")), anomaly(QStringLiteral("OTHER")) })
                                  << QStringLiteral("Anomalie critique détectée dans le périmètre contrôlé.")
                                  << QStringLiteral("2 élément(s) à vérifier");
    QTest::newRow("yellow with one") << healthOf(
        QStringLiteral("YELLOW"), { anomaly(QStringLiteral("OTHER")) })
                                     << QStringLiteral(
                                            "Point de vigilance détecté dans le périmètre contrôlé.")
                                     << QStringLiteral("1 élément(s) à vérifier");
    // A status the banner does not know must read just like GREEN, with the same sentence and no
    // count row.
    QTest::newRow("an unknown status is green")
        << healthOf(QStringLiteral("PURPLE"), {})
        << QStringLiteral("Aucune anomalie détectée dans le périmètre contrôlé.") << QString();
}

void TestFinanceHealth::bannerByAnswer()
{
    QFETCH(QJsonObject, health);
    QFETCH(QString, message);
    QFETCH(QString, count);
    FinancialHealthBanner* shownBanner = banner(health);
    QVERIFY(shownBanner);
    QCOMPARE(labelText(shownBanner, "healthMessage"), message);
    QCOMPARE(labelText(shownBanner, "healthCoverage"),
        QStringLiteral("Contrôle partiel : trésorerie enregistrée et chèques/traites fournisseurs."));
    // The row itself must be missing when there is nothing to check, not merely have an empty
    // text.
    QCOMPARE(shown<QWidget>(shownBanner, QStringLiteral("healthCount")).size(), count.isEmpty() ? 0 : 1);
    if (!count.isEmpty())
        QCOMPARE(labelText(shownBanner, "healthCountText"), count);
    QVERIFY(shown<QWidget>(shownBanner, QStringLiteral("healthTile")).isEmpty()); // collapsed at first
    // Opening the banner must cost one check, not several.
    QCOMPARE(requestsTo(kHealth), 1);
}

void TestFinanceHealth::theCountRowFoldsTheTiles()
{
    FinancialHealthBanner* shownBanner = banner(healthOf(QStringLiteral("RED"),
        { anomaly(QStringLiteral("CASH_NEGATIVE")), anomaly(QStringLiteral("OTHER")) }));
    QVERIFY(shownBanner);
    // Looks the tiles up again at each call and reads their codes, so it stays right whether
    // folding hides the tiles or rebuilds them. The list also checks that the tiles keep the order
    // of the answer.
    const auto tiles = [&] {
        QStringList codes;
        for (QWidget* tile : shown<QWidget>(shownBanner, QStringLiteral("healthTile")))
            codes << tile->property("anomalyCode").toString();
        return codes;
    };
    click(shown<QWidget>(shownBanner, QStringLiteral("healthCount")).value(0));
    QTRY_COMPARE(tiles(), (QStringList { QStringLiteral("CASH_NEGATIVE"), QStringLiteral("OTHER") }));
    QVERIFY(shownBanner->isExpanded());
    // The row is looked up afresh, as the first click may have changed the widgets.
    click(shown<QWidget>(shownBanner, QStringLiteral("healthCount")).value(0));
    QTRY_COMPARE(tiles(), QStringList {});
    // Unfolding and folding work on the answer already held, without a second request.
    QCOMPARE(requestsTo(kHealth), 1);
}

void TestFinanceHealth::tileDetails_data()
{
    QTest::addColumn<QJsonObject>("anomaly");
    QTest::addColumn<QStringList>("details"); // object names shown in the details line; empty: no line
    QTest::addColumn<QString>("due");
    QTest::addColumn<bool>("explain");

    // The explanation button needs both this code and an amount; the next row takes away the
    // amount and the last row changes the code.
    QTest::newRow("negative cash with an amount")
        << anomaly(QStringLiteral("CASH_NEGATIVE"), { { QStringLiteral("amount"), -150.5 } })
        << QStringList { QStringLiteral("healthTileAmount") } << QString() << true;
    QTest::newRow("negative cash without amount: no button")
        << anomaly(QStringLiteral("CASH_NEGATIVE")) << QStringList {} << QString() << false;
    // The date is the 8th of December: day first it reads 08/12/2026, while a swap of day and
    // month would give 12/08/2026 and fail the row.
    QTest::newRow("overdue instrument")
        << anomaly(QStringLiteral("SUPPLIER_INSTRUMENT_OVERDUE"),
               { { QStringLiteral("dueDate"), QStringLiteral("2026-12-08T00:00:00") },
                   { QStringLiteral("supplierName"), QStringLiteral("Atlas") },
                   { QStringLiteral("numberInstrument"), QStringLiteral("CHQ-9") } })
        << QStringList { QStringLiteral("healthTileDue"), QStringLiteral("healthTileSupplier"),
               QStringLiteral("healthTileNumber") }
        << QStringLiteral("Échéance : 08/12/2026") << false;
    // The number is shown as a complement to the other details. Alone it must not make the details
    // line appear.
    QTest::newRow("a number alone opens no line") << anomaly(QStringLiteral("SUPPLIER_INSTRUMENT_OVERDUE"),
        { { QStringLiteral("numberInstrument"), QStringLiteral("CHQ-9") } })
                                                  << QStringList {} << QString() << false;
    QTest::newRow("another code with an amount has no explanation")
        << anomaly(QStringLiteral("OTHER"), { { QStringLiteral("amount"), -20 } })
        << QStringList { QStringLiteral("healthTileAmount") } << QString() << false;
}

void TestFinanceHealth::tileDetails()
{
    QFETCH(QJsonObject, anomaly);
    QFETCH(QStringList, details);
    QFETCH(QString, due);
    QFETCH(bool, explain);
    FinancialHealthBanner* shownBanner = banner(healthOf(QStringLiteral("RED"), { anomaly }));
    QVERIFY(shownBanner);
    click(shown<QWidget>(shownBanner, QStringLiteral("healthCount")).value(0));
    QTRY_COMPARE(shown<QWidget>(shownBanner, QStringLiteral("healthTile")).size(), 1);
    const QList<QWidget*> line = shown<QWidget>(shownBanner, QStringLiteral("healthTileDetails"));
    QCOMPARE(line.size(), details.isEmpty() ? 0 : 1);
    QStringList names;
    // Collects each label in the line, so the comparison below catches an extra label and a wrong
    // order as well as a missing one.
    if (!line.isEmpty())
        for (QLabel* label : line.first()->findChildren<QLabel*>())
            names << label->objectName();
    QCOMPARE(names, details);
    // Only the overdue row sets a due text, so the supplier and the number can be compared with
    // that row's fixed values.
    if (!due.isEmpty()) {
        QCOMPARE(labelText(shownBanner, "healthTileDue"), due);
        QCOMPARE(labelText(shownBanner, "healthTileSupplier"), QStringLiteral("Atlas"));
        QCOMPARE(labelText(shownBanner, "healthTileNumber"), QStringLiteral("N° CHQ-9"));
    }
    // The tile shows the amount with its sign, here -150.5, unlike the explanation sheet, which is
    // given the absolute value.
    if (names.contains(QStringLiteral("healthTileAmount")))
        QCOMPARE(labelText(shownBanner, "healthTileAmount"),
            moneyTnd(anomaly.value(QStringLiteral("amount")).toDouble()));
    QCOMPARE(shown<QPushButton>(shownBanner, QStringLiteral("healthExplain")).size(), explain ? 1 : 0);
    if (explain)
        QCOMPARE(shown<QPushButton>(shownBanner, QStringLiteral("healthExplain")).first()->text(),
            QStringLiteral("Je n'ai pas compris"));
}

void TestFinanceHealth::tileTaps_data()
{
    QTest::addColumn<QJsonObject>("anomaly");
    QTest::addColumn<int>("evidence");
    QTest::addColumn<QStringList>("routes");

    QTest::newRow("negative cash: the evidence sheet") << anomaly(QStringLiteral("CASH_NEGATIVE"),
        { { QStringLiteral("amount"), -150.5 } }) << 1 << QStringList {};
    // The tap depends on the code alone, so it works here even though this tile has no explanation
    // button.
    QTest::newRow("negative cash without amount still opens it")
        << anomaly(QStringLiteral("CASH_NEGATIVE")) << 1 << QStringList {};
    QTest::newRow("overdue instrument: the schedule")
        << anomaly(QStringLiteral("SUPPLIER_INSTRUMENT_OVERDUE")) << 0
        << QStringList { QStringLiteral("purchasePaymentReminders") };
    // A code without a target must neither open the evidence nor push a route, and the tap must do
    // no harm.
    QTest::newRow("another code: nothing") << anomaly(QStringLiteral("STOCK_GAP")) << 0 << QStringList {};
}

void TestFinanceHealth::tileTaps()
{
    QFETCH(QJsonObject, anomaly);
    QFETCH(int, evidence);
    QFETCH(QStringList, routes);
    // Registered before the banner opens, so that the route is known by the time the tile is
    // tapped.
    recordRoutes({ QStringLiteral("purchasePaymentReminders") });
    FinancialHealthBanner* shownBanner = banner(healthOf(QStringLiteral("RED"), { anomaly }));
    QVERIFY(shownBanner);
    click(shown<QWidget>(shownBanner, QStringLiteral("healthCount")).value(0));
    QTRY_COMPARE(shown<QWidget>(shownBanner, QStringLiteral("healthTile")).size(), 1);
    click(shown<QWidget>(shownBanner, QStringLiteral("healthTile")).first());
    // Builds a list of that many copies of company id 1: 0 gives an empty list, 1 gives { 1 }. One
    // comparison thus checks both the number of openings and the company passed.
    QCOMPARE(m_evidence, QList<qint64>(evidence, 1));
    QStringList pushed;
    for (const Pushed& p : m_pushed)
        pushed << p.route;
    // Compares the whole list, so a second push would fail too.
    QCOMPARE(pushed, routes);
}

void TestFinanceHealth::aFailedCheckRetriesOnlyOnAsk()
{
    m_f->server.faults().add(
        standin::Fault { .method = "GET", .path = kHealth, .kind = standin::FaultKind::status });
    auto* shownBanner = open(std::make_unique<FinancialHealthBanner>(*m_f->container, 1));
    // True here although the check failed, since loading ends with an error too.
    QVERIFY(loaded(shownBanner));
    QCOMPARE(labelText(shownBanner, "healthError"),
        QStringLiteral("Impossible de charger le contrôle financier."));
    QPushButton* retry = shown<QPushButton>(shownBanner, QStringLiteral("healthRetry")).value(0);
    QVERIFY(retry);
    QCOMPARE(retry->text(), QStringLiteral("Réessayer"));
    // Lets the traffic finish before counting, so that an automatic second attempt would have its
    // chance to be seen.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(requestsTo(kHealth), 1); // nothing asks again by itself
    click(retry);
    QVERIFY(loaded(shownBanner));
    QCOMPARE(labelText(shownBanner, "healthMessage"),
        QStringLiteral(
            "Anomalie critique détectée dans le périmètre contrôlé.")); // the demo company is in the red
    // The failed request and the one asked for by the button, nothing else.
    QCOMPARE(requestsTo(kHealth), 2);
    QCOMPARE(labelText(shownBanner, "healthCountText"), QStringLiteral("2 élément(s) à vérifier"));
}

void TestFinanceHealth::theFrenchExplanationCarriesTheAbsoluteAmount()
{
    // Calls the text builder directly, without a banner or a server.
    FinancialAnomalyModel negative;
    negative.code = QStringLiteral("CASH_NEGATIVE");
    negative.amount = -150.5;
    const QLocale fr(QLocale::French, QLocale::France);
    // The formatter's own separators: whatever grouping or blank it uses, the amount reads so.
    const QString expected = QStringLiteral("150") + fr.decimalPoint() + QStringLiteral("500");
    // The caller drops the sign and formats the amount; the builder places the finished text. Here
    // -150.5 becomes 150.5, then "150,500" with the three decimals of the dinar.
    const std::optional<AnomalyPlainExplanation> told
        = plainExplanationFor(negative, moneyTnd(std::abs(*negative.amount)));
    QVERIFY(told);
    // The first line alone carries the amount, so the checks on the sign and the currency are
    // limited to it.
    const QString first = told->frenchText.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(first.startsWith(QStringLiteral("Zantiro calcule que la caisse est à 150")), qPrintable(first));
    QVERIFY2(first.endsWith(QStringLiteral("TND.")), qPrintable(first));
    QVERIFY(first.contains(expected));
    // The sentence already says that the till is short, so a minus beside the amount must not come
    // through.
    QVERIFY(!first.contains(QLatin1Char('-')));
    QVERIFY(told->frenchText.endsWith(
        QStringLiteral("Consultez les mouvements pour vérifier d'où venait cet argent.")));
    // The Arabic text is there but tells no figure, although the formatted amount was passed in.
    QVERIFY(!told->arabicText.contains(QStringLiteral("150")));
    QVERIFY(!told->arabicText.isEmpty());
    FinancialAnomalyModel other = negative;
    // Codes are matched by exact case: the same word in lower case yields no explanation at all.
    other.code = QStringLiteral("cash_negative");
    QVERIFY(!plainExplanationFor(other, QStringLiteral("1")));
}

void TestFinanceHealth::explanationSheets_data()
{
    QTest::addColumn<QString>("choice"); // button name; empty: the sheet is dismissed
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("starts");

    QTest::newRow("simple French") << QStringLiteral("explanationFrench") << false
                                   << QStringLiteral("Voir les mouvements")
                                   << QStringLiteral("Zantiro calcule");
    // The language chosen for the explanation is independent of the session's, so the sheet turns
    // right to left by itself while the application stays left to right.
    QTest::newRow("Arabic in a French session") << QStringLiteral("explanationArabic") << true
                                                << QStringLiteral("شوف الحركات") << QStringLiteral("شنوّة");
    // With no choice the test takes the reject branch, and the remaining columns are not used.
    QTest::newRow("dismissed: nothing more") << QString() << false << QString() << QString();
}

void TestFinanceHealth::explanationSheets()
{
    QFETCH(QString, choice);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, button);
    QFETCH(QString, starts);
    FinancialHealthBanner* shownBanner = banner(healthOf(QStringLiteral("RED"),
        { anomaly(QStringLiteral("CASH_NEGATIVE"), { { QStringLiteral("amount"), -150.5 } }) }));
    QVERIFY(shownBanner);
    click(shown<QWidget>(shownBanner, QStringLiteral("healthCount")).value(0));
    QTRY_COMPARE(shown<QPushButton>(shownBanner, QStringLiteral("healthExplain")).size(), 1);
    // The click returns while the sheet is still open; the test depends on that, since it goes on
    // to find the sheet and to answer it from here.
    shown<QPushButton>(shownBanner, QStringLiteral("healthExplain")).first()->click();
    QDialog* language = nullptr;
    // The assignment inside the condition keeps the dialog found by the last attempt. The inner
    // parentheses mark it as meant and not as a mistyped comparison.
    QTRY_VERIFY((language = shownDialog(QStringLiteral("explanationLanguageSheet"))));
    QCOMPARE(labelText(language, "explanationLanguageQuestion"),
        QStringLiteral("Comment souhaitez-vous l'explication ?"));
    QCOMPARE(language->findChild<QPushButton*>(QStringLiteral("explanationArabic"))->text(),
        QStringLiteral("العربية"));
    if (choice.isEmpty()) {
        language->reject();
        QTRY_VERIFY(!shownDialog(QStringLiteral("explanationLanguageSheet")));
        // Lets whatever follows the dismissal run first; otherwise the absence of a second sheet
        // might only mean that it had not opened yet.
        QVERIFY(runUntilDry());
        QVERIFY(!shownDialog(QStringLiteral("plainExplanationSheet")));
        QVERIFY(m_evidence.isEmpty());
        return;
    }
    language->findChild<QPushButton*>(choice)->click();
    QDialog* sheet = nullptr;
    QTRY_VERIFY((sheet = shownDialog(QStringLiteral("plainExplanationSheet"))));
    QCOMPARE(sheet->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(labelText(sheet, "plainExplanationText").startsWith(starts));
    auto* movements = sheet->findChild<QPushButton*>(QStringLiteral("plainExplanationMovements"));
    QCOMPARE(movements->text(), button);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight); // the session stays French
    // Going to the movements opens the evidence for the banner's company and closes the sheet by
    // itself.
    movements->click();
    QTRY_COMPARE(m_evidence, QList<qint64> { 1 });
    QTRY_VERIFY(!shownDialog(QStringLiteral("plainExplanationSheet")));
}

void TestFinanceHealth::gapGroupsShowFiveThenAll()
{
    // Seven lines, two over the five shown at first, with amounts from -10 to -16 and references
    // BR-0 to BR-6, so that both the folding and the order can be read off the titles.
    QJsonArray seven;
    for (int i = 0; i < 7; ++i)
        seven.append(line(QStringLiteral("UNPAID_SUPPLIER_DEBT"), -10 - i, QStringLiteral("ReceiptOrder"),
            i + 1, QStringLiteral("BR-%1").arg(i)));
    FinancialGapAnalysisPage* page = gapPage(gapOf(seven));
    QVERIFY(page);
    QWidget* group = page->findChild<QWidget*>(QStringLiteral("gapGroup_UNPAID_SUPPLIER_DEBT"));
    QVERIFY(group);
    QCOMPARE(labelText(group, "gapGroupTitle"), QStringLiteral("Dettes fournisseurs impayées"));
    // Lines past the fifth must not show before the button is pressed.
    QCOMPARE(shown<QWidget>(group, QStringLiteral("gapLine")).size(), 5);
    QPushButton* all = shown<QPushButton>(group, QStringLiteral("gapSeeAll")).value(0);
    QVERIFY(all);
    QCOMPARE(all->text(), QStringLiteral("Voir tout"));
    all->click();
    QTRY_COMPARE(shown<QWidget>(group, QStringLiteral("gapLine")).size(), 7);
    // Once all the lines show, the button has nothing left to do and must go.
    QVERIFY(shown<QPushButton>(group, QStringLiteral("gapSeeAll")).isEmpty());
    // The titles are the business references, and they must follow the order of the answer.
    QStringList order;
    for (QWidget* l : shown<QWidget>(group, QStringLiteral("gapLine")))
        order << labelText(l, "gapLineTitle");
    QCOMPARE(order.first(), QStringLiteral("BR-0"));
    QCOMPARE(order.last(), QStringLiteral("BR-6"));

    page->findChild<QToolButton*>(QStringLiteral("gapRefresh"))->click();
    // Checked straight after the click: loading must be reported at once, not at a later turn of
    // the event loop.
    QVERIFY(page->isLoading());
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(requestsTo(kGap), 2);
    // The refresh may build the group anew, so the old pointer is dropped and the group is found
    // again, with the wait going on until it shows.
    QTRY_VERIFY((group = page->findChild<QWidget*>(QStringLiteral("gapGroup_UNPAID_SUPPLIER_DEBT")))
        && group->isVisibleTo(page));
    // The choice to see everything outlives the refresh: still seven lines and no button, not five
    // again.
    QTRY_COMPARE(shown<QWidget>(group, QStringLiteral("gapLine")).size(), 7);
    QVERIFY(shown<QPushButton>(group, QStringLiteral("gapSeeAll")).isEmpty());
}

void TestFinanceHealth::gapExplanationsByCode_data()
{
    QTest::addColumn<QJsonArray>("explanations");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<bool>("none"); // "Aucune explication…"
    QTest::addColumn<bool>("calculated");

    QTest::newRow("none at all") << QJsonArray {} << QStringList {} << true << false;
    // The sentence depends on the answer being empty, not on the page showing no group. Here two
    // explanations came in, so it must stay away. The lower-case code also shows that codes are
    // matched by exact case.
    QTest::newRow("only unknown codes: nothing, not even the sentence") << QJsonArray {
        line(QStringLiteral("STOCK_REVALUATION"), 5), line(QStringLiteral("unpaid_supplier_debt"), 5)
    } << QStringList {} << false << true;
    // The answer puts the cash adjustment before the customer debt and the page shows them the
    // other way round, so the order is the page's own. The unknown X gets no group.
    QTest::newRow("in the table's order, empty ones left out")
        << QJsonArray { line(QStringLiteral("MANUAL_CASH_ADJUSTMENT"), 1), line(QStringLiteral("X"), 1),
               line(QStringLiteral("UNPAID_CUSTOMER_RECEIVABLE"), 2) }
        << QStringList { QStringLiteral("gapGroup_UNPAID_CUSTOMER_RECEIVABLE"),
               QStringLiteral("gapGroup_MANUAL_CASH_ADJUSTMENT") }
        << false << false;
}

void TestFinanceHealth::gapExplanationsByCode()
{
    QFETCH(QJsonArray, explanations);
    QFETCH(QStringList, groups);
    QFETCH(bool, none);
    QFETCH(bool, calculated);
    QJsonObject extra;
    // The key is left out when it is not wanted. When present, 2026-03-01T14:05:00 must read
    // "01/03/2026 14:05", without the seconds.
    if (calculated)
        extra.insert(QStringLiteral("calculatedAt"), QStringLiteral("2026-03-01T14:05:00"));
    FinancialGapAnalysisPage* page = gapPage(gapOf(explanations, extra));
    QVERIFY(page);
    // Gathers the groups by the prefix of their names, so a group that the row does not expect
    // would be caught as well.
    QStringList names;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->objectName().startsWith(QStringLiteral("gapGroup_")) && w->isVisibleTo(page))
            names << w->objectName();
    QCOMPARE(names, groups);
    QCOMPARE(shown<QLabel>(page, QStringLiteral("gapNoExplanation")).size(), none ? 1 : 0);
    if (none)
        QCOMPARE(labelText(page, "gapNoExplanation"),
            QStringLiteral("Aucune explication disponible pour le moment."));
    QCOMPARE(labelText(page, "gapCalculatedAt"),
        calculated ? QStringLiteral("Calculé le 01/03/2026 14:05") : QStringLiteral("<none>"));
    QCOMPARE(labelText(page, "gapCoverageMessage"), QStringLiteral("Couverture"));
    // The list of what is not covered has six items whatever explanations came in.
    QCOMPARE(shown<QLabel>(page, QStringLiteral("gapNotCoveredItem")).size(), 6);
    QCOMPARE(labelText(page, "gapUnexplainedMessage"), QStringLiteral("Reste"));
}

void TestFinanceHealth::gapLineTaps_data()
{
    QTest::addColumn<QJsonObject>("explanation");
    QTest::addColumn<QString>("route"); // empty: none
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<bool>("sheet");

    // The same code in each row, so that the document type and the id alone decide what the tap
    // does.
    const QString code = QStringLiteral("UNPAID_CUSTOMER_RECEIVABLE");
    QTest::newRow("a sale") << line(code, 5, QStringLiteral("Sale"), 12) << QStringLiteral("sellingDetail")
                            << QVariantMap { { QStringLiteral("saleId"), 12 } } << false;
    // A sale or a receipt order without an id has no page to open, and it must not fall back on
    // the sheet either.
    QTest::newRow("a sale without id does nothing")
        << line(code, 5, QStringLiteral("Sale")) << QString() << QVariantMap {} << false;
    QTest::newRow("a receipt order") << line(code, 5, QStringLiteral("ReceiptOrder"), 7)
                                     << QStringLiteral("receiptOrderDetail")
                                     << QVariantMap { { QStringLiteral("receiptOrderId"), 7 } } << false;
    QTest::newRow("a receipt order without id does nothing")
        << line(code, 5, QStringLiteral("ReceiptOrder")) << QString() << QVariantMap {} << false;
    // Other types go to the sheet even when they have an id, as the tap knows a page for sales and
    // receipt orders alone.
    QTest::newRow("another type with an id: the sheet")
        << line(code, 5, QStringLiteral("CashMovement"), 3) << QString() << QVariantMap {} << true;
    QTest::newRow("another type without id: the sheet")
        << line(code, -5, QStringLiteral("CashMovement")) << QString() << QVariantMap {} << true;
}

void TestFinanceHealth::gapLineTaps()
{
    QFETCH(QJsonObject, explanation);
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(bool, sheet);
    recordRoutes({ QStringLiteral("sellingDetail"), QStringLiteral("receiptOrderDetail") });
    FinancialGapAnalysisPage* page = gapPage(gapOf({ explanation }));
    QVERIFY(page);
    QWidget* tile = shown<QWidget>(page, QStringLiteral("gapLine")).value(0);
    QVERIFY(tile);
    click(tile);
    QDialog* detail = nullptr;
    if (sheet) {
        QTRY_VERIFY((detail = shownDialog(QStringLiteral("gapDetailSheet"))));
        QCOMPARE(labelText(detail, "gapDetailTitle"), QStringLiteral("CashMovement"));
        // The sheet writes a plus before a gain, while a loss has its minus from the formatter.
        // The rows that get here carry 5 or -5.
        QCOMPARE(labelText(detail, "gapDetailAmount"),
            explanation.value(QStringLiteral("amount")).toDouble() >= 0
                ? QString(QStringLiteral("+") + moneyTnd(5))
                : moneyTnd(-5));
        auto* close = detail->findChild<QPushButton*>(QStringLiteral("gapDetailClose"));
        QCOMPARE(close->text(), QStringLiteral("Fermer"));
        close->click();
        QTRY_VERIFY(!shownDialog(QStringLiteral("gapDetailSheet")));
    } else {
        // Lets pending work finish, so that a sheet opening late would be seen.
        QVERIFY(runUntilDry());
        QVERIFY(!shownDialog(QStringLiteral("gapDetailSheet")));
    }
    QCOMPARE(m_pushed.size(), route.isEmpty() ? 0 : 1);
    if (!route.isEmpty()) {
        QCOMPARE(m_pushed.first().route, route);
        // The keys are compared first, so an argument too many fails the row as well as one
        // missing.
        QCOMPARE(m_pushed.first().arguments.keys(), arguments.keys());
        // Compared as numbers, because an id may be held in the variant as another integer type
        // than the int of the table.
        for (auto it = arguments.begin(); it != arguments.end(); ++it)
            QCOMPARE(m_pushed.first().arguments.value(it.key()).toLongLong(), it.value().toLongLong());
    }
}

void TestFinanceHealth::gapLineAmounts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Tone>("tone");

    // Zero lies on the boundary and belongs to the gains: plus icon, plus sign and the success
    // colour.
    QTest::newRow("zero is a gain") << 0.0 << QStringLiteral("gapLinePlus")
                                    << QString(QStringLiteral("+") + moneyTnd(0)) << Tone::success;
    QTest::newRow("a gain") << 3.0 << QStringLiteral("gapLinePlus")
                            << QString(QStringLiteral("+") + moneyTnd(3)) << Tone::success;
    QTest::newRow("a loss keeps its minus")
        << -12.5 << QStringLiteral("gapLineMinus") << moneyTnd(-12.5) << Tone::danger;
}

void TestFinanceHealth::gapLineAmounts()
{
    QFETCH(double, amount);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QFETCH(Tone, tone);
    FinancialGapAnalysisPage* page
        = gapPage(gapOf({ line(QStringLiteral("CASH_COUNT_ADJUSTMENT"), amount) }));
    QVERIFY(page);
    QWidget* tile = shown<QWidget>(page, QStringLiteral("gapLine")).value(0);
    QVERIFY(tile);
    QVERIFY(tile->findChild<QLabel*>(icon));
    QCOMPARE(labelText(tile, "gapLineAmount"), text);
    // Written in its tone's colour, as the theme draws it.
    auto* amountLabel = tile->findChild<QLabel*>(QStringLiteral("gapLineAmount"));
    // A style sheet reaches the palette when the widget is polished; before that the colour read
    // below could still be the default one.
    amountLabel->ensurePolished();
    QCOMPARE(amountLabel->palette().color(amountLabel->foregroundRole()), AppTheme::toneColor(tone));
    // With the comma as decimal point the text must begin "+0,000". Checking the start alone
    // leaves the currency after it free.
    if (amount == 0)
        QVERIFY(text.startsWith(
            QString(QStringLiteral("+0") + QLocale(QLocale::French).decimalPoint() + QStringLiteral("000"))));
}

// The rows stand on both sides of the limit: 899 still stacks the cards and 900 is the first width
// to put them side by side.
void TestFinanceHealth::gapCardsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("800: stacked") << 800 << false;
    QTest::newRow("899: stacked") << 899 << false;
    QTest::newRow("900: side by side") << 900 << true;
    QTest::newRow("1366: side by side") << 1366 << true;
}

void TestFinanceHealth::gapCardsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, sideBySide);
    FinancialGapAnalysisPage* page = gapPage(gapOf({}), width);
    QVERIFY(page);
    // The page fills the navigator, so the limit applies to the width given to the window.
    QTRY_COMPARE(page->width(), width);
    QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    // Carries out the layouts still waiting in the queue, so that the positions read below are
    // those of the final arrangement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* expected = page->findChild<QWidget*>(QStringLiteral("gapExpected"));
    auto* found = page->findChild<QWidget*>(QStringLiteral("gapFound"));
    auto* unexplained = page->findChild<QWidget*>(QStringLiteral("gapUnexplained"));
    auto* explained = page->findChild<QWidget*>(QStringLiteral("gapExplained"));
    // Two cards at the same height are in one row, so the comparison of the two y values is itself
    // the answer to compare with the column. The cards go in pairs: expected with found,
    // unexplained with explained.
    QTRY_COMPARE(expected->y() == found->y(), sideBySide);
    QCOMPARE(explained->y() == unexplained->y(), sideBySide);
    // An odd number of pixels cannot be halved, 101 giving 51 and 50, hence the tolerance of one.
    // Stacked cards take the full width and must match exactly.
    if (sideBySide)
        QVERIFY(qAbs(expected->width() - found->width()) <= 1);
    else
        QCOMPARE(expected->width(), found->width());
}

void TestFinanceHealth::gapFailureAndRefresh()
{
    m_f->server.faults().add(
        standin::Fault { .method = "GET", .path = kGap, .kind = standin::FaultKind::status });
    auto* page = open(std::make_unique<FinancialGapAnalysisPage>(*m_f->container, 1));
    QVERIFY(loaded(page));
    QCOMPARE(labelText(page, "gapErrorText"), QStringLiteral("Impossible de charger l'analyse d'écart."));
    QPushButton* again = page->findChild<QPushButton*>(QStringLiteral("gapErrorRefresh"));
    QVERIFY(again && again->isVisibleTo(page));
    QCOMPARE(again->text(), QStringLiteral("Actualiser"));
    // The page keeps its title while it shows the error.
    QCOMPARE(page->appBar()->title(), QStringLiteral("Où est passé mon argent ?"));
    again->click();
    QVERIFY(loaded(page));
    // The demo company's analysis: seven supplier debts, a sale, an adjustment and a code shown nowhere.
    QWidget* debts = page->findChild<QWidget*>(QStringLiteral("gapGroup_UNPAID_SUPPLIER_DEBT"));
    QVERIFY(debts && debts->isVisibleTo(page));
    // Five of the seven debts, since a new group starts folded.
    QCOMPARE(shown<QWidget>(debts, QStringLiteral("gapLine")).size(), 5);
    // Over the whole page: the five debts shown, one sale and one adjustment make seven. The line
    // with the unknown code adds nothing.
    QCOMPARE(shown<QWidget>(page, QStringLiteral("gapLine")).size(), 7);
    QCOMPARE(requestsTo(kGap), 2);
}

void TestFinanceHealth::overviewHeadByUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("cards");
    // The administrator sees the finance view but not the two cards kept for root, and the manager
    // sees none of it.
    QTest::newRow("administrator") << QStringLiteral("admin")
                                   << QStringList { QStringLiteral("copilotEntry") };
    QTest::newRow("root") << QStringLiteral("root")
                          << QStringList { QStringLiteral("copilotEntry"), QStringLiteral("gapAnalysisEntry"),
                                 QStringLiteral("rootCopilotEntry") };
    QTest::newRow("manager: no finance view, no head") << QStringLiteral("gerant") << QStringList {};
}

void TestFinanceHealth::overviewHeadByUser()
{
    QFETCH(QString, user);
    QFETCH(QStringList, cards);
    // Replaces the sign-in of init(). The role comes from the name, so "root" gives ROLE_ROOT;
    // "gerant" is the exception, as its role is ROLE_MANAGER.
    m_f->signInAs(user,
        { QStringLiteral("ROLE_")
            + (user == QLatin1StringView("gerant") ? QStringLiteral("MANAGER") : user.toUpper()) });
    // Held until the end of the test, so that the provider stays listened to while the user loads
    // and while the section reads it.
    const ProviderSubscription watching
        = m_f->container->listen(currentUserProvider, [](const AsyncValue<CurrentUser>&) {});
    QTRY_VERIFY(m_f->container->read(currentUserProvider).hasValue());
    recordRoutes(
        { QStringLiteral("copilot"), QStringLiteral("financialGapAnalysis"), QStringLiteral("rootCopilot") });
    auto* section = open(std::make_unique<FinanceHealthSection>(*m_f->container));
    // The banner belongs to users with the finance right and appears once the dashboard has been
    // loaded, so the test starts that refresh itself.
    if (m_f->container->read(currentUserProvider)
            .valueOr(CurrentUser::empty())
            .hasPermission(QStringLiteral("FINANCE_VIEW"))) {
        awaitTask(m_f->container->notifier(financeControllerProvider)->refreshDashboard());
        QTRY_VERIFY(section->banner());
        QVERIFY(loaded(section->banner()));
        // A refresh of the overview keeps the banner and its answer: one check per banner.
        FinancialHealthBanner* first = section->banner();
        awaitTask(m_f->container->notifier(financeControllerProvider)->refreshDashboard());
        QCoreApplication::processEvents();
        // The same pointer, so the banner was kept and not built again. The count after it shows
        // that it did not ask again either.
        QCOMPARE(section->banner(), first);
        QCOMPARE(requestsTo(kHealth), 1);
    }
    QStringList names;
    // Matching the end of the name takes the cards and leaves out their inner labels, such as
    // gapAnalysisEntry_title.
    for (QWidget* w : section->findChildren<QWidget*>())
        if (w->objectName().endsWith(QStringLiteral("Entry")) && w->isVisibleTo(section))
            names << w->objectName();
    QCOMPARE(names, cards);
    // Three cards means root, the one user for whom each card can be tapped.
    if (cards.size() == 3) {
        QCOMPARE(labelText(section, "gapAnalysisEntry_title"), QStringLiteral("Où est passé mon argent ?"));
        click(section->findChild<QWidget*>(QStringLiteral("gapAnalysisEntry")));
        click(section->findChild<QWidget*>(QStringLiteral("rootCopilotEntry")));
        click(section->findChild<QWidget*>(QStringLiteral("copilotEntry")));
        QStringList routes;
        for (const Pushed& p : m_pushed)
            routes << p.route;
        QCOMPARE(routes,
            (QStringList { QStringLiteral("financialGapAnalysis"), QStringLiteral("rootCopilot"),
                QStringLiteral("copilot") }));
        // The gap card was tapped first, so its arguments come first. The page needs the company
        // id to know whose analysis to load.
        QCOMPARE(m_pushed.first().arguments.value(QStringLiteral("companyId")).toLongLong(), 1);
    }
    if (cards.isEmpty())
        QVERIFY(!section->banner());
}

// Uses the application's own registrations in place of the recorders, so it checks that these
// route names lead to the real pages.
void TestFinanceHealth::theRoutesOpenTheirPages()
{
    FeatureContext context(*m_f->container, m_f->navigation);
    registerFeatures(context);
    // The gate of the routes reads the user's menu and rights: loaded, as the shell has them.
    const ProviderSubscription menu
        = m_f->container->listen(appContextProvider, [](const AsyncValue<AppContext>&) {});
    QTRY_VERIFY(m_f->container->read(appContextProvider).hasValue());
    // A blank page at the bottom of the stack gives the pushed page something to go back to, which
    // is why its back button must show below.
    m_navigator->replaceAll(std::make_unique<QWidget>());
    m_navigator->show();
    m_f->navigation.pushRoute(QStringLiteral("financialGapAnalysis"), { { QStringLiteral("companyId"), 1 } });
    // Read straight after the push, so the page must be in place at once. The cast gives null if
    // another page, or none of this type, came up.
    auto* page = qobject_cast<FinancialGapAnalysisPage*>(m_navigator->currentPage());
    QVERIFY(page);
    QVERIFY(loaded(page));
    QVERIFY(page->appBar()->backButton()->isVisibleTo(page));
    QCOMPARE(requestsTo(kGap), 1);
    m_f->navigation.pushRoute(QStringLiteral("purchasePaymentReminders"));
    auto* bar = m_navigator->currentPage()->findChild<PageAppBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->title(), QStringLiteral("Échéancier fournisseurs"));
    // The context and the menu subscription are locals that end with this function, before
    // cleanup() runs. So the pages are put away and the last requests are waited for here.
    m_navigator->replaceAll(std::make_unique<QWidget>());
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
}

void TestFinanceHealth::savesScreenshots()
{
    for (const bool arabic : { false, true }) {
        // Set before the widgets are made, so that they are built with the texts and the direction
        // of the language.
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        // Settles the layout over a few turns and then takes the whole navigator, not just the
        // page. False means that the picture could not be written.
        const auto save = [this](const QString& name) {
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            return m_navigator->grab().save(QDir(testOutputDir()).filePath(name));
        };
        // The holder gives the banner a parent inside the page; the stretch below takes up the
        // spare height so that the banner stays at the top at its own size. Ownership of both
        // passes to the navigator through open().
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        auto* shownBanner
            = new FinancialHealthBanner(*m_f->container, 1, holder); // the demo company, in the red
        column->addWidget(shownBanner);
        column->addStretch(1);
        open(std::unique_ptr<QWidget>(holder));
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
        QVERIFY(loaded(shownBanner));
        click(shown<QWidget>(shownBanner, QStringLiteral("healthCount")).value(0));
        // The demo company has two anomalies, and the picture is to show both tiles.
        QTRY_COMPARE(shown<QWidget>(shownBanner, QStringLiteral("healthTile")).size(), 2);
        QVERIFY(save(QStringLiteral("finance_health_%1.png").arg(lang)));
        shown<QPushButton>(shownBanner, QStringLiteral("healthExplain")).first()->click();
        QDialog* language = nullptr;
        QTRY_VERIFY((language = shownDialog(QStringLiteral("explanationLanguageSheet"))));
        QVERIFY(language->grab().save(
            QDir(testOutputDir()).filePath(QStringLiteral("finance_explain_language_%1.png").arg(lang))));
        language
            ->findChild<QPushButton*>(
                arabic ? QStringLiteral("explanationArabic") : QStringLiteral("explanationFrench"))
            ->click();
        QDialog* sheet = nullptr;
        QTRY_VERIFY((sheet = shownDialog(QStringLiteral("plainExplanationSheet"))));
        QVERIFY(sheet->grab().save(
            QDir(testOutputDir()).filePath(QStringLiteral("finance_explain_%1.png").arg(lang))));
        // Closed and gone before the next language starts; a sheet still open under the same name
        // could be taken for the new one.
        sheet->reject();
        QTRY_VERIFY(!shownDialog(QStringLiteral("plainExplanationSheet")));

        // One width on each side of the limit of 900, so that the pictures show the cards both
        // side by side and stacked.
        for (const int width : { 1366, 800 }) {
            auto* page = open(std::make_unique<FinancialGapAnalysisPage>(*m_f->container, 1), width);
            QVERIFY(loaded(page));
            QVERIFY(save(QStringLiteral("finance_gap_%1_%2.png").arg(lang).arg(width)));
        }
    }
    // The locale belongs to the whole application, so French is put back after the Arabic pass.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Provides main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestFinanceHealth)
#include "common/money/money3.h"
#include "test_finance_health.moc"
