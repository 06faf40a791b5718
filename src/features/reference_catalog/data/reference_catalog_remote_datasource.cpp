/*
 * Fetches one catalogue product by barcode: the barcode is percent-encoded into the request path,
 * and the JSON object that answers is turned into a model.
 */
#include "features/reference_catalog/data/reference_catalog_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/reference_catalog/data/reference_catalog_endpoints.h"

#include <QUrl>

namespace zantiro {

ReferenceCatalogRemoteDatasource::ReferenceCatalogRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QString ReferenceCatalogRemoteDatasource::encodeComponent(const QString& text)
{
    // Qt leaves letters, digits and -._~ alone; the second argument spares !*'() too. So "a/b c"
    // becomes "a%2Fb%20c".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

QCoro::Task<ReferenceProductModel> ReferenceCatalogRemoteDatasource::lookupByBarcode(QString barcode)
{
    const QString path = ReferenceCatalogEndpoints::productsUrl() + QStringLiteral("/by-barcode/")
        + encodeComponent(barcode);
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(path);
    co_return ReferenceProductModel::fromJson(co_await pending);
}

} // namespace zantiro
