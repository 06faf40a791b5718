// The PDF preview, its viewer and the invoice viewer: what each shows for readable and unreadable
// bytes, the viewer's change of document, and the invoice viewer's print and share; screenshots of
// both pages land in the build folder.
#include "documents_fixture.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/page_app_bar.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "core/util/module_loader.h"
#include "features/printing/documents/presentation/invoice_pdf_viewer_page.h"
#include "features/printing/documents/presentation/pdf_preview_page.h"
#include "features/printing/documents/presentation/pdf_viewer_widget.h"
#include "features/printing/documents/presentation/print_action_button.h"
#include "features/printing/documents/presentation/public/document_pdf_feature.h"
#include "features/printing/documents/public/document_pdf_providers.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// A loader for pages that already have their bytes: a call raises the counter, and tests compare
// it with 0. The counter is held by reference and must outlive the page.
PrintActionsWidget::BytesLoader unusedLoader(int& calls)
{
    return [&calls]() -> QCoro::Task<QByteArray> {
        ++calls;
        co_return QByteArray();
    };
}

// What the PDF module made, as Qt Pdf's own classes.
QPdfDocument* documentOf(const PdfViewerWidget& viewer)
{
    // Null when the viewer has no document, so a test that expects one must have waited for it or
    // checked it first.
    return qobject_cast<QPdfDocument*>(viewer.document());
}
// The viewer hands out its view under a general type, and the cast gives the tests access to page
// mode and zoom mode.
QPdfView* viewOf(const PdfViewerWidget& viewer) { return qobject_cast<QPdfView*>(viewer.view()); }

// The view draws its pages on other threads: a page is on screen once some of it is dark (text).
bool showsInk(PdfViewerWidget& viewer)
{
    // Takes the picture of the viewport, not of the view, so scroll bars can't count as ink.
    const QImage shot = viewer.view()->viewport()->grab().toImage();
    // Every second pixel of every second row is enough to hit text and costs a quarter of the
    // reads.
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            // Grey runs from 0 for black to 255 for white, so below 96 is clearly dark: an empty
            // page or a light background doesn't count.
            if (qGray(shot.pixel(x, y)) < 96)
                return true;
        }
    }
    return false;
}

void saveScreenshot(QWidget& page, const QString& name)
{
    QDir().mkpath(testOutputDir());
    // A failed QVERIFY in a helper returns from the helper alone. The test goes on but is still
    // reported as failed.
    QVERIFY(page.grab().save(QDir(testOutputDir()).filePath(name)));
}

} // namespace

class TestPdfViewers : public QObject {
    Q_OBJECT

private slots:
    // The theme belongs to the application, so it is applied once, before the first widget of the
    // tests exists.
    void initTestCase() { AppTheme::apply(*qApp); }
    // Each test gets its own printer, share and server records, which is why the tests can compare
    // them with absolute counts.
    void init() { m_f = std::make_unique<DocumentsFixture>(); }
    void cleanup() { m_f.reset(); }
    void theViewerShowsEveryPage();
    void newBytesCloseTheOpenDocumentFirst();
    void theSameBytesAgainKeepTheDocument();
    void zoomsInAndOutWithinBounds();
    void withoutTheModuleTheViewerSaysSoInItsPlace();
    void aPreviewWithoutBytesHasOnlyItsBar();
    void unreadableBytesShowTheErrorAndKeepTheFoot();
    void thePreviewFootNeverLoadsAgain();
    void theInvoiceViewerPrintsAndSharesAsInvoicePdf();
    void aFailingInvoicePrintShowsItsMessage();
    void theInvoiceViewerOpensByItsRoute();
    void savesScreenshotsOfBothViewers();

private:
    std::unique_ptr<DocumentsFixture> m_f;
};

void TestPdfViewers::theViewerShowsEveryPage()
{
    PdfViewerWidget viewer(pdfSaying(QStringLiteral("Facture"), 3));
    viewer.resize(600, 800);
    viewer.show();
    // Waits because the state is reached through the event loop and not necessarily when the
    // constructor returns.
    QTRY_COMPARE(viewer.state(), PdfViewerWidget::State::ready);
    QCOMPARE(viewOf(viewer)->document(), documentOf(viewer));
    QCOMPARE(documentOf(viewer)->pageCount(), 3);
    // QPdfView shows a single page by default, so this mode is what lets the user scroll through
    // all three.
    QCOMPARE(viewOf(viewer)->pageMode(), QPdfView::PageMode::MultiPage);
    QVERIFY(viewer.view()->isVisible());
}

void TestPdfViewers::newBytesCloseTheOpenDocumentFirst()
{
    PdfViewerWidget viewer(pdfSaying(QStringLiteral("Premier")));
    // A QPointer turns null by itself when its object is deleted, which makes the end of the
    // document visible to the test.
    QPointer<QPdfDocument> first = documentOf(viewer);
    // Starts as true, the failing value, so the test also fails if the signal below never comes.
    bool secondExistedWhenFirstWent = true;
    // destroyed is sent while the old document is being deleted, so the lambda sees what the
    // viewer holds at that very moment: it must hold no document yet.
    connect(
        first, &QObject::destroyed, this, [&] { secondExistedWhenFirstWent = viewer.document() != nullptr; });

    viewer.setBytes(pdfSaying(QStringLiteral("Second"), 2));
    // Checked without running the event loop: the old document is deleted inside setBytes and not
    // later.
    QVERIFY(first.isNull());
    QVERIFY(!secondExistedWhenFirstWent);
    QTRY_COMPARE(viewer.state(), PdfViewerWidget::State::ready);
    // Two pages tell the new document from the first, which was made with the default page count.
    QCOMPARE(documentOf(viewer)->pageCount(), 2);
    // The view must have moved to the new document, since the one it showed before no longer
    // exists.
    QCOMPARE(viewOf(viewer)->document(), documentOf(viewer));
}

void TestPdfViewers::theSameBytesAgainKeepTheDocument()
{
    const QByteArray bytes = pdfSaying(QStringLiteral("Même"));
    PdfViewerWidget viewer(bytes);
    QPointer<QPdfDocument> document = documentOf(viewer);
    // QByteArray shares its data between copies, so this is the very array the viewer already has,
    // and the document must stay open.
    viewer.setBytes(bytes);
    QCOMPARE(documentOf(viewer), document.data());
    // Equal content in another array is another document.
    viewer.setBytes(QByteArray(bytes.constData(), bytes.size()));
    // The copy was made from the raw characters and so has storage of its own. The viewer doesn't
    // compare contents, which would mean reading the whole PDF, and so it opens the document anew.
    QVERIFY(document.isNull());
}

void TestPdfViewers::zoomsInAndOutWithinBounds()
{
    PdfViewerWidget viewer(pdfSaying(QStringLiteral("Zoom")));
    const qreal start = viewer.zoomFactor();
    viewer.zoomIn();
    QVERIFY(viewer.zoomFactor() > start);
    // QPdfView applies its zoom factor in the Custom mode only; in a fitting mode the new factor
    // would have no effect.
    QCOMPARE(viewOf(viewer)->zoomMode(), QPdfView::ZoomMode::Custom);
    // The starting factor isn't fixed by the test, so it presses more often than needed and checks
    // that the value stops at the lower bound.
    for (int i = 0; i < 30; ++i)
        viewer.zoomOut();
    QCOMPARE(viewer.zoomFactor(), 0.25);
    for (int i = 0; i < 30; ++i)
        viewer.zoomIn();
    // Thirty presses must cross the whole range, from 0.25 to 4.0 or sixteen times as large, and
    // then stay at the upper bound.
    QCOMPARE(viewer.zoomFactor(), 4.0);
}

void TestPdfViewers::withoutTheModuleTheViewerSaysSoInItsPlace()
{
    QTemporaryDir empty;
    // An empty directory is the only place this loader searches, so the module can't be found
    // there. It is declared before the viewer and therefore outlives it.
    ModuleLoader none({ empty.path() });
    // Must come before the viewer is made, as the warning is printed during loading. Qt Test also
    // fails the test if the expected message doesn't appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("zantiro_pdf.*unavailable")));
    PdfViewerWidget viewer(pdfSaying(QStringLiteral("Facture")), nullptr, &none);
    viewer.resize(600, 800);
    viewer.show();
    // Compared without waiting: the missing module is known as soon as the viewer has been made.
    QCOMPARE(viewer.state(), PdfViewerWidget::State::unavailable);
    auto* notice = viewer.findChild<AppEmptyState*>("pdfViewerUnavailable");
    QVERIFY(notice);
    QTRY_VERIFY(notice->isVisible());
    QVERIFY(std::ranges::any_of(notice->findChildren<QLabel*>(), [](QLabel* label) {
        return label->text()
            == QStringLiteral("L'aperçu PDF n'est pas disponible sur ce poste : réinstallez l'application.");
    }));
    // Code that uses the viewer must expect null for both in this state.
    QVERIFY(!viewer.view());
    QVERIFY(!viewer.document());

    // Zoom keys and other bytes leave it as it is.
    QTest::keyClick(notice, Qt::Key_Plus, Qt::ControlModifier);
    // The calls must do nothing although there is no view to zoom and no document to replace.
    viewer.zoomOut();
    viewer.setBytes(pdfSaying(QStringLiteral("Autre")));
    QCOMPARE(viewer.state(), PdfViewerWidget::State::unavailable);
    QVERIFY(notice->isVisible());
}

void TestPdfViewers::aPreviewWithoutBytesHasOnlyItsBar()
{
    int loads = 0;
    // The last argument is nullopt, meaning no bytes at all, which differs from bytes that can't
    // be read: those give a viewer with its error.
    PdfPreviewPage page(
        *m_f->container, unusedLoader(loads), QStringLiteral("Facture F-1"), "facture-F-1.pdf", std::nullopt);
    QCOMPARE(page.bar()->title(), QStringLiteral("Facture F-1"));
    QCOMPARE(page.bar()->height(), PageAppBar::kFilledHeight);
    QVERIFY(!page.viewer());
    QVERIFY(!page.footActions());
    // Looks among the children as well, so a viewer that was made but left hidden would be found.
    QVERIFY(!page.findChild<PdfViewerWidget*>());
    QVERIFY(!page.findChild<PrintActionsWidget*>());
}

void TestPdfViewers::unreadableBytesShowTheErrorAndKeepTheFoot()
{
    int loads = 0;
    // An HTML page in place of a PDF is what a gateway may answer; the preview gets it as if it
    // were the document.
    PdfPreviewPage page(*m_f->container, unusedLoader(loads), QStringLiteral("Ticket"), "ticket.pdf",
        QByteArray("<html>502</html>"));
    page.resize(700, 600);
    page.show();
    // The viewer is still there in this case and shows the error in its own place, so the page
    // keeps its foot.
    QTRY_COMPARE(page.viewer()->state(), PdfViewerWidget::State::error);
    QVERIFY(page.findChild<AppEmptyState*>("pdfViewerError")->isVisible());
    QVERIFY(page.footActions()->isVisible());

    // The foot hands the bytes over as they are.
    QTest::mouseClick(page.footActions()->button(PrintAction::print), Qt::LeftButton);
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);
    QCOMPARE(m_f->printer.jobs[0].bytes, QByteArray("<html>502</html>"));
    // The foot got the bytes from the page, so even unreadable ones don't make it ask the loader.
    QCOMPARE(loads, 0);
}

void TestPdfViewers::thePreviewFootNeverLoadsAgain()
{
    int loads = 0;
    const QByteArray bytes = pdfSaying(QStringLiteral("Devis"));
    PdfPreviewPage page(
        *m_f->container, unusedLoader(loads), QStringLiteral("Devis DV-1"), "devis-DV-1.pdf", bytes);
    page.resize(700, 600);
    page.show();
    // Waits for each action to end before the next press, as a press during a running action would
    // be ignored and its count below would stay 0.
    for (PrintAction action : { PrintAction::print, PrintAction::download, PrintAction::share }) {
        QTest::mouseClick(page.footActions()->button(action), Qt::LeftButton);
        QTRY_VERIFY(!page.footActions()->runningAction());
    }
    QCOMPARE(m_f->printer.jobs.size(), 1);
    QCOMPARE(m_f->share.shared.size(), 1);
    QCOMPARE(m_f->opener.opened.size(), 1);
    // Three actions and no load: the foot works from the bytes of the page.
    QCOMPARE(loads, 0);
}

void TestPdfViewers::theInvoiceViewerPrintsAndSharesAsInvoicePdf()
{
    const QByteArray bytes = pdfSaying(QStringLiteral("Bulletin de paie"));
    // The title speaks of a payslip on purpose, to show that the file name below doesn't come from
    // it.
    InvoicePdfViewerPage page(*m_f->container, bytes, QStringLiteral("Bulletin de paie — 01/03/2026"));
    page.resize(700, 600);
    page.show();
    QCOMPARE(page.printButton()->toolTip(), QStringLiteral("Imprimer"));
    QCOMPARE(page.shareButton()->toolTip(), QStringLiteral("Partager"));

    QTest::mouseClick(page.printButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);
    // The name is the same for any document this page shows.
    QCOMPARE(m_f->printer.jobs[0].documentName, QStringLiteral("invoice.pdf"));
    QCOMPARE(m_f->printer.jobs[0].bytes, bytes);

    // The print job is recorded before the button is ready again, so the test waits for share to
    // be enabled before it clicks.
    QTRY_VERIFY(page.shareButton()->isEnabled());
    QTest::mouseClick(page.shareButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->share.shared.size(), 1);
    QCOMPARE(QFileInfo(m_f->share.shared[0].path).fileName(), QStringLiteral("invoice.pdf"));
    QCOMPARE(m_f->share.shared[0].content, bytes);
    // The page was given its bytes, and neither showing, printing nor sharing them may ask the
    // server.
    QVERIFY(m_f->server.requests().isEmpty());
}

void TestPdfViewers::aFailingInvoicePrintShowsItsMessage()
{
    // Set before the click: the fake printer then fails with this text, which must reach the user
    // unchanged.
    m_f->printer.failure = QStringLiteral("Aucune imprimante n'est installée.");
    InvoicePdfViewerPage page(
        *m_f->container, pdfSaying(QStringLiteral("Facture")), QStringLiteral("Facture #F-9"));
    page.show();
    QTest::mouseClick(page.printButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(&page), QStringLiteral("Aucune imprimante n'est installée."));
    // A failure must not leave the button disabled, or the user couldn't try again.
    QTRY_VERIFY(page.printButton()->isEnabled());
}

void TestPdfViewers::theInvoiceViewerOpensByItsRoute()
{
    FeatureContext context(*m_f->container, m_f->navigation);
    // Registers the routes of the feature; without it the create call below has no page for this
    // route.
    registerDocumentPdfFeature(context);
    const QByteArray bytes = pdfSaying(QStringLiteral("Facture"));
    // The arguments travel by name, so "bytes" and "title" here must match the keys the route
    // reads.
    std::unique_ptr<QWidget> page = m_f->navigation.routes().create(InvoicePdfViewerPage::kRoute,
        { { QStringLiteral("bytes"), bytes }, { QStringLiteral("title"), QStringLiteral("Facture #F-12") } });
    // The route returns a plain QWidget, so the cast shows that the right page was built. The
    // unique_ptr still owns it.
    auto* viewer = qobject_cast<InvoicePdfViewerPage*>(page.get());
    QVERIFY(viewer);
    QCOMPARE(viewer->bar()->title(), QStringLiteral("Facture #F-12"));
    QTRY_COMPARE(viewer->viewer()->state(), PdfViewerWidget::State::ready);
}

void TestPdfViewers::savesScreenshotsOfBothViewers()
{
    // A quotation from the server and not the short pdfSaying text, so the pictures show a real
    // page.
    const QByteArray quotation
        = awaitTask(m_f->container->read(generateQuotationPdfUseCaseProvider)->call(2));
    int loads = 0;
    Navigator navigator;
    navigator.resize(1000, 760);
    navigator.push(std::make_unique<PdfPreviewPage>(
        *m_f->container, unusedLoader(loads), QStringLiteral("Devis DV-2026-0002"), "devis.pdf", quotation));
    navigator.show();
    auto* preview = qobject_cast<PdfPreviewPage*>(navigator.currentPage());
    QTRY_COMPARE(preview->viewer()->state(), PdfViewerWidget::State::ready);
    // Ready means that the document is loaded, not that it is drawn. Without this second wait the
    // picture could show blank pages.
    QTRY_VERIFY_WITH_TIMEOUT(showsInk(*preview->viewer()), 15000);
    saveScreenshot(navigator, QStringLiteral("pdf_preview_page.png"));

    // Pushed above the preview, so the second picture shows this page, and currentPage below
    // returns it.
    navigator.push(std::make_unique<InvoicePdfViewerPage>(
        *m_f->container, quotation, QStringLiteral("Devis #DV-2026-0002")));
    auto* invoice = qobject_cast<InvoicePdfViewerPage*>(navigator.currentPage());
    QTRY_COMPARE(invoice->viewer()->state(), PdfViewerWidget::State::ready);
    QTRY_VERIFY_WITH_TIMEOUT(showsInk(*invoice->viewer()), 15000);
    saveScreenshot(navigator, QStringLiteral("invoice_pdf_viewer_page.png"));
}

// The pages need a widget application with a platform that can draw, which this macro sets up.
QTEST_MAIN(TestPdfViewers)
#include "test_pdf_viewers.moc"
