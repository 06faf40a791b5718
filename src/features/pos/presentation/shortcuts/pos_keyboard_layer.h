#pragma once

#include "features/pos/presentation/shortcuts/pos_intents.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace zantiro {

class PosStateNotifier;

// The till page's keys, with the focus anywhere in the page (its own fields included) and never
// in a dialog, sheet or menu above it: the shortcut table acts on its combinations, ahead of what
// a focused field would make of them (a line edit claims Ctrl+Delete), and the raw key observer
// hands every other press and every release, with the page's scan buffer, to the till state. F2
// pressed seeds the quick edit of a line there instead.
class PosKeyboardLayer : public QObject {
    Q_OBJECT

public:
    PosKeyboardLayer(QWidget* page, PosShortcuts shortcuts, PosActions actions, PosStateNotifier& notifier);
    ~PosKeyboardLayer() override;

    // What a keyboard-wedge scanner typed so far; no view shows it.
    const QString& scanBuffer() const { return m_scanBuffer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isInPage(QObject* watched) const;
    // The same event handed on to a parent of the widget that already had it.
    bool isPropagation(const QKeyEvent& event, QWidget* receiver) const;
    void observeRawKey(const QKeyEvent& event);

    QPointer<QWidget> m_page;
    PosShortcuts m_shortcuts;
    PosActions m_actions;
    PosStateNotifier& m_notifier;
    QString m_scanBuffer;
    // The key event last seen and where: a key event lives on the stack, so a later key may come
    // at the same address; its key and type, and forgetting it once the event loop turns, tell a
    // new key from the same one handed on.
    const QEvent* m_lastEvent = nullptr;
    int m_lastKey = 0;
    int m_lastType = 0;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace zantiro
