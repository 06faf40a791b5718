/*
 * Builds the modal form that collects a rejection reason and a free comment, then hands both to a
 * callback. ask() creates it, refills it through showChoice() when an earlier choice is given, and
 * listens for its end. "Rejeter" stores the pair before closing, so a stored choice is what tells
 * a confirmed close from a cancelled one. Each combo entry shows label() text but carries the
 * enum's name as data, the key used to read the selection and to restore it.
 */
#include "features/reference_catalog/presentation/reference_reject_dialog.h"

#include "common/widgets/labelled_field.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace zantiro {

ReferenceRejectDialog::ReferenceRejectDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("reference_reject_dialog"));
    setWindowTitle(QStringLiteral("Rejeter cette référence"));
    setFixedWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(windowTitle(), this);
    setRole(title, Role::dialogTitle);
    keepAlignedToLayout(title, Qt::AlignLeft);
    column->addWidget(title);

    m_reason = new QComboBox(this);
    m_reason->setObjectName(QStringLiteral("reference_reject_reason"));
    for (const auto& [reason, name] : ReferenceEnumNames<RejectionReason>::values)
        m_reason->addItem(label(reason), QString::fromLatin1(name));
    m_reason->setCurrentIndex(0);
    column->addWidget(labelledField(QStringLiteral("Motif"), m_reason, this));

    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("reference_reject_comment"));
    // Tab leaves the comment for the next field instead of typing a tab into it.
    m_comment->setTabChangesFocus(true);
    const QFontMetrics metrics(m_comment->font());
    // Two text lines plus 16 pixels: a line spacing of 17 gives a height of 50.
    m_comment->setFixedHeight(metrics.lineSpacing() * 2 + 16);
    column->addWidget(labelledField(QStringLiteral("Commentaire (optionnel)"), m_comment, this));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("reference_reject_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    m_reject = new QPushButton(QStringLiteral("Rejeter"), buttons);
    m_reject->setObjectName(QStringLiteral("reference_reject_confirm"));
    buttons->addButton(m_reject, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The choice must be set before accept(), which emits finished: ask() reads it there. The
    // box's own accepted signal is left unconnected, so this handler alone confirms.
    connect(m_reject, &QPushButton::clicked, this, [this] {
        const auto reason = fromNameOrNull<RejectionReason>(m_reason->currentData().toString());
        m_choice
            = Choice { reason.value_or(RejectionReason::invalidBarcode), m_comment->toPlainText().trimmed() };
        accept();
    });
    column->addWidget(buttons);
    m_reason->setFocus();
}

QString ReferenceRejectDialog::label(RejectionReason reason)
{
    switch (reason) {
    case RejectionReason::invalidBarcode:
        return QStringLiteral("Code-barres invalide");
    case RejectionReason::internalCode:
        return QStringLiteral("Code interne (pas un vrai code-barres fabricant)");
    case RejectionReason::duplicate:
        return QStringLiteral("Doublon d'une autre fiche");
    case RejectionReason::notAProduct:
        return QStringLiteral("Ne correspond pas à un produit");
    case RejectionReason::badData:
        return QStringLiteral("Données incorrectes");
    case RejectionReason::other:
        return QStringLiteral("Autre motif");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

void ReferenceRejectDialog::showChoice(const Choice& sent)
{
    // The entry is looked up by its name, not by its position; a reason absent from the table
    // leaves the selection as it was.
    for (const auto& [reason, name] : ReferenceEnumNames<RejectionReason>::values)
        if (reason == sent.first)
            m_reason->setCurrentIndex(m_reason->findData(QString::fromLatin1(name)));
    m_comment->setPlainText(sent.second);
}

void ReferenceRejectDialog::ask(
    QWidget* context, std::function<void(Choice)> onChosen, std::optional<Choice> sent)
{
    auto* dialog = new ReferenceRejectDialog(context->window());
    if (sent)
        dialog->showChoice(*sent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The context may be destroyed while its window, the dialog's parent, lives on: the guard then
    // drops the choice.
    QPointer<QWidget> guard = context;
    connect(dialog, &QDialog::finished, dialog, [dialog, guard, onChosen = std::move(onChosen)] {
        if (guard && dialog->choice())
            onChosen(*dialog->choice());
    });
    // open() returns at once, so ask() ends before the user has answered.
    dialog->open();
}

} // namespace zantiro
