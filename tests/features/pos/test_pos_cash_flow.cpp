#include "core/theme/app_theme.h"
#include "state/pos_fixture.h"

#include "features/pos/presentation/payment/payment_sheet.h"
#include "features/pos/presentation/payment/pos_payment_dialog_surface.h"
#include "features/pos/public/ticket_printer.h"
#include "standin/books/till_credit_book.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace zantiro;
using namespace zantiro::test;

namespace {

constexpr int kDialogWaitMs = 5000;
constexpr int kOperationMs = 10000;

// The dialog shown under `key`, or none once `ms` have passed. The dialogs open without an event
// loop of their own, so waiting here lets the till's operation run up to them.
template <class W = QWidget> W* awaitShown(const QString& key, int ms = kDialogWaitMs)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == key && widget->isVisible())
                return qobject_cast<W*>(widget);
        }
        QTest::qWait(10); // a turn of a poll on the state, bounded by its deadline
    }
    return nullptr;
}

// The operation ended in time and without a failure; either is reported, not thrown.
bool ends(QCoro::Task<> operation)
{
    try {
        awaitTask(std::move(operation), kOperationMs);
        return true;
    } catch (const std::exception& error) {
        qWarning().noquote() << "operation failed:" << error.what();
        return false;
    }
}

// The till with its real screen: the dialogs, the payment sheet and its credit band, receipts
// printed into a file, a window of the given width.
struct CashFlowFixture : PosFixture {
    explicit CashFlowFixture(int width = 1280)
    {
        window.resize(width, 800);
        printer = useFilePrinter();
        pos();
    }
    // A failed check leaves a dialog open: closing it lets the operation behind it end before the
    // window and the holder go.
    ~CashFlowFixture()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
        }
        // Cleanup, not a check: the rejected dialogs' operations end before the window goes.
        QTest::qWait(20);
    }

    QByteArray receipt() const { return printed(printer); }
    void clearReceipt() const { QFile(printer).open(QIODevice::WriteOnly); }
    QString toast() { return shownSnackbar(&window); }

    // The open-cash dialog, filled with the float and submitted.
    bool openThroughDialog(const QString& floatText)
    {
        QCoro::Task<> opening = pos().openCash(screen);
        QWidget* dialog = awaitShown(QStringLiteral("pos-cash-open-dialog"));
        if (!dialog)
            return false;
        auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("pos-cash-open-amount"));
        amount->selectAll();
        QTest::keyClicks(amount, floatText);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("pos-cash-open-submit")), Qt::LeftButton);
        return ends(std::move(opening)) && state().hasOpenCash && state().shoppingCartId > 0;
    }
    // Two of product 1 and one of product 2, scanned by their references.
    void scanLines()
    {
        awaitTask(pos().quickAddByCode(product(1).reference, screen, 1));
        awaitTask(pos().quickAddByCode(product(1).reference, screen, 1));
        awaitTask(pos().quickAddByCode(product(2).reference, screen, 1));
    }

    PosContext screen = std::make_shared<PosWidgetView>(&window, alert, container.get());
    QString printer;
};

// One key step of the cashier in the sheet: "type:12,5" types over the field's selection,
// "type:over" types the total rounded up plus 10, anything else is a key sequence ("F2",
// "Ctrl+P").
void press(PosPaymentDialogSurface* dialog, const QString& step, double total)
{
    auto* field = dialog->sheet()->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount"));
    if (step == QLatin1String("type:over")) {
        QTest::keyClicks(field, QString::number(std::ceil(total) + 10));
    } else if (step.startsWith(QLatin1String("type:"))) {
        QTest::keyClicks(field, step.mid(5));
    } else {
        const QKeySequence keys(step);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
    }
    QTest::qWait(0); // the sheet refocuses the field after a change of channel
}

PosPaymentDialogSurface* awaitPaymentSheet()
{
    auto* dialog = awaitShown<PosPaymentDialogSurface>(QStringLiteral("pos-payment-dialog"));
    if (!dialog)
        return nullptr;
    QApplication::setActiveWindow(dialog);
    auto* field = dialog->sheet()->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount"));
    const QDeadlineTimer deadline(kDialogWaitMs);
    while (QApplication::focusWidget() != field && !deadline.hasExpired())
        QTest::qWait(10); // a turn of a poll on the focus, bounded by its deadline
    return QApplication::focusWidget() == field ? dialog : nullptr;
}

QStringList paymentTypes(const QJsonObject& body)
{
    QStringList types;
    for (const QJsonValue& payment : body.value(QStringLiteral("payments")).toArray())
        types << payment.toObject().value(QStringLiteral("paymentType")).toString();
    return types;
}

void saveShot(QWidget* widget, const QString& name)
{
    QVERIFY(widget->grab().save(QDir(testOutputDir()).filePath(name)));
}

} // namespace

class TestPosCashFlow : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    void payByEachChannel_data();
    void payByEachChannel();
    void aSheetReopenedOverAnUnknownSaleShowsWhatWasSent();
    void wholeSessionWithScreenshots();
};

void TestPosCashFlow::payByEachChannel_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("withClient"); // a client allowed credit
    QTest::addColumn<QStringList>("sent"); // payment types of the validation, in order
    QTest::addColumn<QList<QByteArray>>("printed"); // lines of the receipt
    QTest::addColumn<QString>("message");
    const QString done = QStringLiteral("Paiement validé.");
    QTest::newRow("cash with change")
        << QStringList { "type:over", "Ctrl+P" } << false << QStringList { "CASH" }
        << QList<QByteArray> { "Especes (donne)", "Rendu cash" } << done;
    QTest::newRow("card") << QStringList { "type:0", "F2", "Ctrl+P" } << false
                          << QStringList { "CREDIT_CARD" } << QList<QByteArray> { "Carte  " } << done;
    QTest::newRow("cheque") << QStringList { "type:0", "F3", "Ctrl+P" } << false << QStringList { "CHECK" }
                            << QList<QByteArray> { "Cheque" } << done;
    QTest::newRow("gift card") << QStringList { "type:0", "F4", "Ctrl+P" } << false
                               << QStringList { "GIFT_CARD" } << QList<QByteArray> { "Carte cadeau" } << done;
    // The meal ticket counts 90 %: cash makes up the rest.
    QTest::newRow("meal ticket topped up in cash")
        << QStringList { "type:0", "F5", "F1", "Ctrl+P" } << false << QStringList { "CASH", "MEAL_TICKET" }
        << QList<QByteArray> { "Carte resto (brut)", "Carte resto (net -10%)", "Especes (impute)" } << done;
    QTest::newRow("cash and card") << QStringList { "type:5", "F2", "Ctrl+P" } << false
                                   << QStringList { "CASH", "CREDIT_CARD" }
                                   << QList<QByteArray> { "Especes (donne)", "Carte  " } << done;
    QTest::newRow("on account for a client")
        << QStringList { "type:0", "F6", "Ctrl+P" } << true << QStringList { "ON_ACCOUNT" }
        << QList<QByteArray> { "Credit  " } << QStringLiteral("Paiement partiel enregistré.");
}

void TestPosCashFlow::payByEachChannel()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, withClient);
    QFETCH(QStringList, sent);
    QFETCH(QList<QByteArray>, printed);
    QFETCH(QString, message);
    CashFlowFixture f;
    const qint64 client = standin::seedTillCreditDemo(f.server).allowedClientId();
    QTRY_VERIFY(f.started());
    QVERIFY(f.openThroughDialog(QStringLiteral("100")));
    f.scanLines();
    if (withClient)
        awaitTask(f.pos().changeCartClient(client, QStringLiteral("Client crédit")));
    const double total = f.pos().total();
    const qint64 paidCart = f.state().shoppingCartId;
    f.clearReceipt();

    QCoro::Task<> paying = f.pos().pay(f.screen);
    PosPaymentDialogSurface* dialog = awaitPaymentSheet();
    QVERIFY(dialog);
    for (const QString& step : std::as_const(steps))
        press(dialog, step, total);
    QVERIFY(ends(std::move(paying)));

    const QJsonObject body
        = f.lastBody(QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(paidCart));
    const QByteArray receipt = f.receipt();
    QCOMPARE(paymentTypes(body), sent);
    const QByteArray number = "TICKET #" + f.book().sales(f.tenant).first().documentNumber.toLatin1();
    QVERIFY(receipt.contains(number));
    QVERIFY(receipt.contains(TicketPrinter::ascii(f.product(1).name.toUpper()).toLatin1()));
    QVERIFY(receipt.contains(TicketPrinter::ascii(f.product(2).name.toUpper()).toLatin1()));
    for (const QByteArray& line : std::as_const(printed))
        QVERIFY2(receipt.contains(line), line.constData());
    QCOMPARE(f.toast(), message);
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QVERIFY(f.state().shoppingCartId > paidCart);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(!f.state().paymentIdempotencyKey);
}

// The answer of the validation is lost: "Réessayer" opens the sheet over the amount sent, not a
// fresh form. Typed over, that amount is still what goes under the key; the one sale is the first
// request's, and a dialog says the amount typed last was not applied.
void TestPosCashFlow::aSheetReopenedOverAnUnknownSaleShowsWhatWasSent()
{
    CashFlowFixture f;
    QTRY_VERIFY(f.started());
    QVERIFY(f.openThroughDialog(QStringLiteral("100")));
    f.scanLines();
    const double total = f.pos().total();
    const qint64 paidCart = f.state().shoppingCartId;
    const QString path = QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(paidCart);
    f.server.faults().add(
        standin::Fault { .method = "POST", .path = path, .kind = standin::FaultKind::reset });

    QCoro::Task<> paying = f.pos().pay(f.screen);
    PosPaymentDialogSurface* dialog = awaitPaymentSheet();
    QVERIFY(dialog);
    press(dialog, QStringLiteral("type:over"), total);
    const QString given = PaymentSheetModel::fmt(std::ceil(total) + 10);
    press(dialog, QStringLiteral("Return"), total);
    QWidget* retry = awaitShown(QStringLiteral("pos-payment-retry-dialog"));
    QVERIFY(retry);
    QTest::mouseClick(
        retry->findChild<QPushButton*>(QStringLiteral("pos-payment-retry-again")), Qt::LeftButton);

    dialog = awaitPaymentSheet();
    QVERIFY(dialog);
    auto* field = dialog->sheet()->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount"));
    QCOMPARE(field->text(), given);
    field->selectAll();
    QTest::keyClicks(field, QString::number(total, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')));
    press(dialog, QStringLiteral("Return"), total);
    QWidget* notice = awaitShown(QStringLiteral("pos-payment-notice-dialog"));
    QVERIFY(notice);
    const QString told = notice->findChild<QLabel*>(QStringLiteral("pos-payment-notice-text"))->text();
    QVERIFY2(told.contains(QStringLiteral("Espèces ") + PosStateNotifier::p3(std::ceil(total) + 10)),
        qPrintable(told));
    QVERIFY2(told.endsWith(QStringLiteral("n'ont pas été appliqués.")), qPrintable(told));
    QTest::mouseClick(
        notice->findChild<QPushButton*>(QStringLiteral("pos-payment-notice-ok")), Qt::LeftButton);
    QVERIFY(ends(std::move(paying)));

    const QList<standin::HttpRequest> sent = f.server.requestsTo(path);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(QJsonDocument::fromJson(sent.last().body), QJsonDocument::fromJson(sent.first().body));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QCOMPARE(f.toast(), QStringLiteral("Paiement validé."));
    QVERIFY(f.state().shoppingCartId > paidCart);
}

// Open, sell, close, all through the real dialogs; the screenshots of the sheet in both layouts
// and of the close dialog go to the test output folder.
void TestPosCashFlow::wholeSessionWithScreenshots()
{
    CashFlowFixture f;
    QTRY_VERIFY(f.started());
    QVERIFY(f.openThroughDialog(QStringLiteral("150,5")));
    QCOMPARE(f.toast(), QStringLiteral("Caisse ouverte."));
    const standin::TillSession* session = f.book().openSession(f.tenant, TillFixture::kDevice);
    QVERIFY(session);
    QCOMPARE(session->openingCashAmount, 150.5);
    const qint64 sessionId = session->id;
    f.scanLines();
    const double total = f.pos().total();

    QCoro::Task<> paying = f.pos().pay(f.screen);
    PosPaymentDialogSurface* dialog = awaitPaymentSheet();
    QVERIFY(dialog);
    press(dialog, QStringLiteral("type:over"), total);
    QVERIFY(dialog->sheet()->findChild<QWidget*>(QStringLiteral("pos-payment-expanded-layout")));
    saveShot(dialog, QStringLiteral("pos_payment_sheet_expanded.png"));
    f.window.resize(599, 800);
    QTRY_VERIFY_WITH_TIMEOUT(
        dialog->sheet()->findChild<QWidget*>(QStringLiteral("pos-payment-compact-layout")), kDialogWaitMs);
    saveShot(dialog, QStringLiteral("pos_payment_sheet_compact.png"));
    f.window.resize(1280, 800);
    QApplication::setActiveWindow(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(
        dialog->sheet()->findChild<QWidget*>(QStringLiteral("pos-payment-expanded-layout")), kDialogWaitMs);
    // The change of layout leaves the field focused, so the sheet's keys still work.
    QCOMPARE(QApplication::focusWidget(),
        dialog->sheet()->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount")));
    press(dialog, QStringLiteral("Return"), total);
    QVERIFY(ends(std::move(paying)));
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QCOMPARE(f.toast(), QStringLiteral("Paiement validé."));
    f.clearReceipt();

    QCoro::Task<> closing = f.pos().closeCash(f.screen);
    QWidget* close = awaitShown(QStringLiteral("pos-cash-close-dialog"));
    QVERIFY(close);
    auto* cash = close->findChild<QLineEdit*>(QStringLiteral("pos-cash-close-field-CASH"));
    QVERIFY(cash);
    // The drawer holds the float and the sale, 2 short.
    const double expectedCash = 150.5 + total;
    cash->selectAll();
    QTest::keyClicks(cash, QString::number(expectedCash - 2, 'f', 3));
    QVERIFY(close->findChild<QCheckBox*>(QStringLiteral("pos-cash-close-print"))->isChecked());
    saveShot(close, QStringLiteral("pos_cash_close_dialog.png"));
    QTest::mouseClick(
        close->findChild<QPushButton*>(QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
    QVERIFY(ends(std::move(closing)));

    QVERIFY(!f.state().hasOpenCash);
    QVERIFY(!f.book().session(sessionId)->open);
    QVERIFY(!f.book().openSession(f.tenant, TillFixture::kDevice));
    QCOMPARE(f.toast(), QStringLiteral("Clôture effectuée. Écart total: -2,000"));
    const QByteArray ticket = f.receipt();
    QVERIFY(ticket.contains("CLOTURE DE CAISSE"));
    QVERIFY(ticket.contains("COMPTAGE PAR MODE"));
    QVERIFY(ticket.contains("-2,000"));
}

QTEST_MAIN(TestPosCashFlow)
#include "test_pos_cash_flow.moc"
