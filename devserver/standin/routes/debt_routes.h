#pragma once

#include "standin/answer.h"
#include "standin/http_request.h"

namespace zantiro::standin {

class StandinServer;

// The debt routes' answers, for tests that wrap one (record a payment, then answer otherwise).
Answer answerDebtPayment(StandinServer& server, const HttpRequest& request);
Answer answerClientDebtPayment(StandinServer& server, const HttpRequest& request);

} // namespace zantiro::standin
