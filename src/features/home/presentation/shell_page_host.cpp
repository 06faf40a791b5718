#include "features/home/presentation/shell_page_host.h"

#include "common/widgets/plain_title_page.h"
#include "common/widgets/snackbar_host.h"
#include "core/navigation/leave_hook.h"
#include "core/navigation/navigator.h"
#include "core/theme/motion.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace zantiro {

namespace {

constexpr std::chrono::milliseconds kFade { 180 };

} // namespace

ShellPageHost::ShellPageHost(const ShellPageRegistry& pages, ShellPageCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_registry(pages)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("shellPageArea"));
    SnackbarHost::markAsPageArea(this); // its pages' messages stand at its foot
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void ShellPageHost::show(const QString& page)
{
    if (m_shownPage == page && m_pageWidget)
        return;
    // A page with an edit still to be saved goes once saved.
    if (LeaveHook* hook = LeaveHook::of(m_pageWidget)) {
        QPointer<ShellPageHost> self = this;
        if (!hook->letGo([self, page] {
                if (self)
                    self->show(page);
            }))
            return;
    }
    std::unique_ptr<QWidget> built = m_registry.create(page, m_callbacks);
    // Only the dashboard is shown unregistered (the last fallback, in a shell without it): its title.
    const ShellPageInfo* info = m_registry.catalog().find(page);
    QWidget* widget = built ? built.release()
                            : new PlainTitlePage(info ? info->title : QStringLiteral("Tableau de bord"));
    widget->setProperty("pageType", page);
    Navigator::markAsPage(widget); // what a page's message ends with

    if (m_pageWidget) {
        layout()->removeWidget(m_pageWidget);
        m_pageWidget->hide();
        m_pageWidget->deleteLater();
    }
    m_pageWidget = widget;
    m_shownPage = page;
    widget->setParent(this);
    layout()->addWidget(widget);
    widget->show();
    if (isVisible())
        fadeIn(widget);
}

void ShellPageHost::fadeIn(QWidget* widget)
{
    // The effect goes once done, so it costs nothing afterwards.
    auto* effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(int(transitionDuration(kFade).count()));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    fade->start();
}

} // namespace zantiro
