// The built shared library, opened as a host would open it: its dynamic symbol table names the
// sixteen hooks and nothing else, and each resolves to a working hook.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifndef ZU_DRIVER_LIBRARY
#error "ZU_DRIVER_LIBRARY must name the built driver library"
#endif

namespace {

const std::set<std::string> kHooks = {
    "ZRV_DDPostInitialize",  "ZRV_DDPreDeinitialize",   "ZRV_DDPreStart",
    "ZRV_DDPostStart",       "ZRV_DDPreQueue",          "ZRV_DDPostQueue",
    "ZRV_DDPreDisplay",      "ZRV_DDPostDisplay",       "ZRV_DDPrePause",
    "ZRV_DDPostPause",       "ZRV_DDConfigure",         "ZRV_DDInterlaceStart",
    "ZRV_DDInterlaceStop",   "ZRV_DDInterlaceReversed", "ZRV_DDPreDisplayRect",
    "ZRV_DDPostInitializeEx"};

// Collects the names that the library defines in its dynamic symbol table. It walks the section
// headers to the first SHT_DYNSYM section, follows that section's link to its string table, and
// looks up each defined entry there. Returns false when there is no such section or when a header
// or table reaches past the end of the image. The three types select the 32-bit or 64-bit ELF
// layout.
template <typename Ehdr, typename Shdr, typename Sym>
bool ReadDefinedDynamicSymbols(const std::vector<char>& image, std::set<std::string>* names) {
  if (image.size() < sizeof(Ehdr)) return false;
  // Headers and symbols are copied out with memcpy because the byte buffer promises no alignment
  // for these structures.
  Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  auto section = [&](size_t index, Shdr* out) {
    // The step between headers comes from the file's e_shentsize and not from sizeof(Shdr). With
    // 64-byte entries, section 3 starts 192 bytes after e_shoff.
    const size_t at = header.e_shoff + index * header.e_shentsize;
    if (at + sizeof(Shdr) > image.size()) return false;
    std::memcpy(out, image.data() + at, sizeof(Shdr));
    return true;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Shdr symbols, strings;
    if (!section(i, &symbols)) return false;
    if (symbols.sh_type != SHT_DYNSYM) continue;
    // For a SHT_DYNSYM section, sh_link is the section index of the string table that holds its
    // names.
    if (!section(symbols.sh_link, &strings)) return false;
    if (symbols.sh_offset + symbols.sh_size > image.size() ||
        strings.sh_offset + strings.sh_size > image.size()) {
      return false;
    }
    // The condition admits whole entries only: 100 bytes of 24-byte symbols give entries at 0, 24,
    // 48 and 72, and the remaining 4 bytes are not read.
    for (size_t at = symbols.sh_offset; at + sizeof(Sym) <= symbols.sh_offset + symbols.sh_size;
         at += sizeof(Sym)) {
      Sym symbol;
      std::memcpy(&symbol, image.data() + at, sizeof symbol);
      // Undefined entries are what the library imports; the first entry is always empty.
      if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size) continue;
      // st_name is an offset into the string table, and the name runs from there to its
      // terminating zero.
      names->insert(std::string(image.data() + strings.sh_offset + symbol.st_name));
    }
    return true;
  }
  return false;
}

TEST(ExportsTest, DynamicSymbolTableNamesExactlyTheSixteenHooks) {
  std::ifstream file(ZU_DRIVER_LIBRARY, std::ios::binary);
  ASSERT_TRUE(file) << ZU_DRIVER_LIBRARY;
  const std::vector<char> image{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  // Must come first: the magic number and the class byte are read from these leading bytes.
  ASSERT_GT(image.size(), size_t{EI_NIDENT});
  ASSERT_EQ(std::memcmp(image.data(), ELFMAG, SELFMAG), 0);
  std::set<std::string> names;
  // The class byte decides the layout, since the header and symbol fields differ in width and
  // order between the two ELF classes.
  const bool read =
      image[EI_CLASS] == ELFCLASS64
          ? ReadDefinedDynamicSymbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(image, &names)
          : ReadDefinedDynamicSymbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(image, &names);
  ASSERT_TRUE(read) << "no dynamic symbol table";
  // Comparing whole sets catches a missing hook as well as an extra export; the order in the table
  // does not matter.
  EXPECT_EQ(names, kHooks);
}

class LoadedDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves every function reference at load time, so an unresolved one fails here and
    // not in the middle of a test. RTLD_LOCAL keeps the library's symbols out of later global
    // lookups.
    library_ = dlopen(ZU_DRIVER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there is no handle to close.
    if (library_ != nullptr) dlclose(library_);
  }
  template <typename Function>
  Function Find(const char* name) {
    void* address = dlsym(library_, name);
    // A fatal ASSERT needs a function returning void, so a missing symbol is only recorded here
    // and the null goes back to the caller, which has to check it before calling.
    EXPECT_NE(address, nullptr) << name << ": " << dlerror();
    return reinterpret_cast<Function>(address);
  }
  void* library_ = nullptr;
};

TEST_F(LoadedDriverTest, EveryHookResolvesAndAnswers) {
  using NoWork = uint32_t (*)();
  const struct {
    const char* name;
    uint32_t result;
  } noWork[] = {{"ZRV_DDPreStart", 0},      {"ZRV_DDPostStart", 0},
                {"ZRV_DDPostQueue", 0},     {"ZRV_DDPostDisplay", 0},
                {"ZRV_DDPrePause", 0},      {"ZRV_DDPostPause", 0},
                {"ZRV_DDConfigure", 0},     {"ZRV_DDInterlaceStart", 5},
                {"ZRV_DDInterlaceStop", 5}, {"ZRV_DDInterlaceReversed", 5}};
  for (const auto& h : noWork) {
    const NoWork hook = Find<NoWork>(h.name);
    if (hook != nullptr) {
      EXPECT_EQ(hook(), h.result) << h.name;
    }
  }

  using SlotHook = uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
  // The order matters for slot 0: both initialising hooks run before the de-initialising one, so
  // the slot is not left initialised.
  for (const char* name :
       {"ZRV_DDPostInitialize", "ZRV_DDPostInitializeEx", "ZRV_DDPreDeinitialize"}) {
    const SlotHook hook = Find<SlotHook>(name);
    if (hook == nullptr) continue;
    // Slot 4 is the first index past the four slots.
    EXPECT_EQ(hook(0, 4, 1, 1, 1), 0x60001u) << name;
    // The library's own registry store is empty: the settings become 0 and the hook succeeds.
    EXPECT_EQ(hook(0, 0, 1, 1, 1), 0u) << name;
  }

  using PreQueue =
      uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t*);
  if (const PreQueue hook = Find<PreQueue>("ZRV_DDPreQueue")) {
    // Starts at 7 so that a 0 afterwards proves that the hook wrote it. The call also succeeds
    // with slot 9, which the initialising and frame hooks would refuse.
    uint32_t counter = 7;
    EXPECT_EQ(hook(0, 9, 0, 0, 0, 0, 0, &counter), 0u);
    EXPECT_EQ(counter, 0u);
  }

  // Frames with no surfaces are refused before anything is touched; the library's plain
  // platform writes the report line to stderr, with errno as the last-error value.
  const std::string refused =
      "ZUVODIZE_ZU::ZRV_DDPreDisplay(00000000, 00000001, 00000000, 00000000) - error = 00060001 "
      "(0)\n";
  using PreDisplay = uint32_t (*)(uint32_t, uint32_t, uint32_t, void*, void*);
  if (const PreDisplay hook = Find<PreDisplay>("ZRV_DDPreDisplay")) {
    ::testing::internal::CaptureStderr();
    // The report ends with errno, so it is set after the capture has started, whose own calls
    // could change it.
    errno = 0;
    EXPECT_EQ(hook(0, 0, 1, nullptr, nullptr), 0x60001u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), refused);
  }
  using PreDisplayRect =
      uint32_t (*)(uint32_t, uint32_t, uint32_t, void*, const void*, void*, const void*);
  if (const PreDisplayRect hook = Find<PreDisplayRect>("ZRV_DDPreDisplayRect")) {
    ::testing::internal::CaptureStderr();
    errno = 0;
    EXPECT_EQ(hook(0, 0, 1, nullptr, nullptr, nullptr, nullptr), 0x60001u);
    // The rectangle hook is expected to report under the name ZRV_DDPreDisplay, with the same four
    // values, so one string serves both hooks.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), refused);
  }
}

}  // namespace
