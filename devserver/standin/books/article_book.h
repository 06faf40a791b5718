#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

struct StandinFamily {
    qint64 id = 0;
    QString code;
    QString name;
    bool active = true;
    QString imageUrl; // empty: none
};

struct StandinProduct {
    qint64 id = 0;
    QString code;
    QString name;
    QString reference; // a barcode for the demo articles
    QString description;
    QString productUnit = QStringLiteral("PIECE");
    QString productType = QStringLiteral("FINISHED_PRODUCT");
    QString manufacturingPolicy = QStringLiteral("STOCK_ONLY");
    qint64 familyId = 0;
    double sellingPriceHt = 0;
    double sellingPriceTtc = 0;
    double standardCostHt = 0;
    double standardCostTtc = 0;
    double tva = 0.19;
    double fodec = 0;
    double defaultPurchasePriceHt = 0;
    double quantity = 0; // on hand, all warehouses; may be negative
    bool sellable = true;
    bool active = true;
    QString imageUrl;
    QJsonArray tierPrices; // as the write body sent them
};

// One company's products and families.
struct Catalogue {
    QList<StandinFamily> families;
    QList<StandinProduct> products;
    qint64 nextFamilyId = 1;
    qint64 nextProductId = 1;

    const StandinFamily* family(qint64 id) const;
    StandinProduct* product(qint64 id);
    // The first product whose reference or code is exactly this text.
    StandinProduct* productByReference(const QString& reference);
    // The next free family code ("FAM013").
    QString nextFamilyCode() const;
};

// The stand-in's products and families, one catalogue per tenant. The demo company's is seeded on
// first use with 300 articles over twelve families, a few in negative stock or out of stock; the
// till and the sales routes read the articles and move their stock here. Of its families, the
// first has a picture under the base path, the second one at an outside web address, the others
// none.
class ArticleBook {
public:
    Catalogue& catalogue(const QString& tenant);

    // The product as the searches answer it (flat prices, its family, "quantity").
    QJsonObject productJson(const Catalogue& catalogue, const StandinProduct& product) const;
    // The product as its details request answers it.
    QJsonObject detailsJson(const Catalogue& catalogue, const StandinProduct& product) const;
    static QJsonObject familyJson(const StandinFamily& family);

    // Uploaded pictures by stored path ("/uploads/images/familles/<n>-<name>").
    QString storeImage(const QString& fileName, const QByteArray& bytes);
    std::optional<QByteArray> image(const QString& path) const;

private:
    QHash<QString, Catalogue> m_catalogues;
    QHash<QString, QByteArray> m_images;
    int m_uploads = 0; // the seeded pictures are not numbered
};

} // namespace zantiro::standin
