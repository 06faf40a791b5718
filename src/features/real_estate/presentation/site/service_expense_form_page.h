#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/purchase/public/fournisseur.h"
#include "features/real_estate/presentation/widgets/write_subject.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zantiro {

class EntityHeader;
class NumberField;
class ProviderContainer;

// A full page creating one service expense of a project through the expense list holder; it
// closes itself once saved, and keeps what was typed when the server refuses.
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
    // The expense typed, one intent while the answer to its save is unknown.
    WriteSubject m_writes;
    bool m_focused = false;
};

} // namespace zantiro
