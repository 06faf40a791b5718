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
};

// The shared catalogue of known food products, common to every company of the stand-in. Seeded
// on first use with 45 products over three statuses, some of them carrying the barcodes of the
// demo company's articles.
class ReferenceCatalogBook {
public:
    QList<StandinReferenceProduct>& products(ArticleBook& articles);
    StandinReferenceProduct* byBarcode(ArticleBook& articles, const QString& barcode);
    StandinReferenceProduct* byId(ArticleBook& articles, qint64 id);

    static QJsonObject productJson(const StandinReferenceProduct& product);

    // What a bootstrap from this company would do (`run` false) or did (`run` true).
    QJsonObject bootstrap(ArticleBook& articles, const QString& tenant, bool run);
    // The import answer for the request body, creating the company's new articles.
    QJsonObject import(ArticleBook& articles, const QString& tenant, const QJsonObject& body);

private:
    void seed(ArticleBook& articles);

    QList<StandinReferenceProduct> m_products;
    QHash<QString, QString> m_categories; // code to name
    qint64 m_nextId = 1;
    bool m_seeded = false;
};

} // namespace zantiro::standin
