#pragma once

#include "common/money/parse_amount.h"
#include "features/cash/public/cash_models.h"

#include <QString>

#include <optional>

namespace zantiro {

// What the float and the counting fields take: a drawer holds no negative amount.
inline constexpr AmountRule kCashAmountRule { .decimals = 3 };

// A typed cash amount by the rule above, 3 decimals; 0 when blank or when it does not read (the
// dialogs refuse such a text before they read it).
double readCashAmount(const QString& text);

// What the open-cash dialog closes with.
struct OpenCashValues {
    double openingCash = 0; // 3 decimals, never negative
    std::optional<QString> notes; // trimmed; none when blank

    static OpenCashValues read(const QString& amountText, const QString& notesText);
};

// What the close-cash dialog closes with.
struct CloseCashValues {
    AmountsByType countedByType; // one entry per expected code
    std::optional<QString> notes;
    bool printTicket = true;
};

// How a counted amount compares with the expected one.
enum class CashDifferenceTone { even, over, shortfall };

// Below half a thousandth either way counts as even.
CashDifferenceTone differenceTone(double difference);

// The drawer count of the close-cash dialog: every expected code starts counted at its expected
// amount, so the differences start at 0.
class CashCount {
public:
    explicit CashCount(const AmountsByType& expected);

    const AmountsByType& expected() const { return m_expected; }
    const AmountsByType& counted() const { return m_counted; }
    double difference(const QString& code) const { return m_diffs.value(code); }

    // The field of `code` now reads `text`.
    void onChange(const QString& code, const QString& text);

    double expectedTotal() const;
    double countedTotal() const;
    double differenceTotal() const;

    // The field's starting text: the expected amount with 3 decimals and a point.
    static QString initialText(double expected);

private:
    AmountsByType m_expected;
    AmountsByType m_counted;
    AmountsByType m_diffs;
};

} // namespace zantiro
