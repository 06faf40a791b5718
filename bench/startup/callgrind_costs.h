#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace startup {

// The instructions of a callgrind profile (written with --compress-strings=no
// --compress-pos=no), by function: what each ran itself and what each call from one function to
// another ran in all.
class CallgrindCosts {
public:
    bool read(const std::string& file);

    std::uint64_t total() const { return m_total; }
    // The instructions run inside the functions whose names start with `prefix` (calls into them
    // from elsewhere; a function nothing called, the start, by itself and its calls).
    std::uint64_t inside(const std::string& prefix) const;
    // Of those, the ones called from a function whose name starts with `callerPrefix`.
    std::uint64_t insideFrom(const std::string& prefix, const std::string& callerPrefix) const;

private:
    std::map<std::string, std::uint64_t> m_self;
    std::map<std::pair<std::string, std::string>, std::uint64_t> m_calls; // (caller, callee)
    std::uint64_t m_total = 0;
};

} // namespace startup
