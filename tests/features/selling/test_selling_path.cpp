// One invoice from the sales list to its collection, by clicks and keys on the stand-in: created
// and saved as a draft, validated, previewed as a PDF, then paid by card and cash.
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/platform/platform_providers.h"
#include "core/session/session_service.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "features/printing/documents/presentation/invoice_pdf_viewer_page.h"
#include "features/printing/documents/presentation/pdf_viewer_widget.h"
#include "features/printing/documents/presentation/public/document_pdf_feature.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_header_card.h"
#include "features/selling/editor/presentation/selling_quick_add_panel.h"
#include "features/selling/presentation/list/selling_page.h"
#include "features/selling/presentation/public/selling_feature.h"
#include "standin/books/debt_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPdfDocument>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
// Typed into the header by the test, then used to find the row in the list, the document in the
// book and the title of the PDF page. The number given at validation is another value, which the
// payment sheet shows in its title.
const QString kCode = QStringLiteral("E2E-FAC-1");

} // namespace

// Drives one invoice through the real pages against an in-process server, in a single long test
// whose sections depend on each other: the id read after the first save, the total read after
// validation and the editor kept open over the preview feed the later steps. Time moves by hand
// through the fixture's scheduler while requests are answered by the event loop, so delays are
// advanced and answers are waited for. The private helpers find list rows afresh by code at each
// call, because rows are recycled. At the end, the server's log and books are compared with what
// was done on screen.
class TestSellingPath : public QObject {
    Q_OBJECT

private slots:
    // The app starts in French whatever the machine's language.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }
    // Order matters here: the providers are overridden before the features are registered and
    // before a page is built, so what reads them gets the fakes. The window is exposed last,
    // because focus and key events need a shown window.
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_f->preferences.setString(SessionService::kUser, QStringLiteral(R"({"id":1,"username":"admin"})"));
        // Every folder lies under the temporary directory, so the run leaves the user's own
        // folders alone. The accent in the first name also puts a path beyond ASCII through the
        // code.
        m_folders.downloadsFolder = m_root.filePath(QStringLiteral("Téléchargements"));
        m_folders.documentsFolder = m_root.filePath(QStringLiteral("Documents"));
        m_folders.temporaryFolder = m_root.filePath(QStringLiteral("tmp"));
        // The cast hands over the interface pointer the provider deals in, not the fake's own
        // type. The container receives bare pointers: the fakes are members of the test object,
        // and cleanup destroys the fixture long before them.
        m_f->container->overrideWithValue(knownFoldersProvider, static_cast<KnownFolders*>(&m_folders));
        m_f->container->overrideWithValue(systemOpenerProvider, static_cast<SystemOpener*>(&m_opener));
        m_f->container->overrideWithValue(pdfPrintServiceProvider, static_cast<PdfPrintService*>(&m_printer));
        m_features = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        registerSellingFeature(*m_features);
        registerDocumentPdfFeature(*m_features);
        m_navigator = std::make_unique<Navigator>();
        m_f->navigation.setNavigator(m_navigator.get());
        m_navigator->resize(1400, 900);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    // The wait comes first, while the server and the pages still exist, but its result is checked
    // last: QVERIFY returns from the function when it fails, and an earlier check would skip the
    // teardown. The navigator is detached before it is destroyed, and the feature context goes
    // before the fixture whose container and navigation it was built on.
    void cleanup()
    {
        const bool settled = QTest::qWaitFor([&] { return allAnswered(); });
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_features.reset();
        m_f.reset();
        QVERIFY(settled);
    }

    void invoiceFromTheListToItsCollection();

private:
    standin::SalesBook& book() { return m_f->server.book<standin::SalesBook>(); }
    // Null whenever the page on top is not the editor, which is what lets callers wait on it with
    // QTRY_VERIFY.
    SellingDetailPage* editor() const { return qobject_cast<SellingDetailPage*>(m_navigator->currentPage()); }
    // A status of 0 marks a request still without its answer. An empty log counts as answered,
    // since all_of is true over nothing.
    bool allAnswered() const
    {
        const QList<standin::HttpRequest> sent = m_f->server.requests();
        return std::all_of(
            sent.cbegin(), sent.cend(), [](const standin::HttpRequest& r) { return r.status != 0; });
    }
    // The row's shown button of that name; a recycled row may keep hidden ones of another record.
    QToolButton* rowButton(const QString& code, const char* name) const
    {
        const int row = m_probe->rowOf(code);
        if (row < 0)
            return nullptr;
        QWidget* shown = m_probe->row(row);
        // Visibility is asked relative to the row, so a button counts as shown even when the row
        // itself is covered by another page; isVisible() would depend on the whole chain up to the
        // window.
        for (QToolButton* button : shown->findChildren<QToolButton*>(QLatin1StringView(name)))
            if (button->isVisibleTo(shown))
                return button;
        return nullptr;
    }
    // Gives an empty list when the row is absent, so callers read the first badge with value(0)
    // and get an empty string, which fails the comparison instead of stopping the program.
    QStringList rowBadges(const QString& code) const
    {
        QStringList out;
        const int row = m_probe->rowOf(code);
        if (row < 0)
            return out;
        QWidget* shown = m_probe->row(row);
        for (StatusBadge* badge : shown->findChildren<StatusBadge*>())
            if (badge->isVisibleTo(shown))
                out << badge->text();
        return out;
    }
    // What the session changed on the server, in order: every call but the reads.
    QStringList writes() const
    {
        // Searches go out as POST, so the method alone does not tell a read from a change; paths
        // ending in "/search" are left out too. An entry reads like "POST /api/sales".
        QStringList out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method != "GET" && !r.path.endsWith(u"/search"))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return out;
    }
    void openEditorFrom(const char* button)
    {
        // The button is looked up again for the click and not kept from the wait, because the list
        // may rebuild its rows while events run.
        QTRY_VERIFY(rowButton(kCode, button));
        QTest::mouseClick(rowButton(kCode, button), Qt::LeftButton);
        QTRY_VERIFY(editor());
        QTRY_VERIFY(!editor()->isLoading());
    }
    void backToTheList()
    {
        // A depth of 1 means that the list is the only page left on the stack, so the editor has
        // gone and not merely lost the top.
        QTRY_COMPARE(m_navigator->depth(), 1);
        QTRY_VERIFY(m_probe->rowOf(kCode) >= 0);
    }

    std::unique_ptr<AppFixture> m_f;
    QTemporaryDir m_root;
    FakeKnownFolders m_folders;
    FakeSystemOpener m_opener;
    FakePdfPrintService m_printer;
    std::unique_ptr<FeatureContext> m_features;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<ListProbe> m_probe;
};

// Follows the invoice in the order a cashier would, checking the screen and then the server at
// each stage. Local values carry from one section to the next, so sections cannot be reordered or
// run alone.
void TestSellingPath::invoiceFromTheListToItsCollection()
{
    // The list as the shell opens it for its "selling" page.
    std::unique_ptr<QWidget> shellPage = m_f->navigation.shellPages().create(QStringLiteral("selling"), {});
    // The plain pointer is taken before ownership moves to the navigator, and stays usable because
    // the list is the bottom page for the whole test.
    auto* list = qobject_cast<SellingPage*>(shellPage.get());
    QVERIFY(list);
    m_navigator->push(std::move(shellPage));
    m_probe = std::make_unique<ListProbe>(ListProbe { *list->list() });
    QTRY_VERIFY(m_probe->rowCount() > 0);

    // "Nouveau": an invoice for the first customer found, one article, Ctrl+S.
    auto* add = list->findChild<QPushButton*>("generic_list_add");
    QCOMPARE(add->text(), QStringLiteral("Nouveau"));
    QTest::mouseClick(add, Qt::LeftButton);
    SellingDetailPage* page = editor();
    QVERIFY(page);
    SellingHeaderCard* header = page->headerCard();
    QTest::keyClick(header->docTypeSelector(), Qt::Key_Right);
    QCOMPARE(header->docTypeSelector()->text(), QStringLiteral("Facture"));
    // Cleared first, so that the field ends up holding exactly the test's code whatever it
    // contained before.
    header->codeField()->clear();
    QTest::keyClicks(header->codeField(), kCode);
    QTest::keyClick(header->clientPicker()->display(), 'd');
    // The clock does not move by itself: advancing by zero runs the work already due, without
    // letting any real delay pass. The answer then comes through the event loop, hence the wait
    // that follows.
    m_f->scheduler.advance(0ms);
    QTRY_VERIFY(!header->clientPicker()->rowLabels().isEmpty());
    QTest::keyClick(header->clientPicker()->searchField(), Qt::Key_Return);
    QTest::keyClick(header->clientPicker()->list(), Qt::Key_Return);
    QVERIFY(header->client());
    // The id is optional; a customer without one becomes 0 and fails the next check instead of
    // being read unset.
    const qint64 customer = header->client()->id.value_or(0);
    QVERIFY(customer > 0);
    QTest::keyClick(header->depotPicker()->display(), Qt::Key_Down);
    QTRY_VERIFY(!header->depotPicker()->rowLabels().isEmpty());
    // Tab leaves the search field here where Return did for the customer, so both ways from the
    // search to the list are used.
    QTest::keyClick(header->depotPicker()->searchField(), Qt::Key_Tab);
    QTest::keyClick(header->depotPicker()->list(), Qt::Key_Return);
    QVERIFY(header->depot());
    SellingQuickAddPanel* panel = page->quickAddPanel();
    QTest::keyClicks(panel->articleField(), QStringLiteral("ABC-123456"));
    m_f->scheduler.advance(SellingQuickAddPanel::kScanDelay);
    QTRY_COMPARE(QApplication::focusWidget(), panel->quantityField());
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 1);
    m_f->scheduler.advance(SellingQuickAddPanel::kProposalGap);
    QTest::keyClick(panel->articleField(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Brouillon enregistré."));
    backToTheList();
    QCOMPARE(rowBadges(kCode).value(0), QStringLiteral("Brouillon"));
    // All documents bearing the code are collected rather than the first one, so the size check
    // also proves that the save made one invoice and not two.
    const QList<QJsonObject> mine = [&] {
        QList<QJsonObject> found;
        for (const QJsonObject& d : book().documents(kTenant))
            if (d.value("code").toString() == kCode)
                found << d;
        return found;
    }();
    QCOMPARE(mine.size(), 1);
    const qint64 id = mine.first().value("id").toInteger();
    QCOMPARE(mine.first().value("documentType"), QJsonValue("INVOICE"));
    QCOMPARE(mine.first().value("clientId").toInteger(), customer);

    // "Voir" the draft, Ctrl+Enter validates it.
    openEditorFrom("selling_row_view");
    QCOMPARE(editor()->currentSaleId(), std::optional(id));
    QVERIFY(!editor()->isReadonly());
    QTest::keyClick(editor()->quickAddPanel()->articleField(), Qt::Key_Return, Qt::ControlModifier);
    QTRY_COMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Vente validée."));
    backToTheList();
    // Waited for, unlike the draft badge above: the row was already in the list, so
    // backToTheList() can succeed while it still shows the old status.
    QTRY_COMPARE(rowBadges(kCode).value(0), QStringLiteral("Validé"));
    const QJsonObject validated = *book().find(kTenant, id);
    const QString number = validated.value("documentNumber").toString();
    const double total = validated.value("totalAmount").toDouble();
    QVERIFY(!number.isEmpty());
    // The card will take 10 and cash the remainder, so a total of 10 or less would leave no amount
    // for cash.
    QVERIFY(total > 10);

    // "Voir" again: the A4 PDF is previewed with the stand-in's bytes.
    openEditorFrom("selling_row_view");
    page = editor();
    QVERIFY(page->isReadonly());
    QCOMPARE(page->pdfPreviewButton()->toolTip(), QStringLiteral("Facture PDF (A4)"));
    QTest::mouseClick(page->pdfPreviewButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<InvoicePdfViewerPage*>(m_navigator->currentPage()));
    auto* viewer = qobject_cast<InvoicePdfViewerPage*>(m_navigator->currentPage());
    QCOMPARE(viewer->bar()->title(), QStringLiteral("Facture #") + kCode);
    const QList<standin::HttpRequest> pdfs
        = m_f->server.requestsTo(QStringLiteral("/api/sales/%1/invoice.pdf").arg(id), "GET");
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(pdfs.first().status, 200);
    // The one GET above has been answered, but loading the document in the viewer may take longer,
    // so its state is waited for before the pages are counted.
    QTRY_COMPARE(viewer->viewer()->state(), PdfViewerWidget::State::ready);
    QVERIFY(qobject_cast<QPdfDocument*>(viewer->viewer()->document())->pageCount() > 0);
    m_navigator->pop();
    // The same editor object is back on top, so the pointer is still good for the steps that
    // follow.
    QCOMPARE(editor(), page);

    // "Encaisser": card for 10, cash for the rest.
    QVERIFY(page->encaisserButton()->isVisible());
    QTest::mouseClick(page->encaisserButton(), Qt::LeftButton);
    QDialog* sheet = nullptr;
    // The macro evaluates its expression again on each try, so the assignment inside it keeps
    // reading the active modal window until the sheet is there.
    QTRY_VERIFY((sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())));
    QCOMPARE(sheet->objectName(), QStringLiteral("payInvoiceDebtSheet"));
    QCOMPARE(sheet->findChild<QLabel*>("sheetTitle")->text(), QStringLiteral("Encaisser — ") + number);
    auto* cash = sheet->findChild<QLineEdit*>("lineAmount");
    cash->clear();
    // The cash amount is lowered before the second line is added, because the new line takes what
    // is left to pay. With a total of 25.5, cash is typed as "15.500" and the card line opens at
    // "10.000".
    QTest::keyClicks(cash, QString::number(total - 10, 'f', 3));
    QTest::mouseClick(sheet->findChild<QPushButton*>("addMode"), Qt::LeftButton);
    const QList<QWidget*> lines = sheet->findChildren<QWidget*>("payLine");
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first()->findChild<QComboBox*>("lineMode")->currentText(), QStringLiteral("Espèces"));
    QCOMPARE(
        lines.last()->findChild<QComboBox*>("lineMode")->currentText(), QStringLiteral("Carte bancaire"));
    QCOMPARE(lines.last()->findChild<QLineEdit*>("lineAmount")->text(), QStringLiteral("10.000"));
    // The added line has no height until the layout has run; the picture taken next would miss it.
    QTRY_VERIFY(lines.last()->isVisibleTo(sheet) && lines.last()->height() > 0);
    sheet->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("selling_path_settlement.png")));
    QTest::mouseClick(sheet->findChild<QPushButton*>("submitSettlement"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Facture encaissée."));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(!page->encaisserButton()->isVisible());

    // Back in the list: validated and paid.
    QTest::mouseClick(page->findChild<QToolButton*>("editorBack"), Qt::LeftButton);
    backToTheList();
    // Compared as a whole list, so an extra badge or another order fails as well.
    QTRY_COMPARE(rowBadges(kCode), QStringList({ "Validé", "Payé" }));
    m_navigator->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("selling_path_list.png")));

    // The stand-in's log: the creation, the save and validation, then the card before the cash, each
    // under its own key and signed by the cashier.
    const QList<standin::DebtRecord> debts = m_f->server.book<standin::DebtBook>().debts(kTenant);
    const auto debt = std::find_if(
        debts.cbegin(), debts.cend(), [id](const standin::DebtRecord& d) { return d.saleId == id; });
    QVERIFY(debt != debts.cend());
    QCOMPARE(debt->status, QStringLiteral("PAID"));
    const QString payments = QStringLiteral("/api/debts/%1/payments").arg(debt->id);
    // The validation saves the draft it shows before validating it.
    const QStringList expected { QStringLiteral("POST /api/sales"),
        QStringLiteral("PUT /api/sales/%1").arg(id), QStringLiteral("POST /api/sales/%1/validate").arg(id),
        QStringLiteral("POST ") + payments, QStringLiteral("POST ") + payments };
    // Order and count are both compared, so a stray save or a payment sent twice would fail here,
    // not just a missing call.
    QCOMPARE(writes(), expected);
    const QList<standin::HttpRequest> paid = m_f->server.requestsTo(payments, "POST");
    // The card is the second line of the sheet and yet the first payment sent. Amounts travel as
    // text with three decimals, not as JSON numbers.
    QCOMPARE(paid.at(0).jsonObject().value("paymentType"), QJsonValue("CREDIT_CARD"));
    QCOMPARE(paid.at(0).jsonObject().value("amount"), QJsonValue("10.000"));
    QCOMPARE(paid.at(1).jsonObject().value("paymentType"), QJsonValue("CASH"));
    QCOMPARE(paid.at(1).jsonObject().value("amount"), QJsonValue(QString::number(total - 10, 'f', 3)));
    QSet<QByteArray> keys;
    for (const standin::HttpRequest& r : paid) {
        QCOMPARE(r.status, 200);
        // The cashier is the user with id 1 that init() stored in the preferences.
        QCOMPARE(r.jsonObject().value("cashierUserId").toInteger(), 1);
        keys.insert(r.header("Idempotency-Key"));
    }
    // Two payments giving two entries in a set means that their keys differ. The set would also
    // hold one missing key as an empty entry, which the next check rules out.
    QCOMPARE(keys.size(), 2);
    QVERIFY(!keys.contains(QByteArray()));
    const QJsonObject after = *book().find(kTenant, id);
    QCOMPARE(after.value("paymentStatus"), QJsonValue("PAID"));
    // QCOMPARE on doubles is relative to the smaller value, so against zero it accepts nothing but
    // zero: no leftover fraction from the split passes.
    QCOMPARE(after.value("remainingAmount").toDouble(), 0.0);
}

// The test runs with a QApplication, as widgets need, and the .moc file is included because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSellingPath)
#include "test_selling_path.moc"
