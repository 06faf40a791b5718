#pragma once

#include "standin/answer.h"
#include "standin/books/book_helpers.h"
#include "standin/books/real_estate_book.h"
#include "standin/http_request.h"
#include "standin/routes/real_estate_route_helpers.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The routes under /api/real-estate, one file per part of the work, and what the parts share.
namespace zantiro::standin::realestate {

using Kind = RealEstateBook::Kind;

class Api {
public:
    explicit Api(StandinServer& server)
        : m_server(server)
    {
    }

    RealEstateBook& book() { return m_server.book<RealEstateBook>(); }

    void get(const QString& path, std::function<Answer(const HttpRequest&)> handler)
    {
        m_server.route("GET", kRealEstateRoot + path, std::move(handler));
    }
    void post(const QString& path, std::function<Answer(const HttpRequest&)> handler)
    {
        m_server.route("POST", kRealEstateRoot + path, std::move(handler));
    }
    void put(const QString& path, std::function<Answer(const HttpRequest&)> handler)
    {
        m_server.route("PUT", kRealEstateRoot + path, std::move(handler));
    }
    void del(const QString& path, std::function<Answer(const HttpRequest&)> handler)
    {
        m_server.route("DELETE", kRealEstateRoot + path, std::move(handler));
    }

    StandinServer& server() { return m_server; }

private:
    StandinServer& m_server;
};

inline std::optional<qint64> queryId(const HttpRequest& request, const char* name)
{
    return positiveId(request.queryValue(QString::fromLatin1(name)));
}

inline Answer realEstateConflict(const HttpRequest& request, const QString& detail)
{
    return realEstateProblem(request, 409, detail, "CONFLICT");
}

inline QJsonArray arrayOf(const QList<QJsonObject>& records)
{
    QJsonArray items;
    for (const QJsonObject& record : records)
        items.append(record);
    return items;
}

inline QDate dateOf(const QJsonValue& value)
{
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}
inline QString text(const QJsonObject& record, const char* name)
{
    return record.value(key(name)).toString();
}

inline bool unpaid(const QJsonObject& instalment)
{
    const QString status = text(instalment, "status");
    return status != u"PAID" && status != u"CANCELED"
        && number(instalment, "paidAmount") < number(instalment, "plannedAmount");
}

// A project of the company named by the path parameter.
inline std::optional<QJsonObject> projectOf(
    const RealEstateBook& book, const HttpRequest& request, const char* param)
{
    const std::optional<qint64> id = positivePathId(request, param);
    return id ? book.find(tenantOf(request), Kind::project, *id) : std::nullopt;
}

// The parts, registered in this order.
// Projects and their figures: overview, alerts, evolutions, recent activity.
void registerProjects(Api& api);
// A project's budget lines and their lifecycle.
void registerBudgetLines(Api& api);
// A project's phases (beside its projects).
void registerPhases(Api& api);
// Units: the browse, its sheet, the floor plan's positions, the handover, and their photos.
void registerUnits(Api& api);
// The sales desk: reservations, contracts with their leasing files, and the payment schedules.
void registerSales(Api& api);
// What the site costs: service expenses and the materials sent from the warehouses.
void registerSiteCosts(Api& api);
// The prospects' pipeline.
void registerProspects(Api& api);

} // namespace zantiro::standin::realestate
