// The print actions over the stand-in's quotation PDFs: one request per control, the busy state,
// retries, the buttons offered and their layout, and a reused control showing another document.
#include "documents_fixture.h"

#include "core/navigation/navigator.h"
#include "core/network/pdf_answer.h"
#include "core/theme/app_theme.h"
#include "features/printing/documents/presentation/pdf_preview_page.h"
#include "features/printing/documents/presentation/print_action_button.h"
#include "features/printing/documents/presentation/public/print_actions_widget.h"
#include "features/printing/documents/public/document_pdf_providers.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The one place where the tests spell the route, used for counting requests as well as for
// preparing answers.
QString quotationPath(qint64 id) { return QStringLiteral("/api/print/quotations/%1/pdf").arg(id); }

// Two calls with the same id give equal keys, and calls with different ids give different keys;
// the tests of a reused control rest on this.
PrintActionsWidget::Options quotationOptions(DocumentsFixture& f, qint64 id)
{
    PrintActionsWidget::Options options;
    // The fixture is captured by reference and must outlive the control. The id is copied, so a
    // loader stays with its document after the options are replaced.
    options.loadBytes = [&f, id] { return f.container->read(generateQuotationPdfUseCaseProvider)->call(id); };
    // The slash is deliberate: it can't stay in a file name, so document 1 must come out as
    // "devis-DV_1.pdf".
    options.fileName = QStringLiteral("devis-DV/%1.pdf").arg(id);
    options.title = QStringLiteral("Devis DV-%1").arg(id);
    options.documentKey = id;
    return options;
}

// A control on the first page of a navigator, as a list page holds it.
struct Shown {
    // Owns the page, which in turn owns the control, so destroying this struct destroys all three.
    Navigator navigator;
    // Not owned here: the page is its parent. It stays valid while the page is in the navigator,
    // also beneath a preview.
    PrintActionsWidget* actions;

    Shown(DocumentsFixture& f, PrintActionsWidget::Options options, int width = 600)
    {
        auto page = std::make_unique<QWidget>();
        actions = new PrintActionsWidget(*f.container, std::move(options), page.get());
        // The page has no layout, so the control keeps this width when the navigator is resized.
        // The tests of the 420 pixel limit depend on that.
        actions->resize(width, 60);
        // A preview opened by the control needs a navigator above it, which is why the page is
        // pushed and not shown by itself.
        navigator.push(std::move(page));
        navigator.resize(900, 700);
        navigator.show();
    }
    // A real click and not a direct call, so a disabled button ignores it as it would for a user.
    void press(PrintAction action) const { QTest::mouseClick(actions->button(action), Qt::LeftButton); }
    // Follows the order in which the control offers its actions, so comparing the list checks the
    // order as well.
    QStringList labels() const
    {
        QStringList out;
        for (PrintAction action : actions->offeredActions())
            out << actions->button(action)->label();
        return out;
    }
};

// Sends a request of its own to the quotation route, which a test that counts requests must add to
// its expectation.
QByteArray standinPdf(DocumentsFixture& f, qint64 id)
{
    return awaitTask(f.container->read(generateQuotationPdfUseCaseProvider)->call(id));
}

// Two writes of one document differ only in the time the PDF writer stamps in it (to the second).
QByteArray undated(QByteArray pdf)
{
    // Matches from the key to the first closing bracket. Static, so the pattern is compiled once.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    // Latin-1 maps each byte to one character and back, so the binary parts of the PDF come
    // through unchanged; UTF-8 would damage them.
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

} // namespace

// Needed by the data columns of these types further down, which QFETCH reads back by type.
Q_DECLARE_METATYPE(std::optional<QList<PrintAction>>)
Q_DECLARE_METATYPE(zantiro::standin::Answer)
Q_DECLARE_METATYPE(zantiro::PrintAction)

class TestPrintActionsWidget : public QObject {
    Q_OBJECT

private slots:
    // Applied before the first control is made, so all tests measure buttons with the
    // application's theme.
    void initTestCase() { AppTheme::apply(*qApp); }
    // Held answers and prepared answers belong to the fixture's server, so a new fixture for each
    // row drops what a failed row left behind.
    void init() { m_f = std::make_unique<DocumentsFixture>(); }
    void cleanup() { m_f.reset(); }
    void previewThenPrintAtItsFootThenDownloadMakeOneRequest();
    void aPressWhileBusyDoesNothing();
    void afterAFailedLoadTheNextPressLoads();
    void aControlGoneBeforeItsBytesArriveStartsNothing();
    void offersTheActionsAsked_data();
    void offersTheActionsAsked();
    void labelsTheButtonsFrom420Pixels_data();
    void labelsTheButtonsFrom420Pixels();
    void aReusedControlPrintsItsNewDocument();
    void aLoadEndingAfterTheDocumentChangedIsNotKept();
    void downloadNamesTheFileWritten_data();
    void downloadNamesTheFileWritten();
    void sharesUnderTheSafeNameWithTheTitle();
    void aFailingPrintShowsItsMessage();
    void anAnswerThatIsNoPdfIsNeitherSavedNorPrinted_data();
    void anAnswerThatIsNoPdfIsNeitherSavedNorPrinted();
    void makesFileNamesSafe_data();
    void makesFileNamesSafe();

private:
    std::unique_ptr<DocumentsFixture> m_f;
};

// Follows one set of bytes through the preview, the print at its foot and a later download by the
// first control.
void TestPrintActionsWidget::previewThenPrintAtItsFootThenDownloadMakeOneRequest()
{
    Shown shown(*m_f, quotationOptions(*m_f, 1));
    shown.press(PrintAction::preview);

    QTRY_COMPARE(shown.navigator.depth(), 2);
    auto* preview = qobject_cast<PdfPreviewPage*>(shown.navigator.currentPage());
    QVERIFY(preview);
    // The preview action lasts as long as its page is open, so the control behind it is still busy
    // and its other buttons are disabled.
    QCOMPARE(shown.actions->runningAction(), std::optional(PrintAction::preview));
    QVERIFY(shown.actions->button(PrintAction::preview)->isBusy());
    QVERIFY(!shown.actions->button(PrintAction::print)->isEnabled());
    PrintActionsWidget* foot = preview->footActions();
    // The foot doesn't offer a preview, as the user is already in one.
    QCOMPARE(
        foot->offeredActions(), (QList { PrintAction::print, PrintAction::download, PrintAction::share }));
    QTest::mouseClick(foot->button(PrintAction::print), Qt::LeftButton);
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);
    QCOMPARE(m_f->printer.jobs[0].documentName, QStringLiteral("devis-DV_1.pdf"));

    // Closing the page ends the preview action, and the wait below is needed before the download
    // press can count.
    shown.navigator.pop();
    QTRY_VERIFY(!shown.actions->runningAction());
    shown.press(PrintAction::download);
    QTRY_COMPARE(m_f->opener.opened.size(), 1);
    const QString saved = QDir(*m_f->folders.downloadsFolder).filePath(QStringLiteral("devis-DV_1.pdf"));
    QCOMPARE(readFile(saved), m_f->printer.jobs[0].bytes);
    // One request for all three actions: the foot got the bytes from the page and the download
    // found them still in the control.
    QCOMPARE(m_f->requestCount(quotationPath(1)), 1);
    QVERIFY(m_f->printer.jobs[0].bytes.startsWith("%PDF"));
}

void TestPrintActionsWidget::aPressWhileBusyDoesNothing()
{
    // Holding the answer keeps the load open for as long as the test needs, so the busy state can
    // be checked without a race.
    m_f->server.holdAnswers("GET", quotationPath(2));
    Shown shown(*m_f, quotationOptions(*m_f, 2));
    shown.press(PrintAction::print);
    // Waits until the request has reached the server, so the action is certainly under way when
    // the next presses come.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QCOMPARE(shown.actions->runningAction(), std::optional(PrintAction::print));
    QVERIFY(shown.actions->button(PrintAction::print)->isBusy());
    // One press on another action and one on the running action: both must be dropped, not kept
    // for later.
    shown.press(PrintAction::download);
    shown.press(PrintAction::print);

    // The answer is given here and not before, and the returned 1 confirms that a single request
    // was waiting.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::raw(200, pdfSaying("DV-2"), "application/pdf")), 1);
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);
    QTRY_VERIFY(!shown.actions->runningAction());
    QVERIFY(!shown.actions->button(PrintAction::print)->isBusy());
    QVERIFY(shown.actions->button(PrintAction::download)->isEnabled());
    // Together with the empty opener below, this shows that the extra presses neither loaded
    // anything nor ran after the first action ended.
    QCOMPARE(m_f->requestCount(quotationPath(2)), 1);
    QVERIFY(m_f->opener.opened.isEmpty());
}

void TestPrintActionsWidget::afterAFailedLoadTheNextPressLoads()
{
    m_f->server.answerWith("GET", quotationPath(3),
        standin::Answer::problem(500, "Internal Server Error", "Le PDF n'a pas pu être généré."));
    Shown shown(*m_f, quotationOptions(*m_f, 3));
    shown.press(PrintAction::print);
    // The text isn't compared here; what matters is that the user is told something before the
    // control is free again.
    QTRY_VERIFY(!shownSnackbar(shown.actions).isEmpty());
    QTRY_VERIFY(!shown.actions->runningAction());
    // A failed load must leave nothing behind, or the next press would print from it instead of
    // asking again.
    QVERIFY(!shown.actions->hasCachedBytes());
    QVERIFY(m_f->printer.jobs.isEmpty());

    const QByteArray pdf = pdfSaying("DV-3");
    // Replaces the failing answer on the same path, as if the server had recovered between the
    // presses.
    m_f->server.answerWith("GET", quotationPath(3), standin::Answer::raw(200, pdf, "application/pdf"));
    shown.press(PrintAction::print);
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);
    QCOMPARE(m_f->printer.jobs[0].bytes, pdf);
    // The failed request and the repeated one. The control doesn't retry by itself, as a third
    // request would show.
    QCOMPARE(m_f->requestCount(quotationPath(3)), 2);
}

void TestPrintActionsWidget::aControlGoneBeforeItsBytesArriveStartsNothing()
{
    m_f->server.holdAnswers("GET", quotationPath(1));
    // On the heap so that it can be destroyed in the middle of the load, before the function ends.
    auto shown = std::make_unique<Shown>(*m_f, quotationOptions(*m_f, 1));
    shown->press(PrintAction::print);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // Takes the navigator, the page and the control away while the answer is still held, as when
    // the user leaves a list page.
    shown.reset();
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::raw(200, pdfSaying("DV-1"), "application/pdf")), 1);
    // The server's record is the sign that the answer went out; there is no control left to ask.
    QTRY_COMPARE(m_f->server.requestsTo(quotationPath(1)).last().status, 200);
    // Gives an answer that has arrived the chance to resume the waiting code, so a print started
    // by mistake would show below.
    QCoreApplication::processEvents();
    QVERIFY(m_f->printer.jobs.isEmpty());
}

void TestPrintActionsWidget::offersTheActionsAsked_data()
{
    using Actions = std::optional<QList<PrintAction>>;
    // An empty optional means the default set of actions, which isn't the same as a list without
    // entries.
    QTest::addColumn<Actions>("actions");
    // Matters for the default set. With an explicit list the list decides: the third row has
    // showPreview true and still gets no preview button.
    QTest::addColumn<bool>("showPreview");
    // The last row asks for download before print and expects print first: the control keeps its
    // own order whatever order is given.
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("default") << Actions() << true
                             << QStringList { "Aperçu", "Imprimer", "Télécharger", "Partager" };
    QTest::newRow("no preview") << Actions() << false
                                << QStringList { "Imprimer", "Télécharger", "Partager" };
    QTest::newRow("print and download") << Actions({ PrintAction::print, PrintAction::download }) << true
                                        << QStringList { "Imprimer", "Télécharger" };
    QTest::newRow("given in another order") << Actions({ PrintAction::download, PrintAction::print }) << true
                                            << QStringList { "Imprimer", "Télécharger" };
}

void TestPrintActionsWidget::offersTheActionsAsked()
{
    QFETCH(std::optional<QList<PrintAction>>, actions);
    QFETCH(bool, showPreview);
    QFETCH(QStringList, labels);
    PrintActionsWidget::Options options = quotationOptions(*m_f, 1);
    options.actions = actions;
    options.showPreview = showPreview;
    Shown shown(*m_f, options);
    QCOMPARE(shown.labels(), labels);
    // Buttons that aren't offered must not exist at all, rather than be hidden.
    QCOMPARE(shown.actions->findChildren<PrintActionButton*>().size(), labels.size());
}

void TestPrintActionsWidget::labelsTheButtonsFrom420Pixels_data()
{
    // The rows sit on both sides of the limit: 420 still has labels and 419 has none. The compact
    // option wins over any width, here 800.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("labelled");
    QTest::newRow("420") << 420 << false << true;
    QTest::newRow("419") << 419 << false << false;
    QTest::newRow("compact at 800") << 800 << true << false;
}

void TestPrintActionsWidget::labelsTheButtonsFrom420Pixels()
{
    QFETCH(int, width);
    QFETCH(bool, compact);
    QFETCH(bool, labelled);
    PrintActionsWidget::Options options = quotationOptions(*m_f, 1);
    options.compact = compact;
    Shown shown(*m_f, options, width);
    for (PrintAction action : shown.actions->offeredActions()) {
        PrintActionButton* button = shown.actions->button(action);
        QCOMPARE(button->isLabelled(), labelled);
        // isVisible is true only if all parents are shown too, which holds because the navigator
        // is on screen.
        QCOMPARE(button->findChild<QLabel*>("printActionLabel")->isVisible(), labelled);
        // The tooltip carries the label in both forms, so an icon without text can still be
        // understood.
        QCOMPARE(button->toolTip(), button->label());
    }
    // Crossing the width back changes the form.
    shown.actions->resize(compact ? 300 : (labelled ? 419 : 420), 60);
    // From 420 the width went to 419 and the labels must go; from 419 it went to 420 and they must
    // appear. The compact control went from 800 to 300 and stays without labels.
    QCOMPARE(shown.actions->button(PrintAction::print)->isLabelled(), !compact && !labelled);
}

void TestPrintActionsWidget::aReusedControlPrintsItsNewDocument()
{
    Shown shown(*m_f, quotationOptions(*m_f, 1));
    shown.press(PrintAction::print);
    QTRY_COMPARE(m_f->printer.jobs.size(), 1);

    // The key changes from 1 to 2, so the bytes of the first document must be dropped. Keeping
    // them would print the wrong document under the new name.
    shown.actions->setOptions(quotationOptions(*m_f, 2));
    shown.press(PrintAction::print);
    QTRY_COMPARE(m_f->printer.jobs.size(), 2);
    // The two PDFs come from separate requests and may carry different times, so both are compared
    // without their dates.
    QCOMPARE(undated(m_f->printer.jobs[1].bytes), undated(standinPdf(*m_f, 2)));
    QCOMPARE(m_f->printer.jobs[1].documentName, QStringLiteral("devis-DV_2.pdf"));
    QVERIFY(m_f->printer.jobs[1].bytes != m_f->printer.jobs[0].bytes);

    // The same document again keeps its bytes.
    shown.actions->setOptions(quotationOptions(*m_f, 2));
    // The key is 2 as before, so this third print must use the bytes already loaded, although the
    // options object is a new one.
    shown.press(PrintAction::print);
    QTRY_COMPARE(m_f->printer.jobs.size(), 3);
    QCOMPARE(m_f->requestCount(quotationPath(2)), 2); // the control's load, and standinPdf's
}

void TestPrintActionsWidget::aLoadEndingAfterTheDocumentChangedIsNotKept()
{
    m_f->server.holdAnswers("GET", quotationPath(1));
    Shown shown(*m_f, quotationOptions(*m_f, 1));
    shown.press(PrintAction::print);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // The document changes while the request for the first one is still open.
    shown.actions->setOptions(quotationOptions(*m_f, 2));
    m_f->server.releaseHeld(standin::Answer::raw(200, pdfSaying("DV-1"), "application/pdf"));
    QTRY_VERIFY(!shown.actions->runningAction());
    // The late bytes belong to document 1. Kept, they would be printed as document 2 at the next
    // press.
    QVERIFY(!shown.actions->hasCachedBytes());

    shown.press(PrintAction::print);
    // Two jobs in all: the first press still prints the document it was made for, and the second
    // loads and prints the new one.
    QTRY_COMPARE(m_f->printer.jobs.size(), 2);
    QCOMPARE(m_f->requestCount(quotationPath(2)), 1);
    QVERIFY(m_f->printer.jobs[1].bytes != m_f->printer.jobs[0].bytes);
}

void TestPrintActionsWidget::downloadNamesTheFileWritten_data()
{
    QTest::addColumn<bool>("hasDownloads");
    QTest::newRow("downloads") << true;
    QTest::newRow("no downloads folder") << false;
}

void TestPrintActionsWidget::downloadNamesTheFileWritten()
{
    QFETCH(bool, hasDownloads);
    if (!hasDownloads)
        m_f->folders.downloadsFolder.reset();
    // The same fallback as in savePdf: without a downloads folder the file goes to the documents.
    const QString folder = hasDownloads ? *m_f->folders.downloadsFolder : *m_f->folders.documentsFolder;
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("devis-DV_1.pdf")));
    Shown shown(*m_f, quotationOptions(*m_f, 1));
    shown.press(PrintAction::download);
    // The message must name the folder really used, so a user without a downloads folder can find
    // the file.
    QTRY_COMPARE(shownSnackbar(shown.actions), QStringLiteral("PDF enregistré : ") + path);
    // After saving, the file itself is opened, unlike the desktop share, which opens its folder.
    QCOMPARE(m_f->opener.opened, QList<QUrl> { QUrl::fromLocalFile(path) });
    QCOMPARE(undated(readFile(path)), undated(standinPdf(*m_f, 1)));
}

void TestPrintActionsWidget::sharesUnderTheSafeNameWithTheTitle()
{
    Shown shown(*m_f, quotationOptions(*m_f, 3));
    shown.press(PrintAction::share);
    QTRY_COMPARE(m_f->share.shared.size(), 1);
    const FakeShareService::Shared& shared = m_f->share.shared[0];
    QCOMPARE(QFileInfo(shared.path).fileName(), QStringLiteral("devis-DV_3.pdf"));
    // The file lies directly in the temporary folder: the slash in the document's name must not
    // have made a folder below it.
    QCOMPARE(
        QFileInfo(shared.path).absolutePath(), QFileInfo(m_f->folders.temporaryFolder).absoluteFilePath());
    QCOMPARE(shared.mimeType, QStringLiteral("application/pdf"));
    // The subject is the title as given, while the file name has had its slash replaced.
    QCOMPARE(shared.subject, QStringLiteral("Devis DV-3"));
    QCOMPARE(undated(shared.content), undated(standinPdf(*m_f, 3)));
}

void TestPrintActionsWidget::aFailingPrintShowsItsMessage()
{
    // Makes the printer fail after a load that works, which the control must treat differently
    // from a failed load.
    m_f->printer.failure = QStringLiteral("L'imprimante ne répond pas.");
    Shown shown(*m_f, quotationOptions(*m_f, 1));
    shown.press(PrintAction::print);
    QTRY_COMPARE(shownSnackbar(shown.actions), QStringLiteral("L'imprimante ne répond pas."));
    QTRY_VERIFY(!shown.actions->runningAction());
    // The bytes were fine: they stay for the next try.
    QVERIFY(shown.actions->hasCachedBytes());
}

void TestPrintActionsWidget::anAnswerThatIsNoPdfIsNeitherSavedNorPrinted_data()
{
    QTest::addColumn<standin::Answer>("answer");
    QTest::addColumn<PrintAction>("action");
    QTest::addColumn<QString>("message");
    // Each of the three faults has its own sentence, since the user is told what arrived: nothing,
    // something else, or too much.
    const QString empty
        = QStringLiteral("Le document est vide : le serveur n'a envoyé aucune donnée. Réessayez plus tard.");
    const QString notPdf = QStringLiteral("Le serveur n'a pas envoyé un document PDF : rien n'a été "
                                          "enregistré ni imprimé. Réessayez plus tard.");
    const QString tooLarge = QStringLiteral(
        "La réponse du serveur dépasse la taille maximale acceptée (32 Mo) ; elle n'a pas été lue.");
    // Sent with status 200, so the status can't give it away; the control must notice that the
    // answer isn't a PDF.
    const standin::Answer html = standin::Answer::raw(
        200, "<!DOCTYPE html><html><body>Passerelle</body></html>", "text/html; charset=utf-8");
    // Nine bytes over the limit: the heading line plus kMaxPdfAnswerBytes spaces. It starts like a
    // PDF and has the right type, so its size is the one reason to refuse it.
    const standin::Answer huge
        = standin::Answer::raw(200, "%PDF-1.4\n" + QByteArray(kMaxPdfAnswerBytes, ' '), "application/pdf");
    // Three faults with three actions give nine rows, as each action would do something different
    // with bad bytes: write, print or hand over.
    for (const PrintAction action : { PrintAction::download, PrintAction::print, PrintAction::share }) {
        const char* name = action == PrintAction::download ? "download"
            : action == PrintAction::print                 ? "print"
                                                           : "share";
        QTest::addRow("empty, %s", name)
            << standin::Answer::raw(200, {}, "application/pdf") << action << empty;
        QTest::addRow("HTML, %s", name) << html << action << notPdf;
        QTest::addRow("over the limit, %s", name) << huge << action << tooLarge;
    }
}

// What the server sent instead of a PDF is said in words; no file is written, nothing printed.
void TestPrintActionsWidget::anAnswerThatIsNoPdfIsNeitherSavedNorPrinted()
{
    QFETCH(standin::Answer, answer);
    QFETCH(PrintAction, action);
    QFETCH(QString, message);
    m_f->server.answerWith("GET", quotationPath(1), answer);
    Shown shown(*m_f, quotationOptions(*m_f, 1));
    shown.press(action);
    QTRY_COMPARE(shownSnackbar(shown.actions), message);
    QTRY_VERIFY(!shown.actions->runningAction());
    // An unusable answer isn't kept, so the next press asks the server again.
    QVERIFY(!shown.actions->hasCachedBytes());
    // Not even a folder may have been made, so the check of the answer must come before any work
    // on the disk.
    QVERIFY(QDir(m_f->root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(m_f->printer.jobs.isEmpty());
    QVERIFY(m_f->share.shared.isEmpty());
    QVERIFY(m_f->opener.opened.isEmpty());
}

void TestPrintActionsWidget::makesFileNamesSafe_data()
{
    // Brackets, slash and hash each become an underscore. In "Relevé client" the accented letter
    // and the space stand together and become a single one, giving "Relev_client". The extension
    // is added where it is missing, ".PDF" counts as present and keeps its capitals, and an empty
    // name becomes "document.pdf".
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("delivery note") << "bon-de-livraison-(bl)-BL/00012.pdf"
                                   << "bon-de-livraison-_bl_-BL_00012.pdf";
    QTest::newRow("invoice without number") << "facture-#15.pdf"
                                            << "facture-_15.pdf";
    QTest::newRow("no extension") << "Relevé client"
                                  << "Relev_client.pdf";
    QTest::newRow("upper-case extension") << "ticket-T-001.PDF"
                                          << "ticket-T-001.PDF";
    QTest::newRow("nothing left") << ""
                                  << "document.pdf";
}

void TestPrintActionsWidget::makesFileNamesSafe()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    // Called directly, without a control, as the rule depends on the name alone.
    QCOMPARE(PrintActionsWidget::_safeFileName(name), safe);
}

// Creates the widget application that the navigators, buttons and simulated clicks of these tests
// need.
QTEST_MAIN(TestPrintActionsWidget)
#include "test_print_actions_widget.moc"
