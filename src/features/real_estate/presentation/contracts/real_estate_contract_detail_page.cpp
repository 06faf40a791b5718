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
const QColor kGreyText(0x64, 0x74, 0x8B);
const QColor kInkText(0x1E, 0x29, 0x3B);

const QStringList& contractTabLabels()
{
    static const QStringList labels { QStringLiteral("Vue d'ensemble"), QStringLiteral("Échéancier"),
        QStringLiteral("Documents") };
    return labels;
}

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
QWidget* infoItem(const QString& label, const QString& value, QWidget* parent)
{
    auto* item = new QWidget(parent);
    item->setObjectName(QStringLiteral("info_item"));
    item->setMinimumWidth(150);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 12, 4);
    column->setSpacing(2);
    auto* name = new QLabel(label, item);
    name->setObjectName(QStringLiteral("info_item_label"));
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(kGreyText.name()));
    auto* text = new QLabel(value, item);
    text->setObjectName(QStringLiteral("info_item_value"));
    text->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(kInkText.name()));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keepAlignedToLayout(name, Qt::AlignLeft);
    keepAlignedToLayout(text, Qt::AlignLeft);
    column->addWidget(name);
    column->addWidget(text);
    return item;
}

QWidget* contractSummaryRow(
    const QString& label, const QString& value, bool bold, bool highlight, QWidget* parent)
{
    auto* row = new QFrame(parent);
    row->setObjectName(QStringLiteral("summary_row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(highlight ? 10 : 0, highlight ? 8 : 3, highlight ? 10 : 0, highlight ? 8 : 3);
    auto* name = new QLabel(label, row);
    name->setObjectName(QStringLiteral("summary_label"));
    auto* amount = new QLabel(value, row);
    amount->setObjectName(QStringLiteral("summary_value"));
    keepAlignedToLayout(name, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(amount, Qt::AlignRight | Qt::AlignVCenter);
    QString style = bold ? QStringLiteral("font-weight: 700;") : QString();
    if (highlight) {
        style += QStringLiteral("color: #2E7D32;");
        row->setStyleSheet(QStringLiteral("#summary_row { background: #E8F5E9; border-radius: 8px; }"));
        name->setStyleSheet(QStringLiteral("color: #2E7D32; font-weight: 600;"));
    }
    amount->setStyleSheet(style);
    line->addWidget(name, 1);
    line->addWidget(amount);
    return row;
}

// A card's title at the start of its line, whatever the direction.
QLabel* alignedTitle(const QString& text, QWidget* parent)
{
    QLabel* title = overviewTitle(text, parent);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    return title;
}

} // namespace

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
    m_scheduleMessage->setStyleSheet(QStringLiteral("color: %1;").arg(kGreyText.name()));
    QScrollArea* scheduleScroll = scrollArea(QStringLiteral("contract_schedule_scroll"));
    m_scheduleList = new QWidget;
    m_scheduleList->setObjectName(QStringLiteral("contract_schedule_list"));
    m_scheduleColumn = new QVBoxLayout(m_scheduleList);
    m_scheduleColumn->setContentsMargins(4, 4, 4, 4);
    m_scheduleColumn->setSpacing(8);
    m_scheduleColumn->addStretch(1);
    scheduleScroll->setWidget(m_scheduleList);
    m_scheduleStack->addWidget(m_scheduleSpinner);
    m_scheduleStack->addWidget(m_scheduleMessage);
    m_scheduleStack->addWidget(scheduleScroll);

    QWidget* documents = nullptr;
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

    m_scheduleSubscription = m_container.listen(
        realEstatePaymentScheduleControllerProvider, [this](const auto&) { showSchedule(); });

    showBanner();
    showOverview();
    showSummary();
    showSchedule();
    if (m_contract.paymentMode == u"LEASING")
        loadLeasing();
    loadProjectName();
}

RealEstateContractDetailPage::~RealEstateContractDetailPage() = default;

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

void RealEstateContractDetailPage::loadProjectName()
{
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getProjectById(m_contract.projectId),
        [this](RealEstateProject project) {
            m_projectName = project.name;
            showBanner();
        },
        [](const std::exception_ptr&) {
            // The badge keeps "...".
        });
}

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
    const bool busy = m_validating || m_cancelling;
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
            false });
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
    auto* badge = new StatusBadge(m_contract.statusLabel().toUpper(), contractStatusColor(m_contract.status));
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

void RealEstateContractDetailPage::showSummary()
{
    const QString& currency = m_contract.currency;
    QFrame* card = overviewCard(QStringLiteral("contract_summary"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(
        kit::icon(QStringLiteral("account_balance_wallet"), AppTheme::colors().primary).pixmap(20, 20));
    heading->addWidget(icon);
    heading->addWidget(alignedTitle(QStringLiteral("Résumé financier"), card), 1);
    column->addLayout(heading);
    column->addWidget(contractSummaryRow(
        QStringLiteral("Total"), contractMoney(m_contract.totalAmount, currency), true, false, card));
    column->addWidget(contractSummaryRow(
        QStringLiteral("Remise"), contractMoney(m_contract.discountAmount, currency), false, false, card));
    column->addWidget(contractSummaryRow(
        QStringLiteral("Acompte"), contractMoney(m_contract.downPayment, currency), false, false, card));
    auto* rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E2E8F0;"));
    column->addWidget(rule);
    column->addWidget(contractSummaryRow(QStringLiteral("Reste à payer"),
        contractMoney(m_contract.remainingAmount, currency), true, true, card));
    column->addWidget(contractSummaryRow(
        QStringLiteral("Mode de paiement"), m_contract.paymentModeLabel(), false, false, card));
    column->addStretch(1);
    if (m_summary) {
        m_sideBox->layout()->removeWidget(m_summary);
        m_summary->deleteLater();
    }
    m_summary = card;
    m_sideBox->layout()->addWidget(card);
}

QString RealEstateContractDetailPage::summaryValue(const QString& label) const
{
    if (!m_summary)
        return {};
    for (QWidget* row : m_summary->findChildren<QWidget*>(QStringLiteral("summary_row"))) {
        auto* name = row->findChild<QLabel*>(QStringLiteral("summary_label"));
        auto* value = row->findChild<QLabel*>(QStringLiteral("summary_value"));
        if (name && value && name->text() == label)
            return value->text();
    }
    return {};
}

// --- Overview ------------------------------------------------------------------------------------

void RealEstateContractDetailPage::showOverview()
{
    const int scrolled = m_overviewScroll->verticalScrollBar()->value();
    m_leasingCard = nullptr;
    m_leasingButton = nullptr;
    m_overviewScroll->setWidget(buildOverviewContent());
    QTimer::singleShot(0, m_overviewScroll,
        [scroll = m_overviewScroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

QWidget* RealEstateContractDetailPage::buildOverviewContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("contract_overview"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    column->addWidget(buildContractInfoCard(content));
    if (m_contract.paymentMode == u"LEASING")
        column->addWidget(buildLeasingCard(content));
    column->addStretch(1);
    return content;
}

QWidget* RealEstateContractDetailPage::buildContractInfoCard(QWidget* parent)
{
    const RealEstateClientContract& c = m_contract;
    QFrame* card = overviewCard(QStringLiteral("contract_info_card"), parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    column->addWidget(alignedTitle(QStringLiteral("Informations contrat"), card));
    auto* wrap = new QWidget(card);
    auto* flow = new FlowLayout(wrap, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString agent = c.salesAgent.value_or(QString()).trimmed();
    flow->addWidget(infoItem(
        QStringLiteral("Commercial / Responsable"), agent.isEmpty() ? QStringLiteral("-") : agent, wrap));
    flow->addWidget(infoItem(QStringLiteral("Devise"), c.currency, wrap));
    flow->addWidget(infoItem(QStringLiteral("Périodicité"), c.paymentFrequencyLabel(), wrap));
    flow->addWidget(infoItem(QStringLiteral("Date de signature"),
        c.signedDate ? contractDay(*c.signedDate) : QStringLiteral("-"), wrap));
    if (c.vatRate && *c.vatRate > 0) {
        flow->addWidget(
            infoItem(QStringLiteral("TVA"), QString::number(*c.vatRate, 'f', 1) + QLatin1Char('%'), wrap));
        flow->addWidget(infoItem(QStringLiteral("Total TTC"),
            contractMoney(c.totalAmountWithVat.value_or(c.totalAmount), c.currency), wrap));
    }
    column->addWidget(wrap);
    const QString notes = c.notes.value_or(QString());
    if (!notes.trimmed().isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("Observations"), card);
        heading->setObjectName(QStringLiteral("contract_notes_heading"));
        heading->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(kGreyText.name()));
        keepAlignedToLayout(heading, Qt::AlignLeft);
        auto* text = new QLabel(notes, card);
        text->setObjectName(QStringLiteral("contract_notes"));
        text->setWordWrap(true);
        keepAlignedToLayout(text, Qt::AlignLeft);
        column->addWidget(heading);
        column->addWidget(text);
    }
    return card;
}

QString RealEstateContractDetailPage::infoValue(const QString& label) const
{
    QWidget* content = m_overviewScroll->widget();
    if (!content)
        return {};
    for (QWidget* item : content->findChildren<QWidget*>(QStringLiteral("info_item"))) {
        auto* name = item->findChild<QLabel*>(QStringLiteral("info_item_label"));
        auto* value = item->findChild<QLabel*>(QStringLiteral("info_item_value"));
        if (name && value && name->text() == label)
            return value->text();
    }
    return {};
}

QWidget* RealEstateContractDetailPage::buildLeasingCard(QWidget* parent)
{
    const QString& currency = m_contract.currency;
    QFrame* card = overviewCard(QStringLiteral("contract_leasing_card"), parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->addWidget(alignedTitle(QStringLiteral("Leasing"), card), 1);
    const bool exists = m_leasing.has_value();
    m_leasingButton = new QPushButton(
        kit::icon(exists ? QStringLiteral("edit") : QStringLiteral("add"), AppTheme::colors().primary),
        exists ? QStringLiteral("Modifier") : QStringLiteral("Renseigner"), card);
    m_leasingButton->setObjectName(QStringLiteral("contract_leasing_button"));
    m_leasingButton->setProperty("variant", QStringLiteral("text"));
    m_leasingButton->setEnabled(!m_leasingLoading);
    connect(m_leasingButton, &QPushButton::clicked, this, [this] { openLeasingForm(); });
    heading->addWidget(m_leasingButton);
    column->addLayout(heading);
    const auto line = [&](const QString& text) {
        auto* label = new QLabel(text, card);
        label->setObjectName(QStringLiteral("contract_leasing_line"));
        label->setWordWrap(true);
        keepAlignedToLayout(label, Qt::AlignLeft);
        column->addWidget(label);
    };
    if (m_leasingLoading) {
        auto* bar = new QProgressBar(card);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        bar->setObjectName(QStringLiteral("contract_leasing_progress"));
        column->addWidget(bar);
    } else if (!m_leasing) {
        line(QStringLiteral("Aucun détail leasing renseigné."));
    } else {
        const RealEstateLeasingDetail& l = *m_leasing;
        QString first = l.leasingCompany;
        if (l.fileNumber && !l.fileNumber->isEmpty())
            first += QStringLiteral(" — dossier ") + *l.fileNumber;
        line(first);
        line(QStringLiteral("Financé : ") + contractMoney(l.financedAmount, currency)
            + QStringLiteral("  ·  Mensualité : ") + contractMoney(l.monthlyPayment, currency)
            + QStringLiteral("  ·  ") + QString::number(l.durationMonths) + QStringLiteral(" mois"));
        line(QStringLiteral("Statut : ") + l.statusLabel());
    }
    m_leasingCard = card;
    return card;
}

// --- Schedule ------------------------------------------------------------------------------------

QString RealEstateContractDetailPage::scheduleView() const
{
    const int index = m_scheduleStack->currentIndex();
    if (index == 0)
        return QStringLiteral("spinner");
    if (index == 2)
        return QStringLiteral("list");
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
    const QList<RealEstatePaymentSchedule>& items = *state.value();
    if (items.isEmpty()) {
        m_scheduleMessage->setText(QStringLiteral("Aucune échéance générée (contrat non signé ?)."));
        m_scheduleMessage->setProperty("view", QStringLiteral("empty"));
        m_scheduleStack->setCurrentIndex(1);
        return;
    }
    bool same = items.size() == m_items.size();
    for (qsizetype i = 0; same && i < items.size(); ++i)
        same = m_items.at(i).id == items.at(i).id;
    m_items = items;
    if (same) {
        for (qsizetype i = 0; i < m_tiles.size(); ++i)
            m_tiles.at(i)->update(m_items.at(i), m_contract.status, m_contract.currency);
    } else {
        for (ScheduleTile* tile : std::as_const(m_tiles)) {
            m_scheduleColumn->removeWidget(tile);
            tile->hide();
            tile->deleteLater();
        }
        m_tiles.clear();
        ++m_tileBuild;
        buildTiles(m_tileBuild);
    }
    m_scheduleStack->setCurrentIndex(2);
}

// The first screen of tiles at once, the rest in batches after it has been drawn.
void RealEstateContractDetailPage::buildTiles(int build)
{
    if (build != m_tileBuild)
        return;
    QPointer<RealEstateContractDetailPage> self = this;
    const std::function<void()> changed = [self] {
        if (self)
            fireAndForget(self->refreshContract());
    };
    const qsizetype batch = m_tiles.isEmpty() ? kFirstTiles : kTileBatch;
    const qsizetype end = std::min(m_items.size(), m_tiles.size() + batch);
    for (qsizetype i = m_tiles.size(); i < end; ++i) {
        auto* tile = new ScheduleTile(
            m_container, m_items.at(i), m_contract.status, m_contract.currency, changed, m_scheduleList);
        m_scheduleColumn->insertWidget(m_scheduleColumn->count() - 1, tile);
        m_tiles.append(tile);
    }
    if (m_tiles.size() < m_items.size())
        QTimer::singleShot(0, this, [this, build] { buildTiles(build); });
}

// --- Actions -------------------------------------------------------------------------------------

void RealEstateContractDetailPage::takeContract(RealEstateClientContract contract)
{
    m_contract = std::move(contract);
    showHeader();
    showBanner();
    showOverview();
    showSummary();
    showSchedule();
}

void RealEstateContractDetailPage::openValidateDialog()
{
    if (m_validating || m_cancelling || !m_contract.id || !m_contract.canSign())
        return;
    QPointer<RealEstateContractDetailPage> self = this;
    askInstallmentCount(this,
        { .title = QStringLiteral("Valider le contrat"),
            .fieldLabel = QStringLiteral("Nombre d'échéances"),
            .help = QStringLiteral("0 = vente cash, sans échéancier"),
            .initialText = QStringLiteral("1"),
            .confirmLabel = QStringLiteral("Valider") },
        [self](int count) {
            if (self)
                fireAndForget(self->sign(count));
        });
}

QCoro::Task<> RealEstateContractDetailPage::sign(int count)
{
    if (m_validating || m_cancelling || !m_contract.id)
        co_return;
    QPointer<RealEstateContractDetailPage> self = this;
    const qint64 id = *m_contract.id;
    m_validating = true;
    showHeader();
    QPointer<RealEstateContractController> contracts
        = m_container.notifier(realEstateContractControllerProvider);
    std::optional<RealEstateClientContract> signedContract;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateClientContract> signing = contracts->sign(id, count);
        signedContract = co_await signing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_validating = false;
    if (failure) {
        showHeader();
        SnackbarUtil::showException(this, failure);
        // The signature may have been stored: the contract and its instalments as the server holds them.
        if (isOutcomeUnknown(failure)) {
            fireAndForget(refreshContract());
            loadSchedule();
        }
        co_return;
    }
    takeContract(std::move(*signedContract));
    SnackbarUtil::showSuccess(this, QStringLiteral("Contrat validé et échéancier généré."));
    loadSchedule();
}

void RealEstateContractDetailPage::cancelContract()
{
    if (m_validating || m_cancelling || !m_contract.id || !m_contract.canCancel())
        return;
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Annuler ce contrat ? Les unités associées redeviendront disponibles.");
    question.confirmLabel = QStringLiteral("Oui, annuler");
    question.cancelLabel = QStringLiteral("Non");
    question.objectName = QStringLiteral("contract_cancel_dialog");
    question.destructive = true;
    QPointer<RealEstateContractDetailPage> self = this;
    askConfirmation(this, question, [self] {
        if (self)
            fireAndForget(self->cancel());
    });
}

QCoro::Task<> RealEstateContractDetailPage::cancel()
{
    if (m_validating || m_cancelling || !m_contract.id)
        co_return;
    QPointer<RealEstateContractDetailPage> self = this;
    const qint64 id = *m_contract.id;
    m_cancelling = true;
    showHeader();
    QPointer<RealEstateContractController> contracts
        = m_container.notifier(realEstateContractControllerProvider);
    std::optional<RealEstateClientContract> cancelled;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateClientContract> cancelling = contracts->cancel(id);
        cancelled = co_await cancelling;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_cancelling = false;
    if (failure) {
        showHeader();
        SnackbarUtil::showException(this, failure);
        if (isOutcomeUnknown(failure))
            fireAndForget(refreshContract());
        co_return;
    }
    takeContract(std::move(*cancelled));
    SnackbarUtil::showSuccess(this, QStringLiteral("Contrat annulé."));
}

QCoro::Task<> RealEstateContractDetailPage::refreshContract()
{
    if (!m_contract.id)
        co_return;
    QPointer<RealEstateContractDetailPage> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    std::optional<RealEstateClientContract> fresh;
    try {
        QCoro::Task<RealEstateClientContract> reading = repository->getContractById(*m_contract.id);
        fresh = co_await reading;
    } catch (const std::exception&) {
        // The contract shown stays.
    }
    if (self && fresh)
        takeContract(std::move(*fresh));
}

void RealEstateContractDetailPage::openLeasingForm()
{
    if (!m_contract.id || m_leasingLoading)
        return;
    QPointer<RealEstateContractDetailPage> self = this;
    auto* dialog = new LeasingFormDialog(m_leasing, m_container.read(clockProvider)->now().date(), this);
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the page, and the dialog with it, is being destroyed.
    const auto answer = std::make_shared<std::optional<RealEstateLeasingDetail>>();
    connect(dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->result(); });
    const QPointer<QObject> held = dialog;
    startTask(this, awaitDialog(dialog), [self, held, answer](bool finished) {
        if (held)
            held->deleteLater();
        if (self && finished && *answer)
            fireAndForget(self->saveLeasing(std::move(**answer)));
    });
}

QCoro::Task<> RealEstateContractDetailPage::saveLeasing(RealEstateLeasingDetail detail)
{
    if (!m_contract.id)
        co_return;
    QPointer<RealEstateContractDetailPage> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateLeasingDetail> saving
            = repository->createOrUpdateLeasing(*m_contract.id, std::move(detail));
        co_await saving;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        SnackbarUtil::showException(this, failure);
        if (isOutcomeUnknown(failure))
            loadLeasing();
        co_return;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("Détails leasing enregistrés."));
    loadLeasing();
}

} // namespace zantiro
