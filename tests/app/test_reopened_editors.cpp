// Every editor of a new document, its creation's answer lost and its reading failing, then the
// page left and opened again for the same document and saved: the creation went under one key,
// the server holds one document, and no key went with another request.
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/providers.h"
#include "features/inventory/presentation/inventory_list_page.h"
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"
#include "features/purchase/presentation/pages/order/order_detail_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_totals_bar.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/article_completion_field.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_header_card.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_line_tile.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_totals_bar.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/editor/presentation/quotation_header_card.h"
#include "features/quotation/editor/presentation/quotation_quick_add_panel.h"
#include "standin/books/bom_book.h"
#include "standin/books/inventory_book.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/books/purchase_order_book.h"
#include "standin/books/quotation_book.h"
#include "standin/books/return_order_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
// A warehouse without a count in progress.
constexpr qint64 kCountWarehouse = 28;

// One editor of a new document as the user fills it, and the documents the server holds.
struct Creation {
    std::function<QWidget*()> open; // the editor pushed and filled, the same way each time
    std::function<bool(QWidget*)> save;
    std::function<bool(QWidget*)> saved; // none: the editor gives way once saved
    QStringList faults; // the creation's answer lost, and its reading failing
    QString path; // the creation's request
    std::function<qsizetype()> stored;
};

bool click(QPushButton* button)
{
    if (!button || !QTest::qWaitFor([button] { return button->isEnabled() && button->isVisible(); }))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

template <class T> bool choose(SearchablePicker<T>* picker, const QString& containing)
{
    if (!picker->isPopupOpen())
        picker->openPopup();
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

QPushButton* withText(const QList<QPushButton*>& buttons, const QString& text)
{
    for (QPushButton* b : buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TestReopenedEditors : public QObject {
    Q_OBJECT

public:
    using Opening = Creation (TestReopenedEditors::*)();

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        provideCountableProductSearch(*m_f->container); // as the product feature does in the app
        m_f->preferences.setInt(QStringLiteral("currentWarehouseId"), kCountWarehouse);
        m_navigator = std::make_unique<Navigator>();
        m_f->navigation.setNavigator(m_navigator.get());
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1366, 768);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_f.reset();
    }

    void aCreationLeftUnknownIsMadeOnceWhenOpenedAgain_data();
    void aCreationLeftUnknownIsMadeOnceWhenOpenedAgain();

private:
    template <class Page> Page* push(std::unique_ptr<Page> page)
    {
        Page* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }

    Creation purchaseOrder();
    Creation supplierReturn();
    Creation quotation();
    Creation manufacturingOrder();
    Creation stockCount();

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
};

Q_DECLARE_METATYPE(TestReopenedEditors::Opening)

// A new purchase order of the first supplier and one line.
Creation TestReopenedEditors::purchaseOrder()
{
    auto& book = m_f->server.book<standin::PurchaseOrderBook>();
    return { .open = [this]() -> QWidget* {
                auto* page
                    = push(std::make_unique<OrderDetailPage>(*m_f->container, OrderDetailPageParams {}));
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
        .stored = [&book] { return book.search(kTenant, {}).size(); } };
}

// A new free return of supplier Atlas, warehouse Tunis and one article.
Creation TestReopenedEditors::supplierReturn()
{
    auto& book = m_f->server.book<standin::ReturnOrderBook>();
    return { .open = [this]() -> QWidget* {
                auto* page = push(std::make_unique<ReturnOrderDetailPage>(
                    *m_f->container, ReturnOrderDetailPageParams { std::nullopt, {} }));
                if (!choose(page->header()->supplierPicker(), QStringLiteral("Atlas Fournitures"))
                    || !choose(page->header()->depotPicker(), QStringLiteral("Tunis")))
                    return nullptr;
                QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
                if (page->rows().isEmpty())
                    return nullptr;
                ArticleCompletionField* field = page->rows().first()->articleField();
                field->setFocus();
                QTest::keyClicks(field, QStringLiteral("savon"));
                if (!QTest::qWaitFor([field] { return field->optionsShown(); }))
                    return nullptr;
                field->chooseOption(0);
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
                return shownSnackbar(page) == u"Brouillon enregistré"
                    && static_cast<ReturnOrderDetailPage*>(page)->loadedReturn()->id;
            },
        .faults = { "POST /api/return-orders reset", "POST /api/return-orders/search status=503" },
        .path = QStringLiteral("/api/return-orders"),
        .stored = [&book] { return book.search(kTenant, {}).size(); } };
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
                page->quickAddPanel()->prefillFromLine(line);
                page->quickAddPanel()->add();
                page->headerCard()->noteField()->setPlainText(QStringLiteral("Livraison unique"));
                return page;
            },
        .save =
            [](QWidget* page) {
                static_cast<QuotationDetailPage*>(page)->save();
                return true;
            },
        .faults = { "POST /api/sales/quotations reset", "POST /api/sales/quotations/search status=502" },
        .path = QStringLiteral("/api/sales/quotations"),
        .stored = [&book] { return book.quotations(kTenant).size(); } };
}

// A new manufacturing order of a product with an active bill, four to make.
Creation TestReopenedEditors::manufacturingOrder()
{
    auto& book = m_f->server.book<standin::ManufacturingOrderBook>();
    QString product;
    for (const standin::StandinBom& bill : m_f->server.book<standin::BomBook>().boms(kTenant))
        if (bill.active && product.isEmpty())
            product = bill.productName;
    return { .open = [this, product]() -> QWidget* {
                auto* page = push(std::make_unique<ManufacturingOrderDetailPage>(
                    *m_f->container, std::nullopt, [](bool) {}));
                if (!QTest::qWaitFor([page] { return !page->isLoading(); }))
                    return nullptr;
                if (!choose(page->productPicker(), product) || !choose(page->depotPicker(), QString()))
                    return nullptr;
                page->quantityField()->setFocus();
                page->quantityField()->selectAll();
                QTest::keyClicks(page->quantityField(), QStringLiteral("4"));
                return page;
            },
        .save =
            [](QWidget* page) {
                return click(withText(static_cast<ManufacturingOrderDetailPage*>(page)->workflowButtons(),
                    QStringLiteral("Créer l'OF")));
            },
        .faults = { "POST /api/manufacturing/orders/from-bom reset",
            "POST /api/manufacturing/orders/search status=502" },
        .path = QStringLiteral("/api/manufacturing/orders/from-bom"),
        .stored = [&book] { return book.orders(kTenant).size(); } };
}

// A new count of the warehouse, from the list's "Nouveau".
Creation TestReopenedEditors::stockCount()
{
    auto& book = m_f->server.book<standin::InventoryBook>();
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
                qsizetype n = 0;
                for (const standin::StandinInventory& count : book.inventories(kTenant))
                    n += count.warehouseId == kCountWarehouse;
                return n;
            } };
}

void TestReopenedEditors::aCreationLeftUnknownIsMadeOnceWhenOpenedAgain_data()
{
    QTest::addColumn<Opening>("open");
    QTest::newRow("purchase order") << &TestReopenedEditors::purchaseOrder;
    QTest::newRow("supplier return") << &TestReopenedEditors::supplierReturn;
    QTest::newRow("quotation") << &TestReopenedEditors::quotation;
    QTest::newRow("manufacturing order") << &TestReopenedEditors::manufacturingOrder;
    QTest::newRow("count") << &TestReopenedEditors::stockCount;
}

void TestReopenedEditors::aCreationLeftUnknownIsMadeOnceWhenOpenedAgain()
{
    QFETCH(Opening, open);
    const Creation creation = (this->*open)();
    const qsizetype before = creation.stored();
    QWidget* page = creation.open();
    QVERIFY(page);
    for (const QString& fault : creation.faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    QVERIFY(creation.save(page));
    QTRY_VERIFY2(shownSnackbar(page).contains(QStringLiteral("réessayez")),
        qPrintable(shownSnackbar(m_navigator.get())));
    // The server made it; the page cannot know.
    QCOMPARE(creation.stored(), before + 1);
    m_f->server.faults().clear();

    // Left, then opened again for the same document and saved.
    m_navigator->pop();
    page = creation.open();
    QVERIFY(page);
    QVERIFY(creation.save(page));
    if (creation.saved)
        QTRY_VERIFY(creation.saved(page));
    else
        QTRY_VERIFY(m_navigator->currentPage() != page);
    QCOMPARE(creation.stored(), before + 1);
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo(creation.path, "POST");
    QCOMPARE(posts.size(), 2);
    QVERIFY(!posts.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

QTEST_MAIN(TestReopenedEditors)
#include "test_reopened_editors.moc"
