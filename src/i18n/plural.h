// A catalogue's plural rule: the C expression of its Plural-Forms header ("n != 1",
// "n%10==1 && n%100!=11 ? 0 : ..."), in gettext's grammar: n, decimal numbers, parentheses,
// ! * / % + - < > <= >= == != && || and ?:, in C's precedence, over unsigned integers.
// The build (tile9-pocompile) refuses a rule that does not parse or that gives no form for a
// count; the program evaluates the rule a catalogue carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace i18n {

class PluralRule {
 public:
  // The rule of `expression`; nullopt, with the reason on `error`, when it is not one.
  static std::optional<PluralRule> Parse(std::string_view expression, std::string& error);

  // The form the rule gives `n`; nullopt where it divides by zero.
  std::optional<uint64_t> Evaluate(uint64_t n) const;

 private:
  struct Node {
    char op;         // 'n', '#' (a number), '!', '?', or a binary operator's code
    uint64_t value;  // of a number
    int a = -1, b = -1, c = -1;  // operands, as indices into nodes_
  };
  std::optional<uint64_t> Eval(int node, uint64_t n) const;

  std::vector<Node> nodes_;
  int root_ = -1;
  friend class PluralParser;
};

// A Plural-Forms header's value ("nplurals=2; plural=(n != 1);"): its count of forms and its
// rule; nullopt, with the reason on `error`, when it is not one.
struct PluralForms {
  int count;
  std::string expression;
  PluralRule rule;
};
std::optional<PluralForms> ParsePluralForms(std::string_view value, std::string& error);

}  // namespace i18n
