#include "features/real_estate/presentation/prospects/real_estate_prospects_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/api_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet.h"
#include "features/real_estate/presentation/prospects/prospect_colors.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_views.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

const QColor kTotalBlue(0x15, 0x65, 0xC0);
const QColor kNegotiationAmber(0xFA, 0xB2, 0x19);
const QColor kConversionGreen(0x0C, 0xA3, 0x0C);
const QColor kDeleteRed(0xB9, 0x1C, 0x1C);

// The tiles four to a line from 900, two from 460, else one, with 12-pixel gaps.
class KpiRow final : public QWidget {
public:
    explicit KpiRow(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("prospect_kpi_row"));
    }
    void add(QWidget* tile) { m_tiles.append(tile); }
    static int perLine(int width) { return width >= 900 ? 4 : width >= 460 ? 2 : 1; }
    void place()
    {
        const int perRow = perLine(width());
        const int gap = 12;
        const int tileWidth = (width() - gap * (perRow - 1)) / perRow;
        int height = 0;
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            const int h = m_tiles.at(i)->sizeHint().height();
            height = std::max(height, h);
        }
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            const int line = int(i) / perRow;
            const int col = int(i) % perRow;
            const int x = layoutDirection() == Qt::RightToLeft ? width() - (col + 1) * tileWidth - col * gap
                                                               : col * (tileWidth + gap);
            m_tiles.at(i)->setGeometry(x, line * (height + gap), tileWidth, height);
        }
        const int lines = (int(m_tiles.size()) + perRow - 1) / perRow;
        setFixedHeight(lines * height + (lines - 1) * gap);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    QList<QWidget*> m_tiles;
};

QString followUpLabel(FollowUpFilter filter)
{
    switch (filter) {
    case FollowUpFilter::today:
        return QStringLiteral("Aujourd'hui");
    case FollowUpFilter::overdue:
        return QStringLiteral("En retard");
    case FollowUpFilter::thisWeek:
        return QStringLiteral("Cette semaine");
    case FollowUpFilter::none:
        return QStringLiteral("Sans relance");
    }
    return {};
}

QComboBox* filterBox(const char* name, const QString& all, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItem(all);
    box->setMinimumWidth(150);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// A labelled drop-down of the filter card.
QWidget* filterLabelled(const QString& label, QComboBox* box, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = new QLabel(label, holder);
    title->setStyleSheet(QStringLiteral("color: #64748B; font-size: 11px;"));
    title->setBuddy(box);
    column->addWidget(title);
    column->addWidget(box);
    return holder;
}

} // namespace

// --- Key-figure tile -----------------------------------------------------------------------------

ProspectKpiTile::ProspectKpiTile(const QString& iconName, const QColor& color, const QString& label,
    const QString& explanation, std::function<void()> onTap, QWidget* parent)
    : TapArea(onTap, parent)
    , m_label(label)
    , m_color(color)
    , m_tappable(bool(onTap))
{
    setObjectName(QStringLiteral("prospect_kpi_tile"));
    setToolTip(explanation);
    setFocusPolicy(m_tappable ? Qt::StrongFocus : Qt::NoFocus);
    if (m_tappable)
        setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::icon(iconName, color).pixmap(22, 22));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(label, this);
    title->setObjectName(QStringLiteral("prospect_kpi_label"));
    title->setStyleSheet(QStringLiteral("color: #64748B; font-size: 12px; border: none;"));
    title->setWordWrap(true);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("prospect_kpi_value"));
    m_value->setStyleSheet(
        QStringLiteral("color: %1; font-size: 20px; font-weight: bold; border: none;").arg(color.name()));
    texts->addWidget(title);
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    if (m_tappable) {
        m_filterIcon = new QLabel(this);
        m_filterIcon->setObjectName(QStringLiteral("prospect_kpi_filter_icon"));
        row->addWidget(m_filterIcon, 0, Qt::AlignVCenter);
    }
    restyle();
}

QString ProspectKpiTile::valueText() const { return m_value->text(); }
void ProspectKpiTile::setValueText(const QString& value) { m_value->setText(value); }

void ProspectKpiTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    restyle();
}

void ProspectKpiTile::restyle()
{
    setStyleSheet(QStringLiteral("#prospect_kpi_tile { background: white; border-radius: 10px; border: %1; }")
                      .arg(m_selected ? QStringLiteral("1.5px solid %1").arg(m_color.name())
                                      : QStringLiteral("1px solid #E2E8F0")));
    if (m_filterIcon) {
        QColor tint = m_selected ? m_color : QColor(0x9E, 0x9E, 0x9E);
        if (!m_selected)
            tint.setAlphaF(0.4F);
        m_filterIcon->setPixmap(kit::icon(QStringLiteral("tune"), tint).pixmap(16, 16));
    }
}

// --- Page ----------------------------------------------------------------------------------------

RealEstateProspectsPage::RealEstateProspectsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(realEstateProspectControllerProvider))
{
    setObjectName(QStringLiteral("realEstateProspectsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<RealEstateProspectsPage> self = this;
    auto* header = new EntityHeader(QStringLiteral("Prospects"),
        QStringLiteral("Gérez votre pipeline commercial immobilier."),
        {
            { QStringLiteral("Actualiser"), QStringLiteral("refresh"),
                [self] {
                    if (self)
                        self->reload();
                },
                false },
            { QStringLiteral("Nouveau prospect"), QStringLiteral("add"),
                [self] {
                    if (self)
                        fireAndForget(self->openCreate());
                },
                true },
        });
    header->setObjectName(QStringLiteral("prospects_header"));
    column->addWidget(header);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("prospects_body"));
    m_body->installEventFilter(this);
    auto* split = new QHBoxLayout(m_body);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_listArea = new QStackedWidget(m_body);
    m_listArea->setObjectName(QStringLiteral("prospects_list_area"));
    m_listArea->installEventFilter(this);
    split->addWidget(m_listArea, 1);

    // The selected prospect's sheet, made when the slot shows and gone when it hides.
    auto* panel = new QFrame(m_body);
    panel->setObjectName(QStringLiteral("prospect_side_panel"));
    panel->setFixedWidth(kPanelWidth);
    panel->setStyleSheet(
        QStringLiteral("#prospect_side_panel { background: white; border-left: 1px solid #E2E8F0; }"));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panel->hide();
    split->addWidget(panel);
    m_sidePanel = panel;
    column->addWidget(m_body, 1);

    m_fab = new QToolButton(m_listArea);
    m_fab->setObjectName(QStringLiteral("prospect_add_fab"));
    m_fab->setToolTip(QStringLiteral("Nouveau prospect"));
    m_fab->setIcon(kit::icon(QStringLiteral("add"), Qt::white));
    m_fab->setIconSize(QSize(24, 24));
    m_fab->setFixedSize(52, 52);
    m_fab->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 26px; }")
                             .arg(AppTheme::colors().primary.name()));
    connect(m_fab, &QToolButton::clicked, this, [this] { fireAndForget(openCreate()); });
    m_fab->hide();

    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { reload(); });

    m_projectsSubscription = m_container.listen(
        realEstateProjectControllerProvider,
        [this](const RealEstateProjectController::State&) { fillProjectChoices(); }, false);
    m_prospectsSubscription = m_container.listen(
        realEstateProspectControllerProvider,
        [this](const RealEstateProspectController::State&) { showControllerState(); }, true);
}

RealEstateProspectsPage::~RealEstateProspectsPage() = default;

QDate RealEstateProspectsPage::today() const { return m_container.read(clockProvider)->now().date(); }

QWidget* RealEstateProspectsPage::listArea() const { return m_listArea; }

bool RealEstateProspectsPage::isListAreaNarrow() const
{
    const bool panel = m_selected && m_body->width() >= kPanelFrom;
    return m_body->width() - (panel ? kPanelWidth : 0) < kNarrowBelow;
}

void RealEstateProspectsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // The "Projet" choices, fresh once the first frame is up.
    QPointer<RealEstateProspectsPage> self = this;
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        if (RealEstateProjectController* projects
            = self->m_container.notifier(realEstateProjectControllerProvider))
            fireAndForget(projects->loadPage());
    });
}

bool RealEstateProspectsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_body) {
            updateLayout();
        } else if (watched == m_listArea) {
            m_fab->move(
                m_listArea->width() - m_fab->width() - 16, m_listArea->height() - m_fab->height() - 16);
            m_fab->raise();
        } else if (m_scroll && watched == m_scroll->viewport() && m_viewHolder) {
            m_viewHolder->setFixedHeight(std::max(360, m_scroll->viewport()->height() - 8));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RealEstateProspectsPage::reload()
{
    if (m_controller)
        fireAndForget(m_controller->loadPage());
}

// After a pushed page: the window may be closing with it, and then the page goes too.
void RealEstateProspectsPage::reloadSoon()
{
    QTimer::singleShot(0, this, [this] { reload(); });
}

QList<RealEstateProspect> RealEstateProspectsPage::loaded() const
{
    const RealEstateProspectController::State state = m_container.read(realEstateProspectControllerProvider);
    return state.hasValue() && !state.isLoading() ? state.value()->content : QList<RealEstateProspect> {};
}

// Every reload passes through the loading view: the whole list area goes, the page's own state
// stays and is shown again in what is built next.
void RealEstateProspectsPage::showControllerState()
{
    const RealEstateProspectController::State state = m_container.read(realEstateProspectControllerProvider);
    // What the old list area held goes with it.
    m_tiles.clear();
    m_search = nullptr;
    m_project = m_status = m_assignee = m_source = m_followUp = nullptr;
    m_reset = nullptr;
    m_resetCount = nullptr;
    m_listTab = m_kanbanTab = nullptr;
    m_hint = nullptr;
    m_scroll = nullptr;
    m_viewHolder = nullptr;
    m_view = nullptr;
    m_viewContent = nullptr;
    m_viewKind = ViewKind::none;
    QWidget* next = nullptr;
    if (state.isLoading() || (!state.hasValue() && !state.hasError())) {
        next = new AppLoadingState(QStringLiteral("Chargement des prospects…"), m_listArea);
        next->setObjectName(QStringLiteral("prospects_loading"));
    } else if (state.hasError()) {
        QPointer<RealEstateProspectsPage> self = this;
        next = buildGuidedEmptyState(
            QStringLiteral("Réessayer"), QStringLiteral("error_outline"),
            QStringLiteral("Impossible de charger les prospects. Vérifiez votre connexion et réessayez."),
            [self] {
                if (self)
                    self->reload();
            },
            m_listArea);
        next->setObjectName(QStringLiteral("prospects_error"));
    } else {
        next = buildContent(state.value()->content, m_controller && m_controller->includeArchived());
    }
    if (m_content) {
        m_listArea->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = next;
    m_listArea->addWidget(next);
    m_listArea->setCurrentWidget(next);
    if (state.hasValue() && !state.isLoading())
        refresh();
    m_fab->raise();
}

QWidget* RealEstateProspectsPage::buildContent(const QList<RealEstateProspect>& all, bool includeArchived)
{
    m_view = nullptr;
    m_viewContent = nullptr;
    m_viewKind = ViewKind::none;
    m_scroll = new QScrollArea(m_listArea);
    m_scroll->setObjectName(QStringLiteral("prospects_content"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->installEventFilter(this);
    auto* columnWidget = new QWidget;
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(buildKpiRow());
    auto* more = new QPushButton(QStringLiteral("Voir tous les indicateurs"), columnWidget);
    more->setObjectName(QStringLiteral("prospect_all_kpis"));
    more->setFlat(true);
    connect(more, &QPushButton::clicked, this, [this] { showAllKpisDialog(); });
    column->addWidget(more, 0, Qt::AlignTrailing);
    column->addWidget(buildFilters(all, includeArchived));
    column->addWidget(buildViewModeTabs());
    m_hint = new QLabel(columnWidget);
    m_hint->setObjectName(QStringLiteral("prospect_view_hint"));
    m_hint->setStyleSheet(QStringLiteral("color: #64748B;"));
    column->addWidget(m_hint);
    m_viewHolder = new QWidget(columnWidget);
    m_viewHolder->setObjectName(QStringLiteral("prospect_view_holder"));
    auto* holderColumn = new QVBoxLayout(m_viewHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_viewHolder->setFixedHeight(std::max(360, m_listArea->height() - 8));
    column->addWidget(m_viewHolder);
    column->addStretch(1);
    m_scroll->setWidget(columnWidget);
    return m_scroll;
}

QWidget* RealEstateProspectsPage::buildKpiRow()
{
    auto* row = new KpiRow(nullptr);
    m_tiles.clear();
    QPointer<RealEstateProspectsPage> self = this;
    const auto tile = [&](const char* icon, const QColor& color, const char* label, const char* explanation,
                          std::function<void()> onTap) {
        auto* t = new ProspectKpiTile(QString::fromLatin1(icon), color, QString::fromUtf8(label),
            QString::fromUtf8(explanation), std::move(onTap), row);
        row->add(t);
        m_tiles.append(t);
    };
    tile("group", kTotalBlue, "Total",
        "Prospects actifs visibles dans le périmètre filtré actuel (archivés exclus).", {});
    tile("calendar_today", kDarkAmber, "À rappeler aujourd'hui",
        "Relance prévue aujourd'hui ou en retard, hors prospects Gagné/Perdu et archivés.", [self] {
            if (!self)
                return;
            if (self->m_filters.followUp == FollowUpFilter::today)
                self->m_filters.followUp.reset();
            else
                self->m_filters.followUp = FollowUpFilter::today;
            self->m_followUp->setCurrentIndex(
                self->m_filters.followUp ? self->m_followUp->findData(int(FollowUpFilter::today)) : 0);
            self->refresh();
        });
    tile("handshake", kNegotiationAmber, "En négociation", "Prospects au statut Négociation.", [self] {
        if (!self)
            return;
        const QString negotiation = QStringLiteral("NEGOTIATION");
        if (self->m_filters.status == negotiation)
            self->m_filters.status.reset();
        else
            self->m_filters.status = negotiation;
        self->m_status->setCurrentIndex(self->m_filters.status ? self->m_status->findData(negotiation) : 0);
        self->refresh();
    });
    tile("trending_up", kConversionGreen, "Taux de conversion",
        "Gagné ÷ (Gagné + Perdu) × 100. 0% si aucun prospect n'est encore terminé. Non cliquable : ne "
        "correspond à aucun filtre statut unique.",
        {});
    row->place();
    return row;
}

QWidget* RealEstateProspectsPage::buildFilters(const QList<RealEstateProspect>& all, bool includeArchived)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("prospect_filters"));
    card->setStyleSheet(QStringLiteral("#prospect_filters { background: white; border: 1px solid #E2E8F0; "
                                       "border-radius: 10px; }"));
    auto* flow = new FlowLayout(card, 12);
    flow->setContentsMargins(12, 12, 12, 12);

    m_search = new QLineEdit(card);
    m_search->setObjectName(QStringLiteral("prospect_search"));
    m_search->setPlaceholderText(QStringLiteral("Nom, téléphone, email…"));
    m_search->addAction(
        kit::icon(QStringLiteral("search"), AppTheme::colors().textSecondary), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(240);
    m_search->setText(m_filters.search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filters.search = text;
        refresh();
    });
    flow->addWidget(m_search);

    m_project = filterBox("prospect_filter_project", QStringLiteral("Tous"), card);
    flow->addWidget(filterLabelled(QStringLiteral("Projet"), m_project, card));
    fillProjectChoices();
    connect(m_project, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_project->itemData(index);
        m_filters.projectId = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
        refresh();
    });

    const auto textChoices = [&](QComboBox* box, const QStringList& values, std::optional<QString>& filter) {
        for (const QString& value : values)
            box->addItem(value, value);
        if (filter) {
            const int at = box->findData(*filter);
            if (at < 0) // the value left the list: it still filters, and shows
                box->addItem(*filter, *filter);
            box->setCurrentIndex(box->findData(*filter));
        }
        connect(box, &QComboBox::activated, this, [this, box, &filter](int index) {
            const QVariant value = box->itemData(index);
            filter = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
            refresh();
        });
    };
    m_assignee = filterBox("prospect_filter_assignee", QStringLiteral("Tous"), card);
    textChoices(m_assignee, prospect_pipeline::assignees(all), m_filters.assignee);
    flow->addWidget(filterLabelled(QStringLiteral("Commercial"), m_assignee, card));

    m_status = filterBox("prospect_filter_status", QStringLiteral("Tous"), card);
    for (const QString& code : prospect_pipeline::pipelineStatuses())
        m_status->addItem(prospectStatusLabel(code), code);
    if (m_filters.status)
        m_status->setCurrentIndex(std::max(0, m_status->findData(*m_filters.status)));
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_status->itemData(index);
        m_filters.status = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        refresh();
    });
    flow->addWidget(filterLabelled(QStringLiteral("Statut"), m_status, card));

    m_source = filterBox("prospect_filter_source", QStringLiteral("Toutes"), card);
    textChoices(m_source, prospect_pipeline::sources(all), m_filters.source);
    flow->addWidget(filterLabelled(QStringLiteral("Source"), m_source, card));

    m_followUp = filterBox("prospect_filter_follow_up", QStringLiteral("Toutes"), card);
    for (FollowUpFilter f :
        { FollowUpFilter::today, FollowUpFilter::overdue, FollowUpFilter::thisWeek, FollowUpFilter::none })
        m_followUp->addItem(followUpLabel(f), int(f));
    if (m_filters.followUp)
        m_followUp->setCurrentIndex(m_followUp->findData(int(*m_filters.followUp)));
    connect(m_followUp, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_followUp->itemData(index);
        m_filters.followUp
            = value.isValid() ? std::optional<FollowUpFilter>(FollowUpFilter(value.toInt())) : std::nullopt;
        refresh();
    });
    flow->addWidget(filterLabelled(QStringLiteral("Relance"), m_followUp, card));

    m_reset = new QPushButton(kit::icon(QStringLiteral("refresh"), AppTheme::colors().primary),
        QStringLiteral("Réinitialiser"), card);
    m_reset->setObjectName(QStringLiteral("prospect_reset_filters"));
    m_reset->setFlat(true);
    m_reset->setMinimumHeight(36);
    connect(m_reset, &QPushButton::clicked, this, [this] { resetFilters(); });
    m_resetCount = new QLabel(m_reset);
    m_resetCount->setObjectName(QStringLiteral("prospect_filter_count"));
    m_resetCount->setAlignment(Qt::AlignCenter);
    m_resetCount->setStyleSheet(
        QStringLiteral("background: %1; color: white; border-radius: 8px; font-size: 10px; "
                       "font-weight: bold; padding: 0 5px;")
            .arg(AppTheme::colors().primary.name()));
    m_resetCount->hide();
    flow->addWidget(m_reset);

    auto* archived = new ChoiceChip(QStringLiteral("Afficher les archivés"), card);
    archived->setObjectName(QStringLiteral("prospect_show_archived"));
    archived->setChecked(includeArchived);
    connect(archived, &QPushButton::clicked, this, [this](bool on) {
        if (m_controller)
            fireAndForget(m_controller->setIncludeArchived(on));
    });
    flow->addWidget(archived);
    return card;
}

void RealEstateProspectsPage::fillProjectChoices()
{
    if (!m_project)
        return;
    m_project->clear();
    m_project->addItem(QStringLiteral("Tous"));
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    if (state.hasValue() && !state.isLoading())
        for (const RealEstateProject& project : state.value()->content)
            if (project.id)
                m_project->addItem(project.name, *project.id);
    const int at = m_filters.projectId ? m_project->findData(*m_filters.projectId) : 0;
    m_project->setCurrentIndex(std::max(0, at));
}

QWidget* RealEstateProspectsPage::buildViewModeTabs()
{
    auto* tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("prospect_view_tabs"));
    auto* row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    const auto tab = [&](const QString& label, const char* name, ViewMode mode) {
        auto* button = new QPushButton(label, tabs);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, mode] { setViewMode(mode); });
        row->addWidget(button);
        return button;
    };
    m_listTab = tab(QStringLiteral("Liste"), "prospect_tab_list", ViewMode::list);
    m_kanbanTab = tab(QStringLiteral("Kanban"), "prospect_tab_kanban", ViewMode::kanban);
    row->addStretch(1);
    return tabs;
}

QWidget* RealEstateProspectsPage::buildGuidedEmptyState(const QString& buttonLabel, const QString& iconName,
    const QString& message, std::function<void()> action, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("prospect_empty_state"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(12);
    column->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setPixmap(kit::icon(iconName, AppTheme::colors().mutedText).pixmap(48, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* words = new QLabel(message, box);
    words->setObjectName(QStringLiteral("prospect_empty_message"));
    words->setWordWrap(true);
    words->setAlignment(Qt::AlignCenter);
    words->setMaximumWidth(520);
    column->addWidget(words, 0, Qt::AlignHCenter);
    auto* button = new QPushButton(buttonLabel, box);
    button->setObjectName(QStringLiteral("prospect_empty_action"));
    connect(button, &QPushButton::clicked, box, [action] {
        if (action)
            action();
    });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QList<RealEstateProspect> RealEstateProspectsPage::applyFilters(
    const QList<RealEstateProspect>& prospects) const
{
    return prospect_pipeline::applyFilters(prospects, m_filters, today());
}

int RealEstateProspectsPage::activeFilterCount() const
{
    return prospect_pipeline::activeFilterCount(m_filters);
}

void RealEstateProspectsPage::resetFilters()
{
    m_filters = ProspectFilters {};
    if (m_search) {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    for (QComboBox* box : { m_project, m_assignee, m_status, m_source, m_followUp })
        if (box)
            box->setCurrentIndex(0);
    refresh();
}

void RealEstateProspectsPage::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    refresh();
}

// Redraws what depends on the filters: the figures, the count on "Réinitialiser", the tabs and
// the view, without touching the fields being typed in.
void RealEstateProspectsPage::refresh()
{
    if (!m_content || m_tiles.isEmpty() || !m_viewHolder)
        return;
    const QList<RealEstateProspect> all = loaded();
    const QList<RealEstateProspect> filtered = applyFilters(all);
    const ProspectKpis kpis = prospect_pipeline::kpisOf(filtered, today());
    m_tiles.at(0)->setValueText(QString::number(kpis.total));
    m_tiles.at(1)->setValueText(QString::number(kpis.toCallToday));
    m_tiles.at(1)->setSelected(m_filters.followUp == FollowUpFilter::today);
    m_tiles.at(2)->setValueText(QString::number(kpis.negotiation));
    m_tiles.at(2)->setSelected(m_filters.status == u"NEGOTIATION");
    m_tiles.at(3)->setValueText(kpis.conversionText());

    const int count = activeFilterCount();
    m_resetCount->setVisible(count > 0);
    m_resetCount->setText(QString::number(count));
    m_resetCount->adjustSize();
    m_resetCount->move(m_reset->width() - m_resetCount->width(), 0);

    const QString on = QStringLiteral("QPushButton { color: %1; font-weight: bold; border: none; "
                                      "border-bottom: 2px solid %1; padding: 6px 4px; }")
                           .arg(AppTheme::colors().primary.name());
    const QString off = QStringLiteral("QPushButton { color: #757575; border: none; padding: 6px 4px; }");
    m_listTab->setChecked(m_viewMode == ViewMode::list);
    m_listTab->setStyleSheet(m_viewMode == ViewMode::list ? on : off);
    m_kanbanTab->setChecked(m_viewMode == ViewMode::kanban);
    m_kanbanTab->setStyleSheet(m_viewMode == ViewMode::kanban ? on : off);
    m_hint->setText(m_viewMode == ViewMode::list ? QStringLiteral("Gérez rapidement tous vos prospects.")
                                                 : QStringLiteral("Visualisez votre pipeline commercial."));
    refreshViewContent(filtered);
}

ProspectViewHooks RealEstateProspectsPage::hooks()
{
    QPointer<RealEstateProspectsPage> self = this;
    ProspectViewHooks h;
    h.today = today();
    h.select = [self](const RealEstateProspect& p) {
        if (self)
            self->selectProspect(p);
    };
    h.primaryButton = [self](QWidget* parent, const RealEstateProspect& p) -> QWidget* {
        return self ? self->primaryButton(parent, p) : nullptr;
    };
    h.rowActions = [self](QWidget* parent, const RealEstateProspect& p) -> QWidget* {
        return self ? self->rowActions(parent, p) : nullptr;
    };
    h.showHistory = [self](const RealEstateProspect& p) {
        if (self)
            self->showHistoryDialog(p);
    };
    return h;
}

void RealEstateProspectsPage::refreshViewContent(const QList<RealEstateProspect>& filtered)
{
    const bool narrow = isListAreaNarrow();
    ViewKind kind;
    if (loaded().isEmpty())
        kind = ViewKind::empty;
    else if (filtered.isEmpty())
        kind = ViewKind::filteredEmpty;
    else if (m_viewMode == ViewMode::list)
        kind = narrow ? ViewKind::cards : ViewKind::table;
    else
        kind = narrow ? ViewKind::boardNarrow : ViewKind::board;

    if (kind != m_viewKind || !m_viewContent) {
        if (m_viewContent) {
            // Out of the layout at once, so the next view gets the whole height.
            m_viewHolder->layout()->removeWidget(m_viewContent);
            m_viewContent->hide();
            m_viewContent->deleteLater();
        }
        m_view = nullptr;
        QPointer<RealEstateProspectsPage> self = this;
        switch (kind) {
        case ViewKind::empty:
            m_viewContent = buildGuidedEmptyState(
                QStringLiteral("Nouveau prospect"), QStringLiteral("groups"),
                QStringLiteral(
                    "Aucun prospect n'a encore été enregistré. Ajoutez votre premier contact intéressé."),
                [self] {
                    if (self)
                        fireAndForget(self->openCreate());
                },
                m_viewHolder);
            break;
        case ViewKind::filteredEmpty:
            m_viewContent = buildGuidedEmptyState(
                QStringLiteral("Réinitialiser les filtres"), QStringLiteral("search"),
                QStringLiteral(
                    "Aucun prospect ne correspond à vos filtres. Modifiez ou réinitialisez les filtres."),
                [self] {
                    if (self)
                        self->resetFilters();
                },
                m_viewHolder);
            break;
        case ViewKind::table:
            m_view = new ProspectTableView(hooks(), m_viewHolder);
            break;
        case ViewKind::cards:
            m_view = new ProspectCardList(hooks(), m_viewHolder);
            break;
        case ViewKind::board:
            m_view = new ProspectBoard(hooks(), m_viewHolder);
            break;
        case ViewKind::boardNarrow:
            m_view = new KanbanMobileView(hooks(), m_viewHolder);
            break;
        case ViewKind::none:
            break;
        }
        if (m_view)
            m_viewContent = m_view;
        m_viewKind = kind;
        m_viewHolder->layout()->addWidget(m_viewContent);
        m_viewContent->show();
    }
    if (m_view)
        m_view->setProspects(filtered);
}

void RealEstateProspectsPage::updateLayout()
{
    const bool panel = m_selected && m_body->width() >= kPanelFrom;
    if (m_detailPanel && (!panel || m_detailPanel->prospectId() != *m_selected)) {
        // Deferred: the panel's own close button may be what asked.
        m_detailPanel->hide();
        m_detailPanel->deleteLater();
        m_detailPanel = nullptr;
    }
    if (panel && !m_detailPanel) {
        m_detailPanel = new ProspectDetailPanel(
            m_container, *m_selected,
            [this] {
                m_selected.reset();
                updateLayout();
            },
            m_sidePanel);
        m_sidePanel->layout()->addWidget(m_detailPanel);
    }
    m_sidePanel->setVisible(panel);
    const bool narrow = isListAreaNarrow();
    m_fab->setVisible(narrow);
    if (m_viewContent) {
        const bool shownNarrow = m_viewKind == ViewKind::cards || m_viewKind == ViewKind::boardNarrow;
        const bool shownWide = m_viewKind == ViewKind::table || m_viewKind == ViewKind::board;
        if ((narrow && shownWide) || (!narrow && shownNarrow))
            refresh();
    }
}

// --- Opening -------------------------------------------------------------------------------------

void RealEstateProspectsPage::selectProspect(const RealEstateProspect& prospect)
{
    if (!prospect.id)
        return;
    if (m_body->width() >= kPanelFrom) {
        m_selected = prospect.id;
        updateLayout();
        return;
    }
    QPointer<RealEstateProspectsPage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateProspectDetailRoute),
        { { QStringLiteral("prospectId"), *prospect.id } });
    Navigator* navigator = nav->navigator();
    QWidget* pushed = navigator ? navigator->currentPage() : nullptr;
    if (!pushed || pushed == this)
        return;
    fireAndForget(
        [](Navigator* navigator, QWidget* pushed, QPointer<RealEstateProspectsPage> self) -> QCoro::Task<> {
            QCoro::Task<> closing = untilPopped(navigator, pushed);
            co_await closing;
            if (self)
                self->reloadSoon();
        }(navigator, pushed, self));
}

QCoro::Task<> RealEstateProspectsPage::openCreate()
{
    QPointer<RealEstateProspectsPage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateProspectFormRoute));
    Navigator* navigator = nav->navigator();
    QWidget* pushed = navigator ? navigator->currentPage() : nullptr;
    if (!pushed || pushed == this)
        co_return;
    QCoro::Task<> closing = untilPopped(navigator, pushed);
    co_await closing;
    if (self)
        self->reloadSoon();
}

QCoro::Task<> RealEstateProspectsPage::openEdit(RealEstateProspect prospect)
{
    QPointer<RealEstateProspectsPage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateProspectFormRoute),
        { { QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(prospect) } });
    Navigator* navigator = nav->navigator();
    QWidget* pushed = navigator ? navigator->currentPage() : nullptr;
    if (!pushed || pushed == this)
        co_return;
    QCoro::Task<> closing = untilPopped(navigator, pushed);
    co_await closing;
    if (self)
        self->reloadSoon();
}

// --- Actions -------------------------------------------------------------------------------------

void RealEstateProspectsPage::reportFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& api) {
        SnackbarUtil::showApiError(this, api);
    } catch (const std::exception& other) {
        SnackbarUtil::showException(this, other);
    }
}

QWidget* RealEstateProspectsPage::primaryButton(QWidget* parent, const RealEstateProspect& prospect)
{
    const QString face = prospect_pipeline::primaryActionLabel(prospect.status);
    auto* button = new QPushButton(face, parent);
    button->setObjectName(QStringLiteral("prospect_primary"));
    button->setMinimumHeight(32);
    button->setStyleSheet(
        QStringLiteral("QPushButton { font-size: 13px; padding: 2px 10px; border: 1px solid %1; "
                       "border-radius: 6px; color: %1; background: white; }"
                       "QPushButton::menu-indicator { image: none; width: 0; }")
            .arg(AppTheme::colors().primary.name()));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Its face is never cut: a narrow table scrolls sideways instead.
    button->setMinimumWidth(button->sizeHint().width());
    if (prospect_pipeline::isTerminal(prospect.status)) {
        connect(button, &QPushButton::clicked, this, [this, prospect] { showHistoryDialog(prospect); });
        return button;
    }
    const RealEstateProspect probe = prospect;
    const QStringList moves = probe.nextStatuses();
    if (moves.isEmpty()) {
        delete button;
        return nullptr;
    }
    button->setToolTip(QStringLiteral("Le changement de statut se fait depuis ce menu."));
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("prospect_moves_menu"));
    for (const QString& target : moves) {
        QAction* entry = menu->addAction(QStringLiteral("→ ") + prospectStatusLabel(target));
        entry->setData(target);
        connect(
            entry, &QAction::triggered, this, [this, prospect, target] { changeStatus(prospect, target); });
    }
    button->setMenu(menu);
    return button;
}

QWidget* RealEstateProspectsPage::rowActions(QWidget* parent, const RealEstateProspect& prospect)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("prospect_row_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (prospect.active) {
        if (QWidget* primary = primaryButton(box, prospect))
            row->addWidget(primary, 1);
    }
    QToolButton* history
        = iconToolButton(kit::icon(QStringLiteral("history"), AppTheme::colors().textSecondary),
            QStringLiteral("Historique des statuts"), QStringLiteral("prospect_history"), box);
    connect(history, &QToolButton::clicked, this, [this, prospect] { showHistoryDialog(prospect); });
    row->addWidget(history);
    QToolButton* more
        = iconToolButton(kit::icon(QStringLiteral("more_vert"), AppTheme::colors().textSecondary),
            QStringLiteral("Plus d'actions"), QStringLiteral("prospect_more"), box);
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("prospect_more_menu"));
    if (prospect.active) {
        QAction* edit = menu->addAction(
            kit::icon(QStringLiteral("edit"), AppTheme::colors().textSecondary), QStringLiteral("Modifier"));
        connect(edit, &QAction::triggered, this, [this, prospect] { fireAndForget(openEdit(prospect)); });
        QAction* archive
            = menu->addAction(kit::icon(QStringLiteral("folder"), AppTheme::colors().textSecondary),
                QStringLiteral("Archiver"));
        connect(archive, &QAction::triggered, this, [this, prospect] { confirmArchive(prospect); });
    }
    QAction* remove = menu->addAction(
        kit::icon(QStringLiteral("delete_outline"), kDeleteRed), QStringLiteral("Supprimer"));
    connect(remove, &QAction::triggered, this, [this, prospect] { confirmDelete(prospect); });
    more->setMenu(menu);
    row->addWidget(more);
    if (!prospect.active)
        row->addStretch(1);
    return box;
}

void RealEstateProspectsPage::changeStatus(const RealEstateProspect& prospect, const QString& target)
{
    if (!prospect.id || !m_controller)
        return;
    startTask(
        this, m_controller->changeStatus(*prospect.id, target),
        [this, target](const RealEstateProspect&) {
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Prospect déplacé vers \"%1\".").arg(prospectStatusLabel(target)));
        },
        [this](const std::exception_ptr& error) { reportFailure(error); });
}

void RealEstateProspectsPage::showHistoryDialog(const RealEstateProspect& prospect)
{
    if (!prospect.id)
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("prospect_history_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Historique des statuts — ") + prospect.fullName);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Historique des statuts — ") + prospect.fullName, dialog);
    title->setObjectName(QStringLiteral("prospect_history_title"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    column->addWidget(title);
    auto* body = new QStackedWidget(dialog);
    body->setObjectName(QStringLiteral("prospect_history_body"));
    body->setFixedWidth(380);
    auto* spinnerBox = new QWidget(body);
    spinnerBox->setFixedHeight(80);
    auto* spinnerColumn = new QVBoxLayout(spinnerBox);
    auto* spinner = new CircularProgressIndicator(spinnerBox);
    spinnerColumn->addWidget(spinner, 0, Qt::AlignCenter);
    body->addWidget(spinnerBox);
    column->addWidget(body);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("prospect_history_close"));
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    close->setDefault(true);
    close->setFocus();

    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const auto show = [body](QWidget* content) {
        body->addWidget(content);
        body->setCurrentWidget(content);
        body->setFixedHeight(std::min(420, std::max(40, content->sizeHint().height())));
    };
    startTask(
        dialog, repository->getProspectStatusHistory(*prospect.id),
        [body, show](const QList<RealEstateProspectStatusHistoryEntry>& entries) {
            if (entries.isEmpty()) {
                auto* none = new QLabel(QStringLiteral("Aucun historique disponible."), body);
                none->setObjectName(QStringLiteral("prospect_history_empty"));
                show(none);
                return;
            }
            auto* scroll = new QScrollArea(body);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* list = new QWidget;
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const RealEstateProspectStatusHistoryEntry& entry = entries.at(i);
                if (i > 0) {
                    auto* divider = new QFrame(list);
                    divider->setFrameShape(QFrame::HLine);
                    divider->setStyleSheet(QStringLiteral("color: #E2E8F0;"));
                    rows->addWidget(divider);
                }
                auto* move = new QLabel(
                    entry.previousStatusLabel() + QStringLiteral(" → ") + entry.newStatusLabel(), list);
                move->setObjectName(QStringLiteral("prospect_history_move"));
                move->setStyleSheet(QStringLiteral("font-weight: bold;"));
                rows->addWidget(move);
                auto* when = new QLabel(prospect_pipeline::historyWhenText(entry), list);
                when->setObjectName(QStringLiteral("prospect_history_when"));
                when->setStyleSheet(QStringLiteral("color: #64748B;"));
                rows->addWidget(when);
            }
            rows->addStretch(1);
            scroll->setWidget(list);
            show(scroll);
            body->setFixedHeight(std::min(420, list->sizeHint().height() + 4));
        },
        [body, show](const std::exception_ptr& error) {
            auto* words = new QLabel(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(error), body);
            words->setObjectName(QStringLiteral("prospect_history_error"));
            words->setWordWrap(true);
            show(words);
        });
    dialog->open();
}

void RealEstateProspectsPage::confirmArchive(const RealEstateProspect& prospect)
{
    Confirmation question;
    question.title = QStringLiteral("Archiver ce prospect ?");
    question.text
        = QStringLiteral("\"%1\" sera masqué du pipeline actif. Il restera consultable via \"Afficher les "
                         "archivés\" ; il n'existe pas de réactivation dans cette version.")
              .arg(prospect.fullName);
    question.confirmLabel = QStringLiteral("Archiver");
    question.objectName = QStringLiteral("prospect_archive_dialog");
    askConfirmation(this, question, [this, prospect] { archiveProspect(prospect); });
}

void RealEstateProspectsPage::archiveProspect(const RealEstateProspect& prospect)
{
    if (!prospect.id || !m_controller)
        return;
    startTask(
        this, m_controller->archive(*prospect.id),
        [this](const RealEstateProspect&) {
            SnackbarUtil::showSuccess(this, QStringLiteral("Prospect archivé."));
        },
        [this](const std::exception_ptr& error) { reportFailure(error); });
}

void RealEstateProspectsPage::confirmDelete(const RealEstateProspect& prospect)
{
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Supprimer le prospect \"%1\" ?").arg(prospect.fullName);
    question.confirmLabel = QStringLiteral("Supprimer");
    question.objectName = QStringLiteral("prospect_delete_dialog");
    question.destructive = true;
    askConfirmation(this, question, [this, prospect] {
        if (!prospect.id || !m_controller)
            return;
        startTask(
            this, m_controller->deleteItem(*prospect.id),
            [this] { SnackbarUtil::showSuccess(this, QStringLiteral("Prospect supprimé.")); },
            [this, prospect](const std::exception_ptr& error) {
                // Refused by its code whatever the status, so a 409 never reads as a conflict to refresh.
                try {
                    std::rethrow_exception(error);
                } catch (const ApiError& api) {
                    if (api.code() == u"APP_3436") {
                        QPointer<RealEstateProspectsPage> self = this;
                        SnackbarUtil::showErrorWithAction(this, api.toUserMessage(), [self, prospect] {
                            if (self)
                                self->archiveProspect(prospect);
                        });
                        return;
                    }
                    SnackbarUtil::showApiError(this, api);
                } catch (const std::exception& other) {
                    SnackbarUtil::showException(this, other);
                }
            });
    });
}

void RealEstateProspectsPage::showAllKpisDialog()
{
    const QList<RealEstateProspect> all = loaded();
    const QList<std::pair<QString, int>> rows = prospect_pipeline::kpiDetailRows(
        applyFilters(all), all, m_controller && m_controller->includeArchived());
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("prospect_kpis_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Tous les indicateurs"));
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Tous les indicateurs"), dialog);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    column->addWidget(title);
    auto* table = new QWidget(dialog);
    table->setFixedWidth(320);
    auto* lines = new QVBoxLayout(table);
    lines->setContentsMargins(0, 0, 0, 0);
    for (const auto& [label, count] : rows) {
        auto* line = new QWidget(table);
        line->setObjectName(QStringLiteral("prospect_kpi_detail_row"));
        line->setProperty("label", label);
        line->setProperty("count", count);
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 4, 0, 4);
        cells->addWidget(new QLabel(label, line), 1);
        auto* value = new QLabel(QString::number(count), line);
        value->setStyleSheet(QStringLiteral("font-weight: bold;"));
        cells->addWidget(value);
        lines->addWidget(line);
    }
    column->addWidget(table);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("prospect_kpis_close"));
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    close->setFocus();
    dialog->open();
}

} // namespace zantiro
