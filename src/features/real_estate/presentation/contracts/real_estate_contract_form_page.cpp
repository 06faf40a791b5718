/*
 * Builds the form for a new sale contract, keeps its derived figures in step with the fields and
 * turns those fields into a draft contract. The tabs and the side panel own the typed text, while
 * the page holds the buyer, the contract date, the schedule mode and the project's available
 * units. Changes that bear on the figures lead to refresh(), which recomputes the totals and the
 * simulated schedule and hands them back to the panels, so no total is stored. typed() and
 * restore() carry the raw field contents of an unconfirmed draft from one form to the next.
 * Dialogs and reads are coroutines, so they check that the page still exists before touching it
 * after a wait.
 */
#include "features/real_estate/presentation/contracts/real_estate_contract_form_page.h"

#include "common/money/parse_amount.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_info_banner.h"
#include "common/widgets/kit/entity_tab_scaffold.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/alive_guard.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/util/joined_fields.h"
#include "features/clients/presentation/public/quick_client_dialog.h"
#include "features/clients/public/providers.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/contract_form_parts.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <utility>

namespace zantiro {

// --- The page ------------------------------------------------------------------------------------

RealEstateContractFormPage::RealEstateContractFormPage(
    ProviderContainer& container, Arguments arguments, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_args(std::move(arguments))
    , m_contractDate(QDateTime::currentDateTime())
    , m_slots(container.read(unconfirmedWritesProvider))
    , m_tabs(new TabSelection(int(contract_form::tabLabels().size()), this))
{
    setObjectName(QStringLiteral("realEstateContractFormPage"));

    auto* documents = new QLabel(QStringLiteral(
        "Enregistrez d'abord le contrat en brouillon pour pouvoir ajouter des pièces jointes."));
    documents->setObjectName(QStringLiteral("contract_form_documents"));
    documents->setAlignment(Qt::AlignCenter);
    documents->setWordWrap(true);
    setRole(documents, Role::muted);

    auto* notesBox = new QWidget;
    auto* notesColumn = new QVBoxLayout(notesBox);
    m_notes = new QTextEdit;
    m_notes->setObjectName(QStringLiteral("contract_form_notes"));
    // buildContract() and typed() read this field with toPlainText(), so pasted formatting would
    // be lost anyway.
    m_notes->setAcceptRichText(false);
    // Tab moves on to the next field instead of typing a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    // Room for six lines plus 16 pixels: a line spacing of 17 gives 6 * 17 + 16 = 118.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 6 + 16);
    notesColumn->addWidget(contract_form::labelledWithNote(QStringLiteral("Observations"), m_notes));
    notesColumn->addStretch(1);

    m_general = new ContractFormGeneralTab(m_container.read(clientRepositoryProvider));
    connect(m_general, &ContractFormGeneralTab::changed, this, [this] { refresh(); });
    // The picker's choice is copied into m_buyer, because buildContract() and the contact line
    // read that member and not the picker.
    connect(m_general, &ContractFormGeneralTab::buyerPicked, this, [this] {
        m_buyer = m_general->clientPicker()->selected();
        refresh();
    });
    connect(m_general, &ContractFormGeneralTab::importAsked, this,
        [this] { fireAndForget(importFromReservation()); });
    connect(m_general, &ContractFormGeneralTab::newClientAsked, this,
        [this] { fireAndForget(openQuickClientDialog()); });
    connect(m_general, &ContractFormGeneralTab::dateAsked, this, [this] { fireAndForget(pickDate()); });
    m_unitsTab = new ContractFormUnitsTab;
    connect(m_unitsTab, &ContractFormUnitsTab::changed, this, [this] { refresh(); });
    connect(
        m_unitsTab, &ContractFormUnitsTab::addAsked, this, [this] { fireAndForget(openAddUnitsDialog()); });
    connect(m_unitsTab, &ContractFormUnitsTab::removeAsked, this, [this](qint64 id) { removeUnit(id); });
    m_scheduleTab = new ContractFormScheduleTab;
    // The mode is stored before the redraw, since schedule() reads m_mode.
    connect(m_scheduleTab, &ContractFormScheduleTab::modeChosen, this, [this](ScheduleInputMode mode) {
        m_mode = mode;
        refresh();
    });
    connect(m_scheduleTab, &ContractFormScheduleTab::changed, this, [this] { refresh(); });
    // This opens the same picker as the general tab: the page holds no separate first due date,
    // and the schedule is simulated from the contract date.
    connect(m_scheduleTab, &ContractFormScheduleTab::dateAsked, this, [this] { fireAndForget(pickDate()); });
    m_side = new ContractFormSidePanel;
    connect(m_side, &ContractFormSidePanel::changed, this, [this] { refresh(); });

    m_header = buildHeader();
    // The box stays in the scaffold for the life of the page; showBanner() only swaps the banner
    // inside it.
    m_bannerBox = new QWidget;
    auto* bannerColumn = new QVBoxLayout(m_bannerBox);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    // The views follow the order of the labels, and units and schedule must stay at indexes 1 and
    // 2 to match kUnitsTab and kScheduleTab.
    m_scaffold = new EntityTabScaffold(
        { .header = m_header,
            .banner = m_bannerBox,
            .tabLabels = contract_form::tabLabels(),
            .tabViews = { contract_form::scrolled(m_general, QStringLiteral("contract_form_general")),
                contract_form::scrolled(m_unitsTab, QStringLiteral("contract_form_units")),
                contract_form::scrolled(m_scheduleTab, QStringLiteral("contract_form_schedule")), documents,
                notesBox },
            .sidePanel = m_side,
            .sidePanelWidth = 320,
            .wideBreakpoint = 900,
            .controller = m_tabs },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // Both calls come after every tab and the side panel are built, because refresh() reads fields
    // from all of them.
    showBanner();
    refresh();

    // The read runs in the background while the form is filled. At most one starting content is
    // applied below: an unconfirmed draft wins over a reservation, which wins over a pre-selected
    // unit.
    loadAvailableUnits();
    // A draft of this project whose storing is unconfirmed is what the user sent: shown as sent.
    if (const std::optional<Typed> first = m_slots.first<Typed>(draftSlot()))
        restore(*first);
    else if (m_args.reservation)
        fireAndForget(applyReservation(*m_args.reservation, true));
    else if (m_args.unitId)
        fireAndForget(applyUnitId(*m_args.unitId));
}

RealEstateContractFormPage::~RealEstateContractFormPage() = default;

// Typing starts with the buyer, not on the header's first button.
void RealEstateContractFormPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange() sets the flag and returns its old value, so only the first showing moves the
    // focus; coming back to the page leaves it where it was.
    if (std::exchange(m_focusedOnce, true))
        return;
    clientPicker()->display()->setFocus(Qt::OtherFocusReason);
    // restore() runs in the constructor, before the page is visible, so its message waits for the
    // first showing.
    if (m_restored)
        SnackbarUtil::showInfo(this,
            QStringLiteral("Le brouillon envoyé n'est pas confirmé : le voici tel qu'il est parti. "
                           "Enregistrez-le, il ne sera pas créé deux fois."));
}

// --- State and totals ----------------------------------------------------------------------------

ContractTotals RealEstateContractFormPage::totals() const
{
    // Prices come from the fields, not from the units, so an agreed price that was edited counts
    // at once. A unit without a price field adds nothing.
    QList<QString> prices;
    for (const RealEstateUnit& unit : m_unitsTab->units())
        if (QLineEdit* field = priceField(unit.id.value_or(0)))
            prices.append(field->text());
    return contractTotals(prices, m_side->discountField()->text(), m_side->downPaymentField()->text(),
        m_general->vatField()->text());
}

// Simulates from the current fields on each call, including through installmentCount(), so the
// result cannot lag behind an edit.
ScheduleResult RealEstateContractFormPage::schedule() const
{
    ScheduleInputs in;
    in.mode = m_mode;
    in.countText = m_scheduleTab->countField()->text();
    in.amountText = m_scheduleTab->amountField()->text();
    in.durationText = m_scheduleTab->durationField()->text();
    in.frequency = m_general->frequencyBox()->currentData().toString();
    // Taken from totals(), so an edit that changes the remaining amount also changes the schedule.
    in.remaining = totals().remaining;
    in.contractDate = m_contractDate.date();
    return simulateSchedule(in, m_general->currencyBox()->currentText());
}

// Makes no checks of its own: an incomplete form still gives a contract, with 0 as the client when
// there is no buyer. A caller that needs a complete form must check it first.
RealEstateClientContract RealEstateContractFormPage::buildContract() const
{
    const ContractTotals t = totals();
    RealEstateClientContract c;
    c.contractDate = m_contractDate;
    c.clientId = m_buyer ? m_buyer->id.value_or(0) : 0;
    c.projectId = m_args.projectId;
    c.discountAmount = t.discount;
    c.downPayment = t.downPayment;
    c.paymentMode = m_general->modeBox()->currentData().toString();
    for (const RealEstateUnit& unit : m_unitsTab->units()) {
        const qint64 id = unit.id.value_or(0);
        // The price is parsed from the text in the unit's field; a unit without a field is sent at
        // 0.
        c.units.append({ id, priceField(id) ? parseAmount(priceField(id)->text()) : 0 });
    }
    // A text made only of spaces leaves the agent unset rather than sending an empty one; the
    // notes below follow the same rule.
    const QString agent = m_general->salesAgentField()->text().trimmed();
    if (!agent.isEmpty())
        c.salesAgent = agent;
    c.currency = m_general->currencyBox()->currentText();
    c.paymentFrequency = m_general->frequencyBox()->currentData().toString();
    const QString notes = m_notes->toPlainText().trimmed();
    if (!notes.isEmpty())
        c.notes = notes;
    // A rate of 0 stays unset, which matches the "no VAT" line that refresh() shows.
    if (t.vatRate > 0)
        c.vatRate = t.vatRate;
    c.status = QStringLiteral("DRAFT");
    // This is the units' total, not netAmount: the discount and the down payment travel in their
    // own fields.
    c.totalAmount = t.totalUnits;
    c.remainingAmount = 0;
    return c;
}

// Keeps texts and box indexes rather than parsed values, so that restore() shows exactly what was
// typed. The contract as sent goes with them.
RealEstateContractFormPage::Typed RealEstateContractFormPage::typed() const
{
    Typed t;
    t.sent = buildContract();
    t.buyer = m_buyer;
    t.units = m_unitsTab->units();
    // One price per unit, in the same order: a unit without a field adds an empty text, otherwise
    // the later prices would move to the wrong units in restore().
    for (const RealEstateUnit& unit : t.units)
        t.prices.append(
            priceField(unit.id.value_or(0)) ? priceField(unit.id.value_or(0))->text() : QString());
    t.discount = m_side->discountField()->text();
    t.downPayment = m_side->downPaymentField()->text();
    t.vat = m_general->vatField()->text();
    t.agent = m_general->salesAgentField()->text();
    t.notes = m_notes->toPlainText();
    t.currency = m_general->currencyBox()->currentIndex();
    t.mode = m_general->modeBox()->currentIndex();
    t.frequency = m_general->frequencyBox()->currentIndex();
    t.date = m_contractDate;
    t.scheduleMode = m_mode;
    t.count = m_scheduleTab->countField()->text();
    t.amount = m_scheduleTab->amountField()->text();
    t.duration = m_scheduleTab->durationField()->text();
    return t;
}

void RealEstateContractFormPage::restore(const Typed& t)
{
    // Read by showEvent(), which tells the user why the form is already filled.
    m_restored = true;
    m_contractDate = t.date;
    m_buyer = t.buyer;
    m_general->clientPicker()->setSelected(m_buyer);
    // The units go in before their prices, because a price field exists only for a selected unit.
    m_unitsTab->append(t.units);
    // The loop stops at the shorter of the two lists, so a missing price leaves that unit's field
    // as append() made it.
    for (qsizetype i = 0; i < t.units.size() && i < t.prices.size(); ++i)
        if (QLineEdit* price = priceField(t.units.at(i).id.value_or(0)))
            price->setText(t.prices.at(i));
    m_side->discountField()->setText(t.discount);
    m_side->downPaymentField()->setText(t.downPayment);
    m_general->vatField()->setText(t.vat);
    m_general->salesAgentField()->setText(t.agent);
    m_notes->setPlainText(t.notes);
    m_general->currencyBox()->setCurrentIndex(t.currency);
    m_general->modeBox()->setCurrentIndex(t.mode);
    m_general->frequencyBox()->setCurrentIndex(t.frequency);
    m_mode = t.scheduleMode;
    m_scheduleTab->countField()->setText(t.count);
    m_scheduleTab->amountField()->setText(t.amount);
    m_scheduleTab->durationField()->setText(t.duration);
    // The restored date also appears in the banner, which refresh() does not redraw.
    showBanner();
    refresh();
}

// The key holds the project id, for example "contractDraft/12", so a draft left unconfirmed in one
// project is not shown in the form of another.
QString RealEstateContractFormPage::draftSlot() const
{
    return QStringLiteral("contractDraft/%1").arg(m_args.projectId);
}

void RealEstateContractFormPage::setContractDate(const QDate& day)
{
    // Only the day changes: a form opened at 14:30 and moved to 5 March holds 5 March at 14:30.
    m_contractDate = QDateTime(day, m_contractDate.time());
    showBanner();
    refresh();
}

void RealEstateContractFormPage::setBuyer(std::optional<Client> buyer)
{
    // The member and the picker are set together, so the contract built and the name shown stay
    // the same buyer.
    m_buyer = std::move(buyer);
    m_general->clientPicker()->setSelected(m_buyer);
    refresh();
}

// --- Header and banner ---------------------------------------------------------------------------

EntityHeader* RealEstateContractFormPage::buildHeader()
{
    // While either write runs, both the save and the validate actions get an empty callback, so
    // neither button can start a second write. Cancel keeps its own.
    const bool busy = m_savingDraft || m_validating;
    // The actions hold a guarded pointer, so a callback that runs after the page is gone does
    // nothing.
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
    // Labels and callbacks are fixed when a header is built, so a change of the busy flags needs a
    // whole new header.
    EntityHeader* fresh = buildHeader();
    // replaceWidget() hands the old layout item to the caller, who must delete it; the old header
    // widget is a separate object and is released below.
    if (QLayoutItem* item = m_scaffold->layout()->replaceWidget(m_header, fresh))
        delete item;
    // Hidden at once because deleteLater() waits for the event loop, and the old header would
    // otherwise stay visible beside the new one. The delay also matters when a button of that
    // header led here.
    m_header->hide();
    m_header->deleteLater();
    m_header = fresh;
}

void RealEstateContractFormPage::showBanner()
{
    auto* badge = new StatusBadge(QStringLiteral("BROUILLON"), contractStatusTone(QStringLiteral("DRAFT")));
    badge->setObjectName(QStringLiteral("info_badge_value"));
    // Without a name to show, the project is identified by its number, such as "Projet #12".
    const QString named = shownField(m_args.projectName.value_or(QString()));
    const QString project = !named.isEmpty() ? named : QStringLiteral("Projet #%1").arg(m_args.projectId);
    auto* banner = new EntityInfoBanner({
        InfoBadgeItem::text(
            QStringLiteral("calendar_today"), QStringLiteral("Date du contrat"), contractDay(m_contractDate)),
        InfoBadgeItem::text(QStringLiteral("apartment"), QStringLiteral("Projet"), project),
        InfoBadgeItem::text(QStringLiteral("description"), QStringLiteral("Référence"),
            QStringLiteral("Générée à l'enregistrement")),
        InfoBadgeItem { QStringLiteral("info"), QStringLiteral("Statut"), badge },
    });
    banner->setObjectName(QStringLiteral("contract_form_banner"));
    // Null on the first call, from the constructor; later calls take the old banner out before
    // adding the new one.
    if (m_banner) {
        m_bannerBox->layout()->removeWidget(m_banner);
        m_banner->deleteLater();
    }
    m_banner = banner;
    m_bannerBox->layout()->addWidget(banner);
}

void RealEstateContractFormPage::appendUnits(const QList<RealEstateUnit>& units)
{
    if (m_unitsTab->append(units))
        refresh();
}

void RealEstateContractFormPage::removeUnit(qint64 unitId)
{
    if (m_unitsTab->remove(unitId))
        refresh();
}

void RealEstateContractFormPage::loadAvailableUnits()
{
    m_availableLoading = true;
    // Cleared before a new read, so that an earlier failure is not reported for it.
    m_availableFailure = nullptr;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getUnitsByProject(m_args.projectId),
        [this](QList<RealEstateUnit> units) {
            QList<RealEstateUnit> available;
            for (const RealEstateUnit& unit : units)
                if (unit.isAvailable())
                    available.append(unit);
            // The list and the flag are set before the signal, because openAddUnitsDialog() may be
            // waiting on it and reads both when it resumes.
            m_available = std::move(available);
            m_availableLoading = false;
            emit availableUnitsSettled();
        },
        [this](const std::exception_ptr& failure) {
            // m_available stays unset here, which is how openAddUnitsDialog() tells a failed read
            // from an empty list.
            m_availableFailure = failure;
            m_availableLoading = false;
            emit availableUnitsSettled();
        });
}

QCoro::Task<> RealEstateContractFormPage::openAddUnitsDialog()
{
    QPointer<RealEstateContractFormPage> self = this;
    if (m_addUnitsOpening)
        co_return;
    m_addUnitsOpening = true;
    // Clears the flag on every way out, early returns included. The page is checked because the
    // coroutine can end after it is gone.
    const auto opened = qScopeGuard([self] {
        if (self)
            self->m_addUnitsOpening = false;
    });
    if (m_availableLoading) {
        // The signal comes after success and failure alike, so the wait ends in both cases and the
        // result is examined afterwards.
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
    // Offers only units not yet in the contract: with five available and two of them already
    // selected, the dialog lists three.
    QList<RealEstateUnit> candidates;
    for (const RealEstateUnit& unit : std::as_const(*m_available))
        if (!m_unitsTab->units().contains(unit))
            candidates.append(unit);
    if (candidates.isEmpty()) {
        SnackbarUtil::showInfo(
            this, QStringLiteral("Toutes les unités disponibles de ce projet sont déjà dans le contrat."));
        co_return;
    }
    // The dialog goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new AddUnitsDialog(candidates, m_general->currencyBox()->currentText(), this);
    // The choice is copied out on acceptance into memory shared with the handler, so the coroutine
    // need not read it from the dialog afterwards. After a cancel the list stays empty and nothing
    // is added.
    const auto ticked = std::make_shared<QList<RealEstateUnit>>();
    connect(dialog, &QDialog::accepted, dialog, [ticked, dialog] { *ticked = dialog->ticked(); });
    co_await awaitDialog(dialog);
    // Must come before any use of the dialog or the page, since both may be gone when the wait
    // ends.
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
    // The page may have been closed during the read, in which case the unit is dropped.
    if (self && unit)
        appendUnits({ *unit });
}

// --- Redraw --------------------------------------------------------------------------------------

void RealEstateContractFormPage::refresh()
{
    const ContractTotals t = totals();
    const QString currency = m_general->currencyBox()->currentText();
    // The lambda captures the local currency by reference, so the panels may call it only during
    // this refresh and must not keep it.
    const auto money = [&](double amount) { return contractMoney(amount, currency); };
    double surface = 0;
    // A unit without a known surface counts as 0: 80, unknown and 45.5 add up to 125.5.
    for (const RealEstateUnit& unit : m_unitsTab->units())
        surface += unit.surfaceArea.value_or(0);
    m_side->showTotals(t, m_unitsTab->units().size(), surface, money);
    // The total with tax adds the VAT to the net amount: a net of 200,000 with 40,000 of VAT shows
    // 240,000.
    m_general->showVatLine(t.vatRate > 0 ? QStringLiteral("TVA : ") + money(t.vatAmount)
                + QStringLiteral("  ·  Total TTC : ") + money(t.netAmount + t.vatAmount)
                                         : QStringLiteral("Aucune TVA appliquée"));
    m_general->showDate(contractDay(m_contractDate));
    m_general->showBuyerContact(m_buyer);
    m_unitsTab->showTotals(money);
    m_scheduleTab->showSchedule(schedule(), m_contractDate.date(),
        contract_form::modeLabel(m_general->modeBox()->currentData().toString()), money);
}

// --- Dialogs of the general tab ------------------------------------------------------------------

QCoro::Task<> RealEstateContractFormPage::openQuickClientDialog()
{
    // The dialog goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new QuickClientDialog(m_container, this);
    // Filled only when the dialog is accepted; after a cancel it stays empty and the current buyer
    // is kept.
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
    // The picker opens on the current contract date, with bounds of 1 January 2000 and 1 January
    // 2100. If no day comes back, the date is unchanged.
    QCoro::Task<std::optional<QDate>> picking = pickDay(
        this, { .initial = m_contractDate.date(), .first = QDate(2000, 1, 1), .last = QDate(2100, 1, 1) });
    const std::optional<QDate> day = co_await picking;
    if (self && day)
        setContractDate(*day);
}

} // namespace zantiro
