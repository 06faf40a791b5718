/*
 * Builds the dialog that asks the user to sign in again and holds it on screen until its opener
 * takes it down. A click only announces confirmed(); closing goes through closeDialog(), which
 * raises the flag that closeEvent checks.
 */
#include "core/ui/relogin_dialog.h"

#include "core/network/relogin_prompt.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

// CustomizeWindowHint drops the default title-bar controls, and WindowTitleHint brings back the
// title alone.
ReloginDialog::ReloginDialog(bool tenantMismatch, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_message(new QLabel(ReloginPrompt::textFor(tenantMismatch), this))
    , m_button(new QPushButton(ReloginPrompt::kButton, this))
{
    setObjectName(QStringLiteral("reloginDialog"));
    setWindowTitle(ReloginPrompt::kTitle);
    setWindowModality(Qt::WindowModal);
    m_message->setObjectName(QStringLiteral("reloginMessage"));
    m_message->setWordWrap(true);
    m_button->setObjectName(QStringLiteral("reloginButton"));
    m_button->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_button, &QPushButton::clicked, this, [this] {
        // Disabled before the signal goes out, so a second click cannot confirm twice.
        m_button->setEnabled(false);
        Q_EMIT confirmed();
    });
}

void ReloginDialog::closeDialog()
{
    // Raised before done(), so that a close event arriving from here on is accepted.
    m_closing = true;
    done(QDialog::Accepted);
}

void ReloginDialog::reject()
{
    // Escape and the window manager's close lead here: the re-login is the only way out.
}

void ReloginDialog::closeEvent(QCloseEvent* event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

} // namespace zantiro
