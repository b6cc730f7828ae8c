#pragma once
// Files in and out; "-" names standard input or output. Errors are one line without the file
// name; callers add it (DisplayName).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tool/codec.h"

namespace zu::tool {

// No picture the decoders accept comes in a larger file.
constexpr uint64_t kMaxInputBytes = uint64_t{1} << 30;

// "standard input" or "standard output" for "-", else the path.
std::string DisplayName(const std::string& path, bool output);

// An input opened for reading with its first bytes read at once, so that its kind is known
// before the rest is read: a regular file over kMaxInputBytes, a folder or an empty file is
// refused before any of it is read. As a ByteSource it gives the file from its first byte (the
// head again, then the rest), pipes alike, and stops with a failure once more than
// kMaxInputBytes would be read.
class InputFile : public ByteSource {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() override;

  bool Open(const std::string& path, std::string* error);

  const uint8_t* head() const { return head_; }
  size_t headSize() const { return headSize_; }

  size_t Read(uint8_t* buffer, size_t size) override;
  std::string failure() const override { return failure_; }

  // The whole file, head included, up to kMaxInputBytes.
  bool ReadAll(std::vector<uint8_t>* bytes, std::string* error);

 private:
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  uint8_t head_[16] = {};
  size_t headSize_ = 0;
  uint64_t served_ = 0;  // bytes given by Read, head included
  std::string failure_;
};

// The output, written to a temporary file in the target's folder and renamed over the target by
// Commit, so that a failed run leaves neither a partial file nor the temporary one. The
// temporary file is made with the target's final permissions: an existing file's, else those a
// new file gets. A symbolic link is followed and its target written. "-" writes to standard
// output instead (what was written before a failure stays written).
class OutputFile : public ByteSink {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() override;  // removes the temporary file unless committed

  bool Open(const std::string& path, std::string* error);
  bool Write(const uint8_t* data, size_t size) override;
  std::string failure() const override { return failure_; }
  bool Commit(std::string* error);

 private:
  std::FILE* file_ = nullptr;
  bool toStdout_ = false;
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::string failure_;
};

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error);

}  // namespace zu::tool
