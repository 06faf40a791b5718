#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// Whether a receipt order carries a historical payment (a treasury movement without supplier
// payment) that can be turned into a supplier payment.
struct HistoricalRegularizationEligibilityModel {
    qint64 receiptOrderId = 0;
    std::optional<QString> numberBE;
    bool eligible = false;
    std::optional<QString> paymentStatus;
    std::optional<double> remainingAmount;

    // Strict: the id must be a number (cut toward zero), "eligible" a boolean when present, the
    // texts texts and the amount a number.
    static HistoricalRegularizationEligibilityModel fromJson(const QJsonObject& json);
};

// What the server did: an answer that is an object is the success, whatever members it lacks,
// since the regularisation already happened on the server.
struct HistoricalRegularizationResultModel {
    std::optional<qint64> receiptOrderId;
    std::optional<QString> numberBE;
    std::optional<qint64> supplierPaymentId;
    std::optional<QString> paymentStatus;
    std::optional<double> paidAmount;
    std::optional<double> remainingAmount;

    // Lenient: a member of another type or absent stays absent.
    static HistoricalRegularizationResultModel fromJson(const QJsonObject& json);
};

} // namespace zantiro
