// The sales list on the stand-in: the payment filter and its chip, the row actions by status and
// right, the open, cancel and invoice flows, and the texts a row shows.
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/presentation/list/selling_page.h"
#include "features/selling/public/selling_providers.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/layout_requests.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Every direct call to the sales book below passes this company code, so records a test adds and
// records it checks afterwards belong to the same tenant.
const QString kTenant = standin::demo::companyCode.toString();

// The user holds exactly the listed permissions and a username. The list goes into a set, so a
// permission given twice counts once.
CurrentUser userWith(const QStringList& permissions)
{
    CurrentUser user;
    user.username = QStringLiteral("vendeur");
    user.permissions = QSet<QString>(permissions.cbegin(), permissions.cend());
    return user;
}

// The one line sells 2 units at 10 before tax with 19 % tax: 2 × 10 = 20, plus 3.80, gives the
// 23.800 that openFlowByStatus() reads in the row. Client 3 is the "Sami Trabelsi" of that test,
// and searchStaysInThePage() relies on it too. Changing the quantity, price, rate or client here
// breaks those expectations. The date lies one minute ahead, later than anything dated up to now.
QJsonObject record(const char* type, const QString& code)
{
    return { { "documentType", type }, { "code", code }, { "clientId", 3 }, { "warehouseId", 1 },
        { "saleDetails",
            QJsonArray { QJsonObject { { "productId", 7 }, { "productName", "Produit 7" }, { "quantity", 2 },
                { "unitPriceHt", 10 }, { "tvaRate", 0.19 } } } },
        { "saleDate", QDateTime::currentDateTime().addSecs(60).toString(Qt::ISODate) } };
}

// Fields other than the type keep their defaults, so a row of rowTexts_data() shows the effect of
// just the fields it sets itself.
Sale sale(DocType type)
{
    Sale s;
    s.documentType = type;
    return s;
}

} // namespace

class TestSellingPage : public QObject {
    Q_OBJECT

private slots:
    // The app starts in French whatever the machine's language.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        AppTheme::apply(*qApp);
    }
    void init()
    {
        // The clock is driven by hand, so delayed work waits for a test to advance the scheduler,
        // as searchStaysInThePage() does.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        // The override fixes the rights whatever the stored token says. The cancel flows need
        // SALE_CANCEL, without which the row has no delete button. A test of other rights must
        // override again before openList(), or start a new fixture as demoUsersRights() does.
        m_f->container->overrideWithValue(currentUserProvider, userWith({ "SALE_CANCEL" }));
    }
    void cleanup()
    {
        // The window owns the page, and the page was built on the fixture's container, so the
        // window has to go before the fixture.
        m_window.reset();
        m_f.reset();
    }

    void paymentFilterReachesTheServerAndItsChip();
    void filterSheetChoosesAndKeepsTheChoice();
    void cancellingNeedsTheRight_data();
    void cancellingNeedsTheRight();
    void demoUsersRights_data();
    void demoUsersRights();
    void invoiceOnlyOnAValidatedDeliveryNote();
    void rowTexts_data();
    void rowTexts();
    void openFlowByStatus();
    void validatedDialogCorrectsOrCancels();
    void cancelFlowCancelsOnTheServer();
    void aLostCancellationIsSettled_data();
    void aLostCancellationIsSettled();
    void invoiceFlowOpensTheInvoice();
    void aLostInvoiceIsFoundAndOpened_data();
    void aLostInvoiceIsFoundAndOpened();
    void aLostAndUnreadInvoiceIsMadeOnce_data();
    void aLostAndUnreadInvoiceIsMadeOnce();
    void searchStaysInThePage();
    void aListLeftOpenDoesNoMoreWork();

private:
    // These are the server's own records. Reading them shows what was really written, which a
    // snackbar or a row text alone does not prove.
    standin::SalesBook& book() { return m_f->server.book<standin::SalesBook>(); }
    // Writes straight into the book instead of going through the page, and returns the id that the
    // request paths are built from. Call it before openList(): the list shows what it loaded, and
    // a document added later would need another load. With validate false the document stays a
    // draft.
    qint64 add(const char* type, const QString& code, bool validate)
    {
        const qint64 id = book().addDraft(kTenant, record(type, code)).value("id").toInteger();
        if (validate)
            book().validate(kTenant, id);
        return id;
    }
    // Returns when at least one row is there. The default width gives the wide layout with the
    // payment combo; filterSheetChoosesAndKeepsTheChoice() passes 500 to work with the filter
    // sheet. To open the list a second time, reset m_window first, so that the old page is gone
    // before the new one is built. The returned pointer is owned by the window and dies with it.
    SellingPage* openList(int width = 1400)
    {
        auto* page = new SellingPage(*m_f->container);
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), width);
        m_probe = std::make_unique<ListProbe>(ListProbe { *page->list() });
        // On failure QTRY_VERIFY returns without a value, which a function returning a pointer
        // does not allow, so it sits in a lambda of its own. A timeout is recorded as a test
        // failure, yet openList() still goes on and returns the page.
        [&] { QTRY_VERIFY(m_probe->rowCount() > 0); }();
        return page;
    }
    // A null result means that the code has no row or that its row does not offer this action.
    // Tests use it both ways: as the button to click and as proof that an action is absent.
    QToolButton* rowButton(const QString& code, const char* name) const
    {
        // A recycled row may still hold the hidden actions of the record it showed before.
        const int row = m_probe->rowOf(code);
        if (row < 0)
            return nullptr;
        QWidget* shown = m_probe->row(row);
        // Visibility is asked relative to the row, so an action hidden within the row is passed
        // over while the state of the window around it plays no part.
        for (QToolButton* button : shown->findChildren<QToolButton*>(QLatin1StringView(name)))
            if (button->isVisibleTo(shown))
                return button;
        return nullptr;
    }
    // Gives the body of the latest search; the page number is not in it but in the query. At least
    // one search must have been logged, which holds after openList().
    QJsonObject lastSearch() const
    {
        return m_f->server.requestsTo("/api/sales/search", "POST").last().json().object();
    }
    // Several dialogs of one name may hang under the navigator when a flow is run twice, so a
    // hidden one is skipped. The result is null when none is on screen.
    QDialog* shownDialog(const char* name) const
    {
        for (QDialog* d : m_window->navigator.findChildren<QDialog*>(QLatin1StringView(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Null as long as the current page is not a detail page, so QTRY_VERIFY(editor()) waits for
    // the navigation to happen.
    SellingDetailPage* editor() const
    {
        return qobject_cast<SellingDetailPage*>(m_window->navigator.currentPage());
    }

    // Declared first and therefore destroyed last: the window and its page still use the container
    // while they are torn down.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<NavigatorWindow> m_window;
    // Bound to the list of the page that openList() made last. Once m_window is reset, use it
    // again only after another openList().
    std::unique_ptr<ListProbe> m_probe;
};

// Follows one choice through all the places that must agree: the request body, the provider, the
// chip and the combo. Then the chip's delete button has to undo it in the same places.
void TestSellingPage::paymentFilterReachesTheServerAndItsChip()
{
    SellingPage* page = openList();
    QVERIFY(!lastSearch().contains("paymentStatus"));
    QVERIFY(!page->findChild<QWidget*>("sellingFilterChip"));
    auto* combo = page->findChild<QComboBox*>("sellingPaymentFilter");
    QCOMPARE(combo->count(), 4);
    // The count is taken before the action, so the checks below ask for exactly one more search
    // per change and would catch a double load.
    const int searches = int(m_f->server.requestsTo("/api/sales/search", "POST").size());
    combo->setCurrentIndex(2);
    // Qt emits activated() for a user's choice and not for setCurrentIndex(), so the test emits it
    // itself.
    emit combo->activated(2);
    QTRY_COMPARE(m_f->server.requestsTo("/api/sales/search", "POST").size(), searches + 1);
    // The whole body is compared, so any other key sent along with the filter would fail here.
    QCOMPARE(lastSearch(), QJsonObject({ { "paymentStatus", "PARTIAL_PAID" } }));
    // A changed filter starts again at the first page, since the page reached before may not exist
    // in the narrower result.
    QCOMPARE(
        m_f->server.requestsTo("/api/sales/search", "POST").last().queryValue("page"), QStringLiteral("0"));
    QCOMPARE(m_f->container->read(ventePaymentFilterProvider), std::optional(PaymentStatus::PARTIAL_PAID));
    auto* chip = page->findChild<QWidget*>("sellingFilterChip");
    QVERIFY(chip);
    QCOMPARE(chip->findChild<QLabel*>("sellingFilterChipText")->text(), QStringLiteral("Paiement : Partiel"));
    QCOMPARE(page->findChild<QComboBox*>("sellingPaymentFilter")->currentText(), QStringLiteral("Partiel"));

    QTest::mouseClick(chip->findChild<QToolButton*>("sellingFilterChipDelete"), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo("/api/sales/search", "POST").size(), searches + 2);
    QVERIFY(!lastSearch().contains("paymentStatus"));
    QCOMPARE(m_f->container->read(ventePaymentFilterProvider), std::nullopt);
    // Polled, because the chip may leave the widget tree later than the provider changes.
    QTRY_VERIFY(!page->findChild<QWidget*>("sellingFilterChip"));
}

void TestSellingPage::filterSheetChoosesAndKeepsTheChoice()
{
    SellingPage* page = openList(500);
    // The dot exists from the start and is merely hidden, so its visibility is tested and not its
    // presence.
    QVERIFY(!page->findChild<QWidget*>("generic_list_filters_dot")->isVisibleTo(page));
    page->openFilterSheet();
    QDialog* sheet = shownDialog("sellingFilterSheet");
    QVERIFY(sheet);
    QVERIFY(sheet->findChild<QPushButton*>("sellingFilterRow_ALL")->property("current").toBool());
    // The sheet offers no row for cancelled payments.
    QVERIFY(!sheet->findChild<QPushButton*>("sellingFilterRow_CANCELED"));
    QTest::mouseClick(sheet->findChild<QPushButton*>("sellingFilterRow_PAID"), Qt::LeftButton);
    QTRY_COMPARE(lastSearch().value("paymentStatus"), QJsonValue("PAID"));
    QTRY_VERIFY(page->findChild<QWidget*>("generic_list_filters_dot")->isVisibleTo(page));

    // Leaving the list and coming back keeps the filter.
    m_window.reset();
    page = openList(500);
    QCOMPARE(lastSearch().value("paymentStatus"), QJsonValue("PAID"));
    page->openFilterSheet();
    sheet = shownDialog("sellingFilterSheet");
    QVERIFY(sheet->findChild<QPushButton*>("sellingFilterRow_PAID")->property("current").toBool());
    const int searches = int(m_f->server.requestsTo("/api/sales/search", "POST").size());
    sheet->reject();
    // Closing the sheet without a choice must send nothing. Comparing the counts at once would
    // pass before a stray search had reached the server, so whatever is under way is waited for
    // first.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(m_f->server.requestsTo("/api/sales/search", "POST").size(), searches);
}

// The second row holds a different sales right instead of none, which shows that SALE_CANCEL
// itself is asked for.
void TestSellingPage::cancellingNeedsTheRight_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("may");
    QTest::newRow("with SALE_CANCEL") << QStringList { "SALE_CANCEL" } << true;
    QTest::newRow("without") << QStringList { "SALE_CREATE" } << false;
}

void TestSellingPage::cancellingNeedsTheRight()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, may);
    // Replaces the user from init() before the page is built, so the page sees these rights from
    // its first load.
    m_f->container->overrideWithValue(currentUserProvider, userWith(permissions));
    add("INVOICE", QStringLiteral("T-FAC-V"), true);
    SellingPage* page = openList();
    QCOMPARE(page->canCancel(), may);
    // Opening is offered in both cases; the right decides on the delete action alone.
    QVERIFY(rowButton("T-FAC-V", "selling_row_edit"));
    QCOMPARE(rowButton("T-FAC-V", "selling_row_delete") != nullptr, may);
    QTest::mouseClick(rowButton("T-FAC-V", "selling_row_edit"), Qt::LeftButton);
    QDialog* dialog = shownDialog("sellingValidatedDialog");
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QPushButton*>("validated_readonly"));
    // A correction cancels the corrected document: it takes the same right.
    QCOMPARE(dialog->findChild<QPushButton*>("validated_correct") != nullptr, may);
    QCOMPARE(dialog->findChild<QPushButton*>("validated_cancel") != nullptr, may);
    // Each action's title and description read whole, never cut mid-word.
    QTRY_VERIFY(dialog->isVisible());
    // A label that does not wrap must be at least as wide as its text: one needing 120 px in a 110
    // px space fails, and the message names the label and both widths. Wrapping labels are skipped
    // because their text may take several lines, and empty ones have nothing to cut.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(label->contentsRect().width() >= needed,
            qPrintable(QStringLiteral("%1: %2 of %3 px")
                           .arg(label->text())
                           .arg(label->contentsRect().width())
                           .arg(needed)));
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>("validated_close"), Qt::LeftButton);
    // Closing the dialog leaves the list as the single page, so nothing was opened behind it.
    QCOMPARE(m_window->navigator.depth(), 1);
}

void TestSellingPage::demoUsersRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("may");
    QTest::newRow("admin") << standin::demo::adminUser.toString() << "ROLE_ADMIN" << true;
    QTest::newRow("cashier") << standin::demo::cashierUser.toString() << "ROLE_CASHIER" << false;
}

// The stand-in's demo users as they sign in: the cashier sells but may not cancel.
void TestSellingPage::demoUsersRights()
{
    QFETCH(QString, user);
    QFETCH(QString, role);
    QFETCH(bool, may);
    // init() overrode the current user, and that would hide the rights that come from signing in.
    // A new fixture without the override lets the demo account decide.
    m_f.reset();
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->signInAs(user, { role });
    add("DELIVERY_NOTE", QStringLiteral("T-BL-D"), false);
    SellingPage* page = openList();
    // Polled, since the rights come from the sign-in here and may arrive after the rows.
    QTRY_COMPARE(page->canCancel(), may);
    QTRY_COMPARE(rowButton("T-BL-D", "selling_row_delete") != nullptr, may);
    QVERIFY(rowButton("T-BL-D", "selling_row_edit"));
}

// Type and status both count. The draft has the right type with the wrong status, the invoice the
// right status with the wrong type, and only the document that meets both gets the action.
void TestSellingPage::invoiceOnlyOnAValidatedDeliveryNote()
{
    add("DELIVERY_NOTE", QStringLiteral("T-BL-D"), false);
    add("DELIVERY_NOTE", QStringLiteral("T-BL-V"), true);
    add("INVOICE", QStringLiteral("T-FAC-V"), true);
    openList();
    QVERIFY(rowButton("T-BL-V", "selling_row_invoice"));
    QVERIFY(!rowButton("T-BL-D", "selling_row_invoice"));
    QVERIFY(!rowButton("T-FAC-V", "selling_row_invoice"));
    QVERIFY(rowButton("T-BL-D", "selling_row_view"));
    QVERIFY(m_probe->row(m_probe->rowOf("T-BL-D"))->findChild<QWidget*>("selling_row_print"));
    // The picture is for looking at; no check depends on it or on whether it could be saved.
    m_window->navigator.grab().save(QDir(testOutputDir()).filePath(QStringLiteral("selling_page.png")));
}

// Qt Test runs a data function before init(), so there is no fixture here and the rows can use
// nothing but the page's static functions. Each text is computed while the table is filled, and
// rowTexts() merely compares.
void TestSellingPage::rowTexts_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // Number, code and id are all set, and the number wins: FAC-12, not VTE-40 or #40.
    Sale invoice = sale(DocType::invoice);
    invoice.id = 40;
    invoice.documentNumber = QStringLiteral("FAC-12");
    invoice.code = QStringLiteral("VTE-40");
    QTest::newRow("invoice file") << SellingPage::pdfFileName(invoice) << "facture-FAC-12.pdf";
    QTest::newRow("invoice title") << SellingPage::pdfTitle(invoice) << "Facture FAC-12";
    // With neither number nor code the id is the last resort, written as #5.
    Sale ticket = sale(DocType::receipt);
    ticket.id = 5;
    QTest::newRow("ticket file") << SellingPage::pdfFileName(ticket) << "ticket-#5.pdf";
    // Without a number the code comes next, before the id.
    Sale note = sale(DocType::deliveryNote);
    note.code = QStringLiteral("BL-3");
    QTest::newRow("note by code") << SellingPage::pdfTitle(note) << "Bon de livraison (BL) BL-3";
    // A client that is present but has no names gives "-" even though its id 12 is known. The row
    // after next has the same id without a client object and gives "#12".
    Sale nameless = sale(DocType::invoice);
    nameless.client = Client {};
    nameless.clientId = 12;
    QTest::newRow("client without names") << SellingPage::clientLabel(nameless) << "-";
    Sale byId = sale(DocType::invoice);
    byId.clientId = 12;
    QTest::newRow("client by id") << SellingPage::clientLabel(byId) << "#12";
    QTest::newRow("no client") << SellingPage::clientLabel(sale(DocType::invoice)) << "-";
    // With no first name the label must not begin with a space.
    Sale named = sale(DocType::invoice);
    named.client = Client {};
    named.client->lastName = QStringLiteral("Trabelsi");
    QTest::newRow("last name only") << SellingPage::clientLabel(named) << "Trabelsi";
    // A right-to-left override left open in the first name does not turn the last one round.
    Sale overridden = sale(DocType::invoice);
    overridden.client = Client {};
    overridden.client->firstName = QStringLiteral("Mehdi\u202e");
    overridden.client->lastName = QStringLiteral("Hammami");
    QTest::newRow("an override in a name") << SellingPage::clientLabel(overridden) << "Mehdi Hammami";
    // Safe to change now: the label row above already holds its finished text. The search text
    // carries the codes of the type and the document status as well as their French labels, so a
    // user can find the row by either, while the payment status is there as its code.
    named.docStatus = DocStatus::VALIDATED;
    named.paymentStatus = PaymentStatus::PARTIAL_PAID;
    QTest::newRow("search text") << SellingPage::searchTextOf(named)
                                 << "invoice Facture INVOICE Trabelsi PARTIAL_PAID VALIDATED Validé";
}

void TestSellingPage::rowTexts()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

// The same edit button leads three ways. A cancelled document opens read-only at once with a
// message, a validated one asks first, and a draft opens for editing.
void TestSellingPage::openFlowByStatus()
{
    const qint64 canceled = add("INVOICE", QStringLiteral("T-FAC-C"), true);
    // Validated first and then cancelled in the book, so the list finds the final state on its
    // first load.
    book().cancel(kTenant, canceled);
    add("DELIVERY_NOTE", QStringLiteral("T-BL-D"), false);
    add("INVOICE", QStringLiteral("T-FAC-V"), true);
    SellingPage* page = openList();
    const QStringList cells = m_probe->cells(m_probe->rowOf("T-BL-D"));
    QCOMPARE(cells.value(3), QStringLiteral("23.800"));
    QCOMPARE(cells.value(4), QStringLiteral("Sami Trabelsi"));

    QTest::mouseClick(rowButton("T-FAC-C", "selling_row_edit"), Qt::LeftButton);
    QCOMPARE(shownSnackbar(page), QStringLiteral("Document ANNULÉ : lecture seule."));
    QVERIFY(editor());
    QCOMPARE(editor()->currentSaleId(), std::optional(canceled));
    editor()->leave();
    QTRY_COMPARE(m_window->navigator.depth(), 1);

    QTest::mouseClick(rowButton("T-FAC-V", "selling_row_edit"), Qt::LeftButton);
    QVERIFY(shownDialog("sellingValidatedDialog"));
    // The dialog comes before any navigation: the list is still the single page until a choice is
    // made.
    QCOMPARE(m_window->navigator.depth(), 1);
    QTest::mouseClick(
        shownDialog("sellingValidatedDialog")->findChild<QPushButton*>("validated_readonly"), Qt::LeftButton);
    QTRY_VERIFY(editor());
    // The read-only state is looked at after loading has ended, when the document's status is
    // known to the editor.
    QTRY_VERIFY(!editor()->isLoading());
    QVERIFY(editor()->isReadonly());
    editor()->leave();
    QTRY_COMPARE(m_window->navigator.depth(), 1);

    QTest::mouseClick(rowButton("T-BL-D", "selling_row_edit"), Qt::LeftButton);
    QVERIFY(!shownDialog("sellingValidatedDialog"));
    QVERIFY(editor());
    QTRY_VERIFY(!editor()->isLoading());
    QVERIFY(!editor()->isReadonly());
}

void TestSellingPage::validatedDialogCorrectsOrCancels()
{
    const qint64 id = add("INVOICE", QStringLiteral("T-FAC-V"), true);
    SellingPage* page = openList();
    QTest::mouseClick(rowButton("T-FAC-V", "selling_row_edit"), Qt::LeftButton);
    QTest::mouseClick(
        shownDialog("sellingValidatedDialog")->findChild<QPushButton*>("validated_correct"), Qt::LeftButton);
    QTRY_VERIFY(editor());
    QTRY_COMPARE(editor()->titleLabel()->text(), QStringLiteral("Correction (vente #T-FAC-V)"));
    // Leaving a correction without saving changes nothing on the document, so it is still
    // validated and the next click brings up the same dialog.
    editor()->leave();
    QTRY_COMPARE(m_window->navigator.depth(), 1);

    QTest::mouseClick(rowButton("T-FAC-V", "selling_row_edit"), Qt::LeftButton);
    QTest::mouseClick(
        shownDialog("sellingValidatedDialog")->findChild<QPushButton*>("validated_cancel"), Qt::LeftButton);
    QDialog* confirm = shownDialog("sellingCancelValidated");
    QVERIFY(confirm);
    QTest::mouseClick(confirm->findChild<QPushButton*>("sellingCancelValidated_confirm"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Document annulé."));
    // The message could appear without any change on the server, so the record itself is checked.
    QCOMPARE(book().find(kTenant, id)->value("docStatus"), QJsonValue("CANCELED"));
    QCOMPARE(m_window->navigator.depth(), 1);
}

// Three passes over one row: declined, confirmed, then refused by the server. The declined one
// must send no PATCH, and the confirmed one exactly one.
void TestSellingPage::cancelFlowCancelsOnTheServer()
{
    const qint64 id = add("DELIVERY_NOTE", QStringLiteral("T-BL-D"), false);
    SellingPage* page = openList();
    QTest::mouseClick(rowButton("T-BL-D", "selling_row_delete"), Qt::LeftButton);
    QDialog* confirm = shownDialog("sellingCancel");
    QVERIFY(confirm);
    QTest::mouseClick(confirm->findChild<QPushButton*>("sellingCancel_cancel"), Qt::LeftButton);
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/sales/%1/cancel").arg(id), "PATCH").size(), 0);

    const int searches = int(m_f->server.requestsTo("/api/sales/search", "POST").size());
    QTest::mouseClick(rowButton("T-BL-D", "selling_row_delete"), Qt::LeftButton);
    QTest::mouseClick(
        shownDialog("sellingCancel")->findChild<QPushButton*>("sellingCancel_confirm"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Vente annulée."));
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/sales/%1/cancel").arg(id), "PATCH").size(), 1);
    // The list loads again after a success; more than one search is accepted here.
    QTRY_VERIFY(m_f->server.requestsTo("/api/sales/search", "POST").size() > searches);

    // A refusal shows the server's message and the list stays.
    m_f->server.answerWith("PATCH", QStringLiteral("/api/sales/%1/cancel").arg(id),
        standin::Answer::problem(409, QStringLiteral("Conflict"), QStringLiteral("Document déjà annulé.")));
    // Polled, because the reload that follows the cancellation may still be replacing the rows.
    QTRY_VERIFY(rowButton("T-BL-D", "selling_row_delete"));
    QTest::mouseClick(rowButton("T-BL-D", "selling_row_delete"), Qt::LeftButton);
    QTest::mouseClick(
        shownDialog("sellingCancel")->findChild<QPushButton*>("sellingCancel_confirm"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Document déjà annulé."));
}

// In the first row the page can read the document back and settle the matter alone, so one request
// is enough. In the second the read fails too, and in the third the first attempt wrote nothing,
// so both need a second press.
void TestSellingPage::aLostCancellationIsSettled_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first "Supprimer"
    QTest::addColumn<bool>("pressedAgain");
    QTest::newRow("reset, found cancelled") << QStringList { "PATCH /api/sales/*/cancel reset" } << false;
    QTest::newRow("reset and unread, then again")
        << QStringList { "PATCH /api/sales/*/cancel reset", "GET /api/sales/* status=500" } << true;
    QTest::newRow("a 503 before the write, then again")
        << QStringList { "PATCH /api/sales/*/cancel status=503" } << true;
}

// A cancellation whose answer is lost is said unconfirmed, never unsaved; the retry goes under the
// same key, and the document is cancelled once.
void TestSellingPage::aLostCancellationIsSettled()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, pressedAgain);
    const qint64 id = add("DELIVERY_NOTE", QStringLiteral("T-BL-A"), false);
    SellingPage* page = openList();
    // Added after openList(), so the first load is not disturbed by them.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    // A failed QTRY_VERIFY in here leaves the lambda, not the test, so the steps after the call
    // still run.
    const auto cancel = [this] {
        QTRY_VERIFY(rowButton("T-BL-A", "selling_row_delete"));
        QTest::mouseClick(rowButton("T-BL-A", "selling_row_delete"), Qt::LeftButton);
        QTest::mouseClick(
            shownDialog("sellingCancel")->findChild<QPushButton*>("sellingCancel_confirm"), Qt::LeftButton);
    };
    cancel();
    if (pressedAgain) {
        // Just the end is compared, as the wording before it may differ with the cause.
        QTRY_VERIFY(shownSnackbar(page).endsWith(
            QStringLiteral("L'annulation n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.")));
        // Without this the retry would meet the same faults and could not succeed.
        m_f->server.faults().clear();
        cancel();
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Vente annulée."));
    QCOMPARE(book().find(kTenant, id)->value("docStatus"), QJsonValue("CANCELED"));
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/sales/%1/cancel").arg(id), "PATCH");
    QCOMPARE(sent.size(), pressedAgain ? 2 : 1);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // With a single request this compares the key with itself; the check has weight in the rows
    // with a retry, where a new key would let the server take the second request for another
    // operation.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestSellingPage::invoiceFlowOpensTheInvoice()
{
    // It has to be validated, since a draft offers no invoice action.
    const qint64 id = add("DELIVERY_NOTE", QStringLiteral("T-BL-V"), true);
    const QString number = book().find(kTenant, id)->value("documentNumber").toString();
    openList();
    QTest::mouseClick(rowButton("T-BL-V", "selling_row_invoice"), Qt::LeftButton);
    QDialog* confirm = shownDialog("sellingIssueInvoice");
    QVERIFY(confirm);
    QVERIFY(confirm->findChild<QLabel*>() != nullptr);
    QStringList texts;
    for (QLabel* l : confirm->findChildren<QLabel*>())
        texts << l->text();
    // The question names the note by its document number from the book, not by the code shown in
    // T-BL-V.
    QVERIFY(
        texts.contains(QStringLiteral("Créer une facture à partir du bon de livraison %1 ?").arg(number)));
    QTest::mouseClick(confirm->findChild<QPushButton*>("sellingIssueInvoice_confirm"), Qt::LeftButton);
    QTRY_VERIFY(editor());
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/sales/%1/issue-invoice").arg(id), "POST").size(), 1);
    const std::optional<qint64> invoice = editor()->currentSaleId();
    // The editor must show a new sale; the id of the delivery note itself would mean that the
    // source was opened.
    QVERIFY(invoice && *invoice != id);
    QCOMPARE(book().find(kTenant, *invoice)->value("documentType"), QJsonValue("INVOICE"));
    const int searches = int(m_f->server.requestsTo("/api/sales/search", "POST").size());
    editor()->leave();
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    // Coming back from the editor reloads the list, which was loaded before the invoice existed.
    QTRY_VERIFY(m_f->server.requestsTo("/api/sales/search", "POST").size() > searches);
}

// In both cases the request reaches the server and the invoice is made; what gets lost is the
// connection or a readable answer.
void TestSellingPage::aLostInvoiceIsFoundAndOpened_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("reset") << QStringLiteral("POST /api/sales/*/issue-invoice reset");
    QTest::newRow("a cut answer") << QStringLiteral("POST /api/sales/*/issue-invoice malformed");
}

// "Créer facture" whose answer is lost: the invoice the server made is found and opened, once.
void TestSellingPage::aLostInvoiceIsFoundAndOpened()
{
    QFETCH(QString, fault);
    const qint64 id = add("DELIVERY_NOTE", QStringLiteral("T-BL-L"), true);
    openList();
    m_f->server.faults().add(*standin::Fault::parse(fault));
    QTest::mouseClick(rowButton("T-BL-L", "selling_row_invoice"), Qt::LeftButton);
    QTest::mouseClick(
        shownDialog("sellingIssueInvoice")->findChild<QPushButton*>("sellingIssueInvoice_confirm"),
        Qt::LeftButton);
    QTRY_VERIFY(editor());
    const std::optional<qint64> invoice = editor()->currentSaleId();
    QVERIFY(invoice && *invoice != id);
    // Each comparison adds 1 or 0, so the sum counts the invoices whose source is this note. A
    // second one, made by a blind retry, would give 2.
    int invoices = 0;
    for (const QJsonObject& d : book().documents(kTenant))
        invoices
            += d.value("sourceSaleId").toInteger() == id && d.value("documentType") == QJsonValue("INVOICE");
    QCOMPARE(invoices, 1);
    QCOMPARE(book().find(kTenant, *invoice)->value("sourceSaleId").toInteger(), id);
    editor()->leave();
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    m_f->server.clearLog();
}

void TestSellingPage::aLostAndUnreadInvoiceIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first "Créer facture"
    QTest::addColumn<bool>("leave"); // the list left and opened again before the retry
    // Cutting the answer alone would let the page find the invoice, so the search is made to fail
    // as well.
    const QStringList unread { "POST /api/sales/*/issue-invoice reset",
        "POST /api/sales/search status=500 0" };
    // Here the search works but there is no invoice to find, because the request was turned away
    // before the write.
    const QStringList refused { "POST /api/sales/*/issue-invoice status=503" };
    QTest::newRow("reset and unread") << unread << false;
    QTest::newRow("a 503 before the write") << refused << false;
    QTest::newRow("reset and unread, the list left") << unread << true;
    QTest::newRow("a 503 before the write, the list left") << refused << true;
}

// "Créer facture" whose answer is lost and cannot be read back: the page says so, "Créer facture"
// again, from the same list or one opened again, goes under the same key, and the delivery note
// has one invoice, opened.
void TestSellingPage::aLostAndUnreadInvoiceIsMadeOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, leave);
    const qint64 id = add("DELIVERY_NOTE", QStringLiteral("T-BL-U"), true);
    SellingPage* page = openList();
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    const auto issue = [this] {
        QTRY_VERIFY(rowButton("T-BL-U", "selling_row_invoice"));
        QTest::mouseClick(rowButton("T-BL-U", "selling_row_invoice"), Qt::LeftButton);
        QTest::mouseClick(
            shownDialog("sellingIssueInvoice")->findChild<QPushButton*>("sellingIssueInvoice_confirm"),
            Qt::LeftButton);
    };
    issue();
    QTRY_VERIFY(shownSnackbar(page).endsWith(
        QStringLiteral("La facture n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.")));
    // As long as the invoice is unconfirmed, no editor may open.
    QCOMPARE(m_window->navigator.depth(), 1);
    // Must come before the list is opened again: openList() waits for rows, and they come from the
    // same search that the faults may break.
    m_f->server.faults().clear();
    if (leave) {
        // The page is destroyed here while the container stays, so the key for the retry has to be
        // kept outside the page.
        m_window.reset();
        page = openList();
    }
    issue();
    QTRY_VERIFY(editor());
    const std::optional<qint64> invoice = editor()->currentSaleId();
    QVERIFY(invoice && *invoice != id);
    int invoices = 0;
    for (const QJsonObject& d : book().documents(kTenant))
        invoices
            += d.value("sourceSaleId").toInteger() == id && d.value("documentType") == QJsonValue("INVOICE");
    QCOMPARE(invoices, 1);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/sales/%1/issue-invoice").arg(id), "POST");
    // One request per press. The second carries the first one's key, which is how the server can
    // tell a repeat from a new invoice.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    editor()->leave();
    QTRY_COMPARE(m_window->navigator.depth(), 1);
    m_f->server.clearLog();
}

// The text search narrows the rows already loaded and asks the server nothing, unlike the payment
// filter.
void TestSellingPage::searchStaysInThePage()
{
    QJsonObject other = record("INVOICE", QStringLiteral("T-OTHER"));
    // Client 4 in place of record()'s client 3, so the two documents differ in the name that is
    // searched for.
    other.insert("clientId", 4);
    book().addDraft(kTenant, other);
    add("INVOICE", QStringLiteral("T-MINE"), false);
    SellingPage* page = openList();
    const int searches = int(m_f->server.requestsTo("/api/sales/search", "POST").size());
    m_probe->type(QStringLiteral("trabelsi"));
    // The filter runs some time after the last keystroke, and with the manual clock that moment
    // comes only when time is advanced.
    m_f->scheduler.advance(std::chrono::milliseconds(400));
    QTRY_VERIFY(m_probe->rowOf("T-OTHER") < 0);
    QVERIFY(m_probe->rowOf("T-MINE") >= 0);
    QCOMPARE(m_f->server.requestsTo("/api/sales/search", "POST").size(), searches);
    // The records stay loaded and fewer are shown, so clearing the text can bring them back
    // without a request.
    QVERIFY(page->list()->visibleRecordCount() < int(page->list()->items().size()));
}

// Once its answers are in, the list handles no more layout requests.
void TestSellingPage::aListLeftOpenDoesNoMoreWork()
{
    SellingPage* page = openList();
    // A status of 0 marks a request not answered yet. An answer coming in later would cause layout
    // work of its own and spoil the count below.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    QCOMPARE(layoutRequestsOnceSettled(page), 0);
}

// The class with Q_OBJECT is declared in this .cpp, so the generated moc code is included after
// it.
QTEST_MAIN(TestSellingPage)
#include "test_selling_page.moc"
