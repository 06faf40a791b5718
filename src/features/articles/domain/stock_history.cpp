/*
 * Turns the stock history's JSON into typed values, formats its numbers and filters its movements.
 * ProductStockHistory::fromJson reads the header fields and calls StockHistoryEvent::fromJson for
 * each movement; both go through the lenient number, integer and date readers. A value those
 * readers can't parse becomes empty or a default, while a malformed event list throws and no
 * history is returned.
 */
#include "features/articles/domain/stock_history.h"

#include "core/util/json_read.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace zantiro {

namespace {

// The fewest digits that read back as the same double: 12.0 gives "12" and 2.5 gives "2.5", which
// is why plainText has to add ".0" itself.
QString shortest(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// Only a JSON true counts: the text "true", the number 1 and an absent key are all false.
bool isTrue(const QJsonObject& json, const QString& key) { return json.value(key) == QJsonValue(true); }

std::optional<StockNumber> numberOf(const QJsonObject& json, const char* key)
{
    return stockNumberOf(json.value(QLatin1StringView(key)));
}

} // namespace

QString StockNumber::plainText() const
{
    if (integer)
        return QString::number(qint64(value));
    QString text = shortest(value);
    // Text with a point or an exponent already shows as a decimal, and infinities and NaN must not
    // become "inf.0" or "nan.0".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

QString StockNumber::shortText() const
{
    // Below 1e15 a whole double is exact and fits qint64; converting a much larger one, such as
    // 1e20, would be undefined behaviour. The conversion also turns -0.0 into "0".
    if (std::isfinite(value) && value == std::round(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return shortest(value);
}

std::optional<StockNumber> stockNumberOf(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isDouble()) {
        // Qt's parser keeps a whole number ("12.0" too) as an integer.
        const bool integer = value.toVariant().typeId() == QMetaType::LongLong;
        return StockNumber { json::figure(value.toDouble()), integer };
    }
    const std::optional<QString> text = json::lenientText(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Whole numbers are tried first, so the text " 12 " is an integer, while "12.0" fails here and
    // goes on to the decimal reading.
    const qint64 whole = text->trimmed().toLongLong(&ok);
    if (ok)
        return StockNumber { json::figure(double(json::figureCount(whole))), true };
    const std::optional<double> decimal = json::pointNumber(value);
    if (decimal)
        return StockNumber { *decimal, false };
    return std::nullopt;
}

std::optional<qint64> stockIntegerOf(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isDouble())
        return json::integerPart(value);
    const std::optional<QString> text = json::lenientText(value);
    if (!text)
        return std::nullopt;
    // Text must be a whole number in full: " 7 " gives 7, but "7.0" and "7a" give nothing rather
    // than a shortened value.
    bool ok = false;
    const qint64 whole = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(whole) : std::nullopt;
}

std::optional<QDate> stockDateOf(const QJsonValue& value)
{
    const std::optional<QString> text = json::lenientText(value);
    if (!text)
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!when.isValid())
        return std::nullopt;
    // Text without a zone is parsed as local time, and its date is kept without conversion. With a
    // zone the day can shift: 23:30 at offset -02:00 is 01:30 UTC, so the next day is returned.
    return when.timeSpec() == Qt::LocalTime ? when.date() : when.toUTC().date();
}

// The fallbacks read the fresh object's own initial values, so the defaults are defined only in
// the struct. A movement with no direction therefore counts as "OUT".
StockHistoryEvent StockHistoryEvent::fromJson(const QJsonObject& json)
{
    StockHistoryEvent e;
    e.date = stockDateOf(json.value(QStringLiteral("date")));
    e.direction = json::optText(json, QStringLiteral("direction")).value_or(e.direction);
    // A missing or unreadable quantity becomes the integer 0, whereas unitCostHt below stays empty
    // so that an unknown cost isn't shown as free.
    e.quantity = numberOf(json, "quantity").value_or(StockNumber {});
    e.eventType = json::optText(json, QStringLiteral("eventType")).value_or(e.eventType);
    e.sourceDocumentType = json::optText(json, QStringLiteral("sourceDocumentType"));
    e.sourceDocumentId = stockIntegerOf(json.value(QStringLiteral("sourceDocumentId")));
    e.sourceDocumentNumber = json::optText(json, QStringLiteral("sourceDocumentNumber"));
    e.status = json::optText(json, QStringLiteral("status")).value_or(e.status);
    e.warehouseId = stockIntegerOf(json.value(QStringLiteral("warehouseId")));
    e.warehouseName = json::optText(json, QStringLiteral("warehouseName"));
    e.description = json::optText(json, QStringLiteral("description")).value_or(QString());
    e.actionTarget = json::optText(json, QStringLiteral("actionTarget")).value_or(e.actionTarget);
    e.unitCostHt = numberOf(json, "unitCostHt");
    e.legacy = isTrue(json, QStringLiteral("legacy"));
    return e;
}

ProductStockHistory ProductStockHistory::fromJson(const QJsonObject& json)
{
    ProductStockHistory h;
    h.productId = stockIntegerOf(json.value(QStringLiteral("productId")));
    h.productName = json::optText(json, QStringLiteral("productName"));
    h.productReference = json::optText(json, QStringLiteral("productReference"));
    h.currentStock = numberOf(json, "currentStock").value_or(StockNumber {});
    h.activeEntriesCount = numberOf(json, "activeEntriesCount").value_or(StockNumber {});
    h.activeExitsCount = numberOf(json, "activeExitsCount").value_or(StockNumber {});
    h.totalCount = stockIntegerOf(json.value(QStringLiteral("totalCount")));
    h.hasMore = isTrue(json, QStringLiteral("hasMore"));
    const QJsonValue events = json.value(QStringLiteral("events"));
    // Absent or null events mean an empty list. Any other type that isn't a list throws, as does a
    // single element that isn't an object, so a history is never returned with movements silently
    // skipped.
    if (!events.isNull() && !events.isUndefined()) {
        if (!events.isArray())
            throw JsonTypeError(QStringLiteral("\"events\" is not a list"));
        for (const QJsonValue& event : events.toArray()) {
            if (!event.isObject())
                throw JsonTypeError(QStringLiteral("an element of \"events\" is not an object"));
            h.events.append(StockHistoryEvent::fromJson(event.toObject()));
        }
    }
    h.warehouseId = stockIntegerOf(json.value(QStringLiteral("warehouseId")));
    h.warehouseName = json::optText(json, QStringLiteral("warehouseName"));
    return h;
}

QList<StockHistoryEvent> applyDirectionFilter(
    const QList<StockHistoryEvent>& events, StockDirectionFilter filter)
{
    QList<StockHistoryEvent> kept;
    for (const StockHistoryEvent& e : events) {
        // For entries the comparison keeps events where isEntry() is true, for exits those where
        // it is false. Every direction other than "IN" is thus an exit, and the two filters
        // together cover each event exactly once.
        if (filter == StockDirectionFilter::all || (filter == StockDirectionFilter::entries) == e.isEntry())
            kept.append(e);
    }
    return kept;
}

} // namespace zantiro
