#pragma once

#include "features/real_estate/presentation/contracts/contract_form_math.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zantiro {

// The new contract's schedule tab: the three fields of the plan (count, amount, duration), one of
// which the user types and the others follow, the first due date, and the simulated schedule.
class ContractFormScheduleTab : public QWidget {
    Q_OBJECT

public:
    explicit ContractFormScheduleTab(QWidget* parent = nullptr);

    QLineEdit* countField() const { return m_count; }
    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* durationField() const { return m_duration; }
    QPushButton* firstDueButton() const { return m_firstDue; }
    QTableWidget* preview() const { return m_preview; }
    QString countNote() const;
    QString amountNote() const;
    QString durationNote() const;
    QString previewTitle() const;

    void showSchedule(const ScheduleResult& schedule, const QDate& contractDate, const QString& modeWords,
        const std::function<QString(double)>& money);

signals:
    // Typing in a field makes it the one the others follow; focusing alone does not.
    void modeChosen(ScheduleInputMode mode);
    void changed();
    void dateAsked();

private:
    QLineEdit* m_count = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_duration = nullptr;
    QLabel* m_countNote = nullptr;
    QLabel* m_amountNote = nullptr;
    QLabel* m_durationNote = nullptr;
    QPushButton* m_firstDue = nullptr;
    QLabel* m_previewTitle = nullptr;
    QLabel* m_previewEmpty = nullptr;
    QLabel* m_previewNote = nullptr;
    QTableWidget* m_preview = nullptr;
};

} // namespace zantiro
