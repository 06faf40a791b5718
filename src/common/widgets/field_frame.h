#pragma once

#include <QColor>
#include <QWidget>

namespace zantiro {

// The outlined box of the text fields, drawn here rather than by the style sheet so that its
// border follows the focus of the editor inside it: thin normally, 2 wide while focused.
class FieldFrame : public QWidget {
    Q_OBJECT

public:
    struct Look {
        int radius = 10;
        QColor border;
        QColor focusBorder;
        QColor fill;
    };

    FieldFrame(Look look, QWidget* parent = nullptr);

    // The frame shows the focus of this widget (a child of the frame).
    void trackFocusOf(QWidget* editor);
    void setFill(const QColor& fill);
    void setError(bool error);

    bool showsFocus() const { return m_focused; }
    bool showsError() const { return m_error; }
    QColor fill() const { return m_look.fill; }
    QColor borderColor() const;
    int borderWidth() const { return m_focused ? 2 : 1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    QWidget* m_editor = nullptr;
    bool m_focused = false;
    bool m_error = false;
};

} // namespace zantiro
