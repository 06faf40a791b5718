/*
 * Places, lists, reads and cancels orders over the portal's HTTP client. The two writes carry an
 * idempotency key in their options, while the reads go without one. Bodies and queries are built
 * here, and the answers pass through recordBody() or readObjects() into records.
 */
#include "features/b2b_portal/domain/order_repository.h"

#include "features/b2b_portal/data/b2b_endpoints.h"
#include "features/b2b_portal/data/b2b_request.h"
#include "features/b2b_portal/data/ordered_json.h"

#include <QUuid>

namespace zantiro::b2b {

OrderRepository::OrderRepository(std::shared_ptr<HttpPipeline> client, std::function<QString()> newKey)
    : m_client(std::move(client))
    , m_newKey(std::move(newKey))
{
    // An empty function would throw when called, so a random UUID without braces stands in.
    if (!m_newKey)
        m_newKey = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
}

QCoro::Task<OrderCreated> OrderRepository::place(QString supplierTenantId, QList<OrderLineInput> lines,
    QString note, std::optional<QString> requestedDeliveryDate, IdempotencyKey key)
{
    // Optional members are left out rather than sent null or empty, and the order of the add()
    // calls is the order in the JSON text: date, note, lines.
    OrderedJsonObject body;
    if (requestedDeliveryDate)
        body.add(QStringLiteral("requestedDeliveryDate"), *requestedDeliveryDate);
    if (!note.isEmpty())
        body.add(QStringLiteral("note"), note);
    QJsonArray items;
    for (const OrderLineInput& line : lines)
        items.append(QJsonObject {
            { QStringLiteral("productId"), line.productId }, { QStringLiteral("quantity"), line.quantity } });
    body.add(QStringLiteral("lines"), items);

    HttpOptions options;
    // A caller's key is kept, so repeating the call with it sends the same key; an empty one is
    // replaced before applyTo() puts it in the options.
    if (key.isEmpty())
        key.value = m_newKey();
    key.applyTo(options);
    const Response response = co_await send(*m_client, "POST",
        endpoints::supplier(supplierTenantId) + QStringLiteral("/orders"), {}, body.toJson(), options);
    co_return OrderCreated::fromJson(recordBody(response));
}

QCoro::Task<Paged<OrderSummary>> OrderRepository::list(
    QString supplierId, int page, std::optional<OrderStatus> status)
{
    QueryParameters query { { QStringLiteral("supplierId"), supplierId } };
    if (status) {
        if (const std::optional<QString> code = wire(*status))
            query.append({ QStringLiteral("status"), *code });
    }
    query.append({ QStringLiteral("page"), page });
    query.append({ QStringLiteral("size"), kPageSize });
    const Response response = co_await send(*m_client, "GET", endpoints::orders(), query);
    // The answer may be a bare array, which has no paging fields: its items go into a Paged whose
    // other members keep their defaults.
    if (response.data.json().isArray()) {
        Paged<OrderSummary> whole;
        whole.items = readObjects<OrderSummary>(response.data.json(), OrderSummary::fromJson);
        co_return whole;
    }
    co_return orderSummaryPageFromJson(recordBody(response));
}

QCoro::Task<OrderDetail> OrderRepository::detail(QString orderId)
{
    const Response response = co_await send(*m_client, "GET", endpoints::order(orderId));
    co_return OrderDetail::fromJson(recordBody(response));
}

QCoro::Task<OrderDetail> OrderRepository::cancel(QString orderId, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    const Response response = co_await send(
        *m_client, "POST", endpoints::order(orderId) + QStringLiteral("/cancel"), {}, {}, options);
    co_return OrderDetail::fromJson(recordBody(response));
}

} // namespace zantiro::b2b
