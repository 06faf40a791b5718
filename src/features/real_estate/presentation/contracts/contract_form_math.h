#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace zantiro {

// What the contract form computes while the operator types: its totals and the simulated
// schedule. The server computes the stored figures; these only guide the typing.

// An amount rounded to the millime as the decimal it is written as (Money::of), half away from zero.
double roundToMillime(double amount);

struct ContractTotals {
    double totalUnits = 0;
    double discount = 0;
    double netAmount = 0; // never below 0
    double downPayment = 0;
    double remaining = 0; // never below 0
    double vatRate = 0;
    double vatAmount = 0; // 0 unless the rate is above 0
    double totalWithVat = 0;
};
// The typed texts read with the shared amount reader (unreadable counts 0).
ContractTotals contractTotals(const QList<QString>& priceTexts, const QString& discountText,
    const QString& downPaymentText, const QString& vatRateText);

// Which of the three schedule fields decides; the others are derived.
enum class ScheduleInputMode { count, amount, duration };

struct SimulatedInstallment {
    int number = 0;
    QDate dueDate;
    double amount = 0;
};

// The months between two instalments of a frequency code; 1 for a code it does not know.
int frequencyMonths(const QString& frequency);

// The day `months` months after `start`, carried over as a calendar does: a day past the end of
// its month runs into the next one (31 January plus one month is 3 March, 2 March in a leap year).
QDate addCalendarMonths(const QDate& start, int months);

struct ScheduleInputs {
    ScheduleInputMode mode = ScheduleInputMode::count;
    QString countText = QStringLiteral("1");
    QString amountText;
    QString durationText;
    QString frequency = QStringLiteral("MONTHLY");
    double remaining = 0;
    QDate contractDate;
};

// A count or a duration as typed: a whole number, else 0 (a negative one stands as it is).
int wholeNumberOf(const QString& text);

struct ScheduleResult {
    qint64 rawFromAmount = 0; // before the 360 limit
    qint64 rawFromDuration = 0;
    int count = 0; // of the active mode; 0 above 360, a negative typed count as it is
    QList<SimulatedInstallment> rows;
    // Under each field: its error, else its hint; empty when there is none.
    QString countError, countHint;
    QString amountError, amountHint;
    QString durationError, durationHint;
};
// `currency` only names the money of the hints. The rows cover the remaining amount exactly, the
// last one taking every rounding difference.
ScheduleResult simulateSchedule(const ScheduleInputs& inputs, const QString& currency);

// Why the contract cannot be stored yet, first problem first: no buyer, no unit, a down payment
// above the net amount; empty when it can.
QString contractDraftProblem(bool hasBuyer, qsizetype unitCount, const ContractTotals& totals);
// Why a stored draft cannot be signed with the schedule typed: a negative count typed in the count
// mode (refused as the sheet refuses it, whatever remains), or fewer than one instalment while
// money remains; empty when it can.
QString contractSigningProblem(ScheduleInputMode mode, const QString& countText, int count, double remaining);

} // namespace zantiro
