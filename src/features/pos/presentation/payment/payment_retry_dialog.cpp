/*
 * Shows the payment dialogs and suspends the caller until they close: one returns whether to try
 * again, the other only informs. Both build their dialog on the caller's top-level window, set the
 * default button and the focus, then wait through awaitDialog().
 */
#include "features/pos/presentation/payment/payment_retry_dialog.h"

#include "common/widgets/kit/await_dialog.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace zantiro {

QCoro::Task<bool> askPaymentRetry(QWidget* window, QString title, QString text, bool retryMayHelp)
{
    // The dialog deletes itself on close and can also go with its parent, so a QPointer holds it:
    // it turns null instead of dangling across the wait.
    QPointer<QDialog> dialog = new QDialog(window ? window->window() : nullptr);
    dialog->setObjectName(QStringLiteral("pos-payment-retry-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    auto* heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("pos-payment-retry-title"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(AppTheme::font(TextStyle::titleLarge));
    column->addWidget(heading);
    auto* body = new QLabel(text, dialog);
    body->setObjectName(QStringLiteral("pos-payment-retry-text"));
    body->setTextFormat(Qt::PlainText); // the server's words, never markup
    body->setWordWrap(true);
    column->addWidget(body);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setObjectName(QStringLiteral("pos-payment-retry-close"));
    // Off on both buttons, so that moving the focus does not move the default chosen below.
    close->setAutoDefault(false);
    auto* retry = new QPushButton(QStringLiteral("Réessayer"), dialog);
    retry->setObjectName(QStringLiteral("pos-payment-retry-again"));
    retry->setAutoDefault(false); // the theme's plain button is the filled one
    actions->addWidget(close);
    actions->addWidget(retry);
    column->addLayout(actions);
    // The two buttons differ only in the result code they leave, which is read after the wait.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(retry, &QPushButton::clicked, dialog, &QDialog::accept);
    // Enter does what the cashier most likely wants; the focus starts there too.
    QPushButton* preferred = retryMayHelp ? retry : close;
    preferred->setDefault(true);
    preferred->setFocus();
    // The pointer is tested after the wait, since the dialog may be destroyed meanwhile. That
    // case, like a false from awaitDialog(), counts as a refusal.
    if (!co_await awaitDialog(dialog) || !dialog)
        co_return false;
    // Escape rejects the dialog as "Fermer" does, so only "Réessayer" gives true.
    co_return dialog->result() == QDialog::Accepted;
}

QCoro::Task<> tellPaymentNotice(QWidget* window, QString title, QString text)
{
    QPointer<QDialog> dialog = new QDialog(window ? window->window() : nullptr);
    dialog->setObjectName(QStringLiteral("pos-payment-notice-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    auto* heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("pos-payment-notice-title"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(AppTheme::font(TextStyle::titleLarge));
    column->addWidget(heading);
    auto* body = new QLabel(text, dialog);
    body->setObjectName(QStringLiteral("pos-payment-notice-text"));
    // The text is shown as it stands, even when it looks like markup.
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    column->addWidget(body);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("pos-payment-notice-ok"));
    ok->setDefault(true);
    actions->addWidget(ok);
    column->addLayout(actions);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    ok->setFocus();
    // The outcome is dropped: with a single button there is no choice to report, and the caller
    // resumes however the dialog ended.
    QCoro::Task<bool> shown = awaitDialog(dialog);
    co_await shown;
}

} // namespace zantiro
