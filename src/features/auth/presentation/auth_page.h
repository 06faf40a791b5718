#pragma once

#include <QWidget>

#include <memory>

namespace zantiro {

class LanguageSelector;
class LoginForm;
class ProviderContainer;
class ProviderSubscription;

// The sign-in screen: the visual side and the card side by side from a shorter window side of
// 600, the card alone below; the test-phase banner across the bottom.
class AuthPage : public QWidget {
    Q_OBJECT

public:
    explicit AuthPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AuthPage() override;

    bool isTwoPane() const;
    LoginForm* loginForm() const { return m_form; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildCard(QWidget* holder);
    void updateLayout();

    ProviderContainer& m_container;
    QWidget* m_visual = nullptr;
    LanguageSelector* m_languageSelector = nullptr;
    LoginForm* m_form = nullptr;
    std::unique_ptr<ProviderSubscription> m_localeSubscription;
};

} // namespace zantiro
