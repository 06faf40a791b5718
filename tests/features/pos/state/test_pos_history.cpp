#include "../scripted_pos_view.h"
#include "../till_fixture.h"

#include "features/pos/presentation/history/sales_history_sheet.h"
#include "features/pos/state/pos_state_notifier.h"
#include "features/printing/public/printer_prefs.h"
#include "standin/books/sales_book.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using standin::Fault;
using standin::FaultKind;

namespace {

// The search is a POST whose page and size travel in the query, while the register and session ids
// are in the JSON body.
const QString kSearch = QStringLiteral("/api/sales/search");

// With the three rates at zero nothing is added to or taken off quantity times price: 2 at 15
// makes the 30 paid in the reprint test.
QJsonObject lineJson(std::optional<qint64> productId, const QString& name, double quantity, double price)
{
    QJsonObject line { { "productName", name }, { "quantity", quantity }, { "unitPriceHt", price },
        { "tvaRate", 0 }, { "fodecRate", 0 }, { "discountRate", 0 } };
    // Without a product id the key is absent, not null. The return test uses such a line to see
    // that it stays out of the cart.
    if (productId)
        line.insert("productId", *productId);
    return line;
}

// The till with scripted dialogs; its session, when opened, holds the sales made with addSale.
struct HistoryFixture : TillFixture {
    // The session is opened before pos() is first called, so it already exists when the notifier
    // starts. Without one, session stays 0, which ready() takes to mean that no cart is to be
    // waited for.
    explicit HistoryFixture(bool withSession = true)
    {
        if (withSession)
            session = openSession().id;
        // The result is dropped on purpose: the call is there so that the notifier exists before
        // the test waits on ready().
        pos();
    }

    PosStateNotifier& pos() { return *container->notifier(posStateProvider); }
    // The demo cashier may not cancel a sale: these tests' one may.
    void grantCancel()
    {
        // This is a copy, so the permission counts only once addUser stores it again. The result
        // of user() is dereferenced unchecked: the demo cashier must exist in the store. Tests
        // that cancel call this right after building the fixture, before waiting on ready().
        standin::User cashier = *server.store().user(tenant, standin::demo::cashierUser.toString());
        cashier.granted.append(QStringLiteral("SALE_CANCEL"));
        server.store().addUser(cashier);
    }
    const PosState& state() { return pos().state(); }
    // The configuration is enough without a session. With one, a shopping cart id above 0 must
    // have arrived too, or a test could add lines or pay before the till has a cart.
    bool ready() { return state().cfg && (!session || state().shoppingCartId > 0); }
    standin::SalesBook& sales() { return server.book<standin::SalesBook>(); }

    // A validated ticket of this session, as the till's validation stores it.
    QJsonObject addSale(QJsonArray lines, QJsonArray payments = {}, qint64 inSession = 0)
    {
        // Goes to the book directly, so no request shows up in the server's log. An inSession of 0
        // stands for the fixture's own session; another value files the sale elsewhere, as
        // pagesOfTheSession does with session + 1000. The returned JSON is where tests get the id
        // and document number.
        return sales().addValidatedSale(tenant,
            QJsonObject { { "documentType", "RECEIPT" }, { "type", "SALE" }, { "saleDetails", lines },
                { "payments", payments }, { "cashRegisterId", 1 },
                { "cashRegisterSessionId", inSession ? inSession : session } });
    }
    QJsonObject addSimpleSale(double price = 10)
    {
        return addSale({ lineJson(5, QStringLiteral("Stylo"), 1, price) });
    }
    // Looks only in the page now loaded, so a sale on another page, or any sale once the history
    // is hidden, gives nullptr. A cancellation replaces the entry with another object: look the
    // sale up again afterwards instead of keeping the old pointer.
    SalePtr listed(qint64 id)
    {
        for (const SalePtr& sale : state().salesHistory) {
            if (sale->id == id)
                return sale;
        }
        return nullptr;
    }
    // Tests also compare the number of searches, to prove that a page was not loaded again.
    QList<standin::HttpRequest> searches() const { return server.requestsTo(kSearch, "POST"); }
    // The name is built from the product id so that a cart line can be told from a sold one on
    // paper: product 6 gives "Panier 6", which the reprint test looks for in capitals.
    PosLine cartLine(qint64 productId, double quantity, double price)
    {
        PosLine line;
        line.productId = productId;
        line.quantity = quantity;
        line.unitPrice = price;
        line.name = QStringLiteral("Panier %1").arg(productId);
        return line;
    }
    // Receipts go to a file standing for the printer's device.
    QString useFilePrinter()
    {
        PrinterPrefs prefs;
        prefs.mode = PrinterMode::linuxDevice;
        prefs.linuxDevice = printerDir.filePath(QStringLiteral("printer"));
        prefs.showSuccessSnack = false;
        PrinterPrefs::save(preferences, prefs);
        // Opening for writing creates the file, or empties an existing one, so the path is there
        // before a ticket is printed. It lies in printerDir and goes away with the fixture.
        QFile device(*prefs.linuxDevice);
        device.open(QIODevice::WriteOnly);
        return *prefs.linuxDevice;
    }

    const QString tenant = standin::demo::companyCode.toString();
    qint64 session = 0;
    // Passed to the notifier with each call that talks to the cashier. It replays the queued
    // answers and keeps the toasts and questions in order, which is why tests read toasts.last().
    std::shared_ptr<ScriptedPosView> scripted = std::make_shared<ScriptedPosView>();
    QTemporaryDir printerDir;
};

// A file that cannot be opened reads as empty, so a missing ticket fails the caller's contains()
// checks.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The widget of that name the cashier sees now.
template <class T = QWidget> T* shown(QWidget& sheet, const QString& name)
{
    // A widget dropped with deleteLater() stays a child of the sheet until its deferred delete is
    // handled. Handling those now keeps a replaced row from being found under the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (T* w : sheet.findChildren<T*>(QStringLiteral("pos-sales-history-") + name)) {
        // Visibility is judged relative to the sheet, so a widget inside a hidden panel is skipped
        // even though it still exists.
        if (w->isVisibleTo(&sheet))
            return w;
    }
    return nullptr;
}

// A label that is missing or hidden gives an empty string, which cannot be told from a label
// without text. Compare with a non-empty text to prove that the label is there.
QString shownText(QWidget& sheet, const QString& name)
{
    QLabel* l = shown<QLabel>(sheet, name);
    return l ? l->text() : QString();
}

// The totals and page number are taken as given, not worked out from the sales, so a test can
// announce two pages of one sale each although the stated size is 20.
standin::Answer pageOf(const QList<QJsonObject>& sales, int totalPages, int totalElements, int number)
{
    QJsonArray content;
    for (const QJsonObject& sale : sales)
        content.append(sale);
    return standin::Answer::json(200,
        QJsonObject { { "content", content }, { "totalPages", totalPages },
            { "totalElements", totalElements }, { "number", number }, { "size", 20 } });
}

} // namespace

// Qt Test runs a slot once for each row of the matching _data slot. The tests share nothing, since
// each builds its own fixture, so they can be run alone or in another order.
class TestPosHistory : public QObject {
    Q_OBJECT

private slots:
    void withoutSessionNothingIsAsked();
    void pagesOfTheSession();
    void onlyThePageAskedLastIsShown();
    void returnCartFromASale_data();
    void returnCartFromASale();
    void refusedOrBlockedReturnChangesNothing();
    void validatedReturnIsListedUnderItsSale();
    void cancelMarksOnlyThatSale();
    void failedCancellation_data();
    void failedCancellation();
    void historyFollowsTheSession();
    void reprintPrintsTheSaleItself();
    void reprintWithoutPrinterIsAFailure_data();
    void reprintWithoutPrinterIsAFailure();
    void saleWithoutIdIsRefused();
    void sheetOverTheTill();
};

// Both ways in, opening the history and asking for a page, are turned away with the same toast
// before a search is sent, and the panel stays closed.
void TestPosHistory::withoutSessionNothingIsAsked()
{
    HistoryFixture f(false);
    QTRY_VERIFY(f.ready());
    awaitTask(f.pos().showSalesHistory(f.scripted));
    awaitTask(f.pos().loadSalesHistoryPage(f.scripted, 1));
    QCOMPARE(f.scripted->toasts,
        QStringList({ "Aucune session de caisse ouverte.", "Aucune session de caisse ouverte." }));
    QVERIFY(!f.state().showSalesHistory);
    QVERIFY(f.searches().isEmpty());
}

// With pages of 20, 22 sales make two pages: page 0 holds 20 and page 1 the remaining 2.
void TestPosHistory::pagesOfTheSession()
{
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    awaitTask(f.pos().showSalesHistory(f.scripted));
    QVERIFY(f.state().showSalesHistory);
    // An empty session still opens the panel; the toast only explains why it has no rows.
    QCOMPARE(f.scripted->toasts, QStringList { "Aucune vente pour cette session de caisse." });

    for (int i = 0; i < 22; ++i)
        f.addSimpleSale(i + 1);
    // This sale belongs to another session. The total staying at 22, not 23, shows that the search
    // is limited to the till's own session.
    f.addSale({ lineJson(5, QStringLiteral("Autre session"), 1, 3) }, {}, f.session + 1000);
    // A negative page is brought up to 0 before it is sent, as the query checked below shows.
    awaitTask(f.pos().loadSalesHistoryPage(f.scripted, -1));
    // Kept by value, because searches() returns a temporary list.
    const standin::HttpRequest asked = f.searches().last();
    QCOMPARE(asked.queryValue("page"), QStringLiteral("0"));
    QCOMPARE(asked.queryValue("size"), QStringLiteral("20"));
    QCOMPARE(asked.jsonObject().value("cashRegisterId").toInteger(), 1);
    QCOMPARE(asked.jsonObject().value("cashRegisterSessionId").toInteger(), f.session);
    QCOMPARE(f.state().salesHistory.size(), 20);
    QCOMPARE(f.state().salesHistoryPage, 0);
    QCOMPARE(f.state().salesHistoryTotalPages, 2);
    QCOMPARE(f.state().salesHistoryTotalElements, 22);

    awaitTask(f.pos().loadSalesHistoryPage(f.scripted, 1));
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("1"));
    QCOMPARE(f.state().salesHistory.size(), 2);
    QCOMPARE(f.state().salesHistoryPage, 1);

    // A failed page leaves the one shown.
    f.server.answerWith("POST", kSearch, standin::Answer::json(500, QJsonObject { { "message", "panne" } }));
    // Page 0 is asked for while page 1 is shown, so page number 1 with 2 rows can only be the
    // state kept from before the failure.
    awaitTask(f.pos().loadSalesHistoryPage(f.scripted, 0));
    QVERIFY(f.scripted->toasts.last().startsWith("Erreur chargement historique ventes: "));
    QCOMPARE(f.state().salesHistoryPage, 1);
    QCOMPARE(f.state().salesHistory.size(), 2);

    // Hiding also drops the rows and the total, so nothing of the old page is left for the next
    // opening.
    f.pos().hideSalesHistoryPanel();
    QVERIFY(!f.state().showSalesHistory);
    QVERIFY(f.state().salesHistory.isEmpty());
    QCOMPARE(f.state().salesHistoryTotalElements, 0);
}

// Two page requests overlap: page 1 is asked first but answered last. Its late answer must be
// dropped, leaving page 0, asked last, on show.
void TestPosHistory::onlyThePageAskedLastIsShown()
{
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    const QJsonObject early = f.addSimpleSale(1);
    const QJsonObject late = f.addSimpleSale(2);

    f.server.holdAnswers("POST", kSearch);
    // The task is kept, not awaited, because it stays suspended until the held answer is released.
    // Waiting for heldCount() makes sure this request has reached the server before the second one
    // leaves, which fixes their order.
    QCoro::Task<> first = f.pos().loadSalesHistoryPage(f.scripted, 1);
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.server.answerWith("POST", kSearch, pageOf({ late }, 2, 2, 0));
    awaitTask(f.pos().loadSalesHistoryPage(f.scripted, 0));
    f.server.releaseHeld(pageOf({ early }, 2, 2, 1));
    // The first task must finish before the state is checked: otherwise the checks would pass
    // simply because the late answer had not been handled yet.
    awaitTask(std::move(first));
    QCOMPARE(f.state().salesHistoryPage, 0);
    QCOMPARE(f.state().salesHistory.size(), 1);
    QCOMPARE(f.state().salesHistory.first()->id, late.value("id").toInteger());

    // A page still on its way when the history closes does not bring it back.
    f.server.holdAnswers("POST", kSearch);
    // Same order of steps, with hiding in place of a newer page: the request is under way, the
    // history closes, then the answer arrives and must change nothing.
    QCoro::Task<> pending = f.pos().loadSalesHistoryPage(f.scripted, 1);
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.pos().hideSalesHistoryPanel();
    f.server.releaseHeld(pageOf({ early }, 2, 2, 1));
    awaitTask(std::move(pending));
    QVERIFY(f.state().salesHistory.isEmpty());
}

void TestPosHistory::returnCartFromASale_data()
{
    QTest::addColumn<bool>("withCode");

    QTest::newRow("ticket code") << true;
    QTest::newRow("no code: the id stands for it") << false;
}

// Starts a return from a sale of three lines, of which one can come back: 4 "Bague" at 7.5. The
// line with quantity 0 and the one without a product id are left out, so the cart ends with a
// single line.
void TestPosHistory::returnCartFromASale()
{
    QFETCH(bool, withCode);
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    const QJsonObject sold = f.addSale(
        { lineJson(9, QStringLiteral("Bague"), 4, 7.5), lineJson(10, QStringLiteral("Rien"), 0, 5),
            lineJson(std::nullopt, QStringLiteral("Service"), 1, 3) });
    const qint64 id = sold.value("id").toInteger();
    awaitTask(f.pos().showSalesHistory(f.scripted));
    // The stand-in codes a till ticket with its number.
    const QString number = sold.value("documentNumber").toString();
    QVERIFY(!number.isEmpty());
    QCOMPARE(f.listed(id)->code, std::optional(number));
    SalePtr chosen = f.listed(id);
    if (!withCode) {
        // The code is cleared on a copy, which leaves the listed sale as loaded. originalSaleCode
        // is then expected to be empty although the server's sale has a number: the code is taken
        // from the sale handed in.
        auto uncoded = std::make_shared<Sale>(*chosen);
        uncoded->code.reset();
        chosen = uncoded;
    }
    awaitTask(f.pos().startReturnFromSale(f.scripted, chosen));

    QVERIFY(f.scripted->questions.isEmpty()); // the cart was empty
    QVERIFY(f.state().isReturnMode);
    QCOMPARE(f.state().originalSaleId, std::optional(id));
    QCOMPARE(f.state().originalSaleCode, withCode ? std::optional(number) : std::nullopt);
    QVERIFY(!f.state().showSalesHistory);
    QVERIFY(f.state().salesHistory.isEmpty());
    QCOMPARE(f.state().cart.size(), 1);
    const PosLine& line = f.state().cart.first();
    QCOMPARE(line.productId, 9);
    QCOMPARE(line.name, std::optional(QStringLiteral("Bague")));
    // A return line starts at 0, not at the 4 sold. The sold and already returned quantities, 4
    // and 0, are carried beside it, and the cashier enters what comes back.
    QCOMPARE(line.quantity, 0.0);
    QCOMPARE(line.unitPrice, 7.5);
    QCOMPARE(line.soldQuantity, std::optional(4.0));
    QCOMPARE(line.alreadyReturnedQuantity, std::optional(0.0));
    QCOMPARE(line.lineType, PosLineType::returnLine);
    QVERIFY(!line.id);
    const QString shown = withCode ? number : QString::number(id);
    QVERIFY(f.scripted->toasts.last().startsWith(QStringLiteral("Mode retour sur ticket %1. ").arg(shown)));
    QVERIFY(f.scripted->toasts.last().endsWith(
        ". Modifiez les quantités ou supprimez les lignes non retournées puis validez."));

    // Leaving return mode also empties the cart, since its lines came from the returned ticket.
    awaitTask(f.pos().cancelReturnMode());
    QVERIFY(!f.state().isReturnMode);
    QVERIFY(!f.state().originalSaleId);
    QVERIFY(f.state().cart.isEmpty());
}

// A return can be stopped by the cashier's refusal or by a payment under way. In both cases the
// cart mode is unchanged and the sale is not even read from the server.
void TestPosHistory::refusedOrBlockedReturnChangesNothing()
{
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    const QJsonObject sold = f.addSimpleSale();
    const qint64 id = sold.value("id").toInteger();
    const QString read = QStringLiteral("/api/sales/%1").arg(id);
    awaitTask(f.pos().showSalesHistory(f.scripted));
    const SalePtr sale = f.listed(id);
    // A line in the cart is what makes the till ask for confirmation; with an empty cart, as in
    // returnCartFromASale, no question is put.
    awaitTask(f.pos().addOrInc(f.cartLine(6, 2, 5)));

    f.scripted->confirmations = { false };
    awaitTask(f.pos().startReturnFromSale(f.scripted, sale));
    QCOMPARE(f.scripted->questions,
        QStringList {
            "Créer un retour ? | Le panier en cours va être vidé pour charger le ticket à retourner.\n"
            "Voulez-vous continuer ?" });
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Création du retour annulée."));
    QCOMPARE(f.state().cart.size(), 1);
    QVERIFY(!f.state().isReturnMode);
    QVERIFY(f.server.requestsTo(read, "GET").isEmpty());

    // While a validation runs, a return is not even asked about.
    f.server.holdAnswers(
        "POST", QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(f.state().shoppingCartId));
    // The payment of 10 matches the cart, 2 at 5.
    f.scripted->payments = { PaymentResult { PaymentModels { 10, 10, 0, 0, 0, 0, 0 }, false } };
    // Left running on the held validation, so that isSubmitting stays true while the return is
    // attempted.
    QCoro::Task<> paying = f.pos().pay(f.scripted);
    QTRY_COMPARE(f.server.heldCount(), 1);
    QVERIFY(f.state().isSubmitting);
    // A yes is queued so that a question, if put, would let the return go ahead. The count of
    // questions staying at 1 shows that none was.
    f.scripted->confirmations = { true };
    awaitTask(f.pos().startReturnFromSale(f.scripted, sale));
    QCOMPARE(f.scripted->questions.size(), 1);
    QVERIFY(!f.state().isReturnMode);
    QVERIFY(f.server.requestsTo(read, "GET").isEmpty());
    // The held validation is answered, here with a failure, and the payment awaited, so that no
    // task is still suspended when the fixture is destroyed.
    f.server.releaseHeld(standin::Answer::json(500, QJsonObject { { "message", "panne" } }));
    awaitTask(std::move(paying));
}

// Follows a partial return to its end: 2 of the 3 pieces sold at 2 come back, the return is paid
// out, then it is found under its sale and blocks a second one.
void TestPosHistory::validatedReturnIsListedUnderItsSale()
{
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    const QJsonObject sold = f.addSale({ lineJson(5, QStringLiteral("Stylo"), 3, 2) });
    const qint64 id = sold.value("id").toInteger();
    awaitTask(f.pos().showSalesHistory(f.scripted));
    awaitTask(f.pos().startReturnFromSale(f.scripted, f.listed(id)));
    awaitTask(f.pos().setQty(f.state().cart.first(), 2));
    // The amount is negative because money goes back: 2 pieces at 2 make -4.
    f.scripted->payments = { PaymentResult { PaymentModels { -4, 0, 0, 0, 0, 0, 0 }, false } };
    awaitTask(f.pos().pay(f.scripted));
    QVERIFY(f.state().returnedTicketIds.contains(id));
    QVERIFY(!f.state().isReturnMode);

    // The sale is read in full from the server, so the link to its return is checked as the server
    // holds it.
    const SalePtr full = awaitTask(f.pos().fetchSaleFullById(id));
    QCOMPARE(full->relatedReturns.size(), 1);
    const SalePtr ret = full->relatedReturns.first();
    QCOMPARE(ret->type, std::optional(SaleType::returnSale));
    // Its lines come with it: the history counts what each line got back from them.
    QCOMPARE(ret->saleDetails.size(), 1);
    QCOMPARE(ret->saleDetails.first().productId, std::optional<qint64>(5));
    QCOMPARE(ret->saleDetails.first().quantity, 2.0);

    // The search lists the return too.
    awaitTask(f.pos().showSalesHistory(f.scripted));
    QCOMPARE(f.state().salesHistory.size(), 2);
    // One earlier return is enough to block another, even though 1 of the 3 pieces was never
    // brought back. The refusal leaves the history open, whereas an accepted return closes it.
    awaitTask(f.pos().startReturnFromSale(f.scripted, f.listed(id)));
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Un retour a déjà été créé pour ce ticket."));
    QVERIFY(!f.state().isReturnMode);
    QVERIFY(f.state().showSalesHistory);
}

void TestPosHistory::cancelMarksOnlyThatSale()
{
    HistoryFixture f;
    f.grantCancel();
    QTRY_VERIFY(f.ready());
    for (int i = 0; i < 3; ++i)
        f.addSimpleSale(i + 1);
    awaitTask(f.pos().showSalesHistory(f.scripted));
    // Copying the list copies shared pointers, so comparing them later tells an entry that was
    // replaced from one left alone.
    const QList<SalePtr> before = f.state().salesHistory;
    // The middle one of three, so that a change spilling over to either neighbour would be seen.
    const SalePtr target = before[1];
    const QString cancel = QStringLiteral("/api/sales/%1/cancel").arg(*target->id);

    f.scripted->confirmations = { false };
    awaitTask(f.pos().cancelSaleFromHistory(f.scripted, target));
    QVERIFY(f.scripted->questions.last().startsWith(
        "Annuler la vente ? | Voulez-vous vraiment annuler la vente "));
    QVERIFY(f.scripted->questions.last().endsWith("? Le stock sera ré-ajusté."));
    QVERIFY(f.server.requestsTo(cancel).isEmpty());

    f.scripted->confirmations = { true };
    awaitTask(f.pos().cancelSaleFromHistory(f.scripted, target));
    QCOMPARE(f.server.requestsTo(cancel, "PATCH").size(), 1);
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Vente annulée."));
    QCOMPARE(f.searches().size(), 1); // not reloaded
    const QList<SalePtr> after = f.state().salesHistory;
    QCOMPARE(after.size(), 3);
    // These compare pointers, not contents: the neighbours must be the very same objects, while
    // the cancelled sale is a new object with the same id.
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[2], before[2]);
    QVERIFY(after[1] != before[1]);
    QCOMPARE(after[1]->id, target->id);
    QVERIFY(after[1]->canceled.value_or(false));
    QVERIFY(!after[0]->canceled.value_or(false));

    // Cancelled meanwhile elsewhere, the server refuses: its words, and the row shows the sale as
    // the server holds it, still without reloading the page.
    f.scripted->confirmations = { true };
    awaitTask(f.pos().cancelSaleFromHistory(f.scripted, before[0]));
    // Cancelled in the server's book behind the till's back: the till still lists the sale as
    // valid when it asks.
    f.sales().cancel(f.tenant, *before[2]->id);
    f.scripted->confirmations = { true };
    awaitTask(f.pos().cancelSaleFromHistory(f.scripted, before[2]));
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Ce document est déjà annulé."));
    QVERIFY(f.state().salesHistory[2]->canceled.value_or(false));
    // Still the single search made by showSalesHistory, after two cancellations and a refusal.
    QCOMPARE(f.searches().size(), 1);
}

// The toast is checked by its start and end because the reason between them varies. "non annulée"
// is used when the server clearly refused, "non confirmée" when the outcome was in doubt or could
// not be learnt.
void TestPosHistory::failedCancellation_data()
{
    QTest::addColumn<int>("kind"); // FaultKind of the cancellation
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("unreadable"); // the sale cannot be read again either
    QTest::addColumn<bool>("cancelled"); // on the server afterwards
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The server cancels the sale and only the answer is lost. Reading the sale again shows it
    // cancelled, so the cashier gets the ordinary success text.
    QTest::newRow("cancelled, answer cut") << int(FaultKind::reset) << 0 << false << true << "Vente annulée."
                                           << "Vente annulée.";
    QTest::newRow("answer 500, not cancelled")
        << int(FaultKind::status) << 500 << false << false << "Annulation non confirmée : "
        << ". La vente reste valide : réessayez.";
    QTest::newRow("refused 422") << int(FaultKind::status) << 422 << false << false << "Vente non annulée : "
                                 << " La vente reste valide.";
    QTest::newRow("answer cut, sale unreadable")
        << int(FaultKind::reset) << 0 << true << true << "Annulation non confirmée : "
        << ". Voyez son état dans « Ventes caisse » avant de réessayer.";
}

// The cashier is told what became of the sale: cancelled after all, or still valid.
void TestPosHistory::failedCancellation()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, unreadable);
    QFETCH(bool, cancelled);
    QFETCH(QString, start);
    QFETCH(QString, end);
    HistoryFixture f;
    f.grantCancel();
    QTRY_VERIFY(f.ready());
    const qint64 id = f.addSimpleSale().value("id").toInteger();
    awaitTask(f.pos().showSalesHistory(f.scripted));
    const SalePtr target = f.listed(id);
    QVERIFY(target);
    // The wildcard stands for the sale's id. For the rows with a cut connection the status is 0,
    // as no answer arrives to carry one.
    Fault fault { .method = "PATCH", .path = QStringLiteral("/api/sales/*/cancel"), .kind = FaultKind(kind) };
    fault.status = status;
    f.server.faults().add(fault);
    // Added only after the history has been loaded, so it hits the reading that follows the
    // cancellation.
    if (unreadable)
        f.server.faults().add(
            Fault { .method = "GET", .path = QStringLiteral("/api/sales/*"), .kind = FaultKind::status });

    f.scripted->confirmations = { true };
    awaitTask(f.pos().cancelSaleFromHistory(f.scripted, target));
    // One PATCH only: after a failure the till reads the sale again and does not resend the
    // cancellation by itself.
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/sales/%1/cancel").arg(id), "PATCH").size(), 1);
    QCOMPARE(f.sales().find(f.tenant, id)->value("canceled").toBool(), cancelled);
    const QString told = f.scripted->toasts.last();
    QVERIFY2(told.startsWith(start) && told.endsWith(end), qPrintable(told));
    // The cashier must get plain words, with no trace of the protocol or of the error type.
    QVERIFY2(!told.contains(QStringLiteral("HTTP")) && !told.contains(QStringLiteral("ApiError")),
        qPrintable(told));
    // The row is marked only when the till could learn of the cancellation. In the unreadable case
    // the server has cancelled the sale, yet true && !true gives false: the row stays as it was
    // and the toast sends the cashier to look.
    QCOMPARE(f.listed(id)->canceled.value_or(false), cancelled && !unreadable);
}

// A closed session's tickets leave the history; a new session's are its own.
void TestPosHistory::historyFollowsTheSession()
{
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    f.addSimpleSale(1);
    f.addSimpleSale(2);
    awaitTask(f.pos().showSalesHistory(f.scripted));
    QCOMPARE(f.state().salesHistory.size(), 2);

    // Closes without counted amounts and without printing, as only the effect on the history
    // matters here.
    f.scripted->closings.push_back(CloseCashValues { {}, std::nullopt, false });
    awaitTask(f.pos().closeCash(f.scripted));
    QVERIFY(!f.state().hasOpenCash);
    // Closing the session hides and empties the history by itself; hideSalesHistoryPanel() is not
    // called.
    QVERIFY(!f.state().showSalesHistory);
    QVERIFY(f.state().salesHistory.isEmpty());

    f.scripted->openings.push_back(OpenCashValues { 50, std::nullopt });
    awaitTask(f.pos().openCash(f.scripted));
    QVERIFY(f.state().hasOpenCash);
    const qint64 next = f.book().openSession(f.tenant, TillFixture::kDevice)->id;
    QVERIFY(next != f.session);
    // The new session's id is passed explicitly, because f.session still holds the closed one's
    // and addSale would file the ticket there.
    const qint64 sold
        = f.addSale({ lineJson(5, QStringLiteral("Stylo"), 1, 3) }, {}, next).value("id").toInteger();
    awaitTask(f.pos().showSalesHistory(f.scripted));
    QCOMPARE(f.state().salesHistory.size(), 1);
    QCOMPARE(f.state().salesHistory.first()->id, sold);
}

// The ticket must come from the sale, not from the cart. The two hold different articles so that
// the printed bytes show which was used.
void TestPosHistory::reprintPrintsTheSaleItself()
{
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    const QString device = f.useFilePrinter();
    const QJsonObject sold = f.addSale({ lineJson(9, QStringLiteral("Bague en or"), 2, 15) },
        QJsonArray { QJsonObject { { "paymentType", "CASH" }, { "amount", 30 }, { "givenAmount", 50 } } });
    awaitTask(f.pos().addOrInc(f.cartLine(6, 1, 4)));

    // Listed without its lines, as a page may carry it: the full sale is read first.
    auto bare = std::make_shared<Sale>();
    bare->id = sold.value("id").toInteger();
    bare->totalAmount = 30;
    awaitTask(f.pos().printSaleTicket(f.scripted, bare));
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/sales/%1/full").arg(*bare->id), "GET").size(), 1);
    QCOMPARE(f.scripted->toasts.last(), QStringLiteral("Ticket réimprimé."));
    const QByteArray printed = readAll(device);
    // The ticket prints article names in capitals, hence the different case from the seeded name.
    QVERIFY(printed.contains("BAGUE EN OR"));
    QVERIFY(!printed.contains("PANIER 6"));
    QCOMPARE(f.state().cart.size(), 1); // the cart is not touched
}

// The false row saves no preferences at all; the true row chooses network printing but gives no
// address.
void TestPosHistory::reprintWithoutPrinterIsAFailure_data()
{
    QTest::addColumn<bool>("configured");
    QTest::newRow("no printer") << false;
    QTest::newRow("no printer address") << true;
}

void TestPosHistory::reprintWithoutPrinterIsAFailure()
{
    QFETCH(bool, configured);
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    if (configured) {
        PrinterPrefs prefs;
        prefs.mode = PrinterMode::networkTcp;
        PrinterPrefs::save(f.preferences, prefs);
    }
    const QJsonObject sold = f.addSimpleSale();
    awaitTask(f.pos().showSalesHistory(f.scripted));
    awaitTask(f.pos().printSaleTicket(f.scripted, f.listed(sold.value("id").toInteger())));
    // Without a usable printer the cashier gets an error, and the success text must not appear
    // anywhere among the toasts.
    QVERIFY(f.scripted->toasts.last().startsWith("Erreur impression ticket: "));
    QVERIFY(!f.scripted->toasts.contains("Ticket réimprimé."));
}

void TestPosHistory::saleWithoutIdIsRefused()
{
    HistoryFixture f;
    QTRY_VERIFY(f.ready());
    const auto bare = std::make_shared<Sale>();
    // Two answers are queued but must stay unused: the empty list of questions shows that the id
    // is checked before the cashier is asked.
    f.scripted->confirmations = { true, true };
    awaitTask(f.pos().startReturnFromSale(f.scripted, bare));
    awaitTask(f.pos().cancelSaleFromHistory(f.scripted, bare));
    // Printing turns down an id of 0 as well as a missing one, with its own wording.
    auto zero = std::make_shared<Sale>();
    zero->id = 0;
    awaitTask(f.pos().printSaleTicket(f.scripted, zero));
    QCOMPARE(f.scripted->toasts,
        QStringList(
            { "Vente sans identifiant.", "Vente sans identifiant.", "Vente sans identifiant valide." }));
    QVERIFY(f.scripted->questions.isEmpty());
    QVERIFY(!f.state().isReturnMode);
}

// Goes through the real widgets: choosing a row, cancelling from the detail, then closing, with
// the notifier's state and the sheet's labels expected to agree.
void TestPosHistory::sheetOverTheTill()
{
    HistoryFixture f;
    f.grantCancel();
    QTRY_VERIFY(f.ready());
    f.addSimpleSale(1);
    f.addSimpleSale(2);
    awaitTask(f.pos().showSalesHistory(f.scripted));
    // Declared after the fixture, so it is destroyed first, while the notifier it refers to still
    // exists.
    SalesHistorySheet sheet(f.pos(), f.scripted, [] { return true; });
    sheet.resize(1200, 700);
    sheet.show();
    QCOMPARE(shownText(sheet, "count"), QStringLiteral("2 ticket(s)"));

    // The id is kept as a number, since cancelling puts another object in the list.
    const qint64 first = *f.state().salesHistory.first()->id;
    QTest::mouseClick(shown(sheet, "row-0"), Qt::LeftButton);
    // A click only starts the reading of the full sale, so the detail is polled for until the
    // answer is in.
    QTRY_VERIFY(shown(sheet, "detail-number"));
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/sales/%1/full").arg(first), "GET").size(), 1);
    QVERIFY(shown(sheet, "line-0"));

    f.scripted->confirmations = { true };
    // The lookup is dereferenced at once, so the button must be visible now; the detail checks
    // above establish that the sale is open.
    shown<QAbstractButton>(sheet, "cancel")->click();
    QTRY_COMPARE(shownText(sheet, "status-0"), QStringLiteral("Annulée"));
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/sales/%1/cancel").arg(first), "PATCH").size(), 1);
    QVERIFY(!shown(sheet, "detail-number")); // its copy is another sale: the choice went

    shown<QAbstractButton>(sheet, "close")->click();
    QVERIFY(!f.state().showSalesHistory);
    QCOMPARE(shownText(sheet, "count"), QStringLiteral("0 ticket(s)"));
}

// The moc file is included below because the Q_OBJECT class is declared in this source file, not
// in a header.
QTEST_MAIN(TestPosHistory)
#include "test_pos_history.moc"
