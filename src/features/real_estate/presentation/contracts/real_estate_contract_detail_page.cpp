/*
 * Shows one real estate contract under a header and a banner, with tabs for its overview, its
 * instalments and its documents, beside a side panel. The constructor builds the widgets and fills
 * them from the contract it was given; the project name and the leasing file arrive later and
 * redraw their part. Instalments live in a controller shared with other sheets, so the page
 * listens to it, checks that it holds this contract, and loads it again when needed. Header and
 * banner are replaced whole when their data changes, while instalment tiles are updated in place
 * when the same ones return.
 */
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"

#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_info_banner.h"
#include "common/widgets/kit/entity_tab_scaffold.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/contract_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/contracts/contract_schedule_tile.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>

namespace zantiro {

namespace {

const QString kContractEntityType = QStringLiteral("REAL_ESTATE_CONTRACT");

// The order must match tabViews in the constructor, and the number of labels also sizes the
// TabSelection.
const QStringList& contractTabLabels()
{
    static const QStringList labels { QStringLiteral("Vue d'ensemble"), QStringLiteral("Échéancier"),
        QStringLiteral("Documents") };
    return labels;
}

// The widget comes back without a parent; it gets one when the caller puts it in a stack or hands
// it to the scaffold. With the horizontal bar off and a resizable widget, the content follows the
// width of the viewport and scrolls only vertically.
QScrollArea* scrollArea(const QString& name)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

// A label over its value, in the contract card's wrap.
} // namespace

// The instalments are not requested here: the page starts on whatever showSchedule finds in the
// shared controller, and the first showEvent asks for the load. m_contract is moved into place
// first, as the rest of the body reads it.
RealEstateContractDetailPage::RealEstateContractDetailPage(
    ProviderContainer& container, RealEstateClientContract contract, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_contract(std::move(contract))
    , m_tabs(new TabSelection(int(contractTabLabels().size()), this))
{
    setObjectName(QStringLiteral("realEstateContractDetailPage"));

    m_overviewScroll = scrollArea(QStringLiteral("contract_overview_scroll"));

    m_scheduleStack = new QStackedWidget;
    m_scheduleStack->setObjectName(QStringLiteral("contract_schedule"));
    auto* spinner = new CircularProgressIndicator;
    spinner->setObjectName(QStringLiteral("contract_schedule_spinner"));
    m_scheduleSpinner = centred(spinner);
    m_scheduleMessage = new QLabel;
    m_scheduleMessage->setObjectName(QStringLiteral("contract_schedule_message"));
    m_scheduleMessage->setWordWrap(true);
    m_scheduleMessage->setAlignment(Qt::AlignCenter);
    setRole(m_scheduleMessage, Role::muted);
    QScrollArea* scheduleScroll = scrollArea(QStringLiteral("contract_schedule_scroll"));
    m_scheduleList = new QWidget;
    m_scheduleList->setObjectName(QStringLiteral("contract_schedule_list"));
    m_scheduleColumn = new QVBoxLayout(m_scheduleList);
    m_scheduleColumn->setContentsMargins(4, 4, 4, 4);
    m_scheduleColumn->setSpacing(8);
    // This stretch must stay the last item of the column: it pushes the tiles to the top, and
    // buildTiles inserts each new one just before it.
    m_scheduleColumn->addStretch(1);
    scheduleScroll->setWidget(m_scheduleList);
    // The order gives the indexes used by showSchedule and scheduleView: 0 is the spinner, 1 the
    // message, 2 the list.
    m_scheduleStack->addWidget(m_scheduleSpinner);
    m_scheduleStack->addWidget(m_scheduleMessage);
    m_scheduleStack->addWidget(scheduleScroll);

    QWidget* documents = nullptr;
    // Attachments are tied to an entity id, so a contract without one gets an empty widget, which
    // keeps three views for the three labels.
    if (m_contract.id) {
        m_documents = new AttachmentsSection(m_container,
            { .entityType = kContractEntityType,
                .entityId = *m_contract.id,
                .title = QStringLiteral("Pièces jointes"),
                .addLabel = QStringLiteral("Ajouter") });
        documents = m_documents;
    } else {
        documents = new QWidget;
    }

    m_sideBox = new QWidget;
    m_sideBox->setObjectName(QStringLiteral("contract_side"));
    auto* sideColumn = new QVBoxLayout(m_sideBox);
    sideColumn->setContentsMargins(0, 0, 0, 0);

    m_header = buildHeader();
    m_bannerBox = new QWidget;
    auto* bannerColumn = new QVBoxLayout(m_bannerBox);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new EntityTabScaffold({ .header = m_header,
                                           .banner = m_bannerBox,
                                           .tabLabels = contractTabLabels(),
                                           .tabViews = { m_overviewScroll, m_scheduleStack, documents },
                                           .sidePanel = m_sideBox,
                                           .sidePanelWidth = 320,
                                           .wideBreakpoint = 900,
                                           .controller = m_tabs },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // The callback ignores its argument: showSchedule reads the controller again, since it needs
    // the contract id held there as well as the state.
    m_scheduleSubscription = m_container.listen(
        realEstatePaymentScheduleControllerProvider, [this](const auto&) { showSchedule(); });

    // These calls fill boxes and stacks created above, so they have to come after them.
    // showSchedule is called once by hand to show the state the controller already has, without
    // waiting for a change.
    showBanner();
    showOverview();
    showSummary();
    showSchedule();
    if (m_contract.paymentMode == u"LEASING")
        loadLeasing();
    loadProjectName();
}

RealEstateContractDetailPage::~RealEstateContractDetailPage() = default;

// Qt also sends show events when the page comes back, not only when it opens, so m_shownOnce
// separates the first load from later checks. Later shows reload only if the shared controller has
// moved to another contract; otherwise the tiles stay as they are.
void RealEstateContractDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // After the first frame, as every sheet does.
        QTimer::singleShot(0, this, [this] { loadSchedule(); });
        return;
    }
    // Back on top after another sheet used the shared instalments: this contract's again.
    RealEstatePaymentScheduleController* schedules
        = m_container.notifier(realEstatePaymentScheduleControllerProvider);
    if (m_contract.id && schedules->contractId() != m_contract.id)
        loadSchedule();
}

void RealEstateContractDetailPage::loadSchedule()
{
    if (!m_contract.id)
        return;
    fireAndForget(
        m_container.notifier(realEstatePaymentScheduleControllerProvider)->loadForContract(*m_contract.id));
}

// The banner is first drawn with a placeholder, then built again once the name is known. A failure
// leaves the rest of the page untouched.
void RealEstateContractDetailPage::loadProjectName()
{
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getProjectById(m_contract.projectId),
        [this](RealEstateProject project) {
            m_projectName = shownField(project.name);
            showBanner();
        },
        [](const std::exception_ptr&) {
            // The badge keeps "...".
        });
}

// The loading flag is set before the first showOverview and cleared before the next, so each
// redraw sees the current state. A successful read may also bring no leasing file, which leaves
// the same state as a failed one.
void RealEstateContractDetailPage::loadLeasing()
{
    if (!m_contract.id)
        return;
    m_leasingLoading = true;
    showOverview();
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getLeasing(*m_contract.id),
        [this](std::optional<RealEstateLeasingDetail> leasing) {
            m_leasing = std::move(leasing);
            m_leasingLoading = false;
            showOverview();
        },
        [this](const std::exception_ptr&) {
            // Read as no file: the operator can enter one.
            m_leasing.reset();
            m_leasingLoading = false;
            showOverview();
        });
}

// --- Header, banner, summary ---------------------------------------------------------------------

EntityHeader* RealEstateContractDetailPage::buildHeader()
{
    QToolButton* back = iconToolButton(kit::icon(QStringLiteral("arrow_back"), kit::kInk),
        QStringLiteral("Retour"), QStringLiteral("detail_back"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->maybePop();
    });
    // The flags are read once, while the header is built, so a change to either shows only after
    // showHeader. If a cancellation runs on a contract that can also be signed, the first action
    // reads "Annulation...", the second keeps "Valider le contrat", and both get an empty
    // callback.
    const bool busy = m_validating || m_cancelling;
    // The actions outlive this call inside the header, so they hold a guarded pointer and do
    // nothing once the page is gone.
    QPointer<RealEstateContractDetailPage> self = this;
    QList<EntityHeaderAction> actions;
    if (m_contract.canCancel())
        actions.append({ m_cancelling ? QStringLiteral("Annulation...") : QStringLiteral("Annuler le contrat"),
            QStringLiteral("close"),
            busy ? std::function<void()>()
                 : [self] {
                       if (self)
                           self->cancelContract();
                   },
            false, true });
    if (m_contract.canSign())
        actions.append({ m_validating ? QStringLiteral("Validation...") : QStringLiteral("Valider le contrat"),
            QStringLiteral("check"),
            busy ? std::function<void()>()
                 : [self] {
                       if (self)
                           self->openValidateDialog();
                   },
            true });
    const QString number = m_contract.contractNumber.value_or(QString());
    auto* header = new EntityHeader(number.isEmpty() ? QStringLiteral("Contrat") : number,
        QStringLiteral("Détail du contrat de vente immobilier"), actions, back);
    header->setObjectName(QStringLiteral("contract_header"));
    return header;
}

// Swaps in a header built from the current contract and flags. replaceWidget hands back the old
// layout item, which the caller must delete, but leaves the old widget alive. That one is hidden
// at once, so the two never show together, and deleted later, so that a click still being handled
// by one of its buttons can return first.
void RealEstateContractDetailPage::showHeader()
{
    EntityHeader* fresh = buildHeader();
    if (QLayoutItem* item = m_scaffold->layout()->replaceWidget(m_header, fresh))
        delete item;
    m_header->hide();
    m_header->deleteLater();
    m_header = fresh;
}

void RealEstateContractDetailPage::showBanner()
{
    const QString number = m_contract.contractNumber.value_or(QString());
    auto* badge = new StatusBadge(m_contract.statusLabel().toUpper(), contractStatusTone(m_contract.status));
    // bannerValue looks for this name inside each badge, so it has to match the one used there.
    badge->setObjectName(QStringLiteral("info_badge_value"));
    auto* banner = new EntityInfoBanner({
        InfoBadgeItem::text(QStringLiteral("calendar_today"), QStringLiteral("Date du contrat"),
            contractDay(m_contract.contractDate)),
        InfoBadgeItem::text(QStringLiteral("apartment"), QStringLiteral("Projet"),
            m_projectName.value_or(QStringLiteral("..."))),
        InfoBadgeItem::text(QStringLiteral("description"), QStringLiteral("Référence"),
            number.isEmpty() ? QStringLiteral("-") : number),
        InfoBadgeItem { QStringLiteral("info"), QStringLiteral("Statut"), badge },
    });
    banner->setObjectName(QStringLiteral("contract_banner"));
    if (m_banner) {
        m_bannerBox->layout()->removeWidget(m_banner);
        m_banner->deleteLater();
    }
    m_banner = banner;
    m_bannerBox->layout()->addWidget(banner);
}

// Finds the badge whose label has exactly this text and returns the value shown beside it. Only
// the current banner is searched, so an old one still waiting for deletion cannot answer. The
// result is empty both when there is no banner and when no badge matches.
QString RealEstateContractDetailPage::bannerValue(const QString& label) const
{
    if (!m_banner)
        return {};
    for (QWidget* badge : m_banner->findChildren<QWidget*>(QStringLiteral("info_badge"))) {
        auto* name = badge->findChild<QLabel*>(QStringLiteral("info_badge_label"));
        auto* value = badge->findChild<QLabel*>(QStringLiteral("info_badge_value"));
        if (name && value && name->text() == label)
            return value->text();
    }
    return {};
}

// --- Schedule ------------------------------------------------------------------------------------

QString RealEstateContractDetailPage::scheduleView() const
{
    const int index = m_scheduleStack->currentIndex();
    if (index == 0)
        return QStringLiteral("spinner");
    if (index == 2)
        return QStringLiteral("list");
    // The message page serves two cases, so showSchedule stores "error" or "empty" in this
    // property along with the text.
    return m_scheduleMessage->property("view").toString();
}

// The shared holder may still hold another contract's instalments: they show only once this
// contract's have come. The same instalments coming back update their tiles in place, so a tile
// that just recorded a payment is still there to say so.
void RealEstateContractDetailPage::showSchedule()
{
    const RealEstatePaymentScheduleController* schedules
        = m_container.notifier(realEstatePaymentScheduleControllerProvider);
    const RealEstatePaymentScheduleController::State& state = schedules->state();
    // Tested before the error: a failure left by another contract's load must not appear here as
    // this contract's.
    if (!m_contract.id || schedules->contractId() != m_contract.id || state.isLoading()) {
        m_scheduleStack->setCurrentIndex(0);
        return;
    }
    if (state.hasError()) {
        m_scheduleMessage->setText(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()));
        m_scheduleMessage->setProperty("view", QStringLiteral("error"));
        m_scheduleStack->setCurrentIndex(1);
        return;
    }
    // The value is dereferenced without a test, which relies on the loading and error states
    // having returned above.
    const QList<RealEstatePaymentSchedule>& items = *state.value();
    if (items.isEmpty()) {
        m_scheduleMessage->setText(QStringLiteral("Aucune échéance générée (contrat non signé ?)."));
        m_scheduleMessage->setProperty("view", QStringLiteral("empty"));
        m_scheduleStack->setCurrentIndex(1);
        return;
    }
    // Sizes are compared first, so m_items.at(i) stays in range, then ids position by position.
    // Ids 1, 2, 3 coming back as 1, 3, 2 count as different and rebuild the list, because each
    // tile is tied to its index.
    bool same = items.size() == m_items.size();
    for (qsizetype i = 0; same && i < items.size(); ++i)
        same = m_items.at(i).id == items.at(i).id;
    m_items = items;
    if (same) {
        // The loop runs over the tiles, not the items, as later batches may still be due. With 100
        // instalments and 20 tiles built, indexes 0 to 19 are updated here and the other 80 are
        // created from the new m_items by the batch already queued.
        for (qsizetype i = 0; i < m_tiles.size(); ++i)
            m_tiles.at(i)->update(m_items.at(i), m_contract.status, m_contract.currency);
    } else {
        for (ScheduleTile* tile : std::as_const(m_tiles)) {
            m_scheduleColumn->removeWidget(tile);
            // deleteLater acts only once control returns to the event loop, so the tile is hidden
            // now to keep it from showing over the new ones.
            tile->hide();
            tile->deleteLater();
        }
        m_tiles.clear();
        // A new number makes any batch still queued for the old list return at once; without it,
        // that batch would add tiles to the new list alongside its own.
        ++m_tileBuild;
        buildTiles(m_tileBuild);
    }
    m_scheduleStack->setCurrentIndex(2);
}

// The first screen of tiles at once, the rest in batches after it has been drawn.
void RealEstateContractDetailPage::buildTiles(int build)
{
    // Example: a batch queued under build 3 runs after a rebuild has raised m_tileBuild to 4, so
    // it stops here and queues nothing more.
    if (build != m_tileBuild)
        return;
    QPointer<RealEstateContractDetailPage> self = this;
    // Each tile runs this after a recorded payment, possibly once the page has closed, hence the
    // guarded pointer. The refresh is started without being awaited.
    const std::function<void()> changed = [self] {
        if (self)
            fireAndForget(self->refreshContract());
    };
    const qsizetype batch = m_tiles.isEmpty() ? kFirstTiles : kTileBatch;
    // The tiles already built mark where to resume, so no separate position is kept. With 45
    // instalments, 40 tiles and a batch of 20, end is min(45, 60) = 45 and the loop adds the last
    // five.
    const qsizetype end = std::min(m_items.size(), m_tiles.size() + batch);
    for (qsizetype i = m_tiles.size(); i < end; ++i) {
        auto* tile = new ScheduleTile(
            m_container, m_items.at(i), m_contract.status, m_contract.currency, changed, m_scheduleList);
        // count() includes the trailing stretch: with the stretch alone it is 1 and the first tile
        // goes to index 0, the next to index 1, so the tiles keep the order of the instalments.
        m_scheduleColumn->insertWidget(m_scheduleColumn->count() - 1, tile);
        m_tiles.append(tile);
    }
    // The timer carries the number of this build rather than reading m_tileBuild when it fires,
    // which is what lets the check at the top recognise an outdated batch. With the page as its
    // context, it does not fire after the page is destroyed.
    if (m_tiles.size() < m_items.size())
        QTimer::singleShot(0, this, [this, build] { buildTiles(build); });
}

} // namespace zantiro
