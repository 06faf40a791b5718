// The sales desk of a project's sheet against the stand-in: the units, contracts, reservations and
// instalments tabs, the reservation dialog, the key handover, and the floor-plan editor with its
// placement model.
#include "common/money/parse_amount.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/data/real_estate_unit_models.h"
#include "features/real_estate/presentation/floor_plan/floor_plan_model.h"
#include "features/real_estate/presentation/floor_plan/real_estate_floor_plan_editor_page.h"
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"
#include "features/real_estate/presentation/public/deliver_unit_flow.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/presentation/public/unit_reservation_dialog.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/sales/reservation_form_dialog.h"
#include "features/real_estate/presentation/sales/sales_desk_tabs.h"
#include "features/real_estate/presentation/sales/sales_desk_texts.h"
#include "features/real_estate/public/real_estate_routes.h"
#include "standin/answer.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/route_stub.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;

namespace {

// The project every sheet test opens. unitNamed() and unitsOfBlockB2() search only its units, so a
// unit number such as A-13 has to exist in this project.
constexpr qint64 kJasmins = standin::RealEstateBook::kJasmins;
// Common start of the paths these tests check. requestsSince() both filters by it and cuts it off,
// so the log entry of a unit list read comes out as "GET /units".
const QString kApi = QStringLiteral("/api/real-estate");
const QString kNoDeposit = QStringLiteral("Indiquez le montant de l'acompte.");
const QString kNoContact = QStringLiteral("Indiquez un prospect, un client existant ou un nom de client.");

// French number formatting puts no-break spaces between groups of digits: U+202F is the narrow
// one, U+00A0 the ordinary one. Turning both into a normal space lets the expected texts be typed
// as "222 000,000 TND", whichever of the two the formatter used. A comparison of a formatted
// amount without this call can fail on two strings that look the same.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// Clock whose time moves only when a test sets `at`. init() gives it to the container in place of
// the platform's clock, so that dates the screens derive from "now" agree with the day the
// server's book goes by.
class FixedClock final : public Clock {
public:
    QDateTime at;
    QDateTime now() const override { return at; }
};

// Takes the place of a page the sheet navigates to. It keeps the route as its object name and the
// arguments as received, so a test can check where a tap led and what was handed over. It has no
// Q_OBJECT, so tests must find it with dynamic_cast; qobject_cast does not work on it.
class FakePage : public QWidget {
public:
    FakePage(QString name, QVariantMap arguments)
        : arguments(std::move(arguments))
    {
        setObjectName(name);
    }
    QVariantMap arguments;
};

// Builds the least a floor-plan unit needs: an id, a number derived from it and up to four
// position values. A value left out stays an empty optional, which is not the same as 0: the
// placement model gives a unit its stored place only when all four are present.
RealEstateUnitListItem listItem(qint64 id, std::optional<double> x = {}, std::optional<double> y = {},
    std::optional<double> w = {}, std::optional<double> h = {})
{
    RealEstateUnitListItem u;
    u.id = id;
    u.unitNumber = QStringLiteral("U%1").arg(id);
    u.positionX = x;
    u.positionY = y;
    u.positionWidth = w;
    u.positionHeight = h;
    return u;
}

// Units with ids 1 to `count` and no stored position, so the model has to give each of them a slot
// from its index.
QList<RealEstateUnitListItem> unplaced(int count)
{
    QList<RealEstateUnitListItem> units;
    for (int i = 0; i < count; ++i)
        units.append(listItem(i + 1));
    return units;
}

} // namespace

// Each test gets its own app and test server from init(), drives the widgets, then checks what is
// shown and what reached the server, through the request log and the book that holds the records.
// cleanup() takes it all down. Qt calls a _data function before init(), so m_f is null there and
// rows carry plain values such as a unit number or a count of days. A test that cuts a connection
// has to end with clearLog(): a cut request keeps status 0, and cleanup() waits for every logged
// request to get a status.
class TestRealEstateSalesDesk : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test and its data. The expected texts are French literals, so
    // the locale has to be French by then; the data of unitAndInstalmentTexts even formats its
    // texts while the rows are being built.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    // Placement model.
    void initialPlacement_data();
    void initialPlacement();
    void gestures_data();
    void gestures();
    void aMoveDuringItsSaveKeepsTheUnitModified();

    // Row texts.
    void reservationTexts_data();
    void reservationTexts();
    void unitAndInstalmentTexts_data();
    void unitAndInstalmentTexts();

    // The reservation dialog.
    void checksInOrder_data();
    void checksInOrder();
    void postsTheReservation_data();
    void postsTheReservation();
    void aLostReservationIsReadBack_data();
    void aLostReservationIsReadBack();
    void aReservationOpenedAgainIsTheUnconfirmedOne_data();
    void aReservationOpenedAgainIsTheUnconfirmedOne();
    void anInitialProspectReadsNoProspects();
    void aConflict_data();
    void aConflict();

    // The key handover.
    void deliversWithinTheSaleAndToday();
    void aRefusedDeliveryOffersTheReload();
    void handoverSummaryAndAnswers_data();
    void handoverSummaryAndAnswers();
    void aHandoverOnAGonePageIsFalse();
    void aLostHandoverIsReadBack_data();
    void aLostHandoverIsReadBack();

    // The sheet's tabs.
    void unitsTabOffersWhatEachStatusAllows();
    void aLongPressDeletesAfterTheQuestion();
    void reserveFromTheUnitsTab();
    void reservationsTabListsTheOpenOnes();
    void confirmThenCancel();
    void aLostReservationMoveIsReadBack_data();
    void aLostReservationMoveIsReadBack();
    void aSecondPressWaitsForTheFirst();
    void aLostDeletionIsReadBack_data();
    void aLostDeletionIsReadBack();
    void aDeletionDoneOnItsRetryLeavesNoBookableUnit();
    void contractsAndTheirForm();
    void paymentsByDueDateAndRefresh();

    // The floor-plan editor.
    void editorDragsResizesAndSaves();
    void aFailedSaveStopsAndKeepsTheRest();
    void aMoveDuringAHeldSaveStaysModified();

    void screenshots();

private:
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Records are looked up directly in the server's store, not over HTTP, so a check made this
    // way adds nothing to the request log and cannot upset a count of requests.
    standin::RealEstateBook& book() const { return m_f->server.book<standin::RealEstateBook>(); }
    QDate today() const { return book().today(); }
    // Finds the unit by its printed number and returns a copy as it stands at the time of the
    // call; a later change on the server does not show in it, which is why the tests ask
    // unitStatus() again after an action. An unknown number ends the whole run through qFatal,
    // since no test could go on without its unit.
    RealEstateUnit unitNamed(const QString& number) const
    {
        for (const QJsonObject& u : book().where(tenant(), Kind::unit, QStringLiteral("projectId"), kJasmins))
            if (u.value(QStringLiteral("unitNumber")).toString() == number)
                return RealEstateUnitModel::fromJson(u);
        qFatal("no unit %s", qPrintable(number));
    }
    // Reads the status afresh from the book. The result of find() is dereferenced unchecked, so
    // the unit must still exist: after a deletion, test the result of find() itself instead.
    QString unitStatus(qint64 id) const
    {
        return book().find(tenant(), Kind::unit, id)->value(QStringLiteral("status")).toString();
    }
    // The path is matched by its beginning, so "/units/" with PUT gathers the position writes of
    // all the units, and "/reservations" with POST would also take in "/reservations/5/confirm".
    // Give the full path to count one action only.
    QList<standin::HttpRequest> requestsOf(const QByteArray& method, const QString& pathStart) const
    {
        QList<standin::HttpRequest> out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method == method && r.path.startsWith(pathStart))
                out.append(r);
        return out;
    }
    // "METHOD path" of every real-estate request after the n-th.
    QStringList requestsSince(qsizetype n) const
    {
        QStringList out;
        const auto all = m_f->server.requests();
        // The index runs over the whole log, and the filter comes after. `n` must therefore be a
        // size of server.requests() taken earlier, not a count of real-estate requests; otherwise
        // requests made before the action would slip in. The query string is not part of `path`,
        // so it does not show in the result.
        for (qsizetype i = n; i < all.size(); ++i)
            if (all.at(i).path.startsWith(kApi))
                out << QString::fromLatin1(all.at(i).method) + QLatin1Char(' ')
                        + all.at(i).path.mid(kApi.size());
        return out;
    }
    // Window that owns the dialogs and snackbars of tests that open no sheet. It is made at the
    // first call and kept until cleanup(), so every later call in the same test gives the same
    // widget.
    QWidget* host()
    {
        if (!m_host) {
            m_host = std::make_unique<QWidget>();
            m_host->resize(1000, 760);
            m_host->show();
        }
        return m_host.get();
    }
    // Waits up to five seconds for a visible dialog of type D, first among the top-level windows,
    // then among the children of `root` for one shown inside a page. Hidden dialogs are passed
    // over, so one already closed but not yet deleted is not mistaken for a new one. Gives null on
    // timeout; it also takes the full five seconds to find that none is open.
    template <class D> D* openDialog(QWidget* root) const
    {
        D* found = nullptr;
        const auto look = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<D*>(w); d && d->isVisible())
                    found = d;
            if (!found && root)
                for (D* d : root->findChildren<D*>())
                    if (d->isVisible())
                        found = d;
            return found != nullptr;
        };
        if (!QTest::qWaitFor(look, 5000))
            return nullptr;
        return found;
    }
    // For questions that have no class of their own to search by: looks through all widgets for a
    // visible dialog with that object name, for up to five seconds, and gives null if none comes.
    QDialog* namedDialog(const QString& name) const
    {
        QDialog* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::allWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name)
                        found = d;
                return found != nullptr;
            },
            5000);
        return found;
    }
    // Presses "Confirmer la livraison" on the handover's question.
    bool confirmDelivery() const
    {
        // The question comes only after the day has been accepted in the picker, so call this
        // after picker->accept(). False means the question or its button did not turn up, and
        // nothing was pressed.
        QDialog* question = namedDialog(QStringLiteral("delivery_confirmation"));
        auto* confirm = question
            ? question->findChild<QPushButton*>(QStringLiteral("delivery_confirmation_confirm"))
            : nullptr;
        if (!confirm)
            return false;
        QTest::mouseClick(confirm, Qt::LeftButton);
        return true;
    }
    // The reservation dialog opened over the host for that unit; the outcome lands in `result`.
    ReservationFormDialog* startReservation(const RealEstateUnit& unit,
        std::shared_ptr<std::optional<std::optional<RealEstateReservation>>> result,
        std::optional<RealEstateProspect> prospect = std::nullopt, std::function<void()> onConflict = {})
    {
        // The result has two layers: the outer optional stays empty until the dialog's task ends,
        // the inner one holds the reservation, or nothing when none was confirmed. A cancelled
        // dialog thus gives has_value() true with an empty value(). The shared pointer is captured
        // by copy, so the callback has somewhere to write even if the test function has already
        // returned.
        startTask(host(),
            openUnitReservationDialog(
                host(), *m_f->container, unit, std::move(prospect), std::move(onConflict)),
            [result](std::optional<RealEstateReservation> r) { *result = std::move(r); });
        return openDialog<ReservationFormDialog>(host());
    }
    // Opens the project's sheet on that tab, in a navigator window, and points the app's
    // navigation at it so that taps can push pages. The window owns the page: a second call
    // destroys the first window, and pointers to its page, tabs and tiles must not be used
    // afterwards.
    RealEstateProjectDetailPage* openSheet(int tab)
    {
        const QJsonObject record = *book().find(tenant(), Kind::project, kJasmins);
        auto* page
            = new RealEstateProjectDetailPage(*m_f->container, RealEstateProjectModel::fromJson(record), tab);
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
        m_f->navigation.setNavigator(&m_window->navigator);
        return page;
    }
    // Finds the tab by type and object name, then runs the event loop for up to ten seconds until
    // its loading indicator is gone, because tiles exist only once the list has been read. The
    // outcome of the wait is dropped: a tab still loading is returned all the same, and null means
    // that no such tab was found.
    template <class T> T* tabOf(RealEstateProjectDetailPage* page, const char* name)
    {
        T* tab = page->findChild<T*>(QLatin1StringView(name));
        if (tab)
            (void)QTest::qWaitFor([tab] { return !tab->isLoadingShown(); }, 10000);
        return tab;
    }
    // Goes through the tiles the tab has now and takes the first whose title begins with the text.
    // Tests call it again after each reload rather than keep the pointer, as null is also how they
    // learn that a unit has left the list.
    SalesTile* tileTitled(SalesListTab* tab, const QString& start) const
    {
        for (SalesTile* t : tab->tiles())
            if (t->titleLabel()->text().startsWith(start))
                return t;
        return nullptr;
    }
    // An icon button has no text, so its tooltip speaks for it. That is how the reservation's
    // confirm and cancel tool buttons appear in the expected lists beside the units' text buttons.
    QStringList buttonTexts(QWidget* tile) const
    {
        QStringList out;
        for (QAbstractButton* b : tile->findChildren<QAbstractButton*>())
            out << (b->text().isEmpty() ? b->toolTip() : b->text());
        return out;
    }
    // Opens the editor in its own navigator window and returns once the canvas has a width. The
    // wait matters: with no canvas size the model cannot turn pixels into a share of the plan, and
    // a drag changes nothing, as the "no canvas yet" row of gestures shows.
    RealEstateFloorPlanEditorPage* openEditor(const QList<RealEstateUnitListItem>& units)
    {
        auto* page = new RealEstateFloorPlanEditorPage(
            *m_f->container, QStringLiteral("B"), QStringLiteral("2ème"), units);
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
        m_f->navigation.setNavigator(&m_window->navigator);
        (void)QTest::qWaitForWindowExposed(&m_window->navigator);
        (void)QTest::qWaitFor([page] { return page->model().canvasSize().width() > 0; }, 5000);
        return page;
    }
    // The save button is taken to be the last one in the page header. Its text carries the state:
    // "Enregistrer (n)" with n units to save, "Enregistrement..." during the save and "Enregistré"
    // after it.
    QPushButton* saveButton(RealEstateFloorPlanEditorPage* page) const
    {
        const QList<QPushButton*> buttons = page->header()->buttons();
        return buttons.isEmpty() ? nullptr : buttons.last();
    }
    // Units of block B on floor 2, in the book's order, in the list form the editor takes. The
    // order counts, since the tests address units on the canvas by their index in this list.
    QList<RealEstateUnitListItem> unitsOfBlockB2() const
    {
        QList<RealEstateUnitListItem> units;
        for (const QJsonObject& u : book().where(tenant(), Kind::unit, QStringLiteral("projectId"), kJasmins))
            if (u.value(QStringLiteral("block")).toString() == u"B"
                && u.value(QStringLiteral("floor")).toInt() == 2)
                units.append(RealEstateUnitListItemModel::fromJson(u));
        return units;
    }

    // The reservation of that unit the book holds in that status.
    qint64 reservationOf(qint64 unitId, const QString& status) const
    {
        // Takes the first match by unit and status together, because a unit may have older
        // reservations in other statuses. Gives 0 when there is none, and callers check for an id
        // above 0 before building a path from it.
        for (const QJsonObject& r : book().all(tenant(), Kind::reservation))
            if (r.value(QStringLiteral("unitId")).toInteger() == unitId
                && r.value(QStringLiteral("status")).toString() == status)
                return r.value(QStringLiteral("id")).toInteger();
        return 0;
    }
    QString reservationStatus(qint64 id) const
    {
        return book().find(tenant(), Kind::reservation, id)->value(QStringLiteral("status")).toString();
    }
    // The tab's tile of the reservation of that unit, by the unit's label in its title.
    SalesTile* reservationTile(SalesReservationsTab* tab, const RealEstateUnit& unit) const
    {
        // The unit's label stands somewhere inside a reservation's title, so this looks for its
        // number anywhere in it, where tileTitled() wants it at the start. A unit without a number
        // would match the first tile, since every text contains the empty string.
        for (SalesTile* t : tab->tiles())
            if (t->titleLabel()->text().contains(unit.unitNumber.value_or(QString())))
                return t;
        return nullptr;
    }
    // Presses the tile's confirm or cancel button, and answers the cancellation's question yes.
    bool pressReservation(SalesReservationsTab* tab, const RealEstateUnit& unit, const QString& action) const
    {
        SalesTile* tile = reservationTile(tab, unit);
        auto* button
            = tile ? tile->findChild<QToolButton*>(QStringLiteral("reservation_") + action) : nullptr;
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        // Confirming asks nothing, so the click is the whole action. Cancelling goes on to wait
        // for its question and presses yes. Either way true says only that the buttons were
        // pressed; the request may still be on its way, and the caller waits for it.
        if (action == u"confirm")
            return true;
        QDialog* question = namedDialog(QStringLiteral("reservation_cancel_confirmation"));
        auto* yes = question
            ? question->findChild<QAbstractButton*>(QStringLiteral("reservation_cancel_confirmation_confirm"))
            : nullptr;
        if (!yes)
            return false;
        QTest::mouseClick(yes, Qt::LeftButton);
        return true;
    }
    // Holds the tile pressed until the deletion's question, and answers it yes.
    bool longPressDelete(SalesUnitsTab* tab, const RealEstateUnit& unit) const
    {
        SalesTile* tile = tileTitled(tab, unit.displayLabel());
        if (!tile)
            return false;
        // The button is pressed and not released while namedDialog() runs the event loop, which
        // gives the tile time to notice the long press and ask. Releasing first would make it a
        // tap, and a tap opens the unit's form. The release follows even when no question came, so
        // the tile is not left held down.
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(20, 10));
        QDialog* question = namedDialog(QStringLiteral("unit_delete_confirmation"));
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(20, 10));
        auto* yes = question
            ? question->findChild<QAbstractButton*>(QStringLiteral("unit_delete_confirmation_confirm"))
            : nullptr;
        if (!yes)
            return false;
        QTest::mouseClick(yes, Qt::LeftButton);
        return true;
    }
    // The requests the stand-in has answered; the ones a reset cut short never are.
    bool settled() const
    {
        // Looser than the wait in cleanup(): a request other than a GET may lack a status, because
        // a write cut by a reset never gets one. Reads must all be answered. Tests wait for this
        // before they count requests or add a fault, so that a late read does not blur the count
        // or use up the fault.
        return std::ranges::all_of(
            m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; });
    }

    // Owns the container, the navigation and the test server. The other members below lean on it,
    // so cleanup() resets it last.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    // Holds the navigator that m_f->navigation points at. That pointer is cleared before the
    // window goes, as nothing may navigate through a destroyed navigator.
    std::unique_ptr<NavigatorWindow> m_window;
    std::unique_ptr<QWidget> m_host;
    // The container keeps only a pointer to this clock. As a member of the test object it outlives
    // each m_f, which would not hold for a clock local to init().
    FixedClock m_clock;
};

// Runs before every test and every data row, so each starts from the demo records untouched by the
// one before. The order counts: fixture first, then the sign-in token and the clock, and only then
// the feature, whose providers read both.
void TestRealEstateSalesDesk::init()
{
    m_f = std::make_unique<AppFixture>();
    m_f->storeDemoAdminToken();
    // The clock follows the book's today, not the machine's, so a date such as "today plus 15
    // days" is the same for the dialog and for the server that checks it. Ten in the morning keeps
    // the time well away from midnight.
    m_clock.at = QDateTime(book().today(), QTime(10, 0));
    m_f->container->overrideWithValue(clockProvider, static_cast<Clock*>(&m_clock));
    m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
    registerRealEstateFeature(*m_context);
    // These three routes get a FakePage instead of the real form or sheet. The stubs go in after
    // the feature has been registered, so they are the last word on those routes. The route is
    // captured by value, because the builder runs long after this loop has ended.
    for (const char* route :
        { kRealEstateUnitFormRoute, kRealEstateContractFormRoute, kRealEstateContractDetailRoute })
        stubRoute(*m_context, QString::fromLatin1(route), [route](const QVariantMap& arguments) {
            return std::make_unique<FakePage>(QString::fromLatin1(route), arguments);
        });
}

// Takes the test down from the outside in: dialogs, navigator, windows, context, fixture. Requests
// get the chance to end first, so that none is answered into objects already destroyed.
void TestRealEstateSalesDesk::cleanup()
{
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // A test that failed halfway may have left a dialog open. Rejecting it ends the task that
    // waits for its answer while the app it belongs to still exists.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    m_host.reset();
    // Widgets given to deleteLater() are destroyed only when this event is delivered. It is sent
    // here by hand, so they go while the container they may refer to is still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    m_f.reset();
    // Checked at the very end because QVERIFY returns from the function when it fails: any
    // earlier, a failure would skip the rest of the teardown and leave this test's app behind for
    // the next. It fails a test that ends with a request still without a status.
    QVERIFY(settled);
}

// --- Placement model -----------------------------------------------------------------------------

void TestRealEstateSalesDesk::initialPlacement_data()
{
    // `place` is x, y, width and height in percent of the plan, `modified` tells whether that unit
    // still has to be saved, and `count` is the number of such units in the whole model.
    QTest::addColumn<QList<RealEstateUnitListItem>>("units");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRectF>("place");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("count");
    // A unit without a place gets a slot of 16 by 22 from its index. Slots are 19 apart: x is 4,
    // then 4 + 19 = 23, then 42. A unit placed this way counts as modified, since the server does
    // not know its place yet.
    QTest::newRow("first of three") << unplaced(3) << 0 << QRectF(4, 6, 16, 22) << true << 3;
    QTest::newRow("second of three") << unplaced(3) << 1 << QRectF(23, 6, 16, 22) << true << 3;
    QTest::newRow("third of three") << unplaced(3) << 2 << QRectF(42, 6, 16, 22) << true << 3;
    // Index 15 is back at x = 4. With steps of 19 a fifth slot starts at 80 and ends at 96, and a
    // sixth would pass 100, so rows hold five: index 15 opens the fourth row, at 6 + 3 × 30 = 96.
    // Its height of 22 reaches below 100, and the slot is given as it is, without clamping.
    QTest::newRow("sixteenth") << unplaced(16) << 15 << QRectF(4, 96, 16, 22) << true << 16;
    // The second unit has x, y and width but no height. Three values out of four are not a place:
    // it is treated as unplaced and gets the slot of index 1, at x = 23, while its stored 5, 5 and
    // 10 are dropped. The slot follows the index in the list, so the placed unit ahead of it still
    // uses up slot 0.
    QList<RealEstateUnitListItem> mixed { listItem(1, 10, 20, 30, 40), listItem(2, 5, 5, 10) };
    QTest::newRow("stored kept") << mixed << 0 << QRectF(10, 20, 30, 40) << false << 1;
    QTest::newRow("part stored takes its slot") << mixed << 1 << QRectF(23, 6, 16, 22) << true << 1;
    QList<RealEstateUnitListItem> placed { listItem(1, 10, 20, 30, 40) };
    QTest::newRow("all placed") << placed << 0 << QRectF(10, 20, 30, 40) << false << 0;
}

// Builds the model without a canvas size: first places are percentages and need no pixels, unlike
// the gestures below.
void TestRealEstateSalesDesk::initialPlacement()
{
    QFETCH(QList<RealEstateUnitListItem>, units);
    QFETCH(int, index);
    QFETCH(QRectF, place);
    QFETCH(bool, modified);
    QFETCH(int, count);
    const FloorPlanModel model(units);
    const FloorPlanUnit& u = model.units().at(index);
    QCOMPARE(QRectF(u.x, u.y, u.width, u.height), place);
    QCOMPARE(u.modified, modified);
    QCOMPARE(model.modifiedCount(), count);
}

// Places are in percent, deltas in pixels of a canvas of 1000 by 500. One percent is thus 10
// pixels across but 5 pixels down, and the two axes have to be converted separately.
void TestRealEstateSalesDesk::gestures_data()
{
    QTest::addColumn<QRectF>("start");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<QRectF>("end");
    const QSizeF canvas(1000, 500);
    // 100 of 1000 pixels is 10 % and 50 of 500 pixels is 10 % too, so the unit goes from 10, 10 to
    // 20, 20 and keeps its size.
    QTest::newRow("move") << QRectF(10, 10, 20, 20) << false << QPointF(100, 50) << canvas
                          << QRectF(20, 20, 20, 20);
    // 500 pixels are 50 %, which would put x at 120. A unit 20 wide may start at 100 - 20 = 80 at
    // most, so x stops there.
    QTest::newRow("past the right edge")
        << QRectF(70, 10, 20, 20) << false << QPointF(500, 0) << canvas << QRectF(80, 10, 20, 20);
    // -400 of 500 pixels is -80 %, so y would be -70; it stops at 0.
    QTest::newRow("past the top edge")
        << QRectF(10, 10, 20, 20) << false << QPointF(0, -400) << canvas << QRectF(10, 0, 20, 20);
    // Both sides would turn negative: the width 20 - 90 and the height 20 - 180. They stop at the
    // smallest size, 6 wide and 8 high, and the corner at 10, 10 stays put, because a resize moves
    // only the far edges.
    QTest::newRow("shrink stops at 6 x 8")
        << QRectF(10, 10, 20, 20) << true << QPointF(-900, -900) << canvas << QRectF(10, 10, 6, 8);
    // The size is limited by the room left from the unit's corner: 100 - 50 = 50 across and 100 -
    // 60 = 40 down.
    QTest::newRow("grow stops at the edges")
        << QRectF(50, 60, 20, 20) << true << QPointF(900, 900) << canvas << QRectF(50, 60, 50, 40);
    // At x = 96 only 4 % of room is left, less than the smallest width of 6, so no width meets
    // both limits. The width is then left at 4. Clamping between a lower bound of 6 and an upper
    // bound of 4 would have no valid result.
    QTest::newRow("resize beyond 94 leaves the width")
        << QRectF(96, 10, 4, 20) << true << QPointF(-50, 0) << canvas << QRectF(96, 10, 4, 20);
    // The same conflict for a move: a width of 120 leaves 100 - 120 = -20 as the largest x, below
    // the smallest, 0. x is therefore left at 3.
    QTest::newRow("move of a unit wider than the plan leaves x")
        << QRectF(3, 10, 120, 20) << false << QPointF(100, 0) << canvas << QRectF(3, 10, 120, 20);
    // An empty QSizeF has a negative width, so there is nothing to divide the pixels by. The
    // gesture has to be ignored, and the unit must not be marked modified either.
    QTest::newRow("no canvas yet") << QRectF(10, 10, 20, 20) << false << QPointF(100, 50) << QSizeF()
                                   << QRectF(10, 10, 20, 20);
}

// The unit starts with all four values stored, hence unmodified, so any change of the flag comes
// from the gesture itself.
void TestRealEstateSalesDesk::gestures()
{
    QFETCH(QRectF, start);
    QFETCH(bool, resize);
    QFETCH(QPointF, delta);
    QFETCH(QSizeF, canvas);
    QFETCH(QRectF, end);
    FloorPlanModel model({ listItem(1, start.x(), start.y(), start.width(), start.height()) });
    model.setCanvasSize(canvas);
    if (resize)
        model.resize(0, delta);
    else
        model.drag(0, delta);
    const FloorPlanUnit& u = model.units().at(0);
    QCOMPARE(QRectF(u.x, u.y, u.width, u.height), end);
    // With a canvas the flag is set even when the unit ends where it began, as in the rows at the
    // limits; without one it stays clear.
    QCOMPARE(u.modified, canvas.width() > 0);
}

// A save notes the placement it sends, and markSaved() compares that with the unit's current one.
// Clearing the flag without comparing would lose a move made while the request was on its way: the
// server would keep the old place and the editor would show nothing left to save.
void TestRealEstateSalesDesk::aMoveDuringItsSaveKeepsTheUnitModified()
{
    FloorPlanModel model(unplaced(2));
    model.setCanvasSize({ 1000, 500 });
    const FloorPlanPlacement first = model.placementOf(0);
    const FloorPlanPlacement second = model.placementOf(1);
    // 10 of 1000 pixels is 1 %, so the second unit goes from x = 23 to 24, while `second` still
    // holds 23. Marking it saved finds a difference and leaves it modified; the first unit did not
    // move and is cleared.
    model.drag(1, { 10, 0 });
    model.markSaved(first);
    model.markSaved(second);
    QVERIFY(!model.units().at(0).modified);
    QVERIFY(model.units().at(1).modified);
    QCOMPARE(model.modifiedCount(), 1);
}

// --- Row texts -----------------------------------------------------------------------------------

void TestRealEstateSalesDesk::reservationTexts_data()
{
    QTest::addColumn<qint64>("secondsToExpiry");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("soon");
    QTest::addColumn<QString>("subtitle");
    // The same moment is written again in the test body. The two must stay equal, since the day
    // expected in the subtitle is worked out from this one.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    // Puts the expected subtitle together from the parts that vary: the payment details in
    // `middle`, the expiry day and the warning. The deposit and the status are the same in every
    // row.
    const auto subtitle = [&](qint64 seconds, const QString& middle, bool soon) -> QString {
        return QStringLiteral("Acompte : 5 000,000 TND") + middle + QStringLiteral("  ·  Expire le ")
            + now.addSecs(seconds).toString(QStringLiteral("dd/MM/yyyy"))
            + (soon ? QStringLiteral("  ⚠ bientôt") : QString()) + QStringLiteral("  ·  Active");
    };
    // Whole days are what counts for the warning. 3 days 23 hours from 10 March at noon is 14
    // March at 11:00, three whole days, and is marked as soon; exactly 4 days is 14 March at 12:00
    // and is not. Both rows print 14/03/2026, so the limit cannot be told from the text.
    const qint64 day = 86400;
    QTest::newRow("3 d 23 h") << 3 * day + 23 * 3600 << QStringLiteral("CASH") << true
                              << subtitle(3 * day + 23 * 3600, QStringLiteral(" (Espèces)"), true);
    QTest::newRow("4 d") << 4 * day << QStringLiteral("CASH") << false
                         << subtitle(4 * day, QStringLiteral(" (Espèces)"), false);
    // An expiry already behind still carries the warning: the limit has no lower end, so a
    // negative number of days counts as soon.
    QTest::newRow("past") << -2 * day << QStringLiteral("CASH") << true
                          << subtitle(-2 * day, QStringLiteral(" (Espèces)"), true);
    QTest::newRow("cheque shows its number, bank, due day")
        << 10 * day << QStringLiteral("CHECK") << false
        << subtitle(10 * day, QStringLiteral(" (Chèque) n°CHQ-1 — BIAT (éch. 20/03/2026)"), false);
    // Without a mode neither brackets nor payment details appear, although the reference, bank and
    // due day are stored on the reservation.
    QTest::newRow("no mode") << 10 * day << QString() << false << subtitle(10 * day, QString(), false);
}

void TestRealEstateSalesDesk::reservationTexts()
{
    QFETCH(qint64, secondsToExpiry);
    QFETCH(QString, mode);
    QFETCH(bool, soon);
    QFETCH(QString, subtitle);
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    RealEstateReservation r;
    r.depositAmount = 5000;
    // An empty row value means "no mode" and leaves the optional unset, which differs from a mode
    // holding an empty text.
    if (!mode.isEmpty())
        r.depositPaymentMode = mode;
    // Stored whatever the mode: only a cheque or a bill shows them.
    r.depositReference = QStringLiteral("CHQ-1");
    r.depositBank = QStringLiteral("BIAT");
    r.depositDueDate = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    r.expirationDate = now.addSecs(secondsToExpiry);
    // `now` is passed in, so the limit is tested to the hour without the app's clock.
    QCOMPARE(sales_desk::expiresSoon(r, now), soon);
    QCOMPARE(plain(sales_desk::reservationSubtitle(r, now)), subtitle);
}

// The texts are produced here, while the rows are built, and the test body only compares them.
// These functions work on plain records and need neither the app nor the server, which do not
// exist yet at this point.
void TestRealEstateSalesDesk::unitAndInstalmentTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    RealEstateUnit bare;
    QTest::newRow("unit without surface and price") << sales_desk::unitSubtitle(bare) << QStringLiteral("-");
    RealEstateUnit surface;
    // The surface keeps one decimal, so 85 reads "85.0 m²", with a point even in French. The
    // missing price becomes a dash and the separator stays. With neither value, the row above, one
    // dash stands for both.
    surface.surfaceArea = 85;
    QTest::newRow("unit of 85 m² without price")
        << sales_desk::unitSubtitle(surface) << QStringLiteral("85.0 m² · -");
    RealEstateUnit priced;
    priced.surfaceArea = 92.5;
    priced.salePrice = 222000;
    QTest::newRow("unit with both") << plain(sales_desk::unitSubtitle(priced))
                                    << QStringLiteral("92.5 m² · 222 000,000 TND");
    // Half paid and past its day: the chip must say late, not partial, so lateness goes before the
    // status. The amounts agree, 1000 planned - 400 paid = 600 left, and all three are shown.
    RealEstatePaymentSchedule late;
    late.status = QStringLiteral("PARTIAL");
    late.late = true;
    late.dueDate = QDateTime(QDate(2026, 2, 5), QTime(0, 0));
    late.plannedAmount = 1000;
    late.paidAmount = 400;
    late.remainingAmount = 600;
    QTest::newRow("late partial chip") << sales_desk::scheduleChip(late) << QStringLiteral("En retard");
    QTest::newRow("late subtitle") << plain(sales_desk::scheduleSubtitle(late))
                                   << QStringLiteral(
                                          "Échéance : 05/02/2026  ·  Prévu : 1 000,000 TND  ·  Payé : "
                                          "400,000 TND  ·  Reste : 600,000 TND");
    // The same instalment marked paid with nothing left. The "Reste" part disappears instead of
    // showing a zero amount; the paid amount is printed as stored, still 400.
    RealEstatePaymentSchedule paid = late;
    paid.late = false;
    paid.status = QStringLiteral("PAID");
    paid.remainingAmount = 0;
    QTest::newRow("paid has no rest")
        << plain(sales_desk::scheduleSubtitle(paid))
        << QStringLiteral("Échéance : 05/02/2026  ·  Prévu : 1 000,000 TND  ·  Payé : 400,000 TND");
    // With no number, the title falls back on the id, so a draft can still be told from others in
    // the list.
    RealEstateClientContract contract;
    contract.id = 7;
    QTest::newRow("contract without number")
        << sales_desk::contractTitle(contract) << QStringLiteral("Contrat #7");
}

void TestRealEstateSalesDesk::unitAndInstalmentTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// --- The reservation dialog ----------------------------------------------------------------------

void TestRealEstateSalesDesk::checksInOrder_data()
{
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("Sami") << QString() << kNoDeposit;
    QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("Sami") << QString() << kNoDeposit;
    // Both fields are wrong here, and the message is about the deposit: that check comes first.
    // The next two rows have a valid deposit, which is what lets them reach the contact check. "1
    // 250,5", with a space and a decimal comma, is a valid amount of 1250.5.
    QTest::newRow("letters") << QStringLiteral("abc") << QString() << QString() << kNoDeposit;
    QTest::newRow("deposit, name of blanks")
        << QStringLiteral("1 250,5") << QStringLiteral("   ") << QString() << kNoContact;
    // A phone number alone does not say who the client is, so it does not pass for a contact.
    QTest::newRow("deposit and a phone only")
        << QStringLiteral("100") << QString() << QStringLiteral("22 333 444") << kNoContact;
}

// A refused form must cost the user nothing: it stays open, the fields keep the text exactly as
// typed, blanks included, and no request goes out. The message appears on the dialog itself, not
// on the page behind it.
void TestRealEstateSalesDesk::checksInOrder()
{
    QFETCH(QString, deposit);
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, message);
    auto result = std::make_shared<std::optional<std::optional<RealEstateReservation>>>();
    ReservationFormDialog* dialog = startReservation(unitNamed(QStringLiteral("A-13")), result);
    QVERIFY(dialog);
    dialog->depositField()->setText(deposit);
    dialog->clientNameField()->setText(name);
    dialog->phoneField()->setText(phone);
    QTest::mouseClick(dialog->reserveButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(dialog), message);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->depositField()->text(), deposit);
    QCOMPARE(dialog->clientNameField()->text(), name);
    QCOMPARE(dialog->phoneField()->text(), phone);
    QVERIFY(requestsOf("POST", kApi + QStringLiteral("/reservations")).isEmpty());
    dialog->reject();
    // Closing the dialog still ends the task, with an empty reservation. A caller waiting for the
    // result is thus released on a cancel as well.
    QTRY_VERIFY(result->has_value());
    QVERIFY(!result->value());
}

// Both rows fill in the cheque's details first. The second then changes to cash, to show that
// details typed for another mode are hidden and not sent.
void TestRealEstateSalesDesk::postsTheReservation_data()
{
    QTest::addColumn<QString>("finalMode");
    QTest::addColumn<bool>("chequeSent");
    QTest::newRow("cheque kept") << QStringLiteral("Chèque") << true;
    QTest::newRow("cheque, then cash") << QStringLiteral("Espèces") << false;
}

// Follows one reservation all the way: the defaults when the form opens, the fields that come and
// go with the payment mode, the body sent, the unit's new status and the message on the page.
void TestRealEstateSalesDesk::postsTheReservation()
{
    QFETCH(QString, finalMode);
    QFETCH(bool, chequeSent);
    const RealEstateUnit unit = unitNamed(QStringLiteral("A-13"));
    QCOMPARE(unit.status, QStringLiteral("AVAILABLE"));
    auto result = std::make_shared<std::optional<std::optional<RealEstateReservation>>>();
    ReservationFormDialog* dialog = startReservation(unit, result);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Réserver \"%1\"").arg(unit.displayLabel()));
    // The form proposes an expiry 15 days from today by the app's clock. The same day is expected
    // in the body below, as the test does not touch the date.
    QCOMPARE(dialog->expiryButton()->text(),
        QStringLiteral("Expire le : ") + today().addDays(15).toString(QStringLiteral("dd/MM/yyyy")));
    // The project's prospects, read once when the form opens.
    QTRY_COMPARE(requestsOf("GET", kApi + QStringLiteral("/prospects")).size(), 1);
    QCOMPARE(requestsOf("GET", kApi + QStringLiteral("/prospects"))
                 .first()
                 .rawQuery.contains(QStringLiteral("projectId=1")),
        true);

    dialog->depositField()->setText(QStringLiteral("1 250,5"));
    // The blanks around the name and the phone made of blanks are there for the body check: the
    // first has to arrive trimmed, the second as null and not as an empty text.
    dialog->clientNameField()->setText(QStringLiteral("  Sami Ben Ali "));
    dialog->phoneField()->setText(QStringLiteral("   "));
    dialog->modeBox()->setCurrentIndex(dialog->modeBox()->findText(QStringLiteral("Chèque")));
    QVERIFY(dialog->referenceField()->isVisibleTo(dialog));
    QCOMPARE(dialog->referenceLabel()->text(), QStringLiteral("N° chèque"));
    dialog->referenceField()->setText(QStringLiteral(" CHQ-77 "));
    dialog->bankField()->setText(QStringLiteral("BIAT"));
    dialog->setDepositDueDate(today().addDays(30));
    // In the cheque row this chooses the mode already shown and changes nothing. In the cash row
    // it hides the cheque fields, which still hold what was typed.
    dialog->modeBox()->setCurrentIndex(dialog->modeBox()->findText(finalMode));
    QCOMPARE(dialog->referenceField()->isVisibleTo(dialog), chequeSent);
    QTest::mouseClick(dialog->reserveButton(), Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QVERIFY(result->value());
    QVERIFY(result->value()->id);
    const QList<standin::HttpRequest> posts = requestsOf("POST", kApi + QStringLiteral("/reservations"));
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
    QCOMPARE(body.value(QStringLiteral("unitId")).toInteger(), *unit.id);
    QCOMPARE(body.value(QStringLiteral("depositAmount")).toDouble(), 1250.5);
    QCOMPARE(
        body.value(QStringLiteral("expirationDate")).toString(), today().addDays(15).toString(Qt::ISODate));
    // The status is for the server to decide, so the body must not mention it at all.
    QVERIFY(!body.contains(QStringLiteral("status")));
    QCOMPARE(body.value(QStringLiteral("clientName")).toString(), QStringLiteral("Sami Ben Ali"));
    // isNull() is true only for a member that is present and null; a missing one reads as
    // undefined and would fail here. The body therefore has to name the fields that are not used,
    // the phone, prospect and client, with an explicit null.
    QVERIFY(body.value(QStringLiteral("clientPhone")).isNull());
    QVERIFY(body.value(QStringLiteral("prospectId")).isNull());
    QVERIFY(body.value(QStringLiteral("clientId")).isNull());
    QCOMPARE(body.value(QStringLiteral("depositPaymentMode")).toString(),
        chequeSent ? QStringLiteral("CHECK") : QStringLiteral("CASH"));
    if (chequeSent) {
        QCOMPARE(body.value(QStringLiteral("depositReference")).toString(), QStringLiteral("CHQ-77"));
        QCOMPARE(body.value(QStringLiteral("depositBank")).toString(), QStringLiteral("BIAT"));
        QCOMPARE(body.value(QStringLiteral("depositDueDate")).toString(),
            today().addDays(30).toString(Qt::ISODate));
    } else {
        // The cheque's details also have to be sent as explicit nulls once the mode is cash. The
        // member's name goes into the failure message, because a loop would otherwise not tell
        // which of the three failed.
        for (const char* member : { "depositReference", "depositBank", "depositDueDate" })
            QVERIFY2(body.value(QLatin1StringView(member)).isNull(), member);
    }
    QCOMPARE(unitStatus(*unit.id), QStringLiteral("RESERVED"));
    QCOMPARE(shownSnackbar(host()), QStringLiteral("Unité réservée avec acompte."));
}

// The answer to "Réserver" is lost: the project's reservations, read back, say whether it was made;
// nothing is sent twice.
void TestRealEstateSalesDesk::aLostReservationIsReadBack_data()
{
    QTest::addColumn<QString>("fault"); // on the reservation's POST
    QTest::addColumn<bool>("made");
    QTest::newRow("made, answer lost") << "reset" << true;
    QTest::newRow("refused by a 5xx before the write") << "status" << false;
}

// In both rows the app gets no usable answer to its POST, and only the server knows whether the
// reservation exists. The test compares the book before and after with what the app concluded from
// reading the list back.
void TestRealEstateSalesDesk::aLostReservationIsReadBack()
{
    QFETCH(QString, fault);
    QFETCH(bool, made);
    const RealEstateUnit unit = unitNamed(QStringLiteral("A-13"));
    auto result = std::make_shared<std::optional<std::optional<RealEstateReservation>>>();
    ReservationFormDialog* dialog = startReservation(unit, result);
    QVERIFY(dialog);
    QTRY_COMPARE(requestsOf("GET", kApi + QStringLiteral("/prospects")).size(), 1);
    dialog->depositField()->setText(QStringLiteral("2000"));
    dialog->clientNameField()->setText(QStringLiteral("Sami Ben Ali"));
    // The controller is asked for before the wait on the next line, so that any read it starts is
    // over before the reservations are counted and the fault is added.
    QVERIFY(m_f->container->notifier(realEstateReservationControllerProvider));
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    const int before = int(book().all(tenant(), Kind::reservation).size());
    // A reset lets the server do the write and then cuts the connection; a 503 answers in place of
    // the write. To the app both are unconfirmed, which is why the book ends at before + 1 in the
    // first row and at `before` in the second.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = kApi + QStringLiteral("/reservations"),
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    QTest::mouseClick(dialog->reserveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QCOMPARE(result->value().has_value(), made);
    // Exactly one POST in both rows: the doubt is settled by a read and not by sending again,
    // which could reserve twice.
    QCOMPARE(requestsOf("POST", kApi + QStringLiteral("/reservations")).size(), 1);
    QCOMPARE(int(book().all(tenant(), Kind::reservation).size()), made ? before + 1 : before);
    QCOMPARE(unitStatus(*unit.id), made ? QStringLiteral("RESERVED") : QStringLiteral("AVAILABLE"));
    if (made)
        QTRY_COMPARE(shownSnackbar(host()), QStringLiteral("Unité réservée avec acompte."));
    else
        QTRY_VERIFY(shownSnackbar(host()).contains(QStringLiteral("n'est pas confirmée")));
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    // The cut POST keeps status 0 for good, and cleanup() would wait for it in vain and fail the
    // test. Clearing the log before the reads are answered would hide them from that same check.
    m_f->server.clearLog();
}

// A reservation whose answer is lost and whose read-back fails, then the dialog opened again: it
// shows the reservation as sent; reserved as it stands, under its key; with the deposit changed,
// the first is settled and holds the unit, the change not sent. One reservation, no key reused.
void TestRealEstateSalesDesk::aReservationOpenedAgainIsTheUnconfirmedOne_data()
{
    QTest::addColumn<QString>("fault"); // on the first POST
    QTest::addColumn<QString>("deposit"); // typed in the dialog opened again
    QTest::newRow("made, answer lost; as sent") << "reset"
                                                << "";
    QTest::newRow("made, answer lost; the deposit changed") << "reset"
                                                            << "2500";
    QTest::newRow("refused by a 5xx first; the deposit changed: the first made now") << "status"
                                                                                     << "2500";
}

// Two visits to the dialog for the same unit. The first ends in doubt, as both the POST and the
// read-back fail; the second has to take up the same attempt and not begin a new one, whatever is
// typed in the meantime.
void TestRealEstateSalesDesk::aReservationOpenedAgainIsTheUnconfirmedOne()
{
    QFETCH(QString, fault);
    QFETCH(QString, deposit);
    const RealEstateUnit unit = unitNamed(QStringLiteral("A-13"));
    auto result = std::make_shared<std::optional<std::optional<RealEstateReservation>>>();
    ReservationFormDialog* dialog = startReservation(unit, result);
    QVERIFY(dialog);
    QTRY_COMPARE(requestsOf("GET", kApi + QStringLiteral("/prospects")).size(), 1);
    dialog->depositField()->setText(QStringLiteral("2000"));
    dialog->clientNameField()->setText(QStringLiteral("Sami Ben Ali"));
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    const int before = int(book().all(tenant(), Kind::reservation).size());
    const QString path = kApi + QStringLiteral("/reservations");
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = path,
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    // Breaks the read-back as well, so the app cannot learn whether the reservation was made. The
    // faults are cleared before the dialog is opened again, or the second visit could not be
    // settled either.
    m_f->server.faults().add(
        standin::Fault { .method = "GET", .path = path, .kind = standin::FaultKind::status, .times = 0 });
    QTest::mouseClick(dialog->reserveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QVERIFY(!result->value());
    QTRY_VERIFY(shownSnackbar(host()).contains(QStringLiteral("n'est pas confirmée")));
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    m_f->server.faults().clear();

    // A new holder for the second outcome: the old one already has a value and would end the next
    // wait at once. The closed dialog must be gone from view too, because startReservation()
    // returns the visible dialog it finds and could pick up the first one.
    result = std::make_shared<std::optional<std::optional<RealEstateReservation>>>();
    QTRY_VERIFY(!openDialog<ReservationFormDialog>(host())
        || !openDialog<ReservationFormDialog>(host())->isVisible());
    dialog = startReservation(unit, result);
    QVERIFY(dialog);
    // Compared as a number, since the form may write the restored amount in another way than the
    // "2000" typed at first.
    QCOMPARE(parseAmount(dialog->depositField()->text()), 2000.0);
    QCOMPARE(dialog->clientNameField()->text(), QStringLiteral("Sami Ben Ali"));
    if (!deposit.isEmpty())
        dialog->depositField()->setText(deposit);
    QTest::mouseClick(dialog->reserveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QVERIFY(result->value());
    // Still 2000 when 2500 was typed the second time: the reservation returned is the first one,
    // now settled, and the message below tells the user that the changes were not sent.
    QCOMPARE(result->value()->depositAmount, 2000.0);
    QCOMPARE(int(book().all(tenant(), Kind::reservation).size()), before + 1);
    QCOMPARE(unitStatus(*unit.id), QStringLiteral("RESERVED"));
    if (deposit.isEmpty())
        QTRY_COMPARE(shownSnackbar(host()), QStringLiteral("Unité réservée avec acompte."));
    else
        QTRY_VERIFY(shownSnackbar(host()).contains(QStringLiteral("n'ont pas été envoyées")));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    const QList<standin::HttpRequest> posts = requestsOf("POST", path);
    // However many attempts were made, each repeats the first one's key and its exact body.
    // Sending the key with another deposit would ask the server to treat two different
    // reservations as one.
    for (const standin::HttpRequest& post : posts) {
        QCOMPARE(post.header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
        QCOMPARE(post.body, posts.first().body);
    }
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    m_f->server.clearLog();
}

// When the dialog is opened for a known prospect, there is nobody left to choose: a label takes
// the picker's place, the list of prospects is not read, and the prospect alone passes the contact
// check with the client's name left empty.
void TestRealEstateSalesDesk::anInitialProspectReadsNoProspects()
{
    const QJsonObject stored
        = book().where(tenant(), Kind::prospect, QStringLiteral("interestedProjectId"), kJasmins).first();
    const RealEstateProspect prospect = RealEstateProspectModel::fromJson(stored);
    auto result = std::make_shared<std::optional<std::optional<RealEstateReservation>>>();
    ReservationFormDialog* dialog = startReservation(unitNamed(QStringLiteral("A-13")), result, prospect);
    QVERIFY(dialog);
    QVERIFY(!dialog->prospectPicker());
    auto* name = dialog->findChild<QLabel*>(QStringLiteral("reservation_prospect_name"));
    QVERIFY(name);
    QCOMPARE(name->text(), prospect.fullName);
    dialog->depositField()->setText(QStringLiteral("2000"));
    QTest::mouseClick(dialog->reserveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QVERIFY(result->value());
    QVERIFY(requestsOf("GET", kApi + QStringLiteral("/prospects")).isEmpty());
    const QJsonObject body
        = QJsonDocument::fromJson(requestsOf("POST", kApi + QStringLiteral("/reservations")).first().body)
              .object();
    QCOMPARE(body.value(QStringLiteral("prospectId")).toInteger(), *prospect.id);
}

void TestRealEstateSalesDesk::aConflict_data()
{
    QTest::addColumn<bool>("withRefresh");
    QTest::addColumn<QString>("message");
    QTest::newRow("with a refresh") << true
                                    << QStringLiteral(
                                           "Cette unité vient d'être réservée par un autre utilisateur. "
                                           "Actualisez les résultats.");
    QTest::newRow("without") << false << QStringLiteral("Cette unité n'est plus disponible.");
}

// The server refuses a unit that is already taken. The wording depends on whether the caller gave
// a callback to reload its results: with one, the message offers a button that runs it; without
// one, it only states that the unit is gone.
void TestRealEstateSalesDesk::aConflict()
{
    QFETCH(bool, withRefresh);
    QFETCH(QString, message);
    // Reserved meanwhile: the form still holds it as available.
    RealEstateUnit unit = unitNamed(QStringLiteral("A-11"));
    // Only this copy is changed; the book still has the unit as reserved. The form opens on a
    // state that is out of date, and the refusal comes from the server.
    unit.status = QStringLiteral("AVAILABLE");
    auto refreshed = std::make_shared<int>(0);
    std::function<void()> refresh;
    if (withRefresh)
        refresh = [refreshed] { ++*refreshed; };
    auto result = std::make_shared<std::optional<std::optional<RealEstateReservation>>>();
    ReservationFormDialog* dialog = startReservation(unit, result, std::nullopt, refresh);
    QVERIFY(dialog);
    dialog->depositField()->setText(QStringLiteral("500"));
    dialog->clientNameField()->setText(QStringLiteral("Sami"));
    QTest::mouseClick(dialog->reserveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QVERIFY(!result->value());
    QCOMPARE(shownSnackbar(host()), message);
    auto* action = host()->window()->findChild<QAbstractButton*>(QStringLiteral("snackbarAction"));
    // The button has to be there exactly when a callback was given. An action left over from an
    // earlier message would count as well, but only if it were visible.
    QCOMPARE(action != nullptr && action->isVisible(), withRefresh);
    if (withRefresh) {
        QTest::mouseClick(action, Qt::LeftButton);
        QTRY_COMPARE(*refreshed, 1);
    }
}

// --- The key handover ----------------------------------------------------------------------------

void TestRealEstateSalesDesk::deliversWithinTheSaleAndToday()
{
    const RealEstateUnit sold = unitNamed(QStringLiteral("A-21"));
    QVERIFY(sold.saleDate);
    // Tells the unit list which project it is for. The flow reads that list again after a
    // delivery, and the "GET /units" expected below is that read.
    m_f->container->notifier(realEstateUnitControllerProvider)->setProject(kJasmins);
    auto delivered = std::make_shared<int>(0);
    auto result = std::make_shared<std::optional<bool>>();
    startTask(host(),
        deliverUnitFlow(
            host(), *m_f->container, [delivered] { ++*delivered; }, *sold.id, sold.displayLabel()),
        [result](bool done) { *result = done; });
    DayPickerDialog* picker = openDialog<DayPickerDialog>(host());
    QVERIFY(picker);
    QCOMPARE(picker->windowTitle(), QStringLiteral("Date de remise des clés"));
    QCOMPARE(picker->calendar()->minimumDate(), sold.saleDate->date());
    QCOMPARE(picker->calendar()->maximumDate(), today());
    // Taken once the picker is open, that is, after the reads that prepare the handover. The first
    // request counted from here is the delivery, followed by the read of the list.
    const qsizetype before = m_f->server.requests().size();
    picker->calendar()->setSelectedDate(today());
    picker->accept();
    QVERIFY(confirmDelivery());
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QVERIFY(**result);
    QCOMPARE(*delivered, 1);
    QCOMPARE(unitStatus(*sold.id), QStringLiteral("DELIVERED"));
    const QStringList sent = requestsSince(before);
    QVERIFY2(sent.size() >= 2 && sent.at(0) == QStringLiteral("POST /units/%1/deliver").arg(*sold.id)
            && sent.at(1) == QStringLiteral("GET /units"),
        qPrintable(sent.join(QLatin1String(", "))));
    QCOMPARE(shownSnackbar(host()), QStringLiteral("Unité livrée avec succès."));
}

// The unit is free, so it has no sale date, and the earliest day falls back on 1 January 2000. The
// picker lets the user go on; it is the server that refuses, and its own words are shown.
void TestRealEstateSalesDesk::aRefusedDeliveryOffersTheReload()
{
    // Sold when the list was read, free again on the server.
    const RealEstateUnit unit = unitNamed(QStringLiteral("A-13"));
    auto delivered = std::make_shared<int>(0);
    auto result = std::make_shared<std::optional<bool>>();
    startTask(host(),
        deliverUnitFlow(
            host(), *m_f->container, [delivered] { ++*delivered; }, *unit.id, unit.displayLabel()),
        [result](bool done) { *result = done; });
    DayPickerDialog* picker = openDialog<DayPickerDialog>(host());
    QVERIFY(picker);
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
    picker->accept();
    QVERIFY(confirmDelivery());
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QVERIFY(!**result);
    // The callback has not run, as nothing was delivered. Pressing the message's button then runs
    // that same callback, this time to reload the page that showed an outdated state.
    QCOMPARE(*delivered, 0);
    QCOMPARE(shownSnackbar(host()), QStringLiteral("Seule une unité vendue peut être livrée."));
    auto* action = host()->window()->findChild<QAbstractButton*>(QStringLiteral("snackbarAction"));
    QVERIFY(action && action->isVisible());
    QTest::mouseClick(action, Qt::LeftButton);
    QTRY_COMPARE(*delivered, 1);
}

void TestRealEstateSalesDesk::handoverSummaryAndAnswers_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("firstDayFromToday"); // days; -1 for 1 January 2000, -2 for four months back
    QTest::addColumn<QString>("contract"); // "#" for the unnumbered resale, empty for none
    QTest::addColumn<QString>("answer"); // "picker", "question" (both cancelled) or "confirm"

    // Rows cannot hold dates, as the book does not exist yet when they are built. The test body
    // turns the number into a day: -2 becomes the unit's own sale date and 0 becomes today.
    QTest::newRow("sold, sale day behind") << "A-21" << -2 << "CV-2025-002"
                                           << "confirm";
    // The sale date lies in the future, so it cannot be the earliest day with today as the latest.
    // The range shrinks to today alone, and the handover stays possible.
    QTest::newRow("sale day ahead: today only, the later signed sale") << "B-13" << 0 << "#"
                                                                       << "confirm";
    QTest::newRow("draft contract never summarised, picker cancelled") << "A-13" << -1 << ""
                                                                       << "picker";
    QTest::newRow("question cancelled") << "A-21" << -2 << "CV-2025-002"
                                        << "question";
}

void TestRealEstateSalesDesk::handoverSummaryAndAnswers()
{
    QFETCH(QString, unit);
    QFETCH(int, firstDayFromToday);
    QFETCH(QString, contract);
    QFETCH(QString, answer);
    const RealEstateUnit chosen = unitNamed(unit);
    // "Reste à payer" is what the server holds as the contract's remaining amount.
    QString remaining;
    // Finds the contract the summary should show and its remaining amount. A contract counts if
    // its first unit is the chosen one. For "#" the first unnumbered contract is taken and
    // `contract` becomes "#" with its id; from then on another unnumbered one no longer matches,
    // since its empty number differs from that text.
    for (const QJsonObject& c :
        book().where(tenant(), Kind::contract, QStringLiteral("projectId"), kJasmins)) {
        const bool holds = c.value(QStringLiteral("units"))
                               .toArray()
                               .at(0)
                               .toObject()
                               .value(QStringLiteral("unitId"))
                               .toInteger()
            == *chosen.id;
        const bool numbered = c.contains(QStringLiteral("contractNumber"));
        if (!holds || contract.isEmpty()
            || (contract == u"#" ? numbered
                                 : c.value(QStringLiteral("contractNumber")).toString() != contract))
            continue;
        if (!numbered)
            contract = QStringLiteral("#%1").arg(c.value(QStringLiteral("id")).toInteger());
        remaining = plain(realEstateUnitMoney(c.value(QStringLiteral("remainingAmount")).toDouble()));
    }
    auto delivered = std::make_shared<int>(0);
    auto result = std::make_shared<std::optional<bool>>();
    // Counted from before the flow starts, unlike in deliversWithinTheSaleAndToday, so that the
    // reads made ahead of the picker are part of the check.
    const qsizetype before = m_f->server.requests().size();
    startTask(host(),
        deliverUnitFlow(
            host(), *m_f->container, [delivered] { ++*delivered; }, *chosen.id,
            QStringLiteral("Lot ") + unit),
        [result](bool done) { *result = done; });
    DayPickerDialog* picker = openDialog<DayPickerDialog>(host());
    QVERIFY(picker);
    const QDate first = firstDayFromToday == -1 ? QDate(2000, 1, 1)
        : firstDayFromToday == -2               ? chosen.saleDate->date()
                                                : today().addDays(firstDayFromToday);
    QCOMPARE(picker->calendar()->minimumDate(), first);
    QCOMPARE(picker->calendar()->maximumDate(), today());
    if (answer == u"picker") {
        picker->reject();
    } else {
        picker->calendar()->setSelectedDate(today());
        picker->accept();
        QDialog* question = namedDialog(QStringLiteral("delivery_confirmation"));
        QVERIFY(question);
        QMap<QString, QString> lines;
        // The rows are read through the label and value each carries as properties, so the check
        // does not depend on their order or layout. A label that is not shown gives an empty text
        // from value().
        for (QWidget* row : question->findChildren<QWidget*>(QStringLiteral("delivery_summary_row")))
            lines.insert(row->property("rowLabel").toString(), plain(row->property("rowValue").toString()));
        QCOMPARE(lines.value(QStringLiteral("Unité")), QStringLiteral("Lot ") + unit);
        QCOMPARE(lines.value(QStringLiteral("Projet")), QStringLiteral("Résidence Les Jasmins"));
        QCOMPARE(lines.value(QStringLiteral("Contrat")), contract);
        QCOMPARE(lines.value(QStringLiteral("Reste à payer")), remaining);
        QCOMPARE(lines.contains(QStringLiteral("Montant encaissé")), !contract.isEmpty());
        QCOMPARE(
            lines.value(QStringLiteral("Date de livraison")), today().toString(QStringLiteral("dd/MM/yyyy")));
        // Escape does not answer; only the buttons do.
        QTest::keyClick(question, Qt::Key_Escape);
        QVERIFY(question->isVisible());
        const char* button
            = answer == u"confirm" ? "delivery_confirmation_confirm" : "delivery_confirmation_cancel";
        QTest::mouseClick(question->findChild<QPushButton*>(QLatin1StringView(button)), Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    const QList<standin::HttpRequest> posts = requestsOf("POST", kApi + QStringLiteral("/units/"));
    const QStringList sent = requestsSince(before);
    // Three silent reads before the picker.
    QVERIFY2(sent.size() >= 3 && sent.at(0) == QStringLiteral("GET /units/%1").arg(*chosen.id)
            && sent.at(1) == QStringLiteral("GET /projects/%1").arg(kJasmins)
            && sent.at(2) == u"GET /contracts",
        qPrintable(sent.join(QLatin1String(", "))));
    // Both ways of backing out end the same: the flow answers false, nothing is posted and the
    // callback does not run.
    if (answer != u"confirm") {
        QVERIFY(!**result);
        QVERIFY(posts.isEmpty());
        QCOMPARE(*delivered, 0);
        return;
    }
    QVERIFY(**result);
    QCOMPARE(posts.size(), 1);
    // The day travels in the query string as an ISO date and is the only parameter.
    QCOMPARE(posts.at(0).rawQuery, QStringLiteral("deliveryDate=") + today().toString(Qt::ISODate));
    QCOMPARE(unitStatus(*chosen.id), QStringLiteral("DELIVERED"));
    QCOMPARE(*delivered, 1);
}

// The page that asked for the handover is destroyed while the day picker is open. The task hangs
// on the host and not on the page, so its answer can still arrive; it has to be false, with
// nothing sent.
void TestRealEstateSalesDesk::aHandoverOnAGonePageIsFalse()
{
    const RealEstateUnit sold = unitNamed(QStringLiteral("A-21"));
    auto result = std::make_shared<std::optional<bool>>();
    auto* page = new QWidget(host());
    page->show();
    startTask(host(), deliverUnitFlow(page, *m_f->container, {}, *sold.id, sold.displayLabel()),
        [result](bool done) { *result = done; });
    // Deleting the page may take the picker with it. QPointer turns null in that case, so the
    // check below does not touch a deleted dialog; if the picker is still there, accepting it must
    // not lead to a delivery.
    QPointer<DayPickerDialog> picker = openDialog<DayPickerDialog>(host());
    QVERIFY(picker);
    delete page;
    if (picker)
        picker->accept();
    QTRY_VERIFY_WITH_TIMEOUT(result->has_value(), 10000);
    QVERIFY(!**result);
    QVERIFY(requestsOf("POST", kApi + QStringLiteral("/units/")).isEmpty());
}

// The handover's answer is lost: the unit, read back, says whether it was delivered; unsettled, the
// next handover of the unit on that day goes under the first one's key.
void TestRealEstateSalesDesk::aLostHandoverIsReadBack_data()
{
    QTest::addColumn<QString>("fault"); // on the delivery's POST
    QTest::addColumn<bool>("unread"); // the unit's read-back failing too
    QTest::addColumn<bool>("otherDay"); // the retry on another day than the first
    QTest::newRow("carried out, answer lost") << "reset" << false << false;
    QTest::newRow("refused by a 5xx before the write, handed over again") << "status" << false << false;
    // The key follows the unit, not the day: the retry settles the first handover under its key,
    // where a new key used to go out and be refused ("Seule une unité vendue…") over a delivery done.
    QTest::newRow("answer and read-back lost, handed over again on another day") << "reset" << true << true;
    QTest::newRow("refused by a 5xx before the write, handed over again on another day")
        << "status" << false << true;
}

// The first handover meets the fault. If its outcome can be read back, it ends there as a success;
// if not, the user is told that it is unconfirmed and hands over again, which has to finish the
// first attempt under its key.
void TestRealEstateSalesDesk::aLostHandoverIsReadBack()
{
    QFETCH(QString, fault);
    QFETCH(bool, unread);
    QFETCH(bool, otherDay);
    const RealEstateUnit sold = unitNamed(QStringLiteral("A-21"));
    m_f->container->notifier(realEstateUnitControllerProvider)->setProject(kJasmins);
    QTRY_VERIFY(m_f->container->read(realEstateUnitControllerProvider).hasValue());
    const QString path = kApi + QStringLiteral("/units/%1/deliver").arg(*sold.id);
    auto delivered = std::make_shared<int>(0);
    QDate firstDay;
    // One whole handover through the picker and the question. An empty optional means that a
    // dialog did not appear or that the flow did not end in ten seconds; false is the flow's own
    // answer. The callers need the difference, since an unconfirmed handover is a proper false.
    const auto handOver = [&](bool first) -> std::optional<bool> {
        auto result = std::make_shared<std::optional<bool>>();
        startTask(host(),
            deliverUnitFlow(
                host(), *m_f->container, [delivered] { ++*delivered; }, *sold.id, sold.displayLabel()),
            [result](bool done) { *result = done; });
        DayPickerDialog* picker = openDialog<DayPickerDialog>(host());
        if (!picker)
            return std::nullopt;
        // The first attempt takes the earliest day allowed, which is the day of the sale; a retry
        // on another day takes today, the latest. The two are different days unless the unit was
        // sold today.
        const QDate day = first || !otherDay ? picker->calendar()->minimumDate() : today();
        if (first)
            firstDay = day;
        picker->calendar()->setSelectedDate(day);
        picker->accept();
        // The summary read, the unit's read-back after the delivery is the next read of it.
        if (first && unread)
            m_f->server.faults().add(
                *standin::Fault::parse(QStringLiteral("GET %1/units/%2 status=502").arg(kApi).arg(*sold.id)));
        if (!confirmDelivery() || !QTest::qWaitFor([result] { return result->has_value(); }, 10000))
            return std::nullopt;
        return **result;
    };
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = path,
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    const std::optional<bool> first = handOver(true);
    QVERIFY(first.has_value());
    // A sale made today leaves one single day in the picker, and a retry on another day cannot be
    // set up.
    if (otherDay && firstDay == today())
        QSKIP("the unit was sold today: no other day to choose");
    QCOMPARE(requestsOf("POST", path).size(), 1);
    QVERIFY(!requestsOf("POST", path).first().header("Idempotency-Key").isEmpty());
    if (fault == u"reset" && !unread) {
        QVERIFY(*first);
        QCOMPARE(*delivered, 1);
        QCOMPARE(unitStatus(*sold.id), QStringLiteral("DELIVERED"));
        QTRY_COMPARE(shownSnackbar(host()), QStringLiteral("Unité livrée avec succès."));
        // The list the tabs show is read again: the unit shows delivered.
        QTRY_VERIFY(settled());
        // Calls the lambda anew at each try, so it sees the list state change when the new read
        // comes in. It is false while the state has no value or the unit is not in the list.
        QTRY_VERIFY([&] {
            const auto& state = m_f->container->read(realEstateUnitControllerProvider);
            if (!state.hasValue())
                return false;
            for (const RealEstateUnit& u : state.value()->content)
                if (u.id == sold.id)
                    return u.status == u"DELIVERED";
            return false;
        }());
        m_f->server.clearLog();
        return;
    }
    QVERIFY(!*first);
    QCOMPARE(*delivered, 0);
    // With a reset the server has delivered the unit although the app could only report doubt;
    // with a 503 it is still sold. The retry has to end well from both starting points.
    QCOMPARE(unitStatus(*sold.id), fault == u"reset" ? QStringLiteral("DELIVERED") : QStringLiteral("SOLD"));
    QTRY_VERIFY(shownSnackbar(host()).contains(QStringLiteral("La livraison n'est pas confirmée")));
    const std::optional<bool> again = handOver(false);
    QVERIFY(again.has_value() && *again);
    QCOMPARE(requestsOf("POST", path).size(), 2);
    QCOMPARE(requestsOf("POST", path).last().header("Idempotency-Key"),
        requestsOf("POST", path).first().header("Idempotency-Key"));
    QCOMPARE(unitStatus(*sold.id), QStringLiteral("DELIVERED"));
    // One call over the two handovers: the first, in doubt, did not count as done, and the second
    // must not count twice.
    QCOMPARE(*delivered, 1);
    // When the retry names another day, the first attempt's day is the one that stands, even where
    // the server had refused it before writing. The message therefore gives both days: the one
    // applied and the one just chosen and not applied.
    if (otherDay)
        QTRY_COMPARE(shownSnackbar(host()),
            QStringLiteral("Unité livrée le %1, le jour choisi la première fois ; le %2 n'est pas appliqué.")
                .arg(firstDay.toString(QStringLiteral("dd/MM/yyyy")),
                    today().toString(QStringLiteral("dd/MM/yyyy"))));
    else
        QTRY_COMPARE(shownSnackbar(host()), QStringLiteral("Unité livrée avec succès."));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

// --- The sheet's tabs ----------------------------------------------------------------------------

void TestRealEstateSalesDesk::unitsTabOffersWhatEachStatusAllows()
{
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab);
    auto* tab = tabOf<SalesUnitsTab>(page, "units_tab");
    QVERIFY(tab);
    const RealEstateUnit available = unitNamed(QStringLiteral("A-13"));
    const RealEstateUnit sold = unitNamed(QStringLiteral("A-21"));
    const RealEstateUnit reserved = unitNamed(QStringLiteral("A-11"));
    SalesTile* a13 = tileTitled(tab, available.displayLabel());
    SalesTile* a21 = tileTitled(tab, sold.displayLabel());
    SalesTile* a11 = tileTitled(tab, reserved.displayLabel());
    QVERIFY(a13 && a21 && a11);
    // Each status offers only the step that can follow: reserve when available, hand over when
    // sold, and nothing when reserved, as a reservation is dealt with in its own tab.
    QCOMPARE(buttonTexts(a13), QStringList { QStringLiteral("Réserver") });
    QCOMPARE(buttonTexts(a21), QStringList { QStringLiteral("Livrer") });
    QVERIFY(buttonTexts(a11).isEmpty());
    QCOMPARE(plain(a13->subtitleLabel()->text()), plain(sales_desk::unitSubtitle(available)));
    // A tap opens the unit's form with the unit.
    QTest::mouseClick(a13, Qt::LeftButton, {}, QPoint(20, 10));
    FakePage* form = nullptr;
    // The cast is repeated at each try and assigns `form` as it goes; the double parentheses keep
    // the assignment in one macro argument and show that it is meant. It stays null until the
    // pushed page is on top.
    QTRY_VERIFY((form = dynamic_cast<FakePage*>(m_window->navigator.currentPage())));
    QCOMPARE(form->objectName(), QString::fromLatin1(kRealEstateUnitFormRoute));
    QCOMPARE(
        form->arguments.value(QStringLiteral("unit")).toJsonObject().value(QStringLiteral("id")).toInteger(),
        *available.id);
}

// Follows the long press step by step, where longPressDelete() does it in one go for the tests on
// lost answers. The text of the question and the absence of a tap are checked here only.
void TestRealEstateSalesDesk::aLongPressDeletesAfterTheQuestion()
{
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab);
    auto* tab = tabOf<SalesUnitsTab>(page, "units_tab");
    QVERIFY(tab);
    // Free and in no contract: the server lets it go.
    const RealEstateUnit unit = unitNamed(QStringLiteral("A-14"));
    SalesTile* tile = tileTitled(tab, unit.displayLabel());
    QVERIFY(tile);
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(20, 10));
    QDialog* question = namedDialog(QStringLiteral("unit_delete_confirmation"));
    QVERIFY(question);
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(question->findChildren<QLabel*>().size() > 0);
    bool asked = false;
    // The dialog's labels have no known order, so it is enough that one of them asks about this
    // very unit by its label.
    for (QLabel* l : question->findChildren<QLabel*>())
        asked = asked || l->text() == QStringLiteral("Supprimer l'unité \"%1\" ?").arg(unit.displayLabel());
    QVERIFY(asked);
    // The held press is no tap.
    QVERIFY(!dynamic_cast<FakePage*>(m_window->navigator.currentPage()));
    auto* yes = question->findChild<QAbstractButton*>(QStringLiteral("unit_delete_confirmation_confirm"));
    QVERIFY(yes);
    QCOMPARE(yes->text(), QStringLiteral("Supprimer"));
    QTest::mouseClick(yes, Qt::LeftButton);
    QTRY_COMPARE(requestsOf("DELETE", kApi + QStringLiteral("/units/%1").arg(*unit.id)).size(), 1);
    // The tile leaves after the request has been answered, hence a second wait and not a plain
    // check.
    QTRY_VERIFY(!tileTitled(tab, unit.displayLabel()));
}

void TestRealEstateSalesDesk::reserveFromTheUnitsTab()
{
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab);
    auto* tab = tabOf<SalesUnitsTab>(page, "units_tab");
    QVERIFY(tab);
    const RealEstateUnit unit = unitNamed(QStringLiteral("A-13"));
    SalesTile* tile = tileTitled(tab, unit.displayLabel());
    QVERIFY(tile);
    auto* reserve = tile->findChild<QPushButton*>(QStringLiteral("unit_reserve"));
    QTest::mouseClick(reserve, Qt::LeftButton);
    auto* dialog = openDialog<ReservationFormDialog>(page);
    QVERIFY(dialog);
    dialog->depositField()->setText(QStringLiteral("3000"));
    dialog->clientNameField()->setText(QStringLiteral("Sami"));
    dialog->modeBox()->setCurrentIndex(dialog->modeBox()->findText(QStringLiteral("Chèque")));
    dialog->referenceField()->setText(QStringLiteral("CHQ-9"));
    QTest::mouseClick(dialog->reserveButton(), Qt::LeftButton);
    // Looks up the tile anew at each try, since the one that was clicked may have been replaced by
    // the reload. The reservation shows in two ways at once: no button left on the tile and a chip
    // that says reserved.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            SalesTile* t = tileTitled(tab, unit.displayLabel());
            return t && t->findChildren<QAbstractButton*>().isEmpty()
                && t->findChild<QLabel*>(QStringLiteral("status_chip"))->text() == QStringLiteral("Réservée");
        }(),
        10000);
}

void TestRealEstateSalesDesk::reservationsTabListsTheOpenOnes()
{
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab + 2);
    auto* tab = tabOf<SalesReservationsTab>(page, "reservations_tab");
    QVERIFY(tab);
    QStringList titles;
    for (SalesTile* t : tab->tiles())
        titles << t->titleLabel()->text();
    QCOMPARE(titles.size(), 7); // the cancelled and expired ones are left out
    SalesTile* expiring = nullptr;
    SalesTile* cheque = nullptr;
    SalesTile* confirmed = nullptr;
    // Sorts the tiles by what the subtitle says. "Confirmée" is looked for first, so a confirmed
    // reservation paid by cheque is not taken for an open one. Each variable ends up with the last
    // tile of its kind.
    for (SalesTile* t : tab->tiles()) {
        const QString sub = t->subtitleLabel()->text();
        if (sub.contains(QStringLiteral("Confirmée")))
            confirmed = t;
        else if (sub.contains(QStringLiteral("Chèque")))
            cheque = t;
        else
            expiring = t;
    }
    QVERIFY(expiring && cheque && confirmed);
    QVERIFY(expiring->subtitleLabel()->text().contains(QStringLiteral("  ⚠ bientôt")));
    // The warning is given by colour as well as by text, and the label's palette carries it.
    QCOMPARE(
        expiring->subtitleLabel()->palette().color(QPalette::WindowText), QColor(QStringLiteral("#dc2626")));
    QVERIFY(plain(cheque->subtitleLabel()->text())
                .contains(QStringLiteral(" (Chèque) n°CHQ-458721 — BIAT (éch. ")));
    QVERIFY(!cheque->subtitleLabel()->text().contains(QStringLiteral("bientôt")));
    // An open reservation can be confirmed or cancelled. A confirmed one can still be cancelled
    // but offers no second confirmation.
    QCOMPARE(buttonTexts(expiring),
        (QStringList { QStringLiteral("Confirmer (le client valide, contrat à rédiger)"),
            QStringLiteral("Annuler la réservation") }));
    QCOMPARE(buttonTexts(confirmed), QStringList { QStringLiteral("Annuler la réservation") });
}

void TestRealEstateSalesDesk::confirmThenCancel()
{
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab + 2);
    auto* tab = tabOf<SalesReservationsTab>(page, "reservations_tab");
    QVERIFY(tab);
    // Searches the tiles of the moment. Each action reloads the list, so every step below looks
    // its tile up again.
    const auto tileWith = [&](const QString& text) -> SalesTile* {
        for (SalesTile* t : tab->tiles())
            if (t->subtitleLabel()->text().contains(text))
                return t;
        return nullptr;
    };
    // Confirm, no question asked: the reservations, then the units.
    qsizetype before = m_f->server.requests().size();
    QTest::mouseClick(
        tileWith(QStringLiteral("Chèque"))->findChild<QToolButton*>(QStringLiteral("reservation_confirm")),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Réservation confirmée. Vous pouvez maintenant rédiger le contrat."));
    QStringList sent = requestsSince(before);
    // Exactly three requests, in this order: the write, then the reservations, then the units. The
    // units are read too because confirming also changes the unit, which becomes sold.
    QVERIFY2(sent.size() == 3 && sent.at(0).startsWith(QStringLiteral("POST /reservations/"))
            && sent.at(0).endsWith(QStringLiteral("/confirm"))
            && sent.at(1) == QStringLiteral("GET /reservations")
            && sent.at(2) == QStringLiteral("GET /units"),
        qPrintable(sent.join(QLatin1String(", "))));
    QCOMPARE(unitStatus(*unitNamed(QStringLiteral("B-12")).id), QStringLiteral("SOLD"));

    // Cancel: "Non" stops; "Annuler la réservation" frees the unit.
    SalesTile* expiring = tileWith(QStringLiteral("Espèces"));
    QVERIFY(expiring);
    QTest::mouseClick(
        expiring->findChild<QToolButton*>(QStringLiteral("reservation_cancel")), Qt::LeftButton);
    QDialog* question = namedDialog(QStringLiteral("reservation_cancel_confirmation"));
    QVERIFY(question);
    auto* no
        = question->findChild<QAbstractButton*>(QStringLiteral("reservation_cancel_confirmation_cancel"));
    QCOMPARE(no->text(), QStringLiteral("Non"));
    // Taken with the question open and not renewed after "Non". The three requests expected after
    // the real cancellation thus also show that the refused one sent nothing.
    before = m_f->server.requests().size();
    QTest::mouseClick(no, Qt::LeftButton);
    QTRY_VERIFY(!question->isVisible());
    // Waits for the traffic to end before claiming that there was none; a request just about to
    // leave would otherwise go unnoticed.
    QVERIFY(requestsSettled(*m_f));
    QVERIFY(requestsSince(before).isEmpty());
    QTest::mouseClick(
        tileWith(QStringLiteral("Espèces"))->findChild<QToolButton*>(QStringLiteral("reservation_cancel")),
        Qt::LeftButton);
    question = namedDialog(QStringLiteral("reservation_cancel_confirmation"));
    QVERIFY(question);
    QTest::mouseClick(
        question->findChild<QAbstractButton*>(QStringLiteral("reservation_cancel_confirmation_confirm")),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Réservation annulée, unité libérée."));
    sent = requestsSince(before);
    QVERIFY2(sent.size() == 3 && sent.at(0).endsWith(QStringLiteral("/cancel"))
            && sent.at(2) == QStringLiteral("GET /units"),
        qPrintable(sent.join(QLatin1String(", "))));
    QCOMPARE(unitStatus(*unitNamed(QStringLiteral("A-11")).id), QStringLiteral("AVAILABLE"));

    // A confirmed one may still be cancelled.
    SalesTile* confirmed = tileWith(QStringLiteral("Youssef"));
    if (!confirmed)
        confirmed = tileWith(QStringLiteral("Virement"));
    // The confirmation earlier in this test has left more than one confirmed reservation, so the
    // tile is picked by what it shows and not by its status.
    QVERIFY(confirmed);
    QTest::mouseClick(
        confirmed->findChild<QToolButton*>(QStringLiteral("reservation_cancel")), Qt::LeftButton);
    question = namedDialog(QStringLiteral("reservation_cancel_confirmation"));
    QVERIFY(question);
    QTest::mouseClick(
        question->findChild<QAbstractButton*>(QStringLiteral("reservation_cancel_confirmation_confirm")),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Réservation annulée, unité libérée."));
}

// A confirmation's or a cancellation's answer is lost: the reservation, read back, says whether it
// moved, and the tab and the units show it; unsettled, pressing again goes under the first key; one
// moved meanwhile by another hand is refused in the server's words and the list read again.
void TestRealEstateSalesDesk::aLostReservationMoveIsReadBack_data()
{
    QTest::addColumn<QString>("action"); // confirm, cancel
    QTest::addColumn<QString>("fault"); // reset, status (503), elsewhere (moved before the press)
    QTest::newRow("confirm, carried out, answer lost") << "confirm"
                                                       << "reset";
    QTest::newRow("confirm, refused by a 5xx before the write, pressed again") << "confirm"
                                                                               << "status";
    QTest::newRow("confirm, confirmed elsewhere first") << "confirm"
                                                        << "elsewhere";
    QTest::newRow("cancel, carried out, answer lost") << "cancel"
                                                      << "reset";
    QTest::newRow("cancel, refused by a 5xx before the write, pressed again") << "cancel"
                                                                              << "status";
}

// One body for two actions and three faults. "elsewhere" ends early with a refusal; "status" goes
// through doubt and a second press; "reset" goes straight to the common end, where the message,
// the book, the unit and the tab all have to agree.
void TestRealEstateSalesDesk::aLostReservationMoveIsReadBack()
{
    QFETCH(QString, action);
    QFETCH(QString, fault);
    const bool confirming = action == u"confirm";
    // B-12's reservation may be confirmed; A-11's is the one the tab lets go.
    const RealEstateUnit unit = unitNamed(confirming ? QStringLiteral("B-12") : QStringLiteral("A-11"));
    const qint64 id = reservationOf(*unit.id, QStringLiteral("ACTIVE"));
    QVERIFY(id > 0);
    const QString target = confirming ? QStringLiteral("CONFIRMED") : QStringLiteral("CANCELED");
    const QString success = confirming
        ? QStringLiteral("Réservation confirmée. Vous pouvez maintenant rédiger le contrat.")
        : QStringLiteral("Réservation annulée, unité libérée.");
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab + 2);
    auto* tab = tabOf<SalesReservationsTab>(page, "reservations_tab");
    QVERIFY(tab);
    QTRY_VERIFY(settled());
    const QString path = kApi + QStringLiteral("/reservations/%1/").arg(id) + action;
    // The number of list reads before the press. A refusal has to bring a further one, so the tab
    // stops offering what the server no longer allows.
    const qsizetype lists = requestsOf("GET", kApi + QStringLiteral("/reservations")).size();
    // Writes the new status directly into the book, behind the app's back. The tab still shows the
    // reservation as active, and the press is refused by the server's own rule without any fault
    // being added.
    if (fault == u"elsewhere")
        book().merge(tenant(), Kind::reservation, id, { { QStringLiteral("status"), target } });
    else
        m_f->server.faults().add(standin::Fault { .method = "POST",
            .path = path,
            .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
            .status = 503 });
    QVERIFY(pressReservation(tab, unit, action));
    QTRY_COMPARE(requestsOf("POST", path).size(), 1);
    QVERIFY(!requestsOf("POST", path).first().header("Idempotency-Key").isEmpty());

    if (fault == u"elsewhere") {
        QTRY_COMPARE(shownSnackbar(page),
            QStringLiteral("Seule une réservation active peut être confirmée ou annulée."));
        QTRY_VERIFY(requestsOf("GET", kApi + QStringLiteral("/reservations")).size() > lists);
        QTRY_VERIFY(reservationTile(tab, unit)
            && !reservationTile(tab, unit)->findChild<QToolButton*>(QStringLiteral("reservation_confirm")));
        QTRY_VERIFY(settled());
        return;
    }
    if (fault == u"status") {
        QTRY_VERIFY(shownSnackbar(page).contains(confirming
                ? QStringLiteral("La confirmation de la réservation n'est pas assurée")
                : QStringLiteral("L'annulation n'est pas confirmée")));
        // A 503 leaves the outcome open, so the message must not claim that the move was not
        // recorded.
        QVERIFY(!shownSnackbar(page).contains(QStringLiteral("n'est pas enregistrée")));
        QCOMPARE(reservationStatus(id), QStringLiteral("ACTIVE"));
        QTRY_VERIFY(settled());
        QVERIFY(pressReservation(tab, unit, action));
        QTRY_COMPARE(requestsOf("POST", path).size(), 2);
        // The same key on both requests lets the server know the second press as the same action,
        // in case the first had gone through after all.
        QCOMPARE(requestsOf("POST", path).last().header("Idempotency-Key"),
            requestsOf("POST", path).first().header("Idempotency-Key"));
    }
    QTRY_COMPARE(shownSnackbar(page), success);
    QCOMPARE(reservationStatus(id), target);
    QCOMPARE(unitStatus(*unit.id), confirming ? QStringLiteral("SOLD") : QStringLiteral("AVAILABLE"));
    // The tab shows the reservation as the server holds it: confirmed, or gone from the open ones.
    QTRY_VERIFY(confirming ? reservationTile(tab, unit)
                && !reservationTile(tab, unit)->findChild<QToolButton*>(QStringLiteral("reservation_confirm"))
                           : !reservationTile(tab, unit));
    QTRY_VERIFY(settled());
    m_f->server.clearLog();
}

// "Confirmer" pressed again while the first confirmation is on its way sends nothing more: one
// write, and the tab says it is confirmed.
void TestRealEstateSalesDesk::aSecondPressWaitsForTheFirst()
{
    const RealEstateUnit unit = unitNamed(QStringLiteral("B-12"));
    const qint64 id = reservationOf(*unit.id, QStringLiteral("ACTIVE"));
    QVERIFY(id > 0);
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab + 2);
    auto* tab = tabOf<SalesReservationsTab>(page, "reservations_tab");
    QVERIFY(tab);
    QTRY_VERIFY(settled());
    const QString path = kApi + QStringLiteral("/reservations/%1/confirm").arg(id);
    // Keeps the answer back, which holds the first confirmation on its way for as long as the test
    // needs, without relying on timing.
    m_f->server.holdAnswers("POST", path);
    QVERIFY(pressReservation(tab, unit, QStringLiteral("confirm")));
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(pressReservation(tab, unit, QStringLiteral("confirm")));
    // One request may stay open, the held one; anything more would be a second confirmation. Only
    // after this wait does a count of one POST prove that the second press sent nothing.
    QVERIFY(requestsSettled(*m_f, 1)); // the first confirmation, held
    QCOMPARE(requestsOf("POST", path).size(), 1);
    // The server's answer, as its route would have written it.
    const QJsonObject confirmed = *book().merge(
        tenant(), Kind::reservation, id, { { QStringLiteral("status"), QStringLiteral("CONFIRMED") } });
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(200, confirmed)), 1);
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Réservation confirmée. Vous pouvez maintenant rédiger le contrat."));
    QCOMPARE(requestsOf("POST", path).size(), 1);
    QCOMPARE(reservationStatus(id), QStringLiteral("CONFIRMED"));
}

// A deletion's answer is lost: the unit, read back, is gone and so is its tile; unsettled, the unit
// stays, and deleting it again goes under the first key.
void TestRealEstateSalesDesk::aLostDeletionIsReadBack_data()
{
    QTest::addColumn<QString>("fault"); // on the DELETE
    QTest::newRow("carried out, answer lost") << "reset";
    QTest::newRow("refused by a 5xx before the write, deleted again") << "status";
}

// The path to the end is short with a reset, as the read-back finds the unit gone. With a 503 the
// unit is still there, both in the book and in the tab, and a second long press has to delete it
// under the first key.
void TestRealEstateSalesDesk::aLostDeletionIsReadBack()
{
    QFETCH(QString, fault);
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab);
    auto* tab = tabOf<SalesUnitsTab>(page, "units_tab");
    QVERIFY(tab);
    const RealEstateUnit unit = unitNamed(QStringLiteral("A-14"));
    const QString path = kApi + QStringLiteral("/units/%1").arg(*unit.id);
    QTRY_VERIFY(settled());
    m_f->server.faults().add(standin::Fault { .method = "DELETE",
        .path = path,
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    QVERIFY(longPressDelete(tab, unit));
    QTRY_COMPARE(requestsOf("DELETE", path).size(), 1);
    if (fault == u"status") {
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("La suppression n'est pas confirmée")));
        QVERIFY(book().find(tenant(), Kind::unit, *unit.id));
        QVERIFY(tileTitled(tab, unit.displayLabel()));
        QTRY_VERIFY(settled());
        QVERIFY(longPressDelete(tab, unit));
        QTRY_COMPARE(requestsOf("DELETE", path).size(), 2);
        QCOMPARE(requestsOf("DELETE", path).last().header("Idempotency-Key"),
            requestsOf("DELETE", path).first().header("Idempotency-Key"));
    }
    QTRY_VERIFY(!book().find(tenant(), Kind::unit, *unit.id));
    QTRY_VERIFY(!tileTitled(tab, unit.displayLabel()));
    // The deletion was settled by the read-back alone, and the tile that disappears is the whole
    // answer; no message about doubt may appear.
    if (fault == u"reset")
        QVERIFY(shownSnackbar(page).isEmpty());
    QTRY_VERIFY(settled());
    m_f->server.clearLog();
}

// The deletion's answer lost and its reading failing, then its retry answered "introuvable" (done by
// the first attempt) with no list read after it: the tab drops the unit the server no longer holds
// and says it deleted, where it listed it still with "Réserver" under "réessayez".
void TestRealEstateSalesDesk::aDeletionDoneOnItsRetryLeavesNoBookableUnit()
{
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab);
    auto* tab = tabOf<SalesUnitsTab>(page, "units_tab");
    QVERIFY(tab);
    const RealEstateUnit unit = unitNamed(QStringLiteral("A-14"));
    QCOMPARE(unit.status, QStringLiteral("AVAILABLE"));
    const QString path = kApi + QStringLiteral("/units/%1").arg(*unit.id);
    QTRY_VERIFY(settled());
    QTRY_VERIFY(tileTitled(tab, unit.displayLabel()));
    // The two faults together leave the app in doubt over a deletion that was carried out: the
    // first cuts the answer after the write, the second makes the read of the unit fail. The next
    // long press then asks for a unit that no longer exists.
    m_f->server.faults().add(*standin::Fault::parse("DELETE " + path + " reset"));
    m_f->server.faults().add(*standin::Fault::parse("GET " + path + " status=503"));
    QVERIFY(longPressDelete(tab, unit));
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("La suppression n'est pas confirmée")));
    QVERIFY(!book().find(tenant(), Kind::unit, *unit.id));
    QTRY_VERIFY(settled());
    QVERIFY(longPressDelete(tab, unit));
    QTRY_COMPARE(requestsOf("DELETE", path).size(), 2);
    QCOMPARE(requestsOf("DELETE", path).last().header("Idempotency-Key"),
        requestsOf("DELETE", path).first().header("Idempotency-Key"));
    QTRY_VERIFY(settled());
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Unité supprimée."));
    QVERIFY(!tileTitled(tab, unit.displayLabel()));
    m_f->server.clearLog();
}

void TestRealEstateSalesDesk::contractsAndTheirForm()
{
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab + 1);
    auto* tab = tabOf<SalesContractsTab>(page, "contracts_tab");
    QVERIFY(tab);
    QTRY_VERIFY(!tab->tiles().isEmpty());
    // Every contract shows its total, whatever its status, so the text is looked for on all the
    // tiles.
    for (SalesTile* t : tab->tiles())
        QVERIFY(plain(t->subtitleLabel()->text()).contains(QStringLiteral("  ·  Total : ")));
    auto* add = tab->findChild<QPushButton*>(QStringLiteral("new_contract"));
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
    FakePage* form = nullptr;
    QTRY_VERIFY((form = dynamic_cast<FakePage*>(m_window->navigator.currentPage())));
    QCOMPARE(form->objectName(), QString::fromLatin1(kRealEstateContractFormRoute));
    QCOMPARE(form->arguments.value(QStringLiteral("projectId")).toLongLong(), kJasmins);
    QCOMPARE(form->arguments.value(QStringLiteral("projectName")).toString(), page->project().name);
    // The form is left without a result, and the list is read again all the same, since a contract
    // may have been made there.
    const qsizetype before = m_f->server.requests().size();
    m_window->navigator.pop();
    QTRY_VERIFY(requestsSince(before).contains(QStringLiteral("GET /contracts")));
    // A tap opens the contract's sheet.
    QTRY_VERIFY(!tab->tiles().isEmpty());
    QTest::mouseClick(tab->tiles().first(), Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_VERIFY((form = dynamic_cast<FakePage*>(m_window->navigator.currentPage())));
    QCOMPARE(form->objectName(), QString::fromLatin1(kRealEstateContractDetailRoute));
    // The sheet gets the contract as read, its status, number and amounts with it.
    const auto opened = form->arguments.value(QStringLiteral("contract")).value<RealEstateClientContract>();
    QVERIFY(opened.id);
    // The sheet receives the record itself and not only an id, so it is compared field by field
    // with the book. A contract without a number gives an empty text on both sides.
    const QJsonObject stored = *book().find(tenant(), Kind::contract, *opened.id);
    QCOMPARE(opened.status, stored.value(QStringLiteral("status")).toString());
    QCOMPARE(
        opened.contractNumber.value_or(QString()), stored.value(QStringLiteral("contractNumber")).toString());
    QCOMPARE(opened.totalAmount, stored.value(QStringLiteral("totalAmount")).toDouble());
}

void TestRealEstateSalesDesk::paymentsByDueDateAndRefresh()
{
    RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kPaymentsTab);
    auto* tab = tabOf<SalesPaymentsTab>(page, "payments_tab");
    QVERIFY(tab);
    QTRY_VERIFY(!tab->tiles().isEmpty());
    QStringList dues;
    bool late = false;
    for (SalesTile* t : tab->tiles()) {
        // Cuts out the ten characters of the date that follow the label, as in "05/02/2026".
        dues << t->subtitleLabel()->text().mid(QStringLiteral("Échéance : ").size(), 10);
        auto* chip = t->findChild<QLabel*>(QStringLiteral("status_chip"));
        late = late || chip->text() == QStringLiteral("En retard");
    }
    QVERIFY(late);
    QStringList sorted = dues;
    // Sorts by the date behind the text. As plain text "05/02/2026" would come before
    // "20/01/2026", because the day stands first, although February follows January. Equal dates
    // are equal texts, so their order among themselves cannot upset the comparison.
    std::ranges::sort(
        sorted, {}, [](const QString& d) { return QDate::fromString(d, QStringLiteral("dd/MM/yyyy")); });
    QCOMPARE(dues, sorted);
    const auto reads = [&] { return requestsOf("GET", kApi + QStringLiteral("/payment-schedules")).size(); };
    const qsizetype first = reads();
    QTest::mouseClick(tab->findChild<QToolButton*>(QStringLiteral("payments_refresh")), Qt::LeftButton);
    QTRY_COMPARE(reads(), first + 1);
    // The first reload has to end before the key is pressed, so that the two reads are counted
    // apart. F5 goes to the widget with the focus, hence setFocus() first.
    QTRY_VERIFY(!tab->isLoadingShown());
    tab->widget()->setFocus();
    QTest::keyClick(tab->widget(), Qt::Key_F5);
    QTRY_COMPARE(reads(), first + 2);
}

// --- The floor-plan editor -----------------------------------------------------------------------

void TestRealEstateSalesDesk::editorDragsResizesAndSaves()
{
    const QList<RealEstateUnitListItem> units = unitsOfBlockB2();
    QVERIFY(units.size() >= 3);
    RealEstateFloorPlanEditorPage* page = openEditor(units);
    QPushButton* save = saveButton(page);
    // The count equals the number of units, so all of them start unsaved: none has a full stored
    // place, and each was given a slot by the model.
    QCOMPARE(save->text(), QStringLiteral("Enregistrer (%1)").arg(units.size()));
    QVERIFY(save->isEnabled());

    FloorPlanCanvas* canvas = page->canvas();
    // Rectangles come from the canvas itself, so the test aims at the tile wherever the window's
    // size has put it. The values before the gesture are noted because the exact move depends on
    // the width of the canvas.
    const QRectF tile = canvas->tileRect(0);
    const double x0 = page->model().units().at(0).x;
    QTest::mousePress(canvas, Qt::LeftButton, {}, tile.center().toPoint());
    QTest::mouseMove(canvas, (tile.center() + QPointF(100, 40)).toPoint());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, (tile.center() + QPointF(100, 40)).toPoint());
    QVERIFY(page->model().units().at(0).x > x0);

    // The handle belongs to the second unit, away from the one just dragged. Pulling it changes
    // the size, where a press on the middle of a tile moves it.
    const QRectF handle = canvas->handleRect(1);
    const double w0 = page->model().units().at(1).width;
    QTest::mousePress(canvas, Qt::LeftButton, {}, handle.center().toPoint());
    QTest::mouseMove(canvas, (handle.center() + QPointF(60, 30)).toPoint());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, (handle.center() + QPointF(60, 30)).toPoint());
    QVERIFY(page->model().units().at(1).width > w0);

    QTest::mouseClick(saveButton(page), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(saveButton(page)->text(), QStringLiteral("Enregistré"), 10000);
    QVERIFY(!saveButton(page)->isEnabled());
    QCOMPARE(shownSnackbar(page), QStringLiteral("Plan enregistré."));
    // One PUT for each unit and no more, including those that were not touched by hand, since
    // their slots were new to the server too.
    QCOMPARE(requestsOf("PUT", kApi + QStringLiteral("/units/")).size(), units.size());
    const FloorPlanUnit& moved = page->model().units().at(0);
    const QJsonObject stored = *book().find(tenant(), Kind::unit, moved.unit.id);
    QCOMPARE(stored.value(QStringLiteral("positionX")).toDouble(), moved.x);
    QCOMPARE(stored.value(QStringLiteral("positionWidth")).toDouble(), moved.width);
}

void TestRealEstateSalesDesk::aFailedSaveStopsAndKeepsTheRest()
{
    QList<RealEstateUnitListItem> units;
    for (const QJsonObject& u :
        book().where(tenant(), Kind::unit, QStringLiteral("projectId"), kJasmins).mid(0, 4)) {
        RealEstateUnitListItem item = RealEstateUnitListItemModel::fromJson(u);
        // Without x the stored place is incomplete, and the model treats the unit as unplaced.
        // That makes all four units modified whatever the book holds, so the count starts at 4.
        item.positionX.reset();
        units.append(item);
    }
    standin::Fault fault;
    fault.method = "PUT";
    fault.path = kApi + QStringLiteral("/units/%1/position").arg(units.at(1).id);
    fault.kind = standin::FaultKind::status;
    fault.status = 500;
    m_f->server.faults().add(fault);
    RealEstateFloorPlanEditorPage* page = openEditor(units);
    QCOMPARE(saveButton(page)->text(), QStringLiteral("Enregistrer (4)"));
    QTest::mouseClick(saveButton(page), Qt::LeftButton);
    // Units are saved one after the other. The first succeeds and leaves the count, 4 - 1 = 3; the
    // second fails and ends the run. Two PUTs in the log show that the third and fourth were not
    // tried; all three can be saved again with the button, which stays enabled.
    QTRY_COMPARE_WITH_TIMEOUT(saveButton(page)->text(), QStringLiteral("Enregistrer (3)"), 10000);
    QVERIFY(saveButton(page)->isEnabled());
    QCOMPARE(requestsOf("PUT", kApi + QStringLiteral("/units/")).size(), 2);
    QVERIFY(!shownSnackbar(page).isEmpty());
    QVERIFY(shownSnackbar(page) != QStringLiteral("Plan enregistré."));
}

// The model's rule from aMoveDuringItsSaveKeepsTheUnitModified, checked through the page: the
// first unit is moved while its own request is held back, the second is saved undisturbed.
void TestRealEstateSalesDesk::aMoveDuringAHeldSaveStaysModified()
{
    const QList<RealEstateUnitListItem> units = unitsOfBlockB2().mid(0, 2);
    standin::Fault fault;
    fault.method = "PUT";
    fault.path = kApi + QStringLiteral("/units/%1/position").arg(units.at(0).id);
    fault.kind = standin::FaultKind::hold;
    // Long enough for the drag below to happen before the answer. The test first waits until the
    // PUT is in the log, so the move surely comes after the place was sent.
    fault.seconds = 1;
    m_f->server.faults().add(fault);
    RealEstateFloorPlanEditorPage* page = openEditor(units);
    QTest::mouseClick(saveButton(page), Qt::LeftButton);
    QCOMPARE(saveButton(page)->text(), QStringLiteral("Enregistrement..."));
    QVERIFY(!saveButton(page)->isEnabled());
    QTRY_COMPARE(requestsOf("PUT", kApi + QStringLiteral("/units/")).size(), 1);
    // Moved while its request is on the way.
    FloorPlanCanvas* canvas = page->canvas();
    const QPoint at = canvas->tileRect(0).center().toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas, at + QPoint(80, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(80, 0));
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving(), 10000);
    QVERIFY(page->model().units().at(0).modified);
    QVERIFY(!page->model().units().at(1).modified);
    // One unit is left to save, the moved one: the place it was sent with is no longer the place
    // it has.
    QCOMPARE(saveButton(page)->text(), QStringLiteral("Enregistrer (1)"));
}

void TestRealEstateSalesDesk::screenshots()
{
    // A layout pass can ask for another one, for instance when a label wraps and grows. Three
    // rounds let the sizes settle before the widget is grabbed. The result of save() is returned,
    // so a picture that could not be written fails the test.
    const auto save = [](QWidget* widget, const QString& name) {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return widget->grab().save(QDir(testOutputDir()).filePath(name));
    };
    // Goes through the same screens in French and in Arabic, which lays them out from right to
    // left. The language code in the file name keeps the two sets apart in the output folder.
    for (const QLocale& locale : { QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Arabic) }) {
        applyUiLocale(locale);
        const QString lang
            = locale.language() == QLocale::Arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        RealEstateProjectDetailPage* page = openSheet(RealEstateProjectDetailPage::kUnitsTab);
        QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
        auto* units = tabOf<SalesUnitsTab>(page, "units_tab");
        QVERIFY(units && !units->tiles().isEmpty());
        QVERIFY(save(&m_window->navigator, QStringLiteral("sales_units_%1.png").arg(lang)));
        page->goToTab(RealEstateProjectDetailPage::kUnitsTab + 2);
        QVERIFY(tabOf<SalesReservationsTab>(page, "reservations_tab"));
        QVERIFY(save(&m_window->navigator, QStringLiteral("sales_reservations_%1.png").arg(lang)));
        page->goToTab(RealEstateProjectDetailPage::kPaymentsTab);
        auto* payments = tabOf<SalesPaymentsTab>(page, "payments_tab");
        QTRY_VERIFY(payments && !payments->tiles().isEmpty());
        QVERIFY(save(&m_window->navigator, QStringLiteral("sales_payments_%1.png").arg(lang)));
        // Back to the tab whose pointer was kept from the start: it belongs to the same page,
        // which stays alive until openEditor() replaces the window.
        page->goToTab(RealEstateProjectDetailPage::kUnitsTab);
        QTest::mouseClick(tileTitled(units, unitNamed(QStringLiteral("A-13")).displayLabel())
                              ->findChild<QPushButton*>(QStringLiteral("unit_reserve")),
            Qt::LeftButton);
        auto* dialog = openDialog<ReservationFormDialog>(page);
        QVERIFY(dialog);
        dialog->modeBox()->setCurrentIndex(1);
        QVERIFY(save(dialog, QStringLiteral("sales_reservation_dialog_%1.png").arg(lang)));
        // Closed before the editor opens, because that destroys the sheet the dialog was opened
        // from.
        dialog->reject();
        RealEstateFloorPlanEditorPage* editor = openEditor(unitsOfBlockB2() + unitsOfBlockB2().mid(0, 0));
        QVERIFY(save(&m_window->navigator, QStringLiteral("floor_plan_editor_%1.png").arg(lang)));
        Q_UNUSED(editor)
    }
    // The locale is global and initTestCase() sets it only once, so it has to go back to French
    // for any test that runs later and compares French texts.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Builds the QApplication the widgets need and runs the slots in the order they are declared. The
// class has Q_OBJECT in a .cpp file, so its generated code has to be included at the end, after
// the class is known.
QTEST_MAIN(TestRealEstateSalesDesk)
#include "test_real_estate_sales_desk.moc"
