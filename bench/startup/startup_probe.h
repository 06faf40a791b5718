#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace startup {

// What one start showed, from the moment the program was executed.
struct Start {
    double mappedMs = 0; // its first window mapped (visible)
    double paintedMs = 0; // the first pixels drawn into it
    double cpuMs = 0; // processor time of its threads until then
    long minorFaults = 0; // page faults until then
    long majorFaults = 0;
    double rssMb = 0; // resident memory 3 s after the start
    double anonMb = 0; // of which its own memory (heap, stacks)
    double fileMb = 0; // of which mapped files (code, fonts, data)
};

// A private X server (Xvfb, a free display), a D-Bus session with an unlocked key store, as a
// desktop gives a program, and a watch on the server's windows: the programs it starts each run
// in a fresh home. Only the processes started here are ended.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Why it could not be set up; empty when it is.
    const std::string& failure() const { return m_failure; }
    int display() const { return m_display; }
    // The environment a program runs in under this desktop, with `home` as its home.
    std::vector<std::string> environment(const std::string& home) const;

    // Starts `program` in a fresh home and follows it until 3 s after its start; none when its
    // window never showed.
    std::optional<Start> start(const std::string& program, std::string* why);

    // Runs `argv` under this desktop in a fresh home until `done` says so or `seconds` pass,
    // then ends it: for a tool (a profiler) around a program.
    bool runUntil(const std::vector<std::string>& argv, bool (*done)(const std::string& folder),
        const std::string& folder, int seconds);

private:
    struct Watch;
    Watch* m_watch = nullptr;
    pid_t m_xvfb = -1;
    pid_t m_bus = -1;
    pid_t m_keyring = -1;
    int m_display = -1;
    std::string m_busAddress;
    std::string m_root; // the folder of the homes
    std::string m_failure;
};

// The load averages of the machine, as /proc/loadavg says them.
std::string machineLoad();

} // namespace startup
