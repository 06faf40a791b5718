/*
 * Reads quotations and their lines from the server's JSON and writes them back. Small readers at
 * the top settle what a missing, null or odd value becomes; the quotation reader passes each entry
 * of "lines" to the line reader, and the quotation writer does the same in reverse. Line rates are
 * percentages inside the records and fractions in the written JSON, so they are converted at both
 * ends. A type error raised by a reader passes through both fromJson methods to the caller.
 */
#include "features/quotation/data/quotation_model.h"

#include "core/util/json_point_number.h"
#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// A missing key needs no check here: QJsonObject::value gives an undefined value for it, which
// ends as 0 like an unreadable one.
double amount(const QJsonObject& json, const char* key)
{
    return json::pointNumberOrZero(json.value(QLatin1StringView(key)));
}

std::optional<QString> text(const QJsonObject& json, const char* key)
{
    return json::lenientText(json.value(QLatin1StringView(key)));
}

std::optional<qint64> integer(const QJsonObject& json, const char* key)
{
    return json::optInt(json, QLatin1StringView(key));
}

// Only a boolean true or a text reading "true" in any case.
bool flag(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    if (value.isBool())
        return value.toBool();
    return value.isString() && value.toString().toLower() == QLatin1StringView("true");
}

// Keeps "no dimension" apart from zero: a missing or null value stays empty, while an unreadable
// text counts as a given value and becomes 0.
std::optional<double> dimension(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return json::pointNumberOrZero(value);
}

// An empty optional becomes a JSON null, so the key stays in the body instead of disappearing from
// it.
QJsonValue orNull(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
QJsonValue orNull(const std::optional<double>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
QJsonValue orNull(const std::optional<qint64>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

// Percentages go out as fractions, whatever their size: 1 % is 0.01, not 1.
double toFraction(double percent) { return percent / 100; }

// A missing or null "lines" is an empty list. Another type has to throw here, because
// QJsonValue::toArray would quietly turn it into an empty array and the quotation would seem to
// have no lines.
QJsonArray linesOf(const QJsonObject& json)
{
    const QJsonValue value = json.value(QLatin1StringView("lines"));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"lines\": expected array"));
    return value.toArray();
}

} // namespace

// 0.19 gives 19 and 1 gives 100, while 19 stays 19. A percentage below 1 can't be told from a
// fraction: 0.5 reads as 50.
double QuotationLineModel::toPercent(double rate) { return rate <= 1 ? rate * 100 : rate; }

QuotationLineModel QuotationLineModel::fromJson(const QJsonObject& json)
{
    QuotationLineModel line;
    line.id = integer(json, "id");
    line.productId = integer(json, "productId").value_or(0);
    line.productCode = text(json, "productCode");
    line.productName = text(json, "productName");
    line.lineNo = integer(json, "lineNo").value_or(1);
    line.description = text(json, "description");
    line.width = dimension(json, "width");
    line.height = dimension(json, "height");
    line.depth = dimension(json, "depth");
    line.quantity = amount(json, "quantity");
    line.unit = text(json, "unit");
    line.unitPriceHt = amount(json, "unitPriceHt");
    // A missing rate arrives here as 0, which toPercent leaves at 0.
    line.discountRate = toPercent(amount(json, "discountRate"));
    line.tvaRate = toPercent(amount(json, "tvaRate"));
    line.fodecRate = toPercent(amount(json, "fodecRate"));
    line.totalHt = amount(json, "totalHt");
    line.totalFodec = amount(json, "totalFodec");
    line.totalTva = amount(json, "totalTva");
    line.totalTtc = amount(json, "totalTtc");
    return line;
}

// The assignment goes through the base part, which holds all the data: the model adds only
// functions, so nothing of the line is lost.
QuotationLineModel QuotationLineModel::fromEntity(const QuotationLine& line)
{
    QuotationLineModel model;
    static_cast<QuotationLine&>(model) = line;
    return model;
}

QJsonObject QuotationLineModel::toJson() const
{
    QJsonObject json;
    // A line without an id is sent without the key at all, not with a null as the optional fields
    // below are.
    if (id)
        json.insert(QStringLiteral("id"), *id);
    json.insert(QStringLiteral("productId"), productId);
    json.insert(QStringLiteral("lineNo"), lineNo);
    json.insert(QStringLiteral("description"), orNull(description));
    json.insert(QStringLiteral("width"), orNull(width));
    json.insert(QStringLiteral("height"), orNull(height));
    json.insert(QStringLiteral("depth"), orNull(depth));
    json.insert(QStringLiteral("quantity"), quantity);
    json.insert(QStringLiteral("unit"), orNull(unit));
    json.insert(QStringLiteral("unitPriceHt"), unitPriceHt);
    // Undoes toPercent: a rate of 19 in the record leaves as 0.19.
    json.insert(QStringLiteral("discountRate"), toFraction(discountRate));
    json.insert(QStringLiteral("tvaRate"), toFraction(tvaRate));
    json.insert(QStringLiteral("fodecRate"), toFraction(fodecRate));
    return json;
}

QuotationModel QuotationModel::fromJson(const QJsonObject& json)
{
    QuotationModel q;
    q.id = integer(json, "id");
    q.number = text(json, "number");
    // Without a status the quotation counts as a draft, so Quotation::isDraft holds for it.
    q.status = text(json, "status").value_or(QStringLiteral("DRAFT"));
    q.clientId = integer(json, "clientId").value_or(0);
    q.clientName = text(json, "clientName");
    q.warehouseId = integer(json, "warehouseId");
    q.warehouseName = text(json, "warehouseName");
    q.quotationDate = text(json, "quotationDate");
    q.validUntil = text(json, "validUntil");
    q.projectName = text(json, "projectName");
    q.siteAddress = text(json, "siteAddress");
    q.note = text(json, "note");
    q.totalHt = amount(json, "totalHt");
    q.totalFodec = amount(json, "totalFodec");
    q.totalTva = amount(json, "totalTva");
    q.totalTtc = amount(json, "totalTtc");
    // Unlike the line rates, this one is taken as it comes, and toJson writes it back unchanged;
    // converting it on one side only would scale it by 100.
    q.depositRate = amount(json, "depositRate");
    q.depositAmount = amount(json, "depositAmount");
    q.requiresManufacturing = flag(json, "requiresManufacturing");
    q.manufacturingPrepared = flag(json, "manufacturingPrepared");
    q.deliveryNoteIssued = flag(json, "deliveryNoteIssued");
    q.deliveryNoteId = integer(json, "deliveryNoteId");
    q.deliveryNoteNumber = text(json, "deliveryNoteNumber");
    // The lines are kept as plain QuotationLine records, the base part of what the line reader
    // returns. One line with a wrongly typed id fails the whole quotation.
    q.lines = json::objectList<QuotationLine>(linesOf(json), &QuotationLineModel::fromJson, u"lines");
    return q;
}

QuotationModel QuotationModel::fromEntity(const Quotation& quotation)
{
    QuotationModel model;
    static_cast<Quotation&>(model) = quotation;
    return model;
}

QJsonObject QuotationModel::toJson() const
{
    QJsonObject json;
    if (id)
        json.insert(QStringLiteral("id"), *id);
    json.insert(QStringLiteral("clientId"), clientId);
    json.insert(QStringLiteral("warehouseId"), orNull(warehouseId));
    json.insert(QStringLiteral("validUntil"), orNull(validUntil));
    json.insert(QStringLiteral("projectName"), orNull(projectName));
    json.insert(QStringLiteral("siteAddress"), orNull(siteAddress));
    json.insert(QStringLiteral("note"), orNull(note));
    json.insert(QStringLiteral("depositRate"), depositRate);
    QJsonArray out;
    // The stored lines are plain records without toJson, so each is wrapped in a model again. They
    // go out in list order, each with its own lineNo.
    for (const QuotationLine& line : lines)
        out.append(QuotationLineModel::fromEntity(line).toJson());
    json.insert(QStringLiteral("lines"), out);
    return json;
}

} // namespace zantiro
