#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace zantiro {

class ProviderContainer;
struct FinancialAnomalyModel;

// An anomaly told in plain words, in simple French and in Tunisian Arabic.
struct AnomalyPlainExplanation {
    QString frenchText;
    QString arabicText;
};

// Only a negative cash balance ("CASH_NEGATIVE") has one; amountText is already formatted and goes
// into the French text only.
std::optional<AnomalyPlainExplanation> plainExplanationFor(
    const FinancialAnomalyModel& anomaly, const QString& amountText);

class AnomalyPlainExplanationSheet {
public:
    // Asks for the language, then shows the explanation in it; its button opens the proof of the
    // cash available. Resumes once the sheets are closed; nothing for an anomaly without one.
    static QCoro::Task<> show(QWidget* context, ProviderContainer& container, FinancialAnomalyModel anomaly,
        qint64 companyId, QString amountText);
};

} // namespace zantiro
