#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace zantiro {

class FlowLayout;
class KeyboardLift;

// The frame of the till's modal dialogs: a title, a body made for the dialog's own layout mode,
// and a row of actions. Its size, margin and corners follow the room the window beneath offers.
class PosResponsiveDialogSurface : public QDialog {
    Q_OBJECT

public:
    // builder(parent, spec): the body for that mode. It may give the same widget again, which keeps
    // what was typed in it across a change of mode; a new one replaces the old.
    using BodyBuilder = std::function<QWidget*(QWidget* parent, const PosLayoutSpec& spec)>;

    struct Options {
        QString title {};
        bool boldTitle = false;
        BodyBuilder bodyBuilder {};
        QList<QAbstractButton*> actions {}; // in the order shown; the dialog takes them
        double expandedMaxWidth = 520;
        QString frameKey {}; // the dialog's test key
        // Enter presses the last action: from the body's last field, or from anywhere but a field
        // followed by another, where it goes on to that field (a column of counts is typed with
        // Enter after each). Off for a dialog whose body gives Enter a meaning of its own.
        bool enterPressesLastAction = true;
        // Once shown, the first field of the body takes the caret, its text selected, so typing
        // replaces it. Off for a dialog whose body places the focus itself.
        bool caretInFirstField = true;
    };

    static constexpr int kMargin = 24; // around the dialog, but in the compact mode
    static constexpr int kRadius = 16;
    static constexpr int kCompactActionHeight = 48; // also medium
    static constexpr int kExpandedActionHeight = 40;

    // `window`: the window beneath, whose size is the room offered; none uses the screen's.
    PosResponsiveDialogSurface(Options options, QWidget* window);

    PosLayoutSpec spec() const { return m_spec; }
    QWidget* body() const { return m_body; }
    // The square the dialog takes in the room offered.
    QRect frameRect() const { return m_frame; }
    bool roundedCorners() const { return m_spec.mode != PosLayoutMode::compact; }

    // The room offered changed: size, shape and body follow it.
    void relayout();
    // The action Enter presses; null when there is none.
    QAbstractButton* defaultAction() const;

    // The on-screen keyboard's height: the dialog stands lifted above it (KeyboardLift).
    void setBottomInset(int inset);
    int bottomInset() const;
    int lift() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QSize offeredSize() const;
    void placeBody(const PosLayoutSpec& spec);
    void focusFirstField();
    // The body's fields that take typing, in the order Tab goes through them.
    QList<QLineEdit*> fields() const;

    Options m_options;
    QPointer<QWidget> m_window;
    PosLayoutSpec m_spec;
    bool m_built = false;
    QRect m_frame;
    QWidget* m_panel = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_body = nullptr;
    FlowLayout* m_actions = nullptr;
    KeyboardLift* m_lift = nullptr;
};

} // namespace zantiro
