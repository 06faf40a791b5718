/*
 * Lays out three cards of input widgets and reports what the user does through signals, most of
 * which are forwarded straight from a widget's own signal. It computes nothing about the contract:
 * the owner listens, reads the values from the exposed widgets, and sends back finished texts for
 * the buyer's contact, the date and the VAT line. The signals carry no values, so a listener has
 * to read the widgets itself. The agent field raises no signal at all and is simply read when its
 * text is needed.
 */
#include "features/real_estate/presentation/contracts/contract_form_general_tab.h"

#include "common/widgets/kit/kit_style.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/theme/app_theme.h"
#include "features/clients/public/client_repository.h"
#include "features/real_estate/presentation/contracts/contract_form_parts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zantiro {

// The client loader captures the shared pointer by value, so the repository lives at least as long
// as the picker holds that loader.
ContractFormGeneralTab::ContractFormGeneralTab(std::shared_ptr<ClientRepository> clients, QWidget* parent)
    : QWidget(parent)
{
    using namespace contract_form;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);

    m_import = new QPushButton(QStringLiteral("Importer depuis une réservation"));
    m_import->setObjectName(QStringLiteral("contract_form_import"));
    m_import->setProperty("variant", QStringLiteral("text"));
    connect(m_import, &QPushButton::clicked, this, &ContractFormGeneralTab::importAsked);
    QFrame* client = sectionCard(QStringLiteral("contract_form_client"), QStringLiteral("person_outline"),
        QStringLiteral("Informations client"), m_import);
    SearchablePicker<Client>::Params params;
    // The closure's captured pointer is read before the first suspension. After the co_await the
    // coroutine touches only locals of its own frame, and query is taken by value so that it lives
    // there too. Keep it so: captures belong to the closure, not to the frame, and may be gone
    // when the answer arrives.
    params.load = [clients](QString query) -> QCoro::Task<QList<Client>> {
        // An empty search is sent as no filter at all rather than as an empty string. The same 0
        // and 20 go with every query, so the popup offers just the clients of that one answer.
        QCoro::Task<PaginatedResponse<Client>> asking
            = clients->getClients(0, 20, query.isEmpty() ? std::nullopt : std::optional<QString>(query));
        PaginatedResponse<Client> page = co_await asking;
        co_return page.content;
    };
    params.label = [](const Client& c) { return c.displayName(); };
    // A client without an id gets -1, so all such clients share one key.
    params.idOf = [](const Client& c) { return QVariant::fromValue(c.id.value_or(-1)); };
    params.options.placeholder = QStringLiteral("Choisir un client");
    params.options.searchHint = QStringLiteral("Rechercher un client");
    params.options.maxPopupHeight = 320;
    m_clientPicker = new SearchablePicker<Client>(std::move(params));
    m_clientPicker->setObjectName(QStringLiteral("contract_form_client_picker"));
    // The signal belongs to the non-template base because Qt's meta-object compiler does not
    // support Q_OBJECT in class templates. The listener finds the chosen client through
    // clientPicker().
    connect(m_clientPicker, &SearchablePickerBase::picked, this, &ContractFormGeneralTab::buyerPicked);
    m_newClient = new QPushButton(kit::icon(QStringLiteral("person_add"), AppTheme::colors().primary),
        QStringLiteral("Nouveau client"));
    m_newClient->setObjectName(QStringLiteral("contract_form_new_client"));
    m_newClient->setProperty("variant", QStringLiteral("outlined"));
    connect(m_newClient, &QPushButton::clicked, this, &ContractFormGeneralTab::newClientAsked);
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(labelledWithNote(QStringLiteral("Client acheteur *"), m_clientPicker), 1);
    // Aligned to the bottom so that the button sits level with the foot of the labelled picker
    // beside it.
    pickRow->addWidget(m_newClient, 0, Qt::AlignBottom);
    cardColumn(client)->addLayout(pickRow);
    m_buyerContact = mutedLabel(QString(), client);
    m_buyerContact->setObjectName(QStringLiteral("contract_form_buyer_contact"));
    cardColumn(client)->addWidget(m_buyerContact);
    column->addWidget(client);

    QFrame* terms = sectionCard(QStringLiteral("contract_form_terms"), QStringLiteral("description"),
        QStringLiteral("Informations contrat"));
    // The button starts with an icon and no text; showDate() supplies the wording.
    m_dateButton
        = new QPushButton(kit::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary), QString());
    m_dateButton->setObjectName(QStringLiteral("contract_form_date"));
    m_dateButton->setProperty("variant", QStringLiteral("outlined"));
    connect(m_dateButton, &QPushButton::clicked, this, &ContractFormGeneralTab::dateAsked);
    m_agent = new QLineEdit;
    m_agent->setObjectName(QStringLiteral("contract_form_agent"));
    m_currency = new QComboBox;
    m_currency->setObjectName(QStringLiteral("contract_form_currency"));
    // Filling an empty combo box selects its first entry, here TND, and emits currentIndexChanged.
    // The items are therefore added before the connection below, so this first selection does not
    // raise changed().
    m_currency->addItems({ QStringLiteral("TND"), QStringLiteral("EUR"), QStringLiteral("USD") });
    connect(m_currency, &QComboBox::currentIndexChanged, this, &ContractFormGeneralTab::changed);
    auto* termsRow = new QHBoxLayout;
    termsRow->addWidget(m_dateButton, 0, Qt::AlignBottom);
    termsRow->addWidget(labelledWithNote(QStringLiteral("Commercial / Responsable"), m_agent), 1);
    termsRow->addWidget(labelledWithNote(QStringLiteral("Devise"), m_currency));
    cardColumn(terms)->addLayout(termsRow);
    column->addWidget(terms);

    QFrame* payment = sectionCard(QStringLiteral("contract_form_payment"), QStringLiteral("payments"),
        QStringLiteral("Mode de paiement principal"));
    // The codes are listed index by index, so one added to kPaymentModes appears here only when
    // its index is added too. The same holds for kFrequencies below.
    m_paymentMode = codeComboBox(QStringLiteral("contract_form_mode"),
        { kPaymentModes[0], kPaymentModes[1], kPaymentModes[2], kPaymentModes[3], kPaymentModes[4],
            kPaymentModes[5] },
        QStringLiteral("TRAITE"));
    m_frequency = codeComboBox(QStringLiteral("contract_form_frequency"),
        { kFrequencies[0], kFrequencies[1], kFrequencies[2], kFrequencies[3] }, QStringLiteral("MONTHLY"));
    // Connected after both boxes have their starting codes, so setting those does not raise
    // changed().
    connect(m_paymentMode, &QComboBox::currentIndexChanged, this, &ContractFormGeneralTab::changed);
    connect(m_frequency, &QComboBox::currentIndexChanged, this, &ContractFormGeneralTab::changed);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(labelledWithNote(QStringLiteral("Mode de paiement"), m_paymentMode), 1);
    modeRow->addWidget(labelledWithNote(QStringLiteral("Périodicité des échéances"), m_frequency), 1);
    cardColumn(payment)->addLayout(modeRow);
    // The field accepts a negative rate, but contractTotals() counts VAT only for a rate above 0:
    // a rate of -5 adds nothing.
    m_vat = amountField(QStringLiteral("contract_form_vat"), QStringLiteral("0"),
        { .decimals = 3, .allowNegative = true, .kind = AmountKind::rate });
    m_vat->setPlaceholderText(QStringLiteral("Informatif — ne modifie pas le montant net du contrat"));
    // A placeholder shows only while the field is empty, so the tool tip keeps the same words at
    // hand once a rate is in it.
    m_vat->setToolTip(m_vat->placeholderText());
    // textChanged also fires when code sets the text, so a rate filled in by the program raises
    // changed() just as typing does.
    connect(m_vat, &QLineEdit::textChanged, this, &ContractFormGeneralTab::changed);
    m_vatLine = mutedLabel(QString(), payment);
    m_vatLine->setObjectName(QStringLiteral("contract_form_vat_line"));
    auto* vatHint
        = mutedLabel(QStringLiteral("Informatif — ne modifie pas le montant net du contrat"), payment);
    setRole(vatHint, Role::caption);
    auto* vatRow = new QHBoxLayout;
    vatRow->addWidget(labelledWithNote(QStringLiteral("TVA (%)"), m_vat, vatHint), 1);
    vatRow->addWidget(m_vatLine, 1);
    cardColumn(payment)->addLayout(vatRow);
    column->addWidget(payment);
    // Takes up the spare height, so the cards stay together at the top of a tall tab.
    column->addStretch(1);
}

QString ContractFormGeneralTab::vatLine() const { return m_vatLine->text(); }

// Passing no buyer, or one with neither phone nor email, empties the line and hides it, so no
// blank row is left. A missing value and an empty one are treated alike, and the separator appears
// only when both parts are there.
void ContractFormGeneralTab::showBuyerContact(const std::optional<Client>& buyer)
{
    QStringList contact;
    if (buyer) {
        if (buyer->phone && !buyer->phone->isEmpty())
            contact << QStringLiteral("☎ ") + *buyer->phone;
        if (buyer->email && !buyer->email->isEmpty())
            contact << QStringLiteral("✉ ") + *buyer->email;
    }
    m_buyerContact->setText(contact.join(QStringLiteral("     ")));
    m_buyerContact->setVisible(!contact.isEmpty());
}

// The day arrives already formatted, and the prefix is rebuilt on each call, so repeated calls do
// not pile up.
void ContractFormGeneralTab::showDate(const QString& day)
{
    m_dateButton->setText(QStringLiteral("Date du contrat : ") + day);
}

void ContractFormGeneralTab::showVatLine(const QString& text) { m_vatLine->setText(text); }

} // namespace zantiro
