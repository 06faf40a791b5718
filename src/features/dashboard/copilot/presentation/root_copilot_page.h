#pragma once

#include "features/dashboard/copilot/domain/copilot_models.h"

#include <QWidget>

#include <memory>
#include <stdexcept>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class CopilotRepository;
class ProviderContainer;

// No stored tenant to ask the report of: nothing is sent.
class MissingTenantError : public std::runtime_error {
public:
    MissingTenantError();
};

// "Copilot Zantiro — ROOT": the current tenant's full report, every diagnostic with its rule,
// cause, evidence and confidence. The server decides what root may read; the page checks nothing.
class RootCopilotPage final : public QWidget {
    Q_OBJECT

public:
    explicit RootCopilotPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~RootCopilotPage() override;

    void reload();
    bool isLoading() const { return m_loading; }

    // "dd/MM/yyyy HH:mm" in the local time the instant denotes.
    static QString shownTime(const QDateTime& generatedAt);

private:
    void showReport(const CopilotReportModel& report);
    QWidget* summary(const CopilotReportModel& report, QWidget* parent);
    QWidget* card(const CopilotDiagnosticModel& diagnostic, QWidget* parent);

    ProviderContainer& m_container;
    std::shared_ptr<CopilotRepository> m_repository;
    QStackedWidget* m_stack;
    QLabel* m_error;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    bool m_loading = true;
    int m_request = 0;
};

} // namespace zantiro
