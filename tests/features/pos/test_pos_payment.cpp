#include "scripted_pos_view.h"
#include "till_fixture.h"

#include "core/platform/clock.h"
#include "features/pos/state/pos_state_notifier.h"
#include "standin/books/till_credit_book.h"

#include <QJsonArray>
#include <QTest>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// The cart's id follows this prefix. keysSent matches on the prefix alone, so it gathers the
// validations of whichever carts a test has used, not just the current one.
const QString kValidatePrefix = QStringLiteral("/api/shopping-cart/validate/shopping/");

// The first two amounts are the total due and the amount given; the other five stay zero here.
// cashPayment(20, 50) is a sale of 20 handed 50. The partial payment tests build PaymentModels
// themselves because they need the last amount.
PaymentResult cashPayment(double total, double given, bool print = false)
{
    return PaymentResult { PaymentModels { total, given, 0, 0, 0, 0, 0 }, print };
}

// The till with an open session, its cart made, and scripted dialogs; the time limits run on the
// fixture's manual scheduler.
struct PayFixture : TillFixture {
    PayFixture()
        : TillFixture(AppFixtureOptions { .manualClock = true })
    {
        openSession();
        // The returned reference is dropped: the call is there to ask the container for the
        // notifier, and it comes after the session is open.
        pos();
    }

    // Asks the container on each call instead of keeping a reference, and state() goes through it,
    // so a test reads the state as it is at that moment. A value needed after a sale has to be
    // copied first.
    PosStateNotifier& pos() { return *container->notifier(posStateProvider); }
    const PosState& state() { return pos().state(); }
    // The configuration and the cart arrive asynchronously, so tests poll this with QTRY_VERIFY
    // before adding a line. An id of 0 or below counts as no cart yet.
    bool ready() { return state().cfg && state().shoppingCartId > 0; }

    // Waits for the whole addOrInc task, so the next statement already sees its effect on the
    // cart. The default kind is a sale; a return passes returnLine and still gives a positive
    // quantity.
    void addLine(qint64 productId, double quantity, double price, PosLineType kind = PosLineType::sale)
    {
        PosLine line;
        line.lineType = kind;
        line.productId = productId;
        line.quantity = quantity;
        line.unitPrice = price;
        line.name = QStringLiteral("Article %1").arg(productId);
        awaitTask(pos().addOrInc(line));
    }
    // The till in return mode of `saleId`, as a return started from the sales history leaves it.
    void enterReturnMode(qint64 saleId)
    {
        // The using-declaration makes the base's setState nameable from here. It still names the
        // base's member, so &Access::setState is a pointer to a member of StateNotifier<PosState>
        // and can be applied to the real notifier, which is not an Access, without a cast.
        struct Access : StateNotifier<PosState> {
            using StateNotifier<PosState>::setState;
        };
        void (StateNotifier<PosState>::*setState)(PosState) = &Access::setState;
        (pos().*setState)(state().copyWith({ .isReturnMode = true,
            .originalSaleId = saleId,
            .originalSaleCode = QStringLiteral("TK-%1").arg(saleId) }));
    }
    // Built from the cart of the moment. After a successful sale it names the next cart, so a test
    // that needs the paid cart's path takes it, or the cart's id, before paying.
    QString validatePath() { return kValidatePrefix + QString::number(state().shoppingCartId); }
    // One entry for each validation request, in the order the server lists them. The size
    // therefore counts the requests, and comparing entries tells a resend from a new attempt.
    QList<QByteArray> keysSent() const
    {
        QList<QByteArray> keys;
        for (const standin::HttpRequest& r : server.requests()) {
            if (r.path.startsWith(kValidatePrefix))
                keys << r.header("Idempotency-Key");
        }
        return keys;
    }
    // The book keeps its sales and carts by tenant, so lookups in it pass this code.
    const QString tenant = standin::demo::companyCode.toString();
    // Handed to pay, openCash, closeCash and attachView as their view, while the test keeps its
    // own share to fill the answer queues and to read what was asked and shown.
    std::shared_ptr<ScriptedPosView> scripted = std::make_shared<ScriptedPosView>();
};

} // namespace

// Each slot builds its own PayFixture, so no cart, key or sale passes from one test to the next.
class TestPosPayment : public QObject {
    Q_OBJECT

private slots:
    void cashSaleMakesTheNextCart();
    void aLineTotalIsRoundedNotCut_data();
    void aLineTotalIsRoundedNotCut();
    void partialWithoutClientSendsNothing();
    void partialWithClientIsRecorded();
    void returnSendsTheSaleItReturns();
    void openingAfterACloseEmptiesTheOldCart();
    void slowValidationKeepsItsKey();
    void refusedValidationGetsANewKey();
    void printFailureAfterValidationEndsTheSale();
    void answerWithoutLinesPrintsTheCart();
    void cancelledSheetSendsNothing();
    void emptyCartIsRefused();
    void aScanDuringValidationIsRefused();
};

void TestPosPayment::cashSaleMakesTheNextCart()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    // Copied before paying, because pay replaces the cart and the state then shows the next one's
    // id.
    const qint64 paidCart = f.state().shoppingCartId;
    f.scripted->payments.push_back(cashPayment(20, 50));
    awaitTask(f.pos().pay(f.scripted));

    // 2 x 10 makes 20, and a single entry means the sheet was opened once.
    QCOMPARE(f.scripted->sheetTotals, QList<double> { 20 });
    QCOMPARE(f.keysSent().size(), 1);
    QVERIFY(!f.keysSent().first().isEmpty());
    // Looked up by the paid cart's id, since validatePath() would by now point to the new cart.
    const QJsonObject body = f.lastBody(kValidatePrefix + QString::number(paidCart));
    QCOMPARE(body.value("payments").toArray().first().toObject().value("givenAmount").toDouble(), 50.0);
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
    // A finished sale drops its key. Were it kept, the next cart's validation would go out under
    // the key of a sale already made.
    QVERIFY(!f.state().paymentIdempotencyKey);
    QVERIFY(!f.state().isSubmitting);
    QVERIFY(f.state().shoppingCartId > paidCart);
    QVERIFY(f.state().cart.isEmpty());
    QCOMPARE(f.state().selectedClientName, std::optional(QStringLiteral("Client Comptoir")));
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    // Polled, since the focus may come back only after the pay task has ended.
    QTRY_VERIFY(f.scripted->focused > 0);
}

// In these rows rounding and cutting differ, or could: 1.3347 gives 1.335 rounded but 1.334 cut,
// and a product held just under 2.469 would be cut to 2.468.
void TestPosPayment::aLineTotalIsRoundedNotCut_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("total"); // to three decimals, half away from zero
    QTest::newRow("3 x 0.4449: 1.3347") << 3.0 << 0.4449 << 1.335;
    QTest::newRow("2 x 1.2345: stored just below 2.469") << 2.0 << 1.2345 << 2.469;
    QTest::newRow("3 x 0.3335: 1.0005 and a little") << 3.0 << 0.3335 << 1.001;
}

// What the cashier asks and the customer pays is the line's amount rounded, never cut.
void TestPosPayment::aLineTotalIsRoundedNotCut()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, total);
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, quantity, price);
    // Paid with exactly the rounded total. The same figure must then show up on the sheet and in
    // the recorded sale, so till and server have to round alike.
    f.scripted->payments.push_back(cashPayment(total, total));
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.scripted->sheetTotals, QList<double> { total });
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QCOMPARE(f.book().sales(f.tenant).first().totalAmount, total);
}

void TestPosPayment::partialWithoutClientSendsNothing()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, 10, 10);
    // 100 is due, 60 is given, and the last amount, 40, is the part left on account.
    f.scripted->payments.push_back(PaymentResult { PaymentModels { 100, 60, 0, 0, 0, 0, 40 }, false });
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.scripted->toasts.last(),
        QStringLiteral("Sélectionnez un client pour enregistrer une vente avec acompte."));
    // The refusal comes before a request is sent. No key stays open and the line is still in the
    // cart, so the cashier can choose a client and pay again.
    QVERIFY(f.keysSent().isEmpty());
    QVERIFY(!f.state().paymentIdempotencyKey);
    QCOMPARE(f.state().cart.size(), 1);
}

void TestPosPayment::partialWithClientIsRecorded()
{
    PayFixture f;
    const qint64 client = standin::seedTillCreditDemo(f.server).allowedClientId();
    QTRY_VERIFY(f.ready());
    f.addLine(5, 10, 10);
    awaitTask(f.pos().changeCartClient(client, QStringLiteral("Client crédit")));
    // Read after the client change has finished, so it is the cart that pay will validate.
    const qint64 paidCart = f.state().shoppingCartId;
    f.scripted->payments.push_back(PaymentResult { PaymentModels { 100, 60, 0, 0, 0, 0, 40 }, false });
    awaitTask(f.pos().pay(f.scripted));

    QCOMPARE(f.scripted->sheetClients, QList<std::optional<qint64>> { client });
    const QJsonObject body = f.lastBody(kValidatePrefix + QString::number(paidCart));
    QCOMPARE(body.value("clientId").toInteger(), client);
    const QJsonArray payments = body.value("payments").toArray();
    // The payment travels as two entries, the part on account second: 100 - 60 = 40.
    QCOMPARE(payments.size(), 2);
    QCOMPARE(payments.at(1).toObject().value("paymentType").toString(), QStringLiteral("ON_ACCOUNT"));
    QCOMPARE(payments.at(1).toObject().value("amount").toDouble(), 40.0);
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement partiel enregistré."));
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QVERIFY(!f.state().selectedClientId); // the next cart is the counter's again
    QVERIFY(f.state().shoppingCartId > paidCart);
}

// A return names the sale it returns, and the till remembers that sale is returned.
void TestPosPayment::returnSendsTheSaleItReturns()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    f.scripted->payments.push_back(cashPayment(20, 20));
    // A first, ordinary sale is made so that the book holds a sale whose id the return can name.
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    const qint64 sold = f.book().sales(f.tenant).first().id;

    // Return mode is set before the return line is added; the line goes into the cart made after
    // the first sale.
    f.enterReturnMode(sold);
    f.addLine(5, 1, 10, PosLineType::returnLine);
    // One article at 10, returned, makes -10. The payment queued below carries that negative
    // figure both as total and as amount given.
    QVERIFY(f.pos().total() < 0);
    const qint64 returnCart = f.state().shoppingCartId;
    f.scripted->payments.push_back(cashPayment(f.pos().total(), f.pos().total()));
    awaitTask(f.pos().pay(f.scripted));

    const QJsonObject body = f.lastBody(kValidatePrefix + QString::number(returnCart));
    QCOMPARE(body.value("type").toString(), QStringLiteral("RETURN"));
    QCOMPARE(body.value("originalSaleId").toInteger(), sold);
    QCOMPARE(f.book().sales(f.tenant).size(), 2);
    // The return is the second sale in the book, so last() is the return and first() is still the
    // sale it refers to.
    QCOMPARE(f.book().sales(f.tenant).last().originalSaleId, std::optional(sold));
    QCOMPARE(f.state().returnedTicketIds, QSet<qint64> { sold });
    // Validation ends return mode and clears both marks of the original sale, so the next cart is
    // an ordinary sale. Only the set of returned tickets keeps the id.
    QVERIFY(!f.state().isReturnMode);
    QVERIFY(!f.state().originalSaleId);
    QVERIFY(!f.state().originalSaleCode);
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
}

// The close keeps the cart; the next opening empties it on the server before making a new one.
void TestPosPayment::openingAfterACloseEmptiesTheOldCart()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    const qint64 oldCart = f.state().shoppingCartId;
    // The answer the scripted view gives when closeCash asks for the closing figures.
    f.scripted->closings.push_back(CloseCashValues { {}, std::nullopt, false });
    awaitTask(f.pos().closeCash(f.scripted));
    QVERIFY(!f.state().hasOpenCash);
    QCOMPARE(f.state().shoppingCartId, oldCart);
    QCOMPARE(f.state().cart.size(), 1);

    f.scripted->openings.push_back(OpenCashValues { 50, std::nullopt });
    awaitTask(f.pos().openCash(f.scripted));
    QVERIFY(f.state().hasOpenCash);
    // Read in the server's book, not in the till's state, which by now shows the new cart.
    QVERIFY(f.book().cart(f.tenant, oldCart)->items.isEmpty());
    QVERIFY(f.state().shoppingCartId > oldCart);
    QVERIFY(f.state().cart.isEmpty());
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Caisse ouverte."));
    // Emptied before the new cart was asked for.
    const QList<standin::HttpRequest> emptied
        = f.server.requestsTo(QStringLiteral("/api/cart-item/shopping-carts/%1/items").arg(oldCart));
    QCOMPARE(emptied.size(), 1);
    // The loop keeps the last match, as an earlier cart's creation may match too. With no match it
    // stays 0 and the comparison below fails.
    quint64 lastCreated = 0;
    for (const standin::HttpRequest& r : f.server.requests()) {
        if (r.method == "POST" && r.path.endsWith(QStringLiteral("/create")))
            lastCreated = r.sequence;
    }
    QVERIFY(lastCreated > emptied.first().sequence);
}

// "Réseau lent", "Réessayer": the same key again; "Fermer", then pay: the same key again.
void TestPosPayment::slowValidationKeepsItsKey()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    const QString path = f.validatePath();
    // The request reaches the server but its answer is held back, so the till is left waiting as
    // on a slow network.
    f.server.holdAnswers("POST", path);
    f.scripted->payments = { cashPayment(20, 20), cashPayment(20, 20) };
    // The first question is answered with a retry, the second by giving up.
    f.scripted->retries = { true, false };
    // Not awaited here: pay has to stay suspended while the test moves the manual clock.
    QCoro::Task<> paying = f.pos().pay(f.scripted);
    QTRY_COMPARE(f.server.heldCount(), 1);
    QVERIFY(f.state().isSubmitting);
    // Moves the manual scheduler to the limit, so the timeout comes without real waiting.
    f.scheduler.advance(PosStateNotifier::kValidationLimit);
    // At its limit the till stops waiting, the attempt left open: "Réessayer" sends the same
    // request, which the server answers 409 while the first is held, and the till waits for it.
    QTRY_COMPARE(f.keysSent().size(), 2);
    // Still one held request: the resend was answered at once and does not join it.
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.scheduler.advance(PosStateNotifier::kValidationLimit);
    awaitTask(std::move(paying));
    QCOMPARE(f.scripted->retryQuestions,
        QStringList(2, QStringLiteral("Réseau lent | Validation trop longue. Réessayer ?")));
    QVERIFY(!f.state().isSubmitting);
    // Giving up does not settle the attempt, as the server may have recorded the sale. The key
    // stays so that a later payment is recognised as the same one.
    QVERIFY(f.state().paymentIdempotencyKey);

    // Without the holding route the next validation gets the server's own answer.
    f.server.removeRoute("POST", path);
    f.scripted->payments = { cashPayment(20, 20) };
    awaitTask(f.pos().pay(f.scripted));
    const QList<QByteArray> keys = f.keysSent();
    // Three requests under one key leave a single sale in the book.
    QCOMPARE(keys.size(), 3);
    QCOMPARE(keys.at(1), keys.at(0));
    QCOMPARE(keys.at(2), keys.at(0));
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
}

// Refused, the attempt is over: the cart may change, and the next attempt has its own key.
void TestPosPayment::refusedValidationGetsANewKey()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    // A 422 is a definite answer, unlike a timeout: the server says nothing was sold, so the key
    // need not survive.
    f.server.answerWith("POST", f.validatePath(),
        standin::Answer::problem(422, QStringLiteral("Unprocessable Entity"),
            QStringLiteral("Stock insuffisant"), QStringLiteral("NO_STOCK"), f.validatePath()));
    f.scripted->payments = { cashPayment(20, 20) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.scripted->retryQuestions.first(),
        QStringLiteral("Erreur de paiement | Impossible de valider le panier.\nStock insuffisant"));
    QVERIFY(!f.state().paymentIdempotencyKey);
    const QByteArray firstKey = f.keysSent().first();

    f.addLine(6, 1, 5);
    // 20 from the first line and 5 from the new one. The 422 route is still in place, so this
    // attempt is refused as well; what counts is the key it went out with.
    f.scripted->payments = { cashPayment(25, 25) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));
    const QList<QByteArray> keys = f.keysSent();
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.at(0), firstKey);
    QVERIFY(keys.at(0) != keys.at(1));
}

// The server validated: a receipt that fails to print leaves the sale done, with no retry.
void TestPosPayment::printFailureAfterValidationEndsTheSale()
{
    PayFixture f; // no printer configured
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    const qint64 paidCart = f.state().shoppingCartId;
    // The third argument asks for a receipt, which this till cannot print.
    f.scripted->payments = { cashPayment(20, 20, true) };
    awaitTask(f.pos().pay(f.scripted));
    QVERIFY(f.scripted->retryQuestions.isEmpty());
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QVERIFY(f.state().shoppingCartId > paidCart);
    QVERIFY(!f.state().paymentIdempotencyKey);
    // One message, so the printer's trouble is not replaced at once by the sale's success.
    QCOMPARE(f.scripted->toasts.size(), 1);
    QVERIFY(
        f.scripted->toasts.at(0).startsWith(QStringLiteral("Paiement validé. Erreur impression ticket: ")));
}

void TestPosPayment::answerWithoutLinesPrintsTheCart()
{
    PayFixture f;
    const QString printer = f.useFilePrinter();
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    // A 200 whose cartItems is empty: the document number must come from the answer, but the lines
    // have to come from the cart that was paid.
    f.server.answerWith("POST", f.validatePath(),
        standin::Answer::json(200,
            QJsonObject { { "id", 0 }, { "documentNumber", "TK-EMPTY" },
                { "createdAt", "2026-03-02T10:00:00" }, { "cartItems", QJsonArray {} } }));
    f.scripted->payments = { cashPayment(20, 20, true) };
    awaitTask(f.pos().pay(f.scripted));
    const QByteArray printed = TillFixture::printed(printer);
    QVERIFY(printed.contains("TK-EMPTY"));
    QVERIFY(printed.contains("2 x 10,000")); // the paid cart's line
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
}

void TestPosPayment::cancelledSheetSendsNothing()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    // An empty optional stands for a sheet closed without paying.
    f.scripted->payments = { std::nullopt };
    awaitTask(f.pos().pay(f.scripted));
    QVERIFY(f.keysSent().isEmpty());
    QVERIFY(!f.state().paymentIdempotencyKey);
    // The focus returns exactly once, even though nothing was paid.
    QTRY_COMPARE(f.scripted->focused, 1);
}

void TestPosPayment::emptyCartIsRefused()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.scripted->toasts, QStringList { QStringLiteral("Panier vide.") });
    // No total was shown, so the refusal comes before the payment sheet opens.
    QVERIFY(f.scripted->sheetTotals.isEmpty());
}

// A line asked for while the sale validates is refused in words: it goes neither into the cart
// being paid nor, unseen, into the next one.
void TestPosPayment::aScanDuringValidationIsRefused()
{
    PayFixture f;
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    const qint64 paidCart = f.state().shoppingCartId;
    // addOrInc takes no view argument. The view is attached so that its refusal has somewhere to
    // be shown.
    f.pos().attachView(f.scripted);
    f.server.holdAnswers("POST", f.validatePath());
    f.scripted->payments = { cashPayment(20, 20) };
    QCoro::Task<> paying = f.pos().pay(f.scripted);
    QTRY_COMPARE(f.server.heldCount(), 1);
    PosLine scanned;
    scanned.productId = 6;
    scanned.quantity = 1;
    scanned.unitPrice = 5;
    // Started but not awaited: the refusal must already be on screen while the validation is still
    // held, as the next check requires.
    QCoro::Task<> scanning = f.pos().addOrInc(scanned);
    QVERIFY(f.scripted->toasts.contains(PosStateNotifier::kValidating));
    // Lets the held validation end with a plain success, after which the till makes its next cart.
    f.server.releaseHeld(standin::Answer::json(200,
        QJsonObject { { "id", 900 }, { "documentNumber", "TK-900" }, { "createdAt", "2026-03-02T10:00:00" },
            { "cartItems", QJsonArray {} } }));
    awaitTask(std::move(paying));
    awaitTask(std::move(scanning));
    QVERIFY(f.state().shoppingCartId > paidCart);
    QVERIFY(f.state().cart.isEmpty());
    // Read on the server's side: the paid cart keeps its single line and the next one is empty, so
    // the scanned product 6 is in neither.
    QCOMPARE(f.book().cart(f.tenant, paidCart)->items.size(), 1);
    QVERIFY(f.book().cart(f.tenant, f.state().shoppingCartId)->items.isEmpty());
}

QTEST_MAIN(TestPosPayment)
#include "test_pos_payment.moc"
