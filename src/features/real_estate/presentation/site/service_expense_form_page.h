#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "common/writes/unconfirmed_writes.h"
#include "features/purchase/public/fournisseur.h"
#include "features/real_estate/domain/real_estate_site_costs.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zantiro {

class EntityHeader;
class NumberField;
class ProviderContainer;

// A full page creating one service expense of a project through the expense list holder; it
// closes itself once saved, and keeps what was typed when the server refuses. Opened again while
// an expense of the project is unconfirmed, it shows that expense as it was typed; one changed
// since waits for it, and once it is stored the page asks before recording a second one.
class RealEstateServiceExpenseFormPage final : public QWidget {
    Q_OBJECT

public:
    RealEstateServiceExpenseFormPage(
        ProviderContainer& container, qint64 projectId, QWidget* parent = nullptr);

    SearchablePicker<Fournisseur>* supplierPicker() const { return m_supplier; }
    QComboBox* typeBox() const { return m_type; }
    QLineEdit* descriptionField() const { return m_description; }
    QLineEdit* amountField() const;
    QPushButton* dateButton() const { return m_dateButton; }
    QCheckBox* doneSwitch() const { return m_done; }
    QPushButton* saveButton() const;
    EntityHeader* header() const { return m_header; }
    QDate expenseDate() const { return m_date; }
    void setExpenseDate(QDate date);
    QCoro::Task<> submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What was sent, as typed, kept with the project's unconfirmed expense.
    struct Typed {
        RealEstateProjectServiceExpense sent;
        std::optional<Fournisseur> supplier;
        int type = 0;
    };
    QString slot() const;
    // One creation of `typed`; true once the page may close.
    QCoro::Task<bool> record(Typed typed);
    void setSaving(bool saving);
    void close();

    ProviderContainer& m_container;
    qint64 m_projectId;
    EntityHeader* m_header = nullptr;
    SearchablePicker<Fournisseur>* m_supplier = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_description = nullptr;
    NumberField* m_amount = nullptr;
    QPushButton* m_dateButton = nullptr;
    QCheckBox* m_done = nullptr;
    QDate m_date;
    bool m_saving = false;
    // The project's expense, for the session: the page opened again over it finds it.
    UnconfirmedWrites m_writes;
    bool m_focused = false;
};

} // namespace zantiro
