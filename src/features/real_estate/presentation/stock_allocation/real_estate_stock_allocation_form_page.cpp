/*
 * Lets the user compose a shipment of materials from one warehouse to a project's site and sends
 * it so that it is not stored twice. The constructor builds the widgets, restores an unconfirmed
 * sending or adds one blank card, then starts reading the warehouses. submit() checks the form and
 * freezes it into a Typed, which send() writes through writeOnce and the project's slot in
 * m_slots. The steps that wait are coroutines, so they hold the page by QPointer and look at it
 * again after a wait. The code relies on m_cards holding at least one card once the constructor
 * has run.
 */
#include "features/real_estate/presentation/stock_allocation/real_estate_stock_allocation_form_page.h"

#include "common/money/parse_amount.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/json_holds.h"
#include "features/articles/public/article_controller.h" // GetArticlesUseCase
#include "features/articles/public/providers.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/stock_allocation/allocation_line_card.h"
#include "features/real_estate/presentation/stock_allocation/allocation_page_layout.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace zantiro {

using namespace real_estate_ui;

namespace {

const QString kSend = QStringLiteral("Envoyer au chantier");
const QString kSending = QStringLiteral("Envoi...");
const QString kSent = QStringLiteral("Matériaux envoyés sur le chantier.");
// The warehouse box is filled from one read of page 0 with this size.
constexpr int kWarehousePage = 100;
// Enough of a reference's matches to hold the material itself.
constexpr int kStockReadSize = 20;

// The label is made without a parent; the layout it is added to gives it one.
QLabel* greyText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    setRole(label, Role::muted);
    // Qt keeps French texts on the left of an Arabic layout.
    keepAlignedToLayout(label, Qt::AlignLeft);
    return label;
}

// The stored allocation holds what was sent and nothing more: the warehouse, the person and the
// lines with their quantities, both written by the request's own writer.
bool sameAllocation(const RealEstateStockAllocation& stored, const RealEstateStockAllocation& sent)
{
    // What the form sends has no id while a stored allocation has one, so "id" is named apart from
    // the comparison. Without that, a stored copy could not match its own request.
    return jsonSame(RealEstateStockAllocationModel::toJson(stored),
        RealEstateStockAllocationModel::toJson(sent), { QStringLiteral("id") });
}

} // namespace

// The order of the body matters: addLine() reads m_addLine, m_lines and m_summary, and refresh()
// writes the summary, so these widgets are made before the first card is added.
RealEstateStockAllocationFormPage::RealEstateStockAllocationFormPage(
    ProviderContainer& container, qint64 projectId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_projectId(projectId)
    , m_slots(container.read(unconfirmedWritesProvider))
{
    setObjectName(QStringLiteral("realEstateStockAllocationFormPage"));
    // The header's actions are plain callbacks, not connections with this page as context, so
    // nothing drops them when the page goes. They check the pointer instead.
    QPointer<RealEstateStockAllocationFormPage> self = this;
    m_header = new EntityHeader(QStringLiteral("Envoyer des matériaux au chantier"),
        QStringLiteral("Affectation de stock depuis un dépôt vers le chantier"),
        { { QStringLiteral("Annuler"), QString(),
              [self] {
                  if (self)
                      self->close();
              } },
            { kSend, QStringLiteral("local_shipping"),
                [self] {
                    // submit() is a coroutine and a click handler cannot wait for it, so the task
                    // is let go here. m_busy is what stops a second press from starting another
                    // one.
                    if (self)
                        fireAndForget(self->submit());
                },
                true } });

    auto* info = new QFrame;
    info->setObjectName(QStringLiteral("allocationHelp"));
    setRole(info, Role::notice);
    auto* infoLines = new QVBoxLayout(info);
    infoLines->setContentsMargins(12, 10, 12, 10);
    for (const QString& line : { QStringLiteral("1. Choisissez le dépôt d'où sortent les matériaux."),
             QStringLiteral("2. Ajoutez chaque matériau envoyé sur le chantier avec sa quantité."),
             QStringLiteral("Le stock disponible s'affiche à côté de chaque matériau.") })
        infoLines->addWidget(greyText(line));

    m_loading = new QProgressBar;
    // A range from 0 to 0 makes Qt show a moving bar without a percentage, as the length of the
    // read is not known.
    m_loading->setRange(0, 0);
    m_loading->setMaximumHeight(3);
    m_loading->setTextVisible(false);
    m_noWarehouse = new QLabel(
        QStringLiteral("Aucun dépôt configuré. Créez un dépôt dans Paramètres avant de continuer."));
    m_noWarehouse->setObjectName(QStringLiteral("noWarehouse"));
    m_noWarehouse->setWordWrap(true);
    setInk(m_noWarehouse, kRed);
    // Both this notice and the warehouse row start hidden. showWarehouses() shows one of the two
    // once the read has ended, so the user is not told that there is no warehouse while the answer
    // is still awaited.
    m_noWarehouse->hide();
    keepAlignedToLayout(m_noWarehouse, Qt::AlignLeft);
    m_warehouses = new QComboBox;
    m_warehouses->setObjectName(QStringLiteral("warehouse"));
    m_warehouses->setAccessibleName(QStringLiteral("Dépôt source (d'où sortent les matériaux)"));
    // Without a choice yet, the menu laid over the box came out cut short with scroll arrows: a
    // plain list below it shows every choice.
    setRole(m_warehouses, Role::plainChoices);
    m_warehouses->setPlaceholderText(QStringLiteral("Dépôt source"));
    // The box's rows follow the order of m_depots, so the index serves for both. An index of -1,
    // which the box gives when it is emptied, is passed over and leaves the earlier choice in
    // m_selected.
    connect(m_warehouses, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < m_depots.size())
            m_selected = m_depots.at(index);
    });
    auto* warehouseLabel = new QLabel(QStringLiteral("Dépôt source (d'où sortent les matériaux)"));
    warehouseLabel->setWordWrap(true);
    warehouseLabel->setBuddy(m_warehouses);
    keepAlignedToLayout(warehouseLabel, Qt::AlignLeft);
    auto* warehouseIcon = new QLabel;
    warehouseIcon->setPixmap(kit::icon(QStringLiteral("store_mall_directory"), kGrey).pixmap(20, 20));
    m_warehouseRow = new QWidget;
    auto* warehouseColumn = new QVBoxLayout(m_warehouseRow);
    warehouseColumn->setContentsMargins(0, 0, 0, 0);
    warehouseColumn->setSpacing(4);
    auto* warehouseTitle = new QHBoxLayout;
    warehouseTitle->addWidget(warehouseIcon);
    warehouseTitle->addWidget(warehouseLabel, 1);
    warehouseColumn->addLayout(warehouseTitle);
    warehouseColumn->addWidget(m_warehouses);
    m_warehouseRow->hide();

    m_responsible = new QLineEdit;
    m_responsible->setObjectName(QStringLiteral("responsible"));
    m_responsible->setAccessibleName(QStringLiteral("Responsable sur le chantier (optionnel)"));
    m_responsible->addAction(kit::icon(QStringLiteral("person_outline"), kGrey), QLineEdit::LeadingPosition);
    auto* responsibleLabel = new QLabel(QStringLiteral("Responsable sur le chantier (optionnel)"));
    responsibleLabel->setWordWrap(true);
    responsibleLabel->setBuddy(m_responsible);
    keepAlignedToLayout(responsibleLabel, Qt::AlignLeft);
    keepAlignedToLayout(m_responsible, Qt::AlignLeft);

    auto* linesTitle = new QLabel(QStringLiteral("Matériaux à envoyer"));
    setRole(linesTitle, Role::sectionTitle);
    keepAlignedToLayout(linesTitle, Qt::AlignLeft);
    m_addLine = new QPushButton(
        kit::icon(QStringLiteral("add"), AppTheme::colors().primary), QStringLiteral("Ajouter un matériau"));
    m_addLine->setObjectName(QStringLiteral("addLine"));
    m_addLine->setProperty("variant", QStringLiteral("outlined"));
    // A line added by hand takes the focus at once. Lines added by restore() or the constructor go
    // through addLine() directly and leave the focus where it is.
    connect(m_addLine, &QPushButton::clicked, this, [this] {
        AllocationLineCard* card = addLine();
        card->materialPicker()->display()->setFocus(Qt::OtherFocusReason);
    });
    auto* linesHeader = new QHBoxLayout;
    linesHeader->addWidget(linesTitle, 1);
    linesHeader->addWidget(m_addLine);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(8);
    m_summary = greyText(QString());
    m_summary->setObjectName(QStringLiteral("allocationSummary"));
    m_summary->hide();

    auto* content = new QWidget;
    content->setMaximumWidth(820);
    auto* form = new QVBoxLayout(content);
    form->setSpacing(10);
    form->addWidget(info);
    form->addWidget(m_loading);
    form->addWidget(m_noWarehouse);
    form->addWidget(m_warehouseRow);
    form->addWidget(responsibleLabel);
    form->addWidget(m_responsible);
    form->addSpacing(6);
    form->addLayout(linesHeader);
    form->addLayout(m_lines);
    form->addWidget(m_summary);
    form->addStretch(1);
    layOutAllocationPage(this, m_header, content);

    // Either branch leaves at least one card, and removeLine() refuses to take the last one. This
    // is what lets showWarehouses() and removeLine() call m_cards.first() without a check.
    if (const std::optional<Typed> first = m_slots.first<Typed>(slot()))
        restore(*first);
    else
        addLine();
    // Started last because a QCoro task runs at once up to its first real wait. Were the answer
    // already there, showWarehouses() would run inside this call and need the widgets, the cards
    // and any restored choice.
    fireAndForget(loadWarehouses());
}

// The key is per project, for example "allocation/12" for project 12. Two pages on the same
// project therefore share one unconfirmed sending, and another project's sending does not get in
// the way.
QString RealEstateStockAllocationFormPage::slot() const
{
    return QStringLiteral("allocation/%1").arg(m_projectId);
}

// The sending left unconfirmed, as it was typed; the warehouse is chosen once the list came.
void RealEstateStockAllocationFormPage::restore(const Typed& typed)
{
    // The box has no rows yet at this point. The choice is held in m_selected, and
    // showWarehouses() finds its row by id when the list arrives.
    m_selected = typed.warehouse;
    m_responsible->setText(typed.responsible);
    for (const AllocationLineInput& line : typed.lines) {
        AllocationLineCard* card = addLine();
        card->setMaterial(line.material);
        card->quantityField()->setText(line.quantityText);
    }
    // A kept sending with no lines would otherwise leave the page without a card.
    if (m_cards.isEmpty())
        addLine();
    // restore() runs inside the constructor, before the page can be shown. Waiting for the next
    // turn of the event loop lets the constructor end before the message is laid over the page.
    QTimer::singleShot(0, this, [self = QPointer<RealEstateStockAllocationFormPage>(this)] {
        if (self)
            SnackbarUtil::showInfo(self,
                QStringLiteral("L'envoi précédent n'est pas confirmé : le voici tel qu'il est parti. "
                               "Envoyez-le, il ne sera pas fait deux fois."));
    });
}

// A line without a material is left out of the sentence, as submit() leaves it out of the request.
// The quantity is read and formatted again, so the words show the number understood and not the
// raw text.
QString RealEstateStockAllocationFormPage::linesWords(const QList<AllocationLineInput>& lines)
{
    QStringList words;
    for (const AllocationLineInput& line : lines)
        if (line.material)
            words << AllocationLineCard::materialLabel(*line.material) + QStringLiteral(" × ")
                    + realEstateQuantity(parseAmount(line.quantityText));
    return words.join(QStringLiteral(", "));
}

RealEstateStockAllocationFormPage::~RealEstateStockAllocationFormPage() = default;

// The focus is set on the first showing alone, so coming back to the page does not pull the cursor
// away from where the user left it.
void RealEstateStockAllocationFormPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Typing starts with the warehouse, or the first material once the warehouse is chosen.
    if (!m_focused) {
        m_focused = true;
        // Put off until the show has been handled. The warehouse row is hidden while the list is
        // still being read, so the first material then takes the focus, and showWarehouses() may
        // move it to the box later.
        QTimer::singleShot(0, this, [this] {
            if (m_warehouseRow->isVisible() && !m_selected)
                m_warehouses->setFocus(Qt::OtherFocusReason);
            else if (!m_cards.isEmpty())
                m_cards.first()->materialPicker()->display()->setFocus(Qt::OtherFocusReason);
        });
    }
}

// This depends on the constructor giving the send action to the header last, after "Annuler". An
// action added behind it would make setBusy() rename and disable the wrong button.
QPushButton* RealEstateStockAllocationFormPage::sendButton() const { return m_header->buttons().last(); }

// The result stays without a value when the read throws, and showWarehouses() treats that like an
// empty list. The page may be gone by the time the answer comes, hence the check before it is
// touched.
QCoro::Task<> RealEstateStockAllocationFormPage::loadWarehouses()
{
    QPointer<RealEstateStockAllocationFormPage> self = this;
    QPointer<DepotController> depots = m_container.notifier(depotControllerProvider);
    std::optional<QList<Depot>> loaded;
    try {
        QCoro::Task<PaginatedResponse<Depot>> pending = depots->fetchPage(0, kWarehousePage);
        loaded = (co_await pending).content;
    } catch (const std::exception&) {
        // Shown as no warehouse: sending then stops at the missing warehouse.
    }
    if (self)
        showWarehouses(loaded);
}

// Turns the answer into what the page shows: the red notice when there is no warehouse, or the
// filled box. It then settles the choice, which may come from a restored sending, from a list of
// one, or still be open.
void RealEstateStockAllocationFormPage::showWarehouses(const std::optional<QList<Depot>>& depots)
{
    m_loading->hide();
    m_depots = depots.value_or(QList<Depot> {});
    const bool none = m_depots.isEmpty();
    m_noWarehouse->setVisible(none);
    m_warehouseRow->setVisible(!none);
    // Emptying and filling the box can move its current row. With its signals held back, the
    // handler that writes m_selected does not run, and a restored choice survives the refill.
    const QSignalBlocker quiet(m_warehouses);
    m_warehouses->clear();
    for (const Depot& depot : std::as_const(m_depots))
        m_warehouses->addItem(depot.shownName(), QVariant::fromValue(depot.id));
    // A single warehouse leaves nothing to choose, so it is taken without asking, in place of
    // whatever was selected before.
    if (m_depots.size() == 1)
        m_selected = m_depots.first();
    // The choice is matched by id, since the restored copy and the one just read are separate
    // values. With ids 7, 9 and 12 and a choice of 9, the row is 1; without a match it is -1 and
    // the placeholder text shows.
    const auto at = std::find_if(m_depots.cbegin(), m_depots.cend(),
        [this](const Depot& depot) { return m_selected && depot.id == m_selected->id; });
    m_warehouses->setCurrentIndex(at == m_depots.cend() ? -1 : int(at - m_depots.cbegin()));
    // A choice to make comes first, unless the user is already typing elsewhere.
    QWidget* focused = QApplication::focusWidget();
    // The box takes the focus only if nothing has it or it still sits in the first material's
    // field, where showEvent() put it. A user already typing the person in charge is left alone.
    if (!m_selected && !none && isVisible()
        && (!focused || focused == m_cards.first()->materialPicker()->display()))
        m_warehouses->setFocus(Qt::OtherFocusReason);
}

// Creates a card, wires it to the summary and to its own removal, and returns it so that the
// caller can fill or focus it. The layout becomes the way the card gets its parent, hence its
// owner.
AllocationLineCard* RealEstateStockAllocationFormPage::addLine()
{
    auto* card = new AllocationLineCard(m_container);
    connect(card, &AllocationLineCard::changed, this, &RealEstateStockAllocationFormPage::refresh);
    connect(card, &AllocationLineCard::removeRequested, this, [this, card] { removeLine(card); });
    // Read before the card is appended, as last() would otherwise be the new card itself. The Tab
    // key thus goes from the previous card's remove button, or from the add button for the first
    // card, into the new material field.
    QWidget* previous = m_cards.isEmpty() ? static_cast<QWidget*>(m_addLine)
                                          : static_cast<QWidget*>(m_cards.last()->removeButton());
    m_cards.append(card);
    m_lines->addWidget(card);
    // Qt needs both widgets in the same window to link them, so this comes after the card has
    // entered the layout.
    setTabOrder(previous, card->materialPicker()->display());
    refresh();
    return card;
}

// The last card stays, which keeps m_cards from becoming empty. Asked twice for the same card, the
// second call no longer finds it in the list and does nothing.
void RealEstateStockAllocationFormPage::removeLine(AllocationLineCard* card)
{
    if (m_cards.size() <= 1 || !m_cards.removeOne(card))
        return;
    m_lines->removeWidget(card);
    card->hide();
    // The request comes from a signal of the card itself, so deleting it at once would destroy the
    // sender while it is still emitting. It is hidden meanwhile and goes when the event loop next
    // runs.
    card->deleteLater();
    refresh();
    m_cards.first()->materialPicker()->display()->setFocus(Qt::OtherFocusReason);
}

int RealEstateStockAllocationFormPage::lineCount() const
{
    return int(std::count_if(m_cards.cbegin(), m_cards.cend(),
        [](const AllocationLineCard* c) { return c->line().material.has_value(); }));
}

double RealEstateStockAllocationFormPage::totalQuantity() const
{
    double total = 0;
    for (const AllocationLineCard* card : m_cards)
        total += parseAmount(card->line().quantityText);
    return total;
}

// Brings the remove buttons and the summary in line with the cards. It runs after a card is added,
// removed or changed; m_cards must be updated before the call, because the count decides whether
// cards may be removed.
void RealEstateStockAllocationFormPage::refresh()
{
    for (AllocationLineCard* card : std::as_const(m_cards))
        card->setRemovable(m_cards.size() > 1);
    const int count = lineCount();
    m_summary->setVisible(count > 0);
    m_summary->setText(QString::number(count)
        + QStringLiteral(" matériau(x) sélectionné(s) — quantité totale ")
        + realEstateQuantity(totalQuantity()));
}

// m_busy is the real guard, as submit() can also be called without the button. The other fields
// stay open to typing during a sending, which does not matter to it: send() works on the copy
// taken in Typed.
void RealEstateStockAllocationFormPage::setBusy(bool busy)
{
    m_busy = busy;
    QPushButton* send = sendButton();
    send->setEnabled(!busy);
    send->setText(busy ? kSending : kSend);
}

// Hides QWidget::close() within this class: the page leaves by being popped from its navigator,
// not by closing a window. Without a navigator around it, nothing happens.
void RealEstateStockAllocationFormPage::close()
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

// Checks the form, builds the request and hands it to send(), then closes the page if that returns
// true. Each failed check shows one message and returns before anything is kept or sent.
QCoro::Task<> RealEstateStockAllocationFormPage::submit()
{
    if (m_busy)
        co_return;
    if (!m_selected) {
        SnackbarUtil::showError(this, QStringLiteral("Sélectionnez le dépôt d'où sortent les matériaux."));
        co_return;
    }
    RealEstateStockAllocation allocation;
    allocation.projectId = m_projectId;
    allocation.sourceWarehouseId = m_selected->id;
    const QString responsible = m_responsible->text().trimmed();
    if (!responsible.isEmpty())
        allocation.responsible = responsible;
    // Only noted here and judged after the loop, so that a form without any material gets the
    // message about materials first. Cards without a material are skipped, whatever their quantity
    // says.
    bool unreadable = false;
    for (const AllocationLineCard* card : std::as_const(m_cards)) {
        if (!card->line().material)
            continue;
        const AmountReading quantity = card->quantityReading();
        // The value is looked at only once ok() has held. The test is written as "not above zero",
        // so 0, a negative number and a NaN are all refused.
        unreadable = unreadable || !quantity.ok() || !(*quantity.value > 0);
        RealEstateStockAllocationLine line;
        line.productId = card->line().material->id.value_or(0);
        // The 0 for an unreadable quantity is a filler: the check on unreadable below returns
        // before such a line could be sent.
        line.quantity = quantity.value.value_or(0);
        allocation.lines.append(line);
    }
    if (allocation.lines.isEmpty()) {
        SnackbarUtil::showError(
            this, QStringLiteral("Ajoutez au moins un matériau à envoyer sur le chantier."));
        co_return;
    }
    // A quantity that does not read, or is not above zero, would leave the warehouse wrong.
    if (unreadable) {
        SnackbarUtil::showError(
            this, QStringLiteral("Indiquez une quantité supérieure à zéro pour chaque matériau."));
        co_return;
    }

    // The request holds the trimmed name and the lines that have a material, while the rest of
    // Typed holds the raw texts and every card. The form opened again therefore looks as the user
    // left it, blank cards included.
    Typed typed;
    typed.sent = allocation;
    typed.warehouse = m_selected;
    typed.responsible = m_responsible->text();
    for (const AllocationLineCard* card : std::as_const(m_cards))
        typed.lines.append(card->line());
    QPointer<RealEstateStockAllocationController> controller
        = m_container.notifier(realEstateStockAllocationControllerProvider);
    // The allocations already listed, to tell a stored copy of this one from an older twin; the
    // sending first made, asked again as it was, keeps those it had.
    if (const std::optional<Typed> first = m_slots.first<Typed>(slot()); first
        && RealEstateStockAllocationModel::toJson(first->sent)
            == RealEstateStockAllocationModel::toJson(allocation))
        typed.known = first->known;
    else if (controller && controller->projectId() == m_projectId && controller->state().value())
        for (const RealEstateStockAllocation& listed : controller->state().value()->content)
            if (listed.id)
                typed.known.insert(*listed.id);
    // The page may be destroyed while the sending is under way, for instance if the user leaves
    // it. The task's result is tested first, then the pointer, before close() touches the page.
    QPointer<RealEstateStockAllocationFormPage> self = this;
    QCoro::Task<bool> sending = send(std::move(typed));
    if (co_await sending && self)
        close();
}

// Writes once, then sorts the outcome: saved, an earlier sending saved instead, unknown, or
// refused. It returns true when the page may close, and it calls itself when the user asks for a
// second sending.
QCoro::Task<bool> RealEstateStockAllocationFormPage::send(Typed typed)
{
    setBusy(true);
    QPointer<RealEstateStockAllocationFormPage> self = this;
    QPointer<RealEstateStockAllocationController> controller
        = m_container.notifier(realEstateStockAllocationControllerProvider);
    // The repository, the project and the request are copied into locals, and the callbacks below
    // capture these and not the page. The write and the lookup can thus go on after the page is
    // gone.
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const qint64 projectId = m_projectId;
    const RealEstateStockAllocation allocation = typed.sent;
    const QSet<qint64> known = typed.known;
    // A sending still unconfirmed: the one this press settles first.
    const std::optional<Typed> earlier = m_slots.first<Typed>(slot());
    // The earlier sending is read before keep() puts this one in the slot. Read afterwards on an
    // empty slot, it could be this very sending, and the page would compare it with itself.
    const WriteIntent intent = m_slots.take(slot());
    m_slots.keep(slot(), typed);
    QCoro::Task<WriteResult<RealEstateStockAllocation>> writing = writeOnce(
        intent,
        [controller, allocation](IdempotencyKey key) -> QCoro::Task<RealEstateStockAllocation> {
            // The controller may have gone before the write is made. Throwing turns that into a
            // failure of the write instead of a call through a null pointer.
            if (!controller)
                throw std::runtime_error("Page fermée");
            return controller->create(allocation, std::move(key));
        },
        // An unanswered sending may have been stored: one the list did not hold, as sent.
        [repository, projectId, known,
            allocation]() -> QCoro::Task<std::optional<RealEstateStockAllocation>> {
            QCoro::Task<QList<RealEstateStockAllocation>> reading
                = repository->getStockAllocationsByProject(projectId);
            const QList<RealEstateStockAllocation> stored = co_await reading;
            // Suppose allocations 4 and 5 were listed before the sending and the server now
            // answers 4, 5 and 6. Even if 5 has the same content it is known and passed over; 6 is
            // taken as this sending if its content matches.
            for (const RealEstateStockAllocation& a : stored)
                if (a.id && !known.contains(*a.id) && sameAllocation(a, allocation))
                    co_return a;
            co_return std::nullopt;
        });
    const WriteResult<RealEstateStockAllocation> result = co_await writing;
    // When the outcome is neither saved nor refused, the server may hold an allocation that the
    // list does not show, so the list is read again. This comes before the page check because the
    // controller can outlive the page.
    if (result.status != WriteStatus::saved && result.status != WriteStatus::refused && controller)
        fireAndForget(controller->loadPage());
    if (!self)
        co_return false;
    // The form stays, or asks before a second sending: beside the stock the server now holds.
    if (result.status != WriteStatus::refused && !result.isSaved()) {
        // Waited for while the page is still busy, so the send button stays off until the stock
        // figures have been read again and the user can judge them before pressing it.
        QCoro::Task<> reading = readStockAgain();
        co_await reading;
        if (!self)
            co_return false;
    }
    setBusy(false);
    // For example, 3 sacks were sent without an answer, then the form was changed to 5. The write
    // settled the 3 first and found them stored, so the 5 have not gone, and the question names
    // both.
    if (result.earlierIsSaved() && earlier) {
        // The sending first made is stored in place of this one: a second one only when asked.
        QCoro::Task<bool> asking = askSecondWrite(this,
            QStringLiteral("L'envoi de %1 est enregistré. Envoyer aussi %2 ?")
                .arg(linesWords(earlier->lines), linesWords(typed.lines)));
        const bool again = co_await asking;
        if (!self)
            co_return false;
        if (!again) {
            // Said as it stands: what went, and what was typed since that did not.
            SnackbarUtil::showSuccess(this,
                QStringLiteral("Matériaux envoyés sur le chantier : %1 ; %2 n'a pas été envoyé.")
                    .arg(linesWords(earlier->lines), linesWords(typed.lines)));
            // True although the typed form was not sent: the user declined it and the earlier one
            // is stored, so there is nothing left to do on this page.
            co_return true;
        }
        // The stored earlier allocation joins the known ones, so the lookup of the second sending
        // cannot mistake it for its own copy.
        if (result.record && result.record->id)
            typed.known.insert(*result.record->id);
        QCoro::Task<bool> sendingAgain = send(std::move(typed));
        co_return co_await sendingAgain;
    }
    // The form stays open and the sending stays in the slot, so the next press, or the page opened
    // again, takes it up from there.
    if (result.status == WriteStatus::unknown) {
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("L'envoi n'est pas confirmé")));
        co_return false;
    }
    if (!result.isSaved()) {
        // The failure is thrown again just to learn its type: an ApiError has its own way of being
        // shown, and anything else goes to the general message.
        try {
            std::rethrow_exception(result.failure);
        } catch (const ApiError& error) {
            SnackbarUtil::showApiError(this, error);
        } catch (...) {
            SnackbarUtil::showException(this, result.failure);
        }
        co_return false;
    }
    SnackbarUtil::showSuccess(this, kSent);
    co_return true;
}

// Asks for the stock card by card, one after the other. A failed read is caught inside the loop,
// so it leaves that card's figure as it was and the next card is still tried.
QCoro::Task<> RealEstateStockAllocationFormPage::readStockAgain()
{
    const std::shared_ptr<GetArticlesUseCase> articles = m_container.read(getArticlesUseCaseProvider);
    // The loop walks a copy of guarded pointers, because the user can add or remove cards during a
    // wait, which would upset a walk over m_cards itself. If the page goes, its cards go too, and
    // the remaining rounds are skipped.
    for (const QPointer<AllocationLineCard>& card :
        QList<QPointer<AllocationLineCard>>(m_cards.cbegin(), m_cards.cend())) {
        if (!card || !card->line().material || !card->line().material->id)
            continue;
        // Copied, since the card may be gone when the answer comes and its id is still needed for
        // the comparison.
        const Article material = *card->line().material;
        try {
            QCoro::Task<PaginatedResponse<Article>> reading
                = articles->searchByReferenceOrName(0, kStockReadSize, material.reference);
            const PaginatedResponse<Article> found = co_await reading;
            // The search goes by reference or name and can bring back several articles, so the id
            // decides which one gives the figure.
            for (const Article& article : found.content)
                if (card && article.id == material.id)
                    card->setStock(article.quantity);
        } catch (const std::exception&) {
            // The figure shown stays; the sending's own words say what is known.
        }
    }
}

} // namespace zantiro
