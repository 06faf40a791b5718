/*
 * Checks the arithmetic and the refusals of the payment sheet's model without any widget.
 * perform() turns step strings into calls on the model, and figures() compares the resulting field
 * text, remainder, change, surplus, validity and hint with a table. The model opens with the whole
 * total in cash, and a channel chosen later is offered what is still left, so the order of the
 * steps decides the figures. The other tests cover the rounding of the final amounts and the keys
 * that are turned down.
 */
#include "features/pos/presentation/payment/payment_sheet_model.h"

#include <QTest>

using namespace zantiro;

namespace {

// Looks the name up among kPaymentChannels. An unknown name ends the program through qFatal(),
// which does not return, so no value is needed after the loop.
PaymentChannel channelNamed(const QString& name)
{
    for (const PaymentChannel channel : kPaymentChannels) {
        if (channelName(channel) == name)
            return channel;
    }
    qFatal("no channel %s", qPrintable(name));
}

// "type:12,5" replaces the field's text, "pick:card" chooses a channel, "key:5" is a numpad key,
// "exact", "add:10" and "clear" are the quick buttons.
void perform(PaymentSheetModel& model, const QString& step)
{
    // Empty for "exact" and "clear", which take no argument. A step that matches no branch below
    // changes nothing.
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("type:")))
        model.onAmountChanged(arg);
    else if (step.startsWith(QLatin1String("pick:")))
        model.setActive(channelNamed(arg));
    else if (step.startsWith(QLatin1String("key:")))
        model.handleNumpadKey(arg);
    else if (step == QLatin1String("exact"))
        model.applyQuickExact();
    else if (step.startsWith(QLatin1String("add:")))
        model.applyQuickAdd(arg.toDouble());
    else if (step == QLatin1String("clear"))
        model.clearAllAmounts();
}

} // namespace

class TestPaymentSheetModel : public QObject {
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void closesWithRoundedAmounts();
    void refusedKeysSayWhy_data();
    void refusedKeysSayWhy();
};

void TestPaymentSheetModel::figures_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<double>("change"); // cash only
    QTest::addColumn<double>("overpaid");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("hint");
    const QString none;
    QTest::newRow("opens with the total in cash")
        << 63.25 << QStringList {} << "63,250" << 0.0 << 0.0 << 0.0 << true << none;
    QTest::newRow("cash over the total")
        << 63.25 << QStringList { "type:100" } << "100" << 0.0 << 36.75 << 0.0 << true << none;
    QTest::newRow("remainder without credit") << 100.0 << QStringList { "type:60" } << "60" << 40.0 << 0.0
                                              << 0.0 << false << "Mettre le reste à crédit pour valider.";
    // The remainder stays at 40 although 40 is on account: credit does not count as collected, it
    // makes the sale valid by covering what is left.
    QTest::newRow("credit covers the remainder")
        << 100.0 << QStringList { "type:60", "pick:onAccount" } << "40,000" << 40.0 << 0.0 << 0.0 << true
        << "Reste mis à crédit.";
    QTest::newRow("credit short") << 100.0 << QStringList { "type:60", "pick:onAccount", "type:50" } << "50"
                                  << 40.0 << 0.0 << 0.0 << false << "Crédit insuffisant (reste 40,000).";
    // The cash already settles the 100, so the 30 on account changes neither the remainder nor the
    // change, and no hint is given.
    QTest::newRow("credit beyond a settled sale")
        << 100.0 << QStringList { "pick:onAccount", "type:30" } << "30" << 0.0 << 0.0 << 0.0 << true << none;
    QTest::newRow("card right after opening fills nothing")
        << 63.25 << QStringList { "pick:card" } << "0,000" << 0.0 << 0.0 << 0.0 << true << none;
    // "exact" writes the total on the card and leaves the opening cash alone. With 63.25 settled
    // by card, the 63.25 in cash is handed back as change.
    QTest::newRow("exact puts the total on the card, the cash becomes change")
        << 63.25 << QStringList { "pick:card", "exact" } << "63,250" << 0.0 << 63.25 << 0.0 << true << none;
    // After clearing, choosing the card fills it with 63.25. Going back to cash finds nothing
    // left, hence "0,000".
    QTest::newRow("after clearing, the card takes the total and the cash nothing")
        << 63.25 << QStringList { "clear", "pick:card", "pick:cash" } << "0,000" << 0.0 << 0.0 << 0.0 << true
        << none;
    QTest::newRow("second separator ignored")
        << 10.0 << QStringList { "type:12,5", "key:," } << "12,5" << 0.0 << 2.5 << 0.0 << true << none;
    // The key is appended to the text as it stands, giving "63,25"; the amount is not rewritten
    // with three decimals.
    QTest::newRow("numpad appends") << 63.25 << QStringList { "type:63,2", "key:5" } << "63,25" << 0.0 << 0.0
                                    << 0.0 << true << none;
    QTest::newRow("numpad refuses a fourth decimal")
        << 63.25 << QStringList { "key:5" } << "63,250" << 0.0 << 0.0 << 0.0 << true << none;
    QTest::newRow("numpad C") << 20.0 << QStringList { "key:C" } << "" << 20.0 << 0.0 << 0.0 << false
                              << "Mettre le reste à crédit pour valider.";
    // The comma text is read as 12.5, the sum 22.5 is written back with three decimals, and the
    // change is 22.5 - 5 = 17.5.
    QTest::newRow("+10 on a comma amount")
        << 5.0 << QStringList { "type:12,5", "add:10" } << "22,500" << 0.0 << 17.5 << 0.0 << true << none;
    // The text stays in the field as typed while its amount counts as 0, so the full 20 remains to
    // be collected.
    QTest::newRow("unreadable counts as 0") << 20.0 << QStringList { "type:1,2,3" } << "1,2,3" << 20.0 << 0.0
                                            << 0.0 << false << "Mettre le reste à crédit pour valider.";
    QTest::newRow("gift beyond the total") << 50.0 << QStringList { "clear", "pick:gift", "type:60" } << "60"
                                           << 0.0 << 0.0 << 10.0 << true << none;
    // Gift and cash are kept apart: the gift exceeds the total by 10, which is surplus, and the 50
    // in cash is no longer needed, so it becomes change.
    QTest::newRow("gift beyond the total, cash kept")
        << 50.0 << QStringList { "pick:gift", "type:60" } << "60" << 0.0 << 50.0 << 10.0 << true << none;
    // Of 20 in meal tickets, 90 % counts, that is 18, which leaves 2 to collect.
    QTest::newRow("meal tickets settle 90 %")
        << 20.0 << QStringList { "clear", "pick:mealTicket", "type:20" } << "20" << 2.0 << 0.0 << 0.0 << false
        << "Mettre le reste à crédit pour valider.";
    QTest::newRow("a return") << -12.5 << QStringList {} << "-12,500" << 0.0 << 0.0 << 0.0 << true << none;
}

void TestPaymentSheetModel::figures()
{
    QFETCH(double, total);
    QFETCH(QStringList, steps);
    QFETCH(QString, field);
    QFETCH(double, remaining);
    QFETCH(double, change);
    QFETCH(double, overpaid);
    QFETCH(bool, valid);
    QFETCH(QString, hint);
    PaymentSheetModel model(total);
    for (const QString& step : std::as_const(steps))
        perform(model, step);
    // The doubles below are compared with Qt's relative tolerance, which shrinks to nothing at
    // zero: an expected 0.0 has to be met exactly, without a rounding residue.
    QCOMPARE(model.fieldText(), field);
    QCOMPARE(model.remainingToCollect(), remaining);
    QCOMPARE(model.changeCash(), change);
    QCOMPARE(model.overpaidNonCash(), overpaid);
    QCOMPARE(model.isValidForValidation(), valid);
    // A model without a hint returns an empty optional, which is compared here as an empty string.
    QCOMPARE(model.creditHint().value_or(QString()), hint);
}

// 10.0004 closes as 10.000 and the cheque as 20, so the amounts sent add up to the total of 30.
void TestPaymentSheetModel::closesWithRoundedAmounts()
{
    PaymentSheetModel model(30);
    // Without this the opening cash would hold the 30, and neither the card nor the cheque would
    // have a remainder to take.
    model.clearAllAmounts();
    model.setActive(PaymentChannel::card);
    model.onAmountChanged(QStringLiteral("10.0004"));
    model.setActive(PaymentChannel::check);
    model.setActive(PaymentChannel::cash);
    const PaymentModels models = model.buildModels();
    QCOMPARE(models.cardAmount, 10.0);
    QCOMPARE(models.chequeAmount, 20.0); // what the rounded card left
    QCOMPARE(models.cashGiven, 0.0);
    QCOMPARE(models.totalToPay, 30.0);
}

// The numpad and the quick buttons keep the field's rule and say why they change nothing.
void TestPaymentSheetModel::refusedKeysSayWhy_data()
{
    QTest::addColumn<double>("total");
    // A null string leaves the opening text in place, as in the first row, where "63,250" already
    // has its three decimals.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fourth decimal") << 63.25 << QString() << "key:5"
                                    << "Montant invalide : 3 décimales au plus.";
    QTest::newRow("second separator") << 10.0 << "12,5"
                                      << "key:,"
                                      << "Montant invalide : un seul nombre, en chiffres.";
    // 999999999995 + 10 is 1000000000005, above the maximum, so the quick button adds nothing
    // rather than stopping at the limit.
    QTest::newRow("past the maximum") << 10.0 << "999999999995"
                                      << "add:10"
                                      << "Montant trop élevé : 999\u00a0999\u00a0999\u00a0999,999 au plus.";
    QTest::newRow("thirteenth digit") << 10.0 << "999999999999"
                                      << "key:9"
                                      << "Montant trop élevé : 999\u00a0999\u00a0999\u00a0999,999 au plus.";
}

void TestPaymentSheetModel::refusedKeysSayWhy()
{
    QFETCH(double, total);
    QFETCH(QString, typed);
    QFETCH(QString, step);
    QFETCH(QString, reason);
    PaymentSheetModel model(total);
    if (!typed.isNull())
        model.onAmountChanged(typed);
    // Text and amount are both kept after the typing and before the step, because a refused step
    // must leave the two of them as they were.
    const QString before = model.fieldText();
    const double cash = model.amount(PaymentChannel::cash);
    const QString arg = step.section(QLatin1Char(':'), 1);
    // Calls the model directly instead of going through perform(), which drops the returned value
    // that tells whether the step was taken.
    const bool taken = step.startsWith(QLatin1String("key:")) ? model.handleNumpadKey(arg)
                                                              : model.applyQuickAdd(arg.toDouble());
    QVERIFY(!taken);
    QCOMPARE(model.lastRefusal(), reason);
    QCOMPARE(model.fieldText(), before);
    QCOMPARE(model.amount(PaymentChannel::cash), cash);
}

// The model needs no window, so this main creates a QCoreApplication and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestPaymentSheetModel)
#include "test_payment_sheet_model.moc"
