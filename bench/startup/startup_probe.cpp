/*
 * Starts programs on a private X server with its own D-Bus session and measures them from outside,
 * through X events and /proc. The Desktop constructor brings up Xvfb, then the watch on its
 * windows, then the bus and, where installed, the key store; a required step that fails leaves its
 * reason in m_failure and skips the rest. start() and runUntil() each launch a program in a fresh
 * home and pump the same Watch, whose state carries over between runs. start() therefore clears
 * the mapped and painted marks before a launch and waits afterwards for the windows to go.
 */
#include "startup/startup_probe.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace startup {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts argv with `in` and `out` as its standard input and output (else /dev/null); its errors
// go nowhere. -1 when it could not be started.
pid_t spawn(
    const std::vector<std::string>& argv, const std::vector<std::string>& env, int in = -1, int out = -1)
{
    // The actions run in the child before the program. dup2 onto 0 or 1 gives a copy without the
    // close-on-exec flag, so the program keeps that end of a pipe while the O_CLOEXEC originals
    // close.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&actions, in, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pointers lead into the caller's strings, which outlive the call; both arrays must end
    // with a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> vars;
    for (const std::string& v : env)
        vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), vars.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Ends a process started here, and reaps it.
void end(pid_t pid, int graceSeconds = 5)
{
    // The -1 of a failed spawn must not reach kill(), where it means every process the user may
    // signal, and 0 means the caller's own group.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto until = Clock::now() + std::chrono::seconds(graceSeconds);
    // Polls every 10 ms so that a quick exit is not held up for the whole grace time. SIGKILL
    // cannot be ignored, so the blocking wait after it is for the reaping.
    while (Clock::now() < until) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One line from `fd`, waiting at most `ms`.
std::string readLine(int fd, int ms)
{
    // Reads byte by byte, so nothing after the newline is taken from the pipe. At the end of the
    // stream, on an error or when the time is up, it returns what has come so far, possibly an
    // empty string, which the callers take as a failed start.
    std::string line;
    const auto until = Clock::now() + milliseconds(ms);
    while (Clock::now() < until) {
        pollfd p { fd, POLLIN, 0 };
        if (poll(&p, 1, 50) <= 0)
            continue;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return line;
}

bool onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::string freshFolder(const std::string& under)
{
    // mkdtemp() replaces the X's in the string itself, so `pattern` holds the real path
    // afterwards; an empty string means failure.
    std::string pattern = under + "/XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The processor time of the process's threads, in ms.
double cpuMsOf(pid_t pid)
{
    // The first number in schedstat is the thread's time on a processor, in nanoseconds. Threads
    // that have already ended have no folder left and are not in the sum.
    double ns = 0;
    std::error_code error;
    for (const auto& task :
        std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double run = 0;
        if (stat >> run)
            ns += run;
    }
    return ns / 1e6;
}

// Minor and major page faults, from /proc/<pid>/stat (fields 10 and 12).
std::pair<long, long> faultsOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program's name in brackets and may itself hold spaces or brackets,
    // so counting starts after the last one. Skipping ") " lands on field 3, the state, which is
    // why i starts at 3.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return { 0, 0 };
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long minor = 0;
    long major = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 10)
            minor = std::atol(field.c_str());
        if (i == 12) {
            major = std::atol(field.c_str());
            break;
        }
    }
    return { minor, major };
}

// kB of a line of /proc/<pid>/status, in MB.
void readMemory(pid_t pid, Start& start)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        // atof() skips the blanks after the colon and stops before "kB": 51200 kB becomes 50.0.
        const auto mb = [&line] { return std::atof(line.c_str() + line.find(':') + 1) / 1024.0; };
        if (line.rfind("VmRSS:", 0) == 0)
            start.rssMb = mb();
        else if (line.rfind("RssAnon:", 0) == 0)
            start.anonMb = mb();
        else if (line.rfind("RssFile:", 0) == 0)
            start.fileMb = mb();
    }
}

} // namespace

// The X server's top-level windows: created (each then watched for damage), mapped, drawn into,
// destroyed.
struct Desktop::Watch {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;
    // Top-level windows not yet destroyed; an empty set tells start() and runUntil() that the last
    // program's windows are gone.
    std::set<xcb_window_t> live;
    // The first top-level window mapped since start() cleared it, 0 for none. Later windows do not
    // replace it.
    xcb_window_t mapped = 0;
    bool painted = false;

    bool open(int display)
    {
        // xcb_connect() gives back a connection object even when it fails, so the error has to be
        // asked for, and the destructor disconnects it in either case.
        connection = xcb_connect((":" + std::to_string(display)).c_str(), nullptr);
        if (xcb_connection_has_error(connection))
            return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        // The server assigns extension event numbers at run time, so damage events are recognised
        // by this base plus XCB_DAMAGE_NOTIFY.
        damageEvent = damage->first_event;
        // DAMAGE expects the client to agree a version before its other requests. The answer is
        // not needed, but waiting for it makes sure the request was handled, and the reply is ours
        // to free.
        free(xcb_damage_query_version_reply(connection,
            xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        // On the root window this mask reports the creation, mapping and destruction of its direct
        // children.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        return true;
    }

    ~Watch()
    {
        if (connection)
            xcb_disconnect(connection);
    }

    // Handles what came; true when anything did.
    bool handle()
    {
        bool any = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            any = true;
            // The top bit marks events sent by another client; without masking it off, those would
            // match no type.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->parent == root) {
                    live.insert(created->window);
                    // At this level the server reports once, when the damage goes from empty to
                    // not empty. The damage is not cleared here, so a window brings one event, at
                    // its first drawing.
                    xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                        XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    // The request must leave now: wait() sleeps on the socket, and a request left
                    // in the buffer could miss the first drawing.
                    xcb_flush(connection);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!mapped && live.count(map->window))
                    mapped = map->window;
            } else if (type == XCB_DESTROY_NOTIFY) {
                live.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                // Drawing in a window other than the first mapped one does not count as the
                // program's first pixels.
                if (mapped && damage->drawable == mapped)
                    painted = true;
            }
            free(event);
        }
        return any;
    }

    void wait(int ms)
    {
        // handle() runs after a timeout too, since xcb may already have queued events while
        // reading the socket for something else. Any event ends the sleep early, so `ms` is the
        // longest wait, not the precision.
        pollfd p { xcb_get_file_descriptor(connection), POLLIN, 0 };
        poll(&p, 1, ms);
        handle();
    }
};

Desktop::Desktop()
{
    for (const char* needed : { "Xvfb", "dbus-daemon" }) {
        if (!onPath(needed)) {
            m_failure = std::string(needed) + " is not installed (scripts/setup installs it)";
            return;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    m_root = freshFolder(tmp ? tmp : "/tmp");
    int out[2];
    if (m_root.empty() || pipe2(out, O_CLOEXEC) != 0) {
        m_failure = "no temporary folder";
        return;
    }
    // With -displayfd the server picks a free display number itself and writes it once it is
    // ready, so reading that line also serves as the wait for it.
    m_xvfb = spawn({ "Xvfb", "-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp" },
        { "PATH=" + std::string(std::getenv("PATH")) }, -1, out[1]);
    // Our copy of the write end must be closed, or readLine() would not see the end of the stream
    // if the server died and would wait the full 10 s.
    close(out[1]);
    const std::string display = readLine(out[0], 10'000);
    close(out[0]);
    if (m_xvfb < 0 || display.empty()) {
        m_failure = "Xvfb did not start";
        return;
    }
    m_display = std::atoi(display.c_str());
    m_watch = new Watch;
    if (!m_watch->open(m_display)) {
        m_failure = "the X server has no DAMAGE extension";
        return;
    }

    int bus[2];
    pipe2(bus, O_CLOEXEC);
    // --nofork keeps the daemon under the pid returned here, which the destructor needs to end it.
    // The address is stored only afterwards, so environment() gives it to programs started from
    // then on.
    m_bus = spawn(
        { "dbus-daemon", "--session", "--nofork", "--print-address=1" }, environment(m_root), -1, bus[1]);
    close(bus[1]);
    m_busAddress = readLine(bus[0], 10'000);
    close(bus[0]);
    if (m_busAddress.empty()) {
        m_failure = "no D-Bus session";
        return;
    }
    // The key store a desktop session has, unlocked; the sign-in page reads no secret, but the
    // app's key store would ask it.
    if (onPath("gnome-keyring-daemon")) {
        int in[2];
        pipe2(in, O_CLOEXEC);
        // The key store is optional: without the daemon the desktop still counts as started.
        m_keyring = spawn({ "gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets" },
            environment(m_root), in[0]);
        close(in[0]);
        const ssize_t written = write(in[1], "pw", 2);
        static_cast<void>(written);
        // Closing the write end marks the end of the password on the daemon's input. Its output
        // goes to /dev/null, so a fixed pause stands in for a ready line.
        close(in[1]);
        std::this_thread::sleep_for(milliseconds(500));
    }
}

Desktop::~Desktop()
{
    // The watch disconnects while its server still runs, and the key store ends before the bus it
    // talks on. The folder goes last, as it is the home of these daemons.
    delete m_watch;
    end(m_keyring);
    end(m_bus);
    end(m_xvfb);
    if (!m_root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
}

std::vector<std::string> Desktop::environment(const std::string& home) const
{
    // The inherited values are dropped before the new ones are added, because with two entries of
    // one name a program would likely read the first. The "=" keeps HOME= from matching longer
    // names. WAYLAND_DISPLAY and SESSION_MANAGER are dropped and not set again, which cuts the
    // program off from the user's real session.
    static const char* const kOwn[] = { "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "HOME=",
        "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_STATE_HOME=", "LOCALAPPDATA=",
        "DBUS_SESSION_BUS_ADDRESS=", "SESSION_MANAGER=" };
    std::vector<std::string> env;
    for (char** v = environ; *v; ++v) {
        bool own = false;
        for (const char* name : kOwn)
            own = own || std::strncmp(*v, name, std::strlen(name)) == 0;
        if (!own)
            env.emplace_back(*v);
    }
    env.push_back("DISPLAY=:" + std::to_string(m_display));
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    env.push_back("XDG_STATE_HOME=" + home + "/.local/state");
    env.push_back("LOCALAPPDATA=" + home + "/lad");
    if (!m_busAddress.empty())
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
    return env;
}

std::optional<Start> Desktop::start(const std::string& program, std::string* why)
{
    Watch& watch = *m_watch;
    // Events still queued from before are handled first and the marks cleared after, so that an
    // old window cannot pass for this program's.
    watch.handle();
    watch.mapped = 0;
    watch.painted = false;
    const std::string home = freshFolder(m_root);
    const std::vector<std::string> env = environment(home);

    Start start;
    // The home and the environment are ready before the clock starts, so the figures begin at the
    // launch itself.
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawn({ program }, env);
    if (pid < 0) {
        *why = "could not start " + program;
        return std::nullopt;
    }
    bool died = false;
    while (!watch.painted && msSince(t0) < 30'000) {
        // One handle() may take in both the mapping and the first drawing; comparing before and
        // after the wait still sets mappedMs, and just once.
        const bool hadWindow = watch.mapped != 0;
        watch.wait(20);
        if (!hadWindow && watch.mapped)
            start.mappedMs = msSince(t0);
        if (watch.painted) {
            start.paintedMs = msSince(t0);
            // Read straight after the first drawing and before waitpid(), since reaping a dead
            // process removes its /proc entry.
            start.cpuMs = cpuMsOf(pid);
            std::tie(start.minorFaults, start.majorFaults) = faultsOf(pid);
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            died = true;
            break;
        }
    }
    if (!died) {
        // Memory is read at a fixed age, not a fixed time after the drawing: a window painted at
        // 400 ms leaves 2600 ms to sleep, and one painted after 3 s is read at once.
        const double rest = 3000 - msSince(t0);
        if (rest > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(rest));
        readMemory(pid, start);
        // Skipped when the program died, because waitpid() has already reaped it and its pid may
        // belong to another process.
        end(pid);
    }
    // Its windows gone before the next start, so their events are not taken for the next one's.
    const Clock::time_point gone = Clock::now();
    while (!watch.live.empty() && msSince(gone) < 3000)
        watch.wait(20);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (died || !watch.painted) {
        *why = program + (died ? " ended before its window was drawn" : " drew no window in 30 s");
        return std::nullopt;
    }
    return start;
}

bool Desktop::runUntil(const std::vector<std::string>& argv, bool (*done)(const std::string& folder),
    const std::string& folder, int seconds)
{
    // Polls done() about every 50 ms, or sooner when X events arrive. False means the launch
    // failed, the program ended first or the time ran out.
    const std::string home = freshFolder(m_root);
    const pid_t pid = spawn(argv, environment(home));
    if (pid < 0)
        return false;
    const Clock::time_point t0 = Clock::now();
    bool reached = false;
    while (!reached && msSince(t0) < seconds * 1000.0) {
        m_watch->wait(50);
        // done() is asked before waitpid(), so a program that reached the goal and then exited
        // still counts as reached.
        reached = done(folder);
        if (!reached && waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
    }
    // The long grace time leaves a program running slowly under a tool such as callgrind room to
    // finish before it is killed.
    end(pid, 60);
    while (!m_watch->live.empty() && msSince(t0) < (seconds + 5) * 1000.0)
        m_watch->wait(20);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return reached;
}

std::string machineLoad()
{
    // The first three fields are the load averages over 1, 5 and 15 minutes.
    std::ifstream in("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace startup
