// Loading a camera-sized JPEG for the greeting window's 693 x 432 picture control: our picture
// load (with the scaling that the control then does) against GdkPixbuf decoding at the shown
// size and against a full decode followed by scaling, and B's check of a chosen photo with the
// load that follows it against the load alone. Reports time per load and, as counters, the
// peak memory that one load adds.
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "components/jpeg_image.h"
#include "components/picture.h"
#include "components/placement.h"

namespace {

constexpr int ControlWidth = 693;
constexpr int ControlHeight = 432;
constexpr TPlacementFlags Greeting{true, true, true};

struct Photo {
  const char* name;
  int width, height;
  std::string path;
};

// Other work on the machine makes single runs noisy; the ratios are taken from the medians.
constexpr int Repetitions = 9;

std::vector<Photo> photos = {{"24MP", 6000, 4000, ""}, {"12MP", 4000, 3000, ""}};

// Gradients, soft waves and grain, so that the data compresses like a photo and not like a
// flat colour.
void WritePhoto(const Photo& photo) {
  std::FILE* f = std::fopen(photo.path.c_str(), "wb");
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = photo.width;
  c.image_height = photo.height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(photo.width * 3);
  unsigned seed = 12345;
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      seed = seed * 1103515245u + 12345u;
      int grain = static_cast<int>((seed >> 16) % 25) - 12;
      int wave = ((x / 37 + y / 53) % 16) * 4;
      int v[3] = {x * 200 / photo.width + wave, y * 180 / photo.height + 30,
                  (x + y) * 120 / (photo.width + photo.height) + 60 - wave / 2};
      for (int k = 0; k < 3; ++k)
        row[x * 3 + k] = static_cast<JSAMPLE>(std::clamp(v[k] + grain, 0, 255));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

TRect Shown(const Photo& photo) {
  return PlacePicture(ControlWidth, ControlHeight, photo.width, photo.height, Greeting);
}

// One load each way; each ends with the pixels at the shown size, as the control draws them.
using Load = std::function<GdkPixbuf*(const Photo&)>;

GdkPixbuf* LoadInto(TPicture& picture, const Photo& photo) {
  picture.LoadFromFile(photo.path);
  TRect r = Shown(photo);
  return gdk_pixbuf_scale_simple(picture.Graphic()->Pixbuf(), r.Width, r.Height,
                                 GDK_INTERP_BILINEAR);
}

void ShowInTheControl(TPicture& picture) {
  picture.SetDisplaySize(
      [](int w, int h) { return PlacePicture(ControlWidth, ControlHeight, w, h, Greeting); });
}

GdkPixbuf* OurLoad(const Photo& photo) {
  TPicture picture;
  ShowInTheControl(picture);
  return LoadInto(picture, photo);
}

// What B does with a chosen photo: the check that it decodes as the window will decode it,
// then the load.
GdkPixbuf* CheckThenLoad(const Photo& photo) {
  TPicture picture;
  ShowInTheControl(picture);
  {
    TJpegImage probe;
    probe.SetDisplaySize(picture.DisplaySize());
    probe.LoadFromFile(photo.path);
  }
  return LoadInto(picture, photo);
}

GdkPixbuf* PixbufAtScale(const Photo& photo) {
  TRect r = Shown(photo);
  return gdk_pixbuf_new_from_file_at_scale(photo.path.c_str(), r.Width, r.Height, TRUE, nullptr);
}

GdkPixbuf* PixbufFullThenScale(const Photo& photo) {
  TRect r = Shown(photo);
  GdkPixbuf* full = gdk_pixbuf_new_from_file(photo.path.c_str(), nullptr);
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(full, r.Width, r.Height, GDK_INTERP_BILINEAR);
  g_object_unref(full);
  return scaled;
}

const std::vector<std::pair<const char*, Load>> loads = {
    {"vimelo_picture", OurLoad},
    {"vimelo_check_then_load", CheckThenLoad},
    {"gdk_pixbuf_at_scale", PixbufAtScale},
    {"gdk_pixbuf_full_then_scale", PixbufFullThenScale},
};

long PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The peak resident memory that one load adds, measured in a child process whose high-water
// mark is reset first, so that no earlier load's freed memory hides what this one takes.
long AddedPeakKiB(const Load& load, const Photo& photo) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    std::ofstream("/proc/self/clear_refs") << "5";
    long before = PeakRssKiB();
    GdkPixbuf* p = load(photo);
    long added = PeakRssKiB() - before;
    if (p) g_object_unref(p);
    if (write(fds[1], &added, sizeof added) != sizeof added) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  long added = -1;
  if (read(fds[0], &added, sizeof added) != sizeof added) added = -1;
  close(fds[0]);
  waitpid(child, nullptr, 0);
  return added;
}

std::map<std::string, long> added_peak;  // by benchmark name, measured before any timing

void Run(benchmark::State& state, const Load& load, const Photo& photo, const std::string& name) {
  for (auto _ : state) {
    GdkPixbuf* p = load(photo);
    benchmark::DoNotOptimize(p);
    g_object_unref(p);
  }
  state.counters["added_peak_MiB"] = added_peak[name] / 1024.0;
}

// Keeps every run's time so that the ratios to GdkPixbuf at scale can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name == "median") times[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Photo& photo : photos) {
      std::string ours = std::string("vimelo_picture/") + photo.name;
      std::string base = std::string("gdk_pixbuf_at_scale/") + photo.name;
      std::string check = std::string("vimelo_check_then_load/") + photo.name;
      if (!times.count(ours) || !times.count(base)) continue;
      std::printf(
          "%s: median time ratio to GdkPixbuf at scale %.3f (goal <= 1.0), added peak "
          "memory %.1f vs %.1f MiB\n",
          photo.name, times[ours] / times[base], added_peak[ours] / 1024.0,
          added_peak[base] / 1024.0);
      if (!times.count(check)) continue;
      std::printf(
          "%s: B's check and load take %.3f x one load (goal <= 2.1), added peak memory %.1f "
          "MiB\n",
          photo.name, times[check] / times[ours], added_peak[check] / 1024.0);
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the eight cases run in a shuffled order, so that a spell of other work on the
  // machine does not fall on one case alone.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vimelo-bench-picture-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (Photo& photo : photos) {
    photo.path = (dir / (std::string(photo.name) + ".jpg")).string();
    WritePhoto(photo);
  }
  for (const auto& [method, load] : loads) {
    for (const Photo& photo : photos) {
      std::string name = std::string(method) + "/" + photo.name;
      added_peak[name] = AddedPeakKiB(load, photo);
      benchmark::RegisterBenchmark(
          name.c_str(),
          [load = load, &photo, name](benchmark::State& s) { Run(s, load, photo, name); })
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(Repetitions)
          ->ReportAggregatesOnly(true);
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
