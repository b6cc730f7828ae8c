#pragma once
// Rows between inaccessible pages, for the kernels' tests on both systems.
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#define ZU_HAVE_GUARD_PAGES 1
#elif __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#define ZU_HAVE_GUARD_PAGES 1
#endif

#ifdef ZU_HAVE_GUARD_PAGES
namespace zu::testing {

// Mapped pages between two inaccessible ones: a row placed at either end shows at once, as a
// fault, any access before its first byte or after its last.
class GuardedPages {
 public:
#ifdef _WIN32
  explicit GuardedPages(size_t bytes) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page_ = info.dwPageSize;
    inner_ = (bytes + page_ - 1) / page_ * page_;
    map_ = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, inner_ + 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (map_ == nullptr) return;
    DWORD old;
    VirtualProtect(map_, page_, PAGE_NOACCESS, &old);
    VirtualProtect(map_ + page_ + inner_, page_, PAGE_NOACCESS, &old);
  }
  ~GuardedPages() {
    if (map_ != nullptr) VirtualFree(map_, 0, MEM_RELEASE);
  }
#else
  explicit GuardedPages(size_t bytes) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    inner_ = (bytes + page_ - 1) / page_ * page_;
    void* m = mmap(nullptr, inner_ + 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    if (m == MAP_FAILED) return;
    map_ = static_cast<uint8_t*>(m);
    mprotect(map_, page_, PROT_NONE);
    mprotect(map_ + page_ + inner_, page_, PROT_NONE);
  }
  ~GuardedPages() {
    if (map_ != nullptr) munmap(map_, inner_ + 2 * page_);
  }
#endif
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;

  bool ok() const { return map_ != nullptr; }
  uint8_t* AtStart() { return map_ + page_; }
  uint8_t* EndingAtEnd(size_t bytes) { return map_ + page_ + inner_ - bytes; }

 private:
  size_t page_ = 0, inner_ = 0;
  uint8_t* map_ = nullptr;
};

}  // namespace zu::testing
#endif
