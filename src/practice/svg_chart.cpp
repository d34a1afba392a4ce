#include "practice/svg_chart.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace practice {

namespace {

constexpr int kWidth = 640;
constexpr int kPlotTop = 20, kPlotHeight = 150, kLeft = 40;

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.ends_with(".0")) s.resize(s.size() - 2);
  return s;
}

// A value that a reader sees, its decimal mark `point`; the attributes keep Num's ".".
std::string Shown(double v, std::string_view point) {
  std::string s = Num(v);
  const size_t at = s.find('.');
  if (at != std::string::npos) s.replace(at, 1, point);
  return s;
}

std::string Open(const std::string& title, int height) {
  return "<svg viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(height) +
         "\" width=\"100%\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#444\" "
         "role=\"img\" aria-label=\"" + Escape(title) + "\" xmlns=\"http://www.w3.org/2000/svg\">";
}

std::string Rect(double x, double y, double w, double h, const std::string& colour) {
  return "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
         Num(h) + "\" fill=\"" + colour + "\"/>";
}

std::string Label(double x, double y, const std::string& text, const char* anchor) {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\">" +
         Escape(text) + "</text>";
}

// A bar's or a point's label under the axis, a little smaller than the rest: a day ("12月15日",
// "15 Dec") fits under a bar of kMaxSlot.
constexpr double kMaxSlot = 56, kTickRoom = 52;
std::string Tick(double x, double y, const std::string& text) {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"middle\" font-size=\"11\">" +
         Escape(text) + "</text>";
}

// Every how many bars of width `slot` a label goes: `labelEvery`, or when it is 0 as often as
// the labels have room.
size_t LabelStep(int labelEvery, double slot) {
  if (labelEvery > 0) return static_cast<size_t>(labelEvery);
  return slot >= kTickRoom ? 1 : static_cast<size_t>(std::ceil(kTickRoom / slot));
}

// The largest whole bar, at least 1, and the axis line with its top value.
double Scale(const std::vector<Bar>& bars) {
  double top = 1;
  for (const Bar& b : bars) {
    double sum = 0;
    for (double p : b.parts) sum += p;
    top = std::max(top, sum);
  }
  return top;
}

}  // namespace

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Figure(double value, std::string_view point) {
  return Shown(std::round(value * 10) / 10, point);
}

std::string ColumnChart(const std::vector<Bar>& bars, const std::vector<std::string>& colours,
                        const std::string& title, int labelEvery, std::string_view point) {
  const int height = kPlotTop + kPlotHeight + 30;
  std::string svg = Open(title, height);
  const double top = Scale(bars);
  // Few bars keep a bar's width rather than filling the width.
  const double slot = bars.empty() ? 0 : std::min(kMaxSlot, (kWidth - kLeft - 10.0) / bars.size());
  const size_t every = LabelStep(labelEvery, slot);
  const double base = kPlotTop + kPlotHeight;
  svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(base) + "\" x2=\"" + Num(kWidth - 10) +
         "\" y2=\"" + Num(base) + "\" stroke=\"#888\"/>";
  svg += Label(kLeft - 4, kPlotTop + 10, Shown(top, point), "end");
  svg += Label(kLeft - 4, base, "0", "end");
  for (size_t i = 0; i < bars.size(); ++i) {
    double y = base;
    const double x = kLeft + slot * i + slot * 0.15;
    for (size_t p = 0; p < bars[i].parts.size(); ++p) {
      const double h = bars[i].parts[p] / top * kPlotHeight;
      y -= h;
      if (h > 0) svg += Rect(x, y, slot * 0.7, h, colours[p % colours.size()]);
    }
    if ((bars.size() - 1 - i) % every == 0) svg += Tick(x + slot * 0.35, base + 18, bars[i].label);
  }
  return svg + "</svg>";
}

std::string RowChart(const std::vector<Bar>& bars, const std::vector<std::string>& colours,
                     const std::string& title) {
  constexpr int kRow = 30, kLabelWidth = 220;
  const int height = static_cast<int>(bars.size()) * kRow + 10;
  std::string svg = Open(title, height);
  const double top = Scale(bars);
  const double room = kWidth - kLabelWidth - 60.0;
  for (size_t i = 0; i < bars.size(); ++i) {
    const double y = 5 + kRow * static_cast<double>(i);
    svg += Label(kLabelWidth - 8, y + 17, bars[i].label, "end");
    double x = kLabelWidth, sum = 0;
    for (size_t p = 0; p < bars[i].parts.size(); ++p) {
      const double w = bars[i].parts[p] / top * room;
      if (w > 0) svg += Rect(x, y + 3, w, kRow - 8, colours[p % colours.size()]);
      x += w;
      sum += bars[i].parts[p];
    }
    svg += Label(x + 6, y + 17, Num(sum), "start");
  }
  return svg + "</svg>";
}

std::string DotChart(const std::vector<DotGroup>& groups, const std::vector<std::string>& strip,
                     const std::string& title, std::string_view point) {
  const int height = kPlotTop + kPlotHeight + 48;
  std::string svg = Open(title, height);
  double top = 1;
  size_t dots = 0;
  for (const DotGroup& g : groups) {
    for (double v : g.values) top = std::max(top, v);
    dots += g.values.size();
  }
  const double base = kPlotTop + kPlotHeight;
  svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(base) + "\" x2=\"" + Num(kWidth - 10) +
         "\" y2=\"" + Num(base) + "\" stroke=\"#888\"/>";
  svg += Label(kLeft - 4, kPlotTop + 10, Shown(top, point), "end");
  svg += Label(kLeft - 4, base, "0", "end");
  const double room = kWidth - kLeft - 20.0;
  // A dot's step, with two steps' room between two groups.
  constexpr double kGap = 2;
  const double steps = (dots > 0 ? dots - 1.0 : 0) + kGap * (groups.empty() ? 0 : groups.size() - 1.0);
  auto at = [&](double place) { return kLeft + 5 + (steps > 0 ? room * place / steps : room / 2); };
  std::vector<double> centres;
  double place = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) {
      svg += "<line x1=\"" + Num(at(place - kGap / 2)) + "\" y1=\"" + Num(kPlotTop) +
             "\" x2=\"" + Num(at(place - kGap / 2)) + "\" y2=\"" + Num(base) +
             "\" stroke=\"#ccc\" stroke-dasharray=\"3 3\"/>";
    }
    const double first = place;
    for (double v : groups[g].values) {
      svg += "<circle cx=\"" + Num(at(place)) + "\" cy=\"" + Num(base - v / top * kPlotHeight) +
             "\" r=\"3\" fill=\"#2a6fdb\"/>";
      place += 1;
    }
    centres.push_back((at(first) + at(place - 1)) / 2);
    place += kGap - 1;
  }
  // Labels from the latest group back, each far enough from the one after it to be read.
  constexpr double kLabelRoom = 64;
  double next = 1e9;
  for (size_t g = groups.size(); g-- > 0;) {
    if (next - centres[g] < kLabelRoom) continue;
    svg += Tick(centres[g], base + 16, groups[g].label);
    next = centres[g];
  }
  const double cell = strip.empty() ? 0 : std::min(16.0, room / strip.size());
  for (size_t i = 0; i < strip.size(); ++i) {
    svg += Rect(kLeft + 5 + cell * i, base + 26, cell * 0.8, 14, strip[i]);
  }
  return svg + "</svg>";
}

std::string LineChart(const std::vector<std::string>& labels, const std::vector<double>& values,
                      const std::string& title, int labelEvery) {
  assert(labels.size() == values.size() && "a point without its label");
  // A small picture: a few figures over time.
  constexpr int kPlot = 80;
  const int height = kPlotTop + kPlot + 30;
  std::string svg = Open(title, height);
  double low = 0, high = 1;
  for (double v : values) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  const double base = kPlotTop + kPlot;
  const double slot = values.empty() ? 0 : std::min(kMaxSlot, (kWidth - kLeft - 10.0) / values.size());
  const size_t every = LabelStep(labelEvery, slot);
  auto y = [&](double v) { return base - (v - low) / (high - low) * kPlot; };
  svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(y(0)) + "\" x2=\"" + Num(kWidth - 10) +
         "\" y2=\"" + Num(y(0)) + "\" stroke=\"#888\"/>";
  svg += Label(kLeft - 4, kPlotTop + 10, Num(high), "end");
  svg += Label(kLeft - 4, base, Num(low), "end");
  std::string points;
  std::string marks;
  for (size_t i = 0; i < values.size(); ++i) {
    const double x = kLeft + slot * i + slot * 0.5;
    if (i > 0) points += ' ';
    points += Num(x) + "," + Num(y(values[i]));
    marks += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y(values[i])) +
             "\" r=\"3\" fill=\"#2a6fdb\"/>" + Label(x, y(values[i]) - 7, Num(values[i]), "middle");
    if ((values.size() - 1 - i) % every == 0) marks += Tick(x, base + 18, labels[i]);
  }
  if (values.size() > 1) {
    svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"#2a6fdb\"/>";
  }
  return svg + marks + "</svg>";
}

std::string Legend(const std::vector<std::string>& colours, const std::vector<std::string>& names) {
  std::string html = "<p>";
  for (size_t i = 0; i < names.size(); ++i) {
    html += "<svg width=\"12\" height=\"12\" xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"12\" "
            "height=\"12\" fill=\"" + colours[i % colours.size()] + "\"/></svg> " +
            Escape(names[i]) + " &nbsp; ";
  }
  return html + "</p>";
}

}  // namespace practice
