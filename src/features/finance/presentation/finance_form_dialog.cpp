/*
 * Lays out a finance entry dialog and carries one entry from the accept button to its outcome.
 * send() checks the fields, takes the request from the subclass and starts it; ended() then closes
 * the dialog, hands over to askSecond() or shows a refusal. m_sending is set before the request
 * starts and stays set while the second-entry question is open, so one press is dealt with at a
 * time. Subclasses add their fields through addChoice(), addNote() and fields(), and the reading
 * order of the tab key is worked out only when the dialog shows.
 */
#include "features/finance/presentation/finance_form_dialog.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/second_write.h"
#include "common/widgets/ui_locale.h"
#include "common/widgets/whole_height.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace zantiro {

FinanceFormDialog::FinanceFormDialog(
    const QString& title, const QString& acceptText, const QString& name, QWidget* parent)
    : QDialog(parent)
{
    // The dialog's object name is also the stem for its parts: the name "x" gives "x_title",
    // "x_refusal", "x_cancel" and "x_accept".
    setObjectName(name);
    setWindowTitle(title);
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(name + QStringLiteral("_title"));
    setRole(heading, Role::dialogTitle);
    keepAlignedToLayout(heading, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(heading);
    m_fields = new QVBoxLayout;
    column->addLayout(m_fields);
    m_refusal = new QLabel(this);
    m_refusal->setObjectName(name + QStringLiteral("_refusal"));
    setTone(m_refusal, Tone::danger);
    m_refusal->setWordWrap(true);
    keepAlignedToLayout(m_refusal, Qt::AlignLeft | Qt::AlignVCenter);
    m_refusal->hide();
    column->addWidget(m_refusal);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(name + QStringLiteral("_cancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_accept = new QPushButton(acceptText, this);
    m_accept->setObjectName(name + QStringLiteral("_accept"));
    m_accept->setDefault(true);
    row->addWidget(m_cancel);
    row->addWidget(m_accept);
    column->addLayout(row);
    keepWholeHeight(this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_accept, &QPushButton::clicked, this, &FinanceFormDialog::send);
}

void FinanceFormDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The fields are added after the buttons were made.
    tabInReadingOrder(this);
    if (m_first)
        m_first->setFocus(Qt::OtherFocusReason);
}

// The row index is the only link back to the enumeration: the template passes int(initial) as the
// row and chosen() casts the row back. The items must therefore stand in the order of the
// enumeration's values, counted from 0.
QComboBox* FinanceFormDialog::addChoice(
    const QString& label, const QString& name, const QStringList& items, int initial)
{
    auto* caption = new QLabel(label, this);
    setRole(caption, Role::fieldLabel);
    keepAlignedToLayout(caption, Qt::AlignLeft | Qt::AlignVCenter);
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(initial);
    caption->setBuddy(box);
    m_fields->addWidget(caption);
    m_fields->addWidget(box);
    return box;
}

// Qt gives -1 when no row is selected, which chosen() turns into its fallback.
int FinanceFormDialog::chosenIndex(const QComboBox* box) { return box->currentIndex(); }

CustomFormTextFieldForm* FinanceFormDialog::addNote(const QString& name)
{
    auto* note = new CustomFormTextFieldForm({ .label = QStringLiteral("Note") }, this);
    note->setObjectName(name);
    m_fields->addWidget(note);
    return note;
}

// isHidden() is true only when the label itself was hidden, so a refusal set before the dialog
// shows is still returned; isVisible() would miss it.
QString FinanceFormDialog::refusal() const { return m_refusal->isHidden() ? QString() : m_refusal->text(); }

void FinanceFormDialog::send()
{
    if (m_sending || !CustomFormTextFieldForm::validateForm(this))
        return;
    const std::optional<Request> made = request();
    if (!made)
        return;
    // The old refusal goes only once a new request really starts; a press stopped by a field
    // leaves it standing.
    m_refusal->hide();
    setSending(true);
    startTask(
        this, (*made)(), [this](const Sent& sent) { ended(sent); },
        [this](const std::exception_ptr& error) {
            setSending(false);
            m_refusal->setText(QStringLiteral("Erreur: ") + failureWords(error));
            m_refusal->show();
        });
}

void FinanceFormDialog::ended(const Sent& sent)
{
    const WriteEnd& end = sent.end;
    // A record found by reading back counts as success only if it is this entry's own. One flagged
    // as earlier holds other figures and must not close the dialog here.
    if (end.isSaved() || (end.found && !end.earlier)) {
        accept();
        return;
    }
    // Returns with the buttons still off: askSecond() turns them on once the user has answered.
    if (end.earlierIsSaved()) {
        askSecond(sent.question);
        return;
    }
    setSending(false);
    m_refusal->setText(end.status == WriteStatus::unknown
            ? writeFailureWords(end, unconfirmed())
            : QStringLiteral("Erreur: ") + failureWords(end.failure));
    m_refusal->show();
    // After a refusal the figures on the page still hold; after another end they may have changed,
    // so the subclass gets to read them again.
    if (end.status != WriteStatus::refused)
        reread();
}

// The earlier entry is on the server: another one only when the user says so.
void FinanceFormDialog::askSecond(const QString& question)
{
    startTask(this,
        askSecondWrite(this,
            question.isEmpty()
                ? QStringLiteral("L'envoi précédent est enregistré. Enregistrer aussi celui-ci ?")
                : question),
        [this](bool again) {
            // Must come before send(), which returns at once while m_sending is set.
            setSending(false);
            if (again)
                send();
            else
                accept();
        });
}

QString FinanceFormDialog::secondQuestion(const QString& stored, const QString& asked)
{
    return stored + QStringLiteral(". Enregistrer aussi ") + asked + QStringLiteral(" ?");
}

void FinanceFormDialog::showUnconfirmedEarlier()
{
    // Quotes the accept button's own caption, so the sentence names the button the user sees in
    // each dialog.
    m_refusal->setText(
        QStringLiteral("L'envoi précédent n'est pas confirmé : il est repris tel qu'il est parti. "
                       "Appuyez sur « %1 » pour le confirmer, il ne sera pas fait deux fois.")
            .arg(m_accept->text()));
    m_refusal->show();
}

void FinanceFormDialog::setSending(bool sending)
{
    m_sending = sending;
    m_accept->setEnabled(!sending);
    m_cancel->setEnabled(!sending);
}

} // namespace zantiro
