/*
 * Builds the window-modal profile dialog from a user value and shows it without blocking. The
 * texts are copied into labels once, so a later change of the user does not reach an open dialog.
 * Its one button accepts the dialog, which closes it and, through WA_DeleteOnClose, deletes it.
 */
#include "features/home/presentation/profile_dialog.h"

#include "core/theme/app_theme.h"
#include "core/ui/bounded_text.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

QDialog* showProfileDialog(QWidget* context, const CurrentUser& user)
{
    // The parent is the context's top-level window, so the modality covers that whole window; a
    // null context gives a dialog without a parent.
    auto* dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("profileDialog"));
    dialog->setWindowTitle(QStringLiteral("Mon Profil"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Mon Profil"), dialog);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* intro
        = new QLabel(QStringLiteral("Ici tu peux afficher ou modifier ton profil utilisateur."), dialog);
    intro->setObjectName(QStringLiteral("profileIntro"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    // An empty name gets no row, rather than a caption with nothing after it; the company below
    // follows the same rule.
    if (!user.username.isEmpty()) {
        auto* name = new QLabel(QStringLiteral("Utilisateur : ") + boundedText(user.username), dialog);
        name->setObjectName(QStringLiteral("profileUser"));
        name->setWordWrap(true);
        column->addWidget(name);
    }
    if (!user.companyName.isEmpty()) {
        auto* company = new QLabel(QStringLiteral("Société : ") + boundedText(user.companyName), dialog);
        company->setObjectName(QStringLiteral("profileCompany"));
        company->setWordWrap(true);
        column->addWidget(company);
    }
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("profileClose"));
    close->setFlat(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(buttons);
    dialog->open();
    // The dialog deletes itself on closing, so a caller that keeps this pointer has to guard it,
    // with a QPointer for example.
    return dialog;
}

} // namespace zantiro
