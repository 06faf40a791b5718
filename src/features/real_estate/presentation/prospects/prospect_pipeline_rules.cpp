/*
 * Holds the decisions behind the prospect pipeline, apart from any widget: which prospects pass
 * the filters, what the key figures count, and which words, colours and badges a status or
 * follow-up date gets. The functions keep no state between calls and take today's date as an
 * argument, so one date can serve a whole refresh. The usual path runs from the full list through
 * applyFilters to kpisOf, kpiDetailRows or ofStatus. Follow-up wording, badges and the call count
 * share followUpStanding, while passes makes its own date comparisons, which must stay in line
 * with it.
 */
#include "features/real_estate/presentation/prospects/prospect_pipeline_rules.h"

#include "common/widgets/kit/kit_style.h"
#include "features/real_estate/presentation/prospects/prospect_colors.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zantiro {

// Won as a share of finished prospects, leaving open ones out: 2 won and 1 lost give 100.0 * 2 /
// 3, shown as "66.7%". With none finished it gives "0.0%" instead of dividing by zero. Starting
// from 100.0 keeps the division in floating point.
QString ProspectKpis::conversionText() const
{
    const int finished = won + lost;
    const double rate = finished == 0 ? 0.0 : 100.0 * won / finished;
    return QString::number(rate, 'f', 1) + QLatin1Char('%');
}

namespace prospect_pipeline {

namespace {

// A missing value becomes an empty string, so it can be joined into the search text without a
// check.
QString lowered(const std::optional<QString>& text) { return text ? text->toLower() : QString(); }

// Takes a pointer to the member to read, so that assignees and sources share one routine. Repeats
// are dropped on an exact match: "Anna" and "anna" both stay, and capitals sort ahead of lower
// case, "Zoé" before "anna".
QStringList distinct(
    const QList<RealEstateProspect>& prospects, const std::optional<QString> RealEstateProspect::*member)
{
    QSet<QString> seen;
    QStringList out;
    for (const RealEstateProspect& prospect : prospects) {
        const std::optional<QString>& value = prospect.*member;
        if (!value || value->isEmpty() || seen.contains(*value))
            continue;
        seen.insert(*value);
        out.append(*value);
    }
    // QString's operator< compares UTF-16 code units, case-sensitively.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

const QStringList& pipelineStatuses()
{
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const QStringList statuses { QStringLiteral("NEW"), QStringLiteral("CONTACTED"),
        QStringLiteral("VISIT_SCHEDULED"), QStringLiteral("NEGOTIATION"), QStringLiteral("WON"),
        QStringLiteral("LOST") };
    return statuses;
}

bool isTerminal(const QString& status) { return status == u"WON" || status == u"LOST"; }

QString columnHeading(const QString& status)
{
    if (status == u"NEW")
        return QStringLiteral("NOUVEAU");
    if (status == u"CONTACTED")
        return QStringLiteral("CONTACTÉ");
    if (status == u"VISIT_SCHEDULED")
        return QStringLiteral("VISITE PRÉVUE");
    if (status == u"NEGOTIATION")
        return QStringLiteral("NÉGOCIATION");
    if (status == u"WON")
        return QStringLiteral("GAGNÉ");
    if (status == u"LOST")
        return QStringLiteral("PERDU");
    return status;
}

// NEW has no branch of its own: it takes the same slate as an unknown code.
QColor statusColor(const QString& status)
{
    const AppColors& colors = AppTheme::colors();
    if (status == u"CONTACTED")
        return colors.statusViolet;
    if (status == u"VISIT_SCHEDULED")
        return colors.statusBlue;
    if (status == u"NEGOTIATION")
        return colors.statusGold;
    if (status == u"WON")
        return colors.statusGreen;
    if (status == u"LOST")
        return kProspectRed;
    return kit::kSlate;
}

QString primaryActionLabel(const QString& status)
{
    if (status == u"NEW")
        return QStringLiteral("Contacter");
    if (status == u"VISIT_SCHEDULED")
        return QStringLiteral("Faire avancer");
    if (isTerminal(status))
        return QStringLiteral("Consulter");
    // Reached by CONTACTED, NEGOTIATION and any code not known here.
    return QStringLiteral("Changer de statut");
}

// Reads the date in the value's own time zone: 23:30 UTC on 5 March stays 5 March, even where the
// local clock already shows the 6th.
QDate calendarDay(const QDateTime& value) { return value.date(); }

// Compares days and ignores the hour: a follow-up set for 09:00 still counts as today at 17:00 and
// turns overdue the next day. A missing or invalid date gives none.
FollowUpStanding followUpStanding(const RealEstateProspect& prospect, QDate today)
{
    if (!prospect.nextFollowUpDate || !prospect.nextFollowUpDate->isValid())
        return FollowUpStanding::none;
    const QDate day = calendarDay(*prospect.nextFollowUpDate);
    if (day < today)
        return FollowUpStanding::overdue;
    return day == today ? FollowUpStanding::today : FollowUpStanding::later;
}

// The filters combine with AND, and one that is unset lets everything through. The first mismatch
// ends the check.
bool passes(const RealEstateProspect& p, const ProspectFilters& filters, QDate today)
{
    const QString search = filters.search.trimmed().toLower();
    if (!search.isEmpty()) {
        // Name, phone and email are joined with spaces, so a search may run from one into the
        // next: "dupont 06" finds Dupont with phone 0612, while "dupont06" does not.
        const QString haystack = p.fullName.toLower() + QLatin1Char(' ') + lowered(p.phone) + QLatin1Char(' ')
            + lowered(p.email);
        if (!haystack.contains(search))
            return false;
    }
    if (filters.projectId && p.interestedProjectId != filters.projectId)
        return false;
    // Compares optionals: a prospect without an assignee differs from any chosen one and is left
    // out. The source filter works the same way.
    if (filters.assignee && p.assignedTo != filters.assignee)
        return false;
    if (filters.status && p.status != *filters.status)
        return false;
    if (filters.source && p.source != filters.source)
        return false;
    if (!filters.followUp)
        return true;
    const bool has = p.nextFollowUpDate && p.nextFollowUpDate->isValid();
    // An invalid QDate sorts before valid ones, so without the test on has, a prospect with no
    // date would pass as overdue.
    const QDate day = has ? calendarDay(*p.nextFollowUpDate) : QDate();
    switch (*filters.followUp) {
    case FollowUpFilter::today:
        return has && day == today;
    case FollowUpFilter::overdue:
        return has && day < today;
    case FollowUpFilter::thisWeek:
        // Seven days counting today, not the calendar week: on 5 March it covers the 5th to the
        // 11th. Overdue dates are outside it.
        return has && day >= today && day <= today.addDays(6);
    case FollowUpFilter::none:
        return !has;
    }
    // Reached only if the filter holds a value outside the enumerators.
    return true;
}

QList<RealEstateProspect> applyFilters(
    const QList<RealEstateProspect>& prospects, const ProspectFilters& filters, QDate today)
{
    QList<RealEstateProspect> out;
    for (const RealEstateProspect& prospect : prospects)
        if (passes(prospect, filters, today))
            out.append(prospect);
    return out;
}

// The search is trimmed as in passes, so one made of spaces neither filters nor counts.
int activeFilterCount(const ProspectFilters& f)
{
    return int(f.projectId.has_value()) + int(f.assignee.has_value()) + int(f.status.has_value())
        + int(f.source.has_value()) + int(f.followUp.has_value()) + int(!f.search.trimmed().isEmpty());
}

QStringList assignees(const QList<RealEstateProspect>& prospects)
{
    return distinct(prospects, &RealEstateProspect::assignedTo);
}

QStringList sources(const QList<RealEstateProspect>& prospects)
{
    return distinct(prospects, &RealEstateProspect::source);
}

// Archived prospects are skipped even when the given list contains them. A won or lost prospect
// with a past follow-up date adds to its own figure and to the total, but not to the calls due.
ProspectKpis kpisOf(const QList<RealEstateProspect>& filtered, QDate today)
{
    ProspectKpis k;
    for (const RealEstateProspect& p : filtered) {
        if (!p.active)
            continue;
        ++k.total;
        const FollowUpStanding standing = followUpStanding(p, today);
        if (!isTerminal(p.status)
            && (standing == FollowUpStanding::today || standing == FollowUpStanding::overdue))
            ++k.toCallToday;
        // The comparison yields a bool, which adds 0 or 1.
        k.negotiation += p.status == u"NEGOTIATION";
        k.won += p.status == u"WON";
        k.lost += p.status == u"LOST";
    }
    return k;
}

// The status rows count active prospects in the filtered list, while the archived row counts over
// the whole list, so the filters do not change it.
QList<std::pair<QString, int>> kpiDetailRows(
    const QList<RealEstateProspect>& filtered, const QList<RealEstateProspect>& all, bool includeArchived)
{
    // The order here is the order of the dialog's rows. NEGOTIATION has no row; kpisOf counts it.
    const std::pair<const char*, const char*> rows[] = {
        { "Nouveaux", "NEW" },
        { "Contactés", "CONTACTED" },
        { "Visites planifiées", "VISIT_SCHEDULED" },
        { "Gagnés", "WON" },
        { "Perdus", "LOST" },
    };
    QList<std::pair<QString, int>> out;
    for (const auto& [label, status] : rows) {
        const QString code = QString::fromLatin1(status);
        const auto count = std::count_if(filtered.begin(), filtered.end(),
            [&code](const RealEstateProspect& p) { return p.active && p.status == code; });
        // The labels hold accents and need UTF-8 decoding; the status codes are plain ASCII, for
        // which Latin-1 is enough.
        out.append({ QString::fromUtf8(label), int(count) });
    }
    if (includeArchived) {
        const auto archived
            = std::count_if(all.begin(), all.end(), [](const RealEstateProspect& p) { return !p.active; });
        out.append({ QStringLiteral("Archivés"), int(archived) });
    }
    return out;
}

QString avatarInitials(const QString& fullName)
{
    // Splits on runs of any white space, tabs included, and static avoids compiling the pattern
    // again on each call.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = fullName.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString out;
    // "jean paul dupont" gives "JP"; a single word gives one letter. The explicit qsizetype is
    // needed because 2 is an int and std::min wants a single type.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i)
        out += words.at(i).left(1).toUpper();
    return out;
}

QString dayText(QDate day)
{
    // Day and month are padded with zeros to two digits, in base 10; the year is written as it is.
    return QStringLiteral("%1/%2/%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year());
}

// The none case returns before any dereference, so the date is present and valid wherever it is
// formatted.
QString followUpText(const RealEstateProspect& prospect, QDate today)
{
    switch (followUpStanding(prospect, today)) {
    case FollowUpStanding::none:
        return QStringLiteral("Aucune relance prévue");
    case FollowUpStanding::overdue:
        return QStringLiteral("En retard · ") + dayText(calendarDay(*prospect.nextFollowUpDate));
    case FollowUpStanding::today:
        return QStringLiteral("Aujourd'hui");
    case FollowUpStanding::later:
        break;
    }
    return dayText(calendarDay(*prospect.nextFollowUpDate));
}

// At most one badge, by urgency: a due or overdue follow-up hides the source, which appears when
// the date is later or missing.
std::optional<ProspectBadge> priorityBadge(const RealEstateProspect& prospect, QDate today)
{
    switch (followUpStanding(prospect, today)) {
    case FollowUpStanding::overdue:
        return ProspectBadge { QStringLiteral("⚠ Relance en retard"), kProspectRed };
    case FollowUpStanding::today:
        return ProspectBadge { QStringLiteral("Relance aujourd'hui"), kDarkAmber };
    default:
        break;
    }
    // Trimming serves the test alone; the badge shows the source text unchanged.
    if (prospect.source && !prospect.source->trimmed().isEmpty())
        return ProspectBadge { *prospect.source, kit::kSlate };
    return std::nullopt;
}

QString historyWhenText(const RealEstateProspectStatusHistoryEntry& entry)
{
    const QDateTime& at = entry.changedAt;
    QString out = dayText(at.date()) + QStringLiteral(" à ")
        + QStringLiteral("%1:%2")
              .arg(at.time().hour(), 2, 10, QLatin1Char('0'))
              .arg(at.time().minute(), 2, 10, QLatin1Char('0'));
    // With no author, or an empty one, the line ends after the time, without the separator.
    if (entry.changedBy && !entry.changedBy->isEmpty())
        out += QStringLiteral(" · ") + *entry.changedBy;
    return out;
}

// An exact match on the code that does not look at active, so archived prospects stay in if the
// given list has them.
QList<RealEstateProspect> ofStatus(const QList<RealEstateProspect>& prospects, const QString& status)
{
    QList<RealEstateProspect> out;
    for (const RealEstateProspect& p : prospects)
        if (p.status == status)
            out.append(p);
    return out;
}

} // namespace prospect_pipeline

} // namespace zantiro
