#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zantiro {
class CircularProgressIndicator;
class ProviderContainer;
} // namespace zantiro

namespace zantiro::b2b {

// The storefront and a progress indicator, while the session's status is not known yet.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
};

// A filled button that shows a small progress indicator instead of its text while busy.
class BusyButton : public QWidget {
    Q_OBJECT
public:
    BusyButton(const QString& text, QWidget* parent = nullptr);
    QPushButton* button() const { return m_button; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

signals:
    void clicked();

private:
    QPushButton* m_button;
    CircularProgressIndicator* m_spinner;
    QString m_text;
    bool m_busy = false;
};

// What the sign-in and the account creation share: the fields' checks shown on submit, the busy
// state, the failure reported and the form kept.
class AuthForm : public QWidget {
    Q_OBJECT
public:
    bool isBusy() const { return m_busy; }

protected:
    AuthForm(ProviderContainer& container, QWidget* parent);
    // A text field with its icon and, under it, the line for its error.
    QLineEdit* addField(QVBoxLayout* form, const QString& label, const QString& iconName,
        const QString& objectName, QLabel** error);
    static bool check(QLabel* error, const QString& message);
    void run(std::function<QCoro::Task<>()> submit);
    virtual void setBusy(bool busy);

    ProviderContainer& m_container;

private:
    bool m_busy = false;
};

class LoginScreen : public AuthForm {
    Q_OBJECT
public:
    // push opens a location of the portal above this screen.
    LoginScreen(
        ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent = nullptr);

    QLineEdit* loginField() const { return m_login; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* submitButton() const;
    QPushButton* registerButton() const { return m_register; }
    void submit();

private:
    void setBusy(bool busy) override;

    QLineEdit* m_login;
    QLabel* m_loginError = nullptr;
    QLineEdit* m_password;
    QLabel* m_passwordError = nullptr;
    BusyButton* m_submit;
    QPushButton* m_register;
};

class RegisterScreen : public AuthForm {
    Q_OBJECT
public:
    RegisterScreen(ProviderContainer& container, std::function<void()> back, QWidget* parent = nullptr);

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmField() const { return m_confirm; }
    QPushButton* submitButton() const;
    void submit();

private:
    void setBusy(bool busy) override;

    QLineEdit* m_email;
    QLabel* m_emailError = nullptr;
    QLineEdit* m_password;
    QLabel* m_passwordError = nullptr;
    QLineEdit* m_confirm;
    QLabel* m_confirmError = nullptr;
    BusyButton* m_submit;
};

// Masks or unmasks the given fields together; the eye shows crossed out while they are masked.
void addMaskToggle(QLineEdit* owner, QList<QLineEdit*> fields);

} // namespace zantiro::b2b
