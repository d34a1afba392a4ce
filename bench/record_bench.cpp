// The practice record's cost to the child: what the window does between a key that makes an
// event and that key's picture is the event's line made and appended (written, and synced
// unless the sync runs aside), so each figure is the delay the record adds to that picture;
// without a record it adds nothing (no line is made). On this machine's disk, and with a sync
// that takes 400 ms (a slow SD card), synced in line or on the record's own thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "practice/record_file.h"
#include "practice/wall_clock.h"

namespace {

constexpr char kEvent[] =
    R"({"e":"complement_answer","shown":4,"key":"1","right":true,"ms":1830,"hint":false})";

int SlowSync(int fd) {
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  return fdatasync(fd);
}

// A record in a fresh folder under the build's (a real disk, not a tmpfs).
std::string Scratch() {
  const std::filesystem::path dir =
      std::filesystem::current_path() / ("record-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return (dir / "record.jsonl").string();
}

// With `rest`, each key comes once the last one's sync and its thread have ended, as a child's
// keys come seconds apart: the sync aside then starts its thread at each key.
void Append(benchmark::State& state, int (*sync)(int), bool aside, bool rest = false) {
  const std::string path = Scratch();
  {
    practice::RecordFile record(path, "tile9-bench", sync, aside);
    const practice::RecordStamp stamp{practice::NewSessionId(), "Mia"};
    int64_t nanos = 0;
    for (auto _ : state) {
      if (rest) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
      }
      nanos += 1000000;
      if (!record.Append(practice::StampedLine(nanos / 1000000, stamp, kEvent))) {
        state.SkipWithError("the record cannot be written");
        break;
      }
    }
  }
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

void BM_KeyToPictureRecordOnDisk(benchmark::State& state) { Append(state, fdatasync, false); }
BENCHMARK(BM_KeyToPictureRecordOnDisk)->Unit(benchmark::kMicrosecond);

void BM_KeyToPictureRecordOnDiskSyncAside(benchmark::State& state) {
  Append(state, fdatasync, true);
}
BENCHMARK(BM_KeyToPictureRecordOnDiskSyncAside)->Unit(benchmark::kMicrosecond);

// The sync itself is aside either way: an instant one lets a short rest end its thread.
void BM_KeyToPictureSyncAsideAfterARest(benchmark::State& state) {
  Append(state, [](int) { return 0; }, true, true);
}
BENCHMARK(BM_KeyToPictureSyncAsideAfterARest)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_KeyToPictureSlowSyncInLine(benchmark::State& state) { Append(state, SlowSync, false); }
BENCHMARK(BM_KeyToPictureSlowSyncInLine)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_KeyToPictureSlowSyncAside(benchmark::State& state) { Append(state, SlowSync, true); }
BENCHMARK(BM_KeyToPictureSlowSyncAside)->Unit(benchmark::kMicrosecond);

}  // namespace
