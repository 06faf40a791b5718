#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// Amounts of the service-expense screens closer than this are equal.
inline constexpr double kServiceExpenseTolerance = 0.001;

// A service bought for a project's site (a study, specialised works, equipment hire, an
// inspection), planned then carried out, and paid through supplier payments.
struct RealEstateProjectServiceExpense {
    std::optional<qint64> id;
    // Sent back when set, so the server can refuse a stale edit.
    std::optional<qint64> version;
    qint64 projectId = 0;
    std::optional<qint64> supplierId;
    std::optional<QString> supplierName;
    QString description;
    double amount = 0;
    QDateTime expenseDate;
    QString status = QStringLiteral("PLANIFIEE");
    QString serviceType = QStringLiteral("AUTRE");
    std::optional<QString> attachmentReference;
    // What supplier payments cover, what is left, and what validated payments cover.
    double paidAmount = 0;
    double remainingAmount = 0;
    QString paymentStatus = QStringLiteral("NON_PAYE");
    double validatedPaidAmount = 0;

    // "Planifiée", "Réalisée", "Annulée"; another code shows as itself.
    QString statusLabel() const;
    // "Étude / Architecture", ... "Autre".
    QString typeLabel() const;
    // "Non couvert", "Partiellement couvert", "Couvert".
    QString paymentStatusLabel() const;
    bool isPlanifiee() const;
    bool isRealisee() const;
    bool isAnnulee() const;
    // A payment needs a supplier, an expense not cancelled and more than the tolerance left.
    bool canRegisterPayment() const;

    bool operator==(const RealEstateProjectServiceExpense& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstateProjectServiceExpense& expense, size_t seed = 0) noexcept
{
    return expense.id ? ::qHash(*expense.id, seed) : seed;
}

// One supplier payment allocated to a service expense.
struct ServiceExpensePaymentHistoryEntry {
    std::optional<QString> supplierPaymentCode;
    std::optional<QString> supplierPaymentStatus;
    // The server's wall-clock time, whatever zone it names.
    std::optional<QDateTime> paymentDate;
    std::optional<QString> paymentType;
    double allocatedAmount = 0;

    // "Enregistré (en attente)", "Validé", "Annulé"; "—" without a status.
    QString statusLabel() const;
    // "Espèces", "Carte bancaire", ... "Virement"; "—" without a type.
    QString paymentTypeLabel() const;
    bool isCanceled() const;
    bool isValidated() const;
};

// One article sent to the site, with its quantity and its cost excluding tax.
struct RealEstateStockAllocationLine {
    qint64 productId = 0;
    std::optional<QString> productName;
    std::optional<QString> productReference;
    std::optional<QString> productUnit;
    double quantity = 0;
    std::optional<double> totalCostHt;

    // The article's name (even empty), else "Produit #" and its id.
    QString productLabel() const;
};

// Articles sent from a warehouse to a project's site.
struct RealEstateStockAllocation {
    std::optional<qint64> id;
    qint64 projectId = 0;
    qint64 sourceWarehouseId = 0;
    std::optional<QString> sourceWarehouseName;
    std::optional<QDateTime> allocationDate;
    std::optional<QString> responsible;
    QList<RealEstateStockAllocationLine> lines;

    // The warehouse's name (even empty), else "Dépôt #" and its id.
    QString sourceWarehouseLabel() const;
    // The lines' costs, a line without one counting 0.
    double totalCost() const;

    bool operator==(const RealEstateStockAllocation& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstateStockAllocation& allocation, size_t seed = 0) noexcept
{
    return allocation.id ? ::qHash(*allocation.id, seed) : seed;
}

} // namespace zantiro
