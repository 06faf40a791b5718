#pragma once

#include <QCoroTask>
#include <QWidget>

namespace zantiro {

class ProviderContainer;

// The boot view: runs the features' start-up steps, then shows the shell when a session is stored and the
// sign-in page otherwise. It boots once per instance; a logout makes a new one.
class SplashRouter : public QWidget {
    Q_OBJECT

public:
    // A logout that could not forget the whole session gives its message: the sign-in page shows it,
    // whatever is still stored.
    // `notSaved` says what the logout took down unsent; it is said instead of the toast.
    explicit SplashRouter(ProviderContainer& container, bool showLogoutToast = false,
        QString logoutFailure = {}, QString notSaved = {}, QWidget* parent = nullptr,
        QString logoutNotice = {});

    bool showLogoutToast() const { return m_showLogoutToast; }
    // The loading view, the sign-in page or the shell.
    QWidget* currentPage() const { return m_page; }

private:
    QCoro::Task<bool> _boot();
    void showBooted(bool signedIn);
    void showPage(QWidget* page);

    ProviderContainer& m_container;
    const bool m_showLogoutToast;
    const QString m_logoutFailure;
    const QString m_notSaved;
    const QString m_logoutNotice; // why the app signed out by itself
    QWidget* m_page = nullptr;
};

} // namespace zantiro
