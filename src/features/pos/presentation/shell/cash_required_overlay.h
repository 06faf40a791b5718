#pragma once

#include <QWidget>

#include <functional>

namespace zantiro {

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
