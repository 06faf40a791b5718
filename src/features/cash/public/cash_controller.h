#pragma once

#include "core/network/write_intent.h"
#include "core/state/state_notifier.h"
#include "features/cash/public/cash_models.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class CashUseCase;

// What the till knows of the cashier's cash session: a session is open exactly when sessionId is
// there; a cart needs both ids.
struct CashState {
    std::optional<qint64> cashRegisterId;
    std::optional<qint64> sessionId;
    std::optional<CashPreviewResponse> preview;
    std::optional<QString> error; // the text form of the last failure

    // Ids kept; the preview replaced only when one is given; the error always set to the one
    // given, so a copy without one clears it.
    CashState copyWith(std::optional<QString> error = std::nullopt,
        std::optional<CashPreviewResponse> preview = std::nullopt) const;

    friend bool operator==(const CashState&, const CashState&) = default;
};

// The holder of the cash session state. Each operation clears the error when it starts, so two
// failures with the same text are each seen.
class CashController final : public StateNotifier<CashState> {
public:
    // userId: the signed-in user, named as opener and closer.
    CashController(std::shared_ptr<CashUseCase> useCase, qint64 userId);

    qint64 userId() const { return m_userId; }

    // Reads the server's status; never fails (a failure leaves only the error).
    QCoro::Task<> restore();
    // One opening is one write intent: after a lost answer the server's status says whether the
    // session asked for is open (this cashier's, with this float: its preview is then the answer);
    // if it cannot tell, the failure reaches the caller and the next opening goes under the same
    // key, so it opens once. Asked again with another float meanwhile, the opening first sent is
    // settled instead, and the answer is its session (its float, not the one asked now). "Déjà
    // ouverte" is the cashier's own opening only when the session read back is the one asked;
    // otherwise a refusal in words that say what to do.
    QCoro::Task<CashPreviewResponse> open(double openingCashAmount, std::optional<QString> notes);
    QCoro::Task<CashPreviewResponse> preview();
    // Without an open session throws std::logic_error ("Aucune session de caisse ouverte"),
    // sending and publishing nothing. One closing is one write intent too: after a lost answer a
    // status without that session says it is closed, and the answer is made from the preview
    // read before it (the counted amounts against the expected ones, as the server counts them).
    // Asked again with another count meanwhile, the close first sent is settled instead (a close
    // has no update): the answer's countedByType is the count the server recorded.
    QCoro::Task<CashCloseResponse> close(AmountsByType countedByType, std::optional<QString> notes);

    // The text kept in the state's error: an ApiError's French message for the user, else the
    // failure's own text.
    static QString failureText(const std::exception_ptr& error);

private:
    std::shared_ptr<CashUseCase> m_useCase;
    qint64 m_userId;
    WriteIntent m_opening;
    WriteIntent m_closing;
    std::optional<qint64> m_closingSession; // the session m_closing closes
};

} // namespace zantiro
