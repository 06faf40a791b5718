// Every editor that validates, sends or launches a document, on the stand-in that holds its keys
// strictly: the step's answer lost and its reading failing, then a change typed, then the step
// pressed again or the document saved. The server's document and the page's agree (the page shows
// it as stored, read-only), the words say that what was typed since is not on it, and the step
// went under one key.
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/providers.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/presentation/inventory_line_tile.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"
#include "features/purchase/presentation/pages/order/order_detail_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_totals_bar.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_header_card.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_totals_bar.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/editor/presentation/quotation_header_card.h"
#include "features/quotation/editor/presentation/quotation_quick_add_panel.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_header_card.h"
#include "features/selling/editor/presentation/selling_quick_add_panel.h"
#include "features/stock/stock_exit/presentation/quick_add_exit_panel.h"
#include "features/stock/stock_exit/presentation/stock_exit_detail_page.h"
#include "features/stock/stock_exit/presentation/stock_exit_header_card.h"
#include "standin/books/article_book.h"
#include "standin/books/inventory_book.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/books/purchase_order_book.h"
#include "standin/books/quotation_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/return_order_book.h"
#include "standin/books/sales_book.h"
#include "standin/books/stock_exit_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();

// One editor as the user drives it, and the document as the server holds it.
struct Editor {
    // Not owned: the navigator took the page in push(), so the pointer holds until cleanup()
    // destroys the navigator. The test compares it with the navigator's current page.
    QWidget* page = nullptr;
    QStringList faults; // the step's answer lost, and its reading failing
    // Matched against the end of a request's path. A bare "/validate" or "/post" will do where the
    // document is new and the builder spells out no id.
    QString stepPath; // the step's request, sent under one key
    // Pressed once to lose the answer and, in the rows that press again, a second time. It
    // therefore looks up its button or focus afresh at each call; false means that the press could
    // not be made.
    std::function<bool()> step; // the step's button, and its question answered
    std::function<bool()> change; // a line added or a field changed
    QString held {}; // how the change kept unsent is said; none where nothing is said at once
    // An empty std::function throws when called, so an editor without a save needs `saves` false
    // in the data table, which leaves out its "saved" row.
    std::function<bool()> save; // "Enregistrer" or "Mettre à jour"; none when the editor has none
    std::function<bool()> readOnly;
    // Compared as text with `stored`, so both must format alike: a number of lines, a field's text
    // or quantities, depending on the editor.
    std::function<QString()> shown; // what the page shows of the document
    std::function<QString()> stored; // the same of the document as the server holds it
    std::function<QString()> storedStatus;
};

// Takes the first button whose text is exactly the one given. With no match it returns null, which
// click() turns into false.
QPushButton* withText(const QList<QPushButton*>& buttons, const QString& text)
{
    for (QPushButton* b : buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

// True says that the click was sent, not that the page or the server has done anything with it.
// What follows from it has to be waited for by the caller.
bool click(QPushButton* button)
{
    // The null test comes first, so the polling lambda never dereferences a missing button. The
    // wait is there because a page may enable or show its button a little later, and a click sent
    // to a disabled button does nothing.
    if (!button || !QTest::qWaitFor([button] { return button->isEnabled() && button->isVisible(); }))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The question open, answered yes: its button named "…_confirm", else the one of that text.
bool confirm(const QString& label = {})
{
    // Filled by the polling lambda, which searches all windows again at each poll because the
    // dialog may open some time after the press. If several buttons match, the last one found is
    // clicked.
    QPushButton* yes = nullptr;
    const bool asked = QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // findChildren() looks below a window and leaves out the window itself, so a dialog
            // that is its own top-level window is added by hand. A dialog with a parent can turn
            // up twice, which only finds the same button again.
            QList<QDialog*> dialogs = top->findChildren<QDialog*>();
            if (auto* dialog = qobject_cast<QDialog*>(top))
                dialogs << dialog;
            for (QDialog* dialog : std::as_const(dialogs))
                if (dialog->isVisible())
                    for (QPushButton* b : dialog->findChildren<QPushButton*>())
                        if (b->objectName().endsWith(u"_confirm") || (!label.isEmpty() && b->text() == label))
                            yes = b;
        }
        return yes != nullptr;
    });
    // No question within the wait's time makes the step false, and the test then stops at its
    // QVERIFY instead of clicking a null button.
    if (!asked)
        return false;
    QTest::mouseClick(yes, Qt::LeftButton);
    return true;
}

// Gives a number of lines as text, so that an editor showing a count and one showing a reason or
// quantities can share the same string fields.
QString count(qsizetype n) { return QString::number(n); }

} // namespace

// Each data row names one of the private builders by a member pointer. Qt Test calls init() and
// cleanup() around each row, so a row starts with its own fixture, server and navigator, and
// nothing stored by one row reaches the next.
class TestValidatingEditors : public QObject {
    Q_OBJECT

public:
    using Opening = Editor (TestValidatingEditors::*)();

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        // The expected messages are French, and the manufacturing order's quantity is typed with
        // this locale's decimal comma, as "12,5".
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        // With the manual clock, delays such as the 1500 ms before an autosave are passed by
        // scheduler.advance() in the builders. A builder that leaves out the advance leaves its
        // autosave waiting.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        // Stored before a builder creates its page, since the pages send requests as soon as they
        // open.
        m_f->storeDemoAdminToken();
        m_navigator = std::make_unique<Navigator>();
        m_f->navigation.setNavigator(m_navigator.get());
        // An empty page lies at the bottom of the stack, under the editor that the builder pushes.
        // The test can then tell from currentPage() whether the editor is still the one on top.
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1366, 768);
        m_navigator->show();
        // The builders depend on keyboard focus and on visible buttons, and neither can be relied
        // on before the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    // Runs after a failed row too, so it must cope with a question left open. The order matters:
    // dialogs first, then the navigator with its pages, and the fixture last, because the pages
    // were built on its container.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // Taken out of the fixture before it is destroyed, so that navigation is not left holding
        // a dangling pointer while the pages go.
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_f.reset();
    }

    void aChangeAfterALostStepIsNeverClaimed_data();
    void aChangeAfterALostStepIsNeverClaimed();

private:
    // Hands the page over to the navigator and returns a plain pointer for the builder's lambdas
    // to capture.
    template <class Page> Page* push(std::unique_ptr<Page> page)
    {
        // Read before the move: afterwards the unique_ptr is empty and get() would give null.
        Page* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }
    QString reference(qint64 productId)
    {
        return m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(productId)->reference;
    }

    // Each builder opens its page, brings it to the point where the step can be pressed, and
    // returns the lambdas that drive it. They capture the page, and some the test object or a
    // book, so they must not outlive the row's cleanup().
    Editor sale();
    Editor saleReturn();
    Editor receiptOrder();
    Editor stockExit();
    Editor purchaseOrder();
    Editor stockCount();
    Editor manufacturingOrder();
    Editor quotation();

    // Declared before the navigator because members are destroyed in reverse order: if cleanup()
    // did not run, the pages would still go before the container they use.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
};

// Lets the member pointer travel through a QVariant, which addColumn<Opening>() and QFETCH need.
// It has to stand after the class, at global scope, because it names a type nested in it.
Q_DECLARE_METATYPE(TestValidatingEditors::Opening)

// A delivery note of one line, saved and validated by "Valider".
Editor TestValidatingEditors::sale()
{
    // Empty parameters open a new sale, so no id exists yet. That is why the faults below use a
    // wildcard in its place.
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
    // Emitted by hand after the setter, so that whatever the page connects to this signal runs as
    // it does when the type is chosen in the card.
    emit page->headerCard()->docTypeChanged(DocType::deliveryNote);
    // Puts a line through the quick-add panel as an entry would go, and not straight into the
    // page's list: addLine(7) proposes one "Produit 7" at 10 before tax, with a TVA rate of 19.
    const auto addLine = [this, page](qint64 productId) {
        Saleligne line;
        line.productId = productId;
        line.productName = QStringLiteral("Produit %1").arg(productId);
        line.quantity = 1;
        line.unitPriceHt = 10;
        line.tvaRate = 19;
        page->quickAddPanel()->prefillFromLine(line);
        page->quickAddPanel()->propose();
        // Moves the clock by the panel's own constant, so the proposal's delay passes here and a
        // different gap needs no change in the test.
        m_f->scheduler.advance(SellingQuickAddPanel::kProposalGap);
    };
    addLine(7);
    // Gives nullopt until the sale has an id. The two lambdas that use it dereference the result
    // unchecked, so they may be called only after the first press has stored the sale.
    const auto stored = [this, page] {
        const std::optional<qint64> id = page->currentSaleId();
        return id ? m_f->server.book<standin::SalesBook>().find(kTenant, *id) : std::nullopt;
    };
    return { .page = page,
        .faults = { "POST /api/sales/*/validate reset", "GET /api/sales/* status=500 0" },
        .stepPath = QStringLiteral("/validate"),
        .step = [page] { return click(page->validateButton()); },
        .change =
            [page, addLine] {
                // The page now has two lines while the server holds one. `shown` gives "2" and
                // `stored` "1" until the page takes over the stored document, and the test waits
                // for both to read "1".
                addLine(8);
                return QTest::qWaitFor([page] { return page->lines().size() == 2; });
            },
        .save = [page] { return click(page->saveButton()); },
        .readOnly = [page] { return page->isReadonly(); },
        .shown = [page] { return count(page->lines().size()); },
        .stored = [stored] { return count(stored()->value("saleDetails").toArray().size()); },
        .storedStatus = [stored] { return stored()->value("docStatus").toString(); } };
}

// A stored draft return, its reason typed again.
Editor TestValidatingEditors::saleReturn()
{
    auto& book = m_f->server.book<standin::ReturnOrderBook>();
    const QJsonObject line { { "productId", 3 }, { "unitCostHt", 20 }, { "discountRate", 0 },
        { "fodecRate", 0 }, { "tvaRate", 19 }, { "quantity", 1 } };
    // Created straight in the server's book, so the page opens on a return already stored, and its
    // id is known in time for the step's path.
    const qint64 id = book.create(kTenant,
                              { { "supplierId", 4 }, { "warehouseId", 1 },
                                  { "orderDetails", QJsonArray { line } }, { "returnReason", "Casse" } })
                          .order.value("id")
                          .toInteger();
    auto* page = push(std::make_unique<ReturnOrderDetailPage>(
        *m_f->container, ReturnOrderDetailPageParams { id, [](bool) {} }));
    // QTRY_VERIFY leaves its function with a bare return, which a function returning an Editor
    // does not allow. The lambda called on the spot gives it a void function to leave; the
    // builders below do the same.
    [&] { QTRY_VERIFY(!page->isLoading() && page->loadedReturn()); }();
    return { .page = page,
        .faults = { "POST /api/return-orders/*/validate reset", "GET /api/return-orders/* status=503 2" },
        .stepPath = QStringLiteral("/api/return-orders/%1/validate").arg(id),
        .step
        = [page] { return click(page->totalsBar()->validateButton()) && confirm(QStringLiteral("Valider")); },
        .change =
            [page] {
                // The server still holds "Casse". After the reconciliation the field must read
                // "Casse" again, which shows that the typed reason was replaced by the stored one.
                page->header()->reasonField()->setText(QStringLiteral("Colis abîmé"));
                return true;
            },
        .save = [page] { return click(page->totalsBar()->saveButton()); },
        .readOnly = [page] { return page->loadedReturn() && page->loadedReturn()->status == u"VALIDATED"; },
        .shown = [page] { return page->header()->reasonField()->text(); },
        .stored = [&book, id] { return book.find(kTenant, id)->value("returnReason").toString(); },
        .storedStatus = [&book, id] { return book.find(kTenant, id)->value("status").toString(); } };
}

// A new receipt order of one line, its draft stored by the autosave.
Editor TestValidatingEditors::receiptOrder()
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
    // The supplier and depot were written directly into the page's values, so the header card has
    // to be told to show them.
    page->header()->refresh();
    // Calls applyStamp() again until it returns true, so the first line is added only after that.
    [&] { QTRY_VERIFY(page->applyStamp()); }();
    const auto line = [](qint64 productId) {
        QuickAddRequest r;
        r.article.id = productId;
        r.article.reference = QStringLiteral("REF%1").arg(productId);
        r.article.name = QStringLiteral("Article %1").arg(productId);
        r.quantity = 2;
        r.unitPriceHt = 5;
        r.tvaPercent = 19;
        return r;
    };
    // Asks for the autosave, then lets its 1500 ms pass on the manual clock. Without the advance
    // the draft would not be sent.
    const auto autosave = [this, page] {
        page->scheduleAutosave();
        m_f->scheduler.advance(1500ms);
    };
    page->addOrReplaceLine(line(20));
    autosave();
    // Two waits, in this order: the server has received the draft, then the page has dealt with
    // the answer. Adding the faults or pressing the step while the save is still running would
    // test another situation.
    [&] {
        QTRY_VERIFY(!m_f->server.requestsTo(QStringLiteral("/api/receipt-orders"), "POST").isEmpty());
        QTRY_VERIFY(!page->isSaving());
    }();
    auto& book = m_f->server.book<standin::ReceiptOrderBook>();
    // Searches again at each call, so it sees the order's present state. It takes the first result
    // without comparing ids and therefore relies on the new order coming first; an empty result
    // would break first().
    const auto stored = [&book] { return book.search(kTenant, {}).first(); };
    return { .page = page,
        .faults = { "POST /api/receipt-orders/*/post reset", "GET /api/receipt-orders/* status=503" },
        .stepPath = QStringLiteral("/post"),
        .step = [page] { return click(page->scaffold()->totalsBar()->validateButton()); },
        .change =
            [page, line, autosave] {
                // Adds article 21 and lets the autosave's time pass while the validation is
                // unconfirmed. The page must hold the line back: it shows two lines, the server
                // keeps one, and the `held` words say why.
                page->addOrReplaceLine(line(21));
                autosave();
                return true;
            },
        .held = QStringLiteral("La validation précédente n'est pas confirmée"),
        .save = [page] { return click(page->scaffold()->totalsBar()->saveButton()); },
        .readOnly = [page] { return page->isReadonly(); },
        .shown = [page] { return count(page->lines().size()); },
        .stored = [stored] { return count(stored().value("orderDetails").toArray().size()); },
        .storedStatus = [stored] { return stored().value("status").toString(); } };
}

// A new stock exit of one line scanned, its draft stored by the autosave, validated by Ctrl+Enter.
Editor TestValidatingEditors::stockExit()
{
    auto* page = push(std::make_unique<StockExitDetailPage>(*m_f->container, StockExitDetailPageParams {}));
    // The page takes scans and Ctrl+Enter through its body, so keys are sent only after the body
    // has the focus.
    [&] { QTRY_VERIFY(page->body()->hasFocus()); }();
    Depot depot;
    depot.id = 1;
    depot.name = QStringLiteral("Dépôt central Tunis");
    page->headerCard()->setDepot(depot);
    // Setting the depot does not stand for a choice by the user, so the picker's signal is emitted
    // by hand for the page to react to.
    emit page->headerCard()->depotPicker()->picked();
    // One line entered by keyboard alone: the reference and Return on the body, then the quantity
    // and Return in the quick-add field. Returns false as soon as one stage does not come about,
    // so a caller can stop there.
    const auto scan = [this, page](qint64 productId) {
        page->body()->setFocus();
        if (!QTest::qWaitFor([&] { return page->body()->hasFocus(); }))
            return false;
        QTest::keyClicks(page->body(), reference(productId));
        QTest::keyClick(page->body(), Qt::Key_Return);
        QLineEdit* qty = page->quickAdd()->quantityField();
        // Both conditions count: the field must have the focus and the article must be chosen. A
        // quantity confirmed before the article is found would have nothing to apply to.
        if (!QTest::qWaitFor(
                [&] { return qty->hasFocus() && page->quickAdd()->articlePicker()->selected(); }))
            return false;
        // The line is recognised by a change in the number of lines, from 0 to 1 for the first
        // scan and from 1 to 2 for the second. The two scans use different products, 5 and 7, so
        // that neither could merely raise an existing line's quantity.
        const qsizetype before = page->lines().size();
        QTest::keyClicks(qty, QStringLiteral("1"));
        QTest::keyClick(qty, Qt::Key_Return);
        return QTest::qWaitFor([&] { return page->lines().size() != before && !page->quickAdd()->isBusy(); });
    };
    [&] {
        QVERIFY(scan(5));
        m_f->scheduler.advance(1500ms);
        // The id appears once the autosaved draft has been answered. `stored` dereferences it, so
        // it has to be there before the builder returns.
        QTRY_VERIFY(page->currentId());
    }();
    const auto stored = [this, page] {
        return *m_f->server.book<standin::StockExitBook>().find(kTenant, *page->currentId());
    };
    return { .page = page,
        .faults = { "POST /api/stock-exit-orders/*/post reset", "GET /api/stock-exit-orders/* status=502" },
        .stepPath = QStringLiteral("/post"),
        .step =
            [page] {
                // True here says only that the keys were sent. Whether the page took them shows in
                // the test, which waits for the unconfirmed message.
                page->body()->setFocus();
                QTest::keyClick(page->body(), Qt::Key_Return, Qt::ControlModifier);
                return true;
            },
        .change =
            [this, page, scan] {
                m_f->scheduler.advance(200ms);
                // A scan that fails makes the whole change false, so the test stops at the change
                // and does not go on with a page that still agrees with the server.
                if (!scan(7))
                    return false;
                m_f->scheduler.advance(1500ms); // its autosave's time
                return true;
            },
        .held = QStringLiteral("La validation précédente n'est pas confirmée"),
        .save = [page] { return click(page->saveButton()); },
        .readOnly = [page] { return page->isReadonly(); },
        .shown = [page] { return count(page->lines().size()); },
        .stored = [stored] { return count(stored().value("orderDetails").toArray().size()); },
        .storedStatus = [stored] { return stored().value("status").toString(); } };
}

// The demo's first purchase order, a draft of one line, confirmed by "Valider".
Editor TestValidatingEditors::purchaseOrder()
{
    auto* page = push(
        std::make_unique<OrderDetailPage>(*m_f->container, OrderDetailPageParams { .id = 1, .onSaved = {} }));
    // Waits for the stored order to be on the page. This also keeps the opening read clear of the
    // faults, which are added after the builder returns and would cut that same GET.
    [&] { QTRY_VERIFY(!page->scaffold()->isLoading()); }();
    auto& book = m_f->server.book<standin::PurchaseOrderBook>();
    // Order 1 is part of the demo data, so the result is dereferenced without a check. The lambda
    // reads it anew at each call and thus sees the status change after the step.
    const auto stored = [&book] { return *book.find(kTenant, 1); };
    return { .page = page,
        .faults = { "POST /api/orders/1/confirm reset", "GET /api/orders/1 status=503" },
        .stepPath = QStringLiteral("/api/orders/1/confirm"),
        .step = [page] { return click(page->scaffold()->totalsBar()->validateButton()); },
        .change =
            [page] {
                // Goes straight to the page's addLine(), without the quick-add panel. The page
                // then has one line more than the server, and the extra one must be gone at the
                // end.
                QuickAddRequest r;
                r.article.id = 12;
                r.article.name = QStringLiteral("Article 12");
                r.quantity = 3;
                r.unitPriceHt = 2;
                page->addLine(r);
                return true;
            },
        .held = QStringLiteral("La validation précédente n'est pas confirmée"),
        .save = [page] { return click(page->scaffold()->totalsBar()->saveButton()); },
        .readOnly = [page] { return page->isReadonly(); },
        .shown = [page] { return count(page->lines().size()); },
        .stored = [stored] { return count(stored().value("orderDetails").toArray().size()); },
        .storedStatus = [stored] { return stored().value("status").toString(); } };
}

// A new count of two articles; an article scanned after the lost validation.
Editor TestValidatingEditors::stockCount()
{
    provideCountableProductSearch(*m_f->container); // as the product feature does in the app
    // Created through the app's own use case, with articles 1 and 2. awaitTask() gives the result
    // at once, because the page, both faults and the step's path need the id.
    const qint64 id = awaitTask(
        m_f->container->read(createInventoryUC)->call(1, QList<qint64> { 1, 2 }, IdempotencyKey::fresh()))
                          .id;
    auto* page = push(std::make_unique<InventoryDetailPage>(*m_f->container, id));
    // Waits for the tiles as well as the content, since `shown` reads the quantities from them.
    [&] { QTRY_VERIFY(page->content()->isVisible() && !page->tiles().isEmpty()); }();
    auto& book = m_f->server.book<standin::InventoryBook>();
    return { .page = page,
        .faults = { QStringLiteral("POST /api/inventory/%1/validate reset").arg(id),
            QStringLiteral("GET /api/inventory/%1 status=500 2").arg(id) },
        .stepPath = QStringLiteral("/api/inventory/%1/validate").arg(id),
        .step =
            [page] {
                // The call must return with the question still open, as confirm() then looks for
                // it among the visible dialogs. No label is passed, so only a button whose object
                // name ends in "_confirm" will answer.
                page->askValidate();
                return confirm();
            },
        .change =
            [this, page] {
                // Article 1 is already on the count, so a scan bears on a counted quantity and the
                // number of lines would not reveal it. This is why `shown` and `stored` list
                // quantities here, where other editors give a count.
                QTest::keyClicks(page->scanField(), reference(1));
                QTest::keyClick(page->scanField(), Qt::Key_Return);
                return true;
            },
        .held = QStringLiteral("La validation précédente n'est pas confirmée"),
        .save = {},
        .readOnly = [page] { return page->statusChip()->text() == u"VALIDATED"; },
        .shown =
            [page] {
                // One text per tile, in the page's order, joined by spaces. The comparison with
                // `stored` holds only if the server keeps its lines in the same order.
                QStringList texts;
                for (InventoryLineTile* tile : page->tiles())
                    texts << InventoryLineTile::quantityText(tile->line().realQty);
                return texts.join(u' ');
            },
        .stored =
            [&book, id] {
                // Formatted by the tile's own quantityText(), so equal quantities give equal text
                // on both sides, whatever form the page gives them.
                QStringList texts;
                for (const standin::StandinInventoryLine& line : book.inventory(kTenant, id)->lines)
                    texts << InventoryLineTile::quantityText(line.realQty);
                return texts.join(u' ');
            },
        .storedStatus = [&book, id] { return book.inventory(kTenant, id)->status; } };
}

// The demo's draft order, its quantity changed after the lost launch.
Editor TestValidatingEditors::manufacturingOrder()
{
    auto* page = push(std::make_unique<ManufacturingOrderDetailPage>(*m_f->container, 1, [](bool) {}));
    [&] { QTRY_VERIFY(!page->isLoading()); }();
    auto& book = m_f->server.book<standin::ManufacturingOrderBook>();
    const auto stored = [&book] { return *book.find(kTenant, 1); };
    return { .page = page,
        .faults
        = { "PUT /api/manufacturing/orders/1/release reset", "GET /api/manufacturing/orders/1 status=503" },
        .stepPath = QStringLiteral("/api/manufacturing/orders/1/release"),
        .step =
            [page] {
                // The button is found by its text at each press and not kept, and confirm() starts
                // waiting only if the click went through.
                return click(withText(page->workflowButtons(), QStringLiteral("Lancer fabrication")))
                    && confirm();
            },
        .change =
            [page] {
                // Selecting everything makes the typed text replace the old quantity instead of
                // joining it. `shown` turns "12,5" into "12.5" before reading it as a number;
                // going through a double on both sides also makes "10,00" on the page equal to a
                // stored 10.
                page->quantityField()->selectAll();
                QTest::keyClicks(page->quantityField(), QStringLiteral("12,5"));
                return true;
            },
        .save = [page] { return click(withText(page->workflowButtons(), QStringLiteral("Mettre à jour"))); },
        .readOnly = [page] { return page->isReadonly(); },
        .shown
        = [page] { return QString::number(page->quantityField()->text().replace(u',', u'.').toDouble()); },
        .stored = [stored] { return QString::number(stored().value("quantityToProduce").toDouble()); },
        .storedStatus = [stored] { return stored().value("status").toString(); } };
}

// The demo's first quotation, a draft, sent by "Envoyer"; a line added after the lost sending.
Editor TestValidatingEditors::quotation()
{
    auto* page
        = push(std::make_unique<QuotationDetailPage>(*m_f->container, QuotationDetailPageParams { .id = 1 }));
    // The end of loading is not taken as proof that the header is filled, so the client is waited
    // for too before the quotation can be sent.
    [&] {
        QTRY_VERIFY(!page->isLoading());
        QTRY_VERIFY(page->headerCard()->client());
    }();
    auto& book = m_f->server.book<standin::QuotationBook>();
    const auto stored = [&book] { return *book.find(kTenant, 1); };
    return { .page = page,
        .faults = { "PUT /api/sales/quotations/1/send reset", "GET /api/sales/quotations/1 status=500" },
        .stepPath = QStringLiteral("/api/sales/quotations/1/send"),
        .step
        = [page] { return click(withText(page->statusButtons(), QStringLiteral("Envoyer"))) && confirm(); },
        .change =
            [page] {
                // The extra line goes through the panel's add(), which needs no advance of the
                // clock, unlike the sale's propose(). The page then has one line more than the
                // quotation already sent.
                QuotationLine line;
                line.productId = 8;
                line.productCode = QStringLiteral("ART8");
                line.productName = QStringLiteral("Produit 8");
                line.quantity = 2;
                line.unitPriceHt = 100;
                page->quickAddPanel()->prefillFromLine(line);
                page->quickAddPanel()->add();
                return true;
            },
        .held = QStringLiteral("L'envoi précédent n'est pas confirmé"),
        .save = [page] { return click(page->statusButton(QuotationAction::save)); },
        .readOnly = [page] { return page->isReadonly(); },
        .shown = [page] { return count(page->lines().size()); },
        .stored = [stored] { return count(stored().value("lines").toArray().size()); },
        .storedStatus = [stored] { return stored().value("status").toString(); } };
}

// Fifteen rows: each of the eight editors with the step pressed again, and the seven that can save
// with the document saved instead. Both ways must end in the same status and the same words.
void TestValidatingEditors::aChangeAfterALostStepIsNeverClaimed_data()
{
    // The order and types of these columns must match the values streamed into each row below, and
    // their names must match the QFETCH lines of the test.
    QTest::addColumn<Opening>("open");
    QTest::addColumn<bool>("saving"); // the document saved after the change, else the step pressed again
    QTest::addColumn<QString>("unconfirmed"); // the first press's words name its step
    QTest::addColumn<QString>("status"); // the document's once the step is done
    QTest::addColumn<QString>("words"); // said over the document as stored

    // The common end of all the final messages, which are compared whole, spaces and punctuation
    // included. The sale adds one more sentence after it.
    const QString since = QStringLiteral(" ; les modifications faites depuis ne sont pas enregistrées.");
    // The first message is looked for with contains(), so a part of it is enough; the return's row
    // gives no more than "n'est pas confirmé".
    const QString validation = QStringLiteral("La validation n'est pas confirmée");
    // `saves` says whether the editor has a save at all, not which way a row goes. To cover a new
    // editor, add its builder and one entry here.
    const struct {
        const char* name;
        Opening open;
        bool saves;
        QString unconfirmed;
        QString status;
        QString words;
    } editors[] = {
        { "sale", &TestValidatingEditors::sale, true, validation, "VALIDATED",
            "Vente validée telle qu'elle était enregistrée" + since
                + " Corrigez-la depuis la liste des ventes pour les y mettre." },
        { "return", &TestValidatingEditors::saleReturn, true, "n'est pas confirmé", "VALIDATED",
            "Bon de retour validé tel qu'il était enregistré" + since },
        { "receipt order", &TestValidatingEditors::receiptOrder, true, validation, "VALIDATED",
            "Bon validé tel qu'il était enregistré" + since },
        { "stock exit", &TestValidatingEditors::stockExit, true, validation, "VALIDATED",
            "Bon de sortie validé tel qu'il était enregistré" + since },
        { "purchase order", &TestValidatingEditors::purchaseOrder, true,
            QStringLiteral("La confirmation n'est pas confirmée"), "CONFIRMED",
            "Bon de commande confirmé tel qu'il était enregistré" + since },
        { "count", &TestValidatingEditors::stockCount, false, validation, "VALIDATED",
            "Inventaire validé tel qu'il était enregistré" + since },
        { "manufacturing order", &TestValidatingEditors::manufacturingOrder, true,
            QStringLiteral("Le lancement n'est pas confirmé"), "RELEASED",
            "Ordre lancé tel qu'il était enregistré" + since },
        { "quotation", &TestValidatingEditors::quotation, true, QStringLiteral("L'envoi n'est pas confirmé"),
            "SENT", "Devis envoyé tel qu'il était enregistré" + since },
    };
    for (const auto& e : editors) {
        QTest::addRow("%s, the step again", e.name)
            << e.open << false << e.unconfirmed << e.status << e.words;
        if (e.saves)
            QTest::addRow("%s, saved", e.name) << e.open << true << e.unconfirmed << e.status << e.words;
    }
}

// The server carries out the step but its answer is lost, so the page goes on as if the document
// were still a draft. A change is typed in that state, then the step or the save makes the page
// find out. The order of the phases is the test: faults added, step pressed, faults used up and
// cleared, change made, second press.
void TestValidatingEditors::aChangeAfterALostStepIsNeverClaimed()
{
    QFETCH(Opening, open);
    QFETCH(bool, saving);
    QFETCH(QString, unconfirmed);
    QFETCH(QString, status);
    QFETCH(QString, words);
    const Editor editor = (this->*open)();
    QVERIFY(editor.page);
    // Added only after the builder has finished, or they would hit the requests that open and
    // store the document. Each text must parse, since the result is dereferenced unchecked.
    for (const QString& fault : editor.faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    QVERIFY(editor.step());
    QTRY_VERIFY2(shownSnackbar(editor.page).contains(unconfirmed), qPrintable(shownSnackbar(editor.page)));
    // The server did it; the page cannot know yet.
    QCOMPARE(editor.storedStatus(), status);
    // The document as the step found it, taken after the server did the step and before the
    // change. It is the measure for the end: a sale validated with one line must still give "1".
    const QString before = editor.stored();
    // The page's own read after the lost step is part of the double fault: it must have failed
    // before the server is mended, or it would find the step done and close the page meanwhile.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.faults().faults(), [](const standin::Fault& f) { return f.times == 0; }));
    // From here on requests get through again, so the second press can learn what became of the
    // first.
    m_f->server.faults().clear();
    // The page must still be open to changes although the server's document is already done;
    // otherwise the change below could not be typed and the row would prove nothing.
    QVERIFY(!editor.readOnly());
    QVERIFY(editor.change());
    if (!editor.held.isEmpty())
        QTRY_VERIFY2(
            shownSnackbar(editor.page).startsWith(editor.held), qPrintable(shownSnackbar(editor.page)));
    QVERIFY(saving ? editor.save() : editor.step());
    // Compared whole, unlike the two earlier messages: the words must say both that the step was
    // done and that the later changes are not stored.
    QTRY_COMPARE(shownSnackbar(editor.page), words);
    // A page that closed after its step would take away the message and the sight of the stored
    // document, so the editor must still be on top.
    QCOMPARE(m_navigator->currentPage(), editor.page);
    QTRY_VERIFY(editor.readOnly());
    QCOMPARE(editor.storedStatus(), status);
    QCOMPARE(editor.stored(), before); // nothing typed since went in
    // Retried, because the page may reread the document after the message appears. For the sale,
    // the page's "2" has to fall back to the server's "1".
    QTRY_COMPARE(editor.shown(), editor.stored()); // the page shows the document as stored
    // Gathers the key of each request sent for the step, the one whose answer was cut included.
    // Reads are left out, and a save on another path does not match the step's ending.
    QList<QByteArray> keys;
    for (const standin::HttpRequest& r : m_f->server.requests())
        if (r.method != "GET" && r.path.endsWith(editor.stepPath))
            keys << r.header("Idempotency-Key");
    QVERIFY(!keys.isEmpty());
    // Needed for the next check to mean anything: requests without the header would all give an
    // empty key and count as equal.
    QVERIFY(!keys.first().isEmpty());
    // Two requests under one key give 2 and 2. Had the second press taken a new key, the first
    // would be found once among two, and the server could not tell the repeat from a new step.
    QCOMPARE(keys.count(keys.first()), keys.size());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// Builds the QApplication the widgets need and runs the class. As the Q_OBJECT class is declared
// in a .cpp, its generated moc code has to be included here, after the class.
QTEST_MAIN(TestValidatingEditors)
#include "test_validating_editors.moc"
