#pragma once

#include "core/async/widget_task.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

class B2BEmbeddedApp;
class ErrorView;

// The application's page of the supplier portal: the main session exchanged for a portal session,
// then the portal itself. Each visit (each page made) exchanges again.
class B2BModulePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFailure = QStringLiteral("Connexion à l'espace B2B impossible.");

    explicit B2BModulePage(ProviderContainer& container, QWidget* parent = nullptr);

    // Replaces the bootstrap under way; its answer no longer changes the page.
    void startBootstrap();

    bool isLoading() const;
    ErrorView* errorView() const;
    B2BEmbeddedApp* portal() const;

private:
    void showFailure(const std::exception_ptr& error);

    ProviderContainer& m_container;
    QStackedLayout* m_stack;
    QWidget* m_progress;
    QPointer<QWidget> m_failurePage;
    QPointer<QWidget> m_error;
    QPointer<QWidget> m_portal;
    LatestAnswer m_bootstrap;
};

} // namespace zantiro::b2b
