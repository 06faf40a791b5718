#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace zantiro {

// The "Relance" filter.
enum class FollowUpFilter { today, overdue, thisWeek, none };

// What the pipeline page filters on; all empty at first.
struct ProspectFilters {
    QString search;
    std::optional<qint64> projectId;
    std::optional<QString> assignee;
    std::optional<QString> status;
    std::optional<QString> source;
    std::optional<FollowUpFilter> followUp;
};

// The four key figures over the active prospects of the filtered list.
struct ProspectKpis {
    int total = 0;
    int toCallToday = 0; // today or overdue, WON and LOST left out
    int negotiation = 0;
    int won = 0;
    int lost = 0;
    // "66.7%": one decimal and a point, whatever the language.
    QString conversionText() const;
};

// Where a follow-up date stands against today.
enum class FollowUpStanding { none, overdue, today, later };

// A pill's text and colour.
struct ProspectBadge {
    QString text;
    QColor color;
};

namespace prospect_pipeline {

// NEW to LOST, in board order.
const QStringList& pipelineStatuses();
bool isTerminal(const QString& status);
// "NOUVEAU", "CONTACTÉ", "VISITE PRÉVUE", ...; another code as itself.
QString columnHeading(const QString& status);
// Slate grey for a code outside the pipeline.
QColor statusColor(const QString& status);
// "Contacter", "Changer de statut", "Faire avancer", "Consulter".
QString primaryActionLabel(const QString& status);

// The calendar day of the value as it was read: no zone conversion.
QDate calendarDay(const QDateTime& value);
FollowUpStanding followUpStanding(const RealEstateProspect& prospect, QDate today);

bool passes(const RealEstateProspect& prospect, const ProspectFilters& filters, QDate today);
// In the received order.
QList<RealEstateProspect> applyFilters(
    const QList<RealEstateProspect>& prospects, const ProspectFilters& filters, QDate today);
// The set filters, plus one for a search that is not blank.
int activeFilterCount(const ProspectFilters& filters);

// The distinct non-empty assignees and sources, by plain code-unit comparison.
QStringList assignees(const QList<RealEstateProspect>& prospects);
QStringList sources(const QList<RealEstateProspect>& prospects);

ProspectKpis kpisOf(const QList<RealEstateProspect>& filtered, QDate today);
// The rows of the detail dialog: label and count; "Archivés" only when they are asked for.
QList<std::pair<QString, int>> kpiDetailRows(
    const QList<RealEstateProspect>& filtered, const QList<RealEstateProspect>& all, bool includeArchived);

// "?" for a blank name, else the upper-cased first letters of its first two words.
QString avatarInitials(const QString& fullName);
// 05/03/2025.
QString dayText(QDate day);
// The follow-up's words: "Aucune relance prévue", "En retard · 05/03/2025", "Aujourd'hui" or the date.
QString followUpText(const RealEstateProspect& prospect, QDate today);
// Overdue, today, then the source; none otherwise.
std::optional<ProspectBadge> priorityBadge(const RealEstateProspect& prospect, QDate today);

// A history entry's second line: "05/03/2025 à 14:07 · admin", as received.
QString historyWhenText(const RealEstateProspectStatusHistoryEntry& entry);

// The prospects of one status, in their order.
QList<RealEstateProspect> ofStatus(const QList<RealEstateProspect>& prospects, const QString& status);

} // namespace prospect_pipeline

} // namespace zantiro
