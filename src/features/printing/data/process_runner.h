#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>
#include <string>

namespace zantiro {

struct ProcessResult {
    int exitCode = 0;
    QString standardOutput; // trimmed
    QString standardError; // trimmed
};

// A program that could not be started, or that did not end in time.
class ProcessRunError : public std::runtime_error {
public:
    explicit ProcessRunError(const std::string& text, bool timedOut = false)
        : std::runtime_error(text)
        , m_timedOut(timedOut)
    {
    }
    bool timedOut() const { return m_timedOut; }

private:
    bool m_timedOut;
};

// Runs a program with an argument list, never through a command shell.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual QCoro::Task<ProcessResult> run(QString program, QStringList arguments) = 0;
};

class QProcessRunner : public ProcessRunner {
public:
    static constexpr std::chrono::milliseconds kTimeLimit { 60'000 };
    QCoro::Task<ProcessResult> run(QString program, QStringList arguments) override;
};

} // namespace zantiro
