/*
 * Turns registry export text into calls on a registry store. ApplyRegFile reads the bytes and
 * hands them to ApplyRegText, which decodes them, splits them into lines and runs a RegParser over
 * a copy of the store. The parser's methods share one cursor, line_ and pos_, and each moves it
 * past what it has recognised. A section line sets path_ and section_, and the value lines after
 * it act on them. The first error ends the run, and the copy replaces the caller's store only once
 * the whole text has been accepted.
 */
#include "platform/portable/reg_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/name_compare.h"
#include "platform/portable/registry_roots.h"

namespace zu::platform {

namespace {

constexpr const char* kHeader4 = "REGEDIT4";
constexpr const char* kHeader5 = "Windows Registry Editor Version 5.00";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Gives -1 for a character that is no hex digit, so callers test for >= 0 before using the result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One UTF-16 code unit per 8-bit character: units above 0xFF (and surrogate pairs) become '?',
// as a conversion to a Western code page would give for characters it lacks. A lone trailing
// byte counts as a unit of its own.
std::string NarrowUtf16(const uint8_t* bytes, size_t size, bool bigEndian) {
  std::string out;
  out.reserve(size / 2 + 1);
  for (size_t i = 0; i < size; i += 2) {
    // lo and hi are the first and second byte in memory order. Little-endian bytes 41 00 give 00
    // << 8 | 41 = 0x41, an 'A'; big-endian text has them as 00 41.
    const unsigned lo = bytes[i];
    const unsigned hi = i + 1 < size ? bytes[i + 1] : 0;
    const unsigned unit = bigEndian ? (lo << 8 | hi) : (hi << 8 | lo);
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;  // second half of a pair: already a '?'
    out.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
  }
  return out;
}

// Splits at '\n' and drops one '\r' before it. Because the loop runs while start <= size, empty
// text still gives one empty line, which ReadHeader relies on when it reads lines_[0].
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Keeps references to the lines, the file name and the store, so all three must outlive it. One
// object serves one Run, since the section and version state is not reset.
class RegParser {
 public:
  RegParser(const std::vector<std::string>& lines, const std::string& fileName,
            RegistryStore& store)
      : lines_(lines), fileName_(fileName), store_(store) {}

  bool Run(std::string* error) {
    if (!ReadHeader()) return Report(error);
    for (line_ = 1; line_ < lines_.size(); ++line_) {
      pos_ = 0;
      SkipBlanks();
      if (AtEnd() || Peek() == ';') continue;
      bool ok;
      if (Peek() == '[') {
        ok = ReadSection();
      } else if (Peek() == '"' || Peek() == '@') {
        ok = ReadValue();
      } else {
        ok = Fail("expected a [key] section, a \"name\"= or @= value, or a ; comment");
      }
      if (!ok) return Report(error);
    }
    return true;
  }

 private:
  // kNone lasts until the first section line; kKey sends values to path_; kDeleted has them parsed
  // but not stored.
  enum class Section { kNone, kKey, kDeleted };

  bool Report(std::string* error) {
    if (error != nullptr) *error = error_;
    return false;
  }
  bool Fail(const std::string& what) {
    error_ = fileName_ + ":" + std::to_string(line_ + 1) + ": " + what;
    return false;
  }

  const std::string& Line() const { return lines_[line_]; }
  bool AtEnd() const { return pos_ >= Line().size(); }
  // Needs a character at pos_; check AtEnd() or AtLineEnd() first.
  char Peek() const { return Line()[pos_]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek())) ++pos_;
  }
  // Nothing but blanks or a ; comment is left on the line.
  bool AtLineEnd() {
    SkipBlanks();
    return AtEnd() || Peek() == ';';
  }
  // Moves pos_ only on a match, so ReadValue can try one word after another from the same place.
  bool ConsumeNoCase(const char* word) {
    const size_t n = std::strlen(word);
    if (Line().size() - pos_ < n ||
        CompareNameNoCase(std::string_view(Line()).substr(pos_, n), word) != 0) {
      return false;
    }
    pos_ += n;
    return true;
  }

  bool ReadHeader() {
    line_ = 0;
    std::string first = lines_[0];
    while (!first.empty() && IsBlank(first.back())) first.pop_back();
    // Remembered because string data given as hex is UTF-16 in this form and 8-bit in the older
    // one.
    if (first == kHeader5) {
      version5_ = true;
      return true;
    }
    if (first == kHeader4) return true;
    return Fail(std::string("expected \"") + kHeader5 + "\" or \"" + kHeader4 +
                "\" as the first line");
  }

  bool ReadSection() {
    // The last ']' on the line closes the section, so a key name may itself contain one:
    // [HKLM\a]b] names HKLM\a]b.
    const size_t close = Line().rfind(']');
    if (close == std::string::npos || close < pos_) {
      return Fail("expected ']' to close the key section");
    }
    std::string path = Line().substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    if (!AtLineEnd()) return Fail("expected the end of the line after ']'");
    const bool deletion = !path.empty() && path[0] == '-';
    if (deletion) path.erase(0, 1);
    while (!path.empty() && path.back() == '\\') path.pop_back();

    const size_t slash = path.find('\\');
    const std::string root = path.substr(0, slash);
    if (FullRootName(root) == nullptr) {
      return Fail(
          "expected a key path that starts with a root such as HKEY_LOCAL_MACHINE or "
          "HKLM, found \"" +
          root + "\"");
    }
    // Trailing backslashes are already gone, so [HKLM\] is refused here just like [HKLM]. A root
    // can therefore be neither created nor deleted as a whole.
    if (slash == std::string::npos) return Fail("expected a key below the root " + root);
    if (path.find("\\\\") != std::string::npos) {
      return Fail("expected a key path without an empty name between two backslashes");
    }

    path_ = path;
    if (deletion) {
      store_.DeleteKey(path);
      section_ = Section::kDeleted;
    } else {
      store_.CreateKey(path);
      section_ = Section::kKey;
    }
    return true;
  }

  // A quoted string at pos_, with the escapes \\ and \" (and \n, \r, \0, which other tools
  // write for control characters).
  bool ReadQuoted(std::string* out) {
    // Steps over the opening quote, which the caller has already seen. On success pos_ ends just
    // behind the closing quote.
    ++pos_;
    while (!AtEnd()) {
      const char c = Line()[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      // A backslash as the last character has nothing to escape, so this falls through to the
      // missing-quote error.
      if (AtEnd()) break;
      const char e = Line()[pos_++];
      if (e == '\\' || e == '"') {
        out->push_back(e);
      } else if (e == 'n') {
        out->push_back('\n');
      } else if (e == 'r') {
        out->push_back('\r');
      } else if (e == '0') {
        out->push_back('\0');
      } else {
        return Fail(std::string("expected \\\\ or \\\" after a backslash in a quoted string, "
                                "found \\") +
                    e);
      }
    }
    return Fail("expected '\"' to close the quoted string");
  }

  // Parses the value completely before looking at section_, so a malformed value is an error even
  // under a deleted key. The @ form leaves the name empty, which stands for the key's default
  // value.
  bool ReadValue() {
    // A hex list can move line_ on; the missing-section error must still name the line where the
    // value began.
    const size_t valueLine = line_;
    std::string name;
    if (Peek() == '@') {
      ++pos_;
    } else if (!ReadQuoted(&name)) {
      return false;
    }
    SkipBlanks();
    if (AtEnd() || Peek() != '=') return Fail("expected '=' after the value name");
    ++pos_;
    SkipBlanks();
    if (AtEnd()) return Fail("expected a quoted string, dword:, hex:, hex(N): or - after '='");

    bool remove = false;
    uint32_t type = kRegSz;
    std::vector<uint8_t> data;
    if (Peek() == '-') {
      ++pos_;
      remove = true;
      if (!AtLineEnd()) return Fail("expected the end of the line after '-'");
    } else if (Peek() == '"') {
      std::string text;
      if (!ReadQuoted(&text)) return false;
      if (!AtLineEnd()) return Fail("expected the end of the line after the quoted string");
      data.assign(text.begin(), text.end());
      // The terminating zero is part of the stored data: "ab" becomes 3 bytes.
      data.push_back(0);
    } else if (ConsumeNoCase("dword:")) {
      type = kRegDword;
      if (!ReadDword(&data)) return false;
    } else if (ConsumeNoCase("hex")) {
      type = kRegBinary;
      // Plain hex: stays binary, while hex(2): replaces the type with 2.
      if (!AtEnd() && Peek() == '(' && !ReadHexType(&type)) return false;
      if (AtEnd() || Peek() != ':') return Fail("expected ':' after hex or hex(N)");
      ++pos_;
      if (!ReadHexBytes(&data)) return false;
      // Converted only when the list is complete, since a two-byte unit may be split across
      // continuation lines. The bytes 41 00 00 00 become 41 00, an 'A' and its terminating zero.
      if (version5_ && (type == kRegSz || type == kRegExpandSz || type == kRegMultiSz)) {
        const std::string narrow = NarrowUtf16(data.data(), data.size(), false);
        data.assign(narrow.begin(), narrow.end());
      }
    } else {
      return Fail("expected a quoted string, dword:, hex:, hex(N): or - after '='");
    }

    if (section_ == Section::kNone) {
      line_ = valueLine;
      return Fail("expected a [key] section before the first value");
    }
    // Values under a [-key] section are read and dropped, as the registry editor does.
    if (section_ == Section::kDeleted) return true;
    if (remove) {
      store_.DeleteValue(path_, name);
    } else {
      store_.SetValue(path_, name, type, std::move(data));
    }
    return true;
  }

  // Stores the number low byte first: dword:12345678 gives the bytes 78 56 34 12, and dword:1
  // gives 01 00 00 00.
  bool ReadDword(std::vector<uint8_t>* data) {
    uint32_t value = 0;
    size_t digits = 0;
    for (; !AtEnd() && HexDigit(Peek()) >= 0; ++pos_, ++digits) {
      value = value << 4 | static_cast<uint32_t>(HexDigit(Peek()));
    }
    // More than 8 digits would have shifted the high ones out of value, so the count is what
    // catches a number that is too large.
    if (digits == 0 || digits > 8) return Fail("expected 1 to 8 hex digits after dword:");
    if (!AtLineEnd()) return Fail("expected the end of the line after the dword value");
    *data = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
             static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return true;
  }

  // Entered at '(' and left just behind ')'. The number is hex, so hex(10) means type 16. *type
  // changes only on success.
  bool ReadHexType(uint32_t* type) {
    ++pos_;
    uint32_t value = 0;
    size_t digits = 0;
    for (; !AtEnd() && HexDigit(Peek()) >= 0; ++pos_, ++digits) {
      value = value << 4 | static_cast<uint32_t>(HexDigit(Peek()));
    }
    if (digits == 0 || digits > 8 || AtEnd() || Peek() != ')') {
      return Fail("expected a type of 1 to 8 hex digits and ')' after hex(");
    }
    ++pos_;
    *type = value;
    return true;
  }

  // Comma-separated bytes of one or two hex digits; a backslash at the end of a line continues
  // the list on the next line.
  bool ReadHexBytes(std::vector<uint8_t>* data) {
    for (;;) {
      // Nothing after hex: is a valid empty list and leaves the data empty.
      if (AtLineEnd()) return true;
      if (Peek() == '\\') {
        ++pos_;
        if (!AtLineEnd()) return Fail("expected the end of the line after '\\'");
        if (line_ + 1 >= lines_.size()) {
          return Fail("expected a line of hex bytes after the line that ends in '\\'");
        }
        ++line_;
        pos_ = 0;
        // A continuation line must bring something; a blank or comment-only line here is refused.
        if (AtLineEnd()) return Fail("expected hex bytes on the line after a '\\'");
        continue;
      }
      const int high = HexDigit(Peek());
      if (high < 0) return Fail("expected a hex byte such as 0f");
      ++pos_;
      int byte = high;
      // A second digit is optional: 0f gives 0 << 4 | 15 = 15, and a lone f gives 15 too.
      if (!AtEnd() && HexDigit(Peek()) >= 0) byte = byte << 4 | HexDigit(Line()[pos_++]);
      data->push_back(static_cast<uint8_t>(byte));
      SkipBlanks();
      // No comma is needed before the end of the line, a comment or a backslash; the top of the
      // loop deals with these.
      if (AtEnd() || Peek() == ';' || Peek() == '\\') continue;
      if (Peek() != ',') return Fail("expected ',' between hex bytes");
      ++pos_;
    }
  }

  const std::vector<std::string>& lines_;
  const std::string& fileName_;
  RegistryStore& store_;
  std::string error_;
  size_t line_ = 0;
  size_t pos_ = 0;
  bool version5_ = false;
  Section section_ = Section::kNone;
  std::string path_;
};

}  // namespace

bool ApplyRegText(const std::string& text, const std::string& fileName, RegistryStore& store,
                  std::string* error) {
  // Unsigned bytes, because a signed char would never equal 0xFF in the tests below.
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  std::string decoded;
  if (text.size() >= 2 &&
      ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    // The mark is 2 bytes, so an odd size means half a character at the end.
    if (text.size() % 2 != 0) {
      if (error != nullptr) *error = fileName + ": UTF-16 text ends in the middle of a character";
      return false;
    }
    decoded = NarrowUtf16(bytes + 2, text.size() - 2, bytes[0] == 0xFE);
  } else if (text.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    // Only the mark is removed; multi-byte UTF-8 characters stay as their separate bytes.
    decoded = text.substr(3);
  } else {
    decoded = text;
  }

  // Everything goes onto a copy first, so that a refused file changes nothing.
  RegistryStore working = store;
  const std::vector<std::string> lines = SplitLines(decoded);
  RegParser parser(lines, fileName, working);
  if (!parser.Run(error)) return false;
  store = std::move(working);
  return true;
}

bool ApplyRegFile(const std::string& path, RegistryStore& store, std::string* error) {
  // Binary mode keeps the runtime from translating line ends, which would damage UTF-16 text.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (error != nullptr) *error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  // errno is saved before fclose, which may change it.
  const int readError = std::ferror(file) != 0 ? errno : 0;
  std::fclose(file);
  if (readError != 0) {
    if (error != nullptr) *error = path + ": cannot be read: " + std::strerror(readError);
    return false;
  }
  return ApplyRegText(text, path, store, error);
}

}  // namespace zu::platform
