// The sale editor's document actions on the stand-in: the A4 PDF's preview and print after the
// draft's own save, the print bar, the invoice of a delivery note, the linked documents and the
// workflow banner.
#include "common/widgets/kit/workflow_progress_banner.h"
#include "common/widgets/page_app_bar.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/platform/platform_providers.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "features/printing/documents/presentation/invoice_pdf_viewer_page.h"
#include "features/printing/documents/presentation/print_action_button.h"
#include "features/printing/documents/presentation/public/document_pdf_feature.h"
#include "features/printing/documents/presentation/public/print_actions_widget.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_header_card.h"
#include "features/selling/editor/presentation/selling_quick_add_panel.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/fake_platform.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include "common/widgets/snackbar.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = standin::demo::companyCode.toString();

// The VAT rate is a fraction here, 0.19, as the stored JSON holds it. The Saleligne built in
// addLine() takes a percentage, 19, for the same rate.
QJsonObject line(double quantity)
{
    return { { "productId", 7 }, { "productName", "Produit 7" }, { "quantity", quantity },
        { "unitPriceHt", 10 }, { "tvaRate", 0.19 } };
}

// A document of the demo customer 3 in the central warehouse.
QJsonObject record(const char* type, double quantity = 2)
{
    // The warehouse is given twice, as an id and as a nested object. With the default quantity the
    // single line is worth 2 x 10 = 20 before tax; a quantity of 0 gives a document that loads but
    // that the form refuses.
    return { { "documentType", type }, { "clientId", 3 }, { "warehouseId", 1 },
        { "warehouse",
            QJsonObject { { "id", 1 }, { "name", "Dépôt central Tunis" }, { "code", "DEP-001" } } },
        { "saleDetails", QJsonArray { line(quantity) } }, { "saleDate", "2026-03-15T10:00:00" } };
}

// Every message shown, in order: a snack bar replaces the one before it.
class SnackbarLog : public QObject {
public:
    // A filter on the application object sees the events of the widgets in the whole program, so
    // no page has to be named. It needs a running QApplication, and Qt drops it when this object
    // is destroyed at the end of the test.
    SnackbarLog() { qApp->installEventFilter(this); }
    QStringList messages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The text is read at the moment of the Show event, so a message is kept even if another
        // one takes its place before the test looks at the screen.
        if (event->type() == QEvent::Show)
            if (auto* bar = qobject_cast<Snackbar*>(watched))
                messages << bar->message();
        // Returning true would swallow the event, and with a filter on the application that would
        // stop the widgets from getting their events.
        return false;
    }
};

} // namespace

class TestSaleEditorDocuments : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // With the manual clock a delay elapses only when a test advances the scheduler. An
        // autosave therefore goes out where the test decides, not while it waits for something
        // else.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_folders.downloadsFolder = m_root.filePath(QStringLiteral("Téléchargements"));
        m_folders.documentsFolder = m_root.filePath(QStringLiteral("Documents"));
        m_folders.temporaryFolder = m_root.filePath(QStringLiteral("tmp"));
        // The overrides are set before the feature is registered and before a page is built, so
        // neither can pick up the real platform services first. The casts give the providers the
        // interface pointer they are declared with; the fakes stay owned by this class.
        m_f->container->overrideWithValue(knownFoldersProvider, static_cast<KnownFolders*>(&m_folders));
        m_f->container->overrideWithValue(systemOpenerProvider, static_cast<SystemOpener*>(&m_opener));
        m_f->container->overrideWithValue(pdfPrintServiceProvider, static_cast<PdfPrintService*>(&m_printer));
        m_features = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        registerDocumentPdfFeature(*m_features);
        m_navigator = std::make_unique<Navigator>();
        m_f->navigation.setNavigator(m_navigator.get());
        // An empty widget lies at the bottom of the stack, so an editor that closes leaves a page
        // behind it to return to.
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1400, 900);
        m_navigator->show();
        // The tests click real buttons and ask which widgets are visible, which needs a window
        // that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    void cleanup()
    {
        // The result is kept and checked last, because QVERIFY returns from the function on
        // failure: checked here, it would skip the teardown below and leave the navigator and the
        // fixture to the next test.
        const bool settled = QTest::qWaitFor([&] { return allAnswered(); });
        // The fixture's navigation holds a plain pointer to the navigator, so it is cleared before
        // the navigator goes. The pages and the features refer to the container in m_f, so they
        // are destroyed before it.
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_features.reset();
        // The printer outlives a single test; without this, the next test that waits for one job
        // would count those printed before it.
        m_printer.jobs.clear();
        m_f.reset();
        QVERIFY(settled);
    }

    void newPageOffersNoPdf();
    void invalidFormPrintsNothing();
    void previewComesAfterTheSilentSave();
    void pdfDuringAnAutosaveWaitsForIt();
    void printUsesTheDocumentJobName();
    void failedPdfShowsItsMessage();
    // Qt Test calls the slot ending in _data first, then runs the test once for each row it
    // declared.
    void printBarNamesTheFile_data();
    void printBarNamesTheFile();
    void invoiceIsIssuedOnceThenOpensFromItsChip();
    void anInvoiceIssuedElsewhereIsShown();
    void bannerAndLinkedDocuments_data();
    void bannerAndLinkedDocuments();

private:
    standin::SalesBook& book() { return m_f->server.book<standin::SalesBook>(); }
    // This writes to the book without an HTTP request, so the request counts in the tests hold
    // only what the editor sent.
    qint64 draft(const char* type, double quantity = 2)
    {
        return book().addDraft(kTenant, record(type, quantity)).value("id").toInteger();
    }
    // Validated on the book too, so no request is logged. Validation is also what gives the
    // document the number that the file name test relies on.
    qint64 validated(const char* type)
    {
        const qint64 id = draft(type);
        book().validate(kTenant, id);
        return id;
    }
    SellingDetailPage* open(SellingDetailPageParams params)
    {
        auto page = std::make_unique<SellingDetailPage>(*m_f->container, std::move(params));
        // The plain pointer is taken before the move, since the navigator owns the page from
        // push() on. It stays usable only while the page is on the stack.
        SellingDetailPage* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }
    SellingDetailPage* openLoaded(qint64 id)
    {
        SellingDetailPageParams params;
        params.saleId = id;
        SellingDetailPage* page = open(std::move(params));
        // QTRY_VERIFY contains a bare return on failure, which would not compile in a function
        // that returns a pointer. Inside the lambda it leaves only the lambda: the failure is
        // recorded and the page is still returned.
        [&] { QTRY_VERIFY(!page->isLoading()); }();
        return page;
    }
    // The line goes through the quick-add panel as a proposal, which is how the page learns that
    // the document changed. The gap is then run out so that a following proposal is not ignored as
    // a double press. The test does not run the autosave delay here.
    void addLine(SellingDetailPage* page)
    {
        Saleligne l;
        l.productId = 8;
        l.productName = QStringLiteral("Produit 8");
        l.quantity = 1;
        l.unitPriceHt = 5;
        l.tvaRate = 19;
        page->quickAddPanel()->prefillFromLine(l);
        page->quickAddPanel()->propose();
        m_f->scheduler.advance(SellingQuickAddPanel::kProposalGap);
    }
    // Gives entries such as "PUT /api/sales/12" in the order of the server's log, which lets a
    // test compare positions as well as counts. The print bar's calls start with /api/print and so
    // are left out.
    QStringList salesLog() const
    {
        QStringList out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.path.startsWith(QLatin1StringView("/api/sales")))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return out;
    }
    bool allAnswered() const
    {
        // Kept in a local so that both iterators belong to the same list. A status of 0 marks a
        // request that has not been answered yet.
        const QList<standin::HttpRequest> sent = m_f->server.requests();
        return std::all_of(
            sent.cbegin(), sent.cend(), [](const standin::HttpRequest& r) { return r.status != 0; });
    }
    QDialog* shownDialog(const char* name) const
    {
        // A dismissed dialog may still exist as a hidden child under the same name when the next
        // one opens, so the visible one is looked for. The result is null when none is shown.
        for (QDialog* d : m_navigator->findChildren<QDialog*>(QLatin1StringView(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    static QStringList chipTexts(QWidget* card)
    {
        QStringList out;
        // A page without the card and a card without links give the same empty list, so callers
        // need not tell them apart.
        if (card)
            for (QLabel* l : card->findChildren<QLabel*>("linked_doc_text"))
                out << l->text();
        return out;
    }

    // Members are destroyed in reverse order, so the navigator and the features, declared last, go
    // before the fixture whose container they use, just as cleanup() does it.
    std::unique_ptr<AppFixture> m_f;
    QTemporaryDir m_root;
    FakeKnownFolders m_folders;
    FakeSystemOpener m_opener;
    FakePdfPrintService m_printer;
    std::unique_ptr<FeatureContext> m_features;
    std::unique_ptr<Navigator> m_navigator;
};

void TestSaleEditorDocuments::newPageOffersNoPdf()
{
    SellingDetailPage* page = open({});
    // A document that was never saved has no id to ask a PDF for, so the two buttons are there but
    // disabled, and their tooltip gives the reason.
    for (QToolButton* button : { page->pdfPreviewButton(), page->pdfPrintButton() }) {
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), QStringLiteral("Document non encore créé"));
    }
    QVERIFY(!page->printBar());
    QVERIFY(!page->workflowBanner());
    // isVisibleTo() asks whether the button would show if the page did, so the answer does not
    // depend on the state of the page itself.
    QVERIFY(!page->issueInvoiceButton()->isVisibleTo(page));

    SellingDetailPageParams correction;
    // In correction mode the two buttons are not created at all: the getters return null, unlike
    // on the new page above, where they return disabled buttons.
    correction.isCorrectionMode = true;
    correction.correctionSaleId = validated("INVOICE");
    SellingDetailPage* correcting = open(std::move(correction));
    QVERIFY(!correcting->pdfPreviewButton());
    QVERIFY(!correcting->pdfPrintButton());
}

void TestSaleEditorDocuments::invalidFormPrintsNothing()
{
    // Two messages follow each other here, the form's complaint and then the print error that
    // replaces it. Only a log started before the click can show that the first one appeared.
    SnackbarLog log;
    SellingDetailPage* page = openLoaded(draft("DELIVERY_NOTE", 0));
    QVERIFY(page->pdfPrintButton()->isEnabled());
    QCOMPARE(page->pdfPrintButton()->toolTip(), QStringLiteral("Imprimer Bon de livraison"));
    QCOMPARE(page->pdfPreviewButton()->toolTip(), QStringLiteral("Bon de livraison PDF (A4)"));
    // The list taken before the click is compared with the one after it. If they are equal,
    // neither the draft's PUT nor the PDF's GET was sent.
    const QStringList before = salesLog();
    QTest::mouseClick(page->pdfPrintButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Erreur impression: Formulaire invalide"));
    QVERIFY(log.messages.contains(QStringLiteral("Quantité invalide (= 0)")));
    QCOMPARE(salesLog(), before);
    QVERIFY(m_printer.jobs.isEmpty());
}

void TestSaleEditorDocuments::previewComesAfterTheSilentSave()
{
    const qint64 id = draft("DELIVERY_NOTE");
    SellingDetailPage* page = openLoaded(id);
    // The code and the second line are changes the server does not have yet. The preview has to
    // save them first, or the PDF would show the draft as it was loaded.
    page->headerCard()->setCode(QStringLiteral("BL-77"));
    addLine(page);
    QTest::mouseClick(page->pdfPreviewButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<InvoicePdfViewerPage*>(m_navigator->currentPage()));
    const QString path = QStringLiteral("/api/sales/%1").arg(id);
    const QStringList log = salesLog();
    const qsizetype put = log.indexOf(QStringLiteral("PUT ") + path);
    QVERIFY(put >= 0);
    // The PDF's request has to be the entry right after the save. A missing GET gives -1, which
    // cannot pass, because put is known to be at least 0 and put + 1 is then at least 1.
    QCOMPARE(log.indexOf(QStringLiteral("GET ") + path + QStringLiteral("/invoice.pdf")), put + 1);
    auto* viewer = qobject_cast<InvoicePdfViewerPage*>(m_navigator->currentPage());
    QCOMPARE(viewer->bar()->title(), QStringLiteral("Bon de livraison #BL-77"));
    // Two lines: the one the draft was stored with and the one added in the editor.
    QCOMPARE(book().find(kTenant, id)->value("saleDetails").toArray().size(), 2);
}

void TestSaleEditorDocuments::pdfDuringAnAutosaveWaitsForIt()
{
    const qint64 id = draft("INVOICE");
    SellingDetailPage* page = openLoaded(id);
    const QString path = QStringLiteral("/api/sales/%1").arg(id);
    // The autosave's PUT is kept without an answer, so the click on print falls while that save is
    // still on its way.
    m_f->server.holdAnswers("PUT", path);
    addLine(page);
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QTest::mouseClick(page->pdfPrintButton(), Qt::LeftButton);
    // The PDF's save waits for the autosave on its way instead of running beside it.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(m_f->server.requestsTo(path, "PUT").size(), 1);
    // A held request has not changed the book, so the test applies the body itself and uses the
    // result as the server's answer.
    const standin::SalesBook::Result saved
        = book().updateDraft(kTenant, id, m_f->server.requestsTo(path, "PUT").first().json().object());
    // The hold is lifted before the answer is released, so that a PUT the page sends afterwards is
    // served as usual and does not hang.
    m_f->server.removeRoute("PUT", path);
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(200, saved.document)), 1);
    QTRY_COMPARE(m_printer.jobs.size(), 1);
    QCOMPARE(m_f->server.requestsTo("/api/sales", "POST").size(), 0);
    QVERIFY(m_f->server.requestsTo(path + QStringLiteral("/invoice.pdf"), "GET").size() == 1);
}

void TestSaleEditorDocuments::printUsesTheDocumentJobName()
{
    const qint64 id = validated("INVOICE");
    SellingDetailPage* page = openLoaded(id);
    QTest::mouseClick(page->pdfPrintButton(), Qt::LeftButton);
    QTRY_COMPARE(m_printer.jobs.size(), 1);
    // The job is named after the id, not the document number: id 12 gives "document-12.pdf". The
    // check on the bytes uses the signature a PDF file starts with.
    QCOMPARE(m_printer.jobs.first().documentName, QStringLiteral("document-%1.pdf").arg(id));
    QVERIFY(m_printer.jobs.first().bytes.startsWith("%PDF"));
    // A validated document is read-only: nothing is saved before the PDF.
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/sales/%1").arg(id), "PUT").size(), 0);
}

void TestSaleEditorDocuments::failedPdfShowsItsMessage()
{
    const qint64 id = validated("INVOICE");
    // The failing answer is in place before the page opens. The message must join the page's own
    // prefix and the detail the server gave, and the editor must stay the current page.
    m_f->server.answerWith("GET", QStringLiteral("/api/sales/%1/invoice.pdf").arg(id),
        standin::Answer::problem(
            500, QStringLiteral("Internal Server Error"), QStringLiteral("Moteur PDF en panne")));
    SellingDetailPage* page = openLoaded(id);
    QTest::mouseClick(page->pdfPreviewButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(page).startsWith(QStringLiteral("Erreur PDF: ")));
    QVERIFY(shownSnackbar(page).contains(QStringLiteral("Moteur PDF en panne")));
    QCOMPARE(m_navigator->currentPage(), page);
    // The second half moves the failure from the server to the printer: the PDF now arrives, so
    // the error shown can only come from the print service, under the prefix for printing.
    m_printer.failure = QStringLiteral("Aucune imprimante n'est installée.");
    m_f->server.removeRoute("GET", QStringLiteral("/api/sales/%1/invoice.pdf").arg(id));
    m_f->server.answerWith("GET", QStringLiteral("/api/sales/%1/invoice.pdf").arg(id),
        standin::Answer::raw(200, QByteArrayLiteral("%PDF-1.4"), "application/pdf"));
    QTest::mouseClick(page->pdfPrintButton(), Qt::LeftButton);
    QTRY_COMPARE(
        shownSnackbar(page), QStringLiteral("Erreur impression: Aucune imprimante n'est installée."));
}

void TestSaleEditorDocuments::printBarNamesTheFile_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("title");
    // Each row pairs a document type with the prefix of the saved file and the title on the bar.
    // An invoice is saved as "facture-", its document number and ".pdf".
    QTest::newRow("invoice") << QByteArray("INVOICE") << QStringLiteral("facture-")
                             << QStringLiteral("Facture");
    QTest::newRow("delivery note") << QByteArray("DELIVERY_NOTE") << QStringLiteral("bon-de-livraison-")
                                   << QStringLiteral("Bon de livraison");
    QTest::newRow("ticket") << QByteArray("RECEIPT") << QStringLiteral("ticket-") << QStringLiteral("Ticket");
}

void TestSaleEditorDocuments::printBarNamesTheFile()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, prefix);
    QFETCH(QString, title);
    const qint64 id = validated(type.constData());
    const QString number = book().find(kTenant, id)->value("documentNumber").toString();
    QVERIFY(!number.isEmpty());
    SellingDetailPage* page = openLoaded(id);
    QVERIFY(page->printBar());
    QCOMPARE(page->findChild<QLabel*>("editorPrintBarTitle")->text(), title + QStringLiteral(" — PDF"));
    // The print bar downloads from /api/print/sales/<id>/pdf, a different address from the
    // /invoice.pdf used by the two A4 buttons. The file is written after the answer, hence the
    // wait for it to exist.
    QTest::mouseClick(page->printBar()->button(PrintAction::download), Qt::LeftButton);
    const QString file = prefix + number + QStringLiteral(".pdf");
    QTRY_VERIFY(QFileInfo::exists(QDir(*m_folders.downloadsFolder).filePath(file)));
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/print/sales/%1/pdf").arg(id), "GET").size(), 1);
    // A ticket has its print bar but neither banner nor linked documents.
    QCOMPARE(page->workflowBanner() != nullptr, type != "RECEIPT");
}

void TestSaleEditorDocuments::invoiceIsIssuedOnceThenOpensFromItsChip()
{
    const qint64 id = validated("DELIVERY_NOTE");
    SellingDetailPage* page = openLoaded(id);
    QPushButton* issue = page->issueInvoiceButton();
    QVERIFY(issue->isVisibleTo(page));
    QVERIFY(issue->isEnabled());
    QVERIFY(chipTexts(page->linkedDocsCard()).isEmpty());

    QTest::mouseClick(issue, Qt::LeftButton);
    // The dialog is there as soon as the click returns. The first round cancels it and checks that
    // no request was sent.
    QDialog* confirm = shownDialog("editorIssueInvoiceConfirm");
    QVERIFY(confirm);
    QTest::mouseClick(confirm->findChild<QPushButton*>("editorIssueInvoiceConfirm_cancel"), Qt::LeftButton);
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/sales/%1/issue-invoice").arg(id), "POST").size(), 0);

    const QString issuePath = QStringLiteral("/api/sales/%1/issue-invoice").arg(id);
    // The second round confirms, with the answer held, so that the state in between can be
    // examined: the button stays visible but disabled, and its ring shows.
    m_f->server.holdAnswers("POST", issuePath);
    QTest::mouseClick(issue, Qt::LeftButton);
    confirm = shownDialog("editorIssueInvoiceConfirm");
    QTest::mouseClick(confirm->findChild<QPushButton*>("editorIssueInvoiceConfirm_confirm"), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(issue->isVisibleTo(page));
    QVERIFY(!issue->isEnabled());
    QVERIFY(issue->findChild<QWidget*>("editorIssueInvoiceRing")->isVisibleTo(page));
    // A press while the first is under way must do nothing; the count of one POST at the end of
    // the test proves it.
    QTest::mouseClick(issue, Qt::LeftButton);
    m_f->server.removeRoute("POST", issuePath);
    // The held request did not issue anything, so the book issues the invoice here and the page is
    // given that document as its answer.
    const standin::SalesBook::Result issued = book().issueInvoice(kTenant, id);
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(201, issued.document)), 1);
    QTRY_VERIFY(m_navigator->currentPage() != page);
    auto* invoicePage = qobject_cast<SellingDetailPage*>(m_navigator->currentPage());
    QVERIFY(invoicePage);
    QVERIFY(page->issuedInvoice());
    QCOMPARE(invoicePage->currentSaleId(), page->issuedInvoice()->id);
    QVERIFY(!issue->isEnabled());
    // Back on the delivery note, the button is gone and a chip names the invoice. The chip opens
    // the same document again without a second POST.
    invoicePage->leave();
    QTRY_COMPARE(m_navigator->currentPage(), page);
    QTRY_VERIFY(!issue->isVisibleTo(page));
    const QString number = *page->issuedInvoice()->documentNumber;
    QCOMPARE(chipTexts(page->linkedDocsCard()), QStringList { QStringLiteral("Facture ") + number });

    auto* chip = page->linkedDocsCard()->findChild<QWidget*>("linked_doc_0");
    QTest::mouseClick(chip, Qt::LeftButton);
    QTRY_VERIFY(m_navigator->currentPage() != page);
    QCOMPARE(qobject_cast<SellingDetailPage*>(m_navigator->currentPage())->currentSaleId(),
        page->issuedInvoice()->id);
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/sales/%1/issue-invoice").arg(id), "POST").size(), 1);
}

void TestSaleEditorDocuments::anInvoiceIssuedElsewhereIsShown()
{
    const qint64 id = validated("DELIVERY_NOTE");
    SellingDetailPage* page = openLoaded(id);
    // The invoice is issued on the book after the page was loaded, so the page still offers its
    // button and the server is the one that refuses.
    const standin::SalesBook::Result elsewhere = book().issueInvoice(kTenant, id); // meanwhile
    QTest::mouseClick(page->issueInvoiceButton(), Qt::LeftButton);
    QTest::mouseClick(shownDialog("editorIssueInvoiceConfirm")
                          ->findChild<QPushButton*>("editorIssueInvoiceConfirm_confirm"),
        Qt::LeftButton);
    // Refused as done: the page shows the invoice the server holds, with the server's words.
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Ce bon de livraison est déjà facturé."));
    QCOMPARE(m_navigator->currentPage(), page);
    QVERIFY(page->issuedInvoice());
    QCOMPARE(page->issuedInvoice()->id, elsewhere.document.value("id").toInteger());
    QTRY_VERIFY(!page->issueInvoiceButton()->isVisibleTo(page));
    QCOMPARE(chipTexts(page->linkedDocsCard()),
        QStringList { QStringLiteral("Facture ") + *page->issuedInvoice()->documentNumber });
}

void TestSaleEditorDocuments::bannerAndLinkedDocuments_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("fromOrder");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("chips");
    const QStringList both { QStringLiteral("Devis #9"), QStringLiteral("OF OF-2026-0004") };
    // Coming from an order adds a step to the banner, five instead of four, and one chip each for
    // the quotation and the manufacturing order.
    QTest::newRow("delivery note from an order")
        << QByteArray("DELIVERY_NOTE") << true << 5 << QStringLiteral("Livraison") << both;
    QTest::newRow("invoice from an order")
        << QByteArray("INVOICE") << true << 5 << QStringLiteral("Facture") << both;
    QTest::newRow("direct delivery note")
        << QByteArray("DELIVERY_NOTE") << false << 4 << QStringLiteral("Livraison") << QStringList {};
    QTest::newRow("direct invoice") << QByteArray("INVOICE") << false << 4 << QStringLiteral("Facture")
                                    << QStringList {};
}

void TestSaleEditorDocuments::bannerAndLinkedDocuments()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, fromOrder);
    QFETCH(int, steps);
    QFETCH(QString, current);
    QFETCH(QStringList, chips);
    SellingDetailPageParams params;
    params.saleId = draft(type.constData());
    if (fromOrder) {
        // The stored draft knows nothing of the quotation or the order; both reach the page
        // through its parameters alone. The chip puts "OF " before the number, which gives "OF
        // OF-2026-0004".
        params.quotationId = 9;
        params.manufacturingOrderId = 4;
        params.manufacturingOrderNumber = QStringLiteral("OF-2026-0004");
    }
    SellingDetailPage* page = open(std::move(params));
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->workflowBanner());
    const QList<WorkflowStep>& shown = page->workflowBanner()->steps();
    QCOMPARE(shown.size(), steps);
    QStringList done;
    QString at;
    // The steps are sorted by status: the label of the current one must match the document type,
    // and the quotation step counts as done even for a direct document.
    for (const WorkflowStep& step : shown) {
        if (step.status == WorkflowStepStatus::current)
            at = step.label;
        if (step.status == WorkflowStepStatus::done)
            done << step.label;
    }
    QCOMPARE(at, current);
    QVERIFY(done.contains(QStringLiteral("Devis")));
    QCOMPARE(chipTexts(page->linkedDocsCard()), chips);
    // One row also leaves a picture in the test output folder for a person to look at; nothing is
    // checked on it.
    if (fromOrder && type == "DELIVERY_NOTE")
        m_navigator->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("sale_editor_documents.png")));
}

QTEST_MAIN(TestSaleEditorDocuments)
#include "test_sale_editor_documents.moc"
