#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace zantiro::standin {

// One label as the server prints it.
struct PrintedLabel {
    QString name;
    QString code;
    QString reference;
    double price = 0;
};

struct LabelSheetLayout {
    QSizeF labelMm { 60, 30 };
    double marginMm = 6;
    double gutterMm = 4;
    std::optional<int> columns; // absent: as many labels of labelMm as fit
    std::optional<int> rows;
    bool showCodeText = true;
    bool showBarcode = false;
    QString currencySymbol = QStringLiteral("DT");
    int priceDecimals = 3;
    bool showCutGuides = true;
    bool drawBorder = true;

    // The grid on an A4 page (at least one column and one row).
    int columnCount() const;
    int rowCount() const;
};

// "12,500 DT": the decimals asked for, a decimal comma, then the currency.
QString labelPriceText(double price, int decimals, const QString& currency);

// A4 pages of columns × rows labels in reading order: each the name, the code (when asked) and the
// price. Needs a QGuiApplication (fonts).
QByteArray writeLabelSheetPdf(const QList<PrintedLabel>& labels, const LabelSheetLayout& layout);

} // namespace zantiro::standin
