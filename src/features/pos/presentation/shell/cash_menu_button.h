#pragma once

#include <QToolButton>

#include <functional>

namespace zantiro {

// The cash menu of the till: "Ouvrir la caisse" while no session is open, else "Prévisualiser
// (attendus)" then "Clôturer la caisse". Compact: a 48 x 48 icon; otherwise a chip with the status.
class CashMenuButton : public QToolButton {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> open;
        std::function<void()> preview;
        std::function<void()> close;
    };

    CashMenuButton(bool cashOpen, bool compact, Actions actions, QWidget* parent = nullptr);

    void setCashOpen(bool open);
    bool isCashOpen() const { return m_open; }

private:
    void fill();
    void choose(const QString& value);

    bool m_open;
    bool m_compact;
    Actions m_actions;
};

} // namespace zantiro
