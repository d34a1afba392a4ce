// The two firework shows on a machine of their own: the colours each spark runs through and how
// long each pass stays up, the black screen PlayFireworks leaves, the rings PlayFireworks2 leaves.
#include "fireworks/fireworks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing_frames.h"
#include "platform/machine.h"
#include "platform/pc98.h"

namespace {

using tile9test::kFrameH;
using tile9test::kFrameW;

struct Point {
  int x, y;
};

// The pixel at the centre of the spark at distance r in direction `degrees` of a burst around
// (cx, cy), placed in single precision as the shows place it.
Point SparkCentre(float cx, float cy, float r, float degrees) {
  const float t = degrees * 3.14159f / 180;
  return {static_cast<int>(std::nearbyint(r * std::cos(t) + cx)),
          static_cast<int>(std::nearbyint(cy - r * std::sin(t)))};
}

constexpr float kFirstSet[] = {0, 45, 90, 135, 180, 225, 270, 315};
constexpr float kSecondSet[] = {20, 65, 110, 155, 200, 245, 290, 335};

// A spell of one colour at a watched pixel.
struct Spell {
  int colour;
  double from, to;  // virtual seconds
};

// Watches pixels at every step and records the spells of colour each one runs through.
class PixelWatch final : public pc98::Host {
 public:
  explicit PixelWatch(std::vector<Point> points)
      : points_(std::move(points)), spells_(points_.size()) {}

  void Sync(pc98::Machine& m) override {
    for (size_t i = 0; i < points_.size(); ++i) {
      const int colour = m.Graphics().At(points_[i].x, points_[i].y);
      std::vector<Spell>& s = spells_[i];
      if (s.empty() || s.back().colour != colour) {
        s.push_back({colour, m.Seconds(), m.Seconds()});
        if (i == captureIndex_ && s.size() == captureSpell_ + 1) {
          const uint8_t* px = m.Graphics().Pixels();
          captured_.assign(px, px + kFrameW * kFrameH);
        }
      } else {
        s.back().to = m.Seconds();
      }
    }
    m.SetNextSync(m.Now() + pc98::Machine::kStepNanos);
  }

  void Clear() { spells_.assign(points_.size(), {}); }
  // Keeps the picture of the moment watched pixel `index` begins its spell number `spell`.
  void CaptureWhen(size_t index, size_t spell) {
    captureIndex_ = index;
    captureSpell_ = spell;
  }
  const std::vector<uint8_t>& Captured() const { return captured_; }
  const std::vector<Spell>& Spells(size_t i) const { return spells_[i]; }

 private:
  std::vector<Point> points_;
  std::vector<std::vector<Spell>> spells_;
  size_t captureIndex_ = SIZE_MAX, captureSpell_ = 0;
  std::vector<uint8_t> captured_;
};

// The colours of a row of pixels from (x - 14, y) to (x + 14, y), as text for messages.
std::string AcrossSpark(const std::vector<uint8_t>& frame, Point p) {
  std::string out;
  for (int x = p.x - 14; x <= p.x + 14; ++x) {
    if (!out.empty()) out += ' ';
    out += std::to_string(frame[p.y * kFrameW + x]);
  }
  return out;
}

// The same row for a spark of `circles` circles of radius r/10, r/20, r/30 (rounded) in colour
// c, filled inside its innermost circle, on black.
std::string SparkRow(float r, int circles, int c) {
  const int radii[] = {static_cast<int>(std::nearbyint(r / 10)),
                       static_cast<int>(std::nearbyint(r / 20)),
                       static_cast<int>(std::nearbyint(r / 30))};
  std::string out;
  for (int d = -14; d <= 14; ++d) {
    bool painted = std::abs(d) < radii[circles - 1];
    for (int i = 0; i < circles; ++i) painted = painted || std::abs(d) == radii[i];
    if (!out.empty()) out += ' ';
    out += painted ? std::to_string(c) : "0";
  }
  return out;
}

std::vector<int> Colours(const std::vector<Spell>& spells) {
  std::vector<int> out;
  for (const Spell& s : spells) out.push_back(s.colour);
  return out;
}

// The sparks at 100 and 130 pixels of both sets: big enough that their centres are filled.
std::vector<Point> OuterSparks(float cx, float cy, const float (&set)[8]) {
  std::vector<Point> points;
  for (float r : {100.0f, 130.0f}) {
    for (float degrees : set) points.push_back(SparkCentre(cx, cy, r, degrees));
  }
  return points;
}

class FireworksTest : public ::testing::Test {
 protected:
  void Watch(float cx, float cy) {
    first_ = OuterSparks(cx, cy, kFirstSet);
    second_ = OuterSparks(cx, cy, kSecondSet);
    std::vector<Point> all = first_;
    all.insert(all.end(), second_.begin(), second_.end());
    watch_ = std::make_unique<PixelWatch>(all);
    machine.SetHost(watch_.get());
    machine.SetNextSync(machine.Now());
  }

  // Watched sparks offset to offset + count - 1 show the colours `before` (untimed), then each
  // pass's colour of `passes` for at least `shortest` seconds, then black to the end.
  void ExpectPasses(size_t offset, size_t count, const std::vector<int>& before,
                    const std::vector<int>& passes, double shortest) {
    std::vector<int> want = before;
    want.insert(want.end(), passes.begin(), passes.end());
    want.push_back(0);
    for (size_t i = offset; i < offset + count; ++i) {
      const std::vector<Spell>& spells = watch_->Spells(i);
      ASSERT_EQ(Colours(spells), want) << "spark " << i;
      for (size_t k = before.size(); k < before.size() + passes.size(); ++k) {
        EXPECT_GE(spells[k].to - spells[k].from, shortest)
            << "spark " << i << " showed colour " << spells[k].colour << " only briefly";
      }
    }
  }

  size_t Pixels(int colour) const {
    size_t n = 0;
    for (int i = 0; i < kFrameW * kFrameH; ++i) n += machine.Graphics().Pixels()[i] == colour;
    return n;
  }

  pc98::Machine machine;
  pc98::MachineScope scope{machine};
  std::unique_ptr<PixelWatch> watch_;
  std::vector<Point> first_, second_;
};

TEST_F(FireworksTest, FirstShowRunsSixPassesOfRisingColoursInAboutThreeSecondsThenWipesAll) {
  // Whatever was shown before, picture and text, in the show's own mode, so that only the
  // show's clear can remove it.
  pc98::Screen(pc98::kScreenPlain2);
  pc98::FilledBox(0, 0, 639, 399, 2);
  pc98::Locate(10, 10);
  pc98::Print("まえの　がめん");
  Watch(150, 200);
  // The moment the wipe fills the spark at 100 pixels, 0 degrees: the outer ones are still up.
  watch_->CaptureWhen(0, 8);
  const double start = machine.Seconds();
  tile9::PlayFireworks();
  const double seconds = machine.Seconds() - start;

  // The sixth pass at its full: sparks of three circles with a filled centre, spokes of 30
  // (the first set's are already wiped; a spoke ends at its rounded end point).
  const std::vector<uint8_t>& full = watch_->Captured();
  ASSERT_FALSE(full.empty());
  for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
    EXPECT_EQ(AcrossSpark(full, SparkCentre(150, 200, 130, degrees)), SparkRow(130, 3, 9))
        << degrees;
  }
  for (float degrees : kSecondSet) {
    for (float length : {30.0f, 33.0f}) {
      const Point p = SparkCentre(150, 200, length, degrees);
      EXPECT_EQ(full[p.y * kFrameW + p.x], length <= 30 ? 14 : 0) << degrees << " " << length;
    }
  }

  EXPECT_EQ(machine.Mode(), pc98::kScreenPlain2);
  EXPECT_EQ(Pixels(0), size_t{kFrameW * kFrameH}) << "the screen is not black";
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(machine.Text().RowText(row).find_first_not_of(' '), std::string::npos) << row;
  }
  EXPECT_GT(seconds, 2.5);
  EXPECT_LT(seconds, 3.5);
  // The red is cleared before the first spark.
  ExpectPasses(0, first_.size(), {2, 0}, {4, 5, 6, 7, 8, 9}, 0.3);
  ExpectPasses(first_.size(), second_.size(), {2, 0}, {9, 10, 11, 12, 13, 14}, 0.3);
}

TEST_F(FireworksTest, FirstShowLooksTheSameEveryTime) {
  Watch(150, 200);
  const double first = machine.Seconds();
  tile9::PlayFireworks();
  std::vector<std::vector<Spell>> once;
  for (size_t i = 0; i < first_.size() + second_.size(); ++i) once.push_back(watch_->Spells(i));
  watch_->Clear();
  const double shift = machine.Seconds() - first;
  tile9::PlayFireworks();
  for (size_t i = 0; i < once.size(); ++i) {
    const std::vector<Spell>& again = watch_->Spells(i);
    ASSERT_EQ(Colours(again), Colours(once[i])) << "spark " << i;
    for (size_t k = 1; k < again.size(); ++k) {
      EXPECT_NEAR(again[k].from - once[i][k].from, shift, 1e-9) << "spark " << i;
    }
  }
}

TEST_F(FireworksTest, SecondShowDrawsOverThePictureInColoursOneToSixAndLeavesThinYellowRings) {
  pc98::Screen(pc98::kScreenPlain2);
  pc98::Cls();
  // A mark away from the burst, and text: the show neither clears nor covers them.
  pc98::FilledBox(600, 10, 630, 30, 2);
  pc98::Locate(1, 1);
  pc98::Print("のこる");
  const std::string text = machine.Text().Dump();
  Watch(350, 180);
  watch_->CaptureWhen(0, 7);
  const double start = machine.Seconds();
  tile9::PlayFireworks2();
  const double seconds = machine.Seconds() - start;
  // The sixth pass at its full: the first set's sparks as in the first show, the second set's
  // discs of radius r/20 with one ring at r/10.
  const std::vector<uint8_t>& full = watch_->Captured();
  ASSERT_FALSE(full.empty());
  EXPECT_EQ(AcrossSpark(full, SparkCentre(350, 180, 130, 0)), SparkRow(130, 3, 6));
  for (float degrees : kSecondSet) {
    EXPECT_EQ(AcrossSpark(full, SparkCentre(350, 180, 130, degrees)), SparkRow(130, 2, 6))
        << degrees;
  }
  EXPECT_GT(seconds, 2.5);
  EXPECT_LT(seconds, 3.5);
  ExpectPasses(0, first_.size(), {0}, {1, 2, 3, 4, 5, 6}, 0.3);
  ExpectPasses(first_.size(), second_.size(), {0}, {1, 2, 3, 4, 5, 6}, 0.3);
  EXPECT_EQ(machine.Text().Dump(), text);
  EXPECT_EQ(Pixels(2), size_t{31 * 21});
  for (int x = 600; x <= 630; ++x) {
    for (int y = 10; y <= 30; ++y) ASSERT_EQ(machine.Graphics().At(x, y), 2);
  }

  // Every other pixel is black or yellow; the yellow lies on thin rings around the second
  // set's sparks, between their r/30 and r/20 circles, and every spark from 70 pixels out
  // keeps one (at 40 pixels a few specks of it may stay).
  const std::vector<float> ringed = {40, 70, 100, 130};
  std::vector<int> ringPixels(ringed.size() * 8, 0);
  for (int y = 0; y < kFrameH; ++y) {
    for (int x = 0; x < kFrameW; ++x) {
      const int c = machine.Graphics().At(x, y);
      if (c == 0 || c == 2) continue;
      ASSERT_EQ(c, 6) << "at (" << x << ", " << y << ")";
      bool onRing = false;
      for (size_t i = 0; i < ringed.size() && !onRing; ++i) {
        for (size_t d = 0; d < 8 && !onRing; ++d) {
          const float r = ringed[i];
          const Point p = SparkCentre(350, 180, r, kSecondSet[d]);
          const double dist = std::hypot(x - p.x, y - p.y);
          if (dist >= std::round(r / 30) && dist <= std::nearbyint(r / 20) + 0.5) {
            onRing = true;
            ++ringPixels[i * 8 + d];
          }
        }
      }
      ASSERT_TRUE(onRing) << "yellow off the rings at (" << x << ", " << y << ")";
    }
  }
  for (size_t i = 8; i < ringPixels.size(); ++i) {
    EXPECT_GT(ringPixels[i], 0) << "no ring at r " << ringed[i / 8] << ", " << kSecondSet[i % 8];
  }
}

TEST_F(FireworksTest, FirstShowAfterTheSecondClearsItsRings) {
  pc98::Screen(pc98::kScreenPlain2);
  tile9::PlayFireworks();
  tile9::PlayFireworks2();
  ASSERT_GT(Pixels(6), 0u);
  tile9::PlayFireworks();
  EXPECT_EQ(Pixels(0), size_t{kFrameW * kFrameH});
}

}  // namespace
