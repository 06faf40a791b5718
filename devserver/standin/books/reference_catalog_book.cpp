/*
 * Holds one product reference shared by all tenants, with its categories and price histories, and
 * moves products both ways: bootstrap feeds a tenant's articles into it, import copies approved
 * entries into a tenant's articles. The content is built on first use: public calls that need it
 * pass through products(), which seeds once from the demo company's articles. Products, categories
 * and prices are separate lists tied by product id and category code, with ids from counters that
 * only grow. Lookups return pointers into those lists, so a pointer must not be kept across an
 * append.
 */
#include "standin/books/reference_catalog_book.h"

#include "standin/books/article_book.h"
#include "standin/books/book_helpers.h"
#include "standin/demo_data.h"

#include <QDate>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// One row of the seed table. Brand and category may be null; they become empty strings, which the
// JSON then leaves out and addCategoryOf ignores.
struct Known {
    const char* name;
    const char* brand;
    const char* categoryCode;
    const char* categoryName;
};

// Products the shops contributed that the demo company does not sell.
constexpr Known kKnown[] = {
    { "Eau minérale gazeuse 1 L", "Source Bleue", "FAM001", "Boissons" },
    { "Jus de grenade 1 L", "Verger du Cap", "FAM001", "Boissons" },
    { "Limonade citron 33 cl", "Bulles d'Or", "FAM001", "Boissons" },
    { "Thé noir à la menthe 100 g", "Kasbah", "FAM001", "Boissons" },
    { "Huile d'olive extra vierge 1 L", "Oliveraie du Sahel", "FAM002", "Épicerie" },
    { "Semoule fine 1 kg", "Blé d'Or", "FAM002", "Épicerie" },
    { "Spaghetti n° 5 500 g", "Pasta Nour", "FAM002", "Épicerie" },
    { "Riz long grain 1 kg", nullptr, "FAM002", "Épicerie" },
    { "Lentilles vertes 500 g", "Terroir", "FAM002", "Épicerie" },
    { "Lait demi-écrémé 1 L", "Laiterie du Nord", "FAM003", "Produits laitiers" },
    { "Yaourt à la fraise 4 × 110 g", "Laiterie du Nord", "FAM003", "Produits laitiers" },
    { "Fromage à tartiner 8 portions", "Vache Heureuse", "FAM003", "Produits laitiers" },
    { "Beurre doux 200 g", nullptr, "FAM003", "Produits laitiers" },
    { "Lben 1 L", "Laiterie du Nord", "FAM003", "Produits laitiers" },
    { "Chocolat noir 70 % 100 g", "Carthago Choco", "FAM008", "Confiserie" },
    { "Biscuits au beurre 150 g", "Délices", "FAM008", "Confiserie" },
    { "Gaufrettes vanille 200 g", "Délices", "FAM008", "Confiserie" },
    { "Halva aux pistaches 250 g", "Zitouna", "FAM008", "Confiserie" },
    { "", "Sans nom", "FAM008", "Confiserie" }, // a contribution without a name: it cannot be imported
    { "Thon à l'huile d'olive 160 g", "Mer Bleue", "FAM009", "Conserves" },
    { "Harissa du Cap Bon 135 g", "Cap Bon", "FAM009", "Conserves" },
    { "Double concentré de tomate 400 g", "Soleil", "FAM009", "Conserves" },
    { "Sardines à la tomate 125 g", "Mer Bleue", "FAM009", "Conserves" },
    { "Pois chiches 400 g", nullptr, "FAM009", "Conserves" },
    { "Petits pois surgelés 1 kg", "Givré", "FAM010", "Surgelés" },
    { "Frites surgelées 1 kg", "Givré", "FAM010", "Surgelés" },
    { "Dattes Deglet Nour 500 g", "Oasis", "FAM007", "Fruits et légumes" },
    { "Pain de mie complet 500 g", "Boulangerie Centrale", "FAM004", "Boulangerie" },
};

// Demo articles of the food families whose barcodes the catalogue already holds.
constexpr qint64 kFoodFamilies[] = { 1, 2, 3, 4, 7, 8, 9, 10 };

// Every five contributions give two pending, two approved and one rejected: over the 42 seeded
// ones that makes 18 pending, 16 approved and 8 rejected.
QString statusAt(int i)
{
    switch (i % 5) {
    case 0:
    case 1:
        return QStringLiteral("PENDING");
    case 4:
        return QStringLiteral("REJECTED");
    default:
        return QStringLiteral("APPROVED");
    }
}

// Decides whether bootstrap may share a barcode between shops: it needs a GTIN length, digits
// throughout, and a first digit other than 2, which GS1 leaves to codes a shop gives itself. An
// empty reference fails on its length.
bool isEligible(const QString& barcode)
{
    static const QSet<qsizetype> lengths { 8, 12, 13, 14 };
    if (!lengths.contains(barcode.size()) || barcode.startsWith(QLatin1Char('2')))
        return false;
    return std::all_of(barcode.begin(), barcode.end(), [](QChar c) { return c.isDigit(); });
}

// Returns the family's code and writes its name through the pointer, which must not be null. For
// an unknown family the code is empty and the name is left as the caller had it, so callers test
// the code.
QString family(const Catalogue& catalogue, qint64 familyId, QString* name)
{
    const StandinFamily* f = catalogue.family(familyId);
    if (!f)
        return {};
    *name = f->name;
    return f->code;
}

constexpr const char* kReasons[]
    = { "INVALID_BARCODE", "INTERNAL_CODE", "DUPLICATE", "NOT_A_PRODUCT", "BAD_DATA", "OTHER" };

// The decision on the i-th seeded contribution: approved and rejected ones name their reviewer. The
// first rejected one carries a reason the client does not know and no comment; the second pending
// one came without a contribution summary.
void review(StandinReferenceProduct& p, int i)
{
    if (i == 1)
        p.hasContribution = false;
    if (p.status == QLatin1String("PENDING"))
        return;
    p.reviewedBy = i % 2 ? QStringLiteral("root") : QStringLiteral("catalogue");
    // The first 11 characters keep the day and the "T": a contribution of "2026-11-03T12:00:00Z"
    // is reviewed at "2026-11-03T18:45:00Z".
    p.reviewedAt = p.createdAt.left(11) + QStringLiteral("18:45:00Z");
    if (p.status != QLatin1String("REJECTED"))
        return;
    if (i == 4) {
        p.rejectionReason = QStringLiteral("OBSOLETE_REFERENCE");
        return;
    }
    // Rejected indexes are 4, 9, 14 and so on, so i / 5 counts them and walks the reasons in turn:
    // 9 gives INTERNAL_CODE, 14 gives DUPLICATE, and 34 wraps round to INVALID_BARCODE.
    p.rejectionReason = QString::fromLatin1(kReasons[(i / 5) % std::size(kReasons)]);
    p.rejectionComment = QStringLiteral("Fiche vérifiée auprès du fabricant.");
}

} // namespace

// Fills the book in an order the later steps rely on: products first, then the categories they
// name, then prices, which read the finished product list. It works on the members directly and is
// meant to run once, through products().
void ReferenceCatalogBook::seed(ArticleBook& articles)
{
    m_seeded = true;
    // The ones the barcode lookup of the product form knows, approved.
    const Known lookup[] = { { "Eau minérale naturelle 1,5 L", "Source Bleue", "FAM001", "Boissons" },
        { "Chocolat au lait 100 g", "Carthago Choco", "FAM008", "Confiserie" },
        { "Savon à l'huile d'olive", nullptr, nullptr, nullptr } };
    const char* lookupCodes[] = { "6191234567890", "6199876543210", "6195550001112" };
    // These come first in the list, and seedPrices counts on it: the very first product is the one
    // that receives the long price history.
    for (int i = 0; i < 3; ++i) {
        StandinReferenceProduct p;
        p.id = m_nextId++;
        p.barcode = QString::fromLatin1(lookupCodes[i]);
        p.name = QString::fromUtf8(lookup[i].name);
        p.brand = QString::fromUtf8(lookup[i].brand);
        p.categoryCode = QString::fromUtf8(lookup[i].categoryCode);
        p.categoryName = QString::fromUtf8(lookup[i].categoryName);
        p.status = QStringLiteral("APPROVED");
        p.createdAt = QStringLiteral("2026-10-0%1T09:30:00Z").arg(i + 1);
        p.reviewedBy = QStringLiteral("root");
        p.reviewedAt = QStringLiteral("2026-10-0%1T15:00:00Z").arg(i + 2);
        // Sale prices of 1.2, 2.2 and 3.2 without a purchase price, so each gets a price record
        // with only one side filled.
        p.salePrice = 1.2 + i;
        m_products.append(p);
    }
    Catalogue& demo = articles.catalogue(demo::companyCode.toString());
    // Pointers into the demo catalogue's own list; they hold because nothing below adds to or
    // removes from that list.
    QList<const StandinProduct*> food;
    for (const StandinProduct& p : demo.products) {
        if (std::find(std::begin(kFoodFamilies), std::end(kFoodFamilies), p.familyId)
            != std::end(kFoodFamilies))
            food.append(&p);
    }
    // Advances only when a table row is used, not with i. With enough food articles, 14 of the 42
    // indexes take an article and the other 28 use each row of the table once; with fewer articles
    // the modulo starts the table again.
    int known = 0;
    for (int i = 0; i < 42; ++i) {
        StandinReferenceProduct p;
        p.id = m_nextId++;
        p.status = statusAt(i);
        // The day runs from 01 to 28 and then starts over, and the hour is 10 to 19: index 30
        // gives "2026-11-03T10:00:00Z".
        p.createdAt
            = QStringLiteral("2026-11-%1T1%2:00:00Z").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).arg(i % 10);
        p.tenants = 1 + i % 4;
        // The size test comes before the modulo below, so an empty food list never leads to a
        // division by zero; a short list simply leaves more entries to the table.
        if (i % 3 == 0 && food.size() > i) {
            // A product the demo company sells too: its bootstrap ignores it, an import skips it.
            const StandinProduct& article = *food.at(i * 3 % food.size());
            p.barcode = article.reference;
            p.name = article.name;
            p.categoryCode = family(demo, article.familyId, &p.categoryName);
            p.purchasePrice = article.defaultPurchasePriceHt;
        } else {
            const Known& k = kKnown[known++ % std::size(kKnown)];
            // Built from i rather than from the table row, so a row used twice still gets its own
            // barcode. The ten padded digits after 619 make 13: index 1 gives "6198100104729".
            p.barcode = QStringLiteral("619%1").arg(8100000000LL + i * 104729LL, 10, 10, QLatin1Char('0'));
            p.name = QString::fromUtf8(k.name);
            p.brand = QString::fromUtf8(k.brand);
            p.categoryCode = QString::fromUtf8(k.categoryCode);
            p.categoryName = QString::fromUtf8(k.categoryName);
            // Odd indexes stay without any price, which gives approved products that have nothing
            // to apply on import, such as index 7.
            if (i % 2 == 0) {
                p.purchasePrice = r3(0.9 + i * 0.35);
                p.salePrice = moneyTimes(0.9 + i * 0.35, 1.3);
            }
        }
        review(p, i);
        m_products.append(p);
    }
    // Done after both loops so that categories take their ids in the order products first name
    // them; the soap of the lookup list has none and adds nothing.
    for (const StandinReferenceProduct& p : m_products)
        addCategoryOf(p);
    seedPrices();
}

// Turns the prices held on approved products into dated price records, then lengthens the first
// product's history. It needs a product list that is not empty, since it takes the first one.
void ReferenceCatalogBook::seedPrices()
{
    for (const StandinReferenceProduct& p : m_products) {
        // Pending and rejected products get no history even when the contribution came with a
        // price.
        if (p.status != QLatin1String("APPROVED") || (!p.purchasePrice && !p.salePrice))
            continue;
        StandinReferencePrice price;
        price.purchasePrice = p.purchasePrice;
        price.salePrice = p.salePrice;
        price.country = QStringLiteral("TN");
        // The first 10 characters of the timestamp are its ISO date, the form the sort in prices()
        // compares as text.
        price.effectiveFrom = p.createdAt.left(10);
        price.createdAt = p.createdAt;
        price.createdBy = QStringLiteral("bootstrap");
        price.id = m_nextPriceId++;
        m_prices[p.id].append(price);
    }
    // A long history: more than the one page of 100 the review shows.
    QList<StandinReferencePrice>& history = m_prices[m_products.first().id];
    const QDate last(2026, 12, 1);
    // The loop above already gave the first product one record, so 129 are added to reach 130. The
    // history is looked up after that loop because an insertion into a QHash can move its values
    // and leave a reference dangling.
    const int missing = 130 - int(history.size());
    for (int k = 0; k < missing; ++k) {
        StandinReferencePrice price;
        price.id = m_nextPriceId++;
        price.salePrice = r3(1.1 + k * 0.005);
        if (k % 3 == 0)
            price.purchasePrice = r3(0.8 + k * 0.004);
        price.priceBasis = k % 4 == 1 ? QStringLiteral("TTC") : QStringLiteral("HT");
        price.country = k % 5 == 2 ? QString() : QStringLiteral("TN");
        // One week further back at each step: k = 0 gives 2026-11-24, k = 1 gives 2026-11-17. Ids
        // therefore rise as dates fall, so the stored order is not the order shown.
        price.effectiveFrom = last.addDays(-7 * (k + 1)).toString(Qt::ISODate);
        price.createdAt = price.effectiveFrom + QStringLiteral("T08:00:00Z");
        price.createdBy = QStringLiteral("root");
        history.append(price);
    }
}

// Registers a product's category unless its code is empty or already there. The first name seen
// for a code stays; a later product with another name for it changes nothing.
void ReferenceCatalogBook::addCategoryOf(const StandinReferenceProduct& product)
{
    if (product.categoryCode.isEmpty() || categoryByCode(product.categoryCode))
        return;
    m_categories.append({ m_nextCategoryId++, product.categoryCode, product.categoryName });
}

// The match is exact, case included. The pointer is good until a category is next appended.
const StandinReferenceCategory* ReferenceCatalogBook::categoryByCode(const QString& code) const
{
    for (const StandinReferenceCategory& c : m_categories)
        if (c.code == code)
            return &c;
    return nullptr;
}

// Gives the live list, so a caller's edits are kept. Going through products() first matters, since
// the categories exist only after seeding.
QList<StandinReferenceCategory>& ReferenceCatalogBook::categories(ArticleBook& articles)
{
    products(articles);
    return m_categories;
}

QJsonObject ReferenceCatalogBook::categoryJson(const StandinReferenceCategory& category)
{
    return { { QStringLiteral("id"), category.id }, { QStringLiteral("sector"), QStringLiteral("FOOD") },
        { QStringLiteral("code"), category.code }, { QStringLiteral("name"), category.name } };
}

// Returns nothing when the code is taken and leaves the existing category alone, whatever the
// name. Otherwise the result is a copy of what was stored, with its id.
std::optional<StandinReferenceCategory> ReferenceCatalogBook::addCategory(
    ArticleBook& articles, const QString& code, const QString& name)
{
    products(articles);
    if (categoryByCode(code))
        return std::nullopt;
    m_categories.append({ m_nextCategoryId++, code, name });
    return m_categories.last();
}

// Sorts a copy, newest effective date first and the higher id first on the same date, so a price
// just added for a day comes before the earlier ones of that day. An unknown product gives an
// empty list.
QList<StandinReferencePrice> ReferenceCatalogBook::prices(ArticleBook& articles, qint64 productId)
{
    products(articles);
    QList<StandinReferencePrice> out = m_prices.value(productId);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.effectiveFrom != b.effectiveFrom ? a.effectiveFrom > b.effectiveFrom : a.id > b.id;
    });
    return out;
}

QJsonObject ReferenceCatalogBook::priceJson(const StandinReferencePrice& price)
{
    QJsonObject json { { QStringLiteral("id"), price.id }, { QStringLiteral("priceBasis"), price.priceBasis },
        { QStringLiteral("currency"), price.currency },
        { QStringLiteral("effectiveFrom"), price.effectiveFrom },
        { QStringLiteral("source"), QStringLiteral("MANUAL") },
        { QStringLiteral("createdAt"), price.createdAt }, { QStringLiteral("createdBy"), price.createdBy } };
    // An absent price or country is left out of the object rather than sent as null or 0.
    if (price.purchasePrice)
        json.insert(QStringLiteral("purchasePrice"), *price.purchasePrice);
    if (price.salePrice)
        json.insert(QStringLiteral("salePrice"), *price.salePrice);
    if (!price.country.isEmpty())
        json.insert(QStringLiteral("country"), price.country);
    return json;
}

// Overwrites whatever id the caller set, and returns the record as stored. The first price of a
// product creates its list.
StandinReferencePrice ReferenceCatalogBook::addPrice(
    ArticleBook& articles, qint64 productId, StandinReferencePrice price)
{
    products(articles);
    price.id = m_nextPriceId++;
    m_prices[productId].append(price);
    return price;
}

// The single entry point to the seeded list. The other methods call it, directly or through a
// lookup, before they touch products, categories or prices.
QList<StandinReferenceProduct>& ReferenceCatalogBook::products(ArticleBook& articles)
{
    if (!m_seeded)
        seed(articles);
    return m_products;
}

// Returns the first match in list order, whatever its status, or null.
StandinReferenceProduct* ReferenceCatalogBook::byBarcode(ArticleBook& articles, const QString& barcode)
{
    for (StandinReferenceProduct& p : products(articles))
        if (p.barcode == barcode)
            return &p;
    return nullptr;
}

StandinReferenceProduct* ReferenceCatalogBook::byId(ArticleBook& articles, qint64 id)
{
    for (StandinReferenceProduct& p : products(articles))
        if (p.id == id)
            return &p;
    return nullptr;
}

// Builds the view of a product without its prices, which travel separately through priceJson.
// Empty texts are omitted, and so is the contribution block when the product has none.
QJsonObject ReferenceCatalogBook::productJson(const StandinReferenceProduct& p)
{
    QJsonObject json { { QStringLiteral("id"), p.id }, { QStringLiteral("barcode"), p.barcode },
        { QStringLiteral("barcodeType"),
            p.barcode.size() == 8 ? QStringLiteral("EAN_8") : QStringLiteral("EAN_13") },
        { QStringLiteral("name"), p.name }, { QStringLiteral("sector"), QStringLiteral("FOOD") },
        { QStringLiteral("status"), p.status }, { QStringLiteral("createdAt"), p.createdAt } };
    if (p.hasContribution)
        json.insert(QStringLiteral("contribution"),
            QJsonObject { { QStringLiteral("distinctTenantCount"), p.tenants },
                { QStringLiteral("totalSubmissionCount"), p.tenants * 2 },
                { QStringLiteral("firstSubmittedAt"), p.createdAt },
                { QStringLiteral("lastSubmittedAt"), p.createdAt } });
    // Pointers to the members avoid copying each text; they are read before the function returns,
    // while p is still alive.
    const std::pair<const char*, const QString*> optional[] = { { "brandName", &p.brand },
        { "country", &p.country }, { "reviewedBy", &p.reviewedBy }, { "reviewedAt", &p.reviewedAt },
        { "rejectionReason", &p.rejectionReason }, { "rejectionComment", &p.rejectionComment } };
    for (const auto& [key, value] : optional)
        if (!value->isEmpty())
            json.insert(QString::fromLatin1(key), *value);
    if (!p.categoryCode.isEmpty())
        json.insert(QStringLiteral("category"),
            QJsonObject {
                { QStringLiteral("code"), p.categoryCode }, { QStringLiteral("name"), p.categoryName } });
    return json;
}

// Sorts each of the tenant's articles into exactly one case and, when run is true, adds the
// unknown ones as approved products. Invalid, duplicate and eligible add up to the articles
// analysed; approved, pending, rejected and unknown add up to the eligible. With run false the
// same counts come back as a preview and nothing is added.
QJsonObject ReferenceCatalogBook::bootstrap(ArticleBook& articles, const QString& tenant, bool run)
{
    products(articles);
    Catalogue& catalogue = articles.catalogue(tenant);
    // Counted in a first pass because a duplicate must be recognised at its first occurrence too:
    // three articles sharing one barcode count as three duplicates, and none of them is
    // contributed.
    QHash<QString, int> uses;
    for (const StandinProduct& p : catalogue.products)
        ++uses[p.reference];
    qint64 eligible = 0, unknown = 0, approved = 0, pending = 0, rejected = 0, invalid = 0, duplicates = 0;
    qint64 withPurchase = 0, withSale = 0, pricesCreated = 0, withoutPrice = 0;
    QSet<QString> newCategories, reusedCategories;
    for (const StandinProduct& p : catalogue.products) {
        if (!isEligible(p.reference)) {
            ++invalid;
            continue;
        }
        if (uses.value(p.reference) > 1) {
            ++duplicates;
            continue;
        }
        ++eligible;
        // Any known barcode is left as it is, so a rejected product does not come back as
        // approved. The pointer is used only before the append further down, which could
        // invalidate it.
        if (const StandinReferenceProduct* known = byBarcode(articles, p.reference)) {
            if (known->status == QLatin1String("APPROVED"))
                ++approved;
            else if (known->status == QLatin1String("PENDING"))
                ++pending;
            else
                ++rejected;
            continue;
        }
        ++unknown;
        QString categoryName;
        const QString code = family(catalogue, p.familyId, &categoryName);
        // Sets count each category once however many articles share it. An article whose family is
        // unknown adds to neither.
        if (!code.isEmpty())
            (categoryByCode(code) ? reusedCategories : newCategories).insert(code);
        // A true comparison adds 1. An article with both prices counts in both totals but only
        // once in pricesCreated.
        withPurchase += p.defaultPurchasePriceHt > 0;
        withSale += p.sellingPriceTtc > 0;
        const bool priced = p.defaultPurchasePriceHt > 0 || p.sellingPriceTtc > 0;
        pricesCreated += priced;
        withoutPrice += !priced;
        // The counting above is shared by both modes; from here on the book changes.
        if (!run)
            continue;
        StandinReferenceProduct created;
        created.id = m_nextId++;
        created.barcode = p.reference;
        created.name = p.name;
        created.categoryCode = code;
        created.categoryName = categoryName;
        created.status = QStringLiteral("APPROVED");
        created.createdAt = QStringLiteral("2026-12-01T08:00:00Z");
        if (p.defaultPurchasePriceHt > 0)
            created.purchasePrice = p.defaultPurchasePriceHt;
        if (p.sellingPriceTtc > 0)
            created.salePrice = p.sellingPriceTtc;
        m_products.append(created);
    }
    const qint64 analysed = catalogue.products.size();
    if (!run)
        return { { QStringLiteral("tenantProducts"), analysed },
            { QStringLiteral("eligibleGtins"), eligible }, { QStringLiteral("unknownReferences"), unknown },
            { QStringLiteral("alreadyApproved"), approved }, { QStringLiteral("alreadyPending"), pending },
            { QStringLiteral("alreadyRejected"), rejected },
            { QStringLiteral("invalidOrLocalBarcode"), invalid },
            { QStringLiteral("duplicateBarcodeInTenant"), duplicates },
            { QStringLiteral("categoriesToCreate"), qint64(newCategories.size()) },
            { QStringLiteral("productsWithPurchasePrice"), withPurchase },
            { QStringLiteral("productsWithSalePrice"), withSale } };
    // Categories are added only after the counting loop. Added inside it, the second article of a
    // new family would find its code present and be counted as reused as well. Here the second
    // test makes the first article of a family create it and the others pass over it.
    for (const StandinProduct& p : catalogue.products) {
        QString name;
        const QString code = family(catalogue, p.familyId, &name);
        if (newCategories.contains(code) && !categoryByCode(code))
            m_categories.append({ m_nextCategoryId++, code, name });
    }
    return { { QStringLiteral("analyzed"), analysed }, { QStringLiteral("created"), unknown },
        { QStringLiteral("skippedApproved"), approved }, { QStringLiteral("skippedPending"), pending },
        { QStringLiteral("skippedRejected"), rejected }, { QStringLiteral("skippedInvalidBarcode"), invalid },
        { QStringLiteral("duplicateBarcodeInTenant"), duplicates },
        { QStringLiteral("categoriesCreated"), qint64(newCategories.size()) },
        { QStringLiteral("categoriesReused"), qint64(reusedCategories.size()) },
        { QStringLiteral("pricesCreated"), pricesCreated },
        { QStringLiteral("createdWithoutPrice"), withoutPrice }, { QStringLiteral("failed"), 0 } };
}

// Copies reference products into a tenant's articles. Any scope other than "ALL" means the listed
// ids. Each id ends as created, skipped or failed, so the three add up to requested; existing
// articles are not changed, which is why updated is 0.
QJsonObject ReferenceCatalogBook::import(
    ArticleBook& articles, const QString& tenant, const QJsonObject& body)
{
    const bool all = body.value(QStringLiteral("scope")).toString() == QLatin1String("ALL");
    const bool withPrices = body.value(QStringLiteral("includeReferencePrices")).toBool();
    QList<qint64> ids;
    if (all) {
        // Takes approved products in list order and stops collecting at 2000. The test on status
        // also means an "ALL" import can only fail for a missing name.
        for (const StandinReferenceProduct& p : products(articles))
            if (p.status == QLatin1String("APPROVED") && ids.size() < 2000)
                ids.append(p.id);
    } else {
        for (const QJsonValue& id : body.value(QStringLiteral("referenceProductIds")).toArray())
            ids.append(id.toInteger());
    }
    Catalogue& catalogue = articles.catalogue(tenant);
    qint64 created = 0, skipped = 0, failed = 0;
    QJsonArray items;
    for (const qint64 id : ids) {
        const StandinReferenceProduct* p = byId(articles, id);
        QJsonObject item { { QStringLiteral("referenceProductId"), id },
            { QStringLiteral("barcode"), p ? p->barcode : QString() } };
        QString reason;
        // The order matters: the null test must come first, since the later tests read the
        // product. A name made only of spaces counts as missing.
        if (!p)
            reason = QStringLiteral("Produit introuvable dans le référentiel.");
        else if (p->status != QLatin1String("APPROVED"))
            reason = QStringLiteral("Seuls les produits approuvés peuvent être importés.");
        else if (p->name.trimmed().isEmpty())
            reason = QStringLiteral("Nom manquant : le produit ne peut pas être créé.");
        if (!reason.isEmpty()) {
            ++failed;
            item.insert(QStringLiteral("result"), QStringLiteral("FAILED"));
            item.insert(QStringLiteral("reason"), reason);
            items.append(item);
            continue;
        }
        if (catalogue.productByReference(p->barcode)) {
            ++skipped;
            item.insert(QStringLiteral("result"), QStringLiteral("SKIPPED"));
            // With "ALL" only failures are listed and the rest appear in the counts; with chosen
            // ids every one gets an item.
            if (!all)
                items.append(item);
            continue;
        }
        StandinProduct article;
        article.id = catalogue.nextProductId++;
        // Padded to at least four digits: id 57 gives "ART0057", while 12345 gives "ART12345"
        // uncut.
        article.code = QStringLiteral("ART%1").arg(article.id, 4, 10, QLatin1Char('0'));
        article.name = p->name;
        article.reference = p->barcode;
        // Family ids belong to each tenant, so the link is made by code. Without a matching family
        // the article keeps its default familyId; none is created.
        for (const StandinFamily& f : catalogue.families)
            if (f.code == p->categoryCode)
                article.familyId = f.id;
        // One known side is enough: the other is then set to 0 and the outcome is still
        // PRICE_APPLIED.
        const bool priced = withPrices && (p->purchasePrice || p->salePrice);
        if (priced) {
            article.defaultPurchasePriceHt = p->purchasePrice.value_or(0);
            article.sellingPriceTtc = p->salePrice.value_or(0);
            // The reference sale price includes tax, so the net price is derived from it with the
            // new article's own rate: at 0.19, a price of 2.38 is divided by 1.19 and gives 2.
            article.sellingPriceHt
                = Money::of(article.sellingPriceTtc).dividedBy(Decimal::of(article.tva).onePlus()).toDouble();
        }
        catalogue.products.append(article);
        ++created;
        item.insert(QStringLiteral("result"), QStringLiteral("CREATED"));
        if (withPrices)
            item.insert(QStringLiteral("priceOutcome"),
                priced ? QStringLiteral("PRICE_APPLIED") : QStringLiteral("NO_REFERENCE_PRICE"));
        if (!all)
            items.append(item);
    }
    return { { QStringLiteral("scope"), all ? QStringLiteral("ALL") : QStringLiteral("SELECTED") },
        { QStringLiteral("includeReferencePrices"), withPrices },
        { QStringLiteral("requested"), qint64(ids.size()) }, { QStringLiteral("created"), created },
        { QStringLiteral("skipped"), skipped }, { QStringLiteral("updated"), 0 },
        { QStringLiteral("failed"), failed }, { QStringLiteral("items"), items } };
}

} // namespace zantiro::standin
