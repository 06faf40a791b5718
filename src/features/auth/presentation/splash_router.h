#pragma once

#include <QCoroTask>
#include <QWidget>

namespace zantiro {

class ProviderContainer;

// The boot view: prepares the till keys, then shows the shell when a session is stored and the
// sign-in page otherwise. It boots once per instance; a logout makes a new one.
class SplashRouter : public QWidget {
    Q_OBJECT

public:
    explicit SplashRouter(ProviderContainer& container, bool showLogoutToast = false, QWidget* parent = nullptr);

    bool showLogoutToast() const { return m_showLogoutToast; }
    // The loading view, the sign-in page or the shell.
    QWidget* currentPage() const { return m_page; }

private:
    QCoro::Task<bool> _boot();
    void showBooted(bool signedIn);
    void showPage(QWidget* page);

    ProviderContainer& m_container;
    const bool m_showLogoutToast;
    QWidget* m_page = nullptr;
};

} // namespace zantiro
