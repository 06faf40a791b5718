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
// Lets Kind travel inside a QVariant, which the addColumn<Kind> and QFETCH(Kind, ...) of the
// data-driven test depend on. The type is written with its full name because the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(zantiro::ReferenceLookupState::Kind)

class TestReferenceLookup : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so no route, hold or request
    // log passes from one case to the next.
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
        // The subscription is dropped before the fixture, since it was taken on the container that
        // the fixture owns.
        m_watch = {};
        m_f.reset();
    }
    void eachAnswerGivesItsState_data();
    void eachAnswerGivesItsState();
    void aBlankBarcodeAsksNothing();
    void theBarcodeIsTrimmedAndEncoded();
    void aSupersededAnswerChangesNothing();
    void anAnswerInFlightAfterAResetOrABlankChangesNothing_data();
    void anAnswerInFlightAfterAResetOrABlankChangesNothing();
    void aTimeOutIsUnavailable();
    void theSegmentKeepsItsMarks();

private:
    // Asked of the container at each call rather than kept in a member: aTimeOutIsUnavailable
    // replaces the fixture, and a pointer taken from the first container would not belong to the
    // second.
    ReferenceLookupController* controller()
    {
        return m_f->container->notifier(referenceLookupControllerProvider);
    }
    // Declared before m_watch, so that members destroyed in reverse order also let the
    // subscription go before the container.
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
    // The task is kept instead of awaited at once: a QCoro task runs up to its first suspension
    // when called, so the loading state can be checked before the event loop delivers the answer.
    QCoro::Task<> pending = c->lookup(barcode);
    QCOMPARE(c->state().kind, Kind::loading);
    awaitTask(std::move(pending));
    QCOMPARE(c->state().kind, kind);
    // The four rows that aren't found must leave product empty, and the return keeps the
    // dereference below away from an empty optional.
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
    // The whole log is searched, whatever the method, so a request under this prefix made at any
    // moment since init() would fail the test.
    QVERIFY(std::ranges::none_of(m_f->server.requests(),
        [](const standin::HttpRequest& r) { return r.path.startsWith(u"/api/reference"); }));
}

void TestReferenceLookup::theBarcodeIsTrimmedAndEncoded()
{
    awaitTask(controller()->lookup(QStringLiteral(" 61 9/2 ")));
    // The ends are trimmed first, giving "61 9/2"; then the inner space becomes %20 and the slash
    // %2F, hence 61%209%2F2. The raw path is compared because a decoded one couldn't tell an
    // encoded slash from a separator.
    QVERIFY(m_f->server.requests().last().rawPath.endsWith(u"/api/reference/products/by-barcode/61%209%2F2"));
    QCOMPARE(controller()->state().kind, Kind::notFound);
}

void TestReferenceLookup::aSupersededAnswerChangesNothing()
{
    ReferenceLookupController* c = controller();
    QCoro::Task<> first = c->lookup(QStringLiteral("6199876543210"));
    // Reset while the first lookup is still suspended. Awaiting the old task afterwards makes sure
    // its end has been handled before the state is compared.
    c->reset();
    awaitTask(std::move(first));
    QCOMPARE(c->state(), ReferenceLookupState {});

    // A's answer held until B's has come: B's result stays, whether A succeeds or fails.
    const QString a = QStringLiteral("/api/reference/products/by-barcode/6199876543210");
    for (const standin::Answer& late : { standin::Answer::json(200, QJsonObject { { "id", 2 } }),
             standin::Answer::problem(500, "Internal Server Error", "Panne") }) {
        m_f->server.holdAnswers("GET", a);
        QCoro::Task<> older = c->lookup(QStringLiteral("6199876543210"));
        // B is asked once the server really holds A's request; otherwise releaseHeld() below could
        // find nothing to release.
        QTRY_COMPARE(m_f->server.heldCount(), 1);
        QCoro::Task<> newer = c->lookup(QStringLiteral("6190000000001"));
        awaitTask(std::move(newer));
        QCOMPARE(c->state().kind, Kind::notFound);
        // The count of 1 proves that the late answer went out, so the unchanged state after it
        // isn't due to an answer that was not sent.
        QCOMPARE(m_f->server.releaseHeld(late), 1);
        awaitTask(std::move(older));
        QCOMPARE(c->state().kind, Kind::notFound);
        // The hold is removed before the next round sets its own, so the 500 round starts from the
        // same routes as the 200 round.
        m_f->server.removeRoute("GET", a);
    }
}

void TestReferenceLookup::anAnswerInFlightAfterAResetOrABlankChangesNothing_data()
{
    QTest::addColumn<bool>("blank");
    QTest::newRow("reset") << false;
    QTest::newRow("blank lookup") << true;
}

// A blank lookup drops the answer in flight as a reset does, so the banner never describes a
// barcode the field no longer holds.
void TestReferenceLookup::anAnswerInFlightAfterAResetOrABlankChangesNothing()
{
    QFETCH(bool, blank);
    ReferenceLookupController* c = controller();
    m_f->server.holdAnswers("GET", "/api/reference/products/by-barcode/6199876543210");
    QCoro::Task<> pending = c->lookup(QStringLiteral("6199876543210"));
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    if (blank)
        awaitTask(c->lookup(QStringLiteral("  ")));
    else
        c->reset();
    // Checked before the release as well: the state must be empty at once, not merely after the
    // old answer has been dropped.
    QCOMPARE(c->state(), ReferenceLookupState {});
    m_f->server.releaseHeld(standin::Answer::json(200, QJsonObject { { "id", 2 }, { "name", "Chocolat" } }));
    // Waits for the old lookup to finish with a valid product in hand; comparing earlier would
    // pass without testing anything.
    awaitTask(std::move(pending));
    QCOMPARE(c->state(), ReferenceLookupState {});
}

void TestReferenceLookup::aTimeOutIsUnavailable()
{
    // Same order as cleanup() and then init(): the old watch goes before its container, then the
    // new fixture gets its token and its own watch, without which the controller would be
    // released.
    m_watch = {};
    m_f = std::make_unique<AppFixture>(
        AppFixtureOptions { .receiveTimeout = std::chrono::milliseconds(300) });
    m_f->storeDemoAdminToken();
    m_watch = m_f->container->listen(referenceLookupControllerProvider, [](const ReferenceLookupState&) {});
    m_f->server.holdAnswers("GET", "/api/reference/products/by-barcode/6199876543210");
    // The answer is held, so this lookup can end by the 300 ms receive limit alone.
    awaitTask(controller()->lookup(QStringLiteral("6199876543210")));
    QCOMPARE(controller()->state().kind, Kind::unavailable);
    m_f->server.releaseHeld(standin::Answer::empty(204));
}

// The path segment is one URI component: the marks - _ . ! ~ * ' ( ) stay as typed.
void TestReferenceLookup::theSegmentKeepsItsMarks()
{
    awaitTask(controller()->lookup(QStringLiteral("61!*'()-_.~9")));
    QVERIFY2(m_f->server.requests().last().rawPath.endsWith(u"/by-barcode/61!*'()-_.~9"),
        qPrintable(m_f->server.requests().last().rawPath));
    QCOMPARE(controller()->state().kind, Kind::notFound);
}

QTEST_GUILESS_MAIN(TestReferenceLookup)
#include "test_reference_lookup.moc"
