// Stands in for ffmpeg_peer.cpp when libavfilter was not found at build time.
#include "ffmpeg_peer.h"

namespace zu::bench {

struct FfmpegAnaglyph::Graph {};

bool FfmpegAnaglyph::Available() { return false; }

FfmpegAnaglyph::FfmpegAnaglyph(uint32_t, uint32_t, const std::string&)
    : error_("built without libavfilter") {}

FfmpegAnaglyph::~FfmpegAnaglyph() = default;

bool FfmpegAnaglyph::RunFrame() { return false; }

}  // namespace zu::bench
