// The customer service against the stand-in: the search filter, create, update and delete with
// their statuses, the credit status and its sharing, and the paged holder every picker reads.
#include "client_fixture.h"

#include "core/util/json_read.h"
#include "features/clients/data/client_remote_datasource.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/client_repository.h"
#include "features/clients/public/client_use_cases.h"
#include "features/clients/public/providers.h"
#include "standin/books/client_book.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

class TestClientData : public QObject {
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<ClientFixture>(); }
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

private:
    std::shared_ptr<ClientRepository> repository() const
    {
        return m_f->container->read(clientRepositoryProvider);
    }
    std::unique_ptr<ClientFixture> m_f;
};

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
    const std::optional<QString> text = query.isNull() ? std::nullopt : std::optional<QString>(query);
    awaitTask(repository()->getClients(1, 7, text, includeWalkIn));
    const standin::HttpRequest request = m_f->searches().last();
    QCOMPARE(request.rawQuery, QStringLiteral("page=1&size=7"));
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

    // Without counter customers the one known only by its type is still listed.
    const PaginatedResponse<Client> all = awaitTask(repository()->getClients(0, 100));
    QCOMPARE(all.totalElements, first.totalElements - 1);
    QVERIFY(
        std::any_of(all.content.cbegin(), all.content.cend(), [](const Client& c) { return c.isWalkIn(); }));

    const PaginatedResponse<Client> found
        = awaitTask(repository()->getClients(0, 20, QStringLiteral("atlas")));
    QCOMPARE(found.content.size(), 1);
    QCOMPARE(found.content.first().displayName(), QStringLiteral("Atlas Équipements SARL"));
}

void TestClientData::aMalformedCustomerFailsThePage()
{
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
    const Client created = awaitTask(create->call(fresh));
    const standin::HttpRequest post = m_f->server.requestsTo("/api/clients", "POST").last();
    QCOMPARE(post.status, 201);
    QVERIFY(!post.jsonObject().contains("id"));
    QCOMPARE(post.jsonObject().value("creditLimit").toDouble(), 0.0);
    QVERIFY(created.id);
    QCOMPARE(created.displayName(), QStringLiteral("Zoé Ben Ali"));

    Client changed = created;
    changed.phone = QStringLiteral("+216 22 000 111");
    const Client updated = awaitTask(repository()->update(changed));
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
    const std::optional<ApiError> error = apiErrorOf(repository()->update(noId));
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
    QTest::newRow("202") << 202 << false;
}

void TestClientData::deleteAcceptsOnly200And204()
{
    QFETCH(int, status);
    QFETCH(bool, succeeds);
    m_f->server.answerWith("DELETE", "/api/clients/12", standin::Answer::empty(status));
    const std::shared_ptr<DeleteClientUseCase> remove = m_f->container->read(deleteClientUseCaseProvider);
    const std::optional<ApiError> error = apiErrorOf(remove->call(12));
    QCOMPARE(!error, succeeds);
    if (error)
        QCOMPARE(error->status(), status);
}

void TestClientData::readsTheCreditStatus()
{
    // Demo customer 9 may owe 3000 and owes 860.
    const ClientCreditStatus status = awaitTask(repository()->getCreditStatus(9));
    QCOMPARE(status, (ClientCreditStatus { true, 3000, 860, 2140, 28.667 }));
    QCOMPARE(m_f->creditStatusRequests(9).size(), 1);

    // The stand-in's outstanding amounts can come from another book.
    m_f->server.book<standin::ClientBook>().setOutstandingReader(
        [](const QString&, qint64) { return 100.0; });
    QCOMPARE(awaitTask(repository()->getCreditStatus(9)).availableCredit, 2900.0);

    const std::optional<ApiError> unknown = apiErrorOf(repository()->getCreditStatus(9999));
    QVERIFY(unknown);
    QCOMPARE(unknown->status(), 404);
}

void TestClientData::watchersOfOneCreditStatusShareARequest()
{
    ProviderContainer& container = *m_f->container;
    std::optional<ClientCreditStatus> first, second;
    auto watch = [&container](std::optional<ClientCreditStatus>& into) {
        return container.listen(
            clientCreditStatusProvider(9),
            [&into](const AsyncValue<ClientCreditStatus>& state) {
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
    QTRY_VERIFY(!container.exists(clientCreditStatusProvider(9)));
    std::optional<ClientCreditStatus> third;
    ProviderSubscription c = watch(third);
    QTRY_VERIFY(third);
    QCOMPARE(m_f->creditStatusRequests(9).size(), 2);
}

void TestClientData::theControllerLoadsAndReloadsAfterAChange()
{
    ClientController* controller = m_f->container->notifier(clientControllerProvider);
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
    QCOMPARE(found.content.first().id, 57);
    QCOMPARE(m_f->searches().size(), 3);
    QCOMPARE(controller->state().value()->content.size(), 5);

    Client fresh;
    fresh.customerType = QStringLiteral("COMPANY");
    fresh.companyName = QStringLiteral("Zitouna Conseil");
    awaitTask(controller->addClient(fresh));
    QCOMPARE(m_f->searches().size(), 4); // reloaded once created
    QVERIFY(m_f->server.requestsTo("/api/clients", "POST").last().sequence < m_f->searches().last().sequence);
    QCOMPARE(m_f->container->notifier(clientControllerProvider), controller); // one for the whole run
}

void TestClientData::aFailedChangeSkipsTheReload()
{
    ClientController* controller = m_f->container->notifier(clientControllerProvider);
    QTRY_VERIFY(controller->state().hasValue());
    const qsizetype before = m_f->searches().size();

    // Customer 9 still owes on credit: the stand-in keeps it.
    const std::optional<ApiError> refused = apiErrorOf(controller->deleteItem(9));
    QVERIFY(refused);
    QCOMPARE(refused->status(), 409);
    Client company;
    company.customerType = QStringLiteral("COMPANY"); // no company name: refused
    QVERIFY(apiErrorOf(controller->addClient(company)));
    QVERIFY(apiErrorOf(controller->updateClient(company)));
    QCOMPARE(m_f->searches().size(), before);
    QVERIFY(controller->state().hasValue());

    awaitTask(controller->deleteItem(2)); // owes nothing
    QCOMPARE(m_f->searches().size(), before + 1);
}

QTEST_GUILESS_MAIN(TestClientData)
#include "test_client_data.moc"
