#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace zantiro {

// Amounts by payment-type code ("CASH", "CREDIT_CARD", ...), as the server decides the codes.
using AmountsByType = QMap<QString, double>;

// The cash models read strictly: an integer member takes any number's integer part, a decimal any
// number, null or absent the default; another JSON type throws JsonTypeError.

struct CashStatusResponse {
    bool open = false;
    std::optional<qint64> sessionId;
    std::optional<qint64> cashRegisterId;
    std::optional<QDateTime> openedAt; // an ISO-8601 text, else the read fails
    std::optional<qint64> openedByUserId;

    static CashStatusResponse fromJson(const QJsonObject& json);
};

struct CashOpenRequest {
    qint64 cashRegisterId = 0; // the server knows the register by the device
    qint64 openedByUserId = 0;
    double openingCashAmount = 0;
    std::optional<QString> notes; // null when nothing was typed

    QJsonObject toJson() const;
};

struct CashPreviewResponse {
    qint64 sessionId = 0;
    qint64 cashRegisterId = 0;
    AmountsByType expectedByType;
    double expectedTotal = 0;
    double openingCashAmount = 0;
    double salesInTotal = 0;
    double creditOutTotal = 0;
    double creditInTotal = 0;
    double refundOutTotal = 0;
    double netExpectedTotal = 0;

    static CashPreviewResponse fromJson(const QJsonObject& json);
    friend bool operator==(const CashPreviewResponse&, const CashPreviewResponse&) = default;
};

struct CashCloseRequest {
    qint64 closedByUserId = 0;
    AmountsByType countedByType; // sent with 3 decimals
    std::optional<QString> notes;

    QJsonObject toJson() const;
};

struct CashCloseResponse {
    std::optional<qint64> sessionId;
    std::optional<qint64> cashRegisterId;
    AmountsByType expectedByType;
    AmountsByType countedByType;
    AmountsByType differenceByType;
    double expectedTotal = 0;
    double countedTotal = 0;
    double differenceTotal = 0;
    double openingCashAmount = 0;
    double salesInTotal = 0;
    double creditOutTotal = 0;
    double creditInTotal = 0;
    double refundOutTotal = 0;
    double netExpectedTotal = 0;

    static CashCloseResponse fromJson(const QJsonObject& json);
};

// The till context as the server sees this device, read leniently: an integer member takes an
// integer, else the integer its text gives, else 0.
struct MeContextModel {
    qint64 storeId = 0;
    QString storeCode;
    QString storeName;
    qint64 cashRegisterId = 0;
    QString cashRegisterCode;
    QString cashRegisterName;
    bool cashRegisterActive = false; // only the literal true
    QString deviceUuid;
    bool sessionOpen = false; // only the literal true
    std::optional<qint64> sessionId; // none when absent or null
    std::optional<QString> openedAt;
    std::optional<qint64> openedByUserId;

    static MeContextModel fromJson(const QJsonObject& json);
};

} // namespace zantiro
