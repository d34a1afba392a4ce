// Named values the headless harness reports in its state dumps: each module that has state
// worth seeing registers a provider that writes its variables under their own names.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pc98 {

// Writes the members of one JSON object, in order.
class StateWriter {
 public:
  void Int(std::string_view name, long long value);
  void Num(std::string_view name, double value);
  void Str(std::string_view name, std::string_view value);
  void Bool(std::string_view name, bool value);
  void Null(std::string_view name);
  void StrList(std::string_view name, const std::vector<std::string>& values);

  // The finished object, e.g. {"time":1.5,"mode":2}.
  std::string Json() const { return "{" + body_ + "}"; }

  static std::string Quote(std::string_view text);

 private:
  void Key(std::string_view name);
  std::string body_;
};

using StateProvider = std::function<void(StateWriter&)>;

}  // namespace pc98
