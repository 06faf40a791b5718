/*
 * Lets a supplier approve the pending requests of customers who want to be linked to it, by tying
 * each request to a client that is picked or newly created. Loads run from reload through fetch to
 * showLoaded, which fills the request cards and the identity panel above them. Saving the trade
 * name, publishing the catalogue, creating a client and activating a link each go through
 * writeOnce, under an intent taken for a named target. m_tenantId, set by reload, must be there
 * before the name or the catalogue can be sent, and m_madeClients carries a created client from a
 * failed approval to the next one. The coroutines that wait on the user or a write test a guarded
 * pointer before they touch the page again.
 */
#include "features/b2b_portal/presentation/supplier/b2b_supplier_requests_page.h"

#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/b2b_portal/data/erp_b2b.h"
#include "features/b2b_portal/presentation/supplier/supplier_dialog.h"
#include "features/b2b_portal/presentation/supplier/supplier_sheets.h"
#include "features/clients/presentation/public/client_picker_sheet.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace zantiro::b2b {

namespace {

// Ties the request to the supplier's own client by sending that client's id as the customer
// reference. The texts and the key are taken by value, so they live as long as the request; the
// client connection is a reference.
QCoro::Task<QJsonValue> activateLink(DioClient& client, QString linkId, qint64 clientId, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonValue> sending
        = client.postJson<QJsonValue>(erp::link(linkId, QStringLiteral("activate")),
            QJsonObject { { QStringLiteral("supplierCustomerRef"), clientId } }, {}, std::move(options));
    co_return co_await sending;
}

QCoro::Task<qint64> createLinkClient(DioClient& client, QJsonObject body, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> sending
        = client.postJson<QJsonObject>(erp::clients(), body, {}, std::move(options));
    const QJsonObject answer = co_await sending;
    const std::optional<qint64> id = erp::integerOf(answer.value(QStringLiteral("id")));
    // The id is what the link will be activated with, so an answer without a whole number there is
    // raised as an error and not passed on as a client.
    if (!id)
        throw EmptyAnswerError(QStringLiteral("La réponse ne porte pas d'identifiant de client."));
    co_return *id;
}

// Whether the server holds the trade name: its enable answer gives it back.
QCoro::Task<bool> holdsName(DioClient& client, WriteIntent enable, QString tenantId, QString name)
{
    // The comparison is exact, capitals and inner spaces included. It works because saveName trims
    // the name before it is sent and checked.
    QCoro::Task<erp::SupplierTenant> reading = erp::enableForLoad(client, enable, tenantId);
    co_return (co_await reading).displayName == name;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    setRole(label, Role::emphasis);
    return label;
}

std::optional<QString> emailOf(const QJsonObject& request)
{
    // An absent, non-text or empty email all give no value, so a card never gets a blank title and
    // falls back on the account id.
    const QJsonValue email = request.value(QStringLiteral("customerEmail"));
    if (!email.isString() || email.toString().isEmpty())
        return std::nullopt;
    return email.toString();
}

// "customerAccountId" shown as it comes.
QString accountIdText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        // Whole numbers are printed as integers first. As a plain double, 12345678 would come out
        // as "1.23457e+07", because QString::number keeps six significant digits by default.
        if (const std::optional<qint64> whole = erp::integerOf(value))
            return QString::number(*whole);
        return QString::number(value.toDouble());
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A null or absent id reads "null", and an array or an object gives an empty text.
    return value.isNull() || value.isUndefined() ? QStringLiteral("null") : QString();
}

} // namespace

B2BSupplierRequestsPage::B2BSupplierRequestsPage(ProviderContainer& container, QWidget* parent)
    : SupplierPageFrame(
        QStringLiteral("Demandes de rattachement B2B"), QStringLiteral("b2bSupplierRequestsPage"), parent)
    , m_container(container)
    , m_client(*container.read(dioClientProvider))
{
    m_approved = container.read(supplierLinksProvider);
    // The panel has to be built before the first reload, because showLoaded writes into its labels
    // and its name field without testing them.
    m_panel = buildPanel();
    addAboveList(m_panel);
    m_links = buildLinks();
    addAboveList(m_links);
    showApprovedLinks();
    reload();
}

// Builds the identity panel once; later loads only change its texts and whether it is visible. The
// rows read from top to bottom: identifier, trade name with its save button, then the catalogue
// button with its note.
QWidget* B2BSupplierRequestsPage::buildPanel()
{
    const AppColors& colors = AppTheme::colors();
    auto* panel = new QFrame(content());
    panel->setObjectName(QStringLiteral("b2bIdentityPanel"));
    setRole(panel, Role::panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(
        boldLabel(QStringLiteral("Votre identifiant fournisseur (à communiquer à vos clients) :"), panel));
    m_identity = new QLabel(panel);
    m_identity->setObjectName(QStringLiteral("b2bSupplierTenantId"));
    // The identifier can be selected with the mouse or the keyboard, so the user can copy it and
    // pass it on to clients.
    m_identity->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_identity);
    column->addWidget(boldLabel(QStringLiteral("Nom commercial public (vu par vos clients) :"), panel));
    auto* row = new QHBoxLayout;
    m_name = new QLineEdit(panel);
    m_name->setObjectName(QStringLiteral("b2bTradeName"));
    m_name->setPlaceholderText(QStringLiteral("Ex. Grossiste Médina"));
    // Enter in the field and the button lead to the same method, whose guard ignores a second call
    // while a save is running.
    connect(m_name, &QLineEdit::returnPressed, this, &B2BSupplierRequestsPage::saveName);
    row->addWidget(m_name, 1);
    m_save = new zantiro::BusyButton(QStringLiteral("Enregistrer"), panel);
    m_save->setObjectName(QStringLiteral("b2bSaveTradeName"));
    connect(m_save, &QPushButton::clicked, this, &B2BSupplierRequestsPage::saveName);
    row->addWidget(m_save);
    column->addLayout(row);
    auto* note = new QLabel(
        QStringLiteral("Publiez vos produits (prix + stock) vers le catalogue B2B visible par vos "
                       "clients. À relancer après une mise à jour."),
        panel);
    note->setWordWrap(true);
    setRole(note, Role::caption);
    column->addWidget(note);
    m_resync = new zantiro::BusyButton(MaterialIcons::icon(QStringLiteral("refresh"), colors.primary),
        QStringLiteral("Synchroniser mon catalogue"), panel);
    m_resync->setObjectName(QStringLiteral("b2bResyncCatalog"));
    m_resync->setBusyLabel(QStringLiteral("Synchronisation…"));
    connect(m_resync, &QPushButton::clicked, this, &B2BSupplierRequestsPage::resyncCatalog);
    column->addWidget(m_resync, 0, Qt::AlignLeft);
    // Hidden until showLoaded has a supplier id to put in it.
    panel->hide();
    return panel;
}

QList<QWidget*> B2BSupplierRequestsPage::requestCards() const { return m_cards; }

void B2BSupplierRequestsPage::reload()
{
    showLoading();
    QString tenant;
    try {
        tenant = erp::currentTenantId(*m_container.read(preferencesProvider));
    } catch (const erp::UnknownTenantError& error) {
        // Stops an earlier load that may still be running, so that its answer does not cover the
        // error message shown next.
        m_load.cancel();
        showMessage(QStringLiteral("Erreur : ") + failureWords(error));
        return;
    }
    // Set before the answer arrives, since saving the name and publishing the catalogue need only
    // the tenant and not the loaded list. If the tenant cannot be read, the method has already
    // returned and the previous value stays.
    m_tenantId = tenant;
    // Each load enables the supplier again under the intent taken here. The request works on
    // copies and the client reference; the page's members change only in showLoaded.
    m_load.start(
        this,
        fetch(m_client, m_container.read(unconfirmedWritesProvider).take(erp::enableForLoadTarget()), tenant),
        [this](Loaded loaded) { showLoaded(std::move(loaded)); },
        [this](const std::exception_ptr& error) {
            showMessage(QStringLiteral("Erreur : ") + failureWords(error));
        });
}

QCoro::Task<B2BSupplierRequestsPage::Loaded> B2BSupplierRequestsPage::fetch(
    DioClient& client, WriteIntent enable, QString tenantId)
{
    Loaded loaded;
    // Enabling goes first: one answer gives the supplier id that filters the pending list and the
    // trade name shown in the panel.
    QCoro::Task<erp::SupplierTenant> enabling = erp::enableForLoad(client, enable, tenantId);
    const erp::SupplierTenant tenant = co_await enabling;
    loaded.supplierTenantId = tenant.supplierTenantId;
    loaded.tradeName = tenant.displayName;
    QueryParameters query;
    // Without a supplier id the list is asked for with no filter, and showLoaded will hide the
    // panel.
    if (loaded.supplierTenantId)
        query.append({ QStringLiteral("supplierTenantId"), *loaded.supplierTenantId });
    QCoro::Task<QJsonArray> listing = client.getJson<QJsonArray>(erp::pendingLinks(), query);
    loaded.requests = erp::objectsOf(co_await listing);
    co_return loaded;
}

// Replaces the cards and refreshes the panel from one answer. Typing marks the name field as
// modified and shields it from the next load, while setText clears that mark, so a name put in
// here can be replaced by a later one.
void B2BSupplierRequestsPage::showLoaded(Loaded loaded)
{
    m_supplierTenantId = loaded.supplierTenantId;
    m_identity->setText(m_supplierTenantId.value_or(QString()));
    // The name the server holds, unless the user is typing or saving one.
    if (!m_savingName && !m_name->isModified())
        m_name->setText(loaded.tradeName.value_or(QString()));
    // Hides the name and catalogue controls along with the identifier when the server gave no
    // supplier id.
    m_panel->setVisible(m_supplierTenantId.has_value());
    m_cards.clear();
    clearList();
    // An empty list is shown as a row and not as a page message, so the page still ends on its
    // content view, with the panel and the approved links above.
    if (loaded.requests.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Aucune demande en attente."), content());
        none->setObjectName(QStringLiteral("b2bNoRequest"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 32, 0, 32);
        addRow(none);
    }
    // The const view keeps the loop from detaching, and so copying, the shared Qt list.
    for (const QJsonObject& request : std::as_const(loaded.requests)) {
        QWidget* card = requestCard(request);
        m_cards.append(card);
        addRow(card);
    }
    showContent();
}

// Builds one card with its icon, title and approval button. The stretch given to the texts pushes
// the button to the right edge.
QWidget* B2BSupplierRequestsPage::requestCard(const QJsonObject& request)
{
    const AppColors& colors = AppTheme::colors();
    auto* card = new QFrame(content());
    card->setObjectName(QStringLiteral("b2bRequestCard"));
    setRole(card, Role::card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    auto* icon = new QLabel(card);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("person_add"), colors.primary).pixmap(24, 24));
    row->addWidget(icon);
    const std::optional<QString> email = emailOf(request);
    auto* texts = new QVBoxLayout;
    // Without an email the title uses the account id: a "customerAccountId" of 42 reads "Client
    // 42".
    auto* title = new QLabel(email
            ? *email
            : QStringLiteral("Client ") + accountIdText(request.value(QStringLiteral("customerAccountId"))),
        card);
    title->setObjectName(QStringLiteral("b2bRequestTitle"));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("En attente de validation"), card);
    setRole(subtitle, Role::muted);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* approveButton = new QPushButton(QStringLiteral("Approuver"), card);
    approveButton->setObjectName(QStringLiteral("b2bApprove"));
    const QString linkId = request.value(QStringLiteral("linkId")).toString();
    // The handler keeps its own copies of the link id and the email, because the request belongs
    // to a list that is gone once showLoaded returns.
    connect(approveButton, &QPushButton::clicked, this, [this, linkId, email] { approve(linkId, email); });
    row->addWidget(approveButton);
    return card;
}

void B2BSupplierRequestsPage::saveName()
{
    // The name is trimmed first, so one made only of spaces counts as empty and nothing is sent. A
    // call before the tenant is known, or during a save, is dropped in the same quiet way.
    const QString name = m_name->text().trimmed();
    if (!m_tenantId || name.isEmpty() || m_savingName)
        return;
    // The flag does two jobs: it blocks a second save, and it keeps showLoaded from overwriting
    // the field while this one runs.
    m_savingName = true;
    m_save->setBusy(true);
    m_save->setEnabled(false);
    startTask(this, saveNameRun(*m_tenantId, name), [] {});
}

QCoro::Task<> B2BSupplierRequestsPage::saveNameRun(QString tenantId, QString name)
{
    QPointer<B2BSupplierRequestsPage> self(this);
    // The client is held by pointer and the writes by value, so the nested functions below can
    // copy what they need without holding the page, which may be closed while they run.
    DioClient* http = &m_client;
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // This intent serves only the check after a lost answer, which enables the supplier again to
    // read its name back. The name itself is sent under its own target.
    const WriteIntent enable = writes.take(erp::enableForLoadTarget());
    // A lost answer is settled by the trade name the server gives back with its enable answer; a
    // name typed while the last one is unknown goes after it, so the name saved is the last typed.
    QCoro::Task<WriteResult<erp::SupplierTenant>> saving = setAfterEarlier<erp::SupplierTenant>(
        writes.take(QStringLiteral("b2b/supplier/name")), [http, enable, tenantId, name](WriteIntent intent) {
            // The intent used is the one setAfterEarlier hands in, not one captured here, so a
            // name that follows an earlier unknown one goes under the intent meant for it.
            return writeOnce(
                intent,
                [http, tenantId, name](
                    IdempotencyKey key) { return erp::enableSupplier(*http, tenantId, name, key); },
                [http, enable, tenantId, name]() { return holdsName(*http, enable, tenantId, name); });
        });
    const WriteResult<erp::SupplierTenant> result = co_await saving;
    // With the page gone there are no buttons to release and no place for a message, so nothing
    // below may run.
    if (!self)
        co_return;
    // The success message repeats the name that was sent, which may differ from what the user has
    // typed in the field since.
    if (!result.isSaved())
        SnackbarUtil::showError(
            this, writtenWords(result, QStringLiteral("Le nom commercial n'est pas confirmé")));
    else
        SnackbarUtil::showSuccess(this, QStringLiteral("Nom commercial enregistré : ") + name);
    // Reached after success and failure alike, so the button comes back in both cases and the user
    // can try again.
    m_savingName = false;
    m_save->setBusy(false);
    m_save->setEnabled(true);
}

void B2BSupplierRequestsPage::resyncCatalog()
{
    // This flag is separate from the one for the name, so publishing and saving can run side by
    // side, but two publications cannot.
    if (!m_tenantId || m_syncing)
        return;
    m_syncing = true;
    m_resync->setBusy(true);
    m_resync->setEnabled(false);
    startTask(this, resyncRun(*m_tenantId), [] {});
}

QCoro::Task<> B2BSupplierRequestsPage::resyncRun(QString tenantId)
{
    QPointer<B2BSupplierRequestsPage> self(this);
    DioClient& http = m_client;
    // No read back is passed here, unlike for the name and the activation.
    QCoro::Task<WriteResult<QString>> publishing = writeOnce(
        m_container.read(unconfirmedWritesProvider).take(QStringLiteral("b2b/supplier/catalog-resync")),
        [&http, tenantId](IdempotencyKey key) { return postCatalogResync(http, tenantId, key); });
    const WriteResult<QString> result = co_await publishing;
    if (!self)
        co_return;
    // The button is released before the outcome is looked at, because the failure branch below
    // returns early.
    m_syncing = false;
    m_resync->setBusy(false);
    m_resync->setEnabled(true);
    // Publishing again does no harm: a failure says the server's words, a retry goes under the key.
    if (!result.isSaved()) {
        SnackbarUtil::showError(
            this, QStringLiteral("Échec synchro catalogue : ") + failureWords(result.failure));
        co_return;
    }
    // The server's own text is shown when it has one; an answer that is empty or only spaces gives
    // the general sentence.
    const QString answer = result.record.value_or(QString());
    SnackbarUtil::showSuccess(
        this, answer.trimmed().isEmpty() ? QStringLiteral("Catalogue synchronisé") : answer);
    reload();
}

void B2BSupplierRequestsPage::approve(const QString& linkId, const std::optional<QString>& email)
{
    // approveRun takes its arguments by value, since it goes on through dialogs and requests long
    // after this call has returned.
    startTask(this, approveRun(linkId, email), [] {});
}

QCoro::Task<> B2BSupplierRequestsPage::approveRun(QString linkId, std::optional<QString> email)
{
    QPointer<B2BSupplierRequestsPage> self(this);
    // The answer is the position of the choice: 0 for an existing client, 1 for a new one, and a
    // negative number when nothing was chosen, which ends the approval without a message.
    QCoro::Task<int> asking = ChoiceSheet::ask(this, QString(),
        { { QStringLiteral("search"), QStringLiteral("Choisir un client existant") },
            { QStringLiteral("person_add"), QStringLiteral("Créer un nouveau client"),
                email.value_or(QString()) } });
    const int choice = co_await asking;
    if (!self || choice < 0)
        co_return;
    std::optional<std::pair<qint64, QString>> client;
    if (choice == 0) {
        // The picker is another wait on the user, so the page is tested again after it. Closing
        // the picker without a client ends the approval before anything is sent.
        QCoro::Task<std::optional<ClientPickerResult>> picking
            = ClientPickerSheet::pick(*m_container.notifier(clientControllerProvider), this);
        const std::optional<ClientPickerResult> picked = co_await picking;
        // The counter client is no customer of the portal.
        if (!self || !picked || picked->id < 1)
            co_return;
        client = std::pair(picked->id, picked->name);
    } else if (m_madeClients.contains(linkId)) {
        // Made by an earlier approval whose activation failed: never a second client.
        client = m_madeClients.value(linkId);
    } else {
        // Reached only when no client was made for this request before. An empty result means the
        // dialog was dismissed, a name was missing or the creation failed, and the link is then
        // left alone.
        QCoro::Task<std::optional<std::pair<qint64, QString>>> creating = createClientDialog(linkId, email);
        client = co_await creating;
        if (!self || !client)
            co_return;
        // Remembered before the activation starts. If client 31 is created and the activation then
        // fails, the next "Créer un nouveau client" on this request skips the dialog and activates
        // with 31.
        m_madeClients.insert(linkId, *client);
    }
    // The client reference, the client id and the supplier id are local, so the functions given to
    // writeOnce can finish without the page.
    DioClient& http = m_client;
    const qint64 ref = client->first;
    const std::optional<QString> supplier = m_supplierTenantId;
    // A lost answer asks the pending list whether the request left it; a retry refused as done
    // reloads the page on its real state.
    QCoro::Task<WriteResult<QJsonValue>> activating = writeOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(QStringLiteral("b2b/link-requests/%1/activate").arg(linkId)),
        [&http, linkId, ref](IdempotencyKey key) { return activateLink(http, linkId, ref, key); },
        [&http, supplier, linkId]() { return isHandled(http, supplier, linkId); },
        ReadAfterDone::whenRetried);
    const WriteResult<QJsonValue> result = co_await activating;
    if (!self)
        co_return;
    // A refusal as already done counts as success only when isHandled saw that the request has
    // left the pending list.
    const bool done = result.isSaved() || (result.status == WriteStatus::alreadyDone && result.found);
    if (!done) {
        SnackbarUtil::showError(this, kFailedPrefix + writeFailureWords(result));
        // Only a retry reloads, because an earlier attempt from here may have changed the link.
        // After another failure the list stays as it is, and the card's button can be used again.
        if (result.status == WriteStatus::alreadyDone && result.retried)
            reload();
        co_return;
    }
    // Forgotten only now that the link is active; in the failure branch above the entry stays for
    // the next try. It also goes when an existing client was picked in the end.
    m_madeClients.remove(linkId);
    const QString name = client->second;
    // The approved links are updated and redrawn here because the reload below rebuilds only the
    // pending requests and the panel.
    m_approved->approve(linkId, name);
    showApprovedLinks();
    // The message can outlast the page, so its button goes through the guarded pointer before it
    // opens the link's management.
    SnackbarUtil::showSuccessWithAction(this,
        QStringLiteral("Client rattaché à ") + name + QStringLiteral(" ✓"), QStringLiteral("Gérer"),
        [self, linkId, name] {
            if (self)
                self->manageLink(linkId, name);
        });
    // Fetches the pending list again, so what is shown is the server's view of it and not a card
    // removed locally.
    reload();
}

QCoro::Task<bool> B2BSupplierRequestsPage::isHandled(
    DioClient& client, std::optional<QString> supplierTenantId, QString linkId)
{
    // The same query as in fetch, so the request is looked for in the list the page was built
    // from.
    QueryParameters query;
    if (supplierTenantId)
        query.append({ QStringLiteral("supplierTenantId"), *supplierTenantId });
    QCoro::Task<QJsonArray> listing = client.getJson<QJsonArray>(erp::pendingLinks(), query);
    for (const QJsonObject& request : erp::objectsOf(co_await listing))
        if (request.value(QStringLiteral("linkId")).toString() == linkId)
            co_return false;
    // Being absent from the list is the whole test, so an empty list also counts as handled. A
    // failed request throws instead and gives neither answer.
    co_return true;
}

// Guesses a first and a last name from the part of the email before the at sign. "one.two_three"
// gives "One" and "Two three"; "contact" alone gives "Contact" and "Client B2B". With no email the
// first name is empty and has to be typed.
std::pair<QString, QString> B2BSupplierRequestsPage::prefilledNames(const std::optional<QString>& email)
{
    QString local = email.value_or(QString());
    const qsizetype at = local.indexOf(QLatin1Char('@'));
    // A text without an at sign is kept whole.
    if (at >= 0)
        local = local.left(at);
    // A run of dots, underscores or hyphens counts as one separator, and the empty parts at either
    // end are skipped. The expression is static, so it is built once.
    static const QRegularExpression separators(QStringLiteral("[._-]+"));
    const QStringList words = local.split(separators, Qt::SkipEmptyParts);
    const QString first = words.isEmpty() ? QString() : capitalize(words.first());
    const QString last
        = words.size() < 2 ? QStringLiteral("Client B2B") : capitalize(words.mid(1).join(QLatin1Char(' ')));
    return { first, last };
}

QString B2BSupplierRequestsPage::capitalize(const QString& text)
{
    // Only the first character changes and the rest keeps its case, which is why a last name of
    // several words gets a single capital.
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// Asks for the names, creates the client and returns its id with its full name. Each way out
// without a client returns an empty result, which approveRun takes as the end of the approval;
// failures have been reported here by then.
QCoro::Task<std::optional<std::pair<qint64, QString>>> B2BSupplierRequestsPage::createClientDialog(
    QString linkId, std::optional<QString> email)
{
    QPointer<B2BSupplierRequestsPage> self(this);
    const auto [firstGuess, lastGuess] = prefilledNames(email);
    SupplierDialog* dialog = new SupplierDialog(this, QStringLiteral("b2bNewClientDialog"),
        QStringLiteral("Créer un nouveau client"), QStringLiteral("Créer"));
    if (email && !email->isEmpty())
        dialog->addNote(*email);
    QLineEdit* first = dialog->addField(QStringLiteral("b2bFirstName"), QStringLiteral("Prénom"), firstGuess);
    QLineEdit* last = dialog->addField(QStringLiteral("b2bLastName"), QStringLiteral("Nom"), lastGuess);
    QCoro::Task<bool> waiting = dialog->run();
    const bool confirmed = co_await waiting;
    // The page is tested before the fields are read, because the dialog holding them was given
    // this page as its parent.
    if (!self || !confirmed)
        co_return std::nullopt;
    const QString firstName = first->text().trimmed();
    const QString lastName = last->text().trimmed();
    // Both names are required once trimmed. The dialog is not opened again: the user starts over
    // from the request's card.
    if (firstName.isEmpty() || lastName.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Prénom et nom obligatoires."));
        co_return std::nullopt;
    }
    QJsonObject body { { QStringLiteral("customerType"), QStringLiteral("INDIVIDUAL") },
        { QStringLiteral("walkIn"), false }, { QStringLiteral("firstName"), firstName },
        { QStringLiteral("lastName"), lastName } };
    // The member is left out of the body when there is no email, so the server does not receive an
    // empty one.
    if (email && !email->isEmpty())
        body.insert(QStringLiteral("email"), *email);
    // A lost answer keeps the key: the next "Créer" for this request gets the same client back.
    DioClient& http = m_client;
    // The target contains the link id, so each request has its own creation intent. The body is
    // copied into the function, so what is sent does not depend on the dialog any more.
    QCoro::Task<WriteResult<qint64>> creating
        = writeOnce(m_container.read(unconfirmedWritesProvider)
                        .take(QStringLiteral("b2b/link-requests/%1/client").arg(linkId)),
            [&http, body](IdempotencyKey key) { return createLinkClient(http, body, key); });
    const WriteResult<qint64> result = co_await creating;
    if (!self)
        co_return std::nullopt;
    // A saved result without a record is treated as a failure too, since the activation cannot go
    // on without the client's id.
    if (!result.isSaved() || !result.record) {
        // An unknown outcome is no failure: its words say so and what to do.
        SnackbarUtil::showError(this,
            result.status == WriteStatus::unknown
                ? writeFailureWords(result, QStringLiteral("La création du client n'est pas confirmée"))
                : QStringLiteral("Échec création client : ") + writeFailureWords(result));
        co_return std::nullopt;
    }
    // Pairs the server's id with the trimmed names the user confirmed; approveRun uses that text
    // for the approved link and the success message.
    co_return std::pair(*result.record, joinedFields({ firstName, lastName }));
}

} // namespace zantiro::b2b
