#pragma once

#include "core/theme/theme_roles.h"
#include "features/dashboard/copilot/domain/copilot_models.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class CopilotRepository;
class ProviderContainer;

namespace copilot_ui {
// "RED" red, "ORANGE" orange, anything else green.
QColor severityColor(const QString& severity);
// A wrapping label named `name`, in that role.
QLabel* label(const QString& text, const QString& name, QWidget* parent, Role role = Role::none);
// The tone of a diagnostic's severity: RED, ORANGE, anything else green.
Tone severityTone(const QString& severity);
} // namespace copilot_ui

// "Assistant Zantiro": the points of attention the server found in the signed-in company's data,
// its first five as cards. Read only; the one action opens a product on its stock movements.
class CopilotPage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShownCards = 5;

    explicit CopilotPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~CopilotPage() override;

    void reload();
    bool isLoading() const { return m_loading; }

    // A product to check: the target says so and names it.
    static bool canVerifyStock(const CopilotTenantDiagnosticModel& diagnostic);

private:
    void showReport(const CopilotTenantReportModel& report);
    QWidget* card(const CopilotTenantDiagnosticModel& diagnostic, QWidget* parent);

    ProviderContainer& m_container;
    std::shared_ptr<CopilotRepository> m_repository;
    QStackedWidget* m_stack;
    QWidget* m_list;
    QVBoxLayout* m_cards;
    bool m_loading = true;
    int m_request = 0;
};

} // namespace zantiro
