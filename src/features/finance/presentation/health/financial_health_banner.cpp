/*
 * Loads the financial health of one company and draws it as a coloured band: a spinner, an error
 * with a retry, or a status line with a list of anomalies that folds. The state is kept in a few
 * flags and the last model received; handlers change them and call render(), which empties the
 * band and builds it again. Each anomaly becomes a tile whose tap goes to the cash evidence or the
 * payment reminders by its code, and whose extra button, where a plain explanation exists, opens
 * the explanation sheets.
 */
#include "features/finance/presentation/health/financial_health_banner.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/finance/domain/finance_repository.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/health/anomaly_plain_explanation.h"
#include "features/finance/presentation/health/cash_evidence_link.h"
#include "features/finance/providers/finance_providers.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_routes.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTransform>

#include <cmath>

namespace zantiro {

namespace {

constexpr int kHealthBandRadius = 14;

struct StatusStyle {
    QString icon;
    QColor foreground;
    QColor background;
};

// GREEN leaves the switch and shares the final return, so a value outside the enumerators gets an
// answer too. With no default label, a compiler that checks enum switches can point out a status
// added later.
StatusStyle styleOf(FinancialHealthStatus status)
{
    const AppColors& c = AppTheme::colors();
    switch (status) {
    case FinancialHealthStatus::RED:
        return { QStringLiteral("error_outline"), c.alertRed, kit::tint(c.healthAlertBand, 0.08) };
    case FinancialHealthStatus::YELLOW:
        return { QStringLiteral("warning_amber"), c.toneWarning, kit::tint(c.healthWarningBand, 0.08) };
    case FinancialHealthStatus::GREEN:
        break;
    }
    return { QStringLiteral("check_circle_outline"), c.toneSuccess, kit::tint(c.healthGoodBand, 0.08) };
}

// Wraps by default, so long texts grow downward; a caller that wants a single line turns it off
// afterwards, as tileFor() does for its details.
QLabel* text(const QString& value, const QString& name, QWidget* parent, Role role = Role::none)
{
    auto* label = new QLabel(value, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (role != Role::none)
        setRole(label, role);
    return label;
}

QLabel* glyph(const QString& icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(kit::icon(icon, color).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// Empties nested layouts before deleting them, since deleting a layout does not delete the widgets
// it placed. In the error row, for instance, the recursion releases the icon, the message and the
// button. Widgets go by deleteLater() because the render that calls this can be running inside a
// click on one of them, such as the retry button or the count row.
void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        else if (QLayout* inner = item->layout())
            clear(inner);
        delete item;
    }
}

} // namespace

FinancialHealthBanner::FinancialHealthBanner(ProviderContainer& container, qint64 companyId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_companyId(companyId)
    , m_repository(container.read(financeRepositoryProvider))
    , m_band(new ColorBar(QColor(), kHealthBandRadius, this))
    , m_content(new QVBoxLayout(m_band))
{
    setObjectName(QStringLiteral("financialHealthBanner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    m_band->setObjectName(QStringLiteral("healthBand"));
    m_content->setContentsMargins(14, 14, 14, 14);
    m_content->setSpacing(8);
    outer->addWidget(m_band);
    bindTranslations(this, [this](const AppLocalizations&) { render(); });
    load();
}

FinancialHealthBanner::~FinancialHealthBanner() = default;

QString FinancialHealthBanner::statusMessage(FinancialHealthStatus status, const AppLocalizations& texts)
{
    switch (status) {
    case FinancialHealthStatus::RED:
        return texts.criticalAnomalyDetected();
    case FinancialHealthStatus::YELLOW:
        return texts.attentionPointDetected();
    case FinancialHealthStatus::GREEN:
        break;
    }
    return texts.noAnomalyDetected();
}

// Serves both the first load and the retry. The spinner is drawn before the task starts, and
// success and failure both end in render().
void FinancialHealthBanner::load()
{
    // Each load takes the next number and its handlers keep it: if load 1 answers after load 2 has
    // begun, 1 no longer equals m_request and the late answer is dropped, leaving the spinner to
    // load 2.
    const int request = ++m_request;
    m_loading = true;
    m_failed = false;
    render();
    startTask(
        this, m_repository->getFinancialHealth(m_companyId),
        [this, request](FinancialHealthModel health) {
            if (request != m_request)
                return;
            m_health = std::move(health);
            m_loading = false;
            render();
        },
        [this, request](const std::exception_ptr&) {
            if (request != m_request)
                return;
            m_loading = false;
            m_failed = true;
            render();
        });
}

// The order of the tests matters: load() does not clear m_health, so loading and failure are
// tested before it. If none of the three applies, the band stays empty in its idle colour.
void FinancialHealthBanner::render()
{
    clear(m_content);
    // The band while waiting or after a failure.
    QColor background = kit::tint(AppTheme::colors().healthIdleBand, 0.30);
    if (m_loading) {
        auto* spinner = new CircularProgressIndicator(m_band);
        spinner->setObjectName(QStringLiteral("healthSpinner"));
        spinner->setFixedSize(20, 20);
        m_content->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (m_failed) {
        auto* row = new QHBoxLayout;
        row->addWidget(glyph(QStringLiteral("error_outline"), AppTheme::colors().error, 22, m_band));
        row->addWidget(text(QStringLiteral("Impossible de charger le contrôle financier."),
                           QStringLiteral("healthError"), m_band),
            1);
        auto* retry = new QPushButton(QStringLiteral("Réessayer"), m_band);
        retry->setObjectName(QStringLiteral("healthRetry"));
        retry->setProperty("variant", QStringLiteral("text"));
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        row->addWidget(retry);
        m_content->addLayout(row);
    } else if (m_health) {
        background = styleOf(m_health->status).background;
        addHealth(*m_health);
    }
    m_band->setColor(background);
    tabInReadingOrder(this); // made again as the answer comes or the list opens
}

// The status line and the coverage note are shown whatever the status; the count row and the tiles
// need anomalies. Status and list are read separately from the model, so GREEN with 2 anomalies
// would still show the count row.
void FinancialHealthBanner::addHealth(const FinancialHealthModel& health)
{
    const AppLocalizations& texts = loc(this);
    const StatusStyle style = styleOf(health.status);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(glyph(style.icon, style.foreground, 22, m_band));
    QLabel* message
        = text(statusMessage(health.status, texts), QStringLiteral("healthMessage"), m_band, Role::strong);
    setInk(message, style.foreground);
    head->addWidget(message, 1);
    m_content->addLayout(head);
    m_content->addWidget(
        text(texts.partialCoverage(), QStringLiteral("healthCoverage"), m_band, Role::muted));
    if (health.anomalies.isEmpty())
        return;

    // Folding only flips the flag and renders again, with no new request. The flag belongs to the
    // banner, so an open list stays open over a reload.
    auto* count = new TapArea(
        [this] {
            m_expanded = !m_expanded;
            render();
        },
        m_band);
    count->setObjectName(QStringLiteral("healthCount"));
    count->setFocusPolicy(Qt::StrongFocus);
    auto* countRow = new QHBoxLayout(count);
    countRow->setContentsMargins(0, 4, 0, 4);
    countRow->addWidget(text(texts.itemsToCheck(health.anomalies.size()), QStringLiteral("healthCountText"),
                            count, Role::emphasis),
        1);
    auto* arrow = new QLabel(count);
    arrow->setFixedSize(20, 20);
    // Up when open, down when folded.
    QPixmap down = AppIcons::icon(AppIcon::chevronDown, AppTheme::colors().textPrimary).pixmap(20, 20);
    // One icon serves both states: turned by 180 degrees it points up. The object name follows the
    // state as well.
    arrow->setPixmap(m_expanded ? down.transformed(QTransform().rotate(180)) : down);
    arrow->setObjectName(m_expanded ? QStringLiteral("healthCollapse") : QStringLiteral("healthExpand"));
    countRow->addWidget(arrow);
    m_content->addWidget(count);
    if (!m_expanded)
        return;
    for (const FinancialAnomalyModel& anomaly : health.anomalies)
        m_content->addWidget(tileFor(anomaly, m_band));
}

// The tap handler holds its own copy of the anomaly, so it depends neither on the reference passed
// in nor on m_health, which a later load replaces.
QWidget* FinancialHealthBanner::tileFor(const FinancialAnomalyModel& anomaly, QWidget* parent)
{
    const AppColors& c = AppTheme::colors();
    auto* tile = new TapArea([this, anomaly] { onAnomalyTap(anomaly); }, parent);
    tile->setObjectName(QStringLiteral("healthTile"));
    tile->setProperty("anomalyCode", anomaly.code);
    tile->setFocusPolicy(Qt::StrongFocus);
    setRole(tile, Role::panel);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    column->addWidget(text(anomaly.title, QStringLiteral("healthTileTitle"), tile, Role::strong));
    column->addWidget(text(anomaly.explanation, QStringLiteral("healthTileExplanation"), tile));
    auto* action = new QHBoxLayout;
    QLabel* todo = text(
        QStringLiteral("À faire : ") + anomaly.recommendedAction, QStringLiteral("healthTileAction"), tile);
    QFont italic = todo->font();
    italic.setItalic(true);
    todo->setFont(italic);
    action->addWidget(todo, 1);
    // The arrow points forward in the reading direction, so to the left in a right-to-left layout.
    action->addWidget(glyph(layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                                 : QStringLiteral("chevron_right"),
        c.textSecondary, 18, tile));
    column->addLayout(action);

    // A number alone says nothing without its due date, supplier or amount.
    if (anomaly.amount || anomaly.dueDate || anomaly.supplierName) {
        auto* details = new QWidget(tile);
        details->setObjectName(QStringLiteral("healthTileDetails"));
        auto* flow = new FlowLayout(details, 12);
        flow->setContentsMargins(0, 2, 0, 2);
        // The test is for a value being there, not for its size: an amount of 0 is still shown.
        if (anomaly.amount)
            flow->addWidget(
                text(moneyTnd(*anomaly.amount), QStringLiteral("healthTileAmount"), details, Role::emphasis));
        if (anomaly.dueDate)
            flow->addWidget(text(QStringLiteral("Échéance : ") + DayText::slashed(*anomaly.dueDate),
                QStringLiteral("healthTileDue"), details));
        if (anomaly.supplierName)
            flow->addWidget(text(*anomaly.supplierName, QStringLiteral("healthTileSupplier"), details));
        if (anomaly.numberInstrument)
            flow->addWidget(text(QStringLiteral("N° ") + *anomaly.numberInstrument,
                QStringLiteral("healthTileNumber"), details));
        // text() turned wrapping on; here each value keeps to one line, such as "N° 123", and the
        // flow layout places it as a whole.
        for (QLabel* label : details->findChildren<QLabel*>())
            label->setWordWrap(false);
        column->addWidget(details);
    }

    // The button needs both an amount, to word the text, and an anomaly that plainExplanationFor()
    // knows. The result serves only as a yes or no here; show() builds the texts again after the
    // click.
    if (anomaly.amount) {
        const QString amountText = moneyTnd(std::abs(*anomaly.amount));
        if (plainExplanationFor(anomaly, amountText)) {
            auto* explain = new QPushButton(QStringLiteral("Je n'ai pas compris"), tile);
            explain->setObjectName(QStringLiteral("healthExplain"));
            explain->setProperty("variant", QStringLiteral("text"));
            connect(explain, &QPushButton::clicked, this, [this, anomaly, amountText] {
                // The click handler is not a coroutine and cannot wait for the sheets, so the task
                // is left to run after it returns.
                fireAndForget(
                    AnomalyPlainExplanationSheet::show(this, m_container, anomaly, m_companyId, amountText));
            });
            column->addWidget(explain, 0, alignedToLayout(tile, Qt::AlignLeft));
        }
    }
    return tile;
}

// A code other than these two leads nowhere: the tap does nothing. The reminders route is pushed
// without arguments, so it is not told which anomaly was tapped.
void FinancialHealthBanner::onAnomalyTap(const FinancialAnomalyModel& anomaly)
{
    if (anomaly.code == QLatin1StringView("CASH_NEGATIVE")) {
        openCashEvidence(this, m_container, m_companyId);
    } else if (anomaly.code == QLatin1StringView("SUPPLIER_INSTRUMENT_OVERDUE")) {
        if (NavService* navigation = m_container.read(navServiceProvider))
            navigation->pushRoute(QString::fromLatin1(kPurchasePaymentRemindersRoute));
    }
}

} // namespace zantiro
