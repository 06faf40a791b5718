#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// A number of the stock history as it came: an integer, or a decimal that keeps showing as one.
struct StockNumber {
    double value = 0;
    bool integer = true;

    // Its plain text: "12" for an integer, "12.0" or "2.5" for a decimal.
    QString plainText() const;
    // Without decimals when it is whole ("3" for 3.0), else its shortest decimal text ("2.5").
    QString shortText() const;
    bool operator==(const StockNumber&) const = default;
};

// Lenient readers of the history: a number stays as it is; another scalar is read from its text as
// a number with a decimal point (a decimal comma fails); nothing otherwise.
std::optional<StockNumber> stockNumberOf(const QJsonValue& value);
std::optional<qint64> stockIntegerOf(const QJsonValue& value);
// The calendar date of an ISO-8601 date-time: in UTC when it carries a zone, as written otherwise.
std::optional<QDate> stockDateOf(const QJsonValue& value);

// One movement of a product's stock.
struct StockHistoryEvent {
    std::optional<QDate> date;
    QString direction = QStringLiteral("OUT");
    StockNumber quantity;
    QString eventType = QStringLiteral("OTHER");
    std::optional<QString> sourceDocumentType;
    std::optional<qint64> sourceDocumentId;
    std::optional<QString> sourceDocumentNumber;
    QString status = QStringLiteral("ACTIVE");
    std::optional<qint64> warehouseId;
    std::optional<QString> warehouseName;
    QString description;
    QString actionTarget = QStringLiteral("NONE");
    std::optional<StockNumber> unitCostHt;
    bool legacy = false;

    // Exactly "IN": "in" is an exit.
    bool isEntry() const { return direction == QStringLiteral("IN"); }
    bool isCanceled() const { return status == QStringLiteral("CANCELED"); }

    // A text member of another type than text fails the whole history (JsonTypeError).
    static StockHistoryEvent fromJson(const QJsonObject& json);
};

// A product's stock history: its current stock, the known entries and exits, and its movements.
struct ProductStockHistory {
    std::optional<qint64> productId;
    std::optional<QString> productName;
    std::optional<QString> productReference;
    StockNumber currentStock;
    StockNumber activeEntriesCount;
    StockNumber activeExitsCount;
    std::optional<qint64> totalCount;
    bool hasMore = false;
    QList<StockHistoryEvent> events;
    std::optional<qint64> warehouseId;
    std::optional<QString> warehouseName;

    static ProductStockHistory fromJson(const QJsonObject& json);
};

enum class StockDirectionFilter { all, entries, exits };

// The movements a filter keeps, in the history's order.
QList<StockHistoryEvent> applyDirectionFilter(
    const QList<StockHistoryEvent>& events, StockDirectionFilter filter);

} // namespace zantiro
