#include "practice/wall_clock.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

#include "practice/record_events.h"

namespace practice {

int64_t WallNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string LocalTimeText(int64_t unixMs) {
  // Whole seconds and milliseconds, rounded down also before 1970.
  const int64_t ms = ((unixMs % 1000) + 1000) % 1000;
  const std::time_t seconds = static_cast<std::time_t>((unixMs - ms) / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  const long offset = local.tm_gmtoff / 60;  // minutes east of UTC
  const long east = offset < 0 ? -offset : offset;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec, static_cast<int>(ms), offset < 0 ? '-' : '+',
                east / 60, east % 60);
  return text;
}

int64_t TodayAtMs(int secondsOfDay) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = secondsOfDay;
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local)) * 1000;
}

int64_t PacedWallClock::At(int64_t nanos) {
  const int64_t virtualMs = nanos / 1000000;
  const int64_t real = nowMs_();
  if (real - (originMs_ + virtualMs) > kDriftMs || (originMs_ + virtualMs) - real > kDriftMs) {
    originMs_ = real - virtualMs;
  }
  return originMs_ + virtualMs;
}

namespace {

// A JSON string of a text without control characters (a session id, a child's name).
std::string JsonText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    assert(static_cast<unsigned char>(c) >= 0x20 && "a stamp with a control character");
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string NewSessionId() {
  std::random_device random;
  uint64_t id = (uint64_t{random()} << 32) ^ random() ^
                static_cast<uint64_t>(WallNowMs()) * 0x9e3779b97f4a7c15ull;
  // Its first digit a letter, a to f, so that a spreadsheet reads the CSV's session as a text,
  // never as a number ("1234567890123456", "00000000001e1000").
  id = (id & ~(uint64_t{0xf} << 60)) | (uint64_t{0xa + (id >> 60) % 6} << 60);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
  return text;
}

std::string StampedLine(int64_t wallMs, const RecordStamp& stamp, const std::string& json) {
  // json is {"e":"name"...}: the stamp goes after the event's name.
  constexpr std::string_view kStart = "{\"e\":\"";
  assert(json.compare(0, kStart.size(), kStart) == 0 && "an event without its name first");
  const size_t split = json.find('"', kStart.size()) + 1;
  std::string line = "{\"t\":\"" + LocalTimeText(wallMs) + "\",";
  line.append(json, 1, split - 1);
  if (!stamp.session.empty()) line += ",\"session\":" + JsonText(stamp.session);
  if (!stamp.child.empty()) line += ",\"child\":" + JsonText(stamp.child);
  line.append(json, split);
  return line;
}

int64_t LocalDay(int64_t unixMs) {
  return DayNumber(LocalTimeText(unixMs));
}

}  // namespace practice
