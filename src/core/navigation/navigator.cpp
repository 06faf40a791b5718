#include "core/navigation/navigator.h"

#include "core/navigation/back_button.h"
#include "core/navigation/leave_hook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVariant>

#include <utility>

namespace zantiro {

namespace {
constexpr const char* kRouteProperty = "zantiroRouteName";
constexpr const char* kPageProperty = "zantiroPage";
const QString kBackWords = QStringLiteral("Retour");

bool isBackButton(const QAbstractButton* button)
{
    return BackButton::navigatesBack(button) || button->toolTip() == kBackWords;
}

// The row a page opens with (its header: a title, its actions), if its column starts with one,
// looking into the columns it opens with (a scaffold holding the header).
QBoxLayout* headerRowOf(const QBoxLayout* column, const QWidget* page, int depth = 0)
{
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        if (item->spacerItem())
            continue; // a margin kept above the header
        if (auto* inner = qobject_cast<QBoxLayout*>(item->layout())) { // a slot the header is put in
            if (inner->direction() == QBoxLayout::LeftToRight
                || inner->direction() == QBoxLayout::RightToLeft)
                return inner;
            return depth < 2 ? headerRowOf(inner, page, depth + 1) : nullptr;
        }
        QWidget* first = item->widget();
        if (!first || first->isHidden()) {
            if (first)
                continue;
            return nullptr;
        }
        auto* box = qobject_cast<QBoxLayout*>(first->layout());
        if (!box)
            return nullptr;
        if (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft)
            return box;
        return depth < 2 ? headerRowOf(box, page, depth + 1) : nullptr;
    }
    return nullptr;
}

bool hasWayBack(const QWidget* page)
{
    for (const QAbstractButton* button : page->findChildren<QAbstractButton*>())
        if (isBackButton(button) && button->isVisibleTo(page))
            return true;
    return false;
}

// Wherever it goes, the added back reads first: Tab meets it before the page's own stops, which
// were made before it and would otherwise come first.
void tabFirst(QWidget* page, QWidget* back)
{
    if (page->focusProxy())
        return;
    // The page takes Tab for a moment to hold its place at the head of its stops.
    const Qt::FocusPolicy policy = page->focusPolicy();
    page->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(page, back);
    page->setFocusPolicy(policy);
}

void placeBackButton(QWidget* page, BackButton* back);

// A page that brings no way back of its own gets one: at the start of its header row when it
// opens with one, else in a strip above its content.
void addBackButton(QWidget* page)
{
    auto* back = new BackButton(page);
    back->setObjectName(Navigator::kStandInBack);
    placeBackButton(page, back);
    tabFirst(page, back);
}

void placeBackButton(QWidget* page, BackButton* back)
{
    if (auto* column = qobject_cast<QBoxLayout*>(page->layout());
        column && column->direction() == QBoxLayout::TopToBottom) {
        if (QBoxLayout* header = headerRowOf(column, page)) {
            back->setParent(header->parentWidget());
            header->insertWidget(0, back, 0, Qt::AlignVCenter);
            back->show();
            // A page that makes its header again takes a new back with it, once the new header is
            // in; a page that has ended meanwhile takes none.
            QObject::connect(back, &QObject::destroyed, qApp, [page = QPointer<QWidget>(page)] {
                QTimer::singleShot(0, qApp, [page] {
                    if (page && !hasWayBack(page))
                        addBackButton(page);
                });
            });
            return;
        }
        auto* bar = new QWidget(page);
        bar->setObjectName(Navigator::kStandInBackBar);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(8, 4, 8, 0);
        back->setParent(bar);
        row->addWidget(back);
        row->addStretch(1);
        column->insertWidget(0, bar);
        bar->show();
        return;
    }
    // No column to join: it floats at the top of the reading start.
    back->adjustSize();
    back->move(page->isRightToLeft() ? page->width() - back->width() - 8 : 8, 8);
    back->raise();
    back->show();
}
// The first widget of the page that Tab stops at, past the back the navigator added: the keyboard
// starts on what the page brings.
QWidget* firstStop(QWidget* page)
{
    for (QWidget* widget = page->nextInFocusChain(); widget && widget != page;
         widget = widget->nextInFocusChain()) {
        if (page->isAncestorOf(widget) && widget->isVisibleTo(page) && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus) && widget->objectName() != Navigator::kStandInBack)
            return widget;
    }
    return nullptr;
}
} // namespace

Navigator::Navigator(QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("rootNavigator"));
    // A shortcut, so that a list or a field taking arrows still lets Alt+Left go back.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Back);
    for (const QKeySequence& more : { QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back) }) {
        if (!keys.contains(more))
            keys.append(more); // one shortcut per key: two would be ambiguous and neither would run
    }
    QList<QShortcut*> backKeys;
    for (const QKeySequence& key : std::as_const(keys)) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, &Navigator::goBack);
        backKeys.append(shortcut);
    }
    // With nothing to pop the keys pass on to the page, which may have a way back of its own (the
    // supplier portal's pages).
    const auto follow = [this, backKeys] {
        for (QShortcut* shortcut : backKeys)
            shortcut->setEnabled(canPop());
    };
    connect(this, &QStackedWidget::currentChanged, this, follow);
    connect(this, &QStackedWidget::widgetRemoved, this, follow);
    follow();
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(ancestor))
            return navigator;
    }
    return nullptr;
}

void Navigator::push(std::unique_ptr<QWidget> owned, const QString& routeName)
{
    Q_ASSERT(owned);
    QWidget* previous = currentWidget();
    QWidget* page = owned.release();
    page->setProperty(kRouteProperty, routeName);
    markAsPage(page);
    keepOpener(page, previous);
    setCurrentIndex(addWidget(page));
    settle(page);
    Q_EMIT routePushed(page, previous);
}

bool Navigator::pop()
{
    if (!canPop())
        return false;
    QWidget* page = currentWidget();
    const QList<QPointer<QWidget>> opener = m_openers.value(page);
    removePage(page);
    setCurrentIndex(count() - 1);
    // The page going took the keyboard with it: Qt handed it on along the window's chain (the
    // header's buttons), which settle() would take for a choice of the page below.
    giveBackToOpener(opener);
    settle(currentWidget());
    Q_EMIT routePopped(page, currentWidget());
    return true;
}

void Navigator::keepOpener(QWidget* page, QWidget* below)
{
    QWidget* focused = QApplication::focusWidget();
    if (!below || !focused || !below->isAncestorOf(focused))
        return;
    QList<QPointer<QWidget>> places;
    for (QWidget* place = focused; place && place != below; place = place->parentWidget())
        places.append(place);
    m_openers.insert(page, places);
}

void Navigator::giveBackToOpener(const QList<QPointer<QWidget>>& places)
{
    QWidget* page = currentWidget();
    if (!page || places.isEmpty())
        return;
    for (const QPointer<QWidget>& place : places) {
        if (!place || !place->isVisibleTo(page) || !place->isEnabled())
            continue;
        QWidget* target = (place->focusPolicy() & Qt::TabFocus) ? place.data() : firstStop(place);
        if (target) {
            target->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Navigator::replaceAll(std::unique_ptr<QWidget> owned, const QString& routeName)
{
    Q_ASSERT(owned);
    while (count() > 0)
        removePage(widget(count() - 1));
    QWidget* page = owned.release();
    page->setProperty(kRouteProperty, routeName);
    markAsPage(page);
    setCurrentIndex(addWidget(page));
    Q_EMIT stackReplaced(page);
}

void Navigator::replaceTop(std::unique_ptr<QWidget> owned, const QString& routeName)
{
    Q_ASSERT(owned);
    QWidget* previous = currentWidget();
    QWidget* page = owned.release();
    page->setProperty(kRouteProperty, routeName);
    markAsPage(page);
    // The new page goes on first, so the one below never shows in between. It goes back to what
    // opened the one it replaces.
    if (previous && m_openers.contains(previous))
        m_openers.insert(page, m_openers.value(previous));
    setCurrentIndex(addWidget(page));
    if (previous)
        removePage(previous);
    settle(page);
    Q_EMIT routePushed(page, previous);
}

void Navigator::setLeaveGuard(QWidget* page, std::function<bool()> guard)
{
    if (guard)
        m_leaveGuards.insert(page, std::move(guard));
    else
        m_leaveGuards.remove(page);
}

bool Navigator::maybePop()
{
    QWidget* page = currentWidget();
    if (!canPop())
        return false;
    // An edit still to be saved holds the page; it goes once saved, if it is still on top.
    if (LeaveHook* hook = LeaveHook::of(page)) {
        QPointer<Navigator> self = this;
        QPointer<QWidget> held = page;
        if (!hook->letGo([self, held] {
                if (self && held && self->currentWidget() == held)
                    self->maybePop();
            }))
            return false;
    }
    // A copy: the guard may change the guards while it runs.
    const std::function<bool()> guard = m_leaveGuards.value(page);
    if (guard && !guard())
        return false;
    return pop();
}

bool Navigator::goBack()
{
    if (!canPop())
        return false;
    if (QAbstractButton* back = backButtonOf(currentWidget())) {
        back->click();
        return true;
    }
    maybePop();
    return true;
}

QAbstractButton* Navigator::backButtonOf(const QWidget* page)
{
    if (!page)
        return nullptr;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (isBackButton(button) && button->isVisibleTo(page) && button->isEnabled())
            return button;
    }
    return nullptr;
}

void Navigator::markAsPage(QWidget* page) { page->setProperty(kPageProperty, true); }

bool Navigator::isPage(const QWidget* widget) { return widget && widget->property(kPageProperty).toBool(); }

QWidget* Navigator::pageOf(const QWidget* widget)
{
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (up->property(kPageProperty).toBool())
            return const_cast<QWidget*>(up);
    }
    return nullptr;
}

void Navigator::keyPressEvent(QKeyEvent* event)
{
    // Reached only when nothing inside the page took the key (a field, a list, an editor).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && goBack()) {
        event->accept();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

void Navigator::settle(QWidget* page)
{
    if (!page)
        return;
    if (indexOf(page) > 0) {
        bool hasWayBack = false;
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (!isBackButton(button))
                continue;
            // The kit's buttons follow the stack; a page's own ones are left as the page set them.
            if (BackButton::navigatesBack(button))
                button->show();
            // A target of a button's size, however the page made it.
            button->setMinimumSize(qMax(button->minimumWidth(), BackButton::kSide),
                qMax(button->minimumHeight(), BackButton::kSide));
            hasWayBack = hasWayBack || button->isVisibleTo(page);
        }
        if (!hasWayBack)
            addBackButton(page);
    }
    // The stack hands the keyboard on when it was on the page below; otherwise the page takes it,
    // so Escape reaches it even when nothing had the focus.
    // A field the page chose beforehand keeps that choice, while it is still there to see (a
    // list read again while a record was open has made its rows anew): else the page's first stop.
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused->window() == window() && !page->isAncestorOf(focused) && focused != page)) {
        QWidget* chosen = page->focusWidget();
        if (!chosen || !chosen->isVisibleTo(page) || !chosen->isEnabled())
            chosen = firstStop(page);
        (chosen ? chosen : page)->setFocus(Qt::OtherFocusReason);
    }
}

QString Navigator::currentRouteName() const
{
    QWidget* page = currentWidget();
    return page ? page->property(kRouteProperty).toString() : QString();
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << widget(i)->property(kRouteProperty).toString();
    return names;
}

void Navigator::removePage(QWidget* page)
{
    m_leaveGuards.remove(page);
    m_openers.remove(page);
    removeWidget(page);
    page->hide();
    page->deleteLater();
}

} // namespace zantiro
