#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace zantiro {

struct EntityHeaderAction {
    QString label {};
    QString icon {}; // a bundled glyph name; empty: none
    std::function<void()> onPressed {}; // none: disabled
    bool primary = false; // filled, and kept as a button on narrow windows
    bool destructive = false; // ends or removes the record: drawn red, as its menu entry
};

// A page's top bar: leading control, title and subtitle, and action buttons that fold into a
// "more" menu when the room inside the side margins is below 600.
class EntityHeader : public QFrame {
    Q_OBJECT

public:
    static constexpr int kNarrowBelow = 600;
    static constexpr int kSideMargin = 20;

    EntityHeader(const QString& title, const QString& subtitle, QList<EntityHeaderAction> actions,
        QWidget* leading = nullptr, QWidget* parent = nullptr);

    // The action kept as a button on a narrow header: the last primary one, else the last; -1
    // when there are none.
    static int keptActionIndex(const QList<EntityHeaderAction>& actions);

    bool hasSubtitle() const { return m_hasSubtitle; }
    bool isFolded() const { return m_folded; }
    QList<QPushButton*> buttons() const { return m_buttons; }
    QToolButton* moreButton() const { return m_more; }
    QMenu* menu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fold(bool folded);
    int barHeight() const { return m_hasSubtitle ? 80 : 56; }

    QList<EntityHeaderAction> m_actions;
    bool m_hasSubtitle;
    bool m_folded = false;
    QList<QPushButton*> m_buttons;
    QToolButton* m_more = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace zantiro
