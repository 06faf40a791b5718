/*
 * Pure rules between the editor's form and the quotation it saves: text becomes optional values or
 * numbers, lines are merged by product, and the form ends as a Quotation. saveError and toSave
 * both go through validLines, so a form that passes the check has at least one line to send.
 * toSave checks nothing itself and writes client id 0 when there is none, so saveError has to be
 * asked first. No state is kept between calls.
 */
#include "features/quotation/editor/quotation_draft.h"

#include "common/money/decimal_money.h"
#include "core/util/joined_fields.h"
#include "features/articles/public/quick_add_rules.h"
#include "features/quotation/domain/quotation_line_math.h"

#include <QLocale>

#include <algorithm>

namespace zantiro::QuotationDraft {

namespace {

// Blank text counts as absent: "  " gives none, " A " gives "A".
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

QString todayText(QDate today) { return today.toString(QStringLiteral("yyyy-MM-dd")); }

QString depositText(double rate)
{
    // The shortest digits that read back as the same double. The tests below leave alone a text
    // that has a point (12.5), an exponent (1e+20), or an n, which catches "nan" and "inf".
    QString text = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))
        && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

double depositRate(const QString& text) { return QuickAddRules::readNumber(text); }

double estimateTotalTtc(const QList<QuotationLine>& lines)
{
    // The running sum stays in Money and becomes a double once, after the last line.
    Money total;
    for (const QuotationLine& line : lines)
        total += Money::of(QuotationLineMath::totalTtc(line));
    return total.toDouble();
}

// moneyPercent takes the amount first and the rate second, the reverse of this function. Both are
// doubles, so a swap would still compile.
double depositAmount(double rate, double totalTtc) { return moneyPercent(totalTtc, rate); }

std::optional<QString> clientName(const Client& client)
{
    // A company name that shownField or the trim leaves empty falls through to the full name.
    if (const std::optional<QString> company
        = trimmedOrNone(shownField(client.companyName.value_or(QString()))))
        return company;
    return trimmedOrNone(client.fullName());
}

QuotationLine lineFromProposal(const QuotationQuickAddArgs& args)
{
    QuotationLine line;
    line.productId = args.productId;
    line.productCode = args.productCode;
    line.productName = args.label;
    line.description = args.description;
    line.quantity = args.quantity;
    line.unit = args.unit;
    line.unitPriceHt = args.unitPriceHt;
    line.discountRate = args.discountRate;
    line.tvaRate = args.tvaRate;
    line.fodecRate = args.fodecRate;
    return line;
}

qsizetype addOrReplace(QList<QuotationLine>& lines, QuotationLine line)
{
    // Stops at the first match, so a second line of the same product already in the list stays
    // untouched.
    const auto same = std::find_if(lines.begin(), lines.end(),
        [&line](const QuotationLine& held) { return held.productId == line.productId; });
    if (same == lines.end()) {
        lines.append(std::move(line));
        return lines.size() - 1;
    }
    // A changed line is still the server's line: what the row cannot show or change stays.
    line.id = same->id;
    line.lineNo = same->lineNo;
    line.width = same->width;
    line.height = same->height;
    line.depth = same->depth;
    // An empty optional means the proposal says nothing about the unit; one that holds an empty
    // text is a value and replaces the old unit. The description follows the same rule.
    if (!line.unit)
        line.unit = same->unit;
    if (!line.description)
        line.description = same->description;
    *same = std::move(line);
    // Nothing was inserted or removed since the search, so the iterator still marks the line's
    // place.
    return same - lines.begin();
}

QList<QuotationLine> validLines(const QList<QuotationLine>& lines)
{
    QList<QuotationLine> valid;
    for (const QuotationLine& line : lines)
        if (line.productId > 0 && line.quantity > 0)
            valid.append(line);
    return valid;
}

std::optional<QString> saveError(const QuotationForm& form)
{
    if (!form.client || !form.client->id)
        return QStringLiteral("Client obligatoire.");
    if (!form.depot)
        return QStringLiteral("Dépôt obligatoire.");
    if (form.lines.isEmpty())
        return QStringLiteral("Ajoutez au moins une ligne.");
    // Reached with lines that all fail, such as a single one of quantity 0. A mix passes, and
    // toSave then sends the valid ones.
    if (validLines(form.lines).isEmpty())
        return QStringLiteral("Ajoutez au moins une ligne valide.");
    return std::nullopt;
}

Quotation toSave(const QuotationForm& form)
{
    Quotation q;
    // Just these three come from the read quotation. The rest is taken from the form, so a text
    // cleared there goes out as none.
    if (form.loaded) {
        q.id = form.loaded->id;
        q.number = form.loaded->number;
        q.status = form.loaded->status;
    }
    if (form.client) {
        q.clientId = form.client->id.value_or(0);
        q.clientName = clientName(*form.client);
    }
    if (form.depot) {
        q.warehouseId = form.depot->id;
        q.warehouseName = form.depot->name;
    }
    q.validUntil = trimmedOrNone(form.validUntil);
    q.projectName = trimmedOrNone(form.projectName);
    q.siteAddress = trimmedOrNone(form.siteAddress);
    q.note = trimmedOrNone(form.note);
    q.depositRate = depositRate(form.depositText);
    q.lines = validLines(form.lines);
    return q;
}

} // namespace zantiro::QuotationDraft
