#pragma once

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace zantiro::standin {

class Exchange;

// A long answer of a hostile server: the JSON object {"filler":"xxx…"} of exactly totalBytes,
// written piece by piece only as fast as the client takes it, so a client that stops reading is
// seen to stop the server too.
struct LongAnswer {
    int status = 200;
    qint64 totalBytes = 0;
    bool announceLength = true; // with its Content-Length; else chunked, the length known to nobody
    qint64 writeAtMost = -1; // then holds the connection open without writing more; -1: the whole body
    // Run in the server's thread once a request is in, before its answer's first byte (a test
    // holding the client's thread busy then); none: none.
    std::function<void()> beforeAnswering = {};
};

// What the requests to a long answer's route were given, summed over them.
struct LongAnswerProgress {
    int requests = 0;
    int completed = 0; // bodies written whole
    // Body bytes handed to the connections; readable from another thread while the server writes.
    std::atomic<qint64> written = 0;
};

class LongAnswerPump final : public QObject {
public:
    LongAnswerPump(
        std::shared_ptr<Exchange> exchange, LongAnswer answer, std::shared_ptr<LongAnswerProgress> progress);

    void start();
    // Still writing, or holding the connection.
    bool isActive() const;

private:
    void pump();

    std::shared_ptr<Exchange> m_exchange;
    LongAnswer m_answer;
    std::shared_ptr<LongAnswerProgress> m_progress;
    qint64 m_offset = 0;
};

} // namespace zantiro::standin
