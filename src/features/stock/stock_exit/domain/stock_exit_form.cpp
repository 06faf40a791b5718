/*
 * Turns what the editor holds into the exit that is sent. Lines pass through normalizeLinesReplace
 * first, in the footer's sum, the sent body and the check alike, so a product listed twice counts
 * the same in all three.
 */
#include "features/stock/stock_exit/domain/stock_exit_form.h"

#include <QDate>
#include <QHash>

namespace zantiro {

QList<StockExitLine> normalizeLinesReplace(const QList<StockExitLine>& lines)
{
    QList<StockExitLine> out;
    out.reserve(lines.size());
    // Maps a product to its index in out. Lines A x2, B x1, A x5 give A x5, B x1: the second A
    // finds index 0 and overwrites it.
    QHash<qint64, qsizetype> placeOf;
    for (const StockExitLine& line : lines) {
        const std::optional<qint64> key = line.key();
        if (!key) {
            out.append(line);
            continue;
        }
        const auto seen = placeOf.constFind(*key);
        if (seen != placeOf.constEnd()) {
            out[*seen] = line;
        } else {
            // Stored before the append, when out.size() is still the index the line is about to
            // get.
            placeOf.insert(*key, out.size());
            out.append(line);
        }
    }
    return out;
}

double footerTotalTtc(const QList<StockExitLine>& lines)
{
    double total = 0;
    for (const StockExitLine& line : normalizeLinesReplace(lines))
        total += line.lineTotalTtc;
    return total;
}

QString midnightOf(const QString& date)
{
    const QDate day = QDate::fromString(date.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return date;
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
}

namespace {

std::optional<QString> unlessBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

StockExit stockExitFromForm(const StockExitForm& form)
{
    StockExit exit;
    exit.id = form.id;
    exit.numberBS = form.number.trimmed();
    exit.orderDate = midnightOf(form.date);
    exit.orderDetails = normalizeLinesReplace(form.lines);
    // Summed over the normalised lines, so the total agrees with the lines sent beside it.
    for (const StockExitLine& line : exit.orderDetails)
        exit.totalAmount += line.lineTotalTtc;
    exit.calcWithWeight = false;
    exit.status = QStringLiteral("DRAFT");
    exit.reason = unlessBlank(form.reason);
    exit.destination = unlessBlank(form.destination);
    exit.warehouse = form.depot;
    // Without a depot the id is 0; formCheckFailure refuses such a form.
    exit.warehouseId = form.depot ? form.depot->id : 0;
    return exit;
}

std::optional<QString> formCheckFailure(const StockExitForm& form)
{
    if (!form.depot)
        return QStringLiteral("Le dépôt est obligatoire");
    if (form.lines.isEmpty())
        return QStringLiteral("Veuillez ajouter au moins un article");
    // An empty list was refused above, so this loop has at least one line to look at.
    for (const StockExitLine& line : normalizeLinesReplace(form.lines))
        if (line.productId == 0)
            return QStringLiteral("Sélectionnez un article pour chaque ligne.");
    return std::nullopt;
}

} // namespace zantiro
