#pragma once

#include "common/widgets/generic_list/generic_list_types.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QPushButton;

namespace zantiro {

class ElidedLabel;
class FlowLayout;

// The header of the list page: the title block, the caller's actions and the add button; one row
// in the expanded layout, else the title over the actions and a round add button.
class GenericListHeader : public QWidget {
    Q_OBJECT

public:
    explicit GenericListHeader(QWidget* parent);

    void setTexts(const QString& title, const QString& subtitle);
    void replaceActions(const QList<QWidget*>& previous, const QList<QWidget*>& actions);
    void setMode(GenericListLayoutMode mode, bool hasAdd, bool hasActions);

signals:
    void addClicked();

private:
    QGridLayout* m_grid;
    QWidget* m_titleBlock;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QWidget* m_actions;
    FlowLayout* m_actionsFlow;
    QPushButton* m_add;
};

} // namespace zantiro
