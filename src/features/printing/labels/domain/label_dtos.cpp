/*
 * Turns a label request into the JSON the server receives, and a label size into its two texts.
 * The request's toJson gathers that of its items and of its layout into one object. Optional
 * values that are absent leave their key out instead of writing null.
 */
#include "features/printing/labels/domain/label_dtos.h"

#include <QJsonArray>

namespace zantiro {

// This text is part of the request, while labelSizeText gives the one to read; changing the
// wording on screen must not touch this one.
QString labelSizeWire(LabelSize size)
{
    switch (size) {
    case LabelSize::mm40x25:
        return QStringLiteral("MM_40x25");
    case LabelSize::mm60x30:
        return QStringLiteral("MM_60x30");
    case LabelSize::mm80x40:
        return QStringLiteral("MM_80x40");
    }
    // Reached just for a value outside the enum, since the switch returns for the three sizes.
    return {};
}

QString labelSizeText(LabelSize size)
{
    switch (size) {
    case LabelSize::mm40x25:
        return QStringLiteral("40 × 25 mm");
    case LabelSize::mm60x30:
        return QStringLiteral("60 × 30 mm");
    case LabelSize::mm80x40:
        return QStringLiteral("80 × 40 mm");
    }
    return {};
}

QJsonObject LabelSpecDto::toJson() const
{
    QJsonObject json {
        { QStringLiteral("size"), labelSizeWire(size) },
        { QStringLiteral("marginMm"), marginMm },
        { QStringLiteral("gutterMm"), gutterMm },
        { QStringLiteral("showCodeText"), showCodeText },
        { QStringLiteral("showBarcode"), showBarcode },
        { QStringLiteral("priceTtc"), priceTtc },
        { QStringLiteral("currencySymbol"), currencySymbol },
        { QStringLiteral("showCutGuides"), showCutGuides },
        { QStringLiteral("drawBorder"), drawBorder },
        { QStringLiteral("priceDecimals"), priceDecimals },
    };
    if (columns)
        json.insert(QStringLiteral("columns"), *columns);
    if (rows)
        json.insert(QStringLiteral("rows"), *rows);
    return json;
}

QJsonObject LabelItemDto::toJson() const
{
    return { { QStringLiteral("productId"), productId }, { QStringLiteral("quantity"), quantity } };
}

QJsonObject LabelPrintRequestDto::toJson() const
{
    QJsonObject json;
    // Product 7 twice gives "items": [{"productId": 7, "quantity": 2}]. Nothing here excludes a
    // family alongside the list: if both are set, both are written.
    if (!items.isEmpty()) {
        QJsonArray list;
        for (const LabelItemDto& item : items)
            list.append(item.toJson());
        json.insert(QStringLiteral("items"), list);
    }
    if (categoryId)
        json.insert(QStringLiteral("categoryId"), *categoryId);
    if (search && !search->isEmpty())
        json.insert(QStringLiteral("search"), *search);
    if (maxItems)
        json.insert(QStringLiteral("maxItems"), *maxItems);
    json.insert(QStringLiteral("spec"), spec.toJson());
    return json;
}

} // namespace zantiro
