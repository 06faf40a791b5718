#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QPushButton;

namespace zantiro {

class CustomFormTextFieldForm;

// What "Nouvelle avance" gives: the amount (0 when left empty) and the reason, none when blank.
struct AdvanceInput {
    double amount = 0;
    std::optional<QString> reason;
};

// "Nouvelle avance": an amount that does not read is refused by its field and nothing is given.
class AddAdvanceDialog final : public QDialog {
    Q_OBJECT

public:
    explicit AddAdvanceDialog(QWidget* parent = nullptr);

    // Set once "Enregistrer" took valid fields.
    const std::optional<AdvanceInput>& input() const { return m_input; }
    CustomFormTextFieldForm* amountField() const { return m_amount; }
    CustomFormTextFieldForm* reasonField() const { return m_reason; }
    QPushButton* saveButton() const { return m_save; }
    // The fields as an advance was sent (one left unconfirmed), for the user to send it again.
    void fill(const AdvanceInput& sent);

private:
    void save();

    CustomFormTextFieldForm* m_amount = nullptr;
    CustomFormTextFieldForm* m_reason = nullptr;
    QPushButton* m_save = nullptr;
    std::optional<AdvanceInput> m_input;
};

// What "Nouveau contrat" gives: an open-ended contract from its start date.
struct ContractInput {
    QString contractType;
    QDate startDate;
    double baseSalary = 0;
    std::optional<double> dailyRate;
};

// "Nouveau contrat": "CDI" from today at first; the start picked within ten years of today.
class AddContractDialog final : public QDialog {
    Q_OBJECT

public:
    AddContractDialog(QDate today, QWidget* parent = nullptr);

    const std::optional<ContractInput>& input() const { return m_input; }
    QComboBox* typeCombo() const { return m_type; }
    QPushButton* startButton() const { return m_startButton; }
    QDate startDate() const { return m_start; }
    void setStartDate(QDate date);
    CustomFormTextFieldForm* baseSalaryField() const { return m_baseSalary; }
    CustomFormTextFieldForm* dailyRateField() const { return m_dailyRate; }
    QPushButton* createButton() const { return m_create; }
    // The fields as a contract was sent (one left unconfirmed), for the user to send it again.
    void fill(const ContractInput& sent);

private:
    void create();

    QDate m_today;
    QDate m_start;
    QComboBox* m_type = nullptr;
    QPushButton* m_startButton = nullptr;
    CustomFormTextFieldForm* m_baseSalary = nullptr;
    CustomFormTextFieldForm* m_dailyRate = nullptr;
    QPushButton* m_create = nullptr;
    std::optional<ContractInput> m_input;
};

namespace payroll_ui {

// An amount field of the payroll dialogs: the app's amount rule; a text that does not read is
// refused ("Montant invalide") when the dialog validates, an empty one is no amount.
CustomFormTextFieldForm* amountField(const QString& label, const QString& name, QWidget* parent);
// The field's amount: none for an empty text, or for one that does not read (validate first).
std::optional<double> amountOf(const CustomFormTextFieldForm* field);
// The two buttons at the end of a dialog; the second is the default.
QPushButton* addDialogButtons(QDialog* dialog, const QString& accept, const QString& name);

} // namespace payroll_ui

} // namespace zantiro
