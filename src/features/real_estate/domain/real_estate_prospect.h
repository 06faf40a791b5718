#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

// "Nouveau", "Contacté", ... "Perdu"; another code shows as itself.
QString prospectStatusLabel(const QString& code);

// A person interested in buying, followed through the sales pipeline from first contact to a won
// or lost sale. The requirement summary comes from the server with the prospect.
struct RealEstateProspect {
    std::optional<qint64> id;
    QString fullName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> source; // free text, shown as written
    std::optional<qint64> interestedProjectId;
    std::optional<QString> interestedProjectName;
    QString status = QStringLiteral("NEW");
    std::optional<QString> assignedTo;
    std::optional<QDateTime> nextFollowUpDate;
    std::optional<QString> notes;
    std::optional<QDateTime> createdAt;
    std::optional<QString> createdBy;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> modifiedBy;
    // False once the prospect is archived.
    bool active = true;
    std::optional<QString> requirementPreferredProjectName;
    std::optional<QString> requirementPreferredUnitType;
    std::optional<double> requirementBudgetMax;

    QString statusLabel() const;
    // The name as every page shows it (shownField: no direction control of it turns what follows).
    QString shownName() const;
    // The moves the pipeline offers from the status, in order; none from WON, LOST or an unknown
    // code.
    QStringList nextStatuses() const;
    // "Les Jardins · Appartement · ≤ 3 500 TND HT"; "Besoin non renseigné" when the prospect has
    // no requirement at all.
    QString requirementSummaryLabel() const;

    // The same prospect when the ids are set and equal; an unsaved one equals only itself.
    bool operator==(const RealEstateProspect& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstateProspect& prospect, size_t seed = 0) noexcept
{
    return prospect.id ? ::qHash(*prospect.id, seed) : seed;
}

// A whole amount with a blank between groups of three digits: 12500.4 gives "12 500", 999.5 gives
// "1 000" (halves away from zero). The prospect pages write amounts this way.
QString prospectAmountText(double amount);

// What a prospect wants to buy. Rooms and floors are whole numbers.
struct RealEstateProspectRequirement {
    std::optional<qint64> id;
    std::optional<qint64> preferredProjectId;
    std::optional<QString> preferredProjectName;
    std::optional<QString> preferredUnitType;
    std::optional<double> budgetMin;
    std::optional<double> budgetMax;
    std::optional<double> surfaceMin;
    std::optional<double> surfaceMax;
    std::optional<qint64> roomsMin;
    std::optional<qint64> roomsMax;
    std::optional<qint64> floorMin;
    std::optional<qint64> floorMax;
    std::optional<QString> preferredOrientation;
    bool wantsParking = false;
    bool wantsCellar = false;
    std::optional<QString> financingMode;
    std::optional<double> availableDownPayment;
    std::optional<QDateTime> desiredPurchaseDate;
    std::optional<QString> notes;

    // "Comptant", "Crédit bancaire", ...; absent without a mode; another code shows as itself.
    std::optional<QString> financingModeLabel() const;
};

// A call, visit, note or other follow-up action on a prospect.
struct RealEstateProspectActivity {
    std::optional<qint64> id;
    QString type = QStringLiteral("NOTE");
    std::optional<QString> subject;
    std::optional<QString> description;
    std::optional<QDateTime> occurredAt;
    std::optional<QDateTime> scheduledAt;
    QString status = QStringLiteral("PLANNED");
    std::optional<QString> createdBy;
    std::optional<QDateTime> createdAt;

    QString typeLabel() const;
    QString statusLabel() const;
    // Only a planned action can be marked done.
    bool canComplete() const;

    bool operator==(const RealEstateProspectActivity& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstateProspectActivity& activity, size_t seed = 0) noexcept
{
    return activity.id ? ::qHash(*activity.id, seed) : seed;
}

// One change of a prospect's pipeline status, written by the server.
struct RealEstateProspectStatusHistoryEntry {
    std::optional<qint64> id;
    // Absent for the entry written when the prospect was created.
    std::optional<QString> previousStatus;
    QString newStatus;
    QDateTime changedAt;
    std::optional<QString> changedBy;

    QString newStatusLabel() const;
    // "Création" for the entry of the prospect's creation.
    QString previousStatusLabel() const;
};

} // namespace zantiro
