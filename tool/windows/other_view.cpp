/*
 * Compares a slot as read through the 32-bit view with the same slot in another registry view, and
 * builds one line of text when the other view holds something the first lacks. The indexes of the
 * lacking values are gathered once and then drive both the list in brackets and the suggested
 * command. An empty string means there is nothing to tell, and the printing function then writes
 * nothing.
 */
#include "tool/windows/other_view.h"

#include <vector>

namespace zu::tool {

namespace {

// `zuvodize settings` options for the values, in kSlotValueNames' order, and the largest value
// each takes.
struct ValueOption {
  const char* option;
  uint32_t limit;
};
constexpr ValueOption kOptions[kSlotValueCount] = {
    {"--red-left", 1}, {"--other-green", 1}, {"--type", 2}};

// The settings command that writes the same values into the driver's view.
std::string SettingsCommand(uint32_t slot, const std::vector<uint32_t>& values,
                            const SlotSettings& reads) {
  std::string command = "zuvodize settings --slot " + std::to_string(slot);
  for (uint32_t i : values) {
    // The index serves both tables, so kOptions must keep the order of kSlotValueNames. A type
    // above 2 has no option that could write it, so a stored 7 gives '--type 0|1|2' and leaves the
    // choice to the user.
    const ValueOption& o = kOptions[i];
    const uint32_t value = reads[SlotValue(i)];
    // RedLeft and OtherGreen count as set whenever they are not 0, as the driver takes them.
    const std::string text = o.limit == 1       ? (value != 0 ? "1" : "0")
                             : value <= o.limit ? std::to_string(value)
                                                : "0|1|2";
    command += std::string(" ") + o.option + " " + text;
  }
  return command;
}

std::string ValueList(const std::vector<uint32_t>& values, const SlotSettings& reads) {
  std::string list;
  for (uint32_t i : values) {
    list += (list.empty() ? "" : ", ") + std::string(kSlotValueNames[i]) + " " +
            std::to_string(reads[SlotValue(i)]);
  }
  return list;
}

}  // namespace

std::string OtherViewNote(const InstalledSlot& driverView, RegistryView& otherView) {
  const InstalledSlot other = ReadInstalledSlot(otherView, driverView.slot);
  if (other.open != ERROR_SUCCESS) return "";
  // A missing key is the one failed open that still leads to a note. After another error, such as
  // denied access, it is unknown what the key lacks.
  const bool noKey = driverView.open == ERROR_FILE_NOT_FOUND;
  if (!noKey && driverView.open != ERROR_SUCCESS) return "";
  std::vector<uint32_t> lacking;
  for (uint32_t i = 0; i < kSlotValueCount; ++i) {
    // Only ERROR_FILE_NOT_FOUND proves a value absent; one that is there but could not be queried
    // counts as present.
    const bool here = !noKey && driverView.values[i].query != ERROR_FILE_NOT_FOUND;
    if (!here && other.values[i].query == ERROR_SUCCESS) lacking.push_back(i);
  }
  // Without a key the note is made even if the other view's key holds none of the values; the list
  // and the command are then left out.
  if (lacking.empty() && !noKey) return "";
  const std::string slot = std::to_string(driverView.slot);
  std::string text =
      noKey ? "slot " + slot + " has no key in the 32-bit view, but the 64-bit view has one"
            : "slot " + slot + "'s key in the 32-bit view lacks values that the 64-bit view has";
  if (!lacking.empty()) text += " (" + ValueList(lacking, other.driverReads) + ")";
  text +=
      ", which the 32-bit driver never reads: import the .reg file with 'reg import FILE "
      "/reg:32'";
  if (!lacking.empty()) {
    text += ", or run '" + SettingsCommand(driverView.slot, lacking, other.driverReads) + "'";
  }
  return text;
}

void PrintOtherViewNote(const InstalledSlot& driverView, const char* indent, std::FILE* out) {
  // The temporary view lives until the end of this statement, so the reference is valid for the
  // whole call.
  const std::string note = OtherViewNote(driverView, *MakeSystemRegistryView(KEY_WOW64_64KEY));
  if (!note.empty()) std::fprintf(out, "%s%s\n", indent, note.c_str());
}

}  // namespace zu::tool
