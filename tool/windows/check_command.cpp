/*
 * Loads the driver, checks its exports, and prints a table of compositions tried on surfaces of
 * each memory kind and format. RunCheck parses the arguments, opens DirectDraw and picks the
 * columns; CaseTable then initialises the slot for each cell and leaves the frames and the
 * de-initialisation to RunCheckCase. Failures do not stop the table: they are gathered in one
 * flag, which Verdict turns into the exit status together with the result of the export check.
 * Only a composition that cannot be handed over through the registry ends the run early.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tool/commands.h"
#include "tool/windows/check_case.h"
#include "tool/windows/check_settings.h"
#include "tool/windows/host_library.h"
#include "tool/windows/other_view.h"
#include "tool/windows/windows_commands.h"

namespace zu::tool {

namespace {

constexpr const char* kUsage =
    "usage: zuvodize check [--dll PATH] [--slot N]\n"
    "\n"
    "Loads the driver (by default ZUVODIZE_ZU.dll beside zuvodize.exe), checks its sixteen\n"
    "exports by name and ordinal, and composes a built-in stereo pair through it on real\n"
    "DirectDraw off-screen surfaces, in system and in video memory, at 8, 15, 16, 24 and 32\n"
    "bits, in every composition, through ZRV_DDPostInitialize, ZRV_DDPreDisplay,\n"
    "ZRV_DDPreDisplayRect and ZRV_DDPreDeinitialize. Every result is compared pixel by pixel\n"
    "with the tool's own computation of the anaglyph; 8-bit surfaces must be refused (29).\n"
    "\n"
    "Without --slot, each composition is handed to the driver through a scratch key under\n"
    "HKEY_CURRENT_USER that stands in for HKEY_LOCAL_MACHINE for this process only: no\n"
    "administrator rights are needed and the installed settings stay as they are.\n"
    "\n"
    "options:\n"
    "  --dll PATH   the driver to check\n"
    "  --slot N     use the settings installed for slot N (0 to 3) instead\n"
    "\n"
    "Exit status: 0 every case that the display offers is right, 1 the driver failed a case\n"
    "or --slot names a slot whose installed settings compose nothing (AnaglyphType other than\n"
    "0, 1 or 2), 2 bad usage or the DLL cannot be loaded.\n";

constexpr uint32_t kCodes[] = {8, 15, 16, 24, 32};
constexpr MemoryKind kKinds[] = {MemoryKind::kSystem, MemoryKind::kVideo};

struct Column {
  const char* heading;
  SlotSettings composition;
};

// The letter in a heading is the view that red comes from, L where redLeft is 1. "cyan R" also
// sets otherGreen, which ExpectedPixel does not read for type 1, so a driver that let it change
// the picture would show up here. The two type 2 columns cover both values of otherGreen.
const std::vector<Column> kColumns = {
    {"mask L", SlotSettings().WithRedLeft(1)},
    {"mask R", SlotSettings()},
    {"cyan L", SlotSettings().WithAnaglyphType(1).WithRedLeft(1)},
    {"cyan R", SlotSettings().WithAnaglyphType(1).WithOtherGreen(1)},
    {"blue L", SlotSettings().WithAnaglyphType(2).WithRedLeft(1)},
    {"green R", SlotSettings().WithAnaglyphType(2).WithOtherGreen(1)},
};

constexpr size_t kCellWidth = 15;

// Shows the most basic failure only: a failed lock hides a wrong status, and a wrong status hides
// wrong pixels. An expected refusal counts as success, so a right 8-bit cell reads "ok (29)".
std::string Cell(const CaseResult& r, uint32_t expectedStatus) {
  if (!r.problem.empty()) return "lock failed";
  if (!r.failedHook.empty()) {
    char text[32];
    // Small codes are printed in decimal, such as "status 29", and values from 256 up in
    // hexadecimal.
    std::snprintf(text, sizeof text, r.status < 256 ? "status %u" : "status 0x%X", r.status);
    return text;
  }
  if (r.wrongPixels != 0) return std::to_string(r.wrongPixels) + " wrong";
  return expectedStatus == 0 ? "ok" : "ok (" + std::to_string(expectedStatus) + ")";
}

// Meant for a failed case, in the same order of precedence as Cell: the last line takes it for
// granted that pixels were wrong. De-initialising must answer 0 even where the frames are expected
// to be refused, hence the separate expectation for that hook.
std::string Explain(const CaseResult& r, uint32_t expectedStatus) {
  if (!r.problem.empty()) return r.problem;
  if (!r.failedHook.empty()) {
    return r.failedHook + " answered " + DescribeStatus(r.status) + ", not " +
           DescribeStatus(r.failedHook == "ZRV_DDPreDeinitialize" ? 0 : expectedStatus);
  }
  return std::to_string(r.wrongPixels) + " wrong pixels, " + r.firstWrong;
}

void PrintDisplay(IDirectDraw7* dd) {
  DDSURFACEDESC2 mode = EmptyDescription2();
  // The mode is printed for information; when it cannot be read, the line is left out and the
  // check goes on.
  if (dd->GetDisplayMode(&mode) == DD_OK) {
    std::printf("display: %lux%lu, %lu bits\n", mode.dwWidth, mode.dwHeight,
                mode.ddpfPixelFormat.dwRGBBitCount);
  }
}

// Cells padded to one width, the line without trailing blanks.
void PrintRow(const std::string& memory, const std::string& format,
              const std::vector<std::string>& cells) {
  char start[32];
  std::snprintf(start, sizeof start, "%-15s%-9s", memory.c_str(), format.c_str());
  std::string line = start;
  for (const std::string& cell : cells) {
    // Capping the size at 14 keeps at least one blank after a cell and the subtraction from going
    // below zero. "ok" gets 13 blanks; the 17 characters of "status 0x80004005" get one and push
    // the rest of the row to the right.
    line += cell + std::string(kCellWidth - std::min(cell.size(), kCellWidth - 1), ' ');
  }
  line.erase(line.find_last_not_of(' ') + 1);
  std::printf("%s\n", line.c_str());
  // Flushed row by row, so that finished rows are already out if the driver brings the process
  // down in a later one.
  std::fflush(stdout);
}

void PrintHeadings(const std::vector<Column>& columns) {
  std::vector<std::string> headings;
  for (const Column& c : columns) headings.push_back(c.heading);
  std::printf("\n");
  PrintRow("memory", "format", headings);
}

void PrintLegend(const std::vector<Column>& columns) {
  std::printf("\n");
  for (const Column& c : columns) {
    std::printf("%-8s %s\n", c.heading, DescribeSettings(c.composition).c_str());
  }
}

// What check was asked: the DLL's path, and the installed slot where --slot names one.
struct CheckRequest {
  std::string path;
  uint32_t slot = 0;
  bool installed = false;
};

// Returns an exit status when the command is finished here, for help or bad usage, and nothing
// when `request` is filled and the check should go on.
std::optional<int> ParseCheck(const std::vector<std::string>& args, CheckRequest* request) {
  ParsedArguments parsed;
  const std::vector<OptionRule> rules = {
      {"--help", "-h", false}, {"--dll", "", true}, {"--slot", "", true}};
  if (auto done = ParseCommandArguments(args, rules, kUsage, &parsed)) return *done;
  if (!parsed.positional.empty()) {
    return UsageError("check takes no file names ('" + parsed.positional[0] + "')", kUsage);
  }
  request->installed = parsed.Has("--slot");
  if (const std::string problem = ParseSlotOption(parsed, &request->slot); !problem.empty()) {
    return UsageError(problem, kUsage);
  }
  request->path =
      parsed.Has("--dll") ? parsed.values["--dll"] : ProgramFolder() + "ZUVODIZE_ZU.dll";
  return std::nullopt;
}

// The DLL loaded and its exports checked; an exit status where it cannot be checked further.
std::optional<int> LoadDriver(const std::string& path, DriverLibrary& driver, bool* exportsRight) {
  std::string error;
  if (!driver.Load(path, &error)) return Fail(error, kExitBadInput);
  std::printf("driver: %s\n", path.c_str());
  const std::vector<std::string> exportProblems = driver.ExportProblems();
  // Wrong exports are listed but do not end the check as long as the frame and slot hooks are
  // there; *exportsRight carries them to the verdict, which then fails even if all cells are
  // right.
  for (const std::string& p : exportProblems) std::printf("export %s\n", p.c_str());
  if (exportProblems.empty()) std::printf("exports: all %u by name and ordinal\n", kHookCount);
  if (!driver.HasFrameHooks()) return Fail("the frame and slot hooks are missing", 1);
  *exportsRight = exportProblems.empty();
  return std::nullopt;
}

// Every memory kind and format against every column, a row each; one note per failed cell.
class CaseTable {
 public:
  // Keeps references to the driver, the request and the columns and takes no reference on `dd`, so
  // all four must outlive Run.
  CaseTable(const DriverLibrary& driver, IDirectDraw7* dd, const CheckRequest& request,
            const std::vector<Column>& columns)
      : driver_(driver), dd_(dd), request_(request), columns_(columns) {}

  // False, with the reason, where a composition cannot be handed to the driver.
  bool Run(std::string* error) {
    for (MemoryKind kind : kKinds) {
      for (uint32_t code : kCodes) {
        // Stopping here also drops the notes gathered so far; the caller reports `error` instead.
        if (!RunRow(kind, code, error)) return false;
      }
    }
    if (!notes_.empty()) std::printf("\n");
    for (const std::string& note : notes_) std::printf("%s\n", note.c_str());
    return true;
  }
  bool allRight() const { return allRight_; }

 private:
  // Returns false only when a composition could not be handed over. A driver failure clears
  // allRight_ and still returns true, so the remaining rows run.
  bool RunRow(MemoryKind kind, uint32_t code, std::string* error) {
    const std::string format = std::to_string(code) + " bits";
    const CheckSurfaces surfaces(dd_, kind, code);
    if (surfaces.created() != DD_OK) {
      // A format that the display does not offer is no fault of the driver: the row says so and
      // allRight_ stays as it is.
      PrintRow(MemoryKindName(kind), format,
               {"not offered by this display (" + DescribeHresult(surfaces.created()) + ")"});
      return true;
    }
    std::vector<std::string> cells;
    for (const Column& column : columns_) {
      uint32_t status = 0;
      // With --slot the driver reads the machine's own settings, so the registry is not
      // redirected. Either way the slot is initialised anew for each cell, because RunCheckCase
      // de-initialises it.
      if (request_.installed) {
        status = driver_.PostInitialize(request_.slot);
      } else if (!InitializeWithComposition(driver_, request_.slot, column.composition, &status,
                                            error)) {
        return false;
      }
      if (status != 0) {
        // Only the first word of the description fits a cell; without a blank in it, find gives
        // npos and substr keeps the whole text.
        cells.push_back("init " +
                        DescribeStatus(status).substr(0, DescribeStatus(status).find(' ')));
        allRight_ = false;
        continue;
      }
      // Each case gets a seed of its own, counted from 1, so cases differ in their pixels while a
      // repeated run over the same rows fills the same ones.
      const CaseResult r =
          RunCheckCase(driver_, request_.slot, surfaces, column.composition, seed_++);
      allRight_ &= r.ok();
      const uint32_t expected = model::ExpectedFrameStatus(column.composition, code);
      cells.push_back(Cell(r, expected));
      if (!r.ok()) {
        notes_.push_back(std::string(MemoryKindName(kind)) + ", " + format + ", " + column.heading +
                         ": " + Explain(r, expected));
      }
    }
    PrintRow(MemoryKindName(kind), format, cells);
    return true;
  }

  const DriverLibrary& driver_;
  IDirectDraw7* dd_;
  const CheckRequest& request_;
  const std::vector<Column>& columns_;
  bool allRight_ = true;
  uint32_t seed_ = 1;
  std::vector<std::string> notes_;
};

// A slot whose installed settings compose nothing fails every frame with status 1, as the
// driver must: the table shows that the DLL is right, the verdict that the slot is of no use.
int Verdict(bool allRight, const CheckRequest& request, uint32_t type) {
  if (!allRight) {
    std::printf("\ncheck: the driver failed\n");
    return kExitDriverFailed;
  }
  // Can apply to --slot only, as the built-in columns use types 0, 1 and 2. A failing driver has
  // been reported before this point and takes precedence.
  if (request.installed && type > 2) {
    std::printf(
        "\ncheck: the driver answers as it must, but slot %u composes nothing: its installed "
        "AnaglyphType is %u (0, 1 or 2 compose); every frame of the slot fails with status 1\n",
        request.slot, type);
    return kExitDriverFailed;
  }
  std::printf("\ncheck: every case the display offers is right\n");
  return kExitOk;
}

}  // namespace

int RunCheck(const std::vector<std::string>& args) {
  CheckRequest request;
  if (auto done = ParseCheck(args, &request)) return *done;
  DriverLibrary driver(kHostValue);
  bool exportsRight = false;
  if (auto done = LoadDriver(request.path, driver, &exportsRight)) return *done;

  IDirectDraw7* dd = nullptr;
  const HRESULT opened = OpenDirectDraw7(nullptr, DDSCL_NORMAL, &dd);
  if (opened != DD_OK) {
    return Fail("DirectDraw cannot be opened (" + DescribeHresult(opened) + ")", kExitBadInput);
  }
  PrintDisplay(dd);
  // A copy, because --slot replaces the six built-in columns with a single one that holds what the
  // driver reads for that slot.
  std::vector<Column> columns = kColumns;
  if (request.installed) {
    const InstalledSlot installed = ReadInstalledSlot(*MakeSystemRegistryView(), request.slot);
    columns = {{"installed", installed.driverReads}};
    std::printf("slot %u as installed: %s\n", request.slot, InstalledWords(installed).c_str());
    PrintOtherViewNote(installed, "", stdout);
  }
  PrintHeadings(columns);
  CaseTable table(driver, dd, request, columns);
  std::string error;
  const bool ran = table.Run(&error);
  // Released before the result is looked at, so that the error path does not leak it. The surfaces
  // are local to RunRow and gone by now.
  dd->Release();
  if (!ran) return Fail(error, kExitBadInput);
  if (!request.installed) PrintLegend(columns);
  return Verdict(exportsRight && table.allRight(), request, columns[0].composition.anaglyphType);
}

}  // namespace zu::tool
