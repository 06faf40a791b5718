#include "common/widgets/snackbar_host.h"

#include "common/widgets/phase_test_banner.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace zantiro {

namespace {

QWidget* outermostWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

} // namespace

SnackbarHost* SnackbarHost::of(QWidget* anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return nullptr;
    QWidget* window = outermostWindow(anyWidgetInWindow);
    if (auto* host = window->findChild<SnackbarHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackbarHost(window);
}

SnackbarHost::SnackbarHost(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("snackbarHost"));
    window->installEventFilter(this);
}

SnackbarHost::~SnackbarHost()
{
    if (m_closing)
        m_closing->cancel();
}

Snackbar* SnackbarHost::show(SnackbarOptions options)
{
    dismiss();
    const bool closesByItself = options.closesByItself;
    const std::chrono::milliseconds duration = options.duration;
    auto* snackbar = new Snackbar(std::move(options), m_window);
    m_current = snackbar;
    connect(snackbar, &Snackbar::dismissRequested, this, [this, snackbar] {
        if (m_current == snackbar)
            dismiss();
    });
    place();
    snackbar->show();
    snackbar->raise();
    if (closesByItself) {
        m_closing = scheduler().schedule(duration, snackbar, [this, snackbar] {
            if (m_current == snackbar)
                dismiss();
        });
    }
    return snackbar;
}

void SnackbarHost::dismiss()
{
    if (m_closing) {
        m_closing->cancel();
        m_closing.reset();
    }
    if (Snackbar* old = m_current) {
        m_current = nullptr;
        old->hide();
        old->deleteLater();
    }
}

void SnackbarHost::place()
{
    if (!m_current)
        return;
    const AppSizes& sizes = AppTheme::sizes();
    const int available = m_window->width() - 2 * sizes.snackbarMargin;
    const int width = qMax(0, qMin(available, sizes.snackbarMaxWidth));
    const int height
        = m_current->hasHeightForWidth() ? m_current->heightForWidth(width) : m_current->sizeHint().height();
    const int x = (m_window->width() - width) / 2;
    m_current->setGeometry(x, bottomEdge() - sizes.snackbarMargin - height, width, height);
}

// The window's bottom, or the top of the test-version banner along it, which stays readable.
// A banner laid out later moves the message with it. A page's main action at the bottom (its
// "Sauvegarder") marks itself with the property "keepsClearOfSnackbar": the message stands above it.
int SnackbarHost::bottomEdge()
{
    int bottom = m_window->height();
    for (PhaseTestBanner* banner : m_window->findChildren<PhaseTestBanner*>()) {
        banner->installEventFilter(this);
        if (banner->isVisibleTo(m_window))
            bottom = qMin(bottom, banner->mapTo(m_window, QPoint(0, 0)).y());
    }
    for (QWidget* action : m_window->findChildren<QWidget*>()) {
        if (action->property("keepsClearOfSnackbar").toBool() && action->isVisibleTo(m_window)
            && action->window() == m_window)
            bottom = qMin(bottom, action->mapTo(m_window, QPoint(0, 0)).y());
    }
    return bottom;
}

bool SnackbarHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::ChildAdded && m_current)
            m_current->raise(); // a page added to the window must not cover the message
    } else if (qobject_cast<PhaseTestBanner*>(watched)) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
            place();
    }
    return false;
}

Scheduler& SnackbarHost::scheduler()
{
    if (m_scheduler)
        return *m_scheduler;
    if (!m_ownTimers)
        m_ownTimers = std::make_unique<TimerScheduler>();
    return *m_ownTimers;
}

} // namespace zantiro
