/*
 * Shows the company's report in a stack of four views: spinner, failure, empty and list. The
 * constructor builds them all once and then calls reload, which is also what the refresh and retry
 * buttons run. Each reload takes a new number, shows the spinner and asks the repository; only the
 * answer to the latest number may change the view. A success goes through showReport, which throws
 * away the old cards and builds new ones with card(), while an error leads to the failure view.
 */
#include "features/dashboard/copilot/presentation/copilot_page.h"

#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/refresh_action.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/dashboard/copilot/copilot_providers.h"
#include "features/dashboard/copilot/domain/copilot_repository.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace zantiro {

namespace {

// These are indexes into m_stack, so their order must match the order in which the constructor
// adds the views.
enum CopilotView { copilotSpinner, copilotFailure, copilotEmpty, copilotList };

using copilot_ui::label;

// Adds a stretch above the content only. The caller adds the one below, which centres the view and
// leaves room to append widgets first. The message is given to the new view, so it may be created
// without a parent.
QWidget* stateView(const QString& icon, const QColor& color, QLabel* message, QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    auto* glyph = new QLabel(view);
    glyph->setPixmap(kit::icon(icon, color).pixmap(40, 40));
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    message->setParent(view);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    return view;
}

// Branches as severityTone does, so icon and colour agree: an unknown code gets the check mark
// together with the success tone.
QString severityIcon(const QString& severity)
{
    if (severity == QLatin1StringView("RED"))
        return QStringLiteral("error_outline");
    if (severity == QLatin1StringView("ORANGE"))
        return QStringLiteral("warning_amber");
    return QStringLiteral("check_circle_outline");
}

} // namespace

namespace copilot_ui {

Tone severityTone(const QString& severity)
{
    if (severity == QLatin1StringView("RED"))
        return Tone::danger;
    if (severity == QLatin1StringView("ORANGE"))
        return Tone::warning;
    return Tone::success;
}

QColor severityColor(const QString& severity) { return AppTheme::toneColor(severityTone(severity)); }

QLabel* label(const QString& text, const QString& name, QWidget* parent, Role role)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    setRole(l, role);
    return l;
}

} // namespace copilot_ui

CopilotPage::CopilotPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_repository(container.read(copilotRepositoryProvider))
{
    setObjectName(QStringLiteral("copilotPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton* refresh = installRefreshAction(this, [this] { reload(); });
    column->addWidget(new PageAppBar(QStringLiteral("Assistant Zantiro"), { refresh }, true, this));

    m_stack = new QStackedWidget(this);
    // Added first, hence index 0, copilotSpinner.
    m_stack->addWidget(centred(new CircularProgressIndicator));

    auto* failed = new QWidget(m_stack);
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    auto* errorGlyph = new QLabel(failed);
    errorGlyph->setPixmap(
        kit::icon(QStringLiteral("error_outline"), AppTheme::colors().error).pixmap(40, 40));
    failedColumn->addWidget(errorGlyph, 0, Qt::AlignHCenter);
    QLabel* failedText = label(QStringLiteral("Impossible de charger l'assistant pour le moment."),
        QStringLiteral("copilotError"), failed);
    failedText->setAlignment(Qt::AlignCenter);
    failedColumn->addWidget(failedText);
    auto* retry = new QPushButton(QStringLiteral("Réessayer"), failed);
    retry->setObjectName(QStringLiteral("copilotRetry"));
    retry->setProperty("variant", QStringLiteral("outlined"));
    connect(retry, &QPushButton::clicked, this, [this] { reload(); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_stack->addWidget(failed);

    QWidget* none = stateView(QStringLiteral("check_circle_outline"),
        copilot_ui::severityColor(QStringLiteral("GREEN")),
        label(QStringLiteral("Aucun point d'attention détecté pour le moment."),
            QStringLiteral("copilotEmpty"), nullptr),
        m_stack);
    // The cast holds because stateView installs a QVBoxLayout. This stretch balances the one
    // stateView put on top.
    static_cast<QVBoxLayout*>(none->layout())->addStretch(1);
    m_stack->addWidget(none);

    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_cards = new QVBoxLayout(m_list);
    m_cards->setContentsMargins(16, 16, 16, 16);
    m_cards->setSpacing(12);
    scroll->setWidget(m_list);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);
    // Comes last: reload switches m_stack and its answer fills m_cards, so both must exist by
    // then.
    reload();
}

CopilotPage::~CopilotPage() = default;

// Also guards card(), which dereferences relatedEntityId once this returns true. A
// "PRODUCT_DETAIL" target without an id therefore gets no button.
bool CopilotPage::canVerifyStock(const CopilotTenantDiagnosticModel& diagnostic)
{
    return diagnostic.actionTarget == QLatin1StringView("PRODUCT_DETAIL")
        && diagnostic.relatedEntityId.has_value();
}

void CopilotPage::reload()
{
    // Numbers the request so that late answers can be told apart. If a refresh starts request 2
    // while 1 is running, the answer to 1 finds m_request at 2 and is dropped.
    const int request = ++m_request;
    m_loading = true;
    m_stack->setCurrentIndex(copilotSpinner);
    startTask(
        this, m_repository->getCopilot(),
        [this, request](CopilotTenantReportModel report) {
            // A stale answer must leave m_loading alone too, because the newer request is still
            // running.
            if (request != m_request)
                return;
            m_loading = false;
            showReport(report);
        },
        [this, request](const std::exception_ptr&) {
            // The same test for errors: an old failure must not replace the newer request's
            // spinner or cards.
            if (request != m_request)
                return;
            m_loading = false;
            m_stack->setCurrentIndex(copilotFailure);
        });
}

void CopilotPage::showReport(const CopilotTenantReportModel& report)
{
    // Empties the layout down to its last item, the stretch included, which has no widget. The
    // layout item does not own its widget, so the two are released separately.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (report.diagnostics.isEmpty()) {
        m_stack->setCurrentIndex(copilotEmpty);
        return;
    }
    // Takes the cards in the report's order, without sorting by severity: of 8 diagnostics the
    // first 5 are shown, of 3 all 3. The type is spelled out because size() and kShownCards differ
    // in type.
    for (qsizetype i = 0; i < std::min<qsizetype>(report.diagnostics.size(), kShownCards); ++i)
        m_cards->addWidget(card(report.diagnostics.at(i), m_list));
    // Takes up the spare height, so that a few cards stay at the top instead of spreading out.
    m_cards->addStretch(1);
    m_stack->setCurrentIndex(copilotList);
}

// Builds one card from top to bottom: icon and problem, then the entity, the impact and one
// closing element, each of these only if there is something to show. That last element is either
// the stock button or the recommended action, never both.
QWidget* CopilotPage::card(const CopilotTenantDiagnosticModel& d, QWidget* parent)
{
    const QColor color = copilot_ui::severityColor(d.severity);
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("copilotCard"));
    frame->setProperty("severityColor", color.name());
    setRole(frame, Role::panel);
    setTone(frame, copilot_ui::severityTone(d.severity));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* glyph = new QLabel(frame);
    glyph->setObjectName(QStringLiteral("copilotCardIcon"));
    glyph->setPixmap(kit::icon(severityIcon(d.severity), color).pixmap(22, 22));
    head->addWidget(glyph, 0, Qt::AlignTop);
    head->addWidget(label(d.problem, QStringLiteral("copilotProblem"), frame, Role::strong), 1);
    column->addLayout(head);
    if (d.relatedEntityLabel) {
        QLabel* entity = label(*d.relatedEntityLabel, QStringLiteral("copilotEntity"), frame, Role::muted);
        QFont italic = entity->font();
        italic.setItalic(true);
        entity->setFont(italic);
        column->addWidget(entity);
    }
    // "Aucun." is the text for no impact, so it is hidden just like an empty one. The match is
    // exact: "Aucun" without the full stop would be shown.
    if (!d.impact.isEmpty() && d.impact != QLatin1StringView("Aucun."))
        column->addWidget(label(d.impact, QStringLiteral("copilotImpact"), frame));
    if (canVerifyStock(d)) {
        auto* verify = new QPushButton(AppIcons::icon(AppIcon::search, AppTheme::colors().onPrimary),
            QStringLiteral("Vérifier ce stock"), frame);
        verify->setObjectName(QStringLiteral("copilotVerifyStock"));
        // Copied out because d refers to a report that no longer exists when the button is
        // clicked.
        const qint64 productId = *d.relatedEntityId;
        connect(verify, &QPushButton::clicked, this, [this, productId] {
            // The service is looked up at the click, and without one the click does nothing.
            if (NavService* navigation = m_container.read(navServiceProvider))
                navigation->pushRoute(QStringLiteral("articleDetail"),
                    { { QStringLiteral("productId"), productId },
                        { QStringLiteral("openOnMovements"), true } });
        });
        column->addWidget(verify, 0, Qt::AlignLeading);
    } else if (!d.recommendedAction.isEmpty()) {
        auto* box = new QFrame(frame);
        box->setObjectName(QStringLiteral("copilotAction"));
        setRole(box, Role::notice);
        setTone(box, copilot_ui::severityTone(d.severity));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(10, 8, 10, 8);
        auto* arrow = new QLabel(box);
        // The arrow points in the reading direction, so it is mirrored in a right-to-left layout.
        arrow->setPixmap(kit::icon(layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                                        : QStringLiteral("chevron_right"),
            color)
                             .pixmap(18, 18));
        row->addWidget(arrow, 0, Qt::AlignTop);
        row->addWidget(label(d.recommendedAction, QStringLiteral("copilotActionText"), box), 1);
        column->addWidget(box);
    }
    return frame;
}

} // namespace zantiro
