#pragma once

#include <QObject>

namespace zantiro {

// Cancels the requests it is given to; a request started with an already cancelled token is not
// sent. Each cancelled request fails with the kind "cancel".
class CancelToken : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isCancelled() const { return m_cancelled; }
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

} // namespace zantiro
