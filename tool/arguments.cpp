/*
 * Turns a command's arguments into named values and positional ones, guided by a table of option
 * rules. ParseArguments walks the list once, looks each option up with Find and stores its value
 * under the long name; for yes/no settings TakeYesNo does this and may move the index past a value
 * it uses. An error ends the walk, and what was stored by then stays in the output. ParseUnsigned
 * and ParseSlotOption check the text of single values.
 */
#include "tool/arguments.h"

#include <cstdint>

#include "common/slot_settings.h"

namespace zu::tool {

namespace {
const OptionRule* Find(const std::vector<OptionRule>& rules, const std::string& name) {
  for (const OptionRule& rule : rules) {
    if (rule.name == name || (!rule.shortName.empty() && rule.shortName == name)) return &rule;
  }
  return nullptr;
}

// A value someone may well have meant for a yes/no setting: a number, or a word such as "yes".
bool LooksLikeAnAnswer(const std::string& text) {
  if (text.empty()) return false;
  bool digits = true;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* word : {"yes", "no", "true", "false", "on", "off", "y", "n"}) {
    if (lower == word) return true;
  }
  return digits;
}

// Takes the yes/no setting's value from "=VALUE" or the next argument; false with the reason.
bool TakeYesNo(const OptionRule& rule, const std::vector<std::string>& args, size_t* i,
               size_t equals, ParsedArguments* out, std::string* error) {
  const std::string& arg = args[*i];
  std::string value = "1";
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (*i + 1 < args.size() && (args[*i + 1] == "0" || args[*i + 1] == "1")) {
    // Only here is the next argument used up. In "--sbs-like 0 a.png" style input the 0 goes,
    // while a picture's name after the option stays for the main loop and the value remains "1".
    value = args[++*i];
  } else if (*i + 1 < args.size() && LooksLikeAnAnswer(args[*i + 1])) {
    // Borrowed for the error message only: 0 and 1 were handled above, so a value such as "yes" or
    // "2" is refused below and the index need not move.
    value = args[*i + 1];
  }
  if (value != "0" && value != "1") {
    *error = rule.name + " takes 0 or 1 (" + rule.name + " alone means 1), not '" + value + "'";
    return false;
  }
  out->values[rule.name] = value;
  return true;
}
}  // namespace

bool ParseArguments(const std::vector<std::string>& args, const std::vector<OptionRule>& rules,
                    ParsedArguments* out, std::string* error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is shorter than two characters and so counts as positional, which lets it stand
    // for standard input.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      out->positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Only long options are split at "=": "--type=1" looks up "--type", but "-o=x" is looked up
    // whole.
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const OptionRule* rule = Find(rules, name);
    if (rule == nullptr) {
      *error = "unknown option " + name;
      return false;
    }
    if (rule->yesNo) {
      if (!TakeYesNo(*rule, args, &i, equals, out, error)) return false;
    } else if (!rule->takesValue) {
      if (equals != std::string::npos) {
        *error = "option " + rule->name + " takes no value";
        return false;
      }
      out->values[rule->name] = "";
    } else if (equals != std::string::npos) {
      out->values[rule->name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Taken even when it starts with "-", so that "-o -" works.
      out->values[rule->name] = args[++i];
    } else {
      *error = "option " + rule->name + " needs a value";
      return false;
    }
  }
  return true;
}

bool ParseUnsigned(const std::string& text, uint32_t* value) {
  // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum; 4294967296 passes
  // here and is refused after the loop. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

std::string ParseSlotOption(const ParsedArguments& parsed, uint32_t* slot) {
  const auto given = parsed.values.find("--slot");
  if (given == parsed.values.end()) return "";
  uint32_t value = 0;
  if (!ParseUnsigned(given->second, &value) || value >= kSlotCount) {
    return "--slot must be 0, 1, 2 or 3, not '" + given->second + "'";
  }
  *slot = value;
  return "";
}

}  // namespace zu::tool
