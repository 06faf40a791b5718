#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

class HomeShell;
class PortalRouter;

// The portal's root view: what the router's current location shows, in the portal's own theme.
// The home shell is built once per session and kept while screens are pushed above it.
class B2BEmbeddedApp : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Zantiro B2B");

    explicit B2BEmbeddedApp(ProviderContainer& container, QWidget* parent = nullptr);

    PortalRouter& router() const { return *m_router; }
    QWidget* currentView() const;
    HomeShell* homeShell() const;

private:
    void showLocation();
    QWidget* viewFor(const QString& pattern);

    ProviderContainer& m_container;
    std::shared_ptr<PortalRouter> m_router;
    QStackedLayout* m_stack;
    QPointer<QWidget> m_home;
    QPointer<QWidget> m_transient;
};

} // namespace zantiro::b2b
