#pragma once

#include "features/analytics/public/ref_item.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zantiro {

class DioClient;

// The company's master data the analytics pickers list: the first 500 entities of each search.
// Failures: the client's ApiError, or a JsonTypeError for an answer that is not a list of objects.
class AnalyticsReferenceDatasource {
public:
    explicit AnalyticsReferenceDatasource(DioClient& client);

    QCoro::Task<QList<RefItem>> warehouses();
    QCoro::Task<QList<RefItem>> clients();
    QCoro::Task<QList<RefItem>> suppliers();
    QCoro::Task<QList<RefItem>> categories();
    QCoro::Task<QList<RefItem>> families();
    QCoro::Task<QList<RefItem>> subFamilies();
    QCoro::Task<QList<RefItem>> brands();

    // The records of an answer: a page's "content" or the list itself; absent gives none.
    static QList<RefItem> readItems(const QJsonValue& body);

private:
    // POST path + "/search?page=0&size=500" under the base URL read now.
    QCoro::Task<QList<RefItem>> searchPaged(QString path, QJsonObject body = {});

    DioClient& m_client;
};

} // namespace zantiro
