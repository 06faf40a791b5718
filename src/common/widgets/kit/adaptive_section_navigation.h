#pragma once

#include "core/layout/app_layout_mode.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QPushButton;

namespace zantiro {

struct AdaptiveSectionDestination {
    QString label;
    QString icon; // a bundled glyph name
};

// The section switcher of a page holding several sections: a drop-down on compact and medium
// layouts, a wrapping row of buttons on the expanded one. Nothing at all without sections.
class AdaptiveSectionNavigation : public QFrame {
    Q_OBJECT

public:
    AdaptiveSectionNavigation(QList<AdaptiveSectionDestination> destinations, int selectedIndex,
        std::function<void(int)> onSelected, AppLayoutMode layoutMode, const QString& label,
        QWidget* parent = nullptr);

    // 0 without sections, else the index clamped to the sections.
    static int safeIndex(qsizetype count, int selectedIndex);
    int safeIndex() const { return safeIndex(m_destinations.size(), m_selectedIndex); }

    // What the host changes from outside; shown at once.
    void setSelectedIndex(int index);
    void setLayoutMode(AppLayoutMode mode);

    QComboBox* selector() const { return m_selector; }
    QList<QPushButton*> buttons() const { return m_buttons; }

private:
    void rebuild();
    void buildSelector();
    void buildExpanded();

    QList<AdaptiveSectionDestination> m_destinations;
    int m_selectedIndex;
    std::function<void(int)> m_onSelected;
    AppLayoutMode m_mode;
    QString m_label;
    QWidget* m_body = nullptr;
    QComboBox* m_selector = nullptr;
    QList<QPushButton*> m_buttons;
};

} // namespace zantiro
