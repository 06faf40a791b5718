// This computer paired with another register while the till runs: the till takes that register's
// session, cart and sales from the server, and a refusal by register says its reason.
#include "../scripted_pos_view.h"
#include "../till_fixture.h"

#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/pairing/pairing_providers.h"
#include "features/pos/pairing/pos_device_binding_controller.h"
#include "features/pos/state/pos_state_notifier.h"
#include "standin/books/cash_register_book.h"
#include "standin/books/sales_book.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The two figures are the whole tender and every other amount is zero. Tests pass the total of the
// cart's lines for both, so 2 articles at 10 are paid with cash(20, 20) and no change is due.
PaymentResult cash(double total, double given)
{
    return PaymentResult { PaymentModels { total, given, 0, 0, 0, 0, 0 }, false };
}

// The till paired with register "CAISSE-12", its session open there with one sale; "CAISSE-13"
// stands ready to be paired.
struct RegisterFixture : TillFixture {
    // The registers, the pairing, the session and the past sale are all in place before
    // attachView, the fixture's own first use of the notifier, so that start-up finds register 12
    // already working.
    RegisterFixture()
    {
        standin::CashRegisterBook& registers = server.book<standin::CashRegisterBook>();
        first = registers.add(tenant, QStringLiteral("CAISSE-12"), QStringLiteral("Caisse 12"), 1, true).id;
        second = registers.add(tenant, QStringLiteral("CAISSE-13"), QStringLiteral("Caisse 13"), 1, true).id;
        // The pairing is written on both sides: in the server's book under kDevice, and in the
        // till's preferences as the stored binding. The tests then move one or both of them to
        // register 13.
        registers.pair(*registers.find(tenant, first), kDevice, QDateTime::currentDateTimeUtc());
        PosDeviceLocalDatasource(preferences)
            .saveBinding(first, QStringLiteral("CAISSE-12"), QStringLiteral("Caisse 12"), QString(), 1);
        firstSession = sessionOn(first);
        // Gives the sales history one row to show, which must be gone after the change of
        // register. It needs the session's id, hence its place after sessionOn.
        server.book<standin::SalesBook>().addValidatedSale(tenant,
            QJsonObject { { "documentType", "RECEIPT" }, { "type", "SALE" }, { "cashRegisterId", first },
                { "cashRegisterSessionId", firstSession } });
        pos().attachView(scripted);
    }

    qint64 sessionOn(qint64 registerId)
    {
        standin::TillSession& s = openSession();
        s.cashRegisterId = registerId;
        return s.id;
    }
    // The settings page's "Associer" with a code the administration page handed out.
    void pairWithSecond()
    {
        // Pairs through the real controller with a freshly issued code, but does not tell the POS
        // notifier: the test calls followBinding itself afterwards.
        standin::CashRegisterBook& registers = server.book<standin::CashRegisterBook>();
        const QString code
            = registers.newPairingCode(*registers.find(tenant, second), QDateTime::currentDateTimeUtc())
                  .pairingCode;
        awaitTask(
            container->notifier(posDeviceBindingControllerProvider)->pair(QStringLiteral("POS-1"), code, 1));
    }
    // Waits for addOrInc to finish, so the server's cart can be read straight after the call.
    void addLine(qint64 productId, double quantity, double price)
    {
        PosLine l;
        l.productId = productId;
        l.quantity = quantity;
        l.unitPrice = price;
        l.name = QStringLiteral("Article %1").arg(productId);
        awaitTask(pos().addOrInc(l));
    }
    // Looks the cart up by the id the state holds now: the same call gives register 12's cart
    // before the change and register 13's after it. Callers dereference the result, so the state
    // must hold a cart the server knows.
    const standin::TillCart* serverCart() { return book().cart(tenant, state().shoppingCartId); }

    PosStateNotifier& pos() { return *container->notifier(posStateProvider); }
    const PosState& state() { return pos().state(); }

    const QString tenant = standin::demo::companyCode.toString();
    qint64 first = 0;
    qint64 second = 0;
    qint64 firstSession = 0;
    std::shared_ptr<ScriptedPosView> scripted = std::make_shared<ScriptedPosView>();
};

} // namespace

class TestPosRegisterChange : public QObject {
    Q_OBJECT

private slots:
    void pairedWithAnotherRegister_data();
    void pairedWithAnotherRegister();
    void refusalByRegisterSaysWhy();
};

void TestPosRegisterChange::pairedWithAnotherRegister_data()
{
    QTest::addColumn<bool>("secondOpen"); // the new register has its session open already
    QTest::newRow("its session open") << true;
    QTest::newRow("its session to open") << false;
}

// Nothing of register 12 stays: its cart, session and sales go, and the next sale is register 13's.
void TestPosRegisterChange::pairedWithAnotherRegister()
{
    QFETCH(bool, secondOpen);
    RegisterFixture f;
    // Start-up is asynchronous; a line added before the configuration and the cart id are there
    // would not test the change of register.
    QTRY_VERIFY(f.state().cfg && f.state().shoppingCartId > 0);
    QCOMPARE(f.state().cashRegisterId, f.first);
    f.addLine(5, 1, 10);
    // Loads the history on purpose, so that there is something stale to clear. Its single row is
    // the fixture's sale.
    awaitTask(f.pos().showSalesHistory(f.scripted));
    QCOMPARE(f.state().salesHistory.size(), 1);
    const qint64 oldCart = f.state().shoppingCartId;
    // Has to be open before the till follows the binding, which is when it looks for a session.
    // The 0 of the other row is never compared.
    const qint64 secondSession = secondOpen ? f.sessionOn(f.second) : 0;

    f.pairWithSecond();
    // Pairing alone only changes the binding; this call makes the running till take up the new
    // register.
    awaitTask(f.pos().followBinding());
    QCOMPARE(f.state().cashRegisterId, f.second);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(f.state().salesHistory.isEmpty());
    QCOMPARE(f.state().hasOpenCash, secondOpen);
    if (secondOpen) {
        QCOMPARE(f.state().showSalesHistory, true); // the new session's, empty
        QCOMPARE(f.serverCart()->cashRegisterId, f.second);
        QCOMPARE(f.serverCart()->sessionId, secondSession);
    } else {
        // Without a session there can be no cart, so the id stays below 1 until openCash has run.
        QVERIFY(!f.state().showSalesHistory);
        QVERIFY(f.state().shoppingCartId < 1);
        // The view's answer is queued first, because openCash asks for it while it runs.
        f.scripted->openings.push_back(OpenCashValues { 40, std::nullopt });
        awaitTask(f.pos().openCash(f.scripted));
        QVERIFY(f.state().hasOpenCash);
        QCOMPARE(f.serverCart()->cashRegisterId, f.second);
    }
    QVERIFY(f.state().shoppingCartId != oldCart);

    // 2 articles at 5 make the 10 that the scripted payment below settles.
    f.addLine(6, 2, 5);
    QCOMPARE(f.serverCart()->items.size(), 1);
    QCOMPARE(f.book().cart(f.tenant, oldCart)->items.size(), 1); // left as it was
    f.scripted->payments = { cash(10, 10) };
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
    // The fixture's earlier sale went into SalesBook and is not counted here, so the one entry is
    // the sale just paid.
    const QList<standin::TillSale> sales = f.book().sales(f.tenant);
    QCOMPARE(sales.size(), 1);
    QCOMPARE(sales.first().cashRegisterId, f.second);
    // Compared with the old session rather than secondSession, which is 0 when the session was
    // opened during the test.
    QVERIFY(sales.first().sessionId != f.firstSession);
}

// The server paired this computer elsewhere without the till knowing: the validation's refusal
// names the registers, and the till then works on the one the server says.
void TestPosRegisterChange::refusalByRegisterSaysWhy()
{
    RegisterFixture f;
    QTRY_VERIFY(f.state().cfg && f.state().shoppingCartId > 0);
    f.addLine(5, 2, 10);
    standin::CashRegisterBook& registers = f.server.book<standin::CashRegisterBook>();
    // Only the server's book changes here. The till's stored binding still names CAISSE-12, so its
    // cart goes to payment under the wrong register.
    registers.pair(
        *registers.find(f.tenant, f.second), TillFixture::kDevice, QDateTime::currentDateTimeUtc());
    // Open before the payment, so that after the refusal the till finds a session on register 13
    // and can get a cart there.
    const qint64 secondSession = f.sessionOn(f.second);

    f.scripted->payments = { cash(20, 20) };
    awaitTask(f.pos().pay(f.scripted));
    QVERIFY(f.book().sales(f.tenant).isEmpty());
    // The cashier is not offered a retry: the same cart would meet the same refusal, since it
    // belongs to CAISSE-12.
    QVERIFY(f.scripted->retryQuestions.isEmpty());
    QCOMPARE(f.scripted->toasts.last(),
        QStringLiteral("Vente non validée : Ce panier est celui de la caisse CAISSE-12 ; cet appareil est "
                       "associé à la caisse CAISSE-13. Saisissez les articles à nouveau sur cette caisse."));
    // The test never calls followBinding; pay itself moves the till once the refusal shows that
    // the pairing has changed.
    QCOMPARE(f.state().cashRegisterId, f.second);
    QVERIFY(f.state().cart.isEmpty());
    // The key belonged to the refused attempt. The next payment is for another cart and must not
    // be taken for a repeat of it.
    QVERIFY(!f.state().paymentIdempotencyKey);
    QCOMPARE(f.serverCart()->sessionId, secondSession);
    f.addLine(6, 1, 5);
    // One item, not two: the refused line of product 5 was not carried over to the new cart.
    QCOMPARE(f.serverCart()->items.size(), 1);
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file
// and not in a header.
QTEST_MAIN(TestPosRegisterChange)
#include "test_pos_register_change.moc"
