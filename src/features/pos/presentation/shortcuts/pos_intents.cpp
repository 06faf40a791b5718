/*
 * Turns key combinations into till operations in two steps: a table maps a key with its modifiers
 * to an intent, and a map gives each intent the function to run. Most of those functions start a
 * coroutine on the till's notifier and return at once, so failures cannot come back to the key
 * handler. They are caught in a wrapper around the operation instead, which logs them and, where a
 * context and a refusal are given, shows a toast.
 */
#include "features/pos/presentation/shortcuts/pos_intents.h"

#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/state/provider_container.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QDebug>
#include <QKeyEvent>

namespace zantiro {

namespace {

// Takes the task by value, so that the coroutine's frame keeps it alive until it ends; the caller
// has long returned by then.
QCoro::Task<> quietly(QCoro::Task<> operation)
{
    try {
        co_await operation;
    } catch (const std::exception& error) {
        qWarning().noquote() << "till operation failed:" << error.what();
    }
}

// The context and the refusal are copies for the same reason: they are read after the await. An
// empty context costs only the toast, as the log line comes first.
QCoro::Task<> telling(QCoro::Task<> operation, PosContext context, QString refusal)
{
    try {
        co_await operation;
    } catch (const std::exception& error) {
        qWarning().noquote() << "till operation failed:" << error.what();
        if (context)
            context->showToast(refusal + tillFailureText(std::current_exception()));
    }
}

// The cart line F2 seeds: the one last edited, else the last one.
const PosLine* lineToSeed(const PosState& state)
{
    // An empty cart has no line to seed, and the caller tests for null. With lines A, B and C and
    // B last edited the result is B; once B has left the cart, the search finds nothing and C is
    // taken. The pointer leads into the state's cart, so it must be used before the cart changes.
    if (state.cart.isEmpty())
        return nullptr;
    if (state.lastEditedProductId)
        for (const PosLine& line : state.cart)
            if (line.productId == *state.lastEditedProductId)
                return &line;
    return &state.cart.last();
}

// With no open cash the key starts the opening instead, and no payment is chained to it here.
void payOrOpenCash(PosStateNotifier& notifier, const PosContext& context)
{
    if (notifier.state().hasOpenCash)
        runTillOperation(notifier.pay(context), context, QStringLiteral("Paiement impossible : "));
    else
        runTillOperation(notifier.openCash(context), context, QStringLiteral("Caisse non ouverte : "));
}

} // namespace

void runTillOperation(QCoro::Task<> operation) { fireAndForget(quietly(std::move(operation))); }

void runTillOperation(QCoro::Task<> operation, PosContext context, QString refusal)
{
    fireAndForget(telling(std::move(operation), std::move(context), std::move(refusal)));
}

QString tillFailureText(const std::exception_ptr& error) { return SnackbarUtil::extractMessage(error); }

PosShortcuts buildPosShortcuts()
{
    return {
        { Qt::Key_F2, Qt::NoModifier, PosIntent::focusSearch },
        { Qt::Key_Escape, Qt::NoModifier, PosIntent::clearSearch },
        { Qt::Key_F4, Qt::NoModifier, PosIntent::pay },
        { Qt::Key_F4, Qt::ShiftModifier, PosIntent::payAndPrint },
        { Qt::Key_Delete, Qt::ControlModifier, PosIntent::emptyCart },
        { Qt::Key_1, Qt::ControlModifier, PosIntent::setScan },
        { Qt::Key_2, Qt::ControlModifier, PosIntent::setGrid },
        { Qt::Key_3, Qt::ControlModifier, PosIntent::setKiosk },
    };
}

std::optional<PosIntent> matchPosShortcut(const PosShortcuts& shortcuts, const QKeyEvent& event)
{
    // The keypad flag stays in the modifiers, so Ctrl with the keypad's 1 matches nothing.
    const Qt::KeyboardModifiers modifiers = event.modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier);
    // Modifiers must be equal, not merely included: Shift+F4 passes over the plain F4 entry and
    // matches the Shift one. The first match wins, so a combination listed twice would give its
    // earlier intent.
    for (const PosShortcut& shortcut : shortcuts)
        if (shortcut.key == event.key() && shortcut.modifiers == modifiers)
            return shortcut.intent;
    return std::nullopt;
}

PosActions buildPosActions(ProviderContainer& container, PosContext context)
{
    // The actions keep this plain pointer, so they must not run once the notifier is gone.
    PosStateNotifier* notifier = container.notifier(posStateProvider);
    // Makes one action per layout, each holding its own copy of the layout.
    auto setLayout = [notifier, context](PosLayout layout) {
        return [notifier, context, layout] {
            runTillOperation(
                notifier->setLayout(layout), context, QStringLiteral("Disposition non enregistrée : "));
        };
    };
    return {
        { PosIntent::focusSearch,
            [notifier] {
                // Clearing comes before the seed, so the search is reset before a line is
                // prepared. With an empty cart F2 stops at focusing the field.
                notifier->clearSearch();
                // The field first: the bar applies a seed at once and moves on to the quantity.
                PosQuickAddBar::focusArticleField();
                if (const PosLine* line = lineToSeed(notifier->state()))
                    notifier->prepareQuickAddFromLine(*line);
            } },
        { PosIntent::clearSearch,
            [notifier] {
                notifier->clearSearch();
                PosQuickAddBar::dropEntry();
            } },
        { PosIntent::pay, [notifier, context] { payOrOpenCash(*notifier, context); } },
        { PosIntent::payAndPrint, [notifier, context] { payOrOpenCash(*notifier, context); } },
        { PosIntent::emptyCart,
            [notifier, context] {
                runTillOperation(
                    notifier->confirmEmptyCart(context), context, QStringLiteral("Panier non vidé : "));
            } },
        { PosIntent::setScan, setLayout(PosLayout::scan) },
        { PosIntent::setGrid, setLayout(PosLayout::grid) },
        { PosIntent::setKiosk, setLayout(PosLayout::kiosk) },
    };
}

} // namespace zantiro
