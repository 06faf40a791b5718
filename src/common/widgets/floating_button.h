#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace zantiro {

// A page's "+" floating over its list: at the end corner of its parent (bottom-right, bottom-left
// in a right-to-left layout), the theme's margin from its edges, above the parent's other
// children, and above a bar along the parent's foot (a pager) while that bar shows. It is placed
// again whenever the parent, the bar or the button changes size, place or direction.
//
// The list under it keeps `room(button)` below its last row, so that row, scrolled to the end,
// stays clear of the button.
class FloatingButton final : public QObject {
    Q_OBJECT

public:
    // Floats `button` over its parent widget; owned by the button.
    static FloatingButton* install(QWidget* button, QWidget* above = nullptr);
    // The room a list keeps under its last row: the button and a margin over and under it.
    static int room(const QWidget* button);

    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FloatingButton(QWidget* button, QWidget* above);
    void keepAboveChild(QObject* child);

    QWidget* m_button;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_above;
};

} // namespace zantiro
