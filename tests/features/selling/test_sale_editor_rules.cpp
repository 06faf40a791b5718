// The sale editor's rules without widgets: the quick-add panel's reading of its boxes, barcodes and
// query cleaning, the lines' keys and normalisation, the document total with its stamp, the form
// check and the bodies the saves send.
#include "features/articles/public/quick_add_rules.h"
#include "features/company/public/company_fiscal_settings.h"
#include "features/selling/editor/sale_draft.h"
#include "features/selling/editor/sale_editor_lines.h"

#include <QJsonObject>
#include <QTest>

using namespace zantiro;

namespace {

// Totals are worked out from the fields already on the line, so the fallback runs last. VAT, FODEC
// and discount are left unset, which makes a line worth quantity times price: 5 at the default 10
// counts as 50 in the sums expected further down.
Saleligne line(std::optional<qint64> productId, double quantity, double price = 10, const QString& name = {})
{
    Saleligne l;
    l.productId = productId;
    l.productName = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    l.quantity = quantity;
    l.unitPriceHt = price;
    l.computeTotalsFallback();
    return l;
}

// Id 3 is what the draft body test expects back as clientId, so the two change together.
Client someClient()
{
    Client c;
    c.id = 3;
    c.firstName = QStringLiteral("Sami");
    return c;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot it is named after, which then runs once per row. A failed comparison leaves
// the function, so it ends that row and the next one still runs.
class TestSaleEditorRules : public QObject {
    Q_OBJECT

private slots:
    void barcodeTest_data();
    void barcodeTest();
    void cleaning_data();
    void cleaning();
    void quantities_data();
    void quantities();
    void pricing();
    void articlePrice_data();
    void articlePrice();
    void exactMatchPrefersCodeThenReference();
    void normalisationKeepsTheLastAtTheFirstPlace();
    void repeatedProductReplacesInPlace();
    void fmtQty_data();
    void fmtQty();
    void totals_data();
    void totals();
    void formCheck_data();
    void formCheck();
    void draftBodyTrimsAndLeavesTheServersFields();
    void correctionBodyMakesQuantitiesPositive();
    void fiscalSettingsReadLeniently();
};

void TestSaleEditorRules::barcodeTest_data()
{
    // QFETCH looks a column up by this name and needs the same type, so a renamed or retyped
    // column must be changed in the test function too.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("barcode");
    QTest::newRow("reference with dash") << "ABC-123456" << true;
    QTest::newRow("thirteen digits") << "6191000007919" << true;
    QTest::newRow("five characters") << "12345" << false;
    // Eight plain letters are long enough, so this row fails on the missing digit alone; "coca"
    // below is short as well.
    QTest::newRow("no digit") << "cocacola" << false;
    QTest::newRow("a name") << "coca" << false;
    // Outer blanks are ignored, while a blank or an underscore inside the text does not rule a
    // barcode out.
    QTest::newRow("blanks around") << "  AB 12_34  " << true;
    QTest::newRow("accented letter") << "ÉAU123" << false;
    QTest::newRow("a point") << "12.3456" << false;
}

void TestSaleEditorRules::barcodeTest()
{
    QFETCH(QString, text);
    QFETCH(bool, barcode);
    QCOMPARE(QuickAddRules::looksLikeBarcode(text), barcode);
}

void TestSaleEditorRules::cleaning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    // An eight-digit head is kept and the name dropped, whereas the short REF12 in the next row is
    // dropped and the name kept.
    QTest::newRow("eight-digit code and name") << "12345678 - Eau minérale"
                                               << "12345678";
    QTest::newRow("short reference and name") << "REF12 - Eau minérale"
                                              << "Eau minérale";
    // The cut is made at the first " - " only, so a later dash stays part of the name, and the
    // trailing blank is trimmed.
    QTest::newRow("name holding a dash") << "REF12 - Eau - gazeuse "
                                         << "Eau - gazeuse";
    // With nothing after the separator there is no name to keep, so the whole text comes back,
    // merely trimmed.
    QTest::newRow("empty tail") << "REF12 - "
                                << "REF12 -";
    QTest::newRow("plain text") << "  coca  "
                                << "coca";
}

void TestSaleEditorRules::cleaning()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(QuickAddRules::cleanQuery(text), cleaned);
}

// Both columns start from the same typed text. Enter turns anything not above zero into 1 and
// shows at most three decimals; the buttons clamp to the range 0.001 to 999999 and leave the
// decimals alone.
void TestSaleEditorRules::quantities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("onEnter");
    QTest::addColumn<double>("onButton");
    QTest::newRow("zero") << "0"
                          << "1" << 0.001;
    QTest::newRow("negative") << "-3"
                              << "1" << 0.001;
    QTest::newRow("comma") << "2,5"
                           << "2.5" << 2.5;
    // The point is a decimal mark, not a thousands separator, and trailing zeros are dropped from
    // the shown text.
    QTest::newRow("whole") << "3.000"
                           << "3" << 3.0;
    QTest::newRow("too many") << "1000000"
                              << "999999" << 999999.0;
    // Unreadable text ends up exactly where zero does on both paths, so it raises no error of its
    // own.
    QTest::newRow("unreadable") << "abc"
                                << "1" << 0.001;
    QTest::newRow("four decimals") << "1.23456"
                                   << "1.235" << 1.23456;
}

void TestSaleEditorRules::quantities()
{
    QFETCH(QString, typed);
    QFETCH(QString, onEnter);
    QFETCH(double, onButton);
    const double read = QuickAddRules::readNumber(typed);
    QCOMPARE(QuickAddRules::quantityText(QuickAddRules::normalizedQuantity(read)), onEnter);
    QCOMPARE(QuickAddRules::clampQuantity(read), onButton);
}

void TestSaleEditorRules::pricing()
{
    // Arguments run quantity, price before taxes, VAT, FODEC, discount, with the rates in percent.
    // The unit price puts VAT on top of FODEC: 10 less 10 % is 9, times 1.01 times 1.19 is
    // 10.8171. The total adds both rates to the same base: 18 times 1.20 is 21.600. Twice the unit
    // price therefore does not give the line total.
    const LinePricing p = linePricing(2, 10, 19, 1, 10);
    QCOMPARE(QString::number(p.unitTtc, 'f', 3), QStringLiteral("10.817"));
    QCOMPARE(QString::number(p.totalHt, 'f', 3), QStringLiteral("18.000"));
    // The line's total as the server stores it: VAT and FODEC each on the discounted base.
    QCOMPARE(QString::number(p.totalTtc, 'f', 3), QStringLiteral("21.600"));
    // Decimal ties: 2.250 at 19 % is 2.6775 before rounding, 3.333 less 12,5 % is 2.916375.
    const LinePricing tie = linePricing(1, 2.25, 19, 0, 0);
    QCOMPARE(QString::number(tie.unitTtc, 'f', 3), QStringLiteral("2.678"));
    QCOMPARE(QString::number(tie.totalTtc, 'f', 3), QStringLiteral("2.678"));
    const LinePricing discounted = linePricing(1, 3.333, 19, 0, 12.5);
    QCOMPARE(QString::number(discounted.totalHt, 'f', 3), QStringLiteral("2.916"));
    QCOMPARE(QString::number(discounted.totalTtc, 'f', 3), QStringLiteral("3.470"));
    // 1.5 times 1.115 is 1.6725, another tie, here caused by a fractional quantity; it has to go
    // up to 1.673.
    const LinePricing part = linePricing(1.5, 1.115, 19, 0, 0);
    QCOMPARE(QString::number(part.totalHt, 'f', 3), QStringLiteral("1.673"));
}

void TestSaleEditorRules::articlePrice_data()
{
    QTest::addColumn<std::optional<double>>("ttc");
    QTest::addColumn<std::optional<double>>("ht");
    QTest::addColumn<double>("tva");
    QTest::addColumn<QString>("shown");
    // The price with taxes wins when it is set: 11.9 / 1.19 gives 10.000 and the 3.0 is ignored.
    // An article's tva is a fraction, 0.19, unlike the 19 that linePricing takes.
    QTest::newRow("from the price with taxes")
        << std::optional(11.9) << std::optional(3.0) << 0.19 << "10.000";
    // A price with taxes of zero counts as missing, so the price before taxes is used instead.
    QTest::newRow("price before taxes") << std::optional(0.0) << std::optional(4.5) << 0.19 << "4.500";
    QTest::newRow("no price") << std::optional<double>() << std::optional<double>() << 0.19 << "0";
}

void TestSaleEditorRules::articlePrice()
{
    QFETCH(std::optional<double>, ttc);
    QFETCH(std::optional<double>, ht);
    QFETCH(double, tva);
    QFETCH(QString, shown);
    Article a;
    a.sellingPriceTtc = ttc;
    a.sellingPriceHt = ht;
    a.tva = tva;
    QCOMPARE(QuickAddRules::unitPriceHtText(a), shown);
}

void TestSaleEditorRules::exactMatchPrefersCodeThenReference()
{
    Article byName;
    byName.name = QStringLiteral("Stylo ABC-1");
    Article byReference;
    byReference.reference = QStringLiteral(" ABC-1 ");
    Article byCode;
    byCode.code = QStringLiteral("ABC-1");
    // The article matching by code comes last in the list and still wins, so the choice follows
    // the field matched and not the list order.
    QCOMPARE(QuickAddRules::exactMatch({ byName, byReference, byCode }, QStringLiteral("ABC-1"))->code,
        QStringLiteral("ABC-1"));
    // The stored reference has blanks around it: they are ignored for the match, but the article
    // is returned with its reference untouched.
    QCOMPARE(QuickAddRules::exactMatch({ byName, byReference }, QStringLiteral("ABC-1"))->reference,
        QStringLiteral(" ABC-1 "));
    // A name containing the text is not an exact match, so nothing is returned.
    QVERIFY(!QuickAddRules::exactMatch({ byName }, QStringLiteral("ABC-1")));
}

void TestSaleEditorRules::normalisationKeepsTheLastAtTheFirstPlace()
{
    // Product 7 keeps place 0 but takes quantity 5 from its second line; the line without a
    // product keeps place 1 and takes quantity 3 from the line with id 0; product 8 moves up to
    // place 2.
    const QList<Saleligne> lines { line(7, 1), line(std::nullopt, 2), line(8, 1), line(7, 5), line(0, 3) };
    const QList<Saleligne> normalized = normalizeLinesReplace(lines);
    QCOMPARE(normalized.size(), 3);
    QCOMPARE(normalized.at(0).quantity, 5.0);
    QCOMPARE(naturalKey(normalized.at(1)), QStringLiteral("0"));
    QCOMPARE(normalized.at(1).quantity, 3.0); // an absent id and 0 share a key
    QCOMPARE(linesTotalTtc(normalized), 50.0 + 30 + 10);
}

void TestSaleEditorRules::repeatedProductReplacesInPlace()
{
    QList<Saleligne> lines;
    SellingQuickAddArgs first { 7, QStringLiteral("Ramette"), 2, 10, 19, 0, 0 };
    SellingQuickAddArgs other { 8, QStringLiteral("Stylo"), 1, 1, 0, 0, 0 };
    // The returned number is the line's index in the list: a new product is appended, and a
    // repeated one gives back the place it already had.
    QCOMPARE(addOrReplaceLine(lines, lineFromProposal(first, false), false), 0);
    QCOMPARE(addOrReplaceLine(lines, lineFromProposal(other, false), false), 1);
    SellingQuickAddArgs again { 7, QStringLiteral("Ramette"), 3, 12, 19, 0, 0 };
    QCOMPARE(addOrReplaceLine(lines, lineFromProposal(again, false), false), 0);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first().quantity, 3.0); // replaced, not added up
    // The new price and VAT replace the old ones along with the quantity: 3 times 12 is 36, times
    // 1.19 is 42.84.
    QCOMPARE(lines.first().totalTtc, 42.84);
    // With the correction flag on in both calls, a quantity of -2 is stored as 2.
    SellingQuickAddArgs negative { 9, QStringLiteral("Retour"), -2, 5, 0, 0, 0 };
    addOrReplaceLine(lines, lineFromProposal(negative, true), true);
    QCOMPARE(lines.last().quantity, 2.0);
}

void TestSaleEditorRules::fmtQty_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("rounded") << 1.256 << "1.26";
    // 0.001 is the smallest quantity the buttons allow, yet two decimals show it as 0; the shown
    // text must not be read back as the quantity.
    QTest::newRow("tiny") << 0.001 << "0";
}

void TestSaleEditorRules::fmtQty()
{
    QFETCH(double, quantity);
    QFETCH(QString, shown);
    // The namespace is spelled out because the test slot of the same name hides the free function
    // inside the class.
    QCOMPARE(zantiro::fmtQty(quantity), shown);
}

void TestSaleEditorRules::totals_data()
{
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<double>("savedTotal"); // 0: never counted by the server
    QTest::addColumn<bool>("linesChanged");
    QTest::addColumn<int>("settings"); // 0 none (loading or failed), 1 stamp on, 2 stamp off
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("stamp");
    QTest::newRow("unsaved invoice, stamp on") << true << 0.0 << false << 1 << 101.0 << 1.0;
    QTest::newRow("unsaved invoice, settings failing") << true << 0.0 << false << 0 << 100.0 << 0.0;
    QTest::newRow("unsaved invoice, stamp off") << true << 0.0 << false << 2 << 100.0 << 0.0;
    // Outside an invoice neither the saved 120.5 nor the stamp on the saved sale is used: the
    // lines' 100 stands alone.
    QTest::newRow("delivery note never stamped") << false << 120.5 << false << 1 << 100.0 << 0.0;
    // The server's total is taken as it is; the stamp is reported beside it and not added again.
    QTest::newRow("saved invoice shows the server") << true << 120.5 << false << 1 << 120.5 << 1.0;
    // Once lines change, the total is counted anew as 100 plus the stamp of 1. The settings have
    // the stamp off here, so it can only come from the saved sale.
    QTest::newRow("saved invoice, then edited") << true << 120.5 << true << 2 << 101.0 << 1.0;
}

void TestSaleEditorRules::totals()
{
    QFETCH(bool, invoice);
    QFETCH(double, savedTotal);
    QFETCH(bool, linesChanged);
    QFETCH(int, settings);
    QFETCH(double, total);
    QFETCH(double, stamp);
    Sale saved;
    saved.totalAmount = savedTotal;
    saved.stampApplied = true;
    saved.stampAmount = 1.0;
    const CompanyFiscalSettings fiscal { .salesStampEnabled = settings == 1, .salesStampAmount = 1.0 };
    // Null stands for a sale the server has not counted and, in the last argument, for settings
    // that are not available. The 100 is the lines' total with taxes.
    const DocumentTotals t = documentTotals(
        100, invoice, savedTotal > 0 ? &saved : nullptr, linesChanged, settings == 0 ? nullptr : &fiscal);
    QCOMPARE(t.total, total);
    QCOMPARE(t.stamp, stamp);
}

void TestSaleEditorRules::formCheck_data()
{
    QTest::addColumn<bool>("client");
    QTest::addColumn<QList<Saleligne>>("lines");
    QTest::addColumn<bool>("correction");
    QTest::addColumn<QString>("error");
    // Each failing row breaks a single rule, so the table does not fix which message wins when
    // several are broken.
    QTest::newRow("no client") << false << QList<Saleligne> { line(7, 1) } << false << "Client obligatoire";
    QTest::newRow("no line") << true << QList<Saleligne> {} << false << "Ajoute au moins une ligne";
    QTest::newRow("no article") << true << QList<Saleligne> { line(std::nullopt, 1) } << false
                                << "Chaque ligne doit avoir un article";
    QTest::newRow("quantity 0") << true << QList<Saleligne> { line(7, 0) } << false
                                << "Quantité invalide (= 0)";
    QTest::newRow("correction all negative") << true << QList<Saleligne> { line(7, -1), line(8, -2) } << true
                                             << "Correction : quantités doivent être positives.";
    // A negative quantity is refused only in a correction; in an ordinary sale it passes.
    QTest::newRow("negative outside a correction") << true << QList<Saleligne> { line(7, -1) } << false << "";
    QTest::newRow("fine") << true << QList<Saleligne> { line(7, 1) } << false << "";
}

void TestSaleEditorRules::formCheck()
{
    QFETCH(bool, client);
    QFETCH(QList<Saleligne>, lines);
    QFETCH(bool, correction);
    QFETCH(QString, error);
    SaleForm form;
    if (client)
        form.client = someClient();
    form.lines = lines;
    // No error becomes a null string, which compares equal to the empty text in the table.
    QCOMPARE(saleFormError(form, correction).value_or(QString()), error);
}

void TestSaleEditorRules::draftBodyTrimsAndLeavesTheServersFields()
{
    SaleForm form;
    form.code = QStringLiteral("  BL-7  ");
    form.dateText = QStringLiteral("2026-03-04");
    form.docType = DocType::invoice;
    form.client = someClient();
    // Two lines of the same product show that the body is normalised first: the last one stays,
    // giving one detail and 2 times 100 = 200.
    form.lines = { line(7, 1, 100), line(7, 2, 100) };
    auto saved = std::make_shared<Sale>();
    saved->id = 41;
    saved->username = QStringLiteral("admin");
    saved->stampApplied = true;
    saved->stampAmount = 1;
    saved->documentNumber = QStringLiteral("FA-1");
    const QJsonObject body = draftBody(form, saved)->toJson();
    // A default QJsonValue is null, while a key that is absent reads as undefined and would not
    // compare equal. The fields checked this way must therefore be in the body with an explicit
    // null, even where the saved sale has a value, such as id 41 here.
    QCOMPARE(body.value("id"), QJsonValue());
    QCOMPARE(body.value("code"), QJsonValue("BL-7"));
    // The date typed in the form is sent as midnight with milliseconds and no time zone.
    QCOMPARE(body.value("saleDate"), QJsonValue("2026-03-04T00:00:00.000"));
    QCOMPARE(body.value("totalAmount").toDouble(), 200.0); // without stamp
    QCOMPARE(body.value("docStatus"), QJsonValue("DRAFT"));
    QCOMPARE(body.value("documentType"), QJsonValue("INVOICE"));
    QCOMPARE(body.value("type"), QJsonValue());
    QCOMPARE(body.value("saleDetails").toArray().size(), 1);
    QCOMPARE(body.value("clientId"), QJsonValue(3));
    QCOMPARE(body.value("warehouseId"), QJsonValue());
    QCOMPARE(body.value("username"), QJsonValue("admin"));
    QCOMPARE(body.value("documentNumber"), QJsonValue());
    QCOMPARE(body.value("stampApplied"), QJsonValue());
    QCOMPARE(body.value("stampAmount"), QJsonValue());

    // A code of blanks only is empty once trimmed and goes out as null, not as an empty string.
    // Passing no saved sale is the case of a first save.
    form.code = QStringLiteral("   ");
    QCOMPARE(draftBody(form, nullptr)->toJson().value("code"), QJsonValue());
}

void TestSaleEditorRules::correctionBodyMakesQuantitiesPositive()
{
    SaleForm form;
    form.client = someClient();
    // One negative and one positive line: the first turns into 2 and its total is counted again as
    // 20, the second stays at 5, which makes 25. Keeping the old sign in the total would give -15.
    form.lines = { line(7, -2, 10), line(8, 1, 5) };
    const SalePtr body = correctionBody(form);
    QCOMPARE(body->saleDetails.at(0).quantity, 2.0);
    QCOMPARE(body->saleDetails.at(0).totalTtc, 20.0);
    QCOMPARE(body->totalAmount, 25.0);
    QVERIFY(body->relatedReturns.isEmpty());
    QVERIFY(!body->username);
}

void TestSaleEditorRules::fiscalSettingsReadLeniently()
{
    // The amount arrives as text with a decimal comma, so "1,500" must read as 1.5 and not as
    // fifteen hundred.
    const CompanyFiscalSettings on = CompanyFiscalSettingsModel::fromJson(
        QJsonObject { { "salesStampEnabled", true }, { "salesStampAmount", "1,500" } });
    QVERIFY(on.salesStampEnabled);
    QCOMPARE(on.salesStampAmount, 1.5);
    // An empty object is accepted and means no stamp and an amount of zero.
    const CompanyFiscalSettings none = CompanyFiscalSettingsModel::fromJson(QJsonObject {});
    QVERIFY(!none.salesStampEnabled);
    QCOMPARE(none.salesStampAmount, 0.0);
}

// The guiless main creates a QCoreApplication, so these tests run without a display and cannot
// create widgets. The moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_GUILESS_MAIN(TestSaleEditorRules)
#include "test_sale_editor_rules.moc"
