#pragma once
// What the test build of zuvodize.exe (zuvodize_testing.exe, cmake/windows_tool.cmake) adds to
// show and settings for its tests: options of its own, and the hooks and registry faults they
// ask for. The program as shipped links test_build_none.cpp, which adds nothing, so that no
// test option or test code is in what users run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tool/arguments.h"
#include "tool/windows/host_library.h"
#include "tool/windows/registry_view.h"

namespace zu::tool {

class Presenter;

// Called by show's loop at three points.
class ShowTestHooks {
 public:
  virtual ~ShowTestHooks() = default;
  // With the driver loaded and the display open, before the slot is initialised; false with a
  // one-line reason ends show with status 1.
  virtual bool Start(const DriverLibrary& driver, std::string* error) = 0;
  // Just before the driver's call in each frame.
  virtual void BeforeDriver(uint32_t frame, Presenter& presenter) = 0;
  // At the end of the report, with ZRV_DDPreDeinitialize's answer.
  virtual void Report(uint32_t deinitialised) = 0;
};

// The extra options of `command` ("show" or "settings"), added to its own.
std::vector<OptionRule> TestOptionRules(const std::string& command);

// show's hooks for the test options given; null when none was given. False with a one-line
// reason for a bad value.
bool MakeShowTestHooks(const ParsedArguments& parsed, std::unique_ptr<ShowTestHooks>* hooks,
                       std::string* error);

// settings' registry for the test options given; null when none was given (the machine's
// registry, then). False with a one-line reason for a bad value.
bool MakeTestRegistryView(const ParsedArguments& parsed, std::unique_ptr<RegistryView>* view,
                          std::string* error);

}  // namespace zu::tool
