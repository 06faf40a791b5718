/*
 * Builds a small form that the caller fills field by field, then waits for its end as a coroutine.
 * addNote() and addField() append to an inner layout above the buttons, so the order of the calls
 * is the order on screen. The confirming button and Enter in the last field both lead to
 * confirm(), where the caller's check may keep the dialog open. run() turns the way it closed into
 * a bool.
 */
#include "features/b2b_portal/presentation/supplier/supplier_dialog.h"

#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/labelled_field.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zantiro::b2b {

SupplierDialog::SupplierDialog(
    QWidget* parent, const QString& objectName, const QString& title, const QString& confirmLabel)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto* heading = new QLabel(title, this);
    setRole(heading, Role::dialogTitle);
    column->addWidget(heading);
    m_fields = new QVBoxLayout;
    m_fields->setSpacing(12);
    column->addLayout(m_fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(objectName + QStringLiteral("_cancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in any field
    // would then click one of them. Both are switched off so that Enter confirms from the last
    // field alone.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_confirm = new QPushButton(confirmLabel, this);
    m_confirm->setObjectName(objectName + QStringLiteral("_confirm"));
    m_confirm->setAutoDefault(false);
    connect(m_confirm, &QPushButton::clicked, this, &SupplierDialog::confirm);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
}

void SupplierDialog::addNote(const QString& text)
{
    auto* note = new QLabel(text, this);
    note->setWordWrap(true);
    setRole(note, Role::muted);
    m_fields->addWidget(note);
}

QLineEdit* SupplierDialog::addField(
    const QString& objectName, const QString& label, const QString& text, const QString& helpText)
{
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(objectName);
    m_fields->addWidget(labelledField(label, edit, this));
    if (!helpText.isEmpty()) {
        auto* help = new QLabel(helpText, this);
        setRole(help, Role::caption);
        m_fields->addWidget(help);
    }
    // The role of last field moves on: when B is added after A, Enter in A stops confirming and B
    // takes over. A keeps the focus proxy, which is set only while there is no earlier field.
    if (m_last)
        disconnect(m_last, &QLineEdit::returnPressed, this, &SupplierDialog::confirm);
    else
        setFocusProxy(edit);
    connect(edit, &QLineEdit::returnPressed, this, &SupplierDialog::confirm);
    m_last = edit;
    return edit;
}

void SupplierDialog::confirm()
{
    // Without a check the dialog is accepted at once.
    if (m_check && !m_check())
        return;
    accept();
}

QCoro::Task<bool> SupplierDialog::run()
{
    // The parent may delete the dialog during the wait, so no member is touched after it until
    // this pointer has been tested.
    QPointer<SupplierDialog> self(this);
    if (focusProxy())
        focusProxy()->setFocus(Qt::OtherFocusReason);
    QCoro::Task<bool> waiting = awaitDialog(this);
    const bool finished = co_await waiting;
    if (!finished || !self)
        co_return false;
    // Deferred, not immediate, because the caller still reads the fields after this returns. It
    // must do so before it waits for anything else, since the dialog may be gone by then.
    deleteLater();
    co_return result() == QDialog::Accepted;
}

} // namespace zantiro::b2b
