/*
 * Asks for confirmation before an instrument is marked as rejected, and passes the optional reason
 * to a callback. askRejectReason() creates the dialog, connects its accepted signal and opens it
 * without waiting, so the answer arrives later through the event loop. Nothing here changes the
 * instrument: that is left to the callback.
 */
#include "features/purchase/purchase_payment_reminder/presentation/reminder_reject_dialog.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace zantiro {

ReminderRejectDialog::ReminderRejectDialog(const QString& message, QWidget* parent)
    : QDialog(parent)
{
    const AppColors& c = AppTheme::colors();
    setObjectName(QStringLiteral("reminder_reject_dialog"));
    setWindowTitle(QStringLiteral("Marquer comme rejeté"));
    setMinimumWidth(400);
    setMaximumWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("warning_amber"), c.error).pixmap(QSize(28, 28)));
    heading->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Marquer comme rejeté"), this);
    setRole(title, Role::dialogTitle);
    keepAlignedToLayout(title, Qt::AlignLeft);
    heading->addWidget(title, 1);
    column->addLayout(heading);

    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("reminder_reject_message"));
    text->setWordWrap(true);
    keepAlignedToLayout(text, Qt::AlignLeft);
    column->addWidget(text);

    auto* caption = new QLabel(QStringLiteral("Motif (facultatif)"), this);
    setRole(caption, Role::fieldLabel);
    keepAlignedToLayout(caption, Qt::AlignLeft);
    column->addWidget(caption);
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("reminder_reject_reason"));
    // Tab moves on to the buttons instead of typing a tab character into the reason.
    m_reason->setTabChangesFocus(true);
    // Two lines inside the field's padding and border.
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 2 + 36);
    caption->setBuddy(m_reason);
    column->addWidget(m_reason);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("reminder_reject_cancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_confirm = new QPushButton(AppIcons::icon(AppIcon::check, AppTheme::colors().onPrimary),
        QStringLiteral("Confirmer le rejet"), this);
    m_confirm->setObjectName(QStringLiteral("reminder_reject_confirm"));
    m_confirm->setProperty("variant", QStringLiteral("destructive"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    // Cancelling ends in reject(), as Escape does, so accepted is not emitted and the callback
    // does not run.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    // The user can type at once. Enter adds a line in this field and does not confirm the dialog.
    m_reason->setFocus();
}

// Only the two ends are trimmed: line breaks inside the reason stay, and a reason of nothing but
// spaces comes back empty.
QString ReminderRejectDialog::reason() const { return m_reason->toPlainText().trimmed(); }

// `context` must not be null, since its window becomes the parent, and `onConfirmed` must hold a
// function, since it is called unchecked. The call returns while the dialog is still open.
void askRejectReason(QWidget* context, const QString& message, std::function<void(QString)> onConfirmed)
{
    auto* dialog = new ReminderRejectDialog(message, context->window());
    // The dialog frees itself once closed. Qt defers that deletion to the event loop, so the
    // reason can still be read while accepted is handled.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The parent is the whole window, so `context`, a page inside it for instance, can be deleted
    // while the dialog stays open. The guarded pointer then turns null and the answer is dropped.
    QPointer<QWidget> alive = context;
    QObject::connect(
        dialog, &QDialog::accepted, dialog, [alive, dialog, onConfirmed = std::move(onConfirmed)] {
            if (alive)
                onConfirmed(dialog->reason());
        });
    dialog->open();
}

} // namespace zantiro
