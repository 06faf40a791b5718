// Manufacturing orders as staff drive them, on the stand-in and a manual clock: the sheet (a new
// order, its checks, what a creation sends and where it leads, a loaded order's labels and locks),
// its workflow (confirmations, a held step, a refused one, the delivery note and its links), then
// the list (cells, row menus per status, filters sent together, row steps); screenshots in French
// and Arabic.
#include "common/widgets/generic_list/generic_list_page_base.h"
#include "common/widgets/kit/workflow_progress_banner.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/clients/presentation/public/delivery_client_dialog.h"
#include "features/clients/public/client_picks.h"
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"
#include "features/manufacturing/presentation/manufacturing_order_page.h"
#include "standin/books/bom_book.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// The company whose books the tests read directly; the lookups of stored orders, bills and sales
// below go through it.
const QString kTenant = standin::demo::companyCode.toString();
// Root of the order paths: writes() filters the log with it, and the canned answers and request
// counts append their suffix to it. Some data rows spell the same path out inside their fault
// words, so a change here has to be made there too.
const QString kOrders = QStringLiteral("/api/manufacturing/orders");

// The demo orders by id: 1 a draft with lines, 4 and 5 drafts of quotation 17 without lines, 6 a
// draft without number, 8 released, 13 in progress, 18 done, 23 cancelled.
QJsonObject orderJson(const QJsonObject& extra)
{
    // The defaults every canned order starts from; keys in extra replace them, since insert()
    // overwrites. {"id", 91} thus gives order 91, still with product 7 and warehouse 2. No
    // quantity is set, which is why a sheet loaded from the bare defaults shows "0.0".
    QJsonObject order { { "id", 90 }, { "productId", 7 }, { "warehouseId", 2 }, { "status", "DRAFT" } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        order.insert(it.key(), it.value());
    return order;
}

// Wraps orders in the paged answer of the search. The total is counted from the content, so two
// orders give totalElements 2, and page 0 of 1 tells the list that nothing follows.
QJsonObject pageOf(const QJsonArray& content)
{
    return { { "content", content }, { "totalPages", 1 }, { "totalElements", content.size() },
        { "number", 0 } };
}

} // namespace

namespace {
// An order holding nothing but a status, enough to ask the list page for its cell texts and take
// the last one, the status label.
zantiro::ManufacturingOrder orderIn(const QString& status)
{
    zantiro::ManufacturingOrder order;
    order.status = status;
    return order;
}
} // namespace

// Each test gets a server, a container and a navigator window of its own from init(), drives the
// real pages through clicks and keys, then compares three things: what the page shows, which
// requests the server logged, and what its books hold. The private helpers return false, null or
// an empty text instead of failing, so the caller has to check their result with a QVERIFY or
// QCOMPARE.
class TestManufacturingOrderPages : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. The expected texts are in French, so the locale set here is
    // what the tests rely on, and a test that switches it has to set it back.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Qt Test calls this before each test and each data row, so the demo orders are at their first
    // statuses again and a test may step or cancel them freely.
    void init()
    {
        // With the manual clock, delays run by the fixture's scheduler pass when a test advances
        // it, as the typed searches below do with 400 and 500 ms.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        // Stored before a page is opened, because the pages ask the server for their data as they
        // load.
        m_f->storeDemoAdminToken();
        m_features = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        // The test object outlives the fixtures, so the openings recorded by an earlier test have
        // to go; otherwise the counts of 1 and 2 checked later would be wrong.
        m_opened.clear();
        // The sales page is replaced by a blank widget that records its arguments. The tests can
        // then check what the navigation carries, and how often it happens, without building the
        // real page.
        m_features->addRoute(QStringLiteral("sellingDetail"), [this](const QVariantMap& arguments) {
            m_opened.append(arguments);
            auto page = std::make_unique<QWidget>();
            page->setObjectName(QStringLiteral("sellingDetail"));
            return page;
        });
        m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
        // A wide window, in which the list shows its desktop filters; the filter sheet test
        // narrows it to 600.
        m_window->navigator.resize(1366, 768);
        // Pages opened through the fixture's navigation land in this window. cleanup() takes the
        // pointer back before the window is destroyed.
        m_f->navigation.setNavigator(&m_window->navigator);
    }
    // Runs after failed tests too, so it can count neither on closed dialogs nor on answered
    // requests. The order is: dialogs, requests, pending events, then the objects from the window
    // down to the fixture.
    void cleanup()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                dialog->reject();
        // Dialogs that belong to the navigator are rejected as well, whether they are visible or
        // not.
        for (QDialog* dialog : m_window->navigator.findChildren<QDialog*>())
            dialog->reject();
        // A status of 0 marks a request not answered yet. Waiting for the rest keeps late answers
        // from reaching pages being destroyed. A request cut by a reset fault stays at 0, which is
        // why the tests using one clear the log at their end: without that, this wait would run
        // its 10 seconds and fail. An empty log passes at once.
        const bool settled = QTest::qWaitFor(
            [this] {
                return std::ranges::all_of(
                    m_f->server.requests(), [](const auto& r) { return r.status != 0; });
            },
            10000);
        // Delivers what the last answers queued while the pages they are meant for still exist.
        QCoreApplication::processEvents();
        // From here on the order matters: the navigation lets go of the navigator, the window
        // takes its pages with it, then the features go, and the fixture comes last because both
        // the pages and the features were built on its container.
        m_f->navigation.setNavigator(nullptr);
        m_window.reset();
        m_features.reset();
        m_f.reset();
        // Checked at the very end, since a failing QVERIFY returns from the function at once and
        // would leave the teardown half done.
        QVERIFY(settled);
    }

    void aNewSheetStartsEmpty();
    // Qt Test pairs a function with the one of the same name ending in _data and runs it once per
    // row, with init() and cleanup() around each row.
    void theQuantityMustBeAboveZero_data();
    void theQuantityMustBeAboveZero();
    void noProductOrWarehouseSendsNothing_data();
    void noProductOrWarehouseSendsNothing();
    void aCreationReplacesTheSheetAndReloadsTheList();
    void theListShowsTheStatusTheSheetLeft_data();
    void theListShowsTheStatusTheSheetLeft();
    void aFailedCreationKeepsWhatWasTyped();
    void aLostCreationLeavesOneOrder_data();
    void aLostCreationLeavesOneOrder();
    void aNewOrderRetypedAfterALostAnswerIsMadeOnce_data();
    void aNewOrderRetypedAfterALostAnswerIsMadeOnce();
    void aLoadedOrderNamesItsProduct_data();
    void aLoadedOrderNamesItsProduct();
    void onlyADraftIsEditable_data();
    void onlyADraftIsEditable();
    void aFailedLoadLeavesAnEmptyLockedSheet();
    void anUpdateTakesTheAnswer();
    void aMessageOverTheFooterCoversNoFigure_data();
    void aMessageOverTheFooterCoversNoFigure();
    void aDismissedConfirmationSendsNothing();
    void theChainToTheDeliveryNote();
    void aHeldStepBlocksASecondClick();
    void aConflictIsSaidAndReadOnce();
    void aLostStepIsReadBack_data();
    void aLostStepIsReadBack();
    void aLostDeliveryNoteIsMadeOnce_data();
    void aLostDeliveryNoteIsMadeOnce();
    void theClientDialogNeedsAClient();
    void linkedDocumentsOfAQuotationOrder();
    void theListShowsItsCells();
    void theRowMenuFollowsTheExactStatus_data();
    void theRowMenuFollowsTheExactStatus();
    void filtersAreSentTogether();
    void theFilterSheetAndTous();
    void rowStepsReloadOrSay();
    void aLostRowStepIsReadBack_data();
    void aLostRowStepIsReadBack();
    void aLostRowCancellationSaysItIsNotConfirmed();
    void aLostUpdateIsReadBack_data();
    void aLostUpdateIsReadBack();
    void aLostUpdateUnreadThenRetypedHoldsTheLast();
    void anUpdateOfALaunchedOrderShowsItLaunched();
    void aChangeAfterALostLaunchIsNeverClaimed_data();
    void aChangeAfterALostLaunchIsNeverClaimed();
    void savesScreenshots();

private:
    // Without an id the sheet is that of a new order. The page belongs to the navigator, so the
    // pointer returned is valid until the page is popped or replaced.
    ManufacturingOrderDetailPage* openSheet(std::optional<qint64> id, std::function<void(bool)> onClosed = {})
    {
        auto page = std::make_unique<ManufacturingOrderDetailPage>(*m_f->container, id, std::move(onClosed));
        // Taken before the move below, which leaves the unique_ptr empty.
        ManufacturingOrderDetailPage* sheet = page.get();
        m_window->navigator.push(std::move(page));
        // The result of the wait is dropped on purpose: a load that takes more than 10 seconds
        // shows up in the caller's own checks.
        static_cast<void>(QTest::qWaitFor([sheet] { return !sheet->isLoading(); }, 10000));
        return sheet;
    }
    // Unlike openSheet(), this returns without waiting for the data, so callers wait for the rows
    // themselves. A quotation id limits the list to the orders of that quotation.
    ManufacturingOrderPage* openList(std::optional<qint64> quotationId = std::nullopt)
    {
        auto page = std::make_unique<ManufacturingOrderPage>(*m_f->container, quotationId);
        ManufacturingOrderPage* list = page.get();
        m_window->navigator.push(std::move(page));
        return list;
    }
    // The finished product of the demo's one active bill.
    QString activeProductName()
    {
        // A creation goes to the from-bom path, so the tests that need it to succeed pick a
        // product with an active bill.
        for (const standin::StandinBom& bill : m_f->server.book<standin::BomBook>().boms(kTenant))
            if (bill.active)
                return bill.productName;
        // An empty name makes choose() take the first product offered, whichever it is.
        return {};
    }
    // Opens the picker, waits up to 10 seconds for its rows and takes the first whose label
    // contains the text; an empty text matches the first row. False means that no row came or that
    // none matched.
    template <class T> static bool choose(SearchablePicker<T>* picker, const QString& containing)
    {
        picker->openPopup();
        if (!QTest::qWaitFor([picker] { return !picker->rowLabels().isEmpty(); }, 10000))
            return false;
        // The labels are read once, so the index found below refers to the same rows that
        // chooseRow() is given.
        const QStringList labels = picker->rowLabels();
        for (int i = 0; i < labels.size(); ++i)
            if (containing.isEmpty() || labels.at(i).contains(containing)) {
                picker->chooseRow(i);
                return true;
            }
        return false;
    }
    // Replaces a field's content key by key, the way a user would, so that the field can refuse a
    // character; setText() would skip that.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        // The selection is deleted with a key of its own, because typing an empty text sends no
        // key and would leave the old content in place.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // The labels in the order of the buttons. Tests compare the whole list, so a button too many
    // fails as well as one that is absent.
    static QStringList texts(const QList<QPushButton*>& buttons)
    {
        QStringList out;
        for (QPushButton* button : buttons)
            out.append(button->text());
        return out;
    }
    // Finds a workflow button by its exact label, and gives null when the sheet doesn't offer that
    // step at the moment.
    QPushButton* button(ManufacturingOrderDetailPage* sheet, const QString& text)
    {
        for (QPushButton* b : sheet->workflowButtons())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QDialog* dialog(const QString& name) const
    {
        // Visibility is tested because a dialog that was closed can remain a child of the
        // navigator until it is deleted.
        for (QDialog* d : m_window->navigator.findChildren<QDialog*>(name))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Waits up to 5 seconds for the dialog, then clicks the button named after it:
    // "mfgWorkflowDialog" with confirm gives "mfgWorkflowDialog_confirm". It returns right after
    // the click, so the caller still has to wait for the step itself.
    bool answer(const QString& name, bool confirm)
    {
        if (!QTest::qWaitFor([&] { return dialog(name) != nullptr; }, 5000))
            return false;
        QDialog* shown = dialog(name);
        QTest::mouseClick(
            shown->findChild<QPushButton*>(name + (confirm ? "_confirm" : "_cancel")), Qt::LeftButton);
        return true;
    }
    // The menu of the row's actions as shown: a row taken by another record keeps the old ones
    // hidden until they are deleted.
    static QMenu* rowMenu(QWidget* row)
    {
        // isVisibleTo() looks at hiding between the button and the row and no further, so the
        // right button is found even while the row itself is not on screen.
        for (QToolButton* more : row->findChildren<QToolButton*>("mfgRowMenu"))
            if (more->isVisibleTo(row))
                return more->menu();
        return nullptr;
    }
    // The logged requests that change orders, in the order of the log. The search is a POST too
    // but merely reads, so it is left out; counting it would break the checks that nothing was
    // sent.
    QList<standin::HttpRequest> writes()
    {
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.path.startsWith(kOrders) && r.method != "GET" && !r.path.endsWith("/search"))
                found.append(r);
        return found;
    }
    // Reads the server's book and not the page, so a test can tell what was stored from what is
    // shown. The order must exist in the book.
    QString storedStatus(qint64 id)
    {
        return m_f->server.book<standin::ManufacturingOrderBook>()
            .find(kTenant, id)
            ->value("status")
            .toString();
    }
    // The status chip the list's row of that order shows; empty when no row shows it.
    static QString shownStatus(ManufacturingOrderPage* list, qint64 id)
    {
        // The path runs from the id to the position among the loaded items, then to the row widget
        // at that position, then to its chip. An order on another page, or a layout not built yet,
        // gives an empty text, so the function can be polled while the list reloads.
        const QList<ManufacturingOrder>& items = list->list()->items();
        const auto at = std::find_if(
            items.cbegin(), items.cend(), [id](const ManufacturingOrder& o) { return o.id == id; });
        GenericListLayoutView* layout = list->list()->shownLayout();
        QWidget* row = at == items.cend() || !layout ? nullptr : layout->rowWidget(int(at - items.cbegin()));
        auto* chip = row ? row->findChild<QLabel*>("mfgStatusChip") : nullptr;
        return chip ? chip->text() : QString();
    }
    // Steps the sheet's order with its button and its confirmation.
    bool step(ManufacturingOrderDetailPage* sheet, const QString& text, const QString& next)
    {
        // Presses the button, confirms, then waits until the sheet is idle and offers nothing but
        // the next step. Launching a draft, for instance, takes "Lancer fabrication" and expects
        // "Démarrer" alone. False tells that the button, the dialog or the next step never came.
        QPushButton* b = button(sheet, text);
        if (!b)
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        if (!answer("mfgWorkflowDialog", true))
            return false;
        // Both conditions are needed: idle alone would also be true after a refused step, with the
        // old buttons still there.
        return QTest::qWaitFor(
            [&] { return !sheet->isBusy() && texts(sheet->workflowButtons()) == QStringList { next }; },
            10000);
    }

    // Holds the server, the scheduler, the navigation and the container that the two objects below
    // and the pages use, so it is made first and destroyed last.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_features;
    // Owns the navigator and, through it, the pages; the tests keep plain pointers to them.
    std::unique_ptr<NavigatorWindow> m_window;
    // The arguments of each opening of the sales page, oldest first.
    QList<QVariantMap> m_opened;
};

// Pins the state of the sheet before anything is typed: its titles, its starting values and the
// single button it offers.
void TestManufacturingOrderPages::aNewSheetStartsEmpty()
{
    ManufacturingOrderDetailPage* sheet = openSheet(std::nullopt);
    QCOMPARE(sheet->appBar()->title(), QStringLiteral("Nouvel OF"));
    QCOMPARE(sheet->headerTitle()->text(), QStringLiteral("Nouvel ordre de fabrication"));
    // A new order starts at a quantity of 1, which is valid as it stands; the two costs start at
    // 0.
    QCOMPARE(sheet->quantityField()->text(), QStringLiteral("1"));
    QCOMPARE(sheet->laborField()->text(), QStringLiteral("0"));
    QCOMPARE(sheet->overheadField()->text(), QStringLiteral("0"));
    // Nothing is chosen in advance, so product and warehouse have to be picked before a save.
    QVERIFY(!sheet->productPicker()->selected() && !sheet->depotPicker()->selected());
    QCOMPARE(sheet->componentsPill()->text(), QStringLiteral("0"));
    QCOMPARE(sheet->totalPill()->text(), QStringLiteral("0.000 DT"));
    QCOMPARE(sheet->unitPill()->text(), QStringLiteral("0.000 DT"));
    QVERIFY(sheet->emptyLinesCard()->isVisible());
    // The progress banner and the linked documents belong to an order that exists, so neither is
    // built yet.
    QVERIFY(!sheet->banner() && !sheet->linkedDocs());
    QCOMPARE(texts(sheet->workflowButtons()), QStringList { "Créer l'OF" });
    QVERIFY(sheet->productPicker()->isEnabled());
    // Typing starts at the product; the keys go through the fields in order.
    QTRY_VERIFY(sheet->productPicker()->display()->hasFocus());
    // The second separator of "1.2.3" is refused: what the field holds always reads.
    type(sheet->laborField(), QStringLiteral("1.2.3"));
    // Traced key by key: "1", "." and "2" are taken, the second "." is dropped, "3" is taken,
    // which leaves "1.23".
    QCOMPARE(sheet->laborField()->text(), QStringLiteral("1.23"));
    QCOMPARE(ManufacturingOrderDetailPage::parseNumber(sheet->laborField()->text()), 1.23);
}

void TestManufacturingOrderPages::theQuantityMustBeAboveZero_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
    // The comma counts as a decimal separator, so this reads as zero and not as something
    // unreadable.
    QTest::newRow("zero with a comma") << "0,0";
}

// The product and the warehouse are chosen first, so the quantity is what holds the save back.
void TestManufacturingOrderPages::theQuantityMustBeAboveZero()
{
    QFETCH(QString, typed);
    ManufacturingOrderDetailPage* sheet = openSheet(std::nullopt);
    QVERIFY(choose(sheet->productPicker(), activeProductName()));
    QVERIFY(choose(sheet->depotPicker(), QString()));
    type(sheet->quantityField(), typed);
    QCOMPARE(sheet->quantityError(), QString()); // checked only when a save is asked for
    QTest::mouseClick(button(sheet, "Créer l'OF"), Qt::LeftButton);
    QCOMPARE(sheet->quantityError(), QStringLiteral("Quantité > 0"));
    // The check is made on the sheet before a request goes out, so the server has nothing to
    // refuse.
    QCOMPARE(writes().size(), 0);
}

void TestManufacturingOrderPages::noProductOrWarehouseSendsNothing_data()
{
    // True when the test chooses a product; the warehouse is left out in both rows.
    QTest::addColumn<bool>("product");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("productError");
    // Product and warehouse are both absent here. The message names the product, the first of the
    // two, while both fields carry their own error.
    QTest::newRow("no product") << false << "Produit fini obligatoire."
                                << "Produit obligatoire";
    // With the product chosen its field has no error, and the message moves on to the warehouse.
    QTest::newRow("no warehouse") << true << "Dépôt obligatoire."
                                  << "";
}

// A refused save marks the fields concerned, says one thing in the message and leaves the typed
// values as they were.
void TestManufacturingOrderPages::noProductOrWarehouseSendsNothing()
{
    QFETCH(bool, product);
    QFETCH(QString, message);
    QFETCH(QString, productError);
    ManufacturingOrderDetailPage* sheet = openSheet(std::nullopt);
    if (product)
        QVERIFY(choose(sheet->productPicker(), activeProductName()));
    type(sheet->quantityField(), "4");
    type(sheet->laborField(), "12,5");
    QTest::mouseClick(button(sheet, "Créer l'OF"), Qt::LeftButton);
    // Read without waiting, since the sheet answers this by itself within the click.
    QCOMPARE(shownSnackbar(sheet), message);
    QCOMPARE(sheet->productError(), productError);
    QCOMPARE(sheet->depotError(), QStringLiteral("Dépôt obligatoire"));
    QCOMPARE(writes().size(), 0);
    QCOMPARE(sheet->quantityField()->text(), QStringLiteral("4"));
    // The text stays "12,5" with its comma: refusing a save doesn't rewrite the field in its
    // parsed form.
    QCOMPARE(sheet->laborField()->text(), QStringLiteral("12,5"));
}

// Follows a creation from the list: the request sent, the sheet that takes the place of the first
// one, and the two reloads of the list.
void TestManufacturingOrderPages::aCreationReplacesTheSheetAndReloadsTheList()
{
    ManufacturingOrderPage* list = openList();
    ListProbe probe { *list->list() };
    // Waits for a full first page, so that the first load is over before the reload counter is
    // read.
    QTRY_COMPARE(probe.rowCount(), 20);
    // The counter goes up by one per reload. It is compared with key + 1 after the creation and
    // key + 2 after the new sheet is closed.
    const int key = list->reloadKey();
    // Opened through the list and not through openSheet(), because the list has to be told when
    // the sheet is done.
    list->openDetail(std::nullopt);
    auto* sheet = qobject_cast<ManufacturingOrderDetailPage*>(m_window->navigator.currentPage());
    QVERIFY(sheet);
    QVERIFY(choose(sheet->productPicker(), activeProductName()));
    QVERIFY(choose(sheet->depotPicker(), QString()));
    // Typed with a comma, sent as the number 2.5; the cost below becomes 7.25 in the same way.
    type(sheet->quantityField(), "2,5");
    type(sheet->overheadField(), "7,25");
    // A note of blanks alone is sent as null, as checked below.
    sheet->noteField()->setPlainText(QStringLiteral("  "));
    QTest::mouseClick(button(sheet, "Créer l'OF"), Qt::LeftButton);
    QTRY_COMPARE(writes().size(), 1);
    const QJsonObject sent = writes().first().jsonObject();
    QCOMPARE(writes().first().path, kOrders + "/from-bom");
    QCOMPARE(sent.value("quantityToProduce"), QJsonValue(2.5));
    QCOMPARE(sent.value("overheadCostHt"), QJsonValue(7.25));
    // The labour cost was not touched, and its starting "0" is sent as a number.
    QCOMPARE(sent.value("laborCostHt"), QJsonValue(0));
    QVERIFY(sent.value("note").isNull());
    // The id and the status are the server's to give, so a creation carries neither.
    QVERIFY(!sent.contains("id") && !sent.contains("status"));
    // The lines go out empty; the order that comes back has some, as the row count below shows,
    // since the server takes them from the bill.
    QCOMPARE(sent.value("lines"), QJsonValue(QJsonArray()));

    // The new order's sheet in its place, one step above the list, which reloads.
    QTRY_VERIFY(m_window->navigator.currentPage() != sheet);
    auto* created = qobject_cast<ManufacturingOrderDetailPage*>(m_window->navigator.currentPage());
    QVERIFY(created && created->orderId());
    // The book gives the newest order first, so the first one is the order just created.
    const QJsonObject stored = m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant).first();
    QCOMPARE(*created->orderId(), stored.value("id").toInteger());
    // The list reloads as soon as the order exists, while the new sheet is still open above it.
    QCOMPARE(list->reloadKey(), key + 1);
    QTRY_VERIFY(!created->isLoading());
    QCOMPARE(created->appBar()->title(), QStringLiteral("Détail ordre de fabrication"));
    QVERIFY(created->lineRowCount() > 0);
    // The sheet that opened is that of a saved draft: it updates and launches where the first one
    // created.
    QCOMPARE(texts(created->workflowButtons()), (QStringList { "Mettre à jour", "Lancer fabrication" }));
    QTest::mouseClick(created->closeButton(), Qt::LeftButton);
    QTRY_COMPARE(m_window->navigator.currentPage(), list);
    // Closing the sheet reloads the list once more, though nothing was changed in it after the
    // creation.
    QCOMPARE(list->reloadKey(), key + 2);
}

void TestManufacturingOrderPages::theListShowsTheStatusTheSheetLeft_data()
{
    QTest::addColumn<QString>("way"); // how the sheet is left once it launched the order
    // The three rows differ only in how the sheet is left, since each way out has to make the list
    // reload.
    QTest::newRow("Fermer") << "close";
    QTest::newRow("back arrow") << "back";
    QTest::newRow("Escape") << "escape";
}

// The sheet launches a draft and is left: the list's row reads "Lancé", not "Brouillon".
void TestManufacturingOrderPages::theListShowsTheStatusTheSheetLeft()
{
    QFETCH(QString, way);
    ManufacturingOrderPage* list = openList();
    // Both conditions are awaited, because the draft is looked for among the items already loaded.
    QTRY_VERIFY(!list->list()->isLoading() && !list->list()->items().isEmpty());
    const QList<ManufacturingOrder>& items = list->list()->items();
    const auto draft = std::find_if(items.cbegin(), items.cend(),
        [](const ManufacturingOrder& o) { return o.status == QLatin1StringView("DRAFT") && o.id; });
    QVERIFY(draft != items.cend());
    // Copied out now, as the iterator points into the list's items and those are replaced when the
    // list reloads.
    const qint64 id = *draft->id;
    // Checked first so that "Lancé" at the end proves a change and not a label that was there from
    // the start.
    QTRY_COMPARE(shownStatus(list, id), QStringLiteral("Brouillon"));
    list->openDetail(id);
    auto* sheet = qobject_cast<ManufacturingOrderDetailPage*>(m_window->navigator.currentPage());
    QVERIFY(sheet);
    QTRY_VERIFY(!sheet->isLoading());
    // After this the server holds the order as launched, while the list below the sheet still has
    // its old row.
    QVERIFY(step(sheet, "Lancer fabrication", "Démarrer"));
    if (way == "close")
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    else if (way == "back")
        QVERIFY(m_window->navigator.goBack());
    else
        QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_COMPARE(m_window->navigator.currentPage(), list);
    // Polled, because the page is back on top before the reload has brought the new row.
    QTRY_COMPARE(shownStatus(list, id), QStringLiteral("Lancé"));
}

void TestManufacturingOrderPages::aFailedCreationKeepsWhatWasTyped()
{
    // A canned refusal, so the product chosen below doesn't matter and the first one offered will
    // do.
    m_f->server.answerWith("POST", kOrders + "/from-bom",
        standin::Answer::problem(
            400, "Bad Request", "Aucune nomenclature active pour ce produit fini.", "VALIDATION_ERROR"));
    // Turns true if the sheet reports to its opener; after a refused creation it must not.
    bool answered = false;
    ManufacturingOrderDetailPage* sheet = openSheet(std::nullopt, [&answered](bool) { answered = true; });
    QVERIFY(choose(sheet->productPicker(), QString()));
    QVERIFY(choose(sheet->depotPicker(), QString()));
    type(sheet->quantityField(), "3");
    QTest::mouseClick(button(sheet, "Créer l'OF"), Qt::LeftButton);
    // The server's own words are shown as they are.
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Aucune nomenclature active pour ce produit fini."));
    // The message can appear before the save is over, so the checks on the sheet wait for this
    // too.
    QTRY_VERIFY(!sheet->isSaving());
    QCOMPARE(m_window->navigator.currentPage(), sheet);
    QVERIFY(!answered);
    QCOMPARE(sheet->quantityField()->text(), QStringLiteral("3"));
    QVERIFY(sheet->productPicker()->selected() && sheet->depotPicker()->selected());
    // Enabled again, so the same order can be sent after a correction without opening a new sheet.
    QVERIFY(button(sheet, "Créer l'OF")->isEnabled());
}

void TestManufacturingOrderPages::aLostCreationLeavesOneOrder_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<QString>("firstMessage"); // none: the first press creates
    // Whether the last request must carry the same idempotency key as the first. With a single
    // request the comparison is between a request and itself.
    QTest::addColumn<bool>("sameKey");

    // The end of the message for an outcome the sheet couldn't settle; it promises that a retry
    // won't make a second order, which the test then checks.
    const QString unconfirmed
        = QStringLiteral(". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    // The order is stored and the connection cut before the answer. The sheet searches the newest
    // drafts, finds it there and opens it, so one press is enough.
    QTest::newRow("reset, found among the newest drafts")
        << QStringList { "POST /api/manufacturing/orders/from-bom reset" } << QString() << true;
    // The search fails as well, so the sheet can't know that the order exists. The second press
    // sends the same key and gets the first order back instead of a second one.
    QTest::newRow("reset and unread, then the retry")
        << QStringList { "POST /api/manufacturing/orders/from-bom reset",
               "POST /api/manufacturing/orders/search status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed << true;
    // Here nothing was stored by the first press. The sheet can't tell this from the case above
    // and says the same; the retry makes the order.
    QTest::newRow("a 503 before the creation, then the retry")
        << QStringList { "POST /api/manufacturing/orders/from-bom status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration") + unconfirmed << true;
}

// One press of "Créer l'OF" makes one order, and the sheet of the order the server holds opens.
void TestManufacturingOrderPages::aLostCreationLeavesOneOrder()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, sameKey);
    // Counted before the press, because the demo data already holds orders; the test expects
    // exactly one more.
    const qsizetype before = m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant).size();
    ManufacturingOrderDetailPage* sheet = openSheet(std::nullopt);
    QVERIFY(choose(sheet->productPicker(), activeProductName()));
    QVERIFY(choose(sheet->depotPicker(), QString()));
    type(sheet->quantityField(), "4");
    sheet->noteField()->setPlainText(QStringLiteral("Commande unique"));
    // Added once the pickers are filled, so that the faults are there for the press and what
    // follows it.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(button(sheet, "Créer l'OF"), Qt::LeftButton);
    // An empty message stands for the row that settles itself; the others need the second press
    // below.
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(sheet), firstMessage);
        // A press while the sheet is still saving would not count as the retry, so the end of the
        // save is awaited.
        QTRY_VERIFY(!sheet->isSaving());
        QCOMPARE(m_window->navigator.currentPage(), sheet);
        QTest::mouseClick(button(sheet, "Créer l'OF"), Qt::LeftButton);
    }
    QTRY_VERIFY(m_window->navigator.currentPage() != sheet);
    auto* created = qobject_cast<ManufacturingOrderDetailPage*>(m_window->navigator.currentPage());
    QVERIFY(created && created->orderId());
    const QList<QJsonObject> orders = m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant);
    QCOMPARE(orders.size(), before + 1);
    // The sheet opened is that of the order in the book, and not of an order the page merely
    // assumes.
    QCOMPARE(*created->orderId(), orders.first().value("id").toInteger());
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrders + "/from-bom", "POST");
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    // The key is what lets the server recognise the retry; a new one would make a second order in
    // the row where the first was stored.
    QCOMPARE(sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), sameKey);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestManufacturingOrderPages::aNewOrderRetypedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press

    // The order exists at a quantity of 4 but the sheet doesn't know it.
    QTest::newRow("reset and unread") << QStringList { "POST /api/manufacturing/orders/from-bom reset",
        "POST /api/manufacturing/orders/search status=502" };
    // No order exists yet. Both rows must end alike: one order, two creations sent, one update.
    QTest::newRow("a 503 before the creation")
        << QStringList { "POST /api/manufacturing/orders/from-bom status=503" };
}

// The quantity changed after a creation left unconfirmed: the order is made once, as first sent
// under the first press's key, and the quantity follows as its update; the sheet that opens shows
// the quantity last typed, where the retry used to hand back the first order over the edit.
void TestManufacturingOrderPages::aNewOrderRetypedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    const qsizetype before = m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant).size();
    ManufacturingOrderDetailPage* sheet = openSheet(std::nullopt);
    QVERIFY(choose(sheet->productPicker(), activeProductName()));
    QVERIFY(choose(sheet->depotPicker(), QString()));
    type(sheet->quantityField(), "4");
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(button(sheet, "Créer l'OF"), Qt::LeftButton);
    // The messages of the two rows differ in their first part, so the part they share is looked
    // for.
    QTRY_VERIFY(shownSnackbar(sheet).contains(QStringLiteral("réessayez")));
    QTRY_VERIFY(!sheet->isSaving());
    // The change between the two presses: 4 was sent first, 6 is what the user wants now.
    type(sheet->quantityField(), "6");
    QTest::mouseClick(button(sheet, "Créer l'OF"), Qt::LeftButton);
    QTRY_VERIFY(m_window->navigator.currentPage() != sheet);
    auto* created = qobject_cast<ManufacturingOrderDetailPage*>(m_window->navigator.currentPage());
    QVERIFY(created && created->orderId());
    const QList<QJsonObject> orders = m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant);
    QCOMPARE(orders.size(), before + 1);
    QCOMPARE(*created->orderId(), orders.first().value("id").toInteger());
    // The order ends at the last quantity typed, though the creation was repeated with the first.
    QCOMPARE(orders.first().value("quantityToProduce").toDouble(), 6.0);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrders + "/from-bom", "POST");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // The retry repeats the first body, 4, although the field reads 6: a key goes with one
    // request, and the new quantity can't travel under it.
    QCOMPARE(sent.last().jsonObject().value("quantityToProduce").toDouble(), 4.0);
    // The change goes to the order the retry gave back, so its path can be written only once the
    // new sheet has its id.
    const QList<standin::HttpRequest> updates
        = m_f->server.requestsTo(kOrders + QStringLiteral("/%1").arg(*created->orderId()), "PUT");
    QCOMPARE(updates.size(), 1);
    // The update is another action than the creation, so it needs a key of its own.
    QVERIFY(updates.first().header("Idempotency-Key") != sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestManufacturingOrderPages::aLoadedOrderNamesItsProduct_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("depot");
    // Number and name are trimmed and joined: " OF-7 " and "Pain" give "OF-7 - Pain".
    QTest::newRow("both") << QJsonObject { { "number", " OF-7 " }, { "productName", "Pain" },
        { "warehouseName", "Atelier" } }
                          << "OF-7 - Pain"
                          << "Atelier";
    // The warehouse has no name in this order, so its id stands in: warehouse 2 of the defaults
    // gives "Dépôt #2".
    QTest::newRow("number alone") << QJsonObject { { "number", "OF-7" } } << "OF-7"
                                  << "Dépôt #2";
    // A number made of blanks counts as no number, so no dash is put before the name.
    QTest::newRow("name alone") << QJsonObject { { "productName", "Pain" }, { "number", "  " } } << "Pain"
                                << "Dépôt #2";
    // With neither, the label falls back on the product id 7 of the defaults.
    QTest::newRow("neither") << QJsonObject() << "Produit #7"
                             << "Dépôt #2";
}

// The names come from the order itself, so the fields read well before the pickers have loaded
// their own rows.
void TestManufacturingOrderPages::aLoadedOrderNamesItsProduct()
{
    QFETCH(QJsonObject, extra);
    QFETCH(QString, product);
    QFETCH(QString, depot);
    m_f->server.answerWith("GET", kOrders + "/90", standin::Answer::json(200, orderJson(extra)));
    ManufacturingOrderDetailPage* sheet = openSheet(90);
    QCOMPARE(sheet->productPicker()->display()->text(), product);
    QCOMPARE(sheet->depotPicker()->display()->text(), depot);
    // The canned order has no quantity. It loads as zero, shown with a decimal, where a new sheet
    // would start at "1".
    QCOMPARE(sheet->quantityField()->text(), QStringLiteral("0.0"));
    QVERIFY(sheet->emptyLinesCard()->isVisible()); // no lines, though not being created
    QCOMPARE(sheet->statusChip()->text(), QStringLiteral("Brouillon"));
}

// Pairs each status with the lock, the buttons and the chip expected of it. The rights go by the
// exact text of the status.
void TestManufacturingOrderPages::onlyADraftIsEditable_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("readonly");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("chip");
    QTest::newRow("DRAFT") << "DRAFT" << false << QStringList { "Mettre à jour", "Lancer fabrication" }
                           << "Brouillon";
    // In lower case the status grants nothing, neither editing nor a button, though the chip still
    // recognises it as a draft.
    QTest::newRow("draft") << "draft" << true << QStringList() << "Brouillon";
    QTest::newRow("RELEASED") << "RELEASED" << true << QStringList { "Démarrer" } << "Lancé";
    QTest::newRow("IN_PROGRESS") << "IN_PROGRESS" << true << QStringList { "Terminer fabrication" }
                                 << "En cours";
    QTest::newRow("DONE") << "DONE" << true << QStringList { "Créer BL" } << "Terminé";
    QTest::newRow("CANCELED") << "CANCELED" << true << QStringList() << "Annulé";
    // A status the sheet doesn't know is shown as it came and locks the order.
    QTest::newRow("unknown") << "PAUSED" << true << QStringList() << "PAUSED";
}

void TestManufacturingOrderPages::onlyADraftIsEditable()
{
    QFETCH(QString, status);
    QFETCH(bool, readonly);
    QFETCH(QStringList, buttons);
    QFETCH(QString, chip);
    m_f->server.answerWith("GET", kOrders + "/90",
        standin::Answer::json(200, orderJson({ { "status", status }, { "number", "OF-90" } })));
    ManufacturingOrderDetailPage* sheet = openSheet(90);
    QCOMPARE(sheet->isReadonly(), readonly);
    QCOMPARE(sheet->productPicker()->isEnabled(), !readonly);
    QCOMPARE(sheet->quantityField()->isEnabled(), !readonly);
    QCOMPARE(sheet->laborField()->isEnabled(), !readonly);
    // The note is checked on its read-only flag and its focus policy, where the other fields are
    // checked on being enabled.
    QCOMPARE(sheet->noteField()->isReadOnly(), readonly);
    QCOMPARE(sheet->noteField()->focusPolicy() == Qt::NoFocus, readonly);
    QCOMPARE(texts(sheet->workflowButtons()), buttons);
    QCOMPARE(sheet->statusChip()->text(), chip);
    QCOMPARE(sheet->headerTitle()->text(), QStringLiteral("Ordre de fabrication OF-90"));
    // "Fabrication" is the current step whatever the status.
    QVERIFY(sheet->banner());
    // Index 1 is the second step of the banner.
    QCOMPARE(sheet->banner()->steps().at(1).status, WorkflowStepStatus::current);
}

// Without a loaded order the sheet has no status to decide by, and it must end locked and not as a
// sheet for a new order.
void TestManufacturingOrderPages::aFailedLoadLeavesAnEmptyLockedSheet()
{
    m_f->server.answerWith("GET", kOrders + "/90",
        standin::Answer::problem(404, "Not Found", "Ordre de fabrication introuvable."));
    ManufacturingOrderDetailPage* sheet = openSheet(90);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Ordre de fabrication introuvable."));
    QVERIFY(sheet->isReadonly());
    // No status is known, so there is nothing for the chip to say.
    QVERIFY(!sheet->statusChip()->isVisible());
    QVERIFY(sheet->workflowButtons().isEmpty());
    QVERIFY(sheet->closeButton()->isVisible());
    // Still the starting value of the sheet: a load that fails writes nothing into the fields. A
    // loaded order without quantity would read "0.0".
    QCOMPARE(sheet->quantityField()->text(), QStringLiteral("1"));
    QVERIFY(!sheet->linkedDocs());
    // Closing still works, since it is the way out of a locked sheet.
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(m_window->navigator.currentPage() != sheet);
}

void TestManufacturingOrderPages::anUpdateTakesTheAnswer()
{
    // The server moves the order to another warehouse: the field shows its name.
    ManufacturingOrderDetailPage* sheet = openSheet(1);
    QCOMPARE(texts(sheet->workflowButtons()), (QStringList { "Mettre à jour", "Lancer fabrication" }));
    // Remembered before the save, to show that the answer leaves the product's label alone.
    const QString productText = sheet->productPicker()->display()->text();
    type(sheet->quantityField(), "12,5");
    // The canned answer is the stored order with another warehouse, which the sheet did not send.
    // The field can show "Dépôt Sfax" only if it takes what the server answered.
    QJsonObject answered = *m_f->server.book<standin::ManufacturingOrderBook>().find(kTenant, 1);
    answered.insert("warehouseId", 3);
    answered.insert("warehouseName", "Dépôt Sfax");
    answered.insert("quantityToProduce", 12.5);
    m_f->server.answerWith("PUT", kOrders + "/1", standin::Answer::json(200, answered));
    QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Ordre de fabrication mis à jour."));
    const QJsonObject sent = writes().first().jsonObject();
    // Unlike a creation, an update names the order in its body.
    QCOMPARE(sent.value("id"), QJsonValue(1));
    QCOMPARE(sent.value("quantityToProduce"), QJsonValue(12.5));
    QVERIFY(!sent.value("lines").toArray().isEmpty());
    // The lines are sent back with the order, each known by its index; the first one stands for
    // the rest here.
    QVERIFY(sent.value("lines").toArray().first().toObject().contains("lineIndex"));
    QCOMPARE(sheet->depotPicker()->display()->text(), QStringLiteral("Dépôt Sfax"));
    QCOMPARE(sheet->productPicker()->display()->text(), productText); // same id: kept as it was
    // Typed as "12,5" and shown as "12.5": the field was filled again from the answer.
    QCOMPARE(sheet->quantityField()->text(), QStringLiteral("12.5"));
}

void TestManufacturingOrderPages::aMessageOverTheFooterCoversNoFigure_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("fr") << false;
    // Arabic lays the page out from right to left, so the message and the figures can meet in
    // other places than in French.
    QTest::newRow("ar") << true;
}

// An order beside the open sidebar, updated: "Ordre de fabrication mis à jour." covers none of the
// footer's figures ("Coût U.", the total), its buttons or the lines' fields.
void TestManufacturingOrderPages::aMessageOverTheFooterCoversNoFigure()
{
    QFETCH(bool, arabic);
    applyUiLocale(
        arabic ? QLocale(QLocale::Arabic, QLocale::Tunisia) : QLocale(QLocale::French, QLocale::France));
    // The locale belongs to the whole application. The guard puts French back even when a check
    // below returns early; otherwise the tests after this one would read Arabic texts.
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    // The width left beside an open sidebar of 248: 1366 - 248 = 1118.
    m_window->navigator.resize(1366 - 248, 768);
    ManufacturingOrderDetailPage* sheet = openSheet(1);
    // The check compares places on screen, so the window has to be shown and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    auto* unitCost = sheet->findChild<QLabel*>(QStringLiteral("mfgUnitPill"));
    // Makes sure that the figure is there at all, as a hidden one could not be covered and the
    // test would pass for nothing.
    QVERIFY(unitCost && unitCost->isVisible());
    QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Ordre de fabrication mis à jour."));
    // Read while it shows: it closes by itself.
    QCoreApplication::processEvents();
    // Names what lies under the message, so a failure tells which widgets are hidden.
    const QStringList covered = coveredBySnackbar(sheet);
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("; "))));
}

void TestManufacturingOrderPages::aDismissedConfirmationSendsNothing()
{
    ManufacturingOrderDetailPage* sheet = openSheet(6); // a draft without number
    m_f->server.clearLog();
    // The click merely opens the question; the request would follow the confirmation.
    QTest::mouseClick(button(sheet, "Lancer fabrication"), Qt::LeftButton);
    QTRY_VERIFY(dialog("mfgWorkflowDialog"));
    // The texts are gathered from the dialog's labels, so the test doesn't depend on which label
    // holds which.
    QStringList shown;
    for (QLabel* label : dialog("mfgWorkflowDialog")->findChildren<QLabel*>())
        shown.append(label->text());
    // The two spaces before the question mark are expected: this order has no number, and the
    // empty text sits between them.
    QVERIFY(shown.contains(QStringLiteral("Lancer l'ordre  ? Il ne pourra plus être modifié.")));
    QVERIFY(shown.contains(QStringLiteral("Lancer la fabrication")));
    QVERIFY(answer("mfgWorkflowDialog", false));
    // Gives a request wrongly sent after the dismissal the chance to start before the checks.
    QCoreApplication::processEvents();
    QVERIFY(!sheet->isBusy());
    QCOMPARE(writes().size(), 0);
    QCOMPARE(storedStatus(6), QStringLiteral("DRAFT"));
}

// Takes one draft through its whole life on the same sheet, so each step starts from what the one
// before it left there, without a reload by the test.
void TestManufacturingOrderPages::theChainToTheDeliveryNote()
{
    ManufacturingOrderDetailPage* sheet = openSheet(1);
    // DRAFT to RELEASED; from here the order can no longer be edited.
    QVERIFY(step(sheet, "Lancer fabrication", "Démarrer"));
    QCOMPARE(shownSnackbar(sheet), QStringLiteral("Ordre lancé."));
    QVERIFY(sheet->isReadonly());
    QCOMPARE(sheet->statusChip()->text(), QStringLiteral("Lancé"));
    // RELEASED to IN_PROGRESS.
    QVERIFY(step(sheet, "Démarrer", "Terminer fabrication"));
    QCOMPARE(shownSnackbar(sheet), QStringLiteral("Production démarrée."));
    // IN_PROGRESS to DONE, the status at which a delivery note is offered.
    QVERIFY(step(sheet, "Terminer fabrication", "Créer BL"));
    QCOMPARE(shownSnackbar(sheet), QStringLiteral("Fabrication terminée."));
    QCOMPARE(storedStatus(1), QStringLiteral("DONE"));
    QVERIFY(!sheet->linkedDocs()); // neither a quotation nor a note yet

    QTest::mouseClick(button(sheet, "Créer BL"), Qt::LeftButton);
    DeliveryClientDialog* picker = nullptr;
    // The assignment inside the macro is intended: it is tried again until the dialog exists, and
    // the pointer is then kept for the lines below.
    QTRY_VERIFY(picker = sheet->findChild<DeliveryClientDialog*>());
    QVERIFY(choose(picker->picker(), QString()));
    // Read before the dialog closes, to compare it with the request.
    const qint64 clientId = *picker->picker()->selected()->id;
    QTest::mouseClick(picker->createButton(), Qt::LeftButton);
    QTRY_COMPARE(m_opened.size(), 1);
    const auto posted = m_f->server.requestsTo(kOrders + "/1/delivery-note", "POST");
    QCOMPARE(posted.size(), 1);
    // The body holds the client alone; the order is named by the path.
    QCOMPARE(posted.first().jsonObject(), (QJsonObject { { "clientId", clientId } }));
    // An absent id becomes 0, which the next check refuses.
    const qint64 saleId = sheet->deliveryNote()->id.value_or(0);
    QVERIFY(saleId > 0);
    const std::optional<QJsonObject> sale = m_f->server.book<standin::SalesBook>().find(kTenant, saleId);
    QVERIFY(sale);
    // The note is stored as a draft, so it can still be changed on the page that opens.
    QCOMPARE(sale->value("docStatus"), QJsonValue("DRAFT"));
    QCOMPARE(sale->value("documentType"), QJsonValue("DELIVERY_NOTE"));
    QCOMPARE(m_opened.last().value("saleId").toLongLong(), saleId);
    QCOMPARE(m_opened.last().value("manufacturingOrderId").toLongLong(), qint64(1));
    QCOMPARE(m_opened.last().value("manufacturingOrderNumber").toString(), QStringLiteral("OF-2026-0001"));
    // Order 1 comes from no quotation, so the argument is left out and not sent as an empty value.
    QVERIFY(!m_opened.last().contains("quotationId"));

    // Back on the sheet: the "BL" chip opens the same note again; "Créer BL" is still offered.
    m_window->navigator.pop();
    // The sales page was pushed above the sheet, so the same sheet is there again, with the note
    // it remembers.
    QTRY_COMPARE(m_window->navigator.currentPage(), sheet);
    QVERIFY(sheet->linkedDocs());
    QWidget* note = nullptr;
    // The chip is found by the start of its text, and its parent is kept because the whole chip
    // takes the click.
    for (QLabel* text : sheet->linkedDocs()->findChildren<QLabel*>("linked_doc_text"))
        if (text->text().startsWith("BL"))
            note = text->parentWidget();
    QVERIFY(note);
    QCOMPARE(note->findChild<QLabel*>("linked_doc_text")->text(),
        QStringLiteral("BL #") + QString::number(saleId));
    QVERIFY(note->findChild<QLabel*>("linked_doc_open"));
    QTest::mouseClick(note, Qt::LeftButton);
    QTRY_COMPARE(m_opened.size(), 2);
    // The second opening carries the same sale, so the chip leads to the note already made.
    QCOMPARE(m_opened.last().value("saleId").toLongLong(), saleId);
    QCOMPARE(texts(sheet->workflowButtons()), QStringList { "Créer BL" });
}

void TestManufacturingOrderPages::aHeldStepBlocksASecondClick()
{
    // Holding the answer for a second keeps the sheet busy long enough for the checks in between.
    m_f->server.faults().add(standin::Fault {
        .method = "PUT", .path = kOrders + "/8/start", .kind = standin::FaultKind::hold, .seconds = 1 });
    ManufacturingOrderDetailPage* sheet = openSheet(8);
    QPushButton* start = button(sheet, "Démarrer");
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(answer("mfgWorkflowDialog", true));
    QTRY_VERIFY(sheet->isBusy());
    // The button is off while the step is on its way.
    QVERIFY(!start->isEnabled());
    // Called directly because a click on a disabled button does nothing; this reaches the sheet's
    // own guard.
    sheet->start(); // as a second click would
    QCoreApplication::processEvents();
    // The guard comes before the question, so a second call doesn't even ask.
    QVERIFY(!dialog("mfgWorkflowDialog"));
    QTRY_VERIFY_WITH_TIMEOUT(!sheet->isBusy(), 10000);
    // One request for the two attempts.
    QCOMPARE(m_f->server.requestsTo(kOrders + "/8/start", "PUT").size(), 1);
    QCOMPARE(texts(sheet->workflowButtons()), QStringList { "Terminer fabrication" });
}

void TestManufacturingOrderPages::aConflictIsSaidAndReadOnce()
{
    ManufacturingOrderDetailPage* sheet = openSheet(13); // in progress
    // Done elsewhere meanwhile: the server refuses, the sheet reads the order once more.
    m_f->server.book<standin::ManufacturingOrderBook>().step(kTenant, 13, "complete");
    // The first load of the sheet is a GET too; it has to leave the log for the count of one
    // reading below.
    m_f->server.clearLog();
    QTest::mouseClick(button(sheet, "Terminer fabrication"), Qt::LeftButton);
    QVERIFY(answer("mfgWorkflowDialog", true));
    QTRY_VERIFY(!sheet->isBusy());
    QCOMPARE(shownSnackbar(sheet), QStringLiteral("Action impossible : l'ordre est au statut « Terminé »."));
    // The conflict makes the sheet read the order once, and the buttons below follow the status it
    // found.
    QCOMPARE(m_f->server.requestsTo(kOrders + "/13", "GET").size(), 1);
    QCOMPARE(texts(sheet->workflowButtons()), QStringList { "Créer BL" });

    // Another refusal: said, the order as it was, nothing read.
    m_f->server.answerWith("POST", kOrders + "/13/delivery-note",
        standin::Answer::problem(400, "Bad Request", "Client introuvable.", "VALIDATION_ERROR"));
    QTest::mouseClick(button(sheet, "Créer BL"), Qt::LeftButton);
    DeliveryClientDialog* picker = nullptr;
    QTRY_VERIFY(picker = sheet->findChild<DeliveryClientDialog*>());
    QVERIFY(choose(picker->picker(), QString()));
    QTest::mouseClick(picker->createButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Client introuvable."));
    // No note was made, so no page opens, and the sheet keeps neither a note nor a chip for one.
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!sheet->deliveryNote());
    QVERIFY(!sheet->linkedDocs());
}

void TestManufacturingOrderPages::aLostStepIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // on "Terminer fabrication" of order 13
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status"); // the server's, and the sheet's
    QTest::addColumn<bool>("retried"); // pressed again after the message
    QTest::addColumn<bool>("reopened"); // the sheet left and opened again before

    // The step named, not a lost save.
    const QString unsure = QStringLiteral(
        "La fin de la fabrication n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    // The step was stored before the cut. The order read again is already DONE, so the sheet gives
    // its ordinary success message.
    QTest::newRow("reset, read back at its status")
        << QStringList { "PUT /api/manufacturing/orders/13/complete reset" }
        << QStringLiteral("Fabrication terminée.") << QStringLiteral("DONE") << false << false;
    // The reading fails too, so the sheet keeps its old button and asks for a retry. The server
    // recognises the key and gives back the step it has already done.
    QTest::newRow("reset and unread, the retry given back the step")
        << QStringList { "PUT /api/manufacturing/orders/13/complete reset",
               "GET /api/manufacturing/orders/13 status=500" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unsure
        << QStringLiteral("DONE") << true << false;
    const QString refused = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unsure;
    // The step did not take place, and without a retry the order stays in progress on both sides.
    QTest::newRow("a 503 before the step")
        << QStringList { "PUT /api/manufacturing/orders/13/complete status=503" } << refused
        << QStringLiteral("IN_PROGRESS") << false << false;
    // The status in this row is the one before the retry; the test moves it on to DONE once the
    // sheet is opened again.
    QTest::newRow("a 503 before the step, the sheet opened again, the retry under its key")
        << QStringList { "PUT /api/manufacturing/orders/13/complete status=503" } << refused
        << QStringLiteral("IN_PROGRESS") << true << true;
}

// A step whose answer is lost is settled by the order read again: done, the sheet says so
// instead of "réessayez"; unread, the retry goes under the same key and is given back the step.
void TestManufacturingOrderPages::aLostStepIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, message);
    QFETCH(QString, status);
    QFETCH(bool, retried);
    QFETCH(bool, reopened);
    ManufacturingOrderDetailPage* sheet = openSheet(13); // in progress
    // Added once the sheet is loaded: the fault on GET would otherwise be spent on the opening and
    // not on the reading after the step.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(button(sheet, "Terminer fabrication"), Qt::LeftButton);
    QVERIFY(answer("mfgWorkflowDialog", true));
    QTRY_VERIFY(!sheet->isBusy());
    QCOMPARE(shownSnackbar(sheet), message);
    QCOMPARE(storedStatus(13), status);
    if (reopened) {
        m_window->navigator.pop();
        // The old pointer is dead after the pop, so it is replaced here.
        sheet = openSheet(13);
        // The retry that follows will finish the order, so the last checks must expect its new
        // status.
        status = QStringLiteral("DONE");
    }
    if (retried) {
        QCOMPARE(texts(sheet->workflowButtons()), QStringList { "Terminer fabrication" });
        QTest::mouseClick(button(sheet, "Terminer fabrication"), Qt::LeftButton);
        QVERIFY(answer("mfgWorkflowDialog", true));
        // The message is now that of an ordinary success, whether the step was done by this
        // request or the one before.
        QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Fabrication terminée."));
        QTRY_VERIFY(!sheet->isBusy());
    }
    QCOMPARE(texts(sheet->workflowButtons()),
        status == u"DONE" ? QStringList { "Créer BL" } : QStringList { "Terminer fabrication" });
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrders + "/13/complete", "PUT");
    QCOMPARE(sent.size(), retried ? 2 : 1);
    // Holds for the reopened sheet too, so the key of an unconfirmed step has to outlive the page
    // that sent it.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestManufacturingOrderPages::aLostDeliveryNoteIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("firstMessage"); // none: the note is found at once
    QTest::addColumn<bool>("reopened"); // the sheet closed and opened again before the retry

    const QString unsure = QStringLiteral(
        "Le bon de livraison n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unsure;
    const QString failed = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unsure;
    const QString note = kOrders + QStringLiteral("/18/delivery-note");
    // The note exists although its answer was cut. The sheet finds it through the sales search and
    // opens it without a second press.
    QTest::newRow("reset, found among the newest documents")
        << QStringList { QStringLiteral("POST %1 reset").arg(note) } << QString() << false;
    // The search that would find the note fails as well, so the sheet can't tell whether there is
    // one.
    const QStringList unread { QStringLiteral("POST %1 reset").arg(note),
        "POST /api/sales/search status=500 2" };
    QTest::newRow("reset and the documents unread, the retry given back the note") << unread << cut << false;
    QTest::newRow("reset and the documents unread, the sheet opened again") << unread << cut << true;
    // Nothing was made the first time; the retry makes the note, under the same key.
    QTest::newRow("a 503 before the note, the retry makes it")
        << QStringList { QStringLiteral("POST %1 status=503").arg(note) } << failed << false;
}

// "Créer BL" whose answer is lost makes one note: found among the newest documents (the order's,
// for that client, not there before), or given back to the retry, which sends the same request for
// the client chosen first without asking again, from the sheet opened again too.
void TestManufacturingOrderPages::aLostDeliveryNoteIsMadeOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, reopened);
    // Counts the sales documents made from order 18. A document without an order reads as -1 and
    // doesn't count, and a match adds 1.
    const auto notes = [this] {
        qsizetype count = 0;
        for (const QJsonObject& d : m_f->server.book<standin::SalesBook>().documents(kTenant))
            count += d.value("manufacturingOrderId").toInteger(-1) == 18;
        return count;
    };
    // Taken before the press, so that notes already in the demo data don't disturb the count.
    const qsizetype before = notes();
    ManufacturingOrderDetailPage* sheet = openSheet(18); // done
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(button(sheet, "Créer BL"), Qt::LeftButton);
    DeliveryClientDialog* picker = nullptr;
    QTRY_VERIFY(picker = sheet->findChild<DeliveryClientDialog*>());
    QVERIFY(choose(picker->picker(), QString()));
    // Kept from the first choice, since the dialog is not shown again and the retry must still
    // name this client.
    const qint64 clientId = *picker->picker()->selected()->id;
    QTest::mouseClick(picker->createButton(), Qt::LeftButton);
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(sheet), firstMessage);
        QTRY_VERIFY(!sheet->isBusy());
        // An unconfirmed note leads nowhere: no page opens and no chip is made for it.
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!sheet->deliveryNote());
        if (reopened) {
            m_window->navigator.pop();
            sheet = openSheet(18);
        }
        // The first dialog has to be gone before the second press, or the check below would find
        // it and take it for a new one.
        QTRY_VERIFY(!sheet->findChild<DeliveryClientDialog*>());
        QTest::mouseClick(button(sheet, "Créer BL"), Qt::LeftButton);
        // Lets a dialog appear if the press were to open one.
        QCoreApplication::processEvents();
        QVERIFY(!sheet->findChild<DeliveryClientDialog*>()); // the client chosen first
    }
    QTRY_COMPARE(m_opened.size(), 1);
    QCOMPARE(notes(), before + 1);
    QVERIFY(sheet->deliveryNote());
    // The page opened and the sheet agree on the note, which after a retry is the one the server
    // gave back.
    QCOMPARE(m_opened.last().value("saleId").toLongLong(), sheet->deliveryNote()->id.value_or(0));
    const QList<standin::HttpRequest> posted = m_f->server.requestsTo(kOrders + "/18/delivery-note", "POST");
    QCOMPARE(posted.size(), firstMessage.isEmpty() ? 1 : 2);
    QCOMPARE(posted.last().header("Idempotency-Key"), posted.first().header("Idempotency-Key"));
    // The first request and the retry must have the same body, because they share their key.
    for (const standin::HttpRequest& r : posted)
        QCOMPARE(r.jsonObject(), (QJsonObject { { "clientId", clientId } }));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// Covers the dialog alone: its refusal, its search and its cancel button, with no note made at the
// end.
void TestManufacturingOrderPages::theClientDialogNeedsAClient()
{
    ManufacturingOrderDetailPage* sheet = openSheet(18); // done
    QTest::mouseClick(button(sheet, "Créer BL"), Qt::LeftButton);
    DeliveryClientDialog* picker = nullptr;
    QTRY_VERIFY(picker = sheet->findChild<DeliveryClientDialog*>());
    QCOMPARE(picker->windowTitle(), QStringLiteral("Créer bon de livraison"));
    // Nothing is chosen, so the dialog stays open and says why.
    QTest::mouseClick(picker->createButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(picker), QStringLiteral("Client obligatoire."));
    QVERIFY(picker->isVisible());
    // A search is asked of the server, 50 at most.
    picker->picker()->openPopup();
    QTest::keyClicks(picker->picker()->searchField(), QStringLiteral("a"));
    // The search waits for a pause in the typing, measured on the manual clock; without this step
    // it would not be sent.
    m_f->scheduler.advance(400ms);
    // Any matching request will do, as the picker may have asked for clients before.
    QTRY_VERIFY(std::ranges::any_of(m_f->server.requests(), [](const standin::HttpRequest& r) {
        return r.path.startsWith("/api/clients") && r.queryValue("size") == "50";
    }));
    picker->picker()->closePopup();
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!sheet->findChild<DeliveryClientDialog*>());
    QCOMPARE(m_f->server.requestsTo(kOrders + "/18/delivery-note", "POST").size(), 0);

    // The label goes by what is known: the company's name, else first and last name, else the id.
    // The three checks fill the fields from the last resort upwards.
    Client numbered;
    numbered.id = 4;
    QCOMPARE(ClientPicks::label(numbered), QStringLiteral("Client #4"));
    Client person;
    // The blanks around the names are trimmed, and one space is put between them.
    person.firstName = QStringLiteral(" Sami");
    person.lastName = QStringLiteral("Trabelsi ");
    QCOMPARE(ClientPicks::label(person), QStringLiteral("Sami Trabelsi"));
    // The person's names are still set, so this shows that the company comes first.
    person.companyName = QStringLiteral(" Atlas ");
    QCOMPARE(ClientPicks::label(person), QStringLiteral("Atlas"));
}

void TestManufacturingOrderPages::linkedDocumentsOfAQuotationOrder()
{
    // A draft made from quotation 17, with neither lines nor a delivery note.
    ManufacturingOrderDetailPage* sheet = openSheet(4);
    QVERIFY(sheet->linkedDocs());
    QStringList chips;
    for (QLabel* text : sheet->linkedDocs()->findChildren<QLabel*>("linked_doc_text"))
        chips.append(text->text());
    // The chips are joined into one text, which also serves as the message when the check fails.
    QVERIFY2(chips.join('|').contains(QStringLiteral("Devis #17")), qPrintable(chips.join('|')));
    QVERIFY(!chips.join('|').contains(QStringLiteral("BL")));
    QVERIFY(sheet->emptyLinesCard()->isVisible());
}

void TestManufacturingOrderPages::theListShowsItsCells()
{
    // Two canned orders, one with its fields filled and one with the bare defaults, so the
    // fallbacks can be read side by side with the real values.
    m_f->server.answerWith("POST", kOrders + "/search",
        standin::Answer::json(200,
            pageOf({ orderJson({ { "number", "OF-1" }, { "productName", "Pain" },
                         { "warehouseName", "Atelier" }, { "quantityToProduce", 3 },
                         { "quantityProduced", 2.5 }, { "totalProductionCostHt", 1234.5 } }),
                orderJson({ { "id", 91 } }) })));
    ManufacturingOrderPage* list = openList();
    ListProbe probe { *list->list() };
    QTRY_COMPARE(probe.rowCount(), 2);
    // Quantities get two decimals and the cost three with its currency: 2.5 gives "2.50", 1234.5
    // gives "1234.500 DT". Only the first six cells are compared; the status is checked below.
    QCOMPARE(
        probe.cells(0).mid(0, 6), (QStringList { "OF-1", "Pain", "Atelier", "3.00", "2.50", "1234.500 DT" }));
    // No number gives a dash, and the product and the warehouse are named by their ids.
    QCOMPARE(probe.cells(1).mid(0, 3), (QStringList { "-", "Produit #7", "Dépôt #2" }));
    QCOMPARE(
        list->list()->findChildren<QLabel*>("mfgStatusChip").first()->text(), QStringLiteral("Brouillon"));
}

void TestManufacturingOrderPages::theRowMenuFollowsTheExactStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QList<bool>>("enabled"); // release, start, complete, cancel
    // A draft can be launched or cancelled; each later status opens the one step that follows it.
    QTest::newRow("DRAFT") << "DRAFT" << QList<bool> { true, false, false, true };
    QTest::newRow("RELEASED") << "RELEASED" << QList<bool> { false, true, false, true };
    QTest::newRow("IN_PROGRESS") << "IN_PROGRESS" << QList<bool> { false, false, true, true };
    // A finished order offers nothing in the menu, not even the cancellation.
    QTest::newRow("DONE") << "DONE" << QList<bool> { false, false, false, false };
    QTest::newRow("CANCELED") << "CANCELED" << QList<bool> { false, false, false, false };
    // The menu compares the exact text, so "done" is not DONE and the cancellation stays open,
    // while the chip still reads "Terminé".
    QTest::newRow("done") << "done" << QList<bool> { false, false, false, true };
}

void TestManufacturingOrderPages::theRowMenuFollowsTheExactStatus()
{
    QFETCH(QString, status);
    QFETCH(QList<bool>, enabled);
    m_f->server.answerWith("POST", kOrders + "/search",
        standin::Answer::json(200, pageOf({ orderJson({ { "status", status } }) })));
    ManufacturingOrderPage* list = openList();
    ListProbe probe { *list->list() };
    QTRY_COMPARE(probe.rowCount(), 1);
    // Taken through rowMenu(), as a row used again may still hold the hidden button of an earlier
    // order.
    QMenu* menu = rowMenu(probe.row(0));
    QStringList labels;
    QList<bool> shown;
    for (QAction* action : menu->actions()) {
        labels.append(action->text());
        shown.append(action->isEnabled());
    }
    // The four entries are there at any status of the rows above; what changes is whether they can
    // be used.
    QCOMPARE(labels, (QStringList { "Lancer", "Démarrer", "Terminer", "Annuler" }));
    QCOMPARE(shown, enabled);
    // For the exact statuses the expected label is the page's own text for that status; for "done"
    // it is spelled out.
    QCOMPARE(list->list()->findChildren<QLabel*>("mfgStatusChip").first()->text(),
        status == "done" ? QStringLiteral("Terminé")
                         : ManufacturingOrderPage::cellTexts(orderIn(status)).last());
}

void TestManufacturingOrderPages::filtersAreSentTogether()
{
    ManufacturingOrderPage* list = openList(17);
    ListProbe probe { *list->list() };
    // Quotation 17 has two orders in the demo data, 4 and 5.
    QTRY_COMPARE(probe.rowCount(), 2);
    QCOMPARE(list->list()->findChild<ElidedLabel*>("generic_list_title")->text(),
        QStringLiteral("OF — Devis #17"));
    QVERIFY(list->findChild<QLabel*>("mfgQuotationChipText"));
    QCOMPARE(list->findChild<QLabel*>("mfgQuotationChipText")->text(), QStringLiteral("Devis #17"));
    auto* filters = list->findChild<DesktopMfgFilters*>();
    QVERIFY(filters && filters->isVisible());
    filters->dropDown()->setCurrentIndex(1);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit filters->dropDown()->activated(1);
    QCOMPARE(list->statusFilter(), std::optional<QString>("DRAFT"));
    QTRY_VERIFY(list->findChild<QLabel*>("mfgStatusChipFilterText"));
    QCOMPARE(
        list->findChild<QLabel*>("mfgStatusChipFilterText")->text(), QStringLiteral("Statut : Brouillon"));
    // The blanks around the number must not reach the server; the body below holds it trimmed.
    probe.type(QStringLiteral(" OF-2026-0005 "));
    // Takes the manual clock past the pause the search field waits for before it asks.
    m_f->scheduler.advance(500ms);
    QTRY_COMPARE(probe.rowCount(), 1);
    const QJsonObject body = m_f->server.requestsTo(kOrders + "/search", "POST").last().jsonObject();
    // The whole body is compared, so a filter that was dropped or one too many both fail.
    QCOMPARE(
        body, (QJsonObject { { "quotationId", 17 }, { "status", "DRAFT" }, { "keyword", "OF-2026-0005" } }));
}

void TestManufacturingOrderPages::theFilterSheetAndTous()
{
    // Narrow enough for the sheet of filters to be used in place of the drop-down in the page.
    m_window->navigator.resize(600, 768);
    ManufacturingOrderPage* list = openList();
    ListProbe probe { *list->list() };
    QTRY_VERIFY(probe.rowCount() > 0);
    list->openFiltersSheet();
    MfgFiltersSheet* sheet = nullptr;
    QTRY_VERIFY(sheet = list->findChild<MfgFiltersSheet*>());
    sheet->dropDown()->setCurrentIndex(5); // "Annulé"
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    QCOMPARE(list->statusFilter(), std::optional<QString>("CANCELED"));
    // The demo data holds three cancelled orders.
    QTRY_COMPARE(probe.rowCount(), 3);
    // Dismissed without a button: nothing changes; "Réinitialiser": no filter.
    list->openFiltersSheet();
    QTRY_VERIFY(sheet = list->findChild<MfgFiltersSheet*>());
    // Closing the sheet is not a choice, so the filter set before stays in force.
    sheet->reject();
    QCOMPARE(list->statusFilter(), std::optional<QString>("CANCELED"));
    list->openFiltersSheet();
    // Visibility is asked for here, because the sheet dismissed just before may still be found
    // until it is deleted.
    QTRY_VERIFY((sheet = list->findChild<MfgFiltersSheet*>()) && sheet->isVisible());
    QTest::mouseClick(sheet->resetButton(), Qt::LeftButton);
    // Resetting takes the filter away altogether, which is not the same as a filter with an empty
    // text.
    QVERIFY(!list->statusFilter());
    QTRY_VERIFY(!list->findChild<QLabel*>("mfgStatusChipFilterText"));

    // "Tous" in the wide drop-down.
    m_window->navigator.resize(1366, 768);
    // A filter is needed first, so that choosing "Tous" has something to remove.
    list->setStatusFilter(QStringLiteral("DONE"));
    auto* filters = list->findChild<DesktopMfgFilters*>();
    QTRY_VERIFY(filters && filters->resetButton());
    // The first entry stands for no status; as above, the signal has to be sent by hand.
    filters->dropDown()->setCurrentIndex(0);
    emit filters->dropDown()->activated(0);
    QVERIFY(!list->statusFilter());
}

void TestManufacturingOrderPages::rowStepsReloadOrSay()
{
    ManufacturingOrderPage* list = openList();
    ListProbe probe { *list->list() };
    QTRY_COMPARE(probe.rowCount(), 20);
    // Looks a row up by the number in its first cell and gives -1 when it isn't shown, for
    // instance while the list reloads.
    const auto row = [&](const QString& number) {
        for (int i = 0; i < probe.rowCount(); ++i)
            if (probe.cells(i).value(0) == number)
                return i;
        return -1;
    };
    // Finds a menu entry by its object name, "mfgMenu_" plus the step, so the label's language
    // doesn't matter.
    const auto action = [&](int r, const char* name) {
        return rowMenu(probe.row(r))
            ->findChild<QAction*>(QStringLiteral("mfgMenu_") + QLatin1StringView(name));
    };
    // A refused step: its message, no reload.
    m_f->server.answerWith("PUT", kOrders + "/8/start",
        standin::Answer::problem(409, "Conflict", "Ordre verrouillé.", "MANUFACTURING_ORDER_STATE"));
    // The counter before the refused step; it must not move then, and must move by one after the
    // cancellation.
    const int key = list->reloadKey();
    QVERIFY(row("OF-2026-0008") >= 0);
    action(row("OF-2026-0008"), "start")->trigger();
    QTRY_COMPARE(shownSnackbar(list), QStringLiteral("Ordre verrouillé."));
    // A refusal that comes with an answer is certain, so the list has no reason to ask again.
    QCOMPARE(list->reloadKey(), key);

    // Cancelled at once, without a question.
    action(row("OF-2026-0009"), "cancel")->trigger();
    QTRY_COMPARE(shownSnackbar(list), QStringLiteral("Action effectuée avec succès."));
    QVERIFY(!dialog("mfgWorkflowDialog"));
    // A step that succeeded reloads the list once.
    QCOMPARE(list->reloadKey(), key + 1);
    QCOMPARE(storedStatus(9), QStringLiteral("CANCELED"));
    // Polled, since the row comes back with the reload. The position is tested first, because
    // action() can't be asked for row -1.
    QTRY_VERIFY(row("OF-2026-0009") >= 0 && !action(row("OF-2026-0009"), "cancel")->isEnabled());
}

void TestManufacturingOrderPages::aLostRowStepIsReadBack_data()
{
    QTest::addColumn<QString>("fault"); // on the row menu's "Démarrer" of a launched order
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status"); // the server's once the answer is lost
    // Started on the server before the cut: the reading finds it IN_PROGRESS and the list reports
    // a success.
    QTest::newRow("reset, read back started")
        << "reset" << QStringLiteral("Action effectuée avec succès.") << QStringLiteral("IN_PROGRESS");
    // Not started: the reading finds it still RELEASED, so the message asks for a retry.
    QTest::newRow("a 503 before the step")
        << "status=503"
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << QStringLiteral("RELEASED");
}

// A step from the list whose answer is lost: the order read again says whether it is done, the
// list shows the status the server holds, and a retry goes under the same key.
void TestManufacturingOrderPages::aLostRowStepIsReadBack()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, status);
    ManufacturingOrderPage* list = openList();
    ListProbe probe { *list->list() };
    QTRY_COMPARE(probe.rowCount(), 20);
    // Looked up again at each use, because a reload can replace the row and its menu. Null while
    // the row isn't there, which the polling below allows for.
    const auto action = [&](const char* name) -> QAction* {
        for (int i = 0; i < probe.rowCount(); ++i)
            if (probe.cells(i).value(0) == u"OF-2026-0008")
                return rowMenu(probe.row(i))
                    ->findChild<QAction*>(QStringLiteral("mfgMenu_") + QLatin1StringView(name));
        return nullptr;
    };
    QCOMPARE(storedStatus(8), QStringLiteral("RELEASED"));
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1/8/start %2").arg(kOrders, fault)));
    // The counts of requests below start from the step.
    m_f->server.clearLog();
    action("start")->trigger();
    QTRY_COMPARE(shownSnackbar(list), message);
    QCOMPARE(storedStatus(8), status);
    QCOMPARE(m_f->server.requestsTo(kOrders + "/8/start", "PUT").size(), 1);
    // The order itself was read after the lost answer, and not merely the list.
    QVERIFY(!m_f->server.requestsTo(kOrders + "/8", "GET").isEmpty());
    const bool started = status == u"IN_PROGRESS";
    // The reload has to bring the status the server holds: "Démarrer" is off once started and
    // still on otherwise.
    QTRY_VERIFY_WITH_TIMEOUT(action("start") && action("start")->isEnabled() == !started, 20000);
    QCOMPARE(action("complete")->isEnabled(), started);
    if (!started) {
        // The retry of the same step: the same key, done once.
        action("start")->trigger();
        QTRY_COMPARE(shownSnackbar(list), QStringLiteral("Action effectuée avec succès."));
        const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrders + "/8/start", "PUT");
        QCOMPARE(sent.size(), 2);
        // Checked first, because two absent keys would compare equal.
        QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        // The retry started the order, which the 503 had kept from happening the first time.
        QCOMPARE(storedStatus(8), QStringLiteral("IN_PROGRESS"));
    }
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// A cancellation from the row menu whose answer and reading are lost speaks of the cancellation;
// the list, read again, shows the order as the server stored it, with no second cancellation to
// offer. (The retry under the same key is the quotation list's and the sheet's case: here the
// server stored the step before the connection was cut, and the row read again says so.)
void TestManufacturingOrderPages::aLostRowCancellationSaysItIsNotConfirmed()
{
    ManufacturingOrderPage* list = openList();
    ListProbe probe { *list->list() };
    QTRY_COMPARE(probe.rowCount(), 20);
    // Searched again at each call for the same reason as in the test above: the reload may replace
    // the menu.
    const auto cancel = [&]() -> QAction* {
        for (int i = 0; i < probe.rowCount(); ++i)
            if (probe.cells(i).value(0) == u"OF-2026-0009")
                return rowMenu(probe.row(i))->findChild<QAction*>(QStringLiteral("mfgMenu_cancel"));
        return nullptr;
    };
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1/9/cancel reset").arg(kOrders)));
    // With the reading refused as well, the page can't settle the step and has to say that it
    // isn't confirmed.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1/9 status=500").arg(kOrders)));
    m_f->server.clearLog();
    cancel()->trigger();
    QTRY_COMPARE(shownSnackbar(list),
        QStringLiteral(
            "La connexion au serveur a été coupée avant sa réponse. L'annulation n'est pas confirmée "
            ": réessayez, ce ne sera pas fait deux fois."));
    QCOMPARE(storedStatus(9), QStringLiteral("CANCELED"));
    // The log was cleared before the step, so a search in it proves that the list asked again.
    QTRY_VERIFY(!m_f->server.requestsTo(kOrders + "/search", "POST").isEmpty());
    QTRY_VERIFY(cancel() && !cancel()->isEnabled());
    // Waits before counting, so that a second cancellation sent late would still be seen.
    QVERIFY(m_f->waitForWhatWasSent());
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrders + "/9/cancel", "PUT");
    QCOMPARE(sent.size(), 1);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestManufacturingOrderPages::aLostUpdateIsReadBack_data()
{
    QTest::addColumn<QString>("fault"); // on "Mettre à jour" of a draft
    QTest::addColumn<QString>("message");
    // 0.0 in a row means that nothing was saved; the test then expects the quantity the order had
    // before.
    QTest::addColumn<double>("stored"); // the quantity the server holds once the answer is lost
    QTest::addColumn<bool>("reopened"); // the sheet left, opened again and the same typed before the retry
    // Saved before the cut. The order read again holds 12.5, which is what was sent, so the save
    // counts as done.
    QTest::newRow("reset, read back saved")
        << "reset" << QStringLiteral("Ordre de fabrication mis à jour.") << 12.5 << false;
    const QString refused
        = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. L'ordre de fabrication n'est "
                         "pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    QTest::newRow("a 503 before the save") << "status=503" << refused << 0.0 << false;
    // As above, but the sheet is left in between, so the key must be found again from the order
    // and the same content.
    QTest::newRow("a 503 before the save, the sheet opened again") << "status=503" << refused << 0.0 << true;
}

// A draft's save whose answer is lost: the order read again holding what was sent is saved; else
// the same body again goes under the same key, and another body under a new one.
void TestManufacturingOrderPages::aLostUpdateIsReadBack()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(double, stored);
    QFETCH(bool, reopened);
    ManufacturingOrderDetailPage* sheet = openSheet(1);
    // Read from the book before typing, to compare with after a save that did not take place.
    const double before = m_f->server.book<standin::ManufacturingOrderBook>()
                              .find(kTenant, 1)
                              ->value("quantityToProduce")
                              .toDouble();
    type(sheet->quantityField(), "12,5");
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1/1 %2").arg(kOrders, fault)));
    m_f->server.clearLog();
    QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), message);
    // The quantity in the book at the time of the call, asked for again after each save.
    const auto held = [this] {
        return m_f->server.book<standin::ManufacturingOrderBook>()
            .find(kTenant, 1)
            ->value("quantityToProduce")
            .toDouble();
    };
    // The reset row expects 12.5; the 503 rows, with 0.0, expect the old quantity.
    QCOMPARE(held(), stored > 0 ? stored : before);
    QCOMPARE(m_f->server.requestsTo(kOrders + "/1", "PUT").size(), 1);
    // The rows that were not saved go on with two more saves: the same quantity, then another.
    if (stored == 0.0) {
        // The same body again: the same key. Then another body: a new key.
        if (reopened) {
            m_window->navigator.pop();
            sheet = openSheet(1);
            // A new sheet shows the stored quantity, so the same one is typed again to make the
            // same body.
            type(sheet->quantityField(), "12,5");
        }
        QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
        QTRY_COMPARE(m_f->server.requestsTo(kOrders + "/1", "PUT").size(), 2);
        QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Ordre de fabrication mis à jour."));
        QCOMPARE(held(), 12.5);
        // A body that differs from the one sent before, after that one has been confirmed.
        type(sheet->quantityField(), "7");
        QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
        QTRY_COMPARE(m_f->server.requestsTo(kOrders + "/1", "PUT").size(), 3);
        QTRY_COMPARE(held(), 7.0);
        const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrders + "/1", "PUT");
        QVERIFY(!sent.at(0).header("Idempotency-Key").isEmpty());
        // Same body, same key: the server can tell that it is the same save.
        QCOMPARE(sent.at(1).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"));
        // Another quantity under the old key could be answered with the earlier save, and the 7
        // would be lost.
        QVERIFY(sent.at(2).header("Idempotency-Key") != sent.at(0).header("Idempotency-Key"));
    }
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// Launched elsewhere meanwhile: the server refuses the save, and the sheet shows the order as
// the server holds it, no longer to be edited.
// A draft's save whose answer and read-back are lost, then another quantity typed: the header is
// the order's whole state, so the quantity typed last goes as another save, under a key of its
// own, and the order holds it.
void TestManufacturingOrderPages::aLostUpdateUnreadThenRetypedHoldsTheLast()
{
    ManufacturingOrderDetailPage* sheet = openSheet(1);
    type(sheet->quantityField(), "12,5");
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1/1 reset").arg(kOrders)));
    // The order can't be read back either, so the sheet doesn't know that 12.5 was saved.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1/1 status=500").arg(kOrders)));
    m_f->server.clearLog();
    QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet),
        QStringLiteral(
            "La connexion au serveur a été coupée avant sa réponse. L'ordre de fabrication n'est pas "
            "confirmé : réessayez, ce ne sera pas fait deux fois."));
    QTRY_VERIFY(!sheet->isSaving());
    // Still with its comma, since no answer has filled the field again.
    QCOMPARE(sheet->quantityField()->text(), QStringLiteral("12,5")); // what was typed stays
    // Typed over a save that did take place on the server: the next one has to replace 12.5 with
    // 7.
    type(sheet->quantityField(), "7");
    QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Ordre de fabrication mis à jour."));
    QCOMPARE(m_f->server.book<standin::ManufacturingOrderBook>().find(kTenant, 1)->value("quantityToProduce"),
        QJsonValue(7.0));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrders + "/1", "PUT");
    QCOMPARE(sent.size(), 2);
    // The two bodies differ, so they can't share a key, even though the first save was never
    // confirmed.
    QVERIFY(sent.last().header("Idempotency-Key") != sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestManufacturingOrderPages::anUpdateOfALaunchedOrderShowsItLaunched()
{
    ManufacturingOrderDetailPage* sheet = openSheet(1);
    type(sheet->quantityField(), "12,5");
    // The order is launched in the book while the sheet still shows a draft, as if by someone
    // else.
    m_f->server.book<standin::ManufacturingOrderBook>().step(kTenant, 1, "release");
    m_f->server.clearLog();
    QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Seul un ordre en brouillon peut être modifié."));
    // The refusal makes the sheet take the order from the server, and its status locks the fields.
    QTRY_COMPARE(sheet->statusChip()->text(), QStringLiteral("Lancé"));
    QVERIFY(sheet->isReadonly());
    QVERIFY(!texts(sheet->workflowButtons()).contains(QStringLiteral("Mettre à jour")));
    // The refusal is final, so the save is not sent a second time.
    QCOMPARE(m_f->server.requestsTo(kOrders + "/1", "PUT").size(), 1);
}

void TestManufacturingOrderPages::aChangeAfterALostLaunchIsNeverClaimed_data()
{
    QTest::addColumn<bool>("updating"); // "Mettre à jour" after the change, else "Lancer" again
    // The second "Lancer" goes under the key of the first, and the server gives back the launch
    // already done.
    QTest::newRow("Lancer again: the launch replayed") << false;
    // The save is refused because the order is no longer a draft, which tells the sheet that the
    // launch had taken place.
    QTest::newRow("Mettre à jour: refused as launched") << true;
}

// "Lancer fabrication" whose answer is lost and its read-back failing, then the quantity changed:
// "Lancer" again or "Mettre à jour" ends on the order as the server holds it (launched, its first
// quantity, read-only) with the words that the change is not on it; never "Ordre lancé." over a
// sheet still showing the quantity typed.
void TestManufacturingOrderPages::aChangeAfterALostLaunchIsNeverClaimed()
{
    QFETCH(bool, updating);
    ManufacturingOrderDetailPage* sheet = openSheet(1);
    // The quantity of the stored order, which must be back in the field at the end.
    const QString first = sheet->quantityField()->text();
    m_f->server.faults().add(*standin::Fault::parse("PUT " + kOrders + "/1/release reset"));
    m_f->server.faults().add(*standin::Fault::parse("GET " + kOrders + "/1 status=503"));
    QTest::mouseClick(button(sheet, "Lancer fabrication"), Qt::LeftButton);
    QVERIFY(answer("mfgWorkflowDialog", true));
    QTRY_VERIFY(!sheet->isBusy());
    QVERIFY2(shownSnackbar(sheet).contains(QStringLiteral("Le lancement n'est pas confirmé")),
        qPrintable(shownSnackbar(sheet)));
    // The server has launched the order, while the sheet still treats it as a draft and lets the
    // next line change it.
    QCOMPARE(storedStatus(1), QStringLiteral("RELEASED"));
    type(sheet->quantityField(), "12,5");
    if (updating) {
        QTest::mouseClick(button(sheet, "Mettre à jour"), Qt::LeftButton);
    } else {
        QTest::mouseClick(button(sheet, "Lancer fabrication"), Qt::LeftButton);
        QVERIFY(answer("mfgWorkflowDialog", true));
    }
    // Both ways end in the same words, which name the launch and say that the later changes are
    // not in it.
    QTRY_COMPARE(shownSnackbar(sheet),
        QStringLiteral("Ordre lancé tel qu'il était enregistré ; les modifications faites depuis ne sont pas "
                       "enregistrées."));
    QTRY_VERIFY(!sheet->isBusy());
    QVERIFY(sheet->isReadonly());
    QCOMPARE(sheet->statusChip()->text(), QStringLiteral("Lancé"));
    // The 12,5 typed after the launch is gone from the field, so the sheet shows no quantity that
    // the server doesn't hold.
    QCOMPARE(sheet->quantityField()->text(), first); // the order as stored
    QCOMPARE(m_f->server.book<standin::ManufacturingOrderBook>()
                 .find(kTenant, 1)
                 ->value("quantityToProduce")
                 .toDouble(),
        first.toDouble());
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOrders + "/1/release", "PUT");
    // "Mettre à jour" sends no second launch; pressing "Lancer" again does, under the same key.
    QCOMPARE(sent.size(), updating ? 1 : 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

// Saves pictures for the eye and compares none; it fails when the rows don't come or a file can't
// be written.
void TestManufacturingOrderPages::savesScreenshots()
{
    const auto shoot = [this](const QByteArray& name) {
        // A layout can ask for another one inside it, so a few rounds are run before the picture
        // is taken.
        for (int pass = 0; pass < 3; ++pass) {
            // Layout requests are delivered first, so the events handled next already see the new
            // sizes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        // A QVERIFY inside a lambda returns from the lambda alone: a failed picture is reported
        // and the others are still taken.
        QVERIFY(m_window->navigator.grab().save(QDir(testOutputDir()).filePath(QString::fromLatin1(name))));
    };
    for (const bool arabic : { false, true }) {
        // Set before the pages are opened, so that they are built in that language and direction.
        applyUiLocale(
            arabic ? QLocale(QLocale::Arabic, QLocale::Tunisia) : QLocale(QLocale::French, QLocale::France));
        const QByteArray suffix = arabic ? "ar.png" : "fr.png";
        ManufacturingOrderPage* list = openList();
        ListProbe probe { *list->list() };
        QTRY_COMPARE(probe.rowCount(), 20);
        shoot("mfg_list_" + suffix);
        openSheet(1);
        shoot("mfg_sheet_draft_" + suffix);
        m_window->navigator.pop();
        openSheet(4);
        shoot("mfg_sheet_quotation_" + suffix);
        m_window->navigator.pop();
        openSheet(std::nullopt);
        shoot("mfg_sheet_new_" + suffix);
        // The sheet goes first, then the list below it, so the second language starts again from
        // the empty root page.
        m_window->navigator.pop();
        m_window->navigator.pop();
    }
    // French again for whatever runs after this.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Provides main() with a QApplication, which widgets need. The .moc is included below because a
// class with Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestManufacturingOrderPages)
#include "test_manufacturing_order_pages.moc"
