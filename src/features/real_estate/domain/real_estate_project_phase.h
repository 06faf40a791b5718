#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace zantiro {

// One phase of a project's site planning, ordered by position.
struct RealEstateProjectPhase {
    std::optional<qint64> id;
    qint64 projectId = 0;
    QString label;
    std::optional<QString> responsible;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString status = QStringLiteral("TODO");
    std::optional<QString> comments;
    int position = 0;
    // Set by the server; never sent back.
    bool late = false;

    // "En retard" for a late phase whatever its status; else "À faire", "En cours", "Terminé", or
    // the code itself.
    QString displayStatusLabel() const;

    // The same phase when the ids are set and equal; a phase without id equals only itself.
    bool operator==(const RealEstateProjectPhase& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstateProjectPhase& phase, size_t seed = 0) noexcept
{
    return phase.id ? ::qHash(*phase.id, seed) : seed;
}

} // namespace zantiro
