/*
 * Shows the news as a list of cards and each item on a detail page. WhatsNewPage listens to the
 * announcements and hands each state to render, which swaps the body below the app bar; a card
 * pushes a FeatureAnnouncementDetailPage with its own copy of the item. Opening an unseen item
 * there sends the mark in the background and then invalidates the provider, so the list is read
 * again. The detail page's button pops back to the bottom of the navigator and passes the target
 * key to the navigate callback.
 */
#include "features/dashboard/presentation/whats_new_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/page_app_bar.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/dashboard/public/providers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// A card that opens on a click, Enter or Space.
class NewsCard : public QFrame {
public:
    // The focus policy makes the card reachable by Tab, which the key handler relies on. onOpen is
    // called without a check and must not be empty.
    NewsCard(std::function<void()> onOpen, QWidget* parent)
        : QFrame(parent)
        , m_onOpen(std::move(onOpen))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Letting go outside the card cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onOpen();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys the card does not use are passed on, so the parents can still act on them.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            m_onOpen();
        else
            QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> m_onOpen;
};

QLabel* wrappedTextLabel(
    const QString& text, const QString& objectName, int pixelSize, int weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // The texts come from the server: plain format shows any tags as typed instead of rendering
    // them.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Its least width would be its longest word's: a server's word of any length wraps where it
    // must instead of widening the page.
    label->setMinimumWidth(1);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

QWidget* centredText(const QString& text, const QString& objectName, QWidget* parent)
{
    // The equal stretches above and below keep the text in the middle of whatever height the page
    // gives the holder.
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    QLabel* label = wrappedTextLabel(text, objectName, 14, QFont::Normal, holder);
    label->setAlignment(Qt::AlignCenter);
    column->addStretch();
    column->addWidget(label);
    column->addStretch();
    return holder;
}

// The mark is sent once per opening; its failure leaves the item unseen for the next load.
QCoro::Task<> markSeenThenReload(ProviderContainer& container, qint64 id)
{
    // The coroutine uses only the container and the id, nothing of the page that started it, so
    // the page may be popped while the request runs. The container has to outlive it.
    try {
        const std::shared_ptr<FeatureAnnouncementRemoteDatasource> datasource
            = container.read(featureAnnouncementRemoteDatasourceProvider);
        QCoro::Task<> marking = datasource->markSeen(id);
        co_await marking;
    } catch (const std::exception&) {
        // Nothing changed on the server, so the list is not read again.
        co_return;
    }
    // Reached only after the server took the mark; the reload then brings the item back as seen to
    // whoever listens.
    container.invalidate(featureAnnouncementsProvider);
}

} // namespace

WhatsNewPage::WhatsNewPage(ProviderContainer& container, PageKeyNavigation navigate, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("whatsNewPage"));
    // The column must exist before the listener is set up, because render takes the old body out
    // of it and puts the new one in.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(new PageAppBar(QStringLiteral("Quoi de neuf ?"), {}, true, this));
    m_news = container.listen(
        featureAnnouncementsProvider,
        [this](const AsyncValue<FeatureAnnouncementListResult>& state) { render(state); }, true);
}

QColor WhatsNewPage::importanceColor(const QString& importance)
{
    // Exact comparison: a level other than these two, an unknown one included, gets the minor
    // colour. importanceTone splits the levels the same way, so a new level belongs in both.
    if (importance == QLatin1String("MAJOR"))
        return AppTheme::colors().primary;
    if (importance == QLatin1String("IMPORTANT"))
        return AppTheme::colors().importantNews;
    return AppTheme::colors().minorNews;
}

Tone WhatsNewPage::importanceTone(const QString& importance)
{
    // The tone colours the card's edge, while importanceColor gives the colour of the dot.
    if (importance == QLatin1String("MAJOR"))
        return Tone::info;
    return importance == QLatin1String("IMPORTANT") ? Tone::warning : Tone::neutral;
}

QString WhatsNewPage::dayText(const QDate& day)
{
    // Two digits for month and day, padded with zeros: 5 November 2025 gives "2025-11-05" and 7
    // March 2026 gives "2026-03-07". The detail page uses this too, so both show dates alike.
    return QString::number(day.year()) + QLatin1Char('-')
        + QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')) + QLatin1Char('-')
        + QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0'));
}

void WhatsNewPage::render(const AsyncValue<FeatureAnnouncementListResult>& state)
{
    // A reload keeps the cards on screen until the new list is in.
    if (state.isLoading() && m_body && state.hasValue())
        return;
    if (m_body) {
        m_column->removeWidget(m_body);
        // Deleted through the event loop, so a card whose handler is still on the call stack is
        // not destroyed under it.
        m_body->deleteLater();
        m_body = nullptr;
    }
    // The error is tested first, so a failed reload replaces the cards with its message even if
    // the state still carries an earlier list. The value is dereferenced only after hasValue has
    // held.
    if (state.hasError()) {
        m_body = centredText(QStringLiteral("Impossible de charger les nouveautés pour le moment.\n")
                + failureWords(state.error()),
            QStringLiteral("whatsNewError"), this);
    } else if (!state.hasValue()) {
        m_body = new QWidget(this);
        auto* centred = new QVBoxLayout(m_body);
        centred->addWidget(new CircularProgressIndicator(m_body), 0, Qt::AlignCenter);
    } else if (!state.value()->items || state.value()->items->isEmpty()) {
        m_body = centredText(
            QStringLiteral("Aucune nouveauté pour le moment."), QStringLiteral("whatsNewEmpty"), this);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("whatsNewList"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget(scroll);
        auto* cards = new QVBoxLayout(content);
        cards->setContentsMargins(16, 12, 16, 16);
        cards->setSpacing(8);
        for (const FeatureAnnouncement& item : *state.value()->items)
            cards->addWidget(cardOf(item, content));
        // The stretch takes the spare height, so a few cards stay at the top instead of spreading
        // over the page.
        cards->addStretch();
        scroll->setWidget(content);
        m_body = scroll;
    }
    // Each branch above has set m_body by now. The stretch factor gives it all the height the app
    // bar leaves.
    m_column->addWidget(m_body, 1);
}

QWidget* WhatsNewPage::cardOf(const FeatureAnnouncement& item, QWidget* parent)
{
    // The callback below takes a pointer to the container and copies of the item and of navigate,
    // so it does not read them through the page. The copy of the item matters because the list it
    // comes from can be replaced by a reload.
    ProviderContainer* container = &m_container;
    PageKeyNavigation navigate = m_navigate;
    QPointer<WhatsNewPage> self(this);
    auto* card = new NewsCard(
        [self, container, item, navigate] {
            // The guarded pointer turns null when the page is destroyed; a card that outlives it
            // for a moment then does nothing.
            if (!self)
                return;
            // Without a navigator above the page the click has no effect. The new page belongs to
            // the navigator, and this one does not mark the item: that is left to the detail page.
            if (Navigator* navigator = Navigator::of(self))
                navigator->push(std::make_unique<FeatureAnnouncementDetailPage>(*container, item, navigate),
                    QStringLiteral("featureAnnouncementDetail"));
        },
        parent);
    card->setObjectName(QStringLiteral("newsCard_%1").arg(item.id));
    card->setProperty("seen", item.seen);
    const QColor accent = importanceColor(item.importance);
    card->setProperty("accent", accent);
    // Not seen yet, its edge takes its importance's tone.
    setRole(card, Role::panel);
    // A seen card keeps the plain panel look, with neither tone nor dot.
    if (!item.seen)
        setTone(card, importanceTone(item.importance));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(14, 12, 10, 12);
    line->setSpacing(10);
    if (!item.seen) {
        auto* dot = new ColorBar(accent, 4, card);
        dot->setObjectName(QStringLiteral("newsUnseenDot"));
        dot->setFixedSize(8, 8);
        line->addWidget(dot, 0, Qt::AlignTop);
        line->setAlignment(dot, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(wrappedTextLabel(item.title, QStringLiteral("newsTitle"), 15, QFont::Bold, card));
    texts->addWidget(wrappedTextLabel(
        item.shortDescription, QStringLiteral("newsShortDescription"), 13, QFont::Normal, card));
    // An item without a publication date gets no date line, so no gap is left for it.
    if (item.publishedAt) {
        QLabel* date = wrappedTextLabel(
            dayText(item.publishedAt->date()), QStringLiteral("newsDate"), 12, QFont::Normal, card);
        setRole(date, Role::muted);
        texts->addWidget(date);
    }
    line->addLayout(texts, 1);
    auto* chevron = new QLabel(card);
    // The arrow points the way the text reads, so it turns round in a right-to-left layout. The
    // icon is chosen when the card is built.
    chevron->setPixmap(
        MaterialIcons::icon(layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                                 : QStringLiteral("chevron_right"),
            AppTheme::colors().textSecondary)
            .pixmap(20, 20));
    line->addWidget(chevron, 0, Qt::AlignVCenter);
    return card;
}

FeatureAnnouncementDetailPage::FeatureAnnouncementDetailPage(ProviderContainer& container,
    FeatureAnnouncement announcement, PageKeyNavigation navigate, QWidget* parent)
    : QWidget(parent)
    , m_announcement(std::move(announcement))
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("featureAnnouncementDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageAppBar(QStringLiteral("Nouveauté"), {}, true, this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* texts = new QVBoxLayout(content);
    texts->setContentsMargins(20, 16, 20, 16);
    texts->setSpacing(10);
    // From here on the member is read, not the parameter: announcement was moved from in the
    // initialiser list.
    texts->addWidget(wrappedTextLabel(
        m_announcement.title, QStringLiteral("newsDetailTitle"), 22, QFont::ExtraBold, content));
    if (m_announcement.publishedAt) {
        QLabel* date = wrappedTextLabel(WhatsNewPage::dayText(m_announcement.publishedAt->date()),
            QStringLiteral("newsDetailDate"), 12, QFont::Normal, content);
        setRole(date, Role::muted);
        texts->addWidget(date);
    }
    texts->addWidget(wrappedTextLabel(m_announcement.shortDescription,
        QStringLiteral("newsDetailShortDescription"), 14, QFont::DemiBold, content));
    // A missing description and one of blanks alone both end up empty here, and then no label is
    // added.
    const QString description = m_announcement.description.value_or(QString()).trimmed();
    if (!description.isEmpty())
        texts->addWidget(wrappedTextLabel(
            description, QStringLiteral("newsDetailDescription"), 14, QFont::Normal, content));
    texts->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // The button is added below the scroll area, not inside it, so it stays in view however long
    // the text is. An item without a target gets none.
    if (m_announcement.hasTarget()) {
        auto* discover = new QPushButton(
            MaterialIcons::icon(QStringLiteral("open_in_new"), AppTheme::colors().onPrimary),
            QStringLiteral("Découvrir"), this);
        discover->setObjectName(QStringLiteral("newsDiscoverButton"));
        discover->setDefault(true);
        discover->setFixedHeight(48);
        connect(discover, &QPushButton::clicked, this, [this] { this->discover(); });
        auto* bottom = new QVBoxLayout;
        bottom->setContentsMargins(20, 8, 20, 16);
        bottom->addWidget(discover);
        column->addLayout(bottom);
        // Focus given to the page goes to the button, so it can be pressed from the keyboard at
        // once.
        setFocusProxy(discover);
    }

    // An item already seen sends nothing. The mark is not awaited, so the page shows at once
    // whether or not the server answers.
    if (!m_announcement.seen)
        fireAndForget(markSeenThenReload(container, m_announcement.id));
}

void FeatureAnnouncementDetailPage::discover()
{
    const QString key = m_announcement.targetPageKey.value_or(QString());
    // With no key there is nowhere to go, so the page stays open and nothing is popped.
    if (key.isEmpty())
        return;
    // Popping deletes this page: what the call needs is copied first.
    const PageKeyNavigation navigate = m_navigate;
    // The navigator is looked up once, before the first pop, since the lookup needs this page.
    // With the list and this page above the first one, the loop pops twice.
    if (Navigator* navigator = Navigator::of(this)) {
        while (navigator->canPop())
            navigator->pop();
    }
    // Only locals are used from here on, as the page may be gone. The call comes after the pops,
    // so the target opens from the bottom page, and it is made even when no navigator was found.
    if (navigate)
        navigate(key);
}

} // namespace zantiro
