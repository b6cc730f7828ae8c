// The failure report line, as the debugger receives it from OutputDebugStringA: exactly one
// line per failed frame hook, none for a frame that succeeds.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>

#include "host/windows/hook_call.h"
#include "model/report_line.h"
#include "tests/wine/dd_surface.h"
#include "tests/wine/debug_capture.h"
#include "tests/wine/printed.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

// The checks that go through the driver's PreDisplay wrapper and the registry writes share this
// slot, so each change to its key or settings carries over to the steps that follow.
constexpr uint32_t kSlot = 0;

using zu::model::ReportLine;

// Writes each newline as a backslash and an n, so a missing or doubled line end can be seen in a
// failure message.
std::string Shown(const std::string& line) {
  std::string s;
  for (char c : line) s += c == '\n' ? std::string("\\n") : std::string(1, c);
  return s;
}

// The one line captured since the last clear, or a description of what came instead.
std::string OnlyLine() {
  // Any count but one gives text such as "<0 lines>", which does not end in ")\n" as a report
  // does, so the caller's comparison fails and prints the count.
  const std::vector<std::string>& lines = CapturedDebugLines();
  if (lines.size() == 1) return lines[0];
  return "<" + std::to_string(lines.size()) + " lines>";
}

void CheckInvalidArguments(TestContext& context, DdSurface& a, DdSurface& b) {
  DriverDll& driver = context.driver;
  // The rectangle fits the 8 by 4 surfaces, so the rectangle cases can be refused only for the
  // slot or the null pointer.
  const RECT r{0, 0, 4, 4};
  const struct {
    const char* name;
    Hook hook;
    // The kPreDisplay rows leave both rectangles 0, and the call below does not pass them.
    uint32_t slot, host, first, second, firstRect, secondRect;
  } kCases[] = {
      {"slot 4", Hook::kPreDisplay, 4, kHostValue, Arg(a.get()), Arg(b.get()), 0, 0},
      {"slot FFFFFFFF", Hook::kPreDisplay, 0xFFFFFFFF, kHostValue, Arg(a.get()), Arg(b.get()), 0,
       0},
      {"host value 0", Hook::kPreDisplay, 0, 0, Arg(a.get()), Arg(b.get()), 0, 0},
      {"null second surface", Hook::kPreDisplay, 0, kHostValue, Arg(a.get()), 0, 0, 0},
      {"rectangles, slot 4", Hook::kPreDisplayRect, 4, kHostValue, Arg(a.get()), Arg(b.get()),
       Arg(&r), Arg(&r)},
      {"rectangles, null second rectangle", Hook::kPreDisplayRect, 0, kHostValue, Arg(a.get()),
       Arg(b.get()), Arg(&r), 0},
  };
  // Raised before each call, so the six cases run with 0xABC1 to 0xABC6 and a report carrying the
  // previous case's error cannot match.
  uint32_t lastError = 0xABC0;
  for (const auto& c : kCases) {
    ClearDebugCapture();
    // Set after the capture is cleared and directly before the hook call, because the report must
    // show the value the driver found on entry.
    SetLastError(++lastError);
    const uint32_t status = c.hook == Hook::kPreDisplay
                                ? driver.Call(c.hook, {0, c.slot, c.host, c.first, c.second})
                                : driver.Call(c.hook, {0, c.slot, c.host, c.first, c.firstRect,
                                                       c.second, c.secondRect});
    // The expected line has no place for the rectangles, so a null rectangle is reported by slot,
    // host value and surfaces alone.
    const std::string want = ReportLine(c.slot, c.host, c.first, c.second, 0x60001, lastError);
    const std::string got = OnlyLine();
    EXPECT_TRUE(status == 0x60001 && got == want)
        << Printed("%s: status %X, report \"%s\", expected \"%s\"", c.name, status,
                   Shown(got).c_str(), Shown(want).c_str());
  }
}

// The status is known; the last-error value is whatever the surface calls left.
void CheckComposerFailure(TestContext& context, const char* name, DdSurface& a, DdSurface& b,
                          uint32_t wantStatus) {
  ClearDebugCapture();
  const uint32_t status = context.driver.PreDisplay(kSlot, a.get(), b.get());
  const std::string got = OnlyLine();
  // The error passed as 0 is a filler: the line is cut at its last '(' and only the text before it
  // is compared exactly.
  const std::string head = ReportLine(kSlot, kHostValue, Arg(a.get()), Arg(b.get()), wantStatus, 0);
  const std::string prefix = head.substr(0, head.rfind('('));
  // '(', ')' and the newline make three characters, so a size above prefix plus 3 demands at least
  // one digit. The size test comes first because the index and substr after it rely on it.
  bool tailOk = got.size() > prefix.size() + 3 && got.compare(0, prefix.size(), prefix) == 0 &&
                got[prefix.size()] == '(' && got.substr(got.size() - 2) == ")\n";
  // Walks what stands between '(' and the closing ")\n": for a tail of "(1F)\n" it tests 1 and F,
  // while "(1f)\n" fails on the lower-case f.
  for (size_t i = prefix.size() + 1; tailOk && i + 2 < got.size(); ++i) {
    tailOk = std::isxdigit(static_cast<unsigned char>(got[i])) && !std::islower(got[i]);
  }
  EXPECT_TRUE(status == wantStatus && tailOk)
      << Printed("%s: status %X, report \"%s\", expected \"%s(<hex>)\\n\"", name, status,
                 Shown(got).c_str(), Shown(prefix).c_str());
}

}  // namespace

TEST(FailureReportTest, OneLinePerFailedFrameAndNoneForASuccessfulOne) {
  ASSERT_TRUE(HostReady());
  TestContext& context = Context();
  DdSurface a(context.dd, 8, 4, 16), b(context.dd, 8, 4, 16);
  DdSurface a8(context.dd, 8, 4, 8), b8(context.dd, 8, 4, 8);
  ASSERT_TRUE(a.ok() && b.ok() && a8.ok() && b8.ok());
  // Deleting the key and initialising again clears whatever settings an earlier test left in slot
  // 0.
  DeleteSlotKey(kSlot);
  context.driver.PostInitialize(kSlot);

  CheckInvalidArguments(context, a, b);
  CheckComposerFailure(context, "8-bit surfaces", a8, b8, 29);
  // The value takes effect only with the PostInitialize that follows; without that call the 16-bit
  // frame would compose and report nothing.
  WriteSlotValue(kSlot, "AnaglyphType", 3);
  context.driver.PostInitialize(kSlot);
  CheckComposerFailure(context, "AnaglyphType 3", a, b, 1);

  DeleteSlotKey(kSlot);
  context.driver.PostInitialize(kSlot);
  ClearDebugCapture();
  // Same slot and surfaces as the frame that just failed. Only the settings differ, so the silence
  // belongs to success and not to the arguments.
  const uint32_t status = context.driver.PreDisplay(kSlot, a.get(), b.get());
  EXPECT_TRUE(status == 0 && CapturedDebugLines().empty())
      << "a successful frame answered " << status << " and wrote " << CapturedDebugLines().size()
      << " lines";
}

}  // namespace wine_tests
