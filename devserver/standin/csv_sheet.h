#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zantiro::standin {

// The stand-in's CSV exports: ";" between the cells, "\r\n" after each line, UTF-8. A cell is
// quoted when it holds a ";", a quote or a line break, and one a spreadsheet would run as a
// formula (starting with "=", "+", "-", "@", a tab or a carriage return, a number aside) is
// neutralised by a leading "'": a client named "=HYPERLINK(…)" opens as its name.
QString csvCell(const QString& text);
QByteArray csvLine(const QStringList& cells);

} // namespace zantiro::standin
