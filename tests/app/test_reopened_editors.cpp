// Every editor of a new document, its creation's answer lost and its reading failing, then the
// page left and opened again for the same document and saved: the creation went under one key,
// the server holds one document, and no key went with another request. Likewise a step of a
// stored document (a validation, an invoice, a cancellation, a draft's save) left unknown: the
// page opened again sends it under the first key.
#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/generic_edit/generic_edit_page.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/articles/presentation/detail_article_page.h"
#include "features/articles/presentation/detail_famille_page.h"
#include "features/articles/public/providers.h"
#include "features/clients/presentation/detail_client_page.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/presentation/inventory_list_page.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"
#include "features/payroll/presentation/pages/employee_form_page.h"
#include "features/purchase/presentation/pages/fournisseur/detail_supplier_page.h"
#include "features/purchase/presentation/pages/order/order_detail_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_totals_bar.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/article_completion_field.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_header_card.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_line_tile.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_totals_bar.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/editor/presentation/quotation_header_card.h"
#include "features/quotation/editor/presentation/quotation_quick_add_panel.h"
#include "features/real_estate/presentation/units/real_estate_unit_form_page.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_header_card.h"
#include "features/selling/editor/presentation/selling_quick_add_panel.h"
#include "features/stock/stock_exit/presentation/quick_add_exit_panel.h"
#include "features/stock/stock_exit/presentation/stock_exit_detail_page.h"
#include "features/stock/stock_exit/presentation/stock_exit_header_card.h"
#include "features/stock/stock_exit/presentation/stock_exit_page.h"
#include "standin/books/article_book.h"
#include "standin/books/bom_book.h"
#include "standin/books/client_book.h"
#include "standin/books/inventory_book.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/books/payroll_book.h"
#include "standin/books/purchase_order_book.h"
#include "standin/books/quotation_book.h"
#include "standin/books/real_estate_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/return_order_book.h"
#include "standin/books/sales_book.h"
#include "standin/books/stock_exit_book.h"
#include "standin/books/supplier_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
// A warehouse without a count in progress.
constexpr qint64 kCountWarehouse = 28;

// One editor of a new document as the user fills it, and the documents the server holds.
struct Creation {
    std::function<QWidget*()> open; // the editor pushed and filled, the same way each time
    // Tells whether the save could be asked for, not whether it succeeded; the outcome is read
    // afterwards from the snackbar, the server's documents and the request log.
    std::function<bool(QWidget*)> save;
    std::function<bool(QWidget*)> saved {}; // none: the editor gives way once saved
    QStringList faults; // the creation's answer lost, and its reading failing
    QString path; // the creation's request
    // Counted before and after, since the server may already hold demo documents: the test
    // compares with the first count plus one, not with a fixed number.
    std::function<qsizetype()> stored;
    // A change typed on the editor opened again, before its save.
    std::function<bool(QWidget*)> change = {};
};

// A step of a stored document (a validation) as the user presses it, on the editor opened for it.
struct Step {
    // Returns 0 when the document could not be stored; the test stops there rather than open an
    // editor for no document.
    std::function<qint64()> store; // the document stored, as its editor leaves it; its id
    std::function<QWidget*(qint64 id)> open; // its editor pushed and shown
    // True once the step has been asked for. It does not wait for the server, so the caller has to
    // poll for the message or for `done`.
    std::function<bool(QWidget*)> step;
    QStringList faults; // the step's outcome unknown, and its reading failing
    // Compared with the end of each request's path once the id is filled in. With id 12,
    // "/api/sales/%1" takes "/api/sales/12" but not "/api/sales/12/validate", so a save and a
    // validation of one document are counted apart.
    QString path; // the step's request, ending so ("%1": the document's id)
    // Read twice: it must be false after the failed attempt and become true after the second, so
    // it has to look at something that the step itself changes.
    std::function<bool(qint64 id)> done; // the server holds the document as the step leaves it
    std::function<bool(qint64 id)> meanwhile = {}; // what the user opens between leaving and coming back
};

// Waits until the button can really be pressed, as a click on a disabled button does nothing and
// would only show later as a timeout. A null button gives false, so a lookup's result can be
// passed as it is. What the click starts may still be running on return.
bool click(QPushButton* button)
{
    if (!button || !QTest::qWaitFor([button] { return button->isEnabled() && button->isVisible(); }))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Picks the first row whose label contains the text and returns false if none shows up in time. An
// empty text is contained in any label, so choose(picker, QString()) takes row 0 of whatever list
// arrives.
template <class T> bool choose(SearchablePicker<T>* picker, const QString& containing)
{
    if (!picker->isPopupOpen())
        picker->openPopup();
    // The rows may arrive after the popup opens, and a first list may lack the wanted row. Waiting
    // for the text itself, and not just for some rows, covers both.
    if (!QTest::qWaitFor([&] {
            const QStringList labels = picker->rowLabels();
            return !labels.isEmpty() && labels.join(u'\n').contains(containing);
        }))
        return false;
    const QStringList labels = picker->rowLabels();
    for (int i = 0; i < labels.size(); ++i)
        if (labels.at(i).contains(containing)) {
            picker->chooseRow(i);
            return true;
        }
    return false;
}

// Replaces the field's text. A null field gives false instead of a crash, so callers can chain
// field lookups by name and stop at the first one that fails.
bool typeInto(CustomFormTextFieldForm* field, const QString& text)
{
    if (!field)
        return false;
    field->lineEdit()->clear();
    field->lineEdit()->insert(text);
    return true;
}

// The records of a list whose member `key` is `value`.
qsizetype countWith(const QList<QJsonObject>& records, const char* key, const QString& value)
{
    // A record without the member reads as an empty string, so it is not counted when a non-empty
    // value is looked for.
    return std::count_if(records.cbegin(), records.cend(),
        [key, &value](const QJsonObject& r) { return r.value(QLatin1String(key)).toString() == value; });
}

// Returns null when no button has this text, which click() turns into a failed step.
QPushButton* withText(const QList<QPushButton*>& buttons, const QString& text)
{
    for (QPushButton* b : buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

// Each data row names a member function that builds a Creation or a Step, and one of the two test
// functions plays it. The row holds the function and not the built object, because the lambdas
// capture books of the server that init() makes anew for the row. A new editor is added as one
// such function plus a line in the matching _data().
class TestReopenedEditors : public QObject {
    Q_OBJECT

public:
    using Opening = Creation (TestReopenedEditors::*)();
    using StepOpening = Step (TestReopenedEditors::*)();

private slots:
    // Runs once, before any fixture. The time zone is fixed so that dates do not depend on the
    // machine, and the French locale comes with the French messages and button texts that the
    // tests look for.
    void initTestCase()
    {
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Runs before each data row, so documents, faults, the request log and the clock start afresh.
    // The exact counts of requests and keys at the end of the tests depend on that.
    void init()
    {
        // With the manual clock, scheduled work such as an autosave waits for an explicit
        // advance(). The tests decide whether a draft is stored, and when.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        provideCountableProductSearch(*m_f->container); // as the product feature does in the app
        // The list's "Nouveau" takes no warehouse from the test; stockCount() then counts the
        // records of this one.
        m_f->preferences.setInt(QStringLiteral("currentWarehouseId"), kCountWarehouse);
        m_navigator = std::make_unique<Navigator>();
        m_f->navigation.setNavigator(m_navigator.get());
        // An empty page at the bottom, so that an editor has something to give way to. A depth of
        // 1 therefore means that the editor is gone.
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1366, 768);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    // Takes the row apart from the outside in: open dialogs, then the pages, then the fixture
    // whose container the pages were built on. It also runs after a failed check, when a dialog
    // may still be open.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // Detached first, so the fixture does not keep a pointer to a navigator that the next line
        // destroys.
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_f.reset();
    }

    void aCreationLeftUnknownIsMadeOnceWhenOpenedAgain_data();
    void aCreationLeftUnknownIsMadeOnceWhenOpenedAgain();
    void aStepLeftUnknownGoesUnderItsKeyWhenOpenedAgain_data();
    void aStepLeftUnknownGoesUnderItsKeyWhenOpenedAgain();

private:
    // The navigator takes ownership; the raw pointer returned is for driving the page and must not
    // be used once the page has been popped.
    template <class Page> Page* push(std::unique_ptr<Page> page)
    {
        Page* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }

    // The product must be in the demo catalogue, as the lookup's result is used without a check.
    QString reference(qint64 productId)
    {
        return m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(productId)->reference;
    }
    SellingDetailPage* newSale();
    ReceiptOrderDetailPage* newReceiptOrder();
    StockExitDetailPage* newStockExit();
    bool scan(StockExitDetailPage* page, qint64 productId);
    bool addSaleLine(SellingDetailPage* page, qint64 productId);

    Creation sale();
    Creation receiptOrder();
    Creation stockExit();
    Creation purchaseOrder();
    Creation supplierReturn();
    Creation quotation();
    Creation manufacturingOrder();
    Creation stockCount();
    Creation client();
    Creation article();
    Creation supplier();
    Creation employee();
    Creation family();
    Creation unit();
    Step saleValidation();
    Step receiptValidation();
    Step stockExitValidation();
    Step countValidation();
    Step saleInvoice();
    Step stockExitCancel();
    Step saleUpdate();
    Step receiptUpdate();
    Step stockExitUpdate();
    Step quotationUpdate();
    Step saleCorrection();
    Step receiptCorrection();

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
    // Set by the step's `store` and read by its `step`, which receives only the page: the list
    // page does not carry the id as an editor does.
    qint64 m_cancelled = 0; // the exit the list cancels
};

// Lets a pointer to member function travel in a QTest data column. It has to stand outside the
// class and before the first addColumn<Opening>().
Q_DECLARE_METATYPE(TestReopenedEditors::Opening)
Q_DECLARE_METATYPE(TestReopenedEditors::StepOpening)

// A new delivery note of one line.
SellingDetailPage* TestReopenedEditors::newSale()
{
    // Filled through the page's parts rather than by typing. The same client, depot, type and line
    // go in each time, so that the second opening describes the same document as the first. Null
    // is returned when the line does not arrive.
    auto* page = push(std::make_unique<SellingDetailPage>(*m_f->container, SellingDetailPageParams {}));
    Client client;
    client.id = 3;
    client.firstName = QStringLiteral("Sami");
    Depot depot;
    depot.id = 1;
    depot.name = QStringLiteral("Dépôt central Tunis");
    page->headerCard()->setClient(client);
    page->headerCard()->setDepot(depot);
    page->headerCard()->setDocType(DocType::deliveryNote);
    // Emitted after the setter so that the page hears of the type as it would from a user's
    // choice.
    emit page->headerCard()->docTypeChanged(DocType::deliveryNote);
    return addSaleLine(page, 7) ? page : nullptr;
}

// One line of the product, one at 10 HT.
bool TestReopenedEditors::addSaleLine(SellingDetailPage* page, qint64 productId)
{
    // Taken before anything is proposed, so the wait works for a first line (0 to 1) as well as
    // for one added to a stored note (1 to 2).
    const qsizetype before = page->lines().size();
    Saleligne line;
    line.productId = productId;
    line.productName = QStringLiteral("Produit %1").arg(productId);
    line.quantity = 1;
    line.unitPriceHt = 10;
    line.tvaRate = 19;
    page->quickAddPanel()->prefillFromLine(line);
    page->quickAddPanel()->propose();
    // The clock is manual: without this advance the proposed line would not come and the wait
    // below would run out.
    m_f->scheduler.advance(SellingQuickAddPanel::kProposalGap);
    return QTest::qWaitFor([page, before] { return page->lines().size() == before + 1; });
}

// A new receipt order of supplier 1, the central warehouse and one line.
ReceiptOrderDetailPage* TestReopenedEditors::newReceiptOrder()
{
    auto* page
        = push(std::make_unique<ReceiptOrderDetailPage>(*m_f->container, ReceiptOrderDetailPageParams {}));
    Fournisseur supplier;
    supplier.id = 1;
    supplier.raisonSociale = QStringLiteral("Fournisseur 1");
    Depot depot;
    depot.id = 1;
    depot.name = QStringLiteral("Dépôt central");
    page->values()->fournisseur = supplier;
    page->values()->depot = depot;
    page->header()->refresh();
    // The condition does the work here: applyStamp() is called again at each poll until it reports
    // success. Only then is the line added.
    if (!QTest::qWaitFor([page] { return page->applyStamp(); }))
        return nullptr;
    // Two pieces at 5 before tax, with 19 % VAT. The article is described by hand, with no search
    // on the server.
    QuickAddRequest line;
    line.article.id = 20;
    line.article.reference = QStringLiteral("REF20");
    line.article.name = QStringLiteral("Article 20");
    line.quantity = 2;
    line.unitPriceHt = 5;
    line.tvaPercent = 19;
    page->addOrReplaceLine(line);
    return page;
}

// A new stock exit of the central warehouse, one article scanned.
StockExitDetailPage* TestReopenedEditors::newStockExit()
{
    auto* page = push(std::make_unique<StockExitDetailPage>(*m_f->container, StockExitDetailPageParams {}));
    // Waited for before the depot is set and the article scanned, so that the page's own first
    // focus does not come later and take the keys away.
    if (!QTest::qWaitFor([page] { return page->body()->hasFocus(); }))
        return nullptr;
    Depot depot;
    depot.id = 1;
    depot.name = QStringLiteral("Dépôt central Tunis");
    page->headerCard()->setDepot(depot);
    // The card is set directly, so the picker's signal is emitted by hand for whoever listens to a
    // choice.
    emit page->headerCard()->depotPicker()->picked();
    return scan(page, 5) ? page : nullptr;
}

// One article scanned into the exit, one piece.
bool TestReopenedEditors::scan(StockExitDetailPage* page, qint64 productId)
{
    // Works as a scanner and a cashier would: the reference typed on the page's body, Return, then
    // the quantity in the field that has taken the focus, and Return again. The focus is claimed
    // first because on a second scan it may be elsewhere.
    page->body()->setFocus();
    if (!QTest::qWaitFor([&] { return page->body()->hasFocus(); }))
        return false;
    QTest::keyClicks(page->body(), reference(productId));
    QTest::keyClick(page->body(), Qt::Key_Return);
    QLineEdit* qty = page->quickAdd()->quantityField();
    // Both are needed: the focus alone would let the quantity be typed before the article has been
    // found.
    if (!QTest::qWaitFor([&] { return qty->hasFocus() && page->quickAdd()->articlePicker()->selected(); }))
        return false;
    const qsizetype before = page->lines().size();
    QTest::keyClicks(qty, QStringLiteral("1"));
    QTest::keyClick(qty, Qt::Key_Return);
    // A new number of lines shows that the scan was taken, and the panel must also be idle, so
    // that a following scan or save does not meet one in progress.
    return QTest::qWaitFor([&] { return page->lines().size() != before && !page->quickAdd()->isBusy(); });
}

Creation TestReopenedEditors::sale()
{
    // The book belongs to the fixture's server and is captured by reference, so the Creation must
    // not be used after cleanup(). The same holds for the other functions that build a Creation or
    // a Step.
    auto& book = m_f->server.book<standin::SalesBook>();
    // The reset comes after the server has stored the sale, and the failing search keeps the page
    // from finding that out. The change is a second line, of product 8 where newSale() has product
    // 7.
    return { .open = [this]() -> QWidget* { return newSale(); },
        .save = [](QWidget* page) { return click(static_cast<SellingDetailPage*>(page)->saveButton()); },
        .faults = { "POST /api/sales reset", "POST /api/sales/search status=502 0" },
        .path = QStringLiteral("/api/sales"),
        .stored = [&book] { return book.documents(kTenant).size(); },
        .change = [this](QWidget* page) { return addSaleLine(static_cast<SellingDetailPage*>(page), 8); } };
}

Creation TestReopenedEditors::receiptOrder()
{
    auto& book = m_f->server.book<standin::ReceiptOrderBook>();
    // Same loss as for a sale: the creation's answer is cut and the search that could find the
    // document fails.
    return { .open = [this]() -> QWidget* { return newReceiptOrder(); },
        .save =
            [](QWidget* page) {
                return click(
                    static_cast<ReceiptOrderDetailPage*>(page)->scaffold()->totalsBar()->saveButton());
            },
        .faults = { "POST /api/receipt-orders reset", "POST /api/receipt-orders/search status=503 0" },
        .path = QStringLiteral("/api/receipt-orders"),
        .stored = [&book] { return book.search(kTenant, {}).size(); },
        .change =
            [](QWidget* page) {
                // Another article than the 20 of newReceiptOrder(), so that it makes a second line
                // instead of replacing the first.
                QuickAddRequest line;
                line.article.id = 21;
                line.article.reference = QStringLiteral("REF21");
                line.article.name = QStringLiteral("Article 21");
                line.quantity = 1;
                line.unitPriceHt = 5;
                line.tvaPercent = 19;
                static_cast<ReceiptOrderDetailPage*>(page)->addOrReplaceLine(line);
                return true;
            } };
}

Creation TestReopenedEditors::stockExit()
{
    auto& book = m_f->server.book<standin::StockExitBook>();
    // No `change` is given, so the data table must keep this editor at false: a "changed" row
    // would fail on the empty function.
    return { .open = [this]() -> QWidget* { return newStockExit(); },
        .save = [](QWidget* page) { return click(static_cast<StockExitDetailPage*>(page)->saveButton()); },
        .faults = { "POST /api/stock-exit-orders reset", "POST /api/stock-exit-orders/search status=502 0" },
        .path = QStringLiteral("/api/stock-exit-orders"),
        .stored = [&book] { return book.exits(kTenant).size(); } };
}

// A delivery note saved by "Valider" before its validation.
Step TestReopenedEditors::saleValidation()
{
    auto& book = m_f->server.book<standin::SalesBook>();
    // The first attempt happens inside `store`, because "Valider" both saves and validates.
    // `faults` is left empty to tell the test so, and the test then skips its own first press.
    // Steps built on this one that give faults must also replace `store`.
    return {
        .store = [this]() -> qint64 {
            SellingDetailPage* page = newSale();
            if (!page)
                return 0;
            // "Valider" saves first: the validation alone fails.
            m_f->server.faults().add(
                *standin::Fault::parse(QStringLiteral("POST /api/sales/*/validate status=503")));
            // Added before the click, since the save and the validation follow each other without
            // a stop. The creation itself matches neither pattern and goes through; the validation
            // is refused, and reading the sale, which would settle its state, fails too.
            m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET /api/sales/* status=500 0")));
            // The text is cut before the participle's ending, so that it matches "confirmé" and
            // "confirmée" alike.
            if (!click(page->validateButton())
                || !QTest::qWaitFor([page] { return shownSnackbar(page).contains(u"n'est pas confirm"); }))
                return 0;
            // The save before the validation gave the page its id. Without one, 0 tells the test
            // that nothing was stored.
            return page->currentSaleId().value_or(0);
        },
        .open = [this](qint64 id) -> QWidget* {
            // Opened by id, so its content comes from the server. The one line of newSale() must
            // be there before the button is pressed.
            auto* page = push(std::make_unique<SellingDetailPage>(
                *m_f->container, SellingDetailPageParams { .saleId = id }));
            return QTest::qWaitFor([page] { return page->lines().size() == 1; }) ? page : nullptr;
        },
        .step = [](QWidget* page) { return click(static_cast<SellingDetailPage*>(page)->validateButton()); },
        .faults = {},
        .path = QStringLiteral("/validate"),
        .done
        = [&book](qint64 id) { return book.find(kTenant, id)->value("docStatus").toString() == u"VALIDATED"; }
    };
}

// A receipt order's draft stored by its save.
Step TestReopenedEditors::receiptValidation()
{
    auto& book = m_f->server.book<standin::ReceiptOrderBook>();
    // The draft is stored by an autosave on the manual clock, with no fault in place. The failing
    // first step is then played by the test on an editor opened for that draft.
    return { .store = [this]() -> qint64 {
                ReceiptOrderDetailPage* page = newReceiptOrder();
                if (!page)
                    return 0;
                // Asked for explicitly, then the clock is moved on for the autosave to run.
                page->scheduleAutosave();
                m_f->scheduler.advance(1500ms);
                // The save must also be over, as the test leaves the page right after this.
                if (!QTest::qWaitFor([page] { return page->currentId() && !page->isSaving(); }))
                    return 0;
                return *page->currentId();
            },
        .open = [this](qint64 id) -> QWidget* {
            auto* page = push(std::make_unique<ReceiptOrderDetailPage>(
                *m_f->container, ReceiptOrderDetailPageParams { .id = id }));
            // One line, as stored by newReceiptOrder(). Pressing before the load is over would act
            // on an empty document.
            return QTest::qWaitFor([page] { return !page->isLoading() && page->lines().size() == 1; })
                ? page
                : nullptr;
        },
        .step =
            [](QWidget* page) {
                return click(
                    static_cast<ReceiptOrderDetailPage*>(page)->scaffold()->totalsBar()->validateButton());
            },
        .faults = { "POST /api/receipt-orders/*/post status=503", "GET /api/receipt-orders/* status=503 0" },
        .path = QStringLiteral("/post"),
        .done
        = [&book](qint64 id) { return book.find(kTenant, id)->value("status").toString() == u"VALIDATED"; } };
}

// A stock exit's draft stored by its autosave.
Step TestReopenedEditors::stockExitValidation()
{
    auto& book = m_f->server.book<standin::StockExitBook>();
    // As for the receipt order, but no autosave is asked for: scanning the article was enough to
    // have one scheduled, and the clock only has to move on.
    return { .store = [this]() -> qint64 {
                StockExitDetailPage* page = newStockExit();
                if (!page)
                    return 0;
                m_f->scheduler.advance(1500ms);
                if (!QTest::qWaitFor([page] { return page->currentId().has_value(); }))
                    return 0;
                return *page->currentId();
            },
        .open = [this](qint64 id) -> QWidget* {
            auto* page = push(std::make_unique<StockExitDetailPage>(
                *m_f->container, StockExitDetailPageParams { .id = id }));
            return QTest::qWaitFor([page] { return !page->isLoading() && page->lines().size() == 1; })
                ? page
                : nullptr;
        },
        .step =
            [](QWidget* page) {
                // The validation goes by Ctrl+Enter on the body, where the other editors have a
                // button clicked. Nothing here tells whether the key was taken, so true is
                // returned and the checks on the message and on `done` decide.
                auto* exit = static_cast<StockExitDetailPage*>(page);
                exit->body()->setFocus();
                QTest::keyClick(exit->body(), Qt::Key_Return, Qt::ControlModifier);
                return true;
            },
        .faults
        = { "POST /api/stock-exit-orders/*/post status=503", "GET /api/stock-exit-orders/* status=502 0" },
        .path = QStringLiteral("/post"),
        .done
        = [&book](qint64 id) { return book.find(kTenant, id)->value("status").toString() == u"VALIDATED"; } };
}

// A new count of two articles, validated from its sheet.
Step TestReopenedEditors::countValidation()
{
    auto& book = m_f->server.book<standin::InventoryBook>();
    // The count is made by the use case itself, under a fresh key of its own. No editor takes
    // part, so that key belongs to another request than the validation's.
    return { .store
        =
            [this] {
                return awaitTask(m_f->container->read(createInventoryUC)
                                     ->call(kCountWarehouse, QList<qint64> { 1, 2 }, IdempotencyKey::fresh()))
                    .id;
            },
        .open = [this](qint64 id) -> QWidget* {
            auto* page = push(std::make_unique<InventoryDetailPage>(*m_f->container, id));
            // The sheet must show its content and at least one article before the validation is
            // asked for.
            return QTest::qWaitFor(
                       [page] { return page->content()->isVisible() && !page->tiles().isEmpty(); })
                ? page
                : nullptr;
        },
        .step =
            [](QWidget* page) {
                static_cast<InventoryDetailPage*>(page)->askValidate();
                QPushButton* yes = nullptr;
                // The confirmation may be a top-level window or a child of one, so both are
                // searched. Hidden dialogs are passed over, and the button is known by the end of
                // its object name, not by its text.
                const bool asked = QTest::qWaitFor([&] {
                    for (QWidget* top : QApplication::topLevelWidgets()) {
                        QList<QDialog*> dialogs = top->findChildren<QDialog*>();
                        if (auto* dialog = qobject_cast<QDialog*>(top))
                            dialogs << dialog;
                        for (QDialog* dialog : std::as_const(dialogs))
                            if (dialog->isVisible())
                                for (QPushButton* b : dialog->findChildren<QPushButton*>())
                                    if (b->objectName().endsWith(u"_confirm"))
                                        yes = b;
                    }
                    return yes != nullptr;
                });
                // Without an answer in time `yes` is still null and must not be clicked.
                if (asked)
                    QTest::mouseClick(yes, Qt::LeftButton);
                return asked;
            },
        .faults = { "POST /api/inventory/*/validate status=503", "GET /api/inventory/* status=500 0" },
        .path = QStringLiteral("/validate"),
        .done = [&book](qint64 id) { return book.inventory(kTenant, id)->status == u"VALIDATED"; },
        // Another count's sheet, whose steps are other intents.
        .meanwhile =
            [this, &book](qint64 id) {
                // The first count that is not the one under test. The demo data has to hold at
                // least one other; otherwise the sheet is opened for id 0.
                qint64 other = 0;
                for (const standin::StandinInventory& count : book.inventories(kTenant))
                    if (count.id != id && !other)
                        other = count.id;
                auto* sheet = push(std::make_unique<InventoryDetailPage>(*m_f->container, other));
                if (!QTest::qWaitFor([sheet] { return sheet->content()->isVisible(); }))
                    return false;
                // Back to where the test was, which then opens the first count again. The visit
                // shows that another sheet's steps do not take or drop the key kept for this one.
                m_navigator->pop();
                return true;
            } };
}

// A delivery note validated, its invoice asked from the editor.
Step TestReopenedEditors::saleInvoice()
{
    auto& book = m_f->server.book<standin::SalesBook>();
    // Keeps the way saleValidation() opens a note and replaces the rest. `faults` is no longer
    // empty, so the test plays the first attempt itself.
    Step step = saleValidation();
    step.store = [this, &book]() -> qint64 {
        // The editor closes by itself once the note is validated, and the navigator then deletes
        // it. The guarded pointer turns null instead of dangling.
        QPointer<SellingDetailPage> page = newSale();
        if (!page || !click(page->validateButton()))
            return 0;
        qint64 id = 0;
        // The id is copied while the page still exists, since it cannot be read after the page
        // closes. Testing the id first keeps the book from being searched, and its result used,
        // for a sale not stored yet.
        const bool validated = QTest::qWaitFor([&] {
            if (page && page->currentSaleId())
                id = *page->currentSaleId();
            return id && book.find(kTenant, id)->value("docStatus").toString() == u"VALIDATED";
        });
        // Validated on the server is not enough: the editor must also have given way, or it could
        // close later, under the page that the test opens next.
        return validated && QTest::qWaitFor([&] { return m_navigator->depth() == 1; }) ? id : 0;
    };
    step.step = [this](QWidget* page) {
        // Two clicks: the button, then the confirmation, found by its object name among the
        // navigator's dialogs and taken only while visible.
        if (!click(static_cast<SellingDetailPage*>(page)->issueInvoiceButton()))
            return false;
        QPushButton* yes = nullptr;
        if (!QTest::qWaitFor([&] {
                for (QDialog* d :
                    m_navigator->findChildren<QDialog*>(QStringLiteral("editorIssueInvoiceConfirm")))
                    if (d->isVisible())
                        yes = d->findChild<QPushButton*>(QStringLiteral("editorIssueInvoiceConfirm_confirm"));
                return yes != nullptr;
            }))
            return false;
        QTest::mouseClick(yes, Qt::LeftButton);
        return true;
    };
    // Both ways of reading back fail, the search and the single sale, so the page cannot learn
    // whether the invoice exists.
    step.faults = { "POST /api/sales/*/issue-invoice status=503", "POST /api/sales/search status=500 0",
        "GET /api/sales/* status=500 0" };
    step.path = QStringLiteral("/api/sales/%1/issue-invoice");
    step.done = [&book](qint64 id) {
        // An invoice is a document of its own that names the note as its source. The note's own
        // record is not what changes here, so the documents are searched.
        for (const QJsonObject& document : book.documents(kTenant))
            if (document.value("sourceSaleId").toInteger() == id
                && document.value("documentType").toString() == u"INVOICE")
                return true;
        return false;
    };
    return step;
}

// A stock exit's draft cancelled from the list.
Step TestReopenedEditors::stockExitCancel()
{
    auto& book = m_f->server.book<standin::StockExitBook>();
    // The draft comes from stockExitValidation(); what differs is that it is cancelled from the
    // list, without its editor.
    Step step = stockExitValidation();
    // The id is not needed to open the list; the step gets it from m_cancelled.
    step.open = [this](qint64) -> QWidget* {
        auto* list = push(std::make_unique<StockExitPage>(*m_f->container));
        return QTest::qWaitFor([list] { return !list->list()->isLoading(); }) ? list : nullptr;
    };
    step.step = [this](QWidget* page) {
        // Only the id and the status are filled in: the cancellation is called directly with them,
        // as if chosen on the draft's row.
        StockExit exit;
        exit.id = m_cancelled;
        exit.status = QStringLiteral("DRAFT");
        static_cast<StockExitPage*>(page)->cancelStockExit(exit);
        QDialog* question = nullptr;
        if (!QTest::qWaitFor([&] {
                // The assignment is meant: the condition keeps the dialog it finds and is true
                // once there is one.
                return (question = m_navigator->findChild<QDialog*>(QStringLiteral("stockExitCancelDialog")));
            }))
            return false;
        question->accept();
        return true;
    };
    // Copied before `step.store` is replaced. A lambda that called `step.store` instead would end
    // up calling itself.
    const std::function<qint64()> store = step.store;
    step.store = [this, store] { return m_cancelled = store(); };
    step.faults
        = { "POST /api/stock-exit-orders/*/cancel status=503", "GET /api/stock-exit-orders/* status=502 0" };
    step.path = QStringLiteral("/api/stock-exit-orders/%1/cancel");
    step.done
        = [&book](qint64 id) { return book.find(kTenant, id)->value("status").toString() == u"CANCELED"; };
    return step;
}

// A draft delivery note stored by its autosave, a line added and saved.
Step TestReopenedEditors::saleUpdate()
{
    auto& book = m_f->server.book<standin::SalesBook>();
    // Only `open` is kept from saleValidation(). The first attempt is the test's own, on the
    // stored draft, so `store` must not leave any fault behind.
    Step step = saleValidation();
    step.store = [this]() -> qint64 {
        SellingDetailPage* page = newSale();
        if (!page)
            return 0;
        // Lets the autosave store the draft without a click on save or "Valider".
        m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
        if (!QTest::qWaitFor([page] { return page->currentSaleId() && !page->saves().isSaving(); }))
            return 0;
        return *page->currentSaleId();
    };
    // Run twice, each time on an editor freshly loaded with one line. The first save is refused,
    // so the stored draft still has one line; the second opening adds the same line again, and the
    // same change goes out.
    step.step = [this](QWidget* page) {
        auto* sale = static_cast<SellingDetailPage*>(page);
        return addSaleLine(sale, 8) && click(sale->saveButton());
    };
    step.faults = { "PUT /api/sales/* status=503", "GET /api/sales/* status=500 0" };
    step.path = QStringLiteral("/api/sales/%1");
    // One line stored by the autosave and one added by the step make 2. A refused save leaves 1,
    // so this stays false until the second attempt is in.
    step.done
        = [&book](qint64 id) { return book.find(kTenant, id)->value("saleDetails").toArray().size() == 2; };
    return step;
}

// A receipt order's draft, a line added and saved.
Step TestReopenedEditors::receiptUpdate()
{
    auto& book = m_f->server.book<standin::ReceiptOrderBook>();
    // Draft and opening are those of receiptValidation(); the step saves a change instead of
    // validating.
    Step step = receiptValidation();
    step.step = [](QWidget* page) {
        // The same line of article 21 is added on each attempt, so that the second save asks for
        // the same content as the first.
        auto* receipt = static_cast<ReceiptOrderDetailPage*>(page);
        QuickAddRequest line;
        line.article.id = 21;
        line.article.reference = QStringLiteral("REF21");
        line.article.name = QStringLiteral("Article 21");
        line.quantity = 1;
        line.unitPriceHt = 5;
        line.tvaPercent = 19;
        receipt->addOrReplaceLine(line);
        return click(receipt->scaffold()->totalsBar()->saveButton());
    };
    step.faults = { "PUT /api/receipt-orders/* status=503", "GET /api/receipt-orders/* status=503 0" };
    step.path = QStringLiteral("/api/receipt-orders/%1");
    // The draft's article 20 and the added 21 make 2 lines.
    step.done
        = [&book](qint64 id) { return book.find(kTenant, id)->value("orderDetails").toArray().size() == 2; };
    return step;
}

// A stock exit's draft, an article scanned and saved.
Step TestReopenedEditors::stockExitUpdate()
{
    auto& book = m_f->server.book<standin::StockExitBook>();
    Step step = stockExitValidation();
    // Article 7 joins the 5 scanned by newStockExit(). The save is clicked only when the scan has
    // made its line.
    step.step = [this](QWidget* page) {
        auto* exit = static_cast<StockExitDetailPage*>(page);
        return scan(exit, 7) && click(exit->saveButton());
    };
    step.faults = { "PUT /api/stock-exit-orders/* status=503", "GET /api/stock-exit-orders/* status=502 0" };
    step.path = QStringLiteral("/api/stock-exit-orders/%1");
    // One article in the draft and one scanned make 2; after the refused save there is still 1.
    step.done
        = [&book](qint64 id) { return book.find(kTenant, id)->value("orderDetails").toArray().size() == 2; };
    return step;
}

// The demo's draft quotation, its note typed and saved.
Step TestReopenedEditors::quotationUpdate()
{
    auto& book = m_f->server.book<standin::QuotationBook>();
    // Nothing is stored here: quotation 1 comes with the demo data, and its note must differ from
    // the one typed below for `done` to begin false.
    return { .store = [] { return qint64(1); },
        .open = [this](qint64 id) -> QWidget* {
            auto* page = push(std::make_unique<QuotationDetailPage>(
                *m_f->container, QuotationDetailPageParams { .id = id }));
            // A client in the header shows that the quotation has been filled in. Setting the note
            // earlier could see it overwritten by the load.
            return QTest::qWaitFor([page] { return !page->isLoading() && page->headerCard()->client(); })
                ? page
                : nullptr;
        },
        .step =
            [](QWidget* page) {
                auto* quotation = static_cast<QuotationDetailPage*>(page);
                // Both attempts write the same note, which makes the second save the same request
                // as the first. The save is called directly, with no button to wait for.
                quotation->headerCard()->noteField()->setPlainText(QStringLiteral("Livraison unique"));
                quotation->save();
                return true;
            },
        .faults = { "PUT /api/sales/quotations/* status=503", "GET /api/sales/quotations/* status=500 0" },
        .path = QStringLiteral("/api/sales/quotations/%1"),
        .done =
            [&book](qint64 id) {
                return book.find(kTenant, id)->value("note").toString() == u"Livraison unique";
            } };
}

// A validated delivery note corrected: the correction cancels it and makes a new document.
Step TestReopenedEditors::saleCorrection()
{
    auto& book = m_f->server.book<standin::SalesBook>();
    return { .store =
                 [&book] {
                     // Written straight into the server's book, so that no editor and no key are
                     // involved before the correction. The rate is a fraction in this record,
                     // 0.19, where the lines typed in addSaleLine() give the same 19 % as 19.
                     const QJsonObject record { { "documentType", "DELIVERY_NOTE" }, { "clientId", 3 },
                         { "warehouseId", 1 },
                         { "saleDetails",
                             QJsonArray { QJsonObject { { "productId", 7 }, { "productName", "Ramette" },
                                 { "quantity", 3 }, { "unitPriceHt", 10 }, { "tvaRate", 0.19 },
                                 { "fodecRate", 0 } } } } };
                     const qint64 id = book.addDraft(kTenant, record).value("id").toInteger();
                     // The correction starts from a validated note, so the draft is validated at
                     // once.
                     book.validate(kTenant, id);
                     return id;
                 },
        .open = [this](qint64 id) -> QWidget* {
            // The id goes in as the sale to correct and not as `saleId`, which would open the note
            // itself.
            SellingDetailPageParams params;
            params.isCorrectionMode = true;
            params.correctionSaleId = id;
            auto* page = push(std::make_unique<SellingDetailPage>(*m_f->container, std::move(params)));
            return QTest::qWaitFor([page] { return !page->isLoading() && page->lines().size() == 1; })
                ? page
                : nullptr;
        },
        .step = [](QWidget* page) { return click(static_cast<SellingDetailPage*>(page)->saveButton()); },
        .faults = { "POST /api/sales/*/correction status=503", "POST /api/sales/search status=500 0" },
        .path = QStringLiteral("/api/sales/%1/correction"),
        .done =
            [&book](qint64 id) {
                // The new document names the corrected one as its source. Its type is not looked
                // at, unlike in saleInvoice(), as no other document is made from this note here.
                for (const QJsonObject& document : book.documents(kTenant))
                    if (document.value("sourceSaleId").toInteger() == id)
                        return true;
                return false;
            } };
}

// The demo's validated receipt order corrected with a line added: a new BE, the first cancelled.
Step TestReopenedEditors::receiptCorrection()
{
    auto& book = m_f->server.book<standin::ReceiptOrderBook>();
    Step step = receiptValidation();
    // The demo data holds this receipt order, already validated, so there is nothing to store.
    step.store = [] { return qint64(6); };
    step.open = [this](qint64 id) -> QWidget* {
        auto* page = push(std::make_unique<ReceiptOrderDetailPage>(
            *m_f->container, ReceiptOrderDetailPageParams { .id = id, .correctionFromValidated = true }));
        // The lines are the demo's own, so the wait asks for some and not for an exact number.
        return QTest::qWaitFor([page] { return !page->isLoading() && !page->lines().isEmpty(); }) ? page
                                                                                                  : nullptr;
    };
    step.step = [](QWidget* page) {
        auto* receipt = static_cast<ReceiptOrderDetailPage*>(page);
        QuickAddRequest line;
        line.article.id = 250;
        line.article.reference = QStringLiteral("REF250");
        line.article.name = QStringLiteral("Article 250");
        line.quantity = 2;
        line.unitPriceHt = 10;
        line.tvaPercent = 19;
        receipt->addOrReplaceLine(line);
        // The validate button sends the correction when the page was opened this way, as the path
        // below shows; the save button is not used.
        return click(receipt->scaffold()->totalsBar()->validateButton());
    };
    step.faults
        = { "POST /api/receipt-orders/*/correct status=503", "GET /api/receipt-orders/* status=503 0" };
    step.path = QStringLiteral("/api/receipt-orders/%1/correct");
    // Looks at the corrected order and not at the new one: it is cancelled when the correction is
    // done.
    step.done
        = [&book](qint64 id) { return book.find(kTenant, id)->value("status").toString() == u"CANCELED"; };
    return step;
}

// A new purchase order of the first supplier and one line.
Creation TestReopenedEditors::purchaseOrder()
{
    auto& book = m_f->server.book<standin::PurchaseOrderBook>();
    return { .open = [this]() -> QWidget* {
                auto* page
                    = push(std::make_unique<OrderDetailPage>(*m_f->container, OrderDetailPageParams {}));
                // The supplier is taken from the picker's own list, once it has arrived. Row 0 is
                // the same at both openings as long as the list is in the same order.
                SearchablePicker<Fournisseur>* picker = page->header()->supplierPicker();
                picker->openPopup();
                if (!QTest::qWaitFor([picker] { return picker->list()->count() > 0; }))
                    return nullptr;
                picker->chooseRow(0);
                QuickAddRequest line;
                line.article.id = 11;
                line.article.name = QStringLiteral("Article 11");
                line.quantity = 1;
                line.unitPriceHt = 4;
                line.tvaPercent = 19;
                page->addLine(line);
                return page;
            },
        .save =
            [](QWidget* page) {
                return click(static_cast<OrderDetailPage*>(page)->scaffold()->totalsBar()->saveButton());
            },
        .faults = { "POST /api/orders reset", "POST /api/orders/search status=503" },
        .path = QStringLiteral("/api/orders"),
        .stored = [&book] { return book.search(kTenant, {}).size(); },
        .change =
            [](QWidget* page) {
                // Article 12 is not the 11 already on the order, so the change is a second line.
                QuickAddRequest line;
                line.article.id = 12;
                line.article.name = QStringLiteral("Article 12");
                line.quantity = 3;
                line.unitPriceHt = 2;
                line.tvaPercent = 19;
                static_cast<OrderDetailPage*>(page)->addLine(line);
                return true;
            } };
}

// A new free return of supplier Atlas, warehouse Tunis and one article.
Creation TestReopenedEditors::supplierReturn()
{
    auto& book = m_f->server.book<standin::ReturnOrderBook>();
    return { .open = [this]() -> QWidget* {
                // No id and no source document: a free return. Supplier and depot are chosen by a
                // part of their label, so the demo data must keep these names.
                auto* page = push(std::make_unique<ReturnOrderDetailPage>(
                    *m_f->container, ReturnOrderDetailPageParams { std::nullopt, {} }));
                if (!choose(page->header()->supplierPicker(), QStringLiteral("Atlas Fournitures"))
                    || !choose(page->header()->depotPicker(), QStringLiteral("Tunis")))
                    return nullptr;
                QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
                // Checked before first(), which must not be called on an empty list.
                if (page->rows().isEmpty())
                    return nullptr;
                ArticleCompletionField* field = page->rows().first()->articleField();
                field->setFocus();
                QTest::keyClicks(field, QStringLiteral("savon"));
                // The suggestions come after the typing, so there is nothing to choose until they
                // are shown.
                if (!QTest::qWaitFor([field] { return field->optionsShown(); }))
                    return nullptr;
                field->chooseOption(0);
                // The chosen article reaches the line a moment later. Saving before would send a
                // line with no product.
                if (!QTest::qWaitFor([page] { return page->rows().first()->line().productId != 0; }))
                    return nullptr;
                return page;
            },
        .save =
            [](QWidget* page) {
                return click(static_cast<ReturnOrderDetailPage*>(page)->totalsBar()->saveButton());
            },
        .saved =
            [](QWidget* page) {
                // This editor stays open after its save, so the test cannot wait for the page to
                // change. The message alone is not enough: the return must also have got its id.
                return shownSnackbar(page) == u"Brouillon enregistré"
                    && static_cast<ReturnOrderDetailPage*>(page)->loadedReturn()->id;
            },
        .faults = { "POST /api/return-orders reset", "POST /api/return-orders/search status=503" },
        .path = QStringLiteral("/api/return-orders"),
        .stored = [&book] { return book.search(kTenant, {}).size(); },
        .change =
            [](QWidget* page) {
                // The reason is the part that changes; the supplier, the depot and the line stay
                // as first typed.
                static_cast<ReturnOrderDetailPage*>(page)->header()->reasonField()->setText(
                    QStringLiteral("Colis abîmé"));
                return true;
            } };
}

// A new quotation of one line.
Creation TestReopenedEditors::quotation()
{
    auto& book = m_f->server.book<standin::QuotationBook>();
    return { .open = [this]() -> QWidget* {
                auto* page = push(
                    std::make_unique<QuotationDetailPage>(*m_f->container, QuotationDetailPageParams {}));
                Client client;
                client.id = 3;
                client.firstName = QStringLiteral("Sami");
                client.lastName = QStringLiteral("Trabelsi");
                Depot depot;
                depot.id = 1;
                depot.name = QStringLiteral("Dépôt central Tunis");
                depot.code = QStringLiteral("DEP-001");
                page->headerCard()->setClient(client);
                page->headerCard()->setDepot(depot);
                QuotationLine line;
                line.productId = 7;
                line.productCode = QStringLiteral("ART7");
                line.productName = QStringLiteral("Produit 7");
                line.quantity = 2;
                line.unitPriceHt = 100;
                line.tvaRate = 19;
                // Filled and added at once, with no clock to advance as there is for a sale's
                // line.
                page->quickAddPanel()->prefillFromLine(line);
                page->quickAddPanel()->add();
                page->headerCard()->noteField()->setPlainText(QStringLiteral("Livraison unique"));
                return page;
            },
        .save =
            [](QWidget* page) {
                // Called directly and not through a button, so true only means that the save was
                // asked for.
                static_cast<QuotationDetailPage*>(page)->save();
                return true;
            },
        .faults = { "POST /api/sales/quotations reset", "POST /api/sales/quotations/search status=502" },
        .path = QStringLiteral("/api/sales/quotations"),
        .stored = [&book] { return book.quotations(kTenant).size(); },
        .change =
            [](QWidget* page) {
                // Replaces the note typed by `open`; the line and its amounts stay the same.
                static_cast<QuotationDetailPage*>(page)->headerCard()->noteField()->setPlainText(
                    QStringLiteral("Livraison en deux fois"));
                return true;
            } };
}

// A new manufacturing order of a product with an active bill, four to make.
Creation TestReopenedEditors::manufacturingOrder()
{
    auto& book = m_f->server.book<standin::ManufacturingOrderBook>();
    QString product;
    // Takes the first active bill that has a product name. The order is made from a bill, so a
    // product without an active one would not do.
    for (const standin::StandinBom& bill : m_f->server.book<standin::BomBook>().boms(kTenant))
        if (bill.active && product.isEmpty())
            product = bill.productName;
    // The name is captured by copy, as the local is gone by the time the test calls `open`.
    return { .open = [this, product]() -> QWidget* {
                auto* page = push(std::make_unique<ManufacturingOrderDetailPage>(
                    *m_f->container, std::nullopt, [](bool) {}));
                if (!QTest::qWaitFor([page] { return !page->isLoading(); }))
                    return nullptr;
                // The product is chosen by name; for the depot any will do, and the empty text
                // takes the first row.
                if (!choose(page->productPicker(), product) || !choose(page->depotPicker(), QString()))
                    return nullptr;
                page->quantityField()->setFocus();
                // Selected first, so that the typed 4 replaces the quantity offered instead of
                // being put beside it.
                page->quantityField()->selectAll();
                QTest::keyClicks(page->quantityField(), QStringLiteral("4"));
                return page;
            },
        .save =
            [](QWidget* page) {
                // The workflow buttons are told apart by their text, which is why the French
                // locale matters. If the button is not among them, the null result makes click()
                // fail.
                return click(withText(static_cast<ManufacturingOrderDetailPage*>(page)->workflowButtons(),
                    QStringLiteral("Créer l'OF")));
            },
        .faults = { "POST /api/manufacturing/orders/from-bom reset",
            "POST /api/manufacturing/orders/search status=502" },
        .path = QStringLiteral("/api/manufacturing/orders/from-bom"),
        .stored = [&book] { return book.orders(kTenant).size(); },
        .change =
            [](QWidget* page) {
                // Same care as in `open`: with the old quantity selected, the result is 6 and not
                // a number made of both.
                QLineEdit* quantity = static_cast<ManufacturingOrderDetailPage*>(page)->quantityField();
                quantity->setFocus();
                quantity->selectAll();
                QTest::keyClicks(quantity, QStringLiteral("6"));
                return true;
            } };
}

// A new count of the warehouse, from the list's "Nouveau".
Creation TestReopenedEditors::stockCount()
{
    auto& book = m_f->server.book<standin::InventoryBook>();
    // Here the list page plays the editor's part: there is nothing to fill in, so `open` waits for
    // its button and the save is a click on it. With nothing to type there is no `change`, and the
    // table says false.
    return { .open = [this]() -> QWidget* {
                auto* page = push(std::make_unique<InventoryListPage>(*m_f->container));
                if (!QTest::qWaitFor([page] { return page->newButton()->isEnabled(); }))
                    return nullptr;
                return page;
            },
        .save = [](QWidget* page) { return click(static_cast<InventoryListPage*>(page)->newButton()); },
        .faults = { "POST /api/inventory reset", "GET /api/inventory status=500 9" },
        .path = QStringLiteral("/api/inventory"),
        .stored =
            [&book] {
                // Each comparison adds 1 or 0. Counts of other warehouses are left out, so the
                // number speaks of the one where the new count is made.
                qsizetype n = 0;
                for (const standin::StandinInventory& count : book.inventories(kTenant))
                    n += count.warehouseId == kCountWarehouse;
                return n;
            } };
}

// A new customer, first and last name and an e-mail.
Creation TestReopenedEditors::client()
{
    auto& book = m_f->server.book<standin::ClientBook>();
    return { .open = [this]() -> QWidget* {
                // The customers' holder loaded first: its own load is no part of the save.
                ClientController* customers = m_f->container->notifier(clientControllerProvider);
                if (!QTest::qWaitFor([customers] { return !customers->state().isLoading(); }))
                    return nullptr;
                auto* page = push(std::make_unique<DetailClientPage>(*m_f->container, std::nullopt, [] {}));
                // The last name marks the record: `stored` counts the clients that have it, so no
                // demo client may share it.
                if (!typeInto(page->field(QStringLiteral("firstName")), QStringLiteral("Sonia"))
                    || !typeInto(page->field(QStringLiteral("lastName")), QStringLiteral("Mejri-Unique"))
                    || !typeInto(page->field(QStringLiteral("email")), QStringLiteral("sonia@exemple.tn")))
                    return nullptr;
                return page;
            },
        .save
        = [](QWidget* page) { return click(static_cast<DetailClientPage*>(page)->editPage()->saveButton()); },
        .faults = { "POST /api/clients reset", "POST /api/clients/search status=502" },
        .path = QStringLiteral("/api/clients"),
        .stored
        = [&book] { return countWith(book.clients(kTenant), "lastName", QStringLiteral("Mejri-Unique")); },
        .change =
            [](QWidget* page) {
                // The e-mail is changed and not the last name, which `stored` looks for.
                return typeInto(static_cast<DetailClientPage*>(page)->field(QStringLiteral("email")),
                    QStringLiteral("sonia.mejri@exemple.tn"));
            } };
}

// A new article, its name, barcode and the first family.
Creation TestReopenedEditors::article()
{
    // The barcode identifies the article in the count below and is the same at both openings;
    // `open` and `stored` each keep a copy.
    const QString barcode = QStringLiteral("6191112227777");
    auto& book = m_f->server.book<standin::ArticleBook>();
    return { .open = [this, barcode]() -> QWidget* {
                auto* page = push(std::make_unique<DetailArticlePage>(*m_f->container, std::nullopt, [] {}));
                // The family is any one: the empty text takes the first row offered.
                if (!page->field(QStringLiteral("name"))
                    || !typeInto(page->field(QStringLiteral("name")), QStringLiteral("Eau de source"))
                    || !typeInto(page->field(QStringLiteral("barcode")), barcode)
                    || !choose(page->familyPicker(), QString()))
                    return nullptr;
                return page;
            },
        .save =
            [](QWidget* page) {
                return click(static_cast<DetailArticlePage*>(page)->editPage()->saveButton());
            },
        .faults = { "POST /api/products reset", "GET /api/products/searchByReferenceOrName status=502" },
        .path = QStringLiteral("/api/products"),
        .stored =
            [&book, barcode] {
                // The barcode typed in the form is what the server keeps as the product's
                // reference, so the count is made on that member.
                return std::ranges::count(
                    book.catalogue(kTenant).products, barcode, &standin::StandinProduct::reference);
            },
        .change =
            [](QWidget* page) {
                // The name changes and the barcode does not, so the article is still found by
                // `stored`.
                return typeInto(static_cast<DetailArticlePage*>(page)->field(QStringLiteral("name")),
                    QStringLiteral("Eau de source gazeuse"));
            } };
}

// A new supplier under a code of its own (the one offered is the server's next, another once it
// made the first) and its name.
Creation TestReopenedEditors::supplier()
{
    const QString code = QStringLiteral("FRS-777");
    auto& book = m_f->server.book<standin::SupplierBook>();
    return { .open = [this, code]() -> QWidget* {
                auto* page = push(std::make_unique<DetailSupplierPage>(*m_f->container, std::nullopt, [] {}));
                CustomFormTextFieldForm* field = page->field(QStringLiteral("code"));
                // The page fills in an offered code by itself. Typing before it has arrived could
                // see "FRS-777" replaced, and the second opening would then differ from the first.
                if (!QTest::qWaitFor([field] { return !field->text().isEmpty(); }) || !typeInto(field, code)
                    || !typeInto(
                        page->field(QStringLiteral("raisonSociale")), QStringLiteral("Zitouna Emballages")))
                    return nullptr;
                return page;
            },
        .save =
            [](QWidget* page) {
                return click(static_cast<DetailSupplierPage*>(page)->editPage()->saveButton());
            },
        .faults = { "POST /api/suppliers reset", "GET /api/suppliers/searchByCodeOrName status=503" },
        .path = QStringLiteral("/api/suppliers"),
        .stored = [&book, code] { return countWith(book.suppliers(kTenant), "code", code); },
        .change =
            [](QWidget* page) {
                // The company name changes; the code stays, as it is what `stored` counts.
                return typeInto(
                    static_cast<DetailSupplierPage*>(page)->field(QStringLiteral("raisonSociale")),
                    QStringLiteral("Zitouna Emballages SARL"));
            } };
}

// A new employee, first and last name.
Creation TestReopenedEditors::employee()
{
    auto& book = m_f->server.book<standin::PayrollBook>();
    return { .open = [this]() -> QWidget* {
                auto* page = push(std::make_unique<EmployeeFormPage>(*m_f->container, std::nullopt));
                // The last name is what `stored` counts, so it must not be in the demo data.
                if (!typeInto(page->field(QStringLiteral("firstName")), QStringLiteral("Hela"))
                    || !typeInto(page->field(QStringLiteral("lastName")), QStringLiteral("Baccouche")))
                    return nullptr;
                return page;
            },
        .save
        = [](QWidget* page) { return click(static_cast<EmployeeFormPage*>(page)->editPage()->saveButton()); },
        // The read-back fails however often it is asked, the employees' own first load aside.
        .faults = { "POST /api/employees reset", "POST /api/employees/search status=502 9" },
        .path = QStringLiteral("/api/employees"),
        .stored
        = [&book] { return countWith(book.employees(kTenant), "lastName", QStringLiteral("Baccouche")); },
        .change =
            [](QWidget* page) {
                // A field left empty by `open`, so the change adds to the form and keeps both
                // names.
                return typeInto(static_cast<EmployeeFormPage*>(page)->field(QStringLiteral("position")),
                    QStringLiteral("Comptable"));
            } };
}

// A new family under a code of its own (the one offered is the server's next) and its name.
Creation TestReopenedEditors::family()
{
    const QString code = QStringLiteral("FAM777");
    auto& book = m_f->server.book<standin::ArticleBook>();
    return { .open = [this, code]() -> QWidget* {
                auto* page = push(std::make_unique<DetailFamillePage>(*m_f->container, std::nullopt, [] {}));
                // The offered code is awaited and then replaced, for the same reason as in
                // supplier().
                if (!QTest::qWaitFor([page] { return !page->codeField()->text().isEmpty(); })
                    || !typeInto(page->codeField(), code)
                    || !typeInto(page->nameField(), QStringLiteral("Épices")))
                    return nullptr;
                return page;
            },
        .save =
            [](QWidget* page) {
                return click(static_cast<DetailFamillePage*>(page)->editPage()->saveButton());
            },
        .faults = { "POST /api/categories reset", "GET /api/categories/searchByCodeOrName status=502" },
        .path = QStringLiteral("/api/categories"),
        .stored =
            [&book, code] {
                return std::ranges::count(
                    book.catalogue(kTenant).families, code, &standin::StandinFamily::code);
            },
        .change =
            [](QWidget* page) {
                // The name changes while the code that `stored` counts stays the same.
                return typeInto(
                    static_cast<DetailFamillePage*>(page)->nameField(), QStringLiteral("Épices douces"));
            } };
}

// A new unit of Les Jasmins, its number and price, once the form's own read of the units is in.
Creation TestReopenedEditors::unit()
{
    const QString units = QStringLiteral("/api/real-estate/units");
    auto& book = m_f->server.book<standin::RealEstateBook>();
    return { .open = [this, units]() -> QWidget* {
                auto* page = push(std::make_unique<RealEstateUnitFormPage>(
                    *m_f->container, standin::RealEstateBook::kJasmins, std::nullopt));
                // Read once for the project, answered.
                if (!QTest::qWaitFor([this, units] {
                        // A request still without an answer has status 0. The list must also be
                        // non-empty, as all_of is true for an empty one and would let the form be
                        // filled before its read has even gone out. Waiting also keeps that read
                        // clear of the fault added afterwards.
                        const QList<standin::HttpRequest> read = m_f->server.requestsTo(units, "GET");
                        return !read.isEmpty()
                            && std::ranges::all_of(read, [](const auto& r) { return r.status != 0; });
                    })
                    || !typeInto(page->field(QStringLiteral("unitNumber")), QStringLiteral("Z-901"))
                    || !typeInto(page->field(QStringLiteral("salePrice")), QStringLiteral("333000")))
                    return nullptr;
                return page;
            },
        .save =
            [](QWidget* page) {
                return click(static_cast<RealEstateUnitFormPage*>(page)->editPage()->saveButton());
            },
        .faults = { "POST /api/real-estate/units reset", "GET /api/real-estate/units status=502 9" },
        .path = units,
        .stored =
            [&book] {
                // The unit number marks the record; the change below touches the price and leaves
                // it alone.
                return countWith(book.all(kTenant, standin::RealEstateBook::Kind::unit), "unitNumber",
                    QStringLiteral("Z-901"));
            },
        .change =
            [](QWidget* page) {
                return typeInto(
                    static_cast<RealEstateUnitFormPage*>(page)->field(QStringLiteral("salePrice")),
                    QStringLiteral("340000"));
            } };
}

void TestReopenedEditors::aCreationLeftUnknownIsMadeOnceWhenOpenedAgain_data()
{
    QTest::addColumn<Opening>("open");
    QTest::addColumn<bool>("changed"); // a change typed on the editor opened again
    const struct {
        const char* name;
        Opening open;
        bool changes; // the editor has a change of its own to type
    } editors[] = {
        { "purchase order", &TestReopenedEditors::purchaseOrder, true },
        { "supplier return", &TestReopenedEditors::supplierReturn, true },
        { "quotation", &TestReopenedEditors::quotation, true },
        { "manufacturing order", &TestReopenedEditors::manufacturingOrder, true },
        { "count", &TestReopenedEditors::stockCount, false },
        { "sale", &TestReopenedEditors::sale, true },
        { "receipt order", &TestReopenedEditors::receiptOrder, true },
        { "stock exit", &TestReopenedEditors::stockExit, false },
        { "client", &TestReopenedEditors::client, true },
        { "article", &TestReopenedEditors::article, true },
        { "supplier", &TestReopenedEditors::supplier, true },
        { "employee", &TestReopenedEditors::employee, true },
        { "family", &TestReopenedEditors::family, true },
        { "unit", &TestReopenedEditors::unit, true },
    };
    // Each editor gives one row, and a second one when it has a change to type. The 14 editors
    // above, 2 of them without a change, make 14 + 12 = 26 rows.
    for (const auto& e : editors) {
        QTest::addRow("%s, as first typed", e.name) << e.open << false;
        if (e.changes)
            QTest::addRow("%s, changed", e.name) << e.open << true;
    }
}

void TestReopenedEditors::aCreationLeftUnknownIsMadeOnceWhenOpenedAgain()
{
    QFETCH(Opening, open);
    QFETCH(bool, changed);
    // Built here and not in the data function, since the books it captures belong to the fixture
    // made for this row.
    const Creation creation = (this->*open)();
    // Taken before the page opens, so that both later counts are measured against the same
    // starting point.
    const qsizetype before = creation.stored();
    QWidget* page = creation.open();
    QVERIFY(page);
    // Added once the page is open and filled, so that the requests it makes to load do not use up
    // the faults meant for the save and its reading.
    for (const QString& fault : creation.faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    QVERIFY(creation.save(page));
    // Wait for the page to admit that it does not know before looking at the server: by then the
    // creation and its failed reading are over.
    QTRY_VERIFY2(shownSnackbar(page).contains(QStringLiteral("réessayez")),
        qPrintable(shownSnackbar(m_navigator.get())));
    // The server made it; the page cannot know.
    QCOMPARE(creation.stored(), before + 1);
    // The second attempt has to succeed, so nothing of the first fault may be left.
    m_f->server.faults().clear();

    // Left, then opened again for the same document and saved.
    m_navigator->pop();
    // A new page object: it shares no members with the one popped, so the key of the first attempt
    // has to come from somewhere that outlives the page.
    page = creation.open();
    QVERIFY(page);
    if (changed)
        QVERIFY(creation.change && creation.change(page));
    QVERIFY(creation.save(page));
    if (creation.saved)
        QTRY_VERIFY(creation.saved(page));
    else
        QTRY_VERIFY(m_navigator->currentPage() != page);
    // Still one more than at the start. With 5 documents before, there are 6 after the lost answer
    // and 6 after the second save; a second creation would make 7.
    QCOMPARE(creation.stored(), before + 1);
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo(creation.path, "POST");
    // One request per save. More would mean that the page had repeated the creation by itself, and
    // fewer that the second save had not sent it.
    QCOMPARE(posts.size(), 2);
    // Checked before the comparison, as two missing keys would be equal too.
    QVERIFY(!posts.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    // The other half of the rule: a key kept too long must not go out with a different request.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestReopenedEditors::aStepLeftUnknownGoesUnderItsKeyWhenOpenedAgain_data()
{
    QTest::addColumn<StepOpening>("open");
    QTest::newRow("sale") << &TestReopenedEditors::saleValidation;
    QTest::newRow("receipt order") << &TestReopenedEditors::receiptValidation;
    QTest::newRow("stock exit") << &TestReopenedEditors::stockExitValidation;
    QTest::newRow("count") << &TestReopenedEditors::countValidation;
    QTest::newRow("sale's invoice") << &TestReopenedEditors::saleInvoice;
    QTest::newRow("stock exit's cancellation") << &TestReopenedEditors::stockExitCancel;
    QTest::newRow("sale's draft saved") << &TestReopenedEditors::saleUpdate;
    QTest::newRow("receipt order's draft saved") << &TestReopenedEditors::receiptUpdate;
    QTest::newRow("stock exit's draft saved") << &TestReopenedEditors::stockExitUpdate;
    QTest::newRow("quotation saved") << &TestReopenedEditors::quotationUpdate;
    QTest::newRow("sale's correction") << &TestReopenedEditors::saleCorrection;
    QTest::newRow("receipt order's correction") << &TestReopenedEditors::receiptCorrection;
}

// The step's outcome unknown (the server refused it before doing it), the editor left and opened
// again: the step goes again under its first key, and the document ends validated.
void TestReopenedEditors::aStepLeftUnknownGoesUnderItsKeyWhenOpenedAgain()
{
    QFETCH(StepOpening, open);
    const Step step = (this->*open)();
    qint64 id = 0;
    // Only the sale's validation has no faults of its own to give: its `store` has already played
    // the first attempt and seen the message.
    if (step.faults.isEmpty()) {
        // The editor stores and presses in one go, its faults its own.
        id = step.store();
        QVERIFY(id);
    } else {
        id = step.store();
        QVERIFY(id);
        // The page that stored the draft is left, so that the first attempt starts from an editor
        // opened by id, as the second will.
        m_navigator->pop();
        QWidget* page = step.open(id);
        QVERIFY(page);
        // After the opening, for the same reason as in the other test: the page reads the document
        // when it opens, and that read must succeed.
        for (const QString& fault : step.faults)
            m_f->server.faults().add(*standin::Fault::parse(fault));
        QVERIFY(step.step(page));
        QTRY_VERIFY2(shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")),
            qPrintable(shownSnackbar(m_navigator.get())));
    }
    // The faults refuse the step before it is done, unlike the creations, where only the answer is
    // lost. If the step were already done here, the second press would prove nothing.
    QVERIFY(!step.done(id));
    m_f->server.faults().clear();

    m_navigator->pop();
    // Runs between the two attempts, where another document's page could disturb the key that was
    // kept.
    if (step.meanwhile)
        QVERIFY(step.meanwhile(id));
    QWidget* page = step.open(id);
    QVERIFY(page);
    QVERIFY(step.step(page));
    // Polled, as the step only asks for the change. The requests are read afterwards, so that the
    // second one is in the log.
    QTRY_VERIFY(step.done(id));
    QList<QByteArray> keys;
    // Reads are left out, and the end of the path keeps this step's requests only: for a sale's
    // validation, the creation that went before it is not counted.
    for (const standin::HttpRequest& r : m_f->server.requests())
        if (r.method != "GET"
            && r.path.endsWith(QString(step.path).replace(QStringLiteral("%1"), QString::number(id))))
            keys << r.header("Idempotency-Key");
    // The failed attempt and the repeated one. The exact number also shows that neither press sent
    // its step twice.
    QCOMPARE(keys.size(), 2);
    // An empty key on both requests would pass the comparison below, so it is ruled out first.
    QVERIFY(!keys.first().isEmpty());
    QCOMPARE(keys.last(), keys.first());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

QTEST_MAIN(TestReopenedEditors)
#include "test_reopened_editors.moc"
