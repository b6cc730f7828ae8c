/*
 * Parses the file's bytes directly, so the DLL is neither loaded nor run. ReadPeTables checks the
 * headers, then fills Image's section list, and only then reads the export and import directories,
 * whose addresses are resolved through that list. A failure stops the parse with a problem text
 * and valid still false, though fields filled before it keep their values.
 */
#include "tests/wine/pe_file.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace wine_tests {

namespace {

class Image {
 public:
  explicit Image(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // T has to be trivially copyable, as its bytes are copied straight from the file.
  template <typename T>
  bool Read(uint32_t offset, T* out) const {
    // The offset is checked first so that the subtraction cannot wrap. In a 100-byte file, offset
    // 98 leaves 2 bytes, and a 4-byte read fails.
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return false;
    std::memcpy(out, bytes_.data() + offset, sizeof(T));
    return true;
  }

  // Fails when the file ends before a terminating zero; out then holds the characters read so far.
  bool ReadString(uint32_t offset, std::string* out) const {
    out->clear();
    for (uint32_t i = offset; i < bytes_.size(); ++i) {
      if (bytes_[i] == 0) return true;
      out->push_back(static_cast<char>(bytes_[i]));
    }
    return false;
  }

  // File offset of a relative virtual address, through the section table.
  bool FileOffset(uint32_t rva, uint32_t* offset) const {
    for (const IMAGE_SECTION_HEADER& s : sections) {
      const uint32_t size =
          s.Misc.VirtualSize > s.SizeOfRawData ? s.Misc.VirtualSize : s.SizeOfRawData;
      // With a section at address 0x1000 and raw data at 0x400, rva 0x1010 gives offset 0x410. An
      // address in no section, such as one in the headers, is not found.
      if (rva >= s.VirtualAddress && rva - s.VirtualAddress < size) {
        *offset = rva - s.VirtualAddress + s.PointerToRawData;
        return true;
      }
    }
    return false;
  }

  template <typename T>
  bool ReadAt(uint32_t rva, T* out) const {
    uint32_t offset;
    return FileOffset(rva, &offset) && Read(offset, out);
  }

  bool StringAt(uint32_t rva, std::string* out) const {
    uint32_t offset;
    return FileOffset(rva, &offset) && ReadString(offset, out);
  }

  // Must be filled before ReadAt or StringAt is called, since with no sections every lookup fails.
  std::vector<IMAGE_SECTION_HEADER> sections;

 private:
  std::vector<uint8_t> bytes_;
};

// A file that cannot be opened gives an empty vector, which ReadPeTables then reports as not a
// 32-bit PE file.
std::vector<uint8_t> ReadWholeFile(const char* path) {
  std::vector<uint8_t> bytes;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::fclose(file);
  return bytes;
}

bool ReadExports(const Image& image, const IMAGE_DATA_DIRECTORY& dir, PeTables& t) {
  // Having no export directory is valid, and the export fields keep their defaults.
  if (dir.VirtualAddress == 0) return true;
  IMAGE_EXPORT_DIRECTORY exports;
  if (!image.ReadAt(dir.VirtualAddress, &exports)) return false;
  if (exports.Name != 0 && !image.StringAt(exports.Name, &t.exportName)) return false;
  t.ordinalBase = exports.Base;
  t.functionCount = exports.NumberOfFunctions;
  // Two parallel arrays: 4-byte name addresses and 2-byte indices into the function table.
  for (uint32_t i = 0; i < exports.NumberOfNames; ++i) {
    uint32_t nameRva;
    uint16_t index;
    PeExport e;
    if (!image.ReadAt(exports.AddressOfNames + 4 * i, &nameRva) ||
        !image.ReadAt(exports.AddressOfNameOrdinals + 2 * i, &index) ||
        !image.StringAt(nameRva, &e.name)) {
      return false;
    }
    // The stored index is relative to the base: base 1 and index 3 give ordinal 4.
    e.ordinal = exports.Base + index;
    t.namedExports.push_back(e);
  }
  return true;
}

bool ReadImports(const Image& image, const IMAGE_DATA_DIRECTORY& dir, PeTables& t) {
  if (dir.VirtualAddress == 0) return true;
  for (uint32_t rva = dir.VirtualAddress;; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR d;
    if (!image.ReadAt(rva, &d)) return false;
    // The table carries no count; an empty descriptor ends it.
    if (d.Name == 0 && d.FirstThunk == 0) return true;
    std::string name;
    if (!image.StringAt(d.Name, &name)) return false;
    t.importedDlls.push_back(name);
  }
}

}  // namespace

PeTables ReadPeTables(const char* path) {
  PeTables t;
  Image image(ReadWholeFile(path));
  IMAGE_DOS_HEADER dos;
  IMAGE_NT_HEADERS32 nt;
  // The order matters: e_lfanew is used only once the DOS header has been read and its signature
  // matched.
  if (!image.Read(0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
      !image.Read(static_cast<uint32_t>(dos.e_lfanew), &nt) || nt.Signature != IMAGE_NT_SIGNATURE ||
      nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
    t.problem = "not a 32-bit PE file";
    return t;
  }
  t.isI386Dll = nt.FileHeader.Machine == IMAGE_FILE_MACHINE_I386 &&
                (nt.FileHeader.Characteristics & IMAGE_FILE_DLL) != 0;
  // Uses the optional header size stated in the file. With e_lfanew 0x80 and size 224, the table
  // starts at 128 + 4 + 20 + 224 = 376.
  const uint32_t sectionTable = static_cast<uint32_t>(dos.e_lfanew) + 4 +
                                sizeof(IMAGE_FILE_HEADER) + nt.FileHeader.SizeOfOptionalHeader;
  for (uint32_t i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER s;
    if (!image.Read(sectionTable + i * sizeof s, &s)) {
      t.problem = "section table cut short";
      return t;
    }
    image.sections.push_back(s);
  }
  const IMAGE_DATA_DIRECTORY* dirs = nt.OptionalHeader.DataDirectory;
  // The delay-import entry has the highest index used below, 13, so at least 14 directories are
  // needed.
  if (nt.OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT) {
    t.problem = "too few data directories";
    return t;
  }
  if (!ReadExports(image, dirs[IMAGE_DIRECTORY_ENTRY_EXPORT], t)) {
    t.problem = "export table unreadable";
    return t;
  }
  if (!ReadImports(image, dirs[IMAGE_DIRECTORY_ENTRY_IMPORT], t)) {
    t.problem = "import table unreadable";
    return t;
  }
  t.hasDelayImports = dirs[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress != 0;
  t.valid = true;
  return t;
}

}  // namespace wine_tests
