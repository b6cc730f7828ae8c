/*
 * Finds the byte ranges of two JPEG pictures inside one file held in memory, without decoding
 * them. SplitMpo walks the marker segments before the first scan with NextSegment, and an MPF
 * segment there leads to ParseMpIndex and then PairFromIndex. If none turns up, PairByScanning
 * finds where the first picture ends and searches for the next start marker. A broken index is an
 * error and doesn't lead to the scan.
 */
#include "tool/mpo.h"

#include <cstring>
#include <vector>

namespace zu::tool {

namespace {

constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kApp2 = 0xE2;
constexpr uint16_t kTagNumberOfImages = 0xB001;
constexpr uint16_t kTagMpEntry = 0xB002;
constexpr uint32_t kTypeDisparity = 0x020002;
constexpr uint32_t kClassThumbnail = 0x01;
constexpr size_t kEntryBytes = 16;

// at <= size is tested first, as size - at would otherwise wrap round. The third byte is the 0xFF
// that begins the marker after SOI.
bool HasSoi(const uint8_t* data, size_t size, size_t at) {
  return at <= size && size - at >= 3 && data[at] == 0xFF && data[at + 1] == kSoi &&
         data[at + 2] == 0xFF;
}

uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

struct ByteOrder {
  bool little;
  uint16_t U16(const uint8_t* p) const {
    return little ? static_cast<uint16_t>(p[1] << 8 | p[0]) : Big16(p);
  }
  uint32_t U32(const uint8_t* p) const {
    return little ? uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]
                  : uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }
};

struct Segment {
  uint8_t marker;
  size_t start;    // of the 0xFF
  size_t payload;  // first byte after the length field
  size_t end;      // one past the segment
};

// Reads the marker segment at *position (fill bytes 0xFF allowed before it). Standalone
// markers (SOI, EOI, RSTn, TEM) have an empty payload.
bool NextSegment(const uint8_t* data, size_t size, size_t* position, Segment* segment) {
  // A local copy, so *position stays unchanged when false is returned.
  size_t p = *position;
  if (p >= size || data[p] != 0xFF) return false;
  while (p + 1 < size && data[p + 1] == 0xFF) ++p;
  if (p + 1 >= size) return false;
  const uint8_t marker = data[p + 1];
  // 0xFF00 is a stuffed data byte, not a marker.
  if (marker == 0x00) return false;
  segment->marker = marker;
  segment->start = p;
  if (marker == kSoi || marker == kEoi || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
    segment->payload = segment->end = p + 2;
  } else {
    if (size - p < 4) return false;
    // The length counts its own two bytes: 16 means 14 bytes of payload and an end 18 bytes past
    // the 0xFF. Below 2 it would put the end before the payload.
    const size_t length = Big16(data + p + 2);
    if (length < 2 || length > size - p - 2) return false;
    segment->payload = p + 4;
    segment->end = p + 2 + length;
  }
  *position = segment->end;
  return true;
}

// Skips entropy-coded data that follows a scan header: up to the next marker other than a
// stuffed 0xFF00 or a restart marker.
size_t SkipEntropyData(const uint8_t* data, size_t size, size_t p) {
  while (p + 1 < size) {
    if (data[p] == 0xFF) {
      const uint8_t next = data[p + 1];
      // In a run of 0xFF bytes the walk goes on one byte at a time, so the last of them can still
      // begin a marker.
      if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) return p;
    }
    ++p;
  }
  return size;
}

// One past the EOI of the picture that starts at `start`, walking its segments (so previews
// inside APPn segments are skipped) and its scans.
bool FindPictureEnd(const uint8_t* data, size_t size, size_t start, size_t* end) {
  size_t p = start;
  Segment segment{};
  if (!NextSegment(data, size, &p, &segment) || segment.marker != kSoi) return false;
  while (NextSegment(data, size, &p, &segment)) {
    if (segment.marker == kEoi) {
      *end = segment.end;
      return true;
    }
    // The bytes after a scan header belong to no segment, so NextSegment can't cross them. A
    // progressive picture comes here once for each scan.
    if (segment.marker == kSos) p = SkipEntropyData(data, size, p);
  }
  return false;
}

struct MpEntry {
  uint32_t attribute;
  uint32_t size;
  uint32_t offset;
};

// Parses the MP index whose TIFF header starts at `tiff`; everything must lie inside the APP2
// segment, which ends at `segmentEnd`.
bool ParseMpIndex(const uint8_t* data, size_t tiff, size_t segmentEnd,
                  std::vector<MpEntry>* entries, std::string* error) {
  const auto fail = [error](const std::string& what) {
    *error = "bad MP index: " + what;
    return false;
  };
  if (segmentEnd - tiff < 8) return fail("header cut short");
  const uint8_t* h = data + tiff;
  ByteOrder order{};
  if (std::memcmp(h, "II*\0", 4) == 0) {
    order.little = true;
  } else if (std::memcmp(h, "MM\0*", 4) == 0) {
    order.little = false;
  } else {
    return fail("unknown byte order mark");
  }
  const size_t room = segmentEnd - tiff;
  const uint32_t ifd = order.U32(h + 4);
  if (ifd > room || room - ifd < 2) return fail("IFD offset outside the segment");
  const uint16_t count = order.U16(h + ifd);
  // Entries take 12 bytes each after the 2-byte count: with room 100 and ifd 8, 90 / 12 allows 7
  // of them.
  if ((room - ifd - 2) / 12 < count) return fail("IFD entries outside the segment");

  uint32_t entryBytes = 0, entryOffset = 0, numberOfImages = 0;
  bool haveEntries = false;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* e = h + ifd + 2 + size_t{i} * 12;
    const uint16_t tag = order.U16(e);
    if (tag == kTagNumberOfImages) numberOfImages = order.U32(e + 8);
    if (tag == kTagMpEntry) {
      haveEntries = true;
      // For MP Entry the count field is the array's length in bytes, 32 for two pictures, and the
      // value field is its offset from the TIFF header.
      entryBytes = order.U32(e + 4);
      entryOffset = order.U32(e + 8);
    }
  }
  if (!haveEntries) return fail("no MP Entry tag (0xB002)");
  if (entryBytes % kEntryBytes != 0 || entryBytes < kEntryBytes) {
    return fail("MP Entry size is not a multiple of 16");
  }
  // 0 means that the tag was absent or held 0; the number of pictures then comes from the entry
  // bytes alone.
  if (numberOfImages != 0 && numberOfImages != entryBytes / kEntryBytes) {
    return fail("NumberOfImages does not match the MP Entry size");
  }
  if (entryOffset > room || room - entryOffset < entryBytes) {
    return fail("MP Entry array outside the segment");
  }
  for (size_t i = 0; i < entryBytes / kEntryBytes; ++i) {
    const uint8_t* e = h + entryOffset + i * kEntryBytes;
    entries->push_back({order.U32(e), order.U32(e + 4), order.U32(e + 8)});
  }
  return true;
}

// Tries the disparity type first, then anything but thumbnails, taking the first two in index
// order. *out is written after both pictures have passed their checks.
bool PairFromIndex(const uint8_t* data, size_t size, size_t tiff,
                   const std::vector<MpEntry>& entries, MpoPair* out, std::string* error) {
  std::vector<size_t> chosen;
  for (size_t i = 0; i < entries.size() && chosen.size() < 2; ++i) {
    // The top byte is ignored: 0x20020002 matches just as 0x020002 does.
    if ((entries[i].attribute & 0xFFFFFF) == kTypeDisparity) chosen.push_back(i);
  }
  if (chosen.size() < 2) {
    // One match makes no pair, so it is dropped and the search starts afresh; keeping it could
    // choose the same picture twice.
    chosen.clear();
    for (size_t i = 0; i < entries.size() && chosen.size() < 2; ++i) {
      // Compares bits 16 to 23: 0x010001 gives 1, a thumbnail, and 0x020002 gives 2.
      if ((entries[i].attribute >> 16 & 0xFF) != kClassThumbnail) chosen.push_back(i);
    }
  }
  if (chosen.size() < 2) {
    *error = "not a stereo pair: the MP index lists " + std::to_string(entries.size()) +
             " picture(s), of which fewer than two are not previews";
    return false;
  }
  size_t offsets[2], sizes[2];
  for (int k = 0; k < 2; ++k) {
    const MpEntry& e = entries[chosen[k]];
    // The first picture's offset is 0 by definition; the others count from the TIFF header.
    const size_t start = chosen[k] == 0 ? 0 : tiff + size_t{e.offset};
    // Offset 0 in a later entry would point at the TIFF header itself.
    if (chosen[k] != 0 && e.offset == 0) {
      *error = "bad MP index: picture " + std::to_string(chosen[k] + 1) + " has offset 0";
      return false;
    }
    if (start > size || e.size > size - start || !HasSoi(data, size, start)) {
      *error = "bad MP index: picture " + std::to_string(chosen[k] + 1) +
               " lies outside the file or does not start with a JPEG marker";
      return false;
    }
    // Counted from the start of the file: with tiff at 24, an entry offset of 1000 becomes 1024.
    offsets[k] = start;
    sizes[k] = e.size;
  }
  out->firstOffset = offsets[0];
  out->firstSize = sizes[0];
  out->secondOffset = offsets[1];
  out->secondSize = sizes[1];
  out->fromIndex = true;
  out->pictureCount = static_cast<uint32_t>(entries.size());
  return true;
}

bool PairByScanning(const uint8_t* data, size_t size, MpoPair* out, std::string* error) {
  size_t end = 0;
  if (!FindPictureEnd(data, size, 0, &end)) {
    *error = "bad JPEG data: the first picture has no end marker";
    return false;
  }
  // Starts at the first picture's end, so previews inside it can't match, and goes byte by byte
  // because padding may stand between the pictures.
  for (size_t p = end; p + 3 <= size; ++p) {
    if (HasSoi(data, size, p)) {
      out->firstOffset = 0;
      out->firstSize = end;
      out->secondOffset = p;
      // The second picture's end isn't looked for, so its range runs to the end of the file.
      out->secondSize = size - p;
      out->fromIndex = false;
      out->pictureCount = 0;
      return true;
    }
  }
  *error = "not a stereo pair: one JPEG picture, no MP index and no second picture";
  return false;
}

}  // namespace

bool SplitMpo(const uint8_t* data, size_t size, MpoPair* out, std::string* error) {
  *out = MpoPair{};
  if (!HasSoi(data, size, 0)) {
    *error = "not a JPEG or MPO file";
    return false;
  }
  size_t p = 2;
  Segment segment{};
  while (NextSegment(data, size, &p, &segment) && segment.marker != kSos &&
         segment.marker != kEoi) {
    // Other APP2 segments, such as ICC profiles, fail the name test and are passed over. The
    // length test keeps memcmp inside the segment.
    const size_t length = segment.end - segment.payload;
    if (segment.marker == kApp2 && length >= 4 &&
        std::memcmp(data + segment.payload, "MPF\0", 4) == 0) {
      std::vector<MpEntry> entries;
      // The TIFF header begins right after the 4-byte name, and the index's offsets count from
      // here.
      const size_t tiff = segment.payload + 4;
      if (!ParseMpIndex(data, tiff, segment.end, &entries, error)) return false;
      return PairFromIndex(data, size, tiff, entries, out, error);
    }
  }
  return PairByScanning(data, size, out, error);
}

}  // namespace zu::tool
