#pragma once

#include "features/clients/public/client_history.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class Clock;

// The readers of the history answer. Ids and counts are strict (a text fails the whole answer with
// a JsonTypeError), so are the texts of codes and names; amounts, dates and statuses never fail.

struct ClientSummaryModel : ClientSummary {
    qint64 clientId = 0;
    QString customerName;

    static ClientSummaryModel fromJson(const QJsonObject& json);
    ClientSummary toEntity() const { return *this; }
};

struct ClientPurchaseHistoryModel : ClientPurchaseHistory {
    static ClientPurchaseHistoryModel fromJson(const QJsonObject& json);
    ClientPurchaseHistory toEntity() const { return *this; }
};

struct ClientDebtHistoryModel : ClientDebtHistory {
    static ClientDebtHistoryModel fromJson(const QJsonObject& json);
    ClientDebtHistory toEntity() const { return *this; }
};

// A payment as the history lists it; without a readable "createdAt" it is dated now.
struct DebtPaymentModelLite : DebtPayment {
    std::optional<double> givenAmount;
    std::optional<double> renderedAmount;

    static DebtPaymentModelLite fromJson(const QJsonObject& json, const Clock& clock);
    DebtPayment toEntity() const { return *this; }
};

struct ClientHistoryModel {
    ClientSummaryModel summary;
    QList<ClientPurchaseHistoryModel> purchases;
    QList<ClientDebtHistoryModel> debts;
    QList<DebtPaymentModelLite> debtPayments;
    int totalElements = 0;
    int totalPages = 1;
    int number = 0;

    // "purchases" is a page object or a bare array; a missing summary or list reads as empty.
    static ClientHistoryModel fromJson(const QJsonObject& json, const Clock& clock);
    // The page number is not carried over.
    ClientHistory toEntity() const;
};

} // namespace zantiro
