/*
 * Provides two dialogs for project documents: one edits a document's name and category, the other
 * lists its versions. The edit dialog only collects and checks input, leaving its fields to be
 * read after acceptance; it does not change the document it was given. The version history is
 * read-only, opens without blocking and deletes itself on closing.
 */
#include "features/real_estate/presentation/project_create/document_dialogs.h"

#include "common/dates/day_text.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/snackbar_util.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/project_create/documents_step_parts.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_documents.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zantiro {

// Copies the name and category out of the document into the fields and keeps no reference to it.
// The messages widget is where validation errors are shown; it may be null or disappear while the
// dialog is open.
EditDocumentDialog::EditDocumentDialog(const Attachment& document, QWidget* messages, QWidget* parent)
    : QDialog(parent)
{
    using namespace project_create;
    setObjectName(QStringLiteral("editDocumentDialog"));
    setWindowTitle(QStringLiteral("Modifier le document"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Modifier le document"), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    name = new QLineEdit(document.fileName, this);
    name->setObjectName(QStringLiteral("documentNameField"));
    column->addWidget(labelledField(QStringLiteral("Nom du document *"), name, this));
    category = new QComboBox(this);
    category->setObjectName(QStringLiteral("documentCategoryField"));
    for (const DocumentCategory& entry : documentCategories())
        category->addItem(entry.label, entry.code);
    // Selects the entry whose code matches the document's category. A code absent from the list
    // gives -1, which leaves the combo box without a selection.
    category->setCurrentIndex(category->findData(documentCategoryCode(document)));
    column->addWidget(labelledField(QStringLiteral("Catégorie"), category, this));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("editDocumentCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    save = buttons->addButton(QStringLiteral("Enregistrer"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("editDocumentSave"));
    save->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The lambda may run long after construction, so it holds a guarded pointer that turns null if
    // the widget is destroyed.
    QPointer<QWidget> host = messages;
    connect(buttons, &QDialogButtonBox::accepted, this, [this, host] {
        // Trimming serves only this check: a name of spaces is refused, while "  Plan " passes and
        // stays in the field with its spaces.
        if (name->text().trimmed().isEmpty()) {
            SnackbarUtil::showError(
                host ? host.data() : this, QStringLiteral("Le nom du document ne peut pas être vide."));
            // Returning before accept() keeps the dialog open with the input intact, so the name
            // can be corrected.
            return;
        }
        accept();
    });
    column->addWidget(buttons);
    setMinimumWidth(400);
    name->setFocus();
    // With the whole name selected, typing replaces it at once.
    name->selectAll();
}

// Shows the versions in the order of the list, without sorting them. An empty list leaves just the
// title and the close button. Nothing is returned, because the dialog manages its own lifetime.
void openDocumentVersionHistory(const QList<Attachment>& versions, QWidget* context)
{
    using namespace project_create;
    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("versionHistoryDialog"));
    dialog->setWindowTitle(QStringLiteral("Historique des versions"));
    // Nobody else holds the dialog, so it must free itself on closing; otherwise each opening
    // would leave one behind until the parent window goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFixedWidth(400);
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Historique des versions"), dialog);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    for (const Attachment& version : versions) {
        auto* line = new QWidget(dialog);
        line->setObjectName(QStringLiteral("versionLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto* number = new QLabel(QStringLiteral("v") + documentVersionText(version), line);
        setRole(number, Role::strong);
        row->addWidget(number, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // The dialog has a fixed width, so a long file name is shortened here instead of widening
        // the line.
        auto* name = new ElidedLabel(version.fileName, line);
        name->setObjectName(QStringLiteral("versionName"));
        texts->addWidget(name);
        // The stored moment is converted to local time before formatting; a version without one
        // shows a dash, keeping the three-part line below in shape.
        const QString at = version.addedAt ? DayText::slashedWithTime(version.addedAt->toLocalTime())
                                           : QStringLiteral("—");
        auto* meta = wrapped(documentTextOr(version.addedBy) + QStringLiteral(" · ") + at
                + QStringLiteral(" · ") + version.sizeLabel(),
            line, Role::caption);
        meta->setObjectName(QStringLiteral("versionMeta"));
        texts->addWidget(meta);
        row->addLayout(texts, 1);
        // The mark follows the version's own flag, not its position, so it stays right whatever
        // order the list has.
        if (version.latest) {
            QLabel* check = iconLabel(QStringLiteral("check_circle"), kWizardGreen, 18, line);
            check->setObjectName(QStringLiteral("versionLatest"));
            row->addWidget(check, 0, Qt::AlignVCenter);
        }
        column->addWidget(line);
    }
    auto* buttons = new QDialogButtonBox(dialog);
    // The reject role sends this button through reject(), the same way out as Escape; no result is
    // read afterwards.
    QPushButton* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("versionHistoryClose"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    // open() does not wait, so the function returns while the dialog is still showing. The widgets
    // belong to the dialog and the versions are not used after this.
    dialog->open();
    close->setFocus();
}

} // namespace zantiro
