#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>

class QCheckBox;
class QPushButton;

namespace zantiro {

class AppLocalizations;
class CircularProgressIndicator;
class CustomTextField;
class CancelToken;
class ProviderContainer;

class LoginForm : public QWidget {
    Q_OBJECT

public:
    explicit LoginForm(ProviderContainer& container, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    // The last stop of the form's tab order.
    QWidget* signInButton() const;

    // Fixed French, as the other checks of the form.
    static const QString kCompanyCodeControlCharacters;
    static const QString kSecureStoreUnavailable;
    static const QString kPreferencesNotWritten;
    static const QString kAnswerTooLarge;
    static const QString kAnswerUnreadable;
    static const QString kServerTooSlow; // no answer within the time-out
    static const QString kSignInCancelled; // "Annuler" pressed while the server was asked

    static QString _loginErrorMessage(const std::exception_ptr& failure, const AppLocalizations& texts);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> _login();
    void _loadTenantId();
    void focusFirstEmptyField();
    void setBusy(bool busy);
    void retranslate(const AppLocalizations& texts);

    ProviderContainer& m_container;
    CustomTextField* m_companyCode = nullptr;
    CustomTextField* m_username = nullptr;
    CustomTextField* m_password = nullptr;
    QCheckBox* m_staySignedIn = nullptr;
    QPushButton* m_signInButton = nullptr;
    CircularProgressIndicator* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    // The request of the sign-in under way, for "Annuler".
    std::shared_ptr<CancelToken> m_cancelToken;
    bool m_busy = false;
    bool m_focusPlaced = false;
};

} // namespace zantiro
