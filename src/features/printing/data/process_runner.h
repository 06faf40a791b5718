#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace zantiro {

struct ProcessResult {
    int exitCode = 0;
    QString standardOutput; // trimmed
    QString standardError; // trimmed
};

// A program that could not be started, or that did not end in time.
class ProcessRunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
