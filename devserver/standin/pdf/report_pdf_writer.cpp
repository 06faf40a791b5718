/*
 * Exports one tabular report in two forms, CSV text or a PDF page. The CSV is joined line by line
 * through csvLine, while the PDF goes through an HTML table that QTextDocument lays out and
 * paints.
 */
#include "standin/pdf/report_pdf_writer.h"
#include "standin/csv_sheet.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace zantiro::standin {

QByteArray writeReportCsv(const PrintedReport& report)
{
    QByteArray text = csvLine(report.headings);
    for (const QStringList& row : report.rows)
        text += csvLine(row);
    return text;
}

QByteArray writeReportPdf(const PrintedReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The block below ends the painter and then the writer, in that order, so the PDF is complete
    // in bytes before the return.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(40, 40, 40, 40), QPageLayout::Point));
        // At 72 dpi a painter unit is one point, so the page rectangle in points serves directly
        // as drawing coordinates.
        writer.setResolution(72);
        writer.setTitle(report.title);
        // Both values go into one arg call, so a "%2" inside the title is not taken for a
        // placeholder. Escaping keeps "<" or "&" from being read as markup.
        QString html = QStringLiteral("<h2>%1</h2><p style='font-size:9pt'>%2</p>")
                           .arg(report.title.toHtmlEscaped(), report.period.toHtmlEscaped());
        html += QStringLiteral(
            "<table width='100%' cellspacing='0' cellpadding='3' border='0.5'"
            " style='font-size:9pt; border-collapse:collapse'><tr style='background:#e9edf2'>");
        for (const QString& heading : report.headings)
            html += QStringLiteral("<th align='left'>%1</th>").arg(heading.toHtmlEscaped());
        html += QStringLiteral("</tr>");
        for (const QStringList& row : report.rows) {
            html += QStringLiteral("<tr>");
            for (const QString& cell : row)
                html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");

        QTextDocument document;
        document.setDocumentMargin(0);
        document.setHtml(html);
        // A4 is 595 × 842 points; less 40 on each side, 515 × 762 remain. The painter's origin is
        // already inside the margins, hence the 0, 0 below.
        const QRectF page = writer.pageLayout().paintRect(QPageLayout::Point);
        document.setTextWidth(page.width());
        QPainter painter(&writer);
        // One page: what does not fit is clipped.
        document.drawContents(&painter, QRectF(0, 0, page.width(), page.height()));
    }
    return bytes;
}

} // namespace zantiro::standin
