/*
 * Creates a customer from a short form and copes with a server answer that never arrives. create()
 * reads the fields, sends them through write() and either accepts the dialog with the returned
 * record or stays open with an error. An attempt whose outcome is unknown is kept in the
 * unconfirmed writes under kTarget, outside the dialog; the next press, here or in a new dialog,
 * starts from it. Once the customer is known to exist, further presses update it instead of
 * creating another.
 */
#include "features/clients/presentation/public/quick_client_dialog.h"

#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/clients/public/client_use_cases.h"
#include "features/clients/public/providers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// The user's one quick creation: a dialog opened again over it finds it.
const QString kTarget = QStringLiteral("clients/quick-create");

// Turns "" and "   " into no value, and " 0612 " into "0612".
std::optional<QString> unlessBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QLineEdit* field(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

QuickClientDialog::QuickClientDialog(ProviderContainer& container, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("quick_client_dialog"));
    setWindowTitle(QStringLiteral("Nouveau client"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(windowTitle(), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* fields = new QWidget(scroll);
    auto* form = new QFormLayout(fields);
    m_firstName = field("quick_client_first_name", fields);
    m_lastName = field("quick_client_last_name", fields);
    m_phone = field("quick_client_phone", fields);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = field("quick_client_email", fields);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addRow(QStringLiteral("Prénom"), m_firstName);
    form->addRow(QStringLiteral("Nom"), m_lastName);
    form->addRow(QStringLiteral("Téléphone (optionnel)"), m_phone);
    form->addRow(QStringLiteral("Email (optionnel)"), m_email);
    scroll->setWidget(fields);
    column->addWidget(scroll);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("quick_client_cancel"));
    m_cancel->setFlat(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_create = new QPushButton(QStringLiteral("Créer et sélectionner"), this);
    m_create->setObjectName(QStringLiteral("quick_client_create"));
    // Enter in a field presses this button.
    m_create->setDefault(true);
    connect(m_create, &QPushButton::clicked, this, [this] { fireAndForget(create()); });
    buttons->addWidget(m_create);
    column->addLayout(buttons);
    // Opened over a creation still unconfirmed: that creation, as it was sent.
    if (const std::optional<Unconfirmed> pending
        = m_container.read(unconfirmedWritesProvider).first<Unconfirmed>(kTarget)) {
        // An absent phone or e-mail shows as an empty field, which clientFrom() turns back into an
        // absent one; untouched fields therefore still compare equal to what was sent.
        m_firstName->setText(pending->sent.firstName.value_or(QString()));
        m_lastName->setText(pending->sent.lastName.value_or(QString()));
        m_phone->setText(pending->sent.phone.value_or(QString()));
        m_email->setText(pending->sent.email.value_or(QString()));
    }
    m_firstName->setFocus();
}

// Blank names become empty strings, while a blank phone or e-mail becomes no value. sameTyped()
// relies on this one form: a space added after a name is trimmed away and does not count as a
// change.
Client QuickClientDialog::clientFrom(
    const QString& firstName, const QString& lastName, const QString& phone, const QString& email)
{
    Client client;
    client.customerType = QStringLiteral("INDIVIDUAL");
    client.walkIn = false;
    client.firstName = firstName.trimmed();
    client.lastName = lastName.trimmed();
    client.email = unlessBlank(email);
    client.phone = unlessBlank(phone);
    client.invoiceRequired = false;
    client.receiptOnly = false;
    client.creditAllowed = false;
    client.creditLimit = 0;
    client.active = true;
    return client;
}

// Sends one write, or two when an unconfirmed creation turns out to have been made and the fields
// have changed since. Each wait may outlive the dialog, so self is tested after it before any
// member is touched.
QCoro::Task<> QuickClientDialog::create()
{
    if (m_busy)
        co_return;
    // Tested before the dialog turns busy, so this return leaves the form usable.
    if (m_firstName->text().trimmed().isEmpty() && m_lastName->text().trimmed().isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Indiquez au moins le nom ou le prénom du client."));
        co_return;
    }
    setBusy(true);
    QPointer<QuickClientDialog> self = this;
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const std::optional<Unconfirmed> pending = writes.first<Unconfirmed>(kTarget);
    // The customer may have been made through an earlier dialog; taking it over makes this press
    // an update.
    if (pending && pending->made)
        m_made = pending->made;
    WriteIntent intent = writes.take(kTarget);
    Client client = clientFrom(m_firstName->text(), m_lastName->text(), m_phone->text(), m_email->text());
    // A creation left unconfirmed goes again as first sent, under its key, so the server makes one
    // customer; what was typed since follows as that customer's update.
    const bool typedSince = pending && !sameTyped(pending->sent, client);
    if (m_made) {
        // Laying the fields over the made customer keeps its id, and the id is what makes write()
        // update.
        client = typedOver(*m_made, client);
        // A change of the made customer typed since is another intent.
        if (typedSince) {
            writes.forget(kTarget);
            intent = writes.take(kTarget);
        }
    }
    // Say "Ana" went out unconfirmed and the field now reads "Anna": "Ana" goes again first, and
    // "Anna" follows as an update once the record is back. With a customer already made, or
    // nothing changed, the current fields go directly.
    const Client first = !m_made && typedSince ? pending->sent : client;
    QCoro::Task<WriteResult<Client>> writing = write(intent, first);
    WriteResult<Client> result = co_await writing;
    if (!self)
        co_return;
    // Done already and read back: the first attempt made it.
    const auto done = [&result] {
        // The result is captured by reference, so after the second write the same test judges the
        // update.
        return (result.isSaved() || (result.status == WriteStatus::alreadyDone && result.retried))
            && result.record;
    };
    // Follows what was sent most recently, as that is what must be kept if the outcome stays
    // unknown.
    Client last = first;
    if (done() && !m_made && typedSince) {
        // From here the dialog edits the customer the server made.
        m_made = *result.record;
        client = typedOver(*m_made, client);
        last = client;
        QCoro::Task<WriteResult<Client>> updating = write(intent, client);
        result = co_await updating;
        if (!self)
            co_return;
    }
    // Kept past this dialog while unknown: opened again, it shows what went and sends it again.
    if (!done() && intent.isPending())
        writes.replace(kTarget, Unconfirmed { last, m_made });
    else
        writes.forget(kTarget);
    setBusy(false);
    if (done()) {
        m_created = *result.record;
        accept();
        co_return;
    }
    // The dialog stays open with its fields as typed. m_made also stays, so another press after a
    // refused update tries the update again.
    if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(this, writeFailureWords(result));
    else
        SnackbarUtil::showError(this, failureWords(result.failure));
}

// The customer's creation, or its update once made, under the intent.
QCoro::Task<WriteResult<Client>> QuickClientDialog::write(WriteIntent intent, Client client)
{
    // The use cases and the client are held by value in the two functions below, so the write does
    // not need the dialog to stay alive.
    const std::shared_ptr<CreateClientUseCase> creator = m_container.read(createClientUseCaseProvider);
    const std::shared_ptr<UpdateClientUseCase> updater = m_container.read(updateClientUseCaseProvider);
    const std::shared_ptr<FindWrittenClientUseCase> find = m_container.read(findWrittenClientUseCaseProvider);
    return writeOnce(
        intent,
        [creator, updater, client](IdempotencyKey key) {
            // The id alone decides: clientFrom() sets none, so a new customer is created, and a
            // record that has one is updated.
            return client.id ? updater->call(client, std::move(key)) : creator->call(client, std::move(key));
        },
        [find, client]() { return find->call(client); });
}

// Starts from the stored record, so its id and the settings the form does not show survive instead
// of falling back to clientFrom()'s defaults.
Client QuickClientDialog::typedOver(Client stored, const Client& typed)
{
    stored.firstName = typed.firstName;
    stored.lastName = typed.lastName;
    stored.phone = typed.phone;
    stored.email = typed.email;
    return stored;
}

// Compares only the four fields the form can change; the id and the other settings play no part.
bool QuickClientDialog::sameTyped(const Client& a, const Client& b)
{
    return a.firstName == b.firstName && a.lastName == b.lastName && a.phone == b.phone && a.email == b.email;
}

// create() also tests m_busy itself, so a second call during a write returns without sending
// anything.
void QuickClientDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_create->setText(busy ? QStringLiteral("Création...") : QStringLiteral("Créer et sélectionner"));
    m_create->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

} // namespace zantiro
