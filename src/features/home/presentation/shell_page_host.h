#pragma once

#include "core/navigation/shell_page_registry.h"
#include "features/home/domain/layout_page_type.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace zantiro {

// The shell's page area: one page widget at a time, one per page type. Showing the type already
// shown keeps its widget and its state; another type replaces it with a short fade.
class ShellPageHost : public QWidget {
    Q_OBJECT

public:
    ShellPageHost(const ShellPageRegistry& pages, ShellPageCallbacks callbacks, QWidget* parent = nullptr);

    void show(LayoutPageType page);
    std::optional<LayoutPageType> shownPage() const { return m_shownPage; }
    QWidget* currentPageWidget() const { return m_pageWidget; }

private:
    void fadeIn(QWidget* widget);

    const ShellPageRegistry& m_registry;
    ShellPageCallbacks m_callbacks;
    QPointer<QWidget> m_pageWidget;
    std::optional<LayoutPageType> m_shownPage;
};

} // namespace zantiro
