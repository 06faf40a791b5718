#pragma once

#include "features/real_estate/domain/real_estate_project_budget_line.h"

#include <QCoroTask>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zantiro {

class EmployeePickerField;
class ProviderContainer;

// The form of one budget line or sub-line. It checks what was typed, warns while the sub-lines of
// the parent reach 80 % of its budget, asks before they pass it, and gives back the line built.
// It saves nothing itself: the host sends the line, through `store` while the dialog stays open,
// so that a lost answer leaves it open with what was typed, for the retry under the same key.
class BudgetLineFormDialog final : public QDialog {
    Q_OBJECT

public:
    struct Params {
        qint64 projectId = 0;
        std::optional<RealEstateProjectBudgetLine> line {}; // none: a new line
        QList<RealEstateProjectBudgetLine> allLines {};
        std::optional<RealEstateProjectBudgetLine> parentLine {}; // a new sub-line's parent
    };
    // The host's write of the line built, run by "Enregistrer"; the dialog closes with the line
    // only when it gives true, and stays as typed otherwise.
    using Store = std::function<QCoro::Task<bool>(RealEstateProjectBudgetLine line)>;

    BudgetLineFormDialog(ProviderContainer& container, Params params, QWidget* parent = nullptr);

    // The line built by "Enregistrer"; none until then, and after "Annuler".
    const std::optional<RealEstateProjectBudgetLine>& result() const { return m_result; }

    // The lines that may be the parent in the category chosen, in the host's order.
    QList<RealEstateProjectBudgetLine> eligibleParents() const;
    // "OVER", "WARNING" or none, from what is typed now.
    std::optional<QString> liveHierarchyAlert() const;
    bool isSubLine() const { return m_isSubLine; }
    QString category() const { return m_category; }
    std::optional<qint64> parentLineId() const { return m_parentLineId; }

    void setSubLine(bool on);
    void setCategory(const QString& code);
    void setParentLineId(qint64 id);
    void setStartDate(QDate date);
    void setEndDate(QDate date);
    // "Enregistrer".
    void save();
    void setStore(Store store) { m_store = std::move(store); }
    // The host's write is running: "Enregistrer" waits for it.
    bool isStoring() const { return m_storing; }

    QLineEdit* labelField() const { return m_label; }
    QLineEdit* internalCodeField() const { return m_internalCode; }
    QLineEdit* plannedField() const { return m_planned; }
    QLineEdit* actualField() const { return m_actual; }
    QLineEdit* committedField() const { return m_committed; }
    QLineEdit* departmentField() const { return m_department; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QComboBox* categoryBox() const { return m_categoryBox; }
    QComboBox* parentBox() const { return m_parentBox; }
    EmployeePickerField* responsibleField() const { return m_responsible; }
    QPushButton* startButton() const { return m_startButton; }
    QPushButton* endButton() const { return m_endButton; }
    QFrame* alertBox() const { return m_alertBox; }
    QLabel* alertText() const { return m_alertText; }
    QPushButton* saveButton() const { return m_save; }

private:
    void refresh();
    void showParents();
    void showAlert();
    void finish();
    QCoro::Task<> store(RealEstateProjectBudgetLine line);
    std::optional<QString> firstProblem() const;

    Params m_params;
    QString m_category;
    std::optional<qint64> m_parentLineId;
    bool m_isSubLine = false;
    QString m_responsibleName;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    QString m_lifecycleStatus;
    std::optional<RealEstateProjectBudgetLine> m_result;
    bool m_asking = false;
    bool m_storing = false;
    Store m_store;

    QButtonGroup* m_mode = nullptr;
    QComboBox* m_categoryBox = nullptr;
    QWidget* m_parentRow = nullptr;
    QComboBox* m_parentBox = nullptr;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_internalCode = nullptr;
    QLineEdit* m_planned = nullptr;
    QLineEdit* m_actual = nullptr;
    QLineEdit* m_committed = nullptr;
    EmployeePickerField* m_responsible = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QFrame* m_alertBox = nullptr;
    QLabel* m_alertIcon = nullptr;
    QLabel* m_alertText = nullptr;
    QLineEdit* m_department = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace zantiro
