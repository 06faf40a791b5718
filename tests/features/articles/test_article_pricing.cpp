// The article editor's arithmetic: taxes on prices, the mark-up margin, the cost it is computed on,
// what a rate change moves, and the tier checks.
#include "common/money/fixed_decimals.h"
#include "features/articles/domain/article_pricing.h"

#include <QTest>

using namespace zantiro;

namespace {

// The default HT of 5 gives a tier a price, so a case about quantities cannot fail on the price
// check. A case about missing prices passes std::nullopt for ht, and {} as max makes the tier
// open-ended.
TierPriceUpsertModel tier(double min, std::optional<double> max, std::optional<double> ht = 5,
    std::optional<double> ttc = std::nullopt)
{
    TierPriceUpsertModel t;
    t.minQty = min;
    t.maxQty = max;
    t.priceHt = ht;
    t.priceTtc = ttc;
    return t;
}

using Tiers = QList<TierPriceUpsertModel>;
using Message = std::optional<QString>;

// An absent price becomes an empty text and a price of 0 becomes "0.000", so a case can tell "not
// computed" from "zero".
QString priceText(const std::optional<double>& price) { return price ? fixedDecimals(*price) : QString(); }

// Each step "ht=…" or "ttc=…" is what the field holds after one key, read as the panel reads it
// (an empty field is 0).
TierPriceEdit typeSteps(TierPriceEdit edit, const QStringList& steps, double factor)
{
    // The edit returned by one step goes into the next, since it carries which side was typed and
    // which was computed. At 1.19, "ht=1" computes a TTC of 1.19, and "ht=10" then moves it to
    // 11.9.
    for (const QString& step : steps) {
        const QStringList kv = step.split(QLatin1Char('='));
        // Any key other than "ht" counts as the TTC, so a misspelt key in a row types into the
        // TTC.
        const TierPriceSide side = kv[0] == u"ht" ? TierPriceSide::ht : TierPriceSide::ttc;
        edit = typeTierPrice(edit, side, kv[1].toDouble(), factor);
    }
    return edit;
}

} // namespace

// QTest keeps table columns as meta-types, so the types given to addColumn and QFETCH are declared
// here. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Tiers)
Q_DECLARE_METATYPE(TierPriceUpsertModel)
Q_DECLARE_METATYPE(Message)
Q_DECLARE_METATYPE(std::optional<PricingSnapshot>)

class TestArticlePricing : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a test with the slot of the same name plus "_data" and runs it once per row.
    // Renaming one without the other leaves QFETCH without its columns.
    void taxesOnPrices_data();
    void taxesOnPrices();
    void margins_data();
    void margins();
    void theCostOfTheMargin_data();
    void theCostOfTheMargin();
    void aRateChangeAnchorsOnHt_data();
    void aRateChangeAnchorsOnHt();
    void tierPricesTypedKeyByKey_data();
    void tierPricesTypedKeyByKey();
    void aRateChangeMovesComputedTierPrices_data();
    void aRateChangeMovesComputedTierPrices();
    void tierChecks_data();
    void tierChecks();
};

void TestArticlePricing::taxesOnPrices_data()
{
    QTest::addColumn<double>("tva");
    QTest::addColumn<double>("fodec");
    QTest::addColumn<double>("ht");
    QTest::addColumn<QString>("ttc");
    // VAT is charged on the price with FODEC already added: 10 × 1.01 = 10.1, then 10.1 × 1.19 =
    // 12.019. Adding the two rates would give 12.000.
    QTest::newRow("FODEC then VAT, factor 1.2019") << 0.19 << 0.01 << 10.0 << "12.019";
    QTest::newRow("VAT alone") << 0.19 << 0.0 << 10.0 << "11.900";
    QTest::newRow("no tax") << 0.0 << 0.0 << 7.5 << "7.500";
    // Decimal ties, half away from zero (a double product gives one millime less).
    QTest::newRow("2.250 at 19 %") << 0.19 << 0.0 << 2.25 << "2.678";
    // 3.35 × 1.19 is exactly 3.9865, halfway between two millimes, and has to go up to 3.987.
    QTest::newRow("3.350 at 19 %") << 0.19 << 0.0 << 3.35 << "3.987";
    QTest::newRow("0.450 at 13 %") << 0.13 << 0.0 << 0.45 << "0.509";
    QTest::newRow("2.050 at 7 %") << 0.07 << 0.0 << 2.05 << "2.194";
}

// The way back starts from the rounded TTC, not the exact one: 2.678 / 1.19 = 2.2504, which still
// reads 2.250 at three decimals.
void TestArticlePricing::taxesOnPrices()
{
    QFETCH(double, tva);
    QFETCH(double, fodec);
    QFETCH(double, ht);
    QFETCH(QString, ttc);
    const TaxRates rates { tva, fodec };
    QCOMPARE(fixedDecimals(rates.htToTtc(ht)), ttc);
    // And back from the TTC as typed.
    QCOMPARE(fixedDecimals(rates.ttcToHt(ttc.toDouble())), fixedDecimals(ht));
}

void TestArticlePricing::margins_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("margin");
    // The margin is a share of the cost, not of the price: (10 - 8) / 8 is 25 %, where a share of
    // the price would be 20 %.
    QTest::newRow("above the cost") << 10.0 << 8.0 << "25.0";
    QTest::newRow("below the cost is negative") << 9.0 << 10.0 << "-10.0";
    // A cost of 0 has nothing to divide by, so the rate is 0 and not infinite.
    QTest::newRow("no cost") << 9.0 << 0.0 << "0.0";
}

void TestArticlePricing::margins()
{
    QFETCH(double, price);
    QFETCH(double, cost);
    QFETCH(QString, margin);
    QCOMPARE(fixedDecimals(markupRate(price, cost), 1), margin);
}

void TestArticlePricing::theCostOfTheMargin_data()
{
    QTest::addColumn<std::optional<PricingSnapshot>>("snapshot");
    QTest::addColumn<double>("expected");
    PricingSnapshot pmp;
    pmp.selectedCostHt = 6.5;
    pmp.appliedCostBasis = QStringLiteral("PMP");
    // The copy keeps the selected cost of 6.5, so the 8.0 expected below proves that the typed
    // cost wins even when the server sent one.
    PricingSnapshot standard = pmp;
    standard.appliedCostBasis = QStringLiteral("STANDARD_COST");
    PricingSnapshot noSelected;
    noSelected.appliedCostBasis = QStringLiteral("PMP");
    // The standard cost typed is 8.
    QTest::newRow("the server's selected cost") << std::optional(pmp) << 6.5;
    QTest::newRow("standard cost applied: the typed one") << std::optional(standard) << 8.0;
    QTest::newRow("no selected cost") << std::optional(noSelected) << 8.0;
    QTest::newRow("no snapshot (creating)") << std::optional<PricingSnapshot>() << 8.0;
}

void TestArticlePricing::theCostOfTheMargin()
{
    QFETCH(std::optional<PricingSnapshot>, snapshot);
    QFETCH(double, expected);
    QCOMPARE(currentCostHt(snapshot, 8.0), expected);
    // A margin typed on that cost gives the selling price; a negative one counts as 0.
    QCOMPARE(sellingPriceFromMarginRate(expected, 25), expected * 1.25);
    QCOMPARE(sellingPriceFromMarginRate(expected, -5), expected);
    // With no cost there is no base for the mark-up, so the price is 0 whatever the margin.
    QCOMPARE(sellingPriceFromMarginRate(0, 25), 0.0);
    QCOMPARE(parsePercentToNumber(QStringLiteral(" 12,5 %")), 12.5);
    // Text that holds no number reads as 0 and raises no error.
    QCOMPARE(parsePercentToNumber(QStringLiteral("abc")), 0.0);
}

void TestArticlePricing::aRateChangeAnchorsOnHt_data()
{
    QTest::addColumn<double>("ht");
    QTest::addColumn<double>("ttc");
    QTest::addColumn<QString>("newHt");
    QTest::addColumn<QString>("newTtc");
    QTest::newRow("both filled: TTC follows HT") << 10.0 << 11.9 << "10.000"
                                                 << "10.700";
    // An HT of 0 counts as empty, so the TTC becomes the anchor: 10.7 / 1.07 = 10.
    QTest::newRow("no HT: HT follows TTC") << 0.0 << 10.7 << "10.000"
                                           << "10.700";
    QTest::newRow("neither: nothing moves") << 0.0 << 0.0 << "0.000"
                                            << "0.000";
}

void TestArticlePricing::aRateChangeAnchorsOnHt()
{
    QFETCH(double, ht);
    QFETCH(double, ttc);
    QFETCH(QString, newHt);
    QFETCH(QString, newTtc);
    // Only the prices and the new rates go in. The old rate is not needed, because the anchored
    // side is kept and the other is computed afresh.
    const HtTtcPair after = followRates({ ht, ttc }, TaxRates { 0.07, 0 });
    QCOMPARE(fixedDecimals(after.ht), newHt);
    QCOMPARE(fixedDecimals(after.ttc), newTtc);
}

void TestArticlePricing::tierPricesTypedKeyByKey_data()
{
    QTest::addColumn<TierPriceUpsertModel>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("ht");
    QTest::addColumn<QString>("ttc");
    const TierPriceUpsertModel fresh = tier(1, {}, std::nullopt);
    QTest::newRow("10 typed key by key") << fresh << QStringList { "ht=1", "ht=10" } << "10.000"
                                         << "11.900";
    QTest::newRow("10 then 25 over it")
        << fresh << QStringList { "ht=1", "ht=10", "ht=2", "ht=25" } << "25.000"
        << "29.750";
    QTest::newRow("10 erased, then 25")
        << fresh << QStringList { "ht=1", "ht=10", "ht=1", "ht=0", "ht=2", "ht=25" } << "25.000"
        << "29.750";
    QTest::newRow("TTC key by key gives the HT")
        << fresh << QStringList { "ttc=1", "ttc=11", "ttc=11.9" } << "10.000"
        << "11.900";
    // The typed TTC is no longer a copy of the HT, so 11 leaves it at 12. Were it still computed,
    // it would end at 13.09.
    QTest::newRow("a TTC typed by hand stays")
        << fresh << QStringList { "ht=1", "ht=10", "ttc=1", "ttc=12", "ht=1", "ht=11" } << "11.000"
        << "12.000";
    QTest::newRow("erased HT takes the server's TTC back")
        << tier(1, {}, std::nullopt, 11.9) << QStringList { "ht=0" } << "10.000"
        << "11.900";
    QTest::newRow("erased HT takes a typed TTC back")
        << fresh << QStringList { "ttc=11.9", "ht=5", "ht=0" } << "10.000"
        << "11.900";
    // The TTC of 1.19 was only a copy, so it disappears with its source. The HT holds 0 and is not
    // absent, hence "0.000" against an empty text.
    QTest::newRow("an erased source takes its copy along")
        << fresh << QStringList { "ht=1", "ht=0" } << "0.000" << QString();
    QTest::newRow("the server's two prices stay")
        << tier(1, {}, 12, 11.9) << QStringList { "ht=1", "ht=13" } << "13.000"
        << "11.900";
}

void TestArticlePricing::tierPricesTypedKeyByKey()
{
    QFETCH(TierPriceUpsertModel, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, ht);
    QFETCH(QString, ttc);
    const TierPriceEdit typed = typeSteps({ start }, steps, 1.19);
    QCOMPARE(priceText(typed.tier.priceHt), ht);
    QCOMPARE(priceText(typed.tier.priceTtc), ttc);
    // Kept unrounded.
    QCOMPARE(
        *typeTierPrice({ tier(1, {}, std::nullopt) }, TierPriceSide::ht, 1, 1.2019).tier.priceTtc, 1.2019);
}

void TestArticlePricing::aRateChangeMovesComputedTierPrices_data()
{
    QTest::addColumn<TierPriceUpsertModel>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("ht");
    QTest::addColumn<QString>("ttc");
    const TierPriceUpsertModel fresh = tier(1, {}, std::nullopt);
    QTest::newRow("a computed TTC follows") << fresh << QStringList { "ht=10" } << "10.000"
                                            << "10.700";
    // Here the typed TTC is the anchor, unlike the article's own prices, where the HT is kept when
    // both are filled: 11.9 / 1.07 = 11.1215, shown as 11.121.
    QTest::newRow("a computed HT follows") << fresh << QStringList { "ttc=11.9" } << "11.121"
                                           << "11.900";
    QTest::newRow("a missing TTC is computed") << tier(1, {}, 8) << QStringList {} << "8.000"
                                               << "8.560";
    QTest::newRow("two prices given stay") << tier(1, {}, 7, 9) << QStringList {} << "7.000"
                                           << "9.000";
    QTest::newRow("no price, nothing computed") << fresh << QStringList {} << QString() << QString();
}

// The factor passes through 1.5 on its way to 1.07. An HT of 10 gives 15 and then 10.7, which
// holds only if the second change still knows that the TTC was computed.
void TestArticlePricing::aRateChangeMovesComputedTierPrices()
{
    QFETCH(TierPriceUpsertModel, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, ht);
    QFETCH(QString, ttc);
    // Typed at 19 %, then VAT changed to 7 %, and twice: a computed price keeps following.
    const TierPriceEdit followed
        = followTierRates(followTierRates(typeSteps({ start }, steps, 1.19), 1.5), 1.07);
    QCOMPARE(priceText(followed.tier.priceHt), ht);
    QCOMPARE(priceText(followed.tier.priceTtc), ttc);
}

void TestArticlePricing::tierChecks_data()
{
    QTest::addColumn<Tiers>("tiers");
    QTest::addColumn<Message>("message");
    const Message overlap = QStringLiteral("Chevauchement de quantités détecté.");
    // Both bounds belong to a tier, so a quantity of 10 would fall in the two of them. Ending the
    // first at 9.999 is enough to part them.
    QTest::newRow("1-10 and 10-open overlap") << Tiers { tier(1, 10), tier(10, {}) } << overlap;
    QTest::newRow("1-9.999 and 10 do not") << Tiers { tier(1, 9.999), tier(10, {}) } << Message();
    QTest::newRow("two open-ended overlap") << Tiers { tier(50, {}), tier(1, {}) } << overlap;
    QTest::newRow("sorted by minimum first") << Tiers { tier(10, {}), tier(1, 5) } << Message();
    QTest::newRow("max below min") << Tiers { tier(10, 5) }
                                   << Message(QStringLiteral("maxQty doit être >= minQty"));
    QTest::newRow("no minimum") << Tiers { tier(0, {}) }
                                << Message(QStringLiteral("Chaque palier doit avoir minQty > 0"));
    QTest::newRow("no price") << Tiers { tier(1, {}, std::nullopt) }
                              << Message(QStringLiteral("Chaque palier doit avoir un prix HT ou TTC"));
    QTest::newRow("a TTC alone is a price") << Tiers { tier(1, {}, 0, 5) } << Message();
    // Both tiers are open-ended and so overlap as well, but the missing price is what gets
    // reported.
    QTest::newRow("a tier's own problem wins over an overlap") << Tiers { tier(1, {}),
        tier(2, {}, std::nullopt) } << Message(QStringLiteral("Chaque palier doit avoir un prix HT ou TTC"));
    QTest::newRow("none") << Tiers {} << Message();
}

void TestArticlePricing::tierChecks()
{
    QFETCH(Tiers, tiers);
    QFETCH(Message, message);
    QCOMPARE(validateTiersClientSide(tiers), message);
}

// The arithmetic needs no widgets, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TestArticlePricing)
#include "test_article_pricing.moc"
