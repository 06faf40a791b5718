/*
 * Converts bills of materials and their component lines between the server's JSON and the domain
 * structs. Reading fills a missing product id or name from the embedded product, but throws
 * JsonTypeError where a shape is wrong. Writing gives fewer fields than reading takes, so a bill
 * does not survive a round trip whole. Bills are also compared by their toJson() output when
 * writes are checked, so a field added there changes which bills count as equal.
 */
#include "features/manufacturing/data/product_bom_model.h"

#include "core/util/json_point_number.h"
#include "core/util/json_read.h"
#include "features/articles/public/article_model.h"

#include <QJsonArray>

namespace zantiro {

namespace {

std::optional<QString> lenientTextAt(const QJsonObject& json, const char* key)
{
    return json::lenientText(json.value(QLatin1StringView(key)));
}

// Gives nullopt when the embedded value is absent or not an object, so it can serve as a fallback
// without throwing.
std::optional<QString> textOf(const QJsonObject& json, const char* key, const char* nested)
{
    const QJsonValue inner = json.value(QLatin1StringView(key));
    if (!inner.isObject())
        return std::nullopt;
    return lenientTextAt(inner.toObject(), nested);
}

// The id of the record itself, else the "id" of its embedded object, else 0.
qint64 idOf(const QJsonObject& json, const char* key, const char* embedded)
{
    // Tests presence, not value: an own id of 0 is returned as it is. With no "productId" and
    // "product" {"id":12} the result is 12.
    if (const std::optional<qint64> own = json::optInt(json, QLatin1StringView(key)))
        return *own;
    const QJsonValue inner = json.value(QLatin1StringView(embedded));
    if (inner.isObject())
        return json::optInt(inner.toObject(), QStringLiteral("id")).value_or(0);
    return 0;
}

// Absent and null both mean no article; any other value that is not an object is an error.
std::optional<Article> articleOf(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": expected object").arg(QLatin1StringView(key)));
    return ArticleModel::fromJson(value.toObject()).toEntity();
}

// A default QJsonValue is null, not undefined, so the key stays in the object with the value null
// instead of dropping out.
QJsonValue orNull(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

} // namespace

ProductBomLineModel ProductBomLineModel::fromJson(const QJsonObject& json)
{
    ProductBomLineModel line;
    line.id = json::optInt(json, QStringLiteral("id"));
    line.componentProductId = idOf(json, "componentProductId", "componentProduct");
    line.componentProduct = articleOf(json, "componentProduct");
    line.componentProductCode = lenientTextAt(json, "componentProductCode");
    line.componentProductName = lenientTextAt(json, "componentProductName");
    // The line's own name comes first, then the embedded "name", then its "label"; each fallback
    // runs only while no name has been found.
    if (!line.componentProductName)
        line.componentProductName = textOf(json, "componentProduct", "name");
    if (!line.componentProductName)
        line.componentProductName = textOf(json, "componentProduct", "label");
    line.quantity = json::pointNumberOrZero(json.value(QStringLiteral("quantity")));
    line.unit = lenientTextAt(json, "unit");
    line.wasteRate = json::pointNumberOrZero(json.value(QStringLiteral("wasteRate")));
    line.lineIndex = json::optInt(json, QStringLiteral("lineIndex"));
    line.note = lenientTextAt(json, "note");
    return line;
}

ProductBomLineModel ProductBomLineModel::fromEntity(const ProductBomLine& line)
{
    ProductBomLineModel model;
    // Copies the base part, which is the whole content as the model adds no fields. A field added
    // to the model would be left at its default here.
    static_cast<ProductBomLine&>(model) = line;
    return model;
}

QJsonObject ProductBomLineModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("componentProductId"), componentProductId },
        { QStringLiteral("quantity"), quantity },
        { QStringLiteral("unit"), orNull(unit) },
        { QStringLiteral("wasteRate"), wasteRate },
        { QStringLiteral("lineIndex"), lineIndex ? QJsonValue(*lineIndex) : QJsonValue() },
        { QStringLiteral("note"), orNull(note) },
    };
}

ProductBomModel ProductBomModel::fromJson(const QJsonObject& json)
{
    ProductBomModel bom;
    bom.id = json::optInt(json, QStringLiteral("id"));
    bom.productId = idOf(json, "productId", "product");
    bom.product = articleOf(json, "product");
    bom.productCode = lenientTextAt(json, "productCode");
    bom.productName = lenientTextAt(json, "productName");
    if (!bom.productName)
        bom.productName = textOf(json, "product", "name");
    if (!bom.productName)
        bom.productName = textOf(json, "product", "label");
    bom.version = lenientTextAt(json, "version").value_or(QStringLiteral("V1"));
    bom.status = lenientTextAt(json, "status").value_or(QStringLiteral("DRAFT"));
    // A missing "active", a null or the text "true" all differ from the JSON value true, so they
    // read as false.
    bom.active = json.value(QStringLiteral("active")) == QJsonValue(true);
    bom.description = lenientTextAt(json, "description");
    const QJsonValue lines = json.value(QStringLiteral("lines"));
    // Only an absent "lines" leaves the list as it was constructed. A null is present and not an
    // array, so it throws.
    if (!lines.isUndefined()) {
        if (!lines.isArray())
            throw JsonTypeError(QStringLiteral("\"lines\": expected array"));
        bom.lines
            = json::objectList<ProductBomLine>(lines.toArray(), &ProductBomLineModel::fromJson, u"lines");
    }
    return bom;
}

ProductBomModel ProductBomModel::fromEntity(const ProductBom& bom)
{
    ProductBomModel model;
    static_cast<ProductBom&>(model) = bom;
    return model;
}

QJsonObject ProductBomModel::toJson() const
{
    // " v2 " becomes "V2", so two bills whose versions differ only in case or outer spaces write
    // the same body.
    const QString trimmed = version.trimmed().toUpper();
    QJsonArray lineArray;
    // The list holds the base type, so each line is wrapped in a model to reach its toJson(). The
    // list order is kept.
    for (const ProductBomLine& line : lines)
        lineArray.append(ProductBomLineModel::fromEntity(line).toJson());
    return QJsonObject {
        { QStringLiteral("productId"), productId },
        { QStringLiteral("version"), trimmed.isEmpty() ? QStringLiteral("V1") : trimmed },
        { QStringLiteral("status"), status },
        { QStringLiteral("description"), orNull(description) },
        { QStringLiteral("lines"), lineArray },
    };
}

} // namespace zantiro
