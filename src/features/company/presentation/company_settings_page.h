#pragma once

#include "core/platform/picked_file.h"
#include "core/state/provider_container.h"
#include "features/company/domain/company.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace zantiro {

class BusyButton;
class CompanyLogoCard;
class CompanySettingsController;
class CustomFormTextFieldForm;
class SettingsLinkCard;
class TimezoneField;

// The signed-in company's identity, logo, address and time zone, and the way to its external
// notifications, its cost method and, for the super-administrator, the reference catalogue. The
// form is filled once from the first company shown; "Rafraîchir" and "Réessayer" fill it again.
class CompanySettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit CompanySettingsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~CompanySettingsPage() override;

    bool canEdit() const { return m_canEdit; }
    // The error view's text, or empty while it is not shown.
    QString errorText() const;
    // The form block, dimmed without the right to edit.
    QWidget* form() const { return m_block; }
    TimezoneField* timezoneField() const { return m_timezone; }
    CompanyLogoCard* logoCard() const { return m_logo; }

private:
    void buildForm();
    void showState();
    void initFrom(const Company& company);
    void showServerValues(const Company& company);
    void applyRights();
    void refresh();
    void countryChanged(const QString& text);
    void save();
    void pickAndUploadLogo();
    QCoro::Task<> uploadLogo(PickedFile file);
    void openCatalogue();
    void setSaving(bool saving);

    ProviderContainer& m_container;
    CompanySettingsController* m_controller;
    bool m_initialised = false;
    bool m_saving = false;
    bool m_uploading = false;
    bool m_canEdit = false;
    bool m_canNotify = false;
    bool m_isRoot = false;
    std::optional<Company> m_company; // the last one the server gave
    std::optional<QString> m_lastProposal;

    QToolButton* m_catalogueAction = nullptr;
    QStackedLayout* m_views = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_formView = nullptr;
    QWidget* m_block = nullptr;
    CompanyLogoCard* m_logo = nullptr;
    CustomFormTextFieldForm* m_name = nullptr;
    CustomFormTextFieldForm* m_legalName = nullptr;
    CustomFormTextFieldForm* m_vatNumber = nullptr;
    CustomFormTextFieldForm* m_codeCompany = nullptr;
    CustomFormTextFieldForm* m_sector = nullptr;
    CustomFormTextFieldForm* m_email = nullptr;
    CustomFormTextFieldForm* m_phone = nullptr;
    CustomFormTextFieldForm* m_address = nullptr;
    CustomFormTextFieldForm* m_city = nullptr;
    CustomFormTextFieldForm* m_zip = nullptr;
    CustomFormTextFieldForm* m_country = nullptr;
    TimezoneField* m_timezone = nullptr;
    SettingsLinkCard* m_notificationsCard = nullptr;
    SettingsLinkCard* m_costCard = nullptr;
    BusyButton* m_save = nullptr;
    QWidget* m_onboarding = nullptr;

    ProviderSubscription m_stateSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
