#pragma once

#include "features/reference_catalog/public/reference_product_model.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

// The catalogue as every company reads it: a product by its barcode.
class ReferenceCatalogRemoteDatasource {
public:
    explicit ReferenceCatalogRemoteDatasource(DioClient& client);

    // The barcode, trimmed by the caller, is sent as one path segment: a slash or a blank in it
    // cannot change the path.
    QCoro::Task<ReferenceProductModel> lookupByBarcode(QString barcode);

    // One URI component, as the catalogue's paths take it.
    static QString encodeComponent(const QString& text);

private:
    DioClient& m_client;
};

} // namespace zantiro
