#include "pos_fixture.h"

#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_providers.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {
// The 1 in the path is the register the till falls back to when no register id is stored.
const QString kCreateCart = QStringLiteral("/api/shopping-cart/cash-register/1/create");
const QString kCashStatus = QStringLiteral("/pos/api/me/cash/status");
} // namespace

class TestPosStartup : public QObject {
    Q_OBJECT

private slots:
    void startsFromStoredPreferences_data();
    void startsFromStoredPreferences();
    void withoutSignedInUserSendsNothing();
    void openSessionGetsItsCart();
    void refusedCartStillStartsAndTheNextScanMakesIt();
    void setLayoutStoresAndFolds();
    void toggleCatalogFlips();
    void createShoppingWithoutSessionClearsTheCart();
};

void TestPosStartup::startsFromStoredPreferences_data()
{
    // A marker is used for "none" so that a row can leave the key out altogether, which is a
    // different case from storing an empty text.
    QTest::addColumn<QString>("layoutStored"); // "-": none
    QTest::addColumn<QString>("sectorStored"); // "-": none
    QTest::addColumn<int>("registerStored"); // 0: none
    QTest::addColumn<PosLayout>("layout");
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<SectorType>("sector");
    QTest::addColumn<qint64>("register");
    QTest::newRow("nothing stored") << "-"
                                    << "-" << 0 << PosLayout::grid << false << SectorType::retail
                                    << qint64(1);
    // Scan is the one layout here that starts with the catalogue collapsed; grid and kiosk leave
    // it open.
    QTest::newRow("scan folds") << "scan"
                                << "-" << 0 << PosLayout::scan << true << SectorType::retail << qint64(1);
    // Layout names are matched with their case: "Scan" is not "scan", so the till falls back to
    // grid and the catalogue stays open.
    QTest::newRow("Scan: grid") << "Scan"
                                << "-" << 0 << PosLayout::grid << false << SectorType::retail << qint64(1);
    QTest::newRow("kiosk") << "kiosk"
                           << "RETAIL" << 0 << PosLayout::kiosk << false << SectorType::retail << qint64(1);
    // Sector names are looser than layout names: this one is stored in lower case, the others in
    // upper case, and all are recognised.
    QTest::newRow("jewelry") << "-"
                             << "jewelry" << 0 << PosLayout::grid << false << SectorType::jewelry
                             << qint64(1);
    // A stored register id replaces the default: 4 is kept, where the other rows end up with 1.
    QTest::newRow("paired register") << "-"
                                     << "RESTAURANT" << 4 << PosLayout::grid << false
                                     << SectorType::restaurant << qint64(4);
}

void TestPosStartup::startsFromStoredPreferences()
{
    QFETCH(QString, layoutStored);
    QFETCH(QString, sectorStored);
    QFETCH(int, registerStored);
    PosFixture f;
    if (layoutStored != QStringLiteral("-"))
        f.preferences.setString(QStringLiteral("posLayout"), layoutStored);
    if (sectorStored != QStringLiteral("-"))
        f.preferences.setString(QStringLiteral("sectorType"), sectorStored);
    if (registerStored)
        f.preferences.setInt(QStringLiteral("pos.cash_register_id"), registerStored);

    // Must come before anything runs the event loop; the QTRY_VERIFY that follows lets start-up
    // finish and fills cfg in.
    QCOMPARE(f.state().cfg, std::nullopt); // until start-up ends
    QTRY_VERIFY(f.started());
    // QTEST compares the value with the named column of the current row.
    QTEST(f.state().layout, "layout");
    QTEST(f.state().catalogCollapsed, "collapsed");
    QTEST(f.state().cfg->sector, "sector");
    QTEST(f.state().cashRegisterId, "register");
    QCOMPARE(f.state().selectedClientName, std::optional<QString>(QStringLiteral("Client Comptoir")));
    // No session was opened, so start-up ends without a cart, and -1 is the id that says so.
    QCOMPARE(f.state().shoppingCartId, qint64(-1));
    QVERIFY(!f.state().hasOpenCash);
    QVERIFY(f.server.requestsTo(kCreateCart).isEmpty());
}

void TestPosStartup::withoutSignedInUserSendsNothing()
{
    PosFixture f;
    // Taken out before the state is first read, so start-up never sees a user. It must still
    // finish, with the retail configuration, and not even ask for the cash status.
    f.preferences.remove(SessionService::kUser);
    QTRY_VERIFY(f.started());
    QCOMPARE(f.state().cfg, std::optional(SectorConfig::retail));
    QVERIFY(!f.state().hasOpenCash);
    QVERIFY(f.server.requestsTo(kCashStatus).isEmpty());
}

void TestPosStartup::openSessionGetsItsCart()
{
    PosFixture f;
    // The session has to be open before start-up asks for the cash status. The reference is kept
    // to compare its id with the one sent.
    const standin::TillSession& session = f.openTill();
    QTRY_VERIFY(f.started());
    QVERIFY(f.state().hasOpenCash);
    QVERIFY(f.state().shoppingCartId > 0);
    QVERIFY(f.state().cart.isEmpty());
    const QList<standin::HttpRequest> created = f.server.requestsTo(kCreateCart);
    // Exactly one request: a second would mean start-up had made a cart twice for the same
    // session.
    QCOMPARE(created.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(created.first().body).object();
    QCOMPARE(body.value(QStringLiteral("cashRegisterSessionId")).toInteger(), session.id);
    QCOMPARE(body.value(QStringLiteral("cashierUserId")).toInteger(), TillFixture::kCashierId);
    // The id in the state is one the server's book knows, not a number made up by the till.
    QVERIFY(f.book().cart(f.tenant, f.state().shoppingCartId));
}

void TestPosStartup::refusedCartStillStartsAndTheNextScanMakesIt()
{
    PosFixture f;
    f.openTill();
    // This answer replaces the normal route until removeRoute takes it away, so every attempt to
    // create a cart in between gets the 503.
    f.server.answerWith("POST", kCreateCart,
        standin::Answer::problem(503, QStringLiteral("Service Unavailable"), QStringLiteral("Maintenance"),
            QStringLiteral("UNAVAILABLE"), kCreateCart));
    // Attached before start-up runs, so that the failure has a window to show its message in.
    f.pos().attachView(f.view);
    QTRY_VERIFY(f.started());
    // The session and the cart are separate: the cash stays open and the default client is set
    // although no cart could be made.
    QCOMPARE(f.state().shoppingCartId, qint64(-1));
    QVERIFY(f.state().hasOpenCash);
    QCOMPARE(f.state().selectedClientName, std::optional<QString>(QStringLiteral("Client Comptoir")));
    QVERIFY(shownSnackbar(&f.window).startsWith(QStringLiteral("Panier serveur non créé")));

    QVERIFY(f.server.removeRoute("POST", kCreateCart)); // the server is back
    // With the id still at -1, the scan first has to create the cart and then add the article;
    // both the state and the server end up with one line.
    awaitTask(f.pos().quickAddByCode(f.product(1).reference, f.view, 1));
    QVERIFY(f.state().shoppingCartId > 0);
    QCOMPARE(f.state().cart.size(), 1);
    QCOMPARE(f.storedItems().size(), 1);
}

void TestPosStartup::setLayoutStoresAndFolds()
{
    PosFixture f;
    QTRY_VERIFY(f.started());
    // Asking for the layout already in use writes nothing, so the key is still absent.
    awaitTask(f.pos().setLayout(PosLayout::grid)); // already grid: nothing stored
    QVERIFY(!f.preferences.contains(QStringLiteral("posLayout")));

    // Stored as "scan", the very text that start-up matches, so the choice survives a restart. The
    // fold follows the layout: collapsed for scan, open again for kiosk.
    awaitTask(f.pos().setLayout(PosLayout::scan));
    QCOMPARE(
        f.preferences.getString(QStringLiteral("posLayout")), std::optional<QString>(QStringLiteral("scan")));
    QVERIFY(f.state().catalogCollapsed);
    awaitTask(f.pos().setLayout(PosLayout::kiosk));
    QCOMPARE(f.preferences.getString(QStringLiteral("posLayout")),
        std::optional<QString>(QStringLiteral("kiosk")));
    QVERIFY(!f.state().catalogCollapsed);

    f.preferences.setFailWrites(true);
    // The failed write reaches the caller as an exception and the layout stays kiosk: the state
    // must not show a choice that was not stored.
    QVERIFY_THROWS_EXCEPTION(PreferencesError, awaitTask(f.pos().setLayout(PosLayout::scan)));
    QCOMPARE(f.state().layout, PosLayout::kiosk);
}

void TestPosStartup::toggleCatalogFlips()
{
    PosFixture f;
    QTRY_VERIFY(f.started());
    // Read after start-up, which sets the fold from the layout. Each call returns the state after
    // the flip, so two calls lead back to the first value.
    const bool before = f.state().catalogCollapsed;
    QCOMPARE(f.pos().toggleCatalog().catalogCollapsed, !before);
    QCOMPARE(f.pos().toggleCatalog().catalogCollapsed, before);
}

void TestPosStartup::createShoppingWithoutSessionClearsTheCart()
{
    PosFixture f;
    // Kept as a non-const reference so that the test can close the session on the server behind
    // the till's back.
    standin::TillSession& session = f.openTill();
    QTRY_VERIFY(f.started());
    awaitTask(f.pos().quickAddByCode(f.product(1).reference, f.view, 1));
    QCOMPARE(f.state().cart.size(), 1);

    session.open = false; // closed elsewhere
    // The till does not notice the closing by itself; restore() makes the cash controller read the
    // status again. The key is built from the same preferences, so that it names the signed-in
    // user's controller.
    awaitTask(
        f.container->notifier(cashControllerProvider(signedInCashControllerKey(f.preferences)))->restore());
    // With no session left, createShopping drops the scanned line and resets the id to -1 instead
    // of asking for a new cart.
    awaitTask(f.pos().createShopping());
    QCOMPARE(f.state().shoppingCartId, qint64(-1));
    QVERIFY(f.state().cart.isEmpty());
    QVERIFY(!f.state().hasOpenCash);
}

QTEST_MAIN(TestPosStartup)
#include "test_pos_startup.moc"
