/*
 * Keeps products and product families in memory, one catalogue per tenant, and renders them as
 * JSON. ArticleBook::catalogue() is the way in: it creates a tenant's catalogue on first request
 * and, for the demo company, fills it from the constant tables below. Product lookups return
 * pointers into the catalogue's list, so a change made through one is what the next request reads.
 * productJson() and detailsJson() need that same catalogue to resolve a product's family. Pictures
 * live apart, in one map from path to bytes shared by the tenants and filled by the seeding and by
 * storeImage().
 */
#include "standin/books/article_book.h"

#include "common/money/sale_line_math.h"
#include "standin/books/book_helpers.h"
#include "standin/demo_data.h"
#include "standin/png_bytes.h"

#include <QColor>
#include <QImage>
#include <QJsonValue>

#include <cmath>

namespace zantiro::standin {

namespace {

struct DemoFamily {
    const char* name;
    const char* items[5];
};

// Twelve families of five kinds of article each; every kind comes in five sizes.
constexpr DemoFamily kDemoFamilies[] = {
    { "Boissons", { "Eau minérale", "Jus d'orange", "Coca Cola", "Café moulu", "Thé vert" } },
    { "Épicerie", { "Huile d'olive", "Pâtes", "Couscous", "Farine", "Sucre" } },
    { "Produits laitiers", { "Lait entier", "Yaourt nature", "Beurre", "Fromage frais", "Crème fraîche" } },
    { "Boulangerie", { "Pain de mie", "Biscottes", "Croissant", "Baguette", "Brioche" } },
    { "Hygiène", { "Savon", "Shampooing", "Dentifrice", "Gel douche", "Déodorant" } },
    { "Entretien", { "Lessive", "Liquide vaisselle", "Javel", "Éponges", "Nettoyant sol" } },
    { "Fruits et légumes", { "Tomates", "Pommes", "Oranges", "Pommes de terre", "Oignons" } },
    { "Confiserie", { "Chocolat noir", "Bonbons", "Biscuits", "Gaufrettes", "Halva" } },
    { "Conserves", { "Thon", "Harissa", "Concentré de tomate", "Pois chiches", "Sardines" } },
    { "Surgelés", { "Frites", "Petits pois", "Pizza", "Poisson pané", "Glace vanille" } },
    { "Papeterie", { "Cahier", "Stylo bille", "Crayon", "Gomme", "Classeur" } },
    { "Électroménager", { "Bouilloire", "Grille-pain", "Mixeur", "Fer à repasser", "Ventilateur" } },
};
constexpr const char* kSizes[] = { "petit", "moyen", "grand", "familial", "lot de 3" };
// Used both as the first family's imageUrl and as the key of its bytes in m_images, so that
// image() finds the very path the family's JSON gives out.
const QString kDemoFamilyImage = QStringLiteral("/uploads/images/familles/demo-boissons.png");

// A small plain PNG, enough for a family tile.
QByteArray demoPng()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0x00, 0x7C, 0xF0));
    return pngBytes(image);
}

// Derives the article from its index and its arguments alone, with nothing random, so a given id
// has the same prices and starting stock on every run.
StandinProduct demoProduct(int index, qint64 familyId, const QString& kind, const QString& size)
{
    StandinProduct p;
    p.id = index;
    p.code = QStringLiteral("ART%1").arg(index, 4, 10, QLatin1Char('0'));
    p.name = kind + QLatin1Char(' ') + size;
    // The fixed prefix and ten digits make 13 characters: index 1 gives 6191000007919. Different
    // indexes give different references, which productByReference() relies on to find the right
    // article.
    p.reference = QStringLiteral("619%1").arg(1000000000 + index * 7919, 10, 10, QLatin1Char('0'));
    p.familyId = familyId;
    // The price climbs in steps of 0.75 and starts over every 40 articles: index 39 gives 30.75,
    // index 40 falls back to 1.5, index 41 gives 2.25.
    p.sellingPriceHt = r3(1.5 + (index % 40) * 0.75);
    // seedDemo() deals the families out in rounds of twelve, a multiple of three, so the articles
    // of one family share a rate: families 3, 6, 9 and 12 get 7 %, the others 19 %.
    p.tva = index % 3 == 0 ? 0.07 : 0.19;
    p.fodec = index % 10 == 0 ? 0.01 : 0;
    // Holds p by reference and reads its fodec and tva when called, so both must be set before the
    // first use below. The selling price and the standard cost thus carry the same taxes.
    const auto withTaxes = [&p](double ht) {
        return unitPriceTtc(Decimal::of(ht), Decimal(), Decimal::of(p.fodec), Decimal::of(p.tva)).toDouble();
    };
    p.sellingPriceTtc = withTaxes(p.sellingPriceHt);
    p.standardCostHt = moneyTimes(p.sellingPriceHt, 0.7);
    p.standardCostTtc = withTaxes(p.standardCostHt);
    p.defaultPurchasePriceHt = moneyTimes(p.sellingPriceHt, 0.72);
    // The order of the tests matters: 299 is a multiple of both 23 and 13 and must land here,
    // giving -5. Index 23 gives -4, index 13 gives 0, and index 1 gives 42; ordinary stock runs
    // from 5 to 124.
    if (index % 23 == 0)
        p.quantity = -(index % 5 + 1);
    else if (index % 13 == 0)
        p.quantity = 0;
    else
        p.quantity = 5 + (index * 37) % 120;
    return p;
}

// Expects a fresh catalogue: the special cases test for family ids 1 and 11, and the product loop
// assumes that a family's position in the list is its position in kDemoFamilies.
void seedDemo(Catalogue& catalogue)
{
    int index = 0;
    for (const DemoFamily& demo : kDemoFamilies) {
        StandinFamily family;
        family.id = catalogue.nextFamilyId++;
        family.code = QStringLiteral("FAM%1").arg(family.id, 3, 10, QLatin1Char('0'));
        family.name = QString::fromUtf8(demo.name);
        // Closing the family does not touch its articles: its 25 are seeded like the rest and keep
        // their own active flag.
        family.active = family.id != 11; // one closed family
        // The other families have no picture: one on an outside host would hold its tile's
        // request until the host lookup gives up, with no network at hand.
        if (family.id == 1)
            family.imageUrl = kDemoFamilyImage;
        catalogue.families.append(family);
    }
    // Interleaved, so each page of the search holds several families.
    for (const char* size : kSizes) {
        for (int kind = 0; kind < 5; ++kind) {
            // Families change fastest, then kinds, then sizes: article 1 is "Eau minérale petit",
            // 2 "Huile d'olive petit", 13 "Jus d'orange petit" and 61 "Eau minérale moyen".
            for (qsizetype f = 0; f < catalogue.families.size(); ++f) {
                const QString name = QString::fromUtf8(kDemoFamilies[f].items[kind]);
                catalogue.products.append(
                    demoProduct(++index, catalogue.families[f].id, name, QString::fromUtf8(size)));
            }
        }
    }
    // The loop numbers articles with its own counter, so nextProductId must be moved past the last
    // one, from 1 to 301, or a new product would reuse a seeded id.
    catalogue.nextProductId = index + 1;
}

} // namespace

// Closed families are found too, as active is not looked at. Null when the id is unknown, which
// both JSON builders handle.
const StandinFamily* Catalogue::family(qint64 id) const
{
    for (const StandinFamily& f : families)
        if (f.id == id)
            return &f;
    return nullptr;
}

// The pointer leads into the products list: use it to edit the product in place, but do not hold
// it across an append, which may move the elements.
StandinProduct* Catalogue::product(qint64 id)
{
    for (StandinProduct& p : products)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Both fields of one product are tested before the next product, so an earlier product's code wins
// over a later one's reference. The comparison is case-sensitive.
StandinProduct* Catalogue::productByReference(const QString& reference)
{
    for (StandinProduct& p : products)
        if (p.reference == reference || p.code == reference)
            return &p;
    return nullptr;
}

// Only reads the counter, so it repeats the same code until the caller advances nextFamilyId.
// Three digits is a minimum width: 1000 gives FAM1000.
QString Catalogue::nextFamilyCode() const
{
    return QStringLiteral("FAM%1").arg(nextFamilyId, 3, 10, QLatin1Char('0'));
}

// Any tenant other than the demo company starts with an empty catalogue whose ids count from 1.
// The reference points into the hash, so fetch it again after a call that may have added another
// tenant.
Catalogue& ArticleBook::catalogue(const QString& tenant)
{
    auto it = m_catalogues.find(tenant);
    if (it == m_catalogues.end()) {
        it = m_catalogues.insert(tenant, Catalogue {});
        if (tenant == demo::companyCode) {
            seedDemo(*it);
            m_images.insert(kDemoFamilyImage, demoPng());
        }
    }
    return *it;
}

QJsonObject ArticleBook::familyJson(const StandinFamily& family)
{
    return QJsonObject {
        { QStringLiteral("id"), family.id },
        { QStringLiteral("code"), family.code },
        { QStringLiteral("name"), family.name },
        { QStringLiteral("active"), family.active },
        { QStringLiteral("imageUrl"),
            family.imageUrl.isEmpty() ? QJsonValue() : QJsonValue(family.imageUrl) },
    };
}

// A familyId that matches no family leaves both category and codeCategory null.
QJsonObject ArticleBook::productJson(const Catalogue& catalogue, const StandinProduct& p) const
{
    const StandinFamily* family = catalogue.family(p.familyId);
    return QJsonObject {
        { QStringLiteral("id"), p.id },
        { QStringLiteral("code"), p.code },
        { QStringLiteral("name"), p.name },
        { QStringLiteral("description"), p.description },
        { QStringLiteral("reference"), p.reference },
        { QStringLiteral("productUnit"), p.productUnit },
        { QStringLiteral("productType"), p.productType },
        { QStringLiteral("manufacturingPolicy"), p.manufacturingPolicy },
        { QStringLiteral("sellingPriceHt"), p.sellingPriceHt },
        { QStringLiteral("sellingPriceTtc"), p.sellingPriceTtc },
        { QStringLiteral("standardCostHt"), p.standardCostHt },
        { QStringLiteral("standardCostTtc"), p.standardCostTtc },
        { QStringLiteral("category"), family ? QJsonValue(familyJson(*family)) : QJsonValue() },
        { QStringLiteral("codeCategory"), family ? QJsonValue(family->code) : QJsonValue() },
        { QStringLiteral("tva"), p.tva },
        { QStringLiteral("fodec"), p.fodec },
        { QStringLiteral("defaultPurchasePriceHt"), p.defaultPurchasePriceHt },
        { QStringLiteral("quantity"), p.quantity },
        { QStringLiteral("imageUrl"), p.imageUrl.isEmpty() ? QJsonValue() : QJsonValue(p.imageUrl) },
        { QStringLiteral("sellable"), p.sellable },
    };
}

// Several figures come from one stored value: the PMP, last purchase and selected costs are all
// defaultPurchasePriceHt. Nothing is ever reserved and a single warehouse holds the stock, so on
// hand, available and warehouse quantities agree, negative ones included. With an unknown family,
// category still carries the bare id, unlike in productJson().
QJsonObject ArticleBook::detailsJson(const Catalogue& catalogue, const StandinProduct& p) const
{
    const StandinFamily* family = catalogue.family(p.familyId);
    const auto htTtc = [](double ht, double ttc) {
        return QJsonObject { { QStringLiteral("ht"), ht }, { QStringLiteral("ttc"), ttc } };
    };
    return QJsonObject {
        { QStringLiteral("id"), p.id },
        { QStringLiteral("reference"), p.reference },
        { QStringLiteral("code"), p.code },
        { QStringLiteral("name"), p.name },
        { QStringLiteral("description"), p.description },
        { QStringLiteral("productUnit"), p.productUnit },
        { QStringLiteral("productType"), p.productType },
        { QStringLiteral("manufacturingPolicy"), p.manufacturingPolicy },
        { QStringLiteral("imageUrl"), p.imageUrl.isEmpty() ? QJsonValue() : QJsonValue(p.imageUrl) },
        { QStringLiteral("category"),
            family ? familyJson(*family) : QJsonObject { { QStringLiteral("id"), p.familyId } } },
        { QStringLiteral("tva"), p.tva },
        { QStringLiteral("fodec"), p.fodec },
        { QStringLiteral("standardCost"), htTtc(p.standardCostHt, p.standardCostTtc) },
        { QStringLiteral("sellingPrice"), htTtc(p.sellingPriceHt, p.sellingPriceTtc) },
        { QStringLiteral("pricingSnapshot"),
            QJsonObject { { QStringLiteral("pmpCostHt"), p.defaultPurchasePriceHt },
                { QStringLiteral("lastPurchasePriceHt"), p.defaultPurchasePriceHt },
                { QStringLiteral("standardCostHt"), p.standardCostHt },
                { QStringLiteral("requestedCostBasis"), QStringLiteral("PMP") },
                { QStringLiteral("appliedCostBasis"), QStringLiteral("PMP") },
                { QStringLiteral("selectedCostHt"), p.defaultPurchasePriceHt },
                { QStringLiteral("fallbackApplied"), false },
                { QStringLiteral("costScope"), QStringLiteral("GLOBAL") },
                { QStringLiteral("globalFallbackApplied"), false } } },
        { QStringLiteral("stockSummary"),
            QJsonObject { { QStringLiteral("totalOnHand"), p.quantity },
                { QStringLiteral("totalReserved"), 0 }, { QStringLiteral("totalAvailable"), p.quantity } } },
        { QStringLiteral("stockByWarehouse"),
            QJsonArray { QJsonObject { { QStringLiteral("warehouseId"), 1 },
                { QStringLiteral("warehouseCode"), QStringLiteral("DEP-001") },
                { QStringLiteral("qtyOnHand"), p.quantity } } } },
        { QStringLiteral("defaultPurchasePriceHt"), p.defaultPurchasePriceHt },
        { QStringLiteral("sellable"), p.sellable },
        { QStringLiteral("tierPrices"), p.tierPrices },
    };
}

// The counter keeps two uploads of the same name apart: "logo.png" sent twice becomes "1-logo.png"
// and "2-logo.png". The name is filled in last, so a "%1" inside it stays as it is.
QString ArticleBook::storeImage(const QString& fileName, const QByteArray& bytes)
{
    const QString path = QStringLiteral("/uploads/images/familles/%1-%2").arg(++m_uploads).arg(fileName);
    m_images.insert(path, bytes);
    return path;
}

// An unknown path gives nullopt, which stays distinct from a stored picture of zero bytes.
std::optional<QByteArray> ArticleBook::image(const QString& path) const
{
    const auto it = m_images.constFind(path);
    if (it == m_images.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace zantiro::standin
