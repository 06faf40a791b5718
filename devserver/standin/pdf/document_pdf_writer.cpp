/*
 * Lays out a commercial document as HTML and prints it to an A4 PDF held in memory.
 * writeDocumentPdf builds the body with bodyHtml, lets QTextDocument break it into pages, then
 * draws for each page a header, its slice of the body and a footer. The totals come from totalsOf
 * and amounts are formatted by moneyText. The header and footer heights are taken off the page
 * height before layout, so the three areas don't overlap.
 */
#include "standin/pdf/document_pdf_writer.h"

#include "standin/books/book_helpers.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace zantiro::standin {

namespace {

// In points (the writer works at 72 dpi).
constexpr double kMargin = 40;
constexpr double kHeaderHeight = 56;
constexpr double kFooterHeight = 28;

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// The label goes into the HTML unescaped, so it has to be plain text without markup characters.
QString totalRow(const QString& label, double amount, bool bold = false)
{
    const QString text = label + QStringLiteral(" : ") + moneyText(amount) + QStringLiteral(" TND");
    return (bold ? QStringLiteral("<b>%1</b>").arg(text) : text) + QStringLiteral("<br>");
}

QString bodyHtml(const PrintedDocument& document)
{
    const PrintedTotals totals = totalsOf(document);
    QString html = QStringLiteral("<p style='font-size:10pt'>Client : <b>%1</b><br>Date : %2</p>")
                       .arg(escaped(document.clientName), escaped(document.date));
    html
        += QStringLiteral("<table width='100%' cellspacing='0' cellpadding='3' border='0.5'"
                          " style='font-size:9pt; border-collapse:collapse'>"
                          "<thead><tr style='background:#e9edf2'><th align='left'>Désignation</th>"
                          "<th align='right'>Qté</th><th align='right'>P.U. HT</th><th align='right'>TVA</th>"
                          "<th align='right'>Montant HT</th></tr></thead>");
    for (const PrintedLine& line : document.lines) {
        // All five values go in through one arg() call, so a "%2" inside a designation is not
        // taken for a placeholder. The rate is a fraction: 0.19 prints as "19 %".
        html += QStringLiteral("<tr><td>%1</td><td align='right'>%2</td><td align='right'>%3</td>"
                               "<td align='right'>%4 %</td><td align='right'>%5</td></tr>")
                    .arg(escaped(line.designation), QString::number(line.quantity, 'g', 10),
                        moneyText(line.unitPriceHt), QString::number(line.tvaRate * 100, 'g', 4),
                        moneyText(line.amountHt));
    }
    // In a table of one cell, so the page break never parts them.
    html += QStringLiteral("</table><table align='right' cellspacing='0' cellpadding='6' border='0'"
                           " style='font-size:10pt'><tr><td align='right'>");
    html += totalRow(QStringLiteral("Total HT"), totals.totalHt);
    html += totalRow(QStringLiteral("Total TVA"), totals.totalTva);
    if (totals.totalFodec != 0)
        html += totalRow(QStringLiteral("Total FODEC"), totals.totalFodec);
    if (totals.stamp != 0)
        html += totalRow(QStringLiteral("Timbre fiscal"), totals.stamp);
    html += totalRow(QStringLiteral("Total TTC"), totals.totalTtc, true);
    html += QStringLiteral("</td></tr></table>");
    return html;
}

void drawHeader(QPainter& painter, const PrintedDocument& document, double width)
{
    QFont title = painter.font();
    title.setPointSizeF(15);
    title.setBold(true);
    painter.setFont(title);
    // With a margin of 40 the title box spans 40 to 80, the rule is drawn at 84 and the body
    // starts at 96.
    const QRectF area(kMargin, kMargin, width, kHeaderHeight - 16);
    painter.drawText(
        area, Qt::AlignLeft | Qt::AlignTop, document.kind + QStringLiteral(" ") + document.number);
    painter.drawLine(QPointF(kMargin, kMargin + kHeaderHeight - 12),
        QPointF(kMargin + width, kMargin + kHeaderHeight - 12));
}

void drawFooter(QPainter& painter, int page, int pageCount, double width, double pageHeight)
{
    QFont small = painter.font();
    // The painter still holds the bold title font set by drawHeader, so size and weight are both
    // reset here.
    small.setPointSizeF(8);
    small.setBold(false);
    painter.setFont(small);
    const QRectF area(kMargin, pageHeight - kMargin - kFooterHeight + 8, width, kFooterHeight - 8);
    painter.drawText(
        area, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Page %1 / %2").arg(page).arg(pageCount));
}

} // namespace

// Sums pass through r3 after each addition, so moving that step to the end could change the last
// digit. The TTC is added up from the same values the other rows print.
PrintedTotals totalsOf(const PrintedDocument& document)
{
    PrintedTotals totals;
    for (const PrintedLine& line : document.lines) {
        totals.totalHt = r3(totals.totalHt + line.amountHt);
        totals.totalTva = r3(totals.totalTva + line.amountTva);
        totals.totalFodec = r3(totals.totalFodec + line.amountFodec);
    }
    totals.stamp = r3(document.stamp);
    totals.totalTtc = r3(totals.totalHt + totals.totalTva + totals.totalFodec + totals.stamp);
    return totals;
}

QString moneyText(double amount)
{
    // QString::number always writes a "." whatever the locale, so the replacement is reliable;
    // 1234.5 comes out as "1234,500".
    return QString::number(r3(amount), 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

QByteArray writeDocumentPdf(const PrintedDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One painter unit is then one point, so the page size in points serves directly as drawing
    // coordinates.
    writer.setResolution(72);
    // No page margins here: the origin is the corner of the paper, and kMargin is added by the
    // drawing code.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(document.kind + QStringLiteral(" ") + document.number);
    writer.setCreator(QStringLiteral("Zantiro stand-in"));

    const QSizeF page = writer.pageLayout().fullRect(QPageLayout::Point).size();
    const double width = page.width() - 2 * kMargin;
    // On A4, 842 points high, this leaves 842 - 80 - 56 - 28 = 678 for the body.
    const double bodyHeight = page.height() - 2 * kMargin - kHeaderHeight - kFooterHeight;

    QTextDocument text;
    // Makes the layout measure text with the writer's metrics, so line breaks fit what is drawn.
    text.documentLayout()->setPaintDevice(&writer);
    text.setDocumentMargin(0);
    text.setHtml(bodyHtml(document));
    // The lines' heading comes back at the top of each page.
    QTextTable* lines = qobject_cast<QTextTable*>(text.rootFrame()->childFrames().value(0));
    // bodyHtml must keep the lines' table as its first table, because it is fetched as the first
    // child frame and used without a check.
    QTextTableFormat format = lines->format();
    format.setHeaderRowCount(1);
    lines->setFormat(format);
    // Set after the content: set before, a long table's layout stopped short of what follows it.
    text.setPageSize(QSizeF(width, bodyHeight));
    const int pageCount = text.pageCount();

    QPainter painter(&writer);
    for (int index = 0; index < pageCount; ++index) {
        if (index > 0)
            writer.newPage();
        drawHeader(painter, document, width);
        painter.save();
        // Shifts the long body up by the pages already drawn: on the second page the offset is 96
        // - 678 = -582, so content at 678 lands at 96, just under the header.
        painter.translate(kMargin, kMargin + kHeaderHeight - index * bodyHeight);
        // The rectangle also clips, keeping neighbouring pages' content out; restore() then drops
        // both clip and shift before the footer is drawn.
        text.drawContents(&painter, QRectF(0, index * bodyHeight, width, bodyHeight));
        painter.restore();
        drawFooter(painter, index + 1, pageCount, width, page.height());
    }
    // Ending the painter completes the PDF. It must happen before the return, since the result is
    // taken before the local objects are destroyed.
    painter.end();
    return bytes;
}

} // namespace zantiro::standin
