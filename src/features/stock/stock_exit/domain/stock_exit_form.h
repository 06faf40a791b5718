#pragma once

#include "features/depots/public/depot.h"
#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The lines as they are counted and sent: a product met again replaces its earlier line in that
// line's place (the last values win); lines without product all stay, in order.
QList<StockExitLine> normalizeLinesReplace(const QList<StockExitLine>& lines);
// The sum of the normalised lines' totals with taxes, not rounded.
double footerTotalTtc(const QList<StockExitLine>& lines);

// What the editor holds of one exit, as typed.
struct StockExitForm {
    std::optional<qint64> id;
    QString number;
    QString date; // yyyy-MM-dd
    QString reason;
    QString destination;
    std::optional<Depot> depot;
    QList<StockExitLine> lines;
};

// The exit every save sends: a draft, its date at local midnight, blank texts as none (the number
// as an empty text), the normalised lines and their total.
StockExit stockExitFromForm(const StockExitForm& form);
// "2024-05-03" -> "2024-05-03T00:00:00.000"; a date that does not read is sent as typed.
QString midnightOf(const QString& date);
// Why the form may not be saved or validated, checked in order; none when it may.
std::optional<QString> formCheckFailure(const StockExitForm& form);

} // namespace zantiro
