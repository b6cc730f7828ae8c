/*
 * Takes the settings command from its arguments to an exit status. The arguments are checked
 * first: the changes are gathered in a list, then the slot and the registry to use are settled,
 * and a usage error in any of these returns before ChangeSlotValues is called. If that call fails,
 * its status becomes the exit status and no table is printed. Otherwise the slots are read anew,
 * so the table after a change shows what the registry then holds.
 */
#include <cstdio>

#include "common/slot_settings.h"
#include "tool/commands.h"
#include "tool/windows/other_view.h"
#include "tool/windows/registry_view.h"
#include "tool/windows/settings_table.h"
#include "tool/windows/settings_write.h"
#include "tool/windows/test_build.h"
#include "tool/windows/windows_commands.h"

namespace zu::tool {

namespace {

// Nothing ties this text to the code: a changed limit in kValueOptions or a new option rule in
// RunSettings has to be repeated here by hand.
constexpr const char* kUsage =
    "usage: zuvodize settings [--slot N]\n"
    "       zuvodize settings --slot N [--type 0|1|2] [--red-left[=0|1]] [--other-green[=0|1]]\n"
    "       zuvodize settings --slot N --reset\n"
    "\n"
    "Shows the settings of the driver's four slots (or of one) as the driver reads them when\n"
    "its host initialises a slot: RedLeft, OtherGreen and AnaglyphType under\n"
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\<slot>, in the 32-bit view of the\n"
    "registry (SOFTWARE\\WOW6432Node on 64-bit Windows), which the 32-bit driver reads.\n"
    "\n"
    "With values, writes them as REG_DWORDs into that slot's key; --reset removes the slot's\n"
    "three values. Changing them needs an administrator prompt. A change takes effect when the\n"
    "host next initialises the slot.\n"
    "\n"
    "options:\n"
    "  --slot N           the slot, 0 to 3\n"
    "  --type T           AnaglyphType: 0 channel mask in colour, 1 grey red/cyan,\n"
    "                     2 grey red/blue (red/green with --other-green 1)\n"
    "  --red-left[=0|1]   RedLeft: 1 takes red from the first (left) view, for glasses with\n"
    "                     the red filter over the left eye; 0 from the second (right) view\n"
    "  --other-green[=0|1]  OtherGreen: 1 makes type 2 red/green\n"
    "  --reset            remove the slot's RedLeft, OtherGreen and AnaglyphType\n"
    "\n"
    "Exit status: 0 done, 2 bad usage, a bad value or no right to write there (then nothing\n"
    "is changed).\n";

// Ties a command-line option to the registry value it writes. ParseChanges walks these rows, so a
// further value option needs a row here as well as a rule in RunSettings.
struct ValueOption {
  const char* option;
  const char* name;  // the registry value
  uint32_t limit;    // largest value accepted
};
// In the order the driver reads the values.
constexpr ValueOption kValueOptions[] = {
    {"--red-left", kSlotValueNames[kRedLeft], 1},
    {"--other-green", kSlotValueNames[kOtherGreen], 1},
    {"--type", kSlotValueNames[kAnaglyphType], 2},
};

// The limit is compared only after the parse succeeds, so the number is not looked at when the
// text is none. With limit 2, '2' passes and '3' fails.
bool ParseAtMost(const std::string& text, uint32_t limit, uint32_t* value) {
  return ParseUnsigned(text, value) && *value <= limit;
}

// Knows the two limits in the table, 1 and 2; a row with another limit would need its own words
// here.
std::string Choices(uint32_t limit) { return limit == 1 ? "0 or 1" : "0, 1 or 2"; }

// The values to write (or, with --reset, to remove), in the order the driver reads them; "" or
// the usage error.
std::string ParseChanges(const ParsedArguments& parsed, std::vector<SlotValueChange>* changes) {
  // The table sets the order, not the command line: '--type 1 --red-left=1' gives the red-left
  // change first and the type change second.
  for (const ValueOption& option : kValueOptions) {
    if (!parsed.Has(option.option)) continue;
    SlotValueChange change{option.name};
    const std::string& text = parsed.values.at(option.option);
    if (!ParseAtMost(text, option.limit, &change.value)) {
      // Rows before the bad one may already be in the list, so the caller must not use it after an
      // error.
      return std::string(option.option) + " must be " + Choices(option.limit) + ", not '" + text +
             "'; nothing was changed";
    }
    changes->push_back(change);
  }
  const bool reset = parsed.Has("--reset");
  // This test has to come before the removals are added, while a non-empty list still means that
  // values were given. A bad value is reported ahead of the clash, so '--reset --type 9' complains
  // about the 9.
  if (reset && !changes->empty()) {
    return "--reset removes the slot's values and takes none of --type, --red-left or "
           "--other-green; nothing was changed";
  }
  if (reset) {
    // The true marks a removal; the changes made from value options leave that member at its
    // default.
    for (const char* name : kSlotValueNames) changes->push_back({name, true});
  }
  return "";
}

}  // namespace

int RunSettings(const std::vector<std::string>& args) {
  std::vector<OptionRule> rules = {
      {"--help", "-h", false},   {"--slot", "", true},         {"--type", "", true},
      YesNoOption("--red-left"), YesNoOption("--other-green"), {"--reset", "", false},
  };
  for (const OptionRule& rule : TestOptionRules("settings")) rules.push_back(rule);
  ParsedArguments parsed;
  // A result here is a final exit status; an empty one means that the command goes on.
  if (const std::optional<int> done = ParseCommandArguments(args, rules, kUsage, &parsed)) {
    return *done;
  }
  if (!parsed.positional.empty()) {
    return UsageError("settings takes no file or word ('" + parsed.positional[0] + "')", kUsage);
  }

  std::vector<SlotValueChange> changes;
  if (const std::string problem = ParseChanges(parsed, &changes); !problem.empty()) {
    return UsageError(problem, kUsage);
  }

  uint32_t slot = 0;
  // Slot 0 is a valid choice, so the number alone cannot tell '--slot 0' from no option at all.
  const bool oneSlot = parsed.Has("--slot");
  if (const std::string problem = ParseSlotOption(parsed, &slot); !problem.empty()) {
    return UsageError(problem + (changes.empty() ? "" : "; nothing was changed"), kUsage);
  }
  // Without this test a change given with no slot would go to the initial 0.
  if (!changes.empty() && !oneSlot) {
    return UsageError("say which slot to change with --slot 0, 1, 2 or 3; nothing was changed",
                      kUsage);
  }

  std::unique_ptr<RegistryView> registry;
  std::string error;
  if (!MakeTestRegistryView(parsed, &registry, &error)) return UsageError(error, kUsage);
  // A successful call that leaves the pointer null means that no test view was asked for, and the
  // machine's 32-bit view is used.
  if (!registry) registry = MakeSystemRegistryView();

  if (!changes.empty()) {
    const int status = ChangeSlotValues(*registry, slot, changes);
    if (status != kExitOk) return status;
  }
  PrintSettingsHeading(stdout);
  for (uint32_t s = 0; s < kSlotCount; ++s) {
    if (oneSlot && s != slot) continue;
    const InstalledSlot state = ReadInstalledSlot(*registry, s);
    PrintInstalledSlot(state, stdout);
    // Six spaces put the note under the value column: the slot column is five wide and one space
    // follows it.
    PrintOtherViewNote(state, "      ", stdout);
  }
  return kExitOk;
}

}  // namespace zu::tool
