// "Encaisser" in the sale editor, on the stand-in: when it is offered, the debt sought page after
// page, the message when there is none, and the document reloaded once it is paid.
#include "core/navigation/navigator.h"
#include "core/session/session_service.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "standin/books/debt_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "standin/routes/debt_routes.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"

#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = standin::demo::companyCode.toString();

// A validated document of the stand-in, unpaid, without a debt of its own.
QJsonObject unpaidWithoutDebt(std::optional<qint64> clientId)
{
    // One line of 2 at 10 with the VAT written as the fraction 0.19. Nothing here mentions a debt,
    // and the record says that nothing has been paid.
    QJsonObject record { { "documentType", "INVOICE" }, { "paidAmount", 0 },
        { "saleDetails",
            QJsonArray { QJsonObject { { "productId", 7 }, { "productName", "Ramette papier A4" },
                { "quantity", 2 }, { "unitPriceHt", 10 }, { "tvaRate", 0.19 } } } } };
    // Without a client the key is left out altogether, not written as null; the "no customer" row
    // depends on it.
    if (clientId)
        record.insert("clientId", *clientId);
    return record;
}

// A missing key reads as an empty text and so matches none of the values asked for here. The
// negated form, as in "not PAID", therefore also accepts a document that has no such key.
bool is(const QJsonObject& document, const char* key, const char* text)
{
    return document.value(QLatin1StringView(key)).toString() == QLatin1StringView(text);
}

} // namespace

class TestSaleEditorSettlement : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and again before each data row, so every row starts with
    // a new server, a new session and a new window.
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_f->preferences.setString(SessionService::kUser, QStringLiteral(R"({"id":1,"username":"admin"})"));
        m_navigator = std::make_unique<Navigator>();
        // An empty page lies at the bottom of the stack, so that pop() takes away the editor and
        // still leaves a page under it.
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1400, 900);
        m_navigator->show();
        // A widget counts as visible only when its window is shown too, so the checks on the
        // button's visibility need the window up first.
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    // The order matters: wait for the last answers, then destroy the navigator, whose pages were
    // built on the fixture's container, then the fixture. The wait is judged last because QVERIFY
    // returns on failure, which would skip the two resets.
    void cleanup()
    {
        const bool settled = QTest::qWaitFor([&] { return allAnswered(); });
        m_navigator.reset();
        m_f.reset();
        QVERIFY(settled);
    }

    void offeredOnlyWhileSomethingIsOwed();
    void withoutDebtSaysSoAndReloads_data();
    void withoutDebtSaysSoAndReloads();
    void findsTheDebtOnTheSecondPageAndPaysIt_data();
    void findsTheDebtOnTheSecondPageAndPaysIt();
    void theSearchShowsItsPagesAndEndsWhenLeft();

private:
    // The navigator owns the page. The pointer handed back is good only until the page is popped,
    // and it is taken before the move because the unique_ptr is empty afterwards.
    SellingDetailPage* open(qint64 saleId)
    {
        SellingDetailPageParams params;
        params.saleId = saleId;
        auto page = std::make_unique<SellingDetailPage>(*m_f->container, std::move(params));
        SellingDetailPage* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }
    standin::SalesBook& sales() { return m_f->server.book<standin::SalesBook>(); }
    // Gives the id of the first match in the book's order, or 0 when there is none; callers check
    // for 0 before they open anything.
    qint64 firstDocument(const std::function<bool(const QJsonObject&)>& wanted)
    {
        for (const QJsonObject& d : sales().documents(kTenant))
            if (wanted(d))
                return d.value("id").toInteger();
        return 0;
    }
    // Counts how often a document was read. A reload shows as the difference between two calls, so
    // take the first count once the page has finished loading.
    QList<standin::HttpRequest> reads(qint64 saleId) const
    {
        return m_f->server.requestsTo(QStringLiteral("/api/sales/%1").arg(saleId), "GET");
    }
    // Keeps only the lookups made for this customer, in the order of the server's list. The paging
    // test relies on that order when it expects entry n to ask for page n.
    QList<QUrlQuery> debtLookups(qint64 customerId) const
    {
        QList<QUrlQuery> found;
        for (const standin::HttpRequest& r : m_f->server.requestsTo("/api/debts", "GET")) {
            const QUrlQuery query(r.rawQuery);
            if (query.queryItemValue("customerId") == QString::number(customerId))
                found << query;
        }
        return found;
    }
    // A request whose status is still 0 has no answer yet. With no request at all the result is
    // true, so a test that sends nothing is not held up.
    bool allAnswered() const
    {
        const QList<standin::HttpRequest> sent = m_f->server.requests();
        return std::all_of(
            sent.cbegin(), sent.cend(), [](const standin::HttpRequest& r) { return r.status != 0; });
    }

    std::unique_ptr<AppFixture> m_f;
    // Declared after the fixture and so destroyed before it, the same order as in cleanup().
    std::unique_ptr<Navigator> m_navigator;
};

// Covers three cases where the button must stay away (paid invoice, draft, receipt) and one where
// it must show: a validated delivery note not fully paid.
void TestSaleEditorSettlement::offeredOnlyWhileSomethingIsOwed()
{
    const qint64 paid = firstDocument([](const QJsonObject& d) {
        return is(d, "documentType", "INVOICE") && is(d, "docStatus", "VALIDATED")
            && is(d, "paymentStatus", "PAID");
    });
    const qint64 draft = firstDocument(
        [](const QJsonObject& d) { return is(d, "documentType", "INVOICE") && is(d, "docStatus", "DRAFT"); });
    const qint64 owed = firstDocument([](const QJsonObject& d) {
        return is(d, "documentType", "DELIVERY_NOTE") && is(d, "docStatus", "VALIDATED")
            && !is(d, "paymentStatus", "PAID");
    });
    const qint64 ticket = firstDocument([](const QJsonObject& d) {
        return is(d, "documentType", "RECEIPT") && is(d, "docStatus", "VALIDATED");
    });
    // An id of 0 means the demo data had no such document; stopping here names the cause instead
    // of failing later on an empty page.
    QVERIFY(paid && draft && owed && ticket);
    // The explicit std::pair gives the list its element type, which could not be deduced from bare
    // braces alone.
    for (const auto& [id, offered] :
        { std::pair { paid, false }, { draft, false }, { ticket, false }, std::pair { owed, true } }) {
        SellingDetailPage* page = open(id);
        QTRY_VERIFY(!page->isLoading());
        QVERIFY2(page->encaisserButton()->isVisible() == offered, qPrintable(QString::number(id)));
        QCOMPARE(page->encaisserButton()->isEnabled(), offered);
        m_navigator->pop();
    }
}

void TestSaleEditorSettlement::withoutDebtSaysSoAndReloads_data()
{
    QTest::addColumn<bool>("withClient");
    QTest::addColumn<QString>("message");
    // Number of requests for this customer's debts, then number of extra reads of the document
    // after the click.
    QTest::addColumn<int>("lookups");
    QTest::addColumn<int>("reloads");
    QTest::addColumn<qint64>("customer");
    QTest::addColumn<QString>("fault"); // of the debts' list; empty: none
    // One page is enough to learn that nothing is open. The document is then read once more, since
    // the copy on screen may be out of date.
    QTest::newRow("no open debt") << true << "Aucune dette ouverte pour cette facture (déjà encaissée ?)."
                                  << 1 << 1 << qint64(3) << QString();
    // The search needs a customer, so it stops before any request. The 3 only gives the lookup
    // count something to filter on; the document itself has no client.
    QTest::newRow("no customer") << false << "Client introuvable pour encaissement." << 0 << 0 << qint64(3)
                                 << QString();
    // A lying server: the search gives up in words, never says the invoice owes nothing.
    const qint64 ledger = standin::DebtBook::kLongLedgerCustomer;
    // Fifty pages are read and no fifty-first is asked for. An incomplete search proves nothing
    // about the invoice, so there is no reload.
    QTest::newRow("a million pages of debts")
        << true
        << "Le serveur annonce plus de 50 pages : la lecture s'est arrêtée là et la liste est incomplète. "
           "Affinez la recherche ou réessayez plus tard."
        << 50 << 0 << ledger << "pages=endless";
    // The second answer repeats the first, which is noticed at once: two requests, not fifty.
    QTest::newRow("the first page of debts again")
        << true
        << "Le serveur a renvoyé une page déjà lue : la lecture s'est arrêtée là et la liste est incomplète. "
           "Réessayez plus tard."
        << 2 << 0 << ledger << "pages=repeat";
}

void TestSaleEditorSettlement::withoutDebtSaysSoAndReloads()
{
    QFETCH(bool, withClient);
    QFETCH(QString, message);
    QFETCH(int, lookups);
    QFETCH(int, reloads);
    QFETCH(qint64, customer);
    QFETCH(QString, fault);
    // The fault must be in place before the click, because the very first debts page has to be
    // affected.
    if (!fault.isEmpty())
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET /api/debts %1 0").arg(fault)));
    const qint64 id = sales()
                          .addValidatedSale(
                              kTenant, unpaidWithoutDebt(withClient ? std::optional(customer) : std::nullopt))
                          .value("id")
                          .toInteger();
    SellingDetailPage* page = open(id);
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->encaisserButton()->isVisible());
    // The baseline is taken after loading and before the click, so the opening read is not
    // mistaken for a reload.
    const qsizetype loaded = reads(id).size();
    QTest::mouseClick(page->encaisserButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), message);
    // No wait is needed here: the message comes at the end of the search, so the count is already
    // final.
    QCOMPARE(debtLookups(customer).size(), lookups);
    QTRY_COMPARE(reads(id).size(), loaded + reloads);
    QVERIFY(!m_navigator->findChild<QDialog*>("payInvoiceDebtSheet"));
}

void TestSaleEditorSettlement::findsTheDebtOnTheSecondPageAndPaysIt_data()
{
    QTest::addColumn<bool>("refuseSecond");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    QTest::newRow("paid in full") << false << "Facture encaissée."
                                  << "PAID";
    QTest::newRow("second post refused") << true << "Caisse fermée entre-temps"
                                         << "PARTIAL_PAID";
}

void TestSaleEditorSettlement::findsTheDebtOnTheSecondPageAndPaysIt()
{
    QFETCH(bool, refuseSecond);
    QFETCH(QString, message);
    QFETCH(QString, status);
    // The demo's long-ledger customer has a draft delivery note; validated unpaid, it leaves a
    // debt after the customer's two hundred others.
    const qint64 customer = standin::DebtBook::kLongLedgerCustomer;
    // The lambda uses customer without capturing it, which the language allows only while it stays
    // a const integer with a constant initialiser.
    const qint64 id = firstDocument([](const QJsonObject& d) {
        return d.value("clientId").toInteger() == customer && is(d, "docStatus", "DRAFT");
    });
    QVERIFY(id > 0);
    QCOMPARE(sales().validate(kTenant, id).outcome, standin::SalesBook::Outcome::done);
    const QJsonObject validated = *sales().find(kTenant, id);
    const double total = validated.value("totalAmount").toDouble();
    standin::DebtBook& debts = m_f->server.book<standin::DebtBook>();
    // The new debt must come last in the book. With two hundred others before it and pages of 200,
    // it is number 201 and falls on the second page.
    QCOMPARE(debts.debts(kTenant).last().saleId, id);
    QCOMPARE(debts.debts(kTenant).last().remainingAmount, total);
    standin::StandinServer& server = m_f->server;
    int posts = 0;
    server.route("POST", "/api/debts/{id}/payments", [&](const standin::HttpRequest& request) {
        // The counter goes up in both rows, but only the second post can be refused. The first
        // goes through to the ordinary answer and is recorded.
        if (++posts == 2 && refuseSecond)
            return standin::Answer::problem(409, "Conflict", "Caisse fermée entre-temps", {}, {});
        return standin::answerDebtPayment(server, request);
    });

    SellingDetailPage* page = open(id);
    QTRY_VERIFY(!page->isLoading());
    QTest::mouseClick(page->encaisserButton(), Qt::LeftButton);
    QDialog* sheet = nullptr;
    // The assignment sits inside the retried condition, so the sheet is searched for again until
    // it exists.
    QTRY_VERIFY((sheet = m_navigator->findChild<QDialog*>("payInvoiceDebtSheet")));
    const QList<QUrlQuery> asked = debtLookups(customer);
    QCOMPARE(asked.size(), 2);
    // Pages are numbered from 0 in the request, and the two statuses travel as separate values of
    // one repeated parameter.
    for (int n = 0; n < 2; ++n) {
        QCOMPARE(asked.at(n).queryItemValue("page"), QString::number(n));
        QCOMPARE(asked.at(n).queryItemValue("size"), "200");
        QCOMPARE(asked.at(n).allQueryItemValues("status"), QStringList({ "OPEN", "PARTIAL" }));
    }
    QCOMPARE(sheet->findChild<QLabel*>("sheetTitle")->text(),
        "Encaisser — " + validated.value("documentNumber").toString());

    // Cash for all but 10, the card for those 10: the card goes first.
    auto* cash = sheet->findChild<QLineEdit*>("lineAmount");
    // Typed keys are added to what the field already holds, so it is emptied first.
    cash->clear();
    QTest::keyClicks(cash, QString::number(total - 10, 'f', 3));
    QTest::mouseClick(sheet->findChild<QPushButton*>("addMode"), Qt::LeftButton);
    // The added line proposes what the first leaves open: total less (total - 10), shown with
    // three decimals.
    QCOMPARE(sheet->findChildren<QLineEdit*>("lineAmount").last()->text(), "10.000");

    const qsizetype loaded = reads(id).size();
    QTest::mouseClick(sheet->findChild<QPushButton*>("submitSettlement"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), message);
    // Something was recorded: the document reloads, and offers the collection while it is owed.
    QTRY_COMPARE(reads(id).size(), loaded + 1);
    // After a refusal total - 10 is still owed, so the button comes back; after full payment it
    // stays hidden.
    QTRY_COMPARE(page->encaisserButton()->isVisible(), refuseSecond);
    const QJsonObject after = *sales().find(kTenant, id);
    QCOMPARE(after.value("paymentStatus").toString(), status);
    // The 10 recorded in the refused case is the card's part: it was posted first, and the refusal
    // hit the cash that followed.
    QCOMPARE(after.value("paidAmount").toDouble(), refuseSecond ? 10.0 : total);
    QCOMPARE(after.value("remainingAmount").toDouble(), refuseSecond ? total - 10 : 0.0);
}

// While the customer's debts are read, the button says which page; the page left, no page more is
// asked.
void TestSaleEditorSettlement::theSearchShowsItsPagesAndEndsWhenLeft()
{
    const qint64 customer = standin::DebtBook::kLongLedgerCustomer;
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET /api/debts pages=endless 0")));
    const qint64 id = sales().addValidatedSale(kTenant, unpaidWithoutDebt(customer)).value("id").toInteger();
    // A QPointer turns null when the page is destroyed, which lets the test wait for its end
    // without touching a dead object.
    QPointer<SellingDetailPage> page = open(id);
    QTRY_VERIFY(!page->isLoading());
    QTest::mouseClick(page->encaisserButton(), Qt::LeftButton);
    // Read straight after the click, without waiting: the text and the disabled state must be set
    // before the first answer arrives. The page shown counts from 1, the one requested from 0.
    QCOMPARE(page->encaisserButton()->text(), QStringLiteral("Lecture de la page 1…"));
    QVERIFY(!page->encaisserButton()->isEnabled());
    QTRY_VERIFY(debtLookups(customer).size() >= 3);
    QTRY_VERIFY(page->encaisserButton()->text().startsWith(QStringLiteral("Lecture de la page ")));
    QVERIFY(page->encaisserButton()->text() != QStringLiteral("Lecture de la page 1…"));
    m_navigator->pop();
    QTRY_VERIFY(!page);
    // The first wait lets requests already under way finish. The second gives a search that is
    // still running the chance to ask again, which would change the count.
    QVERIFY(m_f->waitForWhatWasSent());
    const qsizetype asked = debtLookups(customer).size();
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(debtLookups(customer).size(), asked);
    // Below the limit of 50 pages the search cannot have ended by itself, so it was leaving the
    // page that stopped it.
    QVERIFY2(asked < 50, qPrintable(QString::number(asked)));
}

// The class is declared in a source file, so its generated moc code has to be included below for
// the slots to be found and linked.
QTEST_MAIN(TestSaleEditorSettlement)
#include "test_sale_editor_settlement.moc"
