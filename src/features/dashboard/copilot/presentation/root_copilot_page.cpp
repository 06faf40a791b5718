/*
 * Shows one tenant's diagnostic report as a page with three states: a spinner, a failure text with
 * a retry button, or a scrolled list. The constructor builds the widgets once and ends with
 * reload(), which the refresh action and the retry button run again. reload() reads the tenant id,
 * starts loadReport() as a task and passes the result to showReport(), which empties the list and
 * refills it with a summary bar and one card per diagnostic. A request counter shared by reload()
 * and its two callbacks drops answers that a later reload has overtaken.
 */
#include "features/dashboard/copilot/presentation/root_copilot_page.h"

#include "common/dates/day_text.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/refresh_action.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/dashboard/copilot/copilot_providers.h"
#include "features/dashboard/copilot/domain/copilot_repository.h"
#include "features/dashboard/copilot/presentation/copilot_page.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace zantiro {

namespace {

// These values are page indexes of m_stack, so their order must match the addWidget() calls in the
// constructor: spinner 0, failure 1, list 2.
enum RootCopilotView { rootSpinner, rootFailure, rootList };

using copilot_ui::label;

// The arguments are taken by value so that the coroutine frame owns them while the request is
// suspended. A throw in here is stored in the task and comes out where the task is awaited, not at
// the call in reload().
QCoro::Task<CopilotReportModel> loadReport(
    std::shared_ptr<CopilotRepository> repository, std::optional<QString> tenant)
{
    // An absent id and one made of spaces both end as empty text, so either throws before the
    // repository is asked.
    const QString trimmed = tenant.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        throw MissingTenantError();
    QCoro::Task<CopilotReportModel> request = repository->getRootCopilot(trimmed);
    co_return co_await request;
}

} // namespace

MissingTenantError::MissingTenantError()
    : std::runtime_error("Aucun tenant courant — reconnectez-vous.")
{
}

RootCopilotPage::RootCopilotPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_repository(container.read(copilotRepositoryProvider))
{
    setObjectName(QStringLiteral("rootCopilotPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton* refresh = installRefreshAction(this, [this] { reload(); });
    column->addWidget(new PageAppBar(QStringLiteral("Copilot Zantiro — ROOT"), { refresh }, true, this));

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(centred(new CircularProgressIndicator));
    auto* failed = new QWidget(m_stack);
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    m_error = label(QString(), QStringLiteral("rootCopilotError"), failed);
    m_error->setAlignment(Qt::AlignCenter);
    // Lets the user select and copy the failure text.
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failedColumn->addWidget(m_error);
    auto* retry = new QPushButton(QStringLiteral("Réessayer"), failed);
    retry->setObjectName(QStringLiteral("rootCopilotRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { reload(); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_stack->addWidget(failed);

    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(16, 16, 16, 16);
    m_rows->setSpacing(12);
    scroll->setWidget(m_list);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);
    // Must stay last: reload() and the callbacks it starts use m_stack, m_error, m_list and
    // m_rows, which are all set above.
    reload();
}

RootCopilotPage::~RootCopilotPage() = default;

QString RootCopilotPage::shownTime(const QDateTime& generatedAt)
{
    return DayText::slashedWithTime(generatedAt.toLocalTime());
}

void RootCopilotPage::reload()
{
    // Both callbacks capture this number. If the first load is 1 and the user refreshes before it
    // ends, m_request becomes 2 and the outcome of load 1 is ignored, whichever of the two
    // finishes first.
    const int request = ++m_request;
    m_loading = true;
    m_stack->setCurrentIndex(rootSpinner);
    // Read at each load: a new sign-in may have changed it.
    const std::optional<QString> tenant
        = m_container.read(preferencesProvider)->getString(SessionService::kTenantId);
    startTask(
        this, loadReport(m_repository, tenant),
        [this, request](CopilotReportModel report) {
            // An overtaken answer leaves before touching m_loading or the stack, because both now
            // belong to the newer request.
            if (request != m_request)
                return;
            m_loading = false;
            showReport(report);
        },
        [this, request](const std::exception_ptr& error) {
            if (request != m_request)
                return;
            m_loading = false;
            m_error->setText(QStringLiteral("Erreur : ") + failureWords(error));
            m_stack->setCurrentIndex(rootFailure);
        });
}

void RootCopilotPage::showReport(const CopilotReportModel& report)
{
    // takeAt() hands over the layout item but leaves its widget alive under m_list, so the two are
    // freed separately. The widget goes through deleteLater(), which waits for the event loop. The
    // closing stretch has no widget, so only its item is deleted.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_rows->addWidget(summary(report, m_list));
    if (report.diagnostics.isEmpty())
        m_rows->addWidget(label(
            QStringLiteral("Aucun diagnostic — tenant sain."), QStringLiteral("rootCopilotEmpty"), m_list));
    for (const CopilotDiagnosticModel& d : report.diagnostics)
        m_rows->addWidget(card(d, m_list));
    // Takes the spare height so that a few cards stay at the top instead of spreading out. It has
    // to be added after the last card on each refill, since the loop above removes it too.
    m_rows->addStretch(1);
    m_stack->setCurrentIndex(rootList);
}

QWidget* RootCopilotPage::summary(const CopilotReportModel& report, QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("rootCopilotSummary"));
    setRole(bar, Role::card);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    // Adds one counter to the bar. Severity "RED" with a count of 3 gives the text "RED 3" and the
    // object name "rootCopilotCount_RED". Zero counts are shown as well.
    const auto chip = [&](const QString& severity, qint64 count) {
        QLabel* pill = label(severity + QLatin1Char(' ') + QString::number(count),
            QStringLiteral("rootCopilotCount_") + severity, bar, Role::chip);
        setTone(pill, copilot_ui::severityTone(severity));
        pill->setWordWrap(false);
        row->addWidget(pill);
    };
    chip(QStringLiteral("RED"), report.redCount);
    chip(QStringLiteral("ORANGE"), report.orangeCount);
    chip(QStringLiteral("GREEN"), report.greenCount);
    // A report without a generation time simply shows the counters alone.
    if (report.generatedAt)
        row->addWidget(label(
            shownTime(*report.generatedAt), QStringLiteral("rootCopilotGeneratedAt"), bar, Role::muted));
    row->addStretch(1);
    return bar;
}

QWidget* RootCopilotPage::card(const CopilotDiagnosticModel& d, QWidget* parent)
{
    const QColor color = copilot_ui::severityColor(d.severity);
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("rootCopilotCard"));
    // Keeps the colour as "#rrggbb" text in a dynamic property, readable from outside without
    // knowing the severity.
    frame->setProperty("severityColor", color.name());
    setRole(frame, Role::panel);
    setTone(frame, copilot_ui::severityTone(d.severity));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    QLabel* badge = label(d.severity, QStringLiteral("rootCopilotSeverity"), frame, Role::filledBadge);
    setTone(badge, copilot_ui::severityTone(d.severity));
    badge->setWordWrap(false);
    head->addWidget(badge);
    QLabel* rule = label(d.ruleCode, QStringLiteral("rootCopilotRule"), frame, Role::strong);
    QFont code = rule->font();
    code.setFamily(QStringLiteral("monospace"));
    // The hint lets Qt fall back to another fixed-pitch font where no family is called
    // "monospace".
    code.setStyleHint(QFont::Monospace);
    rule->setFont(code);
    head->addWidget(rule, 1);
    head->addWidget(label(d.visibility, QStringLiteral("rootCopilotVisibility"), frame, Role::caption));
    column->addLayout(head);
    column->addWidget(label(d.problem, QStringLiteral("rootCopilotProblem"), frame));

    // Adds a "key : value" line, or nothing when the value is empty, so callers can pass optional
    // texts unchecked. Both parts are escaped because the label is rich text: "a < b" would
    // otherwise be read as markup. Passing both to a single arg() call also keeps a "%1" inside a
    // value from being replaced. The properties hold the raw, unescaped texts.
    const auto kv = [&](const QString& key, const QString& value) {
        if (value.isEmpty())
            return;
        QLabel* line = label(QStringLiteral("<b>%1</b> : %2").arg(key.toHtmlEscaped(), value.toHtmlEscaped()),
            QStringLiteral("rootCopilotLine"), frame);
        line->setTextFormat(Qt::RichText);
        line->setProperty("key", key);
        line->setProperty("value", value);
        column->addWidget(line);
    };
    // The fixed words around the fields mean this value is never empty, so the cause line appears
    // on each card, in the form "cause (evidence, confiance level)".
    kv(QStringLiteral("Cause"),
        d.rootCause + QStringLiteral(" (") + d.evidenceLevel + QStringLiteral(", confiance ") + d.confidence
            + QLatin1Char(')'));
    kv(QStringLiteral("Détail"), d.rootCauseDetail.value_or(QString()));
    kv(QStringLiteral("Impact"), d.impact);
    kv(QStringLiteral("Action recommandée"), d.recommendedAction);
    kv(QStringLiteral("Responsable"), d.actionOwner);
    // The label alone decides whether the line exists; a missing type or id becomes "?". Type
    // "SALE", id 12 and label "A" give "SALE #12 — A", while the label alone gives "? #? — A".
    if (d.relatedEntityLabel)
        kv(QStringLiteral("Entité"),
            d.relatedEntityType.value_or(QStringLiteral("?")) + QStringLiteral(" #")
                + (d.relatedEntityId ? QString::number(*d.relatedEntityId) : QStringLiteral("?"))
                + QStringLiteral(" — ") + *d.relatedEntityLabel);
    if (!d.affectedEntityIds.isEmpty()) {
        QStringList ids;
        for (const qint64 id : d.affectedEntityIds)
            ids << QString::number(id);
        kv(QStringLiteral("Entités concernées"), ids.join(QStringLiteral(", ")));
    }
    return frame;
}

} // namespace zantiro
