// The test build of zuvodize.exe (zuvodize_testing.exe): the options that its tests use and that
// the program as shipped does not have.
//   show --change-mode-at N   changes the display depth just before the driver's call in frame N
//   show --count-blocks       counts the driver's own GlobalAlloc and GlobalFree calls
//   show --press-escape-at N  posts the Esc key to the window just before frame N's driver call
//   show --close-at N         posts WM_CLOSE, as the window's close button does, likewise
//   settings --registry-fault deny-open | fail-change-N
//                             a registry that refuses every open for writing, or the Nth set or
//                             delete of a value (N from 1), with ERROR_ACCESS_DENIED
#include <cstdint>
#include <cstdio>

#include "tests/tool_windows/driver_block_count.h"
#include "tool/windows/show_presenter.h"
#include "tool/windows/test_build.h"

namespace zu::tool {

namespace {

class ShowProbe : public ShowTestHooks {
 public:
  // A frame number, or kNever.
  static constexpr uint32_t kNever = UINT32_MAX;

  ShowProbe(uint32_t changeModeAt, bool countBlocks, uint32_t escapeAt, uint32_t closeAt)
      : changeModeAt_(changeModeAt),
        countBlocks_(countBlocks),
        escapeAt_(escapeAt),
        closeAt_(closeAt) {}

  bool Start(const DriverLibrary& driver, std::string* error) override {
    if (countBlocks_ && !CountDriverBlocks(driver.module())) {
      *error = "the driver does not import GlobalAlloc and GlobalFree by name";
      return false;
    }
    return true;
  }

  void BeforeDriver(uint32_t frame, Presenter& presenter) override {
    if (frame == escapeAt_) PostMessageA(presenter.window(), WM_KEYDOWN, VK_ESCAPE, 0);
    if (frame == closeAt_) PostMessageA(presenter.window(), WM_CLOSE, 0, 0);
    if (frame != changeModeAt_) return;
    uint32_t bits = 0;
    const HRESULT changed = presenter.ChangeDepth(&bits);
    std::printf("frame %u: display mode changed to %u bits (SetDisplayMode answered %s)\n", frame,
                bits, DescribeHresult(changed).c_str());
  }

  void Report(uint32_t deinitialised) override {
    if (!countBlocks_) return;
    const BlockCounts c = DriverBlockCounts();
    std::printf(
        "driver blocks: %u GlobalAlloc, %u GlobalFree, %u failed, %u stray frees, %u held after "
        "ZRV_DDPreDeinitialize (answered %s)\n",
        c.allocated, c.freed, c.failed, c.stray, c.held, DescribeStatus(deinitialised).c_str());
  }

 private:
  uint32_t changeModeAt_;
  bool countBlocks_;
  uint32_t escapeAt_;
  uint32_t closeAt_;
};

class FaultyRegistryView : public SystemRegistryView {
 public:
  FaultyRegistryView(bool denyOpen, uint32_t failingChange)
      : denyOpen_(denyOpen), failingChange_(failingChange) {}

  LONG CreateForWriting(const std::string& path, HKEY* key, bool* created) override {
    if (denyOpen_) return ERROR_ACCESS_DENIED;
    return SystemRegistryView::CreateForWriting(path, key, created);
  }
  LONG OpenForWriting(const std::string& path, HKEY* key) override {
    if (denyOpen_) return ERROR_ACCESS_DENIED;
    return SystemRegistryView::OpenForWriting(path, key);
  }
  LONG SetValue(HKEY key, const char* name, const RegistryValue& value) override {
    if (++changes_ == failingChange_) return ERROR_ACCESS_DENIED;
    return SystemRegistryView::SetValue(key, name, value);
  }
  LONG DeleteValue(HKEY key, const char* name) override {
    if (++changes_ == failingChange_) return ERROR_ACCESS_DENIED;
    return SystemRegistryView::DeleteValue(key, name);
  }

 private:
  bool denyOpen_;
  uint32_t failingChange_;
  uint32_t changes_ = 0;
};

}  // namespace

std::vector<OptionRule> TestOptionRules(const std::string& command) {
  if (command == "show") {
    return {{"--change-mode-at", "", true},
            {"--count-blocks", "", false},
            {"--press-escape-at", "", true},
            {"--close-at", "", true}};
  }
  if (command == "settings") return {{"--registry-fault", "", true}};
  return {};
}

bool MakeShowTestHooks(const ParsedArguments& parsed, std::unique_ptr<ShowTestHooks>* hooks,
                       std::string* error) {
  hooks->reset();
  const bool countBlocks = parsed.Has("--count-blocks");
  uint32_t frames[3] = {ShowProbe::kNever, ShowProbe::kNever, ShowProbe::kNever};
  const char* const names[3] = {"--change-mode-at", "--press-escape-at", "--close-at"};
  bool any = countBlocks;
  for (int i = 0; i < 3; ++i) {
    if (!parsed.Has(names[i])) continue;
    if (!ParseUnsigned(parsed.values.at(names[i]), &frames[i]) || frames[i] == ShowProbe::kNever) {
      *error = std::string(names[i]) + " must be a frame number";
      return false;
    }
    any = true;
  }
  if (any) *hooks = std::make_unique<ShowProbe>(frames[0], countBlocks, frames[1], frames[2]);
  return true;
}

bool MakeTestRegistryView(const ParsedArguments& parsed, std::unique_ptr<RegistryView>* view,
                          std::string* error) {
  view->reset();
  if (!parsed.Has("--registry-fault")) return true;
  const std::string& fault = parsed.values.at("--registry-fault");
  const std::string prefix = "fail-change-";
  uint32_t change = 0;
  if (fault == "deny-open") {
    *view = std::make_unique<FaultyRegistryView>(true, 0);
  } else if (fault.rfind(prefix, 0) == 0 && ParseUnsigned(fault.substr(prefix.size()), &change) &&
             change > 0) {
    *view = std::make_unique<FaultyRegistryView>(false, change);
  } else {
    *error = "unknown registry fault";
    return false;
  }
  return true;
}

}  // namespace zu::tool
