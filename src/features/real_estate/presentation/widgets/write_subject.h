#pragma once

#include "core/network/write_intent.h"

#include <QByteArray>
#include <QCoroTask>

#include <exception>
#include <functional>

namespace zantiro {

// The intent of a write that a dialog or a menu asks for afresh each time: asked again for the
// same thing (the same body, the same action on the same record) while the last outcome is
// unknown, it gives the same intent, so the user's retry goes under the first attempt's key; for
// anything else, a new one.
class WriteSubject {
public:
    WriteIntent take(const QByteArray& subject)
    {
        if (subject != m_subject || !m_intent.isPending()) {
            m_intent.renew();
            m_subject = subject;
        }
        return m_intent;
    }

private:
    WriteIntent m_intent;
    QByteArray m_subject;
};

// After an unknown outcome: whether reading the server shows the write done (unread is not
// done); done, the intent ends there and the next write takes a new key.
inline QCoro::Task<bool> settledByReading(WriteIntent intent, std::function<QCoro::Task<bool>()> readBack)
{
    bool done = false;
    try {
        QCoro::Task<bool> reading = readBack();
        done = co_await reading;
    } catch (const std::exception&) {
        // Unread: the key stays for the retry.
    }
    if (done)
        intent.settle(std::nullopt);
    co_return done;
}

} // namespace zantiro
