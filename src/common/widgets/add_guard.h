#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace zantiro {

class Clock;

// "Ajouter" of a keyboard line entry taken once: not while an add runs, nor within `doublePress`
// of the last one's start (a double press); a failure is said after the entry's own prefix.
// Belongs to its host.
class AddGuard final : public QObject {
    Q_OBJECT

public:
    // Without a clock only a running add refuses the next one.
    AddGuard(const Clock* clock, std::chrono::milliseconds doublePress, QString failurePrefix, QWidget* host);

    // Runs `steps` unless refused as above; `after` once they ended, however.
    void add(std::function<QCoro::Task<>()> steps, std::function<void()> after = {});
    bool isAdding() const { return m_adding; }

private:
    QCoro::Task<> addNow(std::function<QCoro::Task<>()> steps, std::function<void()> after);

    const Clock* m_clock;
    std::chrono::milliseconds m_doublePress;
    QString m_failurePrefix;
    QWidget* m_host;
    bool m_adding = false;
    std::optional<QDateTime> m_lastAddAt;
};

} // namespace zantiro
