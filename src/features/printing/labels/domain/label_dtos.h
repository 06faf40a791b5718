#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zantiro {

// The label formats the server lays out, in the order the page offers them.
enum class LabelSize { mm40x25, mm60x30, mm80x40 };

inline constexpr std::array<LabelSize, 3> kLabelSizes { LabelSize::mm40x25, LabelSize::mm60x30,
    LabelSize::mm80x40 };

// "MM_60x30".
QString labelSizeWire(LabelSize size);
// "60 × 30 mm".
QString labelSizeText(LabelSize size);

// The layout of an A4 sheet of labels. The defaults are the label page's.
struct LabelSpecDto {
    static constexpr double kDefaultMarginMm = 6;
    static constexpr double kDefaultGutterMm = 4;
    static constexpr int kDefaultPriceDecimals = 3;
    static inline const QString kDefaultCurrency = QStringLiteral("DT");

    LabelSize size = LabelSize::mm60x30;
    double marginMm = kDefaultMarginMm;
    double gutterMm = kDefaultGutterMm;
    bool showCodeText = true;
    bool showBarcode = false;
    bool priceTtc = true;
    QString currencySymbol = kDefaultCurrency;
    std::optional<int> columns; // absent: the server chooses
    std::optional<int> rows;
    bool showCutGuides = true;
    bool drawBorder = true;
    int priceDecimals = kDefaultPriceDecimals;

    // "columns" and "rows" only when present; every other key always.
    QJsonObject toJson() const;
};

struct LabelItemDto {
    qint64 productId = 0;
    int quantity = 1;

    QJsonObject toJson() const;
};

// Either a list of articles, or a family with an optional search and maximum: the server picks
// that family's articles.
struct LabelPrintRequestDto {
    QList<LabelItemDto> items;
    std::optional<qint64> categoryId;
    std::optional<QString> search;
    std::optional<int> maxItems;
    LabelSpecDto spec;

    // "items" only when not empty, "search" only when not empty, the other optional keys only when
    // present; "spec" always.
    QJsonObject toJson() const;
};

} // namespace zantiro
