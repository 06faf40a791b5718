#pragma once

#include "common/widgets/kit/validation_check.h"
#include "core/state/provider_base.h"
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;
class RealEstateBudgetLineController;
class RealEstateProjectDocumentsController;
class RealEstateProjectPhaseController;
class ScoreRing;
struct ProjectCreateState;

// The wizard's last step: the checks over the working copy, the project's budget lines, phases
// and documents, their score, the points to correct with the way to their step, and the final
// button. Nothing is kept: every update computes the checks again.
class ValidationStep final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kOneRowFrom = 640;

    struct Actions {
        std::function<void()> saveDraft;
        std::function<void(int)> goToStep; // a step index, from 0
        std::function<void()> submit;
    };

    ValidationStep(ProviderContainer& container, Actions actions, QWidget* parent = nullptr);

    // Computes the checks over the state and the lists held; when `shown`, first points the
    // project's holders at the saved project.
    void refreshChecks(const ProjectCreateState& state, bool shown);

    const QList<ValidationCheck>& checks() const { return m_checks; }
    bool hasBlocking() const;
    int score() const;

    QWidget* sideColumn() const { return m_sideColumn; }
    QWidget* saveFirstPanel() const { return m_saveFirst; }
    QWidget* content() const { return m_content; }
    QLabel* scoreLabel() const;
    QLabel* verdictLabel() const { return m_verdict; }
    // "Points validés", "Points d'attention", the blocking points, as shown.
    QStringList counterTexts() const;
    // The summary line under each section, 0 to 5.
    QStringList sectionSummaries() const { return m_summaries; }
    QStringList sectionChips() const { return m_chips; }
    QLabel* pointsHeading() const { return m_pointsHeading; }
    // The buttons of the point cards, in check order.
    QList<QPushButton*> pointButtons() const { return m_pointButtons; }
    QPushButton* createButton() const { return m_create; }
    QLabel* readyTitle() const { return m_readyTitle; }
    QStringList projectSummaryLines() const { return m_projectLines; }
    QStringList legendTexts() const { return m_legend; }
    // Whether the score card holds its ring, texts and counters in one row.
    bool scoreInOneRow() const { return m_oneRow; }

signals:
    // A list the checks read changed: the page brings its state again.
    void inputsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSaveFirst();
    void buildSideCards();
    void render(const ProjectCreateState& state, int documentCount);
    void renderScoreCard(QVBoxLayout* into);
    void renderSideCards(const ProjectCreateState& state);
    void placeScoreCard();

    ProviderContainer& m_container;
    Actions m_actions;
    QPointer<RealEstateBudgetLineController> m_lines;
    QPointer<RealEstateProjectPhaseController> m_phases;
    QPointer<RealEstateProjectDocumentsController> m_documents;
    ProviderSubscription m_linesSubscription;
    ProviderSubscription m_phasesSubscription;
    ProviderSubscription m_documentsSubscription;

    QList<ValidationCheck> m_checks;
    bool m_oneRow = true;

    QWidget* m_saveFirst = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentBox = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_scoreCard = nullptr;
    ScoreRing* m_ring = nullptr;
    QWidget* m_scoreTexts = nullptr;
    QWidget* m_counters = nullptr;
    QList<QLabel*> m_counterLabels;
    QLabel* m_verdict = nullptr;
    QLabel* m_pointsHeading = nullptr;
    QStringList m_summaries;
    QStringList m_chips;
    QList<QPushButton*> m_pointButtons;

    QWidget* m_sideColumn = nullptr;
    SidebarCard* m_projectCard = nullptr;
    QList<SidebarInfoRow*> m_projectRows;
    QStringList m_projectLines;
    ScoreRing* m_smallRing = nullptr;
    QList<QLabel*> m_legendLabels;
    QStringList m_legend;
    QFrame* m_ready = nullptr;
    QLabel* m_readyIcon = nullptr;
    QLabel* m_readyTitle = nullptr;
    QLabel* m_readyText = nullptr;
    QPushButton* m_create = nullptr;
    bool m_saving = false;
    bool m_refreshing = false;
};

} // namespace zantiro
