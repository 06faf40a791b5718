/*
 * Draws the wizard's current state as one body widget per step, and turns clicks in it into calls
 * on the wizard. The file step shows the chosen project and file, the preview step the local
 * parse, the validation step the dry run's answer, the confirmation step a summary of that answer,
 * and the result step the commit's answer. The validation and confirmation steps share the error
 * text and the retry box. Each builder returns a widget without a parent, so the caller has to
 * place it and take ownership. Requests are coroutines started through fireAndForget, since a
 * click handler cannot wait for them.
 */
#include "features/real_estate/presentation/unit_import/real_estate_unit_import_wizard.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/async/fire_and_forget.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/byte_size_text.h"
#include "features/real_estate/presentation/unit_import/unit_import_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

// The body of each step, built again at each change of the wizard's state.
namespace zantiro {

// The one step that reads none of the wizard's state: its text is the same for every project and
// file.
QWidget* RealEstateUnitImportWizard::buildTemplateStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        importText(QStringLiteral("Le fichier doit être un CSV (séparateur \";\"), encodé en UTF-8, avec "
                                  "cet en-tête exact :"),
            body));
    // Taken from the same function as the template and the preview's check, so the header shown is
    // the one compared against.
    column->addWidget(importCodeBox(unitImportHeader(), body));
    // The same example line is written out in unitImportTemplate; a change to one has to be made
    // in the other for the screen and the saved template to agree.
    column->addWidget(importCodeBox(QStringLiteral("A;1;A-101;Appartement;75;80;450000;Sud;3"), body, true));
    column->addWidget(
        importText(QStringLiteral("Seules les colonnes \"NumeroUnite\" et \"Type\" sont obligatoires. Les "
                                  "autres peuvent rester vides."),
            body));
    column->addWidget(importText(
        QStringLiteral("Type accepté : Appartement, Parking, Cellier ou Local commercial."), body));
    column->addWidget(
        importText(QStringLiteral("Une référence (NumeroUnite) ne peut être utilisée qu'une seule fois par "
                                  "projet — deux unités du même projet ne peuvent pas partager la même "
                                  "référence. La même référence reste possible dans un autre projet."),
            body));
    auto* download = new QPushButton(
        AppIcons::icon(AppIcon::download), QStringLiteral("Télécharger le modèle CSV"), body);
    download->setObjectName(QStringLiteral("wizard_download_template"));
    // With the wizard as the connection's context, Qt drops the connection when the wizard is
    // destroyed, so the captured pointer is not used by a later click.
    connect(download, &QPushButton::clicked, this, [this] { fireAndForget(downloadTemplate()); });
    column->addWidget(download, 0, Qt::AlignLeft);
    column->addStretch(1);
    return body;
}

// The project picker is always there, while the file part has two forms, depending on whether
// m_file is set. Both forms lead to pickFile, so replacing a file takes the same path as choosing
// the first one.
QWidget* RealEstateUnitImportWizard::buildSelectFileStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(importText(QStringLiteral("Projet cible"), body, Role::emphasis));
    SearchablePicker<RealEstateProject>::Params params;
    const QList<RealEstateProject> projects = m_projects;
    // The loader ignores the search words and answers with the full list from its own copy, so no
    // request is made; narrowing the list is left to the picker through filterLocally.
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
    // The earlier choice is put back before the signal is connected, so nothing emitted by this
    // call can reach selectProject while the body is still being built.
    picker->setSelected(m_project);
    // The signal belongs to the picker's untyped base, so the handler asks the typed picker for
    // the project itself.
    connect(
        picker, &SearchablePickerBase::picked, this, [this, picker] { selectProject(picker->selected()); });
    column->addWidget(picker);
    column->addSpacing(8);
    column->addWidget(importText(QStringLiteral("Fichier CSV"), body, Role::emphasis));
    // The figure comes from the constant that bounds the file, so the text follows when the limit
    // changes.
    QLabel* bound
        = importText(QStringLiteral("%1 au plus.").arg(byteSizeText(kMaxUnitImportBytes)), body, Role::muted);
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
        setRole(frame, Role::panel);
        auto* row = new QHBoxLayout(frame);
        auto* words = new QVBoxLayout;
        auto* name = new QLabel(frame);
        name->setObjectName(QStringLiteral("wizard_file_name"));
        setRole(name, Role::emphasis);
        name->setToolTip(m_file->name);
        // An explicit minimum replaces the one QLabel derives from its text, so a long name cannot
        // force the row wider.
        name->setMinimumWidth(80);
        // Cut in the middle to 320 pixels, which keeps both the start of the name and its
        // extension visible; the tooltip has the full name. The font metrics are read after the
        // role is set, in case the role changes the font.
        name->setText(name->fontMetrics().elidedText(m_file->name, Qt::ElideMiddle, 320));
        words->addWidget(name);
        QLabel* size = importText(unitImportFileLine(m_file->name, m_file->size()), frame, Role::muted);
        size->setObjectName(QStringLiteral("wizard_file_size"));
        words->addWidget(size);
        row->addLayout(words, 1);
        auto* replace = new QPushButton(QStringLiteral("Remplacer"), frame);
        // The same object name as the button of the other form: only one of the two exists in a
        // body, so a lookup finds whichever is current.
        replace->setObjectName(QStringLiteral("wizard_pick_file"));
        connect(replace, &QPushButton::clicked, this, [this] { fireAndForget(pickFile()); });
        row->addWidget(replace);
        column->addWidget(frame);
    }
    column->addStretch(1);
    return body;
}

QWidget* RealEstateUnitImportWizard::buildPreviewStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // A mismatch only warns here. The local check is a plain comparison of text, and the verdict
    // on the file is left to the server's dry run.
    if (!m_preview.headerMatches) {
        QLabel* warning
            = importBox(QStringLiteral("L'en-tête détecté ne correspond pas exactement au modèle attendu. "
                                       "L'étape suivante vérifiera précisément le fichier — vous pourrez "
                                       "revenir corriger si nécessaire."),
                Tone::warning, body);
        warning->setObjectName(QStringLiteral("wizard_header_warning"));
        column->addWidget(warning);
    }
    // These are totals for the file, not for the excerpt below: 120 lines of data under the
    // expected header read 120 lines and 9 columns, with five lines shown. A file without a header
    // gives 0 and 0, under the warning.
    QLabel* counts = importText(QString::number(m_preview.dataLineCount)
            + QStringLiteral(" ligne(s) de données détectée(s), ")
            + QString::number(m_preview.headerFields.size()) + QStringLiteral(" colonne(s)."),
        body);
    counts->setObjectName(QStringLiteral("wizard_preview_counts"));
    column->addWidget(counts);
    column->addWidget(importText(QStringLiteral("Premières lignes :"), body, Role::emphasis));
    QWidget* lines = importCodeBox(m_preview.dataLines.join(QLatin1Char('\n')), body);
    lines->setObjectName(QStringLiteral("wizard_preview_lines"));
    column->addWidget(lines);
    column->addStretch(1);
    return body;
}

// Shows the current m_error above a button that runs the given action. The caller picks the
// action, so the validation step repeats the dry run and the confirmation step repeats the commit.
QWidget* RealEstateUnitImportWizard::errorRetryBox(std::function<void()> retry)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* message = importBox(m_error.value_or(QString()), Tone::danger, holder);
    message->setObjectName(QStringLiteral("wizard_error"));
    column->addWidget(message);
    auto* again = new QPushButton(AppIcons::icon(AppIcon::refresh), QStringLiteral("Réessayer"), holder);
    again->setObjectName(QStringLiteral("wizard_retry"));
    connect(again, &QPushButton::clicked, this, [this, retry] {
        // Checked at the click, not when the box is built: a request may have started since, and a
        // second one must not run beside it.
        if (!m_busy)
            retry();
    });
    column->addWidget(again, 0, Qt::AlignLeft);
    return holder;
}

// Shows one of four states, tested in order: running, failed, answered, or nothing yet, which
// leaves the body empty. A failed request (m_error) differs from a refused file: the refusal is an
// answer, held in m_validation with allowed false, and gets no retry button.
QWidget* RealEstateUnitImportWizard::buildValidateStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // Tested first, so that an error or an answer left from an earlier run is not shown as current
    // while a new one is under way.
    if (m_busy) {
        auto* spinner = new CircularProgressIndicator(body);
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (m_error) {
        column->addWidget(errorRetryBox([this] { fireAndForget(runValidation()); }));
    } else if (m_validation) {
        const RealEstateUnitImportResult& result = *m_validation;
        // The server's allowed flag alone picks the line, not the counts. A refusal with 3 invalid
        // lines out of 40 reads "3 ligne(s) invalide(s) sur 40", followed by the reminder that no
        // unit will be created.
        if (result.allowed)
            column->addWidget(importIconLine(AppIcon::check, Tone::success,
                QString::number(result.validLines)
                    + QStringLiteral(" ligne(s) valide(s) — prêtes à être importées."),
                body));
        else
            column->addWidget(importIconLine(AppIcon::error, Tone::danger,
                QString::number(result.invalidLines) + QStringLiteral(" ligne(s) invalide(s) sur ")
                    + QString::number(result.totalLines) + QStringLiteral(" — aucune unité ne sera créée."),
                body));
        // This and the list of errors depend only on their own data, not on allowed, so they would
        // also appear under an accepted file.
        if (result.duplicateCount > 0) {
            QLabel* duplicates = importText(QStringLiteral("Dont ") + QString::number(result.duplicateCount)
                    + QStringLiteral(" doublon(s) de référence."),
                body, Role::none);
            setTone(duplicates, Tone::warning);
            duplicates->setObjectName(QStringLiteral("wizard_duplicates"));
            column->addWidget(duplicates);
        }
        if (!result.errors.isEmpty()) {
            column->addWidget(importText(QStringLiteral("Détail des erreurs :"), body, Role::emphasis));
            auto* scroll = new QScrollArea(body);
            scroll->setObjectName(QStringLiteral("wizard_errors"));
            // Lets the list take the width of the scroll area, which the wrapping labels need in
            // order to break their lines.
            scroll->setWidgetResizable(true);
            // A file can bring many errors; past this height they scroll within the area and the
            // dialog does not grow with them.
            scroll->setMaximumHeight(260);
            auto* list = new QWidget(scroll);
            auto* rows = new QVBoxLayout(list);
            for (qsizetype i = 0; i < result.errors.size(); ++i) {
                const RealEstateUnitImportError& error = result.errors.at(i);
                // A divider goes before each row but the first, so three errors get two dividers
                // and none hangs at an end.
                if (i > 0) {
                    rows->addWidget(kit::divider(list));
                }
                // An error with a reference reads "Ligne 7 — A-101"; one without reads just "Ligne
                // 7".
                QString title = QStringLiteral("Ligne ") + QString::number(error.line);
                if (error.reference)
                    title += QStringLiteral(" — ") + *error.reference;
                auto* row = new QWidget(list);
                row->setObjectName(QStringLiteral("wizard_error_row"));
                // Makes the kind of error readable by name on the row itself; otherwise only the
                // icon would tell a duplicate from the rest.
                row->setProperty("duplicate", error.isDuplicate());
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                auto* mark = new QLabel(row);
                mark->setPixmap(error.isDuplicate()
                        ? MaterialIcons::icon(QStringLiteral("content_copy"), AppTheme::colors().statusAmber)
                              .pixmap(18, 18)
                        : AppIcons::icon(AppIcon::error, AppTheme::toneColor(Tone::danger)).pixmap(18, 18));
                line->addWidget(mark, 0, Qt::AlignTop);
                auto* words = new QVBoxLayout;
                QLabel* heading = importText(title, row, Role::emphasis);
                heading->setObjectName(QStringLiteral("wizard_error_title"));
                words->addWidget(heading);
                words->addWidget(importText(error.message, row));
                line->addLayout(words, 1);
                rows->addWidget(row);
            }
            rows->addStretch(1);
            // Handed over only once its layout is in place: QScrollArea does not show a widget
            // whose layout is added afterwards. The area takes ownership of the list.
            scroll->setWidget(list);
            column->addWidget(scroll);
            column->addWidget(
                importText(QStringLiteral("Corrigez ces lignes dans le fichier puis revenez à l'étape "
                                          "précédente pour sélectionner la version corrigée."),
                    body, Role::muted));
        }
    }
    column->addStretch(1);
    return body;
}

// Sums up what the commit is about to do, from the dry run's answer. Nothing in this body starts a
// first commit; runImport is reached from here only through the retry box after a failure.
QWidget* RealEstateUnitImportWizard::buildConfirmStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // With 40 valid lines and a project named Atlas this ends in 'dans le projet "Atlas".';
    // without an answer from the dry run the count falls back to 0.
    QLabel* summary = importText(QString::number(m_validation ? m_validation->validLines : 0)
            + QStringLiteral(" unité(s) seront créées dans le projet ") + quotedProjectName(m_project),
        body, Role::strong);
    summary->setObjectName(QStringLiteral("wizard_confirm_summary"));
    column->addWidget(summary);
    column->addWidget(importBox(
        QStringLiteral("L'import est atomique. Si une ligne est invalide, aucune unité ne sera créée."),
        Tone::info, body));
    // Added below the summary instead of replacing it, so the user still sees what a retry would
    // create.
    if (m_error)
        column->addWidget(errorRetryBox([this] { fireAndForget(runImport()); }));
    column->addStretch(1);
    return body;
}

// Shows the commit's answer, or an empty body while there is none. A refusal is possible even
// after an accepted dry run, because the server's data may change between the two requests.
QWidget* RealEstateUnitImportWizard::buildResultStep()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_imported) {
        // The count shown is successCount from the commit's own answer, not the number the dry run
        // had promised.
        if (m_imported->allowed) {
            column->addWidget(importIconLine(AppIcon::check, Tone::success,
                QString::number(m_imported->successCount)
                    + QStringLiteral(" unité(s) importée(s) avec succès dans ")
                    + quotedProjectName(m_project),
                body, true));
            // Set when the answer belongs to an earlier file, so the count above is not about the
            // file chosen last. The name may be empty while the value is set: "lots.csv" gives "la
            // première fois (« lots.csv »), dont", and an empty name drops the parenthesis but
            // keeps the notice.
            if (m_importedInstead)
                column->addWidget(importText(
                    QStringLiteral("Ce sont les unités du fichier importé la première fois%1, dont la "
                                   "confirmation s'était perdue ; le fichier choisi ensuite n'a pas été "
                                   "importé. Revalidez-le pour l'importer aussi.")
                        .arg(m_importedInstead->isEmpty()
                                ? QString()
                                : QStringLiteral(" (« %1 »)").arg(*m_importedInstead)),
                    body, Role::muted));
        } else {
            // A refusal creates nothing, and its errors are not listed here; the text sends the
            // user back to validate again, where the list is drawn from a fresh answer.
            column->addWidget(importIconLine(AppIcon::error, Tone::danger,
                QStringLiteral("L'import a été refusé — aucune unité créée."), body, true));
            column->addWidget(
                importText(QStringLiteral("Le fichier a changé de statut entre la validation et la "
                                          "confirmation (une autre unité a peut-être été importée "
                                          "entre-temps). Revenez à l'étape précédente pour revalider."),
                    body, Role::muted));
        }
    }
    column->addStretch(1);
    return body;
}

} // namespace zantiro
