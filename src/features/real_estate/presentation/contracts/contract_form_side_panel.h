#pragma once

#include "features/real_estate/presentation/contracts/contract_form_math.h"

#include <QWidget>

#include <functional>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace zantiro {

// The new contract's side panel: the financial summary with the discount and down payment typed
// in it, the attachments (after the draft is saved), and the recap of the units.
class ContractFormSidePanel : public QWidget {
    Q_OBJECT

public:
    explicit ContractFormSidePanel(QWidget* parent = nullptr);

    QLineEdit* discountField() const { return m_discount; }
    QLineEdit* downPaymentField() const { return m_downPayment; }
    // The value on that row; empty when the row is not shown.
    QString value(const QString& label) const;

    void showTotals(const ContractTotals& totals, qsizetype unitCount, double surface,
        const std::function<QString(double)>& money);

signals:
    // The discount or down payment was typed.
    void changed();

private:
    QFrame* m_summary = nullptr;
    QGridLayout* m_summaryGrid = nullptr;
    QFrame* m_recap = nullptr;
    QGridLayout* m_recapGrid = nullptr;
    QLineEdit* m_discount = nullptr;
    QLineEdit* m_downPayment = nullptr;
};

} // namespace zantiro
