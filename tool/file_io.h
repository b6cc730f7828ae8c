#pragma once
// Files in and out. Errors are one line without the file name; callers add it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zu::tool {

// No picture the decoders accept comes in a larger file.
constexpr uint64_t kMaxInputBytes = uint64_t{1} << 30;

// An input opened for reading with its first bytes read at once, so that its kind is known
// before the rest is read: a regular file over kMaxInputBytes, a folder or an empty file is
// refused before any of it is read.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  bool Open(const std::string& path, std::string* error);

  const uint8_t* head() const { return head_; }
  size_t headSize() const { return headSize_; }
  // The file from its first byte, for a reader that takes it in a stream: the file itself
  // sought back to its start, or for a pipe (with glibc) a stream that gives the head again and
  // then the rest. Null where neither is possible; the stream belongs to this object.
  std::FILE* StreamFromStart();
  // The whole file, head included, up to kMaxInputBytes.
  bool ReadAll(std::vector<uint8_t>* bytes, std::string* error);

 private:
  std::FILE* file_ = nullptr;
  std::FILE* joined_ = nullptr;  // the head, then file_
  size_t headServed_ = 0;
  uint8_t head_[16] = {};
  size_t headSize_ = 0;
};

// Writes to a temporary file in the target's folder and renames it over the target, so a
// failed run leaves neither a partial file nor the temporary one. A symbolic link is followed
// and its target written; an existing file keeps its permissions.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error);

}  // namespace zu::tool
