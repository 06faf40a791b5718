/*
 * Stands in for the screen side of a till so that code under test can run its dialogs without a
 * window. Each scripted question records what it was shown where there is a list for it, then
 * takes the front of its own answer queue through next(). The queues are independent: order counts
 * within one kind of dialog, not between kinds. Fill a queue before the code under test asks, and
 * read the recording lists afterwards.
 */
#pragma once

#include "features/pos/state/pos_view.h"

#include <QStringList>

#include <deque>

namespace zantiro::test {

// A till screen whose dialogs answer from a script, in order; an answer not scripted is a cancel.
class ScriptedPosView final : public PosView {
public:
    void showToast(const QString& text) override { toasts << text; }
    void showRefusal(const QString& text) override
    {
        // A refusal lands in both lists, so a count of toasts includes the refusals.
        toasts << text;
        refusals << text;
    }
    void playAlert() override { }
    void focusArticleField() override { ++focused; }
    // Not scripted and not recorded: emptying the cart is agreed to every time.
    QCoro::Task<bool> confirmEmptyCart() override { co_return true; }
    QCoro::Task<std::optional<LineEditResult>> editLine(LineEditParams) override
    {
        co_return next(lineEdits);
    }

    QCoro::Task<std::optional<PaymentResult>> showPaymentSheet(
        double total, std::optional<qint64> clientId, std::optional<PaymentModels> earlier) override
    {
        // The three sheet lists grow together, so the same index in each describes the same
        // opening of the sheet, cancelled ones included.
        sheetTotals << total;
        sheetClients << clientId;
        sheetEarlier << earlier;
        co_return next(payments);
    }
    QCoro::Task<> tell(QString title, QString text) override
    {
        notices << title + QStringLiteral(" | ") + text;
        co_return;
    }
    QCoro::Task<bool> askRetry(QString title, QString text) override
    {
        retryQuestions << title + QStringLiteral(" | ") + text;
        // An empty queue and a scripted nullopt both come out as "no".
        co_return next(retries).value_or(false);
    }
    QCoro::Task<std::optional<OpenCashValues>> askOpenCash(std::optional<OpenCashValues> earlier) override
    {
        openedOver << earlier;
        co_return next(openings);
    }
    QCoro::Task<> showCashPreview(CashPreviewResponse preview) override
    {
        previews << preview;
        co_return;
    }
    QCoro::Task<std::optional<CloseCashValues>> askCloseCash(
        CashPreviewResponse preview, std::optional<CloseCashValues> earlier) override
    {
        // Shares the list with showCashPreview(), so a closing dialog adds an entry here too.
        previews << preview;
        closedOver << earlier;
        co_return next(closings);
    }

    QCoro::Task<bool> confirm(PosQuestion question) override
    {
        questions << question.title + QStringLiteral(" | ") + question.text;
        co_return next(confirmations).value_or(false);
    }

    std::deque<std::optional<PaymentResult>> payments;
    std::deque<std::optional<bool>> retries;
    std::deque<std::optional<OpenCashValues>> openings;
    std::deque<std::optional<CloseCashValues>> closings;
    std::deque<std::optional<bool>> confirmations;
    std::deque<std::optional<LineEditResult>> lineEdits; // the line and cart-discount dialogs

    QStringList toasts;
    QStringList refusals; // the messages that stay until the cashier acts
    QStringList retryQuestions;
    QStringList questions;
    QList<double> sheetTotals;
    QList<std::optional<qint64>> sheetClients;
    QList<std::optional<PaymentModels>> sheetEarlier;
    QStringList notices;
    QList<CashPreviewResponse> previews;
    // What each opening and closing dialog showed of an earlier attempt left unknown.
    QList<std::optional<OpenCashValues>> openedOver;
    QList<std::optional<CloseCashValues>> closedOver;
    int focused = 0;

private:
    template <class T> static std::optional<T> next(std::deque<std::optional<T>>& script)
    {
        // Running out of answers cancels instead of failing. A queued nullopt also cancels, but
        // uses up its place: with {nullopt, x} the first call cancels and the second returns x.
        if (script.empty())
            return std::nullopt;
        std::optional<T> answer = script.front();
        script.pop_front();
        return answer;
    }
};

} // namespace zantiro::test
