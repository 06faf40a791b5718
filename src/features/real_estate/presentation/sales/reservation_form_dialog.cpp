/*
 * Shows the form that gathers a reservation of one unit: its contact, deposit, expiry and notes.
 * Nothing is sent from here: submit checks the fields, stores the request in m_result and accepts
 * the dialog, and the code that opened it reads the request back. The typed method takes a
 * snapshot of the request together with the raw state of some fields, and restore puts such a
 * snapshot into a new form. The two dates are held in members and changed through setters that
 * also rewrite their buttons, so the text and the value stay in step.
 */
#include "features/real_estate/presentation/sales/reservation_form_dialog.h"

#include "common/dates/day_text.h"
#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/clients/presentation/public/quick_client_dialog.h"
#include "features/clients/public/client_repository.h"
#include "features/clients/public/providers.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace zantiro {

using namespace real_estate_ui;

namespace {

// The codes sent with their French labels, in the order shown. The list is fixed for the whole
// run, which lets a snapshot keep the bare index of the chosen mode; showMode and submit compare
// the codes "CHECK" and "TRAITE", so these must match the spelling here.
const QList<std::pair<QString, QString>>& paymentModes()
{
    static const QList<std::pair<QString, QString>> modes {
        { QStringLiteral("CASH"), QStringLiteral("Espèces") },
        { QStringLiteral("CHECK"), QStringLiteral("Chèque") },
        { QStringLiteral("TRAITE"), QStringLiteral("Traite") },
        { QStringLiteral("BANK_TRANSFER"), QStringLiteral("Virement") },
        { QStringLiteral("LEASING"), QStringLiteral("Leasing immobilier") },
        { QStringLiteral("MIXED"), QStringLiteral("Mixte") },
    };
    return modes;
}

// Puts a label above a field and returns the box holding both. The name is given to the label
// only, with "_label" added; the field's own object name is set by the caller. The box has no
// parent yet, so the caller must place it in a layout, which then takes ownership.
QWidget* namedLabelled(const QString& label, QWidget* field, const QString& name)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* text = new QLabel(label);
    text->setObjectName(name + QStringLiteral("_label"));
    text->setWordWrap(true);
    text->setBuddy(field);
    column->addWidget(text);
    column->addWidget(field);
    return box;
}

// Creates the edit without a parent, as the constructor makes its fields before any layout exists;
// adding it to a layout gives it its owner.
QLineEdit* lineEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

} // namespace

// Builds the whole form. The clock is read once, so the default expiry and the limits of the day
// pickers rest on the same instant. The expiry is computed from m_now, which must therefore be
// declared before it in the class. It starts 15 days on: a form opened on 1 March at 10:00
// proposes 16 March.
ReservationFormDialog::ReservationFormDialog(ProviderContainer& container, RealEstateUnit unit,
    std::optional<RealEstateProspect> initialProspect, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_unit(std::move(unit))
    , m_initialProspect(std::move(initialProspect))
    , m_projectProspects(std::make_shared<std::optional<QList<RealEstateProspect>>>())
    , m_now(container.read(clockProvider)->now())
    , m_expiration(m_now.addSecs(qint64(15) * 24 * 3600))
    , m_clientName(lineEdit(QStringLiteral("reservation_client_name")))
    , m_phone(lineEdit(QStringLiteral("reservation_phone")))
    , m_deposit(lineEdit(QStringLiteral("reservation_deposit")))
    , m_mode(new QComboBox)
    , m_checkBox(new QWidget)
    , m_referenceLabel(new QLabel)
    , m_reference(lineEdit(QStringLiteral("reservation_reference")))
    , m_bank(lineEdit(QStringLiteral("reservation_bank")))
    , m_dueButton(new QPushButton)
    , m_expiryButton(new QPushButton)
    , m_notes(new QPlainTextEdit)
    , m_reserve(new QPushButton(QStringLiteral("Réserver")))
{
    setObjectName(QStringLiteral("reservation_dialog"));
    setWindowTitle(QStringLiteral("Réserver \"%1\"").arg(m_unit.displayLabel()));
    setMinimumWidth(520);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    // The heading repeats the window title, so setWindowTitle must come first.
    auto* title = new QLabel(windowTitle());
    title->setObjectName(QStringLiteral("reservation_title"));
    title->setWordWrap(true);
    QFont big = title->font();
    big.setBold(true);
    // A font sized in points reports a pixel size of -1, so the unit in use is tested before
    // enlarging by a fifth: 15 pixels become 18, 10 points become 12.
    if (big.pixelSize() > 0)
        big.setPixelSize(big.pixelSize() * 6 / 5);
    else
        big.setPointSizeF(big.pointSizeF() * 1.2);
    title->setFont(big);
    column->addWidget(title);

    auto* info
        = new QLabel(QStringLiteral("Bloque l'unité pendant le délai choisi, avec un acompte. Si le client "
                                    "se désiste, annulez la réservation pour la libérer."));
    info->setObjectName(QStringLiteral("reservation_info"));
    info->setWordWrap(true);
    setRole(info, Role::notice);
    column->addWidget(info);

    // With a prospect given, the form shows a name that cannot be changed and creates no prospect
    // picker. m_prospects then stays null, and the code reading it must test for that.
    if (m_initialProspect) {
        auto* locked = new QFrame;
        locked->setObjectName(QStringLiteral("reservation_locked_prospect"));
        setRole(locked, Role::panel);
        auto* row = new QHBoxLayout(locked);
        auto* person = new QLabel;
        person->setPixmap(kit::icon(QStringLiteral("person_outline"), kGrey).pixmap(18, 18));
        auto* name = new QLabel;
        name->setObjectName(QStringLiteral("reservation_prospect_name"));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        // The width is measured with the bold font, the one the label draws with; the regular font
        // would give too small a measure and let the name overrun its 400 pixels. The tooltip
        // keeps the full name.
        name->setText(QFontMetrics(bold).elidedText(m_initialProspect->shownName(), Qt::ElideRight, 400));
        name->setToolTip(m_initialProspect->shownName());
        auto* lock = new QLabel;
        lock->setPixmap(kit::icon(QStringLiteral("lock"), kGrey).pixmap(18, 18));
        row->addWidget(person);
        row->addWidget(name, 1);
        row->addWidget(lock);
        column->addWidget(locked);
    } else {
        // Read once, when the form opens; a failure leaves the list empty.
        if (m_unit.projectId) {
            const std::shared_ptr<RealEstateRepository> repository
                = m_container.read(realEstateRepositoryProvider);
            // The answer goes into a list shared with the picker's loader, so the callback needs
            // no access to the dialog. A unit whose project id is 0 starts no read and the list
            // stays unset.
            startTask(
                this, repository->getProspects(false, m_unit.projectId),
                [held = m_projectProspects](QList<RealEstateProspect> items) { *held = std::move(items); },
                [](const std::exception_ptr&) {});
        }
        SearchablePicker<RealEstateProspect>::Params params;
        // Loading makes no request: it copies what the shared list holds at that moment. Opened
        // before the answer has come, the picker gets an empty list, and a later load gets the
        // prospects.
        params.load = [held = m_projectProspects](QString) -> QCoro::Task<QList<RealEstateProspect>> {
            co_return held->value_or(QList<RealEstateProspect> {});
        };
        params.label = [](const RealEstateProspect& p) { return p.shownName(); };
        // A prospect without an id gives an invalid QVariant, not 0, so it cannot be mistaken for
        // a real id.
        params.idOf = [](const RealEstateProspect& p) { return p.id ? QVariant(*p.id) : QVariant(); };
        // The loader ignores the search text, so filterLocally is what makes the search field
        // narrow the list. clearable lets the user go back to no prospect, as the link is
        // optional.
        params.options = { .placeholder = QStringLiteral("Aucun"),
            .searchHint = QStringLiteral("Rechercher"),
            .maxPopupHeight = 350,
            .clearable = true,
            .filterLocally = true };
        m_prospects = new SearchablePicker<RealEstateProspect>(std::move(params));
        m_prospects->setObjectName(QStringLiteral("reservation_prospect"));
        column->addWidget(namedLabelled(QStringLiteral("Lier à un prospect (optionnel)"), m_prospects,
            QStringLiteral("reservation_prospect")));
    }

    {
        const std::shared_ptr<ClientRepository> clients = m_container.read(clientRepositoryProvider);
        SearchablePicker<Client>::Params params;
        // Each opening reads the first page again; walk-in customers are left out.
        params.load = [clients](QString) -> QCoro::Task<QList<Client>> {
            // The captured repository is used only before the wait. A lambda's captures live in
            // the lambda object and not in the coroutine's frame, so code after co_await must rely
            // on locals such as the task and the page.
            QCoro::Task<PaginatedResponse<Client>> reading = clients->getClients(0, 20);
            PaginatedResponse<Client> page = co_await reading;
            co_return page.content;
        };
        params.label = [](const Client& c) { return c.displayName(); };
        params.idOf = [](const Client& c) { return c.id ? QVariant(*c.id) : QVariant(); };
        // The search text is not sent with the request, so the picker filters among the clients of
        // the page just read.
        params.options = { .placeholder = QStringLiteral("Aucun"),
            .searchHint = QStringLiteral("Rechercher"),
            .maxPopupHeight = 350,
            .clearable = true,
            .filterLocally = true };
        m_clients = new SearchablePicker<Client>(std::move(params));
        m_clients->setObjectName(QStringLiteral("reservation_client"));
        auto* newClient
            = new QPushButton(kit::icon(QStringLiteral("person_add"), kBlue), QStringLiteral("Nouveau"));
        newClient->setObjectName(QStringLiteral("reservation_new_client"));
        connect(newClient, &QPushButton::clicked, this, [this] { openQuickClientDialog(); });
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(m_clients, 1);
        rowLayout->addWidget(newClient, 0, Qt::AlignBottom);
        column->addWidget(namedLabelled(QStringLiteral("Ou lier à un client existant (optionnel)"), row,
            QStringLiteral("reservation_client")));
    }

    column->addWidget(namedLabelled(QStringLiteral("Sinon, nom du client (texte libre)"), m_clientName,
        QStringLiteral("reservation_client_name")));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(
        namedLabelled(QStringLiteral("Téléphone (optionnel)"), m_phone, QStringLiteral("reservation_phone")));
    AmountInput::attach(m_deposit);
    column->addWidget(
        namedLabelled(QStringLiteral("Acompte (TND)"), m_deposit, QStringLiteral("reservation_deposit")));

    m_mode->setObjectName(QStringLiteral("reservation_mode"));
    for (const auto& [code, label] : paymentModes())
        m_mode->addItem(label, code);
    m_mode->setPlaceholderText(QStringLiteral("—"));
    // Adding the first item to an empty combo box selects it, so without this line the form would
    // start on "CASH". Index -1 means that no mode was chosen and shows the placeholder.
    m_mode->setCurrentIndex(-1);
    // Connected after the index is reset, so filling the list does not call showMode; the
    // constructor calls it once at the end.
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { showMode(); });
    column->addWidget(namedLabelled(QStringLiteral("Mode de paiement de l'acompte (optionnel)"), m_mode,
        QStringLiteral("reservation_mode")));

    // Despite its name this is a plain container and not a tick box. It groups the number, the
    // bank and the due day so that showMode can show or hide them together.
    m_checkBox->setObjectName(QStringLiteral("reservation_check_fields"));
    auto* checkColumn = new QVBoxLayout(m_checkBox);
    checkColumn->setContentsMargins(0, 0, 0, 0);
    auto* checkRow = new QHBoxLayout;
    auto* numberBox = new QWidget;
    auto* numberColumn = new QVBoxLayout(numberBox);
    numberColumn->setContentsMargins(0, 0, 0, 0);
    // This label is laid out by hand and not through namedLabelled because showMode rewrites its
    // text, so a member has to keep hold of it.
    m_referenceLabel->setObjectName(QStringLiteral("reservation_reference_label"));
    m_referenceLabel->setBuddy(m_reference);
    numberColumn->addWidget(m_referenceLabel);
    numberColumn->addWidget(m_reference);
    checkRow->addWidget(numberBox, 1);
    checkRow->addWidget(
        namedLabelled(QStringLiteral("Banque"), m_bank, QStringLiteral("reservation_bank")), 1);
    checkColumn->addLayout(checkRow);
    m_dueButton->setObjectName(QStringLiteral("reservation_due_date"));
    m_dueButton->setIcon(kit::icon(QStringLiteral("calendar_today"), kBlue));
    connect(m_dueButton, &QPushButton::clicked, this, [this] { pickDepositDueDate(); });
    checkColumn->addWidget(m_dueButton, 0, Qt::AlignLeft);
    column->addWidget(m_checkBox);

    m_expiryButton->setObjectName(QStringLiteral("reservation_expiry"));
    m_expiryButton->setIcon(kit::icon(QStringLiteral("calendar_today"), kBlue));
    connect(m_expiryButton, &QPushButton::clicked, this, [this] { pickExpiration(); });
    column->addWidget(m_expiryButton, 0, Qt::AlignLeft);

    m_notes->setObjectName(QStringLiteral("reservation_notes"));
    // Tab moves on to the next field, where a plain text edit would otherwise insert a tab
    // character.
    m_notes->setTabChangesFocus(true);
    // Room for two lines plus 16 pixels for the frame and margins: with a line spacing of 17 the
    // field is 50 pixels high.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    column->addWidget(
        namedLabelled(QStringLiteral("Notes (optionnel)"), m_notes, QStringLiteral("reservation_notes")));
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);

    auto* cancel = new QPushButton(QStringLiteral("Annuler"));
    cancel->setObjectName(QStringLiteral("reservation_cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_reserve->setObjectName(QStringLiteral("reservation_submit"));
    // As the default button it also answers the Enter key, which then goes through the same checks
    // as a click.
    m_reserve->setDefault(true);
    connect(m_reserve, &QPushButton::clicked, this, [this] { submit(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_reserve);

    // Only the fields are inside the scroll area; the buttons sit below it and stay in view
    // however far the form is scrolled.
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addLayout(buttons);
    resize(560, 680);

    // These calls set the first visible state once the widgets exist: the cheque fields are hidden
    // and both date buttons get their text. Passing the expiry its own day changes no value and
    // only writes the button.
    showMode();
    setDepositDueDate(std::nullopt);
    setExpirationDay(m_expiration.date());
    // Typing starts with the contact.
    if (m_prospects)
        setFocusProxy(m_prospects);
    else
        setFocusProxy(m_clients);
}

ReservationFormDialog::~ReservationFormDialog() = default;

// Gives the code of the chosen mode and not its label. An empty string means none was chosen,
// which submit turns into an unset field.
QString ReservationFormDialog::selectedMode() const
{
    return m_mode->currentIndex() < 0 ? QString() : m_mode->currentData().toString();
}

// Shows the cheque fields for a cheque or a bill and words the number's label to suit. Hiding does
// not clear them, so a user who changes the mode and comes back finds what was typed.
void ReservationFormDialog::showMode()
{
    const QString mode = selectedMode();
    const bool checkOrTraite = mode == u"CHECK" || mode == u"TRAITE";
    m_checkBox->setVisible(checkOrTraite);
    m_referenceLabel->setText(mode == u"TRAITE" ? QStringLiteral("N° traite") : QStringLiteral("N° chèque"));
}

// Sets or clears the due day and its button together. No day brings back the prompt text; the
// midnight is there only because the formatter takes a QDateTime.
void ReservationFormDialog::setDepositDueDate(std::optional<QDate> day)
{
    m_dueDate = day;
    m_dueButton->setText(day ? QStringLiteral("Échéance : ") + DayText::slashed(QDateTime(*day, QTime(0, 0)))
                             : QStringLiteral("Échéance d'encaissement (optionnel)"));
}

// Changes the day and keeps the time of day already held: with 14:30 held, choosing 20 May gives
// 20 May at 14:30. The constructor, the picker and restore all come through here, so the button
// follows the value.
void ReservationFormDialog::setExpirationDay(QDate day)
{
    m_expiration = QDateTime(day, m_expiration.time());
    m_expiryButton->setText(QStringLiteral("Expire le : ") + DayText::slashed(m_expiration));
}

void ReservationFormDialog::selectClient(std::optional<Client> client)
{
    m_clients->setSelected(std::move(client));
}

// Opens on the day already chosen, else on the day the form was opened, and allows past days back
// to 2000. The choice comes in a callback, so a guarded pointer checks that the form still exists.
void ReservationFormDialog::pickDepositDueDate()
{
    QPointer<ReservationFormDialog> self = this;
    pickDay(this,
        { .initial = m_dueDate.value_or(m_now.date()),
            .first = QDate(2000, 1, 1),
            .last = QDate(2100, 1, 1) },
        [self](QDate day) {
            if (self)
                self->setDepositDueDate(day);
        });
}

// Works as the due day's picker does, but the earliest day offered is the one on which the form
// was opened, so an expiry cannot be picked in the past of that day.
void ReservationFormDialog::pickExpiration()
{
    QPointer<ReservationFormDialog> self = this;
    pickDay(this, { .initial = m_expiration.date(), .first = m_now.date(), .last = QDate(2100, 1, 1) },
        [self](QDate day) {
            if (self)
                self->setExpirationDay(day);
        });
}

// Creates a client without leaving the form and selects it. open returns at once, so the result
// comes through the accepted signal. The dialog deletes itself when closed, so created must be
// read inside that handler and the pointer not kept. When no client was created, the selection
// stays as it was.
void ReservationFormDialog::openQuickClientDialog()
{
    auto* dialog = new QuickClientDialog(m_container, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ReservationFormDialog> self = this;
    connect(dialog, &QDialog::accepted, this, [self, dialog] {
        if (self && dialog->created())
            self->selectClient(dialog->created());
    });
    dialog->open();
}

// Takes the snapshot that restore can put back. The request in sent is filled in only after a
// successful submit, so a snapshot meant for restoring must be taken once the form is accepted.
// The name, the phone, the notes and both dates travel inside sent; the other fields are copied
// from the widgets.
ReservationFormDialog::Typed ReservationFormDialog::typed() const
{
    Typed t;
    if (m_result)
        t.sent = *m_result;
    // A prospect fixed by the caller wins; otherwise the picker's choice is taken, and none when
    // there is no picker.
    t.prospect
        = m_initialProspect ? m_initialProspect : (m_prospects ? m_prospects->selected() : std::nullopt);
    t.client = m_clients->selected();
    // The text is kept and not the parsed number, so a restored form shows the deposit exactly as
    // it was typed.
    t.deposit = m_deposit->text();
    t.mode = m_mode->currentIndex();
    // The number and the bank are copied as typed even when hidden, while sent leaves them out
    // unless the mode is a cheque or a bill.
    t.reference = m_reference->text();
    t.bank = m_bank->text();
    return t;
}

// Fills a newly built form from a snapshot. A fixed prospect is not replaced, and values missing
// from the request become empty fields. m_result is not set, so the user still has to press
// "Réserver", and submit builds the request again from the fields.
void ReservationFormDialog::restore(const Typed& t)
{
    if (m_prospects && !m_initialProspect)
        m_prospects->setSelected(t.prospect);
    m_clients->setSelected(t.client);
    m_clientName->setText(t.sent.clientName.value_or(QString()));
    m_phone->setText(t.sent.clientPhone.value_or(QString()));
    m_deposit->setText(t.deposit);
    m_mode->setCurrentIndex(t.mode);
    m_reference->setText(t.reference);
    m_bank->setText(t.bank);
    // The request carries a due day only for a cheque or a bill; without one the button goes back
    // to its prompt.
    setDepositDueDate(
        t.sent.depositDueDate ? std::optional<QDate>(t.sent.depositDueDate->date()) : std::nullopt);
    setExpirationDay(t.sent.expirationDate.date());
    m_notes->setPlainText(t.sent.notes.value_or(QString()));
    // Setting the index calls showMode only when the index changes, so this call covers the case
    // where the snapshot has the same mode as the form.
    showMode();
}

// Checks the deposit first, then the contact. A failed check shows its message and returns with
// the dialog still open and m_result untouched, so the user can correct the field and press again.
void ReservationFormDialog::submit()
{
    const double deposit = parseAmount(m_deposit->text());
    // Written as a negation so that NaN is refused too: every comparison with NaN is false, and a
    // test for "deposit <= 0" would let it through.
    if (!(deposit > 0)) {
        SnackbarUtil::showError(this, QStringLiteral("Indiquez le montant de l'acompte."));
        return;
    }
    const std::optional<RealEstateProspect> prospect
        = m_initialProspect ? m_initialProspect : (m_prospects ? m_prospects->selected() : std::nullopt);
    const std::optional<Client>& client = m_clients->selected();
    const std::optional<QString> name = trimmedOrNone(m_clientName->text());
    // One of the three is enough, and a phone number alone is not. They do not exclude each other:
    // with a prospect and a name both filled in, both go into the request.
    if (!prospect && !client && !name) {
        SnackbarUtil::showError(
            this, QStringLiteral("Indiquez un prospect, un client existant ou un nom de client."));
        return;
    }
    RealEstateReservation r;
    // The unit is expected to have an id, and 0 is written when it has none.
    r.unitId = m_unit.id.value_or(0);
    r.prospectId = prospect ? prospect->id : std::nullopt;
    r.clientId = client ? client->id : std::nullopt;
    r.clientName = name;
    r.clientPhone = trimmedOrNone(m_phone->text());
    r.depositAmount = deposit;
    const QString mode = selectedMode();
    // No choice leaves the mode unset, so the request does not carry an empty code.
    if (!mode.isEmpty())
        r.depositPaymentMode = mode;
    // What the hidden fields hold goes only with a cheque or a bill.
    if (mode == u"CHECK" || mode == u"TRAITE") {
        r.depositReference = trimmedOrNone(m_reference->text());
        r.depositBank = trimmedOrNone(m_bank->text());
        // The due day is optional even for a cheque; the request takes it as midnight of that day.
        if (m_dueDate)
            r.depositDueDate = QDateTime(*m_dueDate, QTime(0, 0));
    }
    r.expirationDate = m_expiration;
    r.status = QStringLiteral("ACTIVE");
    r.notes = trimmedOrNone(m_notes->toPlainText());
    // The result must be stored before accept, which emits the accepted signal at once: a handler
    // connected to it reads the request during that call.
    m_result = std::move(r);
    accept();
}

} // namespace zantiro
