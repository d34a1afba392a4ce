// The headless harness: script language, outputs and error handling.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/palette.h"
#include "pngout/png_writer.h"
#include "replay/replay.h"
#include "replay_support.h"

namespace {

using tile9test::JsonNumber;
using tile9test::JsonString;
using tile9test::ReadFile;
using tile9test::RunReplay;
using tile9test::RunReplayBinary;

TEST(ReplayScript, BadLinesAreNamedByNumberAndExitWithTwo) {
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"wait 1\n\n# fine\njump 3\n", "line 4: unknown command 'jump'"},
      {"wait soon\n", "line 1: wait takes a number"},
      {"wait -1\n", "line 1: wait takes a number"},
      {"key Enter\n", "line 1: unknown key 'Enter'"},
      {"key F11\n", "line 1: unknown key 'F11'"},
      {"grph\n", "line 1: unknown key ''"},
      {"click 26 1\n", "line 1: click takes a row 1-25"},
      {"click 3\n", "line 1: click takes a row 1-25"},
      {"shot ../outside\n", "line 1: shot takes a file name"},
      {"state a/b\n", "line 1: state takes a file name"},
      {"quit now\n", "line 1: quit takes nothing"},
      {"shot log\n", "line 1: shot log would overwrite the event log"},
      // Numbers and key names are read strictly.
      {"wait 0x10\n", "line 1: wait takes a number"},
      {"wait 1e3\n", "line 1: wait takes a number"},
      {"wait +1\n", "line 1: wait takes a number"},
      {"wait inf\n", "line 1: wait takes a number"},
      {"wait .\n", "line 1: wait takes a number"},
      {"key F01\n", "line 1: unknown key 'F01'"},
      {"key F+1\n", "line 1: unknown key 'F+1'"},
      {"click +1 2\n", "line 1: click takes a row 1-25"},
      {"click 1 0x2\n", "line 1: click takes a row 1-25"},
  };
  for (const Case& c : cases) {
    tile9test::ReplayRun run = RunReplay(c.script);
    // Non-fatal checks, so one failing script does not hide the results of those after it; the
    // script is printed to tell which one it was.
    EXPECT_EQ(run.exitCode, 2) << c.script;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.script << " -> " << run.errors;
  }
}

// The first line is a valid shot, so its picture would be there if lines were carried out as they
// were read. Its absence shows that the whole script is checked before the first line takes
// effect.
TEST(ReplayScript, BadLineStopsBeforeAnythingRuns) {
  tile9test::ReplayRun run = RunReplay("shot first\nbogus\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(run.dir / "first.png"));
}

TEST(ReplayCommandLine, MissingScriptAndBadArgumentsGetAClearMessageAndCreateNothing) {
  // ScratchDir makes its own folder, but the name below it is only put together here. The path
  // must stay unmade, since the cases share it: one that created it would fail the existence check
  // for the cases after it as well.
  const std::string out = (tile9test::ScratchDir() / "never-made").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"/nonexistent/script.txt", "--out", out}, "cannot read the script"},
      {{tile9test::ScratchDir().string(), "--out", out}, "is a folder, not a file"},
      {{"--out"}, "usage:"},
      {{"-", "--clock", "25:00:00", "--out", out}, "--clock takes HH:MM:SS"},
      {{"-", "--clock", "+1:02:03", "--out", out}, "--clock takes HH:MM:SS"},
      {{"-", "--clock", "10:0x:00", "--out", out}, "--clock takes HH:MM:SS"},
  };
  for (const Case& c : cases) {
    // With scriptFromFile false the case's own arguments say where the script is, as a path or as
    // '-', or leave it out to get the usage text.
    tile9test::ReplayRun run = RunReplayBinary("", c.args, /*scriptFromFile=*/false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
  }
  // A bad script line: the output folder is not made either.
  tile9test::ReplayRun bad = RunReplayBinary("wait 1\nbogus\n", {"--out", out});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A shot whose files cannot all be written leaves none of them (here its text file's name is
// taken by a folder), and the run stops with the shot named.
TEST(ReplayOutputs, AShotIsWrittenWholeOrNotAtAll) {
  const std::filesystem::path out = tile9test::ScratchDir();
  std::filesystem::create_directories(out / "s.txt");
  // A shot that succeeds goes first, to show that the failure of the second neither removes
  // finished files nor is reported under the wrong line number.
  tile9test::ReplayRun run = RunReplayBinary("shot fine\nshot s\n", {"--out", out.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("line 2: cannot write the shot"), std::string::npos) << run.errors;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    left.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no set order, so the names are sorted before they
  // are compared.
  std::sort(left.begin(), left.end());
  // The list is exact: three files of the good shot, the log, and the folder made above. A
  // leftover s.png or s.gfx would be an extra name and fail the test.
  EXPECT_EQ(left, (std::vector<std::string>{"fine.gfx", "fine.png", "fine.txt", "log.txt", "s.txt"}));
}

TEST(ReplayOutputs, ShotWritesPictureGraphicsAndTextAndStateFollowsTheClock) {
  tile9test::ReplayRun run =
      RunReplay("state start\nwait 2.5\nshot menu\nstate later\n", "23:59:59");
  // Fatal, because the checks below read files that a failed run may not have written.
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The graphics file holds one byte per pixel and no header, so its size is the pixel count.
  EXPECT_EQ(std::filesystem::file_size(run.dir / "menu.gfx"), size_t{pc98::kFramePixels});
  std::string png = ReadFile(run.dir / "menu.png");
  ASSERT_GT(png.size(), 8u);
  // A PNG file opens with an eight-byte signature whose second to fourth bytes are these letters.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  std::string text = run.Text("menu");
  // The last row ends in a newline too, hence 25 and not 24.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);

  std::string start = run.State("start"), later = run.State("later");
  EXPECT_NEAR(JsonNumber(later, "time") - JsonNumber(start, "time"), 2.5, 0.001);
  EXPECT_EQ(JsonString(start, "clock"), "23:59:59");
  // The clock passes midnight: 23:59:59 plus 2.5 seconds is 00:00:01.5, and the state gives whole
  // seconds, rounded down.
  EXPECT_EQ(JsonString(later, "clock"), "00:00:01");
  EXPECT_EQ(JsonNumber(start, "mode"), 82);
  EXPECT_EQ(JsonNumber(start, "SpeedOffset"), 0);
  EXPECT_EQ(JsonNumber(start, "LoopsPerSecond"), 0);
  EXPECT_EQ(JsonNumber(start, "FallDelay"), 0);
  EXPECT_TRUE(tile9test::JsonIsNull(start, "exercise"));
}

TEST(ReplayOutputs, PictureShowsEveryColourNumberInItsPaletteColour) {
  // Stripes of the sixteen colours, and numbers above 15, which the planes take modulo 16.
  std::vector<uint8_t> frame(pc98::kFramePixels);
  for (int i = 0; i < pc98::kFramePixels; ++i) {
    // Stripes are eight pixels wide, and every third pixel has 16 added. Pixel 24 gets 24 / 8 % 16
    // = 3 plus 16, so 19, while its neighbour 25 gets a plain 3.
    frame[i] = static_cast<uint8_t>((i % pc98::kFrameWidth) / 8 % 16 + (i % 3 == 0 ? 16 : 0));
  }
  const std::string path = (tile9test::ScratchDir() / "colours.png").string();
  ASSERT_TRUE(pngout::WriteScreenPng(path, frame.data()));
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  ASSERT_EQ(image.width, unsigned{pc98::kFrameWidth});
  ASSERT_EQ(image.height, unsigned{pc98::kFrameHeight});
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which works out the buffer's size from this field.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, so pixel i starts at byte 3 * i in the loop
  // below.
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
  int wrong = 0;
  for (int i = 0; i < pc98::kFramePixels; ++i) {
    const pc98::Rgb want = pc98::ColourRgb(frame[i]);
    // Each differing pixel adds 1 however many of its channels differ. Counting them gives one
    // failure with a total instead of one message per pixel.
    wrong += rgb[3 * i] != want.r || rgb[3 * i + 1] != want.g || rgb[3 * i + 2] != want.b;
  }
  EXPECT_EQ(wrong, 0) << "pixels whose colour is not the palette's";
}

// Calls the engine in process, with string streams standing in for standard input, output and
// errors. The six script lines must give six answers in the same order, so a caller can pair each
// line with its reply.
TEST(ReplayOutputs, StdinScriptAnswersEveryLineCommentsAndQuitIncluded) {
  std::istringstream script("wait 1\n# a note\n\nstate -\nkey Tab\nquit\n");
  std::ostringstream answers, errors;
  replay::Options options;
  options.outDir = tile9test::ScratchDir().string();
  options.interactive = true;
  EXPECT_EQ(replay::Run(script, options, answers, errors), 0) << errors.str();
  std::vector<std::string> lines;
  std::istringstream in(answers.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u) << answers.str();
  // Index 3 is left out: it answers `state -` and holds the JSON object instead of "ok".
  for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(lines[i], "ok") << "answer " << i;
  ASSERT_FALSE(lines[3].empty());
  EXPECT_EQ(lines[3].front(), '{');
  EXPECT_NEAR(JsonNumber(lines[3], "time"), 1.0, 0.05);
  EXPECT_EQ(JsonString(lines[3], "clock"), "10:00:01");
}

TEST(ReplayOutputs, StateDashInAScriptFilePrintsTheStateOnStandardOutput) {
  tile9test::ReplayRun run = RunReplayBinary("wait 2\nstate -\n", {"--out", ""});
  EXPECT_EQ(run.exitCode, 2) << "an empty output folder name is refused";
  run = RunReplayBinary("wait 2\nstate -\n", {"--out", tile9test::ScratchDir().string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::string out = ReadFile(run.dir / "stdout.txt");
  // The run starts at 10:00:00 when the test names no clock, and the script waits two seconds
  // before it asks.
  EXPECT_EQ(JsonString(out, "clock"), "10:00:02");
}

TEST(ReplayOutputs, LogRecordsPlatformEventsWithTheirTimes) {
  // A drill started and left: the exercise switch, the calibration's timer, the reseed with
  // the clock's seconds, the way back; then GRPH+E ends the program.
  tile9test::ReplayRun run = RunReplay("wait 1\ngrph 2\nwait 3\nkey Esc\nwait 1\ngrph E\nwait 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> events = run.LogEvents();
  // The reseed value follows from the script: from 10:00:00, one second passes in the menu and one
  // in the calibration, so the clock's seconds are 2. The whole list is compared, so an extra,
  // missing or reordered event fails.
  const std::vector<std::string> expected = {"mode 1", "mode 2", "cls", "timer on", "timer off",
                                             "cls", "randomize 2", "mode 82", "end"};
  EXPECT_EQ(events, expected);
  std::vector<double> on = run.EventTimes("timer on"), off = run.EventTimes("timer off");
  // Fatal checks on the counts, since the times are indexed right after.
  ASSERT_EQ(on.size(), 1u);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_NEAR(off[0] - on[0], 1.0, 0.002) << "calibration lasts one second";
  std::vector<double> ends = run.EventTimes("end");
  ASSERT_EQ(ends.size(), 1u);
  // Esc brings back mode 82, and the script then waits one second before GRPH+E.
  EXPECT_NEAR(ends[0], run.EventTimes("mode 82")[0] + 1.0, 0.05);
}

}  // namespace
