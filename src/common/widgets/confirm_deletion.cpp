/*
 * Builds a window-modal question and returns without waiting for the answer, which arrives later
 * through the dialog's signals. The button box feeds the dialog's accept and reject, and
 * acceptance alone runs the callback. The dialog deletes itself once closed, so each call builds a
 * new one.
 */
#include "common/widgets/confirm_deletion.h"

#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

void confirmDeletion(QWidget* context, const QString& namePrefix, std::function<void()> onConfirmed)
{
    // The context must not be null. Its window is the dialog's parent, so the modality blocks that
    // window.
    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(namePrefix + QStringLiteral("_dialog"));
    dialog->setWindowTitle(QStringLiteral("Confirmation"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Confirmation"), dialog);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    column->addWidget(new QLabel(QStringLiteral("Êtes-vous sûr de vouloir supprimer cet élément ?"), dialog));
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(namePrefix + QStringLiteral("_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Enter answers no, as Escape does: deleting takes a deliberate click or Tab then Enter.
    cancel->setDefault(true);
    QPushButton* confirm = buttons->addButton(QStringLiteral("Supprimer"), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(namePrefix + QStringLiteral("_confirm"));
    confirm->setProperty("variant", QStringLiteral("destructive"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    column->addWidget(buttons);
    // With the context as receiver, Qt drops the connection when the context is destroyed, so the
    // callback cannot run after it.
    QObject::connect(dialog, &QDialog::accepted, context, std::move(onConfirmed));
    dialog->open();
    // A focused auto-default button becomes the dialog's default, so the focus goes to the button
    // that already holds that role.
    cancel->setFocus();
}

} // namespace zantiro
