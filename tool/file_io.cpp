#include "tool/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#define ZU_PROCESS_ID _getpid
#else
#include <unistd.h>
#define ZU_PROCESS_ID getpid
#endif

namespace zu::tool {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A name from the command line as the file system's path. Windows hands the program its
// arguments in the ANSI code page, which std::filesystem does not take narrow strings in.
fs::path PathOfName(const std::string& name) {
#ifdef _WIN32
  const int size = static_cast<int>(name.size());
  std::wstring wide(
      static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), static_cast<int>(wide.size()));
  return fs::path(wide);
#else
  return fs::path(name);
#endif
}

std::FILE* OpenPath(const fs::path& path, bool write) {
#ifdef _WIN32
  return _wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
  return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

// Back to the file's start, only where it has one: on Windows, seeking a pipe can succeed and
// drop what was read of it.
bool Rewind(std::FILE* file) {
#ifdef _WIN32
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
#endif
  return std::fseek(file, 0, SEEK_SET) == 0;
}

// The file a path names once the symbolic links of its last part are followed (a link to a
// missing file names that file).
bool FollowLinks(fs::path path, fs::path* target, std::string* error) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code code;
    if (!fs::is_symlink(fs::symlink_status(path, code))) {
      *target = path;
      return true;
    }
    const fs::path next = fs::read_symlink(path, code);
    if (code) {
      *error = "cannot follow the symbolic link: " + code.message();
      return false;
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  *error = "too many levels of symbolic links";
  return false;
}

}  // namespace

InputFile::~InputFile() {
  if (joined_ != nullptr) std::fclose(joined_);
  if (file_ != nullptr) std::fclose(file_);
}

bool InputFile::Open(const std::string& name, std::string* error) {
  const fs::path path = PathOfName(name);
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (fs::is_directory(status)) {
    *error = "is a directory";
    return false;
  }
  if (fs::is_regular_file(status)) {
    const uintmax_t size = fs::file_size(path, code);
    if (!code && size > kMaxInputBytes) {
      *error = "file too large (" + std::to_string(size) + " bytes; the limit is 1 GiB)";
      return false;
    }
  }
  file_ = OpenPath(path, false);
  if (file_ == nullptr) {
    *error = ErrnoText("cannot open");
    return false;
  }
  headSize_ = std::fread(head_, 1, sizeof head_, file_);
  if (headSize_ == 0) {
    *error = std::ferror(file_) ? ErrnoText("cannot read") : "empty file";
    return false;
  }
  return true;
}

std::FILE* InputFile::StreamFromStart() {
  if (Rewind(file_)) return file_;
#ifdef __GLIBC__
  if (joined_ == nullptr) {
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
      auto* input = static_cast<InputFile*>(cookie);
      if (input->headServed_ < input->headSize_) {
        const size_t n = std::min(size, input->headSize_ - input->headServed_);
        std::memcpy(buffer, input->head_ + input->headServed_, n);
        input->headServed_ += n;
        return static_cast<ssize_t>(n);
      }
      const size_t n = std::fread(buffer, 1, size, input->file_);
      return n == 0 && std::ferror(input->file_) ? -1 : static_cast<ssize_t>(n);
    };
    joined_ = fopencookie(this, "rb", functions);
  }
  return joined_;
#else
  return nullptr;
#endif
}

bool InputFile::ReadAll(std::vector<uint8_t>* bytes, std::string* error) {
  bytes->assign(head_, head_ + headSize_);
  if (Rewind(file_)) bytes->clear();
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) {
    if (bytes->size() + got > kMaxInputBytes) {
      *error = "file too large (over 1 GiB)";
      return false;
    }
    bytes->insert(bytes->end(), chunk, chunk + got);
  }
  if (std::ferror(file_)) {
    *error = ErrnoText("cannot read");
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& name, const std::vector<uint8_t>& bytes,
                         std::string* error) {
  fs::path target;
  if (!FollowLinks(PathOfName(name), &target, error)) return false;
  fs::path temporary = target;
  temporary.replace_filename(fs::path(".") += target.filename());
  temporary += ".tmp" + std::to_string(ZU_PROCESS_ID());
  std::FILE* file = OpenPath(temporary, true);
  if (file == nullptr) {
    *error = ErrnoText("cannot create");
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (!ok) *error = ErrnoText("cannot write");
  if (std::fclose(file) != 0 && ok) {
    *error = ErrnoText("cannot write");
    ok = false;
  }
  std::error_code code;
  const fs::file_status existing = fs::status(target, code);
  if (ok && fs::is_regular_file(existing)) {
    fs::permissions(temporary, existing.permissions(), code);
    if (code) {
      *error = "cannot keep the file's permissions: " + code.message();
      ok = false;
    }
  }
  if (ok) {
    fs::rename(temporary, target, code);
    if (code) {
      *error = "cannot rename the temporary file onto it: " + code.message();
      ok = false;
    }
  }
  if (!ok) fs::remove(temporary, code);
  return ok;
}

}  // namespace zu::tool
