// The client of the cart, the quick-add seed and the raw keys of the till state holder, on the
// stand-in's request log.
#include "../entry/till_entry_fixture.h"

#include "features/articles/public/article.h"
#include "features/pos/state/cart_after_client_change.h"
#include "features/pos/state/raw_key_event.h"
#include "standin/routes/routes.h"

#include <QTest>

#include <memory>

// The data tables below carry these types in their columns, either directly or inside a QList, and
// QTest stores and fetches a column's values through the meta-type system.
Q_DECLARE_METATYPE(zantiro::PosLine)
Q_DECLARE_METATYPE(zantiro::RawKeyEvent)
Q_DECLARE_METATYPE(std::optional<zantiro::ClientPickerResult>)

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kClientChange = QStringLiteral("/api/shopping-cart/{cartId}/client/{clientId}");

struct Fixture : TillEntryFixture {
    using TillEntryFixture::TillEntryFixture;

    // Returns the paths in the order sent. The filter is wider than the client route: any other
    // PATCH on a shopping cart would land in the list too and break the exact comparisons made
    // with it.
    QStringList clientChanges() const
    {
        QStringList sent;
        for (const standin::HttpRequest& r : server.requests())
            if (r.method == "PATCH" && r.path.startsWith(QStringLiteral("/api/shopping-cart/")))
                sent.append(r.path);
        return sent;
    }
    // The cart id is read from the state when this is called, so the result matches a logged
    // request only while the till is still on the cart that the request was for.
    QString changePath(qint64 clientId)
    {
        return QStringLiteral("/api/shopping-cart/%1/client/%2").arg(state().shoppingCartId).arg(clientId);
    }
    Article article(qint64 id, const QString& name)
    {
        Article a;
        a.id = id;
        a.name = name;
        a.sellingPriceTtc = 2;
        return a;
    }
};

// Builds a cart line for the merge table. An empty id is a line the server has never stored.
PosLine line(std::optional<qint64> id, qint64 productId, double quantity, std::optional<double> sold = {})
{
    PosLine l;
    l.id = id;
    l.productId = productId;
    l.quantity = quantity;
    l.soldQuantity = sold;
    // A sold quantity makes the line a return: line(11, 5, 1, 2.0) is a return of 1 out of 2 sold,
    // while line(11, 5, 1) keeps the default type.
    if (sold)
        l.lineType = PosLineType::returnLine;
    return l;
}

// Key and text are given separately because they need not agree: Ctrl+A is Qt::Key_A with the text
// \x01. The aggregate below takes its members in another order than these parameters.
RawKeyEvent key(int k, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}, bool down = true)
{
    return RawKeyEvent { down, k, modifiers, text };
}

} // namespace

class TestPosStateClient : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after each test function and each data row, so the requests, toasts and
    // canned answers of one row do not reach the next. References obtained from make() end here.
    void cleanup() { m_f.reset(); }

    void pickingAClientChangesTheServerCart_data();
    void pickingAClientChangesTheServerCart();
    void clearingSendsTheCounterClient();
    void withoutAServerCartOnlyTheStateChanges();
    void aFailedChangeKeepsTheState();
    void theServersLinesReplaceTheCart();
    void linesTheServerNeverHadStay_data();
    void linesTheServerNeverHadStay();
    void rawKeysFillTheBuffer_data();
    void rawKeysFillTheBuffer();
    void f2SeedsTheLineLastEdited();

private:
    // With openCash false the till starts without a server cart, its shoppingCartId below 1. The
    // wait runs the event loop for up to 10 s, and running out of time only logs a warning. The
    // returned reference is valid until the next make() or cleanup().
    Fixture& make(bool openCash = true)
    {
        m_f = std::make_unique<Fixture>(openCash);
        // A test reading the state before start-up has ended fails on it.
        if (!QTest::qWaitFor([this] { return m_f->started(); }, 10000))
            qWarning("the till did not start");
        return *m_f;
    }
    // Stays empty in a test that never calls make(), such as the merge table, and resetting it is
    // then a no-op.
    std::unique_ptr<Fixture> m_f;
};

// The counter has two forms, hence two columns for the client: the server is sent client 1, while
// the state holds no id at all and only the name "Client Comptoir".
void TestPosStateClient::pickingAClientChangesTheServerCart_data()
{
    QTest::addColumn<std::optional<ClientPickerResult>>("picked");
    QTest::addColumn<qint64>("sentClient"); // 0: nothing sent
    QTest::addColumn<std::optional<qint64>>("clientId");
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<QString>("message");
    QTest::newRow("a customer") << std::optional(ClientPickerResult { 7, "Karim Mejri" }) << qint64(7)
                                << std::optional<qint64>(7) << "Karim Mejri"
                                << "Client modifié.";
    QTest::newRow("the counter") << std::optional(ClientPickerResult::counter()) << qint64(1)
                                 << std::optional<qint64>() << "Client Comptoir"
                                 << "Client comptoir sélectionné.";
    // No customer the server could take: the counter, and the cashier told why.
    QTest::newRow("an id of 0 counts as the counter, said")
        << std::optional(ClientPickerResult { 0, "?" }) << qint64(1) << std::optional<qint64>()
        << "Client Comptoir"
        << "La fiche de « ? » est illisible (sans identifiant) : la vente est au Client Comptoir. "
           "Choisissez un autre client ou faites corriger sa fiche.";
    // An empty optional is not the counter: nothing is sent, nothing is said, and the client stays
    // as it was.
    QTest::newRow("closed without a choice")
        << std::optional<ClientPickerResult>() << qint64(0) << std::optional<qint64>() << "Client Comptoir"
        << "";
}

void TestPosStateClient::pickingAClientChangesTheServerCart()
{
    QFETCH(std::optional<ClientPickerResult>, picked);
    QFETCH(qint64, sentClient);
    QFETCH(std::optional<qint64>, clientId);
    QFETCH(QString, clientName);
    QFETCH(QString, message);
    Fixture& f = make();
    // The scripted view hands this out when the picker opens, so it has to be set before
    // pickClient runs.
    f.view->nextPick = picked;
    awaitTask(f.notifier().pickClient(f.view));
    QCOMPARE(f.view->pickerShown, 1);
    // The whole log is compared, not searched, so a change sent twice fails just as a missing one
    // does.
    QCOMPARE(f.clientChanges(), sentClient ? QStringList { f.changePath(sentClient) } : QStringList {});
    QCOMPARE(f.state().selectedClientId, clientId);
    QCOMPARE(f.state().selectedClientName, clientName);
    QCOMPARE(f.view->toasts, message.isEmpty() ? QStringList {} : QStringList { message });
    if (sentClient)
        QCOMPARE(f.book().cart(standin::demo::companyCode.toString(), f.state().shoppingCartId)->clientId,
            sentClient);
}

// Client 5 is set through changeCartClient, which is given no view and adds no toast, so the
// single toast expected at the end can only come from the clearing.
void TestPosStateClient::clearingSendsTheCounterClient()
{
    Fixture& f = make();
    awaitTask(f.notifier().changeCartClient(5, QStringLiteral("Société Méditerranéenne de Distribution")));
    QCOMPARE(f.state().selectedClientId, 5);
    awaitTask(f.notifier().clearClient(f.view));
    // The outer parentheses are needed: the preprocessor does not see braces as grouping, and the
    // comma inside the list would split the macro's argument.
    QCOMPARE(f.clientChanges(), (QStringList { f.changePath(5), f.changePath(1) }));
    QCOMPARE(f.state().selectedClientId, std::nullopt);
    QCOMPARE(f.state().selectedClientName, QStringLiteral("Client Comptoir"));
    QCOMPARE(f.view->toasts, QStringList { "Client Comptoir sélectionné." });
}

void TestPosStateClient::withoutAServerCartOnlyTheStateChanges()
{
    Fixture& f = make(false);
    // The precondition of this test: without it, an empty request log would say nothing about a
    // till that has no server cart.
    QVERIFY(f.state().shoppingCartId < 1);
    f.view->nextPick = ClientPickerResult { 9, QStringLiteral("Walid Bouazizi") };
    awaitTask(f.notifier().pickClient(f.view));
    QCOMPARE(f.state().selectedClientId, 9);
    QCOMPARE(f.state().selectedClientName, QStringLiteral("Walid Bouazizi"));
    QVERIFY(f.clientChanges().isEmpty());
    QCOMPARE(f.view->toasts, QStringList { "Client modifié." });
}

// A line is put in the cart first, so the comparison of whole states also shows that a refused
// client change leaves the lines alone.
void TestPosStateClient::aFailedChangeKeepsTheState()
{
    Fixture& f = make();
    awaitTask(f.notifier().quickAddArticle(f.article(3, QStringLiteral("Sami")), f.view, 2));
    const PosState before = f.state();
    // The till reads a server cart back through this same PATCH route, so the one answer fails
    // both the change and the read-back after it, which is why cartUnread is expected below. It
    // stays in force for clearClient too.
    f.server.answerWith("PATCH", kClientChange,
        standin::Answer::problem(503, QStringLiteral("Service Unavailable"),
            QStringLiteral("Panier indisponible."), QStringLiteral("UNAVAILABLE"), QString()));
    f.view->nextPick = ClientPickerResult { 7, QStringLiteral("Karim Mejri") };
    awaitTask(f.notifier().pickClient(f.view));
    // The same cart and client; only that the server's cart could not be read back since.
    PosState unread = before;
    unread.cartUnread = true;
    QCOMPARE(f.state(), unread);
    QCOMPARE(f.view->toasts.size(), 1);
    QVERIFY2(f.view->toasts.first().startsWith(QStringLiteral("Erreur modification client: ")),
        qPrintable(f.view->toasts.first()));
    QVERIFY(f.view->toasts.first().contains(QStringLiteral("Panier indisponible")));
    // The cashier is shown the server's own sentence, without the status number.
    QVERIFY(!f.view->toasts.first().contains(QStringLiteral("503")));

    awaitTask(f.notifier().clearClient(f.view));
    // A second failure changes nothing more: the line, the client and the unread mark are those
    // left by the first.
    QCOMPARE(f.state(), unread);
    QVERIFY(f.view->toasts.last().startsWith(QStringLiteral("Erreur suppression client: ")));
}

void TestPosStateClient::theServersLinesReplaceTheCart()
{
    Fixture& f = make();
    awaitTask(f.notifier().quickAddArticle(f.article(3, QStringLiteral("Sami")), f.view, 2));
    // The server holds one more line than the till knows of.
    standin::TillCart* cart = f.book().cart(standin::demo::companyCode.toString(), f.state().shoppingCartId);
    // Copying a stored item gives the extra line every field the server's answer needs; only the
    // id and quantity differ. The copy detaches when written to, so the first item keeps its own
    // values.
    QJsonObject extra = cart->items.first();
    extra.insert("id", 999);
    extra.insert("quantity", 4);
    cart->items.append(extra);
    awaitTask(f.notifier().changeCartClient(7, QStringLiteral("Karim Mejri")));
    // One line from the quick add and one that only the server knew. The till learns of the second
    // from the answer to the client change, and it comes last as in the server's cart.
    QCOMPARE(f.state().cart.size(), 2);
    QCOMPARE(f.state().cart.last().id, 999);
    QCOMPARE(f.state().cart.last().quantity, 4.0);
}

// Ids decide the merge: a local line with an id follows the server's answer, a local line without
// one is kept where it stands.
void TestPosStateClient::linesTheServerNeverHadStay_data()
{
    QTest::addColumn<QList<PosLine>>("local");
    QTest::addColumn<QList<PosLine>>("server");
    QTest::addColumn<QList<PosLine>>("merged");
    // A return line for article 4 with 3 sold and nothing returned yet, and no id since the server
    // never had it.
    const PosLine unsaved = line(std::nullopt, 4, 0, 3.0);
    PosLine saved = line(11, 5, 1, 2.0);
    saved.alreadyReturnedQuantity = 1;
    // The server's version of `saved`: the same id 11 with a price of its own, but without the
    // sold and already returned quantities.
    PosLine answered = line(11, 5, 1);
    answered.lineType = PosLineType::returnLine;
    answered.unitPrice = 9.5;
    // The expected merge of the two: type, quantity and the price 9.5 from the server, 2 sold and
    // 1 already returned from the till.
    PosLine kept = answered;
    kept.soldQuantity = 2.0;
    kept.alreadyReturnedQuantity = 1;
    const PosLine other = line(12, 6, 2);
    QTest::newRow("a return cart") << QList<PosLine> { unsaved, saved } << QList<PosLine> { answered }
                                   << QList<PosLine> { unsaved, kept };
    QTest::newRow("an unsaved line keeps its place") << QList<PosLine> { saved,
        unsaved } << QList<PosLine> { answered } << QList<PosLine> { kept, unsaved };
    QTest::newRow("a line the server dropped goes")
        << QList<PosLine> { saved, other } << QList<PosLine> { answered } << QList<PosLine> { kept };
    QTest::newRow("a line only the server holds comes last")
        << QList<PosLine> { unsaved } << QList<PosLine> { other } << QList<PosLine> { unsaved, other };
}

// Calls the merge function on its own, with no till started. Comparing the lists checks the order
// of the lines as well as their content.
void TestPosStateClient::linesTheServerNeverHadStay()
{
    QFETCH(QList<PosLine>, local);
    QFETCH(QList<PosLine>, server);
    QFETCH(QList<PosLine>, merged);
    QCOMPARE(cartAfterClientChange(local, server), merged);
}

void TestPosStateClient::rawKeysFillTheBuffer_data()
{
    QTest::addColumn<QList<RawKeyEvent>>("events");
    QTest::addColumn<QString>("buffer");
    QTest::newRow("typed") << QList<RawKeyEvent> { key(Qt::Key_A, "A"), key(Qt::Key_B, "b") } << "Ab";
    QTest::newRow("backspace") << QList<RawKeyEvent> { key(Qt::Key_A, "A"), key(Qt::Key_B, "b"),
        key(Qt::Key_Backspace, "\b") }
                               << "A";
    QTest::newRow("backspace on nothing") << QList<RawKeyEvent> { key(Qt::Key_Backspace, "\b") } << "";
    // The backspace leaves "A" in the buffer, so Escape still has something to empty.
    QTest::newRow("escape empties") << QList<RawKeyEvent> { key(Qt::Key_A, "A"), key(Qt::Key_B, "b"),
        key(Qt::Key_Backspace, "\b"), key(Qt::Key_Escape, "\x1b") }
                                    << "";
    QTest::newRow("Ctrl+A adds nothing")
        << QList<RawKeyEvent> { key(Qt::Key_A, "\x01", Qt::ControlModifier) } << "";
    // The text here is a printable "b", so only the Alt modifier can keep it out of the buffer.
    QTest::newRow("Alt+B adds nothing") << QList<RawKeyEvent> { key(Qt::Key_B, "b", Qt::AltModifier) } << "";
    QTest::newRow("Ctrl+Backspace keeps the buffer")
        << QList<RawKeyEvent> { key(Qt::Key_A, "A"), key(Qt::Key_Backspace, "\b", Qt::ControlModifier) }
        << "A";
    QTest::newRow("F4 changes nothing") << QList<RawKeyEvent> { key(Qt::Key_1, "1"), key(Qt::Key_F4) } << "1";
    // Enter drops the "12" typed so far, and the 3 starts a new buffer instead of making "123".
    QTest::newRow("Enter ends a code") << QList<RawKeyEvent> { key(Qt::Key_1, "1"), key(Qt::Key_2, "2"),
        key(Qt::Key_Return, "\r"), key(Qt::Key_3, "3") }
                                       << "3";
    // The keypad's Enter is another key code and carries a modifier of its own, which must not be
    // treated like Ctrl or Alt.
    QTest::newRow("keypad Enter ends a code")
        << QList<RawKeyEvent> { key(Qt::Key_1, "1"), key(Qt::Key_Enter, "\r", Qt::KeypadModifier) } << "";
    QTest::newRow("releases are not keys") << QList<RawKeyEvent> { key(Qt::Key_A, "A", {}, false) } << "";
    // Shift is part of ordinary typing, so unlike Ctrl and Alt it lets the text through.
    QTest::newRow("shifted and accented")
        << QList<RawKeyEvent> { key(Qt::Key_E, "É", Qt::ShiftModifier) } << "É";
}

void TestPosStateClient::rawKeysFillTheBuffer()
{
    QFETCH(QList<RawKeyEvent>, events);
    QFETCH(QString, buffer);
    Fixture& f = make(false);
    // The caller owns the buffer and passes the same one with each event; the notifier edits it in
    // place.
    QString typed;
    for (const RawKeyEvent& event : events)
        f.notifier().onRawKey(event, typed);
    QCOMPARE(typed, buffer);
    // Raw keys stay in the caller's buffer and do not leak into the search field.
    QCOMPARE(f.state().searchTerm, QString());
}

// Follows the quick-add seed: an article, a quantity and a version that grows with each seed.
void TestPosStateClient::f2SeedsTheLineLastEdited()
{
    Fixture& f = make();
    // With no line to seed from, the version does not move.
    f.notifier().focusSelectedLineForQuickEdit(); // an empty cart
    QCOMPARE(f.state().quickAddSeedVersion, 0);

    awaitTask(f.notifier().quickAddArticle(f.article(7, QStringLiteral("Sept")), f.view, 2));
    awaitTask(f.notifier().quickAddArticle(f.article(8, QStringLiteral("Huit")), f.view, 3));
    // A copy taken now, since the same line is needed again for the deletion at the end.
    const PosLine seven = f.state().cart.first();
    // Article 7 is neither the last added nor the last in the cart, so a seed of 7 with quantity 2
    // shows that the selection decides.
    f.notifier().selectLine(seven);
    f.notifier().focusSelectedLineForQuickEdit();
    QCOMPARE(f.state().quickAddSeedVersion, 1);
    QCOMPARE(f.state().quickAddProductId, 7);
    QCOMPARE(f.state().quickAddQty, 2.0);
    QCOMPARE(f.state().lastEditedProductId, 7);

    // A second seed is a new version; clearing keeps it.
    f.notifier().focusSelectedLineForQuickEdit();
    // Article and quantity are the same as before, so the version is the only sign that a new seed
    // was asked for.
    QCOMPARE(f.state().quickAddSeedVersion, 2);
    f.notifier().clearQuickAddSeed();
    QCOMPARE(f.state().quickAddProductId, std::nullopt);
    QCOMPARE(f.state().quickAddQty, std::nullopt);
    QCOMPARE(f.state().quickAddSeedVersion, 2);

    // Once its line is gone, the last line of the cart.
    awaitTask(f.notifier().deleteLine(seven));
    f.notifier().focusSelectedLineForQuickEdit();
    QCOMPARE(f.state().quickAddProductId, 8);
    QCOMPARE(f.state().quickAddQty, 3.0);
}

QTEST_MAIN(TestPosStateClient)
#include "test_pos_state_client.moc"
