#pragma once

#include "features/finance/margin/margin_models.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// GET "/pos/api/margins/by-day": the days from `from` to `to` (exclusive), local times.
class MarginRemoteDatasource {
public:
    explicit MarginRemoteDatasource(DioClient& client);

    QCoro::Task<QList<MarginByDay>> fetchMarginsByDay(QDateTime from, QDateTime to);

    // The days of an answer: an array (or a text holding one) read day by day; any other body none.
    static QList<MarginByDay> readDays(const QJsonValue& body);

private:
    DioClient& m_client;
};

class MarginRepository {
public:
    virtual ~MarginRepository() = default;
    virtual QCoro::Task<QList<MarginByDay>> fetchMarginsByDay(QDateTime from, QDateTime to) = 0;
};

class MarginRepositoryImpl final : public MarginRepository {
public:
    explicit MarginRepositoryImpl(std::shared_ptr<MarginRemoteDatasource> datasource);
    QCoro::Task<QList<MarginByDay>> fetchMarginsByDay(QDateTime from, QDateTime to) override;

private:
    std::shared_ptr<MarginRemoteDatasource> m_datasource;
};

} // namespace zantiro
