// Frames with any surfaces, rectangles, settings, injected faults and kernel level, in system or
// video memory. After every frame: no surface left locked, a status the driver defines, the
// second surface and everything of the first outside the composition area unchanged, the first
// as the frame model and the C kernels leave it, and after de-initialisation no live block.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/pixel_format_code.h"
#include "common/slot_table.h"
#include "common/status.h"
#include "compose/kernels/cpu_level.h"
#include "driver/hooks.h"
#include "fuzz/byte_reader.h"
#include "fuzz/composed_area.h"
#include "fuzz/expected_status.h"
#include "fuzz/frame_case.h"
#include "fuzz/require.h"
#include "fuzz/row_path_counts.h"
#include "model/report_line.h"
#include "platform/portable/block_limit.h"
#include "platform/portable/memory_surface.h"
#include "platform/portable/registry_store.h"
#include "settings/slot_key_path.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/cpu_level_environment.h"
#include "tests/support/frame_model.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_surface.h"

namespace zu::fuzz {

namespace {

using testing::SurfaceOp;
using testing::TestSurface;

constexpr int kMaxFramesPerInput = 4;

// The harness's byte loops are kept out of the fuzzer's coverage instrumentation, which traces
// each of their comparisons; they steer nothing.
#define ZU_NOT_TRACED __attribute__((no_sanitize("coverage")))

// Any content will do as long as a stray write is likely to change a byte; xorshift, eight bytes
// a step, is much faster than the surface's own FillRandom for the larger surfaces.
ZU_NOT_TRACED std::unique_ptr<TestSurface> MakeSurface(const SurfaceLayout& s, uint32_t seed) {
  auto surface = std::make_unique<TestSurface>(s.width, s.height, s.format, s.pitch, s.baseOffset);
  uint64_t state = 0x9E3779B97F4A7C15u ^ seed;
  uint8_t* memory = surface->memory();
  const size_t size = surface->memorySize();
  for (size_t i = 0; i < size; i += sizeof state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::memcpy(memory + i, &state, size - i < sizeof state ? size - i : sizeof state);
  }
  return surface;
}

void ApplySettings(const FrameCase& c) {
  if (c.slot >= kSlotCount) return;
  const SettingsChoice& s = c.settings;
  SlotSettings& slot = SlotTable[c.slot];
  if (!s.viaRegistry) {
    slot = s.values;
    return;
  }
  platform::RegistryStore store;
  for (uint32_t i = 0; i < kSlotValueCount; ++i) {
    if (s.present[i])
      store.SetDword(SlotStorePath(c.slot), kSlotValueNames[i], s.values[SlotValue(i)]);
  }
  platform::InstallRegistryStore(store);
  ZU_REQUIRE(ZRV_DDPostInitialize(0, c.slot, 1, 1, 1) == RESULT_OK);
  for (uint32_t i = 0; i < kSlotValueCount; ++i) {
    ZU_REQUIRE(slot[SlotValue(i)] == (s.present[i] ? s.values[SlotValue(i)] : 0));
  }
}

// Sets the first surface's flags outright and then adds the second's. With one object and describe
// {true, false}, a plain assignment for the second would clear the flag just set.
void InjectFaults(const FaultPlan& f, TestSurface& first, TestSurface& second) {
  first.failDescribe = f.describe[0];
  first.failPixelFormat = f.pixelFormat[0];
  first.failLock = f.lock[0];
  // One object passed twice carries the faults of both.
  second.failDescribe = second.failDescribe || f.describe[1];
  second.failPixelFormat = second.failPixelFormat || f.pixelFormat[1];
  second.failLock = second.failLock || f.lock[1];
}

bool AnyFault(const TestSurface& s) { return s.failDescribe || s.failPixelFormat || s.failLock; }

bool DefinedStatus(Status s) {
  return s == RESULT_OK || s == RESULT_INVALID_REQUEST || s == RESULT_OUT_OF_MEMORY ||
         s == RESULT_UNSUPPORTED_FORMAT || s == RESULT_INVALID_ARGUMENT || s == RESULT_LOCK_FAILED;
}

// Every lock that succeeded is undone by exactly one unlock with the base it yielded, and the
// second surface is unlocked before the first.
void CheckLockPairing(const TestSurface* first, const TestSurface* second) {
  // The two vectors form one stack of open locks, with the base and the surface at the same index.
  std::vector<const uint8_t*> held;
  std::vector<const testing::GuardedSurface*> holders;
  for (const testing::SurfaceCall& call : testing::SurfaceCallLog()) {
    // A lock that yielded no base failed, so no unlock may follow for it.
    if (call.op == SurfaceOp::kLock && call.base != nullptr) {
      held.push_back(call.base);
      holders.push_back(call.surface);
    } else if (call.op == SurfaceOp::kUnlock) {
      ZU_REQUIRE(!held.empty());
      // Comparing with the top of the stack enforces the reverse order: after locking first and
      // then second, an unlock of first fails here.
      ZU_REQUIRE(holders.back() == call.surface && held.back() == call.base);
      held.pop_back();
      holders.pop_back();
    }
  }
  ZU_REQUIRE(held.empty());
  ZU_REQUIRE(!first->locked() && !second->locked());
}

std::string ExpectedReport(const FrameCase& c, SurfaceHandle first, SurfaceHandle second,
                           Status status) {
  return model::ReportLine(c.slot, c.hostValue, reinterpret_cast<uintptr_t>(first),
                           reinterpret_cast<uintptr_t>(second), status, 0);
}

// The size counts only when there is a block; two empty buffers match whatever sizes they hold.
bool SameBuffer(const StagingBuffer& a, const StagingBuffer& b) {
  return a.block == b.block && (a.block == nullptr || a.size == b.size);
}

// The frame's two surfaces, filled from the case's seed; one object serves as both when the case
// says so.
struct SurfacePair {
  // The owners keep the surfaces alive and the raw pointers only borrow from them. For a shared
  // object secondOwned stays null and both pointers name the first. Moving the pair leaves the
  // surfaces where they are, so the pointers stay valid.
  std::unique_ptr<TestSurface> firstOwned;
  std::unique_ptr<TestSurface> secondOwned;
  TestSurface* first;
  TestSurface* second;
};

SurfacePair MakeSurfaces(const FrameCase& c) {
  SurfacePair pair;
  pair.firstOwned = MakeSurface(c.surfaces[0], c.fillSeed);
  if (!c.sameObject) pair.secondOwned = MakeSurface(c.surfaces[1], c.fillSeed + 1);
  pair.first = pair.firstOwned.get();
  pair.second = c.sameObject ? pair.first : pair.secondOwned.get();
  pair.first->SetVideoMemory(c.videoMemory);
  pair.second->SetVideoMemory(c.videoMemory);
  return pair;
}

ZU_NOT_TRACED bool ChangedOnlyWhereWritable(const std::vector<uint8_t>& before,
                                            const std::vector<uint8_t>& after,
                                            const std::vector<uint8_t>& writable) {
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] != before[i] && !writable[i]) return false;
  }
  return true;
}

// The input's level for one frame, lowered to what the process may use; the process's cap again
// when the frame ends.
struct FrameLevel {
  explicit FrameLevel(CpuLevel wanted) {
    const CpuLevel allowed = testing::AllowedCpuLevel();
    CapCpuLevel(wanted < allowed ? wanted : allowed);
  }
  ~FrameLevel() { testing::LiftCpuLevelCap(); }
  FrameLevel(const FrameLevel&) = delete;
  FrameLevel& operator=(const FrameLevel&) = delete;
};

void CountRowPaths(const FrameCase& c, TestSurface& first, TestSurface& second,
                   const Rectangle& firstRect, const Rectangle& secondRect, PixelFormatCode code,
                   uint32_t type) {
  if (!CountingRowPaths() || type > 2 || (code != 15 && code != 16 && code != 24 && code != 32)) {
    return;
  }
  CountComposedFrame({c.cpuLevel,
                      ActiveCpuLevel(),
                      c.videoMemory,
                      type != 0,
                      code,
                      {first.topLeft(), first.pitch(), firstRect},
                      {second.topLeft(), second.pitch(), secondRect}});
}

// What the hook is called with: the surfaces and rectangles after the case's argument fault,
// and whether the frame may be composed at all.
struct FrameCall {
  Rectangle firstRect, secondRect;  // what the frame composes
  SurfaceHandle firstArg, secondArg;
  const Rectangle* firstRectArg;
  const Rectangle* secondRectArg;
  bool valid;
};

FrameCall CallFor(const FrameCase& c, TestSurface* first, TestSurface* second) {
  const Rectangle wholeFirst{0, 0, static_cast<int32_t>(first->width()),
                             static_cast<int32_t>(first->height())};
  const Rectangle wholeSecond{0, 0, static_cast<int32_t>(second->width()),
                              static_cast<int32_t>(second->height())};
  FrameCall call{};
  call.firstRect = c.rectHook ? c.rects[0] : wholeFirst;
  call.secondRect = c.rectHook ? c.rects[1] : wholeSecond;
  call.firstArg = c.argumentFault == ArgumentFault::kNullFirst ? nullptr : first;
  call.secondArg = c.argumentFault == ArgumentFault::kNullSecond ? nullptr : second;
  call.firstRectArg = c.argumentFault == ArgumentFault::kNullFirstRect ? nullptr : &c.rects[0];
  call.secondRectArg = c.argumentFault == ArgumentFault::kNullSecondRect ? nullptr : &c.rects[1];
  const bool argumentsValid = c.slot < kSlotCount && c.argumentFault == ArgumentFault::kNone;
  // With the whole-surface hook a null rectangle means nothing.
  const bool nullRectangle = c.argumentFault == ArgumentFault::kNullFirstRect ||
                             c.argumentFault == ArgumentFault::kNullSecondRect;
  call.valid = argumentsValid || (!c.rectHook && nullRectangle && c.slot < kSlotCount);
  return call;
}

Status CallHook(const FrameCase& c, const FrameCall& call) {
  return c.rectHook ? ZRV_DDPreDisplayRect(0, c.slot, c.hostValue, call.firstArg, call.firstRectArg,
                                           call.secondArg, call.secondRectArg)
                    : ZRV_DDPreDisplay(0, c.slot, c.hostValue, call.firstArg, call.secondArg);
}

// The hook's call with the faults armed and its calls recorded: a defined status, every lock
// undone, the guards intact, the report line exactly when it failed, no surface touched when
// the arguments are refused.
Status CallAndCheckTheCall(const FrameCase& c, const FrameCall& call, const TestSurface* first,
                           const TestSurface* second) {
  testing::CaptureDebugLines(true);
  testing::RecordSurfaceCalls(true);
  testing::FailNthAllocation(c.faults.failAllocation);
  errno = 0;
  const Status status = CallHook(c, call);
  testing::FailNthAllocation(0);

  ZU_REQUIRE(DefinedStatus(status));
  CheckLockPairing(first, second);
  ZU_REQUIRE(first->GuardsIntact() && second->GuardsIntact());
  const std::vector<std::string>& lines = testing::CapturedDebugLines();
  if (status == RESULT_OK) {
    ZU_REQUIRE(lines.empty());
  } else {
    ZU_REQUIRE(lines.size() == 1 &&
               lines[0] == ExpectedReport(c, call.firstArg, call.secondArg, status));
  }
  testing::CaptureDebugLines(false);
  testing::RecordSurfaceCalls(false);
  if (!call.valid) {
    ZU_REQUIRE(status == RESULT_INVALID_ARGUMENT);
    ZU_REQUIRE(testing::SurfaceCallLog().empty());
  }
  return status;
}

// The status that the independent rules predict for a frame without faults, and what became of
// the slot's staging buffers and the allocations.
void CheckStatusAndBuffers(const FrameCase& c, const FrameCall& call, Status status,
                           const TestSurface& first, const TestSurface& second,
                           const SlotState& stateBefore, uint64_t allocationsBefore) {
  const uint32_t type = c.slot < kSlotCount ? SlotTable[c.slot].anaglyphType : 0;
  if (type > 2 || AnyFault(first) || AnyFault(second)) ZU_REQUIRE(status != RESULT_OK);
  if (call.valid && !AnyFault(first) && !AnyFault(second) && c.faults.failAllocation == 0) {
    const CleanFrame clean{type,
                           first.format().rgbBitCount,
                           first.format().greenMask,
                           second.format().rgbBitCount,
                           c.sameObject,
                           {call.firstRect, first.width(), first.height(), first.pitch()},
                           {call.secondRect, second.width(), second.height(), second.pitch()},
                           platform::kLargestBlock};
    ZU_REQUIRE(status == ExpectedStatus(clean));
  }
  if (type != 0) ZU_REQUIRE(testing::AllocationCount() == allocationsBefore);
  if (c.slot >= kSlotCount) return;
  const SlotState& state = SlotTable[c.slot];
  if (status == RESULT_OUT_OF_MEMORY) {
    ZU_REQUIRE(type == 0 && !state.staging.first.block && !state.staging.second.block);
  } else if (status == RESULT_INVALID_REQUEST || status == RESULT_INVALID_ARGUMENT ||
             status == RESULT_LOCK_FAILED) {
    ZU_REQUIRE(testing::AllocationCount() == allocationsBefore);
    ZU_REQUIRE(SameBuffer(state.staging.first, stateBefore.staging.first));
    ZU_REQUIRE(SameBuffer(state.staging.second, stateBefore.staging.second));
  } else if (type == 0 && status == RESULT_OK) {
    ZU_REQUIRE(state.staging.first.block && state.staging.second.block);
  }
}

// A composed frame: the first surface changed only inside its composition area, and there
// exactly as the frame model, from the pixel rules alone, on copies of the memory.
void CheckComposedBytes(const FrameCase& c, const FrameCall& call, TestSurface& first,
                        TestSurface& second, const std::vector<uint8_t>& firstBefore,
                        const std::vector<uint8_t>& secondBefore,
                        const std::vector<uint8_t>& firstAfter) {
  const SlotState& settings = SlotTable[c.slot];
  const uint32_t type = settings.anaglyphType;
  const PixelFormatCode code =
      PixelFormatCodeOf(first.format().rgbBitCount, first.format().greenMask);
  std::vector<uint8_t> writable(first.memorySize(), 0);
  const FirstSurfaceLayout layout{first.pitch(), first.topLeft() - first.memory(),
                                  first.memorySize()};
  ZU_REQUIRE(MarkComposedArea(call.firstRect, call.secondRect, code, type != 0, layout, writable));
  ZU_REQUIRE(ChangedOnlyWhereWritable(firstBefore, firstAfter, writable));

  std::vector<uint8_t> expected = firstBefore;
  std::vector<uint8_t> secondCopy = secondBefore;
  testing::ModelCompose(
      testing::ModelViewOf(first, expected, call.firstRect),
      testing::ModelViewOf(second, c.sameObject ? expected : secondCopy, call.secondRect), code,
      settings);
  ZU_REQUIRE(expected == firstAfter);
  CountRowPaths(c, first, second, call.firstRect, call.secondRect, code, type);
}

// The C row kernels are the reference: the same frame through them gives the same bytes.
void CheckAgainstTheCKernels(const FrameCase& c, const std::vector<uint8_t>& firstAfter) {
  if (ActiveCpuLevel() == CpuLevel::kC) return;
  const SurfacePair surfaces = MakeSurfaces(c);
  CapCpuLevel(CpuLevel::kC);
  const Status status =
      c.rectHook ? ZRV_DDPreDisplayRect(0, c.slot, c.hostValue, surfaces.first, &c.rects[0],
                                        surfaces.second, &c.rects[1])
                 : ZRV_DDPreDisplay(0, c.slot, c.hostValue, surfaces.first, surfaces.second);
  ZU_REQUIRE(status == RESULT_OK);
  ZU_REQUIRE(surfaces.first->Snapshot() == firstAfter);
}

void RunFrame(const FrameCase& c) {
  const FrameLevel level(c.cpuLevel);
  const SurfacePair surfaces = MakeSurfaces(c);
  TestSurface* first = surfaces.first;
  TestSurface* second = surfaces.second;
  ApplySettings(c);
  InjectFaults(c.faults, *first, *second);
  const FrameCall call = CallFor(c, first, second);

  const std::vector<uint8_t> firstBefore = first->Snapshot();
  const std::vector<uint8_t> secondBefore = second->Snapshot();
  const SlotState stateBefore = c.slot < kSlotCount ? SlotTable[c.slot] : SlotState{};
  const uint64_t allocationsBefore = testing::AllocationCount();

  const Status status = CallAndCheckTheCall(c, call, first, second);
  if (!c.sameObject) ZU_REQUIRE(second->Snapshot() == secondBefore);
  CheckStatusAndBuffers(c, call, status, *first, *second, stateBefore, allocationsBefore);

  const std::vector<uint8_t> firstAfter = first->Snapshot();
  if (status != RESULT_OK) {
    ZU_REQUIRE(firstAfter == firstBefore);
    return;
  }
  CheckComposedBytes(c, call, *first, *second, firstBefore, secondBefore, firstAfter);
  CheckAgainstTheCKernels(c, firstAfter);
}

}  // namespace

}  // namespace zu::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zu;
  fuzz::ByteReader in(data, size);
  // Runs at least one frame, even for empty input, and then continues while bytes remain, up to
  // the limit.
  for (int frame = 0; frame < fuzz::kMaxFramesPerInput && (frame == 0 || !in.empty()); ++frame) {
    fuzz::RunFrame(fuzz::DecodeFrame(in));
  }
  // The slot table outlives this call, so every slot is released and reset to make the next input
  // start from the same state. The blocks are checked before the entry is overwritten, as the
  // reset would drop the pointers to any that remained.
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    ZU_REQUIRE(ZRV_DDPreDeinitialize(0, slot, 1, 1, 1) == RESULT_OK);
    ZU_REQUIRE(!SlotTable[slot].staging.first.block && !SlotTable[slot].staging.second.block);
    SlotTable[slot] = SlotState{};
  }
  ZU_REQUIRE(testing::LiveBlockCount() == 0);
  return 0;
}
