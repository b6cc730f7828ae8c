/*
 * Reads input under a size cap and writes output so that a named target is replaced only by a
 * complete file. InputFile::Open takes in the first bytes and Read hands them out again before it
 * goes on with the stream, which spares pipes from seeking. OutputFile collects everything in a
 * temporary file until Commit renames it; destroyed without Commit, it removes that file. Open
 * must have succeeded before any other reading, writing or committing call.
 */
#include "tool/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#define ZU_PROCESS_ID _getpid
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define ZU_PROCESS_ID getpid
#endif

namespace zu::tool {

namespace fs = std::filesystem;

namespace {

// Reads errno, so it must be called straight after the failing call, before another library call
// can change it.
std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A name from the command line as the file system's path. Windows hands the program its
// arguments in the ANSI code page, which std::filesystem does not take narrow strings in.
fs::path PathOfName(const std::string& name) {
#ifdef _WIN32
  // The first conversion, without a buffer, only returns the length needed; the second fills the
  // string. The explicit size keeps a terminator out of the count.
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

// The file a path names once the symbolic links of its last part are followed (a link to a
// missing file names that file).
bool FollowLinks(fs::path path, fs::path* target, std::string* error) {
  // The limit makes links that point at each other end in an error instead of looping forever.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code code;
    // symlink_status looks at the link itself, not at what it points to. A missing path is no link
    // either, so a file still to be created ends the search with success.
    if (!fs::is_symlink(fs::symlink_status(path, code))) {
      *target = path;
      return true;
    }
    const fs::path next = fs::read_symlink(path, code);
    if (code) {
      *error = "cannot follow the symbolic link: " + code.message();
      return false;
    }
    // A relative link counts from the folder that holds it: /a/link pointing to b/file becomes
    // /a/b/file.
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  *error = "too many levels of symbolic links";
  return false;
}

void MakeBinary(std::FILE* file) {
#ifdef _WIN32
  // Text mode would translate line endings and so corrupt picture data.
  _setmode(_fileno(file), _O_BINARY);
#else
  (void)file;
#endif
}

// A new file that nobody else has opened, with the permissions the target will have: those of
// the existing file, else those of a new file (the umask applied). Null with errno set.
std::FILE* CreateTemporary(const fs::path& target, fs::path* name) {
  // For out.png and process 123 this is .out.png.tmp123. Being in the target's own folder keeps
  // the later rename within one file system.
  fs::path stem = fs::path(".") += target.filename();
  stem += ".tmp" + std::to_string(ZU_PROCESS_ID());
#ifdef _WIN32
  *name = target;
  name->replace_filename(stem);
  return OpenPath(*name, true);
#else
  struct stat existing {};
  // Only a regular file passes its permissions on; anything else is treated as if a new file were
  // made.
  const bool replacing = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = target;
    name->replace_filename(stem);
    // Later attempts add a number, as in .out.png.tmp123-1, when a name is already taken.
    if (attempt != 0) *name += "-" + std::to_string(attempt);
    // O_EXCL refuses any existing name, so no other file is overwritten. When replacing, the file
    // starts readable by its owner alone until fchmod below sets the final permissions; 0666 is
    // narrowed by the umask.
    const int fd =
        ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return nullptr;
    if (replacing && ::fchmod(fd, existing.st_mode & 0777) != 0) {
      // Closing and unlinking may change errno, from which the caller builds its message, so the
      // value is kept across them.
      const int saved = errno;
      ::close(fd);
      ::unlink(name->c_str());
      errno = saved;
      return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      const int saved = errno;
      ::close(fd);
      ::unlink(name->c_str());
      errno = saved;
    }
    return file;
  }
  errno = EEXIST;
  return nullptr;
#endif
}

}  // namespace

std::string DisplayName(const std::string& path, bool output) {
  if (path != "-") return path;
  return output ? "standard output" : "standard input";
}

InputFile::~InputFile() {
  // Standard input is not owned and stays open.
  if (ownsFile_) std::fclose(file_);
}

bool InputFile::Open(const std::string& name, std::string* error) {
  if (name == "-") {
    file_ = stdin;
    MakeBinary(file_);
  } else {
    const fs::path path = PathOfName(name);
    std::error_code code;
    // An error here is not reported: a missing file passes both checks below and fails in
    // OpenPath, which supplies the reason.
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
    ownsFile_ = true;
  }
  // An input shorter than the head is fine and just gives a smaller headSize_; only zero bytes are
  // refused.
  headSize_ = std::fread(head_, 1, sizeof head_, file_);
  if (headSize_ == 0) {
    *error = std::ferror(file_) ? ErrnoText("cannot read") : "empty file";
    return false;
  }
  return true;
}

// A short or zero count can mean the end or a failure, so callers have to ask failure() to tell
// them apart.
size_t InputFile::Read(uint8_t* buffer, size_t size) {
  size_t given = 0;
  // Head bytes come first, over several calls if need be: with a 16-byte head and requests of 10,
  // the second call takes 6 from the head and 4 from the file.
  if (served_ < headSize_) {
    given = std::min(size, headSize_ - static_cast<size_t>(served_));
    std::memcpy(buffer, head_ + served_, given);
    served_ += given;
  }
  // Cannot wrap, because no read below goes beyond the room left and served_ therefore never
  // passes the limit.
  const uint64_t room = kMaxInputBytes - served_;
  if (given < size && room != 0) {
    const size_t got = std::fread(
        buffer + given, 1, static_cast<size_t>(std::min<uint64_t>(size - given, room)), file_);
    served_ += got;
    given += got;
    if (std::ferror(file_) && failure_.empty()) failure_ = ErrnoText("cannot read");
  }
  if (given < size && served_ == kMaxInputBytes && failure_.empty()) {
    // A pipe has no size to refuse it by in advance: it is refused once it gives more.
    uint8_t more = 0;
    // An input of exactly 1 GiB passes, since this extra read then finds nothing.
    if (std::fread(&more, 1, 1, file_) == 1)
      failure_ = "file too large (more than 1 GiB read; the limit is 1 GiB)";
  }
  return given;
}

// Starts where earlier Read calls stopped, so it gives the whole file only if there were none.
// After a failure `bytes` holds what had arrived until then.
bool InputFile::ReadAll(std::vector<uint8_t>* bytes, std::string* error) {
  bytes->clear();
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = Read(chunk, sizeof chunk)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
  if (!failure_.empty()) {
    *error = failure_;
    return false;
  }
  return true;
}

OutputFile::~OutputFile() {
  // A file still open here was never committed. Commit sets file_ to null, which keeps this from
  // closing it twice or touching the renamed file.
  if (file_ != nullptr && !toStdout_) {
    std::fclose(file_);
    std::error_code code;
    fs::remove(temporary_, code);
  }
}

bool OutputFile::Open(const std::string& name, std::string* error) {
  if (name == "-") {
    toStdout_ = true;
    file_ = stdout;
    MakeBinary(file_);
    return true;
  }
  fs::path target;
  // Links are resolved first because a rename onto a link would replace the link and not the file
  // behind it.
  if (!FollowLinks(PathOfName(name), &target, error)) return false;
  target_ = target;
  file_ = CreateTemporary(target, &temporary_);
  if (file_ == nullptr) {
    *error = ErrnoText("cannot create");
    return false;
  }
  return true;
}

bool OutputFile::Write(const uint8_t* data, size_t size) {
  // fwrite buffers, so a full disk may show up only when Commit flushes or closes.
  if (std::fwrite(data, 1, size, file_) == size) return true;
  failure_ = ErrnoText("cannot write");
  return false;
}

bool OutputFile::Commit(std::string* error) {
  if (toStdout_) {
    if (std::fflush(file_) != 0) {
      *error = ErrnoText("cannot write");
      return false;
    }
    return true;
  }
  const int closed = std::fclose(file_);
  // The stream is gone even when fclose reports an error, so the pointer is cleared before
  // anything else.
  file_ = nullptr;
  std::error_code code;
  if (closed != 0) {
    *error = ErrnoText("cannot write");
  } else {
    fs::rename(temporary_, target_, code);
    if (!code) return true;
    *error = "cannot rename the temporary file onto it: " + code.message();
  }
  // Reached when closing or renaming failed; the target has not been replaced.
  fs::remove(temporary_, code);
  return false;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error) {
  // The early returns below rely on the destructor to remove the temporary file.
  OutputFile out;
  if (!out.Open(path, error)) return false;
  if (!out.Write(bytes.data(), bytes.size())) {
    *error = out.failure();
    return false;
  }
  return out.Commit(error);
}

}  // namespace zu::tool
