#pragma once

#include <QObject>

#include <memory>

namespace zantiro {

// Says whether an object's destruction has begun. A QPointer stays set until QObject's own
// destructor, which comes after a widget's children (its dialogs) are gone: a wait that one of
// them ends finds the pointer set on an object no longer of its class. destroyed() comes first.
class AliveGuard {
public:
    explicit AliveGuard(QObject* object)
        : m_alive(std::make_shared<bool>(object != nullptr))
    {
        if (object)
            m_watch = QObject::connect(object, &QObject::destroyed, [alive = m_alive] { *alive = false; });
    }
    ~AliveGuard() { QObject::disconnect(m_watch); }
    AliveGuard(const AliveGuard&) = delete;
    AliveGuard& operator=(const AliveGuard&) = delete;

    explicit operator bool() const { return *m_alive; }

private:
    std::shared_ptr<bool> m_alive;
    QMetaObject::Connection m_watch;
};

} // namespace zantiro
