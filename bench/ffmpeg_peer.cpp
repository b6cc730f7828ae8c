/*
 * Times libavfilter's stereo3d on one fixed frame of noise, through a graph of buffer, stereo3d
 * and buffersink. The constructor builds the graph and fills the side-by-side input once. The
 * first step that fails leaves its text in error_, and from then on RunFrame returns false without
 * touching the graph. Otherwise each RunFrame call sends the same input again, pulls one output
 * and drops it.
 */
#include "ffmpeg_peer.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <random>

namespace zu::bench {

struct FfmpegAnaglyph::Graph {
  AVFilterGraph* graph = nullptr;
  AVFilterContext* source = nullptr;
  AVFilterContext* sink = nullptr;
  AVFrame* input = nullptr;
  AVFrame* output = nullptr;
  int64_t pts = 0;
  // The free functions accept null pointers, so a graph abandoned half-way through the constructor
  // is released too. The filter contexts belong to the graph and go with it.
  ~Graph() {
    av_frame_free(&input);
    av_frame_free(&output);
    avfilter_graph_free(&graph);
  }
};

bool FfmpegAnaglyph::Available() { return true; }

FfmpegAnaglyph::FfmpegAnaglyph(uint32_t width, uint32_t height, const std::string& mode)
    : graph_(std::make_unique<Graph>()) {
  av_log_set_level(AV_LOG_ERROR);
  Graph& g = *graph_;
  g.graph = avfilter_graph_alloc();
  if (g.graph == nullptr) {
    error_ = "avfilter_graph_alloc failed";
    return;
  }
  // Has to be set before the filters are added to the graph.
  g.graph->nb_threads = 1;
  // Both views share one frame: views of 1920x1080 give video_size=3840x1080.
  const std::string source = "video_size=" + std::to_string(2 * width) + "x" +
                             std::to_string(height) +
                             ":pix_fmt=bgr24:time_base=1/25:pixel_aspect=1/1";
  const std::string filter = "in=sbsl:out=" + mode;
  AVFilterContext* stereo = nullptr;
  if (avfilter_graph_create_filter(&g.source, avfilter_get_by_name("buffer"), "in", source.c_str(),
                                   nullptr, g.graph) < 0 ||
      avfilter_graph_create_filter(&stereo, avfilter_get_by_name("stereo3d"), "stereo3d",
                                   filter.c_str(), nullptr, g.graph) < 0 ||
      avfilter_graph_create_filter(&g.sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                   nullptr, g.graph) < 0 ||
      avfilter_link(g.source, 0, stereo, 0) < 0 || avfilter_link(stereo, 0, g.sink, 0) < 0 ||
      avfilter_graph_config(g.graph, nullptr) < 0) {
    error_ = "could not build buffer -> stereo3d=" + filter + " -> buffersink";
    return;
  }
  // Three filters: no format conversion was inserted, BGR24 goes straight through.
  if (g.graph->nb_filters != 3) {
    error_ = "libavfilter inserted a conversion";
    return;
  }
  g.input = av_frame_alloc();
  g.output = av_frame_alloc();
  if (g.input == nullptr || g.output == nullptr) {
    error_ = "av_frame_alloc failed";
    return;
  }
  g.input->format = AV_PIX_FMT_BGR24;
  g.input->width = static_cast<int>(2 * width);
  g.input->height = static_cast<int>(height);
  if (av_frame_get_buffer(g.input, 0) < 0) {
    error_ = "av_frame_get_buffer failed";
    return;
  }
  // A fixed seed gives every run the same pixels. Rows are found by linesize, which may be larger
  // than 3 * width because of alignment padding.
  std::mt19937 rng(24);
  for (int y = 0; y < g.input->height; ++y) {
    uint8_t* row = g.input->data[0] + static_cast<ptrdiff_t>(y) * g.input->linesize[0];
    for (int x = 0; x < 3 * g.input->width; ++x) row[x] = static_cast<uint8_t>(rng() >> 24);
  }
}

// Defined here, where Graph is complete, as unique_ptr needs in order to delete it.
FfmpegAnaglyph::~FfmpegAnaglyph() = default;

bool FfmpegAnaglyph::RunFrame() {
  if (!error_.empty()) return false;
  Graph& g = *graph_;
  g.input->pts = g.pts++;
  // KEEP_REF leaves g.input holding its buffer; without it the frame would be moved into the graph
  // and the next call would have nothing to send.
  if (av_buffersrc_add_frame_flags(g.source, g.input, AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
      av_buffersink_get_frame(g.sink, g.output) < 0) {
    error_ = "a frame did not pass through the graph";
    return false;
  }
  av_frame_unref(g.output);
  return true;
}

}  // namespace zu::bench
