/*
 * Reads a callgrind profile line by line into two maps, one of each function's own instructions
 * and one of the instructions spent in calls from one function to another. read() must come first;
 * insideFrom() sums the call map by name prefixes, and inside() builds on it, turning to both maps
 * for a function that has no caller.
 */
#include "startup/callgrind_costs.h"

#include <fstream>
#include <set>
#include <sstream>

namespace startup {

namespace {

// rfind() from position 0 can match only at the start. An empty prefix matches every name, which
// is how inside() asks for calls from anywhere.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The cost of a cost line: its position first, then the instructions.
std::uint64_t costOf(const std::string& line)
{
    std::istringstream fields(line);
    std::string position;
    std::uint64_t cost = 0;
    fields >> position >> cost;
    return cost;
}

} // namespace

// In the profile a calls= line is followed by the cost of that call, callees included, which
// belongs to the arc and not to the function's own cost. So after fn=main, cfn=f, calls=1 10, the
// line "12 500" adds 500 to (main, f). A function calling itself is left out, as that cost is
// already within the outer call.
bool CallgrindCosts::read(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        return false;
    std::string function;
    std::string callee;
    bool callCost = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        if (callCost) {
            callCost = false;
            if (callee != function)
                m_calls[{ function, callee }] += costOf(line);
            continue;
        }
        if (startsWith(line, "fn=")) {
            function = line.substr(3);
        } else if (startsWith(line, "cfn=")) {
            callee = line.substr(4);
        } else if (startsWith(line, "calls=")) {
            callCost = true;
        } else if (startsWith(line, "summary:") || startsWith(line, "totals:")) {
            m_total = std::stoull(line.substr(line.find(':') + 1));
        } else if ((line[0] >= '0' && line[0] <= '9') || line[0] == '+' || line[0] == '-' || line[0] == '*') {
            m_self[function] += costOf(line);
        }
    }
    return m_total > 0;
}

// A direct call between two matching functions is skipped because the call that entered the group
// already includes it: with main to A::x at 500 and A::x to A::y at 200, the prefix A:: gives 500.
std::uint64_t CallgrindCosts::insideFrom(const std::string& prefix, const std::string& callerPrefix) const
{
    std::uint64_t sum = 0;
    for (const auto& [arc, cost] : m_calls)
        if (startsWith(arc.second, prefix) && !startsWith(arc.first, prefix)
            && startsWith(arc.first, callerPrefix))
            sum += cost;
    return sum;
}

std::uint64_t CallgrindCosts::inside(const std::string& prefix) const
{
    std::uint64_t called = insideFrom(prefix, std::string());
    if (called > 0)
        return called;
    // The start itself: nothing calls it.
    std::uint64_t sum = 0;
    std::set<std::string> own;
    for (const auto& [name, cost] : m_self) {
        if (startsWith(name, prefix)) {
            sum += cost;
            own.insert(name);
        }
    }
    // Adds the calls that leave the group to its own instructions; calls within it are covered by
    // the own costs and the calls out of the callee.
    for (const auto& [arc, cost] : m_calls)
        if (own.count(arc.first) && !startsWith(arc.second, prefix))
            sum += cost;
    return sum;
}

} // namespace startup
