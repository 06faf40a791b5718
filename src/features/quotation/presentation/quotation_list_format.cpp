/*
 * Turns a quotation into the cells of one list row: plain texts, and factories for the chips. One
 * table gives both the label and the tone of a status, so the two cannot drift apart. The
 * factories receive their parent when they are called and capture copies, not the quotation.
 */
#include "features/quotation/presentation/quotation_list_format.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/widgets/kit/status_badge.h"
#include "core/util/joined_fields.h"

#include <QDateTime>
#include <QLabel>
#include <QTimeZone>

namespace zantiro::QuotationListFormat {

namespace {

struct StatusLook {
    const char* status;
    const char* label;
    Tone tone;
};

// The labels have accents and are read as UTF-8; the codes are plain ASCII and compared as
// Latin-1.
constexpr StatusLook kLooks[] = {
    { "DRAFT", "Brouillon", Tone::neutral },
    { "SENT", "Envoyé", Tone::info },
    { "ACCEPTED", "Accepté", Tone::success },
    { "REJECTED", "Refusé", Tone::warning },
    { "CANCELED", "Annulé", Tone::danger },
};

// The match is exact, case included: "sent" gives nullptr, and the callers fall back to the raw
// status and the neutral tone.
const StatusLook* lookOf(const QString& status)
{
    for (const StatusLook& look : kLooks)
        if (status == QLatin1StringView(look.status))
            return &look;
    return nullptr;
}

// Kept in reading order in a right-to-left window too.
QString money(double amount)
{
    // The two characters are Unicode's left-to-right isolate and its closing mark. They are part
    // of the returned text, so it does not equal the same amount typed plainly.
    return QChar(0x2066) + fixedDecimals(amount, 3) + QStringLiteral(" DT") + QChar(0x2069);
}

bool hasZone(const QString& text)
{
    // The signs are looked for after the T only, because the date's own hyphens would pass for an
    // offset: "2026-01-05T10:00" has no zone, "2026-01-05T10:00-03:00" has one.
    const qsizetype time = text.indexOf(QLatin1Char('T'));
    if (time < 0)
        return false;
    const QString tail = text.mid(time);
    return tail.endsWith(QLatin1Char('Z')) || tail.contains(QLatin1Char('+'))
        || tail.contains(QLatin1Char('-'));
}

} // namespace

QString statusLabel(const QString& status)
{
    const StatusLook* look = lookOf(status);
    return look ? QString::fromUtf8(look->label) : status;
}

Tone statusTone(const QString& status)
{
    const StatusLook* look = lookOf(status);
    return look ? look->tone : Tone::neutral;
}

QString date(const std::optional<QString>& value)
{
    if (!value)
        return QStringLiteral("-");
    const QString text = value->trimmed();
    // A date alone, else a date and time.
    QDate day = text.contains(QLatin1Char('T')) ? QDate() : QDate::fromString(text, Qt::ISODate);
    // Example: "2026-01-05T23:30:00-03:00" is 02:30 UTC the next day and gives the 6th; without
    // the offset it gives the 5th.
    if (!day.isValid()) {
        QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!time.isValid())
            return *value;
        // A zone or an offset: the day in UTC; none: the day as written.
        day = hasZone(text) ? time.toUTC().date() : time.date();
    }
    return DayText::slashed(day);
}

QWidget* chip(const QString& label, Tone tone, QWidget* parent)
{
    auto* badge = new StatusBadge(label, tone, parent, StatusBadge::Edge::bordered);
    badge->setObjectName(QStringLiteral("quotationChip"));
    // Maximum keeps the badge from growing wider than its label needs.
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return badge;
}

QList<GenericListCell> rowCells(const Quotation& q)
{
    // Empty parts are skipped, so a lone project or depot has no bullet, and neither gives "-".
    QStringList place;
    for (const std::optional<QString>& part : { q.projectName, q.warehouseName })
        if (part && !shownField(*part).isEmpty())
            place.append(shownField(*part));
    const QString status = q.status;
    // An empty text holds the column's place when there is no chip.
    GenericListCell prepared = QString();
    if (q.manufacturingPrepared)
        prepared = GenericListCell::control(
            [](QWidget* parent) { return chip(QStringLiteral("Fab. préparée"), Tone::success, parent); });
    // The eight cells match the column titles and priorities in QuotationPage::params by position;
    // a cell moved here has to move there too.
    return {
        date(q.quotationDate),
        q.number.value_or(QStringLiteral("-")),
        q.clientName && !shownField(*q.clientName).isEmpty()
            ? shownField(*q.clientName)
            : QString(QStringLiteral("Client #") + QString::number(q.clientId)),
        place.isEmpty() ? QStringLiteral("-") : place.join(QStringLiteral(" • ")),
        money(q.totalTtc),
        money(q.depositAmount),
        GenericListCell::control(
            [status](QWidget* parent) { return chip(statusLabel(status), statusTone(status), parent); }),
        prepared,
    };
}

} // namespace zantiro::QuotationListFormat
