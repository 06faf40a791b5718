// The supplier return editor and the return from a receipt order, driven by keys on the stand-in
// over a manual clock: the pickers and their searches, the lines and their totals, the bodies of
// a save, a validation and a cancellation, the actions by right and state, failures shown in
// words, one request at a time; then the returnable lines, their quantities and the creation;
// the editors' window classes; screenshots in French and Arabic, wide and narrow.
#include "purchase_fixture.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/second_write.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/receipt_order_detail_styles.h"
#include "features/purchase/presentation/pages/return_orders/return_from_receipt/return_from_receipt_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/article_completion_field.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_header_card.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_line_tile.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_totals_bar.h"
#include "standin/books/article_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/return_order_book.h"
#include "standin/responder.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
const QString kBase = QStringLiteral("/api/return-orders");
const QString kSupplierSearch = QStringLiteral("/api/suppliers/searchByCodeOrName");
const QString kArticleSearch = QStringLiteral("/api/products/searchByReferenceOrName");

QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// The dialog open over the window, if any.
QDialog* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

QPushButton* dialogButton(QDialog* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QPushButton* retryOf(QWidget* errorView)
{
    for (QPushButton* b : errorView->findChildren<QPushButton*>())
        if (b->text() == u"Réessayer")
            return b;
    return nullptr;
}

QJsonObject line(qint64 productId, double unit, double discount, double fodec, double tva, double quantity)
{
    return QJsonObject { { "productId", productId }, { "unitCostHt", unit }, { "discountRate", discount },
        { "fodecRate", fodec }, { "tvaRate", tva }, { "quantity", quantity } };
}

} // namespace

class TestReturnPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<PurchaseFixture>();
        m_navigator = std::make_unique<Navigator>();
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1366, 768);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    void cleanup()
    {
        while (QDialog* dialog = openDialog())
            dialog->reject();
        const bool settled = QTest::qWaitFor([&] { return allAnswered(); });
        m_navigator.reset();
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
    }

    void aNewReturnByKeys();
    void aSavedDraftIsUpdatedAndKeepsItsWarehouse();
    void loadedLinesAreShownAndCountedAsHeld();
    void typedFieldsChangeTheirLine_data();
    void typedFieldsChangeTheirLine();
    void aPickedArticleTakesItsPurchasePrice_data();
    void aPickedArticleTakesItsPurchasePrice();
    void anOlderArticleAnswerIsDropped();
    void withoutSupplierOrWarehouseNothingIsSent();
    void aLinkedDraftHasNoPickerAndValidates();
    void validation_data();
    void validation();
    void oneRequestAtATime();
    void aLostAnswerIsReadBack_data();
    void aLostAnswerIsReadBack();
    void aChangeAfterALostValidationIsNamed_data();
    void aChangeAfterALostValidationIsNamed();
    void anOlderTwinIsNotTakenForTheCreation();
    void aChangeAfterALostWriteSettlesItFirst_data();
    void aChangeAfterALostWriteSettlesItFirst();
    void cancellation_data();
    void cancellation();
    void actionsFollowRightsAndState_data();
    void actionsFollowRightsAndState();
    void aFailedLoadOffersARetry();
    void openedWithAReceiptOrder();
    void pickersChooseTheReceiptOrder();
    void quantitiesStayWithinTheReturnable();
    void createsOnlyTheLinesToReturn();
    void aRefusedCreationKeepsWhatWasTyped();
    void aLostCreationLeavesOneReturn_data();
    void aLostCreationLeavesOneReturn();
    void aLostCreationThenOtherQuantitiesAsks_data();
    void aLostCreationThenOtherQuantitiesAsks();
    void aLostCreationIsShownAgainWhenThePageComesBack();
    void aFailedReturnablesLoadOffersARetry();
    void windowClasses_data();
    void windowClasses();
    void screenshots();

private:
    // Once the signed-in user is known, so its rights show.
    ReturnOrderDetailPage* openEditor(std::optional<qint64> id = {}, ReturnPageClosed onClosed = {})
    {
        auto page = std::make_unique<ReturnOrderDetailPage>(
            *m_f->container, ReturnOrderDetailPageParams { id, std::move(onClosed) });
        ReturnOrderDetailPage* raw = page.get();
        m_navigator->push(std::move(page));
        if (!QTest::qWaitFor([this] { return userKnown(); }))
            qWarning("the signed-in user was not loaded");
        return raw;
    }
    bool userKnown() const
    {
        const QList<standin::HttpRequest> asked = m_f->server.requestsTo("/api/me/context");
        return !asked.isEmpty() && asked.last().status != 0
            && !m_f->container->read(currentUserProvider).isLoading();
    }
    ReturnOrderDetailPage* openLoaded(qint64 id, ReturnPageClosed onClosed = {})
    {
        ReturnOrderDetailPage* page = openEditor(id, std::move(onClosed));
        if (!QTest::qWaitFor([page] { return !page->isLoading() && page->loadedReturn(); }))
            qWarning("the return was not loaded");
        return page;
    }
    ReturnFromReceiptPage* openFromReceipt(std::optional<qint64> id = {}, ReturnPageClosed onClosed = {})
    {
        auto page = std::make_unique<ReturnFromReceiptPage>(
            *m_f->container, ReturnFromReceiptPageParams { id, std::move(onClosed) });
        ReturnFromReceiptPage* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }
    // Every request of the client has its outcome (a connection closed on it counts).
    bool allAnswered() const { return m_f->inFlight->count == 0; }
    standin::ReturnOrderBook& returns() { return m_f->server.book<standin::ReturnOrderBook>(); }
    // A free draft of supplier 4 and warehouse 1 with these lines, stored on the stand-in.
    qint64 storeDraft(const QJsonArray& lines, const QString& reason = {})
    {
        QJsonObject body { { "supplierId", 4 }, { "warehouseId", 1 }, { "orderDetails", lines } };
        if (!reason.isEmpty())
            body.insert("returnReason", reason);
        return returns().create(kTenant, body).order.value("id").toInteger();
    }
    qint64 storeValidated()
    {
        const qint64 id = storeDraft({ line(3, 20, 0, 0, 19, 1) });
        returns().validate(kTenant, id);
        return id;
    }
    // The first validated receipt order of the demo, and a draft built from its first line.
    QJsonObject validatedReceipt()
    {
        return m_f->server.book<standin::ReceiptOrderBook>()
            .search(kTenant, QJsonObject { { "status", "VALIDATED" } })
            .first();
    }
    qint64 storeLinkedDraft()
    {
        const QJsonObject receipt = validatedReceipt();
        const qint64 lineId
            = receipt.value("orderDetails").toArray().first().toObject().value("id").toInteger();
        return returns()
            .createFromReceipt(kTenant,
                QJsonObject { { "receiptOrderId", receipt.value("id") },
                    { "lines",
                        QJsonArray {
                            QJsonObject { { "receiptOrderLineId", lineId }, { "quantity", 1 } } } } })
            .order.value("id")
            .toInteger();
    }
    QList<standin::HttpRequest> writes() const
    {
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if ((r.method == "POST" || r.method == "PUT") && r.path.startsWith(kBase)
                && !r.path.endsWith("/search"))
                found << r;
        return found;
    }
    // Chooses, in the open list of the picker, the row whose label holds `text`.
    template <class Picker> bool choose(Picker* picker, const QString& text)
    {
        if (!picker->isPopupOpen())
            picker->openPopup();
        m_f->scheduler.advance(0ms);
        if (!QTest::qWaitFor([&] { return picker->rowLabels().join('\n').contains(text); }))
            return false;
        const QStringList labels = picker->rowLabels();
        for (int i = 0; i < labels.size(); ++i)
            if (labels.at(i).contains(text)) {
                picker->chooseRow(i);
                return true;
            }
        return false;
    }
    // A supplier and a warehouse chosen on a new return.
    void chooseParties(ReturnOrderDetailPage* page)
    {
        QVERIFY(choose(page->header()->supplierPicker(), QStringLiteral("Atlas Fournitures")));
        QVERIFY(choose(page->header()->depotPicker(), QStringLiteral("Tunis")));
    }
    // Types into the article field of the row and takes the first option.
    bool pickArticle(ReturnLineTile* row, const QString& text)
    {
        ArticleCompletionField* field = row->articleField();
        field->setFocus();
        QTest::keyClicks(field, text);
        if (!QTest::qWaitFor([field] { return field->optionsShown(); }))
            return false;
        field->chooseOption(0);
        return true;
    }
    static void retype(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    bool confirmDialog(const QString& button)
    {
        QDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = openDialog()) != nullptr; }))
            return false;
        QPushButton* b = dialogButton(dialog, button);
        if (!b)
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }

    std::unique_ptr<PurchaseFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
};

void TestReturnPages::aNewReturnByKeys()
{
    ReturnOrderDetailPage* page = openEditor();
    QCOMPARE(page->appBar()->title(), QStringLiteral("Nouveau retour"));
    ReturnHeaderCard* header = page->header();
    QCOMPARE(header->dateField()->text(), QStringLiteral("2026-01-01"));
    QVERIFY(header->numberField()->isReadOnly());
    QVERIFY(page->emptyLinesLabel()->isVisible());
    QTRY_VERIFY(page->totalsBar()->saveButton()->isVisible());
    QVERIFY(!page->totalsBar()->saveButton()->isEnabled());
    QVERIFY(!page->totalsBar()->validateButton()->isEnabled());
    QVERIFY(!page->cancelReturnButton()->isVisible());

    // The supplier first: "atl" asked once, 400 ms after the last key.
    SearchablePicker<Fournisseur>* suppliers = header->supplierPicker();
    QTRY_COMPARE(QApplication::focusWidget(), suppliers->display());
    QTest::keyClick(suppliers->display(), 'a');
    QVERIFY(suppliers->isPopupOpen());
    QTest::keyClicks(suppliers->searchField(), QStringLiteral("tl"));
    const auto asked = [this](const QString& text) {
        int n = 0;
        for (const standin::HttpRequest& r : m_f->server.requestsTo(kSupplierSearch, "GET"))
            n += r.queryValue("value") == text;
        return n;
    };
    m_f->scheduler.advance(399ms);
    QCoreApplication::processEvents();
    QCOMPARE(asked("atl"), 0);
    QCOMPARE(asked("at"), 0);
    m_f->scheduler.advance(1ms);
    QTRY_COMPARE(asked("atl"), 1);
    QCOMPARE(m_f->server.requestsTo(kSupplierSearch, "GET").last().queryValue("size"), QStringLiteral("50"));
    QTRY_VERIFY(!suppliers->rowLabels().isEmpty());
    QVERIFY(suppliers->rowLabels().first().endsWith(QStringLiteral(" - Atlas Fournitures")));
    QTest::keyClick(suppliers->searchField(), Qt::Key_Return);
    QTest::keyClick(suppliers->list(), Qt::Key_Return);
    QVERIFY(suppliers->selected());
    QVERIFY(!page->totalsBar()->saveButton()->isEnabled()); // the warehouse is missing

    // The warehouse: the first 50, filtered here.
    SearchablePicker<Depot>* depots = header->depotPicker();
    QTest::keyClick(depots->display(), Qt::Key_Down);
    QTRY_VERIFY(!depots->rowLabels().isEmpty());
    const int listed = depots->rowLabels().size();
    QTest::keyClicks(depots->searchField(), QStringLiteral("tunis"));
    m_f->scheduler.advance(0ms);
    QTRY_VERIFY(depots->rowLabels().size() < listed);
    QTest::keyClick(depots->searchField(), Qt::Key_Return);
    QTest::keyClick(depots->list(), Qt::Key_Return);
    QVERIFY(depots->selected());
    QTRY_VERIFY(page->totalsBar()->saveButton()->isEnabled());
    QVERIFY(page->totalsBar()->validateButton()->isEnabled());

    // A line: the article picked by its name takes its default purchase price.
    QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
    QCOMPARE(page->rows().size(), 1);
    QVERIFY(!page->emptyLinesLabel()->isVisible());
    ReturnLineTile* row = page->rows().first();
    QCOMPARE(QApplication::focusWidget(), row->articleField());
    QCOMPARE(row->quantityField()->text(), QStringLiteral("1"));
    // By keys: the options under the field, Down to the first, Enter.
    QTest::keyClicks(row->articleField(), QStringLiteral("savon"));
    QTRY_VERIFY(row->articleField()->optionsShown());
    QCOMPARE(m_f->server.requestsTo(kArticleSearch, "GET").last().queryValue("size"), QStringLiteral("10"));
    QVERIFY(!row->articleField()->optionLabels().isEmpty());
    QAbstractItemView* options = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"articleCompletionList" && w->isVisible())
            options = qobject_cast<QAbstractItemView*>(w);
    QVERIFY(options);
    QCOMPARE(options->width(), ArticleCompletionField::kListWidth);
    QTest::keyClick(options, Qt::Key_Down);
    QTest::keyClick(options, Qt::Key_Return);
    QTRY_VERIFY(row->line().productId > 0);
    standin::StandinProduct* product
        = m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(row->line().productId);
    QVERIFY(product);
    QTRY_COMPARE(row->priceField()->text(), fixedDecimals(product->defaultPurchasePriceHt, 3));
    QCOMPARE(row->line().unitCostHt, product->defaultPurchasePriceHt);
    QCOMPARE(row->line().tvaRate, 0.0); // the VAT is not taken from the product
    retype(row->quantityField(), QStringLiteral("3"));
    retype(row->rateField(), QStringLiteral("19"));
    QCOMPARE(page->totalsBar()->ttcAmount()->text(),
        fixedDecimals(product->defaultPurchasePriceHt * 3 * 1.19, 3) + QStringLiteral(" TND"));

    QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(writes().size(), 1);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Brouillon enregistré"));
    const QJsonObject body = writes().first().jsonObject();
    QCOMPARE(writes().first().method, QByteArray("POST"));
    QVERIFY(!body.contains("returnDate"));
    QVERIFY(!body.contains("id"));
    QCOMPARE(body.value("status").toString(), QStringLiteral("DRAFT"));
    QCOMPARE(body.value("supplierId").toInteger(), suppliers->selected()->id.value_or(-1));
    QCOMPARE(body.value("warehouseId").toInteger(), depots->selected()->id);
    const QJsonObject sent = body.value("orderDetails").toArray().first().toObject();
    QCOMPARE(sent.value("productId").toInteger(), row->line().productId);
    QCOMPARE(sent.value("quantity").toDouble(), 3.0);
    QCOMPARE(sent.value("tvaRate").toDouble(), 19.0); // a percentage, as typed
    QCOMPARE(sent.value("unitCostHt").toDouble(), product->defaultPurchasePriceHt);

    // Saved: the warehouse is fixed, the title and the number as they were.
    QTRY_VERIFY(!depots->isEnabled());
    QVERIFY(suppliers->isEnabled());
    QCOMPARE(page->appBar()->title(), QStringLiteral("Nouveau retour"));
    QCOMPARE(header->numberField()->text(), QString());

    // Saved again: the same return, updated.
    const qint64 id = page->loadedReturn()->id.value_or(0);
    QVERIFY(id > 0);
    QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(writes().size(), 2);
    QCOMPARE(writes().last().method, QByteArray("PUT"));
    QCOMPARE(writes().last().path, kBase + QStringLiteral("/%1").arg(id));
    QCOMPARE(writes().last().jsonObject().value("warehouseId").toInteger(), depots->selected()->id);
}

void TestReturnPages::aSavedDraftIsUpdatedAndKeepsItsWarehouse()
{
    const qint64 id = storeDraft({ line(3, 20, 0, 0, 19, 1) }, QStringLiteral("Erreur de commande"));
    ReturnOrderDetailPage* page = openLoaded(id);
    QCOMPARE(page->appBar()->title(), QStringLiteral("Bon de retour"));
    ReturnHeaderCard* header = page->header();
    // Shown as the return names them, without a request.
    QCOMPARE(header->supplierPicker()->display()->text(), QStringLiteral("Atlas Fournitures"));
    QVERIFY(header->depotPicker()->display()->text().contains(QStringLiteral("Tunis")));
    QVERIFY(m_f->server.requestsTo(kSupplierSearch).isEmpty());
    QVERIFY(!header->depotPicker()->isEnabled());
    QVERIFY(header->supplierPicker()->isEnabled());
    QCOMPARE(header->reasonField()->text(), QStringLiteral("Erreur de commande"));

    // An emptied reason means unchanged; the lines as on screen.
    header->reasonField()->clear();
    QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(writes().size(), 1);
    const standin::HttpRequest put = writes().first();
    QCOMPARE(put.method, QByteArray("PUT"));
    QCOMPARE(put.path, kBase + QStringLiteral("/%1").arg(id));
    const QJsonObject body = put.jsonObject();
    QCOMPARE(body.value("id").toInteger(), id);
    QCOMPARE(body.value("returnReason").toString(), QStringLiteral("Erreur de commande"));
    QCOMPARE(body.value("supplierId").toInteger(), 4);
    QCOMPARE(body.value("warehouseId").toInteger(), 1);
    QVERIFY(!body.contains("returnDate"));
    QVERIFY(!body.contains("receiptOrderId"));
}

void TestReturnPages::loadedLinesAreShownAndCountedAsHeld()
{
    const qint64 id = storeDraft({ line(3, 100, 10, 1, 19, 2), line(5, 10, 0, 0, 7.5, 2.5) });
    ReturnOrderDetailPage* page = openLoaded(id);
    QCOMPARE(page->rows().size(), 2);
    ReturnLineTile* first = page->rows().at(0);
    ReturnLineTile* second = page->rows().at(1);
    QCOMPARE(first->priceField()->text(), QStringLiteral("100.000"));
    QCOMPARE(first->totalLabel()->text(), QStringLiteral("216.342 TND"));
    // A loaded 2.5 and 7.5 are shown, counted and sent as held.
    QCOMPARE(second->quantityField()->text(), QStringLiteral("2.5"));
    QCOMPARE(second->rateField()->text(), QStringLiteral("7.5"));
    QCOMPARE(second->totalLabel()->text(), QStringLiteral("26.875 TND"));
    ReturnTotalsBar* totals = page->totalsBar();
    QCOMPARE(totals->htAmount()->text(), QStringLiteral("205.000 TND"));
    QCOMPARE(totals->tvaAmount()->text(), QStringLiteral("38.217 TND"));
    QCOMPARE(totals->ttcAmount()->text(), QStringLiteral("243.217 TND"));
    QVERIFY(page->columnHeader()->isVisible());

    QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(writes().size(), 1);
    const QJsonArray sent = writes().first().jsonObject().value("orderDetails").toArray();
    QCOMPARE(sent.at(0).toObject().value("discountRate").toDouble(), 10.0);
    QCOMPARE(sent.at(0).toObject().value("fodecRate").toDouble(), 1.0);
    QCOMPARE(sent.at(1).toObject().value("quantity").toDouble(), 2.5);
    QCOMPARE(sent.at(1).toObject().value("tvaRate").toDouble(), 7.5);

    // The second line removed: the first shows and counts its own line.
    QTest::mouseClick(second->deleteButton(), Qt::LeftButton);
    QCOMPARE(page->rows().size(), 1);
    QCOMPARE(page->rows().first(), first);
    QCOMPARE(totals->htAmount()->text(), QStringLiteral("180.000 TND"));
    QCOMPARE(totals->tvaAmount()->text(), QStringLiteral("36.342 TND"));
    QCOMPARE(totals->ttcAmount()->text(), QStringLiteral("216.342 TND"));
}

void TestReturnPages::typedFieldsChangeTheirLine_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    QTest::newRow("quantity") << "quantity"
                              << "4"
                              << "4" << 4.0;
    QTest::newRow("emptied quantity counts 1") << "quantity"
                                               << ""
                                               << "" << 1.0;
    QTest::newRow("quantity takes digits only") << "quantity"
                                                << "2,5"
                                                << "25" << 25.0;
    QTest::newRow("price with a comma") << "price"
                                        << "12,5"
                                        << "12,5" << 12.5;
    QTest::newRow("price keeps one separator") << "price"
                                               << "1.2.3"
                                               << "1.23" << 1.23;
    QTest::newRow("price refuses letters") << "price"
                                           << "8a"
                                           << "8" << 8.0;
    QTest::newRow("VAT with a comma") << "rate"
                                      << "7,5"
                                      << "7,5" << 7.5;
}

void TestReturnPages::typedFieldsChangeTheirLine()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, value);
    const qint64 id = storeDraft({ line(3, 20, 0, 0, 19, 1) });
    ReturnOrderDetailPage* page = openLoaded(id);
    ReturnLineTile* row = page->rows().first();
    QLineEdit* edit = field == u"quantity" ? row->quantityField()
        : field == u"price"                ? row->priceField()
                                           : row->rateField();
    retype(edit, typed);
    QCOMPARE(edit->text(), shown);
    const double held = field == u"quantity" ? row->line().quantity
        : field == u"price"                  ? row->line().unitCostHt
                                             : row->line().tvaRate;
    QCOMPARE(held, value);
    QCOMPARE(page->totalsBar()->ttcAmount()->text(),
        fixedDecimals(ReturnLineMath::amountTtc(row->line()), 3) + QStringLiteral(" TND"));
}

void TestReturnPages::aPickedArticleTakesItsPurchasePrice_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("price");
    QTest::newRow("no default purchase price") << true << "0.000";
    QTest::newRow("details refused") << false << "20.000";
}

void TestReturnPages::aPickedArticleTakesItsPurchasePrice()
{
    QFETCH(bool, picked);
    QFETCH(QString, price);
    const qint64 id = storeDraft({ line(3, 20, 0, 0, 19, 1) });
    ReturnOrderDetailPage* page = openLoaded(id);
    ReturnLineTile* row = page->rows().first();
    const qint64 before = row->line().productId;
    standin::ArticleBook& articles = m_f->server.book<standin::ArticleBook>();
    standin::Catalogue& catalogue = articles.catalogue(kTenant);
    QJsonObject details = articles.detailsJson(catalogue, *catalogue.product(7));
    details.remove("defaultPurchasePriceHt");
    m_f->server.answerWith("GET", QStringLiteral("/api/products/{id}"),
        picked ? standin::Answer::json(200, details)
               : standin::Answer::problem(500, "Internal Server Error", "Article illisible.", {}, {}));
    row->articleField()->selectAll();
    QVERIFY(pickArticle(row, QStringLiteral("savon")));
    if (picked) {
        QTRY_VERIFY(row->line().productId != before);
    } else {
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Article illisible."));
        QCOMPARE(row->line().productId, before);
    }
    QCOMPARE(row->priceField()->text(), price);
}

void TestReturnPages::anOlderArticleAnswerIsDropped()
{
    ReturnOrderDetailPage* page = openEditor();
    QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
    ArticleCompletionField* field = page->rows().first()->articleField();
    // "sa" held; "sav" answered; then "sa", answered last, is not shown.
    standin::ArticleBook& articles = m_f->server.book<standin::ArticleBook>();
    standin::Catalogue& catalogue = articles.catalogue(kTenant);
    const auto pageOf = [&articles, &catalogue](qint64 id, const QString& name) {
        QJsonObject article = articles.productJson(catalogue, *catalogue.product(id));
        article.insert("name", name);
        article.insert("reference", QStringLiteral("R%1").arg(id));
        return standin::Answer::json(200,
            QJsonObject { { "content", QJsonArray { article } }, { "totalPages", 1 }, { "totalElements", 1 },
                { "number", 0 } });
    };
    // Kept by the route, which outlives this function until the fixture goes.
    const auto held = std::make_shared<std::shared_ptr<standin::Responder>>();
    m_f->server.routeAsync(
        "GET", kArticleSearch,
        [held, pageOf](const standin::HttpRequest& request, standin::Responder responder) {
            if (request.queryValue("value") == u"sa") {
                *held = std::make_shared<standin::Responder>(responder);
                return;
            }
            responder.send(pageOf(2, QStringLiteral("Savon")));
        },
        standin::StandinServer::Access::Public);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("sa"));
    QTRY_VERIFY(*held);
    QTest::keyClicks(field, QStringLiteral("v"));
    QTRY_COMPARE(field->optionLabels(), QStringList { QStringLiteral("R2 - Savon") });
    (*held)->send(pageOf(1, QStringLiteral("Sardines")));
    QTRY_VERIFY(allAnswered());
    QCoreApplication::processEvents();
    QCOMPARE(field->optionLabels(), QStringList { QStringLiteral("R2 - Savon") });
    const QList<standin::HttpRequest> searches = m_f->server.requestsTo(kArticleSearch, "GET");
    QCOMPARE(searches.last().queryValue("size"), QStringLiteral("10"));
}

void TestReturnPages::withoutSupplierOrWarehouseNothingIsSent()
{
    ReturnOrderDetailPage* page = openEditor();
    QVERIFY(choose(page->header()->supplierPicker(), QStringLiteral("Atlas Fournitures")));
    QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
    page->saveDraft();
    QCOMPARE(shownSnackbar(page), QStringLiteral("Fournisseur et entrepôt sont obligatoires."));
    page->validateReturn();
    QVERIFY(!openDialog());
    QCoreApplication::processEvents();
    QVERIFY(writes().isEmpty());
}

void TestReturnPages::aLinkedDraftHasNoPickerAndValidates()
{
    const qint64 id = storeLinkedDraft();
    const QJsonObject stored = *returns().find(kTenant, id);
    const auto closed = std::make_shared<std::optional<bool>>();
    ReturnOrderDetailPage* page = openLoaded(id, [closed](bool saved) { *closed = saved; });
    QVERIFY(!page->header()->supplierPicker()->isVisibleTo(page));
    QVERIFY(!page->header()->depotPicker()->isVisibleTo(page));
    QVERIFY(page->totalsBar()->saveButton()->isEnabled());

    QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(writes().size(), 1);
    const QJsonObject body = writes().first().jsonObject();
    QCOMPARE(body.value("receiptOrderId"), stored.value("receiptOrderId"));
    QCOMPARE(body.value("supplierId"), stored.value("supplierId"));
    QCOMPARE(body.value("warehouseId"), stored.value("warehouseId"));
    QTRY_VERIFY(page->totalsBar()->validateButton()->isEnabled());

    QTest::mouseClick(page->totalsBar()->validateButton(), Qt::LeftButton);
    QVERIFY(confirmDialog(QStringLiteral("Valider")));
    QTRY_VERIFY(closed->has_value());
    QVERIFY(**closed);
    QCOMPARE(writes().size(), 3);
    QCOMPARE(writes().at(1).method, QByteArray("PUT"));
    QCOMPARE(writes().at(2).path, kBase + QStringLiteral("/%1/validate").arg(id));
    QCOMPARE(returns().find(kTenant, id)->value("status").toString(), QStringLiteral("VALIDATED"));
}

void TestReturnPages::validation_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Annuler sends nothing") << "Annuler" << 0 << QStringList {} << false;
    QTest::newRow("validated") << "Valider" << 0 << QStringList { "PUT", "POST validate" } << true;
    QTest::newRow("refused") << "Valider" << 400 << QStringList { "PUT", "POST validate" } << false;
}

void TestReturnPages::validation()
{
    QFETCH(QString, answer);
    QFETCH(int, refusal);
    QFETCH(QStringList, sent);
    QFETCH(bool, closes);
    const qint64 id = storeDraft({ line(3, 20, 0, 0, 19, 1) });
    if (refusal)
        m_f->server.answerWith("POST", kBase + QStringLiteral("/{id}/validate"),
            standin::Answer::problem(refusal, "Bad Request", "Stock insuffisant pour le retour.", {}, {}));
    const auto closed = std::make_shared<std::optional<bool>>();
    ReturnOrderDetailPage* page = openLoaded(id, [closed](bool saved) { *closed = saved; });
    QTest::mouseClick(page->totalsBar()->validateButton(), Qt::LeftButton);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog()));
    QCOMPARE(dialog->findChild<QLabel*>("return_validate_dialog_text")->text(),
        QStringLiteral(
            "Cette validation est définitive : le retour ne sera plus modifiable. Le stock sera sorti "
            "et la dette (ou l'avoir) du fournisseur mise à jour immédiatement."));
    QVERIFY(confirmDialog(answer));
    QTRY_VERIFY(!openDialog());
    QTRY_COMPARE(writes().size(), sent.size());
    QStringList seen;
    for (const standin::HttpRequest& r : writes())
        seen << (r.path.endsWith("/validate") ? QStringLiteral("POST validate")
                                              : QString::fromLatin1(r.method));
    QCOMPARE(seen, sent);
    QTRY_VERIFY(allAnswered());
    if (closes) {
        QTRY_VERIFY(closed->value_or(false));
        QCOMPARE(m_navigator->depth(), 1);
        QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Bon de retour validé"));
        return;
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_navigator->currentPage(), page);
    if (refusal) {
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Stock insuffisant pour le retour."));
        QCOMPARE(returns().find(kTenant, id)->value("status").toString(), QStringLiteral("DRAFT"));
        QTRY_VERIFY(page->totalsBar()->validateButton()->isEnabled()); // ready to try again
    }
}

void TestReturnPages::oneRequestAtATime()
{
    ReturnOrderDetailPage* page = openEditor();
    chooseParties(page);
    QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
    m_f->server.holdAnswers("POST", kBase);
    QPushButton* save = page->totalsBar()->saveButton();
    QPushButton* validate = page->totalsBar()->validateButton();
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QTest::mouseClick(save, Qt::LeftButton);
    page->saveDraft();
    page->validateReturn();
    QVERIFY(!save->isEnabled());
    QVERIFY(!validate->isEnabled());
    QVERIFY(!openDialog());
    QCoreApplication::processEvents();
    QCOMPARE(writes().size(), 1);
    m_f->server.releaseHeld(standin::Answer::json(201,
        parsed(R"({"id": 77, "supplierId": 4, "warehouseId": 1, "status": "DRAFT", "orderDetails": []})")));
    QTRY_VERIFY(save->isEnabled());
    QCOMPARE(page->loadedReturn()->id.value_or(0), 77);
    QCOMPARE(writes().size(), 1);
}

// A return's writes with their answers lost: one return on the server, in the state asked, and
// the page showing it; pressing again sends the same key, never a second return.
void TestReturnPages::aLostAnswerIsReadBack_data()
{
    QTest::addColumn<QString>("write"); // "create", "update", "validate" or "cancel"
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("discount"); // the stored line's, in percent
    const QString create = QStringLiteral("POST /api/return-orders reset");
    QTest::newRow("a free return's creation lost: read back")
        << "create" << QStringList { create } << 1 << "DRAFT" << 0.0;
    QTest::newRow("creation and read-back lost: saved again, same key")
        << "create" << QStringList { create, QStringLiteral("POST /api/return-orders/search status=503") }
        << 2 << "DRAFT" << 0.0;
    QTest::newRow("a draft's update lost: read back")
        << "update" << QStringList { QStringLiteral("PUT /api/return-orders/* reset") } << 1 << "DRAFT"
        << 0.0;
    QTest::newRow("update and read-back lost: saved again, same key")
        << "update"
        << QStringList { QStringLiteral("PUT /api/return-orders/* reset"),
               QStringLiteral("GET /api/return-orders/* status=503") }
        << 2 << "DRAFT" << 0.0;
    QTest::newRow("a 503 before the update: saved again, same key")
        << "update" << QStringList { QStringLiteral("PUT /api/return-orders/* status=503") } << 2 << "DRAFT"
        << 0.0;
    QTest::newRow("a draft with a discount, its update lost: read back")
        << "update" << QStringList { QStringLiteral("PUT /api/return-orders/* reset") } << 1 << "DRAFT"
        << 7.5;
    QTest::newRow("the validation lost: read back")
        << "validate" << QStringList { QStringLiteral("POST /api/return-orders/*/validate reset") } << 1
        << "VALIDATED" << 0.0;
    QTest::newRow("the cancellation lost: read back")
        << "cancel" << QStringList { QStringLiteral("POST /api/return-orders/*/cancel reset") } << 1
        << "CANCELED" << 0.0;
}

void TestReturnPages::aLostAnswerIsReadBack()
{
    QFETCH(QString, write);
    QFETCH(QStringList, faults);
    QFETCH(int, presses);
    QFETCH(QString, status);
    QFETCH(double, discount);
    const auto closed = std::make_shared<std::optional<bool>>();
    ReturnOrderDetailPage* page = nullptr;
    qint64 id = 0;
    if (write == u"create") {
        page = openEditor();
        chooseParties(page);
        QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
        QVERIFY(pickArticle(page->rows().first(), QStringLiteral("savon")));
        QTRY_VERIFY(page->rows().first()->line().productId != 0);
        QTRY_VERIFY(allAnswered());
    } else {
        id = write == u"cancel" ? storeValidated() : storeDraft({ line(3, 20, discount, 0, 19, 1) });
        page = openLoaded(id, [closed](bool saved) { *closed = saved; });
        if (write == u"update")
            page->header()->reasonField()->setText(QStringLiteral("Colis abîmé"));
    }
    const qsizetype before = returns().search(kTenant, {}).size();
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    for (int press = 1; press <= presses; ++press) {
        if (write == u"create" || write == u"update") {
            QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
        } else if (write == u"validate") {
            QTest::mouseClick(page->totalsBar()->validateButton(), Qt::LeftButton);
            QVERIFY(confirmDialog(QStringLiteral("Valider")));
        } else {
            QTest::mouseClick(page->cancelReturnButton(), Qt::LeftButton);
            QVERIFY(confirmDialog(QStringLiteral("Confirmer l'annulation")));
        }
        QTRY_VERIFY(allAnswered());
        if (press < presses) {
            const QString said = shownSnackbar(page);
            QVERIFY2(said.contains(QStringLiteral("n'est pas confirmé : réessayez")), qPrintable(said));
        }
    }
    QCOMPARE(returns().search(kTenant, {}).size(), before + (write == u"create" ? 1 : 0));
    if (write == u"create") {
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Brouillon enregistré"));
        QVERIFY(page->loadedReturn() && page->loadedReturn()->id);
        id = *page->loadedReturn()->id;
        QList<QByteArray> keys;
        for (const standin::HttpRequest& r : writes())
            if (r.method == "POST" && r.path == kBase)
                keys << r.header("Idempotency-Key");
        QCOMPARE(keys.size(), presses);
        QCOMPARE(keys.first(), keys.last());
    } else if (write == u"update") {
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Brouillon enregistré"));
        QCOMPARE(
            returns().find(kTenant, id)->value("returnReason").toString(), QStringLiteral("Colis abîmé"));
        QList<QByteArray> keys;
        for (const standin::HttpRequest& r : writes())
            if (r.method == "PUT")
                keys << r.header("Idempotency-Key");
        QCOMPARE(keys.size(), presses);
        QVERIFY(!keys.first().isEmpty());
        QCOMPARE(keys.first(), keys.last());
    } else if (write == u"validate") {
        QTRY_VERIFY(closed->value_or(false));
        QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Bon de retour validé"));
    } else {
        QTRY_COMPARE(page->loadedReturn()->status, status);
        QVERIFY(!page->cancelReturnButton()->isVisible());
    }
    QCOMPARE(returns().find(kTenant, id)->value("status").toString(), status);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReturnPages::aChangeAfterALostValidationIsNamed_data()
{
    QTest::addColumn<int>("unread"); // reads of the return failing after the lost answer
    QTest::addColumn<bool>("changedSince"); // the reason typed again before "Valider" again
    // The read-back failing, the sheet's own reading finds the return validated: it says so, where
    // it said "n'est pas confirmé" over a sheet showing it validated.
    QTest::newRow("the sheet's reading finds it validated") << 1 << false;
    QTest::newRow("unread, validated as it stood, nothing typed since") << 2 << false;
    QTest::newRow("unread, validated as it stood, the reason typed since not on it") << 2 << true;
}

// The validation's answer lost and its reading failing, then "Valider" again: the draft's save is
// refused (the server validated it) and the page shows the return it holds, validated; it says so,
// and names what was typed since.
void TestReturnPages::aChangeAfterALostValidationIsNamed()
{
    QFETCH(int, unread);
    QFETCH(bool, changedSince);
    const auto closed = std::make_shared<std::optional<bool>>();
    const qint64 id = storeDraft({ line(3, 20, 0, 0, 19, 1) }, QStringLiteral("Casse"));
    ReturnOrderDetailPage* page = openLoaded(id, [closed](bool saved) { *closed = saved; });
    const QPointer<ReturnOrderDetailPage> shown = page;
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/return-orders/*/validate reset")));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET /api/return-orders/* status=503 %1").arg(unread)));
    QTest::mouseClick(page->totalsBar()->validateButton(), Qt::LeftButton);
    QVERIFY(confirmDialog(QStringLiteral("Valider")));
    QTRY_VERIFY(allAnswered());
    QCOMPARE(returns().find(kTenant, id)->value("status").toString(), QStringLiteral("VALIDATED"));
    if (unread == 1) {
        QTRY_VERIFY(closed->value_or(false));
        QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Bon de retour validé"));
        return;
    }
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
    if (changedSince)
        page->header()->reasonField()->setText(QStringLiteral("Colis abîmé"));
    QTest::mouseClick(page->totalsBar()->validateButton(), Qt::LeftButton);
    QVERIFY(confirmDialog(QStringLiteral("Valider")));
    if (changedSince) {
        QTRY_COMPARE(shownSnackbar(page),
            QStringLiteral(
                "Bon de retour validé tel qu'il était enregistré ; les modifications faites depuis "
                "ne sont pas enregistrées."));
        QVERIFY(shown);
        QTRY_COMPARE(page->loadedReturn()->status, QStringLiteral("VALIDATED"));
        QCOMPARE(page->header()->reasonField()->text(), QStringLiteral("Casse")); // the return as stored
        QVERIFY(!closed->has_value());
    } else {
        QTRY_VERIFY(closed->value_or(false));
        QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Bon de retour validé"));
    }
    QCOMPARE(returns().find(kTenant, id)->value("returnReason").toString(), QStringLiteral("Casse"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// A draft of the same supplier, warehouse, article and quantity at another price is not the
// creation whose answer was lost: pressed again, the return is made, the other left as it was.
void TestReturnPages::anOlderTwinIsNotTakenForTheCreation()
{
    ReturnOrderDetailPage* page = openEditor();
    chooseParties(page);
    QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
    QVERIFY(pickArticle(page->rows().first(), QStringLiteral("savon")));
    QTRY_VERIFY(page->rows().first()->line().productId != 0);
    QTRY_VERIFY(allAnswered());
    const ReturnOrderLine typed = page->rows().first()->line();
    const qint64 twin = storeDraft({ line(typed.productId, typed.unitCostHt + 1, 0, 0, 0, typed.quantity) });
    const QJsonValue twinLines = returns().find(kTenant, twin)->value("orderDetails");
    const qsizetype before = returns().search(kTenant, {}).size();
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/return-orders drop")));
    QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(allAnswered());
    QTRY_VERIFY(!page->isBusy());
    QVERIFY2(
        shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")), qPrintable(shownSnackbar(page)));
    QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Brouillon enregistré"));
    QCOMPARE(returns().search(kTenant, {}).size(), before + 1);
    QVERIFY(*page->loadedReturn()->id != twin);
    QCOMPARE(returns().find(kTenant, twin)->value("orderDetails"), twinLines);
    for (const standin::HttpRequest& r : writes())
        QCOMPARE(r.method + ' ' + r.path.toUtf8(), QByteArray("POST /api/return-orders"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReturnPages::aChangeAfterALostWriteSettlesItFirst_data()
{
    QTest::addColumn<QString>("write"); // "create" or "cancel"
    QTest::addColumn<QStringList>("faults"); // on the first press
    QTest::addColumn<bool>("leave"); // the page left and opened again before the retry
    const QString lost = QStringLiteral("POST /api/return-orders reset");
    const QString unread = QStringLiteral("POST /api/return-orders/search status=503");
    QTest::newRow("creation lost and unread, a quantity changed: made once, then updated")
        << "create" << QStringList { lost, unread } << false;
    QTest::newRow("a 503 before the creation, a quantity changed: made once, then updated")
        << "create" << QStringList { QStringLiteral("POST /api/return-orders status=503") } << false;
    QTest::newRow("cancellation lost and unread: asked again, it goes with its reason")
        << "cancel"
        << QStringList { QStringLiteral("POST /api/return-orders/*/cancel reset"),
               QStringLiteral("GET /api/return-orders/* status=503 2") }
        << false;
    QTest::newRow("a 503 before the cancellation, the page left: asked again with its reason")
        << "cancel" << QStringList { QStringLiteral("POST /api/return-orders/*/cancel status=503") } << true;
}

// A write whose outcome stayed unknown, then the user's change: the write first sent is settled
// under its key; a new return's change follows as its update, a cancellation goes again with the
// reason it was sent with. One return on the server, never a key with two bodies.
void TestReturnPages::aChangeAfterALostWriteSettlesItFirst()
{
    QFETCH(QString, write);
    QFETCH(QStringList, faults);
    QFETCH(bool, leave);
    ReturnOrderDetailPage* page = nullptr;
    qint64 id = 0;
    if (write == u"create") {
        page = openEditor();
        chooseParties(page);
        QTest::mouseClick(page->addLineButton(), Qt::LeftButton);
        QVERIFY(pickArticle(page->rows().first(), QStringLiteral("savon")));
        QTRY_VERIFY(page->rows().first()->line().productId != 0);
        QTRY_VERIFY(allAnswered());
    } else {
        id = storeValidated();
        page = openLoaded(id);
    }
    const qsizetype before = returns().search(kTenant, {}).size();
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    if (write == u"create") {
        QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
    } else {
        QTest::mouseClick(page->cancelReturnButton(), Qt::LeftButton);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog()));
        QTest::keyClicks(
            dialog->findChild<QLineEdit*>("return_cancel_dialog_field"), QStringLiteral("Casse"));
        QVERIFY(confirmDialog(QStringLiteral("Confirmer l'annulation")));
    }
    QTRY_VERIFY(allAnswered());
    QTRY_VERIFY(!page->isBusy());
    QVERIFY2(
        shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")), qPrintable(shownSnackbar(page)));
    QVERIFY(!shownSnackbar(page).startsWith(QStringLiteral("Échec")));
    if (leave) {
        m_navigator->pop();
        page = openLoaded(id);
        QTRY_VERIFY(page->cancelReturnButton()->isVisible());
    }

    if (write == u"create") {
        retype(page->rows().first()->quantityField(), QStringLiteral("5"));
        QTest::mouseClick(page->totalsBar()->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Brouillon enregistré"));
        QCOMPARE(returns().search(kTenant, {}).size(), before + 1);
        id = *page->loadedReturn()->id;
        const QJsonArray lines = returns().find(kTenant, id)->value("orderDetails").toArray();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().toObject().value("quantity").toDouble(), 5.0);
    } else {
        QTest::mouseClick(page->cancelReturnButton(), Qt::LeftButton);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog()));
        QCOMPARE(dialog->objectName(), QStringLiteral("return_cancel_again_dialog"));
        QVERIFY(!dialog->findChild<QLineEdit*>()); // the reason sent, not a new one
        QCOMPARE(dialog->findChild<QLabel*>("return_cancel_again_dialog_text")->text(),
            QStringLiteral(
                "L'annulation envoyée (motif : Casse) n'est pas confirmée. La renvoyer telle quelle ?"));
        QVERIFY(confirmDialog(QStringLiteral("Renvoyer l'annulation")));
        QTRY_COMPARE(page->loadedReturn()->status, QStringLiteral("CANCELED"));
        QCOMPARE(returns().find(kTenant, id)->value("status").toString(), QStringLiteral("CANCELED"));
        QCOMPARE(returns().search(kTenant, {}).size(), before);
        const QList<standin::HttpRequest> sent
            = m_f->server.requestsTo(kBase + QStringLiteral("/%1/cancel").arg(id), "POST");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& r : writes()) {
        const QByteArray key = r.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == r.body, key.constData());
        bodies.insert(key, r.body);
    }
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReturnPages::cancellation_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("refusal");
    QTest::newRow("a blank reason") << "  " << parsed(R"({"force": false})") << 0;
    QTest::newRow("a reason") << " Casse au transport "
                              << parsed(R"({"reason": "Casse au transport", "force": false})") << 0;
    QTest::newRow("refused") << "" << parsed(R"({"force": false})") << 409;
}

void TestReturnPages::cancellation()
{
    QFETCH(QString, reason);
    QFETCH(QJsonObject, body);
    QFETCH(int, refusal);
    const qint64 id = storeValidated();
    const QString path = kBase + QStringLiteral("/%1/cancel").arg(id);
    if (refusal)
        m_f->server.answerWith("POST", path,
            standin::Answer::problem(refusal, "Conflict", "Ce retour a déjà été annulé.", {}, {}));
    const auto closed = std::make_shared<std::optional<bool>>();
    ReturnOrderDetailPage* page = openLoaded(id, [closed](bool saved) { *closed = saved; });
    QVERIFY(!page->totalsBar()->saveButton()->isVisible());
    QVERIFY(!page->totalsBar()->validateButton()->isVisible());
    QVERIFY(!page->addLineButton()->isVisible());
    QVERIFY(page->rows().first()->quantityField()->isReadOnly());
    QVERIFY(page->cancelReturnButton()->isVisible());
    // Cancelling ends the return: its words are red, as every action that ends a document.
    QCOMPARE(page->cancelReturnButton()->palette().color(QPalette::ButtonText), AppTheme::colors().error);

    QTest::mouseClick(page->cancelReturnButton(), Qt::LeftButton);
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog()));
    auto* field = dialog->findChild<QLineEdit*>("return_cancel_dialog_field");
    QVERIFY(field);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, reason);
    QVERIFY(confirmDialog(QStringLiteral("Confirmer l'annulation")));
    QTRY_COMPARE(m_f->server.requestsTo(path, "POST").size(), 1);
    QCOMPARE(m_f->server.requestsTo(path, "POST").first().jsonObject(), body);
    QTRY_VERIFY(!page->isBusy());
    if (refusal) {
        QTRY_COMPARE(
            shownSnackbar(page), QStringLiteral("Échec de l'annulation : Ce retour a déjà été annulé."));
        QCOMPARE(page->loadedReturn()->status, QStringLiteral("VALIDATED"));
        QVERIFY(page->cancelReturnButton()->isVisible());
        QVERIFY(page->cancelReturnButton()->isEnabled());
        return;
    }
    QTRY_COMPARE(
        shownSnackbar(page), QStringLiteral("Retour annulé : stock et dette fournisseur restaurés."));
    QCOMPARE(page->loadedReturn()->status, QStringLiteral("CANCELED"));
    QVERIFY(!page->cancelReturnButton()->isVisible());
    QCOMPARE(m_navigator->currentPage(), page); // stays open, read-only
    m_navigator->pop();
    QTRY_VERIFY(closed->has_value());
    QVERIFY(**closed);
}

void TestReturnPages::actionsFollowRightsAndState_data()
{
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("shown");
    const QString create = QStringLiteral("PURCHASE_CREATE");
    const QString validate = QStringLiteral("PURCHASE_VALIDATE");
    const QString cancel = QStringLiteral("PURCHASE_CANCEL");
    const QStringList all { create, validate, cancel };
    QTest::newRow("new, every right") << all << "new"
                                      << "add save validate";
    QTest::newRow("new, validate only") << QStringList { validate } << "new"
                                        << "";
    QTest::newRow("free draft, every right") << all << "draft"
                                             << "add save validate";
    QTest::newRow("free draft, validate only") << QStringList { validate } << "draft"
                                               << "validate";
    QTest::newRow("linked draft, create only") << QStringList { create } << "linked"
                                               << "add save";
    QTest::newRow("validated, every right") << all << "validated"
                                            << "cancel";
    QTest::newRow("validated, no cancel") << QStringList { create, validate } << "validated"
                                          << "";
    QTest::newRow("cancelled") << all << "cancelled"
                               << "";
}

void TestReturnPages::actionsFollowRightsAndState()
{
    QFETCH(QStringList, rights);
    QFETCH(QString, state);
    QFETCH(QString, shown);
    std::optional<qint64> id;
    if (state == u"draft")
        id = storeDraft({ line(3, 20, 0, 0, 19, 1) });
    else if (state == u"linked")
        id = storeLinkedDraft();
    else if (state == u"validated" || state == u"cancelled")
        id = storeValidated();
    if (state == u"cancelled")
        returns().cancel(kTenant, *id, std::nullopt);
    signInWithRights(*m_f, rights + QStringList { QStringLiteral("PURCHASE_VIEW") });
    ReturnOrderDetailPage* page = id ? openLoaded(*id) : openEditor();
    QCoreApplication::processEvents();
    QStringList seen;
    if (page->addLineButton()->isVisibleTo(page))
        seen << "add";
    if (page->totalsBar()->saveButton()->isVisibleTo(page))
        seen << "save";
    if (page->totalsBar()->validateButton()->isVisibleTo(page))
        seen << "validate";
    if (page->cancelReturnButton()->isVisibleTo(page))
        seen << "cancel";
    QCOMPARE(seen.join(' '), shown);
}

void TestReturnPages::aFailedLoadOffersARetry()
{
    const qint64 id = storeDraft({ line(3, 20, 0, 0, 19, 1) });
    const QString path = kBase + QStringLiteral("/%1").arg(id);
    m_f->server.answerWith(
        "GET", path, standin::Answer::problem(500, "Internal Server Error", "Base indisponible.", {}, {}));
    ReturnOrderDetailPage* page = openEditor(id);
    QTRY_COMPARE(page->shownView(), page->loadError());
    QVERIFY(!page->totalsBar()->isVisible());
    QPushButton* retry = retryOf(page->loadError());
    QVERIFY(retry);
    QVERIFY(m_f->server.removeRoute("GET", path));
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_VERIFY(page->loadedReturn());
    QCOMPARE(page->rows().size(), 1);
    QVERIFY(page->totalsBar()->isVisible());
}

void TestReturnPages::openedWithAReceiptOrder()
{
    // Nothing returnable on 42: said so, no picker.
    m_f->server.answerWith(
        "GET", kBase + QStringLiteral("/receipt/42/returnables"), standin::Answer::json(200, QJsonArray {}));
    ReturnFromReceiptPage* page = openFromReceipt(42);
    QVERIFY(page->idField());
    QCOMPARE(page->idField()->text(), QStringLiteral("42"));
    QVERIFY(page->idField()->isReadOnly());
    QVERIFY(!page->supplierPicker());
    QVERIFY(!page->receiptPicker());
    QTRY_COMPARE(m_f->server.requestsTo(kBase + QStringLiteral("/receipt/42/returnables"), "GET").size(), 1);
    QTRY_COMPARE(page->shownView(), page->emptyLabel());
    QCOMPARE(
        page->emptyLabel()->text(), QStringLiteral("Aucune ligne retournable pour ce BE ou non trouvé."));
    QVERIFY(!page->createButton()->isEnabled());

    // A validated one: its lines at once.
    const qint64 receiptId = validatedReceipt().value("id").toInteger();
    ReturnFromReceiptPage* other = openFromReceipt(receiptId);
    QTRY_VERIFY(!other->lines().isEmpty());
    QCOMPARE(other->lines().size(), validatedReceipt().value("orderDetails").toArray().size());
    QCOMPARE(other->lineCountLabel()->text(), QStringLiteral("Total lignes: %1").arg(other->lines().size()));
    QCOMPARE(other->totalLabel()->text(), QStringLiteral("Total à retourner: 0"));
    QTRY_COMPARE(QApplication::focusWidget(), other->quantityFields().first());
}

void TestReturnPages::pickersChooseTheReceiptOrder()
{
    ReturnFromReceiptPage* page = openFromReceipt();
    QVERIFY(!page->idField());
    QCOMPARE(page->emptyLabel()->text(),
        QStringLiteral("Sélectionnez un fournisseur puis un bon de réception validé."));
    QVERIFY(!page->receiptPicker()->isEnabled());

    const QJsonObject receipt = validatedReceipt();
    const qint64 supplierId = receipt.value("supplierId").toInteger();
    const QString supplierName = m_f->book().find(kTenant, supplierId)->value("raisonSociale").toString();
    QVERIFY(choose(page->supplierPicker(), supplierName));
    QVERIFY(page->receiptPicker()->isEnabled());
    page->receiptPicker()->openPopup();
    QTRY_VERIFY(!page->receiptPicker()->rowLabels().isEmpty());
    const QJsonObject asked
        = m_f->server.requestsTo("/api/receipt-orders/search", "POST").last().jsonObject();
    QCOMPARE(asked.value("status").toString(), QStringLiteral("VALIDATED"));
    QCOMPARE(asked.value("supplierId").toInteger(), supplierId);
    QCOMPARE(m_f->server.requestsTo("/api/receipt-orders/search", "POST").last().rawQuery,
        QStringLiteral("page=0&size=50"));
    const QString number = receipt.value("numberBE").toString();
    QVERIFY(choose(page->receiptPicker(), number));
    QCOMPARE(page->workingId(), receipt.value("id").toInteger());
    QTRY_VERIFY(!page->lines().isEmpty());

    // Another supplier: no receipt order, no id, no line.
    QVERIFY(choose(page->supplierPicker(), QStringLiteral("Atlas Fournitures")));
    QVERIFY(!page->receiptPicker()->selected());
    QCOMPARE(page->workingId(), 0);
    QVERIFY(page->lines().isEmpty());
    QCOMPARE(page->shownView(), page->emptyLabel());

    // One without number is listed by its id.
    Achat bare;
    bare.id = 17;
    bare.totalAmount = 12.5;
    bare.orderDate = QStringLiteral("2025-03-04T10:00:00");
    QCOMPARE(ReturnFromReceiptPage::receiptLabel(bare), QStringLiteral("BE-17 • 12.500 TND • 2025-03-04"));
    bare.orderDate = QStringLiteral("2025");
    QCOMPARE(ReturnFromReceiptPage::receiptLabel(bare), QStringLiteral("BE-17 • 12.500 TND"));
}

void TestReturnPages::quantitiesStayWithinTheReturnable()
{
    m_f->server.answerWith("GET", kBase + QStringLiteral("/receipt/42/returnables"),
        standin::Answer::json(200,
            QJsonDocument::fromJson(R"([
            {"receiptOrderLineId": 11, "productId": 3, "productName": "Savon petit", "productReference": "R3",
             "receivedQty": 8, "alreadyReturnedQty": 3, "maxReturnableQty": 5},
            {"receiptOrderLineId": 12, "productId": 4, "productName": "Thon", "receivedQty": 2.5,
             "returnableQty": 2.5}])")
                .array()));
    ReturnFromReceiptPage* page = openFromReceipt(42);
    QTRY_COMPARE(page->quantityFields().size(), 2);
    const QList<QLabel*> quantities = page->findChildren<QLabel*>("returnableQuantities");
    QCOMPARE(quantities.first()->text(), QStringLiteral("Reçu: 8 • Déjà retourné: 3 • Restant: 5"));
    QCOMPARE(quantities.last()->text(), QStringLiteral("Reçu: 2.5 • Déjà retourné: 0 • Restant: 2.5"));
    QVERIFY(!page->createButton()->isEnabled());
    QLineEdit* first = page->quantityFields().first();
    QLineEdit* second = page->quantityFields().last();
    QTest::keyClicks(first, QStringLiteral("7"));
    QCOMPARE(first->text(), QStringLiteral("7")); // kept as typed
    QCOMPARE(page->lines().first().quantityToReturn.value_or(-1), 5.0);
    QCOMPARE(page->totalLabel()->text(), QStringLiteral("Total à retourner: 5"));
    QVERIFY(page->createButton()->isEnabled());
    QTest::keyClicks(second, QStringLiteral("3"));
    QCOMPARE(page->lines().last().quantityToReturn.value_or(-1), 2.0);
    QCOMPARE(page->totalLabel()->text(), QStringLiteral("Total à retourner: 7"));
    QTest::keyClicks(second, QStringLiteral(","));
    QCOMPARE(second->text(), QStringLiteral("3")); // digits only
    first->clear();
    second->clear();
    QCOMPARE(page->lines().first().quantityToReturn.value_or(-1), 0.0);
    QCOMPARE(page->totalLabel()->text(), QStringLiteral("Total à retourner: 0"));
    QVERIFY(!page->createButton()->isEnabled());
}

void TestReturnPages::createsOnlyTheLinesToReturn()
{
    const QJsonObject receipt = validatedReceipt();
    const qint64 receiptId = receipt.value("id").toInteger();
    const auto closed = std::make_shared<std::optional<bool>>();
    ReturnFromReceiptPage* page = openFromReceipt(receiptId, [closed](bool saved) { *closed = saved; });
    QTRY_VERIFY(!page->quantityFields().isEmpty());
    // A line without lot or expiry: sent with its id and quantity only.
    int without = -1;
    for (int i = 0; i < page->lines().size() && without < 0; ++i)
        if (!page->lines().at(i).lotNumber && !page->lines().at(i).expiryDate)
            without = i;
    QVERIFY(without >= 0);
    const qint64 lineId = page->lines().at(without).receiptOrderLineId;
    QTest::keyClicks(page->quantityFields().at(without), QStringLiteral("2"));
    QTest::keyClicks(page->reasonField(), QStringLiteral("   "));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    QTRY_VERIFY(closed->has_value());
    QVERIFY(**closed);
    const QList<standin::HttpRequest> posts
        = m_f->server.requestsTo(kBase + QStringLiteral("/from-receipt"), "POST");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().jsonObject(),
        QJsonObject({ { "receiptOrderId", receiptId }, { "supplierId", 0 }, { "warehouseId", 0 },
            { "lines",
                QJsonArray { QJsonObject { { "receiptOrderLineId", lineId }, { "quantity", 2 } } } } }));
    const qint64 created = returns().search(kTenant, {}).first().value("id").toInteger();
    QTRY_COMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Bon de retour créé: %1").arg(created));
}

void TestReturnPages::aRefusedCreationKeepsWhatWasTyped()
{
    const qint64 receiptId = validatedReceipt().value("id").toInteger();
    m_f->server.answerWith("POST", kBase + QStringLiteral("/from-receipt"),
        standin::Answer::problem(400, "Bad Request", "Ligne 1 : la quantité dépasse le reste retournable.",
            "VALIDATION_ERROR", {}));
    ReturnFromReceiptPage* page = openFromReceipt(receiptId);
    QTRY_VERIFY(!page->quantityFields().isEmpty());
    QTest::keyClicks(page->quantityFields().first(), QStringLiteral("1"));
    QTest::keyClicks(page->reasonField(), QStringLiteral("Casse au transport"));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Ligne 1 : la quantité dépasse le reste retournable."));
    QCOMPARE(m_navigator->currentPage(), page);
    QCOMPARE(page->quantityFields().first()->text(), QStringLiteral("1"));
    QCOMPARE(page->reasonField()->text(), QStringLiteral("Casse au transport"));
    QTRY_VERIFY(page->createButton()->isEnabled());
    QCOMPARE(m_f->server.requestsTo(kBase + QStringLiteral("/from-receipt"), "POST")
                 .first()
                 .jsonObject()
                 .value("returnReason"),
        QJsonValue(QStringLiteral("Casse au transport")));
}

void TestReturnPages::aLostCreationLeavesOneReturn_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first "Créer"
    QTest::addColumn<bool>("pressedAgain");
    const QString create = QStringLiteral("POST /api/return-orders/from-receipt");
    QTest::newRow("reset, found among the returns") << QStringList { create + " reset" } << false;
    QTest::newRow("reset and the returns unread, then Créer again")
        << QStringList { create + " reset", QStringLiteral("POST /api/return-orders/search status=502") }
        << true;
    QTest::newRow("a 503 before the write, then Créer again")
        << QStringList { create + " status=503" } << true;
}

// A return from a receipt order whose answer is lost is made once: the returns read back find it,
// else the page keeps what was typed and a press again goes under the same key.
void TestReturnPages::aLostCreationLeavesOneReturn()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, pressedAgain);
    const qint64 receiptId = validatedReceipt().value("id").toInteger();
    const auto closed = std::make_shared<std::optional<bool>>();
    ReturnFromReceiptPage* page = openFromReceipt(receiptId, [closed](bool saved) { *closed = saved; });
    QTRY_VERIFY(!page->quantityFields().isEmpty());
    QTest::keyClicks(page->quantityFields().first(), QStringLiteral("1"));
    QTest::keyClicks(page->reasonField(), QStringLiteral("Casse au transport"));
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    if (pressedAgain) {
        QTRY_VERIFY(shownSnackbar(page).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
        for (const char* leak : { "TransportError", "http", "127.0.0.1", "/api/" })
            QVERIFY2(!shownSnackbar(page).contains(QLatin1StringView(leak)), qPrintable(shownSnackbar(page)));
        QCOMPARE(m_navigator->currentPage(), page);
        QCOMPARE(page->quantityFields().first()->text(), QStringLiteral("1"));
        QTRY_VERIFY(page->createButton()->isEnabled());
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(closed->has_value());
    QVERIFY(**closed);
    QList<QJsonObject> made;
    for (const QJsonObject& order : returns().search(kTenant, {}))
        if (order.value("receiptOrderId").toInteger() == receiptId
            && order.value("returnReason").toString() == u"Casse au transport")
            made << order;
    QCOMPARE(made.size(), 1);
    QTRY_COMPARE(shownSnackbar(m_navigator.get()),
        QStringLiteral("Bon de retour créé: %1").arg(made.first().value("id").toInteger()));
    const QList<standin::HttpRequest> posts
        = m_f->server.requestsTo(kBase + QStringLiteral("/from-receipt"), "POST");
    QCOMPARE(posts.size(), pressedAgain ? 2 : 1);
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QVERIFY(!posts.first().header("Idempotency-Key").isEmpty());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReturnPages::aLostCreationThenOtherQuantitiesAsks_data()
{
    QTest::addColumn<bool>("again"); // the answer to "secondWrite"
    QTest::newRow("yes: a second return of what was typed") << true;
    QTest::newRow("no: the return first asked stands") << false;
}

// A return from a receipt order whose creation stayed unknown, then other quantities: the return
// first asked is settled under its key; a return has no other lines to take, so the page asks
// before a second one.
void TestReturnPages::aLostCreationThenOtherQuantitiesAsks()
{
    QFETCH(bool, again);
    const qint64 receiptId = validatedReceipt().value("id").toInteger();
    const auto closed = std::make_shared<std::optional<bool>>();
    ReturnFromReceiptPage* page = openFromReceipt(receiptId, [closed](bool saved) { *closed = saved; });
    QTRY_VERIFY(!page->quantityFields().isEmpty());
    QTest::keyClicks(page->quantityFields().first(), QStringLiteral("1"));
    QTest::keyClicks(page->reasonField(), QStringLiteral("Casse au transport"));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/return-orders/from-receipt reset")));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/return-orders/search status=502")));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")));
    QTRY_VERIFY(page->createButton()->isEnabled());

    QLineEdit* quantity = page->quantityFields().first();
    quantity->selectAll();
    QTest::keyClicks(quantity, QStringLiteral("2"));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    QDialog* ask = nullptr;
    QTRY_VERIFY((ask = m_navigator->window()->findChild<QDialog*>(QString::fromLatin1(kSecondWriteDialog)))
        && ask->isVisible());
    QCOMPARE(ask->findChild<QLabel*>("secondWrite_text")->text(),
        QStringLiteral(
            "Le bon de retour de 1 article(s) est enregistré. Créer aussi un retour de 2 article(s) ?"));
    QTest::mouseClick(
        ask->findChild<QPushButton*>(again ? "secondWrite_confirm" : "secondWrite_cancel"), Qt::LeftButton);
    QTRY_VERIFY(closed->has_value());
    QVERIFY(**closed);
    QList<double> made;
    for (const QJsonObject& order : returns().search(kTenant, {}))
        if (order.value("receiptOrderId").toInteger() == receiptId
            && order.value("returnReason").toString() == u"Casse au transport")
            made.prepend(
                order.value("orderDetails").toArray().first().toObject().value("quantity").toDouble());
    QCOMPARE(made, again ? QList<double>({ 1, 2 }) : QList<double>({ 1 }));
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& r :
        m_f->server.requestsTo(kBase + QStringLiteral("/from-receipt"), "POST")) {
        const QByteArray key = r.header("Idempotency-Key");
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == r.body, key.constData());
        bodies.insert(key, r.body);
    }
    QCOMPARE(bodies.size(), again ? 2 : 1);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// The page left while its return's creation is unconfirmed and opened again shows that request,
// which goes again as it was: one return.
void TestReturnPages::aLostCreationIsShownAgainWhenThePageComesBack()
{
    const qint64 receiptId = validatedReceipt().value("id").toInteger();
    ReturnFromReceiptPage* page = openFromReceipt(receiptId);
    QTRY_VERIFY(!page->quantityFields().isEmpty());
    QTest::keyClicks(page->quantityFields().first(), QStringLiteral("1"));
    QTest::keyClicks(page->reasonField(), QStringLiteral("Casse au transport"));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/return-orders/from-receipt reset")));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/return-orders/search status=502")));
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")));
    m_navigator->pop();
    QTRY_VERIFY(allAnswered());

    const auto closed = std::make_shared<std::optional<bool>>();
    page = openFromReceipt(receiptId, [closed](bool saved) { *closed = saved; });
    QTRY_VERIFY(!page->quantityFields().isEmpty());
    QCOMPARE(page->quantityFields().first()->text(), QStringLiteral("1"));
    QCOMPARE(page->reasonField()->text(), QStringLiteral("Casse au transport"));
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(page->createButton()->isEnabled());
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    QTRY_VERIFY(closed->has_value());
    QVERIFY(**closed);
    qsizetype made = 0;
    for (const QJsonObject& order : returns().search(kTenant, {}))
        made += order.value("receiptOrderId").toInteger() == receiptId
            && order.value("returnReason").toString() == u"Casse au transport";
    QCOMPARE(made, 1);
    const QList<standin::HttpRequest> posts
        = m_f->server.requestsTo(kBase + QStringLiteral("/from-receipt"), "POST");
    QCOMPARE(posts.size(), 2);
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QCOMPARE(posts.last().body, posts.first().body);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReturnPages::aFailedReturnablesLoadOffersARetry()
{
    const QString path = kBase + QStringLiteral("/receipt/42/returnables");
    m_f->server.answerWith("GET", path, standin::Answer::problem(500, "Internal Server Error", {}, {}, {}));
    ReturnFromReceiptPage* page = openFromReceipt(42);
    QTRY_COMPARE(page->shownView(), page->loadError());
    QVERIFY(!page->loadError()->findChildren<QLabel*>().isEmpty());
    m_f->server.answerWith("GET", path,
        standin::Answer::json(200,
            QJsonDocument::fromJson(R"([{"receiptOrderLineId": 11, "productId": 3,
            "productName": "Savon petit", "receivedQty": 4, "returnableQty": 4}])")
                .array()));
    QTest::mouseClick(retryOf(page->loadError()), Qt::LeftButton);
    QTRY_COMPARE(page->quantityFields().size(), 1);
}

void TestReturnPages::windowClasses_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("kind");
    QTest::newRow("599") << 599 << "mobile";
    QTest::newRow("600") << 600 << "tablet";
    QTest::newRow("1023") << 1023 << "tablet";
    QTest::newRow("1024") << 1024 << "desktop";
}

void TestReturnPages::windowClasses()
{
    QFETCH(int, width);
    QFETCH(QString, kind);
    QWidget window;
    window.resize(width, 700);
    auto* inner = new QWidget(&window);
    inner->resize(200, 100); // the window decides, not the widget's own room
    QCOMPARE(ReceiptOrderDetailStyles::isMobile(inner), kind == u"mobile");
    QCOMPARE(ReceiptOrderDetailStyles::isTablet(inner), kind == u"tablet");
    QCOMPARE(ReceiptOrderDetailStyles::isDesktop(inner), kind == u"desktop");
}

void TestReturnPages::screenshots()
{
    const QDir out(testOutputDir());
    const qint64 draft
        = storeDraft({ line(3, 100, 10, 1, 19, 2), line(5, 10, 0, 0, 7.5, 2.5), line(9, 4.25, 0, 0, 19, 12) },
            QStringLiteral("Produit défectueux"));
    const qint64 receiptId = validatedReceipt().value("id").toInteger();
    for (const bool arabic : { false, true }) {
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        const QString suffix = arabic ? QStringLiteral("_ar") : QStringLiteral("_fr");
        for (const int width : { 1366, 540 }) {
            m_navigator->resize(width, 768);
            const QString size = width > 600 ? QString() : QStringLiteral("_narrow");
            openEditor();
            QCoreApplication::processEvents();
            QVERIFY(m_navigator->grab().save(out.filePath("return_editor_new" + size + suffix + ".png")));
            m_navigator->pop();
            ReturnOrderDetailPage* loaded = openLoaded(draft);
            QCOMPARE(loaded->rows().first()->isCompact(), width < 600);
            QCoreApplication::processEvents();
            QVERIFY(m_navigator->grab().save(out.filePath("return_editor_draft" + size + suffix + ".png")));
            m_navigator->pop();
            ReturnFromReceiptPage* fromReceipt = openFromReceipt(receiptId);
            QTRY_VERIFY(!fromReceipt->quantityFields().isEmpty());
            QTest::keyClicks(fromReceipt->quantityFields().first(), QStringLiteral("2"));
            QCoreApplication::processEvents();
            QVERIFY(m_navigator->grab().save(out.filePath("return_from_receipt" + size + suffix + ".png")));
            m_navigator->pop();
            openFromReceipt();
            QCoreApplication::processEvents();
            QVERIFY(m_navigator->grab().save(
                out.filePath("return_from_receipt_pickers" + size + suffix + ".png")));
            m_navigator->pop();
        }
    }
    // Between 600 and the narrowest row, the lines scroll sideways.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    m_navigator->resize(620, 768);
    ReturnOrderDetailPage* page = openLoaded(draft);
    QCoreApplication::processEvents();
    auto* table = page->findChild<QScrollArea*>("returnLinesTable");
    QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
    QVERIFY(page->rows().first()->articleField()->width() >= ReturnLineColumns::kArticleMin);
    QVERIFY(m_navigator->grab().save(out.filePath("return_editor_draft_620_fr.png")));
}

QTEST_MAIN(TestReturnPages)
#include "test_return_pages.moc"
