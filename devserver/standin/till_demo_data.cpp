/*
 * Adds a jeweller and a restaurant to the demo, gives one retail article quantity tiers, and lists
 * scannable articles for the banner. Companies and cashiers go into the Store while articles go
 * into the server's shared ArticleBook; only the company code ties the two together, so both
 * seeding steps must use the same constants. Prices are entered with VAT, and the net price is
 * derived from them by dividing by 1.19.
 */
#include "standin/till_demo_data.h"
#include "common/money/decimal_money.h"

#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/standin_server.h"
#include "standin/store.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

struct TillArticle {
    QStringView reference;
    QStringView name;
    double priceTtc;
    QStringView unit;
};

// Builds one tier in the JSON form a product carries. Without an upper bound the "maxQty" key is
// left out rather than written as null, which makes the tier open-ended. A price of 119 with VAT
// gives a "priceHt" of 100.
QJsonObject tier(double minQty, std::optional<double> maxQty, double priceTtc, int priority)
{
    QJsonObject json { { QStringLiteral("minQty"), minQty }, { QStringLiteral("priceTtc"), priceTtc },
        { QStringLiteral("priceHt"), Money::of(priceTtc).dividedBy(Decimal::of(1.19)).toDouble() },
        { QStringLiteral("active"), true }, { QStringLiteral("priority"), priority } };
    if (maxQty)
        json.insert(QStringLiteral("maxQty"), *maxQty);
    return json;
}

// Appends an article with the catalogue's next id and derives what the short TillArticle leaves
// out. It does not look for an existing reference, so seeding the same catalogue twice lists its
// articles twice under new ids. The returned reference points into the product list and holds only
// until that list is next changed.
StandinProduct& add(Catalogue& catalogue, const TillArticle& article)
{
    StandinProduct p;
    p.id = catalogue.nextProductId++;
    // The id is padded to four digits, so 7 gives "TILL0007"; a longer id is kept whole.
    p.code = QStringLiteral("TILL%1").arg(p.id, 4, 10, QLatin1Char('0'));
    p.reference = article.reference.toString();
    p.name = article.name.toString();
    p.productUnit = article.unit.toString();
    p.sellingPriceTtc = article.priceTtc;
    p.sellingPriceHt = Money::of(article.priceTtc).dividedBy(Decimal::of(1.19)).toDouble();
    // The cost is 70 % of the net price, so the net price must be set first: 119 with VAT gives
    // 100 net and a cost of 70.
    p.standardCostHt = (Money::of(p.sellingPriceHt) * Decimal::of(0.7)).toDouble();
    p.quantity = 50;
    // A catalogue without families is accepted; the article then keeps the default family id.
    if (!catalogue.families.isEmpty())
        p.familyId = catalogue.families.first().id;
    catalogue.products.append(p);
    return catalogue.products.last();
}

// The retail demo keeps its 300 articles: one of them gets quantity tiers (10 and more at 90 %,
// 10 to 20 at 85 % before any other).
void seedRetail(Catalogue& catalogue)
{
    StandinProduct* tiered = catalogue.product(demo::tierArticleId);
    if (!tiered)
        return;
    const double price = tiered->sellingPriceTtc;
    // With a price of 100 the tiers are 100, 90 and 85. A quantity of 5 fits only the first; 12
    // fits all three, and priority 1 sets the 85 tier apart; 25 is past that tier's bound and fits
    // the first two.
    tiered->tierPrices = QJsonArray { tier(1, std::nullopt, price, 0),
        tier(10, std::nullopt, (Money::of(price) * Decimal::of(0.9)).toDouble(), 0),
        tier(10, 20, (Money::of(price) * Decimal::of(0.85)).toDouble(), 1) };
}

void seedJewelry(Catalogue& catalogue)
{
    add(catalogue, { demo::goldReference, u"Or 18 carats au gramme", 185, u"GRAM" });
    add(catalogue, { u"BJ-OR24-001", u"Or 24 carats au gramme", 240, u"GRAM" });
    add(catalogue, { u"BJ-AG925-001", u"Argent 925 au gramme", 3.5, u"GRAM" });
    add(catalogue, { u"BJ-BAG-001", u"Bague solitaire", 1250, u"PIECE" });
}

void seedRestaurant(Catalogue& catalogue)
{
    add(catalogue, { u"RS-CAFE-01", u"Café express", 2.5, u"PIECE" });
    add(catalogue, { u"RS-THE-01", u"Thé à la menthe", 2, u"PIECE" });
    add(catalogue, { u"RS-SAND-01", u"Sandwich thon", 6.5, u"PIECE" });
    add(catalogue, { u"RS-PIZZA-01", u"Pizza margherita", 14, u"PIECE" });
}

} // namespace

void seedTillDemoCompanies(Store& store, const QString& demoPassword)
{
    // The records below are filled by position, so a field inserted into Company or User shifts
    // the values after it. Running this again replaces the companies and cashiers instead of
    // doubling them, since the Store matches on company code and on tenant with user name.
    const QStringList modules { QStringLiteral("STOCK"), QStringLiteral("POS") };
    store.addCompany(Company { 2, demo::jewelryCompanyCode.toString(), demo::jewelryCompanyName.toString(),
        QStringLiteral("JEWELRY"), modules });
    store.addCompany(Company { 3, demo::restaurantCompanyCode.toString(),
        demo::restaurantCompanyName.toString(), QStringLiteral("RESTAURANT"), modules });
    store.addUser(User { demo::jewelryCashierId, demo::jewelryCompanyCode.toString(),
        demo::jewelryCashierUser.toString(), QStringLiteral("caissier@bijouterie-demo.example"), demoPassword,
        { QStringLiteral("ROLE_CASHIER") } });
    store.addUser(User { demo::restaurantCashierId, demo::restaurantCompanyCode.toString(),
        demo::restaurantCashierUser.toString(), QStringLiteral("caissier@restaurant-demo.example"),
        demoPassword, { QStringLiteral("ROLE_CASHIER") } });
}

void seedTillArticles(StandinServer& server)
{
    // The retail catalogue must already hold the tiered article, or its tiers are silently left
    // out. The other two catalogues get their articles here and need nothing beforehand.
    ArticleBook& articles = server.book<ArticleBook>();
    seedRetail(articles.catalogue(demo::companyCode.toString()));
    seedJewelry(articles.catalogue(demo::jewelryCompanyCode.toString()));
    seedRestaurant(articles.catalogue(demo::restaurantCompanyCode.toString()));
}

QStringList tillDemoCompanyCodes()
{
    return { demo::jewelryCompanyCode.toString(), demo::restaurantCompanyCode.toString() };
}

QStringList tillDemoScanLines(StandinServer& server, const QString& tenant, int count)
{
    constexpr int kBarcodeLength = 13;
    QStringList lines;
    for (const StandinProduct& p : server.book<ArticleBook>().catalogue(tenant).products) {
        if (lines.size() == count)
            break;
        // An empty reference passes this test too; the length check below is what excludes it.
        // References with letters, such as "BJ-OR18-001", fail here, so the jeweller's own
        // articles give no lines.
        const bool digits
            = std::all_of(p.reference.begin(), p.reference.end(), [](QChar c) { return c.isDigit(); });
        if (p.active && p.sellable && digits && p.reference.size() == kBarcodeLength)
            lines.append(QStringLiteral("%1  %2  %3")
                             .arg(p.reference, p.name, QString::number(p.sellingPriceTtc, 'f', 3)));
    }
    return lines;
}

} // namespace zantiro::standin
