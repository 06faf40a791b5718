#pragma once

#include "features/payroll/data/models/payroll_run_model.h"
#include "features/payroll/domain/entities/advance_payment.h"
#include "features/payroll/domain/entities/contract.h"
#include "features/payroll/public/employee.h"
#include "features/payroll/public/payroll_sites.h"

#include <QCoroTask>
#include <QDate>
#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class CustomFormTextFieldForm;
class Scheduler;
template <class T> class SearchablePicker;

// A gain or a deduction typed by hand; kept only with a label and an amount above 0.
struct ManualLineDraft {
    QString label;
    QString type = QStringLiteral("GAIN"); // or "DEDUCTION"
    double amount = 0;
};

// What "Générer" gives; the sheet adds the employee.
struct GenerateRunInput {
    std::optional<qint64> projectId;
    QDate periodStart;
    QDate periodEnd;
    QString paymentMethod;
    std::optional<QString> paymentReference;
    std::optional<QString> notes;
    QList<ManualPayrollLine> manualLines;
    QList<qint64> advanceIds; // in the order they were ticked
};

// "Générer une paie": the period (the current month at first), how it is paid, the site of a site
// worker, extra gains and deductions, and which pending advances the run deducts. The server
// computes the run; nothing is sent from here.
class GeneratePayrollRunDialog final : public QDialog {
    Q_OBJECT

public:
    struct Params {
        Employee employee;
        Contract contract; // the first active one
        QList<AdvancePayment> pendingAdvances;
        QDate today;
        // The sites, read each time the picker opens.
        PayrollSitesReader loadProjects;
        Scheduler* scheduler = nullptr;
    };

    explicit GeneratePayrollRunDialog(Params params, QWidget* parent = nullptr);
    ~GeneratePayrollRunDialog() override;

    const std::optional<GenerateRunInput>& input() const { return m_input; }

    QDate periodStart() const { return m_periodStart; }
    QDate periodEnd() const { return m_periodEnd; }
    void setPeriodStart(QDate date);
    void setPeriodEnd(QDate date);
    QPushButton* periodStartButton() const { return m_startButton; }
    QPushButton* periodEndButton() const { return m_endButton; }
    QComboBox* methodCombo() const { return m_method; }
    QLineEdit* referenceEdit() const { return m_reference; }
    QPlainTextEdit* notesEdit() const { return m_notes; }
    // Null for an office employee.
    SearchablePicker<PayrollSite>* projectPicker() const { return m_project; }
    QPushButton* addGainButton() const { return m_addGain; }
    QPushButton* addDeductionButton() const { return m_addDeduction; }
    // The rows of the manual lines, in order: their label and amount fields and remove button.
    struct LineRow {
        QWidget* row;
        CustomFormTextFieldForm* label;
        CustomFormTextFieldForm* amount;
        QPushButton* remove;
        QString type;
    };
    const QList<LineRow>& lineRows() const { return m_lines; }
    QList<ManualLineDraft> drafts() const;
    QList<QCheckBox*> advanceBoxes() const { return m_advanceBoxes; }
    QPushButton* generateButton() const { return m_generate; }

private:
    void addLine(const QString& type);
    void removeLine(QWidget* row);
    void generate();

    Params m_params;
    QDate m_periodStart;
    QDate m_periodEnd;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QComboBox* m_method = nullptr;
    QLineEdit* m_reference = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    SearchablePicker<PayrollSite>* m_project = nullptr;
    QPushButton* m_addGain = nullptr;
    QPushButton* m_addDeduction = nullptr;
    QVBoxLayout* m_linesBox = nullptr;
    QList<LineRow> m_lines;
    QList<QCheckBox*> m_advanceBoxes;
    QList<qint64> m_chosenAdvances;
    QPushButton* m_generate = nullptr;
    std::optional<GenerateRunInput> m_input;
};

} // namespace zantiro
