// The till's cart writes and sale validations whose answer is lost, held, cut or unreadable,
// against the stand-in's fault switch: the till shows that it waits, says what happened, and the
// server's cart is the till's; a sale is made once and printed as the server recorded it.
#include "../scripted_pos_view.h"
#include "../till_fixture.h"

#include "features/articles/public/article.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/domain/validate_cart_request.h"
#include "features/pos/presentation/cart/pos_cart_footer.h"
#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/providers.h"
#include "features/pos/state/pos_state_notifier.h"
#include "features/pos/state/write_outcome.h"

#include <QHash>
#include <QJsonArray>
#include <QTest>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;
using standin::Fault;
using standin::FaultKind;

namespace {

const QString kAdd = QStringLiteral("/api/cart-item/shopping-cart/*");
const QString kUpdate = QStringLiteral("/api/cart-item/*/shopping-cart/*");
const QString kDelete = QStringLiteral("/api/cart-item/*");
const QString kEmpty = QStringLiteral("/api/cart-item/shopping-carts/*/items");
const QString kClient = QStringLiteral("/api/shopping-cart/*/client/*");
const QString kValidate = QStringLiteral("/api/shopping-cart/validate/shopping/*");
const QString kCreate = QStringLiteral("/api/shopping-cart/cash-register/*/create");

Fault fault(QByteArray method, QString path, FaultKind kind, int arg = 0)
{
    Fault f { .method = std::move(method), .path = std::move(path), .kind = kind };
    if (kind == FaultKind::hold)
        f.seconds = arg;
    if (kind == FaultKind::status)
        f.status = arg;
    return f;
}

PaymentResult cash(double total, double given, bool print = true)
{
    return PaymentResult { PaymentModels { total, given, 0, 0, 0, 0, 0 }, print };
}

// The till with an open session and its cart, scripted dialogs, and its time limits on the
// fixture's manual scheduler; the client gives up on an answer after `receive`.
struct OutcomeFixture : TillFixture {
    // `sector` as the company's settings store it ("jewelry"); empty: the default one.
    explicit OutcomeFixture(std::chrono::milliseconds receive = 10s, const QString& sector = {})
        : TillFixture(AppFixtureOptions { .manualClock = true, .receiveTimeout = receive })
    {
        if (!sector.isEmpty())
            preferences.setString(QStringLiteral("sectorType"), sector);
        openSession();
        pos();
    }

    PosStateNotifier& pos() { return *container->notifier(posStateProvider); }
    const PosState& state() { return pos().state(); }
    bool ready() { return state().cfg && state().shoppingCartId > 0; }

    PosLine line(qint64 productId, double quantity, double price)
    {
        PosLine l;
        l.productId = productId;
        l.quantity = quantity;
        l.unitPrice = price;
        l.name = QStringLiteral("Article %1").arg(productId);
        return l;
    }
    void addLine(qint64 productId, double quantity, double price)
    {
        awaitTask(pos().addOrInc(line(productId, quantity, price)));
    }
    QList<QJsonObject> storedItems()
    {
        const standin::TillCart* cart = book().cart(tenant, state().shoppingCartId);
        return cart ? cart->items : QList<QJsonObject> {};
    }
    // Each line the till shows is a stored item with its quantity, and it shows them all.
    bool showsTheServersCart()
    {
        QHash<qint64, double> stored;
        for (const QJsonObject& item : storedItems())
            stored.insert(item.value(QStringLiteral("id")).toInteger(),
                item.value(QStringLiteral("quantity")).toDouble());
        QHash<qint64, double> shown;
        for (const PosLine& l : state().cart)
            shown.insert(l.id.value_or(-1), l.quantity);
        return stored == shown;
    }
    int sent(QByteArray method, const QString& prefix) const
    {
        int n = 0;
        for (const standin::HttpRequest& r : server.requests())
            n += r.method == method && r.path.startsWith(prefix) ? 1 : 0;
        return n;
    }
    // The keys of the line writes sent, in order.
    QList<QByteArray> lineKeys(const QByteArray& method) const
    {
        QList<QByteArray> keys;
        for (const standin::HttpRequest& r : server.requests())
            if (r.method == method && r.path.startsWith(QStringLiteral("/api/cart-item/")))
                keys << r.header("Idempotency-Key");
        return keys;
    }
    // The keys of the new carts asked for, in order.
    QList<QByteArray> creationKeys() const
    {
        QList<QByteArray> keys;
        for (const standin::HttpRequest& r : server.requests())
            if (r.method == "POST" && r.path.startsWith(QStringLiteral("/api/shopping-cart/cash-register/")))
                keys << r.header("Idempotency-Key");
        return keys;
    }
    QList<QByteArray> keysSent() const
    {
        QList<QByteArray> keys;
        for (const standin::HttpRequest& r : server.requests()) {
            if (r.path.startsWith(QStringLiteral("/api/shopping-cart/validate/shopping/")))
                keys << r.header("Idempotency-Key");
        }
        return keys;
    }

    const QString tenant = standin::demo::companyCode.toString();
    std::shared_ptr<ScriptedPosView> scripted = std::make_shared<ScriptedPosView>();
};

} // namespace

class TestPosUnknownOutcomes : public QObject {
    Q_OBJECT

private slots:
    void lostCartAnswer_data();
    void lostCartAnswer();
    void heldCartAnswerShowsThatItWaits();
    void anUnsettledLineChangeGoesAgainUnderItsKey_data();
    void anUnsettledLineChangeGoesAgainUnderItsKey();
    void aLostNewCartIsAskedAgainUnderItsKey_data();
    void aLostNewCartIsAskedAgainUnderItsKey();
    void unreadableItemAnswer_data();
    void unreadableItemAnswer();
    void cartNotReadBackIsReadBeforeTheNextWrite();
    void aCartChangeAfterALostUnreadWrite_data();
    void aCartChangeAfterALostUnreadWrite();
    void validationKeyAndReceipt_data();
    void validationKeyAndReceipt();
    void alreadyValidatedCartCompletesItsSale_data();
    void alreadyValidatedCartCompletesItsSale();
    void emptyingTheCartOfAnUnknownSale_data();
    void emptyingTheCartOfAnUnknownSale();
    void unreadableArticleIsRefusedBeforeAnyWrite_data();
    void unreadableArticleIsRefusedBeforeAnyWrite();
    void unreadableServerCartCanBeEmptied();
};

void TestPosUnknownOutcomes::lostCartAnswer_data()
{
    QTest::addColumn<QString>("write"); // add, update, delete, empty
    QTest::addColumn<int>("kind"); // FaultKind
    QTest::addColumn<bool>("done"); // the server carried it out
    QTest::addColumn<QString>("cause");
    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse");
    for (const QString write : { "add", "update", "delete", "empty" })
        QTest::addRow("%s, stored then cut", qPrintable(write))
            << write << int(FaultKind::reset) << true << cut;
    QTest::newRow("add, cut before") << "add" << int(FaultKind::drop) << false << cut;
    QTest::newRow("add, stored, answer cut short")
        << "add" << int(FaultKind::malformed) << true << QStringLiteral("Réponse du serveur illisible");
    QTest::newRow("update, answer 500")
        << "update" << int(FaultKind::status) << false
        << QStringLiteral("Erreur 500 simulée par le serveur de démonstration");
}

// Once an answer is lost the till reads the server's cart back: one line, never two, and the
// cashier is told whether the change is in.
void TestPosUnknownOutcomes::lostCartAnswer()
{
    QFETCH(QString, write);
    QFETCH(int, kind);
    QFETCH(bool, done);
    QFETCH(QString, cause);
    OutcomeFixture f;
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    if (write != QLatin1String("add"))
        f.addLine(5, 1, 10);

    const QHash<QString, std::pair<QByteArray, QString>> routes { { "add", { "POST", kAdd } },
        { "update", { "PATCH", kUpdate } }, { "delete", { "DELETE", kDelete } },
        { "empty", { "DELETE", kEmpty } } };
    const auto [method, path] = routes.value(write);
    f.server.faults().add(fault(method, path, FaultKind(kind), 500));
    const int before = f.sent(method, QStringLiteral("/api/cart-item"));
    if (write == QLatin1String("add"))
        f.addLine(5, 1, 10);
    else if (write == QLatin1String("update"))
        awaitTask(f.pos().setQty(f.state().cart.first(), 3));
    else if (write == QLatin1String("delete"))
        awaitTask(f.pos().deleteLine(f.state().cart.first()));
    else
        awaitTask(f.pos().emptyCart());

    QCOMPARE(f.sent(method, QStringLiteral("/api/cart-item")), before + 1); // sent once
    QVERIFY(f.showsTheServersCart());
    QVERIFY(!f.state().isSavingCart);
    const int lines = write == QLatin1String("add") ? (done ? 1 : 0)
        : write == QLatin1String("update")          ? 1
                                                    : (done ? 0 : 1);
    QCOMPARE(f.storedItems().size(), lines);
    if (write == QLatin1String("update"))
        QCOMPARE(f.state().cart.first().quantity, done ? 3.0 : 1.0);
    QCOMPARE(f.scripted->toasts,
        QStringList { cause
            + (done ? QStringLiteral(" : la modification est bien enregistrée.")
                    : QStringLiteral(" : la modification n'a pas été enregistrée, recommencez-la.")) });

    // The till goes on from the server's cart: the same article again makes one line.
    f.addLine(5, 1, 10);
    QVERIFY(f.showsTheServersCart());
    QCOMPARE(f.storedItems().size(), 1);
}

// Held 30 s: the cart shows that it waits, then the time-out is told, then the server's cart.
void TestPosUnknownOutcomes::heldCartAnswerShowsThatItWaits()
{
    OutcomeFixture f(400ms);
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    f.server.faults().add(fault("POST", kAdd, FaultKind::hold, 30));
    QCoro::Task<> adding = f.pos().addOrInc(f.line(7, 2, 4.5));
    QTRY_COMPARE(f.sent("POST", QStringLiteral("/api/cart-item/shopping-cart/")), 1);
    QVERIFY(!f.state().isSavingCart);
    f.scheduler.advance(PosStateNotifier::kSavingSignDelay);
    QVERIFY(f.state().isSavingCart);
    QVERIFY(f.state().cart.isEmpty());

    awaitTask(std::move(adding));
    QCOMPARE(f.scripted->toasts,
        QStringList {
            QStringLiteral("Le serveur n'a pas répondu à temps : la modification est bien enregistrée.") });
    QVERIFY(!f.state().isSavingCart);
    QCOMPARE(f.state().cart.size(), 1);
    QCOMPARE(f.state().cart.first().quantity, 2.0);
    QVERIFY(f.showsTheServersCart());
}

void TestPosUnknownOutcomes::anUnsettledLineChangeGoesAgainUnderItsKey_data()
{
    QTest::addColumn<QString>("write"); // add, update
    QTest::addColumn<int>("kind"); // FaultKind, on the first attempt
    QTest::addColumn<double>("again"); // the quantity the cashier asks next
    QTest::newRow("add cut before, the same article again") << "add" << int(FaultKind::drop) << 1.0;
    QTest::newRow("add answered 503, the same article again") << "add" << int(FaultKind::status) << 1.0;
    QTest::newRow("add cut before, another quantity then") << "add" << int(FaultKind::drop) << 2.0;
    QTest::newRow("update answered 500, the same quantity again")
        << "update" << int(FaultKind::status) << 3.0;
    QTest::newRow("update cut before, another quantity then") << "update" << int(FaultKind::drop) << 4.0;
}

// A line change the cart read back says is not in goes again under its key when the cashier asks
// for it again, so that a first attempt the server still carries out is not done twice; another
// change is another key.
void TestPosUnknownOutcomes::anUnsettledLineChangeGoesAgainUnderItsKey()
{
    QFETCH(QString, write);
    QFETCH(int, kind);
    QFETCH(double, again);
    OutcomeFixture f;
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    const bool add = write == QLatin1String("add");
    if (!add)
        f.addLine(5, 1, 10);
    const QByteArray method = add ? "POST" : "PATCH";
    f.server.faults().add(fault(method, add ? kAdd : kUpdate, FaultKind(kind), 500));
    const double first = add ? 1.0 : 3.0;
    const auto ask = [&](double quantity) {
        if (add)
            f.addLine(5, quantity, 10);
        else
            awaitTask(f.pos().setQty(f.state().cart.first(), quantity));
    };
    ask(first);
    QCOMPARE(f.scripted->toasts.size(), 1);
    QVERIFY(f.scripted->toasts.first().endsWith(QStringLiteral("n'a pas été enregistrée, recommencez-la.")));
    ask(again);
    QVERIFY(f.showsTheServersCart());
    QCOMPARE(f.storedItems().size(), 1);
    QCOMPARE(f.storedItems().first().value("quantity").toDouble(), again);
    const QList<QByteArray> keys = f.lineKeys(method);
    QCOMPARE(keys.size(), 2);
    QVERIFY(!keys.first().isEmpty() && !keys.last().isEmpty());
    QCOMPARE(keys.first() == keys.last(), again == first);
}

void TestPosUnknownOutcomes::aLostNewCartIsAskedAgainUnderItsKey_data()
{
    QTest::addColumn<int>("kind"); // FaultKind, on the cart asked for after the sale
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("made"); // the server made that cart all the same
    QTest::addColumn<bool>("sameKey");
    QTest::newRow("made, answer cut") << int(FaultKind::reset) << 0 << true << true;
    QTest::newRow("cut before") << int(FaultKind::drop) << 0 << false << true;
    QTest::newRow("answered 503") << int(FaultKind::status) << 503 << false << true;
    QTest::newRow("refused 422") << int(FaultKind::status) << 422 << false << false;
}

// The next cart, whose creation after a sale stayed unknown, is asked again under the same key by
// the next article: the cart the server made meanwhile is the one used, none is left empty beside
// it. A definitive no, or a cart made, ends the key.
void TestPosUnknownOutcomes::aLostNewCartIsAskedAgainUnderItsKey()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, made);
    QFETCH(bool, sameKey);
    OutcomeFixture f;
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    const qint64 paidCart = f.state().shoppingCartId;
    const qint64 session = f.book().cart(f.tenant, paidCart)->sessionId;
    f.server.faults().add(fault("POST", kCreate, FaultKind(kind), status));
    f.scripted->payments = { cash(20, 20, false) };
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QCOMPARE(f.state().shoppingCartId, -1);
    QVERIFY2(f.scripted->toasts.last().contains(QStringLiteral("Panier suivant non créé : ")),
        qPrintable(f.scripted->toasts.last()));
    QCOMPARE(f.book().sessionCarts(f.tenant, session).size(), made ? 2 : 1);

    // The cashier taps the next article: it makes the cart.
    Article article;
    article.id = 6;
    article.name = QStringLiteral("Article 6");
    article.sellingPriceTtc = 5;
    awaitTask(f.pos().quickAddArticle(article, f.scripted, 1));
    const QList<standin::TillCart> carts = f.book().sessionCarts(f.tenant, session);
    QCOMPARE(carts.size(), 2);
    QCOMPARE(f.state().shoppingCartId, carts.last().id);
    QCOMPARE(carts.last().items.size(), 1);
    QVERIFY(f.showsTheServersCart());
    const QList<QByteArray> keys = f.creationKeys();
    QCOMPARE(keys.size(), 3); // the first cart, the one lost, the one asked again
    QVERIFY(!keys.at(0).isEmpty() && !keys.at(1).isEmpty() && !keys.at(2).isEmpty());
    QVERIFY(keys.at(1) != keys.at(0));
    QCOMPARE(keys.at(2) == keys.at(1), sameKey);
}

void TestPosUnknownOutcomes::unreadableItemAnswer_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("unit price 1e308") << "unitPrice" << QJsonValue(1e308);
    QTest::newRow("unit price -1e308") << "unitPrice" << QJsonValue(-1e308);
    QTest::newRow("unit price as the text NaN") << "unitPrice" << QJsonValue(QStringLiteral("NaN"));
    QTest::newRow("quantity 1e15") << "quantity" << QJsonValue(1e15);
    QTest::newRow("total price 1e308") << "totalPrice" << QJsonValue(1e308);
}

// An item answer the till cannot compute with is no answer: nothing is charged or shown from it,
// the cart is read back.
void TestPosUnknownOutcomes::unreadableItemAnswer()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    OutcomeFixture f;
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    QJsonObject answer { { "id", 900 }, { "productId", 5 }, { "quantity", 1 }, { "unitPrice", 10 } };
    answer.insert(key, value);
    f.server.answerWith("POST",
        QStringLiteral("/api/cart-item/shopping-cart/%1").arg(f.state().shoppingCartId),
        standin::Answer::json(201, answer));
    f.addLine(5, 1, 10);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(f.showsTheServersCart());
    QCOMPARE(f.scripted->toasts,
        QStringList { QStringLiteral(
            "Réponse du serveur illisible : la modification n'a pas été enregistrée, recommencez-la.") });
}

// The cart could not be read back: the next write reads it first, and goes on from there.
void TestPosUnknownOutcomes::cartNotReadBackIsReadBeforeTheNextWrite()
{
    OutcomeFixture f;
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    f.server.faults().add(fault("POST", kAdd, FaultKind::reset));
    f.server.faults().add(fault("PATCH", kClient, FaultKind::status, 503));
    f.addLine(5, 1, 10);
    QCOMPARE(f.scripted->toasts.last(),
        QStringLiteral(
            "La connexion au serveur a été coupée avant sa réponse ; le panier du serveur n'a pas pu "
            "être relu, réessayez dans un instant."));
    QVERIFY(f.state().cart.isEmpty());
    QCOMPARE(f.storedItems().size(), 1);

    const int reads = f.sent("PATCH", QStringLiteral("/api/shopping-cart/"));
    f.addLine(5, 1, 10); // the server's line, then one more
    QCOMPARE(f.sent("PATCH", QStringLiteral("/api/shopping-cart/")), reads + 1);
    QCOMPARE(f.storedItems().size(), 1);
    QCOMPARE(f.state().cart.size(), 1);
    QCOMPARE(f.state().cart.first().quantity, 2.0);
    QVERIFY(f.showsTheServersCart());
}

void TestPosUnknownOutcomes::aCartChangeAfterALostUnreadWrite_data()
{
    QTest::addColumn<QString>("write"); // add, update, delete, client
    QTest::addColumn<int>("kind"); // the fault of the write
    for (const QString write : { "add", "update", "delete", "client" }) {
        QTest::addRow("%s stored, answer cut", qPrintable(write)) << write << int(FaultKind::reset);
        QTest::addRow("%s answered 503 before", qPrintable(write)) << write << int(FaultKind::status);
    }
}

// A cart write whose answer is lost and whose cart cannot be read back, then the cashier's next
// change: the cart is read first, the change goes on from what the server holds, and the server's
// cart ends holding what was typed last, with no key sent with two requests.
void TestPosUnknownOutcomes::aCartChangeAfterALostUnreadWrite()
{
    QFETCH(QString, write);
    QFETCH(int, kind);
    OutcomeFixture f;
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    if (write != QLatin1String("add"))
        f.addLine(5, 1, 10);
    const QHash<QString, std::pair<QByteArray, QString>> routes { { "add", { "POST", kAdd } },
        { "update", { "PATCH", kUpdate } }, { "delete", { "DELETE", kDelete } },
        { "client", { "PATCH", QStringLiteral("/api/shopping-cart/*/client/7") } } };
    const auto [method, path] = routes.value(write);
    f.server.faults().add(fault(method, path, FaultKind(kind), 503));
    f.server.faults().add(fault("PATCH", kClient, FaultKind::status, 503)); // the cart's read-back
    QString told;
    try {
        if (write == QLatin1String("add"))
            f.addLine(5, 1, 10);
        else if (write == QLatin1String("update"))
            awaitTask(f.pos().setQty(f.state().cart.first(), 3));
        else if (write == QLatin1String("delete"))
            awaitTask(f.pos().deleteLine(f.state().cart.first()));
        else
            awaitTask(f.pos().changeCartClient(7, QStringLiteral("Client 7")));
        told = f.scripted->toasts.value(f.scripted->toasts.size() - 1);
    } catch (const PosRefusal& refusal) {
        told = refusal.text(); // the change of client tells its caller
    }
    QVERIFY2(told.contains(QStringLiteral("le panier du serveur n'a pas pu être relu")), qPrintable(told));

    // The cashier's next change: another quantity, the line again, another client.
    double expected = 0;
    if (write == QLatin1String("add")) {
        Article article;
        article.id = 5;
        article.name = QStringLiteral("Article 5");
        article.sellingPriceTtc = 10;
        awaitTask(f.pos().quickAddArticle(article, f.scripted, 4));
        expected = 4;
    } else if (write == QLatin1String("update")) {
        awaitTask(f.pos().setQtyForProductId(5, 6));
        expected = 6;
    } else if (write == QLatin1String("delete")) {
        f.addLine(5, 1, 10);
        expected = f.storedItems().isEmpty() ? 0 : f.storedItems().first().value("quantity").toDouble();
        QCOMPARE(expected, kind == int(FaultKind::reset) ? 1.0 : 2.0); // gone, or still there and one more
    } else {
        awaitTask(f.pos().changeCartClient(8, QStringLiteral("Client 8")));
        expected = 1;
    }
    QVERIFY(f.showsTheServersCart());
    QCOMPARE(f.storedItems().size(), 1);
    QCOMPARE(f.storedItems().first().value("quantity").toDouble(), expected);
    if (write == QLatin1String("client")) {
        QCOMPARE(f.book().cart(f.tenant, f.state().shoppingCartId)->clientId, 8);
        QCOMPARE(f.state().selectedClientId, 8);
    }
    QVERIFY(!f.state().cartUnread);
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestPosUnknownOutcomes::validationKeyAndReceipt_data()
{
    QTest::addColumn<int>("kind"); // the fault of the first attempt
    QTest::addColumn<int>("arg");
    QTest::addColumn<bool>("stored"); // the first attempt made the sale
    QTest::addColumn<bool>("sameKey");
    QTest::addColumn<double>("discount"); // the cart discount set in between (jewellery); 0: none
    QTest::newRow("stored, connection cut") << int(FaultKind::reset) << 0 << true << true << 0.0;
    QTest::newRow("stored, answer cut short") << int(FaultKind::malformed) << 0 << true << true << 0.0;
    QTest::newRow("stored, answer held past the limit") << int(FaultKind::hold) << 60 << true << true << 0.0;
    QTest::newRow("answer 500") << int(FaultKind::status) << 500 << false << true << 0.0;
    QTest::newRow("refused 422") << int(FaultKind::status) << 422 << false << false << 0.0;
    // Busy or timed out is no refusal: the sale may still be made under that key.
    QTest::newRow("answer 429") << int(FaultKind::status) << 429 << false << true << 0.0;
    QTest::newRow("answer 408") << int(FaultKind::status) << 408 << false << true << 0.0;
    QTest::newRow("stored, connection cut, then a cart discount")
        << int(FaultKind::reset) << 0 << true << true << 5.0;
    QTest::newRow("answer 500, then a cart discount")
        << int(FaultKind::status) << 500 << false << true << 5.0;
}

// The key outlives an unknown outcome and every local change (other amounts typed, a cart
// discount in the jewellery sector); until a new attempt tells, nothing goes into the cart. The
// receipt is what the server recorded.
void TestPosUnknownOutcomes::validationKeyAndReceipt()
{
    QFETCH(int, kind);
    QFETCH(int, arg);
    QFETCH(bool, stored);
    QFETCH(bool, sameKey);
    QFETCH(double, discount);
    OutcomeFixture f(10s, discount > 0 ? QStringLiteral("jewelry") : QString());
    const QString printer = f.useFilePrinter();
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    const qint64 paidCart = f.state().shoppingCartId;
    f.server.faults().add(fault("POST", kValidate, FaultKind(kind), arg));

    f.scripted->payments = { cash(20, 50) };
    f.scripted->retries = { false };
    QCoro::Task<> paying = f.pos().pay(f.scripted);
    QTRY_COMPARE(f.keysSent().size(), 1);
    if (FaultKind(kind) == FaultKind::hold)
        f.scheduler.advance(PosStateNotifier::kValidationLimit);
    awaitTask(std::move(paying));
    QCOMPARE(f.book().sales(f.tenant).size(), stored ? 1 : 0);
    QCOMPARE(f.state().shoppingCartId, paidCart);
    QVERIFY(!f.state().isSubmitting);
    QCOMPARE(f.scripted->retryQuestions.size(), 1);
    const QString question = f.scripted->retryQuestions.first();
    if (FaultKind(kind) == FaultKind::hold)
        QCOMPARE(question, QStringLiteral("Réseau lent | Validation trop longue. Réessayer ?"));
    else if (sameKey)
        QVERIFY(question.startsWith(QStringLiteral("Erreur de paiement | Validation non confirmée : ")));
    else
        QVERIFY(
            question.startsWith(QStringLiteral("Erreur de paiement | Impossible de valider le panier.\n")));
    QVERIFY(!question.contains(QStringLiteral("ApiError")));
    QCOMPARE(bool(f.state().paymentIdempotencyKey), sameKey);

    // Until the outcome is known, nothing goes into that cart.
    const int adds = f.sent("POST", QStringLiteral("/api/cart-item/"));
    if (sameKey)
        QVERIFY_THROWS_EXCEPTION(std::exception, f.addLine(6, 1, 5));
    QCOMPARE(f.sent("POST", QStringLiteral("/api/cart-item/")), adds);
    QCOMPARE(f.state().cart.size(), 1);

    if (discount > 0) {
        const std::optional<QString> key = f.state().paymentIdempotencyKey;
        f.scripted->lineEdits = { LineEditResult { .quantity = 1, .discount = discount } };
        awaitTask(f.pos().editCartDiscount(f.scripted));
        QCOMPARE(f.state().cartDiscount, discount);
        QVERIFY2(f.state().paymentIdempotencyKey == key,
            "the validation key went with a cart-discount change over an unknown sale");
    }
    f.scripted->payments = { cash(20 - discount, 20) };
    awaitTask(f.pos().pay(f.scripted));
    const QList<QByteArray> keys = f.keysSent();
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.at(1) == keys.at(0), sameKey);
    QCOMPARE(f.book().sales(f.tenant).size(), 1);
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
    QVERIFY(f.state().shoppingCartId > paidCart);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(!f.state().paymentIdempotencyKey);

    // The receipt: the cash the sale was recorded with, and its change. Under the kept key that is
    // the request first sent (50 given), whatever was typed since.
    const QByteArray receipt = TillFixture::printed(printer);
    QVERIFY(receipt.contains(sameKey ? "50,000" : "20,000"));
    QCOMPARE(receipt.contains("30,000"), sameKey);
}

void TestPosUnknownOutcomes::alreadyValidatedCartCompletesItsSale_data()
{
    QTest::addColumn<bool>("named"); // the refusal names the sale
    QTest::addColumn<bool>("made"); // the sale is there to be found
    QTest::newRow("the server names the sale") << true << true;
    QTest::newRow("the server names none: found in the session's sales") << false << true;
    QTest::newRow("the server names none, and none is found") << false << false;
}

// The server says the cart is a sale already: that sale is read, printed once, and a new cart
// opens; a receipt that cannot be printed is said with the sale's own message.
void TestPosUnknownOutcomes::alreadyValidatedCartCompletesItsSale()
{
    QFETCH(bool, named);
    QFETCH(bool, made);
    OutcomeFixture f;
    const QString printer = f.useFilePrinter();
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    const qint64 paidCart = f.state().shoppingCartId;
    std::optional<PosTicket> sale;
    if (made) {
        // Validated meanwhile under another key, with 50 given.
        ShoppingCartController& carts = *f.container->notifier(shoppingCartControllerProvider);
        sale = awaitTask(carts.validateShoppingCartWithPayments(
            ValidateCartRequest::fromPaymentResult(paidCart, cash(20, 50).models, std::nullopt,
                QStringLiteral("earlier-key"), std::nullopt, QStringLiteral("SALE"), 0)));
    }
    if (!named)
        f.server.answerWith("POST", QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(paidCart),
            standin::Answer::problem(409, QStringLiteral("Conflict"), QStringLiteral("Panier déjà validé."),
                QStringLiteral("CART_ALREADY_VALIDATED"), QString()));

    f.scripted->payments = { cash(20, 20) };
    awaitTask(f.pos().pay(f.scripted));
    QVERIFY(f.scripted->retryQuestions.isEmpty());
    QCOMPARE(f.book().sales(f.tenant).size(), made ? 1 : 0);
    QVERIFY(f.state().shoppingCartId > paidCart);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(!f.state().paymentIdempotencyKey);
    if (made) {
        QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
        const QByteArray receipt = TillFixture::printed(printer);
        QVERIFY(receipt.contains("50,000"));
        QVERIFY(receipt.contains("30,000"));
        QCOMPARE(
            f.server.requestsTo(QStringLiteral("/api/receipt-print/sales/%1/snapshot").arg(sale->id)).size(),
            1);
    } else {
        QCOMPARE(f.scripted->toasts.last(),
            QStringLiteral(
                "Paiement validé. Ticket non imprimé : la vente de ce panier n'a pas été retrouvée. "
                "Réimprimez-le depuis « Ventes caisse »."));
        QVERIFY(TillFixture::printed(printer).isEmpty());
    }

    // The next cart takes articles again.
    f.addLine(6, 1, 5);
    QCOMPARE(f.storedItems().size(), 1);
}

void TestPosUnknownOutcomes::emptyingTheCartOfAnUnknownSale_data()
{
    QTest::addColumn<int>("kind"); // the fault of the lost validation
    QTest::addColumn<int>("arg");
    QTest::addColumn<bool>("stored"); // it made the sale
    QTest::addColumn<bool>("keyIgnored"); // the server answers a known cart 409, naming no sale
    QTest::newRow("stored, connection cut") << int(FaultKind::reset) << 0 << true << false;
    QTest::newRow("stored, answer cut short") << int(FaultKind::malformed) << 0 << true << false;
    QTest::newRow("stored, by a server that ignores the key") << int(FaultKind::reset) << 0 << true << true;
    QTest::newRow("answer 503, nothing stored") << int(FaultKind::status) << 503 << false << false;
}

// "Vider le panier" while the sale is unknown asks the server first: a sale made is completed
// once, with its receipt, before the new cart; a sale not made can no longer be made.
void TestPosUnknownOutcomes::emptyingTheCartOfAnUnknownSale()
{
    QFETCH(int, kind);
    QFETCH(int, arg);
    QFETCH(bool, stored);
    QFETCH(bool, keyIgnored);
    OutcomeFixture f;
    const QString printer = f.useFilePrinter();
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    f.addLine(5, 2, 10);
    const qint64 leftCart = f.state().shoppingCartId;
    f.server.faults().add(fault("POST", kValidate, FaultKind(kind), arg));
    f.scripted->payments = { cash(20, 50) };
    f.scripted->retries = { false };
    awaitTask(f.pos().pay(f.scripted));
    QCOMPARE(f.book().sales(f.tenant).size(), stored ? 1 : 0);
    QCOMPARE(f.keysSent().size(), 1);
    if (keyIgnored) {
        const standin::Answer known = standin::Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Panier déjà validé."), QStringLiteral("CART_ALREADY_VALIDATED"), QString());
        f.server.answerWith(
            "POST", QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(leftCart), known);
        f.server.answerWith(
            "DELETE", QStringLiteral("/api/cart-item/shopping-carts/%1/items").arg(leftCart), known);
    }

    awaitTask(f.pos().emptyCart());
    QCOMPARE(f.book().sales(f.tenant).size(), stored ? 1 : 0);
    const QList<QByteArray> keys = f.keysSent();
    QCOMPARE(keys.size(), 2); // asked once more, under the same key
    QCOMPARE(keys.at(1), keys.at(0));
    QVERIFY(f.state().shoppingCartId > leftCart);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(!f.state().paymentIdempotencyKey);
    QVERIFY(!f.state().isSubmitting);
    if (stored) {
        QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Paiement validé."));
        const qint64 saleId = f.book().sales(f.tenant).first().id;
        QCOMPARE(
            f.server.requestsTo(QStringLiteral("/api/receipt-print/sales/%1/snapshot").arg(saleId)).size(),
            1);
        const QByteArray receipt = TillFixture::printed(printer);
        QVERIFY(receipt.contains("50,000"));
        QVERIFY(receipt.contains("30,000"));
    } else {
        QCOMPARE(
            f.scripted->toasts.last(), QStringLiteral("Panier vidé : la vente n'avait pas été enregistrée."));
        QVERIFY(f.book().cart(f.tenant, leftCart)->items.isEmpty());
        QVERIFY(TillFixture::printed(printer).isEmpty());
    }

    // The new cart takes articles; the old one can never become a second sale.
    f.addLine(6, 1, 5);
    QCOMPARE(f.storedItems().size(), 1);
    QCOMPARE(f.book().sales(f.tenant).size(), stored ? 1 : 0);
}

void TestPosUnknownOutcomes::unreadableArticleIsRefusedBeforeAnyWrite_data()
{
    QTest::addColumn<double>("price");
    QTest::newRow("1e308") << 1e308;
    QTest::newRow("-1e308") << -1e308;
    QTest::newRow("above what a till takes") << 2e9;
}

// An article the till could not read back from the server's cart never reaches it.
void TestPosUnknownOutcomes::unreadableArticleIsRefusedBeforeAnyWrite()
{
    QFETCH(double, price);
    OutcomeFixture f;
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    Article article;
    article.id = 7;
    article.name = QStringLiteral("Fût");
    article.sellingPriceTtc = price;
    awaitTask(f.pos().quickAddArticle(article, f.scripted, 1));
    awaitTask(f.pos().addArticleToCart(article));
    QCOMPARE(f.sent("POST", QStringLiteral("/api/cart-item/")), 0);
    QVERIFY(f.storedItems().isEmpty());
    QVERIFY(!f.state().cartUnread);
    QCOMPARE(f.scripted->toasts.last(),
        QStringLiteral("« Fût » non ajouté : son prix n'est pas un montant que la caisse peut encaisser. "
                       "Corrigez-le dans la fiche article."));
    f.addLine(5, 1, 10);
    QCOMPARE(f.storedItems().size(), 1);
}

// The server holds a line the till cannot read: paying says so, and emptying the cart on the
// server is how the till goes on.
void TestPosUnknownOutcomes::unreadableServerCartCanBeEmptied()
{
    OutcomeFixture f;
    f.pos().attachView(f.scripted);
    QTRY_VERIFY(f.ready());
    standin::TillCart* cart = f.book().cart(f.tenant, f.state().shoppingCartId);
    cart->items.append(
        QJsonObject { { "id", 900 }, { "productId", 7 }, { "quantity", 1 }, { "unitPrice", 1e308 } });
    f.server.faults().add(fault("POST", kAdd, FaultKind::reset));
    f.addLine(5, 1, 10);
    QVERIFY(f.state().cartUnread);
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(PosCartValues::fromState(f.state(), 0, 0, PosCartHost::scan).cartUnread);
    QVERIFY((PosCartFooterValues { .count = 0, .cartUnread = true }).canEmpty());

    f.scripted->payments = { cash(0, 0) };
    QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(f.pos().pay(f.scripted)));
    QVERIFY(f.scripted->sheetTotals.isEmpty());
    QCOMPARE(f.scripted->toasts.last(),
        QStringLiteral("Panier non vérifié : le panier du serveur est illisible, videz-le pour continuer."));
    // It asks the cashier to act: it stays on screen until then.
    QCOMPARE(f.scripted->refusals, QStringList { f.scripted->toasts.last() });

    awaitTask(f.pos().emptyCart());
    QVERIFY(f.storedItems().isEmpty());
    QVERIFY(!f.state().cartUnread);
    f.addLine(5, 1, 10);
    QCOMPARE(f.storedItems().size(), 1);
    QVERIFY(f.showsTheServersCart());
}

QTEST_MAIN(TestPosUnknownOutcomes)
#include "test_pos_unknown_outcomes.moc"
