#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace zantiro {

// "Espèces", "Chèque", "Traite", "Virement", "Leasing immobilier", "Mixte"; another code shows as
// itself. Contracts, deposits and instalments share these modes.
QString salePaymentModeLabel(const QString& code);

// A unit held for a prospect or a client against a deposit until an expiry date.
struct RealEstateReservation {
    std::optional<qint64> id;
    qint64 unitId = 0;
    std::optional<QString> unitLabel;
    std::optional<QString> unitType;
    std::optional<qint64> projectId;
    std::optional<QString> projectName;
    std::optional<qint64> prospectId;
    std::optional<QString> prospectName;
    std::optional<qint64> clientId;
    std::optional<QString> clientLabel;
    std::optional<QString> clientName;
    std::optional<QString> clientPhone;
    double depositAmount = 0;
    std::optional<QString> depositPaymentMode;
    // Cheque or bill number, its bank and due date.
    std::optional<QString> depositReference;
    std::optional<QString> depositBank;
    std::optional<QDateTime> depositDueDate;
    std::optional<QDateTime> reservationDate;
    QDateTime expirationDate;
    // Moved by the server only; never sent.
    QString status = QStringLiteral("ACTIVE");
    std::optional<QString> notes;

    // "Active", "Confirmée", "Annulée", "Expirée"; another code shows as itself.
    QString statusLabel() const;
    bool canConfirm() const;
    bool canCancel() const;
    std::optional<QString> depositPaymentModeLabel() const;
    // Only a cheque or a bill shows its reference, bank and due date.
    bool depositIsCheckOrTraite() const;
    // The client's label, else the client's name, else the prospect's name (even empty), else "-".
    QString contactLabel() const;
    // "Appartement B12"; "Unité" when the server named nothing.
    QString unitDisplayLabel() const;

    bool operator==(const RealEstateReservation& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstateReservation& reservation, size_t seed = 0) noexcept
{
    return reservation.id ? ::qHash(*reservation.id, seed) : seed;
}

// One unit sold by a contract, at its agreed price.
struct RealEstateContractUnitRef {
    qint64 unitId = 0;
    double agreedPrice = 0;
};

// The sale of one or more units of a project to a client: a draft until signed, then paid by
// instalments.
struct RealEstateClientContract {
    std::optional<qint64> id;
    std::optional<QString> contractNumber; // given by the server
    QDateTime contractDate;
    qint64 clientId = 0;
    qint64 projectId = 0;
    double discountAmount = 0; // on the sum of the agreed prices
    double totalAmount = 0; // from the server
    double downPayment = 0;
    double remainingAmount = 0; // from the server
    QString paymentMode = QStringLiteral("CASH");
    QString status = QStringLiteral("DRAFT");
    QList<RealEstateContractUnitRef> units;
    std::optional<QDateTime> signedDate;
    std::optional<QString> salesAgent;
    QString currency = QStringLiteral("TND");
    QString paymentFrequency = QStringLiteral("MONTHLY");
    std::optional<QString> notes;
    std::optional<double> vatRate; // percent
    std::optional<double> totalAmountWithVat; // from the server

    // "Brouillon", "Signé", "Annulé", "Terminé"; another code shows as itself.
    QString statusLabel() const;
    bool canSign() const;
    bool canCancel() const;
    QString paymentModeLabel() const;
    // "Mensuelle", "Trimestrielle", "Semestrielle", "Annuelle"; another code shows as itself.
    QString paymentFrequencyLabel() const;

    bool operator==(const RealEstateClientContract& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstateClientContract& contract, size_t seed = 0) noexcept
{
    return contract.id ? ::qHash(*contract.id, seed) : seed;
}

// The leasing file of a contract paid through a leasing company.
struct RealEstateLeasingDetail {
    std::optional<qint64> id;
    QString leasingCompany;
    std::optional<QString> fileNumber;
    double financedAmount = 0;
    int durationMonths = 0;
    double monthlyPayment = 0;
    std::optional<double> annualRate;
    QDateTime startDate;
    QString status = QStringLiteral("ACTIVE");

    // "En cours", "Soldé", "En défaut"; another code shows as itself.
    QString statusLabel() const;
};

// One instalment of a signed contract, with what has been paid of it.
struct RealEstatePaymentSchedule {
    std::optional<qint64> id;
    qint64 contractId = 0;
    int installmentNumber = 0;
    QDateTime dueDate;
    double plannedAmount = 0;
    std::optional<QString> plannedMode;
    QString status = QStringLiteral("PLANNED");
    double paidAmount = 0;
    double remainingAmount = 0;
    std::optional<QDateTime> paidDate; // of the last payment
    std::optional<QString> paymentReference;
    std::optional<QString> paymentBank;
    bool late = false;

    // "Prévue", "Partielle", "Payée", "En retard", "Annulée"; another code shows as itself.
    QString statusLabel() const;
    bool isCheckOrTraite() const;

    bool operator==(const RealEstatePaymentSchedule& other) const
    {
        return this == &other || (id && id == other.id);
    }
};

inline size_t qHash(const RealEstatePaymentSchedule& schedule, size_t seed = 0) noexcept
{
    return schedule.id ? ::qHash(*schedule.id, seed) : seed;
}

} // namespace zantiro

// Pages hand a contract to the sheet they open by route.
Q_DECLARE_METATYPE(zantiro::RealEstateClientContract)
Q_DECLARE_METATYPE(zantiro::RealEstateReservation)
