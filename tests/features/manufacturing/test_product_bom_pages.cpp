// The bills of materials as staff drive them, by keys and clicks, on the stand-in and a manual
// clock: the editor (finished product, quick add and its merge, the add and save checks, what a
// save sends), then the list (filter, search, status chips, row menu, reloads); screenshots in
// French and Arabic, wide and narrow.
#include "common/widgets/generic_list/generic_list_page_base.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/manufacturing/presentation/mfg_row_actions.h"
#include "features/manufacturing/presentation/product_bom_detail_page.h"
#include "features/manufacturing/presentation/product_bom_header_card.h"
#include "features/manufacturing/presentation/product_bom_lines.h"
#include "features/manufacturing/presentation/product_bom_page.h"
#include "features/manufacturing/presentation/public/bom_product_picker_sheet.h"
#include "standin/books/article_book.h"
#include "standin/books/bom_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

const QString kTenant = standin::demo::companyCode.toString();
// Path of the list and of a creation. One bill is at this path plus "/id", and its activation at
// "/id/activate".
const QString kBoms = QStringLiteral("/api/manufacturing/boms");

// Returns the visible dialog of this name, or null. Hidden ones are passed over, so a dialog just
// closed but not yet destroyed is not taken for an open one.
QDialog* dialogNamed(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top);
            dialog && dialog->objectName() == name && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestProductBomPages : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The expected texts are French, so a test that changes the
    // locale has to put French back itself.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        // With the manual clock, the pause before a search ends only on scheduler.advance(), so
        // the tests can stop one millisecond short of it.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        // The demo bills, and with them the raw materials among the articles.
        m_bills = m_f->server.book<standin::BomBook>().boms(kTenant);
        // The window starts with an empty page at the bottom of the stack. After an editor opened
        // straight on it has closed, the navigator therefore counts 1 page.
        m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
        m_window->navigator.resize(1366, 768);
        // Pages that open or close others through the application's navigation then do so in this
        // window. The pointer is not owned and is taken back in cleanup().
        m_f->navigation.setNavigator(&m_window->navigator);
    }
    // Runs after a failed test too. The order matters: dialogs are closed first, then the requests
    // finish, then the window goes, and the container that its pages refer to goes last.
    void cleanup()
    {
        // A test that stopped halfway may have left a dialog open, which would stay on screen and
        // could be found by the next test.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                dialog->reject();
        // A status of 0 marks a request not yet answered. One that a fault cut never gets a
        // status, which is why the tests that cut requests clear the log at their end.
        const bool settled = QTest::qWaitFor([this] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Delivers what the last answers queued while the pages that receive it still exist.
        QCoreApplication::processEvents();
        // The navigation must forget the navigator before the window holding it is destroyed.
        m_f->navigation.setNavigator(nullptr);
        m_window.reset();
        m_f.reset();
        // Checked last, because a failing QVERIFY returns at once and would skip the teardown
        // above.
        QVERIFY(settled);
    }

    void aNewBillByKeys();
    void anEmptyBillSaysSoWhole_data();
    void anEmptyBillSaysSoWhole();
    void tabFollowsThePage_data();
    void tabFollowsThePage();
    void typingAfterAPickForgetsIt();
    void theProductIsNotItsOwnComponent();
    void saveChecks_data();
    void saveChecks();
    void aRefusalOverTheFooterCoversNoFigure_data();
    void aRefusalOverTheFooterCoversNoFigure();
    void anEditedBillKeepsItsStatusAndWasteRates();
    void effacerAndTheLastLineRemoved();
    void aFailedOpeningIsShownAndNotSaved();
    void theListFiltersAndSearches();
    void theStatusChipFollowsTheUpperCase();
    void theRowMenuActivatesAndDeletes();
    void voirOpensOnlyARowWithAnId_data();
    void voirOpensOnlyARowWithAnId();
    void theEditorAnswersTheList();
    void aLostCreationLeavesOneBill_data();
    void aLostCreationLeavesOneBill();
    void aNewBillRetypedAfterALostAnswerIsMadeOnce_data();
    void aNewBillRetypedAfterALostAnswerIsMadeOnce();
    void aLostActivationIsReadBack_data();
    void aLostActivationIsReadBack();
    void aLostBillSaveIsSavedOnce_data();
    void aLostBillSaveIsSavedOnce();
    void aLostDeleteEndsOnTheBillGone_data();
    void aLostDeleteEndsOnTheBillGone();
    void aBillWriteOutlivesItsPage_data();
    void aBillWriteOutlivesItsPage();
    void savesScreenshots();

private:
    // Pushes the editor on an existing bill, or on a new one when the id is empty, and returns
    // once it has stopped loading. The callback is told on closing whether the bill was saved.
    ProductBomDetailPage* openEditor(std::optional<qint64> id, std::function<void(bool)> onClosed = {})
    {
        auto page = std::make_unique<ProductBomDetailPage>(*m_f->container, id, std::move(onClosed));
        // Taken before the move: the navigator owns the page from then on, and this pointer is
        // good only while the page is on the stack.
        ProductBomDetailPage* editor = page.get();
        m_window->navigator.push(std::move(page));
        // Waits up to 10 seconds. QTRY_VERIFY cannot be used in a function that returns a value,
        // since its failure path is a plain return.
        static_cast<void>(QTest::qWaitFor([editor] { return !editor->isLoading(); }, 10000));
        return editor;
    }
    // Returns without waiting for the rows; callers wait through a ListProbe, mostly for the six
    // demo bills.
    ProductBomPage* openList()
    {
        auto page = std::make_unique<ProductBomPage>(*m_f->container);
        ProductBomPage* list = page.get();
        m_window->navigator.push(std::move(page));
        return list;
    }
    // Opens the picker by keys on the product field and chooses the finished product of this row.
    void pickProduct(ProductBomDetailPage* editor, int row = 0)
    {
        editor->headerCard()->productField()->setFocus();
        QTest::keyClick(editor->headerCard()->productField(), Qt::Key_Return);
        QTRY_VERIFY(editor->pickerSheet());
        BomProductPickerSheet* sheet = editor->pickerSheet();
        // The field holds text when a product was chosen before. Searching on that label would
        // list that product and not the row asked for.
        if (!sheet->searchField()->text().isEmpty()) {
            // Opened on the chosen product's label; emptied, it lists the first finished products.
            sheet->searchField()->selectAll();
            QTest::keyClick(sheet->searchField(), Qt::Key_Backspace);
            QTest::keyClick(sheet->searchField(), Qt::Key_Return);
        }
        // The results arrive later, and row 1, for instance, needs at least two of them.
        QTRY_VERIFY(sheet->resultList()->count() > row);
        // From the search, Down goes into the results and on down to the row; Enter takes it.
        QTest::keyClick(sheet->searchField(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), sheet->resultList());
        // The first Down has already landed on row 0, so row 1 takes one more press and row 0
        // none.
        for (int i = 0; i < row; ++i)
            QTest::keyClick(sheet->resultList(), Qt::Key_Down);
        QTest::keyClick(sheet->resultList(), Qt::Key_Return);
        QTRY_VERIFY(!editor->pickerSheet());
    }
    // Types the component's code, waits the panel's pause and chooses the first result.
    void pickComponent(ProductBomDetailPage* editor, const QString& code)
    {
        ProductBomQuickAddPanel* panel = editor->quickAdd();
        panel->searchField()->setFocus();
        // Selected so that the typed code replaces whatever an earlier pick left in the field.
        panel->searchField()->selectAll();
        QTest::keyClicks(panel->searchField(), code);
        // The panel's pause is over after 220 ms on the manual clock; without this step no search
        // is sent and the wait below runs out.
        m_f->scheduler.advance(220ms);
        QTRY_VERIFY(panel->resultList()->count() > 0);
        QTest::keyClick(panel->searchField(), Qt::Key_Down);
        // Asks the window, not the application, for the focus: QApplication::focusWidget() gives
        // nothing while the window is not the active one.
        QCOMPARE(panel->window()->focusWidget(), panel->resultList());
        QCOMPARE(panel->resultList()->currentRow(), 0);
        QTest::keyClick(panel->window()->focusWidget(), Qt::Key_Return);
        QVERIFY(editor->quickPick().has_value());
    }
    // Types key by key into an emptied field, so that the field's own input rules apply. Tests
    // that want a text which those rules refuse call setText() instead.
    void typeQuantity(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // The whole quick add by keys: choose the component, type the quantity, then Enter in the
    // quantity field adds the line.
    void addComponent(ProductBomDetailPage* editor, const QString& code, const QString& quantity)
    {
        pickComponent(editor, code);
        typeQuantity(editor->quickAdd()->quantityField(), quantity);
        QTest::keyClick(editor->quickAdd()->quantityField(), Qt::Key_Return);
    }
    qint64 articleId(const QString& code)
    {
        return m_f->server.book<standin::ArticleBook>().catalogue(kTenant).productByReference(code)->id;
    }
    // The finished-product searches of the picker (the article holder makes searches of its own).
    QList<standin::HttpRequest> finishedSearches()
    {
        // The picker's searches are told apart by the "productType" in their body; the other
        // searches on the same path do not count.
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& r : m_f->server.requestsTo("/api/products/search", "POST"))
            if (r.jsonObject().contains("productType"))
                found.append(r);
        return found;
    }
    // Every request on the bills that is not a GET, in the order received: creations, saves,
    // activations and deletes. Refused ones are included, so a count covers attempts and not
    // successes.
    QList<standin::HttpRequest> writes()
    {
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.path.startsWith(kBoms) && r.method != "GET")
                found.append(r);
        return found;
    }

    std::unique_ptr<AppFixture> m_f;
    // Declared after the fixture, so it would also be destroyed before it: the pages inside hold a
    // reference to the fixture's container.
    std::unique_ptr<NavigatorWindow> m_window;
    // A copy taken in init(). It keeps the demo bills as they were at the start, whatever a test
    // changes afterwards; checks on the outcome must read the book again.
    QList<standin::StandinBom> m_bills;
};

void TestProductBomPages::anEmptyBillSaysSoWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1366") << 1366;
    QTest::newRow("800") << 800;
}

// The card of a bill without lines shows its title whole, on as many lines as it takes.
void TestProductBomPages::anEmptyBillSaysSoWhole()
{
    QFETCH(int, width);
    // Resized before the editor opens, so that the page is laid out at the tested width from the
    // start.
    m_window->navigator.resize(width, 768);
    ProductBomDetailPage* editor = openEditor(std::nullopt, [](bool) {});
    QLabel* title = nullptr;
    // The assignment inside the check is meant: the label is looked up again on each try until the
    // page has built it.
    QTRY_VERIFY((title = editor->findChild<QLabel*>(QStringLiteral("bomEmptyTitle"))));
    QTRY_VERIFY(title->isVisible() && title->width() > 0);
    // heightForWidth() is the height the wrapped text needs at its present width. A smaller label
    // would cut off its last lines, and the message gives both figures.
    QTRY_VERIFY2(title->height() >= title->heightForWidth(title->width()),
        qPrintable(QStringLiteral("%1 px high, %2 needed at %3 wide")
                       .arg(title->height())
                       .arg(title->heightForWidth(title->width()))
                       .arg(title->width())));
}

void TestProductBomPages::tabFollowsThePage_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("fr") << false;
    QTest::newRow("ar") << true;
}

// From the finished product, Tab goes through the header, the quick add, every line's quantity
// and delete button in the order shown, then the footer's "Annuler" and "Enregistrer".
void TestProductBomPages::tabFollowsThePage()
{
    QFETCH(bool, arabic);
    applyUiLocale(
        arabic ? QLocale(QLocale::Arabic, QLocale::Tunisia) : QLocale(QLocale::French, QLocale::France));
    // Puts French back however the test ends, even when a failing check returns early. The locale
    // belongs to the application and would carry over to the tests that follow.
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    // The fifth demo bill. It needs two lines at least, so that the walk crosses from one line to
    // the next.
    const standin::StandinBom& stored = m_bills.at(4);
    QVERIFY(stored.lines.size() >= 2);
    ProductBomDetailPage* editor = openEditor(stored.id, [](bool) {});
    QTRY_COMPARE(editor->rows().size(), stored.lines.size());
    QTRY_VERIFY(editor->rows().last()->removeButton()->isVisible());
    // Tab moves the focus only in an active window, so the walk has to wait for it.
    m_window->navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->navigator));

    ProductBomHeaderCard* header = editor->headerCard();
    ProductBomQuickAddPanel* panel = editor->quickAdd();
    // The product field is where the walk starts and is not in the list; the save button is where
    // it ends and is. Two widgets follow for every line, in the order of the rows.
    QList<QWidget*> expected { header->versionField(), header->activeSwitch(), header->descriptionField(),
        panel->searchField(), panel->quantityField(), panel->addButton() };
    for (ProductBomLineRow* row : editor->rows())
        expected << row->quantityField() << row->removeButton();
    expected << editor->totalsBar()->cancelButton() << editor->totalsBar()->saveButton();
    const QList<QWidget*> met = tabWalk(header->productField(), editor->totalsBar()->saveButton());
    // Names first, because they give a readable message on failure. The pointers are compared
    // next, since the lines repeat the same kinds of field and equal names would not tell them
    // apart.
    QCOMPARE(widgetNames(met).join(u' '), widgetNames(expected).join(u' '));
    QCOMPARE(met, expected);
}

void TestProductBomPages::aNewBillByKeys()
{
    bool answered = false;
    ProductBomDetailPage* editor = openEditor(std::nullopt, [&answered](bool saved) { answered = saved; });
    QCOMPARE(editor->scaffold()->bar()->title(), QStringLiteral("Nouvelle nomenclature"));
    // The pill stays hidden until a finished product is chosen; it is checked again after the
    // pick.
    QVERIFY(!editor->scaffold()->pill()->isVisible());

    // The picker searches at once, then 250 ms after the last key.
    editor->headerCard()->productField()->setFocus();
    QTest::keyClick(editor->headerCard()->productField(), Qt::Key_Return);
    QTRY_VERIFY(editor->pickerSheet());
    BomProductPickerSheet* sheet = editor->pickerSheet();
    // Opening the sheet sends the first search without any advance of the clock.
    QTRY_COMPARE(finishedSearches().size(), 1);
    // The whole body is compared, so an empty search must carry no "name" at all, not an empty
    // one.
    QCOMPARE(finishedSearches().first().jsonObject(),
        (QJsonObject { { "productType", "FINISHED_PRODUCT" }, { "stockStatus", "ALL" } }));
    QVERIFY(sheet->searchField()->hasFocus());
    const QString name = m_f->server.book<standin::ArticleBook>().catalogue(kTenant).products.at(1).name;
    QTest::keyClicks(sheet->searchField(), name);
    // One millisecond short of the pause. Handling the events here gives a search sent too early
    // the time to reach the log and fail the count.
    m_f->scheduler.advance(249ms);
    QCoreApplication::processEvents();
    QCOMPARE(finishedSearches().size(), 1);
    // 249 + 1 makes the full 250 ms, and the whole name typed gives one search, not one for each
    // key.
    m_f->scheduler.advance(1ms);
    QTRY_COMPARE(finishedSearches().size(), 2);
    QCOMPARE(finishedSearches().last().jsonObject().value("name"), QJsonValue(name));
    QTRY_VERIFY(sheet->resultList()->count() > 0);
    sheet->resultList()->setFocus();
    sheet->resultList()->setCurrentRow(0);
    QTest::keyClick(sheet->resultList(), Qt::Key_Return);
    QTRY_VERIFY(!editor->pickerSheet());
    QVERIFY(editor->selectedProduct());
    QVERIFY(!editor->headerCard()->productField()->text().isEmpty());
    QCOMPARE(editor->headerCard()->productButton()->toolTip(), QStringLiteral("Effacer"));
    QVERIFY(editor->scaffold()->pill()->isVisible());
    QCOMPARE(editor->scaffold()->pill()->text(), QStringLiteral("Nomenclature OFF"));

    // The same component twice merges into one line; the unit follows the article.
    addComponent(editor, "MP-FAR", "1");
    // The unit on the line is the article's "KG" although the panel starts on "PIECE".
    QCOMPARE(editor->lineForms().size(), 1);
    QCOMPARE(editor->lineForms().first().unit, QStringLiteral("KG"));
    // After an add the panel is back to its starting values, ready for the next component:
    // quantity 1, unit "PIECE" and an empty search.
    QCOMPARE(editor->quickAdd()->quantityField()->text(), QStringLiteral("1"));
    QCOMPARE(editor->quickAdd()->unitField()->text(), QStringLiteral("PIECE"));
    QVERIFY(editor->quickAdd()->searchField()->text().isEmpty());
    // Typed with a comma: 1 + 2.5 makes 3.5 on the line already there, and the field then shows
    // the sum as "3.500".
    addComponent(editor, "MP-FAR", "2,5");
    QCOMPARE(editor->lineForms().size(), 1);
    QTRY_COMPARE(editor->rows().size(), 1);
    QCOMPARE(editor->rows().first()->quantityField()->text(), QStringLiteral("3.500"));
    addComponent(editor, "MP-OEU", "2");
    QTRY_COMPARE(editor->rows().size(), 2);
    QCOMPARE(editor->totalsBar()->linesValue()->text(), QStringLiteral("2"));
    // The sum over both lines: 3.5 + 2 = 5.5, whatever their units.
    QCOMPARE(editor->totalsBar()->quantityValue()->text(), QStringLiteral("5.500"));
    QCOMPARE(editor->totalsBar()->wasteValue()->text(), QStringLiteral("0.00%"));

    // Switched on: sent ACTIVE; the server turns the flag on from it.
    QTest::mouseClick(editor->headerCard()->activeSwitch(), Qt::LeftButton);
    QCOMPARE(editor->status(), QStringLiteral("ACTIVE"));
    QCOMPARE(editor->headerCard()->statusChip()->text(), QStringLiteral("ACTIVE"));
    QCOMPARE(editor->scaffold()->pill()->text(), QStringLiteral("Nomenclature active"));
    editor->headerCard()->versionField()->setText(QStringLiteral(" v2 "));
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(answered);
    QCOMPARE(writes().size(), 1);
    const QJsonObject sent = writes().first().jsonObject();
    QCOMPARE(sent.value("status"), QJsonValue("ACTIVE"));
    QCOMPARE(sent.value("version"), QJsonValue("V2"));
    // The flag is not sent. It is the "ACTIVE" status that makes the stored bill active, which the
    // last check reads from the book.
    QVERIFY(!sent.contains("active"));
    const QJsonArray lines = sent.value("lines").toArray();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).toObject().value("componentProductId"), QJsonValue(articleId("MP-FAR")));
    QCOMPARE(lines.at(0).toObject().value("quantity"), QJsonValue(3.5));
    QCOMPARE(lines.at(0).toObject().value("wasteRate"), QJsonValue(0));
    // Lines are numbered from 1, so the second one is sent as 2.
    QCOMPARE(lines.at(1).toObject().value("lineIndex"), QJsonValue(2));
    // Looked for on the navigator, because the editor has closed by the time the message shows.
    QCOMPARE(shownSnackbar(&m_window->navigator), QStringLiteral("Nomenclature créée avec succès."));
    const standin::StandinBom& stored = m_f->server.book<standin::BomBook>().boms(kTenant).last();
    QVERIFY(stored.active);
}

void TestProductBomPages::typingAfterAPickForgetsIt()
{
    // No product is chosen yet, on purpose: the first add must be refused for the product although
    // a component is ready.
    ProductBomDetailPage* editor = openEditor(std::nullopt);
    // Without a finished product, even with a component chosen.
    pickComponent(editor, "MP-LAI");
    QCOMPARE(editor->quickAdd()->unitField()->text(), QStringLiteral("L"));
    QTest::mouseClick(editor->quickAdd()->addButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(editor), QStringLiteral("Sélectionnez d'abord le produit fini."));
    QVERIFY(editor->lineForms().isEmpty());

    pickProduct(editor);
    pickComponent(editor, "MP-LAI");
    // One more letter after the pick no longer matches the chosen component, so the pick is
    // dropped and the unit goes back to "PIECE". The add that follows is refused for want of a
    // component.
    QTest::keyClick(editor->quickAdd()->searchField(), Qt::Key_X);
    QVERIFY(!editor->quickPick());
    QCOMPARE(editor->quickAdd()->unitField()->text(), QStringLiteral("PIECE"));
    QTest::mouseClick(editor->quickAdd()->addButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(editor), QStringLiteral("Sélectionnez un composant."));

    pickComponent(editor, "MP-LAI");
    // A quantity of 0 is refused by the add itself, well before a save could check it.
    typeQuantity(editor->quickAdd()->quantityField(), "0");
    QTest::mouseClick(editor->quickAdd()->addButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(editor), QStringLiteral("La quantité doit être supérieure à zéro."));
    QVERIFY(editor->lineForms().isEmpty());
    QVERIFY(editor->quickAdd()->searchField()->text().isEmpty()); // emptied all the same
}

void TestProductBomPages::theProductIsNotItsOwnComponent()
{
    ProductBomDetailPage* editor = openEditor(std::nullopt);
    pickProduct(editor, 0);
    // The first article of the catalogue must also be the first row of the picker: the test relies
    // on both being in the same order. The component search has to find finished products too.
    const QString code = m_f->server.book<standin::ArticleBook>().catalogue(kTenant).products.at(0).code;
    pickComponent(editor, code);
    QTest::mouseClick(editor->quickAdd()->addButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(editor), QStringLiteral("Le produit fini ne peut pas être son propre composant."));
    QVERIFY(editor->lineForms().isEmpty());

    // Chosen first as a component of another product, then made the product itself.
    pickProduct(editor, 1);
    pickComponent(editor, code);
    QTest::mouseClick(editor->quickAdd()->addButton(), Qt::LeftButton);
    QCOMPARE(editor->lineForms().size(), 1);
    // Choosing the product does not look at the lines already there, so the bill now contains
    // itself. The save has its own check for that, with a message different from the quick add's.
    pickProduct(editor, 0);
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(editor), QStringLiteral("Un produit ne peut pas être son propre composant."));
    QCOMPARE(writes().size(), 0);
}

// Each row breaks one rule of the save and names the message expected for it.
void TestProductBomPages::saveChecks_data()
{
    QTest::addColumn<bool>("product");
    QTest::addColumn<QString>("quantity"); // empty: no line
    QTest::addColumn<QString>("message");
    QTest::newRow("no product") << false << "1"
                                << "Produit fini obligatoire.";
    QTest::newRow("no line") << true << ""
                             << "Ajoutez au moins un composant.";
    QTest::newRow("quantity 0") << true << "0"
                                << "Chaque quantité doit être > 0.";
    QTest::newRow("quantity abc") << true << "abc"
                                  << "Chaque quantité doit être > 0.";
}

void TestProductBomPages::saveChecks()
{
    QFETCH(bool, product);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    ProductBomDetailPage* editor = openEditor(std::nullopt);
    // Picked even for the row without a product, because the quick add takes no line before a
    // finished product is chosen. The product is cleared again once the line is there.
    pickProduct(editor);
    if (!quantity.isEmpty()) {
        addComponent(editor, "MP-SUC", "1");
        QTRY_COMPARE(editor->rows().size(), 1);
        // What the field refuses to take by keys may still be there from a paste refused elsewhere.
        editor->rows().first()->quantityField()->setText(quantity);
    }
    if (!product)
        editor->headerCard()->productButton()->trigger(); // "Effacer"
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(editor), message);
    QCOMPARE(writes().size(), 0);
    // A refused save leaves the lines as they were, and so does clearing the product.
    QCOMPARE(editor->lineForms().size(), quantity.isEmpty() ? 0 : 1);
}

void TestProductBomPages::aRefusalOverTheFooterCoversNoFigure_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("fr") << false;
    QTest::newRow("ar") << true;
}

// A stored bill beside the open sidebar, a line's quantity emptied to 0 and saved: the refusal
// covers none of the footer's figures ("Perte moy.", the cost), its buttons or the lines' fields.
void TestProductBomPages::aRefusalOverTheFooterCoversNoFigure()
{
    QFETCH(bool, arabic);
    applyUiLocale(
        arabic ? QLocale(QLocale::Arabic, QLocale::Tunisia) : QLocale(QLocale::French, QLocale::France));
    const auto restore = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    // Leaves 1118 px for the page, a width at which the footer has less room for its figures and
    // the message together.
    m_window->navigator.resize(1366 - 248, 768);
    const standin::StandinBom& stored = m_bills.at(4);
    ProductBomDetailPage* editor = openEditor(stored.id, [](bool) {});
    QTRY_COMPARE(editor->rows().size(), stored.lines.size());
    QTRY_VERIFY(editor->totalsBar()->saveButton()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    // Made sure of first: if this figure were missing or hidden, finding nothing covered would
    // prove little.
    auto* waste = editor->totalsBar()->findChild<QLabel*>(QStringLiteral("bomTotalWaste"));
    QVERIFY(waste && waste->isVisible());
    // Set directly, not typed, to put the stored bill in a state that the save refuses.
    editor->rows().first()->quantityField()->setText(QStringLiteral("0"));
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    QCOMPARE(shownSnackbar(editor), QStringLiteral("Chaque quantité doit être > 0."));
    // Read while it shows: it closes by itself.
    QCoreApplication::processEvents();
    // Gives the widgets that the message lies over. They are joined into the failure text, so a
    // failing run says which ones.
    const QStringList covered = coveredBySnackbar(editor);
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("; "))));
    QCOMPARE(writes().size(), 0);
}

void TestProductBomPages::anEditedBillKeepsItsStatusAndWasteRates()
{
    // The demo's third bill is "VALIDATED", its fifth has waste rates of 0.05.
    const qint64 validated = m_bills.at(2).id;
    ProductBomDetailPage* editor = openEditor(validated);
    QCOMPARE(editor->scaffold()->bar()->title(), QStringLiteral("Modifier nomenclature"));
    QCOMPARE(editor->status(), QStringLiteral("VALIDATED"));
    QVERIFY(editor->totalsBar()->saveButton()->isEnabled());
    // Saved without touching the switch: the status must go back as it came and not be worked out
    // from the flag, which would lose "VALIDATED".
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(writes().size(), 1);
    QCOMPARE(writes().first().jsonObject().value("status"), QJsonValue("VALIDATED"));

    const qint64 wasted = m_bills.at(4).id;
    // A second editor is pushed for the other bill, and the writes keep adding up in the same log,
    // hence 2 below.
    editor = openEditor(wasted);
    QCOMPARE(editor->lineForms().size(), m_bills.at(4).lines.size());
    // The pill used twice: back off, so the status follows the flag.
    QTest::mouseClick(editor->scaffold()->pill(), Qt::LeftButton);
    QTest::mouseClick(editor->scaffold()->pill(), Qt::LeftButton);
    // The pill works on the same flag as the switch. On gives "ACTIVE" and off again gives
    // "DRAFT", whatever the status was when the bill was opened.
    QCOMPARE(editor->status(), QStringLiteral("DRAFT"));
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(writes().size(), 2);
    const QJsonObject sent = writes().last().jsonObject();
    QCOMPARE(writes().last().method, QByteArray("PUT"));
    // The rates must come back as 0.05, not as the 0 that a line from the quick add is given.
    for (const QJsonValue& line : sent.value("lines").toArray())
        QCOMPARE(line.toObject().value("wasteRate"), QJsonValue(0.05));
    QCOMPARE(
        sent.value("lines").toArray().first().toObject().value("note"), QJsonValue("Perte au pétrissage"));
    QCOMPARE(m_f->server.book<standin::BomBook>().bom(kTenant, wasted)->lines.first().wasteRate, 0.05);
}

void TestProductBomPages::effacerAndTheLastLineRemoved()
{
    ProductBomDetailPage* editor = openEditor(std::nullopt);
    pickProduct(editor);
    addComponent(editor, "MP-BEU", "1,5");
    QTRY_COMPARE(editor->rows().size(), 1);
    // A first add keeps the quantity as it was typed, comma included; the three decimals appear
    // when a second add is merged into the line.
    QCOMPARE(editor->rows().first()->quantityField()->text(), QStringLiteral("1,5"));
    QVERIFY(editor->linesHeader()->isVisible() && !editor->emptyCard()->isVisible());
    QTest::mouseClick(editor->rows().first()->removeButton(), Qt::LeftButton);
    QTRY_COMPARE(editor->rows().size(), 0);
    // With the last line gone the header row gives way to the empty card, and the totals fall back
    // to zero.
    QVERIFY(!editor->linesHeader()->isVisible() && editor->emptyCard()->isVisible());
    QCOMPARE(editor->totalsBar()->linesValue()->text(), QStringLiteral("0"));
    QCOMPARE(editor->totalsBar()->quantityValue()->text(), QStringLiteral("0.000"));

    // Chosen but not added. Clearing the product must drop this pending component as well, and the
    // button goes back to "Rechercher".
    pickComponent(editor, "MP-BEU");
    editor->headerCard()->productButton()->trigger(); // "Effacer"
    QVERIFY(!editor->selectedProduct());
    QVERIFY(!editor->quickPick());
    QVERIFY(editor->quickAdd()->searchField()->text().isEmpty());
    QCOMPARE(editor->headerCard()->productButton()->toolTip(), QStringLiteral("Rechercher"));
}

void TestProductBomPages::aFailedOpeningIsShownAndNotSaved()
{
    // A prepared answer for bill 1 alone, so the opening of the editor fails with a message from
    // the server.
    m_f->server.answerWith("GET", kBoms + "/1",
        standin::Answer::problem(500, "Internal Server Error", "Base indisponible.", "DB_DOWN"));
    ProductBomDetailPage* editor = openEditor(1);
    QVERIFY(editor->loadError()->isVisible());
    QVERIFY(editor->loadError()->text().contains("Base indisponible."));
    QVERIFY(!editor->totalsBar()->saveButton()->isEnabled());
    // Called directly, past the disabled button. save() must refuse by itself, or a bill that was
    // not loaded would be overwritten with an empty form.
    editor->save();
    QCOMPARE(writes().size(), 0);
}

void TestProductBomPages::theListFiltersAndSearches()
{
    ProductBomPage* page = openList();
    ListProbe probe { *page->list() };
    QTRY_COMPARE(probe.rowCount(), 6);
    // The sixth demo bill has no product code, which its cell shows as "-".
    const standin::StandinBom& noCode = m_bills.at(5);
    const int row = probe.rowOf(noCode.productName);
    QVERIFY(row >= 0);
    QCOMPARE(probe.cells(row).value(1), QStringLiteral("-"));

    auto* filters = page->findChild<DesktopBomFilters*>();
    QVERIFY(filters && filters->isVisible());
    // Setting the index from code does not emit activated(), which QComboBox keeps for the user's
    // own choice; the signal is therefore sent by hand on the next line.
    filters->dropDown()->setCurrentIndex(2);
    emit filters->dropDown()->activated(2);
    QCOMPARE(page->activeFilter(), std::optional<bool>(false));
    // Five of the six bills are inactive, and the chip names the filter in force.
    QTRY_COMPARE(probe.rowCount(), 5);
    QVERIFY(page->findChild<QLabel*>("bomActivityChipText"));
    QCOMPARE(page->findChild<QLabel*>("bomActivityChipText")->text(), QStringLiteral("Inactive seulement"));

    // The code of the second bill, the name of the third; a version or a status finds nothing.
    probe.type(m_bills.at(1).productCode.toLower());
    // The list searches after a pause of its own, which the manual clock must pass before the rows
    // can change.
    m_f->scheduler.advance(500ms);
    QTRY_COMPARE(probe.rowCount(), 1);
    QCOMPARE(probe.cells(0).value(0), m_bills.at(1).productName);
    auto* field = page->list()->findChild<QLineEdit*>("generic_search_field");
    field->clear();
    probe.type(QStringLiteral("V1"));
    m_f->scheduler.advance(500ms);
    QTRY_COMPARE(probe.rowCount(), 0);
    field->clear();
    probe.type(m_bills.at(0).productName); // active: filtered out
    m_f->scheduler.advance(500ms);
    QTRY_COMPARE(probe.rowCount(), 0);

    // Removing the chip lifts the filter but keeps the search text, so the active bill it names is
    // the one row found.
    page->findChild<QToolButton*>("bomActivityChipDelete")->click();
    QVERIFY(!page->activeFilter());
    QTRY_COMPARE(probe.rowCount(), 1);
}

void TestProductBomPages::voirOpensOnlyARowWithAnId_data()
{
    QTest::addColumn<bool>("hasId");
    QTest::newRow("saved row") << true;
    // Opened without an id, the editor would start a new bill.
    QTest::newRow("row without an id") << false;
}

// Tests the row's "Voir" button on a plain widget, without a list or a server; the ids passed to
// the callback are collected to see what would be opened.
void TestProductBomPages::voirOpensOnlyARowWithAnId()
{
    QFETCH(bool, hasId);
    const std::optional<qint64> id = hasId ? std::optional<qint64>(42) : std::nullopt;
    QWidget row;
    const MfgRowActions actions = mfgRowActions(QStringLiteral("bom"), &row);
    QList<qint64> opened;
    mfgOnView(actions, id, &row, [&opened](qint64 chosen) { opened.append(chosen); });
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    // Without an id the button is disabled, and the click that follows must then leave the
    // collected list empty.
    QCOMPARE(actions.view->isEnabled(), hasId);
    QTest::mouseClick(actions.view, Qt::LeftButton);
    QCOMPARE(opened, hasId ? QList<qint64> { 42 } : QList<qint64> {});
}

void TestProductBomPages::theStatusChipFollowsTheUpperCase()
{
    // Case does not matter for a known status, neither for its label nor its colour. One that is
    // not known is shown exactly as received.
    QCOMPARE(ProductBomPage::statusLabel("archived"), QStringLiteral("Archivée"));
    QCOMPARE(ProductBomPage::statusColor("archived"), ProductBomPage::statusColor("ARCHIVED"));
    QCOMPARE(ProductBomPage::statusLabel("Validated"), QStringLiteral("Validée"));
    QCOMPARE(ProductBomPage::statusLabel("PAUSED"), QStringLiteral("PAUSED"));
    // A status it does not know is neutral.
    QCOMPARE(ProductBomPage::statusColor("PAUSED"), AppTheme::toneColor(Tone::neutral));
    QCOMPARE(ProductBomPage::statusColor("Validated"), AppTheme::toneColor(Tone::success));
    ProductBomPage* page = openList();
    ListProbe probe { *page->list() };
    QTRY_COMPARE(probe.rowCount(), 6);
    QStringList labels;
    // Hidden chips are left out, so the labels are those a user can read in the rows.
    for (QLabel* chip : page->findChildren<QLabel*>("bomStatusChip"))
        if (chip->isVisible())
            labels.append(chip->text());
    QVERIFY(labels.contains("Archivée"));
    QVERIFY(labels.contains("Validée"));
}

void TestProductBomPages::theRowMenuActivatesAndDeletes()
{
    ProductBomPage* page = openList();
    ListProbe probe { *page->list() };
    QTRY_COMPARE(probe.rowCount(), 6);
    // Looks the entry up through the row on every call, because the rows change when the list is
    // read again and a kept pointer could be stale.
    const auto action = [&](int row, const char* value) {
        auto* menu = probe.row(row)->findChild<QMenu*>("bomRowMenuEntries");
        return menu->findChild<QAction*>(QStringLiteral("bomMenu_") + QLatin1StringView(value));
    };
    QVERIFY(!action(0, "activate")->isEnabled()); // the active one
    QVERIFY(action(1, "activate")->isEnabled());

    // A refused activation: its message, no reload.
    m_f->server.answerWith("PUT", QStringLiteral("%1/%2/activate").arg(kBoms).arg(m_bills.at(1).id),
        standin::Answer::problem(409, "Conflict", "Nomenclature verrouillée.", "BOM_LOCKED"));
    // Counted before the press: the refused activation must leave this number as it is.
    const int readsBefore = int(m_f->server.requestsTo(kBoms, "GET").size());
    action(1, "activate")->trigger();
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Nomenclature verrouillée."));
    QCOMPARE(int(m_f->server.requestsTo(kBoms, "GET").size()), readsBefore);

    action(2, "activate")->trigger();
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Nomenclature activée."));
    // The list has been read again after the success, so the bill activated just now can no longer
    // be activated.
    QTRY_VERIFY(!action(2, "activate")->isEnabled());
    // A write like any other: under a key, so that a lost answer's retry is the same request.
    QList<standin::HttpRequest> activations;
    for (const standin::HttpRequest& r : m_f->server.requests())
        if (r.method == "PUT" && r.path.endsWith(u"/activate"))
            activations << r;
    // Both attempts are in the log, the refused one on the second bill and the accepted one on the
    // third. They are different actions and must not share a key.
    QCOMPARE(activations.size(), 2);
    QVERIFY(!activations.last().header("Idempotency-Key").isEmpty());
    QVERIFY(activations.last().header("Idempotency-Key") != activations.first().header("Idempotency-Key"));

    // Dismissed, then confirmed.
    action(3, "delete")->trigger();
    QTRY_VERIFY(dialogNamed("bomDeleteDialog"));
    QVERIFY(dialogNamed("bomDeleteDialog")->findChildren<QLabel*>().size() > 0);
    dialogNamed("bomDeleteDialog")->reject();
    QCoreApplication::processEvents();
    // Still the two activations: dismissing the dialog sends nothing.
    QCOMPARE(writes().size(), 2);
    action(3, "delete")->trigger();
    QTRY_VERIFY(dialogNamed("bomDeleteDialog"));
    dialogNamed("bomDeleteDialog")->findChild<QPushButton*>("bomDeleteDialog_confirm")->click();
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Nomenclature supprimée."));
    QTRY_COMPARE(probe.rowCount(), 5);
}

// The editor tells the list on closing whether something was saved. The list's reload key shows
// the outcome: unchanged after "Annuler", one higher after "Enregistrer".
void TestProductBomPages::theEditorAnswersTheList()
{
    ProductBomPage* page = openList();
    ListProbe probe { *page->list() };
    QTRY_COMPARE(probe.rowCount(), 6);
    probe.row(0)->findChild<QPushButton*>("bomRowView")->click();
    auto* editor = qobject_cast<ProductBomDetailPage*>(m_window->navigator.currentWidget());
    QVERIFY(editor);
    QTRY_VERIFY(!editor->isLoading());
    const int key = page->reloadKey();
    QTest::mouseClick(editor->totalsBar()->cancelButton(), Qt::LeftButton);
    QTRY_COMPARE(m_window->navigator.currentWidget(), page);
    QCOMPARE(page->reloadKey(), key);

    probe.row(0)->findChild<QPushButton*>("bomRowView")->click();
    // The first editor is gone, so the pointer is taken again from the page now on top.
    editor = qobject_cast<ProductBomDetailPage*>(m_window->navigator.currentWidget());
    QTRY_VERIFY(!editor->isLoading());
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_window->navigator.currentWidget(), page);
    QCOMPARE(page->reloadKey(), key + 1);
}

// Two kinds of failure are told apart. When the outcome is unknown, by a cut connection or a 503,
// the retry repeats the first key. A 422 is a clear refusal, so the next press is a new request
// under a new key.
void TestProductBomPages::aLostCreationLeavesOneBill_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<QString>("firstMessage"); // none: the first press creates
    QTest::addColumn<bool>("sameKey");

    const QString unconfirmed
        = QStringLiteral(". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    // The creation is done but its answer is cut. Reading the bills finds it, so the first press
    // ends as a success and no message is expected.
    QTest::newRow("reset, found among the bills")
        << QStringList { "POST /api/manufacturing/boms reset" } << QString() << true;
    // The reading fails as well, so the editor cannot know the outcome and asks for a retry.
    QTest::newRow("reset and unread, then the retry")
        << QStringList { "POST /api/manufacturing/boms reset", "GET /api/manufacturing/boms status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed << true;
    QTest::newRow("a 503 before the creation, then the retry")
        << QStringList { "POST /api/manufacturing/boms status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration") + unconfirmed << true;
    QTest::newRow("refused, then created")
        << QStringList { "POST /api/manufacturing/boms status=422" }
        << QStringLiteral("Erreur 422 simulée par le serveur de démonstration.") << false;
}

// One press of "Enregistrer" makes one bill, whatever the network loses.
void TestProductBomPages::aLostCreationLeavesOneBill()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, sameKey);
    bool answered = false;
    ProductBomDetailPage* editor = openEditor(std::nullopt, [&answered](bool saved) { answered = saved; });
    pickProduct(editor);
    QVERIFY(editor->selectedProduct());
    const qint64 productId = editor->selectedProduct()->id;
    addComponent(editor, "MP-FAR", "1");
    QTRY_COMPARE(editor->rows().size(), 1);
    // A version that tells this bill from the others of the same product; the count below goes by
    // both.
    editor->headerCard()->versionField()->setText(QStringLiteral("V9"));
    const auto stored = [this, productId] {
        // Read from the book on each call, so that the count is that of the moment it is asked
        // for.
        const QList<standin::StandinBom> boms = m_f->server.book<standin::BomBook>().boms(kTenant);
        return std::count_if(boms.cbegin(), boms.cend(), [productId](const standin::StandinBom& b) {
            return b.productId == productId && b.version == QLatin1StringView("V9");
        });
    };
    // Added once the form is filled in, so that the faults meet the save and its read-back and not
    // the requests made while preparing.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(&m_window->navigator), firstMessage);
        // The button has to be enabled again before the second press, or the click would be lost.
        QTRY_VERIFY(editor->totalsBar()->saveButton()->isEnabled());
        QVERIFY(!answered);
        QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(answered);
    QCOMPARE(stored(), 1);
    QList<standin::HttpRequest> created;
    for (const standin::HttpRequest& r : writes())
        if (r.method == "POST" && r.path == kBoms)
            created.append(r);
    // One creation sent when the first press is enough, two after a retry. With a single request
    // the key comparison below holds by itself.
    QCOMPARE(created.size(), firstMessage.isEmpty() ? 1 : 2);
    QCOMPARE(created.last().header("Idempotency-Key") == created.first().header("Idempotency-Key"), sameKey);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestProductBomPages::aNewBillRetypedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press

    const QStringList unread { "POST /api/manufacturing/boms reset",
        "GET /api/manufacturing/boms status=502" };
    QTest::newRow("reset and unread") << unread;
    QTest::newRow("a 503 before the creation") << QStringList { "POST /api/manufacturing/boms status=503" };
    // The bill has no id yet when the faults are set, so the path of the update ends in "*".
    QTest::newRow("unread, and the update's answer lost too")
        << (unread + QStringList { "PUT /api/manufacturing/boms/* reset" });
}

// The version changed after a creation left unconfirmed: the bill is made once, as first sent under
// the first press's key, and the version follows as its update; the retry used to end "créée" on
// the first body, the change lost.
void TestProductBomPages::aNewBillRetypedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    bool answered = false;
    ProductBomDetailPage* editor = openEditor(std::nullopt, [&answered](bool saved) { answered = saved; });
    pickProduct(editor);
    QVERIFY(editor->selectedProduct());
    const qint64 productId = editor->selectedProduct()->id;
    addComponent(editor, "MP-FAR", "1");
    QTRY_COMPARE(editor->rows().size(), 1);
    editor->headerCard()->versionField()->setText(QStringLiteral("V8"));
    // Taken before the first press, so that any additional bill shows in the total, whatever its
    // version.
    const qsizetype before = m_f->server.book<standin::BomBook>().boms(kTenant).size();
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    // Only this word is looked for, because the start of the message depends on the fault of the
    // row.
    QTRY_VERIFY(shownSnackbar(&m_window->navigator).contains(QStringLiteral("réessayez")));
    QTRY_VERIFY(editor->totalsBar()->saveButton()->isEnabled());
    editor->headerCard()->versionField()->setText(QStringLiteral("V9"));
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(answered);
    const QList<standin::StandinBom> boms = m_f->server.book<standin::BomBook>().boms(kTenant);
    // Exactly one bill more, and by the two counts below it holds the retyped version and no
    // longer the first.
    QCOMPARE(boms.size(), before + 1);
    const auto versionOfMine = [&boms, productId](const char* version) {
        return std::count_if(boms.cbegin(), boms.cend(), [productId, version](const standin::StandinBom& b) {
            return b.productId == productId && b.version == QLatin1StringView(version);
        });
    };
    QCOMPARE(versionOfMine("V8"), 0);
    QCOMPARE(versionOfMine("V9"), 1);
    QList<standin::HttpRequest> created;
    QList<standin::HttpRequest> updated;
    for (const standin::HttpRequest& r : writes()) {
        if (r.method == "POST" && r.path == kBoms)
            created.append(r);
        else if (r.method == "PUT")
            updated.append(r);
    }
    QCOMPARE(created.size(), 2);
    QCOMPARE(created.last().header("Idempotency-Key"), created.first().header("Idempotency-Key"));
    // The second creation repeats the first body, "V8", and not what the form shows by then: under
    // one key the request has to stay the same.
    QCOMPARE(created.last().jsonObject().value("version").toString(), QStringLiteral("V8"));
    // Not an exact number, because in the last row the answer to the update is lost too. The first
    // update must have a key of its own.
    QVERIFY(!updated.isEmpty());
    QVERIFY(updated.first().header("Idempotency-Key") != created.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestProductBomPages::aLostActivationIsReadBack_data()
{
    QTest::addColumn<QString>("fault"); // on "Activer" of the second bill
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("active"); // the server's, and the row's
    // Here the server did activate the bill before the answer was cut, so reading it again is
    // enough to report a success.
    QTest::newRow("reset, read back active") << "reset" << QStringLiteral("Nomenclature activée.") << true;
    QTest::newRow("a 503 before the activation")
        << "status=503"
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << false;
}

// An activation whose answer is lost: the bill read again says whether it is active, and the list
// shows what the server holds instead of "réessayez" over a done activation.
void TestProductBomPages::aLostActivationIsReadBack()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, active);
    ProductBomPage* page = openList();
    ListProbe probe { *page->list() };
    QTRY_COMPARE(probe.rowCount(), 6);
    // Finds the entry anew at each call, as the list may have been read again in between.
    const auto action = [&](int row) {
        auto* menu = probe.row(row)->findChild<QMenu*>("bomRowMenuEntries");
        return menu->findChild<QAction*>(QStringLiteral("bomMenu_activate"));
    };
    const qint64 id = m_bills.at(1).id;
    const QString path = QStringLiteral("%1/%2/activate").arg(kBoms).arg(id);
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1 %2").arg(path, fault)));
    m_f->server.clearLog();
    action(1)->trigger();
    QTRY_COMPARE(shownSnackbar(page), message);
    // The state held by the server, compared with what the message has just told the user.
    QCOMPARE(m_f->server.book<standin::BomBook>().bom(kTenant, id)->active, active);
    // The lost answer is settled by reading, not by quietly sending the activation a second time.
    QCOMPARE(m_f->server.requestsTo(path, "PUT").size(), 1);
    // Repeated as a whole until the list has settled: six rows, and the entry enabled exactly when
    // the bill is not active.
    QTRY_VERIFY(probe.rowCount() == 6 && action(1) && action(1)->isEnabled() == !active);
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// The same faults as for a creation, on the save of a stored bill. A retry of the same body keeps
// the key, while a retyped version or a refusal starts a new one.
void TestProductBomPages::aLostBillSaveIsSavedOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // "%1" is the bill's path
    QTest::addColumn<QString>("firstMessage"); // none: the first press saves
    QTest::addColumn<bool>("sameKey");
    QTest::addColumn<QString>("retyped"); // the version typed before the retry; none: V9 still

    const QString unconfirmed
        = QStringLiteral(". La nomenclature n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed;
    QTest::newRow("reset, read back saved")
        << QStringList { "PUT %1 reset" } << QString() << true << QString();
    QTest::newRow("reset and unread, then the retry")
        << QStringList { "PUT %1 reset", "GET %1 status=502" } << cut << true << QString();
    // The bill's save is its whole state: another body is another save, which the bill holds.
    QTest::newRow("reset and unread, then another version: another save")
        << QStringList { "PUT %1 reset", "GET %1 status=502" } << cut << false << QStringLiteral("V10");
    QTest::newRow("a 503 before the save, then the retry")
        << QStringList { "PUT %1 status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration") + unconfirmed << true
        << QString();
    QTest::newRow("refused, then saved")
        << QStringList { "PUT %1 status=422" }
        << QStringLiteral("Erreur 422 simulée par le serveur de démonstration.") << false << QString();
}

// One press of "Enregistrer" on a bill saves it once, and a lost answer read back saved closes the
// editor instead of offering "réessayez".
void TestProductBomPages::aLostBillSaveIsSavedOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, sameKey);
    QFETCH(QString, retyped);
    bool answered = false;
    const qint64 id = m_bills.at(0).id;
    const QString path = QStringLiteral("%1/%2").arg(kBoms).arg(id);
    ProductBomDetailPage* editor = openEditor(id, [&answered](bool saved) { answered = saved; });
    editor->headerCard()->versionField()->setText(QStringLiteral("V9"));
    // Each fault names the bill by "%1", filled in here. They are set after the editor has loaded,
    // or the failing GET would hit the opening.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(path)));
    // Leaves in the log just what the presses of the save button send.
    m_f->server.clearLog();
    QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(&m_window->navigator), firstMessage);
        QTRY_VERIFY(editor->totalsBar()->saveButton()->isEnabled());
        QVERIFY(!answered);
        // Changes the body between the two presses, which makes the second one a different save.
        if (!retyped.isEmpty())
            editor->headerCard()->versionField()->setText(retyped);
        QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(answered);
    // The bill must hold what was last typed: "V10" in the row that retypes it and "V9" in the
    // others.
    QCOMPARE(m_f->server.book<standin::BomBook>().bom(kTenant, id)->version,
        retyped.isEmpty() ? QStringLiteral("V9") : retyped);
    const QList<standin::HttpRequest> saves = m_f->server.requestsTo(path, "PUT");
    QCOMPARE(saves.size(), firstMessage.isEmpty() ? 1 : 2);
    QVERIFY(!saves.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(saves.last().header("Idempotency-Key") == saves.first().header("Idempotency-Key"), sameKey);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestProductBomPages::aLostDeleteEndsOnTheBillGone_data()
{
    QTest::addColumn<QStringList>("faults"); // "%1": the bill's id
    QTest::addColumn<bool>("goneMeanwhile"); // someone deleted it after the list was read
    QTest::addColumn<QString>("firstMessage");
    QTest::addColumn<bool>("retry");

    const QString unconfirmed
        = QStringLiteral("La suppression n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    QTest::newRow("reset, read back gone") << QStringList { "DELETE /api/manufacturing/boms/%1 reset" }
                                           << false << QStringLiteral("Nomenclature supprimée.") << false;
    // The first delete went through but could not be confirmed. The retry meets a bill already
    // gone and must report that as deleted, not as an error.
    QTest::newRow("reset and unread, the retry finds it gone")
        << QStringList { "DELETE /api/manufacturing/boms/%1 reset",
               "GET /api/manufacturing/boms/%1 status=502" }
        << false << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed
        << true;
    QTest::newRow("a 503 before the delete, then the retry")
        << QStringList { "DELETE /api/manufacturing/boms/%1 status=503" } << false
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed << true;
    // No fault here: the bill disappears between the reading of the list and the delete. That
    // answer is final, and the row has to go from the list all the same.
    QTest::newRow("deleted meanwhile, refused and the list read again")
        << QStringList {} << true << QStringLiteral("Nomenclature introuvable.") << false;
}

// A delete whose answer is lost never ends on an error while the bill is gone.
void TestProductBomPages::aLostDeleteEndsOnTheBillGone()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, goneMeanwhile);
    QFETCH(QString, firstMessage);
    QFETCH(bool, retry);
    ProductBomPage* page = openList();
    ListProbe probe { *page->list() };
    QTRY_COMPARE(probe.rowCount(), 6);
    // A copy, since the list may have dropped the bill by the time the retry needs it.
    const ProductBom bill = page->list()->items().at(3);
    const qint64 id = bill.id.value_or(0);
    QVERIFY(id > 0);
    const auto held = [this, id] { return m_f->server.book<standin::BomBook>().bom(kTenant, id) != nullptr; };
    if (goneMeanwhile)
        m_f->server.book<standin::BomBook>().boms(kTenant).removeIf(
            [id](const standin::StandinBom& b) { return b.id == id; });
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(id)));
    // The row's own menu first; the retry as the user's second press, on the bill shown then.
    const auto confirm = [] {
        QTRY_VERIFY(dialogNamed("bomDeleteDialog"));
        dialogNamed("bomDeleteDialog")->findChild<QPushButton*>("bomDeleteDialog_confirm")->click();
    };
    probe.row(3)->findChild<QMenu*>("bomRowMenuEntries")->findChild<QAction*>("bomMenu_delete")->trigger();
    confirm();
    QTRY_COMPARE(shownSnackbar(page), firstMessage);
    if (retry) {
        // The first dialog must be gone before the second press, otherwise confirm() could find
        // and click the old one.
        QTRY_VERIFY(!page->list()->isLoading());
        QTRY_VERIFY(!dialogNamed("bomDeleteDialog"));
        // Asks the page directly, not through the row's menu: after the first delete the row may
        // no longer be there.
        page->deleteBom(bill);
        confirm();
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Nomenclature supprimée."));
    }
    QVERIFY(!held());
    QTRY_COMPARE(probe.rowCount(), 5);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("%1/%2").arg(kBoms).arg(id), "DELETE");
    QCOMPARE(sent.size(), retry ? 2 : 1);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // The retry of a delete repeats its key. In the rows without a retry the request is compared
    // with itself.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestProductBomPages::aBillWriteOutlivesItsPage_data()
{
    QTest::addColumn<QString>("write"); // "creation", "save", "delete"
    QTest::newRow("creation") << "creation";
    QTest::newRow("save") << "save";
    QTest::newRow("delete") << "delete";
}

// A creation, a save or a delete whose answer is lost (the read-back failing, or the server still
// at work), the page left and opened again: the editor shows the bill as it went, and the press
// again goes under the first key; the server holds one bill, the version sent, the bill gone.
void TestProductBomPages::aBillWriteOutlivesItsPage()
{
    QFETCH(QString, write);
    const qint64 id = m_bills.at(0).id;
    // The creation is sent to the list's path, and reading it back uses that path too; a save or a
    // delete goes to the bill's own. One path therefore serves both faults below and the final
    // count.
    const QString path = write == u"creation" ? kBoms : QStringLiteral("%1/%2").arg(kBoms).arg(id);
    const QByteArray method = write == u"creation" ? "POST" : write == u"save" ? "PUT" : "DELETE";
    qint64 productId = 0;
    // Takes productId by reference, because the product is chosen later; until then it is 0.
    const auto madeV9 = [this, &productId] {
        const QList<standin::StandinBom> boms = m_f->server.book<standin::BomBook>().boms(kTenant);
        return std::count_if(boms.cbegin(), boms.cend(), [productId](const standin::StandinBom& b) {
            return b.productId == productId && b.version == QLatin1StringView("V9");
        });
    };
    // The id and the version are all that is filled in here for the calls to deleteBom().
    ProductBom bill;
    bill.id = id;
    bill.version = m_bills.at(0).version;
    if (write == u"delete") {
        // Still at work on it once the list is open again, so that the list still shows the bill.
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("DELETE %1 wait=3600").arg(path)));
        ProductBomPage* page = openList();
        ListProbe probe { *page->list() };
        QTRY_VERIFY(probe.rowCount() > 0);
        page->deleteBom(bill);
        QTRY_VERIFY(dialogNamed("bomDeleteDialog"));
        dialogNamed("bomDeleteDialog")->findChild<QPushButton*>("bomDeleteDialog_confirm")->click();
        // The answer is still being held back, so the page reports the delete as unconfirmed.
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmée")));
        QTRY_VERIFY(!page->list()->isLoading());
        // Leaves the page with the delete undecided. What is needed to repeat it under the same
        // key has to be kept somewhere other than in this page.
        m_window->navigator.pop();
        page = openList();
        ListProbe again { *page->list() };
        QTRY_VERIFY(again.rowCount() > 0 && !page->list()->isLoading());
        // Lets the held delete go on, and makes sure that it was the one request waiting.
        QCOMPARE(m_f->server.releaseWaits(), 1);
        page->deleteBom(bill);
        QTRY_VERIFY(dialogNamed("bomDeleteDialog"));
        dialogNamed("bomDeleteDialog")->findChild<QPushButton*>("bomDeleteDialog_confirm")->click();
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Nomenclature supprimée."));
        QVERIFY(!m_f->server.book<standin::BomBook>().bom(kTenant, id));
    } else {
        ProductBomDetailPage* editor = openEditor(write == u"creation" ? std::nullopt : std::optional(id));
        if (write == u"creation") {
            pickProduct(editor);
            QVERIFY(editor->selectedProduct());
            productId = editor->selectedProduct()->id;
            addComponent(editor, "MP-FAR", "1");
            QTRY_COMPARE(editor->rows().size(), 1);
        }
        editor->headerCard()->versionField()->setText(QStringLiteral("V9"));
        // The write's answer is cut and the GET that would settle it fails, so the editor is left
        // not knowing. Both are set after the form is ready.
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("%1 %2 reset").arg(method, path)));
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1 status=502").arg(path)));
        QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(shownSnackbar(&m_window->navigator).contains(QStringLiteral("n'est pas confirmé")));
        QTRY_VERIFY(editor->totalsBar()->saveButton()->isEnabled());
        editor->cancel();
        // Back to the empty page at the bottom: the editor is off the stack, and the next one
        // cannot get its values from it.
        QTRY_COMPARE(m_window->navigator.count(), 1);
        bool answered = false;
        editor = openEditor(write == u"creation" ? std::nullopt : std::optional(id),
            [&answered](bool saved) { answered = saved; });
        // The new editor shows the version typed in the one that was closed; for a creation the
        // product and the line come back as well.
        QCOMPARE(editor->headerCard()->versionField()->text(), QStringLiteral("V9"));
        if (write == u"creation") {
            QCOMPARE(editor->selectedProduct()->id, productId);
            QCOMPARE(editor->lineForms().size(), 1);
        }
        QTest::mouseClick(editor->totalsBar()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(answered);
        if (write == u"creation")
            QCOMPARE(madeV9(), 1);
        else
            QCOMPARE(m_f->server.book<standin::BomBook>().bom(kTenant, id)->version, QStringLiteral("V9"));
    }
    // Two requests in all, one from each page, under one key: closing the page must not start a
    // new request.
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(path, method);
    QCOMPARE(sent.size(), 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // Reads still under way must end before the log is cleared. The writes are exempt, because the
    // one that was cut keeps its status of 0.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// Nothing is compared with earlier pictures: the test passes when the pages open and the files are
// written. Two languages, two widths and two pages make eight images.
void TestProductBomPages::savesScreenshots()
{
    const auto shoot = [this](const char* name) {
        // Handling one layout request can post another, so a few rounds are run before the picture
        // is taken.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QVERIFY(m_window->navigator.grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name))));
    };
    for (const bool arabic : { false, true }) {
        applyUiLocale(
            arabic ? QLocale(QLocale::Arabic, QLocale::Tunisia) : QLocale(QLocale::French, QLocale::France));
        for (const int width : { 1366, 600 }) {
            m_window->navigator.resize(width, 768);
            ProductBomPage* page = openList();
            ListProbe probe { *page->list() };
            QTRY_COMPARE(probe.rowCount(), 6);
            // For example "fr_1366.png", which gives "bom_list_fr_1366.png" and
            // "bom_editor_fr_1366.png".
            const QByteArray suffix
                = QByteArray(arabic ? "ar_" : "fr_") + QByteArray::number(width) + QByteArray(".png");
            shoot(QByteArray("bom_list_" + suffix).constData());
            ProductBomDetailPage* editor = openEditor(m_bills.at(4).id);
            shoot(QByteArray("bom_editor_" + suffix).constData());
            // Closes the editor, then the list under it, so the next round starts from the empty
            // page in its own language and width.
            editor->cancel();
            m_window->navigator.pop();
        }
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// These tests need a QApplication, since they show real widgets.
QTEST_MAIN(TestProductBomPages)
#include "test_product_bom_pages.moc"
