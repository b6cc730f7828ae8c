// The test build of zuvodize.exe (zuvodize_testing.exe): the options that its tests use and that
// the program as shipped does not have.
//   show --change-mode-at N   changes the display depth just before the driver's call in frame N
//   show --count-blocks       counts the driver's own GlobalAlloc and GlobalFree calls
//   settings --registry-fault deny-open | fail-change-N
//                             a registry that refuses every open for writing, or the Nth set or
//                             delete of a value (N from 1), with ERROR_ACCESS_DENIED
#include <cstdio>

#include "tests/tool_windows/driver_block_count.h"
#include "tool/windows/show_presenter.h"
#include "tool/windows/test_build.h"

namespace zu::tool {

namespace {

class ShowProbe : public ShowTestHooks {
 public:
  ShowProbe(bool changeMode, uint32_t changeModeAt, bool countBlocks)
      : changeMode_(changeMode), changeModeAt_(changeModeAt), countBlocks_(countBlocks) {}

  bool Start(const DriverLibrary& driver, std::string* error) override {
    if (countBlocks_ && !CountDriverBlocks(driver.module())) {
      *error = "the driver does not import GlobalAlloc and GlobalFree by name";
      return false;
    }
    return true;
  }

  void BeforeDriver(uint32_t frame, Presenter& presenter) override {
    if (!changeMode_ || frame != changeModeAt_) return;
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
  bool changeMode_;
  uint32_t changeModeAt_;
  bool countBlocks_;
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
  if (command == "show") return {{"--change-mode-at", "", true}, {"--count-blocks", "", false}};
  if (command == "settings") return {{"--registry-fault", "", true}};
  return {};
}

bool MakeShowTestHooks(const ParsedArguments& parsed, std::unique_ptr<ShowTestHooks>* hooks,
                       std::string* error) {
  hooks->reset();
  const bool changeMode = parsed.Has("--change-mode-at");
  const bool countBlocks = parsed.Has("--count-blocks");
  uint32_t changeModeAt = 0;
  if (changeMode && !ParseUnsigned(parsed.values.at("--change-mode-at"), &changeModeAt)) {
    *error = "--change-mode-at must be a frame number";
    return false;
  }
  if (changeMode || countBlocks) {
    *hooks = std::make_unique<ShowProbe>(changeMode, changeModeAt, countBlocks);
  }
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
