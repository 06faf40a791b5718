// The barcode lookup: the state each answer gives, blanks, encoding, and superseded answers.
#include "core/state/provider_container.h"
#include "features/reference_catalog/public/reference_lookup_controller.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

using Kind = ReferenceLookupState::Kind;
Q_DECLARE_METATYPE(zantiro::ReferenceLookupState::Kind)

class TestReferenceLookup : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
        // Watched, as a page watches it: unwatched, the controller would be released.
        m_watch
            = m_f->container->listen(referenceLookupControllerProvider, [](const ReferenceLookupState&) {});
    }
    void cleanup()
    {
        m_watch = {};
        m_f.reset();
    }
    void eachAnswerGivesItsState_data();
    void eachAnswerGivesItsState();
    void aBlankBarcodeAsksNothing();
    void theBarcodeIsTrimmedAndEncoded();
    void aSupersededAnswerChangesNothing();

private:
    ReferenceLookupController* controller()
    {
        return m_f->container->notifier(referenceLookupControllerProvider);
    }
    std::unique_ptr<AppFixture> m_f;
    ProviderSubscription m_watch;
};

void TestReferenceLookup::eachAnswerGivesItsState_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("found") << "6199876543210" << Kind::found;
    QTest::newRow("404") << "6190000000001" << Kind::notFound;
    QTest::newRow("400") << "2000000123456" << Kind::ineligible;
    QTest::newRow("500") << "6190000000500" << Kind::unavailable;
    QTest::newRow("no id") << "6190000000600" << Kind::unavailable;
}

void TestReferenceLookup::eachAnswerGivesItsState()
{
    QFETCH(QString, barcode);
    QFETCH(Kind, kind);
    m_f->server.answerWith("GET", "/api/reference/products/by-barcode/6190000000500",
        standin::Answer::problem(500, "Internal Server Error", "Panne"));
    m_f->server.answerWith("GET", "/api/reference/products/by-barcode/6190000000600",
        standin::Answer::json(200, QJsonObject { { "name", "Sans identifiant" } }));
    ReferenceLookupController* c = controller();
    QCoro::Task<> pending = c->lookup(barcode);
    QCOMPARE(c->state().kind, Kind::loading);
    awaitTask(std::move(pending));
    QCOMPARE(c->state().kind, kind);
    if (kind != Kind::found) {
        QVERIFY(!c->state().product);
        return;
    }
    const ReferenceProductModel expected { 2, "Chocolat au lait 100 g", "Carthago Choco",
        ReferenceStatus::approved, ReferenceCategorySummaryModel { "FAM008", "Confiserie" } };
    QCOMPARE(*c->state().product, expected);
}

void TestReferenceLookup::aBlankBarcodeAsksNothing()
{
    awaitTask(controller()->lookup(QStringLiteral("   ")));
    QCOMPARE(controller()->state(), ReferenceLookupState {});
    QVERIFY(std::ranges::none_of(m_f->server.requests(),
        [](const standin::HttpRequest& r) { return r.path.startsWith(u"/api/reference"); }));
}

void TestReferenceLookup::theBarcodeIsTrimmedAndEncoded()
{
    awaitTask(controller()->lookup(QStringLiteral(" 61 9/2 ")));
    QVERIFY(m_f->server.requests().last().rawPath.endsWith(u"/api/reference/products/by-barcode/61%209%2F2"));
    QCOMPARE(controller()->state().kind, Kind::notFound);
}

void TestReferenceLookup::aSupersededAnswerChangesNothing()
{
    ReferenceLookupController* c = controller();
    QCoro::Task<> first = c->lookup(QStringLiteral("6199876543210"));
    c->reset();
    awaitTask(std::move(first));
    QCOMPARE(c->state(), ReferenceLookupState {});

    QCoro::Task<> older = c->lookup(QStringLiteral("6199876543210"));
    QCoro::Task<> newer = c->lookup(QStringLiteral("6190000000001"));
    awaitTask(std::move(newer));
    awaitTask(std::move(older));
    QCOMPARE(c->state().kind, Kind::notFound);
}

QTEST_GUILESS_MAIN(TestReferenceLookup)
#include "test_reference_lookup.moc"
