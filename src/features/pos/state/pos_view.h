#pragma once

#include "features/cash/public/cash_models.h"
#include "features/clients/public/client_picker_result.h"
#include "features/pos/cash/cash_count.h"
#include "features/pos/public/payment_models.h"
#include "features/pos/state/line_edit_values.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace zantiro {

// A yes-or-no question of the till: its title, its text and its two actions.
struct PosQuestion {
    QString key; // the dialog's test key
    QString title;
    QString text;
    QString refuse;
    QString accept;
};

// The screen a till operation was started from: what the till core asks of it. The till page
// gives its own; each method is safe to call after the screen has gone (it then does nothing, or
// answers as if cancelled).
class PosView {
public:
    virtual ~PosView() = default;

    // Replaces the message showing, if any, with a floating one for two seconds.
    virtual void showToast(const QString& text) = 0;
    // A refusal that asks the cashier to act ("videz-le pour continuer"): it stays until the next
    // message or until the till is left.
    virtual void showRefusal(const QString& text) { showToast(text); }
    // The platform's alert sound.
    virtual void playAlert() = 0;
    // Puts the cursor back into the quick-add bar's article field.
    virtual void focusArticleField() = 0;
    // "Vider le panier ?": true only for "Vider".
    virtual QCoro::Task<bool> confirmEmptyCart() = 0;
    // The line dialog; nothing when it was cancelled.
    virtual QCoro::Task<std::optional<LineEditResult>> editLine(LineEditParams params) = 0;

    // --- payment and cash session ---

    // The payment sheet for the amount due; nothing when it was cancelled. `earlier`: the payments
    // of the validation whose outcome is unknown, which the sheet shows in place of a fresh form.
    virtual QCoro::Task<std::optional<PaymentResult>> showPaymentSheet(double /*total*/,
        std::optional<qint64> /*clientId*/, std::optional<PaymentModels> /*earlier*/ = std::nullopt)
    {
        co_return std::nullopt;
    }
    // What the cashier must read before going on (a sale recorded with other amounts than those
    // typed last), until "OK".
    virtual QCoro::Task<> tell(QString /*title*/, QString /*text*/) { co_return; }
    // After a failed validation: true for "Réessayer", false for "Fermer".
    virtual QCoro::Task<bool> askRetry(QString /*title*/, QString /*text*/) { co_return false; }
    // The same after a refusal that trying again cannot change (a credit refused, a payment
    // short): "Fermer" is what Enter presses.
    virtual QCoro::Task<bool> askRetryAfterRefusal(QString title, QString text)
    {
        return askRetry(std::move(title), std::move(text));
    }
    // The opening float and notes; nothing when cancelled. `earlier`: an opening whose outcome is
    // unknown, which the dialog shows in place of a blank form.
    virtual QCoro::Task<std::optional<OpenCashValues>> askOpenCash(
        std::optional<OpenCashValues> /*earlier*/ = std::nullopt)
    {
        co_return std::nullopt;
    }
    // Until the preview sheet is closed.
    virtual QCoro::Task<> showCashPreview(CashPreviewResponse /*preview*/) { co_return; }
    // The count of the drawer; nothing when cancelled. `earlier`: a close whose outcome is unknown,
    // which the dialog shows in place of the expected amounts.
    virtual QCoro::Task<std::optional<CloseCashValues>> askCloseCash(
        CashPreviewResponse /*preview*/, std::optional<CloseCashValues> /*earlier*/ = std::nullopt)
    {
        co_return std::nullopt;
    }

    // --- cart client and raw keys ---

    // The client picker sheet; nothing when it was closed without a choice.
    virtual QCoro::Task<std::optional<ClientPickerResult>> pickClient() { co_return std::nullopt; }

    // --- sales history ---

    // True only for the accepting action.
    virtual QCoro::Task<bool> confirm(PosQuestion /*question*/) { co_return false; }
};

using PosContext = std::shared_ptr<PosView>;

} // namespace zantiro
