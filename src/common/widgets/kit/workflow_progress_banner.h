#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QScrollArea;

namespace zantiro {

enum class WorkflowStepStatus { done, current, pending };

struct WorkflowStep {
    QString label;
    QString icon; // a bundled glyph name
    WorkflowStepStatus status = WorkflowStepStatus::pending;
    std::function<void()> onTap; // runs on a tap whatever the status
};

// Where the shown sales document stands in its chain: step nodes joined by connectors, in a
// row that scrolls sideways.
class WorkflowProgressBanner : public QFrame {
    Q_OBJECT

public:
    explicit WorkflowProgressBanner(QList<WorkflowStep> steps, QWidget* parent = nullptr);

    // A chain of the same length moves in place, its nodes easing to their new size and colour;
    // another one is drawn anew.
    void setSteps(QList<WorkflowStep> steps);

    // "Devis", "Fabrication", "Livraison", "Facture", "Paiement"; only "Fabrication" taps.
    static QList<WorkflowStep> manufacturing(int current, std::function<void()> onFabrication = {});
    // "Devis", "Livraison", "Facture", "Paiement".
    static QList<WorkflowStep> direct(int current);
    // Done below the current position, current at it, pending above.
    static WorkflowStepStatus statusAt(int index, int current);

    static QColor colorOf(WorkflowStepStatus status);
    // The connector before step `index` (from 1): green after a done step, else faded grey.
    static QColor connectorColor(const QList<WorkflowStep>& steps, int index);

    const QList<WorkflowStep>& steps() const { return m_steps; }

private:
    void build();

    QList<WorkflowStep> m_steps;
    QScrollArea* m_scroll = nullptr;
};

// One other document of the chain; shown only with a number or a tap action.
struct LinkedDoc {
    QString kindLabel; // "Devis", "OF", "BL", "Facture"
    std::optional<QString> number;
    QString icon;
    std::function<void()> onTap;

    // The kind label, then a space and the number when there is one: "OF #12".
    QString chipText() const;
    bool isShown() const { return number.has_value() || bool(onTap); }
};

// A strip of chips naming the chain's other documents; nothing at all when none is shown.
class LinkedDocumentsCard : public QFrame {
    Q_OBJECT

public:
    explicit LinkedDocumentsCard(const QList<LinkedDoc>& docs, QWidget* parent = nullptr);

    bool isEmpty() const { return m_empty; }

private:
    bool m_empty;
};

} // namespace zantiro
