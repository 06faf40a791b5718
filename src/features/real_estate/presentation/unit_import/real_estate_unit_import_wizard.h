#pragma once

#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"
#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/presentation/unit_import/unit_import_preview.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QCoroTask>
#include <QDialog>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class BusyButton;
class ProviderContainer;
class RealEstateRepository;

// Many units of one project from a ";"-separated CSV file: the format and its template, the project
// and the file, a local preview, the server's dry run, then the all-or-nothing commit. Every
// commit follows a dry run of the current file and project.
class RealEstateUnitImportWizard : public QDialog {
    Q_OBJECT

public:
    enum class WizStep { templateStep, selectFile, preview, validate, confirm, result };

    RealEstateUnitImportWizard(ProviderContainer& container, QList<RealEstateProject> projects,
        std::optional<qint64> initialProjectId, std::function<void()> onImported, QWidget* parent = nullptr);
    ~RealEstateUnitImportWizard() override;

    WizStep step() const { return m_step; }
    bool isBusy() const { return m_busy; }
    std::optional<RealEstateProject> selectedProject() const { return m_project; }
    void selectProject(std::optional<RealEstateProject> project);
    const std::optional<PickedFile>& file() const { return m_file; }
    const UnitImportPreview& preview() const { return m_preview; }
    const std::optional<QString>& errorMessage() const { return m_error; }
    const std::optional<RealEstateUnitImportResult>& validationResult() const { return m_validation; }
    const std::optional<RealEstateUnitImportResult>& importResult() const { return m_imported; }
    QString title() const;

    QPushButton* leftButton() const { return m_left; }
    QPushButton* rightButton() const;
    QToolButton* closeButton() const { return m_close; }

    QCoro::Task<> downloadTemplate();
    QCoro::Task<> pickFile();

    // Not while a request runs: the commit cannot be left behind half-known.
    void done(int result) override;

private:
    void goTo(WizStep step);
    void rebuild();
    void rebuildFooter();
    QWidget* buildTemplateStep();
    QWidget* buildSelectFileStep();
    QWidget* buildPreviewStep();
    QWidget* buildValidateStep();
    QWidget* buildConfirmStep();
    QWidget* buildResultStep();
    QWidget* errorRetryBox(std::function<void()> retry);
    void maybeStartValidation();
    QCoro::Task<> runValidation();
    QCoro::Task<> runImport();
    // Sends the file to be checked only (dry run). None when it failed (the error is set) or when
    // the wizard went or closed meanwhile.
    QCoro::Task<std::optional<RealEstateUnitImportResult>> sendFile();
    void fitToScreen();

    ProviderContainer& m_container;
    std::shared_ptr<RealEstateRepository> m_repository;
    QList<RealEstateProject> m_projects;
    std::function<void()> m_onImported;

    WizStep m_step = WizStep::templateStep;
    std::optional<RealEstateProject> m_project;
    std::optional<PickedFile> m_file;
    UnitImportPreview m_preview;
    bool m_busy = false;
    bool m_closed = false;
    std::optional<QString> m_error;
    std::optional<RealEstateUnitImportResult> m_validation;
    std::optional<RealEstateUnitImportResult> m_imported;
    // The file a commit left unconfirmed imported in place of the one validated since: its name.
    std::optional<QString> m_importedInstead;

    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    QVBoxLayout* m_bodyHost = nullptr;
    QWidget* m_body = nullptr;
    QPushButton* m_left = nullptr;
    QPushButton* m_right = nullptr;
    BusyButton* m_confirm = nullptr;
};

// Opens the wizard over the calling view's window; a click outside does not close it. Ends when
// it is closed.
QCoro::Task<> showRealEstateUnitImportWizard(QWidget* context, ProviderContainer& container,
    QList<RealEstateProject> projects, std::optional<qint64> initialProjectId,
    std::function<void()> onImported);

} // namespace zantiro
