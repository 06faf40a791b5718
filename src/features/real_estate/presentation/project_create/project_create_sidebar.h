#pragma once

#include "core/platform/picked_file.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QString>

#include <functional>

class QVBoxLayout;

namespace zantiro {

class ElidedLabel;
class FilePicker;
class StatusBadge;
class TapArea;
struct ProjectCreateState;

// A card of the wizard's side column: white, rounded, thinly bordered, opened by a small blue icon
// and its bold title.
class SidebarCard : public QFrame {
    Q_OBJECT

public:
    SidebarCard(const QString& icon, const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body = nullptr;
};

// A grey label (after a small grey icon, when given) and its value at the end of the line.
class SidebarInfoRow final : public QWidget {
    Q_OBJECT

public:
    SidebarInfoRow(const QString& icon, const QString& label, QWidget* parent = nullptr);
    QString label() const { return m_label->text(); }
    QString value() const;
    void setValue(const QString& value);
    void setValueWeight(QFont::Weight weight);
    ElidedLabel* valueLabel() const { return m_value; }

private:
    QLabel* m_label = nullptr;
    ElidedLabel* m_value = nullptr;
};

// "Aperçu du projet": what step 1 typed so far.
class PropertyPreviewCard final : public SidebarCard {
    Q_OBJECT

public:
    explicit PropertyPreviewCard(QWidget* parent = nullptr);
    void setState(const ProjectCreateState& state);
    SidebarInfoRow* row(const QString& label) const;
    // The site phase, shown as a badge when there is one.
    StatusBadge* phaseBadge() const { return m_phase; }

private:
    QList<SidebarInfoRow*> m_rows;
    StatusBadge* m_phase = nullptr;
};

// "Budget prévisionnel": the three planned budgets and their total, or how to get them.
class BudgetSummaryCard final : public SidebarCard {
    Q_OBJECT

public:
    explicit BudgetSummaryCard(QWidget* parent = nullptr);
    void setState(const ProjectCreateState& state);
    SidebarInfoRow* row(const QString& label) const;
    QLabel* hint() const { return m_hint; }

private:
    QList<SidebarInfoRow*> m_rows;
    QWidget* m_figures = nullptr;
    QLabel* m_hint = nullptr;
};

// "Documents à joindre": files chosen before the project exists, sent when it is created.
class UploadDocumentsCard final : public SidebarCard {
    Q_OBJECT

public:
    UploadDocumentsCard(FilePicker& picker, std::function<void(QList<PickedFile>)> onAdd,
        std::function<void(PickedFile)> onRemove, QWidget* parent = nullptr);
    void setFiles(const QList<PickedFile>& files);
    TapArea* dropZone() const { return m_zone; }
    // One row a staged file, in order; each has the property "iconName" and a button
    // "stagedDocumentRemove".
    QList<QWidget*> rows() const { return m_rows; }
    void pick();

private:
    FilePicker& m_picker;
    std::function<void(QList<PickedFile>)> m_onAdd;
    std::function<void(PickedFile)> m_onRemove;
    TapArea* m_zone = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listBox = nullptr;
    QLabel* m_note = nullptr;
    QList<QWidget*> m_rows;
    QList<PickedFile> m_shown;
};

// "Bon à savoir": what the wizard does by itself.
class ProjectCreateTipsCard final : public SidebarCard {
    Q_OBJECT

public:
    explicit ProjectCreateTipsCard(QWidget* parent = nullptr);
};

} // namespace zantiro
