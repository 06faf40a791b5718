#pragma once

#include "features/real_estate/domain/real_estate_project_phase.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zantiro {

class EmployeePickerField;
class ProviderContainer;

// The form of one site phase of a project: it checks what was typed and gives back the phase
// built; it saves nothing, the host sends it.
class PhaseFormDialog final : public QDialog {
    Q_OBJECT

public:
    PhaseFormDialog(ProviderContainer& container, qint64 projectId,
        std::optional<RealEstateProjectPhase> phase, QWidget* parent = nullptr);

    // The phase built by "Enregistrer"; none until then, and after "Annuler".
    const std::optional<RealEstateProjectPhase>& result() const { return m_result; }

    void setStartDate(QDate day);
    void setEndDate(QDate day);
    // "Enregistrer".
    void save();

    QLineEdit* labelField() const { return m_label; }
    EmployeePickerField* responsibleField() const { return m_responsible; }
    QPushButton* startButton() const { return m_startButton; }
    QPushButton* endButton() const { return m_endButton; }
    QComboBox* statusBox() const { return m_statusBox; }
    QPlainTextEdit* commentsField() const { return m_comments; }
    QPushButton* saveButton() const { return m_save; }

private:
    void pickDate(bool start);
    void refreshDates();

    qint64 m_projectId = 0;
    std::optional<RealEstateProjectPhase> m_phase;
    QString m_responsibleName;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    std::optional<RealEstateProjectPhase> m_result;

    QLineEdit* m_label = nullptr;
    EmployeePickerField* m_responsible = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QComboBox* m_statusBox = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace zantiro
