/*
 * Types into the point-of-sale line editor with key and mouse events and checks what the fields
 * show, which refusals are said and what values come back. OpenDialog starts the asking coroutine
 * over a window; the tests then find fields and buttons by object name, type, and submit or
 * cancel. The answer lands in `outcome` after the dialog closes, so an outcome still unset after a
 * submit means the line was refused. Keys go to a focused field, so the constructor waits for the
 * dialog to become the active window before a test types.
 */
#include "core/async/fire_and_forget.h"
#include "core/theme/app_theme.h"
#include "features/pos/presentation/widgets/line_edit_dialog.h"
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace zantiro;

using Texts = QMap<QString, QString>;
// Lets addColumn and QFETCH carry these structs as cells of a data table; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(LineEditParams)
Q_DECLARE_METATYPE(LineEditResult)

namespace {

// What a row expects when the typing was refused: the field says why, nothing is applied.
const LineEditResult kNotApplied { -1, 0, 0, 0 };

// The dialog opened over a window, as the till opens it; `outcome` is set once it closed.
struct OpenDialog {
    // Three states: unset while the dialog is open, set to nullopt after a cancel, set to a result
    // after a submit.
    std::optional<std::optional<LineEditResult>> outcome;
    // Turns null by itself when the dialog is deleted, which is how cancelGivesNothing sees that
    // it is gone.
    QPointer<PosResponsiveDialogSurface> dialog;
    QWidget window; // last: it goes first, closing the dialog while the rest still stands

    // The width matters because the dialog's layout follows its window: most tests take the
    // default, the screenshot test asks for 1400 to start in the expanded mode.
    explicit OpenDialog(const LineEditParams& params, int width = 1000)
    {
        window.resize(width, 760);
        window.show();
        // The coroutine runs at once up to its first suspension, so the dialog already exists when
        // findChild looks for it right after.
        fireAndForget(run(params));
        dialog = window.findChild<PosResponsiveDialogSurface*>(QStringLiteral("pos-line-edit-dialog"));
        dialog->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(dialog)); // typing checks the focus itself
    }
    // Takes the parameters by value: the coroutine stays suspended long after the constructor has
    // returned, and a reference to the caller's temporary would dangle by then.
    QCoro::Task<> run(LineEditParams params) { outcome = co_await LineEditDialog::ask(&window, params); }

    // Null when the parameters leave that field out, which the opening test relies on; `type`
    // needs a field that exists.
    QLineEdit* field(const QString& name) const
    {
        return dialog->findChild<QLineEdit*>(QStringLiteral("pos-line-edit-") + name);
    }
    // Goes by the label's visibility, so a hidden label counts as no error whatever text it holds.
    QString error() const
    {
        const QLabel* label = dialog->findChild<QLabel*>(QStringLiteral("pos-line-edit-error"));
        return label->isVisible() ? label->text() : QString();
    }
    // Selecting everything first makes the first accepted key replace the old text. The keys go in
    // one at a time, so each is taken or refused on its own: "-5" leaves "5". Without `enter` the
    // field keeps the focus and the text as typed.
    void type(const QString& name, const QString& text, bool enter)
    {
        QLineEdit* edit = field(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    // Returns without waiting for an answer; a test that expects one waits for `outcome` itself.
    void submit()
    {
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("pos-line-edit-submit")), Qt::LeftButton);
    }
};

// The plain case: quantity 1 at 10 makes 10, the total can't be edited, and no pieces, unit price
// or discount field is shown.
LineEditParams retailLine()
{
    return LineEditParams { .qtyLabel = QStringLiteral("Quantité (pcs)"),
        .qtyDecimals = 3,
        .minQty = 1,
        .initialQty = 1,
        .initialUnitPrice = 10,
        .initialTotal = 10 };
}

// The line with all five fields: 2 g at 100 make 200. As its price is editable, a typed total
// changes the price; noPrice below switches that off so that the discount changes instead.
LineEditParams jewelryLine()
{
    return LineEditParams { .qtyLabel = QStringLiteral("Quantité (g)"),
        .showPieces = true,
        .qtyDecimals = 3,
        .minQty = 0.001,
        .initialQty = 2,
        .initialPieces = 1,
        .initialUnitPrice = 100,
        .initialTotal = 200,
        .allowTotalEdit = true,
        .showDiscount = true,
        .allowUnitPriceEdit = true };
}

} // namespace

class TestLineEditDialog : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    void typing_data();
    void typing();
    void refusals_data();
    void refusals();
    void refusedKeysAreSaid_data();
    void refusedKeysAreSaid();
    void cancelGivesNothing();
    void openingShowsTheFieldsOfItsParameters();
    void keepsWhatWasTypedAcrossModesAndSavesScreenshots();
};

// Each row types one text into one field. Its result reads quantity, pieces, discount, unit price
// in that order, and kNotApplied in its place says that submitting must be refused.
void TestLineEditDialog::typing_data()
{
    QTest::addColumn<LineEditParams>("params");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<Texts>("shown"); // fields and the text they show then
    QTest::addColumn<LineEditResult>("result");

    LineEditParams discountShown = retailLine();
    discountShown.showDiscount = true;
    LineEditParams noPrice = jewelryLine();
    noPrice.allowUnitPriceEdit = false;
    LineEditParams tiers = retailLine();
    tiers.applyTierPrices = true;
    // The tiers overlap. At 12 the tier from 10 (price 9) and the one from 10 to 20 (price 8.5,
    // priority 1) both match, and 8.5 is expected; at 25 the bounded one is out and 9 applies.
    tiers.tierPrices = { { .minQty = 1, .maxQty = std::nullopt, .price = 10, .priority = 0 },
        { .minQty = 10, .maxQty = std::nullopt, .price = 9, .priority = 0 },
        { .minQty = 10, .maxQty = 20, .price = 8.5, .priority = 1 } };
    // The lower minimum lets 0.5 through, which is under the first tier's start at 1, so that a
    // quantity with no tier can be tried.
    LineEditParams smallTiers = tiers;
    smallTiers.minQty = 0.001;
    // With discountOnly the discount is an amount limited by discountCap, not a rate, and there is
    // no quantity field.
    LineEditParams cartDiscount { .qtyLabel = QStringLiteral("Quantité (g)"),
        .showDiscount = true,
        .discountOnly = true,
        .discountCap = 50 };

    // 2.5 x 10 = 25. The field being typed in keeps its comma, while the computed total is written
    // with a point and three decimals.
    QTest::newRow("decimal comma") << retailLine() << "qty"
                                   << "2,5" << false << Texts { { "qty", "2,5" }, { "total", "25.000" } }
                                   << LineEditResult { 2.5, 1, 0, 10 };
    // Applied as typed it would be raised to the least without a word: refused.
    QTest::newRow("below the minimum: the field keeps the text, refused")
        << retailLine() << "qty"
        << "0.4" << false << Texts { { "qty", "0.4" }, { "total", "10.000" } } << kNotApplied;
    // Enter raises 0.4 to the minimum and shows 1.000, so the user sees the value that submit will
    // apply.
    QTest::newRow("below the minimum, Enter rewrites")
        << retailLine() << "qty"
        << "0.4" << true << Texts { { "qty", "1.000" }, { "total", "10.000" } }
        << LineEditResult { 1, 1, 0, 10 };
    // No key gets in, so the opening 1.000 stays; it is a valid quantity, yet submit refuses it
    // because it is not what was typed.
    QTest::newRow("letters are refused")
        << retailLine() << "qty"
        << "abc" << false << Texts { { "qty", "1.000" }, { "total", "10.000" } } << kNotApplied;
    QTest::newRow("a minus is refused")
        << retailLine() << "qty"
        << "-5" << false << Texts { { "qty", "5" }, { "total", "50.000" } } << kNotApplied;
    // The last digit is dropped and "0,000" stays. The total keeps 10.000, as it does for 0.4,
    // instead of falling to 0.
    QTest::newRow("a fourth decimal is refused")
        << retailLine() << "qty"
        << "0,0001" << false << Texts { { "qty", "0,000" }, { "total", "10.000" } } << kNotApplied;
    QTest::newRow("pieces 0") << jewelryLine() << "pieces"
                              << "0" << true << Texts { { "pieces", "1" } }
                              << LineEditResult { 2, 1, 0, 100 };
    QTest::newRow("pieces -3: the minus is refused")
        << jewelryLine() << "pieces"
        << "-3" << true << Texts { { "pieces", "3" } } << kNotApplied;
    // The comma is refused but both digits get in, leaving 25 for a typed 2,5: ten times too many
    // pieces, so the line must not be applied.
    QTest::newRow("pieces 2,5: whole pieces only")
        << jewelryLine() << "pieces"
        << "2,5" << true << Texts { { "pieces", "25" } } << kNotApplied;
    QTest::newRow("pieces 4") << jewelryLine() << "pieces"
                              << "4" << true << Texts { { "pieces", "4" } }
                              << LineEditResult { 2, 4, 0, 100 };
    // 15 gets in and the next 0 would make 150, so it is refused. The total follows the 15 that is
    // shown: 10 less 15 % is 8.500.
    QTest::newRow("discount 150: past 100 refused")
        << discountShown << "discount"
        << "150" << false << Texts { { "discount", "15" }, { "total", "8.500" } } << kNotApplied;
    QTest::newRow("discount 100, Enter")
        << discountShown << "discount"
        << "100" << true << Texts { { "discount", "100.000" } } << LineEditResult { 1, 1, 100, 10 };
    // The field shows "5" and not "5.000" although Enter was pressed: after a refused key the text
    // is left as it stands.
    QTest::newRow("discount -5: the minus is refused")
        << discountShown << "discount"
        << "-5" << true << Texts { { "discount", "5" } } << kNotApplied;
    // 2 x 100 = 200, and 150 is 50 less; 50 / 200 gives a discount of 25 %, with the price still
    // at 100.
    QTest::newRow("amount 150 at 2 x 100: the discount absorbs it")
        << noPrice << "total"
        << "150" << false << Texts { { "discount", "25.000" }, { "total", "150" } }
        << LineEditResult { 2, 1, 25, 100 };
    // 250 / 2 = 125 becomes the unit price and the discount stays at 0.
    QTest::newRow("amount 250 with the price shown: the price absorbs it")
        << jewelryLine() << "total"
        << "250" << true << Texts { { "discount", "0.000" }, { "unit", "125.000" }, { "total", "250.000" } }
        << LineEditResult { 2, 1, 0, 125 };
    QTest::newRow("tier 12 gives 8.5")
        << tiers << "qty"
        << "12" << false << Texts { { "total", "102.000" } } << LineEditResult { 12, 1, 0, 8.5 };
    QTest::newRow("tier 25 gives 9") << tiers << "qty"
                                     << "25" << false << Texts { { "total", "225.000" } }
                                     << LineEditResult { 25, 1, 0, 9 };
    QTest::newRow("0.5 matches no tier: the price stays")
        << smallTiers << "qty"
        << "0.5" << false << Texts { { "total", "5.000" } } << LineEditResult { 0.5, 1, 0, 10 };
    QTest::newRow("cart discount: an amount up to the subtotal")
        << cartDiscount << "discount"
        << "50" << true << Texts { { "discount", "50.000" } } << LineEditResult { 0, 1, 50, 0 };
    // 8 is within the cap of 50 but 80 is not, so the 0 is refused and 8 stays, which submit then
    // rejects too.
    QTest::newRow("cart discount: past the subtotal refused")
        << cartDiscount << "discount"
        << "80" << true << Texts { { "discount", "8" } } << kNotApplied;
}

// Reads the fields before submitting, since the dialog closes on an accepted line and its fields
// go with it.
void TestLineEditDialog::typing()
{
    QFETCH(LineEditParams, params);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(Texts, shown);
    OpenDialog d(params);
    QVERIFY(d.dialog);
    d.type(field, typed, enter);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(d.field(it.key())->text(), it.value());
    QFETCH(LineEditResult, result);
    if (result.quantity < 0) {
        // Shown before as applied with the key left out ("-3" as 3): the figure is not the one typed.
        d.submit();
        // The answer would come from a resumed coroutine, so pending events are run first; without
        // that, an unset outcome would prove nothing.
        QCoreApplication::processEvents();
        QVERIFY(!d.outcome.has_value());
        QVERIFY(!d.error().isEmpty());
        return;
    }
    // Enter passes the focus on, while plain typing leaves it in the field.
    QCOMPARE(d.field(field)->hasFocus(), !enter);
    d.submit();
    QTRY_VERIFY(d.outcome.has_value());
    QVERIFY(d.outcome->has_value());
    // The outer optional says that the dialog closed, the inner one that it was submitted and not
    // cancelled.
    QCOMPARE(**d.outcome, result);
}

// The bad values come from the parameters or from a quantity of 0, not from refused keys, so the
// messages are those of the check made at submit.
void TestLineEditDialog::refusals_data()
{
    QTest::addColumn<LineEditParams>("params");
    QTest::addColumn<QString>("field"); // empty: nothing typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");

    LineEditParams belowMinimum = retailLine();
    belowMinimum.initialQty = 0.5;
    LineEditParams noPieces = jewelryLine();
    noPieces.initialPieces = 0;
    LineEditParams overDiscount = jewelryLine();
    overDiscount.initialDiscount = 150;
    LineEditParams emptyLine = jewelryLine();
    emptyLine.initialQty = 0;
    emptyLine.initialTotal = 0;
    LineEditParams cartDiscount { .qtyLabel = QStringLiteral("Quantité (g)"),
        .initialDiscount = 80,
        .showDiscount = true,
        .discountOnly = true,
        .discountCap = 50 };

    QTest::newRow("quantity") << belowMinimum << ""
                              << ""
                              << "Quantité >= 1.000 requise.";
    QTest::newRow("pieces") << noPieces << ""
                            << ""
                            << "Nombre de pièces >= 1 requis.";
    QTest::newRow("discount") << overDiscount << ""
                              << ""
                              << "Remise en % entre 0 et 100.";
    // With quantity 0 no unit price can be worked out from 40, so the amount stays as typed and
    // the error names the quantity.
    QTest::newRow("an amount at quantity 0 stays, the quantity is refused") << emptyLine << "total"
                                                                            << "40"
                                                                            << "Quantité >= 0.001 requise.";
    QTest::newRow("a cart discount above the subtotal") << cartDiscount << ""
                                                        << ""
                                                        << "Remise entre 0 et 50.000.";
}

void TestLineEditDialog::refusals()
{
    QFETCH(LineEditParams, params);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    OpenDialog d(params);
    if (!field.isEmpty())
        d.type(field, typed, true);
    // Enter has rewritten the typed 40 with three decimals; it has not been put back to 0.
    if (field == QStringLiteral("total"))
        QCOMPARE(d.field(QStringLiteral("total"))->text(), QStringLiteral("40.000"));
    d.submit();
    QTEST(d.error(), "error");
    QVERIFY(d.dialog->isVisible());
    QVERIFY(!d.outcome);
    // A discountOnly dialog has no quantity field, so the discount takes its place. 2 is a valid
    // value in either, and the error must stand all the same.
    d.type(d.field(QStringLiteral("qty")) ? QStringLiteral("qty") : QStringLiteral("discount"),
        QStringLiteral("2"), false);
    QTEST(d.error(), "error"); // editing does not clear it
}

// In each row the last key is the refused one, so its message is the one on view when the test
// reads it.
void TestLineEditDialog::refusedKeysAreSaid_data()
{
    QTest::addColumn<LineEditParams>("params");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    LineEditParams cartDiscount { .qtyLabel = QStringLiteral("Quantité (g)"),
        .showDiscount = true,
        .discountOnly = true,
        .discountCap = 45.5 };
    QTest::newRow("quantity minus") << retailLine() << "qty"
                                    << "-"
                                    << "Quantité négative refusée.";
    QTest::newRow("quantity fourth decimal") << retailLine() << "qty"
                                             << "0,0001"
                                             << "Quantité invalide : 3 décimales au plus.";
    QTest::newRow("discount past 100") << jewelryLine() << "discount"
                                       << "101"
                                       << "Taux trop élevé : 100 au plus.";
    // 4 fits and 46 is past 45.5. This message writes the limit with a comma and no padding zeros,
    // unlike the error at submit, which has 50.000.
    QTest::newRow("cart discount past the subtotal") << cartDiscount << "discount"
                                                     << "46"
                                                     << "Montant trop élevé : 45,5 au plus.";
    QTest::newRow("pieces not whole") << jewelryLine() << "pieces"
                                      << "2,"
                                      << "Quantité invalide : un nombre entier.";
}

void TestLineEditDialog::refusedKeysAreSaid()
{
    QFETCH(LineEditParams, params);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, said);
    OpenDialog d(params);
    d.type(field, typed, false);
    // A separate label from the one `error` reads: it speaks at the key press, before any submit.
    const QLabel* bubble = d.dialog->findChild<QLabel*>(QStringLiteral("amountRefusal"));
    QVERIFY(bubble && bubble->isVisible());
    QCOMPARE(bubble->text(), said);
}

// Changes the quantity first, so that there is an edit for cancel to throw away.
void TestLineEditDialog::cancelGivesNothing()
{
    OpenDialog d(jewelryLine());
    d.type(QStringLiteral("qty"), QStringLiteral("5"), true);
    QTest::mouseClick(
        d.dialog->findChild<QPushButton*>(QStringLiteral("pos-line-edit-cancel")), Qt::LeftButton);
    QTRY_VERIFY(d.outcome.has_value());
    QCOMPARE(*d.outcome, std::nullopt);
    QTRY_VERIFY(!d.dialog); // closed and gone
}

// Holds up to three dialogs at once; their equal object names don't clash because each OpenDialog
// searches its own window.
void TestLineEditDialog::openingShowsTheFieldsOfItsParameters()
{
    OpenDialog retail(retailLine());
    QVERIFY(retail.field(QStringLiteral("qty")));
    QVERIFY(!retail.field(QStringLiteral("pieces")));
    QVERIFY(!retail.field(QStringLiteral("unit")));
    QVERIFY(!retail.field(QStringLiteral("discount")));
    QVERIFY(!retail.field(QStringLiteral("total"))->isEnabled());
    QCOMPARE(retail.dialog->findChild<QLabel*>(QStringLiteral("pos-line-edit-total-suffix"))->text(),
        QStringLiteral("auto"));
    QCOMPARE(retail.dialog->findChild<QLabel*>(QStringLiteral("pos-line-edit-qty-label"))->text(),
        QStringLiteral("Quantité (pcs)"));
    QVERIFY(retail.dialog->findChild<QScrollArea*>(QStringLiteral("pos-line-edit-scroll")));
    // Done before the next dialog opens: once another window is active, hasFocus is false for
    // these fields in any case.
    for (QLineEdit* edit : retail.dialog->findChildren<QLineEdit*>())
        QVERIFY(!edit->hasFocus()); // no field takes the focus at opening

    OpenDialog jewelry(jewelryLine());
    QCOMPARE(jewelry.field(QStringLiteral("qty"))->text(), QStringLiteral("2.000"));
    QCOMPARE(jewelry.field(QStringLiteral("pieces"))->text(), QStringLiteral("1"));
    QCOMPARE(jewelry.field(QStringLiteral("unit"))->text(), QStringLiteral("100.000"));
    QCOMPARE(jewelry.field(QStringLiteral("discount"))->text(), QStringLiteral("0.000"));
    QCOMPARE(jewelry.field(QStringLiteral("total"))->text(), QStringLiteral("200.000"));
    QVERIFY(jewelry.field(QStringLiteral("total"))->isEnabled());
    QVERIFY(!jewelry.dialog->findChild<QLabel*>(QStringLiteral("pos-line-edit-total-suffix")));

    // Without a quantity to apply a rate to, the discount is labelled as an amount in TND.
    LineEditParams cart {
        .qtyLabel = QStringLiteral("Quantité (g)"), .showDiscount = true, .discountOnly = true
    };
    OpenDialog discount(cart);
    QCOMPARE(discount.dialog->findChild<QLabel*>(QStringLiteral("pos-line-edit-discount-label"))->text(),
        QStringLiteral("Remise (TND)"));
    QVERIFY(!discount.field(QStringLiteral("qty")));
}

// Leaves 3,25 without Enter, so a change of mode that rewrote the field would show as a different
// text. The total to keep is 3.25 x 100 = 325.
void TestLineEditDialog::keepsWhatWasTypedAcrossModesAndSavesScreenshots()
{
    OpenDialog d(jewelryLine(), 1400);
    QVERIFY(QTest::qWaitForWindowExposed(d.dialog));
    QCOMPARE(d.dialog->width(), 520); // its greatest width in the expanded mode
    d.type(QStringLiteral("qty"), QStringLiteral("3,25"), false);
    const QDir out(test::testOutputDir());
    const struct {
        int width;
        const char* mode;
    } steps[] = { { 1400, "expanded" }, { 800, "medium" }, { 420, "compact" } };
    for (const auto& step : steps) {
        d.window.resize(step.width, 760);
        // The panel's name carries the mode, and the resize takes effect through the event loop,
        // so the new panel is awaited before the fields are read.
        QTRY_VERIFY(d.dialog->findChild<QWidget*>(
            QStringLiteral("pos-responsive-dialog-") + QLatin1String(step.mode)));
        QCOMPARE(d.field(QStringLiteral("qty"))->text(), QStringLiteral("3,25"));
        QCOMPARE(d.field(QStringLiteral("total"))->text(), QStringLiteral("325.000"));
        d.dialog->grab().save(
            out.filePath(QStringLiteral("pos-line-edit-%1.png").arg(QLatin1String(step.mode))));
    }
    // The last step was compact, where the dialog is as wide as its window.
    QCOMPARE(d.dialog->width(), 420);
}

// The moc file is included here because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_MAIN(TestLineEditDialog)
#include "test_line_edit_dialog.moc"
