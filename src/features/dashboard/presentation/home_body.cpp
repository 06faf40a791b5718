/*
 * Builds the home page once, then redraws its parts as provider states arrive. The constructor
 * lays out a banner, a shortcut grid and four titled boxes, and subscribes to the providers last.
 * A listener stores the new state in its member and calls the render method bound to it, which
 * reads the members and puts fresh content in its box through resetBox. The menu keys kept by
 * onUserOrContext decide which tiles and menu links exist, so a change in them redraws the grid
 * and the boxes. Clicks leave through the callbacks, or invalidate a provider and come back as a
 * new state.
 */
#include "features/dashboard/presentation/home_body.h"

#include "common/dates/day_text.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/refresh_action.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/analytics/presentation/public/low_stock_card.h"
#include "features/analytics/public/analytics_format.h"
#include "features/app_context/public/providers.h"
#include "features/articles/public/providers.h"
#include "features/dashboard/cockpit_providers.h"
#include "features/dashboard/presentation/home_parts.h"
#include "features/dashboard/public/providers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

using home_parts::colourBar;
using home_parts::dayText;
using home_parts::iconLabel;
using home_parts::TappableTile;
using home_parts::textLabel;
using home_parts::TwoLineLabel;

namespace {

// Gives the word used in a section's object names, such as homeBox_debts for index 2. The index
// must lie between 0 and 3, and the array follows the order of the Section enum, so a section
// added there needs its name at the same place here.
const char* sectionName(int section)
{
    static const char* names[] = { "stock", "reminders", "debts", "tickets" };
    return names[section];
}

} // namespace

const QList<HomeBody::Shortcut>& HomeBody::shortcuts()
{
    // The order of the rows is the order of the tiles. Labels are read as UTF-8 but keys and icon
    // names as Latin-1, so those two must stay plain ASCII. The accent is ARGB: its leading FF
    // makes the colour opaque.
    static const QList<Shortcut> table {
        { "pos", "Encaisser", "point_of_sale", 0xFF16A34A },
        { "selling", "Ventes", "shopping_cart", 0xFF2563EB },
        { "purchases", "Achats", "local_shipping", 0xFFEA580C },
        { "articles", "Articles", "inventory_2", 0xFF7C3AED },
        { "client", "Clients", "group", 0xFF0891B2 },
        { "inventory", "Inventaire", "inventory", 0xFFCA8A04 },
        { "analytics", "Analytics", "bar_chart", 0xFFDB2777 },
    };
    return table;
}

HomeBody::HomeBody(ProviderContainer& container, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("homeBody"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("homeScroll"));
    // The content follows the width of the viewport, which lets the wrapping labels reflow; with
    // the horizontal bar off, nothing wider could be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    m_content = content;
    content->setObjectName(QStringLiteral("homeContent")); // on the window's background
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 24);
    column->setSpacing(12);

    // The greeting banner.
    auto* banner = new QFrame(content);
    banner->setObjectName(QStringLiteral("homeBanner")); // its blue gradient, from the theme
    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(20, 18, 20, 18);
    auto* bannerTexts = new QVBoxLayout;
    bannerTexts->setSpacing(4);
    m_greeting = textLabel(QString(), QStringLiteral("homeGreeting"), 22, QFont::Bold, banner);
    m_greeting->setWordWrap(true);
    m_company = textLabel(QString(), QStringLiteral("homeCompany"), 14, QFont::Normal, banner);
    m_company->setWordWrap(true);
    bannerTexts->addWidget(m_greeting);
    bannerTexts->addWidget(m_company);
    bannerRow->addLayout(bannerTexts, 1);
    bannerRow->addWidget(iconLabel(QStringLiteral("storefront"), AppTheme::colors().onPrimary, 40, banner), 0,
        Qt::AlignVCenter);
    column->addWidget(banner);

    m_shortcutsTitle = textLabel(QStringLiteral("Accès rapides"), QStringLiteral("homeShortcutsTitle"), 16,
        QFont::Bold, content, Role::sectionTitle);
    column->addSpacing(4);
    column->addWidget(m_shortcutsTitle);
    m_grid = new ShortcutGrid(content);
    column->addWidget(m_grid);

    // In the order of the Section enum, as in sectionName: the loop below uses one index for the
    // title, the object names and the box.
    const std::array<const char*, 4> titles { "Alertes stock", "Rappels d’échéances",
        "Dettes clients en retard", "Derniers tickets" };
    // Created before the loop because the stock title row takes it in.
    m_refresh = installRefreshAction(this, [this] { m_container.invalidate(cockpitStockProvider); });
    for (int section = 0; section < 4; ++section) {
        auto* titleRow = new QHBoxLayout;
        titleRow->addWidget(
            textLabel(QString::fromUtf8(titles[std::size_t(section)]),
                QStringLiteral("homeSectionTitle_%1").arg(QLatin1String(sectionName(section))), 16,
                QFont::Bold, content, Role::sectionTitle),
            1);
        if (section == int(Section::stock))
            titleRow->addWidget(m_refresh);
        column->addSpacing(4);
        column->addLayout(titleRow);
        auto* box = new QFrame(content);
        box->setObjectName(QStringLiteral("homeBox_%1").arg(QLatin1String(sectionName(section))));
        setRole(box, Role::panel);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(14, 12, 14, 12);
        // The box stays for the life of the page; resetBox finds it under this key and replaces
        // only what is inside.
        m_boxes.insert(section, box);
        column->addWidget(box);
    }
    column->addStretch();

    // Makes the listener for one provider from the member that holds its state and the method that
    // draws it. The member is captured by reference, so a listener must not run once the page's
    // members are gone; the destructor closes the subscriptions for that reason. Value types
    // without an equality operator skip the comparison at compile time and are redrawn on every
    // state.
    const auto keep = [this](auto& slot, auto render) {
        return [this, &slot, render](const auto& state) {
            // A reload redraws nothing while it carries what is shown, nor when it brings the same
            // back: the bell reloads the reminders each time it opens, and a section rebuilt for
            // nothing collapses for a frame, moving every section below it.
            if constexpr (std::equality_comparable<std::decay_t<decltype(*state.value())>>) {
                // An equal state is dropped only when it is not loading, so a section with nothing
                // drawn yet still gets its spinner.
                if (slot == state && !state.isLoading())
                    return;
                // Takes a count of 3 that is being reloaded: the loading state still carries 3, so
                // nothing is drawn, and the answer 3 that follows draws nothing either. An answer
                // of 4 fails the comparison and is drawn. An error on either side, or a slot that
                // is itself loading, also forces a redraw, since the box then shows something
                // other than the plain value.
                const bool sameShown = state.value() && slot.value() && *state.value() == *slot.value()
                    && !state.hasError() && !slot.hasError() && !slot.isLoading();
                if (sameShown) {
                    // A loading state is not stored here. If it were, the slot would count as
                    // loading and the same value coming back would be redrawn for nothing.
                    if (!state.isLoading())
                        slot = state;
                    return;
                }
            }
            // Stored before drawing, since the render methods take no argument and read the
            // members. Layout and tab order come after, as they work on the widgets just made.
            slot = state;
            (this->*render)();
            settleLayout();
            // Each section is made again as its answer comes, in any order.
            tabInReadingOrder(m_content);
        };
    };
    // The subscriptions come after all the widgets because the listeners write to the labels, the
    // grid and the boxes. The user and the context share one method: either may arrive first.
    m_subscriptions.push_back(
        m_container.listen(currentUserProvider, keep(m_user, &HomeBody::onUserOrContext), true));
    m_subscriptions.push_back(
        m_container.listen(appContextProvider, keep(m_context, &HomeBody::onUserOrContext), true));
    // Three providers feed the stock box. Whichever answers, renderStock draws from all three
    // members, so a count that comes after the stock itself appears by redrawing the card.
    m_subscriptions.push_back(
        m_container.listen(negativeStockCountProvider, keep(m_negativeCount, &HomeBody::renderStock), true));
    m_subscriptions.push_back(
        m_container.listen(outOfStockCountProvider, keep(m_outOfStockCount, &HomeBody::renderStock), true));
    m_subscriptions.push_back(
        m_container.listen(cockpitStockProvider, keep(m_stock, &HomeBody::renderStock), true));
    m_subscriptions.push_back(
        m_container.listen(recentNotificationsProvider, keep(m_reminders, &HomeBody::renderReminders), true));
    m_subscriptions.push_back(
        m_container.listen(cockpitOverdueDebtsProvider, keep(m_debts, &HomeBody::renderDebts), true));
    m_subscriptions.push_back(
        m_container.listen(cockpitRecentSalesProvider, keep(m_sales, &HomeBody::renderTickets), true));
}

HomeBody::~HomeBody()
{
    // The listeners hold this page and references to its members, so they are cut off here, before
    // the members are destroyed.
    for (ProviderSubscription& subscription : m_subscriptions)
        subscription.close();
}

QString HomeBody::greetingText() const { return m_greeting->text(); }

// The null receiver delivers the pending layout requests of every object in the thread, not only
// this page's. The filter on the event type leaves the rest of the queue alone, including the
// deferred deletes posted by resetBox.
void HomeBody::settleLayout()
{
    // A section drawn again is laid out now, from its rows up to the page, so that no frame shows
    // it half placed (each level would otherwise wait for its own turn of the event loop).
    for (int pass = 0; pass < 6; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QString HomeBody::forwardChevron() const
{
    return layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                : QStringLiteral("chevron_right");
}

// While the context has no value, m_menuKeys is empty, so the answer is false and the navigation
// service is not asked. The render methods ask at drawing time: a link that was left out appears
// at the next redraw of its section.
bool HomeBody::inMenu(const QString& pageKey) const
{
    return m_menuKeys.contains(pageKey) && m_container.read(navServiceProvider)->canOpenPage(pageKey);
}

// Without an opening callback the answer is no, whatever the other one says. With it, a missing
// canOpenSupplierSchedule counts as permission.
bool HomeBody::canOpenSchedule() const
{
    return m_callbacks.onOpenSupplierSchedule
        && (!m_callbacks.canOpenSupplierSchedule || m_callbacks.canOpenSupplierSchedule());
}

void HomeBody::navigate(const QString& pageKey)
{
    if (m_callbacks.onNavigate)
        m_callbacks.onNavigate(pageKey);
}

// Runs for a change of the user or of the context. The greeting is rewritten each time, while the
// tiles and sections are redrawn only when the set of menu keys changes.
void HomeBody::onUserOrContext()
{
    // A failed or absent user becomes an empty one, so the banner still reads as a greeting, with
    // "bienvenue" in place of the name and no company line.
    const CurrentUser user = (m_user.hasError() || !m_user.value()) ? CurrentUser {} : *m_user.value();
    const QString shown = shownField(user.username);
    const QString name = shown.isEmpty() ? QStringLiteral("bienvenue") : shown;
    const QTime now = m_container.read(clockProvider)->now().time();
    m_greeting->setText(CockpitRules::greetingAt(now) + QStringLiteral(", ") + name + QStringLiteral(" 👋"));
    m_company->setText(shownField(user.companyName));
    m_company->setVisible(!user.companyName.isEmpty());
    // A failed or absent context gives an empty set, which removes the shortcuts and the links
    // that depend on the menu.
    const QSet<QString> keys = (m_context.hasError() || !m_context.value())
        ? QSet<QString>()
        : CockpitRules::menuPageKeys(m_context.value()->menu);
    // The "built" mark lets the first call through. Before any context arrives, both sets are
    // empty and therefore equal, and without the mark this call would return with no section
    // drawn. On a second call with the same keys the mark is set, and only the banner has changed.
    if (keys == m_menuKeys && m_grid->property("built").toBool())
        return;
    // Set before anything is drawn, because inMenu reads it for the tiles and for the links in the
    // sections.
    m_menuKeys = keys;
    m_grid->setProperty("built", true);
    renderShortcuts();
    // The sections are redrawn with the grid, since their links to articles, orders, debts and
    // sales depend on the same keys.
    renderAll();
}

// Makes a new tile for each table entry that passes inMenu and hands the whole list to the grid.
// With no tile left, the title goes too, so no heading stands over an empty space.
void HomeBody::renderShortcuts()
{
    QList<ShortcutTile*> tiles;
    for (const Shortcut& shortcut : shortcuts()) {
        const QString key = QString::fromLatin1(shortcut.pageKey);
        if (!inMenu(key))
            continue;
        auto* tile = new ShortcutTile(QString::fromUtf8(shortcut.label), QString::fromLatin1(shortcut.icon),
            QColor::fromRgba(shortcut.accent), nullptr);
        tile->setObjectName(QStringLiteral("homeShortcut_") + key);
        // The key is captured by value: the loop's own copy is gone by the time of the click.
        connect(tile, &QAbstractButton::clicked, this, [this, key] { navigate(key); });
        tiles << tile;
    }
    m_grid->setTiles(tiles);
    m_shortcutsTitle->setVisible(!tiles.isEmpty());
    m_grid->setVisible(!tiles.isEmpty());
}

void HomeBody::renderAll()
{
    renderStock();
    renderReminders();
    renderDebts();
    renderTickets();
}

// Empties a section's box and returns the column of a new content widget. Callers take
// column->parentWidget() as the parent of what they add, so all of it belongs to that widget and
// goes with it at the next reset. Each drawing of a section must start here, once.
QVBoxLayout* HomeBody::resetBox(Section section)
{
    QWidget* box = m_boxes.value(int(section));
    if (QWidget* old = m_boxContent.take(int(section))) {
        box->layout()->removeWidget(old);
        // The old content lives on until its deferred delete, so it gives up its object name: a
        // search by name then finds only the new one.
        old->setObjectName(QString());
        old->hide();
        // Deleted later, not at once, because the old content may hold the very button whose click
        // led here, such as the retry button.
        old->deleteLater();
    }
    auto* content = new QWidget(box);
    content->setObjectName(QStringLiteral("homeBoxContent_%1").arg(QLatin1String(sectionName(int(section)))));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    box->layout()->addWidget(content);
    // Shown now rather than on the next turn of the event loop, so the box is never drawn empty.
    content->show();
    m_boxContent.insert(int(section), content);
    return column;
}

void HomeBody::showLoading(Section section)
{
    QVBoxLayout* column = resetBox(section);
    auto* spinner = new CircularProgressIndicator(column->parentWidget());
    spinner->setObjectName(QStringLiteral("homeSectionLoading"));
    column->addWidget(spinner, 0, Qt::AlignCenter);
}

// Draws a message with a retry button. The retry invalidates the provider, and the states that
// follow reach the section through its listener like any other.
void HomeBody::showError(Section section, const QString& message, const ProviderBase& provider)
{
    QVBoxLayout* column = resetBox(section);
    QWidget* parent = column->parentWidget();
    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel(QStringLiteral("error_outline"), AppTheme::colors().textSecondary, 20, parent));
    QLabel* text = textLabel(message, QStringLiteral("homeSectionError"), 13, QFont::Normal, parent);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto* retry = new QPushButton(QStringLiteral("Réessayer"), parent);
    retry->setObjectName(QStringLiteral("homeRetry_%1").arg(QLatin1String(sectionName(int(section)))));
    // The button keeps the provider's address, so the provider must outlive it; a temporary must
    // not be passed here.
    const ProviderBase* target = &provider;
    connect(retry, &QPushButton::clicked, this, [this, target] { m_container.invalidate(*target); });
    row->addWidget(retry);
    column->addLayout(row);
}

// The stretches on both sides keep the icon and its text together in the middle of the box.
void HomeBody::showEmpty(Section section, const QString& iconName, const QString& text)
{
    QVBoxLayout* column = resetBox(section);
    QWidget* parent = column->parentWidget();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(iconLabel(iconName, AppTheme::colors().success, 20, parent));
    row->addWidget(
        textLabel(text, QStringLiteral("homeSectionEmpty"), 13, QFont::Normal, parent, Role::muted));
    row->addStretch();
    column->addLayout(row);
}

// Adds a flat link at the trailing end of the box. The column must come from resetBox or otherwise
// sit on a widget, since the button takes that widget as its parent.
void HomeBody::addSeeAll(
    QVBoxLayout* box, const QString& text, const QString& objectName, std::function<void()> onPressed)
{
    auto* button = new QPushButton(text, box->parentWidget());
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(MaterialIcons::icon(forwardChevron(), AppTheme::colors().primary));
    // A button draws its icon before its text in its own direction. Reversing that direction puts
    // the arrow after the text: on the right in a left-to-right page, on the left in a
    // right-to-left one.
    button->setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    connect(button, &QPushButton::clicked, this, std::move(onPressed));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    box->addLayout(row);
}

// Draws the card from the stock state and the two counts. The counts are optional to the section:
// either may be loading or failed and the card is still drawn, whereas the stock state alone
// decides between error, spinner and content.
void HomeBody::renderStock()
{
    // The four sections test their state in this order: error, no value, content. An error that is
    // being reloaded does not count as one, so after a retry the message gives way to the spinner,
    // or to the value if the state still has one.
    if (m_stock.hasError() && !m_stock.isLoading()) {
        showError(Section::stock, QStringLiteral("Alertes stock indisponibles pour le moment."),
            cockpitStockProvider);
        return;
    }
    if (!m_stock.hasValue()) {
        showLoading(Section::stock);
        return;
    }
    // Keeps "not known" apart from zero. A count that is loading or failed gives no value, even if
    // it still carries an earlier one, while a real 0 is passed on as 0.
    const auto countOf = [](const AsyncValue<qint64>& count) -> std::optional<qint64> {
        if (count.hasError() || count.isLoading() || !count.value())
            return std::nullopt;
        return *count.value();
    };
    const std::optional<qint64> negative = countOf(m_negativeCount);
    const std::optional<qint64> outOfStock = countOf(m_outOfStockCount);
    QVBoxLayout* column = resetBox(Section::stock);
    QWidget* parent = column->parentWidget();
    auto* card
        = new LowStockCard(m_stock.value()->summary, m_stock.value()->lowStock, outOfStock, negative, parent);
    card->setObjectName(QStringLiteral("homeLowStockCard"));
    column->addWidget(card);

    // This layout has no owner until it is added to the column, so the buttons get their parent
    // explicitly, and the layout is deleted by hand below if no button was added.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    int count = 0;
    const auto add = [&](QPushButton* button, const QString& objectName, const QString& key) {
        button->setObjectName(objectName);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, key] { navigate(key); });
        actions->addWidget(button);
        ++count;
    };
    // An unknown count and a count of 0 both leave the button out; a count of 3 gives "Voir les
    // articles négatifs (3)".
    if (negative && *negative > 0) {
        auto* button = new QPushButton(
            QStringLiteral("Voir les articles négatifs (") + QString::number(*negative) + QStringLiteral(")"),
            parent);
        button->setFlat(true);
        add(button, QStringLiteral("homeNegativeStockButton"), QStringLiteral("negativeStock"));
    }
    if (inMenu(QStringLiteral("articles"))) {
        auto* button = new QPushButton(QStringLiteral("Voir tous les articles"), parent);
        button->setFlat(true);
        add(button, QStringLiteral("homeAllArticlesButton"), QStringLiteral("articles"));
    }
    if (inMenu(QStringLiteral("orders"))) {
        auto* button = new QPushButton(QStringLiteral("Commander"), parent);
        button->setProperty("variant", QStringLiteral("tonal"));
        add(button, QStringLiteral("homeOrderButton"), QStringLiteral("orders"));
    }
    if (count > 0)
        column->addLayout(actions);
    else
        delete actions;
}

// Draws the urgent reminders as tiles, up to a fixed number, then a line about the others and a
// link to the finance page. An answer with reminders but none urgent is shown as empty.
void HomeBody::renderReminders()
{
    if (m_reminders.hasError() && !m_reminders.isLoading()) {
        showError(Section::reminders, QStringLiteral("Rappels indisponibles."), recentNotificationsProvider);
        return;
    }
    if (!m_reminders.hasValue()) {
        showLoading(Section::reminders);
        return;
    }
    const QList<AppNotification> urgent = CockpitRules::urgentReminders(*m_reminders.value());
    if (urgent.isEmpty()) {
        showEmpty(Section::reminders, QStringLiteral("check_circle_outline"),
            QStringLiteral("Aucune échéance urgente 🎉"));
        return;
    }
    QVBoxLayout* column = resetBox(Section::reminders);
    QWidget* parent = column->parentWidget();
    for (qsizetype i = 0; i < urgent.size() && i < kCockpitReminderTiles; ++i) {
        const AppNotification& reminder = urgent.at(i);
        const QColor color = CockpitRules::isLateReminder(reminder) ? AppTheme::colors().figureRed
                                                                    : AppTheme::colors().figureAmber;
        // Left empty unless the reminder leads to finance and the schedule may be opened. An empty
        // function makes the tile inert and also drops its arrow below, so the look and the
        // behaviour agree.
        std::function<void()> onTap;
        if (reminder.leadsToFinance() && canOpenSchedule())
            onTap = [this] {
                if (m_callbacks.onOpenSupplierSchedule)
                    m_callbacks.onOpenSupplierSchedule();
            };
        // Passed as a copy, not moved, because onTap is tested again below for the arrow.
        auto* tile = new TappableTile(onTap, parent);
        tile->setObjectName(QStringLiteral("homeReminderTile"));
        tile->setProperty("tappable", bool(onTap));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        row->addWidget(colourBar(color, tile));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* message = new TwoLineLabel(reminder.message, tile);
        message->setObjectName(QStringLiteral("homeReminderMessage"));
        QFont font = message->font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        message->setFont(font);
        texts->addWidget(message);
        // A reminder without a due date simply has no second line. Otherwise the date takes the
        // colour of the bar, red when late and amber when not.
        if (reminder.dueDate)
            texts->addWidget(textLabel(QStringLiteral("Échéance : ") + dayText(*reminder.dueDate),
                QStringLiteral("homeReminderDue"), 12, QFont::Normal, tile, Role::none, color));
        row->addLayout(texts, 1);
        if (onTap)
            row->addWidget(iconLabel(forwardChevron(), AppTheme::colors().textSecondary, 20, tile));
        column->addWidget(tile);
    }
    // Given the number of all urgent reminders, not of the tiles drawn. An empty answer means
    // there is nothing to add.
    const QString more = CockpitRules::moreRemindersLine(int(urgent.size()));
    if (!more.isEmpty()) {
        QLabel* line
            = textLabel(more, QStringLiteral("homeMoreReminders"), 12, QFont::Normal, parent, Role::muted);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    // The link calls the callback without testing it, which holds because canOpenSchedule is false
    // when that callback is missing.
    if (canOpenSchedule())
        addSeeAll(column, QStringLiteral("Voir dans Finance"), QStringLiteral("homeRemindersFinanceButton"),
            [this] { m_callbacks.onOpenSupplierSchedule(); });
}

// Draws one row for each debt the provider gives, in its order. Unlike the reminders, the rows
// have no limit of their own here, and they do not answer clicks: the way on is the link at the
// bottom.
void HomeBody::renderDebts()
{
    if (m_debts.hasError() && !m_debts.isLoading()) {
        showError(Section::debts, QStringLiteral("Dettes indisponibles."), cockpitOverdueDebtsProvider);
        return;
    }
    if (!m_debts.hasValue()) {
        showLoading(Section::debts);
        return;
    }
    const QList<Debt>& debts = *m_debts.value();
    if (debts.isEmpty()) {
        showEmpty(Section::debts, QStringLiteral("check_circle_outline"),
            QStringLiteral("Aucune dette en retard 🎉"));
        return;
    }
    QVBoxLayout* column = resetBox(Section::debts);
    QWidget* parent = column->parentWidget();
    // Read once, so that the days late in all the rows are counted from the same moment.
    const QDateTime now = m_container.read(clockProvider)->now();
    for (const Debt& debt : debts) {
        auto* tile = new QWidget(parent);
        tile->setObjectName(QStringLiteral("homeDebtTile"));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        row->addWidget(colourBar(AppTheme::colors().figureRed, tile));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A debt without a customer name is still told apart by its number: an empty name with id
        // 12 gives "Client #12".
        auto* name = new ElidedLabel(debt.customerName.isEmpty()
                ? QStringLiteral("Client #") + QString::number(debt.customerId)
                : shownField(debt.customerName),
            tile);
        name->setObjectName(QStringLiteral("homeDebtCustomer"));
        name->setTextStyle(13, QFont::DemiBold);
        auto* late = new ElidedLabel(debt.documentNumber + QStringLiteral(" · en retard de ")
                + QString::number(CockpitRules::daysLate(*debt.dueDate, now)) + QStringLiteral(" j"),
            tile);
        late->setObjectName(QStringLiteral("homeDebtLate"));
        late->setTextStyle(12, QFont::Normal);
        late->setColor(AppTheme::colors().figureRed);
        texts->addWidget(name);
        texts->addWidget(late);
        row->addLayout(texts, 1);
        // An amount marked unreadable is shown as a word, so that no figure is taken for the real
        // balance.
        row->addWidget(textLabel(debt.remainingUnreadable ? QStringLiteral("illisible")
                                                          : AnalyticsFormat::money(debt.remainingAmount),
            QStringLiteral("homeDebtAmount"), 14, QFont::Bold, tile, Role::figure,
            AppTheme::colors().figureRed));
        column->addWidget(tile);
    }
    if (inMenu(QStringLiteral("debts")))
        addSeeAll(column, QStringLiteral("Voir les dettes"), QStringLiteral("homeSeeDebtsButton"),
            [this] { navigate(QStringLiteral("debts")); });
}

// Draws one row per sale in the order received, with no limit of its own. An empty list is an
// ordinary answer here, shown with the receipt icon and not the check mark of the other sections.
void HomeBody::renderTickets()
{
    if (m_sales.hasError() && !m_sales.isLoading()) {
        showError(Section::tickets, QStringLiteral("Tickets indisponibles."), cockpitRecentSalesProvider);
        return;
    }
    if (!m_sales.hasValue()) {
        showLoading(Section::tickets);
        return;
    }
    const QList<SalePtr>& sales = *m_sales.value();
    if (sales.isEmpty()) {
        showEmpty(Section::tickets, QStringLiteral("receipt_long"), QStringLiteral("Aucun ticket récent"));
        return;
    }
    QVBoxLayout* column = resetBox(Section::tickets);
    QWidget* parent = column->parentWidget();
    for (const SalePtr& sale : sales) {
        auto* tile = new QWidget(parent);
        tile->setObjectName(QStringLiteral("homeTicketTile"));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        row->addWidget(iconLabel(QStringLiteral("receipt_long"), AppTheme::colors().primary, 22, tile));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Number and client share one elided line, so a long client name is cut rather than
        // widening the row; the amount sits outside it.
        auto* title = new ElidedLabel(
            CockpitRules::ticketNumber(*sale) + QStringLiteral(" · ") + CockpitRules::ticketClient(*sale),
            tile);
        title->setObjectName(QStringLiteral("homeTicketTitle"));
        title->setTextStyle(13, QFont::DemiBold);
        texts->addWidget(title);
        texts->addWidget(textLabel(DayText::slashedWithTime(sale->saleDate.dateTime),
            QStringLiteral("homeTicketDate"), 12, QFont::Normal, tile, Role::muted));
        row->addLayout(texts, 1);
        row->addWidget(textLabel(AnalyticsFormat::money(sale->totalAmount),
            QStringLiteral("homeTicketAmount"), 14, QFont::Bold, tile, Role::figure));
        column->addWidget(tile);
    }
    if (inMenu(QStringLiteral("selling")))
        addSeeAll(column, QStringLiteral("Voir les ventes"), QStringLiteral("homeSeeSalesButton"),
            [this] { navigate(QStringLiteral("selling")); });
}

} // namespace zantiro
