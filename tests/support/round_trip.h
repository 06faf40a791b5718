#pragma once

#include "support/await_task.h"
#include "support/http_fixture.h"
#include "support/run_until_idle.h"

namespace zantiro::test {

// Whatever the events so far were to send has reached the stand-in: the event loop ran until it
// had nothing left to do, then a request sent now by the same client was answered (the stand-in
// answers "/dev/round-trip" at once and logs it nowhere), and what came meanwhile ran out too. A
// request a page was about to make is in the log by then: for "nothing was sent".
inline bool roundTrip(HttpFixture& f)
{
    runUntilIdle();
    HttpOptions options;
    options.responseType = ResponseType::bytes;
    try {
        awaitTask(f.client->dio().get(QStringLiteral("/dev/round-trip"), {}, options));
    } catch (...) {
        return false;
    }
    runUntilIdle();
    return true;
}

} // namespace zantiro::test
