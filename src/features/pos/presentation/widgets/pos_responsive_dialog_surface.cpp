/*
 * Frames a caller's body between a title and a row of action buttons, in a frameless modal dialog
 * that follows its window's size and place. The work centres on relayout(), which runs at
 * construction, on showing, when the window moves or resizes, and on the keyboard lift's steps. It
 * has placeBody() fetch the body when the layout spec changes, then computes the geometry from the
 * room left above the keyboard. Enter walks through the body's fields before QDialog gets it for
 * the default button.
 */
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/app_theme.h"
#include "features/pos/presentation/widgets/keyboard_lift.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

QFrame* surfaceDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    setRole(line, Role::divider);
    return line;
}

} // namespace

PosResponsiveDialogSurface::PosResponsiveDialogSurface(Options options, QWidget* window)
    : QDialog(window ? window->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_options(std::move(options))
    , m_window(window ? window->window() : nullptr)
{
    setModal(true);
    setObjectName(m_options.frameKey);
    // Lets the window behind show through at the corners that paintEvent() leaves unfilled.
    setAttribute(Qt::WA_TranslucentBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    outer->addWidget(m_panel);
    m_content = new QVBoxLayout(m_panel);
    m_content->setContentsMargins(24, 20, 24, 16);
    m_content->setSpacing(12);

    auto* title = new QLabel(m_options.title, m_panel);
    title->setObjectName(QStringLiteral("pos-dialog-title"));
    QFont font = AppTheme::font(TextStyle::titleLarge);
    if (m_options.boldTitle)
        font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_content->addWidget(title);
    m_content->addWidget(surfaceDivider(m_panel));
    m_content->addStretch(1); // the body's place, until it is built
    m_content->addWidget(surfaceDivider(m_panel));

    auto* actionRow = new QWidget(m_panel);
    m_actions = new FlowLayout(actionRow);
    m_actions->setAlignedToEnd(true);
    m_actions->setContentsMargins(0, 0, 0, 0);
    for (QAbstractButton* action : m_options.actions)
        m_actions->addWidget(action);
    m_content->addWidget(actionRow);
    // The last action is the one that goes on (the others cancel): Enter presses it.
    if (m_options.enterPressesLastAction && !m_options.actions.isEmpty())
        if (auto* last = qobject_cast<QPushButton*>(m_options.actions.last()))
            last->setDefault(true);

    // Must exist before the first relayout(), which reads the lift.
    m_lift = new KeyboardLift([this] { relayout(); }, this);

    // The dialog is a top-level window of its own, so it does not follow the other's moves and
    // resizes unless it watches for them.
    if (m_window)
        m_window->installEventFilter(this);
    // Builds the body now, so a caller finds it in place when the constructor returns.
    relayout();
}

void PosResponsiveDialogSurface::setBottomInset(int inset) { m_lift->setBottomInset(inset); }

int PosResponsiveDialogSurface::bottomInset() const { return m_lift->bottomInset(); }

int PosResponsiveDialogSurface::lift() const { return m_lift->lift(); }

// The window's size decides; without one the primary screen's free area does, and without a screen
// a fixed size.
QSize PosResponsiveDialogSurface::offeredSize() const
{
    if (m_window)
        return m_window->size();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableSize() : QSize(1280, 800);
}

void PosResponsiveDialogSurface::relayout()
{
    const QSize room = offeredSize();
    const PosLayoutSpec spec = PosLayoutSpec::forWidth(room.width());
    // m_built forces the first build even when the spec equals the one m_spec starts with.
    if (!m_built || spec != m_spec)
        placeBody(spec);
    setObjectName(m_options.frameKey);
    m_panel->setObjectName(QStringLiteral("pos-responsive-dialog-") + posLayoutModeName(spec.mode));

    const int actionHeight
        = spec.mode == PosLayoutMode::expanded ? kExpandedActionHeight : kCompactActionHeight;
    for (QAbstractButton* action : m_options.actions)
        action->setMinimumHeight(actionHeight);

    // The keyboard takes the bottom of the room: the dialog stands above it.
    const QSize offered(room.width(), std::max(room.height() - m_lift->lift(), 0));
    QRect frame(QPoint(0, 0), offered);
    // Compact fills the whole room, the other modes keep a margin, and expanded is also capped in
    // width and centred.
    if (spec.mode != PosLayoutMode::compact) {
        frame.adjust(kMargin, kMargin, -kMargin, -kMargin);
        if (spec.mode == PosLayoutMode::expanded && frame.width() > m_options.expandedMaxWidth) {
            const int width = int(m_options.expandedMaxWidth);
            // With 1000 pixels between the margins and a cap of 520, the left edge moves by 240.
            // setLeft() keeps the right edge and so changes the width, hence setWidth() after it.
            frame.setLeft(frame.left() + (frame.width() - width) / 2);
            frame.setWidth(width);
        }
    }
    m_frame = frame;
    // The frame is in the window's coordinates, but a top-level dialog is moved in global ones.
    const QPoint origin = m_window ? m_window->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    setFixedSize(frame.size());
    move(origin + frame.topLeft());
    update();
}

// Asks the builder for a body at each change of spec. The builder may hand back the same widget,
// which keeps its state, or a new one, and then the old one is deleted.
void PosResponsiveDialogSurface::placeBody(const PosLayoutSpec& spec)
{
    m_spec = spec;
    m_built = true;
    QWidget* body = m_options.bodyBuilder ? m_options.bodyBuilder(m_panel, spec) : nullptr;
    // Must match the order in which the constructor fills m_content.
    const int bodyIndex = 2; // after the title and its divider
    // Also covers a first build that gives no body: both are null and the placeholder stretch
    // stays.
    if (body == m_body)
        return;
    if (m_body) {
        m_content->removeWidget(m_body);
        delete m_body;
    } else {
        delete m_content->takeAt(bodyIndex); // the placeholder stretch
    }
    m_body = body;
    if (m_body)
        m_content->insertWidget(bodyIndex, m_body, 1);
    else
        m_content->insertStretch(bodyIndex, 1);
}

bool PosResponsiveDialogSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        relayout();
    // The event is only observed here; the window still gets it.
    return QDialog::eventFilter(watched, event);
}

void PosResponsiveDialogSurface::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    relayout();
    // Waits for the next pass of the event loop. With this as its context, the call is dropped if
    // the dialog is destroyed first.
    if (m_options.caretInFirstField)
        QTimer::singleShot(0, this, [this] { focusFirstField(); });
}

QAbstractButton* PosResponsiveDialogSurface::defaultAction() const
{
    for (QAbstractButton* action : m_options.actions)
        if (auto* button = qobject_cast<QPushButton*>(action); button && button->isDefault())
            return button;
    return nullptr;
}

// Lists the body's fields that can be typed in now; hidden, disabled and read-only ones are left
// out, so Enter does not stop at them.
QList<QLineEdit*> PosResponsiveDialogSurface::fields() const
{
    QList<QLineEdit*> found;
    if (!m_body)
        return found;
    // In the order Tab goes through them.
    for (QWidget* next = m_body->nextInFocusChain(); next && next != m_body;
         next = next->nextInFocusChain()) {
        // The focus chain is a ring through the whole window, so fields outside the body have to
        // be filtered out. isVisibleTo() works even before the dialog is shown.
        auto* field = qobject_cast<QLineEdit*>(next);
        if (field && m_body->isAncestorOf(field) && field->isVisibleTo(this) && field->isEnabled()
            && !field->isReadOnly() && !found.contains(field))
            found.append(field);
    }
    return found;
}

void PosResponsiveDialogSurface::focusFirstField()
{
    // The dialog may have been closed between showing and this delayed call.
    if (!isVisible())
        return;
    const QList<QLineEdit*> typed = fields();
    if (typed.isEmpty())
        return;
    typed.first()->setFocus(Qt::TabFocusReason);
    // Selected, so that the first key typed replaces the old value.
    typed.first()->selectAll();
}

void PosResponsiveDialogSurface::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_options.enterPressesLastAction) {
        const QList<QLineEdit*> typed = fields();
        const qsizetype at = typed.indexOf(qobject_cast<QLineEdit*>(focusWidget()));
        // With three fields, Enter in the first (at = 0) goes to the second; in the last, 3 < 3
        // fails and QDialog handles the key. A focus outside the listed fields gives -1 and goes
        // there too.
        if (at >= 0 && at + 1 < typed.size()) {
            typed[at + 1]->setFocus(Qt::TabFocusReason);
            typed[at + 1]->selectAll();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void PosResponsiveDialogSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A radius of 0 makes the path a plain rectangle.
    const int radius = roundedCorners() ? kRadius : 0;
    path.addRoundedRect(rect(), radius, radius);
    painter.fillPath(path, AppTheme::colors().surface);
}

} // namespace zantiro
