#pragma once

#include "core/state/provider_container.h"
#include "features/company/domain/external_notification_settings.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QStackedLayout;

namespace zantiro {

class BusyButton;
class CustomFormTextFieldForm;

// Whether notifications leave the application, and to whom: the user who gets the push messages,
// a Telegram chat, an alert address. Filled once per opening; what is typed stays after a save.
class ExternalNotificationSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit ExternalNotificationSettingsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ExternalNotificationSettingsPage() override;

    QWidget* form() const { return m_formView; }
    // The load failure's text, or empty while it is not shown.
    QString errorText() const;
    // The user the push messages go to, listed or not.
    std::optional<qint64> responsibleUserId() const { return m_responsible; }

private:
    void showState();
    void showUsers();
    void initFrom(const ExternalNotificationSettings& settings);
    void save();
    void setSaving(bool saving);

    ProviderContainer& m_container;
    bool m_initialised = false;
    bool m_saving = false;
    std::optional<qint64> m_responsible;

    QStackedLayout* m_views = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_formView = nullptr;
    QWidget* m_form = nullptr;
    QCheckBox* m_enabled = nullptr;
    QLabel* m_offNote = nullptr;
    QProgressBar* m_usersLoading = nullptr;
    QLabel* m_usersError = nullptr;
    QWidget* m_usersField = nullptr;
    QComboBox* m_users = nullptr;
    CustomFormTextFieldForm* m_telegram = nullptr;
    CustomFormTextFieldForm* m_email = nullptr;
    BusyButton* m_save = nullptr;

    ProviderSubscription m_settingsSubscription;
    ProviderSubscription m_usersSubscription;
};

} // namespace zantiro
