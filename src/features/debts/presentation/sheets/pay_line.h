#pragma once

#include "features/debts/presentation/sheets/invoice_settlement.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

// One payment line of the invoice settlement sheet: amount with its "Reste" button, mode, remove
// button, and for a cheque or a transfer the bank, the number and the day.
class PayLine final : public QWidget {
    Q_OBJECT

public:
    PayLine(PaymentType type, const QString& amountText, QWidget* parent = nullptr);

    SettlementLine value() const;
    void setAmountText(const QString& text);
    void setDay(QDate day);
    void setInstrument(const QString& bank, const QString& number);
    // The modes a line offers.
    static bool offers(PaymentType type);
    void setRemovable(bool removable);
    void setSubmitting(bool submitting);

signals:
    void amountChanged();
    void restRequested();
    void removeRequested();
    void dayRequested();

private:
    void refresh();

    std::optional<QDate> m_day;
    bool m_removable = false;
    bool m_submitting = false;
    QLabel* m_amountLabel = nullptr;
    QLineEdit* m_amount = nullptr;
    QToolButton* m_rest = nullptr;
    QComboBox* m_mode = nullptr;
    QToolButton* m_remove = nullptr;
    QWidget* m_details = nullptr;
    QLineEdit* m_bank = nullptr;
    QLabel* m_numberLabel = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_dayLabel = nullptr;
    QPushButton* m_dayButton = nullptr;
};

} // namespace zantiro
