#pragma once

#include "features/app_context/public/app_menu_item.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QFont;
class QFontMetrics;
class QLabel;
class QMenu;
QT_END_NAMESPACE

namespace zantiro {

class Scheduler;

// The rows of the sidebar. Each is rebuilt with the sidebar; none keeps state of its own.

// A destination: icon and label, or the icon alone in the rail.
class SidebarLeafRow : public QAbstractButton {
    Q_OBJECT

public:
    // The rail's tooltips wait on tipDelays (the container's scheduler).
    SidebarLeafRow(const AppMenuItem& item, bool selected, int depth, bool rail, Scheduler& tipDelays,
        QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Enter opens the destination, as Space and a click do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_iconName;
    bool m_selected;
    int m_depth;
    bool m_rail;
};

// The title of a group; a button of its own when the group opens a page.
class SidebarGroupTitle : public QAbstractButton {
    Q_OBJECT

public:
    SidebarGroupTitle(const QString& label, bool highlighted, bool opensPage, QWidget* parent = nullptr);
    // Drawn in bold: the group holds the chosen destination.
    bool isHighlighted() const { return m_highlighted; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_highlighted;
};

// The heading of a group that opens and closes; the sidebar lists its children below it. It takes
// the keyboard focus: Enter or Space opens or closes it, the arrow towards the reading direction
// (Right, or Left right to left) opens it and the other closes it.
class SidebarGroupRow : public QWidget {
    Q_OBJECT

public:
    SidebarGroupRow(
        const AppMenuItem& item, bool containsSelected, int depth, bool open, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    SidebarGroupTitle* title() const { return m_title; }
    // The part that takes the focus and the keys.
    QWidget* header() const { return m_header; }

Q_SIGNALS:
    void openChanged(bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshArrow();
    void placeIndent();

    QWidget* m_header;
    SidebarGroupTitle* m_title;
    QLabel* m_icon;
    QLabel* m_arrow;
    std::optional<QString> m_iconKey;
    int m_depth;
    bool m_containsSelected;
    bool m_open;
};

// A group in the rail: its icon; a press lists its destinations in a pop-up beside the rail.
class SidebarRailGroupButton : public QAbstractButton {
    Q_OBJECT

public:
    SidebarRailGroupButton(const AppMenuItem& item, bool containsSelected,
        std::function<void(const QString&)> onSelect, Scheduler& tipDelays, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The pop-up shown now, if any.
    QMenu* popupMenu() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Enter and Right (Left right to left) list the destinations too.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPopup();

    AppMenuItem m_item;
    bool m_containsSelected;
    std::function<void(const QString&)> m_onSelect;
};

// The pop-up entries of a list of items: a destination per page key, a disabled header for a group
// without one, descendants flattened in depth-first order, down to the sidebar's depth and at most
// kMaxPopupEntries of them.
inline constexpr int kMaxPopupEntries = 200;
void buildPopupItems(QMenu& menu, const QList<AppMenuItem>& items);

// The font a row's label is drawn in: bold for the chosen destination or the group holding it.
QFont sidebarLabelFont(const QFont& base, bool strong);

// Where a row's icon starts: rows of one depth line up, with or without children.
int sidebarRowIndent(int depth);

// The lines a menu label is drawn on within `width`: one when it fits; two, broken between words,
// when it fits so; else one, elided.
QStringList sidebarLabelLines(const QFontMetrics& metrics, const QString& text, int width);

} // namespace zantiro
