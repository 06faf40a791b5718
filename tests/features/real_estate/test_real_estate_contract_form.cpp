// The contract form against the stand-in: its totals and the body it sends, the checks that send
// nothing, the simulated schedule and its due dates, the units and their prices, the import of a
// confirmed reservation, the buyer picker, and what takes the form's place after a submission.
#include "common/money/parse_amount.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/clients/presentation/public/quick_client_dialog.h"
#include "features/real_estate/presentation/contracts/contract_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_form_math.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_form_page.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/public/real_estate_routes.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/dialog_probe.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;

namespace {

// The project the tests work in. openForm() falls back to it when the arguments carry projectId 0,
// and unitId() looks a unit's number up among this project's units, so a number such as A-13 is
// resolved here and nowhere else.
constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
const QString kApi = QStringLiteral("/api/real-estate");

// Makes a displayed amount comparable with a literal typed on a keyboard. The narrow no-break
// space (U+202F) and the no-break space (U+00A0) become plain spaces, and the direction isolates
// U+2066 and U+2069 go. An amount grouped with U+202F and followed by U+00A0 and the currency then
// reads "240 000,000 TND". The text is taken by value, so the caller's string keeps its marks.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    return text;
}

// Replaces a field's text by key events, as a user would. QLineEdit emits textEdited() for keys
// but not for setText(), and a validator can refuse a key, so a test about what typing does goes
// through here while plain set-up may use setText(). The selection is erased first, so an empty
// text leaves the field empty.
void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Finds a header button by its exact French label. Null means that no button carries it: the
// signature tests use that to check that a sheet still offers "Valider le contrat", while the
// callers that click the result count on the label being there.
QPushButton* headerButton(EntityHeader* header, const QString& label)
{
    for (QPushButton* button : header->buttons())
        if (button->text() == label)
            return button;
    return nullptr;
}

// A client built in memory, without asking the server. The id is what counts:
// theBodyCarriesTheTypedTerms() expects clientId 2 in the body and
// aFormOpenedAgainShowsTheUnconfirmedDraft() compares the restored buyer with it, so a change of
// id has to reach the first of these too.
Client someBuyer()
{
    Client c;
    c.id = 2;
    c.firstName = QStringLiteral("Amine");
    c.lastName = QStringLiteral("Ben Salah");
    return c;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows of the slot named before the suffix, and init() and cleanup() run around each row, so a
// row starts with a new server, container and window. The theme and the locale belong to the
// process instead and outlive a row.
class TestRealEstateContractForm : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The expected texts of the suite are French, with a comma
    // for decimals, so a test that switches to Arabic has to put this locale back before it ends.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }

    // The simulation's VAT in decimals to the millime, a tie away from zero, as the server counts it.
    void simulationVatInDecimals_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("total");
        // 2.250 x 19 % is 0.4275, exactly half way between two millimes. Away from zero that gives
        // 0.428, and 2.250 + 0.428 = 2.678. A product taken in binary doubles may land just under
        // the tie and round down to 0.427.
        QTest::newRow("2,250 at 19 %") << "2,250"
                                       << ""
                                       << "19" << 0.428 << 2.678;
        // The same kind of tie with a rate of 1 %: 100.050 x 0.01 = 1.0005, counted as 1.001,
        // which makes the total 101.051.
        QTest::newRow("100,050 at 1 %") << "100,050"
                                        << ""
                                        << "1" << 1.001 << 101.051;
        // The rate itself has a decimal comma, the price has a grouping space, and the discount
        // comes off before the VAT: 1000 - 0.5 = 999.5, then 999.5 x 19.5 % = 194.9025, rounded to
        // 194.903, and 999.5 + 194.903 = 1194.403.
        QTest::newRow("19,5 % on 1 000 less 0,5") << "1 000"
                                                  << "0,5"
                                                  << "19,5" << 194.903 << 1194.403; // 194.9025
    }
    // Calls contractTotals() with the raw texts, without a form. QCOMPARE allows doubles only a
    // tiny relative difference, so an unrounded 0.4275 would not pass for 0.428.
    void simulationVatInDecimals()
    {
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, rate);
        QFETCH(double, vat);
        QFETCH(double, total);
        const ContractTotals t = contractTotals({ price }, discount, QString(), rate);
        QCOMPARE(t.vatAmount, vat);
        QCOMPARE(t.totalWithVat, total);
    }
    void init();
    void cleanup();

    void typingStartsWithTheBuyer();
    void theTabsAreATabStop();
    void theSideCardsFit_data();
    void theSideCardsFit();
    void totals_data();
    void totals();
    void theBodyCarriesTheTypedTerms();
    void checksSendNothing_data();
    void checksSendNothing();
    void draftAndSigningProblems_data();
    void draftAndSigningProblems();

    void simulation_data();
    void simulation();
    void typingNotFocusingPicksTheMode();
    void dueDates_data();
    void dueDates();
    void theDatePickerSetsTheContractDate();

    void unitsEnterWithTheirSalePrice();
    void noCandidateLeft();
    void aFailedReadOfTheUnitsIsSaidAndReadAgain();
    void aPressBeforeTheUnitsCameWaitsForThem();
    void aUnitGivenByIdIsTakenWhateverItsStatus();

    void submissions_data();
    void submissions();
    void thePreviewIsTheScheduleSigningMakes_data();
    void thePreviewIsTheScheduleSigningMakes();
    void aRefusedSignatureLeavesTheDraftsSheet_data();
    void aRefusedSignatureLeavesTheDraftsSheet();
    void aSignatureLostOnTheFormIsRetriedOnItsSheet();
    void aLostAnswerStoresTheContractOnce_data();
    void aLostAnswerStoresTheContractOnce();
    void aChangeAfterALostAnswerStoresOneContract_data();
    void aChangeAfterALostAnswerStoresOneContract();
    void aFormOpenedAgainShowsTheUnconfirmedDraft();

    void reservationImport_data();
    void reservationImport();
    void reservationPickerByKeys();
    void reservationLinesShowWhole_data();
    void reservationLinesShowWhole();
    void theWheelPassesOverTheFrequency_data();
    void theWheelPassesOverTheFrequency();
    void importingTwiceAddsTheUnitOnce();
    void silentImportFromTheArguments();

    void buyerPickerAsksTheClients();
    void aFailedClientSearchShowsItsFailure();
    void aNewClientBecomesTheBuyer();
    void openedByRoute();

    void screenshots();

private:
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // The server's own store, read in memory. A check made here sends no request, so it leaves the
    // log that calls() and posts() count untouched, and it shows what was really stored rather
    // than what a page believes.
    standin::RealEstateBook& book() const { return m_f->server.book<standin::RealEstateBook>(); }
    // Turns a unit's number into its id by walking the project's units. An unknown number ends the
    // whole run through qFatal(), which does not return, so callers can use the id without a check
    // and the function needs no fallback value.
    qint64 unitId(const QString& number) const
    {
        for (const QJsonObject& u : book().where(tenant(), Kind::unit, QStringLiteral("projectId"), kJasmins))
            if (u.value(QStringLiteral("unitNumber")).toString() == number)
                return u.value(QStringLiteral("id")).toInteger();
        qFatal("no unit %s", qPrintable(number));
    }
    // The log of requests under the real estate API, one line each, as "POST
    // /api/real-estate/contracts" or with "?" and the query when there is one. It is built again
    // at each call, so a QTRY macro sees new requests. Requests to other APIs, such as the client
    // search, are left out.
    QStringList calls() const
    {
        QStringList out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.path.startsWith(kApi))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ')
                        + (r.rawQuery.isEmpty() ? r.path : r.path + QLatin1Char('?') + r.rawQuery);
        return out;
    }
    // Counts the writes to the real estate API. The client search is a POST as well, but its path
    // is /api/clients/search, so a search made by the buyer's picker does not disturb a before and
    // after comparison.
    int posts() const
    {
        return int(std::ranges::count_if(calls(), [](const QString& c) { return c.startsWith(u"POST "); }));
    }
    // Meant to be compared before and after an action: the tests expect stored + 1, which holds
    // whatever number of contracts the demo data starts with.
    int contractsStored() const { return int(book().all(tenant(), Kind::contract).size()); }
    // The body of the latest contract creation, because a later match overwrites an earlier one.
    // The path is compared whole, so the sign requests below /contracts do not count. Until a
    // contract has been posted the result is an empty object, which is what the tests wait on with
    // isEmpty().
    QJsonObject lastContractBody() const
    {
        QJsonObject body;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method == "POST" && r.path == kApi + QStringLiteral("/contracts"))
                body = QJsonDocument::fromJson(r.body).object();
        return body;
    }
    // Shows a form in a navigator of its own and returns it. An empty widget lies beneath the
    // page, so the depth is 2 and the form can be popped or replaced. The navigator owns the page.
    // A second call in the same test replaces m_window, so a page returned by the first one must
    // not be used after it.
    RealEstateContractFormPage* openForm(RealEstateContractFormPage::Arguments args = {}, int width = 1366)
    {
        // A projectId of 0 stands for arguments left at their default. The name is overwritten
        // along with the id, while a caller that gives an id keeps its own name, even an empty
        // one.
        if (args.projectId == 0) {
            args.projectId = kJasmins;
            args.projectName = QStringLiteral("Résidence Les Jasmins");
        }
        auto* opener = new QWidget;
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(opener), width);
        m_window->navigator.resize(width, 768);
        // The navigation service has to know this navigator before the page exists, since the page
        // may navigate through it; cleanup() takes the pointer back before the window goes.
        m_f->navigation.setNavigator(&m_window->navigator);
        auto* page = new RealEstateContractFormPage(*m_f->container, std::move(args));
        m_window->navigator.push(std::unique_ptr<QWidget>(page));
        // QApplication::focusWidget() is null as long as no window of the application is active,
        // and several tests compare it or send keys to it. The result of the wait is dropped, so a
        // test that does not care about focus still runs on a platform that activates nothing.
        m_window->navigator.activateWindow();
        (void)QTest::qWaitForWindowActive(&m_window->navigator);
        return page;
    }
    // Ticks the units of these numbers in the add dialog.
    void addUnits(RealEstateContractFormPage* page, const QStringList& numbers)
    {
        // A QVERIFY that fails in this helper returns from the helper and not from the test that
        // called it. That is why callers look at selectedUnits() before they rely on the units
        // being there.
        page->tabs()->setIndex(RealEstateContractFormPage::kUnitsTab);
        AddUnitsDialog* dialog = nullptr;
        // The button is pressed again every 200 ms or so until the dialog shows, since the first
        // press may come before the units have been read. Repeating is harmless: a press made
        // while another one waits opens no second dialog, as
        // aPressBeforeTheUnitsCameWaitsForThem() checks.
        QVERIFY(QTest::qWaitFor([&] {
            QTest::mouseClick(page->addUnitButton(), Qt::LeftButton);
            return QTest::qWaitFor([&] { return (dialog = openDialogOf<AddUnitsDialog>()) != nullptr; }, 200);
        }));
        // Only the first line of an item is compared, and by its end, so the lines below it cannot
        // match by chance. A number that is not in the list is passed over without a word, and the
        // caller then finds fewer units than it asked for.
        for (int i = 0; i < dialog->list()->count(); ++i)
            for (const QString& number : numbers)
                if (dialog->list()->item(i)->text().section(QLatin1Char('\n'), 0, 0).endsWith(number))
                    dialog->list()->item(i)->setCheckState(Qt::Checked);
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        QTRY_VERIFY(!openDialogOf<AddUnitsDialog>());
    }
    // One unit at this price.
    RealEstateContractFormPage* formWorth(const QString& price, const QString& down = QStringLiteral("0"))
    {
        // The unit enters with its own sale price, which the given one then replaces, so the net
        // amount is exactly the price asked for as long as no discount is set. Down payment "0"
        // leaves all of it to be paid in instalments.
        RealEstateContractFormPage* page = openForm();
        addUnits(page, { QStringLiteral("A-13") });
        // Without the unit there is no price field and priceField() returns null, so the page goes
        // back as it is and the caller's own checks report the failure.
        if (page->selectedUnits().isEmpty())
            return page;
        page->priceField(unitId(QStringLiteral("A-13")))->setText(price);
        page->downPaymentField()->setText(down);
        return page;
    }

    std::unique_ptr<AppFixture> m_f;
    // Holds references to the fixture's container and navigation, so it cannot outlive m_f.
    std::unique_ptr<FeatureContext> m_context;
    // The window that owns the navigator and, through it, the opener and the pages. The pages work
    // with the fixture's container, so the window goes first.
    std::unique_ptr<NavigatorWindow> m_window;
};

// Runs before each data row. The token is stored before a page exists, so that the first request
// of a form already finds a session.
void TestRealEstateContractForm::init()
{
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
    m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
    // Registers the feature with this row's navigation. openedByRoute() depends on it, as it
    // reaches the form by its route instead of building the page.
    registerRealEstateFeature(*m_context);
}

// Takes a row down in an order that matters: dialogs, pending requests, navigator pointer, window,
// deferred deletions, context, fixture. It also runs after a test that failed half way, so it
// cannot assume that dialogs are closed or requests answered.
void TestRealEstateContractForm::cleanup()
{
    // A test that returned early can leave a modal dialog open with a page waiting for its result.
    // Rejecting the dialog lets that page finish before it is destroyed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    // A status of 0 marks a request that has not been answered. A connection cut by a reset fault
    // keeps it for good, so a test that cuts one has to call clearLog() or this wait runs out. The
    // result is kept and checked on the last line, because a QVERIFY here would return and skip
    // the rest of the clean-up.
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // Taken back before the window is destroyed, so the navigation service does not keep a pointer
    // to a navigator that is gone.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Objects released with deleteLater() die only when this event is delivered. Doing it here
    // destroys them while the container and the server they may still use exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    m_f.reset();
    QVERIFY(settled);
}

// --- Totals --------------------------------------------------------------------------------------

// Opened, the form gives the keyboard to the buyer's picker, drawn with the focus edge, while the
// other fields keep the resting one.
void TestRealEstateContractForm::theSideCardsFit_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<int>("width");
    // The page's width in a 1366 pixels window with the shell's sidebar docked, and alone.
    constexpr int kDockedSidebar = 248;
    // 1366 - 248 = 1118 pixels, the narrower of the two widths; each is tried left to right and
    // right to left.
    QTest::newRow("fr sidebar") << false << 1366 - kDockedSidebar;
    QTest::newRow("fr") << false << 1366;
    QTest::newRow("ar sidebar") << true << 1366 - kDockedSidebar;
    QTest::newRow("ar") << true << 1366;
}

// The cards beside the form ("Résumé financier", "Pièces jointes", "Récapitulatif") stand whole
// inside the page, away from the window's edge and the tabs' rule, with nothing to scroll sideways.
void TestRealEstateContractForm::theSideCardsFit()
{
    QFETCH(bool, arabic);
    QFETCH(int, width);
    // Set before the form is built, so that its texts and direction come out in the row's language
    // from the start.
    applyUiLocale(
        arabic ? QLocale(QLocale::Arabic, QLocale::Tunisia) : QLocale(QLocale::French, QLocale::France));
    // A failed check returns from the middle of the test. The guard puts French back on that path
    // too; otherwise the tests after this one would look for their French texts under an Arabic
    // locale.
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    RealEstateContractFormPage* page = openForm({}, width);
    auto* area = page->findChild<QScrollArea*>(QStringLiteral("entity_side_panel"));
    QVERIFY(area);
    QTRY_VERIFY(area->isVisible());
    // Laying out one widget can post a new layout request to its parent or its children, so a
    // single pass may leave the positions half settled. The requests are delivered first, then
    // whatever they caused.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QVERIFY(!area->horizontalScrollBar()->isVisible() || area->horizontalScrollBar()->maximum() == 0);
    // The viewport, the window and the cards have different parents. Their rectangles are brought
    // to screen coordinates so that they can be compared with each other.
    const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    const QRect window(page->window()->mapToGlobal(QPoint(0, 0)), page->window()->size());
    for (const char* name : { "contract_form_summary", "contract_form_attachments", "contract_form_recap" }) {
        auto* card = page->findChild<QFrame*>(QLatin1StringView(name));
        QVERIFY2(card && card->isVisible(), name);
        const QRect at(card->mapToGlobal(QPoint(0, 0)), card->size());
        // A card must keep 8 pixels from the left and right edges of the window and start at least
        // 8 pixels below the top of its viewport, where the tabs' rule is. Being inside the window
        // is not enough: the viewport could still cut the card at its side.
        QVERIFY2(window.adjusted(8, 0, -8, 0).contains(at) && at.left() >= viewport.left()
                && at.right() <= viewport.right() && at.top() >= viewport.top() + 8,
            qPrintable(QStringLiteral("%1 at %2..%3 from %4, its area %5..%6 from %7, the window %8..%9")
                           .arg(QLatin1StringView(name))
                           .arg(at.left())
                           .arg(at.right())
                           .arg(at.top())
                           .arg(viewport.left())
                           .arg(viewport.right())
                           .arg(viewport.top())
                           .arg(window.left())
                           .arg(window.right())));
    }
}

// The form's tabs take the keyboard on the way through the form, and the arrows change the tab.
void TestRealEstateContractForm::theTabsAreATabStop()
{
    RealEstateContractFormPage* page = openForm();
    auto* tabs = page->findChild<QTabBar*>(QStringLiteral("entity_tab_bar"));
    QVERIFY(tabs);
    // The form gives the focus to the buyer's picker shortly after it is shown. Starting the walk
    // earlier would send the first key to whatever had the focus before, or to no widget at all.
    QTRY_COMPARE(QApplication::focusWidget(), page->clientPicker()->display());
    QStringList walked;
    // Shift+Tab is sent to whichever widget has the focus, which moves it backwards. The limit of
    // 200 steps ends the walk when the focus goes round the form without stopping at the tabs; the
    // check below then fails and names the first 20 widgets passed.
    for (int i = 0; i < 200 && QApplication::focusWidget() != tabs; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        walked << QApplication::focusWidget()->objectName();
    }
    QVERIFY2(QApplication::focusWidget() == tabs, qPrintable(walked.mid(0, 20).join(u' ')));
    const int before = tabs->currentIndex();
    // In this French, left to right layout the Right arrow goes to the next tab. It would go the
    // other way in a right to left one, as QTabBar mirrors its arrow keys.
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), before + 1);
}

void TestRealEstateContractForm::typingStartsWithTheBuyer()
{
    RealEstateContractFormPage* page = openForm();
    QLineEdit* buyer = page->clientPicker()->display();
    QTRY_COMPARE(QApplication::focusWidget(), buyer);
    const AppColors& colors = AppTheme::colors();
    // The focus edge is two deep, dark at 0 and at 1. The resting edge of the agent's field below
    // is one deep: its colour at 0, then already the surface of the field at 1. Comparing both
    // depths tells a thicker edge from a mere change of colour.
    QCOMPARE(topEdge(buyer, 0), colors.primaryDark);
    QCOMPARE(topEdge(buyer, 1), colors.primaryDark);
    QLineEdit* agent = page->salesAgentField();
    QCOMPARE(topEdge(agent, 0), colors.primary);
    QCOMPARE(topEdge(agent, 1), colors.surface);
}

void TestRealEstateContractForm::totals_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("vatRow"); // "label=value", empty: no VAT rows
    QTest::addColumn<QString>("withVat");
    QTest::addColumn<QString>("vatLine");

    const QString none = QStringLiteral("Aucune TVA appliquée");
    // 150 000 + 100 000 - 10 000 = 240 000 net, less 40 000 paid down = 200 000 left. The VAT is
    // counted on the net before the down payment: 19 % of 240 000 = 45 600, which gives 285 600
    // with VAT.
    QTest::newRow("two units, discount, down payment, VAT 19")
        << "150000"
        << "100000"
        << "10000"
        << "40000"
        << "19"
        << "240 000,000 TND"
        << "200 000,000 TND"
        << "TVA (19.0%)=45 600,000 TND"
        << "285 600,000 TND"
        << "TVA : 45 600,000 TND  ·  Total TTC : 285 600,000 TND";
    // The discount of 300 000 exceeds the 250 000 of the two units. The net stops at 0 instead of
    // falling to -50 000, and the VAT rows stay, with a VAT of 0, because a rate was typed.
    QTest::newRow("discount above the sum") << "150000"
                                            << "100000"
                                            << "300000"
                                            << "0"
                                            << "19"
                                            << "0,000 TND"
                                            << "0,000 TND"
                                            << "TVA (19.0%)=0,000 TND"
                                            << "0,000 TND"
                                            << "TVA : 0,000 TND  ·  Total TTC : 0,000 TND";
    // A rate of 0 means that no VAT applies: the rows disappear and the line says so. The second
    // unit's price is empty here and counts as 0, so the net is the first unit's 150 000.
    QTest::newRow("VAT 0") << "150000"
                           << ""
                           << "0"
                           << "0"
                           << "0"
                           << "150 000,000 TND"
                           << "150 000,000 TND"
                           << ""
                           << "" << none;
    // A negative rate is taken as no VAT, not as a deduction of 5 %. The two rows after this one,
    // an empty rate and letters, end the same way.
    QTest::newRow("VAT negative") << "150000"
                                  << ""
                                  << "0"
                                  << "0"
                                  << "-5"
                                  << "150 000,000 TND"
                                  << "150 000,000 TND"
                                  << ""
                                  << "" << none;
    QTest::newRow("VAT empty") << "150000"
                               << ""
                               << "0"
                               << "0"
                               << ""
                               << "150 000,000 TND"
                               << "150 000,000 TND"
                               << ""
                               << "" << none;
    QTest::newRow("VAT letters") << "150000"
                                 << ""
                                 << "0"
                                 << "0"
                                 << "abc"
                                 << "150 000,000 TND"
                                 << "150 000,000 TND"
                                 << ""
                                 << "" << none;
    // The space groups and the comma marks the decimals, so "12 500,5" and "12500.5" are both 12
    // 500.5 and add up to 25 001.
    QTest::newRow("grouped with a comma reads as with a point") << "12 500,5"
                                                                << "12500.5"
                                                                << "0"
                                                                << "0"
                                                                << "0"
                                                                << "25 001,000 TND"
                                                                << "25 001,000 TND"
                                                                << ""
                                                                << "" << none;
    // Text that is no number counts as 0 in a price and in a discount alike: 0 + 100 000 - 0 = 100
    // 000. The other unit still counts.
    QTest::newRow("letters count 0") << "abc"
                                     << "100000"
                                     << "xyz"
                                     << "0"
                                     << "0"
                                     << "100 000,000 TND"
                                     << "100 000,000 TND"
                                     << ""
                                     << "" << none;
    // The whole net is paid down: 250 000 - 250 000 = 0 left, and the net itself is unchanged.
    QTest::newRow("down payment equal to the net") << "150000"
                                                   << "100000"
                                                   << "0"
                                                   << "250000"
                                                   << "0"
                                                   << "250 000,000 TND"
                                                   << "0,000 TND"
                                                   << ""
                                                   << "" << none;
}

// Fills the same five fields for each row and reads the result in three places: the side card, the
// VAT line and the contract built from the form. They have to agree, as they show the same totals.
void TestRealEstateContractForm::totals()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, discount);
    QFETCH(QString, down);
    QFETCH(QString, vat);
    QFETCH(QString, net);
    QFETCH(QString, remaining);
    QFETCH(QString, vatRow);
    QFETCH(QString, withVat);
    QFETCH(QString, vatLine);
    RealEstateContractFormPage* page = openForm();
    addUnits(page, { QStringLiteral("A-13"), QStringLiteral("A-14") });
    QCOMPARE(page->selectedUnits().size(), 2);
    // Both prices are overwritten, because the units came in with their own sale prices. An empty
    // text here clears the field and does not bring the sale price back.
    page->priceField(unitId(QStringLiteral("A-13")))->setText(first);
    page->priceField(unitId(QStringLiteral("A-14")))->setText(second);
    page->discountField()->setText(discount);
    page->downPaymentField()->setText(down);
    page->vatField()->setText(vat);
    QCOMPARE(plain(page->sideValue(QStringLiteral("Montant net (HT)"))), net);
    QCOMPARE(plain(page->sideValue(QStringLiteral("Reste à payer"))), remaining);
    // sideValue() gives an empty text for a row that is not shown, which is how the absence of the
    // VAT rows is checked. With a rate, vatRow holds the label and the value around "=", since the
    // label itself contains the rate, as in "TVA (19.0%)".
    if (vatRow.isEmpty()) {
        QCOMPARE(page->sideValue(QStringLiteral("Total TTC")), QString());
    } else {
        QCOMPARE(plain(page->sideValue(vatRow.section(QLatin1Char('='), 0, 0))),
            vatRow.section(QLatin1Char('='), 1));
        QCOMPARE(plain(page->sideValue(QStringLiteral("Total TTC"))), withVat);
    }
    QCOMPARE(plain(page->vatLine()), vatLine);
    // The built contract has a rate exactly when the rows are shown. A rate of 0, a negative one
    // or letters leave the optional unset.
    QCOMPARE(page->buildContract().vatRate.has_value(), !vatRow.isEmpty());
}

// Types each term in a form that needs cleaning up (spaces, comma, padding, an emptied price) and
// checks the JSON that leaves for the server.
void TestRealEstateContractForm::theBodyCarriesTheTypedTerms()
{
    RealEstateContractFormPage* page = openForm();
    addUnits(page, { QStringLiteral("A-13"), QStringLiteral("A-14") });
    page->setBuyer(someBuyer());
    page->priceField(unitId(QStringLiteral("A-13")))->setText(QStringLiteral("150000"));
    // An emptied price field still sends its unit, with an agreedPrice of 0.
    page->priceField(unitId(QStringLiteral("A-14")))->setText(QString());
    // The space is a grouping one and the comma a decimal one, so 10000 and 40000.5 are sent. What
    // is left to pay is 150 000 + 0 - 10 000 - 40 000.5 = 99 999.5, the amount checked below.
    page->discountField()->setText(QStringLiteral("10 000"));
    page->downPaymentField()->setText(QStringLiteral("40000,5"));
    page->vatField()->setText(QStringLiteral("19"));
    page->currencyBox()->setCurrentText(QStringLiteral("EUR"));
    // The spaces around the name are trimmed in the body, and the notes, made of spaces alone, are
    // sent as null and not as an empty text.
    page->salesAgentField()->setText(QStringLiteral("  Ines Karoui "));
    page->notesField()->setPlainText(QStringLiteral("   "));
    page->setContractDate(QDate(2025, 3, 5));
    // Every amount carries the chosen currency's code.
    QCOMPARE(plain(page->sideValue(QStringLiteral("Reste à payer"))), QStringLiteral("99 999,500 EUR"));
    // saveDraft() is a coroutine that is started here and not awaited. The test watches the log
    // until the body has arrived, so it depends on the request and not on what the page does with
    // the answer.
    fireAndForget(page->saveDraft());
    QTRY_VERIFY(!lastContractBody().isEmpty());
    const QJsonObject body = lastContractBody();
    // The mode TRAITE and the frequency MONTHLY are set nowhere in this test: they are what the
    // form starts with.
    const QJsonObject expected = QJsonDocument::fromJson(QStringLiteral(R"({
        "contractDate": "2025-03-05", "clientId": 2, "projectId": %1, "discountAmount": 10000,
        "downPayment": 40000.5, "paymentMode": "TRAITE",
        "units": [{"unitId": %2, "agreedPrice": 150000}, {"unitId": %3, "agreedPrice": 0}],
        "salesAgent": "Ines Karoui", "currency": "EUR", "paymentFrequency": "MONTHLY",
        "notes": null, "vatRate": 19})")
                                                             .arg(kJasmins)
                                                             .arg(unitId(QStringLiteral("A-13")))
                                                             .arg(unitId(QStringLiteral("A-14")))
                                                             .toUtf8())
                                     .object();
    // The expected keys are compared one by one, so the body may carry more of them. The value of
    // a missing key is undefined, which differs from null, so "notes" has to be present as null
    // and cannot simply be left out.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(body.value(it.key()) == it.value(), qPrintable(it.key()));
}

void TestRealEstateContractForm::checksSendNothing_data()
{
    QTest::addColumn<bool>("buyer");
    QTest::addColumn<bool>("unit");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("validate");
    QTest::addColumn<QString>("message");

    const QString above = QStringLiteral("L'acompte ne peut pas dépasser le montant net du contrat.");
    // A unit and its price are there, and only the buyer is missing. Even a draft is refused
    // without one.
    QTest::newRow("no buyer") << false << true << "0"
                              << "1" << false << "Sélectionnez ou créez un client acheteur.";
    QTest::newRow("no unit") << true << false << "0"
                             << "1" << true << "Ajoutez au moins une unité au contrat.";
    // One millime above the net of 100 000 is enough to be refused. The next row has the same
    // amounts with the other button: drafts and validations share this rule.
    QTest::newRow("down payment above the net, draft") << true << true << "100000,001"
                                                       << "1" << false << above;
    QTest::newRow("down payment above the net, validation") << true << true << "100000,001"
                                                            << "1" << true << above;
    // 360 instalments are the most allowed. The press is a validation with 100 000 left to pay, so
    // the count matters.
    QTest::newRow("count above 360 with an amount left")
        << true << true << "0"
        << "400" << true << "Indiquez un nombre d'échéances valide dans l'onglet \"Échéancier & Paiements\".";
    QTest::newRow("count 0 with an amount left")
        << true << true << "0"
        << "0" << true << "Indiquez un nombre d'échéances valide dans l'onglet \"Échéancier & Paiements\".";
    // The down payment equals the net, so no instalment is needed and a count of 0 would pass. A
    // negative count is still refused, with a message of its own.
    QTest::newRow("negative count, nothing left")
        << true << true << "100000"
        << "-2" << true << "Le nombre d'échéances doit être positif ou nul (0 = pas d'échéancier).";
}

// Presses a header button with one term missing or wrong, then checks three things: the message,
// that no POST was sent, and that the form is still there with what was typed.
void TestRealEstateContractForm::checksSendNothing()
{
    QFETCH(bool, buyer);
    QFETCH(bool, unit);
    QFETCH(QString, down);
    QFETCH(QString, count);
    QFETCH(bool, validate);
    QFETCH(QString, message);
    // Without a unit the form is opened as it is and the row's down payment is not typed, which is
    // why the end of the test expects "0" in that field then.
    RealEstateContractFormPage* page = unit ? formWorth(QStringLiteral("100000"), down) : openForm();
    if (buyer)
        page->setBuyer(someBuyer());
    // Typed by keys, so that the count becomes the field the schedule follows.
    typeInto(page->countField(), count);
    const int before = posts();
    QTest::mouseClick(
        headerButton(page->header(),
            validate ? QStringLiteral("Valider le contrat") : QStringLiteral("Enregistrer brouillon")),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), message);
    // A wrong submission could be on its way when the message shows. Waiting until nothing is
    // pending makes the comparison of the counts below mean that no POST came at all.
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(posts(), before);
    // Nothing typed is lost.
    QCOMPARE(page->countField()->text(), count);
    QCOMPARE(page->downPaymentField()->text(), unit ? down : QStringLiteral("0"));
    QCOMPARE(m_window->navigator.currentPage(), page);
}

// The rules behind those checks, at their edges: what they let through matters as much.
void TestRealEstateContractForm::draftAndSigningProblems_data()
{
    QTest::addColumn<bool>("buyer");
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("down");
    QTest::addColumn<double>("net");
    QTest::addColumn<ScheduleInputMode>("mode");
    QTest::addColumn<QString>("countText");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QString>("signing");
    const QString noCount
        = QStringLiteral("Indiquez un nombre d'échéances valide dans l'onglet \"Échéancier & Paiements\".");
    const QString negative
        = QStringLiteral("Le nombre d'échéances doit être positif ou nul (0 = pas d'échéancier).");
    const auto count = ScheduleInputMode::count;
    // Neither a buyer nor a unit: of the two problems, the buyer's is the one reported.
    QTest::newRow("the buyer is asked first")
        << false << 0 << 0.0 << 0.0 << count << "1" << 1 << 0.0 << "Sélectionnez ou créez un client acheteur."
        << "";
    // The limit itself is allowed: 100 000 paid down on 100 000 passes, and with nothing left a
    // count of 0 can be signed. The next row goes one millime over and is refused.
    QTest::newRow("down payment at the net")
        << true << 1 << 100000.0 << 100000.0 << count << "0" << 0 << 0.0 << ""
        << "";
    QTest::newRow("down payment a millime above")
        << true << 1 << 100000.001 << 100000.0 << count << "1" << 1 << 0.0
        << "L'acompte ne peut pas dépasser le montant net du contrat."
        << "";
    // The signing rule looks at the amount left that it is given, here 0, and not at the net of 50
    // 000. With no money left, 0 instalments are fine.
    QTest::newRow("cash sale, no instalment") << true << 2 << 0.0 << 50000.0 << count << "0" << 0 << 0.0 << ""
                                              << "";
    // This row and the next one pass as drafts and fail at signing. The count has no place in the
    // draft's rule, so a contract can be saved before its schedule is decided.
    QTest::newRow("no instalment while money remains")
        << true << 1 << 0.0 << 50000.0 << count << "0" << 0 << 50000.0 << "" << noCount;
    QTest::newRow("a negative count, nothing left")
        << true << 1 << 0.0 << 50000.0 << count << "-2" << -2 << 0.0 << "" << negative;
    // The count field is not the one followed: what it holds is not the user's.
    QTest::newRow("a negative count left behind in the amount mode")
        << true << 1 << 0.0 << 50000.0 << ScheduleInputMode::amount << "-2" << 4 << 50000.0 << ""
        << "";
}

void TestRealEstateContractForm::draftAndSigningProblems()
{
    QFETCH(bool, buyer);
    QFETCH(int, units);
    QFETCH(double, down);
    QFETCH(double, net);
    QFETCH(ScheduleInputMode, mode);
    QFETCH(QString, countText);
    QFETCH(int, count);
    QFETCH(double, remaining);
    QFETCH(QString, draft);
    QFETCH(QString, signing);
    // Only the two amounts that the draft's rule compares are given; the other totals keep their
    // defaults. The signing rule gets the amount left as a separate argument, so a row can combine
    // values that a real form would not produce together.
    const ContractTotals totals { .netAmount = net, .downPayment = down };
    QCOMPARE(contractDraftProblem(buyer, units, totals), draft);
    QCOMPARE(contractSigningProblem(mode, countText, count, remaining), signing);
}

// --- Schedule ------------------------------------------------------------------------------------

void TestRealEstateContractForm::simulation_data()
{
    // Each row types into one of the three linked fields (count, amount, duration) and expects the
    // notes beside the others. An empty amounts list means that the row does not compare the
    // single instalments, not that there are none.
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("field"); // count, amount or duration
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("amounts"); // first, ..., last (all when short)
    QTest::addColumn<QString>("countNote");
    QTest::addColumn<QString>("amountNote");
    QTest::addColumn<QString>("durationNote");

    // 1000 / 3 = 333.333..., rounded to 333.333 for the first two; the last takes what remains,
    // 1000 - 666.666 = 333.334, so the sum is exact.
    QTest::newRow("3 over 1 000") << "1000"
                                  << "count"
                                  << "3"
                                  << "MONTHLY" << 3
                                  << QStringList { "333,333 TND", "333,333 TND", "333,334 TND" } << ""
                                  << "Calculé : 333,333 TND / échéance"
                                  << "";
    // 1000 / 300 = 3.33, rounded up to 4 instalments: three of the amount typed and a last one of
    // 1000 - 900 = 100.
    QTest::newRow("amount 300") << "1000"
                                << "amount"
                                << "300"
                                << "MONTHLY" << 4
                                << QStringList { "300,000 TND", "300,000 TND", "300,000 TND", "100,000 TND" }
                                << "Calculé : 4 échéances"
                                << ""
                                << "";
    // 1000 / 1 gives 1000 instalments, more than 360. The schedule is left empty and not cut at
    // 360, and the note gives the number reached.
    QTest::newRow("amount 1") << "1000"
                              << "amount"
                              << "1"
                              << "MONTHLY" << 0 << QStringList {} << ""
                              << "Trop faible : 1000 échéances (max 360)"
                              << "";
    // An amount of 0 cannot divide the price. The count is 0 and no note complains, as for a field
    // that is not filled in yet.
    QTest::newRow("amount 0") << "1000"
                              << "amount"
                              << "0"
                              << "MONTHLY" << 0 << QStringList {} << ""
                              << ""
                              << "";
    // 2.1 / 0.3 is 7 in decimals but 7.000000000000001 in binary doubles. Rounding that quotient
    // up as it stands would give 8 instalments.
    QTest::newRow("2,1 at 0,3") << "2,1"
                                << "amount"
                                << "0,3"
                                << "MONTHLY" << 7 << QStringList {} << "Calculé : 7 échéances"
                                << ""
                                << "";
    QTest::newRow("duration 24 monthly") << "24000"
                                         << "duration"
                                         << "24"
                                         << "MONTHLY" << 24 << QStringList {} << "Calculé : 24 échéances"
                                         << "Calculé : 1 000,000 TND / échéance"
                                         << "Soit 24 échéances en périodicité mensuelle";
    // 24 months in periods of 3 make 8 instalments, of 24 000 / 8 = 3000.
    QTest::newRow("duration 24 quarterly") << "24000"
                                           << "duration"
                                           << "24"
                                           << "QUARTERLY" << 8 << QStringList {} << "Calculé : 8 échéances"
                                           << "Calculé : 3 000,000 TND / échéance"
                                           << "Soit 8 échéances en périodicité trimestrielle";
    // 25 / 3 = 8.33, rounded up to 9, so the last months started count as a full period. 24 000 /
    // 9 = 2666.667.
    QTest::newRow("duration 25 quarterly") << "24000"
                                           << "duration"
                                           << "25"
                                           << "QUARTERLY" << 9 << QStringList {} << "Calculé : 9 échéances"
                                           << "Calculé : 2 666,667 TND / échéance"
                                           << "Soit 9 échéances en périodicité trimestrielle";
    QTest::newRow("duration 4000 monthly") << "24000"
                                           << "duration"
                                           << "4000"
                                           << "MONTHLY" << 0 << QStringList {} << ""
                                           << ""
                                           << "Trop long : 4000 échéances (max 360)";
    // The limit is on the number of instalments and not on the months: 4000 / 12 = 333.33, rounded
    // up to 334, is below 360 and passes, while the same 4000 months monthly were refused in the
    // row above. 24 000 / 334 = 71.856.
    QTest::newRow("duration 4000 annual") << "24000"
                                          << "duration"
                                          << "4000"
                                          << "ANNUAL" << 334 << QStringList {} << "Calculé : 334 échéances"
                                          << "Calculé : 71,856 TND / échéance"
                                          << "Soit 334 échéances en périodicité annuelle";
    QTest::newRow("count 400") << "24000"
                               << "count"
                               << "400"
                               << "MONTHLY" << 0 << QStringList {} << "Maximum 360 échéances"
                               << ""
                               << "";
    // "1x" is not read as 1: a text that is no whole number gives no schedule.
    QTest::newRow("count letters") << "24000"
                                   << "count"
                                   << "1x"
                                   << "MONTHLY" << 0 << QStringList {} << ""
                                   << ""
                                   << "";
}

// Types into the field named by the row, then compares the count, the preview table, its title and
// the three notes. The down payment is 0 throughout, so the instalments have to add up to the
// price.
void TestRealEstateContractForm::simulation()
{
    QFETCH(QString, price);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, frequency);
    QFETCH(int, count);
    QFETCH(QStringList, amounts);
    QFETCH(QString, countNote);
    QFETCH(QString, amountNote);
    QFETCH(QString, durationNote);
    RealEstateContractFormPage* page = formWorth(price);
    QVERIFY(!page->selectedUnits().isEmpty());
    // The entry is looked up by its data, the code sent to the server, so the row does not depend
    // on the label shown. The frequency is set before typing, and the schedule is counted with it.
    page->frequencyBox()->setCurrentIndex(page->frequencyBox()->findData(frequency));
    page->tabs()->setIndex(RealEstateContractFormPage::kScheduleTab);
    QLineEdit* edit = field == u"count" ? page->countField()
        : field == u"amount"            ? page->amountField()
                                        : page->durationField();
    // setText() goes round a validator but does not count as typing. The "1" typed first makes
    // this field the one followed, and the refused text is then put in its place.
    if (text.contains(QLatin1Char('x'))) {
        // Refused by the field as typed: what a program or an old text could leave.
        typeInto(edit, QStringLiteral("1"));
        edit->setText(text);
    } else {
        typeInto(edit, text);
    }
    QCOMPARE(page->installmentCount(), count);
    // With no instalment the table is hidden, so a hidden table counts as 0 rows, whatever it may
    // still hold.
    QCOMPARE(page->preview()->isVisible() ? page->preview()->rowCount() : 0, count);
    QCOMPARE(page->previewTitle(), QStringLiteral("Aperçu de l'échéancier (%1 échéances)").arg(count));
    for (int i = 0; i < amounts.size(); ++i)
        QCOMPARE(plain(page->preview()->item(i, 3)->text()), amounts.at(i));
    // Compared in whole millimes, so that a difference in the last binary digit of the sum does
    // not fail the test while a lost millime does. For 1000 in 3, both sides are 1 000 000.
    if (count > 0) {
        double sum = 0;
        for (const SimulatedInstallment& row : page->schedule().rows)
            sum += row.amount;
        QCOMPARE(qRound64(sum * 1000), qRound64(parseAmount(price) * 1000));
        QCOMPARE(page->preview()->item(0, 2)->text(), QStringLiteral("Traite"));
    }
    QCOMPARE(plain(page->countNote()), countNote);
    QCOMPARE(plain(page->amountNote()), amountNote);
    QCOMPARE(plain(page->durationNote()), durationNote);
}

// Three fields describe one schedule, and the one last typed into is followed. The test goes from
// the duration to the amount and shows which step makes the change.
void TestRealEstateContractForm::typingNotFocusingPicksTheMode()
{
    RealEstateContractFormPage* page = formWorth(QStringLiteral("24000"));
    page->tabs()->setIndex(RealEstateContractFormPage::kScheduleTab);
    // 24 months, monthly: 24 instalments. Typing here makes the duration the field followed.
    typeInto(page->durationField(), QStringLiteral("24"));
    QCOMPARE(page->installmentCount(), 24);
    // Reached by the keyboard: the field takes the focus, nothing is typed.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(page->amountField(), &focusIn);
    QCOMPARE(page->scheduleMode(), ScheduleInputMode::duration);
    // The same duration, counted again in the new period.
    page->frequencyBox()->setCurrentIndex(page->frequencyBox()->findData(QStringLiteral("ANNUAL")));
    // 24 months in periods of 12 are 2 instalments. Had the form kept the count and not the
    // duration, it would still say 24.
    QCOMPARE(page->installmentCount(), 2);
    // From the first key typed the amount is followed: 24 000 / 5000 = 4.8, rounded up to 5.
    QTest::keyClicks(page->amountField(), QStringLiteral("5000"));
    QCOMPARE(page->scheduleMode(), ScheduleInputMode::amount);
    QCOMPARE(page->installmentCount(), 5);
    // Down payment equal to the net: nothing to simulate, whatever the fields hold.
    page->downPaymentField()->setText(QStringLiteral("24000"));
    // The fields still hold a duration and an amount, but 24 000 - 24 000 leaves 0 to share out,
    // so the schedule has no rows.
    QCOMPARE(page->schedule().rows.size(), 0);
    QCOMPARE(page->previewTitle(), QStringLiteral("Aperçu de l'échéancier (0 échéances)"));
}

void TestRealEstateContractForm::dueDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("button");

    // A month too short for the 31st runs over into the next one: 31 February 2025 is three days
    // past the 28th, so 3 March, and 31 April becomes 1 May. Each date is counted from the
    // contract's date and not from the one before, which is why 31 March follows 3 March.
    QTest::newRow("31 January, monthly")
        << QDate(2025, 1, 31) << "MONTHLY"
        << "4" << QStringList { "2025-03-03", "2025-03-31", "2025-05-01", "2025-05-31" }
        << "1ère échéance : 2025-03-03";
    // February 2024 has 29 days, so the 31st runs over by two: 2 March.
    QTest::newRow("31 January of a leap year")
        << QDate(2024, 1, 31) << "MONTHLY"
        << "1" << QStringList { "2024-03-02" } << "1ère échéance : 2024-03-02";
    // The schedule goes by quarters, with 15 April first, while the button shows the contract's
    // date plus one month, 15 February, whatever the frequency.
    QTest::newRow("quarterly: the button is one month on")
        << QDate(2025, 1, 15) << "QUARTERLY"
        << "2" << QStringList { "2025-04-15", "2025-07-15" } << "1ère échéance : 2025-02-15";
    // The months carry on into the next year: 15 November plus two months is 15 January 2026.
    QTest::newRow("past the year end")
        << QDate(2025, 11, 15) << "MONTHLY"
        << "3" << QStringList { "2025-12-15", "2026-01-15", "2026-02-15" } << "1ère échéance : 2025-12-15";
}

// The date is set before the frequency and the count; the dates are then read from column 1 of the
// preview. The 120 000 only make sure that there is something left to share out, as an empty
// schedule would have no dates.
void TestRealEstateContractForm::dueDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, frequency);
    QFETCH(QString, count);
    QFETCH(QStringList, days);
    QFETCH(QString, button);
    RealEstateContractFormPage* page = formWorth(QStringLiteral("120000"));
    page->setContractDate(date);
    page->frequencyBox()->setCurrentIndex(page->frequencyBox()->findData(frequency));
    typeInto(page->countField(), count);
    QCOMPARE(page->preview()->rowCount(), int(days.size()));
    for (int i = 0; i < days.size(); ++i)
        QCOMPARE(page->preview()->item(i, 1)->text(), days.at(i));
    QCOMPARE(page->firstDueButton()->text(), button);
}

void TestRealEstateContractForm::theDatePickerSetsTheContractDate()
{
    RealEstateContractFormPage* page = formWorth(QStringLiteral("120000"));
    QTest::mouseClick(page->dateButton(), Qt::LeftButton);
    DayPickerDialog* picker = nullptr;
    QTRY_VERIFY((picker = openDialogOf<DayPickerDialog>()));
    // The dialog is limited to the years 2000 to 2100 and opens on the contract's present date.
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
    QCOMPARE(picker->calendar()->selectedDate(), page->contractDate().date());
    picker->calendar()->setSelectedDate(QDate(2025, 1, 31));
    // Selecting a day does not choose it yet. QCalendarWidget emits activated() on a double click
    // or Enter, and the test emits it itself, so that the dialog accepts the day.
    emit picker->calendar()->activated(QDate(2025, 1, 31));
    QTRY_VERIFY(!openDialogOf<DayPickerDialog>());
    // One choice moves three things: the date on the button, the first due date (31 January plus a
    // month, 3 March) and the first row of the preview.
    QCOMPARE(page->dateButton()->text(), QStringLiteral("Date du contrat : 2025-01-31"));
    QCOMPARE(page->firstDueButton()->text(), QStringLiteral("1ère échéance : 2025-03-03"));
    QCOMPARE(page->preview()->item(0, 1)->text(), QStringLiteral("2025-03-03"));
    // Dismissed: the date stays.
    QTest::mouseClick(page->firstDueButton(), Qt::LeftButton);
    // The first due button opens a day picker as well. Rejecting it must leave the contract's date
    // alone.
    QTRY_VERIFY((picker = openDialogOf<DayPickerDialog>()));
    picker->reject();
    QTRY_VERIFY(!openDialogOf<DayPickerDialog>());
    QCOMPARE(page->contractDate().date(), QDate(2025, 1, 31));
}

// --- Units ---------------------------------------------------------------------------------------

void TestRealEstateContractForm::unitsEnterWithTheirSalePrice()
{
    RealEstateContractFormPage* page = openForm();
    // Two kinds of unit on purpose: A-13 has a sale price and B-25 has none.
    addUnits(page, { QStringLiteral("A-13"), QStringLiteral("B-25") });
    const qint64 priced = unitId(QStringLiteral("A-13"));
    const qint64 unpriced = unitId(QStringLiteral("B-25"));
    QCOMPARE(page->selectedUnits().size(), 2);
    // The price is written with a point and three decimals and no grouping, the form in which
    // parseAmount() and the field can take it back. A unit without a price gets an empty field,
    // not "0", though it counts as 0 in the totals.
    QCOMPARE(page->priceField(priced)->text(), QStringLiteral("300000.000"));
    QCOMPARE(page->priceField(unpriced)->text(), QString());
    QCOMPARE(plain(page->unitsTotalOf(unpriced)), QStringLiteral("0,000 TND"));
    typeInto(page->priceField(priced), QStringLiteral("150000"));
    QCOMPARE(plain(page->unitsTotalOf(priced)), QStringLiteral("150 000,000 TND"));
    QCOMPARE(plain(page->sideValue(QStringLiteral("Total unités"))), QStringLiteral("150 000,000 TND"));
    // Taking a unit out removes its field too, so priceField() returns null from here on; a
    // pointer kept from before would be stale.
    page->removeUnit(priced);
    QCOMPARE(page->priceField(priced), nullptr);
    QCOMPARE(page->sideValue(QStringLiteral("Nombre d'unités")), QStringLiteral("1"));
    // Back in the list with a fresh price; the unpriced one reads so in the dialog.
    page->tabs()->setIndex(RealEstateContractFormPage::kUnitsTab);
    QTest::mouseClick(page->addUnitButton(), Qt::LeftButton);
    AddUnitsDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<AddUnitsDialog>()));
    QStringList texts;
    for (int i = 0; i < dialog->list()->count(); ++i)
        texts << dialog->list()->item(i)->text();
    // B-25 is still in the contract and must not be offered a second time. A-13 has just been
    // taken out and can be added again by the call below.
    QVERIFY(std::ranges::none_of(texts, [](const QString& t) { return t.contains(u"B-25"); }));
    dialog->reject();
    addUnits(page, { QStringLiteral("A-13") });
    QCOMPARE(page->priceField(priced)->text(), QStringLiteral("300000.000"));
    // The available units were read once for all the openings.
    QCOMPARE(std::ranges::count_if(
                 calls(), [](const QString& c) { return c.startsWith(u"GET /api/real-estate/units?"); }),
        1);
}

void TestRealEstateContractForm::noCandidateLeft()
{
    // The units are marked as sold before the form opens, because the form reads the available
    // ones by itself when it starts, before a button is pressed.
    for (QJsonObject u : book().where(tenant(), Kind::unit, QStringLiteral("projectId"), kJasmins))
        if (u.value(QStringLiteral("status")).toString() == u"AVAILABLE")
            book().merge(tenant(), Kind::unit, u.value(QStringLiteral("id")).toInteger(),
                { { QStringLiteral("status"), QStringLiteral("SOLD") } });
    RealEstateContractFormPage* page = openForm();
    QTRY_VERIFY(std::ranges::any_of(
        calls(), [](const QString& c) { return c.startsWith(u"GET /api/real-estate/units"); }));
    // Pressed before the answer came, the button would wait for the units. Settling first means
    // that the message comes from a list that is known to be empty.
    QVERIFY(requestsSettled(*m_f));
    QTest::mouseClick(page->addUnitButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Toutes les unités disponibles de ce projet sont déjà dans le contrat."));
    QVERIFY(!openDialogOf<AddUnitsDialog>());
}

// The units are read when the form opens, and that read fails. The first press says why and reads
// again; the second press finds the units and opens the dialog.
void TestRealEstateContractForm::aFailedReadOfTheUnitsIsSaidAndReadAgain()
{
    // The fault takes the first read alone. The read started by the press below gets a normal
    // answer, which is what the end of the test relies on.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/units"),
        .kind = standin::FaultKind::status,
        .status = 500 });
    RealEstateContractFormPage* page = openForm();
    // The "?" at the end of the prefix counts the list reads and leaves out a read of a single
    // unit, whose path goes on with an id.
    const auto reads = [&] {
        return int(std::ranges::count_if(
            calls(), [](const QString& c) { return c.startsWith(u"GET /api/real-estate/units?"); }));
    };
    // Nothing has been pressed yet: this first read comes from the opening of the form.
    QTRY_COMPARE(reads(), 1);
    QVERIFY(requestsSettled(*m_f));
    QTest::mouseClick(page->addUnitButton(), Qt::LeftButton);
    QTRY_VERIFY(!shownSnackbar(page).isEmpty());
    QCOMPARE(shownSnackbar(page), standin::Fault::statusDetail(500));
    QTRY_COMPARE(reads(), 2);
    QVERIFY(requestsSettled(*m_f));
    QTest::mouseClick(page->addUnitButton(), Qt::LeftButton);
    AddUnitsDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<AddUnitsDialog>()));
    QVERIFY(dialog->list()->count() > 0);
}

void TestRealEstateContractForm::aPressBeforeTheUnitsCameWaitsForThem()
{
    // The answer is held back for a second, which leaves time to press the button twice before the
    // units are known.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/units"),
        .kind = standin::FaultKind::hold,
        .seconds = 1 });
    RealEstateContractFormPage* page = openForm();
    page->tabs()->setIndex(RealEstateContractFormPage::kUnitsTab);
    QTest::mouseClick(page->addUnitButton(), Qt::LeftButton);
    // Runs what can run now. The press has been handled by then, and the single request still in
    // flight is the held one, so a missing dialog means that the press is waiting and not that it
    // was lost.
    QVERIFY(runUntilDry());
    QCOMPARE(requestsInFlight(*m_f->client), 1); // the units, still held
    QVERIFY(!openDialogOf<AddUnitsDialog>());
    // A second press while the first waits opens no second dialog.
    QTest::mouseClick(page->addUnitButton(), Qt::LeftButton);
    AddUnitsDialog* dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = openDialogOf<AddUnitsDialog>()), 5000);
    QVERIFY(dialog->list()->count() > 0);
    dialog->reject();
    QTRY_VERIFY(!openDialogOf<AddUnitsDialog>());
    QVERIFY(requestsSettled(*m_f));
    // If the second press had been queued, its dialog would show up once the first one is closed.
    // Checking again after everything has settled catches that.
    QVERIFY(!openDialogOf<AddUnitsDialog>());
}

// The add dialog offers available units. A unit named in the arguments is read by its id instead,
// so a reserved one can enter the contract too, and with its sale price.
void TestRealEstateContractForm::aUnitGivenByIdIsTakenWhateverItsStatus()
{
    const qint64 reserved = unitId(QStringLiteral("A-11"));
    RealEstateContractFormPage* page
        = openForm({ .projectId = kJasmins, .projectName = {}, .reservation = {}, .unitId = reserved });
    QTRY_COMPARE(page->selectedUnits().size(), 1);
    QCOMPARE(page->selectedUnits().first().id, reserved);
    QCOMPARE(page->priceField(reserved)->text(), QStringLiteral("252000.000"));
    QCOMPARE(page->sideValue(QStringLiteral("Montant net (HT)")).isEmpty(), false);
    // A unit that does not read: the form starts without it, and says nothing.
    RealEstateContractFormPage* other
        = openForm({ .projectId = kJasmins, .projectName = {}, .reservation = {}, .unitId = 99999 });
    // The first window is gone by now, so only the new form is looked at. Once the failed read has
    // been answered there must be neither a unit nor a message.
    QVERIFY(requestsSettled(*m_f));
    QVERIFY(other->selectedUnits().isEmpty());
    QCOMPARE(shownSnackbar(other), QString());
}

// --- Submissions ---------------------------------------------------------------------------------

void TestRealEstateContractForm::submissions_data()
{
    QTest::addColumn<bool>("validate");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("count");
    // The POST requests expected, in order, with the new contract's id written as {id} because it
    // is not known beforehand.
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");

    const QString post = QStringLiteral("POST /api/real-estate/contracts");
    // A draft is a single request. The count typed in the form plays no part in it.
    QTest::newRow("draft") << false << "40000"
                           << "1" << QStringList { post } << "DRAFT"
                           << "Contrat enregistré en brouillon.";
    // 60 000 are left to pay. A validation is two requests: the contract is stored as a draft
    // first and then signed with the number of instalments.
    QTest::newRow("validated with 24 instalments")
        << true << "40000"
        << "24"
        << QStringList { post,
               QStringLiteral("POST /api/real-estate/contracts/{id}/sign?installmentCount=24") }
        << "SIGNED"
        << "Contrat validé et échéancier généré.";
    // 100 000 paid on 100 000: the signature is still sent, with a count of 0, and the contract
    // ends as COMPLETED and not as SIGNED.
    QTest::newRow("nothing left: settled, count 0 passes")
        << true << "100000"
        << "0"
        << QStringList { post,
               QStringLiteral("POST /api/real-estate/contracts/{id}/sign?installmentCount=0") }
        << "COMPLETED"
        << "Contrat validé et soldé (vente comptant).";
}

// Follows a submission from the press to the contract's sheet, which takes the place of the form,
// and checks the stack, the store, the requests and the message.
void TestRealEstateContractForm::submissions()
{
    QFETCH(bool, validate);
    QFETCH(QString, down);
    QFETCH(QString, count);
    QFETCH(QStringList, log);
    QFETCH(QString, status);
    QFETCH(QString, message);
    RealEstateContractFormPage* page = formWorth(QStringLiteral("100000"), down);
    page->setBuyer(someBuyer());
    typeInto(page->countField(), count);
    QWidget* opener = m_window->navigator.widget(0);
    bool waited = false;
    // The lambda captures nothing and gets what it needs as arguments. A coroutine's frame copies
    // its parameters, while captures live in the lambda object, a temporary that is gone at the
    // end of this statement, long before the form is popped.
    [](Navigator* n, QWidget* p, bool* done) -> QCoro::Task<> {
        co_await untilPopped(n, p);
        *done = true;
    }(&m_window->navigator, page, &waited);
    const int stored = contractsStored();
    const qsizetype before = calls().size();
    QTest::mouseClick(
        headerButton(page->header(),
            validate ? QStringLiteral("Valider le contrat") : QStringLiteral("Enregistrer brouillon")),
        Qt::LeftButton);
    RealEstateContractDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage())));
    // Whoever opened the form may be waiting for it to close. Being replaced by the sheet has to
    // end that wait just as a pop does.
    QTRY_VERIFY(waited);
    // Still 2: the sheet stands where the form stood, on the same opener. Pushed above the form it
    // would make 3, and going back would lead to a form already submitted.
    QCOMPARE(m_window->navigator.depth(), 2);
    QCOMPARE(m_window->navigator.widget(0), opener);
    QCOMPARE(contractsStored(), stored + 1);
    QCOMPARE(sheet->contract().status, status);
    QStringList posted;
    // Only what was sent after the press counts, and only the POST requests: the reads made by the
    // form and the sheet are of no interest here.
    for (const QString& c : calls().mid(before))
        if (c.startsWith(u"POST "))
            posted << QString(c).replace(QString::number(*sheet->contract().id), QStringLiteral("{id}"));
    QCOMPARE(posted, log);
    QTRY_COMPARE(shownSnackbar(sheet), message);
}

// The preview shows the instalments signing generates, the remainder where it falls, to the millime.
void TestRealEstateContractForm::thePreviewIsTheScheduleSigningMakes_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("amounts"); // the first and the last
    // 22 916.666... rounds up: eleven of 22 916.667 and a last of 22 916.663
    QTest::newRow("275 000 in 12") << "275000"
                                   << "0"
                                   << "12" << QStringList { "22 916,667 TND", "22 916,663 TND" };
    // 60 000 / 7 = 8571.428571..., rounded up to 8571.429. Six of these make 51 428.574 and leave
    // 8571.426 for the last.
    QTest::newRow("100 000 less 40 000 in 7") << "100000"
                                              << "40000"
                                              << "7" << QStringList { "8 571,429 TND", "8 571,426 TND" };
    // 666.667 twice is 1333.334, so the last one is 666.666, a millime less than the others.
    QTest::newRow("2 000 in 3") << "2000"
                                << "0"
                                << "3" << QStringList { "666,667 TND", "666,666 TND" };
}

// Takes the amounts from the preview, signs the contract, then compares them one by one with the
// instalments in the server's store. A change in the rounding on one side alone fails here.
void TestRealEstateContractForm::thePreviewIsTheScheduleSigningMakes()
{
    QFETCH(QString, price);
    QFETCH(QString, down);
    QFETCH(QString, count);
    QFETCH(QStringList, amounts);
    RealEstateContractFormPage* page = formWorth(price, down);
    page->setBuyer(someBuyer());
    page->tabs()->setIndex(RealEstateContractFormPage::kScheduleTab);
    typeInto(page->countField(), count);
    const int n = count.toInt();
    QCOMPARE(page->preview()->rowCount(), n);
    QCOMPARE(plain(page->preview()->item(0, 3)->text()), amounts.first());
    QCOMPARE(plain(page->preview()->item(n - 1, 3)->text()), amounts.last());
    // Copied before the press, because the form is replaced after it and its schedule is gone.
    // Whole millimes make the two lists comparable without a tolerance.
    QList<qint64> previewed;
    for (const SimulatedInstallment& row : page->schedule().rows)
        previewed << qRound64(row.amount * 1000);

    QTest::mouseClick(headerButton(page->header(), QStringLiteral("Valider le contrat")), Qt::LeftButton);
    RealEstateContractDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage())));
    QCOMPARE(sheet->contract().status, QStringLiteral("SIGNED"));
    QList<qint64> generated;
    for (const QJsonObject& instalment :
        book().where(tenant(), Kind::instalment, QStringLiteral("contractId"), *sheet->contract().id))
        generated << qRound64(instalment.value(QLatin1StringView("plannedAmount")).toDouble() * 1000);
    QCOMPARE(generated, previewed);
    // The instalments add up to the price less the down payment: for 100 000 less 40 000, that is
    // 60 000 000 millimes.
    QCOMPARE(std::accumulate(generated.cbegin(), generated.cend(), qint64(0)),
        qRound64((parseAmount(price) - parseAmount(down)) * 1000));
}

void TestRealEstateContractForm::aRefusedSignatureLeavesTheDraftsSheet_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("status"); // on the sheet once settled
    QTest::newRow("refused") << true << "DRAFT";
    // The signature was stored but its answer lost: the sheet reads what the server holds.
    QTest::newRow("answer lost") << false << "SIGNED";
}

// Storing and signing are two requests, and here the second fails. The first one has already made
// a contract, so the form must not stay and offer to store it again: the sheet of the draft takes
// its place and tells what happened.
void TestRealEstateContractForm::aRefusedSignatureLeavesTheDraftsSheet()
{
    QFETCH(bool, answered);
    QFETCH(QString, status);
    RealEstateContractFormPage* page = formWorth(QStringLiteral("100000"), QStringLiteral("40000"));
    page->setBuyer(someBuyer());
    typeInto(page->countField(), QStringLiteral("12"));
    // The pattern matches the sign request of whatever id the new contract gets, so the draft
    // itself is stored normally. The status of 409 matters in the refused row; a reset cuts the
    // connection without an answer.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = kApi + QStringLiteral("/contracts/*/sign"),
        .kind = answered ? standin::FaultKind::status : standin::FaultKind::reset,
        .status = 409 });
    const int stored = contractsStored();
    QTest::mouseClick(headerButton(page->header(), QStringLiteral("Valider le contrat")), Qt::LeftButton);
    RealEstateContractDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage())));
    QTRY_VERIFY(!shownSnackbar(sheet).isEmpty());
    if (answered)
        QCOMPARE(shownSnackbar(sheet), standin::Fault::statusDetail(409));
    QCOMPARE(contractsStored(), stored + 1);
    QTRY_COMPARE(sheet->contract().status, status);
    QVERIFY(requestsSettled(*m_f));
    // The contract was posted once. Failing to sign must not send the draft again.
    QCOMPARE(std::ranges::count(calls(), QStringLiteral("POST /api/real-estate/contracts")), 1);
    // A draft's own sheet signs it again.
    if (answered)
        QVERIFY(headerButton(sheet->header(), QStringLiteral("Valider le contrat")));
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    // The cut request would keep its status of 0 in the log, and cleanup() would wait for it and
    // then fail the test.
    m_f->server.clearLog();
}

// "Valider le contrat" whose signature's answer is lost while the server works on it: the draft's
// sheet takes the form's place, and its "Valider le contrat", pressed once the server is done,
// offers the count first sent and goes under the form's key, so the contract is signed once.
void TestRealEstateContractForm::aSignatureLostOnTheFormIsRetriedOnItsSheet()
{
    RealEstateContractFormPage* page = formWorth(QStringLiteral("100000"), QStringLiteral("40000"));
    page->setBuyer(someBuyer());
    typeInto(page->countField(), QStringLiteral("12"));
    // The signature is received and then kept waiting, for longer than the client waits. The form
    // therefore hears nothing although the server still has the request in hand.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST %1/contracts/*/sign wait=3600").arg(kApi)));
    QTest::mouseClick(headerButton(page->header(), QStringLiteral("Valider le contrat")), Qt::LeftButton);
    RealEstateContractDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage())));
    QTRY_VERIFY(shownSnackbar(sheet).contains(QStringLiteral("n'est pas confirmée")));
    // The button is offered for a draft, so the sheet does not claim a signature that it could not
    // confirm.
    QTRY_VERIFY(headerButton(sheet->header(), QStringLiteral("Valider le contrat")));
    const qint64 id = *sheet->contract().id;
    // Exactly one request was being held. Releasing it lets the server finish the first signature,
    // so the contract is already signed when the sheet, which still shows a draft, asks again.
    QCOMPARE(m_f->server.releaseWaits(), 1);
    sheet->openValidateDialog();
    InstallmentCountDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<InstallmentCountDialog>()));
    // The 12 typed in the form has come along to the sheet. Another count would make another
    // request, which could not go under the same key.
    QCOMPARE(dialog->field()->text(), QStringLiteral("12"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(sheet->contract().status, QStringLiteral("SIGNED"));
    QCOMPARE(book().find(tenant(), Kind::contract, id)->value(QStringLiteral("status")).toString(),
        QStringLiteral("SIGNED"));
    // 12 and not 24: the second signature made no instalments of its own.
    QCOMPARE(int(book().where(tenant(), Kind::instalment, QStringLiteral("contractId"), id).size()), 12);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(kApi + QStringLiteral("/contracts/%1/sign").arg(id), "POST");
    // Two requests were sent for the one signature. They carry the same Idempotency-Key, by which
    // the server recognises the repeat, and none of the keys came with a different body.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    m_f->server.clearLog();
}

// A submission whose answer was lost is settled by reading the project's contracts back, or by the
// user's retry under the same key: one contract on the server either way, and its sheet shows it.
void TestRealEstateContractForm::aLostAnswerStoresTheContractOnce_data()
{
    QTest::addColumn<bool>("validate");
    QTest::addColumn<QString>("fault"); // on the contract's POST
    QTest::addColumn<bool>("readBackFails");
    QTest::addColumn<QString>("status"); // on the sheet at the end

    QTest::newRow("draft: answer lost, read back") << false << "reset" << false << "DRAFT";
    QTest::newRow("draft: answer and read-back lost, retried") << false << "reset" << true << "DRAFT";
    QTest::newRow("draft: 5xx before the write, retried") << false << "status" << false << "DRAFT";
    QTest::newRow("validated: draft's answer lost, read back") << true << "reset" << false << "SIGNED";
    QTest::newRow("validated: draft's answer and read-back lost, retried")
        << true << "reset" << true << "SIGNED";
    QTest::newRow("validated: signature's answer lost, read back")
        << true << "sign reset" << false << "SIGNED";
}

// Covers what can happen to a submission without a usable answer, for drafts and validations
// alike. When reading the contracts back settles it, the sheet opens by itself; otherwise the form
// stays and the user presses again. Both ways end with one contract more.
void TestRealEstateContractForm::aLostAnswerStoresTheContractOnce()
{
    QFETCH(bool, validate);
    QFETCH(QString, fault);
    QFETCH(bool, readBackFails);
    QFETCH(QString, status);
    RealEstateContractFormPage* page = formWorth(QStringLiteral("100000"), QStringLiteral("40000"));
    page->setBuyer(someBuyer());
    typeInto(page->countField(), QStringLiteral("12"));
    // The fault's text holds two things: a start of "sign" moves it from the contract's POST to
    // the signature, and the end, "reset" or "status", picks a cut connection or a 503.
    const bool onSignature = fault.startsWith(u"sign");
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path
        = onSignature ? kApi + QStringLiteral("/contracts/*/sign") : kApi + QStringLiteral("/contracts"),
        .kind = fault.endsWith(u"reset") ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    // Makes the list of contracts unreadable too, so the form cannot find out by itself whether
    // its draft arrived.
    if (readBackFails)
        m_f->server.faults().add(standin::Fault { .method = "GET",
            .path = kApi + QStringLiteral("/contracts"),
            .kind = standin::FaultKind::status });
    const int stored = contractsStored();
    const QString button
        = validate ? QStringLiteral("Valider le contrat") : QStringLiteral("Enregistrer brouillon");
    QTest::mouseClick(headerButton(page->header(), button), Qt::LeftButton);
    // After a 503 nothing was written, so the contracts can be read but the draft is not among
    // them, and the form cannot call it stored. That row needs a second press, as do those where
    // the reading back fails.
    const bool retried = readBackFails || fault == u"status";
    if (retried) {
        // Not known to be stored: the form stays, says so, and its button sends the same intent.
        QTRY_VERIFY(!page->isSaving() && !page->isValidating());
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
        QCOMPARE(m_window->navigator.currentPage(), page);
        // The read-back has to be answered before the second press, so that its fault is used up
        // and does not hit the retry. The cut POST has no status, so POST requests are let
        // through.
        QTRY_VERIFY(std::ranges::all_of(
            m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
        // The same button with nothing changed in between: it is the same intent and goes under
        // the same key, so a draft that did arrive the first time is not stored twice.
        QTest::mouseClick(headerButton(page->header(), button), Qt::LeftButton);
    }
    RealEstateContractDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage())));
    QTRY_COMPARE(sheet->contract().status, status);
    QCOMPARE(contractsStored(), stored + 1);
    QVERIFY(sheet->contract().id);
    // The sheet could be right about itself and wrong about the server, so the status is read from
    // the store as well.
    QCOMPARE(book()
                 .find(tenant(), Kind::contract, *sheet->contract().id)
                 ->value(QStringLiteral("status"))
                 .toString(),
        status);
    QTRY_VERIFY(shownSnackbar(sheet).startsWith(u"Contrat "));
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    m_f->server.clearLog();
}

// A discount added after the draft's answer was lost and its read-back failed: the draft first
// sent is settled under its key (replayed, or made now), then the discount goes as that draft's
// update. One contract holding what was typed, and no key reused with another body.
void TestRealEstateContractForm::aChangeAfterALostAnswerStoresOneContract_data()
{
    QTest::addColumn<QString>("first"); // the first press's fault on the POST
    QTest::addColumn<bool>("settleLost"); // the second press finds the first still unknown
    QTest::addColumn<bool>("validate"); // the last press signs
    QTest::addColumn<QString>("status");

    QTest::newRow("answer lost, the first replayed") << "reset" << false << false << "DRAFT";
    QTest::newRow("answer lost, the first still unknown, retried") << "reset" << true << false << "DRAFT";
    QTest::newRow("5xx before the write, the first made now") << "status" << false << false << "DRAFT";
    QTest::newRow("answer lost, then validated") << "reset" << false << true << "SIGNED";
}

// Goes through the press that fails, the change, a second failure when the row asks for one, and
// the last press. The change may not travel under the first key, because that key belongs to the
// body already sent.
void TestRealEstateContractForm::aChangeAfterALostAnswerStoresOneContract()
{
    QFETCH(QString, first);
    QFETCH(bool, settleLost);
    QFETCH(bool, validate);
    QFETCH(QString, status);
    RealEstateContractFormPage* page = formWorth(QStringLiteral("100000"), QStringLiteral("40000"));
    page->setBuyer(someBuyer());
    typeInto(page->countField(), QStringLiteral("12"));
    // One lost submission takes two faults, one on the POST and one on the read-back after it.
    // They are used up by that submission, so a row that loses two of them calls this again before
    // its second press.
    const auto loseAndUnread = [this, first] {
        m_f->server.faults().add(standin::Fault { .method = "POST",
            .path = kApi + QStringLiteral("/contracts"),
            .kind = first == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
            .status = 503 });
        m_f->server.faults().add(standin::Fault { .method = "GET",
            .path = kApi + QStringLiteral("/contracts"),
            .kind = standin::FaultKind::status });
    };
    // Waits for the reads alone, since a cut POST stays without a status.
    const auto settled = [this] {
        return std::ranges::all_of(
            m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; });
    };
    const int stored = contractsStored();
    loseAndUnread();
    const QString draft = QStringLiteral("Enregistrer brouillon");
    QTest::mouseClick(headerButton(page->header(), draft), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(!page->isSaving());
    QTRY_VERIFY(settled());

    // The user adds a discount and presses again.
    typeInto(page->discountField(), QStringLiteral("1000"));
    if (settleLost) {
        loseAndUnread();
        QTest::mouseClick(headerButton(page->header(), draft), Qt::LeftButton);
        // The message is about the previous sending: the form tried to settle the first draft
        // before the discount, and still does not know. It stays open with the discount as typed.
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("L'envoi précédent n'est pas confirmé")));
        QTRY_VERIFY(!page->isSaving());
        QCOMPARE(m_window->navigator.currentPage(), page);
        QCOMPARE(page->discountField()->text(), QStringLiteral("1000"));
        QTRY_VERIFY(settled());
    }
    QTest::mouseClick(headerButton(page->header(), validate ? QStringLiteral("Valider le contrat") : draft),
        Qt::LeftButton);
    RealEstateContractDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage())));
    QTRY_COMPARE(sheet->contract().status, status);
    QCOMPARE(contractsStored(), stored + 1);
    // Read straight from the store: one contract, holding the discount that was typed after the
    // first press.
    const QJsonObject made = *book().find(tenant(), Kind::contract, *sheet->contract().id);
    QCOMPARE(made.value(QStringLiteral("discountAmount")).toDouble(), 1000.0);
    QCOMPARE(made.value(QStringLiteral("totalAmount")).toDouble(), 99000.0);
    QCOMPARE(sheet->contract().discountAmount, 1000.0);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // Never another body under a key.
    QHash<QByteArray, QByteArray> bodies;
    // Goes through the whole log and remembers the body sent under each key. The same key with the
    // same body is a retry and is fine; with another body the server could not tell which of the
    // two was meant. Requests without a key are passed over.
    for (const standin::HttpRequest& r : m_f->server.requests()) {
        const QByteArray key = r.header("Idempotency-Key");
        if (key.isEmpty())
            continue;
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == r.body, key.constData());
        bodies.insert(key, r.body);
    }
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    m_f->server.clearLog();
}

// The form left while its draft's storing is unconfirmed, then opened again: it shows that draft as
// sent (buyer, unit, price, down payment), and its save stores it once.
void TestRealEstateContractForm::aFormOpenedAgainShowsTheUnconfirmedDraft()
{
    RealEstateContractFormPage* page = formWorth(QStringLiteral("100000"), QStringLiteral("40000"));
    page->setBuyer(someBuyer());
    m_f->server.faults().add(standin::Fault {
        .method = "POST", .path = kApi + QStringLiteral("/contracts"), .kind = standin::FaultKind::reset });
    m_f->server.faults().add(standin::Fault {
        .method = "GET", .path = kApi + QStringLiteral("/contracts"), .kind = standin::FaultKind::status });
    const int stored = contractsStored();
    QTest::mouseClick(headerButton(page->header(), QStringLiteral("Enregistrer brouillon")), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(!page->isSaving());
    // The form is left with its draft unconfirmed, and the line after this one makes sure that it
    // is really destroyed. What the next form shows must therefore have been kept outside the
    // page.
    m_window->navigator.pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Built by hand in the same window and with the same container. openForm() would make a new
    // window, while here the user comes back to the place just left.
    auto* again = new RealEstateContractFormPage(*m_f->container,
        { .projectId = kJasmins,
            .projectName = QStringLiteral("Résidence Les Jasmins"),
            .reservation = std::nullopt,
            .unitId = std::nullopt });
    m_window->navigator.push(std::unique_ptr<QWidget>(again));
    // Checked without waiting: the draft is in the form as soon as it is pushed and does not come
    // from a read of the server.
    QCOMPARE(again->selectedUnits().size(), 1);
    const qint64 unit = unitId(QStringLiteral("A-13"));
    QCOMPARE(again->selectedUnits().first().id, unit);
    QCOMPARE(parseAmount(again->priceField(unit)->text()), 100000.0);
    QCOMPARE(parseAmount(again->downPaymentField()->text()), 40000.0);
    QVERIFY(again->buyer());
    QCOMPARE(again->buyer()->id, someBuyer().id);
    QTRY_VERIFY(shownSnackbar(again).contains(QStringLiteral("tel qu'il est parti")));

    // Nothing was changed, so this press repeats the first submission, and the store ends with one
    // contract more and not two.
    QTest::mouseClick(headerButton(again->header(), QStringLiteral("Enregistrer brouillon")), Qt::LeftButton);
    RealEstateContractDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateContractDetailPage*>(m_window->navigator.currentPage())));
    QCOMPARE(contractsStored(), stored + 1);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method == "POST"; }));
    m_f->server.clearLog();
}

// --- Reservations --------------------------------------------------------------------------------

void TestRealEstateContractForm::reservationImport_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("buyerId"); // -1: none
    QTest::addColumn<QString>("buyerName");
    QTest::addColumn<QString>("message");

    const QString full = QStringLiteral("Réservation importée : client, unité et acompte pré-remplis.");
    // The expected message depends on whether the reservation has a client. The deposit becomes
    // the down payment, written with three decimals, and its mode becomes the contract's mode.
    QTest::newRow("cheque deposit, client found by its label")
        << "A-23"
        << "25000.000"
        << "CHECK" << qint64(3) << "Sami Trabelsi" << full;
    // The client is known by its id and label alone. That is enough: the label is shown as the
    // buyer's name and the id goes into the contract.
    QTest::newRow("client not among those found: the placeholder")
        << "A-24"
        << "20000.000"
        << "TRAITE" << qint64(24) << "Indivision Kefi" << full;
    // MIXED is not what the reservation holds: the test sets it in the form before the import. A
    // deposit mode that the form does not know must leave that choice as it was.
    QTest::newRow("unknown deposit mode, no client") << "B-23"
                                                     << "8000.000"
                                                     << "MIXED" << qint64(-1) << ""
                                                     << "Unité et acompte importés. Cette réservation n'est "
                                                        "pas liée à un client existant — sélectionnez-en un.";
    QTest::newRow("bank transfer, a name the search does not find")
        << "A-21"
        << "15000.000"
        << "BANK_TRANSFER" << qint64(5) << "Youssef Gharbi" << full;
}

// The picker's tiles laid out in the dialog, the keyboard on the first one: Down, then Enter takes
// the second reservation, as a click would.
void TestRealEstateContractForm::reservationPickerByKeys()
{
    RealEstateContractFormPage* page = openForm();
    QTest::mouseClick(page->importButton(), Qt::LeftButton);
    ReservationPickerDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReservationPickerDialog>()));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QListWidget* list = dialog->list();
    QVERIFY(list->count() >= 2);
    QVERIFY2(list->isVisible() && dialog->rect().contains(list->geometry()), "the list is in the dialog");
    // At least two tiles must fit, otherwise the second one, which the keys go to, would be out of
    // sight.
    QVERIFY2(list->viewport()->height() >= 2 * list->visualItemRect(list->item(0)).height(),
        qPrintable(QString::number(list->viewport()->height())));
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->item(0)->isSelected());
    std::optional<qint64> taken;
    const QObject row; // the connection ends with the row, whatever returns early
    // What was chosen is read while the signal is being sent, since the dialog may be gone by the
    // time the test looks.
    connect(dialog, &QDialog::accepted, &row, [&taken, dialog] { taken = dialog->chosen()->unitId; });
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    // Enter on the list accepts the dialog, without a button. The unit that lands in the form has
    // to be that of the second row, which is compared by id.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(taken.has_value());
    QTRY_COMPARE(page->selectedUnits().size(), 1);
    QCOMPARE(page->selectedUnits().first().id, *taken);
}

void TestRealEstateContractForm::reservationLinesShowWhole_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("fr") << false;
    QTest::newRow("ar") << true;
}

// Each reservation's lines (unit, contact, deposit, "pas de client lié") show whole in the list,
// wrapped at its width: nothing to scroll sideways, no line losing its end or, right to left, its
// start.
void TestRealEstateContractForm::reservationLinesShowWhole()
{
    QFETCH(bool, arabic);
    applyUiLocale(
        arabic ? QLocale(QLocale::Arabic, QLocale::Tunisia) : QLocale(QLocale::French, QLocale::France));
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    RealEstateContractFormPage* page = openForm();
    QTest::mouseClick(page->importButton(), Qt::LeftButton);
    ReservationPickerDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReservationPickerDialog>()));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QListWidget* list = dialog->list();
    QVERIFY(list->count() >= 2);
    // Makes sure that the longest kind of line, the one for a reservation without a client, is
    // really among the rows. The measures below would prove little without it.
    bool unlinked = false;
    for (int row = 0; row < list->count(); ++row)
        unlinked = unlinked || list->item(row)->text().contains(QStringLiteral("pas de client lié"));
    QVERIFY2(unlinked, "a reservation without a client is listed");
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(list->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    const QRect viewport = list->viewport()->rect();
    for (int row = 0; row < list->count(); ++row) {
        const QRect cell = list->visualItemRect(list->item(row));
        const QString text = list->item(row)->text();
        // The height the text needs when wrapped at the cell's width, less 8 pixels for its
        // margins. The 10000 is only a height that the text will not reach. A cell lower than the
        // result would cut the last line.
        const QRect needed
            = list->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 8, 10000), Qt::TextWordWrap, text);
        QVERIFY2(cell.left() >= viewport.left() && cell.right() <= viewport.right()
                && needed.height() <= cell.height(),
            qPrintable(QStringLiteral("row %1 at %2..%3, %4 high, needs %5, in %6..%7: %8")
                           .arg(row)
                           .arg(cell.left())
                           .arg(cell.right())
                           .arg(cell.height())
                           .arg(needed.height())
                           .arg(viewport.left())
                           .arg(viewport.right())
                           .arg(text)));
    }
    // A picture for a person to look at; the test only asks that it could be written.
    QVERIFY(dialog->grab().save(QDir(testOutputDir())
                                    .filePath(arabic ? QStringLiteral("reservation_picker_ar.png")
                                                     : QStringLiteral("reservation_picker_fr.png"))));
    dialog->reject();
}

void TestRealEstateContractForm::theWheelPassesOverTheFrequency_data()
{
    QTest::addColumn<bool>("clickedInto");
    QTest::newRow("scrolling the form past it") << false;
    QTest::newRow("once clicked into") << true;
}

// Scrolling the form changes no drop-down on the way ("Périodicité des échéances", the mode);
// one the user went into takes the wheel.
void TestRealEstateContractForm::theWheelPassesOverTheFrequency()
{
    QFETCH(bool, clickedInto);
    RealEstateContractFormPage* page = openForm();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    for (const char* name : { "contract_form_frequency", "contract_form_mode" }) {
        auto* box = page->findChild<QComboBox*>(QString::fromLatin1(name));
        // A second entry is needed for the wheel to move to; with one entry the index would stay
        // at 0 whatever the box did with the event.
        QVERIFY2(box && box->isEnabled() && box->count() > 1, name);
        box->setCurrentIndex(0);
        if (clickedInto) {
            // Focus for the reason a mouse click gives, which is how the box tells that the user
            // went into it.
            box->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(box->hasFocus());
        } else {
            page->setFocus();
            QVERIFY(!box->hasFocus());
        }
        const QPointF at(box->rect().center());
        // One notch down: -120 is a standard wheel step, which takes a drop-down that accepts it
        // from entry 0 to entry 1.
        QWheelEvent notch(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        notch.ignore();
        QApplication::sendEvent(box, &notch);
        QCOMPARE(box->currentIndex(), clickedInto ? 1 : 0);
        // The wheel must not hand the focus to the box either. Otherwise the first notch would
        // pass and the next one would change the value.
        QCOMPARE(box->hasFocus(), clickedInto);
    }
}

// Imports a reservation by a click in the picker and checks the unit, the down payment, the mode,
// the buyer and the message; with a client, it also saves a draft to see that the right id is
// sent.
void TestRealEstateContractForm::reservationImport()
{
    QFETCH(QString, unit);
    QFETCH(QString, down);
    QFETCH(QString, mode);
    QFETCH(qint64, buyerId);
    QFETCH(QString, buyerName);
    QFETCH(QString, message);
    RealEstateContractFormPage* page = openForm();
    // A value chosen beforehand shows both outcomes: a known deposit mode replaces it and an
    // unknown one leaves it.
    page->modeBox()->setCurrentIndex(page->modeBox()->findData(QStringLiteral("MIXED")));
    QTest::mouseClick(page->importButton(), Qt::LeftButton);
    ReservationPickerDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReservationPickerDialog>()));
    // The picker offers the confirmed reservations only. Their number is counted in the store, so
    // the demo data can change without touching this test.
    int confirmed = 0;
    for (const QJsonObject& r :
        book().where(tenant(), Kind::reservation, QStringLiteral("projectId"), kJasmins))
        confirmed += r.value(QStringLiteral("status")).toString() == u"CONFIRMED";
    QCOMPARE(dialog->list()->count(), confirmed);
    int row = -1;
    for (int i = 0; i < dialog->list()->count(); ++i)
        if (dialog->list()->item(i)->text().section(QLatin1Char('\n'), 0, 0).contains(unit))
            row = i;
    QVERIFY(row >= 0);
    if (buyerId < 0)
        QVERIFY(dialog->list()->item(row)->text().endsWith(QStringLiteral("  ·  pas de client lié")));
    // Item views get their mouse events on the viewport, so the click goes there, in the middle of
    // the tile. A single click is enough to take the reservation.
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {},
        dialog->list()->visualItemRect(dialog->list()->item(row)).center());
    QTRY_COMPARE(shownSnackbar(page), message);
    QCOMPARE(page->downPaymentField()->text(), down);
    QCOMPARE(page->modeBox()->currentData().toString(), mode);
    QCOMPARE(page->selectedUnits().size(), 1);
    QCOMPARE(page->selectedUnits().first().id, unitId(unit));
    if (buyerId < 0) {
        QVERIFY(!page->buyer());
        return;
    }
    QVERIFY(page->buyer());
    QCOMPARE(page->buyer()->id, buyerId);
    QCOMPARE(page->buyer()->displayName(), buyerName);
    QCOMPARE(page->clientPicker()->display()->text(), buyerName);
    // The contract goes with that id.
    page->priceField(unitId(unit))->setText(QStringLiteral("300000"));
    // With 300 000 as the price, the down payment stays below the net in each row (25 000 at
    // most), so the draft is not refused for it and its body can be read.
    fireAndForget(page->saveDraft());
    QTRY_VERIFY(!lastContractBody().isEmpty());
    QCOMPARE(lastContractBody().value(QStringLiteral("clientId")).toInteger(), buyerId);
}

// The second import of a reservation must not add its unit again, but it does bring back the buyer
// and the deposit.
void TestRealEstateContractForm::importingTwiceAddsTheUnitOnce()
{
    RealEstateContractFormPage* page = openForm();
    RealEstateReservation r;
    r.id = 1;
    r.unitId = unitId(QStringLiteral("A-23"));
    r.clientId = 3;
    r.clientLabel = QStringLiteral("Sami Trabelsi");
    r.depositAmount = 25000;
    r.depositPaymentMode = QStringLiteral("CHECK");
    r.status = QStringLiteral("CONFIRMED");
    fireAndForget(page->applyReservation(r));
    QTRY_VERIFY(page->buyer());
    // The down payment and the buyer are changed between the two imports. Without this, an import
    // that did nothing the second time would look the same as one that worked.
    page->downPaymentField()->setText(QStringLiteral("1"));
    page->setBuyer(someBuyer());
    fireAndForget(page->applyReservation(r));
    // The buyer goes from id 2 back to id 3, and the down payment from 1 back to 25000.000, while
    // the unit stays single.
    QTRY_COMPARE(page->buyer()->id, std::optional<qint64>(3));
    QCOMPARE(page->selectedUnits().size(), 1);
    QCOMPARE(page->downPaymentField()->text(), QStringLiteral("25000.000"));
}

void TestRealEstateContractForm::silentImportFromTheArguments()
{
    RealEstateReservation r;
    r.id = 1;
    r.unitId = unitId(QStringLiteral("A-23"));
    r.clientId = 3;
    r.clientLabel = QStringLiteral("Sami Trabelsi");
    r.depositAmount = 25000;
    r.depositPaymentMode = QStringLiteral("CHECK");
    r.status = QStringLiteral("CONFIRMED");
    // Two reads of the units have to fail here, the list the form reads on opening and the one the
    // import needs, so the fault is given twice.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = kApi + QStringLiteral("/units"),
        .kind = standin::FaultKind::status,
        .status = 500,
        .times = 2 });
    // A reservation and a unit id are given together. The reservation comes first, and A-13 is not
    // used even though the reservation's own unit could not be read.
    RealEstateContractFormPage* page = openForm({ .projectId = kJasmins,
        .projectName = {},
        .reservation = r,
        .unitId = unitId(QStringLiteral("A-13")) });
    // The client's id and label are in the reservation itself, so the buyer is set without the
    // units.
    QTRY_VERIFY(page->buyer());
    QVERIFY(requestsSettled(*m_f));
    // The units did not read: nothing said, the rest imported; the unit id is not used.
    QCOMPARE(shownSnackbar(page), QString());
    QVERIFY(page->selectedUnits().isEmpty());
    QCOMPARE(page->downPaymentField()->text(), QStringLiteral("25000.000"));
    QCOMPARE(page->modeBox()->currentData().toString(), QStringLiteral("CHECK"));
}

// --- Buyer ---------------------------------------------------------------------------------------

void TestRealEstateContractForm::buyerPickerAsksTheClients()
{
    RealEstateContractFormPage* page = openForm();
    SearchablePicker<Client>* picker = page->clientPicker();
    picker->openPopup();
    QTest::keyClicks(picker->searchField(), QStringLiteral("Trab"));
    // A copy of the request: the log is read afresh each time.
    const auto askedFor = [&]() -> std::optional<standin::HttpRequest> {
        // The search sends its text in the body of a POST, so the path alone does not tell which
        // text was asked for. Requests still without an answer are skipped, and so are searches
        // for the first letters typed.
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.status != 0 && r.path == u"/api/clients/search"
                && QJsonDocument::fromJson(r.body).object().value(QStringLiteral("query"))
                    == QStringLiteral("Trab"))
                return r;
        return std::nullopt;
    };
    QTRY_VERIFY(askedFor().has_value());
    const standin::HttpRequest asked = *askedFor();
    QTRY_COMPARE(picker->rowLabels(), QStringList { QStringLiteral("Sami Trabelsi") });
    // The first page, of 20 clients: the search is done by the server and the picker does not load
    // the whole list.
    QCOMPARE(asked.queryValue(QStringLiteral("page")), QStringLiteral("0"));
    QCOMPARE(asked.queryValue(QStringLiteral("size")), QStringLiteral("20"));
    picker->chooseRow(int(picker->rowLabels().indexOf(QStringLiteral("Sami Trabelsi"))));
    QVERIFY(page->buyer());
    QCOMPARE(page->buyer()->id, std::optional<qint64>(3));
}

// Opening the popup asks the server before a key is typed. When that fails, the reason shows
// inside the popup and no rows are offered, so a failure cannot be taken for an empty list of
// clients.
void TestRealEstateContractForm::aFailedClientSearchShowsItsFailure()
{
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/clients/search"),
        .kind = standin::FaultKind::status,
        .status = 500,
        .times = 0 });
    RealEstateContractFormPage* page = openForm();
    page->clientPicker()->openPopup();
    QTRY_VERIFY(page->clientPicker()->statusText().contains(standin::Fault::statusDetail(500)));
    QVERIFY(page->clientPicker()->rowLabels().isEmpty());
}

void TestRealEstateContractForm::aNewClientBecomesTheBuyer()
{
    RealEstateContractFormPage* page = openForm();
    QTest::mouseClick(page->newClientButton(), Qt::LeftButton);
    QuickClientDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<QuickClientDialog>()));
    // The fields are found by their type, in the order in which the dialog created them. The first
    // one takes a name, and that alone is enough to confirm with Enter.
    const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    QVERIFY(!fields.isEmpty());
    QTest::keyClicks(fields.first(), QStringLiteral("Nadia"));
    QTest::keyClick(dialog, Qt::Key_Return);
    QTRY_VERIFY(page->buyer());
    // An id means that the server has stored the client. Without it the contract could not name
    // its buyer.
    QVERIFY(page->buyer()->id);
    QCOMPARE(page->clientPicker()->display()->text(), page->buyer()->displayName());
}

// The navigation builds the page from the route's name and a map of arguments, so openForm(),
// which builds it directly, is not used and the window is set up here.
void TestRealEstateContractForm::openedByRoute()
{
    m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
    m_f->navigation.setNavigator(&m_window->navigator);
    m_f->navigation.pushRoute(QString::fromLatin1(kRealEstateContractFormRoute),
        { { QStringLiteral("projectId"), kJasmins },
            { QStringLiteral("unitId"), unitId(QStringLiteral("A-13")) } });
    RealEstateContractFormPage* page = nullptr;
    QTRY_VERIFY((page = qobject_cast<RealEstateContractFormPage*>(m_window->navigator.currentPage())));
    QCOMPARE(page->arguments().projectId, kJasmins);
    // The unit id has come through the map as well: the unit is read and enters the contract as it
    // does when the form is built directly.
    QTRY_COMPARE(page->selectedUnits().size(), 1);
    QCOMPARE(page->header()->buttons().size(), 3);
}

// Saves pictures of the filled form in both languages: the first, the units' and the schedule's
// tab at full width, then the last of them at 820 pixels. It compares nothing; a failure means
// that the requests did not settle or a file could not be written.
void TestRealEstateContractForm::screenshots()
{
    for (const bool arabic : { false, true }) {
        if (arabic)
            applyUiLocale(QLocale(QLocale::Arabic, QLocale::Tunisia));
        // A new form for each language, built after the locale was set, since the texts are taken
        // as the form is made.
        RealEstateContractFormPage* page = formWorth(QStringLiteral("150000"), QStringLiteral("40000"));
        page->setBuyer(someBuyer());
        page->vatField()->setText(QStringLiteral("19"));
        typeInto(page->countField(), QStringLiteral("24"));
        const QString suffix = arabic ? QStringLiteral("_ar") : QString();
        for (int tab :
            { 0, RealEstateContractFormPage::kUnitsTab, RealEstateContractFormPage::kScheduleTab }) {
            page->tabs()->setIndex(tab);
            // A picture taken while a request is pending would show a form half filled, and a
            // different one at each run.
            QVERIFY(requestsSettled(*m_f));
            QVERIFY(m_window->navigator.grab().save(
                QDir(testOutputDir())
                    .filePath(QStringLiteral("contract_form_%1%2.png").arg(tab).arg(suffix))));
        }
        m_window->navigator.resize(820, 768);
        QVERIFY(requestsSettled(*m_f));
        QVERIFY(m_window->navigator.grab().save(
            QDir(testOutputDir()).filePath(QStringLiteral("contract_form_narrow%1.png").arg(suffix))));
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp with
// Q_OBJECT, so the output of moc has to be included below it; without that the slots would not
// link.
QTEST_MAIN(TestRealEstateContractForm)
#include "test_real_estate_contract_form.moc"
