#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zantiro::standin {

// A small table report as the server exports it.
struct PrintedReport {
    QString title;
    QString period; // as shown under the title
    QStringList headings;
    QList<QStringList> rows;
};

// The report's rows as CSV: a heading line, then one line per row, ";" between the cells.
QByteArray writeReportCsv(const PrintedReport& report);
// One A4 page: the title, the period and the table (rows past the page are left out). Needs a
// QGuiApplication (fonts).
QByteArray writeReportPdf(const PrintedReport& report);

} // namespace zantiro::standin
