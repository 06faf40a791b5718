/*
 * Shows a company's financial figures, with a margin section for users who hold the margin right.
 * The constructor lays out empty holders and subscribes to the user, the finance state and the
 * margin state; from then on answers reach the screen through those listeners, not through the
 * calls that start a load. render() picks the page and rebuilds the figures when they differ from
 * those shown, while renderMargin() looks after the margin card alone. The chosen period is shared
 * by the margin load, its label and the simulation card. The margin section is made late, so code
 * that touches its widgets first checks that they exist.
 */
#include "features/finance/presentation/overview/finance_dashboard_tab.h"

#include "common/money/money3.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/theme/app_theme.h"
#include "core/ui/date_filter/date_filter_sheet.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/company/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/margin/margin_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/health/cash_evidence_link.h"
#include "features/finance/presentation/health/finance_health_section.h"
#include "features/finance/presentation/margin/margin_dashboard_card.h"
#include "features/finance/presentation/overview/finance_overview_widgets.h"
#include "features/finance/presentation/overview/finance_simulation_card.h"
#include "features/finance/providers/finance_providers.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace zantiro {

namespace {

// Page numbers of `m_stack`; they must follow the order in which the constructor adds its pages.
enum DashboardView { dashboardMessage, dashboardLoading, dashboardFigures };
// Page numbers of `m_marginState`, in the order buildMarginSection() adds them.
enum MarginPage { marginLoading, marginFailed, marginReady };

using finance_ui::kFinanceView;
constexpr const char* kMarginView = "MARGIN_VIEW";

// One card's fixed texts and the dashboard field it shows. The pointer to member lets one loop in
// renderFigures() read any amount as `d.*(f.value)`, so a new figure needs only a new row in a
// table.
struct Figure {
    const char* title;
    double FinanceDashboardModel::*value;
    const char* icon;
    const char* explanation;
    // When true, a tap on the card opens the cash evidence. Rows that leave it out get false.
    bool opensEvidence = false;
};

// Cards appear in the order of the rows. Some fields come back in the tables below under the same
// title; each pair reads one field of one model, so the two amounts agree.
const Figure kPrimary[] {
    { "Trésorerie disponible", &FinanceDashboardModel::cashAvailable, "account_balance_wallet",
        "Solde cumulé des caisses et comptes bancaires enregistrés.", true },
    { "Valeur du stock au coût d'achat", &FinanceDashboardModel::stockValuation, "inventory_2",
        "Valeur estimée du stock restant selon le coût moyen pondéré. Patrimoine immobilisé, ce n'est pas de "
        "la "
        "trésorerie." },
    { "Actif opérationnel brut", &FinanceDashboardModel::grossOperatingAssets, "account_balance",
        "Somme de la trésorerie enregistrée et de la valeur actuelle du stock, avant déduction des dettes et "
        "autres "
        "engagements. Ce n'est ni un bénéfice, ni une valeur nette, ni une valorisation de l'entreprise, ni "
        "un "
        "montant distribuable." },
    { "Résultat estimé", &FinanceDashboardModel::totalProfitEstimated, "trending_up",
        "Bénéfice estimé : ventes nettes − coût des marchandises − dépenses." },
    { "Bénéfice estimé non distribué", &FinanceDashboardModel::maxDistributable, "request_quote",
        "Marge estimée des ventes diminuée des bénéfices déjà distribués. Montant maximal encore "
        "distribuable aux "
        "associés, limité par le résultat (pas par la trésorerie) — à ne pas additionner à la trésorerie "
        "disponible : le distribuer la fera diminuer." },
};

// Shown in the compact grid. Only the explanations speak of a period: the amounts come from the
// same dashboard model as the other tables, not from the dates chosen for the margins.
const Figure kActivity[] {
    { "Ventes nettes", &FinanceDashboardModel::totalSalesNet, "point_of_sale",
        "Chiffre d'affaires net des ventes sur la période (remises/retours déduits)." },
    { "Dépenses", &FinanceDashboardModel::totalExpenses, "receipt_long",
        "Total des charges et dépenses payées sur la période." },
    { "Résultat estimé", &FinanceDashboardModel::totalProfitEstimated, "trending_up",
        "Bénéfice estimé de la période : ventes nettes − coûts − dépenses." },
};

// The cash row opens the evidence here too, as it does in `kPrimary`; a change to one should be
// weighed against the other.
const Figure kTreasury[] {
    { "Trésorerie disponible", &FinanceDashboardModel::cashAvailable, "account_balance_wallet",
        "Solde cumulé des caisses et comptes bancaires enregistrés. Distribuer du « bénéfice estimé non "
        "distribué » le fait diminuer.",
        true },
    { "Valeur du stock au coût d'achat", &FinanceDashboardModel::stockValuation, "inventory_2",
        "Valeur estimée du stock restant selon le coût moyen pondéré." },
    { "Actif opérationnel brut", &FinanceDashboardModel::grossOperatingAssets, "account_balance",
        "Somme de la trésorerie enregistrée et de la valeur actuelle du stock, avant déduction des dettes et "
        "autres "
        "engagements." },
    { "Total apports", &FinanceDashboardModel::totalContributions, "handshake",
        "Cumul des apports en capital des associés." },
    { "Écart cash", &FinanceDashboardModel::latestCashDifference, "calculate",
        "Différence entre le cash compté lors du dernier comptage et le cash théorique du système." },
};

// Totals over the partners as a whole; the amounts per partner come from `partnerBalances` and are
// laid out separately in renderFigures().
const Figure kPartners[] {
    { "Déjà distribué", &FinanceDashboardModel::totalDistributedProfit, "pie_chart_outline",
        "Bénéfice déjà attribué aux associés (distribué, même si pas encore retiré)." },
    { "Bénéfice estimé non distribué", &FinanceDashboardModel::maxDistributable, "request_quote",
        "Marge estimée des ventes diminuée des bénéfices déjà distribués. Plafonné par le résultat "
        "comptable." },
    { "Payé associés", &FinanceDashboardModel::totalPaidToPartners, "payments",
        "Montant effectivement versé/retiré par les associés." },
    { "Reste à payer associés", &FinanceDashboardModel::totalRemainingToPartners, "timelapse",
        "Bénéfice distribué mais pas encore versé aux associés." },
    { "Réinvesti", &FinanceDashboardModel::totalReinvestedProfit, "change_circle",
        "Bénéfice que les associés ont choisi de laisser dans l'entreprise." },
};

// Replaces `old` in its layout by a new empty holder, which it gives back.
QWidget* replaced(QVBoxLayout* column, QWidget* old)
{
    // The new holder takes the old one's parent, object name and place in the column, so lookups
    // by name and the order of the sections survive a rebuild. replaceWidget() hands back the old
    // layout item, which the caller has to delete. The old widget itself goes through
    // deleteLater(), so an event that one of its children is still handling can finish.
    auto* fresh = new QWidget(old->parentWidget());
    fresh->setObjectName(old->objectName());
    delete column->replaceWidget(old, fresh);
    old->deleteLater();
    return fresh;
}

// `holder` must not have a layout yet: a widget accepts only one, and a second would not be
// installed. The holders made by replaced() meet this.
QVBoxLayout* stacked(QWidget* holder)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return column;
}

} // namespace

// Widgets come first, then the listeners, then the first render(), because render() writes to the
// stack, the message and the holders.
FinanceDashboardTab::FinanceDashboardTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("finance_dashboard_tab"));
    // The local date is taken, not the UTC one: at 23:30 UTC in a zone one hour ahead, the first
    // period is already the next day.
    const QDate today = m_container.read(clockProvider)->now().toLocalTime().date();
    m_first = today;
    m_last = today;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_message = finance_ui::centredSentence(QStringLiteral("overview_message"), m_stack);
    m_stack->addWidget(m_message);
    m_stack->addWidget(centred(new CircularProgressIndicator));
    auto* scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("overview_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(16);

    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    m_refreshButton = installRefreshAction(this, [this] { refreshAll(); });
    tools->addWidget(m_refreshButton);
    m_column->addLayout(tools);
    // The health banner of the dashboard's company and the diagnostics' entry cards.
    m_column->addWidget(new FinanceHealthSection(m_container, content));
    // Both holders start empty to mark their places in the column. renderFigures() later swaps
    // each for a filled one, and buildMarginSection() uses `m_lower` to find its own position.
    m_figures = new QWidget(content);
    m_figures->setObjectName(QStringLiteral("overview_figures"));
    m_column->addWidget(m_figures);
    m_lower = new QWidget(content);
    m_lower->setObjectName(QStringLiteral("overview_lower"));
    m_column->addWidget(m_lower);
    m_column->addStretch(1);
    // Given to the scroll area only once its layout is in place, as Qt asks; a layout added later
    // would leave the content unseen.
    scroll->setWidget(content);
    m_stack->addWidget(scroll);
    outer->addWidget(m_stack);

    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_finance = m_container.listen(financeControllerProvider, [this](const FinanceState&) { render(); });
    // Until the margin section exists, renderMargin() returns at once, so an early answer does no
    // harm; buildMarginSection() catches up on it.
    m_margin = m_container.listen(marginControllerProvider, [this](const MarginState&) { renderMargin(); });
    render();
    // Put off to the next turn of the event loop, so the first loads do not start inside the
    // constructor.
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
}

FinanceDashboardTab::~FinanceDashboardTab() = default;

// Reads the user at each call, so a change of rights counts from the next check on.
bool FinanceDashboardTab::userHas(const char* permission) const
{
    return m_container.read(currentUserProvider)
        .valueOr(CurrentUser::empty())
        .hasPermission(QString::fromLatin1(permission));
}

// Empty while the spinner or the figures are up, even though the label keeps its last text.
QString FinanceDashboardTab::message() const
{
    return m_stack->currentIndex() == dashboardMessage ? m_message->text() : QString();
}

// A single day is written twice, as the start and the end of the period.
QString FinanceDashboardTab::periodLabel() const
{
    if (!m_first.isValid() || !m_last.isValid())
        return QStringLiteral("Sélectionner une période");
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    return m_first.toString(pattern) + QStringLiteral(" - ") + m_last.toString(pattern);
}

// The checks run in a fixed order: finance right, waiting margin load, margin section, then the
// dashboard's error, absence or value. The margin steps come before the dashboard's state is
// looked at, so margins load and get their section even while the dashboard is loading or has
// failed. Each early exit clears `m_shown`, so the next value is drawn again even if it equals the
// last one.
void FinanceDashboardTab::render()
{
    const AsyncValue<CurrentUser> user = m_container.read(currentUserProvider);
    const CurrentUser* known = user.hasError() ? nullptr : user.value();
    // Having no user value and lacking the finance right both end here, before anything is loaded
    // or built.
    if (!known || !known->hasPermission(QString::fromLatin1(kFinanceView))) {
        m_message->setText(
            QStringLiteral("Vous n'avez pas l'autorisation de consulter le tableau de bord financier."));
        m_stack->setCurrentIndex(dashboardMessage);
        m_shown.reset();
        return;
    }
    // Set by afterFirstFrame() when the user was not known yet. The flag is cleared before the
    // load, so later renders do not repeat it; a user without the finance right returns above and
    // leaves it set.
    if (m_firstFetchPending) {
        m_firstFetchPending = false;
        fetchMarginStats();
    }
    // Built at most once. Later renders find `m_marginSection` set and leave its period and
    // simulation as they are.
    if (known->hasPermission(QString::fromLatin1(kMarginView)) && !m_marginSection)
        buildMarginSection();
    const AsyncValue<FinanceDashboardModel>& dashboard
        = m_container.notifier(financeControllerProvider)->state().dashboard;
    // Tested before the value, so an error wins over figures the state may still hold.
    if (dashboard.hasError()) {
        m_message->setText(QStringLiteral("Erreur dashboard: ") + failureWords(dashboard.error()));
        m_stack->setCurrentIndex(dashboardMessage);
        m_shown.reset();
        return;
    }
    if (!dashboard.value()) {
        m_stack->setCurrentIndex(dashboardLoading);
        m_shown.reset();
        return;
    }
    // render() also runs when only the user changes. Comparing first spares the cards from being
    // remade for the same figures; an empty `m_shown` differs from any value.
    if (m_shown != *dashboard.value())
        renderFigures(*dashboard.value());
    m_stack->setCurrentIndex(dashboardFigures);
    keepReadingOrder();
}

// Rebuilds both holders from nothing. The margin section lies between them in the column and is
// not touched, so its period, its card and its simulation outlive a new dashboard.
void FinanceDashboardTab::renderFigures(const FinanceDashboardModel& d)
{
    m_shown = d;
    m_companyId = d.companyId;
    // The tables are taken by reference to keep their array type, which lets one lambda loop over
    // tables of different lengths.
    const auto cards = [this, &d](const auto& figures, FinanceKpiCard::Kind kind) {
        QList<FinanceKpiCard*> out;
        for (const Figure& f : figures) {
            std::function<void()> tap;
            // The tap captures `this` and not `d`, which is only a reference for the length of
            // this call. The company is read from `m_companyId` at the moment of the tap.
            if (f.opensEvidence)
                tap = [this] { openCashEvidence(); };
            out.append(new FinanceKpiCard(kind, QString::fromUtf8(f.title), moneyTnd(d.*(f.value)),
                QString::fromLatin1(f.icon), QString::fromUtf8(f.explanation), std::move(tap)));
        }
        return out;
    };

    // The swap must come first: stacked() needs a holder without a layout, and the old one already
    // has its own.
    m_figures = replaced(m_column, m_figures);
    stacked(m_figures)->addWidget(financeSection(QStringLiteral("Vue rapide"), QStringLiteral("dashboard"),
        new FinanceKpiGrid(cards(kPrimary, FinanceKpiCard::Kind::primary), finance_overview::primaryRowFor),
        QStringLiteral("overview_quick"), m_figures));

    m_lower = replaced(m_column, m_lower);
    QVBoxLayout* lower = stacked(m_lower);
    const auto grid = [&](const auto& figures) {
        return new FinanceKpiGrid(
            cards(figures, FinanceKpiCard::Kind::compact), finance_overview::compactGridFor);
    };
    lower->addWidget(financeSection(QStringLiteral("Performance activité"), QStringLiteral("insights"),
        grid(kActivity), QStringLiteral("overview_activity"), m_lower));
    lower->addWidget(
        financeSection(QStringLiteral("Trésorerie & patrimoine"), QStringLiteral("account_balance_wallet"),
            grid(kTreasury), QStringLiteral("overview_treasury"), m_lower));
    lower->addWidget(financeSection(QStringLiteral("Situation associés"), QStringLiteral("groups"),
        grid(kPartners), QStringLiteral("overview_partners"), m_lower));

    auto* balances = new QWidget;
    auto* balanceColumn = new QVBoxLayout(balances);
    balanceColumn->setContentsMargins(0, 0, 0, 0);
    balanceColumn->setSpacing(0);
    // With no balances the loop below adds nothing, so this sentence is the section's whole
    // content.
    if (d.partnerBalances.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Aucun solde associé disponible."), balances);
        none->setObjectName(QStringLiteral("overview_no_balance"));
        balanceColumn->addWidget(none);
    }
    for (const PartnerBalanceModel& p : d.partnerBalances)
        balanceColumn->addWidget(partnerBalanceTile(shownField(p.partnerName), moneyTnd(p.totalContributions),
            moneyTnd(p.totalDistributedProfit), moneyTnd(p.totalWithdrawals), moneyTnd(p.balance), balances));
    lower->addWidget(financeSection(QStringLiteral("Soldes par associé"), QStringLiteral("person_outline"),
        balances, QStringLiteral("overview_balances"), m_lower));
}

// Runs from render() the first time the margin right is seen, perhaps well after the tab was made.
// It therefore takes up what has arrived or been chosen meanwhile: the current period, the
// company's cost basis and the margin state.
void FinanceDashboardTab::buildMarginSection()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* periodRow = new QHBoxLayout;
    m_periodText = new QLabel(periodLabel(), body);
    m_periodText->setObjectName(QStringLiteral("overview_period"));
    setRole(m_periodText, Role::emphasis);
    periodRow->addWidget(m_periodText, 1);
    m_periodButton = new QPushButton(QStringLiteral("Période"), body);
    m_periodButton->setObjectName(QStringLiteral("overview_period_button"));
    m_periodButton->setProperty("variant", QStringLiteral("outlined"));
    m_periodButton->setIcon(kit::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary));
    connect(m_periodButton, &QPushButton::clicked, this, &FinanceDashboardTab::openPeriodChoice);
    periodRow->addWidget(m_periodButton);
    column->addLayout(periodRow);
    auto* caption = new QLabel(QStringLiteral("Marge réalisée — coûts historiques des ventes"), body);
    setRole(caption, Role::muted);
    caption->setWordWrap(true);
    column->addWidget(caption);

    m_marginState = new QStackedWidget(body);
    auto* loading = new QWidget;
    auto* loadingRow = new QHBoxLayout(loading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new CircularProgressIndicator(loading);
    spinner->setFixedSize(20, 20);
    loadingRow->addWidget(spinner);
    loadingRow->addWidget(new QLabel(QStringLiteral("Chargement des marges…"), loading), 1);
    m_marginState->addWidget(loading);
    m_marginError = new QLabel;
    m_marginError->setObjectName(QStringLiteral("overview_margin_error"));
    m_marginError->setWordWrap(true);
    m_marginState->addWidget(m_marginError);
    m_marginCardHolder = new QWidget;
    stacked(m_marginCardHolder);
    m_marginState->addWidget(m_marginCardHolder);
    column->addWidget(m_marginState);

    // The cost basis can arrive before or after this card. If it came first, it was kept in
    // `m_companyBasis` and is applied here; if it comes later, afterFirstFrame() passes it on.
    m_simulation = new FinanceSimulationCard(m_container, m_first, m_last, body);
    if (m_companyBasis)
        m_simulation->setCostBasis(*m_companyBasis);
    column->addWidget(m_simulation);

    m_marginSection = financeSection(QStringLiteral("Marge des ventes"), QStringLiteral("bar_chart"), body,
        QStringLiteral("overview_margin"), m_figures->parentWidget());
    // The position is looked up rather than fixed, which puts the section right above `m_lower`
    // whatever stands before it.
    m_column->insertWidget(m_column->indexOf(m_lower), m_marginSection);
    // Answers that came before the section existed were ignored by renderMargin(), so the current
    // state is drawn now.
    renderMargin();
}

// An error comes first, then loading, then the card. Leaving early keeps the previous card in its
// holder, hidden behind the page shown.
void FinanceDashboardTab::renderMargin()
{
    if (!m_marginSection)
        return;
    const MarginState& state = m_container.notifier(marginControllerProvider)->state();
    if (state.days.hasError()) {
        m_marginError->setText(QStringLiteral("Erreur marges: ") + failureWords(state.days.error()));
        m_marginState->setCurrentIndex(marginFailed);
        return;
    }
    // A reload shows the spinner even when the state still holds the days of the previous period.
    if (state.days.isLoading() || !state.days.value()) {
        m_marginState->setCurrentIndex(marginLoading);
        return;
    }
    QLayout* holder = m_marginCardHolder->layout();
    // takeAt() only detaches an item, so the layout item and the widget are disposed of
    // separately. Emptying the holder first keeps it to one card.
    while (QLayoutItem* item = holder->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    holder->addWidget(new MarginDashboardCard(state.summary, *state.days.value(), CostBasis::historical));
    m_marginState->setCurrentIndex(marginReady);
    keepReadingOrder();
}

// The figures, the margin section and its card are made again as their answers come, in any order.
void FinanceDashboardTab::keepReadingOrder() { tabInReadingOrder(m_column->parentWidget()); }

// Does nothing when a date is invalid or the margin right is missing, so callers need not check
// either. The load's result is not awaited here: the listener on the margin state brings it to
// renderMargin().
void FinanceDashboardTab::fetchMarginStats()
{
    if (!m_first.isValid() || !m_last.isValid() || !userHas(kMarginView))
        return;
    const PeriodBounds bounds = PeriodBounds::of(m_first, m_last);
    fireAndForget(m_container.notifier(marginControllerProvider)->load(bounds.from, bounds.to));
}

// Starts two independent reads, the margins of the first period and the company's cost basis;
// neither waits for the other.
void FinanceDashboardTab::afterFirstFrame()
{
    // A user still loading is waited for: the first margin load runs once the rights are known.
    if (m_container.read(currentUserProvider).value())
        fetchMarginStats();
    else
        m_firstFetchPending = true;
    startTask(
        this, m_container.future(profitabilitySettingsProvider),
        [this](const ProfitabilitySettings& settings) {
            // Kept as well as passed on, because the simulation card may not exist yet.
            m_companyBasis = settings.costBasis;
            if (m_simulation)
                m_simulation->setCostBasis(settings.costBasis);
        },
        [](const std::exception_ptr&) {});
}

// The dates are stored first, since the label and the load both read them. The label and the
// simulation exist only with the margin section; if it is built later, it picks up the stored
// period.
void FinanceDashboardTab::choosePeriod(QDate first, QDate last)
{
    m_first = first;
    m_last = last;
    if (m_periodText)
        m_periodText->setText(periodLabel());
    if (m_simulation)
        m_simulation->setPeriod(first, last);
    fetchMarginStats();
}

void FinanceDashboardTab::openPeriodChoice()
{
    // Only the dates of the choice are kept. Times of day are dropped, and fetchMarginStats()
    // derives its own bounds from the two days.
    showDateFilterSheet(
        this, [this](const QDateTime& from, const QDateTime& to) { choosePeriod(from.date(), to.date()); },
        *m_container.read(clockProvider));
}

// Reloads the dashboard, then the margins once it has succeeded; after a failure the margins stay
// as they are. Further requests are dropped while `m_refreshing` is set, so both outcomes must
// clear it, or the button would stop working. The new figures arrive through the finance listener.
void FinanceDashboardTab::refreshAll()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    startTask(
        this, m_container.notifier(financeControllerProvider)->refreshDashboard(),
        [this] {
            m_refreshing = false;
            fetchMarginStats();
        },
        [this](const std::exception_ptr& error) {
            m_refreshing = false;
            reportUncaughtAsyncError(error);
        });
}

// The `zantiro::` prefix is needed: inside the class the plain name finds this method, which takes
// no arguments, and hides the free function.
void FinanceDashboardTab::openCashEvidence() { zantiro::openCashEvidence(this, m_container, m_companyId); }

} // namespace zantiro
