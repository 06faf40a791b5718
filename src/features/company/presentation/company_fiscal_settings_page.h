#pragma once

#include "core/state/provider_container.h"
#include "features/company/public/company_fiscal_settings.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace zantiro {

class CircularProgressIndicator;
class CustomButton;
class CustomFormTextFieldForm;
class PageAppBar;

// The company's fiscal stamps, flat-rate regime and money decimals, edited on the shared settings:
// what it saves is at once what the sale and receipt-order editors read. The form is filled once
// from the first value shown; "Rafraîchir" and "Réessayer" fill it again from the server.
class CompanyFiscalSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit CompanyFiscalSettingsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~CompanyFiscalSettingsPage() override;

    bool canEdit() const { return m_canEdit; }
    bool isSaving() const { return m_saving; }
    // The error view's text, or empty while it is not shown.
    QString errorText() const;
    QWidget* form() const { return m_form; }

private:
    void buildForm();
    void showState();
    void initFrom(const CompanyFiscalSettings& settings);
    void refresh();
    void save();
    void setCanEdit(bool canEdit);
    void setSaving(bool saving);

    ProviderContainer& m_container;
    CompanyFiscalSettingsController* m_controller;
    bool m_initialised = false;
    bool m_canEdit = false;
    bool m_saving = false;
    std::optional<CompanyFiscalSettings> m_drawnFrom;

    PageAppBar* m_bar = nullptr;
    QStackedLayout* m_views = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_formView = nullptr;
    QWidget* m_form = nullptr;
    QCheckBox* m_salesSwitch = nullptr;
    CustomFormTextFieldForm* m_salesAmount = nullptr;
    QCheckBox* m_purchaseSwitch = nullptr;
    CustomFormTextFieldForm* m_purchaseAmount = nullptr;
    QCheckBox* m_forfaitSwitch = nullptr;
    CustomFormTextFieldForm* m_forfaitRate = nullptr;
    QComboBox* m_forfaitBase = nullptr;
    QComboBox* m_moneyScale = nullptr;
    CustomButton* m_save = nullptr;
    CircularProgressIndicator* m_saveProgress = nullptr;

    ProviderSubscription m_stateSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
