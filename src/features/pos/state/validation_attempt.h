#pragma once

#include "core/network/cancel_token.h"
#include "core/network/completion.h"
#include "features/pos/public/pos_line.h"

#include <exception>
#include <memory>
#include <optional>

namespace zantiro {

// One validation request sent, whose answer may come after the till stopped waiting for it.
struct ValidationAttempt {
    std::optional<PosTicket> ticket;
    std::exception_ptr error;
    Completion answered; // the ticket or the error is there
    std::shared_ptr<CancelToken> cancel = std::make_shared<CancelToken>();
};

} // namespace zantiro
