#pragma once

#include "features/pos/presentation/layout/pos_layout_spec.h"

#include <QWidget>

#include <functional>

namespace zantiro {

// The band under the till's title, white: the quick-add bar across the width, then the mode
// drop-down, the client chip and the sales control in a row of 44 in the compact mode; all in one
// row, the bar taking what the others leave, otherwise. It only places what it is given.
class PosShellCommandBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCompactHeight = 140;
    static constexpr int kHeight = 70;

    // `salesControl` may be null.
    PosShellCommandBar(const PosLayoutSpec& spec, QWidget* quickAdd, QWidget* modeControl,
        QWidget* clientChip, QWidget* salesControl, QWidget* parent = nullptr);
};

// Guards the till's body while no cash session is open: the body stays in sight under a dark
// scrim that takes every click, with a card offering "Voir les attendus" and "Ouvrir la caisse".
// Keys are not stopped: the page's shortcuts still act.
class CashRequiredOverlay : public QWidget {
    Q_OBJECT

public:
    CashRequiredOverlay(QWidget* body, std::function<void()> onPreview, std::function<void()> onOpen,
        QWidget* parent = nullptr);

    void setCashOpen(bool open);
    // The scrim with its card; hidden while a session is open.
    QWidget* scrim() const { return m_scrim; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_scrim;
};

} // namespace zantiro
