/*
 * Leads the user through importing a project's units from a CSV file in six steps: template, file,
 * preview, validation, confirmation and result. goTo() changes m_step and rebuild() makes the
 * step's body anew, while rebuildFooter() sets the buttons to match. Validation sends the file as
 * a dry run; the import sends it again for real through writeOnce, with the project's slot of
 * unconfirmed writes. m_busy keeps the dialog open and its steps still during a request, and
 * m_closed tells a coroutine that comes back late to leave the dialog alone.
 */
#include "features/real_estate/presentation/unit_import/real_estate_unit_import_wizard.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/file_picker.h"
#include "core/ui/platform/file_saver.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace zantiro {

namespace {

using WizStep = RealEstateUnitImportWizard::WizStep;

// The label points to a string literal, which lives as long as the program, so the struct can be
// returned and copied freely.
struct StepInfo {
    int position;
    const char* label;
};

StepInfo infoOf(WizStep step)
{
    switch (step) {
    case WizStep::templateStep:
        return { 1, "Modèle" };
    case WizStep::selectFile:
        return { 2, "Fichier" };
    case WizStep::preview:
        return { 3, "Aperçu" };
    case WizStep::validate:
        return { 4, "Validation" };
    case WizStep::confirm:
        return { 5, "Confirmation" };
    case WizStep::result:
        return { 6, "Résultat" };
    }
    // Reached only by a value outside the enum, since the switch returns for each step it names.
    return { 1, "" };
}

} // namespace

// Takes the projects by value and keeps its own list, so the caller's may change while the dialog
// is open. The header, the scrolled body and the footer are made once; rebuild() then fills them
// for the current step, which is why it comes last.
RealEstateUnitImportWizard::RealEstateUnitImportWizard(ProviderContainer& container,
    QList<RealEstateProject> projects, std::optional<qint64> initialProjectId,
    std::function<void()> onImported, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_repository(container.read(realEstateRepositoryProvider))
    , m_projects(std::move(projects))
    , m_onImported(std::move(onImported))
{
    setObjectName(QStringLiteral("unitImportWizard"));
    setWindowTitle(QStringLiteral("Importer des unités"));
    // An initial id that is not among the projects leaves m_project empty. The file step then
    // keeps "Suivant" off until a project is chosen.
    if (initialProjectId)
        for (const RealEstateProject& project : std::as_const(m_projects))
            if (project.id == initialProjectId) {
                m_project = project;
                break;
            }

    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("wizard_title"));
    m_title->setWordWrap(true);
    setRole(m_title, Role::dialogTitle);
    header->addWidget(m_title, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("wizard_close"));
    m_close->setIcon(AppIcons::icon(AppIcon::close));
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (!m_busy)
            reject();
    });
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    m_bodyHost = new QVBoxLayout(holder);
    m_bodyHost->setContentsMargins(0, 8, 0, 8);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    m_left = new QPushButton(this);
    m_left->setObjectName(QStringLiteral("wizard_left"));
    // One button serves all steps, so its meaning is decided at the click from m_step. It has to
    // stay in line with the text that rebuildFooter() gives it.
    connect(m_left, &QPushButton::clicked, this, [this] {
        switch (m_step) {
        case WizStep::templateStep:
            reject();
            break;
        case WizStep::selectFile:
            goTo(WizStep::templateStep);
            break;
        case WizStep::preview:
            goTo(WizStep::selectFile);
            break;
        // Goes back to the file and not to the preview: a file that failed validation has to be
        // corrected and chosen again.
        case WizStep::validate:
            if (!m_busy)
                goTo(WizStep::selectFile);
            break;
        case WizStep::confirm:
            if (!m_busy)
                goTo(WizStep::validate);
            break;
        // Starts over for another file. What came from the old file is cleared, while m_project is
        // kept, so several files can go into the same project without choosing it again.
        case WizStep::result:
            m_file.reset();
            m_preview = {};
            m_validation.reset();
            m_imported.reset();
            m_error.reset();
            goTo(WizStep::templateStep);
            break;
        }
    });
    footer->addWidget(m_left);
    footer->addStretch(1);
    m_right = new QPushButton(this);
    m_right->setObjectName(QStringLiteral("wizard_right"));
    m_right->setDefault(true);
    connect(m_right, &QPushButton::clicked, this, [this] {
        switch (m_step) {
        case WizStep::templateStep:
            goTo(WizStep::selectFile);
            break;
        case WizStep::selectFile:
            if (m_project && m_file)
                goTo(WizStep::preview);
            break;
        // The old verdict and the old error are both cleared, because maybeStartValidation() does
        // nothing while either is set. This is what makes a second pass through the preview
        // validate again.
        case WizStep::preview:
            m_validation.reset();
            m_error.reset();
            goTo(WizStep::validate);
            break;
        case WizStep::validate:
            if (m_validation && m_validation->allowed && !m_busy)
                goTo(WizStep::confirm);
            break;
        // This button is hidden on the confirmation step, where m_confirm takes its place, so in
        // use the dialog is accepted here from the result step.
        case WizStep::confirm:
        case WizStep::result:
            accept();
            break;
        }
    });
    footer->addWidget(m_right);
    m_confirm = new BusyButton(QStringLiteral("Confirmer l'import"), this);
    m_confirm->setObjectName(QStringLiteral("wizard_confirm"));
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            fireAndForget(runImport());
    });
    footer->addWidget(m_confirm);
    column->addLayout(footer);

    fitToScreen();
    rebuild();
}

RealEstateUnitImportWizard::~RealEstateUnitImportWizard() = default;

// On an available area of 1366 by 768, the width is 560, the greatest height 652 and the starting
// height 620. An area 600 wide gives 460, and one 360 wide gives 338, which is 94 percent of it.
// The 1366 by 768 area also stands in when there is no screen.
void RealEstateUnitImportWizard::fitToScreen()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    const int width = area.width() >= 900 ? 560 : area.width() >= 480 ? 460 : int(area.width() * 0.94);
    setMaximumSize(width, int(area.height() * 0.85));
    resize(width, std::min(620, int(area.height() * 0.85)));
}

QString RealEstateUnitImportWizard::title() const
{
    const StepInfo info = infoOf(m_step);
    return QStringLiteral("Importer des unités — Étape ") + QString::number(info.position)
        + QStringLiteral("/6 : ") + QString::fromUtf8(info.label);
}

// Gives whichever of the two right-hand buttons is visible at the current step, following the same
// rule as rebuildFooter().
QPushButton* RealEstateUnitImportWizard::rightButton() const
{
    return m_step == WizStep::confirm ? m_confirm : m_right;
}

// Redoes the footer alone, as the choice decides whether "Suivant" is on, and leaves the body in
// place. A verdict found for another project does not carry over: leaving the preview clears it.
void RealEstateUnitImportWizard::selectProject(std::optional<RealEstateProject> project)
{
    m_project = std::move(project);
    rebuildFooter();
}

// QDialog sends accept(), reject(), the Escape key and the window's close button through here, so
// this one check holds the dialog open during a request. m_closed is set before the base call, so
// that code run by the closing already sees it.
void RealEstateUnitImportWizard::done(int result)
{
    if (m_busy)
        return;
    m_closed = true;
    QDialog::done(result);
}

void RealEstateUnitImportWizard::goTo(WizStep step)
{
    m_step = step;
    rebuild();
}

// Replaces the whole body of the step instead of updating it, so a step's builder can read the
// current state and needs no refresh of its own. Call it after changing anything the body shows.
void RealEstateUnitImportWizard::rebuild()
{
    m_title->setText(title());
    // The file is parsed when the preview is first shown and kept for later visits. A count of 0
    // means not parsed yet, which is why the places that drop the file also reset m_preview; a
    // file without data lines is simply parsed again.
    if (m_step == WizStep::preview && m_preview.dataLineCount == 0 && m_file)
        m_preview = parseUnitImportPreview(m_file->bytes);
    QWidget* next = nullptr;
    switch (m_step) {
    case WizStep::templateStep:
        next = buildTemplateStep();
        break;
    case WizStep::selectFile:
        next = buildSelectFileStep();
        break;
    case WizStep::preview:
        next = buildPreviewStep();
        break;
    case WizStep::validate:
        next = buildValidateStep();
        break;
    case WizStep::confirm:
        next = buildConfirmStep();
        break;
    case WizStep::result:
        next = buildResultStep();
        break;
    }
    // The rebuild may have been started by a button inside the old body, so that body is hidden
    // now and deleted later, once its signal has ended.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = next;
    m_bodyHost->addWidget(m_body);
    m_body->show();
    rebuildFooter();
    // Starting is put off to the event loop because sendFile() calls rebuild() itself, and this
    // one should be finished first. Several rebuilds may queue several starts; the checks in
    // maybeStartValidation() let through the one that is needed.
    if (m_step == WizStep::validate)
        QTimer::singleShot(0, this, [this] { maybeStartValidation(); });
}

void RealEstateUnitImportWizard::rebuildFooter()
{
    m_close->setEnabled(!m_busy);
    m_confirm->setVisible(m_step == WizStep::confirm);
    m_right->setVisible(m_step != WizStep::confirm);
    // Both buttons are switched on first and the steps below only take away. Without this, a
    // button disabled on one step would stay so on the next.
    m_left->setEnabled(true);
    m_right->setEnabled(true);
    switch (m_step) {
    case WizStep::templateStep:
        m_left->setText(QStringLiteral("Annuler"));
        m_right->setText(QStringLiteral("Suivant"));
        break;
    case WizStep::selectFile:
        m_left->setText(QStringLiteral("Précédent"));
        m_right->setText(QStringLiteral("Suivant"));
        m_right->setEnabled(m_project && m_file);
        break;
    case WizStep::preview:
        m_left->setText(QStringLiteral("Précédent"));
        m_right->setText(QStringLiteral("Valider le fichier"));
        break;
    case WizStep::validate:
        m_left->setText(QStringLiteral("Précédent (corriger)"));
        m_left->setEnabled(!m_busy);
        m_right->setText(QStringLiteral("Suivant"));
        // The way to the confirmation opens only with a verdict that allows the import. The click
        // handler checks the same conditions.
        m_right->setEnabled(!m_busy && m_validation && m_validation->allowed);
        break;
    case WizStep::confirm:
        m_left->setText(QStringLiteral("Précédent"));
        m_left->setEnabled(!m_busy);
        m_confirm->setEnabled(!m_busy);
        m_confirm->setBusy(m_busy);
        break;
    case WizStep::result:
        m_left->setText(QStringLiteral("Importer un autre fichier"));
        m_right->setText(QStringLiteral("Voir les unités"));
        break;
    }
}

// The template is built before the user is asked for a place, so a failure there shows no save
// dialog. Cancelling ends quietly, and an error from building, choosing or writing is shown if the
// wizard still exists.
QCoro::Task<> RealEstateUnitImportWizard::downloadTemplate()
{
    QPointer<RealEstateUnitImportWizard> self = this;
    FileSaver* saver = m_container.read(fileSaverProvider);
    std::exception_ptr failure;
    try {
        const QByteArray bytes = unitImportTemplate();
        QCoro::Task<std::optional<QString>> choosing
            = saver->chooseSavePath(this, QStringLiteral("Enregistrer le modèle"),
                QStringLiteral("modele-import-unites.csv"), QStringLiteral("Fichiers CSV (*.csv)"));
        const std::optional<QString> path = co_await choosing;
        if (!self || !path)
            co_return;
        writeWholeFile(*path, bytes);
        SnackbarUtil::showSuccess(this, QStringLiteral("Modèle enregistré : ") + *path);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        SnackbarUtil::showError(this, failureWords(failure));
}

// Cancelling, or closing the wizard during the choice, leaves the earlier file as it was. The size
// limit is handed to the picker, so a file over it should not reach m_file.
QCoro::Task<> RealEstateUnitImportWizard::pickFile()
{
    QPointer<RealEstateUnitImportWizard> self = this;
    FilePicker* picker = m_container.read(filePickerProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<PickedFile>> picking
            = picker->pickFileAtMost(this, QStringLiteral("Choisir un fichier CSV"),
                QStringLiteral("Fichiers CSV (*.csv)"), kMaxUnitImportBytes);
        std::optional<PickedFile> picked = co_await picking;
        if (!self || m_closed || !picked)
            co_return;
        m_file = std::move(picked);
        // All of this described the previous file. Left in place, the old preview would be shown
        // for the new file and its verdict could open the way to the import.
        m_preview = {};
        m_validation.reset();
        m_imported.reset();
        rebuild();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        SnackbarUtil::showError(this, failureWords(failure));
}

void RealEstateUnitImportWizard::maybeStartValidation()
{
    // The test on m_error prevents an endless round: a failed validation rebuilds the page, which
    // queues another start, and without it the file would be sent again and again. The user
    // retries by going back and through the preview.
    if (m_closed || m_step != WizStep::validate || m_validation || m_busy || m_error)
        return;
    fireAndForget(runValidation());
}

// Sends the file as a dry run and returns the verdict, or nothing on failure, with the reason left
// in m_error. The project, its id and the file must be set; runValidation() checks this before the
// call.
QCoro::Task<std::optional<RealEstateUnitImportResult>> RealEstateUnitImportWizard::sendFile()
{
    QPointer<RealEstateUnitImportWizard> self = this;
    m_busy = true;
    m_error.reset();
    rebuild();
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    std::exception_ptr failure;
    std::optional<RealEstateUnitImportResult> answer;
    try {
        // The true asks for the dry run, where runImport() passes false. As a dry run stores
        // nothing, it goes with a default key and outside the unconfirmed writes.
        QCoro::Task<RealEstateUnitImportResult> call
            = repository->importUnitsCsv(*m_project->id, *m_file, true, IdempotencyKey {});
        answer = co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_closed)
        co_return std::nullopt;
    // Released before returning, but the page is not redrawn here: runValidation() first stores
    // the verdict, then rebuilds once with both.
    m_busy = false;
    if (!answer)
        m_error = failureWords(failure);
    co_return answer;
}

QCoro::Task<> RealEstateUnitImportWizard::runValidation()
{
    if (!m_file || !m_project || !m_project->id || m_busy)
        co_return;
    QPointer<RealEstateUnitImportWizard> self = this;
    QCoro::Task<std::optional<RealEstateUnitImportResult>> sending = sendFile();
    std::optional<RealEstateUnitImportResult> answer = co_await sending;
    if (!self || m_closed)
        co_return;
    // A commit left unconfirmed keeps its key: the next "Importer" settles it first.
    if (answer)
        m_validation = std::move(answer);
    // On the steps that show the outcome the body is drawn again; elsewhere the footer alone is
    // brought up to date.
    if (m_step == WizStep::validate || m_step == WizStep::confirm)
        rebuild();
    else
        rebuildFooter();
}

namespace {

// The commit is all or nothing, and follows a dry run that found none of the file's units in the
// project: every one of them there now means it went through, as the dry run counted it.
QCoro::Task<std::optional<RealEstateUnitImportResult>> unitImportFound(
    std::shared_ptr<RealEstateRepository> repository, qint64 projectId, QStringList numbers,
    std::optional<RealEstateUnitImportResult> checked)
{
    // With no numbers the loop below would find nothing missing and report an import that may not
    // have happened. Without the dry run's verdict there are no counts to report either.
    if (numbers.isEmpty() || !checked)
        co_return std::nullopt;
    QCoro::Task<QList<RealEstateUnit>> reading = repository->getUnitsByProject(projectId);
    const QList<RealEstateUnit> units = co_await reading;
    QSet<QString> stored;
    for (const RealEstateUnit& unit : units)
        if (unit.unitNumber)
            stored.insert(*unit.unitNumber);
    // One missing number is enough to say that the import was not found. With A1, A2 and A3 in the
    // file and A1 and A3 in the project, the answer is nothing.
    for (const QString& number : numbers)
        if (!stored.contains(number))
            co_return std::nullopt;
    // The server's own answer was lost, so the result is rebuilt from the dry run. If that counted
    // 12 valid lines, the result page says 12 units imported.
    RealEstateUnitImportResult imported = *checked;
    imported.allowed = true;
    imported.successCount = checked->validLines;
    co_return imported;
}

} // namespace

// Imports the file for real. A confirmed result leads to the result step; otherwise the
// confirmation page stays with an error. The callback runs only when the import was allowed.
QCoro::Task<> RealEstateUnitImportWizard::runImport()
{
    if (!m_file || !m_project || !m_project->id || m_busy)
        co_return;
    QPointer<RealEstateUnitImportWizard> self = this;
    m_busy = true;
    m_error.reset();
    rebuild();
    // The values needed by the write and the lookup are copied out of the wizard, so both can
    // finish after it has been destroyed.
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    const qint64 projectId = *m_project->id;
    const PickedFile file = *m_file;
    // One commit per project while its outcome is unknown, whatever file is chosen since and
    // however often the wizard is closed and opened again: that one is settled first.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // The key names the project and not the file, so a different file chosen after an unanswered
    // import still meets the earlier one. The earlier file is read before keep() puts the new one
    // in the slot.
    const QString target = QStringLiteral("real-estate/unit-import/%1").arg(projectId);
    const std::optional<PickedFile> earlier = writes.first<PickedFile>(target);
    const WriteIntent intent = writes.take(target);
    writes.keep(target, file);
    QCoro::Task<WriteResult<RealEstateUnitImportResult>> sending = writeOnce(
        intent,
        [repository, projectId, file](IdempotencyKey key) {
            return repository->importUnitsCsv(projectId, file, false, std::move(key));
        },
        [repository, projectId, numbers = unitImportNumbers(file.bytes), checked = m_validation] {
            return unitImportFound(repository, projectId, numbers, checked);
        });
    const WriteResult<RealEstateUnitImportResult> result = co_await sending;
    if (!self || m_closed)
        co_return;
    m_busy = false;
    // Once nothing is left pending, the slot is emptied, so the next import for this project
    // starts fresh. While the outcome is open, the file and its key stay for the next try.
    if (!intent.isPending())
        writes.forget(target);
    m_importedInstead.reset();
    // For example, a.csv was sent without an answer and b.csv chosen afterwards. If a.csv turns
    // out to be stored, the result shows its units and m_importedInstead holds the name a.csv.
    if (result.earlierIsSaved() && result.record) {
        // The earlier file went in: the page says its units, and that the file chosen since was
        // not imported (validated again, it is judged against the units the project holds now).
        m_importedInstead = earlier ? earlier->name : QString();
    } else if (!result.isSaved() || !result.record) {
        m_error = writeFailureWords(result, QStringLiteral("L'import n'est pas confirmé"));
        rebuild();
        co_return;
    }
    m_imported = *result.record;
    // The result page is in place before the callback runs, since that is the caller's code and
    // may do further work of its own.
    goTo(WizStep::result);
    if (m_imported->allowed && m_onImported)
        m_onImported();
}

// Opens the wizard and waits until it closes. The dialog has no parent to delete it, so it goes
// either with the context widget or at the end of this function.
QCoro::Task<> showRealEstateUnitImportWizard(QWidget* context, ProviderContainer& container,
    QList<RealEstateProject> projects, std::optional<qint64> initialProjectId,
    std::function<void()> onImported)
{
    // A window of its own over the whole application, not a child of the page: the page's style
    // sheets are not the dialog's, and it goes with the page all the same.
    QPointer<RealEstateUnitImportWizard> dialog = new RealEstateUnitImportWizard(
        container, std::move(projects), initialProjectId, std::move(onImported));
    dialog->setWindowModality(Qt::ApplicationModal);
    // Having no parent, the dialog would not follow the page's reading direction, so it is copied
    // over.
    if (context) {
        dialog->setLayoutDirection(context->layoutDirection());
        QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
    }
    // Held as a plain object: the wait may end while the wizard is being destroyed.
    const QPointer<QObject> held = dialog.data();
    QCoro::Task<bool> closing = awaitDialog(dialog.data());
    co_await closing;
    if (held)
        held->deleteLater();
}

} // namespace zantiro
