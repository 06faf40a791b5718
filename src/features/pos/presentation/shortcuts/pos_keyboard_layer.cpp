#include "features/pos/presentation/shortcuts/pos_keyboard_layer.h"

#include "features/pos/state/pos_state_notifier.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace zantiro {

PosKeyboardLayer::PosKeyboardLayer(
    QWidget* page, PosShortcuts shortcuts, PosActions actions, PosStateNotifier& notifier)
    : QObject(page)
    , m_page(page)
    , m_shortcuts(std::move(shortcuts))
    , m_actions(std::move(actions))
    , m_notifier(notifier)
{
    // On the application: a focused field gets its keys before any filter of the page would.
    qApp->installEventFilter(this);
}

PosKeyboardLayer::~PosKeyboardLayer() { qApp->removeEventFilter(this); }

bool PosKeyboardLayer::isInPage(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_page || !(widget == m_page || m_page->isAncestorOf(widget)))
        return false;
    // A modal dialog or an open menu owns the keys even when one reaches the page.
    if (QApplication::activePopupWidget())
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == m_page->window();
}

bool PosKeyboardLayer::isPropagation(const QKeyEvent& event, QWidget* receiver) const
{
    return &event == m_lastEvent && event.key() == m_lastKey && int(event.type()) == m_lastType
        && m_lastReceiver && m_lastReceiver != receiver && receiver->isAncestorOf(m_lastReceiver);
}

void PosKeyboardLayer::observeRawKey(const QKeyEvent& event)
{
    const bool press = event.type() == QEvent::KeyPress;
    if (press && event.key() == Qt::Key_F2) {
        m_notifier.focusSelectedLineForQuickEdit();
        return;
    }
    m_notifier.onRawKey(
        RawKeyEvent {
            .keyDown = press, .key = event.key(), .modifiers = event.modifiers(), .text = event.text() },
        m_scanBuffer);
}

bool PosKeyboardLayer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!isInPage(watched))
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const std::optional<PosIntent> intent
        = type == QEvent::KeyRelease ? std::nullopt : matchPosShortcut(m_shortcuts, key);
    if (type == QEvent::ShortcutOverride) {
        // Claimed here, the press comes to the focused widget, where this filter takes it first.
        if (intent)
            event->accept();
        return intent.has_value();
    }
    if (isPropagation(key, receiver))
        return false;
    if (!m_lastEvent)
        QTimer::singleShot(0, this, [this] { m_lastEvent = nullptr; });
    m_lastEvent = event;
    m_lastKey = key.key();
    m_lastType = int(type);
    m_lastReceiver = receiver;
    const bool cartHidden = m_notifier.state().showSalesHistory;
    const bool onCart = intent
        && (*intent == PosIntent::pay || *intent == PosIntent::payAndPrint
            || *intent == PosIntent::emptyCart);
    if (cartHidden && onCart) {
        // The sales list covers the cart: the key gives the cart back instead of acting on it unseen.
        m_notifier.hideSalesHistoryPanel();
        return true;
    }
    observeRawKey(key);
    if (!intent)
        return false;
    if (const auto action = m_actions.find(*intent); action != m_actions.end())
        action->second();
    return true;
}

} // namespace zantiro
