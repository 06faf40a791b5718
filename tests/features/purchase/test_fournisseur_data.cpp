// The supplier service against the stand-in: which search goes out and with what, the answers
// normalised to a page, the next code, create and update with their bodies and refusals, the
// controller every list and picker reads, the balance kept once loaded and the withholding types.
#include "purchase_fixture.h"

#include "core/async/fire_and_forget.h"
#include "core/util/json_read.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/data/fournisseur/fournisseur_remote_datasource.h"
#include "features/purchase/domain/fournisseur/get_fournisseurs_use_case.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/public/fournisseur_repository.h"
#include "features/purchase/withholding/domain/withholding_tax_type_repository.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

class TestFournisseurData : public QObject {
    Q_OBJECT

private slots:
    // A fresh server for each test and each row: 30 suppliers, nothing in the log. This is what
    // allows exact counts and ids below.
    void init() { m_f = std::make_unique<PurchaseFixture>(); }
    void cleanup() { m_f.reset(); }
    void sendsTheSearchAsked_data();
    void sendsTheSearchAsked();
    void pagesTheDemoSuppliersNewestFirst();
    void normalisesTheAnswer_data();
    void normalisesTheAnswer();
    void readsTheNextCode_data();
    void readsTheNextCode();
    void createsWithoutIdThenUpdates();
    void refusalsReachTheCaller_data();
    void refusalsReachTheCaller();
    void theControllerLoadsPageZeroOfTwentyAndReloadsAfterAChange();
    void aFailedChangeKeepsTheStateAndSkipsTheReload();
    void theLoadAskedLastPublishes();
    void aBalanceIsKeptOnceLoaded();
    void findsTheWithholdingTypes();

private:
    // Read through the container, so the tests go through the same provider as the application and
    // reach the server by HTTP.
    std::shared_ptr<FournisseurRepository> repository() const
    {
        return m_f->container->read(fournisseurRepositoryProvider);
    }
    std::unique_ptr<PurchaseFixture> m_f;
};

void TestFournisseurData::sendsTheSearchAsked_data()
{
    // A null query stands for no text at all. Blanks are a text to the caller, yet must lead to
    // the same request as none.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("rawQuery");

    QTest::newRow("no text") << QString() << QByteArray("POST") << "page=1&size=7";
    QTest::newRow("blanks only") << QStringLiteral("   ") << QByteArray("POST") << "page=1&size=7";
    // A text left after trimming switches to the other endpoint, a GET with the trimmed value
    // before the page and the size.
    QTest::newRow("trimmed text") << QStringLiteral(" abc ") << QByteArray("GET")
                                  << "value=abc&page=1&size=7";
}

void TestFournisseurData::sendsTheSearchAsked()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, method);
    QFETCH(QString, rawQuery);
    // Turns the null string of the first row into std::nullopt, while the blanks stay a real value
    // and test the trimming.
    const std::optional<QString> text = query.isNull() ? std::nullopt : std::optional<QString>(query);
    awaitTask(repository()->getFournisseurs(1, 7, text));
    const standin::HttpRequest sent = m_f->server.lastRequest();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.rawQuery, rawQuery);
    QCOMPARE(sent.status, 200);
    if (method == "POST") {
        QCOMPARE(sent.path, QStringLiteral("/api/suppliers/search"));
        // The term is empty for the blanks too, and the sort by descending id is what puts the
        // newest supplier first.
        QCOMPARE(sent.json(),
            QJsonDocument::fromJson(
                R"({"term":"","filters":[],"sort":[{"field":"id","direction":"DESC"}]})"));
    } else {
        QCOMPARE(sent.path, QStringLiteral("/api/suppliers/searchByCodeOrName"));
        QVERIFY(sent.body.isEmpty());
    }
}

void TestFournisseurData::pagesTheDemoSuppliersNewestFirst()
{
    // 30 suppliers at 20 a page make 2 pages. Pages count from 0 and go by descending id, so this
    // one holds 30 down to 11.
    const PaginatedResponse<Fournisseur> first = awaitTask(repository()->getFournisseurs(0, 20));
    QCOMPARE(first.totalElements, 30);
    QCOMPARE(first.totalPages, 2);
    QCOMPARE(first.content.size(), 20);
    QCOMPARE(first.content.first().id, 30);
    // The rest, ids 10 down to 1, which is why suppliers 6 and 1 are looked for here and used
    // without checking that they were found.
    const PaginatedResponse<Fournisseur> second = awaitTask(repository()->getFournisseurs(1, 20));
    QCOMPARE(second.content.size(), 10);
    QCOMPARE(second.number, 1);
    // Read whatever shape the record came in.
    const auto six = std::find_if(
        second.content.cbegin(), second.content.cend(), [](const Fournisseur& f) { return f.id == 6; });
    QCOMPARE(six->raisonSociale, QStringLiteral("Carthage Agro"));
    QVERIFY(six->phoneNumber && !six->phoneNumber->isEmpty());
    const auto one = std::find_if(
        second.content.cbegin(), second.content.cend(), [](const Fournisseur& f) { return f.id == 1; });
    QCOMPARE(one->withholdingTaxLabel, QStringLiteral("Honoraires"));

    // Lower case on purpose: the demo code is FRS-003, and the search does not mind the case.
    const PaginatedResponse<Fournisseur> byCode
        = awaitTask(repository()->getFournisseurs(0, 20, QStringLiteral("frs-003")));
    QCOMPARE(byCode.content.size(), 1);
    QCOMPARE(byCode.content.first().raisonSociale, QStringLiteral("Sahel Distribution SARL"));
    // The same endpoint also matches names, and here two suppliers fit.
    const PaginatedResponse<Fournisseur> byName
        = awaitTask(repository()->getFournisseurs(0, 20, QStringLiteral("sahel")));
    QCOMPARE(byName.content.size(), 2);
}

void TestFournisseurData::normalisesTheAnswer_data()
{
    QTest::addColumn<int>("kind"); // 0 list, 1 no body, 2 object as text, 3 text not an object
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("fails");
    // The list holds one record, and still the page is empty: a bare list is not read as content.
    QTest::newRow("a list is an empty page") << 0 << 0 << false;
    QTest::newRow("no body is an empty page") << 1 << 0 << false;
    QTest::newRow("an object sent as text") << 2 << 1 << false;
    QTest::newRow("text that is no object fails") << 3 << 0 << true;
}

void TestFournisseurData::normalisesTheAnswer()
{
    QFETCH(int, kind);
    QFETCH(int, records);
    QFETCH(bool, fails);
    const QByteArray page = QJsonDocument(supplierPage(QJsonArray { QJsonObject { { "id", 1 } } })).toJson();
    // In the order of kind, which is the index used below: a new answer goes at the end, with its
    // number in the rows.
    const standin::Answer answers[] = {
        standin::Answer::json(200, QJsonArray { QJsonObject { { "id", 1 } } }),
        standin::Answer::empty(200),
        standin::Answer::raw(200, page, "text/plain"),
        standin::Answer::raw(200, "[1]", "text/plain"),
    };
    m_f->server.answerWith("POST", "/api/suppliers/search", answers[kind]);
    // The text "[1]" is valid JSON but no object, and fails, while a list sent as JSON gives an
    // empty page.
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(repository()->getFournisseurs(0, 20)));
        return;
    }
    const PaginatedResponse<Fournisseur> got = awaitTask(repository()->getFournisseurs(0, 20));
    QCOMPARE(got.content.size(), records);
    // Both numbers fit one column, since no records come with 0 pages and one record with 1.
    QCOMPARE(got.totalPages, records);
    QCOMPARE(got.number, 0);
}

void TestFournisseurData::readsTheNextCode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    // An empty body means the route is left alone, so the server's own answer is read.
    QTest::newRow("stand-in") << QByteArray() << "FRS-031";
    // An answer without a usable code gives an empty string and no exception; it is then for the
    // caller to handle.
    QTest::newRow("without code") << QByteArray(R"({"next":"X"})") << "";
    QTest::newRow("a list") << QByteArray(R"(["FRS-9"])") << "";
}

void TestFournisseurData::readsTheNextCode()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    if (!body.isEmpty())
        m_f->server.answerWith(
            "GET", "/api/suppliers/nextCode", standin::Answer::raw(200, body, "application/json"));
    QCOMPARE(awaitTask(repository()->getNextCode()), code);
}

void TestFournisseurData::createsWithoutIdThenUpdates()
{
    Fournisseur fresh;
    fresh.id = 7; // a create never sends it
    fresh.code = QStringLiteral("FRS-100");
    fresh.raisonSociale = QStringLiteral("Zitouna Emballages");
    // Set but empty, unlike matriculeFiscal, which is left unset: the body must tell the two
    // apart, as "" and as null.
    fresh.email = QString();
    fresh.active = true;
    fresh.withholdingTaxTypeId = 1;
    awaitTask(repository()->addSupplier(fresh, IdempotencyKey::fresh()));
    const standin::HttpRequest post = m_f->server.requestsTo("/api/suppliers", "POST").last();
    QCOMPARE(post.status, 201);
    QCOMPARE(post.jsonObject().value("id"), QJsonValue(QJsonValue::Null));
    QCOMPARE(post.jsonObject().value("email"), QJsonValue(""));
    QCOMPARE(post.jsonObject().value("matriculeFiscal"), QJsonValue(QJsonValue::Null));
    QCOMPARE(post.jsonObject().value("withholdingTaxTypeId"), QJsonValue(1));
    const std::optional<QJsonObject> stored = m_f->supplierWithCode(QStringLiteral("FRS-100"));
    QVERIFY(stored);
    // The server numbers the supplier after the 30 it has, so the 7 set above had no effect.
    QCOMPARE(stored->value("id").toInteger(), 31);
    // Sent as id 1 only; the label is added by the server.
    QCOMPARE(stored->value("withholdingTaxLabel"), QJsonValue("Honoraires"));

    Fournisseur changed = fresh;
    // An update finds its supplier by this id, which goes into the path as well as the body.
    changed.id = 31;
    changed.withholdingTaxTypeId.reset(); // cleared: no key at all
    awaitTask(repository()->updateSupplier(changed, IdempotencyKey::fresh()));
    const standin::HttpRequest put = m_f->server.lastRequest();
    QCOMPARE(put.method, QByteArray("PUT"));
    QCOMPARE(put.path, QStringLiteral("/api/suppliers/31"));
    QCOMPARE(put.status, 200);
    QCOMPARE(put.jsonObject().value("id"), QJsonValue(31));
    QVERIFY(!put.jsonObject().contains("withholdingTaxTypeId"));
    // An update replaces the whole record, so leaving the key out is how a withholding type is
    // removed.
    QVERIFY(!m_f->supplierWithCode(QStringLiteral("FRS-100"))->contains("withholdingTaxTypeId"));
}

void TestFournisseurData::refusalsReachTheCaller_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("update");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorCode");
    // Lower case again: frs-002 counts as the used FRS-002.
    QTest::newRow("a used code") << "frs-002"
                                 << "Autre" << false << 409 << "APP_1603";
    // The update is of supplier 3, so the code is refused as belonging to another supplier and not
    // merely for being in use.
    QTest::newRow("another's code on update") << "FRS-002"
                                              << "Sahel" << true << 409 << "APP_1603";
    QTest::newRow("no company name") << "FRS-200"
                                     << " " << false << 400 << "VALIDATION_ERROR";
}

void TestFournisseurData::refusalsReachTheCaller()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, update);
    QFETCH(int, status);
    QFETCH(QString, errorCode);
    Fournisseur f;
    f.code = code;
    f.raisonSociale = name;
    // Only an update carries an id; for a creation it stays unset.
    if (update)
        f.id = 3;
    const std::optional<ApiError> error = update
        ? apiErrorOf(repository()->updateSupplier(f, IdempotencyKey::fresh()))
        : apiErrorOf(repository()->addSupplier(f, IdempotencyKey::fresh()));
    QVERIFY(error);
    // Status and code must both come through the repository, since callers need them to tell a
    // used code from a missing name.
    QCOMPARE(error->status(), status);
    QCOMPARE(error->code(), errorCode);
    // Still the 30 of the demo data: a refused creation left nothing behind.
    QCOMPARE(m_f->suppliers().size(), 30);
}

void TestFournisseurData::theControllerLoadsPageZeroOfTwentyAndReloadsAfterAChange()
{
    FournisseurController* controller = m_f->container->notifier(fournisseurControllerProvider);
    // Reading the notifier starts the first load, so the state is loading before anything has been
    // asked of it.
    QVERIFY(controller->state().isLoading());
    QTRY_VERIFY(controller->state().hasValue());
    QCOMPARE(m_f->searches().size(), 1);
    QCOMPARE(m_f->searches().first().rawQuery, QStringLiteral("page=0&size=20"));

    // The fetches leave the holder's state alone.
    QCOMPARE(awaitTask(controller->fetchPage(0, 50)).content.size(), 30);
    QCOMPARE(awaitTask(controller->fetchPageWithQuery(0, 50, QStringLiteral("Atlas"))).content.size(), 1);
    // Still the 20 of the first load: the pages fetched for the caller were not published.
    QCOMPARE(controller->state().value()->content.size(), 20);

    Fournisseur fresh;
    fresh.code = QStringLiteral("FRS-101");
    fresh.raisonSociale = QStringLiteral("Nouveau Fournisseur");
    awaitTask(controller->addSupplier(fresh, IdempotencyKey::fresh()));
    // The first load, fetchPage() and the reload make 3. The fetch with a query is not among them,
    // as it goes by GET to the other endpoint.
    QCOMPARE(m_f->searches().size(), 3); // reloaded once created
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=20"));
    // The reload must follow the creation, or the list would lack the new supplier.
    QVERIFY(
        m_f->server.requestsTo("/api/suppliers", "POST").last().sequence < m_f->searches().last().sequence);
    // Checked without waiting: the task of addSupplier() ends only after the reload has been
    // published.
    QCOMPARE(controller->state().value()->content.first().raisonSociale, fresh.raisonSociale);
    // The next code follows the highest one, FRS-101, and not the number of suppliers, which is
    // 31.
    QCOMPARE(awaitTask(controller->getNextCode()), QStringLiteral("FRS-102"));
}

void TestFournisseurData::aFailedChangeKeepsTheStateAndSkipsTheReload()
{
    FournisseurController* controller = m_f->container->notifier(fournisseurControllerProvider);
    QTRY_VERIFY(controller->state().hasValue());
    // Counted after the first load has ended, so that any further search can only come from the
    // changes below.
    const qsizetype before = m_f->searches().size();
    Fournisseur used;
    used.id = 4;
    // The code of another supplier, so that the server refuses both the update of supplier 4 and
    // the creation after it.
    used.code = QStringLiteral("FRS-001");
    used.raisonSociale = QStringLiteral("Atlas Fournitures");
    QVERIFY(apiErrorOf(controller->updateSupplier(used, IdempotencyKey::fresh())));
    used.id.reset();
    QVERIFY(apiErrorOf(controller->addSupplier(used, IdempotencyKey::fresh())));
    QCOMPARE(m_f->searches().size(), before);
    // The caller gets the error from the task, while the list keeps its page: a failed save must
    // not blank the screens that show it.
    QVERIFY(controller->state().hasValue());
    QVERIFY(!controller->state().isLoading());
}

void TestFournisseurData::theLoadAskedLastPublishes()
{
    FournisseurController* controller = m_f->container->notifier(fournisseurControllerProvider);
    QTRY_VERIFY(controller->state().hasValue());
    // Keeps the first load waiting, so that the second one can overtake it.
    m_f->server.holdAnswers("POST", "/api/suppliers/search");
    fireAndForget(controller->loadPage());
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // The held request stays held; only the route goes, so that the next load gets the empty page
    // at once.
    m_f->server.removeRoute("POST", "/api/suppliers/search");
    m_f->server.answerWith("POST", "/api/suppliers/search", standin::Answer::json(200, supplierPage({})));
    fireAndForget(controller->loadPage());
    QTRY_VERIFY(!controller->state().isLoading());
    // The first load had 20 rows, so none left shows that the newer answer was published.
    QCOMPARE(controller->state().value()->content.size(), 0);
    // The older load ends later, with an error: it publishes nothing.
    m_f->server.releaseHeld(standin::Answer::problem(500, "Internal Server Error", "Panne"));
    // Waits until the older request is fully over; checking earlier would prove nothing about its
    // late error.
    QTRY_VERIFY(m_f->inFlight->count == 0);
    QVERIFY(controller->state().hasValue());
    QVERIFY(!controller->state().hasError());
}

void TestFournisseurData::aBalanceIsKeptOnceLoaded()
{
    ProviderContainer& container = *m_f->container;
    awaitTask(container.future(currentUserProvider)); // as the shell has it before any page
    std::optional<SupplierBalance> seen;
    {
        // The subscription lasts as long as the inner block, and leaving it takes away the one
        // watcher of this balance.
        ProviderSubscription watch = container.listen(
            supplierBalanceProvider(3),
            [&seen](const AsyncValue<SupplierBalance>& state) {
                // States without a value, such as loading, are passed over.
                if (state.value())
                    seen = *state.value();
            },
            true);
        QTRY_VERIFY(seen);
    }
    QCOMPARE(seen->remainingDue, 1234.5);
    QCOMPARE(seen->openReceiptOrdersCount, 2);
    // Gives a clean-up of the unwatched provider the time to run, if there were one.
    QCoreApplication::processEvents();
    // Unwatched, it is still there: reading it asks nothing.
    QVERIFY(container.exists(supplierBalanceProvider(3)));
    QCOMPARE(container.read(supplierBalanceProvider(3)).value()->remainingDue, 1234.5);
    // One request for the first watch and both later reads.
    QCOMPARE(m_f->balanceRequests(3).size(), 1);

    // An explicit invalidation is what drops the kept balance, and the next read makes the second
    // request.
    container.invalidate(supplierBalanceProvider(3));
    QCOMPARE(awaitTask(container.future(supplierBalanceProvider(3))).remainingDue, 1234.5);
    QCOMPARE(m_f->balanceRequests(3).size(), 2);

    // The same user's context loaded again keeps it; another user's sign-in asks again.
    awaitTask(container.refresh(appContextProvider));
    QCOMPARE(container.read(supplierBalanceProvider(3)).value()->remainingDue, 1234.5);
    QCOMPARE(m_f->balanceRequests(3).size(), 2);
    // The new user takes effect for the balance once the context is refreshed, and the third
    // request shows that the first user's copy was not handed on.
    m_f->signInAs(standin::demo::cashierUser.toString(), { QStringLiteral("ROLE_CASHIER") });
    awaitTask(container.refresh(appContextProvider));
    QCOMPARE(awaitTask(container.future(supplierBalanceProvider(3))).remainingDue, 1234.5);
    QCOMPARE(m_f->balanceRequests(3).size(), 3);

    // Another supplier, whose balance has not been kept, so the failure is really met.
    m_f->server.answerWith("GET", "/api/supplier-payments/suppliers/4/balance",
        standin::Answer::problem(500, "Internal Server Error", "Solde indisponible"));
    QVERIFY(apiErrorOf(container.future(supplierBalanceProvider(4))));
    // The error reaches the awaiting caller and also stays in the provider's state, where a page
    // can show it.
    QVERIFY(container.read(supplierBalanceProvider(4)).hasError());
}

void TestFournisseurData::findsTheWithholdingTypes()
{
    const std::shared_ptr<WithholdingTaxTypeRepository> types
        = m_f->container->read(withholdingTaxTypeRepositoryProvider);
    const QList<WithholdingTaxType> found = awaitTask(types->findActive());
    // The same five types, in the same order, that the supplier form's picker lists.
    QCOMPARE(found.size(), 5);
    QCOMPARE(found.at(0).displayLabel(), QStringLiteral("Honoraires (1.50%)"));
    QCOMPARE(found.at(2).displayLabel(), QStringLiteral("Loyers (10.00%)"));
    QVERIFY(!found.at(4).active); // inactive types are listed too
    // An object where a list belongs is an error here; the supplier search is more lenient and
    // turns a wrong shape into an empty page.
    m_f->server.answerWith(
        "GET", "/api/purchase/withholding-tax-types", standin::Answer::json(200, QJsonObject {}));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(types->findActive()));
}

// No widgets are used, so an application without a GUI is enough; it still runs the event loop the
// requests need.
QTEST_GUILESS_MAIN(TestFournisseurData)
#include "test_fournisseur_data.moc"
