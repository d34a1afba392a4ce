// The report's pictures as SVG: bar charts, stacked bars, dots. Each takes its values and its
// colours and returns one <svg> element that scales with the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace practice {

// One bar: its label and the heights of its parts, bottom first (or left first when lying).
struct Bar {
  std::string label;
  std::vector<double> parts;
};

// Bars standing side by side; `labelEvery` puts a label under the last bar and every n-th
// before it, 0 under as many as have room (every bar of a chart of ten or fewer); `point` is the
// decimal mark of its scale's figure.
std::string ColumnChart(const std::vector<Bar>& bars, const std::vector<std::string>& colours,
                        const std::string& title, int labelEvery, std::string_view point);

// Bars lying one under the other, their labels on the left.
std::string RowChart(const std::vector<Bar>& bars, const std::vector<std::string>& colours,
                     const std::string& title);

// Dots of one group (a day), with the group's label.
struct DotGroup {
  std::string label;
  std::vector<double> values;
};

// Dots at heights given from left to right, group after group, a line between two groups and
// each group's label under it where there is room (the last group's always); under them a
// strip of coloured squares; `point` as in ColumnChart.
std::string DotChart(const std::vector<DotGroup>& groups, const std::vector<std::string>& strip,
                     const std::string& title, std::string_view point);

// Points at `values` from left to right joined by a line, each with its value above it and its
// label (one a value) under the axis as `labelEvery` says (as in ColumnChart); the axis from
// the least value (or 0) to the greatest.
std::string LineChart(const std::vector<std::string>& labels, const std::vector<double>& values,
                      const std::string& title, int labelEvery);

// A key to the colours: a square of each and its name.
std::string Legend(const std::vector<std::string>& colours, const std::vector<std::string>& names);

// `text` safe inside HTML and SVG.
std::string Escape(const std::string& text);

// A figure for the words: whole numbers as such, others with one decimal after `point`.
std::string Figure(double value, std::string_view point);

}  // namespace practice
