// Supplier-invoice capture against the stand-in: the review's concern rules as tables, the scan
// page (its lists, the file, the upload and its failures), and the review page (its lines, the
// article pick, the saves with the invoice attached once, and the way back from the editor).
#include "purchase_fixture.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_receipt_order_edit_page.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_rules.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/scan_invoice_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "standin/books/attachment_book.h"
#include "standin/faults.h"
#include "standin/multipart.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;
using namespace zantiro::OcrReviewRules;

namespace {

// This path begins with kOrders, so a test by prefix on kOrders also matches scans. writes() drops
// them by name for that reason.
const QString kOcrPath = QStringLiteral("/api/receipt-orders/from-ocr");
const QString kOrders = QStringLiteral("/api/receipt-orders");
const QString kAttachments = QStringLiteral("/api/attachments");

QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// Builds the review of a single number. A reason left empty stands for a field with nothing to
// confirm, and the two values stay empty unless given, which is how the tables reach the fallback
// texts.
FieldReview<double> review(std::optional<OcrReviewReason> reason, std::optional<double> detected = {},
    std::optional<double> existing = {})
{
    FieldReview<double> r;
    r.reviewReason = reason;
    r.detectedValue = detected;
    r.existingValue = existing;
    return r;
}

// Wraps rows as a one-page answer. The envelope says one page whatever the number of rows, so
// page(suppliers(51)) hands over 51 rows at once and any limit has to come from the reader.
QJsonObject page(const QJsonArray& content)
{
    return QJsonObject { { "content", content }, { "totalPages", 1 }, { "totalElements", content.size() },
        { "number", 0 } };
}

// Numbers the suppliers from 1. With withId false the "id" key is absent altogether rather than
// null or 0.
QJsonArray suppliers(int count, bool withId = true)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i) {
        QJsonObject s { { "raisonSociale", QStringLiteral("Fournisseur %1").arg(i) } };
        if (withId)
            s.insert("id", i);
        out.append(s);
    }
    return out;
}

QJsonArray warehouses(int count)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(QJsonObject { { "id", i }, { "name", QStringLiteral("Dépôt %1").arg(i) } });
    return out;
}

// Two invoice lines: the first with a detected VAT of 7 % and a price gap, the second without
// any review; the draft names supplier 1 and warehouse 4, the user chose 3 and 1.
QByteArray twoLineAnswer(const QByteArray& status = "DRAFT")
{
    // The status is spliced into the JSON as it stands, so it must not hold a quote or a
    // backslash. The review has one line entry for two invoice lines: entries go with lines by
    // position, which leaves the second line without any. The discount is a fraction, so the first
    // line is worth 2 × 12.5 × 0.9 = 22.5.
    return R"({"receiptOrder": {"supplierId": 1, "warehouseId": 4, "status": ")" + status
        + R"(", "needsReview": true, "invoiceNumber": "FAC-7", "orderDate": "2025-11-12T00:00:00.000"},
        "ocr": {"supplier": "STE", "currency": "TND", "amount_ht": 47.5, "confidence": 0.87,
                "lines": [{"description": "Frites grand", "quantity": 2, "unit_price": 12.5, "discount_rate": 0.1},
                          {"description": "Eau minérale grand"}]},
        "review": {"lines": [{"unitCostHt": {"detectedValue": 12.5, "existingValue": 10, "reviewReason": "PRICE_GAP"},
                              "tvaRate": {"detectedValue": 7, "existingValue": 19, "reviewReason": "VAT_MISMATCH"}}],
                   "totalTtc": {"reviewReason": "MATH_INCOHERENT"}}})";
}

} // namespace

class TestInvoiceCapture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Zone, theme and locale are pinned once, before the first test, because the expected
        // texts and colours below must not follow the settings of the machine.
        qputenv("TZ", "Africa/Tunis");
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<PurchaseFixture>();
        m_saved = 0;
        // Assigned in place, so the address handed to the container in the next step stays that of
        // the member. The override has to come before a page opens, since the pages take their
        // picker from the container.
        m_picker = FakeFilePicker {};
        m_f->container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&m_picker));
    }
    void cleanup()
    {
        // A test that stopped halfway can leave its pick sheet open. Visible dialogs are rejected
        // first, while the page behind them still exists.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // The pages were built on a reference to the fixture's container, so the window with its
        // pages goes first and the fixture last.
        m_window.reset();
        // A reset request is never answered: the client's own count tells when all are over.
        const bool settled = QTest::qWaitFor([&] { return m_f->inFlight->count == 0; });
        QCoreApplication::processEvents();
        // The fixture is released before the check below: a failing QVERIFY leaves the function at
        // once, and the fixture would otherwise live on into the next init().
        m_f.reset();
        QVERIFY(settled);
    }

    void priceConcerns_data();
    void priceConcerns();
    void vatConcerns_data();
    void vatConcerns();
    void totalHints_data();
    void totalHints();
    void framesAndProductHints();
    void linesStartFromTheInvoice_data();
    void linesStartFromTheInvoice();

    void oneSupplierAndOneWarehouseAreSelected();
    void onlyTheFirstFiftySuppliersAreOffered();
    void aSupplierWithoutIdCannotBeScannedFor();
    void theTileShowsTheFileAndACancelKeepsIt();
    void aFileAboveTwentyMoIsRefused();
    void aDeviceIsNotRead();
    void aFailedListLoadOffersARetry();
    void failedUploadsKeepTheChoices_data();
    void failedUploadsKeepTheChoices();
    void aScanReplacesThePageByTheReview();
    void aLostScanIsSentAgainUnderItsKey_data();
    void aLostScanIsSentAgainUnderItsKey();

    void theReviewShowsTheInvoiceAndItsConcerns();
    void anInvoiceWithoutLinesGetsOneEmptyLine();
    void pickingAnArticleSetsItsRates();
    void anUnknownTextAsksTheSuggestions();
    void altTwoPicksTheSecondArticle();
    void savesSendTheLinesAndAttachTheInvoiceOnce();
    void aFailedAttachmentIsRetriedAtTheNextSave();
    void aLostAttachmentIsNotSentTwice_data();
    void aLostAttachmentIsNotSentTwice();
    void withoutFileNothingIsAttached();
    void aFailedSaveKeepsTheLines();
    void aCreationThatLostItsAnswerIsNotSentAgain_data();
    void aCreationThatLostItsAnswerIsNotSentAgain();
    void aNewOrderEditedAfterALostAnswerIsMadeOnce_data();
    void aNewOrderEditedAfterALostAnswerIsMadeOnce();
    void aLostReplaceIsReadBack_data();
    void aLostReplaceIsReadBack();
    void backFromTheEditorTheLinesAreNotSentAgain();
    void aValidatedOrderCannotBeContinued();
    void screenshots_data();
    void screenshots();

private:
    // Opens the scan page as second page above a plain "liste" label, which is what going back
    // must land on. The navigator owns the page: the returned pointer ends with the page or with
    // m_window. A second call builds a new window and then drops the old one, while the container,
    // and what it remembers, stays.
    ScanInvoicePage* openScan(int width = 1280)
    {
        auto* scan = new ScanInvoicePage(*m_f->container, [this] { ++m_saved; });
        m_window = std::make_unique<NavigatorWindow>(std::make_unique<QLabel>("liste"), width);
        m_window->navigator.push(std::unique_ptr<QWidget>(scan));
        return scan;
    }
    // Opens the review directly on a parsed answer, without a scan before it. Supplier 3 and
    // warehouse 1 are the user's choice and differ from the 1 and 4 of twoLineAnswer(), so a test
    // can tell which pair was sent. Without a file there is no invoice to attach.
    OcrReceiptOrderEditPage* openReview(
        const QByteArray& answer, std::optional<PickedFile> file = {}, int width = 1280)
    {
        OcrReceiptOrderEditPageParams params {
            .result = OcrIngestionResult::fromJson(parsed(answer)),
            .supplierId = 3,
            .warehouseId = 1,
            .onSaved = [this] { ++m_saved; },
            .sourceFile = std::move(file),
        };
        auto* review = new OcrReceiptOrderEditPage(*m_f->container, std::move(params));
        m_window = std::make_unique<NavigatorWindow>(std::make_unique<QLabel>("liste"), width);
        m_window->navigator.push(std::unique_ptr<QWidget>(review));
        return review;
    }
    // Opens the line's pick, lets its search run and answer.
    PickSheet* openPick(OcrReceiptOrderEditPage* review, int line)
    {
        // pickProduct() returns with the sheet still open, so the sheet can be fetched right after
        // it. A null result here means that no sheet was opened.
        review->pickProduct(line);
        PickSheet* sheet = review->pickSheet();
        if (!sheet)
            return nullptr;
        // The search waits for the typing pause on the fixture's scheduler. Moving that clock by
        // kDebounce starts it without real waiting, but the answer arrives later, so callers still
        // have to wait. A sheet that picks by itself can be gone by then, hence the QPointer in
        // callers that keep it.
        m_f->scheduler.advance(QuickAddPick::kDebounce);
        return sheet;
    }
    // Maps a line through the pick with Enter on its first result.
    bool mapWithEnter(OcrReceiptOrderEditPage* review, int line)
    {
        // The sheet may pick and close by itself during the wait. The QPointer turns null in that
        // case, the wait ends on it as well as on the first results, and Enter is then left out.
        QPointer<PickSheet> sheet = openPick(review, line);
        if (!sheet || !QTest::qWaitFor([&] { return !sheet || !sheet->items<Article>().isEmpty(); }))
            return false;
        if (sheet)
            QTest::keyClick(sheet->searchField(), Qt::Key_Return);
        // A mapped line is not enough: the sheet must be gone too, or the next openPick() could
        // meet the old one.
        return QTest::qWaitFor([&] { return review->line(line).mapped() && !review->pickSheet(); });
    }
    // The first line picks its only article by itself, the second takes Enter.
    bool mapBoth(OcrReceiptOrderEditPage* review)
    {
        // Waits without pressing a key, so this step also fails if the first line stops picking
        // its article by itself.
        if (!openPick(review, 0)
            || !QTest::qWaitFor([&] { return review->line(0).mapped() && !review->pickSheet(); }))
            return false;
        return mapWithEnter(review, 1);
    }
    // Lists the creations ("POST") or replacements ("PUT") of receipt orders in the order they
    // were sent. Searches and scans are POSTs under the same prefix and would spoil the counts, so
    // they are left out by their path.
    QList<standin::HttpRequest> writes(const QByteArray& method) const
    {
        QList<standin::HttpRequest> out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method == method && r.path.startsWith(kOrders) && !r.path.contains("search")
                && !r.path.contains("from-ocr"))
                out << r;
        return out;
    }
    // Chooses a small file through the fake dialog and waits until the page holds it. The bytes
    // are the same at each call, which lets a test send the same scan twice.
    void setFileOf(ScanInvoicePage* scan, const QString& name = QStringLiteral("facture.pdf"))
    {
        m_picker.next = PickedFile { name, QByteArray("%PDF-1.4 facture") };
        scan->pickFile();
        QTRY_VERIFY(scan->pickedFile().has_value());
    }

    std::unique_ptr<PurchaseFixture> m_f;
    // Kept by value and reached through a pointer in the container, so it must live at least as
    // long as the container does.
    FakeFilePicker m_picker;
    std::unique_ptr<NavigatorWindow> m_window;
    // Counts the calls of the saved callback given to either page. It tells a confirmed save from
    // one that merely ended.
    int m_saved = 0;
};

// ----- rules -----------------------------------------------------------------------------------

void TestInvoiceCapture::priceConcerns_data()
{
    // The reason travels as an int and is cast back in priceConcerns(). The texts column holds the
    // headline first and the details after it, in the order shown.
    QTest::addColumn<int>("reason");
    QTest::addColumn<std::optional<double>>("detected");
    QTest::addColumn<std::optional<double>>("existing");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("serious");
    using R = OcrReviewReason;
    // (11.5 - 10) / 10 = 15 %. The gap carries its sign and one decimal after a comma, while
    // prices carry three decimals after a point.
    QTest::newRow("gap +15") << int(R::priceGap) << std::optional(11.5) << std::optional(10.0)
                             << QStringList { "Prix à confirmer", "Facture 11.500", "Dernier achat 10.000",
                                    "Écart +15,0 %" }
                             << false;
    // (9 - 10) / 10 = -10 %. A lower price has to be confirmed as well as a higher one.
    QTest::newRow("gap -10") << int(R::priceGap) << std::optional(9.0) << std::optional(10.0)
                             << QStringList { "Prix à confirmer", "Facture 9.000", "Dernier achat 10.000",
                                    "Écart -10,0 %" }
                             << false;
    // A last purchase at 0 gives nothing to divide by: the gap reads +0,0 % instead of an infinite
    // or undefined number, and both prices are still shown.
    QTest::newRow("gap from 0") << int(R::priceGap) << std::optional(4.0) << std::optional(0.0)
                                << QStringList { "Prix à confirmer", "Facture 4.000", "Dernier achat 0.000",
                                       "Écart +0,0 %" }
                                << false;
    // With one of the two prices absent no gap can be worked out, so the text falls back to the
    // general one and there are no details.
    QTest::newRow("gap without existing") << int(R::priceGap) << std::optional(4.0) << std::optional<double>()
                                          << QStringList { "Prix à vérifier" } << false;
    QTest::newRow("vat mismatch") << int(R::vatMismatch) << std::optional<double>() << std::optional<double>()
                                  << QStringList { "Prix à vérifier" } << false;
    QTest::newRow("low confidence") << int(R::lowConfidence) << std::optional<double>()
                                    << std::optional<double>()
                                    << QStringList { "Confiance faible — à confirmer" } << false;
    // A price that was not detected is serious, as is the incoherent line total at the end of this
    // table. The other reasons are warnings.
    QTest::newRow("missing") << int(R::missing) << std::optional<double>() << std::optional<double>()
                             << QStringList { "Prix non détecté — à saisir" } << true;
    QTest::newRow("ambiguous") << int(R::ambiguousMatch) << std::optional<double>() << std::optional<double>()
                               << QStringList { "Prix à vérifier" } << false;
    QTest::newRow("no match") << int(R::noReliableMatch) << std::optional<double>() << std::optional<double>()
                              << QStringList { "Prix à vérifier" } << false;
    QTest::newRow("math") << int(R::mathIncoherent) << std::optional<double>() << std::optional<double>()
                          << QStringList { "Quantité × prix ≠ total de la ligne — à vérifier" } << true;
}

void TestInvoiceCapture::priceConcerns()
{
    QFETCH(int, reason);
    QFETCH(std::optional<double>, detected);
    QFETCH(std::optional<double>, existing);
    QFETCH(QStringList, texts);
    QFETCH(bool, serious);
    const Concern concern = concernForPrice(review(OcrReviewReason(reason), detected, existing));
    // Headline and details are compared as one list, so a detail too many, too few or out of order
    // fails the row.
    QCOMPARE(QStringList { concern.text } + concern.details, texts);
    QCOMPARE(concern.blocking(), serious);
    // Severity has two colours here, red for serious and orange for a warning, and both must agree
    // with blocking().
    QCOMPARE(colorOf(concern.severity), serious ? QColor(0xD3, 0x2F, 0x2F) : QColor(0xEF, 0x6C, 0x00));
}

void TestInvoiceCapture::vatConcerns_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<std::optional<double>>("existing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("serious");
    using R = OcrReviewReason;
    QTest::newRow("gap") << int(R::priceGap) << std::optional<double>() << "TVA à vérifier" << false;
    // The article's rate is shown without decimals: 18.6 reads as 19 %.
    QTest::newRow("mismatch 18.6") << int(R::vatMismatch) << std::optional(18.6)
                                   << "TVA article ERP : 19 % — à confirmer" << false;
    QTest::newRow("mismatch without existing")
        << int(R::vatMismatch) << std::optional<double>() << "TVA à confirmer" << false;
    QTest::newRow("low confidence") << int(R::lowConfidence) << std::optional<double>()
                                    << "Confiance faible — à confirmer" << false;
    QTest::newRow("missing") << int(R::missing) << std::optional<double>() << "TVA non détectée — à saisir"
                             << true;
    QTest::newRow("ambiguous") << int(R::ambiguousMatch) << std::optional<double>() << "TVA à vérifier"
                               << false;
    // The same reason is serious for a price and a warning for VAT, so the two tables cannot share
    // one severity per reason.
    QTest::newRow("math, a warning") << int(R::mathIncoherent) << std::optional<double>()
                                     << "TVA incohérente — à vérifier" << false;
}

void TestInvoiceCapture::vatConcerns()
{
    QFETCH(int, reason);
    QFETCH(std::optional<double>, existing);
    QFETCH(QString, text);
    QFETCH(bool, serious);
    const Concern concern = concernForVat(review(OcrReviewReason(reason), std::nullopt, existing));
    QCOMPARE(concern.text, text);
    // isBlock() and blocking() are different questions: the first is false in each row, also in
    // the "missing" row where the second is true.
    QVERIFY(!concern.isBlock());
    QCOMPARE(concern.blocking(), serious);
}

void TestInvoiceCapture::totalHints_data()
{
    QTest::addColumn<std::optional<int>>("reason");
    QTest::addColumn<std::optional<double>>("existing");
    QTest::addColumn<QString>("underHt");
    QTest::addColumn<QString>("underTtc");
    QTest::addColumn<bool>("serious");
    using R = OcrReviewReason;
    // Without a reason there is no hint at all. totalHints() compares the absent hint as an empty
    // text, and the serious column is not read for this row.
    QTest::newRow("none") << std::optional<int>() << std::optional<double>() << QString() << QString()
                          << false;
    QTest::newRow("gap") << std::optional(int(R::priceGap)) << std::optional(41.0)
                         << "Prix précédent : 41.000 — écart à confirmer"
                         << "Prix précédent : 41.000 — écart à confirmer" << false;
    QTest::newRow("gap without existing")
        << std::optional(int(R::priceGap)) << std::optional<double>() << "Écart à confirmer"
        << "Écart à confirmer" << false;
    QTest::newRow("missing") << std::optional(int(R::missing)) << std::optional<double>()
                             << "Montant non détecté"
                             << "Montant non détecté" << true;
    // No reliable match is serious under a total, while the same reason on a line's price is a
    // warning.
    QTest::newRow("no match") << std::optional(int(R::noReliableMatch)) << std::optional<double>()
                              << "À confirmer"
                              << "À confirmer" << true;
    // The one row where the two totals differ: HT is checked against the lines, TTC against HT
    // plus VAT plus stamp.
    QTest::newRow("math") << std::optional(int(R::mathIncoherent)) << std::optional<double>()
                          << "Total incohérent avec les lignes"
                          << "Total incohérent avec HT + TVA + timbre" << true;
}

void TestInvoiceCapture::totalHints()
{
    QFETCH(std::optional<int>, reason);
    QFETCH(std::optional<double>, existing);
    QFETCH(QString, underHt);
    QFETCH(QString, underTtc);
    QFETCH(bool, serious);
    // The column holds an optional int, so the reason is cast inside the optional. Casting an
    // empty one would invent a reason.
    const FieldReview<double> r
        = review(reason ? std::optional(OcrReviewReason(*reason)) : std::nullopt, std::nullopt, existing);
    const std::optional<Concern> ht = reviewHint(r, ReviewKind::totalHt);
    const std::optional<Concern> ttc = reviewHint(r, ReviewKind::totalTtc);
    QCOMPARE(ht ? ht->text : QString(), underHt);
    QCOMPARE(ttc ? ttc->text : QString(), underTtc);
    // The severity is checked on the HT hint; for TTC the text alone is compared.
    if (ht)
        QCOMPARE(ht->blocking(), serious);
}

// Checks which frame a line gets when several apply. A line without article comes first whatever
// its concerns, then a serious concern, then a warning, then the quiet frame.
void TestInvoiceCapture::framesAndProductHints()
{
    OcrLineReview plain;
    QCOMPARE(frameKindOf(false, plain), FrameKind::noArticle);
    QCOMPARE(frameKindOf(true, plain), FrameKind::fine);
    QVERIFY(lineConcerns(plain).isEmpty());
    QVERIFY(!productHint(plain));

    OcrLineReview ambiguous;
    ambiguous.product.reviewReason = OcrReviewReason::ambiguousMatch;
    QCOMPARE(frameKindOf(true, ambiguous), FrameKind::concern);
    QCOMPARE(productHint(ambiguous)->text, QStringLiteral("Produit à confirmer"));

    OcrLineReview none;
    none.product.reviewReason = OcrReviewReason::noReliableMatch;
    QCOMPARE(productHint(none)->text, QStringLiteral("Aucun produit fiable trouvé"));
    QVERIFY(productHint(none)->blocking());

    // A missing price is serious; the line's price and VAT concerns come in that order.
    OcrLineReview both;
    both.unitCostHt.reviewReason = OcrReviewReason::missing;
    // Detected 19, existing 7: the text below names the existing rate, the article's, and not the
    // one read from the invoice.
    both.tvaRate = review(OcrReviewReason::vatMismatch, 19, 7);
    const QList<Concern> concerns = lineConcerns(both);
    QCOMPARE(concerns.size(), 2);
    QCOMPARE(concerns.at(0).text, QStringLiteral("Prix non détecté — à saisir"));
    QCOMPARE(concerns.at(1).text, QStringLiteral("TVA article ERP : 7 % — à confirmer"));
    QCOMPARE(frameKindOf(true, both), FrameKind::serious);
    QCOMPARE(frameKindOf(false, both), FrameKind::noArticle);

    // An incoherent VAT is a warning, so the line gets the concern frame and not the serious one,
    // in step with the VAT table.
    OcrLineReview warning;
    warning.tvaRate.reviewReason = OcrReviewReason::mathIncoherent;
    QCOMPARE(frameKindOf(true, warning), FrameKind::concern);

    QCOMPARE(frameOf(FrameKind::noArticle).width, 1.2);
    QCOMPARE(frameOf(FrameKind::serious).color, QColor(0xE5, 0x73, 0x73));
    QCOMPARE(frameOf(FrameKind::concern).width, 1.0);
    // An alpha of 102 out of 255 is 40 %. Later tests use this value to recognise a line with
    // nothing left to confirm.
    QCOMPARE(frameOf(FrameKind::fine).color.alpha(), 102);
}

void TestInvoiceCapture::linesStartFromTheInvoice_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("lineReview");
    QTest::addColumn<QStringList>("texts"); // quantity, cost, VAT, FODEC, discount
    // An empty line starts at quantity 1 and at 0 for the rest, so the fields always hold a number
    // that can be read back.
    QTest::newRow("nothing") << QByteArray("{}") << QByteArray("{}")
                             << QStringList { "1", "0", "0", "0", "0" };
    QTest::newRow("quantity 2") << QByteArray(R"({"quantity": 2})") << QByteArray("{}")
                                << QStringList { "2", "0", "0", "0", "0" };
    // A quantity that came as text keeps its decimals, "2.0", where the number 2 gives "2".
    QTest::newRow("quantity 2.0 as text") << QByteArray(R"({"quantity": "2.0"})") << QByteArray("{}")
                                          << QStringList { "2.0", "0", "0", "0", "0" };
    // The comma is a decimal separator and never groups thousands: "4,200" is 4.2 and not 4200.
    // The field gets a point.
    QTest::newRow("decimal comma") << QByteArray(R"({"quantity": "1,5", "unit_price": "4,200"})")
                                   << QByteArray("{}") << QStringList { "1.5", "4.2", "0", "0", "0" };
    // The invoice gives the discount as a fraction and the field shows a percentage with two
    // decimals: 0.1 becomes 10.00.
    QTest::newRow("discount 0.1") << QByteArray(R"({"unit_price": 12.5, "discount_rate": 0.1})")
                                  << QByteArray("{}") << QStringList { "1", "12.5", "0", "0", "10.00" };
    // With two rates at hand the line takes the detected one, 7, and leaves the article's 19 to
    // the concern text.
    QTest::newRow("detected VAT 7") << QByteArray("{}")
                                    << QByteArray(R"({"tvaRate": {"detectedValue": 7, "existingValue": 19}})")
                                    << QStringList { "1", "0", "7", "0", "0" };
}

void TestInvoiceCapture::linesStartFromTheInvoice()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, lineReview);
    QFETCH(QStringList, texts);
    const LineTexts t
        = textsFromOcr(OcrLine::fromJson(parsed(line)), OcrLineReview::fromJson(parsed(lineReview)));
    // The extra parentheses keep the commas of the list from being read as further arguments of
    // the macro.
    QCOMPARE((QStringList { t.quantity, t.unitCost, t.vat, t.fodec, t.discount }), texts);
}

// ----- scan page -------------------------------------------------------------------------------

void TestInvoiceCapture::oneSupplierAndOneWarehouseAreSelected()
{
    // The answers must be in place before openScan(), because the page asks for its lists by
    // itself as it opens.
    m_f->server.answerWith("POST", "/api/suppliers/search", standin::Answer::json(200, page(suppliers(1))));
    m_f->server.answerWith("POST", "/api/warehouses/search", standin::Answer::json(200, page(warehouses(1))));
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    QCOMPARE(scan->selectedSupplier()->raisonSociale, QStringLiteral("Fournisseur 1"));
    QCOMPARE(scan->selectedWarehouse()->name, QStringLiteral("Dépôt 1"));
    // Supplier and warehouse are chosen already, so the file is the one thing the button still
    // waits for.
    QVERIFY(!scan->scanButton()->isEnabled());
    setFileOf(scan);
    QVERIFY(scan->scanButton()->isEnabled());
    // Both lists asked for their first 50, one after the other.
    int fifty = 0;
    // Adds 1 for a request with size 50 and page 0. A list loaded twice would give 2, and one
    // asked with another size 0.
    for (const standin::HttpRequest& r : m_f->server.requestsTo("/api/suppliers/search", "POST"))
        fifty += r.queryValue("size") == u"50" && r.queryValue("page") == u"0";
    QCOMPARE(fifty, 1);
}

void TestInvoiceCapture::onlyTheFirstFiftySuppliersAreOffered()
{
    // The answer carries one supplier more than the page asked for, so the page has to cut the
    // list itself to offer 50.
    m_f->server.answerWith("POST", "/api/suppliers/search", standin::Answer::json(200, page(suppliers(51))));
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    QCOMPARE(scan->supplierField()->count(), 50);
    // Several of each: nothing chosen for the user.
    QVERIFY(!scan->selectedSupplier());
    QVERIFY(scan->warehouseField()->count() > 1);
    QVERIFY(!scan->selectedWarehouse());
}

void TestInvoiceCapture::aSupplierWithoutIdCannotBeScannedFor()
{
    m_f->server.answerWith(
        "POST", "/api/suppliers/search", standin::Answer::json(200, page(suppliers(1, false))));
    m_f->server.answerWith("POST", "/api/warehouses/search", standin::Answer::json(200, page(warehouses(1))));
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    setFileOf(scan);
    // The supplier is the single one and is selected as usual. The scan is refused because there
    // is no id to send, not because the choice is empty.
    QVERIFY(scan->selectedSupplier());
    QVERIFY(!scan->canScan());
    QVERIFY(!scan->scanButton()->isEnabled());
}

void TestInvoiceCapture::theTileShowsTheFileAndACancelKeepsIt()
{
    // Sizes are rounded to the nearest 1024 bytes: 1536 / 1024 = 1.5 gives 2, and 500 / 1024 =
    // 0.49 gives 0.
    QCOMPARE(ScanInvoicePage::sizeText(1536), QStringLiteral("2 Ko"));
    QCOMPARE(ScanInvoicePage::sizeText(500), QStringLiteral("0 Ko"));
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    auto* title = scan->findChild<QLabel*>("scanInvoiceFileTitle");
    QCOMPARE(title->text(), QStringLiteral("Choisir un fichier (PDF / image)"));
    m_picker.next = PickedFile { QStringLiteral("mars.pdf"), QByteArray(1536, 'x') };
    // The tile must work from the keyboard, so the first file is chosen with Space instead of a
    // click.
    QTest::keyClick(scan->fileTile(), Qt::Key_Space);
    QTRY_COMPARE(title->text(), QStringLiteral("mars.pdf"));
    QCOMPARE(scan->findChild<QLabel*>("scanInvoiceFileSubtitle")->text(), QStringLiteral("2 Ko"));
    // The dialog cancelled: the file stays.
    m_picker.next.reset();
    scan->pickFile();
    // There is no visible change to wait for after a cancel. The count of questions shows that the
    // second dialog was really reached before the name is compared.
    QTRY_COMPARE(m_picker.asked, 2);
    QCOMPARE(scan->pickedFile()->name, QStringLiteral("mars.pdf"));
}

void TestInvoiceCapture::aFileAboveTwentyMoIsRefused()
{
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    // A small file is chosen first, so that refusing the large one can be told from clearing the
    // choice.
    setFileOf(scan, QStringLiteral("petite.pdf"));
    // 25 × 1024 × 1024 bytes against a limit of 20 × 1024 × 1024.
    m_picker.next = PickedFile { QStringLiteral("enorme.pdf"), QByteArray(25 * 1024 * 1024, 'x') };
    scan->pickFile();
    QTRY_COMPARE(shownSnackbar(scan), QStringLiteral("Fichier trop volumineux (20 Mo au plus)."));
    QCOMPARE(scan->pickedFile()->name, QStringLiteral("petite.pdf"));
    QCOMPARE(ScanInvoicePage::kMaxFileBytes, qint64(20 * 1024 * 1024));
}

// A device typed in the dialog reports no size and gives bytes without end: it is not read.
void TestInvoiceCapture::aDeviceIsNotRead()
{
#ifndef Q_OS_UNIX
    QSKIP("no device file to choose");
#endif
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    setFileOf(scan, QStringLiteral("petite.pdf"));
    // The fake is given a path here instead of ready bytes, so the check for an ordinary file runs
    // on a real device. The message names the last part of the path.
    m_picker.nextPath = QStringLiteral("/dev/zero");
    scan->pickFile();
    QTRY_COMPARE(
        shownSnackbar(scan), QStringLiteral("« zero » n'est pas un fichier ordinaire : il n'a pas été lu."));
    // The page hands its own size limit to the picker, so the limit is known before any reading
    // and not checked afterwards on bytes already in memory.
    QCOMPARE(m_picker.askedLimit, std::optional<qint64>(ScanInvoicePage::kMaxFileBytes));
    QCOMPARE(scan->pickedFile()->name, QStringLiteral("petite.pdf"));
}

void TestInvoiceCapture::aFailedListLoadOffersARetry()
{
    // One of the two lists failing is enough for the error view, whose title names both.
    m_f->server.answerWith("POST", "/api/warehouses/search",
        standin::Answer::problem(500, "Internal Server Error", QStringLiteral("Base indisponible.")));
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    QTRY_VERIFY(scan->errorView()->isVisible());
    QVERIFY(scan->errorView()
                ->findChild<QLabel*>("stateTitle")
                ->text()
                .startsWith(QStringLiteral("Impossible de charger fournisseurs/dépôts : ")));
    // The new answer takes the place of the failing one and must be set before the click, since
    // the retry asks at once.
    m_f->server.answerWith("POST", "/api/warehouses/search", standin::Answer::json(200, page(warehouses(3))));
    QTest::mouseClick(scan->errorView()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(!scan->isLoading() && !scan->errorView()->isVisible());
    QCOMPARE(scan->warehouseField()->count(), 3);
}

void TestInvoiceCapture::failedUploadsKeepTheChoices_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("answer"); // empty: the stand-in's own
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("503") << QStringLiteral("panne.pdf") << QByteArray() << 0
                         << QStringLiteral("Service OCR indisponible, réessayez");
    QTest::newRow("400") << QStringLiteral("f.pdf") << QByteArray() << 400
                         << QStringLiteral("Le fichier est illisible.");
    // The status is a success but the draft names no supplier, so the page must treat the answer
    // as unreadable and not open a review on it.
    QTest::newRow("a draft without supplier")
        << QStringLiteral("f.pdf") << QByteArray(R"({"receiptOrder": {"warehouseId": 1}})") << 200
        << QStringLiteral("Échec du scan : La réponse du serveur est illisible.");
}

void TestInvoiceCapture::failedUploadsKeepTheChoices()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(QString, message);
    if (status == 400)
        m_f->server.answerWith("POST", kOcrPath,
            standin::Answer::problem(400, "Bad Request", QStringLiteral("Le fichier est illisible.")));
    else if (!answer.isEmpty())
        m_f->server.answerWith("POST", kOcrPath, standin::Answer::json(200, parsed(answer)));
    m_f->server.answerWith("POST", "/api/suppliers/search", standin::Answer::json(200, page(suppliers(1))));
    m_f->server.answerWith("POST", "/api/warehouses/search", standin::Answer::json(200, page(warehouses(1))));
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    setFileOf(scan, fileName);
    QTest::mouseClick(scan->scanButton(), Qt::LeftButton);
    // Checked straight after the click, without waiting: the fields have to lock at once so the
    // choices cannot change under a running upload.
    QVERIFY(scan->isScanning());
    QVERIFY(!scan->supplierField()->isEnabled());
    QTRY_VERIFY(!scan->isScanning());
    // Compared by its beginning, because the snackbar may carry more words after the expected
    // message.
    QVERIFY(shownSnackbar(scan).startsWith(message));
    QCOMPARE(m_window->navigator.currentPage(), scan);
    QCOMPARE(scan->pickedFile()->name, fileName);
    QVERIFY(scan->selectedSupplier() && scan->selectedWarehouse());
    QVERIFY(scan->scanButton()->isEnabled());
}

void TestInvoiceCapture::aScanReplacesThePageByTheReview()
{
    // The single supplier has id 3, so it is selected by the page and still differs from the
    // supplier 1 that the reading names.
    m_f->server.answerWith("POST", "/api/suppliers/search",
        standin::Answer::json(
            200, page(QJsonArray { QJsonObject { { "id", 3 }, { "raisonSociale", "Trois" } } })));
    m_f->server.answerWith("POST", "/api/warehouses/search", standin::Answer::json(200, page(warehouses(1))));
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    setFileOf(scan);
    QTest::mouseClick(scan->scanButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<OcrReceiptOrderEditPage*>(m_window->navigator.currentPage()));
    auto* review = qobject_cast<OcrReceiptOrderEditPage*>(m_window->navigator.currentPage());
    // The list and the review make two. Had the review been pushed on top of the scan page, the
    // depth would be 3 and going back would land on the used scan.
    QCOMPARE(m_window->navigator.depth(), 2);
    QCOMPARE(review->lineCount(), 3);
    // The reading names supplier 1 and warehouse 4; the receipt order keeps the user's choice.
    QCOMPARE(review->achat().supplierId, qint64(1));
    QCOMPARE(review->buildAchat().supplierId, qint64(3));
    QCOMPARE(review->buildAchat().warehouseId, qint64(1));
    const QList<standin::FormPart> parts
        = standin::formParts(m_f->server.requestsTo(kOcrPath, "POST").last());
    // The second part of the form is the supplier the user chose.
    QCOMPARE(parts.at(1).data, QByteArray("3"));
    // Back lands on the list.
    QVERIFY(m_window->navigator.pop());
    QCOMPARE(qobject_cast<QLabel*>(m_window->navigator.currentPage())->text(), QStringLiteral("liste"));
}

// The rows differ in how the first upload ends and in what the user does before the second. All
// but the one with another file must reuse the key of the first.
void TestInvoiceCapture::aLostScanIsSentAgainUnderItsKey_data()
{
    QTest::addColumn<standin::FaultKind>("kind");
    QTest::addColumn<bool>("otherFile"); // the user picks another file before scanning again
    QTest::addColumn<bool>("reopened"); // the page left and opened again before it
    QTest::newRow("answer lost") << standin::FaultKind::reset << false << false;
    QTest::newRow("answer unreadable") << standin::FaultKind::malformed << false << false;
    QTest::newRow("refused with 503 before it") << standin::FaultKind::status << false << false;
    QTest::newRow("answer lost, then another file") << standin::FaultKind::reset << true << false;
    // The key must outlive the page: reopening destroys the first scan page, and the container is
    // what the two have in common.
    QTest::newRow("answer lost, the page opened again") << standin::FaultKind::reset << false << true;
}

void TestInvoiceCapture::aLostScanIsSentAgainUnderItsKey()
{
    QFETCH(standin::FaultKind, kind);
    QFETCH(bool, otherFile);
    QFETCH(bool, reopened);
    m_f->server.answerWith("POST", "/api/suppliers/search",
        standin::Answer::json(
            200, page(QJsonArray { QJsonObject { { "id", 3 }, { "raisonSociale", "Trois" } } })));
    m_f->server.answerWith("POST", "/api/warehouses/search", standin::Answer::json(200, page(warehouses(1))));
    // The fault is there for the first upload, and the second must go through to the review. The
    // status 503 matters to the row with the "status" kind.
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = kOcrPath, .kind = kind, .status = 503 });
    ScanInvoicePage* scan = openScan();
    QTRY_VERIFY(!scan->isLoading());
    setFileOf(scan);
    QTest::mouseClick(scan->scanButton(), Qt::LeftButton);
    QTRY_VERIFY(!scan->isScanning());
    QCOMPARE(m_window->navigator.currentPage(), scan);
    if (reopened) {
        // The new page starts without a file, so the same name and bytes are chosen again. That
        // makes the second upload the same scan as the first.
        scan = openScan();
        QTRY_VERIFY(!scan->isLoading());
        setFileOf(scan);
    }
    if (otherFile) {
        m_picker.next = PickedFile { QStringLiteral("autre.pdf"), QByteArray("%PDF-1.4 autre facture") };
        scan->pickFile();
        QTRY_COMPARE(scan->pickedFile()->name, QStringLiteral("autre.pdf"));
    }
    QTest::mouseClick(scan->scanButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<OcrReceiptOrderEditPage*>(m_window->navigator.currentPage()));
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kOcrPath, "POST");
    QCOMPARE(sent.size(), 2);
    QVERIFY(!sent.at(0).header("Idempotency-Key").isEmpty());
    // The same scan again is the same request; another file is another scan.
    QCOMPARE(sent.at(1).header("Idempotency-Key") == sent.at(0).header("Idempotency-Key"), !otherFile);
    if (!otherFile)
        QCOMPARE(sent.at(1).body, sent.at(0).body); // the same bytes, boundary and all
    // The same key arrives twice in most rows and must not be reported here, since the request
    // under it is the same one.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// ----- review page -----------------------------------------------------------------------------

void TestInvoiceCapture::theReviewShowsTheInvoiceAndItsConcerns()
{
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer());
    QCOMPARE(review->lineCount(), 2);
    OcrLineCard* first = review->card(0);
    QCOMPARE(first->draft().quantity->text(), QStringLiteral("2"));
    QCOMPARE(first->draft().discount->text(), QStringLiteral("10.00"));
    QCOMPARE(first->draft().vat->text(), QStringLiteral("7"));
    // 2 × 12.5 = 25, less 10 % is 22.5.
    QCOMPARE(first->totalText(), QStringLiteral("22.500"));
    // The price texts come before the VAT text. The gap is (12.5 - 10) / 10 = 25 %.
    QCOMPARE(first->concernTexts(),
        (QStringList { "Prix à confirmer", "Facture 12.500", "Dernier achat 10.000", "Écart +25,0 %",
            "TVA article ERP : 19 % — à confirmer" }));
    QVERIFY(first->articleRequiredShown());
    // Red for the article still to choose, although the line also has price and VAT warnings with
    // a frame of their own.
    QCOMPARE(first->frameColor(), QColor(0xFF, 0x52, 0x52));
    // The card is edged in it, on white.
    const QImage shot = first->grab().toImage();
    QCOMPARE(shot.pixelColor(0, shot.height() / 2), first->frameColor());
    QCOMPARE(shot.pixelColor(1, shot.height() / 2), AppTheme::colors().surface);
    // A line without review at its position has no concern; its quantity defaults to 1.
    OcrLineCard* second = review->card(1);
    QVERIFY(!second->concernsBanner());
    QCOMPARE(second->draft().quantity->text(), QStringLiteral("1"));
    QVERIFY(!second->discountShown());
    QVERIFY(!review->saveButton()->isEnabled());
    QVERIFY(!review->continueButton()->isEnabled());
    QVERIFY(review->findChild<QWidget*>("ocrReviewBanner")->isVisible());
    QCOMPARE(review->findChild<QLabel*>("ocrConfidence")->text(), QStringLiteral("Confiance 87%"));
    QVERIFY(review->findChild<QLabel*>("ocrValue_Total HT")->text() == QStringLiteral("47.500 TND"));
    // The hints share one object name, so the label is looked for by its text among all of them.
    bool ttcHint = false;
    for (QLabel* label : review->findChildren<QLabel*>("ocrHintText"))
        ttcHint = ttcHint || label->text() == u"Total incohérent avec HT + TVA + timbre";
    QVERIFY(ttcHint);

    // Only digits, "." and "," go into a number field.
    QLineEdit* cost = first->draft().unitCost;
    cost->clear();
    // The letter is dropped and the typing goes on. The comma is kept as typed and not turned into
    // a point, yet it counts as a decimal: the total further down reads it as 12.5.
    QTest::keyClicks(cost, "1a2,5");
    QCOMPARE(cost->text(), QStringLiteral("12,5"));
    // A discount cleared stays while it is being typed, and goes once left.
    m_window->navigator.activateWindow();
    // Focus events reach a field only in an active window, and the steps below depend on focus
    // coming and going.
    QVERIFY(QTest::qWaitForWindowActive(&m_window->navigator));
    QLineEdit* discount = first->draft().discount;
    discount->setFocus();
    QTRY_VERIFY(discount->hasFocus());
    discount->selectAll();
    QTest::keyClick(discount, Qt::Key_Backspace);
    QVERIFY(first->discountShown());
    // The discount counts as 0 as soon as it is cleared: 2 × 12.5 = 25. Only the field's
    // disappearance waits for the focus to leave.
    QCOMPARE(first->totalText(), QStringLiteral("25.000"));
    cost->setFocus();
    QTRY_VERIFY(!first->discountShown());
}

void TestInvoiceCapture::anInvoiceWithoutLinesGetsOneEmptyLine()
{
    // The answer has neither a reading nor a review, so the page must fill in one line itself and
    // keep the banner hidden.
    OcrReceiptOrderEditPage* review = openReview(R"({"receiptOrder": {"supplierId": 1, "warehouseId": 1}})");
    QCOMPARE(review->lineCount(), 1);
    QCOMPARE(review->card(0)->draft().quantity->text(), QStringLiteral("1"));
    QCOMPARE(review->card(0)->articleText(), QStringLiteral("Choisir un produit…"));
    QVERIFY(!review->findChild<QWidget*>("ocrReviewBanner")->isVisible());
    // Removing every line turns both buttons off; "Ligne" adds one back.
    QTest::mouseClick(review->card(0)->findChild<QToolButton*>("ocrLineRemove"), Qt::LeftButton);
    QCOMPARE(review->lineCount(), 0);
    QVERIFY(!review->saveButton()->isEnabled());
    // Called directly because the button is off. onSave() has to refuse by itself, and an order
    // without lines is refused with the same message as one with an unmapped line.
    review->onSave();
    QCOMPARE(shownSnackbar(review), QStringLiteral("Mappez chaque ligne à un produit avant d'enregistrer."));
    QTest::mouseClick(review->findChild<QPushButton*>("ocrAddLine"), Qt::LeftButton);
    QCOMPARE(review->lineCount(), 1);
}

void TestInvoiceCapture::pickingAnArticleSetsItsRates()
{
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer());
    // "Frites grand" looks like a code and the stand-in has one such article: picked as the sheet opens.
    QPointer<PickSheet> sheet = openPick(review, 0);
    QVERIFY(sheet);
    // No key is pressed here: a search with exactly one result maps the line and closes the sheet,
    // which is why the sheet is held in a QPointer.
    QTRY_VERIFY(review->line(0).mapped());
    QTRY_VERIFY(!sheet);
    QCOMPARE(review->line(0).article->name, QStringLiteral("Frites grand"));
    // The invoice's VAT stays; FODEC comes from the article (1 %).
    QCOMPARE(review->line(0).vat->text(), QStringLiteral("7"));
    QCOMPARE(review->line(0).fodec->text(), QStringLiteral("1.00"));
    QCOMPARE(review->line(0).quantity->text(), QStringLiteral("2"));
    QCOMPARE(review->card(0)->frameColor(), QColor(0xFF, 0xB7, 0x4D)); // mapped, with warnings
    // One mapped line is not enough, as both buttons wait for the last line.
    QVERIFY(!review->saveButton()->isEnabled());
    // No VAT detected: the article's, 19 %; an accented text is no code: Enter picks.
    QVERIFY(mapWithEnter(review, 1));
    // The article's rate fills the field because the invoice gave none. On the first line the
    // detected 7 was kept for the opposite reason.
    QCOMPARE(review->line(1).vat->text(), QStringLiteral("19.00"));
    QCOMPARE(review->card(1)->articleText(), review->line(1).article->reference + " - Eau minérale grand");
    // Nothing is left to confirm on this line, so it has the quiet frame.
    QCOMPARE(review->card(1)->frameColor().alpha(), 102);
    QVERIFY(review->saveButton()->isEnabled());
    QVERIFY(review->continueButton()->isEnabled());
}

void TestInvoiceCapture::anUnknownTextAsksTheSuggestions()
{
    OcrReceiptOrderEditPage* review = openReview(
        R"({"receiptOrder": {"supplierId": 1, "warehouseId": 1}, "ocr": {"lines": [{"description": " Bouteille d'eau "}]}})");
    QPointer<PickSheet> sheet = openPick(review, 0);
    // The spaces around the description are trimmed before it is used as search text.
    QCOMPARE(sheet->searchField()->text(), QStringLiteral("Bouteille d'eau"));
    // The text search finds no article, and the page then asks for suggestions, once.
    QTRY_COMPARE(m_f->server.requestsTo("/api/products/match-suggestions", "GET").size(), 1);
    QCOMPARE(m_f->server.requestsTo("/api/products/searchByReferenceOrName", "GET").last().queryValue("size"),
        QStringLiteral("30"));
    QVERIFY(!review->line(0).mapped());
    // A suggestion does not map the line by itself, so the sheet is still open and is closed here
    // by hand.
    sheet->reject();
}

void TestInvoiceCapture::altTwoPicksTheSecondArticle()
{
    OcrReceiptOrderEditPage* review = openReview(
        R"({"receiptOrder": {"supplierId": 1, "warehouseId": 1}, "ocr": {"lines": [{"description": "Eau minérale"}]}})");
    QPointer<PickSheet> sheet = openPick(review, 0);
    // Several results keep the sheet from picking alone, and there must be a second one for the
    // shortcut to choose.
    QTRY_VERIFY(sheet->items<Article>().size() > 2);
    // The name is copied before the key is sent, because the sheet and its items go away with the
    // pick.
    const QString second = sheet->items<Article>().at(1).name;
    QTest::keyClick(sheet->searchField(), Qt::Key_2, Qt::AltModifier);
    QTRY_VERIFY(review->line(0).mapped());
    QCOMPARE(review->line(0).article->name, second);
    QTRY_VERIFY(!sheet);
}

void TestInvoiceCapture::savesSendTheLinesAndAttachTheInvoiceOnce()
{
    OcrReceiptOrderEditPage* review
        = openReview(twoLineAnswer(), PickedFile { QStringLiteral("facture.pdf"), QByteArray("%PDF-1.4") });
    QVERIFY(mapBoth(review));
    // The cost is typed again with a comma. It must give the same total as before and reach the
    // order as the number 12.5.
    QLineEdit* cost = review->line(0).unitCost;
    cost->clear();
    QTest::keyClicks(cost, "12,5");
    QCOMPARE(review->card(0)->totalText(), QStringLiteral("22.500"));
    const Achat built = review->buildAchat();
    QCOMPARE(built.orderDetails.at(0).unitCostHt, 12.5);

    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    // Busy at once, before any answer, so a second click cannot start a second save.
    QVERIFY(review->isBusy());
    QTRY_VERIFY(!review->isBusy());
    QCOMPARE(shownSnackbar(review), QStringLiteral("Bon d'entrée enregistré."));
    QCOMPARE(m_saved, 1);
    const QList<standin::HttpRequest> posts = writes("POST");
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
    // The user's choice is sent, 3 and 1, and not the reading's 1 and 4.
    QCOMPARE(body.value("supplierId").toInteger(), 3);
    QCOMPARE(body.value("warehouseId").toInteger(), 1);
    // What the server works out itself, and what belongs to the reading, stays out of the
    // creation.
    QVERIFY(!body.contains("status") && !body.contains("totalHt") && !body.contains("needsReview"));
    const QJsonObject line = body.value("orderDetails").toArray().at(0).toObject();
    // The price is sent before discount, with the discount beside it. The fields show percentages
    // and the order carries fractions: 10 becomes 0.1, 7 becomes 0.07 and 1 becomes 0.01.
    QCOMPARE(line.value("grossPurchasePriceHt").toDouble(), 12.5);
    QCOMPARE(line.value("quantity").toDouble(), 2.0);
    QCOMPARE(line.value("discountRate").toDouble(), 0.1);
    QCOMPARE(line.value("tvaRate").toDouble(), 0.07);
    QCOMPARE(line.value("fodecRate").toDouble(), 0.01);
    QCOMPARE(line.value("numberPiece").toInt(), 0);
    // Line indexes count from 1, while positions in the page count from 0.
    QCOMPARE(line.value("lineIndex").toInt(), 1);
    QCOMPARE(body.value("orderDetails").toArray().at(1).toObject().value("tvaRate").toDouble(), 0.19);
    QVERIFY(review->achat().id);
    QVERIFY(review->persisted());
    // The server's totals of what it saved.
    QVERIFY(review->findChild<QLabel*>("ocrTotal_Total HT")->text() != QStringLiteral("—"));

    const QList<standin::HttpRequest> uploads = m_f->server.requestsTo(kAttachments, "POST");
    QCOMPARE(uploads.size(), 1);
    const QList<standin::FormPart> parts = standin::formParts(uploads.first());
    QCOMPARE(standin::formPart(parts, "entityType")->data, QByteArray("RECEIPT_ORDER"));
    // The document hangs on the id that the creation returned, so the upload can only follow a
    // successful save.
    QCOMPARE(standin::formPart(parts, "entityId")->data, QByteArray::number(*review->achat().id));
    QCOMPARE(standin::formPart(parts, "category")->data, QByteArray("SUPPLIER_INVOICE"));

    // The second save replaces the order and attaches nothing more.
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    QCOMPARE(writes("PUT").size(), 1);
    // With an id known, a save is a PUT on the order itself and no longer a creation.
    QCOMPARE(writes("PUT").first().path, kOrders + "/" + QString::number(*review->achat().id));
    QCOMPARE(writes("POST").size(), 1);
    QCOMPARE(m_f->server.requestsTo(kAttachments, "POST").size(), 1);
    QCOMPARE(m_saved, 2);
}

void TestInvoiceCapture::aFailedAttachmentIsRetriedAtTheNextSave()
{
    // The order itself goes through and its document fails, so the save still counts and the
    // message has to tell both.
    m_f->server.faults().add(standin::Fault {
        .method = "POST", .path = kAttachments, .kind = standin::FaultKind::status, .status = 503 });
    OcrReceiptOrderEditPage* review
        = openReview(twoLineAnswer(), PickedFile { QStringLiteral("facture.pdf"), QByteArray("%PDF-1.4") });
    QVERIFY(mapBoth(review));
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    QCOMPARE(shownSnackbar(review),
        QStringLiteral("Le BE a été enregistré, mais le document n'a pas pu être sauvegardé."));
    QVERIFY(review->attachmentFailed());
    QVERIFY(!review->attachmentId());
    QCOMPARE(m_saved, 1);
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    QCOMPARE(shownSnackbar(review), QStringLiteral("Bon d'entrée enregistré."));
    QVERIFY(review->attachmentId());
    // The failed upload and its retry. The retry is driven by the absent attachment id, not by a
    // new choice of file.
    QCOMPARE(m_f->server.requestsTo(kAttachments, "POST").size(), 2);
}

void TestInvoiceCapture::aLostAttachmentIsNotSentTwice_data()
{
    QTest::addColumn<bool>("readBackLost");
    QTest::newRow("the file found among the documents") << false;
    QTest::newRow("documents unread: the next save, same key") << true;
}

// After a lost answer the page looks among the order's documents before it calls the upload
// failed. If the file is there the save ends normally, and if that look fails too, the next save
// sends the file again under the first key.
void TestInvoiceCapture::aLostAttachmentIsNotSentTwice()
{
    QFETCH(bool, readBackLost);
    // The server files the document, its answer is lost.
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = kAttachments, .kind = standin::FaultKind::reset });
    // The second fault hits the reading of the documents, so the page cannot learn that the file
    // was stored.
    if (readBackLost)
        m_f->server.faults().add(standin::Fault {
            .method = "GET", .path = kAttachments, .kind = standin::FaultKind::status, .status = 503 });
    OcrReceiptOrderEditPage* review
        = openReview(twoLineAnswer(), PickedFile { QStringLiteral("facture.pdf"), QByteArray("%PDF-1.4") });
    QVERIFY(mapBoth(review));
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    if (readBackLost) {
        QCOMPARE(shownSnackbar(review),
            QStringLiteral("Le BE a été enregistré, mais le document n'a pas pu être sauvegardé."));
        QVERIFY(!review->attachmentId());
        QTest::mouseClick(review->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!review->isBusy());
    }
    QCOMPARE(shownSnackbar(review), QStringLiteral("Bon d'entrée enregistré."));
    QVERIFY(review->attachmentId());
    const QList<standin::HttpRequest> uploads = m_f->server.requestsTo(kAttachments, "POST");
    QCOMPARE(uploads.size(), readBackLost ? 2 : 1);
    // With a single upload this compares the request with itself. It says something in the row
    // with two.
    QCOMPARE(uploads.last().header("Idempotency-Key"), uploads.first().header("Idempotency-Key"));
    // One document on the order: the one shown.
    const QList<standin::AttachmentBook::Version> stored
        = m_f->server.book<standin::AttachmentBook>().latestOf(
            QStringLiteral("RECEIPT_ORDER"), *review->achat().id);
    // Two uploads under one key still leave one document.
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().id, *review->attachmentId());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestInvoiceCapture::withoutFileNothingIsAttached()
{
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer());
    QVERIFY(mapBoth(review));
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    QCOMPARE(shownSnackbar(review), QStringLiteral("Bon d'entrée enregistré."));
    QVERIFY(m_f->server.requestsTo(kAttachments, "POST").isEmpty());
}

void TestInvoiceCapture::aFailedSaveKeepsTheLines()
{
    // A refusal with the server's own words is final, unlike a lost answer: the words are shown as
    // they are, and the page does not ask to retry.
    m_f->server.answerWith(
        "POST", kOrders, standin::Answer::problem(400, "Bad Request", QStringLiteral("Le dépôt est fermé.")));
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer());
    QVERIFY(mapBoth(review));
    // A value typed by hand is put in before the save, so that the checks below can tell kept
    // lines from lines rebuilt from the invoice.
    review->line(1).quantity->clear();
    QTest::keyClicks(review->line(1).quantity, "3,5");
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    QCOMPARE(shownSnackbar(review), QStringLiteral("Le dépôt est fermé."));
    QCOMPARE(m_saved, 0);
    // No id is taken from a refused creation, so the order still counts as not yet made.
    QVERIFY(!review->achat().id);
    QCOMPARE(review->line(1).quantity->text(), QStringLiteral("3,5"));
    QVERIFY(review->line(1).mapped());
    QVERIFY(review->saveButton()->isEnabled());
}

void TestInvoiceCapture::aCreationThatLostItsAnswerIsNotSentAgain_data()
{
    QTest::addColumn<bool>("readBackLost");
    QTest::newRow("the draft read back") << false;
    QTest::newRow("read-back lost too: the retry, same key") << true;
}

// A lost answer to a creation is settled by searching for the draft. If the search fails too, the
// page says that nothing is confirmed and takes no id, and the next save repeats the creation
// under the same key, so the server makes no second order.
void TestInvoiceCapture::aCreationThatLostItsAnswerIsNotSentAgain()
{
    QFETCH(bool, readBackLost);
    const QString tenant = standin::demo::companyCode.toString();
    const qsizetype before = m_f->server.book<standin::ReceiptOrderBook>().search(tenant, {}).size();
    // The server stores the draft, its answer is lost.
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = kOrders, .kind = standin::FaultKind::reset });
    if (readBackLost)
        m_f->server.faults().add(
            *standin::Fault::parse(QStringLiteral("POST /api/receipt-orders/search status=503")));
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer());
    QVERIFY(mapBoth(review));
    review->line(1).quantity->clear();
    QTest::keyClicks(review->line(1).quantity, "3,5");
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    // The page may look for the draft after the lost answer but must not send it again by itself.
    QCOMPARE(writes("POST").size(), 1);
    if (readBackLost) {
        const QString said = shownSnackbar(review);
        QVERIFY2(said.contains(
                     QStringLiteral("Le BE n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.")),
            qPrintable(said));
        QVERIFY(!review->achat().id);
        QCOMPARE(m_saved, 0);
        QTest::mouseClick(review->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!review->isBusy());
        QCOMPARE(writes("POST").size(), 2);
        QCOMPARE(
            writes("POST").at(1).header("Idempotency-Key"), writes("POST").at(0).header("Idempotency-Key"));
    }
    QTRY_COMPARE(shownSnackbar(review), QStringLiteral("Bon d'entrée enregistré."));
    QCOMPARE(m_saved, 1);
    QVERIFY(review->achat().id);
    // At most one replacement: the draft found again may be followed by the lines as they stand in
    // the page.
    QVERIFY(writes("PUT").size() <= 1);
    // One draft more on the server, holding the lines as typed.
    QCOMPARE(m_f->server.book<standin::ReceiptOrderBook>().search(tenant, {}).size(), before + 1);
    const QJsonObject stored
        = *m_f->server.book<standin::ReceiptOrderBook>().find(tenant, *review->achat().id);
    QCOMPARE(stored.value("orderDetails").toArray().at(1).toObject().value("quantity").toDouble(), 3.5);
    QCOMPARE(review->line(1).quantity->text(), QStringLiteral("3,5"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestInvoiceCapture::aNewOrderEditedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first save

    // The creation loses its answer and the search that could confirm it fails, so the first save
    // ends with the order stored and the page not knowing it.
    const QStringList unread { "POST /api/receipt-orders reset",
        "POST /api/receipt-orders/search status=503" };
    QTest::newRow("reset and unread") << unread;
    // Here nothing was stored at the first save. The page cannot tell this from a lost answer and
    // must behave the same way.
    QTest::newRow("a 503 before the write") << QStringList { "POST /api/receipt-orders status=503" };
    // Two faults on the same method and path are taken in turn: the first creation is reset and
    // the second gets the 409.
    QTest::newRow("unread, a 409 on the retry")
        << (unread + QStringList { "POST /api/receipt-orders status=409" });
    QTest::newRow("unread, and the replacement's answer lost too")
        << (unread + QStringList { "PUT /api/receipt-orders/* reset" });
}

// The first save's creation stays unconfirmed, then a quantity is changed: the order is made once,
// under the first save's key and as first sent, and the changed lines follow as its replacement;
// the server ends holding one more draft, with the quantity last typed.
void TestInvoiceCapture::aNewOrderEditedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    const QString tenant = standin::demo::companyCode.toString();
    const qsizetype before = m_f->server.book<standin::ReceiptOrderBook>().search(tenant, {}).size();
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer());
    QVERIFY(mapBoth(review));
    review->line(1).quantity->clear();
    QTest::keyClicks(review->line(1).quantity, "3,5");
    // The faults are added once the lines are mapped, so the first request they can meet is the
    // first save.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    QVERIFY2(shownSnackbar(review).contains(QStringLiteral("réessayez")), qPrintable(shownSnackbar(review)));
    QVERIFY(!review->achat().id);
    QCOMPARE(m_saved, 0);

    review->line(1).quantity->clear();
    QTest::keyClicks(review->line(1).quantity, "4");
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    QTRY_COMPARE(shownSnackbar(review), QStringLiteral("Bon d'entrée enregistré."));
    QCOMPARE(m_saved, 1);
    QVERIFY(review->achat().id);
    QCOMPARE(m_f->server.book<standin::ReceiptOrderBook>().search(tenant, {}).size(), before + 1);
    const QJsonObject stored
        = *m_f->server.book<standin::ReceiptOrderBook>().find(tenant, *review->achat().id);
    QCOMPARE(stored.value("orderDetails").toArray().at(1).toObject().value("quantity").toDouble(), 4.0);
    const QList<standin::HttpRequest> posts = writes("POST");
    // Two creations and no more: the first one, and its repeat at the second save.
    QCOMPARE(posts.size(), 2);
    QCOMPARE(posts.at(1).header("Idempotency-Key"), posts.at(0).header("Idempotency-Key"));
    // The repeat carries the old 3.5 although the field shows 4. A key stands for one exact
    // request, so the new quantity cannot travel under it and goes with the PUT.
    QCOMPARE(posts.at(1)
                 .jsonObject()
                 .value("orderDetails")
                 .toArray()
                 .at(1)
                 .toObject()
                 .value("quantity")
                 .toDouble(),
        3.5);
    const QList<standin::HttpRequest> puts = writes("PUT");
    // The number of replacements is left open, as one row loses the answer to the first of them.
    QVERIFY(!puts.isEmpty());
    // A replacement is another request than the creation and needs a key of its own.
    QVERIFY(puts.first().header("Idempotency-Key") != posts.first().header("Idempotency-Key"));
    QCOMPARE(review->line(1).quantity->text(), QStringLiteral("4"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestInvoiceCapture::aLostReplaceIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // on the second save's replace, "%1" the order's path
    // How often the save is pressed until the page knows the outcome. The presses before the last
    // must end with the "non confirmé" message.
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replace lost: read back") << QStringList { QStringLiteral("PUT %1 reset") } << 1 << true;
    // Both the replacement's answer and the reading that would settle it are lost, so the first
    // press leaves the outcome open.
    QTest::newRow("replace and read-back lost: the retry, same key")
        << QStringList { QStringLiteral("PUT %1 reset"), QStringLiteral("GET %1 status=503") } << 2 << true;
    QTest::newRow("a 503 before the replace: the retry, same key")
        << QStringList { QStringLiteral("PUT %1 status=503") } << 2 << true;
    // A conflict is an answer, not a loss: one press settles it and the order keeps what it held.
    QTest::newRow("a 409: the order read again, nothing replaced")
        << QStringList { QStringLiteral("PUT %1 status=409") } << 1 << false;
}

// The review's second save replaces the order: a lost answer is settled by the order read again,
// never "réessayez" over a replaced order; unsettled, saving again sends the same lines under the
// same key.
void TestInvoiceCapture::aLostReplaceIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(int, presses);
    QFETCH(bool, replaced);
    const QString tenant = standin::demo::companyCode.toString();
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer());
    QVERIFY(mapBoth(review));
    // The first save runs without faults and makes the order, whose id gives the path the faults
    // are written for.
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    QCOMPARE(m_saved, 1);
    const qint64 id = *review->achat().id;
    const QString path = kOrders + "/" + QString::number(id);
    review->line(1).quantity->clear();
    QTest::keyClicks(review->line(1).quantity, "3,5");
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault.arg(path)));
    // Runs for the unsettled presses only: not at all when one press is enough, once when there
    // are two.
    for (int press = 1; press < presses; ++press) {
        QTest::mouseClick(review->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!review->isBusy());
        const QString said = shownSnackbar(review);
        QVERIFY2(said.contains(
                     QStringLiteral("Le BE n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.")),
            qPrintable(said));
        QCOMPARE(m_saved, 1);
    }
    // Counted just before the last press, so a read made by an earlier press cannot pass for the
    // one expected after a 409.
    const qsizetype readsBefore = m_f->server.requestsTo(path, "GET").size();
    QTest::mouseClick(review->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!review->isBusy());
    const QList<standin::HttpRequest> puts = writes("PUT");
    // One replacement per press. The same lines go out under the same key, so a repeat cannot
    // count as a new change.
    QCOMPARE(puts.size(), presses);
    for (const standin::HttpRequest& put : puts)
        QCOMPARE(put.header("Idempotency-Key"), puts.first().header("Idempotency-Key"));
    const QJsonObject stored = *m_f->server.book<standin::ReceiptOrderBook>().find(tenant, id);
    const double quantity
        = stored.value("orderDetails").toArray().at(1).toObject().value("quantity").toDouble();
    const QString said = shownSnackbar(review);
    if (replaced) {
        QCOMPARE(said, QStringLiteral("Bon d'entrée enregistré."));
        QCOMPARE(m_saved, 2);
        QCOMPARE(quantity, 3.5);
    } else {
        // Refused as done: the server's words, the order as it holds it read again.
        QVERIFY2(!said.contains(QStringLiteral("réessayez")), qPrintable(said));
        QVERIFY(m_f->server.requestsTo(path, "GET").size() > readsBefore);
        QCOMPARE(m_saved, 1);
        // The order still holds the quantity of the first save, 1 by default, while the field
        // keeps the 3,5 the user typed.
        QVERIFY(quantity != 3.5);
    }
    QCOMPARE(review->line(1).quantity->text(), QStringLiteral("3,5"));
    QCOMPARE(writes("POST").size(), 1);
}

void TestInvoiceCapture::backFromTheEditorTheLinesAreNotSentAgain()
{
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer());
    QVERIFY(mapBoth(review));
    // Continuing saves the draft first and then opens the editor on it, which is why the id is
    // known two steps below.
    QTest::mouseClick(review->continueButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<ReceiptOrderDetailPage*>(m_window->navigator.currentPage()));
    auto* editor = qobject_cast<ReceiptOrderDetailPage*>(m_window->navigator.currentPage());
    const qint64 id = *review->achat().id;
    QCOMPARE(editor->params().id, std::optional<qint64>(id));
    QVERIFY(editor->params().popToFirstAfterValidation);
    QVERIFY(!editor->params().correctionFromValidated);
    QCOMPARE(writes("POST").size(), 1);
    // Continuing makes the order but does not report a save.
    QCOMPARE(m_saved, 0);

    QVERIFY(m_window->navigator.pop());
    // Back on the review, the receipt order is read again and this page's lines are not sent.
    QTRY_COMPARE(m_f->server.requestsTo(kOrders + "/" + QString::number(id), "GET").size(), 1);
    QTRY_VERIFY(!review->isBusy());
    QVERIFY(review->editorOpened());
    // The editor may have changed the order, so sending this page's older lines would overwrite
    // that work. Saving stays off from here on, while continuing reopens the editor.
    QVERIFY(!review->saveButton()->isEnabled());
    QVERIFY(review->continueButton()->isEnabled());
    // The button is off, so the call is made directly: onSave() must send nothing by itself
    // either, as the counts below show.
    review->onSave();
    QTest::mouseClick(review->continueButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<ReceiptOrderDetailPage*>(m_window->navigator.currentPage()));
    QCOMPARE(writes("POST").size(), 1);
    QVERIFY(writes("PUT").isEmpty());
    QVERIFY(m_window->navigator.pop());
    // Going back reads the order again. The test waits for that to end before the page is taken
    // down.
    QTRY_VERIFY(!review->isBusy());
}

void TestInvoiceCapture::aValidatedOrderCannotBeContinued()
{
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer("validated"));
    QVERIFY(mapBoth(review));
    QVERIFY(!review->isDraft());
    // A validated order can still be saved from here but not continued as a draft. The chip shows
    // the status text as it was received.
    QVERIFY(review->saveButton()->isEnabled());
    QVERIFY(!review->continueButton()->isEnabled());
    QCOMPARE(review->findChild<QLabel*>("ocrStatusChip")->text(), QStringLiteral("validated"));
}

void TestInvoiceCapture::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("arabic");
    QTest::newRow("1366-fr") << 1366 << false;
    QTest::newRow("1366-ar") << 1366 << true;
    QTest::newRow("narrow-fr") << 420 << false;
}

// Writes one picture of each page per row and fails only if a page does not get ready or a file
// cannot be saved. The look itself is not compared.
void TestInvoiceCapture::screenshots()
{
    QFETCH(int, width);
    QFETCH(bool, arabic);
    // The direction belongs to the whole application and not to this window, so it is set before
    // the pages are built and put back at the end.
    if (arabic)
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The row's tag goes into the file names, or the rows would overwrite each other's pictures.
    const auto tag = QString::fromLatin1(QTest::currentDataTag());
    ScanInvoicePage* scan = openScan(width);
    QTRY_VERIFY(!scan->isLoading());
    setFileOf(scan);
    m_window->navigator.resize(width, 768);
    // Resizing leaves layout requests in the queue. Delivering them now makes the picture show the
    // final layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(m_window->navigator.grab().save(QDir(testOutputDir()).filePath("invoice_scan_" + tag + ".png")));

    m_window.reset();
    OcrReceiptOrderEditPage* review = openReview(twoLineAnswer(), std::nullopt, width);
    // The first line alone is mapped, so the picture shows a line with its article beside one
    // still waiting. The sheet has to be gone before the grab.
    QVERIFY(openPick(review, 0));
    QTRY_VERIFY(review->line(0).mapped());
    QTRY_VERIFY(!review->pickSheet());
    m_window->navigator.resize(width, 768);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(
        m_window->navigator.grab().save(QDir(testOutputDir()).filePath("invoice_review_" + tag + ".png")));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Makes the application object, then runs the slots in the order they are declared. The class with
// Q_OBJECT lives in this source file, so its generated code is included below.
QTEST_MAIN(TestInvoiceCapture)
#include "test_invoice_capture.moc"
