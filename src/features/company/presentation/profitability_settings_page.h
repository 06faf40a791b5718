#pragma once

#include "core/state/provider_container.h"
#include "features/company/public/profitability_settings.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QStackedLayout;

namespace zantiro {

class BusyButton;

// The company's reference cost method. The choice is taken from the first value loaded and kept
// while the page is open; a save asks the server for the setting again.
class ProfitabilitySettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit ProfitabilitySettingsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ProfitabilitySettingsPage() override;

    std::optional<ProfitabilityCostBasis> chosen() const { return m_chosen; }
    QWidget* form() const { return m_formView; }
    // The load failure's text, or empty while it is not shown.
    QString errorText() const;

private:
    void showState();
    void save();
    void setSaving(bool saving);

    ProviderContainer& m_container;
    std::optional<ProfitabilityCostBasis> m_chosen;
    bool m_saving = false;

    QStackedLayout* m_views = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_formView = nullptr;
    QButtonGroup* m_choices = nullptr;
    BusyButton* m_save = nullptr;

    ProviderSubscription m_subscription;
};

} // namespace zantiro
