/*
 * Splits the argument words into options and operands in one pass, checking each option against
 * the specs. values_ records every option given, a flag with an empty value, so has() and value()
 * both answer from it, and given_ keeps the order given.
 */
#include "console/command_line.h"

#include <algorithm>

namespace boxtally {

CommandLine::CommandLine(const std::vector<std::string>& args,
                         const std::vector<OptionSpec>& specs) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only a word starting with "--" is split, at its first "=": "--output=a=b" gives name
        // "--output" and value "a=b". A short word such as "-h=x" is looked up whole and so is
        // unknown.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        auto spec = std::find_if(specs.begin(), specs.end(),
                                 [&](const OptionSpec& s) { return s.name == name; });
        if (spec == specs.end()) throw UsageError("unknown option '" + name + "'");
        if (has(name)) throw UsageError(name + " is given twice");
        std::string value;
        if (spec->valueName.empty()) {
            if (equals != std::string::npos) throw UsageError(name + " takes no value");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken as the value even when it starts with "-": "--output --help"
            // sets the value to "--help".
            value = args[++i];
        } else {
            throw UsageError(name + " needs a value: " + name + " " + std::string(spec->valueName));
        }
        values_[name] = value;
        given_.push_back(name);
    }
}

std::optional<std::string> CommandLine::value(std::string_view option) const {
    auto found = values_.find(std::string(option));
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

}  // namespace boxtally
