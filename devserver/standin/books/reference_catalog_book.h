#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

class ArticleBook;
struct Catalogue;

struct StandinReferenceProduct {
    qint64 id = 0;
    QString barcode;
    QString name;
    QString brand; // empty: none
    QString categoryCode; // empty: no category
    QString categoryName;
    QString status = QStringLiteral("PENDING");
    QString createdAt; // ISO-8601, UTC
    std::optional<double> purchasePrice;
    std::optional<double> salePrice;
    int tenants = 1;
    bool hasContribution = true;
    QString country = QStringLiteral("TN"); // empty: none
    QString reviewedBy; // empty: none, as the review fields below
    QString reviewedAt;
    QString rejectionReason;
    QString rejectionComment;
};

struct StandinReferenceCategory {
    qint64 id = 0;
    QString code;
    QString name;
};

struct StandinReferencePrice {
    qint64 id = 0;
    std::optional<double> purchasePrice;
    std::optional<double> salePrice;
    QString priceBasis = QStringLiteral("HT");
    QString currency = QStringLiteral("TND");
    QString country; // empty: every country
    QString effectiveFrom; // yyyy-MM-dd
    QString createdAt;
    QString createdBy;
};

// The shared catalogue of known food products, common to every company of the stand-in. Seeded
// on first use with 45 products over three statuses, some of them carrying the barcodes of the
// demo company's articles; its FOOD categories, and the reference prices of approved products
// (130 for the first one).
class ReferenceCatalogBook {
public:
    QList<StandinReferenceProduct>& products(ArticleBook& articles);
    StandinReferenceProduct* byBarcode(ArticleBook& articles, const QString& barcode);
    StandinReferenceProduct* byId(ArticleBook& articles, qint64 id);

    static QJsonObject productJson(const StandinReferenceProduct& product);

    QList<StandinReferenceCategory>& categories(ArticleBook& articles);
    static QJsonObject categoryJson(const StandinReferenceCategory& category);
    // Added at the end of the list; none when the code is already taken.
    std::optional<StandinReferenceCategory> addCategory(
        ArticleBook& articles, const QString& code, const QString& name);

    // The product's prices, latest effective date first.
    QList<StandinReferencePrice> prices(ArticleBook& articles, qint64 productId);
    static QJsonObject priceJson(const StandinReferencePrice& price);
    StandinReferencePrice addPrice(ArticleBook& articles, qint64 productId, StandinReferencePrice price);

    // What a bootstrap from this company would do (`run` false) or did (`run` true).
    QJsonObject bootstrap(ArticleBook& articles, const QString& tenant, bool run);
    // The import answer for the request body, creating the company's new articles.
    QJsonObject import(ArticleBook& articles, const QString& tenant, const QJsonObject& body);

private:
    void seed(ArticleBook& articles);

    QList<StandinReferenceProduct> m_products;
    void seedPrices();
    void addCategoryOf(const StandinReferenceProduct& product);
    const StandinReferenceCategory* categoryByCode(const QString& code) const;

    QList<StandinReferenceCategory> m_categories;
    QHash<qint64, QList<StandinReferencePrice>> m_prices; // by product id
    qint64 m_nextId = 1;
    qint64 m_nextCategoryId = 1;
    qint64 m_nextPriceId = 1;
    bool m_seeded = false;
};

} // namespace zantiro::standin
