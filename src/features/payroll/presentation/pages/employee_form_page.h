#pragma once

#include "core/network/write_intent.h"

#include "common/widgets/generic_edit/generic_edit_page.h"
#include "features/payroll/public/employee.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace zantiro {

class CustomFormTextFieldForm;
class ProviderContainer;

// The employee form, new or edited: names, contact, post, pay by type, hire date and the active
// flag. What the form does not show (date of birth, gender) goes back as it was read.
class EmployeeFormPage : public QWidget {
    Q_OBJECT

public:
    EmployeeFormPage(
        ProviderContainer& container, std::optional<Employee> employee, QWidget* parent = nullptr);
    ~EmployeeFormPage() override;

    GenericEditPage<Employee>* editPage() const { return m_edit; }
    CustomFormTextFieldForm* field(const QString& key) const { return m_fields.value(key); }
    QComboBox* typeCombo() const { return m_typeCombo; }
    QPushButton* hireDateButton() const { return m_hireButton; }
    QCheckBox* activeSwitch() const { return m_active; }
    std::optional<QDate> hireDate() const { return m_hireDate; }

    void setHireDate(std::optional<QDate> date);
    void openHireDatePicker();

protected:
    void showEvent(QShowEvent* event) override;

private:
    using SetFieldValue = GenericEditPage<Employee>::SetFieldValue;

    QList<QWidget*> buildFields(QWidget* context, const SetFieldValue& set);
    CustomFormTextFieldForm* addField(const QString& key, const QString& label, const QString& text,
        const SetFieldValue& set, QWidget* parent, bool amount = false);
    QWidget* pair(QWidget* first, QWidget* second, QWidget* parent);
    void showType();
    Employee buildRecord(const QVariantMap& values) const;
    QCoro::Task<> save(Employee record, IdempotencyKey key);

    ProviderContainer& m_container;
    std::optional<Employee> m_employee;
    // The stored employee's: the edited one's, or the one this form's creation made.
    std::optional<qint64> m_id;
    QString m_type;
    std::optional<QDate> m_hireDate;
    bool m_activeValue = true;
    bool m_focusedOnce = false;
    QHash<QString, CustomFormTextFieldForm*> m_fields;
    QComboBox* m_typeCombo = nullptr;
    QPushButton* m_hireButton = nullptr;
    QCheckBox* m_active = nullptr;
    GenericEditPage<Employee>* m_edit = nullptr;
};

} // namespace zantiro
