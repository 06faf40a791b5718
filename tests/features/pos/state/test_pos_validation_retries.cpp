// A sale validation retried while its outcome is unknown, against the stand-in's fault switch: the
// key goes with the request first sent, so every retry sends that request again as it was; what
// the cashier types meanwhile is not sent under it, and the till says so once the sale is known.
// A retry the server says is still being answered (409) is not a sale made: the till waits for it.
#include "../scripted_pos_view.h"
#include "../till_fixture.h"

#include "features/pos/presentation/shortcuts/pos_intents.h"
#include "features/pos/providers.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using standin::Fault;
using standin::FaultKind;

namespace {

const QString kValidate = QStringLiteral("/api/shopping-cart/validate/shopping/*");

PaymentResult cash(double total, double given, bool print = true)
{
    return PaymentResult { PaymentModels { total, given, 0, 0, 0, 0, 0 }, print };
}

Fault fault(FaultKind kind, int status = 0)
{
    Fault f { .method = "POST", .path = kValidate, .kind = kind };
    if (kind == FaultKind::status)
        f.status = status;
    return f;
}

// The till with an open session and a cart of two articles at 10, scripted dialogs, receipts
// printed into a file, its time limits on the fixture's manual scheduler.
struct RetryFixture : TillFixture {
    RetryFixture()
        : TillFixture(AppFixtureOptions { .manualClock = true })
    {
        openSession();
        printer = useFilePrinter();
        pos().attachView(scripted);
    }

    PosStateNotifier& pos() { return *container->notifier(posStateProvider); }
    const PosState& state() { return pos().state(); }
    bool ready() { return state().cfg && state().shoppingCartId > 0; }
    void addTwoArticles()
    {
        PosLine line;
        line.productId = 5;
        line.quantity = 2;
        line.unitPrice = 10;
        line.name = QStringLiteral("Article 5");
        awaitTask(pos().addOrInc(line));
        cartId = state().shoppingCartId;
    }
    QString validatePath() const
    {
        return QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(cartId);
    }
    QList<standin::HttpRequest> validations() const { return server.requestsTo(validatePath()); }
    // Those the till sent: the stand-in's own, made by a test under another key, left out.
    QList<standin::HttpRequest> tillValidations() const
    {
        QList<standin::HttpRequest> till;
        for (const standin::HttpRequest& request : validations()) {
            if (request.header("Idempotency-Key") != QByteArrayLiteral("made-while-held"))
                till << request;
        }
        return till;
    }
    // The cash handed over that the server's one sale records.
    double recordedCashGiven()
    {
        const QList<standin::TillSale> sales = book().sales(tenant);
        if (sales.size() != 1)
            return -1;
        for (const QJsonValue& payment : sales.first().payments) {
            if (payment.toObject().value(QStringLiteral("paymentType")).toString() == QLatin1String("CASH"))
                return payment.toObject().value(QStringLiteral("givenAmount")).toDouble();
        }
        return 0;
    }
    // What the server's replays refused for another request under a used key: nothing.
    bool noKeyReused() const { return server.replays().reusedPaths().isEmpty(); }

    const QString tenant = standin::demo::companyCode.toString();
    std::shared_ptr<ScriptedPosView> scripted = std::make_shared<ScriptedPosView>();
    QString printer;
    qint64 cartId = -1;
};

} // namespace

class TestPosValidationRetries : public QObject {
    Q_OBJECT

private slots:
    void aRetrySendsTheFirstRequest_data();
    void aRetrySendsTheFirstRequest();
    void emptyingAfterAChangedRetrySendsTheFirstRequest_data();
    void emptyingAfterAChangedRetrySendsTheFirstRequest();
    void aValidationStillBeingAnsweredIsWaitedFor_data();
    void aValidationStillBeingAnsweredIsWaitedFor();
    void aKeyStillInProgressIsNotASale();
    void aRefusedPaymentRetriedKeepsWhatWasTyped();
    void aCartChangeWhileTheSaleIsUnknownSaysWhyInOneSentence();
};

void TestPosValidationRetries::aRetrySendsTheFirstRequest_data()
{
    QTest::addColumn<int>("first"); // the fault of the first attempt
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<int>("retryStatus"); // a status fault on the retry, 0 for none
    QTest::addColumn<double>("typed"); // the cash the cashier types on the retry; 50 first
    QTest::addColumn<double>("recorded"); // the cash the one sale records
    QTest::addColumn<int>("keys"); // validations sent: the same key, but for a new sale's
    QTest::addColumn<bool>("told"); // the cashier is told the amounts typed last were not applied
    QTest::newRow("stored, answer cut, the same amounts again")
        << int(FaultKind::reset) << 0 << 0 << 50.0 << 50.0 << 2 << false;
    QTest::newRow("stored, answer cut, other amounts typed")
        << int(FaultKind::reset) << 0 << 0 << 20.0 << 50.0 << 2 << true;
    QTest::newRow("stored, answer cut short, other amounts typed")
        << int(FaultKind::malformed) << 0 << 0 << 25.0 << 50.0 << 2 << true;
    QTest::newRow("answered 503 before the sale, other amounts typed")
        << int(FaultKind::status) << 503 << 0 << 20.0 << 50.0 << 2 << true;
    // The first request sent again is refused: it made nothing, and what was typed is a new sale.
    QTest::newRow("cut before the sale, refused when sent again, other amounts typed")
        << int(FaultKind::drop) << 0 << 422 << 20.0 << 20.0 << 3 << false;
}

// Whatever the cashier types on the retry, the request under the kept key is the first one; the
// sheet shows it again, the sale is made once and its receipt is the server's record of it.
void TestPosValidationRetries::aRetrySendsTheFirstRequest()
{
    QFETCH(int, first);
    QFETCH(int, firstStatus);
    QFETCH(int, retryStatus);
    QFETCH(double, typed);
    QFETCH(double, recorded);
    QFETCH(int, keys);
    QFETCH(bool, told);
    RetryFixture f;
    QTRY_VERIFY(f.ready());
    f.addTwoArticles();
    f.server.faults().add(fault(FaultKind(first), firstStatus));
    f.scripted->payments = { cash(20, 50) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));
    QVERIFY(f.state().paymentIdempotencyKey);
    QCOMPARE(f.validations().size(), 1);

    if (retryStatus)
        f.server.faults().add(fault(FaultKind::status, retryStatus));
    f.scripted->payments = { cash(20, typed) };
    awaitTask(f.pos().pay(f.scripted));

    // The sheet opened again over what the first attempt paid, not a fresh form.
    QCOMPARE(f.scripted->sheetEarlier.size(), 2);
    QVERIFY(!f.scripted->sheetEarlier.first());
    QCOMPARE(f.scripted->sheetEarlier.last(), cash(20, 50).models);

    const QList<standin::HttpRequest> sent = f.validations();
    QCOMPARE(sent.size(), keys);
    QCOMPARE(sent.at(1).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"));
    QCOMPARE(QJsonDocument::fromJson(sent.at(1).body), QJsonDocument::fromJson(sent.at(0).body));
    if (keys == 3)
        QVERIFY(sent.at(2).header("Idempotency-Key") != sent.at(0).header("Idempotency-Key"));
    QVERIFY(f.noKeyReused());
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QCOMPARE(f.recordedCashGiven(), recorded);
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
    QVERIFY(!f.state().paymentIdempotencyKey);
    QVERIFY(f.state().shoppingCartId > f.cartId);

    // The receipt is what the server recorded; the cashier hears of amounts typed but not applied.
    const QByteArray receipt = TillFixture::printed(f.printer);
    QVERIFY(receipt.contains(PosStateNotifier::p3(recorded).toLatin1()));
    QCOMPARE(receipt.contains("30,000"), recorded == 50.0);
    if (told) {
        const QString typedWords = QStringLiteral("Espèces ") + PosStateNotifier::p3(typed)
            + (typed > 20 ? QStringLiteral(", rendu ") + PosStateNotifier::p3(typed - 20) : QString());
        QCOMPARE(f.scripted->notices,
            QStringList { QStringLiteral("Vente enregistrée | La vente est enregistrée telle qu'envoyée la "
                                         "première fois (Espèces 50,000, rendu 30,000) : les montants saisis "
                                         "ensuite (")
                + typedWords + QStringLiteral(") n'ont pas été appliqués.") });
    } else {
        QVERIFY(f.scripted->notices.isEmpty());
    }
}

void TestPosValidationRetries::emptyingAfterAChangedRetrySendsTheFirstRequest_data()
{
    QTest::addColumn<int>("first"); // the fault of the first attempt
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("stored");
    QTest::newRow("stored, answer cut") << int(FaultKind::reset) << 0 << true;
    QTest::newRow("answered 503, nothing stored") << int(FaultKind::status) << 503 << false;
}

// A retry with other amounts still left unknown, then "Vider le panier": the validation asked
// once more under the key is the first request still, so the server gives back its sale or
// refuses the emptied cart, and never refuses the key.
void TestPosValidationRetries::emptyingAfterAChangedRetrySendsTheFirstRequest()
{
    QFETCH(int, first);
    QFETCH(int, status);
    QFETCH(bool, stored);
    RetryFixture f;
    QTRY_VERIFY(f.ready());
    f.addTwoArticles();
    f.server.faults().add(fault(FaultKind(first), status));
    f.scripted->payments = { cash(20, 50) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));
    f.server.faults().add(fault(FaultKind::drop)); // the retry lost before the server
    f.scripted->payments = { cash(20, 20) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));
    QVERIFY(f.state().paymentIdempotencyKey);

    awaitTask(f.pos().emptyCart());
    const QList<standin::HttpRequest> sent = f.validations();
    QCOMPARE(sent.size(), 3);
    for (const standin::HttpRequest& request : sent) {
        QCOMPARE(request.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QCOMPARE(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(sent.first().body));
    }
    QVERIFY(f.noKeyReused());
    QCOMPARE(f.book().sales(f.tenant).size(), stored ? 1 : 0);
    QVERIFY(!f.state().paymentIdempotencyKey);
    QVERIFY(f.state().shoppingCartId > f.cartId);
    QCOMPARE(f.scripted->toasts.last(),
        stored ? QStringLiteral("Paiement validé.")
               : QStringLiteral("Panier vidé : la vente n'avait pas été enregistrée."));
    if (stored)
        QCOMPARE(f.recordedCashGiven(), 50.0);
}

void TestPosValidationRetries::aValidationStillBeingAnsweredIsWaitedFor_data()
{
    QTest::addColumn<bool>("answeredWhileWaiting"); // the first answer comes while the retry waits
    QTest::newRow("answered while the retry waits for it") << true;
    QTest::newRow("answered after the cashier closed the question") << false;
}

// Held past the till's limit, then retried: the server answers the retry 409 while the first is
// still being answered. The till waits for that first answer under the same key, and the sale it
// brings is the one sale.
void TestPosValidationRetries::aValidationStillBeingAnsweredIsWaitedFor()
{
    QFETCH(bool, answeredWhileWaiting);
    RetryFixture f;
    QTRY_VERIFY(f.ready());
    f.addTwoArticles();
    f.server.holdAnswers("POST", f.validatePath());
    f.scripted->payments = { cash(20, 50), cash(20, 50) };
    f.scripted->retries = { true, false };
    QCoro::Task<> paying = f.pos().pay(f.scripted);
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.scheduler.advance(PosStateNotifier::kValidationLimit);
    // "Réseau lent", "Réessayer": the same request under the same key, while the first is held.
    QTRY_COMPARE(f.validations().size(), 2);
    QTRY_COMPARE(f.validations().last().status, 409);
    QCOMPARE(f.scripted->retryQuestions,
        QStringList { QStringLiteral("Réseau lent | Validation trop longue. Réessayer ?") });
    QCOMPARE(f.book().sales(f.tenant).size(), 0);
    QVERIFY(f.state().paymentIdempotencyKey);
    QVERIFY(f.state().isSubmitting);

    // The server ends the first attempt: it makes the sale and answers with it.
    const QJsonObject body = QJsonDocument::fromJson(f.validations().first().body).object();
    f.server.removeRoute("POST", f.validatePath());
    const auto answerOfTheFirst = [&] {
        HttpOptions options;
        options.headers.set("Idempotency-Key", "made-while-held");
        const QJsonObject sale = awaitTask(f.client->postJson<QJsonObject>(
            f.url(QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(f.cartId)), body, {},
            std::move(options)));
        QCOMPARE(f.server.releaseHeld(standin::Answer::json(200, sale)), 1);
    };
    if (answeredWhileWaiting) {
        answerOfTheFirst();
        awaitTask(std::move(paying));
        QCOMPARE(f.scripted->retryQuestions.size(), 1);
    } else {
        // Waited for again as long: "Réseau lent" once more, and the cashier closes it.
        f.scheduler.advance(PosStateNotifier::kValidationLimit);
        awaitTask(std::move(paying));
        QCOMPARE(f.scripted->retryQuestions.size(), 2);
        QVERIFY(f.state().paymentIdempotencyKey);
        answerOfTheFirst();
        // The next F4: the answer that came since is this sale's, or the server gives it back
        // under the key.
        f.scripted->payments = { cash(20, 50) };
        awaitTask(f.pos().pay(f.scripted));
    }
    const QList<standin::HttpRequest> sent = f.tillValidations();
    QVERIFY(sent.size() >= 2);
    if (answeredWhileWaiting)
        QCOMPARE(sent.size(), 2);
    for (const standin::HttpRequest& request : sent) {
        QCOMPARE(request.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QCOMPARE(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(sent.first().body));
    }
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QVERIFY(f.noKeyReused());
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
    QVERIFY(!f.state().paymentIdempotencyKey);
    QVERIFY(!f.state().isSubmitting);
    QVERIFY(f.state().shoppingCartId > f.cartId);
    const QByteArray receipt = TillFixture::printed(f.printer);
    QVERIFY(receipt.contains("50,000"));
    QVERIFY(receipt.contains("30,000"));
}

// A 409 saying the key's first request is still being answered, with no attempt of the till's
// left open: the outcome is unknown, the key stays, and the next retry under it makes the one sale.
void TestPosValidationRetries::aKeyStillInProgressIsNotASale()
{
    RetryFixture f;
    QTRY_VERIFY(f.ready());
    f.addTwoArticles();
    f.server.faults().add(fault(FaultKind::status, 503));
    f.scripted->payments = { cash(20, 50) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));

    f.server.answerWith("POST", f.validatePath(),
        standin::Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Une demande avec cette clé d'idempotence est encore en cours de traitement."),
            QStringLiteral("IDEMPOTENCY_KEY_IN_PROGRESS"), QString()));
    f.scripted->payments = { cash(20, 50) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.scripted->retryQuestions.size(), 2);
    QCOMPARE(f.scripted->retryQuestions.last(),
        QStringLiteral("Erreur de paiement | Validation non confirmée : le serveur traite encore la demande "
                       "précédente.\nLa vente est peut-être enregistrée : « Réessayer » la reprend sans la "
                       "doubler."));
    QVERIFY(f.state().paymentIdempotencyKey);
    QCOMPARE(f.state().shoppingCartId, f.cartId);

    f.server.removeRoute("POST", f.validatePath());
    f.scripted->payments = { cash(20, 50) };
    awaitTask(f.pos().pay(f.scripted));
    const QList<standin::HttpRequest> sent = f.validations();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QVERIFY(f.noKeyReused());
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
    QVERIFY(!f.state().paymentIdempotencyKey);
}

// "Erreur de paiement", "Réessayer": the sheet opens again with the cash the customer handed over,
// not the amount due to type again.
void TestPosValidationRetries::aRefusedPaymentRetriedKeepsWhatWasTyped()
{
    RetryFixture f;
    QTRY_VERIFY(f.ready());
    f.addTwoArticles();
    f.server.faults().add(fault(FaultKind::status, 422));
    f.scripted->payments = { cash(20, 50) };
    f.scripted->retries = { true };
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.scripted->retryQuestions.size(), 1);
    QCOMPARE(f.scripted->sheetEarlier.size(), 2);
    QVERIFY(!f.scripted->sheetEarlier.first());
    QCOMPARE(f.scripted->sheetEarlier.last(), cash(20, 50).models);
    QCOMPARE(f.book().sales(f.tenant).size(), 0);
}

// While the sale's outcome is unknown the cart takes no change: "+" says so in one sentence after
// its own words, not "Quantité non modifiée : Paiement non confirmé : …".
void TestPosValidationRetries::aCartChangeWhileTheSaleIsUnknownSaysWhyInOneSentence()
{
    RetryFixture f;
    QTRY_VERIFY(f.ready());
    f.addTwoArticles();
    f.server.faults().add(fault(FaultKind::reset));
    f.scripted->payments = { cash(20, 50) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));
    QVERIFY(f.state().paymentIdempotencyKey);
    const qsizetype toasts = f.scripted->toasts.size();
    runTillOperation(
        f.pos().setQty(f.state().cart.first(), 3), f.scripted, QStringLiteral("Quantité non modifiée : "));
    QTRY_COMPARE(f.scripted->toasts.size(), toasts + 2);
    QCOMPARE(f.scripted->toasts.last(),
        QStringLiteral(
            "Quantité non modifiée : le paiement n'est pas confirmé. Relancez le paiement (F4), ou "
            "videz le panier, pour savoir si la vente est enregistrée. Rien n'entre dans ce panier "
            "d'ici là."));
    QCOMPARE(f.state().cart.first().quantity, 2.0);
    f.server.clearLog(); // the cut validation stays unanswered
}

QTEST_MAIN(TestPosValidationRetries)
#include "test_pos_validation_retries.moc"
