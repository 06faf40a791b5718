/*
 * Reads the stock, warehouse, product class, manufacturing and insight answers into structs, and
 * maps stock statuses to and from their codes and colours. The fromJson readers pick members by
 * key through Members and copy the figures as received. Statuses rest on one constant table:
 * fromApi searches it by code, while code and color index it by the enum's value, so its order
 * must match the enum. LowStockRow uses fromApi while parsing; ProductsAbc builds its list from
 * AbcRow.
 */
#include "features/analytics/public/analytics_stock_models.h"

#include "features/analytics/public/analytics_json.h"

#include <array>

namespace zantiro {

using analytics::Members;
using namespace Qt::StringLiterals;

// The low, critical, out-of-stock and negative counts are read one by one; nothing here says
// whether an article may fall under several of them.
StockSummary StockSummary::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return StockSummary {
        .numberOfArticles = m.integer("numberOfArticles"_L1),
        .totalQuantity = m.number("totalQuantity"_L1),
        .stockValuePmp = m.number("stockValuePmp"_L1),
        .stockValueSale = m.number("stockValueSale"_L1),
        .lowStockCount = m.integer("lowStockCount"_L1),
        .criticalStockCount = m.integer("criticalStockCount"_L1),
        .outOfStockCount = m.integer("outOfStockCount"_L1),
        .negativeStockCount = m.integer("negativeStockCount"_L1),
        .totalIn = m.number("totalIn"_L1),
        .totalOut = m.number("totalOut"_L1),
        .rotation = m.number("rotation"_L1),
    };
}

namespace {

struct StatusEntry {
    StockStatus status;
    QLatin1StringView code;
    quint32 color;
};

// Row n must describe the StockStatus whose value is n, because entryOf indexes without looking at
// the status field. A status added or moved in the enum needs the same change here, and the array
// size with it; otherwise codes and colours shift to the wrong status.
constexpr std::array<StatusEntry, 5> kStatuses { {
    { StockStatus::ok, "OK"_L1, 0xFF16A34A },
    { StockStatus::low, "LOW"_L1, 0xFFF59E0B },
    { StockStatus::critical, "CRITICAL"_L1, 0xFFEA580C },
    { StockStatus::outOfStock, "OUT_OF_STOCK"_L1, 0xFFDC2626 },
    { StockStatus::negative, "NEGATIVE"_L1, 0xFF7C3AED },
} };

// The returned reference stays valid for the whole run, as the table is a namespace constant. at()
// throws std::out_of_range for a value past the last row instead of reading beyond the array.
const StatusEntry& entryOf(StockStatus status) { return kStatuses.at(static_cast<std::size_t>(status)); }

} // namespace

// Letter case does not matter: "low" becomes "LOW" and gives low. Blanks do, since the text is not
// trimmed.
StockStatus StockStatusX::fromApi(const std::optional<QString>& text)
{
    // No text becomes the empty text, which matches no code and so takes the same way out as an
    // unknown one.
    const QString upper = text.value_or(QString()).toUpper();
    for (const StatusEntry& entry : kStatuses) {
        if (upper == entry.code)
            return entry.status;
    }
    // Absent, empty and unknown statuses all read as ok; a code new to the answers shows as ok
    // until the table has a row for it.
    return StockStatus::ok;
}

// The reverse of fromApi: a code from here, passed back to it, gives the same status.
QString StockStatusX::code(StockStatus status) { return entryOf(status).code; }

quint32 StockStatusX::color(StockStatus status) { return entryOf(status).color; }

LowStockRow LowStockRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    // Absent and null are told apart from a text here, so that fromApi gets an empty optional for
    // them. The status is not worked out from the quantities: a row with 2 in stock and a minimum
    // of 5 but no status reads as ok.
    const QJsonValue status = json.value("status"_L1);
    return LowStockRow {
        .code = m.text("code"_L1),
        .name = m.text("name"_L1),
        .warehouseName = m.text("warehouseName"_L1),
        .quantityInStock = m.number("quantityInStock"_L1),
        .minQuantityStock = m.number("minQuantityStock"_L1),
        .status = StockStatusX::fromApi(
            status.isUndefined() || status.isNull() ? std::nullopt : std::optional(m.text("status"_L1))),
    };
}

StockDimensionRow StockDimensionRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return StockDimensionRow {
        .dimensionId = m.integer("dimensionId"_L1),
        .label = m.text("label"_L1),
        .numberOfArticles = m.integer("numberOfArticles"_L1),
        .totalQuantity = m.number("totalQuantity"_L1),
        .stockValuePmp = m.number("stockValuePmp"_L1),
        .sharePct = m.number("sharePct"_L1),
    };
}

// Transfers have fields of their own beside totalIn and totalOut; they are neither added to those
// totals nor taken out of them.
WarehouseOverviewRow WarehouseOverviewRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return WarehouseOverviewRow {
        .warehouseId = m.integer("warehouseId"_L1),
        .warehouseName = m.text("warehouseName"_L1),
        .numberOfArticles = m.integer("numberOfArticles"_L1),
        .totalQuantity = m.number("totalQuantity"_L1),
        .stockValuePmp = m.number("stockValuePmp"_L1),
        .outOfStockCount = m.integer("outOfStockCount"_L1),
        .totalIn = m.number("totalIn"_L1),
        .totalOut = m.number("totalOut"_L1),
        .transfersInQty = m.number("transfersInQty"_L1),
        .transfersOutQty = m.number("transfersOutQty"_L1),
        .rotation = m.number("rotation"_L1),
        .sharePct = m.number("sharePct"_L1),
    };
}

// The class is put in capitals so that "a" and "A" compare equal later; other letters pass
// unchecked.
AbcRow AbcRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return AbcRow {
        .code = m.text("code"_L1),
        .name = m.text("name"_L1),
        .revenue = m.number("revenue"_L1),
        .cumulativePct = m.number("cumulativePct"_L1),
        .abcClass = m.text("abcClass"_L1).toUpper(),
    };
}

// The counts and revenues of the three classes come from the answer and are not recounted from
// rows, so they may cover more products than the list holds.
ProductsAbc ProductsAbc::fromJson(const QJsonObject& json)
{
    const Members m(json);
    ProductsAbc abc {
        .rows = {},
        .countA = m.integer("countA"_L1),
        .countB = m.integer("countB"_L1),
        .countC = m.integer("countC"_L1),
        .revenueA = m.number("revenueA"_L1),
        .revenueB = m.number("revenueB"_L1),
        .revenueC = m.number("revenueC"_L1),
        .totalRevenue = m.number("totalRevenue"_L1),
    };
    // The order of the answer is kept, which matters because cumulativePct is a running figure and
    // would make no sense on reordered rows.
    for (const QJsonObject& row : analytics::objectsOf(json, u"rows"_s))
        abc.rows.append(AbcRow::fromJson(row));
    return abc;
}

NeverSoldRow NeverSoldRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return NeverSoldRow { .code = m.text("code"_L1), .name = m.text("name"_L1) };
}

// yieldPct is taken as sent, not computed from the two quantities, so a quantityToProduce of 0
// causes no division here. The same goes for averageUnitCost and the total cost.
ManufacturingSummary ManufacturingSummary::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return ManufacturingSummary {
        .numberOfOrders = m.integer("numberOfOrders"_L1),
        .numberOfDoneOrders = m.integer("numberOfDoneOrders"_L1),
        .quantityToProduce = m.number("quantityToProduce"_L1),
        .quantityProduced = m.number("quantityProduced"_L1),
        .yieldPct = m.number("yieldPct"_L1),
        .wasteQty = m.number("wasteQty"_L1),
        .materialCost = m.number("materialCost"_L1),
        .laborCost = m.number("laborCost"_L1),
        .overheadCost = m.number("overheadCost"_L1),
        .totalProductionCost = m.number("totalProductionCost"_L1),
        .averageUnitCost = m.number("averageUnitCost"_L1),
    };
}

// Compares the whole status in any letter case; an empty or different status gives false, which
// does not by itself mean that the insight holds a usable value.
bool AiInsight::isNotTrained() const { return status.toUpper() == "MODEL_NOT_TRAINED"_L1; }

// status is stored as received, since isNotTrained does the capitalising. An insight whose model
// is not trained is still returned with its other fields, so callers should ask isNotTrained
// before showing value or confidence.
AiInsight AiInsight::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return AiInsight {
        .type = m.text("type"_L1),
        .subject = m.text("subject"_L1),
        .value = m.number("value"_L1),
        .confidence = m.number("confidence"_L1),
        .message = m.text("message"_L1),
        .status = m.text("status"_L1),
    };
}

} // namespace zantiro
