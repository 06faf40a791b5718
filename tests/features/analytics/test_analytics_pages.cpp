// The analytics section as a user meets it, against the stand-in: the filter bar by clicks, the
// pickers, the tab frame's states, the export, the production and AI tabs, the section shell; and
// screenshots of the shell in French and in Arabic.
#include "analytics_test_window.h"
#include "support/app_fixture.h"
#include "support/fake_platform.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/adaptive_section_navigation.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/platform_providers.h"
#include "core/theme/app_theme.h"
#include "core/ui/date_filter/date_range_picker_dialog.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "features/analytics/presentation/filter/dimension_chip.h"
#include "features/analytics/presentation/filter/dimension_picker_sheet.h"
#include "features/analytics/presentation/pages/analytics_ai_page.h"
#include "features/analytics/presentation/pages/analytics_manufacturing_page.h"
#include "features/analytics/presentation/public/analytics_shell.h"
#include "features/analytics/presentation/public/filter_bar.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_reference_providers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;

// Lets a column of a test table hold a dimension.
Q_DECLARE_METATYPE(AnalyticsDimension)

namespace {

const QString kManufacturing = QStringLiteral("/api/analytics/manufacturing/summary");
const QString kRecommendations = QStringLiteral("/api/analytics/ai/recommendations");

// Signed in as the demo administrator over a manual clock, with the share function and the
// folders of the test.
struct PagesFixture : AppFixture {
    // Holds what a test writes to disk and is removed with the fixture.
    QTemporaryDir root;
    FakeKnownFolders folders;
    FakeShareService share;
    FakeFileSaver saver;

    // The overrides are set before a test builds its first widget, so no page or button can have
    // read the real services. The clock is manual, which gives the dates checked below a fixed
    // now.
    PagesFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
        // Just a path: the folder is not created here, so a test can tell from its absence that
        // nothing was written there.
        folders.temporaryFolder = root.filePath(QStringLiteral("tmp"));
        // The casts give the override the interface's pointer type. The fakes remain members of
        // the fixture, where the tests set their answers and read what they received.
        container->overrideWithValue(knownFoldersProvider, static_cast<KnownFolders*>(&folders));
        container->overrideWithValue(shareServiceProvider, static_cast<ShareService*>(&share));
        container->overrideWithValue(fileSaverProvider, static_cast<FileSaver*>(&saver));
    }
    // The save dialog's answer: a file in the user's own folder.
    QString chooses(const QString& name)
    {
        // Creates the folder but not the file, so a file found there later was written by the
        // export. The full path is returned for the test to compare.
        QDir(root.path()).mkpath(QStringLiteral("Téléchargements"));
        saver.next = root.filePath(QStringLiteral("Téléchargements/") + name);
        return *saver.next;
    }

    // The requests received so far, the newest last. The tests count them to tell a new load from
    // figures already there.
    QList<standin::HttpRequest> manufacturingRequests() const
    {
        return server.requestsTo(kManufacturing, "GET");
    }
    // The filter state that the bar shows and the requests are built from, for tests that change
    // it without clicks.
    AnalyticsFilterNotifier& filter() { return *container->notifier(analyticsFilterProvider); }
};

// Triggers the menu's entry with this text without opening the menu. A text that is not there
// triggers nothing, and the check after the call then fails.
void choosePeriod(FilterBar* bar, const QString& text)
{
    for (QAction* action : bar->periodMenu()->actions())
        if (action->text() == text)
            action->trigger();
}

// The dialog of this kind shown over the window; null when none shows in time.
template <class T> T* openDialog(QWidget* window)
{
    T* dialog = nullptr;
    // Runs the event loop until the condition holds or the wait times out, as a dialog may appear
    // after the click has returned.
    const bool shown = QTest::qWaitFor([&] {
        // One closed before may still wait for its deletion.
        for (T* each : window->findChildren<T*>())
            if (each->isVisible())
                dialog = each;
        return dialog != nullptr;
    });
    // The dialog stays owned by the window. Callers check for null before they use it.
    return shown ? dialog : nullptr;
}

// A real click on the chip, then the wait for its sheet; null when the sheet does not open.
DimensionPickerSheet* openPicker(QWidget* window, DimensionChip* chip)
{
    QTest::mouseClick(chip->button(), Qt::LeftButton);
    return openDialog<DimensionPickerSheet>(window);
}

// One insight as the server sends it. The message is the same for all, as the tests below tell
// insights apart by subject, type, value, confidence and status.
QJsonObject insight(
    const char* subject, const char* type, double value, double confidence, const char* status)
{
    return QJsonObject { { "type", type }, { "subject", subject }, { "value", value },
        { "confidence", confidence }, { "message", "Un message." }, { "status", status } };
}

// What a tab shows after a load that failed without a request's refusal.
const FutureProvider<int> failingProvider(autoDispose, [](Ref&) -> QCoro::Task<int> {
    // The co_return after the throw is not reached, yet it must stay: it makes the lambda a
    // coroutine, so the error travels in the task to whoever awaits it. Without it the exception
    // would leave the call itself.
    throw std::runtime_error("answer of the wrong shape");
    co_return 0;
});

} // namespace

class TstAnalyticsPages : public QObject {
    Q_OBJECT
private slots:
    // The expected texts are French, so the locale is set here and does not come from the machine
    // that runs the tests.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Runs after each test, also after one that failed half-way, so the right-to-left row of the
    // screenshots cannot change the tests that follow.
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void periodsChangeTheFiguresAndTheReset();
    void customRangeIsConfirmedOrLeft();
    void warehousePickerSetsAndClearsItsDimension();
    void failingListIsAnEmptyList();
    void referenceListsAskTheirSearch_data();
    void referenceListsAskTheirSearch();

    void refreshKeepsTheFiguresAFilterChangeDoesNot();
    void failuresShowTheirMessage();
    void exportSharesTheServersFile();
    void aDialogLeftExportsNothing();
    void aPdfThatIsNoPdfIsNotSaved();
    void refusedExportSaysWhyAndStaysUsable();
    void secondExportWhileBusyIsIgnored();

    void productionShowsTheServersFigures();
    void shellBuildsATabOnceOnItsFirstChoice();
    void aiListsOnlyTrainedInsights_data();
    void aiListsOnlyTrainedInsights();
    void aiFailureKeepsTheKindsUsable();

    void screenshots_data();
    void screenshots();
};

// Follows the number of requests: one for the first load, a second for yesterday, a third for this
// month and a fourth for this month again. The reset button shows while the filter differs from
// its default and hides once the default is back, whether by the menu or by the button.
void TstAnalyticsPages::periodsChangeTheFiguresAndTheReset()
{
    PagesFixture f;
    auto* page = new AnalyticsManufacturingPage(*f.container);
    Window w(page);
    FilterBar* bar = page->scaffold()->filterBar();
    QTRY_COMPARE(page->scaffold()->shown(), AnalyticsScreenScaffoldBase::Shown::data);
    QCOMPARE(bar->periodButton()->text(), QStringLiteral("Ce mois"));
    // isHidden tells whether the button itself was hidden, whatever the state of the window around
    // it.
    QVERIFY(bar->resetButton()->isHidden());
    QCOMPARE(f.manufacturingRequests().size(), 1);

    choosePeriod(bar, QStringLiteral("Hier"));
    // The request leaves through the event loop, so its count is waited for. The button's text has
    // changed by then.
    QTRY_COMPARE(f.manufacturingRequests().size(), 2);
    QCOMPARE(queryValue(f.manufacturingRequests().last(), "period"), QStringLiteral("YESTERDAY"));
    QCOMPARE(bar->periodButton()->text(), QStringLiteral("Hier"));
    QVERIFY(!bar->resetButton()->isHidden());

    // The period already in force asks again: the figures are reloaded.
    choosePeriod(bar, QStringLiteral("Ce mois"));
    QTRY_COMPARE(f.manufacturingRequests().size(), 3);
    QVERIFY(bar->resetButton()->isHidden());
    choosePeriod(bar, QStringLiteral("Ce mois"));
    QTRY_COMPARE(f.manufacturingRequests().size(), 4);
    QVERIFY(bar->resetButton()->isHidden());

    choosePeriod(bar, QStringLiteral("Cette année"));
    QTRY_VERIFY(!bar->resetButton()->isHidden());
    // The reset takes effect within the click, so the text and the button can be compared without
    // a wait.
    QTest::mouseClick(bar->resetButton(), Qt::LeftButton);
    QCOMPARE(bar->periodButton()->text(), QStringLiteral("Ce mois"));
    QVERIFY(bar->resetButton()->isHidden());
}

// Goes through the picker three times: cancelled, saved, and opened again to see that it starts
// from the saved range.
void TstAnalyticsPages::customRangeIsConfirmedOrLeft()
{
    PagesFixture f;
    auto* page = new AnalyticsManufacturingPage(*f.container);
    Window w(page);
    FilterBar* bar = page->scaffold()->filterBar();
    QTRY_COMPARE(f.manufacturingRequests().size(), 1);

    choosePeriod(bar, QStringLiteral("Période personnalisée"));
    DateRangePickerDialog* picker = openDialog<DateRangePickerDialog>(&w.window);
    QVERIFY(picker);
    // The limits of the days that can be chosen: a fixed first day, and a last day that follows
    // the test's clock.
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2018, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2026, 1, 2)); // the clock's now + 24 h
    QTest::mouseClick(picker->findChild<QPushButton*>("dateRangeCancel"), Qt::LeftButton);
    QTRY_VERIFY(!picker || !picker->isVisible());
    QCOMPARE(bar->periodButton()->text(), QStringLiteral("Ce mois"));
    QCOMPARE(f.filter().filter().period(), AnalyticsPeriod::thisMonth);
    // Cancelling sends nothing: the count is still the one of the first load, and the period is
    // unchanged.
    QCOMPARE(f.manufacturingRequests().size(), 1);

    choosePeriod(bar, QStringLiteral("Période personnalisée"));
    // The inner brackets mark the assignment inside the condition as meant. The macro repeats it
    // until a dialog is found.
    QTRY_VERIFY((picker = openDialog<DateRangePickerDialog>(&w.window)));
    // The calendar's signal is sent directly in place of clicks on its cells, whose positions
    // depend on style and font. The first day starts the range and the second ends it.
    emit picker->calendar()->clicked(QDate(2025, 3, 1));
    emit picker->calendar()->clicked(QDate(2025, 3, 15));
    QTest::mouseClick(picker->findChild<QPushButton*>("dateRangeSave"), Qt::LeftButton);
    QTRY_COMPARE(bar->periodButton()->text(), QStringLiteral("01/03/25 → 15/03/25"));
    QTRY_COMPARE(f.manufacturingRequests().size(), 2);
    const standin::HttpRequest sent = f.manufacturingRequests().last();
    QCOMPARE(queryValue(sent, "period"), QStringLiteral("CUSTOM"));
    // Both ends go out as midnight of the chosen day, without a time zone, next to a period named
    // CUSTOM.
    QCOMPARE(queryValue(sent, "dateFrom"), QStringLiteral("2025-03-01T00:00:00"));
    QCOMPARE(queryValue(sent, "dateTo"), QStringLiteral("2025-03-15T00:00:00"));

    // Opened again, the picker shows the range in force.
    QTRY_VERIFY(!w.window.findChild<DateRangePickerDialog*>());
    choosePeriod(bar, QStringLiteral("Période personnalisée"));
    QTRY_VERIFY((picker = openDialog<DateRangePickerDialog>(&w.window)));
    QCOMPARE(picker->range(), std::make_optional(std::pair { QDate(2025, 3, 1), QDate(2025, 3, 15) }));
    picker->reject();
}

// Takes one dimension through its whole life: chosen by mouse, shown on the chip, cleared by its
// mark, chosen by keys, cleared in code, and left unchanged when the sheet is closed.
void TstAnalyticsPages::warehousePickerSetsAndClearsItsDimension()
{
    PagesFixture f;
    auto* page = new AnalyticsManufacturingPage(*f.container);
    Window w(page);
    FilterBar* bar = page->scaffold()->filterBar();
    QTRY_COMPARE(f.manufacturingRequests().size(), 1);
    // The period is moved off its default first, so that the check after the clearing can tell a
    // cleared dimension from a full reset.
    choosePeriod(bar, QStringLiteral("Hier"));
    QTRY_COMPARE(f.manufacturingRequests().size(), 2);

    DimensionChip* chip = bar->chip(AnalyticsDimension::warehouse);
    QCOMPARE(chip->text(), QStringLiteral("Dépôt"));
    QVERIFY(chip->clearButton()->isHidden());
    DimensionPickerSheet* sheet = openPicker(&w.window, chip);
    QVERIFY(sheet);
    QCOMPARE(labelText(sheet, "analytics_picker_title"), QStringLiteral("Dépôt"));
    QCOMPARE(sheet->searchField()->placeholderText(), QStringLiteral("Rechercher…"));
    // The list is loaded when the sheet opens, so its entries are waited for. The search that
    // brought them asks for one page of 500 with an empty body.
    QTRY_COMPARE(sheet->shownLabels().size(), 36);
    const standin::HttpRequest search = f.server.requestsTo("/api/warehouses/search", "POST").last();
    QCOMPARE(search.rawQuery, QStringLiteral("page=0&size=500"));
    QCOMPARE(search.jsonObject(), QJsonObject());

    // The search is on the whole label, the code included, whatever the case.
    QTest::keyClicks(sheet->searchField(), QStringLiteral("CENT"));
    QCOMPARE(sheet->shownLabels(),
        (QStringList { "DEP-001 · Dépôt central Tunis", "MAG-005 · Magasin Sousse Centre" }));
    // These keys follow the ones already typed, so the search is now for CENTRE: "central" no
    // longer matches, and "Centre" still does.
    QTest::keyClicks(sheet->searchField(), QStringLiteral("RE"));
    QCOMPARE(sheet->shownLabels(), (QStringList { "MAG-005 · Magasin Sousse Centre" }));
    // The index counts the entries shown after the search, so 0 is MAG-005 and not the first
    // warehouse of the full list. The request then carries its id, 5.
    sheet->choose(0);
    QTRY_COMPARE(f.manufacturingRequests().size(), 3);
    QCOMPARE(queryValue(f.manufacturingRequests().last(), "warehouseId"), QStringLiteral("5"));
    QTRY_COMPARE(chip->text(), QStringLiteral("MAG-005 · Magasin Sousse Centre"));
    QVERIFY(!chip->clearButton()->isHidden());
    // Set, the chip is filled in the primary colour and its words are white on it; cleared, grey again.
    const auto words = [chip] {
        // The text colour is read from the button's palette on each call, so the same lambda
        // serves for the chip when set and when cleared.
        return chip->findChild<QPushButton*>(QStringLiteral("analytics_chip_button"))
            ->palette()
            .color(QPalette::ButtonText);
    };
    QCOMPARE(toneOf(chip), Tone::info);
    QCOMPARE(words(), AppTheme::colors().onPrimary);

    // Its delete mark clears that dimension alone: the period stays.
    f.filter().setDimension(AnalyticsDimension::brand, 2);
    QTRY_COMPARE(bar->chip(AnalyticsDimension::brand)->text(), QStringLiteral("MRQ-02 · Délice"));
    // A second dimension is set by now. After this click the warehouse must be gone from the
    // filter, while the brand and yesterday's period remain.
    QTest::mouseClick(chip->clearButton(), Qt::LeftButton);
    QCOMPARE(chip->text(), QStringLiteral("Dépôt"));
    QCOMPARE(toneOf(chip), Tone::neutral);
    QCOMPARE(words(), AppTheme::colors().menuText);
    QCOMPARE(f.filter().filter().id(AnalyticsDimension::warehouse), std::nullopt);
    QCOMPARE(f.filter().filter().id(AnalyticsDimension::brand), std::make_optional<qint64>(2));
    QCOMPARE(f.filter().filter().period(), AnalyticsPeriod::yesterday);

    // By keys: the search, Arrow Down to the first entry shown, Enter chooses it.
    sheet = openPicker(&w.window, chip);
    QVERIFY(sheet);
    // The sheet gives its search field the focus after it has opened. The keys below rely on that
    // start.
    QTRY_VERIFY(sheet->searchField()->hasFocus());
    QTest::keyClicks(sheet->searchField(), QStringLiteral("sfax"));
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    // Enter goes to whatever has the focus now, as on a real keyboard. It reaches the list because
    // Arrow Down has moved the focus there from the search field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(chip->text(), QStringLiteral("DEP-004 · Dépôt Sfax Nord"));
    // Waits until the sheet is deleted and not just hidden, so the next one opened is the only one
    // under the window.
    QTRY_VERIFY(!w.window.findChild<DimensionPickerSheet*>());
    f.filter().setDimension(AnalyticsDimension::warehouse, std::nullopt);

    // A sheet closed without a choice changes nothing.
    sheet = openPicker(&w.window, chip);
    QVERIFY(sheet);
    sheet->reject();
    QCOMPARE(f.filter().filter().id(AnalyticsDimension::warehouse), std::nullopt);
}

// A list that cannot be loaded must not block the filter: the picker says that there is no
// element, and a dimension set by its id still works. The failure is not announced in a snackbar.
void TstAnalyticsPages::failingListIsAnEmptyList()
{
    PagesFixture f;
    // The refusal is set before the bar exists, so the first search for warehouses already meets
    // it.
    f.server.answerWith("POST", "/api/warehouses/search",
        standin::Answer::problem(500, "Internal Server Error", QStringLiteral("Base indisponible.")));
    auto* bar = new FilterBar(*f.container);
    Window w(bar, 1000, 200);
    DimensionPickerSheet* sheet = openPicker(&w.window, bar->chip(AnalyticsDimension::warehouse));
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->placeholderText(), QStringLiteral("Aucun élément"));
    sheet->reject();

    // With no list to look the id up in, the chip falls back on the dimension's name and the
    // number: "Dépôt #12".
    f.filter().setDimension(AnalyticsDimension::warehouse, 12);
    QTRY_VERIFY(!f.server.requestsTo("/api/warehouses/search", "POST").isEmpty());
    QCOMPARE(bar->chip(AnalyticsDimension::warehouse)->text(), QStringLiteral("Dépôt #12"));
    QVERIFY(!bar->resetButton()->isHidden());
    QCOMPARE(shownSnackbar(&w.window), QString());
}

// One row for each dimension: the address its list comes from, the body sent, and the first label
// expected. Categories, brands, families and sub-families ask for active records; warehouses,
// suppliers and clients send an empty body. An empty first label means that it is not compared.
void TstAnalyticsPages::referenceListsAskTheirSearch_data()
{
    QTest::addColumn<AnalyticsDimension>("dimension");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("first");
    const QJsonObject active { { "active", true } };
    QTest::newRow("warehouses") << AnalyticsDimension::warehouse << "/api/warehouses/search" << QJsonObject()
                                << "DEP-001 · Dépôt central Tunis";
    QTest::newRow("categories") << AnalyticsDimension::category << "/api/categories/search" << active << "";
    QTest::newRow("brands") << AnalyticsDimension::brand << "/api/brands/search" << active
                            << "MRQ-01 · Zitouna";
    QTest::newRow("suppliers") << AnalyticsDimension::supplier << "/api/suppliers/search" << QJsonObject()
                               << "";
    QTest::newRow("clients") << AnalyticsDimension::client << "/api/clients/search" << QJsonObject() << "";
    QTest::newRow("families") << AnalyticsDimension::family << "/api/families/search" << active
                              << "FAM-01 · Épicerie";
    QTest::newRow("sub-families") << AnalyticsDimension::subFamily << "/api/sub-families/search" << active
                                  << "SF-011 · Conserves";
}

void TstAnalyticsPages::referenceListsAskTheirSearch()
{
    QFETCH(AnalyticsDimension, dimension);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(QString, first);
    PagesFixture f;
    const FutureProvider<QList<RefItem>>* provider = refProviderFor(dimension);
    QVERIFY(provider);
    // Waits for the list outside any widget. The container keeps the result, which is why one
    // request is counted below.
    const QList<RefItem> items = awaitTask(f.container->future(*provider));
    QVERIFY(!items.isEmpty());
    if (!first.isEmpty())
        QCOMPARE(items.first().label, first);
    const QList<standin::HttpRequest> sent = f.server.requestsTo(path, "POST");
    // The count comes first, so the query and body compared next belong to the one request sent.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().rawQuery, QStringLiteral("page=0&size=500"));
    QCOMPARE(sent.first().jsonObject(), body);

    // A bare list reads as a page does; an answer of another kind is an empty list.
    f.container->invalidate(*provider);
    f.server.answerWith("POST", path, standin::Answer::json(200, QJsonArray { QJsonObject { { "id", 4 } } }));
    QCOMPARE(awaitTask(f.container->future(*provider)), (QList<RefItem> { RefItem { 4, "#4", {} } }));
    // The container would hand out the list it already has. Invalidating the provider makes the
    // next future ask the server again and meet the answer set on the line below, where "content"
    // is a number and not a list.
    f.container->invalidate(*provider);
    f.server.answerWith("POST", path, standin::Answer::json(200, QJsonObject { { "content", 3 } }));
    QCOMPARE(awaitTask(f.container->future(*provider)), QList<RefItem>());
}

// The same frame behaves in two ways while it waits: a refresh asks for the same figures and
// leaves them on screen, while a new filter makes them wrong and takes them away.
void TstAnalyticsPages::refreshKeepsTheFiguresAFilterChangeDoesNot()
{
    PagesFixture f;
    auto* page = new AnalyticsManufacturingPage(*f.container);
    Window w(page);
    AnalyticsScreenScaffoldBase* frame = page->scaffold();
    QTRY_COMPARE(frame->shown(), AnalyticsScreenScaffoldBase::Shown::data);

    f.server.holdAnswers("GET", kManufacturing);
    QTest::mouseClick(frame->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(f.server.heldCount(), 1);
    QCOMPARE(frame->shown(), AnalyticsScreenScaffoldBase::Shown::data);
    QVERIFY(frame->dataView()->findChild<KpiCard*>());

    // The refresh is still waiting when the period changes, so two requests are held. The frame
    // leaves the old figures at once and has no data view until an answer comes.
    f.filter().setPeriod(AnalyticsPeriod::lastMonth);
    QTRY_COMPARE(f.server.heldCount(), 2);
    QCOMPARE(frame->shown(), AnalyticsScreenScaffoldBase::Shown::loading);
    QVERIFY(!frame->dataView());
    f.server.releaseHeld(standin::Answer::json(200, QJsonObject { { "numberOfOrders", 4 } }));
    QTRY_COMPARE(frame->shown(), AnalyticsScreenScaffoldBase::Shown::data);
    // The first tile is the number of orders, so it shows the 4 of the released answer.
    QCOMPARE(frame->dataView()->findChild<KpiCard*>()->valueLabel()->text(), QStringLiteral("4"));
}

// Two kinds of failure give different messages: a refusal by the server shows the server's own
// words, and any other error a general sentence.
void TstAnalyticsPages::failuresShowTheirMessage()
{
    PagesFixture f;
    // A request refused: the server's words under the tab's title; the error stays through a retry.
    f.server.answerWith("GET", kManufacturing,
        standin::Answer::problem(503, "Service Unavailable", QStringLiteral("Calcul en cours, réessayez.")));
    auto* page = new AnalyticsManufacturingPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), AnalyticsScreenScaffoldBase::Shown::error);
    QCOMPARE(labelText(page, "stateTitle"), QStringLiteral("Impossible de charger la production."));
    QCOMPARE(labelText(page, "stateMessage"), QStringLiteral("Calcul en cours, réessayez."));
    // The answer to the retry is held, so the test can see that the error stays in place
    // meanwhile. The empty object released after it is a valid answer, and the tab then shows its
    // data view.
    f.server.holdAnswers("GET", kManufacturing);
    QTest::mouseClick(page->findChild<QPushButton*>("stateRetry"), Qt::LeftButton);
    QTRY_COMPARE(f.server.heldCount(), 1);
    QCOMPARE(page->scaffold()->shown(), AnalyticsScreenScaffoldBase::Shown::error);
    f.server.releaseHeld(standin::Answer::json(200, QJsonObject {}));
    QTRY_COMPARE(page->scaffold()->shown(), AnalyticsScreenScaffoldBase::Shown::data);

    // Any other failure: a plain request to try again.
    auto* other = new AnalyticsScreenScaffold<int>(*f.container, failingProvider, QStringLiteral("Essai"),
        QStringLiteral("Impossible de charger l'essai."), [](int) { return new QWidget; });
    Window w2(other);
    // The text of the exception must not reach the user: the title is the tab's, and the message
    // is the general one.
    QTRY_COMPARE(other->shown(), AnalyticsScreenScaffoldBase::Shown::error);
    QCOMPARE(labelText(other, "stateTitle"), QStringLiteral("Impossible de charger l'essai."));
    QCOMPARE(labelText(other, "stateMessage"), QStringLiteral("Veuillez réessayer."));
}

// Saved where the save dialog said, never in a folder other users share, and said so.
void TstAnalyticsPages::exportSharesTheServersFile()
{
    PagesFixture f;
    // The filter in force goes with the export: the id 3 must come back in the request's query.
    f.filter().setDimension(AnalyticsDimension::warehouse, 3);
    auto* button
        = new ExportMenuButton(*f.container, QStringLiteral("low-stock"), QStringLiteral("Stock bas"));
    Window w(button, 400, 100);
    QCOMPARE(button->formats()->actions().size(), 2);
    QCOMPARE(button->formats()->actions().at(0)->text(), QStringLiteral("Exporter en CSV (Excel)"));
    // This name differs from the suggested one, low-stock.pdf. The path compared later therefore
    // proves that the dialog's answer is used and not the suggestion.
    const QString chosen = f.chooses(QStringLiteral("stock bas mars.pdf"));
    button->formats()->actions().at(1)->trigger();
    // The file is shared before the button is free again, so both are waited for.
    QTRY_COMPARE(f.share.shared.size(), 1);
    QTRY_VERIFY(!button->isBusy());
    QVERIFY(button->isEnabled());
    QCOMPARE(f.saver.suggestedName, QStringLiteral("low-stock.pdf"));
    QCOMPARE(f.saver.nameFilter, QStringLiteral("Documents PDF (*.pdf)"));

    // The format shows in three places that must agree: the end of the address, the Accept header,
    // and the type given to the share function.
    const standin::HttpRequest sent
        = f.server.requestsTo("/api/analytics/reports/low-stock.pdf", "GET").last();
    QCOMPARE(sent.header("Accept"), QByteArray("application/pdf"));
    QCOMPARE(queryValue(sent, "warehouseId"), QStringLiteral("3"));
    const FakeShareService::Shared& shared = f.share.shared.first();
    QCOMPARE(shared.path, chosen);
    QCOMPARE(shared.mimeType, QStringLiteral("application/pdf"));
    QCOMPARE(shared.subject, QStringLiteral("Stock bas"));
    QVERIFY(shared.content.startsWith("%PDF"));
    QCOMPARE(
        shownSnackbar(&w.window), QStringLiteral("Export enregistré : ") + QDir::toNativeSeparators(chosen));
    // The temporary folder was not even created, so the report did not pass through it on its way
    // to the chosen file.
    QVERIFY(!QFileInfo::exists(f.folders.temporaryFolder));

    // The second export, by the other entry of the menu, shows that the button can be used again
    // and that name and type follow the format.
    const QString csv = f.chooses(QStringLiteral("stock.csv"));
    button->formats()->actions().at(0)->trigger();
    QTRY_COMPARE(f.share.shared.size(), 2);
    QCOMPARE(f.share.shared.last().path, csv);
    QCOMPARE(f.saver.suggestedName, QStringLiteral("low-stock.csv"));
    QCOMPARE(f.share.shared.last().mimeType, QStringLiteral("text/csv"));
    QVERIFY(!f.share.shared.last().content.isEmpty());
}

// Leaving the save dialog asks nothing of the server and says nothing.
void TstAnalyticsPages::aDialogLeftExportsNothing()
{
    PagesFixture f;
    auto* button
        = new ExportMenuButton(*f.container, QStringLiteral("low-stock"), QStringLiteral("Stock bas"));
    Window w(button, 400, 100);
    // No file is the answer of a dialog that was left.
    f.saver.next.reset();
    button->formats()->actions().at(0)->trigger();
    QTRY_VERIFY(!button->isBusy());
    // The dialog was opened once, and it comes before the request: since it was left, no report
    // was asked for.
    QCOMPARE(f.saver.asked, 1);
    QVERIFY(f.server.requestsTo("/api/analytics/reports/low-stock.csv", "GET").isEmpty());
    QVERIFY(f.share.shared.isEmpty());
    QCOMPARE(shownSnackbar(&w.window), QString());
}

// An HTML page sent as the PDF is said and kept nowhere: the file the user had stays.
void TstAnalyticsPages::aPdfThatIsNoPdfIsNotSaved()
{
    PagesFixture f;
    // The answer has the status 200 and calls itself a PDF, while its body is HTML. The refusal
    // can therefore come from the content alone.
    f.server.answerWith("GET", "/api/analytics/reports/low-stock.pdf",
        standin::Answer::raw(200, "<!DOCTYPE html><html><body>Portail</body></html>", "application/pdf"));
    auto* button
        = new ExportMenuButton(*f.container, QStringLiteral("low-stock"), QStringLiteral("Stock bas"));
    Window w(button, 400, 100);
    const QString chosen = f.chooses(QStringLiteral("low-stock.pdf"));
    button->formats()->actions().at(1)->trigger();
    QTRY_COMPARE(shownSnackbar(&w.window),
        QStringLiteral("Échec de l'export : Le serveur n'a pas envoyé un document PDF : rien n'a été "
                       "enregistré. Réessayez plus tard."));
    // A place for the file had been chosen, so its absence shows that the content is judged before
    // anything is written.
    QVERIFY(!QFileInfo::exists(chosen));
    QVERIFY(f.share.shared.isEmpty());
    QVERIFY(!button->isBusy());
}

// The error comes after the file was chosen. The button is locked while it waits and must be free
// again after the failure, with nothing shared.
void TstAnalyticsPages::refusedExportSaysWhyAndStaysUsable()
{
    PagesFixture f;
    f.server.answerWith("GET", "/api/analytics/reports/top-customers.csv",
        standin::Answer::problem(
            500, "Internal Server Error", QStringLiteral("Le rapport n'a pas pu être généré.")));
    auto* button
        = new ExportMenuButton(*f.container, QStringLiteral("top-customers"), QStringLiteral("Top clients"));
    Window w(button, 400, 100);
    // Without a chosen file the export would end at the dialog and not reach the refusal.
    f.chooses(QStringLiteral("top-customers.csv"));
    button->formats()->actions().at(0)->trigger();
    // Checked without a wait: the button is busy as soon as the entry is triggered, and the answer
    // cannot be handled before the event loop runs again.
    QVERIFY(button->isBusy());
    QVERIFY(!button->isEnabled());
    // The server's words, never the error's dump.
    QTRY_COMPARE(
        shownSnackbar(&w.window), QStringLiteral("Échec de l'export : Le rapport n'a pas pu être généré."));
    QVERIFY(!button->isBusy());
    QVERIFY(button->isEnabled());
    QVERIFY(f.share.shared.isEmpty());
}

void TstAnalyticsPages::secondExportWhileBusyIsIgnored()
{
    PagesFixture f;
    const QString path = QStringLiteral("/api/analytics/reports/products-abc.pdf");
    // Keeps the first export waiting for its answer, so the calls below fall while it is running.
    f.server.holdAnswers("GET", path);
    auto* button
        = new ExportMenuButton(*f.container, QStringLiteral("products-abc"), QStringLiteral("Analyse ABC"));
    Window w(button, 400, 100);
    f.chooses(QStringLiteral("products-abc.pdf"));
    // The function is called directly, as the button is disabled while busy: the guard must hold
    // in the export itself and not just in the button.
    button->exportAs(QStringLiteral("pdf"));
    QTRY_COMPARE(f.server.heldCount(), 1);
    // The same format and the other one are both ignored, not queued: after the release there is
    // one PDF request, no CSV request and one shared file.
    button->exportAs(QStringLiteral("pdf"));
    button->exportAs(QStringLiteral("csv"));
    f.server.releaseHeld(standin::Answer::raw(200, "%PDF-1.4 held", "application/pdf"));
    QTRY_COMPARE(f.share.shared.size(), 1);
    QTRY_VERIFY(!button->isBusy());
    QCOMPARE(f.server.requestsTo(path, "GET").size(), 1);
    QVERIFY(f.server.requestsTo("/api/analytics/reports/products-abc.csv", "GET").isEmpty());
    QCOMPARE(f.share.shared.first().content, QByteArray("%PDF-1.4 held"));
}

// Reads the whole tab back as texts, so a wrong figure, unit, order or caption fails in one
// comparison. The answer's total of 200 is not the 100 + 20 + 3 = 123 of its lines, which tells
// the server's total from a sum made in the page.
void TstAnalyticsPages::productionShowsTheServersFigures()
{
    PagesFixture f;
    f.server.answerWith("GET", kManufacturing,
        standin::Answer::json(200,
            QJsonObject { { "numberOfOrders", 1234 }, { "numberOfDoneOrders", 15 },
                { "quantityToProduce", 1200 }, { "quantityProduced", 1130.5 }, { "yieldPct", 94.2 },
                { "wasteQty", 70 }, { "materialCost", 100 }, { "laborCost", 20 }, { "overheadCost", 3 },
                // Not the sum of the lines: the server's total is the one shown.
                { "totalProductionCost", 200 }, { "averageUnitCost", 1.5 } }));
    auto* page = new AnalyticsManufacturingPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), AnalyticsScreenScaffoldBase::Shown::data);
    QWidget* body = page->scaffold()->dataView();
    QStringList tiles;
    // Each tile becomes one text, "name = value", followed by its caption after a slash if it has
    // one. Tiles of this tab have no trend badge.
    for (const KpiCard* card : body->findChildren<KpiCard*>()) {
        tiles.append(card->nameLabel()->text() + " = " + card->valueLabel()->text()
            + (card->captionLabel() ? " / " + card->captionLabel()->text() : QString()));
        QVERIFY(!card->badge());
    }
    // The narrow space between groups of digits and the no-break space before the unit, by code
    // point as the formatter writes them.
    const QString g(QChar(0x202F));
    const QString s(QChar(0x00A0));
    QCOMPARE(tiles,
        (QStringList { "Ordres de fabrication = 1" + g + "234 / 15 terminés",
            "Rendement = 94,20 % / 1" + g + "130,500 / 1" + g + "200,000", "Déchets = 70,000",
            "Coût total production = 200,00" + s + "TND", "Coût unitaire moyen = 1,50" + s + "TND" }));
    QCOMPARE(labelText(body, "analytics_section_title"), QStringLiteral("Décomposition des coûts"));
    QStringList costs;
    // The rows are found as const widgets while labelText takes a non-const one; the cast changes
    // nothing, as the text is just read.
    for (const QWidget* row : body->findChildren<QWidget*>("analytics_cost_row"))
        costs.append(labelText(const_cast<QWidget*>(row), "analytics_cost_label") + " = "
            + labelText(const_cast<QWidget*>(row), "analytics_cost_amount"));
    QCOMPARE(costs,
        (QStringList { "Matière = 100,00" + s + "TND", "Main d'œuvre = 20,00" + s + "TND",
            "Frais généraux = 3,00" + s + "TND", "Total = 200,00" + s + "TND" }));
}

// A tab costs its requests when it is first opened and not when the section is. The pages are
// counted by their index in the navigation: 9 is production and 10 the AI tab.
void TstAnalyticsPages::shellBuildsATabOnceOnItsFirstChoice()
{
    PagesFixture f;
    auto* shell = new AnalyticsShell(*f.container);
    Window w(shell);
    QCOMPARE(
        shell->navigation()->parentWidget()->objectName(), QStringLiteral("analytics_section_navigation"));
    QStringList shown;
    for (const QPushButton* button : shell->navigation()->buttons())
        shown.append(button->text());
    QCOMPARE(shown,
        (QStringList { "Tableau de bord", "Ventes", "Achats", "Stock", "Dépôts", "Clients", "Fournisseurs",
            "Finance", "Produits ABC", "Production", "IA" }));
    // The first tab is built with the shell; the ten others are null until they are chosen.
    QVERIFY(shell->page(0));
    for (int i = 1; i < 11; ++i)
        QVERIFY(!shell->page(i));
    // Gives a request sent too early the chance to leave before the count is compared with 0.
    QCoreApplication::processEvents();
    QCOMPARE(f.manufacturingRequests().size(), 0);

    QTest::mouseClick(shell->navigation()->buttons().at(9), Qt::LeftButton);
    QCOMPARE(shell->selectedIndex(), 9);
    auto* production = qobject_cast<AnalyticsManufacturingPage*>(shell->page(9));
    QVERIFY(production);
    QTRY_COMPARE(production->scaffold()->shown(), AnalyticsScreenScaffoldBase::Shown::data);
    QTest::mouseClick(shell->navigation()->buttons().at(10), Qt::LeftButton);
    QVERIFY(qobject_cast<AnalyticsAiPage*>(shell->page(10)));
    QTest::mouseClick(shell->navigation()->buttons().at(9), Qt::LeftButton);
    // The same page object as before: leaving a tab hides it and does not destroy it. Coming back
    // therefore sends no second request, and the figures are there at once.
    QCOMPARE(shell->page(9), production);
    QCoreApplication::processEvents();
    QCOMPARE(f.manufacturingRequests().size(), 1);
    QCOMPARE(production->scaffold()->shown(), AnalyticsScreenScaffoldBase::Shown::data);

    // Narrow, the switcher is a drop-down.
    w.window.resize(560, 700);
    QTRY_VERIFY(shell->navigation()->selector());
    // The choice survives the change from buttons to drop-down.
    QCOMPARE(shell->navigation()->selector()->currentIndex(), 9);
}

// An insight whose status says that its model is not trained is left out, whatever the case of the
// letters; when none remains, the tab says that it is coming soon. In the mixed row an empty
// subject is replaced by the type, and an empty status does not hide the insight.
void TstAnalyticsPages::aiListsOnlyTrainedInsights_data()
{
    QTest::addColumn<QJsonArray>("answer");
    QTest::addColumn<bool>("comingSoon");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("confidences");
    QTest::addColumn<QStringList>("values");
    const QString s(QChar(0x00A0));
    QTest::newRow("empty") << QJsonArray {} << true << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("none trained, any case") << QJsonArray { insight("A", "T", 1, 0.5, "MODEL_NOT_TRAINED"),
        insight("B", "T", 1, 0.5, "model_not_trained") }
                                            << true << QStringList {} << QStringList {} << QStringList {};
    // Four insights give three titles but two confidences and two values: "Caché" is left out, and
    // PRICE, with 0 for both, shows neither figure. A confidence is a fraction shown as a
    // percentage, so 0.857 becomes 85,70 %.
    QTest::newRow("mixed") << QJsonArray { insight("Café", "REORDER", 640, 0.5, "OK"),
        insight("Caché", "T", 1, 0.5, "Model_Not_Trained"), insight("", "PRICE", 0, 0, "OK"),
        insight("Perte", "LOSS", -12.5, 0.857, "") }
                           << false << QStringList { "Café", "PRICE", "Perte" }
                           << QStringList { "50,00 % sûr", "85,70 % sûr" }
                           << QStringList { "640,00" + s + "TND", "-12,50" + s + "TND" };
}

void TstAnalyticsPages::aiListsOnlyTrainedInsights()
{
    QFETCH(QJsonArray, answer);
    QFETCH(bool, comingSoon);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, confidences);
    QFETCH(QStringList, values);
    PagesFixture f;
    f.server.answerWith("GET", kRecommendations, standin::Answer::json(200, answer));
    auto* page = new AnalyticsAiPage(*f.container);
    Window w(page);
    // Any state but loading ends the wait, so a wrong end state fails at the next comparison with
    // its value and not by a timeout.
    QTRY_VERIFY(page->shown() != AnalyticsAiPage::Shown::loading);
    QCOMPARE(
        page->shown(), comingSoon ? AnalyticsAiPage::Shown::comingSoon : AnalyticsAiPage::Shown::insights);
    QCOMPARE(page->shownTitles(), titles);
    QStringList shownConfidences;
    QStringList shownValues;
    // When the tab is coming soon both lists stay empty, and the comparisons at the end expect
    // just that from the table.
    if (!comingSoon) {
        for (const QLabel* label : page->findChildren<QLabel*>("analytics_insight_confidence"))
            shownConfidences.append(label->text());
        for (const QLabel* label : page->findChildren<QLabel*>("analytics_insight_value"))
            shownValues.append(label->text());
    } else {
        QCOMPARE(labelText(page, "analytics_ai_coming_soon_title"), QStringLiteral("IA bientôt disponible"));
    }
    QCOMPARE(shownConfidences, confidences);
    QCOMPARE(shownValues, values);
}

// The choice of kind stays usable after an error: the user can move to another kind, come back to
// the failed one, and reload it.
void TstAnalyticsPages::aiFailureKeepsTheKindsUsable()
{
    PagesFixture f;
    f.server.answerWith("GET", kRecommendations,
        standin::Answer::problem(502, "Bad Gateway", QStringLiteral("Le service d'analyse ne répond pas.")));
    auto* page = new AnalyticsAiPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->shown(), AnalyticsAiPage::Shown::error);
    QCOMPARE(labelText(page, "stateTitle"), QStringLiteral("IA indisponible."));
    QCOMPARE(labelText(page, "stateMessage"), QStringLiteral("Le service d'analyse ne répond pas."));
    QVERIFY(page->kindChip("recommendations")->isChecked());

    // The demo anomalies come from a model not trained yet.
    QTest::mouseClick(page->kindChip("anomalies"), Qt::LeftButton);
    // The chosen kind changes within the click; the state of the tab follows with the answer.
    QCOMPARE(page->kind(), QStringLiteral("anomalies"));
    QVERIFY(page->kindChip("anomalies")->isChecked());
    QTRY_COMPARE(page->shown(), AnalyticsAiPage::Shown::comingSoon);
    // Tapping the chosen chip keeps it.
    QTest::mouseClick(page->kindChip("anomalies"), Qt::LeftButton);
    QVERIFY(page->kindChip("anomalies")->isChecked());
    // The second click on the same chip asked nothing: there is still one request for the
    // anomalies.
    QCOMPARE(f.server.requestsTo("/api/analytics/ai/anomalies", "GET").size(), 1);

    // Back to the kind left: it is asked again; the refresh button reloads the kind shown.
    f.server.removeRoute("GET", kRecommendations);
    QTest::mouseClick(page->kindChip("recommendations"), Qt::LeftButton);
    QTRY_COMPARE(page->shown(), AnalyticsAiPage::Shown::insights);
    QCOMPARE(f.server.requestsTo(kRecommendations, "GET").size(), 2);
    QCOMPARE(page->shownTitles(), (QStringList { "Café moulu 250 g", "Huile d'olive extra vierge 1 L" }));
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(f.server.requestsTo(kRecommendations, "GET").size(), 3);
    QCOMPARE(page->shown(), AnalyticsAiPage::Shown::insights);
}

// The name starts the file names of its row, so the three rows do not write over each other's
// pictures.
void TstAnalyticsPages::screenshots_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    QTest::newRow("French") << Qt::LeftToRight << 1366 << "analytics_fr";
    QTest::newRow("French narrow") << Qt::LeftToRight << 900 << "analytics_fr_narrow";
    QTest::newRow("Arabic") << Qt::RightToLeft << 1366 << "analytics_ar";
}

void TstAnalyticsPages::screenshots()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, width);
    QFETCH(QString, name);
    // Set before the shell is built, so its widgets are laid out in this direction from the start.
    // cleanup() puts it back.
    QGuiApplication::setLayoutDirection(direction);
    PagesFixture f;
    f.filter().setDimension(AnalyticsDimension::warehouse, 1);
    auto* shell = new AnalyticsShell(*f.container);
    Window w(shell, width, 768);
    // The pictures are taken from a window that is really on screen, with its final size and
    // layout.
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    shell->select(9);
    auto* production = qobject_cast<AnalyticsManufacturingPage*>(shell->page(9));
    QTRY_COMPARE(production->scaffold()->shown(), AnalyticsScreenScaffoldBase::Shown::data);
    // The label comes from the list of warehouses, loaded apart from the figures. Without this
    // wait the picture could show the chip before its name has arrived.
    QTRY_COMPARE(production->scaffold()->filterBar()->chip(AnalyticsDimension::warehouse)->text(),
        QStringLiteral("DEP-001 · Dépôt central Tunis"));
    QCoreApplication::processEvents();
    // Each save is checked, so a folder that cannot be written to fails the test instead of
    // leaving old pictures behind.
    QVERIFY(w.window.grab().save(QDir(testOutputDir()).filePath(name + "_production.png")));

    shell->select(10);
    auto* ai = qobject_cast<AnalyticsAiPage*>(shell->page(10));
    QTRY_COMPARE(ai->shown(), AnalyticsAiPage::Shown::insights);
    QCoreApplication::processEvents();
    QVERIFY(w.window.grab().save(QDir(testOutputDir()).filePath(name + "_ai.png")));
    ai->chooseKind(QStringLiteral("anomalies"));
    QTRY_COMPARE(ai->shown(), AnalyticsAiPage::Shown::comingSoon);
    QCoreApplication::processEvents();
    QVERIFY(w.window.grab().save(QDir(testOutputDir()).filePath(name + "_ai_coming_soon.png")));

    // The picker is opened from the AI tab's own filter bar, as the one of the production tab is
    // hidden by now. Its six brands are waited for, so the picture does not show an empty list.
    DimensionPickerSheet* sheet
        = openPicker(&w.window, ai->findChild<FilterBar*>()->chip(AnalyticsDimension::brand));
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->shownLabels().size(), 6);
    QVERIFY(sheet->grab().save(QDir(testOutputDir()).filePath(name + "_picker.png")));
    sheet->reject();
}

// These tests need an application with windows, which this creates before it runs the slots; the
// generated code for the class follows.
QTEST_MAIN(TstAnalyticsPages)
#include "test_analytics_pages.moc"
