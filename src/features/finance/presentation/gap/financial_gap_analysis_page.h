#pragma once

#include "features/finance/domain/models/finance_models.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class FinanceRepository;
class PageAppBar;
class ProviderContainer;

// "Où est passé mon argent ?": the wealth the company should have beside the assets found, and
// the documents the server gives as explaining the difference, grouped by cause. The page only
// lays out the server's figures and opens the documents; a group opened with "Voir tout" stays
// open while the page lives, over refreshes.
class FinancialGapAnalysisPage final : public QWidget {
    Q_OBJECT

public:
    // Cards stand side by side from this width on, stacked below it.
    static constexpr int kSideBySideWidth = 900;
    static constexpr int kShownPerGroup = 5;

    FinancialGapAnalysisPage(ProviderContainer& container, qint64 companyId, QWidget* parent = nullptr);
    ~FinancialGapAnalysisPage() override;

    void reload();
    bool isLoading() const { return m_loading; }
    const QSet<QString>& expandedGroups() const { return m_expanded; }
    PageAppBar* appBar() const { return m_appBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void showReport(const FinancialGapAnalysisReportModel& report);
    QWidget* groupCard(const QString& code, const QString& title,
        const QList<FinancialGapExplanationModel>& lines, QWidget* parent);
    QWidget* explanationLine(const FinancialGapExplanationModel& line, QWidget* parent);
    void openLine(const FinancialGapExplanationModel& line);
    void followWidth();

    ProviderContainer& m_container;
    qint64 m_companyId;
    std::shared_ptr<FinanceRepository> m_repository;
    PageAppBar* m_appBar;
    QStackedWidget* m_stack;
    QWidget* m_error;
    QLabel* m_errorText;
    QPushButton* m_errorButton;
    QWidget* m_spinner;
    QWidget* m_empty;
    QWidget* m_reportHolder;
    QVBoxLayout* m_reportLayout;
    QList<QBoxLayout*> m_cardRows;
    std::optional<FinancialGapAnalysisReportModel> m_report;
    QSet<QString> m_expanded;
    bool m_loading = true;
    bool m_failed = false;
    int m_request = 0;
};

} // namespace zantiro
