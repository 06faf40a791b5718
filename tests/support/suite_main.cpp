// The main of an executable holding several suites: `suites_x test_y [QtTest options]` runs the
// suite test_y as its own executable did, named so (its application name), with the options after.
#include "support/suite_registry.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, ztest::SuiteMain>& suites()
{
    static std::map<std::string, ztest::SuiteMain> all;
    return all;
}

std::string stem(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

bool ztest::addSuite(const char* file, SuiteMain main)
{
    suites()[stem(file)] = main;
    return true;
}

int main(int argc, char* argv[])
{
    const std::string self = argc > 0 && argv[0] ? argv[0] : "";
    const auto found = argc > 1 ? suites().find(argv[1]) : suites().end();
    if (found == suites().end()) {
        std::fprintf(stderr, "Usage: %s SUITE [options of the suite]\nSuites:\n", self.c_str());
        for (const auto& [name, main] : suites())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // argv[0] names the suite, as its own executable did: Qt takes the application's name from it.
    std::string named = folderOf(self) + found->first;
    std::vector<char*> args { named.data() };
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return found->second(argc - 1, args.data());
}
