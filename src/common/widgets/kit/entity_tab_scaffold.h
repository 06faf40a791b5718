#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QFrame;
class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace zantiro {

class EntityHeader;
class TabSelection;

// The frame of a record sheet: header, banner, a tab bar, and under it the current tab's view
// with the side panel on its right when the sheet is at least `wideBreakpoint` wide, else below it
// (three fifths for the view, two for the panel).
class EntityTabScaffold : public QWidget {
    Q_OBJECT

public:
    struct Params {
        EntityHeader* header = nullptr;
        QWidget* banner = nullptr;
        QStringList tabLabels {};
        QList<QWidget*> tabViews {}; // one per label, same order
        QWidget* sidePanel = nullptr;
        int sidePanelWidth = 320; // the cards' width; the room from the window's edge is added
        int wideBreakpoint = 900;
        // The page's own tab selection; without one the sheet keeps its own, one per label.
        TabSelection* controller = nullptr;
    };

    explicit EntityTabScaffold(Params params, QWidget* parent = nullptr);

    QTabBar* tabBar() const { return m_tabs; }
    // The page's selection when it gave one, else the sheet's own.
    TabSelection* controller() const { return m_controller; }
    bool isSidePanelBeside() const { return m_beside; }
    QScrollArea* sidePanelArea() const { return m_side; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSidePanel(bool beside);

    Params m_params;
    QTabBar* m_tabs;
    TabSelection* m_controller;
    QStackedWidget* m_views;
    QWidget* m_viewBox;
    QScrollArea* m_side;
    QFrame* m_rule;
    QBoxLayout* m_content;
    bool m_beside = true;
};

} // namespace zantiro
