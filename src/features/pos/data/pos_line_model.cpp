/*
 * Converts cart lines and tickets between JSON, models and domain entities. Reading a ticket reads
 * its lines, and each line reads its product; a value of the wrong shape throws, so one bad line
 * means no ticket at all. toJson writes the same nesting back, with unset values as null. toEntity
 * goes the other way, to the domain, where the product shrinks to a display name.
 */
#include "features/pos/public/pos_line_model.h"

#include "core/time/api_time.h"
#include "core/util/json_read.h"
#include "features/pos/domain/pos_json.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zantiro {

namespace {

using pos_json::orNull;

QDateTime readCreatedAt(const QJsonObject& json)
{
    const QJsonValue value = json.value(QStringLiteral("createdAt"));
    // A ticket without a creation time takes the present one, so reading the same JSON twice can
    // give different times.
    if (value.isUndefined() || value.isNull())
        return QDateTime::currentDateTime();
    if (!value.isString())
        throw JsonTypeError(QStringLiteral("\"createdAt\": not a text"));
    // The business time is tried first; the plain ISO parse only sees texts for which it returned
    // nothing.
    if (const std::optional<ApiTime::WallTime> wall = ApiTime::businessWallTime(value.toString()))
        return wall->dateTime;
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw JsonTypeError(QStringLiteral("\"createdAt\": not a date-time"));
    return parsed;
}

} // namespace

PosLineModel PosLineModel::fromJson(const QJsonObject& json)
{
    PosLineModel m;
    m.id = json::optIntegerPart(json, QStringLiteral("id"));
    // The product, quantity and unit price are required, while the line's own id may be missing. A
    // ticket's id, in contrast, must be there.
    m.productId = json::reqIntegerPart(json, QStringLiteral("productId"));
    m.quantity = json::reqNumberWithin(json, QStringLiteral("quantity"), kMaxQuantity);
    m.unitPrice = json::reqNumberWithin(json, QStringLiteral("unitPrice"), kMaxAmount);
    m.lineType = json::optText(json, QStringLiteral("lineType")).value_or(QStringLiteral("SALE"));
    m.numberPiece = json::optIntegerPart(json, QStringLiteral("numberPiece"));
    constexpr qint64 kMaxPieces = qint64(kMaxQuantity);
    // Testing both bounds avoids taking an absolute value, which would overflow for the lowest
    // qint64. If the limit were 1000, -1000 would pass and 1001 would throw.
    if (m.numberPiece && (*m.numberPiece > kMaxPieces || *m.numberPiece < -kMaxPieces))
        throw JsonTypeError(QStringLiteral("\"numberPiece\": %1 is out of range").arg(*m.numberPiece));
    m.discount = json::optNumberWithin(json, QStringLiteral("discount"), kMaxDiscount);
    m.soldQuantity = json::optNumberWithin(json, QStringLiteral("soldQuantity"), kMaxQuantity);
    m.alreadyReturnedQuantity
        = json::optNumberWithin(json, QStringLiteral("alreadyReturnedQuantity"), kMaxQuantity);
    m.totalPrice = json::optNumberWithin(json, QStringLiteral("totalPrice"), kMaxAmount);
    // A missing product is accepted and leaves the field unset, and name() then returns nothing.
    if (!json::isAbsent(json, QStringLiteral("product"))) {
        const QJsonValue product = json.value(QStringLiteral("product"));
        if (!product.isObject())
            throw JsonTypeError(QStringLiteral("\"product\": not an object"));
        m.product = ArticleModel::fromJson(product.toObject());
    }
    return m;
}

QJsonObject PosLineModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), orNull(id) },
        { QStringLiteral("productId"), productId },
        { QStringLiteral("quantity"), quantity },
        { QStringLiteral("unitPrice"), unitPrice },
        { QStringLiteral("lineType"), lineType },
        { QStringLiteral("numberPiece"), orNull(numberPiece) },
        { QStringLiteral("discount"), orNull(discount) },
        { QStringLiteral("soldQuantity"), orNull(soldQuantity) },
        { QStringLiteral("alreadyReturnedQuantity"), orNull(alreadyReturnedQuantity) },
        { QStringLiteral("totalPrice"), orNull(totalPrice) },
        { QStringLiteral("product"), product ? QJsonValue(product->toJson()) : QJsonValue(QJsonValue::Null) },
    };
}

std::optional<QString> PosLineModel::name() const
{
    if (!product)
        return std::nullopt;
    const QString reference = product->reference.trimmed();
    const QString article = product->name.trimmed();
    // Reference "A12" with name "Cable" gives "[A12] Cable"; either one alone is returned without
    // brackets, and two blank ones give no name. The two-argument arg() fills both places in one
    // pass, so a "%2" inside the reference is not replaced.
    if (!reference.isEmpty())
        return article.isEmpty() ? reference : QStringLiteral("[%1] %2").arg(reference, article);
    if (!article.isEmpty())
        return article;
    return std::nullopt;
}

PosLine PosLineModel::toEntity() const
{
    // Designated initialisers must follow the order in which PosLine declares its fields. For the
    // line type, only the exact text "RETURN" makes a return; another text, even "return", becomes
    // a sale.
    return PosLine {
        .id = id,
        .quantity = quantity,
        .unitPrice = unitPrice,
        .productId = productId,
        .name = name(),
        .numberPiece = numberPiece,
        .discount = discount,
        .totalPrice = totalPrice,
        .soldQuantity = soldQuantity,
        .alreadyReturnedQuantity = alreadyReturnedQuantity,
        .lineType = lineType == QLatin1StringView("RETURN") ? PosLineType::returnLine : PosLineType::sale,
    };
}

PosTicketModel PosTicketModel::fromJson(const QJsonObject& json)
{
    PosTicketModel m;
    m.id = json::reqIntegerPart(json, QStringLiteral("id"));
    m.documentNumber = json::optText(json, QStringLiteral("documentNumber"));
    m.createdAt = readCreatedAt(json);
    // A missing list gives a ticket with no lines, but a value that is not an array is an error.
    if (!json::isAbsent(json, QStringLiteral("cartItems"))) {
        const QJsonValue items = json.value(QStringLiteral("cartItems"));
        if (!items.isArray())
            throw JsonTypeError(QStringLiteral("\"cartItems\": not a list"));
        for (const QJsonValue& item : items.toArray()) {
            if (!item.isObject())
                throw JsonTypeError(QStringLiteral("\"cartItems\": an item is not an object"));
            m.cartItems.append(PosLineModel::fromJson(item.toObject()));
        }
    }
    m.clientName = json::optText(json, QStringLiteral("clientName"));
    m.paymentMode = json::optText(json, QStringLiteral("paymentMode"));
    return m;
}

QJsonObject PosTicketModel::toJson() const
{
    QJsonArray lines;
    for (const PosLineModel& line : cartItems)
        lines.append(line.toJson());
    // The time is written with its milliseconds, in the ISO form that the fallback in
    // readCreatedAt parses.
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("documentNumber"), orNull(documentNumber) },
        { QStringLiteral("createdAt"), createdAt.toString(Qt::ISODateWithMs) },
        { QStringLiteral("cartItems"), lines },
        { QStringLiteral("clientName"), orNull(clientName) },
        { QStringLiteral("paymentMode"), orNull(paymentMode) },
    };
}

PosTicket PosTicketModel::toEntity() const
{
    PosTicket ticket { .id = id,
        .documentNumber = documentNumber,
        .createdAt = createdAt,
        .cartItems = {},
        .clientName = clientName,
        .paymentMode = paymentMode };
    // Room is reserved once, so the appends below need not grow the list; the lines keep their
    // order.
    ticket.cartItems.reserve(cartItems.size());
    for (const PosLineModel& line : cartItems)
        ticket.cartItems.append(line.toEntity());
    return ticket;
}

} // namespace zantiro
