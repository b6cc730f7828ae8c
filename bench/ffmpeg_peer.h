#pragma once
// FFmpeg's stereo3d filter (libavfilter) as the peer: side-by-side BGR24 input, left view first
// (in=sbsl), one anaglyph output mode, one thread.
#include <cstdint>
#include <memory>
#include <string>

namespace zu::bench {

class FfmpegAnaglyph {
 public:
  // width and height of one view; mode is stereo3d's out= value (arcc, arcg, ...).
  FfmpegAnaglyph(uint32_t width, uint32_t height, const std::string& mode);
  ~FfmpegAnaglyph();
  FfmpegAnaglyph(const FfmpegAnaglyph&) = delete;
  FfmpegAnaglyph& operator=(const FfmpegAnaglyph&) = delete;

  // Empty when the graph is ready; otherwise what failed.
  const std::string& error() const { return error_; }
  // One frame in, one anaglyph out (and released). False after a failure; see error().
  bool RunFrame();

  // False when the benchmark was built without libavfilter.
  static bool Available();

 private:
  struct Graph;
  std::unique_ptr<Graph> graph_;
  std::string error_;
};

}  // namespace zu::bench
