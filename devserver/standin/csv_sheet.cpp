/*
 * Turns texts into lines of a semicolon-separated sheet: csvLine passes each cell through csvCell,
 * which first disarms formulas and then quotes.
 */
#include "standin/csv_sheet.h"

#include <QRegularExpression>

namespace zantiro::standin {

namespace {

bool startsAFormula(const QString& text)
{
    // A plain signed number such as "-12,50" matches and keeps its sign; "-12+3" does not and
    // counts as a formula.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+([.,][0-9]+)?$"));
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    const bool formula = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    return formula && !number.match(text).hasMatch();
}

} // namespace

QString csvCell(const QString& text)
{
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A;B becomes
    // "'=A;B".
    const QString cell = startsAFormula(text) ? QLatin1Char('\'') + text : text;
    if (!cell.contains(QLatin1Char(';')) && !cell.contains(QLatin1Char('"'))
        && !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString quoted = cell;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray csvLine(const QStringList& cells)
{
    QStringList out;
    for (const QString& cell : cells)
        out.append(csvCell(cell));
    return (out.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace zantiro::standin
