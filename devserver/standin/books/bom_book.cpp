/*
 * Keeps each tenant's bills of materials in memory and renders them as JSON. Lookups by id go
 * through the tenant's list, which is made on first access; for the demo company that moment also
 * fills it with demo bills and adds raw materials to the company's catalogue. The catalogue source
 * must therefore be set before the demo company's list is first asked for: a list made without it
 * stays empty, because seeding is tried only when the list is made.
 */
#include "standin/books/bom_book.h"

#include "standin/books/article_book.h"
#include "standin/books/book_helpers.h"
#include "standin/demo_data.h"

#include <QJsonArray>

namespace zantiro::standin {

namespace {

struct RawMaterial {
    const char* code;
    const char* name;
    const char* unit;
};

// seedDemo picks components by their position here, so reordering the rows changes the demo bills.
// The unit matters too: "PIECE" gives a whole quantity.
constexpr RawMaterial kRawMaterials[] = {
    { "MP-FAR", "Farine T55", "KG" },
    { "MP-SUC", "Sucre cristal", "KG" },
    { "MP-BEU", "Beurre doux", "KG" },
    { "MP-LAI", "Lait entier", "L" },
    { "MP-HUI", "Huile d'olive", "L" },
    { "MP-OEU", "Oeuf frais", "PIECE" },
    { "MP-BOI", "Boîte carton", "PIECE" },
    { "MP-ETI", "Étiquette", "PIECE" },
};

} // namespace

QJsonObject StandinBomLine::toJson() const
{
    // Index 0 and empty texts become null, but their keys stay in the object.
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("componentProductId"), componentProductId },
        { QStringLiteral("componentProductCode"), textOrNull(componentProductCode) },
        { QStringLiteral("componentProductName"), componentProductName },
        { QStringLiteral("quantity"), quantity },
        { QStringLiteral("unit"), textOrNull(unit) },
        { QStringLiteral("wasteRate"), wasteRate },
        { QStringLiteral("lineIndex"), lineIndex > 0 ? QJsonValue(lineIndex) : QJsonValue() },
        { QStringLiteral("note"), textOrNull(note) },
    };
}

QJsonObject StandinBom::toJson() const
{
    QJsonArray lineArray;
    for (const StandinBomLine& line : lines)
        lineArray.append(line.toJson());
    QJsonObject json {
        { QStringLiteral("id"), id },
        { QStringLiteral("productId"), productId },
        { QStringLiteral("productName"), productName },
        { QStringLiteral("version"), version },
        { QStringLiteral("status"), status },
        { QStringLiteral("active"), active },
        { QStringLiteral("description"), textOrNull(description) },
        { QStringLiteral("lines"), lineArray },
    };
    // Unlike the description, which is sent as null when empty, an empty product code leaves no
    // key at all.
    if (!productCode.isEmpty())
        json.insert(QStringLiteral("productCode"), productCode);
    return json;
}

QList<StandinBom>& BomBook::boms(const QString& tenant)
{
    auto it = m_boms.find(tenant);
    if (it == m_boms.end()) {
        it = m_boms.insert(tenant, {});
        if (tenant == demo::companyCode && m_catalogueOf)
            seedDemo(*it, m_catalogueOf(tenant));
    }
    // The reference points into the hash, so it holds only until another tenant's list is
    // inserted, which may move the values.
    return *it;
}

StandinBom* BomBook::bom(const QString& tenant, qint64 id)
{
    for (StandinBom& b : boms(tenant))
        if (b.id == id)
            return &b;
    return nullptr;
}

void BomBook::seedDemo(QList<StandinBom>& boms, Catalogue& catalogue)
{
    QList<const StandinProduct*> raw;
    for (const RawMaterial& material : kRawMaterials) {
        StandinProduct p;
        p.id = catalogue.nextProductId++;
        p.code = QString::fromUtf8(material.code);
        p.reference = p.code;
        p.name = QString::fromUtf8(material.name);
        p.productUnit = QString::fromUtf8(material.unit);
        p.productType = QStringLiteral("RAW_MATERIAL");
        p.sellable = false;
        p.quantity = 100;
        p.standardCostHt = 2.5;
        p.defaultPurchasePriceHt = 2.5;
        catalogue.products.append(p);
    }
    // The pointers are taken in a second pass because each append above may move the products.
    // With 40 articles before seeding, this covers positions 40 to 47.
    for (qsizetype i = catalogue.products.size() - std::size(kRawMaterials); i < catalogue.products.size();
         ++i)
        raw.append(&catalogue.products.at(i));

    struct Demo {
        int product; // position among the articles
        const char* status;
        bool active;
        double waste;
        bool code;
    };
    const Demo demos[] = {
        { 0, "ACTIVE", true, 0, true },
        { 1, "DRAFT", false, 0, true },
        { 2, "VALIDATED", false, 0, true },
        { 3, "archived", false, 0, true },
        { 4, "DRAFT", false, 0.05, true },
        { 5, "DRAFT", false, 0, false },
    };
    int n = 0;
    for (const Demo& demo : demos) {
        // The eight materials just appended keep positions 0 to 5 in range; they are all articles
        // only if the catalogue held at least six before.
        const StandinProduct& product = catalogue.products.at(demo.product);
        StandinBom bom;
        bom.id = nextId();
        bom.productId = product.id;
        bom.productCode = demo.code ? product.code : QString();
        bom.productName = product.name;
        bom.status = QString::fromLatin1(demo.status);
        bom.active = demo.active;
        bom.description = n == 0 ? QStringLiteral("Recette de base") : QString();
        for (int k = 0; k < 2 + n % 2; ++k) {
            // Steps of three, wrapped at eight, keep the components of one bill distinct. For n =
            // 5 the three lines take positions 5, 0 and 3: eggs, flour and milk.
            const StandinProduct* component = raw.at((n + k * 3) % raw.size());
            StandinBomLine line;
            line.id = nextLineId();
            line.componentProductId = component->id;
            line.componentProductCode = component->code;
            line.componentProductName = component->name;
            // Pieces stay whole; weights and volumes grow by line: 0.5, 0.75, then 1.0.
            line.quantity = component->productUnit == QLatin1StringView("PIECE") ? 2 : 0.5 + k * 0.25;
            line.unit = component->productUnit;
            line.wasteRate = demo.waste;
            line.lineIndex = k + 1;
            line.note = k == 0 && demo.waste > 0 ? QStringLiteral("Perte au pétrissage") : QString();
            bom.lines.append(line);
        }
        boms.append(bom);
        ++n;
    }
}

} // namespace zantiro::standin
