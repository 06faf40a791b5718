#include "features/clients/presentation/public/quick_client_dialog.h"

#include "common/widgets/failure_words.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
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
    m_create->setDefault(true);
    connect(m_create, &QPushButton::clicked, this, [this] { fireAndForget(create()); });
    buttons->addWidget(m_create);
    column->addLayout(buttons);
    m_firstName->setFocus();
}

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

QCoro::Task<> QuickClientDialog::create()
{
    if (m_busy)
        co_return;
    if (m_firstName->text().trimmed().isEmpty() && m_lastName->text().trimmed().isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Indiquez au moins le nom ou le prénom du client."));
        co_return;
    }
    setBusy(true);
    QPointer<QuickClientDialog> self = this;
    const Client client
        = clientFrom(m_firstName->text(), m_lastName->text(), m_phone->text(), m_email->text());
    const std::shared_ptr<CreateClientUseCase> creator = m_container.read(createClientUseCaseProvider);
    const std::shared_ptr<FindWrittenClientUseCase> find = m_container.read(findWrittenClientUseCaseProvider);
    QCoro::Task<WriteResult<Client>> writing = writeOnce(
        m_intent, [creator, client](IdempotencyKey key) { return creator->call(client, std::move(key)); },
        [find, client]() { return find->call(client); });
    const WriteResult<Client> result = co_await writing;
    if (!self)
        co_return;
    setBusy(false);
    // Done already and read back: the first attempt made it.
    if ((result.isSaved() || (result.status == WriteStatus::alreadyDone && result.retried))
        && result.record) {
        m_created = *result.record;
        accept();
        co_return;
    }
    if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(this, writeFailureWords(result));
    else
        SnackbarUtil::showError(this, failureWords(result.failure));
}

void QuickClientDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_create->setText(busy ? QStringLiteral("Création...") : QStringLiteral("Créer et sélectionner"));
    m_create->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

} // namespace zantiro
