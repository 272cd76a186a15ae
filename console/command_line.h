// The command line as the shell's tools read it: long options with a value after them
// or after "=", flags, "--" to end the options, and the rest as operands. Every fault
// is a UsageError in the program's own words, one line.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace boxtally {

// A command line the program cannot take: an invalid argument of the program's.
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct OptionSpec {
    std::string_view name;       // "--output", or "-h"
    std::string_view valueName;  // "FILE"; empty for a flag
};

class CommandLine {
public:
    // Throws UsageError: an unknown option, an option without its value, an option
    // given twice.
    CommandLine(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs);

    bool has(std::string_view option) const { return values_.count(std::string(option)) != 0; }
    std::optional<std::string> value(std::string_view option) const;
    // The options given, in the order given.
    const std::vector<std::string>& given() const { return given_; }
    // The words that are not options: everything after "--", and every word that does
    // not start with "-" (a lone "-" included).
    const std::vector<std::string>& operands() const { return operands_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> given_;
    std::vector<std::string> operands_;
};

}  // namespace boxtally
