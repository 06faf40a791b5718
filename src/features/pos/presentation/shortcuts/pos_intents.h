#pragma once

#include "features/pos/state/pos_view.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <map>
#include <optional>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace zantiro {

class ProviderContainer;

// What a till shortcut asks for.
enum class PosIntent { focusSearch, clearSearch, pay, payAndPrint, emptyCart, setScan, setGrid, setKiosk };

// One key with exactly these modifiers down.
struct PosShortcut {
    int key = 0; // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    PosIntent intent = PosIntent::focusSearch;
};

using PosShortcuts = QList<PosShortcut>;
using PosActions = std::map<PosIntent, std::function<void()>>;

// Starts a till operation nobody awaits. Its failures have reached the cashier already (the
// operation's message, or the cash error toast): they go to the console, not to the crash log.
void runTillOperation(QCoro::Task<> operation);
// The same for an operation whose failure reaches its caller: the cashier is told why in the
// view's snack bar, `refusal` (what did not happen) followed by the server's French reason.
void runTillOperation(QCoro::Task<> operation, PosContext context, QString refusal);

// A failure as the cashier reads it: the server's French message, never an error's dump.
QString tillFailureText(const std::exception_ptr& error);

// F2, Escape, F4, Shift+F4, Ctrl+Delete, Ctrl+1, Ctrl+2, Ctrl+3 (digits of the main row).
PosShortcuts buildPosShortcuts();

// The intent the event's combination gives: its keys exactly, Ctrl and Shift of either side, no
// keypad key.
std::optional<PosIntent> matchPosShortcut(const PosShortcuts& shortcuts, const QKeyEvent& event);

// The actions on the till state; each reads the state when it runs. `context` is the page's view,
// through which the operations show their dialogs and messages.
PosActions buildPosActions(ProviderContainer& container, PosContext context);

} // namespace zantiro
