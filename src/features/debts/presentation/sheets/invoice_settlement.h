#pragma once

#include "features/debts/presentation/sheets/payment_context.h"
#include "features/debts/public/debt_payment_request.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One line of an invoice settlement as typed: its mode, amount and, for a cheque or a transfer,
// the bank, the number and the day.
struct SettlementLine {
    PaymentType paymentType = PaymentType::CASH;
    QString amountText;
    QString bank;
    QString number; // cheque number or transfer reference
    std::optional<QDate> day;

    double amount() const;
    bool hasInstrument() const
    {
        return paymentType == PaymentType::CHEQUE || paymentType == PaymentType::TRANSFER;
    }
};

// What the lines add up to against what is still owed on the debt.
struct SettlementFigures {
    double total = 0;
    double nonCashTotal = 0;
    double applied = 0; // the total, at most what is owed
    bool hasCash = false; // some cash line has an amount
    double change = 0; // cash handed over beyond what is owed
};
SettlementFigures settlementFigures(double remaining, const QList<SettlementLine>& lines);

// What is still open once the other lines are counted (all of them with `except` -1), kept between
// 0 and what is owed.
double settlementStillOpen(double remaining, const QList<SettlementLine>& lines, qsizetype except = -1);

// Why the lines cannot be posted, or nothing.
std::optional<QString> settlementError(double remaining, const QList<SettlementLine>& lines);

// The payments to post, in turn: the other modes first, then cash, each in screen order, each for
// what it can still take of what is open; and what stays open once all are recorded.
struct SettlementPlan {
    QList<DebtPaymentRequest> payments;
    double leftOpen = 0;
};
SettlementPlan settlementPlan(
    double remaining, const QList<SettlementLine>& lines, const PaymentContext& context);

// A chosen day as the payment sends it: local midnight with milliseconds, no zone.
QString settlementDayText(QDate day);

} // namespace zantiro
