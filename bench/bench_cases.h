#pragma once
// What each registered benchmark measures, so that the summary can pair every composition with
// memcpy of the same bytes, with every kernel level and with the FFmpeg peer.
#include <cstdint>
#include <map>
#include <string>

namespace zu::bench {

enum class Kind { kDriver, kMemcpy, kPeer };

// AnaglyphType and OtherGreen of the four compositions.
struct Composition {
  const char* name;
  uint32_t anaglyphType;
  uint32_t otherGreen;
  const char* peerMode;  // stereo3d out= of the matching FFmpeg anaglyph
};

inline constexpr Composition kCompositions[] = {
    {"channel mask", 0, 0, "arcc"},
    {"grey red/cyan", 1, 0, "arcg"},
    {"grey red/blue", 2, 0, "arbg"},
    {"grey red/green", 2, 1, "argg"},
};

struct CaseInfo {
  Kind kind;
  int composition;  // index into kCompositions; -1 for memcpy
  uint32_t code;    // PixelFormatCode; the peer is always BGR24 (24)
  bool staged;      // 16 bits with every row unaligned, so every row takes the staged form
  uint32_t width, height;
  int level;  // the driver's kernel level (a CpuLevel); the others -1
  // Both surfaces described as video memory, so that the frame reads them through the streaming
  // block (on ordinary memory here: what that path costs where loads are cached).
  bool videoMemory;
  // Measured while a neighbour streams memory on another core (bench/streaming_neighbour.h).
  bool busy = false;
};

// Benchmark name -> what it measures; filled while registering.
std::map<std::string, CaseInfo>& Cases();

}  // namespace zu::bench
