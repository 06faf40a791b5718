#pragma once

#include "features/real_estate/presentation/project_create/project_create_sidebar.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace zantiro {

struct ProjectCreateState;

// A green check before a reason: the lines of the cards saying why a step asks what it asks.
class WhyLine final : public QWidget {
    Q_OBJECT

public:
    explicit WhyLine(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// "Résumé du projet": the type, the planned units and the main surfaces of the characteristics.
class ProjectSummaryCard final : public SidebarCard {
    Q_OBJECT

public:
    explicit ProjectSummaryCard(QWidget* parent = nullptr);
    void setState(const ProjectCreateState& state);
    SidebarInfoRow* row(const QString& label) const;

private:
    QList<SidebarInfoRow*> m_rows;
};

// "Pourquoi ces informations ?"
class WhyCard final : public SidebarCard {
    Q_OBJECT

public:
    explicit WhyCard(QWidget* parent = nullptr);
};

} // namespace zantiro
