#pragma once

#include "features/clients/public/client.h"
#include "features/depots/public/depot.h"
#include "features/quotation/editor/quotation_quick_add_args.h"
#include "features/quotation/public/quotation.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// What the editor holds while the operator writes: the quotation as last read (none for a new
// one), the header's choices and texts, and the lines in their order.
struct QuotationForm {
    std::optional<Quotation> loaded;
    std::optional<Client> client;
    std::optional<Depot> depot;
    QString validUntil;
    QString projectName;
    QString siteAddress;
    QString note;
    QString depositText;
    QList<QuotationLine> lines;
};

// The editor's rules that need no widget.
namespace QuotationDraft {

// "2025-03-07".
QString todayText(QDate today);
// The stored rate in its shortest form, always with a fractional part: 30 gives "30.0".
QString depositText(double rate);
// The typed rate, "," read as "."; 0 when it is not a number.
double depositRate(const QString& text);

// The sum of the lines' totals including taxes, in list order, not rounded.
double estimateTotalTtc(const QList<QuotationLine>& lines);
double depositAmount(double rate, double totalTtc);

// The company name, else first and last names; none when both are blank.
std::optional<QString> clientName(const Client& client);

// A new line from a proposal: no id, line number 1, no dimensions, totals 0.
QuotationLine lineFromProposal(const QuotationQuickAddArgs& args);
// One line per product: replaces the first line of the same product in its place, keeping its id,
// line number and dimensions, and its unit and description when the proposal has none; else
// appends. Gives the position.
qsizetype addOrReplace(QList<QuotationLine>& lines, QuotationLine line);

// Lines with a product and a quantity above 0, in order.
QList<QuotationLine> validLines(const QList<QuotationLine>& lines);
// The first check that fails, in the order the operator is told; none when the form can be sent.
std::optional<QString> saveError(const QuotationForm& form);
// What a save sends: the read quotation's id, number and status ("DRAFT" for a new one), the
// header, the deposit rate and the valid lines; totals, flags and date are the server's.
Quotation toSave(const QuotationForm& form);

} // namespace QuotationDraft

} // namespace zantiro
