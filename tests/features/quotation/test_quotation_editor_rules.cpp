// The quotation editor's rules without its widgets: line arithmetic and formats, one line per
// product, the save checks and what a save sends, the deposit, and the status actions by status,
// flags and running operations.
#include "features/quotation/domain/quotation_line_math.h"
#include "features/quotation/editor/presentation/quotation_status_actions.h"
#include "features/quotation/editor/quotation_draft.h"

#include <QTest>

using namespace zantiro;

// Table columns carry these types through addColumn and QFETCH, which store and fetch values by
// metatype. The macro has to stand at global scope, outside any namespace, and before the first
// use of the type as a column.
Q_DECLARE_METATYPE(zantiro::QuotationForm)
Q_DECLARE_METATYPE(zantiro::QuotationBusy)
Q_DECLARE_METATYPE(std::optional<zantiro::Quotation>)

namespace {

// Builds a line from its arithmetic inputs alone. The order is quantity, price before tax,
// discount, FODEC, TVA, with rates in percent (19 means 19 %). Five neighbouring doubles convert
// silently if swapped, so check the order when adding a call. Id, line number, unit, description
// and dimensions are not set here; tests that need them assign them afterwards.
QuotationLine priced(
    qint64 productId, double quantity, double price, double discount, double fodec, double tva)
{
    QuotationLine l;
    l.productId = productId;
    l.quantity = quantity;
    l.unitPriceHt = price;
    l.discountRate = discount;
    l.fodecRate = fodec;
    l.tvaRate = tva;
    return l;
}

// Stands for what the quick-add row hands over. Code and label derive from the product id (7 gives
// "C7" and "Article 7"), so a test can predict the product name of the resulting line. Unit and
// description are left unset, which the replacement test relies on.
QuotationQuickAddArgs proposal(qint64 productId, double quantity)
{
    QuotationQuickAddArgs a;
    a.productId = productId;
    a.productCode = QStringLiteral("C%1").arg(productId);
    a.label = QStringLiteral("Article %1").arg(productId);
    a.quantity = quantity;
    a.unitPriceHt = 10;
    a.tvaRate = 19;
    return a;
}

// Takes an optional id so that a test can have a client with a full name but no identity, which
// the save check must refuse just like a missing client.
Client client(std::optional<qint64> id)
{
    Client c;
    c.id = id;
    c.firstName = QStringLiteral("Ali");
    c.lastName = QStringLiteral("Ben Salah");
    return c;
}

Depot depot()
{
    Depot d;
    d.id = 3;
    d.name = QStringLiteral("Central");
    return d;
}

// A form that passes all the save checks, as the "sendable" row proves. Tests start from it and
// spoil or add only what they examine, so changing a value here shifts the expectations of several
// tests: client 4, depot 3 and product 7 are asserted by number.
QuotationForm filledForm()
{
    QuotationForm form;
    form.client = client(4);
    form.depot = depot();
    form.lines = { priced(7, 2, 100, 10, 1, 19) };
    form.depositText = QStringLiteral("30");
    return form;
}

// Builds a stored quotation with an id, as opposed to the empty optional that stands for a new
// one. The defaults mean nothing to make, nothing prepared and nothing delivered, so
// read("ACCEPTED") alone is the case that goes straight to a delivery note.
std::optional<Quotation> read(const char* status, bool needsMaking = false, bool prepared = false,
    bool delivered = false, std::optional<QString> note = {})
{
    Quotation q;
    q.id = 9;
    q.status = QString::fromLatin1(status);
    q.requiresManufacturing = needsMaking;
    q.manufacturingPrepared = prepared;
    q.deliveryNoteIssued = delivered;
    q.deliveryNoteNumber = note;
    return q;
}

// "label:kind:enabled:ring" for each control, then the hint.
QStringList described(const QuotationStatusActions& actions)
{
    QStringList out;
    for (const QuotationStatusControl& c : actions.controls) {
        // The danger flag shows only on outlined controls, as "red". A filled or chip control
        // carrying it would print the same as one without, so these tests would not notice it
        // there.
        const char* kind = c.kind == QuotationStatusControl::Kind::filled
            ? "filled"
            : (c.kind == QuotationStatusControl::Kind::outlined ? (c.danger ? "red" : "outlined") : "chip");
        out << QStringLiteral("%1:%2:%3%4")
                   .arg(c.label, QLatin1StringView(kind),
                       c.enabled ? QStringLiteral("on") : QStringLiteral("off"),
                       c.ring ? QStringLiteral(":ring") : QString());
    }
    // An empty hint adds no entry; otherwise it is the last one, without any colon-separated
    // fields.
    if (!actions.hint.isEmpty())
        out << actions.hint;
    return out;
}

} // namespace

// Qt Test runs the private slots in declaration order, and a slot with a matching _data slot runs
// once per row of its table. The class has no fields: each test builds its own inputs, so none
// depends on an earlier one.
class TestQuotationEditorRules : public QObject {
    Q_OBJECT

private slots:
    void linePrices();
    void formats_data();
    void formats();
    void oneLinePerProduct();
    void aReplacedLineKeepsWhatTheRowCannotShow();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void aSaveSendsTheValidLinesOnly();
    void aSaveKeepsTheReadIdentity();
    void totalsAndDeposit_data();
    void totalsAndDeposit();
    void depositTextOfAStoredRate_data();
    void depositTextOfAStoredRate();
    void statusActions_data();
    void statusActions();
};

void TestQuotationEditorRules::linePrices()
{
    const QuotationLine line = priced(7, 2, 100, 10, 1, 19);
    // The discount comes first, then FODEC, then TVA on the sum: 100 less 10 % is 90, plus 1 % is
    // 90.9, plus 19 % is 108.171. Two units give 216.342, while the total before tax stops after
    // the discount at 180.
    QCOMPARE(QuotationLineMath::money(QuotationLineMath::unitTtc(line)), QStringLiteral("108.171"));
    QCOMPARE(QuotationLineMath::money(QuotationLineMath::totalHt(line)), QStringLiteral("180.000"));
    QCOMPARE(QuotationLineMath::money(QuotationLineMath::totalTtc(line)), QStringLiteral("216.342"));
    QCOMPARE(QuotationLineMath::rate(line.tvaRate), QStringLiteral("19.00"));
}

void TestQuotationEditorRules::formats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("rate");
    QTest::newRow("12.5") << 12.5 << "12.500"
                          << "12.50";
    // At three decimals this value sits at the rounding boundary and must go up to 2.001; at two
    // decimals the same value drops to 2.00. Money and rate therefore need separate expectations.
    QTest::newRow("just under a half") << 2.0005 << "2.001"
                                       << "2.00";
    QTest::newRow("zero") << 0.0 << "0.000"
                          << "0.00";
}

void TestQuotationEditorRules::formats()
{
    QFETCH(double, value);
    QFETCH(QString, money);
    QFETCH(QString, rate);
    QCOMPARE(QuotationLineMath::money(value), money);
    QCOMPARE(QuotationLineMath::rate(value), rate);
}

void TestQuotationEditorRules::oneLinePerProduct()
{
    QList<QuotationLine> lines;
    // The returned number is the index of the line that was added or replaced. Adding product 7
    // again later gives 0, its existing place, and the list stays at two lines.
    QCOMPARE(QuotationDraft::addOrReplace(lines, QuotationDraft::lineFromProposal(proposal(7, 2))), 0);
    QCOMPARE(QuotationDraft::addOrReplace(lines, QuotationDraft::lineFromProposal(proposal(8, 1))), 1);
    QuotationQuickAddArgs again = proposal(7, 5);
    again.unitPriceHt = 12;
    QCOMPARE(QuotationDraft::addOrReplace(lines, QuotationDraft::lineFromProposal(again)), 0);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).productId, 7);
    QCOMPARE(lines.at(0).quantity, 5.0); // replaced, never added together
    QCOMPARE(lines.at(0).unitPriceHt, 12.0);
    QCOMPARE(lines.at(0).productName, std::optional<QString>("Article 7"));
    // Line numbers start at 1, so the line at index 0 has number 1, and replacing it leaves that
    // number alone. The id remains empty because no line here came from storage.
    QCOMPARE(lines.at(0).lineNo, 1);
    QVERIFY(!lines.at(0).id);
}

// A line the server holds, loaded back into the row and changed, is still that line.
void TestQuotationEditorRules::aReplacedLineKeepsWhatTheRowCannotShow()
{
    QuotationLine stored = priced(7, 2, 100, 0, 0, 19);
    stored.id = 31;
    // Deliberately different from the line's position: it sits at index 1, so a replacement that
    // renumbered by index would fail the check for 4 below.
    stored.lineNo = 4;
    stored.width = 1.2;
    stored.height = 2.5;
    stored.depth = 0.3;
    stored.unit = QStringLiteral("M2");
    stored.description = QStringLiteral("Pose comprise");
    QList<QuotationLine> lines { priced(5, 1, 1, 0, 0, 0), stored };

    QuotationQuickAddArgs changed = proposal(7, 3); // re-edited: no unit, the row's text as description
    changed.description = QStringLiteral("C7 - Article 7");
    QCOMPARE(QuotationDraft::addOrReplace(lines, QuotationDraft::lineFromProposal(changed)), 1);
    const QuotationLine& kept = lines.at(1);
    // Id, line number and dimensions have no counterpart in the proposal and must survive from the
    // stored line. The unit survives because the proposal has none, while description and quantity
    // come from the proposal.
    QCOMPARE(kept.id, std::optional<qint64>(31));
    QCOMPARE(kept.lineNo, 4);
    QCOMPARE(kept.width, std::optional<double>(1.2));
    QCOMPARE(kept.height, std::optional<double>(2.5));
    QCOMPARE(kept.depth, std::optional<double>(0.3));
    QCOMPARE(kept.unit, std::optional<QString>("M2"));
    QCOMPARE(kept.description, std::optional<QString>("C7 - Article 7"));
    QCOMPARE(kept.quantity, 3.0);

    QuotationQuickAddArgs rescanned = proposal(7, 1); // a new choice brings its own unit
    rescanned.unit = QStringLiteral("PIECE");
    QuotationDraft::addOrReplace(lines, QuotationDraft::lineFromProposal(rescanned));
    QCOMPARE(lines.at(1).unit, std::optional<QString>("PIECE"));
    // The second proposal brings no description, so the text set by the previous replacement
    // stays. Unit and description are thus merged separately: a supplied value wins, a missing one
    // keeps the old.
    QCOMPARE(lines.at(1).description, std::optional<QString>("C7 - Article 7"));
}

void TestQuotationEditorRules::saveChecksInOrder_data()
{
    QTest::addColumn<QuotationForm>("form");
    QTest::addColumn<QString>("error");
    // Everything is missing here, yet the expected message is the client's, which shows that the
    // client check comes before the others.
    QuotationForm none;
    QTest::newRow("nothing") << none << "Client obligatoire.";
    QuotationForm noId = filledForm();
    noId.client = client(std::nullopt);
    QTest::newRow("a client without id") << noId << "Client obligatoire.";
    QuotationForm noDepot = filledForm();
    noDepot.depot.reset();
    // Lines are cleared as well so that two checks would fail. Getting the warehouse message
    // proves that it is tested before the lines.
    noDepot.lines.clear();
    QTest::newRow("no warehouse") << noDepot << "Dépôt obligatoire.";
    QuotationForm noLines = filledForm();
    noLines.lines.clear();
    QTest::newRow("no lines") << noLines << "Ajoutez au moins une ligne.";
    QuotationForm zeros = filledForm();
    // Each line fails for a different reason: the first has a product but quantity 0, the second a
    // quantity of 2 but product id 0. The list is not empty, so the message differs from that of
    // the previous row.
    zeros.lines = { priced(7, 0, 10, 0, 0, 0), priced(0, 2, 10, 0, 0, 0) };
    QTest::newRow("no valid line") << zeros << "Ajoutez au moins une ligne valide.";
    QTest::newRow("sendable") << filledForm() << QString();
}

void TestQuotationEditorRules::saveChecksInOrder()
{
    QFETCH(QuotationForm, form);
    QFETCH(QString, error);
    // saveError returns an empty optional when the form can be saved; value_or turns that into the
    // null string which the "sendable" row expects.
    QCOMPARE(QuotationDraft::saveError(form).value_or(QString()), error);
}

void TestQuotationEditorRules::aSaveSendsTheValidLinesOnly()
{
    QuotationForm form = filledForm();
    // Quantity 0 makes this line invalid. With a valid line beside it, saving goes ahead and
    // leaves this one out instead of being refused.
    form.lines.append(priced(8, 0, 5, 0, 0, 19));
    // The spaces must be trimmed, the blank project name below must become an unset optional
    // rather than an empty string, and the decimal comma in "30,0" must be read as 30.0.
    form.validUntil = QStringLiteral(" 2026-04-01 ");
    form.projectName = QStringLiteral("   ");
    form.depositText = QStringLiteral("30,0");
    const Quotation q = QuotationDraft::toSave(form);
    QCOMPARE(q.lines.size(), 1);
    QCOMPARE(q.lines.first().productId, 7);
    QCOMPARE(form.lines.size(), 2); // the other stays on screen
    QCOMPARE(q.status, QStringLiteral("DRAFT"));
    QVERIFY(!q.id);
    QCOMPARE(q.clientId, 4);
    QCOMPARE(q.clientName, std::optional<QString>("Ali Ben Salah"));
    QCOMPARE(q.warehouseId, std::optional<qint64>(3));
    QCOMPARE(q.validUntil, std::optional<QString>("2026-04-01"));
    QVERIFY(!q.projectName);
    QCOMPARE(q.depositRate, 30.0);
    QVERIFY(!q.quotationDate);
}

void TestQuotationEditorRules::aSaveKeepsTheReadIdentity()
{
    QuotationForm form = filledForm();
    Quotation loaded;
    loaded.id = 12;
    loaded.number = QStringLiteral("DV-2026-0012");
    loaded.status = QStringLiteral("DRAFT");
    // A total that the form's lines could not produce. The saved quotation must carry 0 instead,
    // showing that id and number are taken from the loaded quotation but its total is not.
    loaded.totalTtc = 999;
    form.loaded = loaded;
    Client company = client(4);
    // The client still has a first and last name, so the expected "Alpha SARL" shows that a
    // company name takes precedence and is trimmed.
    company.companyName = QStringLiteral(" Alpha SARL ");
    form.client = company;
    const Quotation q = QuotationDraft::toSave(form);
    QCOMPARE(q.id, std::optional<qint64>(12));
    QCOMPARE(q.number, loaded.number);
    QCOMPARE(q.clientName, std::optional<QString>("Alpha SARL"));
    QCOMPARE(q.totalTtc, 0.0);
}

void TestQuotationEditorRules::totalsAndDeposit_data()
{
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("amount");
    // Two lines of 216.342 make 432.684, and 30 % of that is 129.8052, shown as 129.805.
    QTest::newRow("30") << "30"
                        << "432.684"
                        << "129.805";
    QTest::newRow("30,0") << "30,0"
                          << "432.684"
                          << "129.805";
    // Text that gives no number counts as a rate of 0, the same as empty text. The total is
    // unaffected in both cases.
    QTest::newRow("not a number") << ","
                                  << "432.684"
                                  << "0.000";
    QTest::newRow("empty") << ""
                           << "432.684"
                           << "0.000";
}

void TestQuotationEditorRules::totalsAndDeposit()
{
    QFETCH(QString, deposit);
    QFETCH(QString, total);
    QFETCH(QString, amount);
    const QList<QuotationLine> lines { priced(7, 2, 100, 10, 1, 19), priced(8, 2, 100, 10, 1, 19) };
    const double ttc = QuotationDraft::estimateTotalTtc(lines);
    QCOMPARE(QuotationLineMath::money(ttc), total);
    QCOMPARE(
        QuotationLineMath::money(QuotationDraft::depositAmount(QuotationDraft::depositRate(deposit), ttc)),
        amount);
}

void TestQuotationEditorRules::depositTextOfAStoredRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    // Text has one decimal and a point even for whole rates, so 30 becomes "30.0" and 0 becomes
    // "0.0" rather than an empty field.
    QTest::newRow("30") << 30.0 << "30.0";
    QTest::newRow("12.5") << 12.5 << "12.5";
    QTest::newRow("0") << 0.0 << "0.0";
}

void TestQuotationEditorRules::depositTextOfAStoredRate()
{
    QFETCH(double, rate);
    QFETCH(QString, text);
    QCOMPARE(QuotationDraft::depositText(rate), text);
}

void TestQuotationEditorRules::statusActions_data()
{
    QTest::addColumn<std::optional<Quotation>>("quotation");
    QTest::addColumn<QuotationBusy>("busy");
    QTest::addColumn<QStringList>("shown");

    // Each busy value sets a single flag and leaves the rest at their defaults, so a row shows the
    // effect of one running operation.
    const QuotationBusy idle;
    const QuotationBusy saving { .saving = true };
    const QuotationBusy acting { .actionRunning = true };
    const QuotationBusy preparing { .preparingManufacturing = true };
    const QuotationBusy delivering { .creatingDeliveryNote = true };
    const QString makeHint
        = QStringLiteral("Ce devis nécessite une fabrication. Préparez les ordres de fabrication.");
    const QString directHint
        = QStringLiteral("Aucune fabrication requise. Créez directement le bon de livraison.");

    QTest::newRow("new") << std::optional<Quotation>() << idle << QStringList { "Enregistrer:filled:on" };
    QTest::newRow("new, saving") << std::optional<Quotation>() << saving
                                 << QStringList { "Enregistrer:filled:off:ring" };
    // With no quotation there is no status action to wait for, so a running action leaves the save
    // button enabled. On a draft, in contrast, the same flag disables both buttons.
    QTest::newRow("new while another runs")
        << std::optional<Quotation>() << acting << QStringList { "Enregistrer:filled:on" };
    QTest::newRow("draft") << read("DRAFT") << idle
                           << QStringList { "Enregistrer:filled:on", "Envoyer:filled:on" };
    QTest::newRow("draft, saving") << read("DRAFT") << saving
                                   << QStringList { "Enregistrer:filled:off:ring", "Envoyer:filled:off" };
    // The lower-case status must give the same controls as "DRAFT", so the match ignores case. The
    // ring marks the button whose operation is running; the other is disabled without one.
    QTest::newRow("draft, sending") << read("draft") << acting
                                    << QStringList { "Enregistrer:filled:off", "Envoyer:filled:off:ring" };
    QTest::newRow("sent") << read("SENT") << idle
                          << QStringList { "Accepter:filled:on", "Refuser:red:on", "Annuler:red:on" };
    // One flag covers the whole group of status actions: all three go off, and the ring appears on
    // the accept button.
    QTest::newRow("sent, accepting") << read(
        "SENT") << acting << QStringList { "Accepter:filled:off:ring", "Refuser:red:off", "Annuler:red:off" };
    // Once a delivery note is issued, the controls ignore the running creation and stay on. The
    // note number joins the chip after a dot, and the next row shows that the chip drops the dot
    // when the number is missing.
    QTest::newRow("delivered") << read("ACCEPTED", false, false, true, QStringLiteral("BL-7")) << delivering
                               << QStringList { "BL émis · BL-7:chip:on", "Voir BL:outlined:on" };
    QTest::newRow("delivered, no number") << read("ACCEPTED", false, false, true) << idle
                                          << QStringList { "BL émis:chip:on", "Voir BL:outlined:on" };
    // Prepared manufacturing unlocks the delivery note and removes the refuse and cancel buttons,
    // which are still offered while the orders are to be made.
    QTest::newRow("prepared") << read("ACCEPTED", true, true) << idle
                              << QStringList { "Fabrication préparée:chip:on", "Voir OF:outlined:on",
                                     "Créer BL:filled:on" };
    QTest::newRow("prepared, delivering")
        << read("ACCEPTED", true, true) << delivering
        << QStringList { "Fabrication préparée:chip:on", "Voir OF:outlined:on", "Créer BL:filled:off:ring" };
    QTest::newRow("to make") << read("ACCEPTED", true) << idle
                             << QStringList { "Préparer fabrication:filled:on", "Refuser:red:on",
                                    "Annuler:red:on", makeHint };
    QTest::newRow("to make, preparing") << read("ACCEPTED", true) << preparing
                                        << QStringList { "Préparer fabrication:filled:off:ring",
                                               "Refuser:red:off", "Annuler:red:off", makeHint };
    // Accepted without manufacturing offers the delivery note at once, but keeps refuse and cancel
    // and adds its own hint.
    QTest::newRow("nothing to make") << read("ACCEPTED") << idle
                                     << QStringList { "Créer BL:filled:on", "Refuser:red:on",
                                            "Annuler:red:on", directHint };
    QTest::newRow("rejected") << read("REJECTED") << idle << QStringList();
    QTest::newRow("canceled") << read("CANCELED") << idle << QStringList();
    // A status the rules do not know gives no controls and no hint, the same as the two closed
    // statuses above.
    QTest::newRow("unknown") << read("ARCHIVED") << idle << QStringList();
}

void TestQuotationEditorRules::statusActions()
{
    QFETCH(std::optional<Quotation>, quotation);
    QFETCH(QuotationBusy, busy);
    QFETCH(QStringList, shown);
    QCOMPARE(described(quotationStatusActions(quotation, busy)), shown);
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included after
// it because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_GUILESS_MAIN(TestQuotationEditorRules)
#include "test_quotation_editor_rules.moc"
