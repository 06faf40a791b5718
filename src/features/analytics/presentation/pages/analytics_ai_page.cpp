/*
 * Shows the AI insights of one kind at a time, under the shared filter bar and two chips that
 * choose the kind. watchKind() subscribes to the provider of the current kind, and render() turns
 * each state into one page of the stack: progress, error, "coming soon" or a list of cards. The
 * progress and "coming soon" pages live as long as the stack, while error and list pages are made
 * for each answer and discarded by showPage(). A refresh sets m_held so that the previous answer
 * stays up while the new one loads; changing the filter or the kind drops that hold.
 */
#include "features/analytics/presentation/pages/analytics_ai_page.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/filter_bar.h"
#include "features/analytics/presentation/widgets/analytics_error_view.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/analytics_section_card.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace zantiro {

namespace {

// The first text is the key passed to the provider and the ending of the chip's object name; the
// second is what the user reads.
constexpr std::array kKinds { std::pair { "recommendations", "Recommandations" },
    std::pair { "anomalies", "Anomalies" } };

QWidget* comingSoon(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("analytics_ai_coming_soon"));
    auto* column = new QVBoxLayout(panel);
    // Centred up and down; the texts take the width and wrap only when it runs out.
    column->setAlignment(Qt::AlignVCenter);
    column->setSpacing(10);
    // A radius of 36 is half of the 72 pixel side, which makes the tinted square a circle. The
    // text is empty because a pixmap takes its place.
    QLabel* icon = analytics::charts::tintedLabel(QString(), analytics::kViolet, 36, panel);
    icon->setFixedSize(72, 72);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("insights"), analytics::kViolet).pixmap(36, 36));
    auto* title = new QLabel(QStringLiteral("IA bientôt disponible"), panel);
    title->setObjectName(QStringLiteral("analytics_ai_coming_soon_title"));
    title->setAlignment(Qt::AlignCenter);
    setTextLook(title, 17, QFont::Bold, analytics::kInk);
    auto* text
        = new QLabel(QStringLiteral("Les modèles d'analyse ne sont pas encore entraînés.\nCette section "
                                    "affichera recommandations et anomalies dès activation."),
            panel);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    setInk(text, analytics::kSlate);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(text);
    return panel;
}

// Builds a card from whatever the insight holds: a confidence of 0, an empty message and a value
// of 0 each leave out their label, so the card shows no blank line or zero amount.
QWidget* insightCard(const AiInsight& insight)
{
    QLabel* trailing = nullptr;
    // The confidence is treated as a fraction: 0.87 is formatted as the percentage 87.
    if (insight.confidence > 0) {
        trailing = new QLabel(AnalyticsFormat::percent(insight.confidence * 100) + QStringLiteral(" sûr"));
        trailing->setObjectName(QStringLiteral("analytics_insight_confidence"));
        setTextLook(trailing, 12, QFont::Normal, analytics::kSlate);
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!insight.message.isEmpty()) {
        auto* message = new QLabel(insight.message, body);
        message->setObjectName(QStringLiteral("analytics_insight_message"));
        message->setWordWrap(true);
        column->addWidget(message);
    }
    if (insight.value != 0) {
        auto* value = new QLabel(AnalyticsFormat::money(insight.value), body);
        value->setObjectName(QStringLiteral("analytics_insight_value"));
        setTextLook(value, 18, QFont::Bold, analytics::kInk);
        column->addWidget(value);
    }
    // Without a subject, the insight's type serves as the card's title.
    auto* card = new AnalyticsSectionCard(
        insight.subject.isEmpty() ? insight.type : insight.subject, body, trailing);
    card->setProperty("insightCard", true);
    return card;
}

} // namespace

AnalyticsAiPage::AnalyticsAiPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_refresh(
          iconToolButton(AppIcon::refresh, QStringLiteral("Rafraîchir"), QStringLiteral("analytics_refresh")))
    , m_filterBar(new FilterBar(container, this))
    , m_kinds(new QButtonGroup(this))
    , m_body(new QStackedWidget(this))
    , m_loading(new QWidget(m_body))
    , m_comingSoon(comingSoon(m_body))
{
    setObjectName(QStringLiteral("analytics_ai_page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Intelligence artificielle"), this);
    title->setObjectName(QStringLiteral("analytics_title"));
    setRole(title, Role::pageTitle);
    head->addWidget(title, 1);
    m_refresh->setParent(this);
    head->addWidget(m_refresh);
    column->addLayout(head);
    column->addWidget(m_filterBar);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_kinds->setExclusive(true);
    for (const auto& [kind, text] : kKinds) {
        auto* chip = new ChoiceChip(QString::fromUtf8(text), this);
        chip->setObjectName(QStringLiteral("analytics_ai_kind_") + QLatin1String(kind));
        chip->setChecked(m_kind == QLatin1String(kind));
        m_kinds->addButton(chip);
        // The init capture copies the pointer out of the structured binding. The pointer stays
        // valid after the loop because it leads to a string literal.
        connect(chip, &QPushButton::clicked, this,
            [this, kind = kind] { chooseKind(QString::fromLatin1(kind)); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);
    m_body->addWidget(m_comingSoon);
    column->addWidget(m_body, 1);

    connect(m_refresh, &QToolButton::clicked, this, [this] {
        // Set before the invalidation, so that the loading state it causes already finds the hold
        // in place. If the progress is on show there is no answer worth keeping, and the hold
        // stays off.
        m_held = m_shown != Shown::loading;
        m_container.invalidate(aiInsightsProvider(m_kind));
    });
    m_filterChanges = m_container.listen(analyticsFilterProvider, [this](const PublishedAnalyticsFilter&) {
        // After a filter change the cards on screen belong to the old filter, so they may not stay
        // up during loading. render() may already have skipped that loading state because of the
        // hold; the check below then shows the progress after all.
        m_held = false;
        if (m_container.read(aiInsightsProvider(m_kind)).isLoading())
            showPage(Shown::loading, m_loading);
    });
    // Last, because render() needs the stack and its fixed pages in place.
    watchKind();
}

AnalyticsAiPage::~AnalyticsAiPage() = default;

void AnalyticsAiPage::chooseKind(const QString& kind)
{
    // Moves the mark when the choice did not come from a click on the chip. setChecked() does not
    // emit clicked, so this does not call back into the method.
    if (ChoiceChip* chip = kindChip(kind))
        chip->setChecked(true);
    if (kind == m_kind)
        return;
    // Set before watchKind(), which reads it to pick the provider. The hold is dropped too, as the
    // answer of one kind must not remain under the chip of another.
    m_kind = kind;
    m_held = false;
    watchKind();
}

// Searches by the object name given in the constructor; a kind without a chip gives null.
ChoiceChip* AnalyticsAiPage::kindChip(const QString& kind) const
{
    return findChild<ChoiceChip*>(QStringLiteral("analytics_ai_kind_") + kind);
}

void AnalyticsAiPage::watchKind()
{
    // The kind left is released with its subscription: coming back to it asks again.
    m_subscription = m_container.listen(
        aiInsightsProvider(m_kind), [this](const AsyncValue<QList<AiInsight>>& state) { render(state); },
        true);
}

// Keeps the trained insights in the order received. When none is left, render() shows the "coming
// soon" page, so an empty answer and one made only of untrained entries look the same.
QList<AiInsight> AnalyticsAiPage::trainedOf(const QList<AiInsight>& insights)
{
    QList<AiInsight> trained;
    for (const AiInsight& insight : insights)
        if (!insight.isNotTrained())
            trained.append(insight);
    return trained;
}

void AnalyticsAiPage::render(const AsyncValue<QList<AiInsight>>& state)
{
    if (state.isLoading()) {
        // While held, the loading state is passed over and the previous page stays up.
        if (!m_held)
            showPage(Shown::loading, m_loading);
        return;
    }
    // Any answer, good or bad, ends the hold, so the next loading state shows the progress unless
    // a refresh sets it again.
    m_held = false;
    if (state.hasError()) {
        // The retry reads m_kind when it is clicked, not when the view is made. It sets no hold,
        // so the error gives way to the progress page.
        auto* error = new AnalyticsErrorView(
            state.error(), [this] { m_container.invalidate(aiInsightsProvider(m_kind)); },
            QStringLiteral("IA indisponible."), m_body);
        showPage(Shown::error, error);
        return;
    }
    // The value may be dereferenced only here, once loading and failure have been ruled out above.
    const QList<AiInsight> trained = trainedOf(*state.value());
    if (trained.isEmpty()) {
        showPage(Shown::comingSoon, m_comingSoon);
        return;
    }
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("analytics_ai_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    for (const AiInsight& insight : trained)
        column->addWidget(insightCard(insight));
    // Takes up the spare height, so that a few cards stay at the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(list);
    showPage(Shown::insights, scroll);
}

// Brings a page to the front and disposes of the one-off page before it; m_current names that page
// and is null while a fixed one is shown. Going from cards to progress to an error, the cards are
// removed and m_current becomes null, then the error view is added and becomes m_current.
void AnalyticsAiPage::showPage(Shown shown, QWidget* page)
{
    m_shown = shown;
    if (page != m_loading && page != m_comingSoon && m_body->indexOf(page) < 0)
        m_body->addWidget(page);
    m_body->setCurrentWidget(page);
    // The new page is already in front, so removing the old one does not make the stack pick
    // another. Deletion is deferred because this can run from inside the old page, as when the
    // error view's retry leads to a loading state.
    if (m_current && m_current != page) {
        m_body->removeWidget(m_current);
        m_current->deleteLater();
        m_current = nullptr;
    }
    if (page != m_loading && page != m_comingSoon)
        m_current = page;
    // The header's button is given to the page after its choices are made, and each answer is new.
    tabInReadingOrder(this);
}

QStringList AnalyticsAiPage::shownTitles() const
{
    QStringList titles;
    // During a held refresh the state is still insights, so the titles of the previous answer are
    // returned; any other page gives an empty list.
    if (m_shown != Shown::insights || !m_current)
        return titles;
    for (const AnalyticsSectionCard* card : m_current->findChildren<AnalyticsSectionCard*>())
        titles.append(card->title());
    return titles;
}

} // namespace zantiro
