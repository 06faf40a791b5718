#include "features/real_estate/presentation/unit_import/real_estate_unit_import_wizard.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/file_picker.h"
#include "core/ui/platform/file_saver.h"
#include "core/util/byte_size_text.h"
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace zantiro {

namespace {

using WizStep = RealEstateUnitImportWizard::WizStep;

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
    return { 1, "" };
}

QLabel* text(const QString& words, QWidget* parent, const QString& style = {})
{
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// A monospace box the user may select from.
QLabel* codeBox(const QString& words, QWidget* parent, bool grey = false)
{
    QLabel* label = text(words, parent,
        QStringLiteral("font-family: monospace; padding: 8px; background: #F5F5F5; border: 1px solid #E0E0E0;"
                       " border-radius: 6px; color: %1;")
            .arg(grey ? QStringLiteral("#757575") : QStringLiteral("#111827")));
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QLabel* box(const QString& words, const QString& colour, const QString& tint, QWidget* parent)
{
    return text(words, parent,
        QStringLiteral("padding: 10px; border: 1px solid %1; border-radius: 6px; background: %2; color: %1;")
            .arg(colour, tint));
}

// An icon before a text, both in the line's colour.
QWidget* iconLine(
    AppIcon icon, const QString& colour, const QString& words, QWidget* parent, bool bold = false)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(line);
    mark->setPixmap(AppIcons::icon(icon, QColor(colour)).pixmap(20, 20));
    mark->setAlignment(Qt::AlignTop);
    row->addWidget(mark, 0, Qt::AlignTop);
    QLabel* label = text(words, line,
        QStringLiteral("color: %1;%2").arg(colour, bold ? QStringLiteral(" font-weight: 700;") : QString()));
    label->setObjectName(QStringLiteral("wizard_status_text"));
    row->addWidget(label, 1);
    return line;
}

QString quoted(const std::optional<RealEstateProject>& project)
{
    return QStringLiteral("\"") + (project ? project->name : QString()) + QStringLiteral("\".");
}

} // namespace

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
    m_title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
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
        case WizStep::validate:
            if (!m_busy)
                goTo(WizStep::selectFile);
            break;
        case WizStep::confirm:
            if (!m_busy)
                goTo(WizStep::validate);
            break;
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
        case WizStep::preview:
            m_validation.reset();
            m_error.reset();
            goTo(WizStep::validate);
            break;
        case WizStep::validate:
            if (m_validation && m_validation->allowed && !m_busy)
                goTo(WizStep::confirm);
            break;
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

QPushButton* RealEstateUnitImportWizard::rightButton() const
{
    return m_step == WizStep::confirm ? m_confirm : m_right;
}

void RealEstateUnitImportWizard::selectProject(std::optional<RealEstateProject> project)
{
    m_project = std::move(project);
    rebuildFooter();
}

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

void RealEstateUnitImportWizard::rebuild()
{
    m_title->setText(title());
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
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = next;
    m_bodyHost->addWidget(m_body);
    m_body->show();
    rebuildFooter();
    if (m_step == WizStep::validate)
        QTimer::singleShot(0, this, [this] { maybeStartValidation(); });
}

void RealEstateUnitImportWizard::rebuildFooter()
{
    m_close->setEnabled(!m_busy);
    m_confirm->setVisible(m_step == WizStep::confirm);
    m_right->setVisible(m_step != WizStep::confirm);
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

QWidget* RealEstateUnitImportWizard::buildTemplateStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        text(QStringLiteral("Le fichier doit être un CSV (séparateur \";\"), encodé en UTF-8, avec "
                            "cet en-tête exact :"),
            body));
    column->addWidget(codeBox(unitImportHeader(), body));
    column->addWidget(codeBox(QStringLiteral("A;1;A-101;Appartement;75;80;450000;Sud;3"), body, true));
    column->addWidget(
        text(QStringLiteral("Seules les colonnes \"NumeroUnite\" et \"Type\" sont obligatoires. Les "
                            "autres peuvent rester vides."),
            body));
    column->addWidget(
        text(QStringLiteral("Type accepté : Appartement, Parking, Cellier ou Local commercial."), body));
    column->addWidget(
        text(QStringLiteral("Une référence (NumeroUnite) ne peut être utilisée qu'une seule fois par "
                            "projet — deux unités du même projet ne peuvent pas partager la même "
                            "référence. La même référence reste possible dans un autre projet."),
            body));
    auto* download = new QPushButton(
        AppIcons::icon(AppIcon::download), QStringLiteral("Télécharger le modèle CSV"), body);
    download->setObjectName(QStringLiteral("wizard_download_template"));
    connect(download, &QPushButton::clicked, this, [this] { fireAndForget(downloadTemplate()); });
    column->addWidget(download, 0, Qt::AlignLeft);
    column->addStretch(1);
    return body;
}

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

QWidget* RealEstateUnitImportWizard::buildSelectFileStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(text(QStringLiteral("Projet cible"), body, QStringLiteral("font-weight: 600;")));
    SearchablePicker<RealEstateProject>::Params params;
    const QList<RealEstateProject> projects = m_projects;
    params.load = [projects](QString) -> QCoro::Task<QList<RealEstateProject>> { co_return projects; };
    params.label = [](const RealEstateProject& project) { return project.name; };
    params.idOf
        = [](const RealEstateProject& project) { return project.id ? QVariant(*project.id) : QVariant(); };
    params.options.placeholder = QStringLiteral("Choisir un projet");
    params.options.searchHint = QStringLiteral("Rechercher un projet");
    params.options.debounce = std::chrono::seconds(1);
    params.options.filterLocally = true;
    auto* picker = new SearchablePicker<RealEstateProject>(params, body);
    picker->setObjectName(QStringLiteral("wizard_project"));
    picker->setSelected(m_project);
    connect(
        picker, &SearchablePickerBase::picked, this, [this, picker] { selectProject(picker->selected()); });
    column->addWidget(picker);
    column->addSpacing(8);
    column->addWidget(text(QStringLiteral("Fichier CSV"), body, QStringLiteral("font-weight: 600;")));
    QLabel* bound = text(QStringLiteral("%1 au plus.").arg(byteSizeText(kMaxUnitImportBytes)), body,
        QStringLiteral("color: #757575;"));
    bound->setObjectName(QStringLiteral("wizard_file_bound"));
    column->addWidget(bound);
    if (!m_file) {
        auto* choose = new QPushButton(
            AppIcons::icon(AppIcon::upload), QStringLiteral("Choisir un fichier CSV"), body);
        choose->setObjectName(QStringLiteral("wizard_pick_file"));
        connect(choose, &QPushButton::clicked, this, [this] { fireAndForget(pickFile()); });
        column->addWidget(choose, 0, Qt::AlignLeft);
    } else {
        auto* frame = new QFrame(body);
        frame->setStyleSheet(
            QStringLiteral("QFrame { border: 1px solid #E0E0E0; border-radius: 6px; background: #FAFAFA; }"));
        auto* row = new QHBoxLayout(frame);
        auto* words = new QVBoxLayout;
        auto* name = new QLabel(frame);
        name->setObjectName(QStringLiteral("wizard_file_name"));
        name->setStyleSheet(QStringLiteral("border: none; font-weight: 600;"));
        name->setToolTip(m_file->name);
        name->setMinimumWidth(80);
        name->setText(name->fontMetrics().elidedText(m_file->name, Qt::ElideMiddle, 320));
        words->addWidget(name);
        QLabel* size = text(unitImportFileLine(m_file->name, m_file->size()), frame,
            QStringLiteral("border: none; color: #757575;"));
        size->setObjectName(QStringLiteral("wizard_file_size"));
        words->addWidget(size);
        row->addLayout(words, 1);
        auto* replace = new QPushButton(QStringLiteral("Remplacer"), frame);
        replace->setObjectName(QStringLiteral("wizard_pick_file"));
        connect(replace, &QPushButton::clicked, this, [this] { fireAndForget(pickFile()); });
        row->addWidget(replace);
        column->addWidget(frame);
    }
    column->addStretch(1);
    return body;
}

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

QWidget* RealEstateUnitImportWizard::buildPreviewStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    if (!m_preview.headerMatches) {
        QLabel* warning
            = box(QStringLiteral("L'en-tête détecté ne correspond pas exactement au modèle attendu. "
                                 "L'étape suivante vérifiera précisément le fichier — vous pourrez "
                                 "revenir corriger si nécessaire."),
                QStringLiteral("#B45309"), QStringLiteral("#FFF8E1"), body);
        warning->setObjectName(QStringLiteral("wizard_header_warning"));
        column->addWidget(warning);
    }
    QLabel* counts
        = text(QString::number(m_preview.dataLineCount) + QStringLiteral(" ligne(s) de données détectée(s), ")
                + QString::number(m_preview.headerFields.size()) + QStringLiteral(" colonne(s)."),
            body);
    counts->setObjectName(QStringLiteral("wizard_preview_counts"));
    column->addWidget(counts);
    column->addWidget(text(QStringLiteral("Premières lignes :"), body, QStringLiteral("font-weight: 600;")));
    QLabel* lines = codeBox(m_preview.dataLines.join(QLatin1Char('\n')), body);
    lines->setObjectName(QStringLiteral("wizard_preview_lines"));
    column->addWidget(lines);
    column->addStretch(1);
    return body;
}

QWidget* RealEstateUnitImportWizard::errorRetryBox(std::function<void()> retry)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* message
        = box(m_error.value_or(QString()), QStringLiteral("#C62828"), QStringLiteral("#FFEBEE"), holder);
    message->setObjectName(QStringLiteral("wizard_error"));
    column->addWidget(message);
    auto* again = new QPushButton(AppIcons::icon(AppIcon::refresh), QStringLiteral("Réessayer"), holder);
    again->setObjectName(QStringLiteral("wizard_retry"));
    connect(again, &QPushButton::clicked, this, [this, retry] {
        if (!m_busy)
            retry();
    });
    column->addWidget(again, 0, Qt::AlignLeft);
    return holder;
}

QWidget* RealEstateUnitImportWizard::buildValidateStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_busy) {
        auto* spinner = new CircularProgressIndicator(body);
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (m_error) {
        column->addWidget(errorRetryBox([this] { fireAndForget(runValidation()); }));
    } else if (m_validation) {
        const RealEstateUnitImportResult& result = *m_validation;
        if (result.allowed)
            column->addWidget(iconLine(AppIcon::check, QStringLiteral("#2E7D32"),
                QString::number(result.validLines)
                    + QStringLiteral(" ligne(s) valide(s) — prêtes à être importées."),
                body));
        else
            column->addWidget(iconLine(AppIcon::error, QStringLiteral("#C62828"),
                QString::number(result.invalidLines) + QStringLiteral(" ligne(s) invalide(s) sur ")
                    + QString::number(result.totalLines) + QStringLiteral(" — aucune unité ne sera créée."),
                body));
        if (result.duplicateCount > 0) {
            QLabel* duplicates = text(QStringLiteral("Dont ") + QString::number(result.duplicateCount)
                    + QStringLiteral(" doublon(s) de référence."),
                body, QStringLiteral("color: #B45309;"));
            duplicates->setObjectName(QStringLiteral("wizard_duplicates"));
            column->addWidget(duplicates);
        }
        if (!result.errors.isEmpty()) {
            column->addWidget(
                text(QStringLiteral("Détail des erreurs :"), body, QStringLiteral("font-weight: 600;")));
            auto* scroll = new QScrollArea(body);
            scroll->setObjectName(QStringLiteral("wizard_errors"));
            scroll->setWidgetResizable(true);
            scroll->setMaximumHeight(260);
            auto* list = new QWidget(scroll);
            auto* rows = new QVBoxLayout(list);
            for (qsizetype i = 0; i < result.errors.size(); ++i) {
                const RealEstateUnitImportError& error = result.errors.at(i);
                if (i > 0) {
                    auto* line = new QFrame(list);
                    line->setFrameShape(QFrame::HLine);
                    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
                    rows->addWidget(line);
                }
                QString title = QStringLiteral("Ligne ") + QString::number(error.line);
                if (error.reference)
                    title += QStringLiteral(" — ") + *error.reference;
                auto* row = new QWidget(list);
                row->setObjectName(QStringLiteral("wizard_error_row"));
                row->setProperty("duplicate", error.isDuplicate());
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                auto* mark = new QLabel(row);
                mark->setPixmap(error.isDuplicate()
                        ? MaterialIcons::icon(QStringLiteral("content_copy"), QColor(0xF9, 0xA8, 0x25))
                              .pixmap(18, 18)
                        : AppIcons::icon(AppIcon::error, QColor(0xC6, 0x28, 0x28)).pixmap(18, 18));
                line->addWidget(mark, 0, Qt::AlignTop);
                auto* words = new QVBoxLayout;
                QLabel* heading = text(title, row, QStringLiteral("font-weight: 600;"));
                heading->setObjectName(QStringLiteral("wizard_error_title"));
                words->addWidget(heading);
                words->addWidget(text(error.message, row));
                line->addLayout(words, 1);
                rows->addWidget(row);
            }
            rows->addStretch(1);
            scroll->setWidget(list);
            column->addWidget(scroll);
            column->addWidget(
                text(QStringLiteral("Corrigez ces lignes dans le fichier puis revenez à l'étape "
                                    "précédente pour sélectionner la version corrigée."),
                    body, QStringLiteral("color: #757575;")));
        }
    }
    column->addStretch(1);
    return body;
}

void RealEstateUnitImportWizard::maybeStartValidation()
{
    if (m_closed || m_step != WizStep::validate || m_validation || m_busy || m_error)
        return;
    fireAndForget(runValidation());
}

QCoro::Task<std::optional<RealEstateUnitImportResult>> RealEstateUnitImportWizard::sendFile(bool dryRun)
{
    QPointer<RealEstateUnitImportWizard> self = this;
    m_busy = true;
    m_error.reset();
    rebuild();
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    std::exception_ptr failure;
    std::optional<RealEstateUnitImportResult> answer;
    try {
        QCoro::Task<RealEstateUnitImportResult> call
            = repository->importUnitsCsv(*m_project->id, *m_file, dryRun);
        answer = co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_closed)
        co_return std::nullopt;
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
    QCoro::Task<std::optional<RealEstateUnitImportResult>> sending = sendFile(true);
    std::optional<RealEstateUnitImportResult> answer = co_await sending;
    if (!self || m_closed)
        co_return;
    if (answer)
        m_validation = std::move(answer);
    if (m_step == WizStep::validate || m_step == WizStep::confirm)
        rebuild();
    else
        rebuildFooter();
}

QWidget* RealEstateUnitImportWizard::buildConfirmStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* summary = text(QString::number(m_validation ? m_validation->validLines : 0)
            + QStringLiteral(" unité(s) seront créées dans le projet ") + quoted(m_project),
        body, QStringLiteral("font-weight: 700;"));
    summary->setObjectName(QStringLiteral("wizard_confirm_summary"));
    column->addWidget(summary);
    column->addWidget(
        box(QStringLiteral("L'import est atomique. Si une ligne est invalide, aucune unité ne sera créée."),
            QStringLiteral("#1565C0"), QStringLiteral("#E3F2FD"), body));
    if (m_error)
        column->addWidget(errorRetryBox([this] { fireAndForget(runImport()); }));
    column->addStretch(1);
    return body;
}

QCoro::Task<> RealEstateUnitImportWizard::runImport()
{
    if (!m_file || !m_project || !m_project->id || m_busy)
        co_return;
    QPointer<RealEstateUnitImportWizard> self = this;
    QCoro::Task<std::optional<RealEstateUnitImportResult>> sending = sendFile(false);
    std::optional<RealEstateUnitImportResult> answer = co_await sending;
    if (!self || m_closed)
        co_return;
    if (!answer) {
        rebuild();
        co_return;
    }
    m_imported = std::move(answer);
    goTo(WizStep::result);
    if (m_imported->allowed && m_onImported)
        m_onImported();
}

QWidget* RealEstateUnitImportWizard::buildResultStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_imported) {
        if (m_imported->allowed) {
            column->addWidget(iconLine(AppIcon::check, QStringLiteral("#2E7D32"),
                QString::number(m_imported->successCount)
                    + QStringLiteral(" unité(s) importée(s) avec succès dans ") + quoted(m_project),
                body, true));
        } else {
            column->addWidget(iconLine(AppIcon::error, QStringLiteral("#C62828"),
                QStringLiteral("L'import a été refusé — aucune unité créée."), body, true));
            column->addWidget(
                text(QStringLiteral("Le fichier a changé de statut entre la validation et la "
                                    "confirmation (une autre unité a peut-être été importée "
                                    "entre-temps). Revenez à l'étape précédente pour revalider."),
                    body, QStringLiteral("color: #757575;")));
        }
    }
    column->addStretch(1);
    return body;
}

QCoro::Task<> showRealEstateUnitImportWizard(QWidget* context, ProviderContainer& container,
    QList<RealEstateProject> projects, std::optional<qint64> initialProjectId,
    std::function<void()> onImported)
{
    // A window of its own over the whole application, not a child of the page: the page's style
    // sheets are not the dialog's, and it goes with the page all the same.
    QPointer<RealEstateUnitImportWizard> dialog = new RealEstateUnitImportWizard(
        container, std::move(projects), initialProjectId, std::move(onImported));
    dialog->setWindowModality(Qt::ApplicationModal);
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
