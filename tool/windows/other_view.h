#pragma once
// The likeliest mistake on 64-bit Windows: a slot's values imported without /reg:32 land in the
// 64-bit view of the registry, which the 32-bit driver never reads. `settings` and `check --slot`
// look there for what the driver's view lacks and say how to move it.
#include <cstdio>
#include <string>

#include "tool/windows/registry_view.h"
#include "tool/windows/settings_table.h"

namespace zu::tool {

// One line naming the key or the values that `otherView` holds and the driver's view
// (`driverView`, as read) lacks, with the two ways to mend it; "" when it holds none of them.
std::string OtherViewNote(const InstalledSlot& driverView, RegistryView& otherView);

// The note for the machine's 64-bit view, if any, on a line of its own after `indent`.
void PrintOtherViewNote(const InstalledSlot& driverView, const char* indent, std::FILE* out);

}  // namespace zu::tool
