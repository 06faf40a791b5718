#include "features/real_estate/presentation/contracts/real_estate_contract_form_page.h"

#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_info_banner.h"
#include "common/widgets/kit/entity_tab_scaffold.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/alive_guard.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/clients/presentation/public/quick_client_dialog.h"
#include "features/clients/public/client_repository.h"
#include "features/clients/public/providers.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoroSignal>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace zantiro {

namespace {

const QColor kMuted(0x64, 0x74, 0x8B);

struct Code {
    const char* code;
    const char* label;
};
constexpr Code kContractPaymentModes[]
    = { { "CASH", "Espèces" }, { "CHECK", "Chèque" }, { "TRAITE", "Traite" }, { "BANK_TRANSFER", "Virement" },
          { "LEASING", "Leasing immobilier" }, { "MIXED", "Mixte" } };
constexpr Code kFrequencies[] = { { "MONTHLY", "Mensuelle" }, { "QUARTERLY", "Trimestrielle" },
    { "SEMIANNUAL", "Semestrielle" }, { "ANNUAL", "Annuelle" } };

bool isPaymentMode(const QString& code)
{
    for (const Code& mode : kContractPaymentModes)
        if (code == QLatin1String(mode.code))
            return true;
    return false;
}

QString modeLabel(const QString& code)
{
    for (const Code& mode : kContractPaymentModes)
        if (code == QLatin1String(mode.code))
            return QString::fromUtf8(mode.label);
    return code;
}

const QStringList& contractFormTabLabels()
{
    static const QStringList labels { QStringLiteral("Informations générales"), QStringLiteral("Unités"),
        QStringLiteral("Échéancier && Paiements"), QStringLiteral("Documents"), QStringLiteral("Notes") };
    return labels;
}

QScrollArea* scrolled(QWidget* content, const QString& name)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QLabel* formMutedLabel(const QString& text, QWidget* parent, bool italic = false)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(
        QStringLiteral("color: %1;%2")
            .arg(kMuted.name(), italic ? QStringLiteral(" font-style: italic;") : QString()));
    keepAlignedToLayout(label, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A bordered card: the icon and the bold title, an optional control at the title's end, the
// child under them.
QFrame* sectionCard(
    const QString& name, const QString& icon, const QString& title, QWidget* trailing = nullptr)
{
    QFrame* card = overviewCard(name);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    auto* glyph = new QLabel(card);
    glyph->setPixmap(kit::icon(icon, AppTheme::colors().primary).pixmap(20, 20));
    heading->addWidget(glyph);
    QLabel* titleLabel = overviewTitle(title, card);
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    keepAlignedToLayout(titleLabel, Qt::AlignLeft | Qt::AlignVCenter);
    heading->addWidget(titleLabel, 1);
    if (trailing)
        heading->addWidget(trailing);
    column->addLayout(heading);
    return card;
}

QVBoxLayout* cardColumn(QFrame* card) { return static_cast<QVBoxLayout*>(card->layout()); }

// A labelled field over its note line.
QWidget* labelledWithNote(const QString& label, QWidget* field, QLabel* note = nullptr)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* name = new QLabel(label, box);
    name->setBuddy(field);
    keepAlignedToLayout(name, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(name);
    column->addWidget(field);
    if (note)
        column->addWidget(note);
    return box;
}

QLineEdit* makeAmountField(const QString& name, const QString& text, AmountRule rule = {})
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(edit, rule);
    return edit;
}

QLineEdit* wholeField(const QString& name, const QString& text)
{
    auto* edit
        = makeAmountField(name, text, { .decimals = 0, .allowNegative = true, .kind = AmountKind::quantity });
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

QComboBox* codeComboBox(const QString& name, std::initializer_list<Code> codes, const QString& current)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const Code& code : codes)
        box->addItem(QString::fromUtf8(code.label), QString::fromLatin1(code.code));
    box->setCurrentIndex(std::max(0, box->findData(current)));
    return box;
}

QString surfaceText(double surface) { return QString::number(std::llround(surface)) + QStringLiteral(" m²"); }

QString noteText(const QString& error, const QString& hint) { return error.isEmpty() ? hint : error; }

void showNote(QLabel* label, const QString& error, const QString& hint)
{
    label->setText(noteText(error, hint));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;")
                             .arg(error.isEmpty() ? kMuted.name() : QStringLiteral("#C62828")));
    label->setVisible(!label->text().isEmpty());
}

// The agreed price a unit starts with: its sale price with a point and three decimals.
QString initialPrice(const RealEstateUnit& unit)
{
    return unit.salePrice ? fieldAmount(*unit.salePrice) : QString();
}

} // namespace

// --- Dialogs -------------------------------------------------------------------------------------

AddUnitsDialog::AddUnitsDialog(QList<RealEstateUnit> candidates, const QString& currency, QWidget* parent)
    : QDialog(parent)
    , m_candidates(std::move(candidates))
    , m_list(new QListWidget(this))
    , m_add(new QPushButton(QStringLiteral("Ajouter"), this))
{
    setObjectName(QStringLiteral("add_units_dialog"));
    setWindowTitle(QStringLiteral("Ajouter des unités"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Ajouter des unités"), this);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    column->addWidget(title);
    m_list->setObjectName(QStringLiteral("add_units_list"));
    m_list->setMinimumWidth(420);
    for (const RealEstateUnit& unit : std::as_const(m_candidates)) {
        auto* item = new QListWidgetItem(unit.displayLabel() + QLatin1Char('\n')
                + (unit.salePrice ? contractMoney(*unit.salePrice, currency)
                                  : QStringLiteral("Prix non défini")),
            m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    column->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("add_units_cancel"));
    m_add->setObjectName(QStringLiteral("add_units_add"));
    buttons->addButton(m_add, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    m_list->setFocus();
}

QList<RealEstateUnit> AddUnitsDialog::ticked() const
{
    QList<RealEstateUnit> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out.append(m_candidates.at(i));
    return out;
}

ReservationPickerDialog::ReservationPickerDialog(
    QList<RealEstateReservation> reservations, const QString& currency, QWidget* parent)
    : QDialog(parent)
    , m_reservations(std::move(reservations))
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("reservation_picker_dialog"));
    setWindowTitle(QStringLiteral("Importer depuis une réservation confirmée"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Importer depuis une réservation confirmée"), this);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    title->setWordWrap(true);
    column->addWidget(title);
    m_list->setObjectName(QStringLiteral("reservation_list"));
    m_list->setMinimumWidth(420);
    m_list->setStyleSheet(
        QStringLiteral("QListWidget::item { border-bottom: 1px solid #E2E8F0; padding: 6px; }"));
    for (const RealEstateReservation& r : std::as_const(m_reservations)) {
        QString subtitle = QStringLiteral("Acompte : ") + contractMoney(r.depositAmount, currency);
        if (const std::optional<QString> mode = r.depositPaymentModeLabel())
            subtitle += QStringLiteral(" (") + *mode + QLatin1Char(')');
        if (!r.clientId)
            subtitle += QStringLiteral("  ·  pas de client lié");
        new QListWidgetItem(
            r.unitDisplayLabel() + QStringLiteral(" — ") + r.contactLabel() + QLatin1Char('\n') + subtitle,
            m_list);
    }
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        m_chosen = m_reservations.at(m_list->row(item));
        accept();
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_chosen = m_reservations.at(m_list->row(item));
        accept();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    m_list->setFocus();
}

// --- The page ------------------------------------------------------------------------------------

RealEstateContractFormPage::RealEstateContractFormPage(
    ProviderContainer& container, Arguments arguments, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_args(std::move(arguments))
    , m_contractDate(QDateTime::currentDateTime())
    , m_tabs(new TabSelection(int(contractFormTabLabels().size()), this))
{
    setObjectName(QStringLiteral("realEstateContractFormPage"));

    auto* documents = new QLabel(QStringLiteral(
        "Enregistrez d'abord le contrat en brouillon pour pouvoir ajouter des pièces jointes."));
    documents->setObjectName(QStringLiteral("contract_form_documents"));
    documents->setAlignment(Qt::AlignCenter);
    documents->setWordWrap(true);
    documents->setStyleSheet(QStringLiteral("color: %1;").arg(kMuted.name()));

    auto* notesBox = new QWidget;
    auto* notesColumn = new QVBoxLayout(notesBox);
    m_notes = new QTextEdit;
    m_notes->setObjectName(QStringLiteral("contract_form_notes"));
    m_notes->setAcceptRichText(false);
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 6 + 16);
    notesColumn->addWidget(labelledWithNote(QStringLiteral("Observations"), m_notes));
    notesColumn->addStretch(1);

    QWidget* general = buildGeneralTab();
    QWidget* units = buildUnitsTab();
    QWidget* schedule = buildScheduleTab();
    QWidget* side = buildSidePanel();

    m_header = buildHeader();
    m_bannerBox = new QWidget;
    auto* bannerColumn = new QVBoxLayout(m_bannerBox);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new EntityTabScaffold(
        { .header = m_header,
            .banner = m_bannerBox,
            .tabLabels = contractFormTabLabels(),
            .tabViews = { scrolled(general, QStringLiteral("contract_form_general")),
                scrolled(units, QStringLiteral("contract_form_units")),
                scrolled(schedule, QStringLiteral("contract_form_schedule")), documents, notesBox },
            .sidePanel = side,
            .sidePanelWidth = 320,
            .wideBreakpoint = 900,
            .controller = m_tabs },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    showBanner();
    showUnits();
    refresh();

    loadAvailableUnits();
    if (m_args.reservation)
        fireAndForget(applyReservation(*m_args.reservation, true));
    else if (m_args.unitId)
        fireAndForget(applyUnitId(*m_args.unitId));
}

RealEstateContractFormPage::~RealEstateContractFormPage() = default;

// --- State and totals ----------------------------------------------------------------------------

ContractTotals RealEstateContractFormPage::totals() const
{
    QList<QString> prices;
    for (const RealEstateUnit& unit : m_units)
        if (QLineEdit* field = priceField(unit.id.value_or(0)))
            prices.append(field->text());
    return contractTotals(prices, m_discount->text(), m_downPayment->text(), m_vat->text());
}

ScheduleResult RealEstateContractFormPage::schedule() const
{
    ScheduleInputs in;
    in.mode = m_mode;
    in.countText = m_count->text();
    in.amountText = m_amount->text();
    in.durationText = m_duration->text();
    in.frequency = m_frequency->currentData().toString();
    in.remaining = totals().remaining;
    in.contractDate = m_contractDate.date();
    return simulateSchedule(in, m_currency->currentText());
}

QLineEdit* RealEstateContractFormPage::priceField(qint64 unitId) const { return m_prices.value(unitId); }

RealEstateClientContract RealEstateContractFormPage::buildContract() const
{
    const ContractTotals t = totals();
    RealEstateClientContract c;
    c.contractDate = m_contractDate;
    c.clientId = m_buyer ? m_buyer->id.value_or(0) : 0;
    c.projectId = m_args.projectId;
    c.discountAmount = t.discount;
    c.downPayment = t.downPayment;
    c.paymentMode = m_paymentMode->currentData().toString();
    for (const RealEstateUnit& unit : m_units) {
        const qint64 id = unit.id.value_or(0);
        c.units.append({ id, priceField(id) ? parseAmount(priceField(id)->text()) : 0 });
    }
    const QString agent = m_agent->text().trimmed();
    if (!agent.isEmpty())
        c.salesAgent = agent;
    c.currency = m_currency->currentText();
    c.paymentFrequency = m_frequency->currentData().toString();
    const QString notes = m_notes->toPlainText().trimmed();
    if (!notes.isEmpty())
        c.notes = notes;
    if (t.vatRate > 0)
        c.vatRate = t.vatRate;
    c.status = QStringLiteral("DRAFT");
    c.totalAmount = t.totalUnits;
    c.remainingAmount = 0;
    return c;
}

void RealEstateContractFormPage::setContractDate(const QDate& day)
{
    m_contractDate = QDateTime(day, m_contractDate.time());
    showBanner();
    refresh();
}

void RealEstateContractFormPage::setBuyer(std::optional<Client> buyer)
{
    m_buyer = std::move(buyer);
    m_clientPicker->setSelected(m_buyer);
    refresh();
}

// --- Header and banner ---------------------------------------------------------------------------

EntityHeader* RealEstateContractFormPage::buildHeader()
{
    const bool busy = m_savingDraft || m_validating;
    QPointer<RealEstateContractFormPage> self = this;
    QList<EntityHeaderAction> actions {
        { QStringLiteral("Annuler"), QStringLiteral("close"),
            [self] {
                if (!self)
                    return;
                if (Navigator* navigator = Navigator::of(self))
                    navigator->pop();
            },
            false },
        { m_savingDraft ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer brouillon"),
            QStringLiteral("edit"),
            busy ? std::function<void()>()
                 : [self] {
                       if (self)
                           fireAndForget(self->saveDraft());
                   },
            false },
        { m_validating ? QStringLiteral("Validation...") : QStringLiteral("Valider le contrat"),
            QStringLiteral("check"),
            busy ? std::function<void()>()
                 : [self] {
                       if (self)
                           fireAndForget(self->validateContract());
                   },
            true },
    };
    auto* header = new EntityHeader(QStringLiteral("Nouveau contrat de vente"),
        QStringLiteral("Créer un nouveau contrat de vente immobilier"), actions);
    header->setObjectName(QStringLiteral("contract_form_header"));
    return header;
}

void RealEstateContractFormPage::showHeader()
{
    EntityHeader* fresh = buildHeader();
    if (QLayoutItem* item = m_scaffold->layout()->replaceWidget(m_header, fresh))
        delete item;
    m_header->hide();
    m_header->deleteLater();
    m_header = fresh;
}

void RealEstateContractFormPage::showBanner()
{
    auto* badge = new StatusBadge(QStringLiteral("BROUILLON"), contractStatusColor(QStringLiteral("DRAFT")));
    badge->setObjectName(QStringLiteral("info_badge_value"));
    const QString project = m_args.projectName && !m_args.projectName->isEmpty()
        ? *m_args.projectName
        : QStringLiteral("Projet #%1").arg(m_args.projectId);
    auto* banner = new EntityInfoBanner({
        InfoBadgeItem::text(
            QStringLiteral("calendar_today"), QStringLiteral("Date du contrat"), contractDay(m_contractDate)),
        InfoBadgeItem::text(QStringLiteral("apartment"), QStringLiteral("Projet"), project),
        InfoBadgeItem::text(QStringLiteral("description"), QStringLiteral("Référence"),
            QStringLiteral("Générée à l'enregistrement")),
        InfoBadgeItem { QStringLiteral("info"), QStringLiteral("Statut"), badge },
    });
    banner->setObjectName(QStringLiteral("contract_form_banner"));
    if (m_banner) {
        m_bannerBox->layout()->removeWidget(m_banner);
        m_banner->deleteLater();
    }
    m_banner = banner;
    m_bannerBox->layout()->addWidget(banner);
}

// --- General tab ---------------------------------------------------------------------------------

QWidget* RealEstateContractFormPage::buildGeneralTab()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);

    m_import = new QPushButton(QStringLiteral("Importer depuis une réservation"));
    m_import->setObjectName(QStringLiteral("contract_form_import"));
    m_import->setProperty("variant", QStringLiteral("text"));
    connect(m_import, &QPushButton::clicked, this, [this] { fireAndForget(importFromReservation()); });
    QFrame* client = sectionCard(QStringLiteral("contract_form_client"), QStringLiteral("person_outline"),
        QStringLiteral("Informations client"), m_import);
    std::shared_ptr<ClientRepository> clients = m_container.read(clientRepositoryProvider);
    SearchablePicker<Client>::Params params;
    params.load = [clients](QString query) -> QCoro::Task<QList<Client>> {
        QCoro::Task<PaginatedResponse<Client>> asking
            = clients->getClients(0, 20, query.isEmpty() ? std::nullopt : std::optional<QString>(query));
        PaginatedResponse<Client> page = co_await asking;
        co_return page.content;
    };
    params.label = [](const Client& c) { return c.displayName(); };
    params.idOf = [](const Client& c) { return QVariant::fromValue(c.id.value_or(-1)); };
    params.options.placeholder = QStringLiteral("Choisir un client");
    params.options.searchHint = QStringLiteral("Rechercher un client");
    params.options.maxPopupHeight = 320;
    m_clientPicker = new SearchablePicker<Client>(std::move(params));
    m_clientPicker->setObjectName(QStringLiteral("contract_form_client_picker"));
    connect(m_clientPicker, &SearchablePickerBase::picked, this, [this] {
        m_buyer = m_clientPicker->selected();
        refresh();
    });
    m_newClient = new QPushButton(kit::icon(QStringLiteral("person_add"), AppTheme::colors().primary),
        QStringLiteral("Nouveau client"));
    m_newClient->setObjectName(QStringLiteral("contract_form_new_client"));
    m_newClient->setProperty("variant", QStringLiteral("outlined"));
    connect(m_newClient, &QPushButton::clicked, this, [this] { fireAndForget(openQuickClientDialog()); });
    auto* pickRow = new QHBoxLayout;
    pickRow->addWidget(labelledWithNote(QStringLiteral("Client acheteur *"), m_clientPicker), 1);
    pickRow->addWidget(m_newClient, 0, Qt::AlignBottom);
    cardColumn(client)->addLayout(pickRow);
    m_buyerContact = formMutedLabel(QString(), client);
    m_buyerContact->setObjectName(QStringLiteral("contract_form_buyer_contact"));
    cardColumn(client)->addWidget(m_buyerContact);
    column->addWidget(client);

    QFrame* terms = sectionCard(QStringLiteral("contract_form_terms"), QStringLiteral("description"),
        QStringLiteral("Informations contrat"));
    m_dateButton
        = new QPushButton(kit::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary), QString());
    m_dateButton->setObjectName(QStringLiteral("contract_form_date"));
    m_dateButton->setProperty("variant", QStringLiteral("outlined"));
    connect(m_dateButton, &QPushButton::clicked, this, [this] { fireAndForget(pickDate()); });
    m_agent = new QLineEdit;
    m_agent->setObjectName(QStringLiteral("contract_form_agent"));
    m_currency = new QComboBox;
    m_currency->setObjectName(QStringLiteral("contract_form_currency"));
    m_currency->addItems({ QStringLiteral("TND"), QStringLiteral("EUR"), QStringLiteral("USD") });
    connect(m_currency, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    auto* termsRow = new QHBoxLayout;
    termsRow->addWidget(m_dateButton, 0, Qt::AlignBottom);
    termsRow->addWidget(labelledWithNote(QStringLiteral("Commercial / Responsable"), m_agent), 1);
    termsRow->addWidget(labelledWithNote(QStringLiteral("Devise"), m_currency));
    cardColumn(terms)->addLayout(termsRow);
    column->addWidget(terms);

    QFrame* payment = sectionCard(QStringLiteral("contract_form_payment"), QStringLiteral("payments"),
        QStringLiteral("Mode de paiement principal"));
    m_paymentMode = codeComboBox(QStringLiteral("contract_form_mode"),
        { kContractPaymentModes[0], kContractPaymentModes[1], kContractPaymentModes[2],
            kContractPaymentModes[3], kContractPaymentModes[4], kContractPaymentModes[5] },
        QStringLiteral("TRAITE"));
    m_frequency = codeComboBox(QStringLiteral("contract_form_frequency"),
        { kFrequencies[0], kFrequencies[1], kFrequencies[2], kFrequencies[3] }, QStringLiteral("MONTHLY"));
    connect(m_paymentMode, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(m_frequency, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(labelledWithNote(QStringLiteral("Mode de paiement"), m_paymentMode), 1);
    modeRow->addWidget(labelledWithNote(QStringLiteral("Périodicité des échéances"), m_frequency), 1);
    cardColumn(payment)->addLayout(modeRow);
    m_vat = makeAmountField(QStringLiteral("contract_form_vat"), QStringLiteral("0"),
        { .decimals = 3, .allowNegative = true, .kind = AmountKind::rate });
    m_vat->setPlaceholderText(QStringLiteral("Informatif — ne modifie pas le montant net du contrat"));
    m_vat->setToolTip(m_vat->placeholderText());
    connect(m_vat, &QLineEdit::textChanged, this, [this] { refresh(); });
    m_vatLine = formMutedLabel(QString(), payment);
    m_vatLine->setObjectName(QStringLiteral("contract_form_vat_line"));
    auto* vatHint
        = formMutedLabel(QStringLiteral("Informatif — ne modifie pas le montant net du contrat"), payment);
    vatHint->setStyleSheet(vatHint->styleSheet() + QStringLiteral(" font-size: 12px;"));
    auto* vatRow = new QHBoxLayout;
    vatRow->addWidget(labelledWithNote(QStringLiteral("TVA (%)"), m_vat, vatHint), 1);
    vatRow->addWidget(m_vatLine, 1);
    cardColumn(payment)->addLayout(vatRow);
    column->addWidget(payment);
    column->addStretch(1);
    return content;
}

// --- Units tab -----------------------------------------------------------------------------------

QWidget* RealEstateContractFormPage::buildUnitsTab()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    m_addUnit = new QPushButton(
        kit::icon(QStringLiteral("add"), AppTheme::colors().primary), QStringLiteral("Ajouter une unité"));
    m_addUnit->setObjectName(QStringLiteral("contract_form_add_unit"));
    m_addUnit->setProperty("variant", QStringLiteral("outlined"));
    connect(m_addUnit, &QPushButton::clicked, this, [this] { fireAndForget(openAddUnitsDialog()); });
    QFrame* card = sectionCard(QStringLiteral("contract_form_units_card"), QStringLiteral("apartment"),
        QStringLiteral("Unités immobilières"), m_addUnit);
    m_unitsBox = cardColumn(card);
    column->addWidget(card);
    column->addStretch(1);
    return content;
}

void RealEstateContractFormPage::showUnits()
{
    if (m_unitsContent) {
        m_unitsBox->removeWidget(m_unitsContent);
        m_unitsContent->hide();
        m_unitsContent->deleteLater();
        m_unitsContent = nullptr;
    }
    m_rowTotals.clear();
    if (m_units.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Aucune unité ajoutée. Cliquez sur \"Ajouter une unité\"."));
        empty->setObjectName(QStringLiteral("contract_form_units_empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setStyleSheet(QStringLiteral("color: %1; padding: 24px;").arg(kMuted.name()));
        m_unitsContent = empty;
        m_unitsBox->addWidget(empty);
        return;
    }
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setHorizontalSpacing(16);
    const QStringList titles { QStringLiteral("Type"), QStringLiteral("Référence"),
        QStringLiteral("Désignation"), QStringLiteral("Surface"), QStringLiteral("Prix unitaire"),
        QStringLiteral("Total"), QString() };
    for (int c = 0; c < titles.size(); ++c) {
        auto* title = new QLabel(titles.at(c), table);
        title->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(kMuted.name()));
        grid->addWidget(title, 0, c);
    }
    int row = 1;
    for (const RealEstateUnit& unit : std::as_const(m_units)) {
        const qint64 id = unit.id.value_or(0);
        grid->addWidget(new QLabel(unit.typeLabel(), table), row, 0);
        const QString number = unit.unitNumber.value_or(QString());
        grid->addWidget(new QLabel(number.isEmpty() ? QStringLiteral("-") : number, table), row, 1);
        grid->addWidget(new QLabel(unit.displayLabel(), table), row, 2);
        grid->addWidget(
            new QLabel(unit.surfaceArea ? surfaceText(*unit.surfaceArea) : QStringLiteral("-"), table), row,
            3);
        QLineEdit* price = m_prices.value(id);
        price->setFixedWidth(130);
        price->setParent(table);
        grid->addWidget(price, row, 4);
        auto* total = new QLabel(table);
        total->setObjectName(QStringLiteral("contract_form_unit_total"));
        m_rowTotals.insert(id, total);
        grid->addWidget(total, row, 5);
        auto* remove = new QToolButton(table);
        remove->setObjectName(QStringLiteral("contract_form_remove_unit"));
        remove->setIcon(kit::icon(QStringLiteral("delete"), QColor(0xC6, 0x28, 0x28)));
        remove->setToolTip(QStringLiteral("Retirer l'unité"));
        remove->setAccessibleName(QStringLiteral("Retirer l'unité"));
        connect(remove, &QToolButton::clicked, this, [this, id] { removeUnit(id); });
        grid->addWidget(remove, row, 6);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("contract_form_units_table"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(table);
    scroll->setMinimumHeight(table->sizeHint().height() + 20);
    m_unitsContent = scroll;
    m_unitsBox->addWidget(scroll);
}

void RealEstateContractFormPage::appendUnits(const QList<RealEstateUnit>& units)
{
    bool added = false;
    for (const RealEstateUnit& unit : units) {
        if (!unit.id || m_units.contains(unit))
            continue;
        m_units.append(unit);
        QLineEdit* price = makeAmountField(QStringLiteral("contract_form_price"), initialPrice(unit));
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(price, &QLineEdit::textChanged, this, [this] { refresh(); });
        m_prices.insert(*unit.id, price);
        added = true;
    }
    if (!added)
        return;
    showUnits();
    refresh();
}

void RealEstateContractFormPage::removeUnit(qint64 unitId)
{
    const auto at = std::find_if(
        m_units.begin(), m_units.end(), [unitId](const RealEstateUnit& unit) { return unit.id == unitId; });
    if (at == m_units.end())
        return;
    m_units.erase(at);
    if (QLineEdit* price = m_prices.take(unitId))
        price->deleteLater();
    showUnits();
    refresh();
}

void RealEstateContractFormPage::loadAvailableUnits()
{
    m_availableLoading = true;
    m_availableFailure = nullptr;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getUnitsByProject(m_args.projectId),
        [this](QList<RealEstateUnit> units) {
            QList<RealEstateUnit> available;
            for (const RealEstateUnit& unit : units)
                if (unit.isAvailable())
                    available.append(unit);
            m_available = std::move(available);
            m_availableLoading = false;
            emit availableUnitsSettled();
        },
        [this](const std::exception_ptr& failure) {
            m_availableFailure = failure;
            m_availableLoading = false;
            emit availableUnitsSettled();
        });
}

QCoro::Task<> RealEstateContractFormPage::openAddUnitsDialog()
{
    QPointer<RealEstateContractFormPage> self = this;
    if (m_availableLoading) {
        co_await qCoro(this, &RealEstateContractFormPage::availableUnitsSettled);
        if (!self)
            co_return;
    }
    if (!m_available) {
        // A failed read is said, and read again for the next press.
        if (m_availableFailure)
            reportFailure(m_availableFailure);
        loadAvailableUnits();
        co_return;
    }
    QList<RealEstateUnit> candidates;
    for (const RealEstateUnit& unit : std::as_const(*m_available))
        if (!m_units.contains(unit))
            candidates.append(unit);
    if (candidates.isEmpty()) {
        SnackbarUtil::showInfo(
            this, QStringLiteral("Toutes les unités disponibles de ce projet sont déjà dans le contrat."));
        co_return;
    }
    // The dialog goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new AddUnitsDialog(candidates, m_currency->currentText(), this);
    const auto ticked = std::make_shared<QList<RealEstateUnit>>();
    connect(dialog, &QDialog::accepted, dialog, [ticked, dialog] { *ticked = dialog->ticked(); });
    co_await awaitDialog(dialog);
    if (!alive)
        co_return;
    const QList<RealEstateUnit> chosen = *ticked;
    dialog->deleteLater();
    if (!chosen.isEmpty())
        appendUnits(chosen);
}

QCoro::Task<> RealEstateContractFormPage::applyUnitId(qint64 unitId)
{
    QPointer<RealEstateContractFormPage> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    std::optional<RealEstateUnit> unit;
    try {
        QCoro::Task<RealEstateUnit> reading = repository->getUnitById(unitId);
        unit = co_await reading;
    } catch (...) {
        co_return; // the form starts without it
    }
    if (self && unit)
        appendUnits({ *unit });
}

// --- Reservation import --------------------------------------------------------------------------

QCoro::Task<> RealEstateContractFormPage::importFromReservation()
{
    QPointer<RealEstateContractFormPage> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    QList<RealEstateReservation> all;
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<RealEstateReservation>> reading
            = repository->getReservationsByProject(m_args.projectId);
        all = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        reportFailure(failure);
        co_return;
    }
    QList<RealEstateReservation> confirmed;
    for (const RealEstateReservation& r : std::as_const(all))
        if (r.status == u"CONFIRMED")
            confirmed.append(r);
    if (confirmed.isEmpty()) {
        SnackbarUtil::showInfo(this, QStringLiteral("Aucune réservation confirmée sur ce projet."));
        co_return;
    }
    // The dialog goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new ReservationPickerDialog(confirmed, m_currency->currentText(), this);
    const auto picked = std::make_shared<std::optional<RealEstateReservation>>();
    connect(dialog, &QDialog::accepted, dialog, [picked, dialog] { *picked = dialog->chosen(); });
    co_await awaitDialog(dialog);
    if (!alive)
        co_return;
    const std::optional<RealEstateReservation> chosen = *picked;
    dialog->deleteLater();
    if (chosen) {
        QCoro::Task<> applying = applyReservation(*chosen, false);
        co_await applying;
    }
}

QCoro::Task<> RealEstateContractFormPage::applyReservation(RealEstateReservation reservation, bool silent)
{
    QPointer<RealEstateContractFormPage> self = this;
    m_downPayment->setText(fieldAmount(reservation.depositAmount));
    const QString mode = reservation.depositPaymentMode.value_or(QString());
    if (isPaymentMode(mode))
        m_paymentMode->setCurrentIndex(m_paymentMode->findData(mode));

    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const qint64 projectId = m_args.projectId;
    try {
        QCoro::Task<QList<RealEstateUnit>> reading = repository->getUnitsByProject(projectId);
        const QList<RealEstateUnit> units = co_await reading;
        if (!self)
            co_return;
        for (const RealEstateUnit& unit : units) {
            if (unit.id == reservation.unitId) {
                appendUnits({ unit });
                break;
            }
        }
    } catch (const ApiError& error) {
        if (!self)
            co_return;
        if (!silent)
            SnackbarUtil::showApiError(this, error);
    } catch (...) {
        co_return;
    }

    if (reservation.clientId) {
        const QString label = reservation.clientLabel.value_or(reservation.contactLabel());
        std::shared_ptr<ClientRepository> clients = m_container.read(clientRepositoryProvider);
        try {
            QCoro::Task<PaginatedResponse<Client>> searching = clients->getClients(0, 20, label);
            const PaginatedResponse<Client> page = co_await searching;
            if (!self)
                co_return;
            std::optional<Client> found;
            for (const Client& c : page.content)
                if (c.id == reservation.clientId) {
                    found = c;
                    break;
                }
            if (!found) {
                // Not among the first clients of that name: the reservation's own, by its label.
                Client placeholder;
                placeholder.id = reservation.clientId;
                placeholder.firstName = label;
                found = placeholder;
            }
            setBuyer(found);
        } catch (...) {
            // The buyer stays as it was.
        }
    }
    if (!self || silent)
        co_return;
    SnackbarUtil::showSuccess(this,
        reservation.clientId
            ? QStringLiteral("Réservation importée : client, unité et acompte pré-remplis.")
            : QStringLiteral(
                "Unité et acompte importés. Cette réservation n'est pas liée à un client existant — "
                "sélectionnez-en un."));
}

// --- Schedule tab --------------------------------------------------------------------------------

QWidget* RealEstateContractFormPage::buildScheduleTab()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);

    QFrame* plan = sectionCard(QStringLiteral("contract_form_plan"), QStringLiteral("calendar_today"),
        QStringLiteral("Plan de paiement"));
    cardColumn(plan)->addWidget(formMutedLabel(
        QStringLiteral(
            "Renseignez l'un des trois champs ci-dessous, les deux autres se déduisent automatiquement."),
        plan, true));
    m_count = wholeField(QStringLiteral("contract_form_count"), QStringLiteral("1"));
    m_amount = makeAmountField(QStringLiteral("contract_form_amount"), QString());
    m_duration = wholeField(QStringLiteral("contract_form_duration"), QString());
    const auto note = [](const QString& name) {
        auto* label = new QLabel;
        label->setObjectName(name);
        label->setWordWrap(true);
        label->hide();
        return label;
    };
    m_countNote = note(QStringLiteral("contract_form_count_note"));
    m_amountNote = note(QStringLiteral("contract_form_amount_note"));
    m_durationNote = note(QStringLiteral("contract_form_duration_note"));
    // Typing decides the mode; focusing alone does not.
    for (const auto& [field, mode] :
        { std::pair { m_count, ScheduleInputMode::count }, std::pair { m_amount, ScheduleInputMode::amount },
            std::pair { m_duration, ScheduleInputMode::duration } }) {
        connect(field, &QLineEdit::textEdited, this, [this, mode = mode] {
            m_mode = mode;
            refresh();
        });
        connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    }
    auto* fields = new QHBoxLayout;
    fields->addWidget(
        labelledWithNote(QStringLiteral("Nombre d'échéances"), m_count, m_countNote), 1, Qt::AlignTop);
    fields->addWidget(labelledWithNote(QStringLiteral("Montant par échéance (TND)"), m_amount, m_amountNote),
        1, Qt::AlignTop);
    fields->addWidget(labelledWithNote(QStringLiteral("Durée souhaitée (mois)"), m_duration, m_durationNote),
        1, Qt::AlignTop);
    cardColumn(plan)->addLayout(fields);
    m_firstDue
        = new QPushButton(kit::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary), QString());
    m_firstDue->setObjectName(QStringLiteral("contract_form_first_due"));
    m_firstDue->setProperty("variant", QStringLiteral("outlined"));
    connect(m_firstDue, &QPushButton::clicked, this, [this] { fireAndForget(pickDate()); });
    cardColumn(plan)->addWidget(m_firstDue, 0, Qt::AlignLeft);
    column->addWidget(plan);

    QFrame* preview
        = sectionCard(QStringLiteral("contract_form_preview"), QStringLiteral("visibility"), QString());
    m_previewTitle = preview->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel* label : preview->findChildren<QLabel*>())
        if (label->pixmap().isNull())
            m_previewTitle = label;
    m_previewTitle->setObjectName(QStringLiteral("contract_form_preview_title"));
    m_previewEmpty = formMutedLabel(
        QStringLiteral("Ajoutez des unités et un nombre d'échéances pour voir l'aperçu."), preview);
    m_previewEmpty->setObjectName(QStringLiteral("contract_form_preview_empty"));
    m_previewEmpty->setAlignment(Qt::AlignCenter);
    m_previewNote = formMutedLabel(
        QStringLiteral("Simulation indicative — rien n'est enregistré tant que le contrat n'est pas validé."),
        preview, true);
    m_preview = new QTableWidget(0, 4, preview);
    m_preview->setObjectName(QStringLiteral("contract_form_preview_table"));
    m_preview->setHorizontalHeaderLabels({ QStringLiteral("#"), QStringLiteral("Date échéance"),
        QStringLiteral("Mode de paiement"), QStringLiteral("Montant") });
    m_preview->verticalHeader()->hide();
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    m_preview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->setMinimumHeight(260);
    cardColumn(preview)->addWidget(m_previewEmpty);
    cardColumn(preview)->addWidget(m_previewNote);
    cardColumn(preview)->addWidget(m_preview);
    column->addWidget(preview);
    column->addStretch(1);
    return content;
}

// --- Side panel ----------------------------------------------------------------------------------

QWidget* RealEstateContractFormPage::buildSidePanel()
{
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("contract_form_side"));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    QFrame* summary = sectionCard(QStringLiteral("contract_form_summary"),
        QStringLiteral("account_balance_wallet"), QStringLiteral("Résumé financier"));
    m_summary = summary;
    m_summaryGrid = new QGridLayout;
    m_summaryGrid->setColumnStretch(0, 1);
    m_summaryGrid->setHorizontalSpacing(8);
    cardColumn(summary)->addLayout(m_summaryGrid);
    m_discount = makeAmountField(QStringLiteral("contract_form_discount"), QStringLiteral("0"));
    m_downPayment = makeAmountField(QStringLiteral("contract_form_down_payment"), QStringLiteral("0"));
    for (QLineEdit* field : { m_discount, m_downPayment }) {
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFixedWidth(118);
        connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    }
    column->addWidget(summary);

    QFrame* attachments = sectionCard(QStringLiteral("contract_form_attachments"),
        QStringLiteral("attach_file"), QStringLiteral("Pièces jointes"));
    cardColumn(attachments)
        ->addWidget(
            formMutedLabel(QStringLiteral("Disponibles après l'enregistrement du brouillon."), attachments));
    column->addWidget(attachments);

    QFrame* recap = sectionCard(
        QStringLiteral("contract_form_recap"), QStringLiteral("info"), QStringLiteral("Récapitulatif"));
    m_recap = new QLabel(recap);
    m_recap->hide();
    column->addWidget(recap);
    column->addStretch(1);
    return side;
}

namespace {

// Rebuilds a card's label/value rows below its title, keeping the given fields in their rows.
struct SummaryRow {
    QString label;
    QString value; // or a field
    QWidget* field = nullptr;
    bool bold = false;
    bool highlight = false;
    bool rule = false;
};

void fillRows(QGridLayout* grid, const QList<SummaryRow>& rows)
{
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            if (w->objectName() == u"contract_form_discount"
                || w->objectName() == u"contract_form_down_payment")
                w->setParent(w->parentWidget()); // kept, placed again below
            else
                w->deleteLater();
        }
        delete item;
    }
    int at = 0;
    for (const SummaryRow& row : rows) {
        if (row.rule) {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            rule->setStyleSheet(QStringLiteral("color: #E2E8F0;"));
            grid->addWidget(rule, at++, 0, 1, 2);
            continue;
        }
        auto* name = new QLabel(row.label);
        name->setObjectName(QStringLiteral("summary_label"));
        keepAlignedToLayout(name, Qt::AlignLeft | Qt::AlignVCenter);
        name->setWordWrap(true); // a long label takes two lines rather than being cut
        QString style = row.bold ? QStringLiteral("font-weight: 700;") : QString();
        if (row.highlight)
            style += QStringLiteral("color: #2E7D32; background: #E8F5E9; padding: 6px;");
        name->setStyleSheet(style);
        grid->addWidget(name, at, 0);
        if (row.field) {
            grid->addWidget(row.field, at, 1, Qt::AlignRight);
        } else {
            auto* value = new QLabel(row.value);
            value->setObjectName(QStringLiteral("summary_value"));
            value->setProperty("summaryLabel", row.label);
            value->setStyleSheet(style);
            keepAlignedToLayout(value, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(value, at, 1);
        }
        ++at;
    }
}

} // namespace

QString RealEstateContractFormPage::sideValue(const QString& label) const
{
    for (QWidget* card : { m_summary, m_recap->parentWidget() })
        for (QLabel* value : card->findChildren<QLabel*>(QStringLiteral("summary_value")))
            if (value->property("summaryLabel").toString() == label && !value->property("stale").toBool())
                return value->text();
    return {};
}

// --- Redraw --------------------------------------------------------------------------------------

void RealEstateContractFormPage::refresh()
{
    const ContractTotals t = totals();
    const QString currency = m_currency->currentText();
    const auto money = [&](double amount) { return contractMoney(amount, currency); };

    for (QLabel* value : findChildren<QLabel*>(QStringLiteral("summary_value")))
        value->setProperty("stale", true);
    QList<SummaryRow> rows { { QStringLiteral("Total unités"), money(t.totalUnits) },
        { QStringLiteral("Remise commerciale"), {}, m_discount },
        { QStringLiteral("Acompte"), {}, m_downPayment }, { .label = {}, .value = {}, .rule = true },
        { QStringLiteral("Montant net (HT)"), money(t.netAmount), nullptr, true } };
    if (t.vatRate > 0) {
        rows.append({ QStringLiteral("TVA (") + QString::number(t.vatRate, 'f', 1) + QStringLiteral("%)"),
            money(t.vatAmount) });
        rows.append({ QStringLiteral("Total TTC"), money(t.totalWithVat), nullptr, true });
    }
    rows.append(SummaryRow { .label = {}, .value = {}, .rule = true });
    rows.append({ QStringLiteral("Reste à payer"), money(t.remaining), nullptr, true, true });
    fillRows(m_summaryGrid, rows);

    double surface = 0;
    for (const RealEstateUnit& unit : std::as_const(m_units))
        surface += unit.surfaceArea.value_or(0);
    auto* recapCard = static_cast<QFrame*>(m_recap->parentWidget());
    auto* recapGrid = recapCard->findChild<QGridLayout*>(QStringLiteral("recap_grid"));
    if (!recapGrid) {
        recapGrid = new QGridLayout;
        recapGrid->setObjectName(QStringLiteral("recap_grid"));
        recapGrid->setColumnStretch(0, 1);
        cardColumn(recapCard)->addLayout(recapGrid);
    }
    fillRows(recapGrid,
        { { QStringLiteral("Nombre d'unités"), QString::number(m_units.size()) },
            { QStringLiteral("Surface totale"), surfaceText(surface) },
            { QStringLiteral("Acompte"), money(t.downPayment) } });

    m_vatLine->setText(t.vatRate > 0 ? QStringLiteral("TVA : ") + money(t.vatAmount)
                + QStringLiteral("  ·  Total TTC : ") + money(t.netAmount + t.vatAmount)
                                     : QStringLiteral("Aucune TVA appliquée"));
    m_dateButton->setText(QStringLiteral("Date du contrat : ") + contractDay(m_contractDate));
    QStringList contact;
    if (m_buyer) {
        if (m_buyer->phone && !m_buyer->phone->isEmpty())
            contact << QStringLiteral("☎ ") + *m_buyer->phone;
        if (m_buyer->email && !m_buyer->email->isEmpty())
            contact << QStringLiteral("✉ ") + *m_buyer->email;
    }
    m_buyerContact->setText(contact.join(QStringLiteral("     ")));
    m_buyerContact->setVisible(!contact.isEmpty());

    for (const RealEstateUnit& unit : std::as_const(m_units)) {
        const qint64 id = unit.id.value_or(0);
        if (QLabel* total = m_rowTotals.value(id))
            total->setText(money(parseAmount(m_prices.value(id)->text())));
    }

    const ScheduleResult s = schedule();
    showNote(m_countNote, s.countError, s.countHint);
    showNote(m_amountNote, s.amountError, s.amountHint);
    showNote(m_durationNote, s.durationError, s.durationHint);
    m_firstDue->setText(QStringLiteral("1ère échéance : ")
        + addCalendarMonths(m_contractDate.date(), 1).toString(Qt::ISODate));
    m_previewTitle->setText(QStringLiteral("Aperçu de l'échéancier (%1 échéances)").arg(s.rows.size()));
    const bool empty = s.rows.isEmpty();
    m_previewEmpty->setVisible(empty);
    m_previewNote->setVisible(!empty);
    m_preview->setVisible(!empty);
    m_preview->setUpdatesEnabled(false);
    m_preview->setRowCount(int(s.rows.size()));
    const QString mode = modeLabel(m_paymentMode->currentData().toString());
    for (int i = 0; i < s.rows.size(); ++i) {
        const SimulatedInstallment& row = s.rows.at(i);
        // The amount isolated left to right, so that a right-to-left table keeps "TND" after it.
        const QStringList cells { QString::number(row.number), row.dueDate.toString(Qt::ISODate), mode,
            QChar(0x2066) + money(row.amount) + QChar(0x2069) };
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = m_preview->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_preview->setItem(i, c, item);
            }
            item->setText(cells.at(c));
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    m_preview->setUpdatesEnabled(true);
}

QString RealEstateContractFormPage::vatLine() const { return m_vatLine->text(); }
QString RealEstateContractFormPage::previewTitle() const { return m_previewTitle->text(); }
QString RealEstateContractFormPage::unitsTotalOf(qint64 unitId) const
{
    QLabel* total = m_rowTotals.value(unitId);
    return total ? total->text() : QString();
}
QString RealEstateContractFormPage::countNote() const { return m_countNote->text(); }
QString RealEstateContractFormPage::amountNote() const { return m_amountNote->text(); }
QString RealEstateContractFormPage::durationNote() const { return m_durationNote->text(); }

// --- Dialogs of the general tab ------------------------------------------------------------------

QCoro::Task<> RealEstateContractFormPage::openQuickClientDialog()
{
    // The dialog goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new QuickClientDialog(m_container, this);
    const auto made = std::make_shared<std::optional<Client>>();
    connect(dialog, &QDialog::accepted, dialog, [made, dialog] { *made = dialog->created(); });
    co_await awaitDialog(dialog);
    if (!alive)
        co_return;
    const std::optional<Client> created = *made;
    dialog->deleteLater();
    if (created)
        setBuyer(created);
}

QCoro::Task<> RealEstateContractFormPage::pickDate()
{
    QPointer<RealEstateContractFormPage> self = this;
    QCoro::Task<std::optional<QDate>> picking = pickDay(
        this, { .initial = m_contractDate.date(), .first = QDate(2000, 1, 1), .last = QDate(2100, 1, 1) });
    const std::optional<QDate> day = co_await picking;
    if (self && day)
        setContractDate(*day);
}

// --- Submissions ---------------------------------------------------------------------------------

void RealEstateContractFormPage::reportFailure(const std::exception_ptr& failure)
{
    SnackbarUtil::showException(this, failure);
}

bool RealEstateContractFormPage::validateBeforeSave()
{
    QString problem;
    const ContractTotals t = totals();
    if (!m_buyer)
        problem = QStringLiteral("Sélectionnez ou créez un client acheteur.");
    else if (m_units.isEmpty())
        problem = QStringLiteral("Ajoutez au moins une unité au contrat.");
    else if (t.downPayment > t.netAmount)
        problem = QStringLiteral("L'acompte ne peut pas dépasser le montant net du contrat.");
    if (problem.isEmpty())
        return true;
    SnackbarUtil::showError(this, problem);
    return false;
}

void RealEstateContractFormPage::replaceBySheet(RealEstateClientContract contract)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    navigator->replaceTop(std::make_unique<RealEstateContractDetailPage>(m_container, std::move(contract)),
        QString::fromLatin1(kRealEstateContractDetailRoute));
}

QCoro::Task<> RealEstateContractFormPage::saveDraft()
{
    if (m_savingDraft || m_validating || !validateBeforeSave())
        co_return;
    QPointer<RealEstateContractFormPage> self = this;
    m_savingDraft = true;
    showHeader();
    QPointer<RealEstateContractController> contracts
        = m_container.notifier(realEstateContractControllerProvider);
    std::optional<RealEstateClientContract> saved;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateClientContract> creating = contracts->createDraft(buildContract());
        saved = co_await creating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_savingDraft = false;
    showHeader();
    if (failure) {
        reportFailure(failure);
        co_return;
    }
    // Said on the sheet that takes this page's place.
    RealEstateClientContract contract = std::move(*saved);
    Navigator* navigator = Navigator::of(this);
    replaceBySheet(contract);
    if (navigator)
        SnackbarUtil::showSuccess(
            navigator->currentPage(), QStringLiteral("Contrat enregistré en brouillon."));
}

QCoro::Task<> RealEstateContractFormPage::validateContract()
{
    if (m_savingDraft || m_validating || !validateBeforeSave())
        co_return;
    const ContractTotals t = totals();
    const int count = installmentCount();
    // A negative count is refused as the sheet refuses it, whatever remains.
    if (m_mode == ScheduleInputMode::count) {
        const InstallmentCountReading reading = readInstallmentCount(m_count->text());
        if (reading.outcome == InstallmentCountReading::Outcome::negative) {
            SnackbarUtil::showError(this, reading.message());
            co_return;
        }
    }
    if (count < 1 && t.remaining > 0) {
        SnackbarUtil::showError(this,
            QStringLiteral(
                "Indiquez un nombre d'échéances valide dans l'onglet \"Échéancier & Paiements\"."));
        co_return;
    }
    QPointer<RealEstateContractFormPage> self = this;
    m_validating = true;
    showHeader();
    QPointer<RealEstateContractController> contracts
        = m_container.notifier(realEstateContractControllerProvider);
    std::optional<RealEstateClientContract> draft;
    std::optional<RealEstateClientContract> signedContract;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateClientContract> creating = contracts->createDraft(buildContract());
        draft = co_await creating;
        QCoro::Task<RealEstateClientContract> signing
            = contracts->sign(draft->id.value_or(0), std::max(0, count));
        signedContract = co_await signing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_validating = false;
    Navigator* navigator = Navigator::of(this);
    if (failure) {
        // The draft is stored: its sheet takes the form's place, and signs it again from there
        // rather than storing a second draft.
        if (draft && draft->id && navigator) {
            replaceBySheet(*draft);
            SnackbarUtil::showException(navigator->currentPage(), failure);
            // An unanswered signature may have been stored: the sheet reads the contract again.
            if (auto* sheet = qobject_cast<RealEstateContractDetailPage*>(navigator->currentPage());
                sheet && isOutcomeUnknown(failure))
                fireAndForget(sheet->refreshContract());
            co_return;
        }
        showHeader();
        reportFailure(failure);
        co_return;
    }
    const bool completed = signedContract->status == u"COMPLETED";
    replaceBySheet(*signedContract);
    if (navigator)
        SnackbarUtil::showSuccess(navigator->currentPage(),
            completed ? QStringLiteral("Contrat validé et soldé (vente comptant).")
                      : QStringLiteral("Contrat validé et échéancier généré."));
}

} // namespace zantiro
