#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One line of a project's budget: a planned amount in a cost category, with the actual and
// committed amounts the server keeps up to date. A line may hang under a parent line (two levels).
// Its lifecycle (draft, active, locked, archived) is moved by the server only.
struct RealEstateProjectBudgetLine {
    std::optional<qint64> id;
    qint64 projectId = 0;
    QString category = QStringLiteral("OTHER");
    std::optional<QString> label;
    double plannedAmount = 0;
    std::optional<double> actualAmount;
    std::optional<double> committedAmount;
    std::optional<qint64> parentLineId;
    std::optional<QString> internalCode;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> responsible;
    std::optional<QString> department;
    std::optional<QString> notes;
    std::optional<QString> lifecycleStatus;

    // "Terrain", "Construction", ... "Divers et imprévus"; another code shows as itself.
    QString categoryLabel() const;
    // "Brouillon", "Actif", "Verrouillé", "Archivé"; empty without a status.
    QString lifecycleStatusLabel() const;
    // The line's label when set and not empty, else its category's.
    QString displayLabel() const;
    bool isDraft() const;
    bool isLocked() const;
    bool isArchived() const;
    // Locked or archived lines are not edited.
    bool isReadOnly() const;

    // The planned total of the lines directly under parentLineId (grandchildren are not added).
    static double childrenTotal(qint64 parentLineId, const QList<RealEstateProjectBudgetLine>& lines);
    // The children's planned total over the line's own planned amount; absent without id, without
    // a positive planned amount or without a positive children's total.
    static std::optional<double> hierarchyUsageRatio(
        const RealEstateProjectBudgetLine& line, const QList<RealEstateProjectBudgetLine>& lines);
    // "OVER" when the children plan more than the line, "WARNING" from 80 %, else absent.
    static std::optional<QString> hierarchyAlertLevel(
        const RealEstateProjectBudgetLine& line, const QList<RealEstateProjectBudgetLine>& lines);

    // The same line when the ids are set and equal; a line without id equals only itself.
    bool operator==(const RealEstateProjectBudgetLine& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstateProjectBudgetLine& line, size_t seed = 0) noexcept
{
    return line.id ? ::qHash(*line.id, seed) : seed;
}

} // namespace zantiro
