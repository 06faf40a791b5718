// The customer service against the stand-in: the search filter, create, update and delete with
// their statuses, the credit status and its sharing, the paged holder every picker reads, and the
// client file's history with the stand-in's answer of it.
#include "client_fixture.h"

#include "core/util/json_read.h"
#include "features/clients/data/client_remote_datasource.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/client_repository.h"
#include "features/clients/public/client_use_cases.h"
#include "features/clients/public/providers.h"
#include "standin/books/client_book.h"
#include "standin/books/debt_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

class TestClientData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so each row gets its own
    // server, container and request log.
    void init() { m_f = std::make_unique<ClientFixture>(); }
    // Destroying the fixture here waits for the requests still in flight and aborts the run if
    // they never end, so a test may finish without awaiting a reload it caused.
    void cleanup() { m_f.reset(); }
    void sendsTheSearchFilter_data();
    void sendsTheSearchFilter();
    void pagesTheDemoCustomers();
    void aMalformedCustomerFailsThePage();
    void createsThenUpdatesACustomer();
    void anUpdateWithoutIdGoesToZero();
    void deleteAcceptsOnly200And204_data();
    void deleteAcceptsOnly200And204();
    void readsTheCreditStatus();
    void watchersOfOneCreditStatusShareARequest();
    void theControllerLoadsAndReloadsAfterAChange();
    void aFailedChangeSkipsTheReload();
    void historyAsksTenWhateverTheSize();
    void historyPagesTheCustomersSalesByFilter_data();
    void historyPagesTheCustomersSalesByFilter();
    void historyCarriesEveryDebtAndPayment();
    void historyRefusals_data();
    void historyRefusals();

private:
    // Twelve validated sales for customer 2: four of each payment status but the cancelled one.
    void sellToAmine() const;
    // Reads the server's log in the order received, so last() is the latest history request for
    // that customer. Calling last() needs at least one to have been sent.
    QList<standin::HttpRequest> historyRequests(qint64 id) const
    {
        return m_f->server.requestsTo(QStringLiteral("/api/clients/%1/history").arg(id), "GET");
    }
    std::shared_ptr<ClientRepository> repository() const
    {
        return m_f->container->read(clientRepositoryProvider);
    }
    std::unique_ptr<ClientFixture> m_f;
};

// The null QString stands for "no text given" and the blank one for a text that trims to nothing;
// both must leave the query key out. Leaving out walk-ins sends walkIn false, while including them
// sends no walkIn key at all, not true.
void TestClientData::sendsTheSearchFilter_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("includeWalkIn");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("no text") << QString() << false << QByteArray(R"({"walkIn":false})");
    QTest::newRow("blank text") << QStringLiteral("   ") << false << QByteArray(R"({"walkIn":false})");
    QTest::newRow("text trimmed") << QStringLiteral("  sami ") << false
                                  << QByteArray(R"({"walkIn":false,"query":"sami"})");
    QTest::newRow("walk-ins, no text") << QString() << true << QByteArray("{}");
    QTest::newRow("walk-ins with text")
        << QStringLiteral("sami") << true << QByteArray(R"({"query":"sami"})");
}

void TestClientData::sendsTheSearchFilter()
{
    QFETCH(QString, query);
    QFETCH(bool, includeWalkIn);
    QFETCH(QByteArray, body);
    // Only a null string becomes nullopt. The three spaces are not null, so they reach the
    // repository as a text and it is the repository that has to drop them.
    const std::optional<QString> text = query.isNull() ? std::nullopt : std::optional<QString>(query);
    awaitTask(repository()->getClients(1, 7, text, includeWalkIn));
    const standin::HttpRequest request = m_f->searches().last();
    QCOMPARE(request.rawQuery, QStringLiteral("page=1&size=7"));
    // Compared as parsed JSON, so the order of the keys in the body does not matter.
    QCOMPARE(request.json(), QJsonDocument::fromJson(body));
    QCOMPARE(request.status, 200);
}

void TestClientData::pagesTheDemoCustomers()
{
    const PaginatedResponse<Client> first = awaitTask(repository()->getClients(0, 20, std::nullopt, true));
    QCOMPARE(first.content.size(), 20);
    QCOMPARE(first.totalPages, 3);
    QCOMPARE(first.number, 0);
    QVERIFY(first.content.first().isWalkIn());

    // Without counter customers neither the flagged one nor the one known only by its type is listed.
    const PaginatedResponse<Client> all = awaitTask(repository()->getClients(0, 100));
    // Three pages of 20 mean at most 60 customers, so this page of 100 holds the whole list and
    // the check below covers every customer listed. The two missing from the total are the counter
    // customers.
    QCOMPARE(all.totalElements, first.totalElements - 2);
    QVERIFY(
        std::none_of(all.content.cbegin(), all.content.cend(), [](const Client& c) { return c.isWalkIn(); }));

    const PaginatedResponse<Client> found
        = awaitTask(repository()->getClients(0, 20, QStringLiteral("atlas")));
    QCOMPARE(found.content.size(), 1);
    QCOMPARE(found.content.first().displayName(), QStringLiteral("Atlas Équipements SARL"));
}

void TestClientData::aMalformedCustomerFailsThePage()
{
    // The first customer is sound and the second has its id as a string. The read must throw for
    // the whole page instead of returning the one good customer.
    m_f->server.answerWith("POST", "/api/clients/search",
        standin::Answer::json(
            200, clientPage(QJsonArray { QJsonObject { { "id", 1 } }, QJsonObject { { "id", "2" } } })));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(repository()->getClients(0, 20)));
}

void TestClientData::createsThenUpdatesACustomer()
{
    Client fresh;
    fresh.customerType = QStringLiteral("INDIVIDUAL");
    fresh.firstName = QStringLiteral("Zoé");
    fresh.lastName = QStringLiteral("Ben Ali");
    fresh.creditLimit = 700; // credit off: sent as 0
    fresh.active = true;
    const std::shared_ptr<CreateClientUseCase> create = m_f->container->read(createClientUseCaseProvider);
    const Client created = awaitTask(create->call(fresh, IdempotencyKey::fresh()));
    const standin::HttpRequest post = m_f->server.requestsTo("/api/clients", "POST").last();
    QCOMPARE(post.status, 201);
    // The server gives the id, so the body must not carry one; the id is then read from the
    // created customer and used in the path of the update.
    QVERIFY(!post.jsonObject().contains("id"));
    QCOMPARE(post.jsonObject().value("creditLimit").toDouble(), 0.0);
    QVERIFY(created.id);
    QCOMPARE(created.displayName(), QStringLiteral("Zoé Ben Ali"));

    Client changed = created;
    changed.phone = QStringLiteral("+216 22 000 111");
    const Client updated = awaitTask(repository()->update(changed, IdempotencyKey::fresh()));
    // Taken before the search below, which would otherwise be the server's last request.
    const standin::HttpRequest put = m_f->server.lastRequest();
    QCOMPARE(put.method, QByteArray("PUT"));
    QCOMPARE(put.path, QStringLiteral("/api/clients/%1").arg(*created.id));
    QCOMPARE(put.status, 200);
    QCOMPARE(updated.phone, changed.phone);
    const PaginatedResponse<Client> found = awaitTask(repository()->getClients(0, 5, QStringLiteral("Zoé")));
    QCOMPARE(found.content.size(), 1);
    QCOMPARE(found.content.first().phone, changed.phone);
}

void TestClientData::anUpdateWithoutIdGoesToZero()
{
    Client noId;
    noId.firstName = QStringLiteral("Sans");
    const std::optional<ApiError> error = apiErrorOf(repository()->update(noId, IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.lastRequest().path, QStringLiteral("/api/clients/0"));
    QVERIFY(error);
    QCOMPARE(error->status(), 404);
}

void TestClientData::deleteAcceptsOnly200And204_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("204") << 204 << true;
    QTest::newRow("200") << 200 << true;
    // 202 is a success status in HTTP, but it doesn't say the customer is gone, so it must come
    // back as an error that still carries 202.
    QTest::newRow("202") << 202 << false;
}

void TestClientData::deleteAcceptsOnly200And204()
{
    QFETCH(int, status);
    QFETCH(bool, succeeds);
    m_f->server.answerWith("DELETE", "/api/clients/12", standin::Answer::empty(status));
    const std::shared_ptr<DeleteClientUseCase> remove = m_f->container->read(deleteClientUseCaseProvider);
    const std::optional<ApiError> error = apiErrorOf(remove->call(12, IdempotencyKey::fresh()));
    QCOMPARE(!error, succeeds);
    if (error)
        QCOMPARE(error->status(), status);
}

void TestClientData::readsTheCreditStatus()
{
    // Demo customer 9 may owe 3000 and owes 860.
    const ClientCreditStatus status = awaitTask(repository()->getCreditStatus(9));
    // Available credit is 3000 - 860 = 2140, and the share used is 860 / 3000 = 28.667 %, rounded
    // to three decimals.
    QCOMPARE(status, (ClientCreditStatus { true, 3000, 860, 2140, 28.667 }));
    QCOMPARE(m_f->creditStatusRequests(9).size(), 1);

    // The stand-in's outstanding amounts can come from another book.
    m_f->server.book<standin::ClientBook>().setOutstandingReader(
        [](const QString&, qint64) { return 100.0; });
    // The reader now gives 100 for any customer, so 3000 - 100 = 2900. Getting the new figure also
    // shows that the repository asks again and doesn't hand back the earlier status.
    QCOMPARE(awaitTask(repository()->getCreditStatus(9)).availableCredit, 2900.0);

    const std::optional<ApiError> unknown = apiErrorOf(repository()->getCreditStatus(9999));
    QVERIFY(unknown);
    QCOMPARE(unknown->status(), 404);
}

void TestClientData::watchersOfOneCreditStatusShareARequest()
{
    ProviderContainer& container = *m_f->container;
    std::optional<ClientCreditStatus> first, second;
    // Each watcher writes into an optional of the caller by reference, so that optional has to
    // outlive the subscription. That is why first, second and third are declared before a, b and
    // c.
    auto watch = [&container](std::optional<ClientCreditStatus>& into) {
        return container.listen(
            clientCreditStatusProvider(9),
            [&into](const AsyncValue<ClientCreditStatus>& state) {
                // States without a value, such as loading, are skipped, so a filled optional means
                // the answer has arrived.
                if (state.value())
                    into = *state.value();
            },
            true);
    };
    ProviderSubscription a = watch(first);
    ProviderSubscription b = watch(second);
    QTRY_VERIFY(first && second);
    QCOMPARE(first->outstanding, 860.0);
    QCOMPARE(m_f->creditStatusRequests(9).size(), 1);

    a.close();
    b.close();
    // Waits until the provider is really gone. A watcher joining earlier could be given the value
    // still held, and the second request counted below would not be sent.
    QTRY_VERIFY(!container.exists(clientCreditStatusProvider(9)));
    std::optional<ClientCreditStatus> third;
    ProviderSubscription c = watch(third);
    QTRY_VERIFY(third);
    QCOMPARE(m_f->creditStatusRequests(9).size(), 2);
}

void TestClientData::theControllerLoadsAndReloadsAfterAChange()
{
    ClientController* controller = m_f->container->notifier(clientControllerProvider);
    // Reading the notifier starts the first load. This check must come before anything runs the
    // event loop, or the load could already be over.
    QVERIFY(controller->state().isLoading());
    QTRY_VERIFY(controller->state().hasValue());
    QCOMPARE(m_f->searches().size(), 1);
    QCOMPARE(m_f->searches().first().rawQuery, QStringLiteral("page=0&size=5"));
    QCOMPARE(m_f->searches().first().json(), QJsonDocument(QJsonObject { { "walkIn", false } }));

    // The fetches leave the holder's state alone.
    const ClientController::Page walkIns = awaitTask(controller->fetchPageIncludingWalkIn(0, 50));
    QVERIFY(walkIns.content.first().isWalkIn());
    const ClientController::Page found
        = awaitTask(controller->fetchPageWithQuery(0, 50, QStringLiteral("57")));
    // The text also matches a customer's id: "57" finds customer 57 first.
    QCOMPARE(found.content.first().id, 57);
    QCOMPARE(m_f->searches().size(), 3);
    // Still the five customers of the first load, though the fetches asked for pages of 50.
    QCOMPARE(controller->state().value()->content.size(), 5);

    Client fresh;
    fresh.customerType = QStringLiteral("COMPANY");
    fresh.companyName = QStringLiteral("Zitouna Conseil");
    awaitTask(controller->addClient(fresh, IdempotencyKey::fresh()));
    QCOMPARE(m_f->searches().size(), 4); // reloaded once created
    // The count alone would also pass if the reload ran before the creation. The server's sequence
    // numbers show that the search came after the POST, so the new customer can be in it.
    QVERIFY(m_f->server.requestsTo("/api/clients", "POST").last().sequence < m_f->searches().last().sequence);
    QCOMPARE(m_f->container->notifier(clientControllerProvider), controller); // one for the whole run
}

void TestClientData::aFailedChangeSkipsTheReload()
{
    ClientController* controller = m_f->container->notifier(clientControllerProvider);
    QTRY_VERIFY(controller->state().hasValue());
    // Counted after the first load has ended; taken earlier, that load's own search could be
    // mistaken for a reload.
    const qsizetype before = m_f->searches().size();

    // Customer 9 still owes on credit: the stand-in keeps it.
    const std::optional<ApiError> refused = apiErrorOf(controller->deleteItem(9, IdempotencyKey::fresh()));
    QVERIFY(refused);
    QCOMPARE(refused->status(), 409);
    Client company;
    company.customerType = QStringLiteral("COMPANY"); // no company name: refused
    QVERIFY(apiErrorOf(controller->addClient(company, IdempotencyKey::fresh())));
    QVERIFY(apiErrorOf(controller->updateClient(company, IdempotencyKey::fresh())));
    QCOMPARE(m_f->searches().size(), before);
    QVERIFY(controller->state().hasValue());

    // A change that succeeds adds exactly one search, which shows that the unchanged count above
    // comes from the refusals and not from a reload that never works.
    awaitTask(controller->deleteItem(2, IdempotencyKey::fresh())); // owes nothing
    QCOMPARE(m_f->searches().size(), before + 1);
}

void TestClientData::sellToAmine() const
{
    const QString tenant = standin::demo::companyCode.toString();
    for (int i = 0; i < 12; ++i) {
        const QJsonObject line { { "productId", 1 }, { "productName", "Café moulu 250 g" },
            { "quantity", 1 + i }, { "unitPriceHt", 10.0 }, { "tvaRate", 0.0 }, { "fodecRate", 0.0 } };
        const double paid = QList<double> { 1e9, 5.0, 0.0 }.at(i % 3); // paid, partly, not at all
        m_f->server.book<standin::SalesBook>().addValidatedSale(tenant,
            QJsonObject { { "documentType", "INVOICE" }, { "clientId", 2 }, { "paidAmount", paid },
                { "saleDetails", QJsonArray { line } } });
    }
}

void TestClientData::historyAsksTenWhateverTheSize()
{
    // The 50 asked for is replaced by 10 in the request. Only the request matters here: page 1
    // lies past the single demo ticket of customer 2.
    awaitTask(repository()->getClientHistory(2, 1, QStringLiteral("PAID"), 50));
    QCOMPARE(historyRequests(2).last().rawQuery, QStringLiteral("page=1&size=10&paymentFilter=PAID"));
    const std::shared_ptr<GetClientHistoryUseCase> useCase
        = m_f->container->read(getClientHistoryUseCaseProvider);
    awaitTask(useCase->call(2, 0, QStringLiteral("ALL")));
    QCOMPARE(historyRequests(2).last().rawQuery, QStringLiteral("page=0&size=10&paymentFilter=ALL"));
    QCOMPARE(historyRequests(2).last().status, 200);
}

// With ten to a page, 13 sales make pages of 10 and 3. The demo ticket counts as paid, so that
// filter shows 4 + 1 = 5 while the other two show 4. An empty result has 0 pages, not 1.
void TestClientData::historyPagesTheCustomersSalesByFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("totalElements");
    QTest::addColumn<int>("totalPages");

    // The demo's one paid ticket of customer 2, and the twelve sales made in the test.
    QTest::newRow("all, first page") << "ALL" << 0 << 10 << 13 << 2;
    QTest::newRow("all, second page") << "ALL" << 1 << 3 << 13 << 2;
    QTest::newRow("paid") << "PAID" << 0 << 5 << 5 << 1;
    QTest::newRow("partly paid") << "PARTIAL_PAID" << 0 << 4 << 4 << 1;
    QTest::newRow("unpaid") << "UNPAID" << 0 << 4 << 4 << 1;
    QTest::newRow("cancelled") << "CANCELED" << 0 << 0 << 0 << 0;
}

void TestClientData::historyPagesTheCustomersSalesByFilter()
{
    QFETCH(QString, filter);
    QFETCH(int, page);
    QFETCH(int, shown);
    QFETCH(int, totalElements);
    QFETCH(int, totalPages);
    sellToAmine();
    const std::shared_ptr<GetClientHistoryUseCase> useCase
        = m_f->container->read(getClientHistoryUseCaseProvider);
    const ClientHistory history = awaitTask(useCase->call(2, page, filter));
    QCOMPARE(history.purchases.size(), shown);
    QCOMPARE(history.totalElements, totalElements);
    QCOMPARE(history.totalPages, totalPages);
    for (const ClientPurchaseHistory& purchase : history.purchases) {
        // Under ALL any status may appear; under another filter one sale of a different status
        // fails the row.
        QVERIFY(filter == u"ALL" || purchase.paymentStatus == filter);
        QCOMPARE(purchase.remainingAmount, purchase.totalAmount - purchase.paidAmount);
        QVERIFY(purchase.saleDate);
    }
    // The summary is the customer's, whatever the filter and the page.
    QCOMPARE(history.summary.salesCount, 13);
    // Would fail if the 1e9 given for the paid sales were counted as it stands: what is paid has
    // to be limited to each sale's total.
    QVERIFY(history.summary.totalPurchase > history.summary.totalPaid);
    QCOMPARE(history.summary.totalRemaining, history.summary.totalPurchase - history.summary.totalPaid);
    QVERIFY(history.summary.lastPurchaseDate);
}

void TestClientData::historyCarriesEveryDebtAndPayment()
{
    const QString tenant = standin::demo::companyCode.toString();
    const qint64 customer = standin::DebtBook::kManyDebtsCustomer;
    const std::shared_ptr<GetClientHistoryUseCase> useCase
        = m_f->container->read(getClientHistoryUseCaseProvider);
    const ClientHistory history = awaitTask(useCase->call(customer, 0, QStringLiteral("ALL")));

    const standin::DebtBook& book = m_f->server.book<standin::DebtBook>();
    QList<qint64> debts;
    QList<qint64> payments;
    // Builds the expected lists from the book itself: debts in the book's order, then the payments
    // of each debt in turn. The comparisons below check this order as well as the ids, so a change
    // in how the history sorts them fails here.
    for (const standin::DebtRecord& debt : book.debts(tenant)) {
        if (debt.customerId != customer)
            continue;
        debts << debt.id;
        for (const standin::DebtPaymentRecord& payment : book.payments(tenant, debt.id))
            payments << payment.id;
    }
    // More than the ten sales of a page, so a history that cut its debts to the page size could
    // not match.
    QVERIFY(debts.size() > 10); // not paged
    QList<qint64> shownDebts;
    for (const ClientDebtHistory& debt : history.debts)
        shownDebts << debt.debtId;
    QCOMPARE(shownDebts, debts);
    QList<qint64> shownPayments;
    for (const DebtPayment& payment : history.debtPayments) {
        shownPayments << payment.id;
        QVERIFY(debts.contains(payment.debtId));
        QVERIFY(payment.amount > 0);
    }
    QCOMPARE(shownPayments, payments);
    // Without this, two empty lists would have matched above and proved nothing about payments.
    QVERIFY(!payments.isEmpty());
    const ClientDebtHistory first = history.debts.first();
    QCOMPARE(first.remainingAmount, book.debt(tenant, first.debtId)->remainingAmount);
}

void TestClientData::historyRefusals_data()
{
    QTest::addColumn<qint64>("client");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("status");

    // Each row has a single fault, a known filter with an unknown customer and then the reverse,
    // so the status shows which of the two was refused.
    QTest::newRow("unknown customer") << qint64(9999) << "ALL" << 404;
    QTest::newRow("unknown filter") << qint64(2) << "PAYÉ" << 400;
}

void TestClientData::historyRefusals()
{
    QFETCH(qint64, client);
    QFETCH(QString, filter);
    QFETCH(int, status);
    const std::optional<ApiError> error = apiErrorOf(repository()->getClientHistory(client, 0, filter, 10));
    QVERIFY(error);
    QCOMPARE(error->status(), status);
}

// Runs on a QCoreApplication, so no display is needed, but there is still an event loop for the
// waits and the network replies.
QTEST_GUILESS_MAIN(TestClientData)
#include "test_client_data.moc"
