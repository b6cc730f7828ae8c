#pragma once
// Command-line options of the form --name, --name VALUE, --name=VALUE and -x VALUE; "--" ends
// the options. Anything else is positional. A yes/no setting takes the same forms in every
// command: --name (yes), --name=0|1, or --name 0|1 (only an argument that is 0 or 1 is taken as
// its value, so a picture's name never is); any other value is refused, naming the forms.
#include <map>
#include <string>
#include <vector>

namespace zu::tool {

struct OptionRule {
  std::string name;       // "--output"
  std::string shortName;  // "-o", or empty
  bool takesValue = false;
  bool yesNo = false;  // a yes/no setting; its value is "1" or "0"
};

inline OptionRule YesNoOption(const std::string& name) { return {name, "", false, true}; }

struct ParsedArguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // by long name; a flag maps to ""; the last wins

  bool Has(const std::string& name) const { return values.count(name) != 0; }
  // A yes/no setting given as yes (--name, --name=1, --name 1).
  bool Yes(const std::string& name) const {
    const auto found = values.find(name);
    return found != values.end() && found->second == "1";
  }
};

// False with a one-line reason for an unknown option or a missing value.
bool ParseArguments(const std::vector<std::string>& args, const std::vector<OptionRule>& rules,
                    ParsedArguments* out, std::string* error);

// A decimal number without sign that fits in 32 bits.
bool ParseUnsigned(const std::string& text, uint32_t* value);

// --slot N for every command that takes it, so that all accept the same slots (0 to 3) and
// refuse the rest in the same words. Leaves *slot as it is when the option is not given;
// returns "" or the problem.
std::string ParseSlotOption(const ParsedArguments& parsed, uint32_t* slot);

}  // namespace zu::tool
