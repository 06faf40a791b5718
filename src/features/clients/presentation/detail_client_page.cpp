/*
 * Builds the edit form for a new or stored client, or a plain read-only view for the walk-in one.
 * The constructor copies the client's flags into members and gives GenericEditPage its callbacks:
 * buildSections makes the fields and reports changes through a setter, and buildRecord turns the
 * values back into a Client. The type and the switches live in members too, and showType and
 * showCredit bring the widgets in line with them. Saves run through the coroutines at the top, and
 * m_onSaved is told of a success. Closing the inner page makes this one leave the Navigator.
 */
#include "features/clients/presentation/detail_client_page.h"

#include "common/money/receipt_math.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/clients/presentation/client_credit_status_block.h"
#include "features/clients/presentation/pair_row.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

// Written to customerType as they stand and also used as the keys of m_tiles, so a stored type
// finds its tile by plain comparison.
const QString kIndividual = QStringLiteral("INDIVIDUAL");
const QString kCompany = QStringLiteral("COMPANY");
const QString kRequired = QStringLiteral("Obligatoire");

// What "Plafond crédit (DT)" takes: dinars with 3 decimals, never negative.
constexpr AmountRule kCeilingRule { .decimals = 3 };
// What "Points cumulés" takes: a whole count, never negative.
constexpr AmountRule kPointsRule { .decimals = 0, .kind = AmountKind::quantity };

// The ceiling as the field first shows it: to the thousandth, the shortest text that reads back,
// never an exponent, ".0" after a whole number (1500 -> "1500.0", 1000000 -> "1000000.0").
QString ceilingText(double value)
{
    // QString::number writes a point whatever the user's locale, which the test for '.' below
    // relies on.
    QString text = QString::number(ReceiptMath::r3(value), 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// A typed ceiling by the shared amount rule; nothing when it does not read.
std::optional<double> readCeiling(const QString& text) { return readAmount(text, kCeilingRule).value; }

// A missing key gives nothing, while a blank field gives an empty string: "  " is trimmed to "",
// which is still a value. The record can thus tell a field that was not in the form from one the
// user emptied.
std::optional<QString> textValue(const QVariantMap& values, const QString& key)
{
    if (!values.contains(key))
        return std::nullopt;
    return values.value(key).toString().trimmed();
}

// Makes a titled panel and hands its layout back through body, which must not be null.
// buildSections passes the same variable each time, so what it adds after a call lands in the
// newest card.
QFrame* sectionCard(const QString& title, QWidget* parent, QVBoxLayout** body)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("client_section"));
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    auto* heading = new QLabel(title.toUpper(), card);
    heading->setObjectName(QStringLiteral("client_section_title"));
    setRole(heading, Role::sectionTitle);
    column->addWidget(heading);
    *body = column;
    return card;
}

// The record and the key are taken by value and so live in the coroutine across the wait; the
// container is a bare pointer and must outlive the task. A created client without an id gives 0.
QCoro::Task<qint64> createClient(ProviderContainer* container, Client record, IdempotencyKey key)
{
    QCoro::Task<Client> adding
        = container->notifier(clientControllerProvider)->addClient(std::move(record), std::move(key));
    const Client made = co_await adding;
    co_return made.id.value_or(0);
}

// The wait may outlast the page, so the callback is a copy held by the coroutine and runs only if
// page is still alive afterwards. An exception from the update leaves at the co_await, and onSaved
// is then not called.
QCoro::Task<> updateClient(ClientController* controller, Client record, IdempotencyKey key,
    QPointer<QObject> page, std::function<void()> onSaved)
{
    QCoro::Task<> pending = controller->updateClient(std::move(record), std::move(key));
    co_await pending;
    if (page && onSaved)
        onSaved();
}

// After a lost answer: the customer found as written is saved, and the caller told as after a save.
QCoro::Task<std::optional<qint64>> clientFound(
    ClientController* controller, Client record, QPointer<QObject> page, std::function<void()> onSaved)
{
    QCoro::Task<std::optional<qint64>> reading = controller->findAsWritten(std::move(record));
    const std::optional<qint64> found = co_await reading;
    // Only the callback depends on the page; the id found is returned even when the page has gone.
    if (found && page && onSaved)
        onSaved();
    co_return found;
}

// Turns the answer of clientFound into yes or no. It looks at whether there is an id, not at its
// number, so even an id of 0 would count as held.
QCoro::Task<bool> clientHeld(
    ClientController* controller, Client record, QPointer<QObject> page, std::function<void()> onSaved)
{
    QCoro::Task<std::optional<qint64>> reading
        = clientFound(controller, std::move(record), std::move(page), std::move(onSaved));
    co_return (co_await reading).has_value();
}

} // namespace

// Takes a missing client to mean a new one. The members must be set before the form is made,
// because buildSections reads them for its first texts, switches and checks.
DetailClientPage::DetailClientPage(ProviderContainer& container, std::optional<Client> client,
    std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_client(std::move(client))
    , m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("detailClientPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The walk-in client gets its view and nothing else: m_fields stays empty and no save callback
    // exists. Methods that also run for this view, such as showEvent, have to cope with that.
    if (m_client && m_client->isWalkIn()) {
        column->addWidget(buildReadOnly(*m_client));
        return;
    }
    if (m_client) {
        // An m_initialId of 0 means no stored id: buildRecord then leaves the id unset and
        // buildSections leaves out the credit status block.
        m_initialId = m_client->id.value_or(0);
        m_type = m_client->customerType.value_or(QString());
        m_active = m_client->isActive();
        m_creditAllowed = m_client->creditAllowed;
        m_invoiceRequired = m_client->invoiceRequired;
        m_receiptOnly = m_client->receiptOnly;
    }
    // An absent or empty type opens as an individual. Other unknown text is kept, and is saved
    // unchanged unless the user clicks a tile.
    if (m_type.isEmpty())
        m_type = kIndividual;

    GenericEditPage<Client>::Params params;
    params.title = m_client ? QStringLiteral("Modifier le client") : QStringLiteral("Nouveau client");
    params.fieldsBuilder
        = [this](QWidget* context, SetFieldValue set) { return buildSections(context, set); };
    params.toEntity = [this](const QVariantMap& values) { return buildRecord(values); };
    // The holder is taken on the first save, not on opening: its first load is no business of the form.
    // A stored customer's save is its update; a new one's, its creation until the server made it.
    params.onSave = [this](Client record, IdempotencyKey key) {
        // m_onSaved is copied into the coroutine, so it stays usable if the page is deleted during
        // the wait; the QPointer then keeps it from being called.
        return updateClient(m_container.notifier(clientControllerProvider), std::move(record), std::move(key),
            QPointer<QObject>(this), m_onSaved);
    };
    // A stored customer's save sets the whole record again: an edit typed after a lost answer
    // goes as its own PUT, which leaves the customer as typed whatever the first one did.
    params.replaces = m_client.has_value();
    params.readBack = [this](Client record) {
        return clientHeld(m_container.notifier(clientControllerProvider), std::move(record),
            QPointer<QObject>(this), m_onSaved);
    };
    if (!m_client) {
        // Kept in the user's unconfirmed writes, so they may run after the page is gone: the
        // container and the record only.
        params.create = [container = &m_container](Client record, IdempotencyKey key) {
            return createClient(container, std::move(record), std::move(key));
        };
        params.findCreated = [container = &m_container](Client record) {
            return container->notifier(clientControllerProvider)->findAsWritten(std::move(record));
        };
        // Unlike create and findCreated, this callback and adopt use the page itself, so they may
        // only run while it is alive.
        params.created = [this](qint64) {
            if (m_onSaved)
                m_onSaved();
        };
        // After adopt(42) the next buildRecord carries id 42, so later edits concern the client
        // that was made and not another new one.
        params.adopt = [this](qint64 id) { m_initialId = id; };
        params.writes = m_container.read(unconfirmedWritesProvider);
        params.creationTarget = QStringLiteral("clients/create");
    }
    // showType and showCredit below use m_fields and m_creditSubtitle without a null check, so
    // they rely on buildSections having run by the time this constructor returns.
    m_edit = new GenericEditPage<Client>(std::move(params), this);
    m_edit->installEventFilter(this);
    column->addWidget(m_edit);
    showType();
    showCredit();
}

DetailClientPage::~DetailClientPage() = default;

// Typing starts with the name the type asks for, not on the bar's back button.
void DetailClientPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange sets the flag and returns its old value, so only the first show moves the focus.
    // Coming back to the page later leaves it where the user had it.
    if (std::exchange(m_focusedOnce, true))
        return;
    // value() gives null for a key that is not there, as in the walk-in view, where no field was
    // made.
    CustomFormTextFieldForm* first
        = m_fields.value(m_type == kIndividual ? QStringLiteral("firstName") : QStringLiteral("companyName"));
    if (first && !first->isReadOnly())
        first->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Only listens: leave() is called on the close of the inner page, and the base class result lets
// the event go on to m_edit.
bool DetailClientPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::Close)
        leave();
    return QWidget::eventFilter(watched, event);
}

// Pops only when the parent is a Navigator and this page is its current one. A close that arrives
// while another page is on top, or after this one has been popped, would otherwise remove the
// wrong page.
void DetailClientPage::leave()
{
    if (auto* navigator = qobject_cast<Navigator*>(parentWidget());
        navigator && navigator->currentPage() == this)
        navigator->pop();
}

// Makes the cards in the order they are shown and, on the way, fills the maps and lists that the
// other methods work on: m_fields, m_switches, m_tiles, m_individualOnly and m_companyOnly. The
// widgets are parented under context, not under this page.
QList<QWidget*> DetailClientPage::buildSections(QWidget* context, const SetFieldValue& set)
{
    // Kept for setType and setCreditAllowed, which write values long after this call has ended.
    m_set = set;
    const Client shown = m_client.value_or(Client {});
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    // The check reads m_type when it runs, not when it is made. After a change from COMPANY to
    // INDIVIDUAL a blank company name is no longer an error, though its check is the same object.
    // A type other than these two makes none of these fields required.
    const auto whileType = [this](const QString& type, const QString& message) {
        return [this, type, message](const QString& value) -> std::optional<QString> {
            if (m_type == type && value.trimmed().isEmpty())
                return message;
            return std::nullopt;
        };
    };
    QList<QWidget*> sections;
    QVBoxLayout* body = nullptr;

    // Type de client
    sections << sectionCard(QStringLiteral("Type de client"), context, &body);
    auto* tiles = new QHBoxLayout;
    for (const auto& [value, label] : { std::pair { kIndividual, QStringLiteral("Particulier") },
             std::pair { kCompany, QStringLiteral("Société") } }) {
        auto* tile = new QPushButton(label, sections.last());
        tile->setObjectName(QStringLiteral("client_type_tile"));
        tile->setCheckable(true);
        tile->setMinimumHeight(48);
        // The type is copied into the slot, since value refers to the loop's temporary list, which
        // is gone by the time of a click.
        connect(tile, &QPushButton::clicked, this, [this, type = value] { setType(type); });
        m_tiles.insert(value, tile);
        tiles->addWidget(tile, 1);
    }
    body->addLayout(tiles);

    // Identité
    sections << sectionCard(QStringLiteral("Identité"), context, &body);
    QWidget* card = sections.last();
    // Each pair's fields are made in reading order, one statement each: made as two arguments of
    // one call, the compiler may make the second first, and Tab would follow that.
    CustomFormTextFieldForm* firstName = addField(QStringLiteral("firstName"), QStringLiteral("Prénom *"),
        text(shown.firstName), whileType(kIndividual, kRequired), set, card);
    CustomFormTextFieldForm* lastName = addField(QStringLiteral("lastName"), QStringLiteral("Nom *"),
        text(shown.lastName), whileType(kIndividual, kRequired), set, card);
    auto* names = new PairRow(firstName, lastName, card);
    body->addWidget(names);
    // The row is listed rather than its two fields, so showType hides or shows both names in one
    // step.
    m_individualOnly << names;
    CustomFormTextFieldForm* company
        = addField(QStringLiteral("companyName"), QStringLiteral("Raison sociale *"), text(shown.companyName),
            whileType(kCompany, kRequired), set, card);
    body->addWidget(company);
    CustomFormTextFieldForm* taxIdentifier
        = addField(QStringLiteral("taxIdentifier"), QStringLiteral("Identifiant fiscal *"),
            text(shown.taxIdentifier), whileType(kCompany, kRequired), set, card);
    CustomFormTextFieldForm* vatNumber = addField(
        QStringLiteral("vatNumber"), QStringLiteral("N° TVA"), text(shown.vatNumber), {}, set, card);
    auto* taxes = new PairRow(taxIdentifier, vatNumber, card);
    body->addWidget(taxes);
    CustomFormTextFieldForm* registration = addField(QStringLiteral("registrationNumber"),
        QStringLiteral("N° Registre du commerce"), text(shown.registrationNumber), {}, set, card);
    body->addWidget(registration);
    m_companyOnly << company << taxes << registration;

    // Coordonnées
    sections << sectionCard(QStringLiteral("Coordonnées"), context, &body);
    card = sections.last();
    const auto emailCheck = [](const QString& value) -> std::optional<QString> {
        static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty() && !pattern.match(trimmed).hasMatch())
            return QStringLiteral("Email invalide");
        return std::nullopt;
    };
    CustomFormTextFieldForm* email = addField(
        QStringLiteral("email"), QStringLiteral("Email"), text(shown.email), emailCheck, set, card);
    CustomFormTextFieldForm* phone
        = addField(QStringLiteral("phone"), QStringLiteral("Téléphone"), text(shown.phone), {}, set, card);
    body->addWidget(new PairRow(email, phone, card));

    // Adresses
    sections << sectionCard(QStringLiteral("Adresses"), context, &body);
    card = sections.last();
    body->addWidget(addField(QStringLiteral("billingAddress"), QStringLiteral("Adresse de facturation"),
        text(shown.billingAddress), whileType(kCompany, QStringLiteral("Obligatoire pour une société")), set,
        card));
    body->addWidget(addField(QStringLiteral("shippingAddress"), QStringLiteral("Adresse de livraison"),
        text(shown.shippingAddress), {}, set, card));

    // Programme fidélité
    sections << sectionCard(QStringLiteral("Programme fidélité"), context, &body);
    card = sections.last();
    CustomFormTextFieldForm* loyaltyCard = addField(QStringLiteral("loyaltyCardNo"),
        QStringLiteral("N° carte fidélité"), text(shown.loyaltyCardNo), {}, set, card);
    // A client without points starts with the text "0", which can't be told from a stored zero
    // when the record is built.
    CustomFormTextFieldForm* loyaltyPoints = addField(QStringLiteral("loyaltyPoints"),
        QStringLiteral("Points cumulés"), QString::number(shown.loyaltyPoints.value_or(0)), {}, set, card);
    body->addWidget(new PairRow(loyaltyCard, loyaltyPoints, card));

    // Préférences documents
    sections << sectionCard(QStringLiteral("Préférences documents"), context, &body);
    card = sections.last();
    addSwitch(QStringLiteral("invoiceRequired"), QStringLiteral("Facture obligatoire"),
        QStringLiteral("Une facture est toujours générée pour ce client"), m_invoiceRequired, set, body,
        card);
    addSwitch(QStringLiteral("receiptOnly"), QStringLiteral("Ticket de caisse uniquement"),
        QStringLiteral("Reçu simple — pas de facture formelle"), m_receiptOnly, set, body, card);

    // Crédit client
    sections << sectionCard(QStringLiteral("Crédit client"), context, &body);
    m_creditCard = sections.last();
    // The subtitle is empty here because showCredit writes it; the label is kept for that purpose.
    m_creditSubtitle = addSwitch(QStringLiteral("creditAllowed"), QStringLiteral("Crédit autorisé"),
        QString(), m_creditAllowed, set, body, m_creditCard);
    CustomFormTextFieldForm* ceiling = addField(
        QStringLiteral("creditLimit"), QStringLiteral("Plafond crédit (DT)"), ceilingText(shown.creditLimit),
        [this](const QString& value) -> std::optional<QString> {
            // With credit off, whatever the text is passes, as the field is hidden and buildRecord
            // saves 0.0 anyway. With credit on, text that does not read and a negative amount are
            // both refused, while 0 is allowed.
            const std::optional<double> read = readCeiling(value);
            if (m_creditAllowed && (!read || *read < 0))
                return QStringLiteral("Plafond invalide (≥ 0 DT)");
            return std::nullopt;
        },
        set, m_creditCard);
    body->addWidget(ceiling);
    // A new client has no id to ask a status for, so it gets no block; adopt sets the id later but
    // does not add one.
    if (m_initialId != 0) {
        m_creditBlock = new ClientCreditStatusBlock(m_container, m_initialId, m_creditCard);
        body->addWidget(m_creditBlock);
    }

    // Statut du compte
    sections << sectionCard(QStringLiteral("Statut du compte"), context, &body);
    card = sections.last();
    addSwitch(QStringLiteral("active"), QStringLiteral("Compte actif"),
        QStringLiteral("Un compte inactif ne peut pas effectuer d'achats"), m_active, set, body, card);

    // The values the form starts with: the type, every text and the active flag.
    set(QStringLiteral("customerType"), m_type);
    // Read back from the widgets, so the form starts with what is on screen, "250.0" for a ceiling
    // of 250. The invoice, receipt and credit switches send no start value; buildRecord takes
    // those from their members.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        set(it.key(), it.value()->text());
    set(QStringLiteral("active"), m_active);
    return sections;
}

// Makes one text field and ties it to its key: a change and a save both write the text under that
// key. The key also selects the amount rule and the help text, so renaming one means changing it
// here, in buildSections and in buildRecord.
CustomFormTextFieldForm* DetailClientPage::addField(const QString& key, const QString& label,
    const QString& text, std::function<std::optional<QString>(const QString&)> check,
    const SetFieldValue& set, QWidget* parent)
{
    // Copies the setter and the key, since both parameters are references that may end with this
    // call while the field lives on.
    const auto write = [set, key](const QString& value) { set(key, value); };
    // Just the ceiling and the points are amounts; other keys get no rule and with it the plain
    // text keyboard.
    const std::optional<AmountRule> rule = key == QLatin1String("creditLimit") ? std::optional(kCeilingRule)
        : key == QLatin1String("loyaltyPoints")                                ? std::optional(kPointsRule)
                                                                               : std::nullopt;
    auto* field
        = new CustomFormTextFieldForm({ .label = label,
                                          .keyboardType = rule ? FieldKeyboard::decimal : FieldKeyboard::text,
                                          .validator = std::move(check),
                                          .onSaved = write,
                                          .onChanged = write,
                                          .amount = rule,
                                          .helpText = key == QLatin1String("creditLimit")
                                              ? QStringLiteral("Montant maximum autorisé à crédit")
                                              : key == QLatin1String("taxIdentifier")
                                              ? QStringLiteral("Matricule fiscal ou numéro d'identification")
                                              : QString() },
            parent);
    field->setObjectName(QStringLiteral("client_field_") + key);
    field->setText(text);
    // setCreditAllowed, showType, showCredit and showEvent find their fields through this map by
    // the same key.
    m_fields.insert(key, field);
    return field;
}

// Returns the caption and not the check box, so that the credit switch can have its subtitle
// changed later; the other callers ignore it.
QLabel* DetailClientPage::addSwitch(const QString& key, const QString& title, const QString& subtitle,
    bool on, const SetFieldValue& set, QVBoxLayout* body, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* check = new QCheckBox(title, box);
    check->setObjectName(QStringLiteral("client_switch_") + key);
    // Must come before the connect below. Otherwise a client with credit allowed would run
    // setCreditAllowed at once, and showCredit would use the creditLimit field before it is made.
    check->setChecked(on);
    auto* caption = new QLabel(subtitle, box);
    caption->setObjectName(QStringLiteral("client_switch_subtitle"));
    setRole(caption, Role::muted);
    column->addWidget(check);
    column->addWidget(caption);
    // A switch is held twice, in its member, which buildRecord reads, and in the form's values. A
    // new key needs its own branch here, or only the values would change.
    connect(check, &QCheckBox::toggled, this, [this, key, set](bool checked) {
        if (key == QLatin1String("active"))
            m_active = checked;
        else if (key == QLatin1String("invoiceRequired"))
            m_invoiceRequired = checked;
        else if (key == QLatin1String("receiptOnly"))
            m_receiptOnly = checked;
        else if (key == QLatin1String("creditAllowed"))
            setCreditAllowed(checked);
        set(key, checked);
    });
    m_switches.insert(key, check);
    body->addWidget(box);
    return caption;
}

void DetailClientPage::setType(const QString& type)
{
    m_type = type;
    m_set(QStringLiteral("customerType"), type);
    // A click has already toggled the tile, and would switch off one that was chosen. showType
    // sets the tiles again from m_type, so a second click on the current type leaves it filled.
    showType();
}

void DetailClientPage::setCreditAllowed(bool allowed)
{
    m_creditAllowed = allowed;
    // Turning credit off drops the typed ceiling: with "1500.0" in the field, switching off and on
    // again shows "0".
    if (!allowed) {
        m_fields.value(QStringLiteral("creditLimit"))->setText(QStringLiteral("0"));
        // Written to the values as well as to the widget, so the two agree without counting on
        // setText to report the change.
        m_set(QStringLiteral("creditLimit"), QStringLiteral("0"));
    }
    showCredit();
}

// A type other than the two known ones shows the company fields and highlights no tile.
void DetailClientPage::showType()
{
    const bool individual = m_type == kIndividual;
    for (QWidget* widget : std::as_const(m_individualOnly))
        widget->setVisible(individual);
    for (QWidget* widget : std::as_const(m_companyOnly))
        widget->setVisible(!individual);
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        const bool current = it.key() == m_type;
        // A segment of the theme: outlined while off, filled once chosen.
        it.value()->setChecked(current);
    }
    // The star follows the check of this field, which asks for an address only when the type is
    // exactly COMPANY. An unknown type shows the company rows but no star.
    m_fields.value(QStringLiteral("billingAddress"))
        ->setLabel(m_type == kCompany ? QStringLiteral("Adresse de facturation *")
                                      : QStringLiteral("Adresse de facturation"));
}

// Brings the ceiling field, the subtitle and the card's tone in line with m_creditAllowed. All
// three belong to the credit section, so it can run only once that section is built.
void DetailClientPage::showCredit()
{
    m_fields.value(QStringLiteral("creditLimit"))->setVisible(m_creditAllowed);
    m_creditSubtitle->setText(m_creditAllowed ? QStringLiteral("Ce client peut acheter à crédit")
                                              : QStringLiteral("Paiement comptant uniquement"));
    // The panel's edge says whether the client may buy on credit.
    setTone(m_creditCard, m_creditAllowed ? Tone::success : Tone::neutral);
}

// Starts from an empty Client and not from m_client, so a field that is not set below keeps its
// default rather than its stored value. Anything new in the form must be added here to be saved.
Client DetailClientPage::buildRecord(const QVariantMap& values) const
{
    Client record;
    if (m_initialId != 0)
        record.id = m_initialId;
    // Taken from the member, like the switches below; setType keeps it equal to the customerType
    // value.
    record.customerType = m_type;
    // A walk-in client cannot get here, because the constructor returns before making the form for
    // it.
    record.walkIn = false;
    record.firstName = textValue(values, QStringLiteral("firstName"));
    record.lastName = textValue(values, QStringLiteral("lastName"));
    record.email = textValue(values, QStringLiteral("email"));
    record.phone = textValue(values, QStringLiteral("phone"));
    record.loyaltyCardNo = textValue(values, QStringLiteral("loyaltyCardNo"));
    // Hiding the company rows does not clear them, so what was typed there is still read here
    // after a change to an individual. The same holds for the two names the other way round.
    record.companyName = textValue(values, QStringLiteral("companyName"));
    record.vatNumber = textValue(values, QStringLiteral("vatNumber"));
    record.registrationNumber = textValue(values, QStringLiteral("registrationNumber"));
    record.taxIdentifier = textValue(values, QStringLiteral("taxIdentifier"));
    record.billingAddress = textValue(values, QStringLiteral("billingAddress"));
    record.shippingAddress = textValue(values, QStringLiteral("shippingAddress"));
    // Text that does not read leaves the points unset instead of making them 0. The cast to a
    // whole number loses nothing as long as kPointsRule allows no decimals.
    if (const std::optional<double> points
        = readAmount(textValue(values, QStringLiteral("loyaltyPoints")).value_or(QString()), kPointsRule)
              .value)
        record.loyaltyPoints = qint64(*points);
    record.creditAllowed = m_creditAllowed;
    // With credit off the ceiling is 0.0 whatever the values hold. With credit on, a missing or
    // unreadable text also ends as 0.0, so the field's own check is what tells the user about it.
    record.creditLimit = m_creditAllowed
        ? readCeiling(values.value(QStringLiteral("creditLimit")).toString()).value_or(0.0)
        : 0.0;
    record.invoiceRequired = m_invoiceRequired;
    record.receiptOnly = m_receiptOnly;
    record.active = m_active;
    return record;
}

// Lays out a bar with a back button, a banner and a card of facts, with no input and no way to
// save. It has its own bar because GenericEditPage is not made for this client.
QWidget* DetailClientPage::buildReadOnly(const Client& client)
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("client_walk_in_view"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 16);
    auto* bar = new QWidget(view);
    setRole(bar, Role::appBar);
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* barRow = new QHBoxLayout(bar);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("client_walk_in_back"));
    back->setAutoRaise(true);
    back->setIcon(AppIcons::icon(AppIcon::back, AppTheme::colors().onPrimary));
    back->setToolTip(QStringLiteral("Retour"));
    // Uses the same test as leave(), so a click does nothing unless this page is the Navigator's
    // current one.
    connect(back, &QToolButton::clicked, this, [this] {
        if (auto* navigator = qobject_cast<Navigator*>(parentWidget());
            navigator && navigator->currentPage() == this)
            navigator->pop();
    });
    auto* title = new QLabel(QStringLiteral("Client comptoir"), bar);
    title->setObjectName(QStringLiteral("client_walk_in_title"));
    // The app bar's rule writes it in the on-primary colour.
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    barRow->addWidget(back);
    barRow->addWidget(title, 1);
    column->addWidget(bar);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(16, 16, 16, 0);
    auto* banner = new QFrame(view);
    auto* bannerRow = new QHBoxLayout(banner);
    auto* icon = new QLabel(banner);
    icon->setPixmap(AppIcons::icon(AppIcon::storeFilled).pixmap(28, 28));
    auto* bannerTexts = new QVBoxLayout;
    auto* bannerTitle = new QLabel(QStringLiteral("Client comptoir (WALK_IN)"), banner);
    setRole(bannerTitle, Role::strong);
    bannerTexts->addWidget(bannerTitle);
    bannerTexts->addWidget(new QLabel(QStringLiteral("Lecture seule — non modifiable"), banner));
    bannerRow->addWidget(icon);
    bannerRow->addLayout(bannerTexts, 1);
    content->addWidget(banner);

    auto* card = new QFrame(view);
    card->setObjectName(QStringLiteral("client_walk_in_card"));
    setRole(card, Role::panel);
    auto* rows = new QVBoxLayout(card);
    // Adds one line to the card, the label on the left and the value pushed to the right by the
    // stretch. The labels are children of card, which deletes them with itself.
    const auto addRow = [card, rows](const QString& label, const QString& value) {
        auto* row = new QHBoxLayout;
        auto* name = new QLabel(label, card);
        name->setObjectName(QStringLiteral("client_walk_in_label"));
        auto* shown = new QLabel(value, card);
        shown->setObjectName(QStringLiteral("client_walk_in_value"));
        row->addWidget(name);
        row->addStretch(1);
        row->addWidget(shown);
        rows->addLayout(row);
    };
    // A missing email or phone gets no row, but one stored as an empty string still shows its
    // label with a blank value. The credit row is there in either case.
    if (client.email)
        addRow(QStringLiteral("Email"), *client.email);
    if (client.phone)
        addRow(QStringLiteral("Téléphone"), *client.phone);
    addRow(QStringLiteral("Crédit autorisé"),
        client.creditAllowed ? QStringLiteral("Oui") : QStringLiteral("Non"));
    content->addWidget(card);
    content->addStretch(1);
    column->addLayout(content, 1);
    return view;
}

} // namespace zantiro
