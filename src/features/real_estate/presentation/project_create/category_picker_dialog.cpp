/*
 * Shows a small dialog with a list of document categories and reports the chosen code through a
 * callback. ask() builds the dialog, opens it without blocking and hands over the answer when it
 * finishes. The combo box holds the selection throughout, with labels for display and codes as
 * item data.
 */
#include "features/real_estate/presentation/project_create/category_picker_dialog.h"

#include "common/attachments/attachment.h"
#include "common/widgets/labelled_field.h"
#include "core/theme/app_theme.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

CategoryPickerDialog::CategoryPickerDialog(int fileCount, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("categoryPickerDialog"));
    setWindowTitle(titleFor(fileCount));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(titleFor(fileCount), this);
    title->setObjectName(QStringLiteral("categoryPickerTitle"));
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("categoryPickerCombo"));
    for (const DocumentCategory& category : documentCategories())
        m_categories->addItem(category.label, category.code);
    // The default is found by code, so it doesn't depend on the list's order. If no entry had this
    // code, findData() would give -1 and the combo box would start with nothing selected.
    m_categories->setCurrentIndex(m_categories->findData(QStringLiteral("OTHER")));
    column->addWidget(labelledField(QStringLiteral("Catégorie"), m_categories, this));
    auto* buttons = new QDialogButtonBox(this);
    // The button roles decide which signal the box emits, accepted or rejected, and so which
    // result finished() carries.
    m_cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("categoryPickerCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_add = buttons->addButton(QStringLiteral("Ajouter"), QDialogButtonBox::AcceptRole);
    m_add->setObjectName(QStringLiteral("categoryPickerAdd"));
    m_add->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    setMinimumWidth(360);
    // Choosing starts in the list.
    m_categories->setFocus();
}

QString CategoryPickerDialog::titleFor(int fileCount)
{
    // 0 and 1 both take the singular; 3 gives "Catégorie de ces 3 documents".
    return fileCount < 2 ? QStringLiteral("Catégorie de ce document")
                         : QStringLiteral("Catégorie de ces %1 documents").arg(fileCount);
}

// Reads the item data, not the visible label; with nothing selected the result is an empty string.
QString CategoryPickerDialog::selectedCode() const { return m_categories->currentData().toString(); }

CategoryPickerDialog* CategoryPickerDialog::ask(
    QWidget* context, int fileCount, std::function<void(std::optional<QString>)> onAnswer)
{
    // The parent is the whole window, so the dialog can outlive context itself; the guard below
    // covers that case.
    auto* dialog = new CategoryPickerDialog(fileCount, context->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<QWidget> guard = context;
    // Using context as the receiver drops the connection when it is destroyed. Deletion on close
    // is deferred, so the dialog's selection can still be read here. Escape and closing the window
    // also finish as rejected and yield nullopt.
    connect(dialog, &QDialog::finished, context, [dialog, guard, onAnswer](int result) {
        if (!guard || !onAnswer)
            return;
        onAnswer(result == QDialog::Accepted ? std::optional<QString>(dialog->selectedCode()) : std::nullopt);
    });
    // open() returns at once, so the pointer returned below is valid only until the dialog closes
    // and is deleted.
    dialog->open();
    dialog->m_categories->setFocus();
    return dialog;
}

} // namespace zantiro
