/*
 * Checks the values and small rules the till's state is built on: copying a state with some fields
 * changed, the units and steps of a business sector, layout names, the barcode test and the choice
 * of a tier price. No till or server is started; the functions are called directly on values made
 * here. Apart from the two copy tests, a data table feeds each test, one input and its expected
 * result per row. Only the sector rules touch storage, through in-memory preferences, and their
 * load is a task that has to be awaited.
 */
#include "core/platform/preferences.h"
#include "features/pos/state/line_edit_values.h"
#include "features/pos/state/pos_layout.h"
#include "features/pos/state/pos_state.h"
#include "features/pos/state/pos_state_notifier.h"
#include "features/pos/state/sector_config.h"
#include "support/await_task.h"

#include <QTest>

using namespace zantiro;

using Tiers = QList<line_edit::TierPrice>;
Q_DECLARE_METATYPE(Tiers)

class TestPosStateValues : public QObject {
    Q_OBJECT

private slots:
    void copyWithTellsLeftOutFromCleared();
    void copyWithKeepsWhatIsNotGiven();
    void sectorRules_data();
    void sectorRules();
    void layoutNames_data();
    void layoutNames();
    void barcodeTest_data();
    void barcodeTest();
    void tierUnitPrice_data();
    void tierUnitPrice();
};

// copyWith has three cases for an optional field: left out keeps the value, std::nullopt clears
// it, a value replaces it. Treating the first two alike would either wipe the client on unrelated
// changes or make a seed impossible to clear.
void TestPosStateValues::copyWithTellsLeftOutFromCleared()
{
    PosState state;
    state.quickAddProductId = 7;
    state.quickAddQty = 2.5;
    state.selectedClientId = 12;
    state.selectedClientName = QStringLiteral("Client 12");

    const PosState kept = state.copyWith({ .cartDiscount = 3.0 });
    QCOMPARE(kept.quickAddProductId, std::optional<qint64>(7));
    QCOMPARE(kept.quickAddQty, std::optional<double>(2.5));
    QCOMPARE(kept.selectedClientName, std::optional<QString>(QStringLiteral("Client 12")));

    const PosState cleared
        = state.copyWith({ .quickAddProductId = std::nullopt, .quickAddQty = std::nullopt });
    QCOMPARE(cleared.quickAddProductId, std::nullopt);
    QCOMPARE(cleared.quickAddQty, std::nullopt);
    QCOMPARE(cleared.selectedClientId, std::optional<qint64>(12)); // not given: kept

    const PosState set
        = state.copyWith({ .selectedClientId = 40, .selectedClientName = QStringLiteral("Amel") });
    QCOMPARE(set.selectedClientId, std::optional<qint64>(40));
    QCOMPARE(set.selectedClientName, std::optional<QString>(QStringLiteral("Amel")));
}

// The fields are given distinctive values before the copy and whole states are compared, so a
// field that copyWith forgets to carry over shows up as a difference.
void TestPosStateValues::copyWithKeepsWhatIsNotGiven()
{
    PosState state;
    state.cfg = SectorConfig::jewelry;
    state.layout = PosLayout::scan;
    state.catalogCollapsed = true;
    state.shoppingCartId = 9;
    state.cartDiscount = 4;
    state.hasOpenCash = true;
    state.lastEditedProductId = 3;
    state.returnedTicketIds = { 5, 6 };
    state.cashRegisterId = 2;
    state.paymentIdempotencyKey = QStringLiteral("k-1");
    state.salesHistoryPageSize = 50;
    state.salesHistory = { std::make_shared<Sale>() };

    PosLine line;
    line.productId = 3;
    line.quantity = 2;
    // The page size is passed on purpose: the state has 50, the call asks for 100, and the copy
    // still comes out with 20.
    const PosState next = state.copyWith({ .cart = QList<PosLine> { line }, .salesHistoryPageSize = 100 });

    PosState expected = state;
    expected.cart = { line };
    expected.salesHistoryPageSize = 20; // always 20 in a copy
    QCOMPARE(next, expected);
}

// A missing or unknown sector name falls back to retail, as the first row and FOOD show.
void TestPosStateValues::sectorRules_data()
{
    QTest::addColumn<QString>("stored"); // "-": none stored
    QTest::addColumn<SectorType>("sector");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("qtyDecimals");
    QTest::addColumn<double>("qtyStep");
    QTest::addColumn<double>("defaultQty");
    QTest::addColumn<bool>("usesPieces");
    QTest::newRow("nothing stored") << "-" << SectorType::retail << "pcs" << 3 << 1.0 << 1.0 << false;
    QTest::newRow("RETAIL") << "RETAIL" << SectorType::retail << "pcs" << 3 << 1.0 << 1.0 << false;
    QTest::newRow("FOOD") << "FOOD" << SectorType::retail << "pcs" << 3 << 1.0 << 1.0 << false;
    // The name is matched whatever its case. Weights have three decimals, and the default of 0.001
    // g is the smallest they can express, below one step of 0.005.
    QTest::newRow("jewelry, lower case")
        << "jewelry" << SectorType::jewelry << "g" << 3 << 0.005 << 0.001 << true;
    QTest::newRow("RESTAURANT") << "RESTAURANT" << SectorType::restaurant << "pcs" << 0 << 1.0 << 1.0
                                << false;
}

void TestPosStateValues::sectorRules()
{
    QFETCH(QString, stored);
    InMemoryPreferences preferences;
    // For "-" the key is left unset, since storing an empty text would be another case than
    // storing nothing.
    if (stored != QStringLiteral("-"))
        preferences.setString(QStringLiteral("sectorType"), stored);
    const SectorConfig cfg = test::awaitTask(SectorConfig::load(preferences));
    QTEST(cfg.sector, "sector");
    QTEST(cfg.unit, "unit");
    QTEST(cfg.qtyDecimals, "qtyDecimals");
    QTEST(cfg.qtyStep, "qtyStep");
    QTEST(cfg.defaultQty, "defaultQty");
    QTEST(cfg.usesPieces, "usesPieces");
}

// The expected layout travels as an int so that -1 can stand for "no such layout", which the enum
// has no value for.
void TestPosStateValues::layoutNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("layout"); // -1: none
    QTest::newRow("scan") << "scan" << int(PosLayout::scan);
    QTest::newRow("grid") << "grid" << int(PosLayout::grid);
    QTest::newRow("kiosk") << "kiosk" << int(PosLayout::kiosk);
    QTest::newRow("Scan: case counts") << "Scan" << -1;
    QTest::newRow("list") << "list" << -1;
}

void TestPosStateValues::layoutNames()
{
    QFETCH(QString, name);
    QFETCH(int, layout);
    const std::optional<PosLayout> found = posLayoutFromName(name);
    QCOMPARE(found ? int(*found) : -1, layout);
    // A name that was found must also come back unchanged, which keeps the two conversions in
    // step.
    if (found)
        QCOMPARE(posLayoutName(*found), name);
}

// A barcode needs a minimum length and only plain letters, digits, dashes, blanks or underscores.
// "ABC12" has allowed characters but is too short; "12.345678" is long enough but holds a dot.
void TestPosStateValues::barcodeTest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("barcode");
    QTest::newRow("five characters") << "ABC12" << false;
    QTest::newRow("dash") << "ABC-123" << true;
    QTest::newRow("digits and a blank") << "1234 5678" << true;
    QTest::newRow("underscore") << "REF_0001" << true;
    QTest::newRow("accented letter") << QStringLiteral("CAFÉ12") << false;
    QTest::newRow("dot") << "12.345678" << false;
    QTest::newRow("EAN-13") << "6199990000017" << true;
}

void TestPosStateValues::barcodeTest()
{
    QFETCH(QString, text);
    QTEST(PosStateNotifier::_looksLikeBarcode(text), "barcode");
}

void TestPosStateValues::tierUnitPrice_data()
{
    QTest::addColumn<Tiers>("tiers");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("price");
    // At 12 all three tiers apply and priority 1 wins with 8.5. At 20 the third still applies, its
    // maximum being included. At 25 it is out, and of the minimums 1 and 10 the higher gives 9. At
    // 3 only the first applies.
    const Tiers three { { .minQty = 1, .price = 10 }, { .minQty = 10, .price = 9 },
        { .minQty = 10, .maxQty = 20, .price = 8.5, .priority = 1 } };
    QTest::newRow("12: the priority tier") << three << 12.0 << 8.5;
    QTest::newRow("20: the bound counts") << three << 20.0 << 8.5;
    QTest::newRow("25: the highest minimum") << three << 25.0 << 9.0;
    QTest::newRow("3: the first tier") << three << 3.0 << 10.0;
    QTest::newRow("0.5: no tier, fallback") << three << 0.5 << 12.75;
    QTest::newRow("no tiers") << Tiers {} << 12.0 << 12.75;
}

void TestPosStateValues::tierUnitPrice()
{
    QFETCH(Tiers, tiers);
    QFETCH(double, qty);
    // The fallback 12.75 is the price of none of the tiers, so a result of 12.75 can only mean
    // that no tier applied.
    QTEST(line_edit::resolveTierUnitPrice(tiers, qty, 12.75), "price");
}

// Starts a core application without a GUI, which is enough as no view or widget is created here.
QTEST_GUILESS_MAIN(TestPosStateValues)
#include "test_pos_state_values.moc"
