/*
 * Lays price labels out as a grid on A4 pages and returns the PDF bytes. writeLabelSheetPdf
 * settles the grid and the cell size, then page by page places the cells, has each label drawn in
 * its own and lays the cut guides over them. Lengths come in as millimetres and are converted to
 * points; the writer runs at 72 dpi without margins, so one painter unit is one point from the
 * sheet's corner. The helpers share one painter whose pen and font carry over between calls, so
 * they set what they need.
 */
#include "standin/pdf/label_sheet_writer.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

constexpr double kA4WidthMm = 210;
constexpr double kA4HeightMm = 297;
constexpr double kPointsPerMm = 72.0 / 25.4;

int fitting(double pageMm, double marginMm, double gutterMm, double labelMm)
{
    // n labels need n widths but only n - 1 gutters, so one gutter is added to the room. On 210 mm
    // with margins of 6 and gutters of 4, labels of 60 give 202 / 64 = 3.16, hence 3. A label too
    // large for the page still counts as one.
    const double room = pageMm - 2 * marginMm + gutterMm;
    return std::max(1, int(std::floor(room / (labelMm + gutterMm))));
}

// The labels' own barcode stand-in: bars of the reference's bits, enough to show where it goes.
void drawBars(QPainter& painter, const QRectF& area, const QString& reference)
{
    const QByteArray bits = reference.toLatin1();
    // Without bytes the step below would divide by zero.
    if (bits.isEmpty())
        return;
    const int count = int(bits.size()) * 8;
    const double step = area.width() / count;
    for (int i = 0; i < count; ++i) {
        // Highest bit first: "A" is 0x41, 01000001, so its bars stand at steps 1 and 7 of eight.
        if (bits.at(i / 8) & (0x80 >> (i % 8)))
            painter.fillRect(QRectF(area.left() + i * step, area.top(), step, area.height()), Qt::black);
    }
}

void drawLabel(
    QPainter& painter, const QRectF& cell, const PrintedLabel& label, const LabelSheetLayout& layout)
{
    if (layout.drawBorder) {
        painter.setPen(QPen(Qt::black, 0.6));
        painter.drawRect(cell);
    }
    const QRectF inner = cell.adjusted(4, 3, -4, -3);
    QFont font = painter.font();
    // A quarter of the inner height, held between 5 and 12 points: a 30 mm label has about 79
    // points inside, a quarter is 19.8, so its lines are 12 high and its font 9.
    const double lineHeight = std::clamp(inner.height() / 4, 5.0, 12.0);
    font.setPointSizeF(lineHeight * 0.75);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font);
    double y = inner.top();
    painter.drawText(QRectF(inner.left(), y, inner.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(label.name, Qt::ElideRight, inner.width()));
    y += lineHeight;
    font.setBold(false);
    painter.setFont(font);
    if (layout.showCodeText) {
        painter.drawText(
            QRectF(inner.left(), y, inner.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, label.code);
        y += lineHeight;
    }
    if (layout.showBarcode) {
        drawBars(painter, QRectF(inner.left(), y, inner.width(), lineHeight * 0.8), label.reference);
        y += lineHeight;
    }
    font.setBold(true);
    painter.setFont(font);
    // Anchored to the bottom edge, so the price stays put whichever optional lines were drawn
    // above.
    painter.drawText(QRectF(inner.left(), inner.bottom() - lineHeight, inner.width(), lineHeight),
        Qt::AlignRight | Qt::AlignVCenter,
        labelPriceText(label.price, layout.priceDecimals, layout.currencySymbol));
}

void drawCutGuides(QPainter& painter, const QList<QRectF>& cells, const QSizeF& page)
{
    painter.setPen(QPen(Qt::gray, 0.4, Qt::DashLine));
    QList<double> xs;
    QList<double> ys;
    // The edges come from the cells in use, yet each guide crosses the whole sheet, margins
    // included.
    for (const QRectF& cell : cells) {
        xs << cell.left() << cell.right();
        ys << cell.top() << cell.bottom();
    }
    for (double x : xs)
        painter.drawLine(QPointF(x, 0), QPointF(x, page.height()));
    for (double y : ys)
        painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
}

} // namespace

int LabelSheetLayout::columnCount() const
{
    // A count of zero or less becomes 1, since the sheet writer divides by it and advances by
    // columns times rows.
    return columns ? std::max(1, *columns) : fitting(kA4WidthMm, marginMm, gutterMm, labelMm.width());
}

int LabelSheetLayout::rowCount() const
{
    return rows ? std::max(1, *rows) : fitting(kA4HeightMm, marginMm, gutterMm, labelMm.height());
}

QString labelPriceText(double price, int decimals, const QString& currency)
{
    return QString::number(price, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','))
        + QLatin1Char(' ') + currency;
}

QByteArray writeLabelSheetPdf(const QList<PrintedLabel>& labels, const LabelSheetLayout& layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(QStringLiteral("Étiquettes"));
    writer.setCreator(QStringLiteral("Zantiro stand-in"));

    const QSizeF page = writer.pageLayout().fullRect(QPageLayout::Point).size();
    const int columns = layout.columnCount();
    const int rows = layout.rowCount();
    const double margin = layout.marginMm * kPointsPerMm;
    const double gutter = layout.gutterMm * kPointsPerMm;
    // A grid given by its counts shares the page between its cells; otherwise each cell is the
    // label's own size.
    const double cellWidth = layout.columns ? (page.width() - 2 * margin - (columns - 1) * gutter) / columns
                                            : layout.labelMm.width() * kPointsPerMm;
    const double cellHeight = layout.rows ? (page.height() - 2 * margin - (rows - 1) * gutter) / rows
                                          : layout.labelMm.height() * kPointsPerMm;
    const int perPage = columns * rows;

    QPainter painter(&writer);
    for (qsizetype first = 0; first < labels.size(); first += perPage) {
        // The writer already starts on a first page; only the following ones are asked for.
        if (first > 0)
            writer.newPage();
        QList<QRectF> cells;
        for (qsizetype i = first; i < std::min(labels.size(), first + perPage); ++i) {
            const int slot = int(i - first);
            // Slot 4 on a three-column sheet falls in column 4 % 3 = 1 and row 4 / 3 = 1, both
            // counted from 0.
            const QRectF cell(margin + (slot % columns) * (cellWidth + gutter),
                margin + (slot / columns) * (cellHeight + gutter), cellWidth, cellHeight);
            cells << cell;
            drawLabel(painter, cell, labels.at(i), layout);
        }
        if (layout.showCutGuides)
            drawCutGuides(painter, cells, page);
    }
    // Ending the painter completes the PDF, which has to be in bytes before they are returned.
    painter.end();
    return bytes;
}

} // namespace zantiro::standin
