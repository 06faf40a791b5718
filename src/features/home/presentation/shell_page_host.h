#pragma once

#include "core/navigation/shell_page_registry.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace zantiro {

// The shell's page area: one page widget at a time, one per page key. Showing the page already
// shown keeps its widget and its state; another replaces it with a short fade.
class ShellPageHost : public QWidget {
    Q_OBJECT

public:
    ShellPageHost(const ShellPageRegistry& pages, ShellPageCallbacks callbacks, QWidget* parent = nullptr);

    void show(const QString& pageKey);
    std::optional<QString> shownPage() const { return m_shownPage; }
    QWidget* currentPageWidget() const { return m_pageWidget; }

private:
    void fadeIn(QWidget* widget);

    const ShellPageRegistry& m_registry;
    ShellPageCallbacks m_callbacks;
    QPointer<QWidget> m_pageWidget;
    std::optional<QString> m_shownPage;
};

} // namespace zantiro
