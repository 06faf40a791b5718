/*
 * Paints a rounded strip holding a message and, when an action label is given, a button with its
 * own key. The strip does not hide itself: pressing the action or dragging far enough emits
 * dismissRequested, and the listener takes it down. The widget that had the focus before it
 * entered the strip is remembered, so the keyboard can go back there.
 */
#include "common/widgets/snackbar.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <QtMath>

#include <utility>

namespace zantiro {

namespace {

constexpr int cornerRadius = 4;
constexpr int paddingH = 16;
constexpr int paddingV = 6;

} // namespace

Snackbar::Snackbar(SnackbarOptions options, QWidget* parent)
    : QFrame(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("snackbar"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_label = new QLabel(m_options.message, this);
    m_label->setObjectName(QStringLiteral("snackbarMessage"));
    // A message containing angle brackets is shown as written instead of being read as rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setMinimumHeight(36);
    QPalette text = m_label->palette();
    text.setColor(QPalette::WindowText, AppTheme::colors().onSnackbar);
    m_label->setPalette(text);

    auto* row = new QHBoxLayout(this);
    // The right margin is 6 beside the button; without an action it is set to 16 below, matching
    // the left.
    row->setContentsMargins(paddingH, paddingV, paddingV, paddingV);
    row->addWidget(m_label, 1);
    if (!m_options.actionLabel.isEmpty()) {
        m_action = new QPushButton(m_options.actionLabel, this);
        m_action->setObjectName(QStringLiteral("snackbarAction"));
        m_action->setFlat(true);
        m_action->setCursor(Qt::PointingHandCursor);
        // Reached by its key, not on the page's Tab path.
        m_action->setFocusPolicy(Qt::ClickFocus);
        const QString key = QKeySequence(kActionKey).toString(QKeySequence::NativeText);
        m_action->setAccessibleDescription(key);
        m_action->setToolTip(key);
        connect(m_action, &QPushButton::clicked, this, &Snackbar::runAction);
        auto* keyCap = new QLabel(key, this);
        keyCap->setObjectName(QStringLiteral("snackbarKey"));
        keyCap->setTextFormat(Qt::PlainText);
        keyCap->setPalette(text);
        row->addWidget(keyCap, 0, Qt::AlignVCenter);
        row->addWidget(m_action, 0, Qt::AlignVCenter);
        auto* reach = new QShortcut(QKeySequence(kActionKey), this);
        // The key has to work while the focus is still on the page, outside this strip.
        reach->setContext(Qt::WindowShortcut);
        connect(reach, &QShortcut::activated, this, &Snackbar::toggleFocus);
        // Only a move from outside to inside counts, as focus passing between the strip's own
        // widgets would overwrite the place to return to.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (now && isAncestorOf(now) && !(old && isAncestorOf(old)))
                m_focusBefore = old;
        });
    } else {
        row->setContentsMargins(paddingH, paddingV, paddingH, paddingV);
    }
    followLayoutDirection(this, [this] { m_label->setAlignment(alignedToLayout(this, Qt::AlignVCenter)); });
}

void Snackbar::runAction()
{
    // The action may open a page or reload this one: take it before the message goes.
    const std::function<void()> action = m_options.action;
    // With SnackbarHost listening, the strip is hidden and queued for deletion during this emit,
    // and a focus it held has been given back, so the action starts with the keyboard out of the
    // message. No member is read afterwards.
    emit dismissRequested();
    if (action)
        action();
}

bool Snackbar::holdsFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus);
}

void Snackbar::toggleFocus()
{
    if (!m_action)
        return;
    if (holdsFocus())
        giveFocusBack();
    else
        m_action->setFocus(Qt::ShortcutFocusReason);
}

void Snackbar::giveFocusBack()
{
    // A message that ends while the user is typing elsewhere must not move the keyboard.
    if (!holdsFocus())
        return;
    // The pointer is null if that widget was deleted meanwhile, and a hidden or disabled one is no
    // place for the keyboard. In those cases the focus is cleared rather than left on the strip.
    if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
}

// What the focused action leaves: Enter presses it outside a dialog too, Escape goes back.
void Snackbar::keyPressEvent(QKeyEvent* event)
{
    const bool onAction = m_action && m_action->hasFocus() && event->modifiers() == Qt::NoModifier;
    if (onAction && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        runAction();
        return;
    }
    if (onAction && event->key() == Qt::Key_Escape) {
        giveFocusBack();
        return;
    }
    QFrame::keyPressEvent(event);
}

void Snackbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_options.background);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

// A horizontal drag of a third of the width swipes the message away; a shorter one snaps back.
void Snackbar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_dragging = true;
    // Global coordinates, because the strip moves with the pointer and local ones would shift
    // under it.
    m_pressX = qRound(event->globalPosition().x());
    m_restX = x();
}

void Snackbar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QFrame::mouseMoveEvent(event);
    // Resting at x 12 and pressed at 500, a pointer now at 540 puts the strip at 52; the height on
    // screen stays the same.
    move(m_restX + qRound(event->globalPosition().x()) - m_pressX, y());
}

void Snackbar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QFrame::mouseReleaseEvent(event);
    m_dragging = false;
    const int dragged = qRound(event->globalPosition().x()) - m_pressX;
    // Either direction counts. Multiplying avoids a rounded third: at width 400, a drag of 133
    // gives 399 and snaps back, while 134 gives 402 and dismisses.
    if (qAbs(dragged) * 3 >= width()) {
        emit dismissRequested();
        return;
    }
    move(m_restX, y());
}

} // namespace zantiro
