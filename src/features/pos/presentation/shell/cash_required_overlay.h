#pragma once

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

namespace zantiro {

// Guards the till's body while no cash session is open: the body stays in sight under a dark
// scrim that takes every click, with a card offering "Voir les attendus" and "Ouvrir la caisse".
// Keys are not stopped: the page's shortcuts still act. On a computer that is not paired the
// card says so instead, with a button to "Paramètres POS" (`onSettings`; none hides the button),
// and the body is out of the keyboard's reach until the computer is paired.
class CashRequiredOverlay : public QWidget {
    Q_OBJECT

public:
    CashRequiredOverlay(QWidget* body, std::function<void()> onPreview, std::function<void()> onOpen,
        QWidget* parent = nullptr, std::function<void()> onSettings = {});

    void setCashOpen(bool open);
    // Not paired: the scrim stays, whatever the session, with the pairing card.
    void setPaired(bool paired);
    // The scrim with its card; hidden while a session is open.
    QWidget* scrim() const { return m_scrim; }
    QWidget* cashCard() const { return m_cashCard; }
    QWidget* unpairedCard() const { return m_unpairedCard; }
    // "Paramètres POS" on the pairing card; null without a way to open it.
    QPushButton* settingsButton() const { return m_settings; }
    // The widget is the till's, under the pairing card's scrim: nothing there can be used, so the
    // keyboard passes it by.
    bool hidesForPairing(const QWidget* widget) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    QWidget* m_body;
    QWidget* m_scrim;
    QWidget* m_cashCard = nullptr;
    QWidget* m_unpairedCard = nullptr;
    QPushButton* m_settings = nullptr;
    bool m_cashOpen = false;
    bool m_paired = true;
};

} // namespace zantiro
