/*
 * Turns a catalogue's Plural-Forms value into a tree of nodes and evaluates it for a count.
 * ParsePluralForms cuts out the two fields and hands the expression to PluralRule::Parse, whose
 * PluralParser appends nodes to the rule, operands before the operator that uses them. Nodes name
 * each other by index, which stays valid while the vector grows. The first error sticks and makes
 * Parse return nullopt, so the indices Eval follows in a parsed rule exist.
 */
#include "i18n/plural.h"

#include <cctype>

namespace i18n {

// Recursive descent over the expression, one function a precedence level; the nesting is
// bounded so that no expression can exhaust the stack.
class PluralParser {
 public:
  PluralParser(std::string_view text, PluralRule& rule) : text_(text), rule_(rule) {}

  bool Run(std::string& error) {
    rule_.root_ = Conditional();
    Blanks();
    // The grammar stops at the first text it can't use, so leftovers are an error: "n 1" fails at
    // column 3.
    if (error_.empty() && at_ < text_.size()) Fail("unexpected \"" + std::string(1, text_[at_]) + "\"");
    if (error_.empty() && rule_.root_ < 0) Fail("no expression");
    error = error_;
    return error_.empty();
  }

 private:
  static constexpr int kMaxDepth = 64;

  void Blanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Keeps the first reason only, since parsing runs on for a while after an error and later
  // failures may just follow from it.
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why + " at column " + std::to_string(at_ + 1);
  }
  // Skips blanks even when the token is not there.
  bool Take(std::string_view token) {
    Blanks();
    if (text_.substr(at_, token.size()) != token) return false;
    // "<" and ">" are not the start of "<=" and ">="; "!" not of "!=", "=" must be "==".
    if (token.size() == 1 && (token == "<" || token == ">" || token == "!") &&
        text_.substr(at_ + 1, 1) == "=") {
      return false;
    }
    at_ += token.size();
    return true;
  }
  // Once an error is set nothing more is appended and callers get -1, which never reaches Eval
  // because Parse then drops the rule.
  int Add(char op, int a, int b = -1, int c = -1, uint64_t value = 0) {
    if (!error_.empty()) return -1;
    rule_.nodes_.push_back({op, value, a, b, c});
    return static_cast<int>(rule_.nodes_.size()) - 1;
  }

  int Conditional() {
    // Parentheses, both branches of "?:" and "!" each count one level here. The early return
    // leaves depth_ raised, which no longer matters after an error.
    if (++depth_ > kMaxDepth) {
      Fail("nested too deeply");
      return -1;
    }
    int node = Binary(0);
    if (Take("?")) {
      const int then = Conditional();
      if (!Take(":")) Fail("\"?\" without its \":\"");
      // Reading the last branch as a whole conditional groups "a ? 0 : b ? 1 : 2" as "a ? 0 : (b ?
      // 1 : 2)".
      const int otherwise = Conditional();
      node = Add('?', node, then, otherwise);
    }
    --depth_;
    return error_.empty() ? node : -1;
  }

  // The binary operators by level, lowest first: each token and its code.
  int Binary(int level) {
    struct Op {
      std::string_view token;
      char code;
    };
    static const std::vector<std::vector<Op>> kLevels = {
        {{"||", '|'}},
        {{"&&", '&'}},
        {{"==", '='}, {"!=", '~'}},
        {{"<=", 'l'}, {">=", 'g'}, {"<", '<'}, {">", '>'}},
        {{"+", '+'}, {"-", '-'}},
        {{"*", '*'}, {"/", '/'}, {"%", '%'}},
    };
    if (level == static_cast<int>(kLevels.size())) return Unary();
    int node = Binary(level + 1);
    for (bool more = true; more && error_.empty();) {
      more = false;
      for (const Op& op : kLevels[level]) {
        if (!Take(op.token)) continue;
        // The node so far becomes the left operand, so operators of one level group from the left:
        // "n-1-1" is (n-1)-1.
        node = Add(op.code, node, Binary(level + 1));
        more = true;
        break;
      }
    }
    return node;
  }

  int Unary() {
    if (Take("!")) {
      if (++depth_ > kMaxDepth) {
        Fail("nested too deeply");
        return -1;
      }
      // The operand is a Unary, not a Binary, so "!n == 0" means (!n) == 0.
      const int node = Add('!', Unary());
      --depth_;
      return node;
    }
    if (Take("(")) {
      const int node = Conditional();
      if (!Take(")")) Fail("\"(\" without its \")\"");
      return node;
    }
    Blanks();
    if (at_ < text_.size() && text_[at_] == 'n') {
      ++at_;
      return Add('n', -1);
    }
    if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      uint64_t value = 0;
      for (; at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])); ++at_) {
        const uint64_t digit = static_cast<uint64_t>(text_[at_] - '0');
        // Tested before multiplying, so value never wraps: after 1844674407370955161 a 5 still
        // fits and a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) {
          Fail("a number too large");
          return -1;
        }
        value = value * 10 + digit;
      }
      return Add('#', -1, -1, -1, value);
    }
    Fail(at_ < text_.size() ? "unexpected \"" + std::string(1, text_[at_]) + "\""
                            : "the expression ends too early");
    return -1;
  }

  std::string_view text_;
  PluralRule& rule_;
  size_t at_ = 0;
  int depth_ = 0;
  std::string error_;
};

std::optional<PluralRule> PluralRule::Parse(std::string_view expression, std::string& error) {
  PluralRule rule;
  if (!PluralParser(expression, rule).Run(error)) return std::nullopt;
  return rule;
}

std::optional<uint64_t> PluralRule::Evaluate(uint64_t n) const { return Eval(root_, n); }

// A division by zero makes the result nullopt only if it is reached: "n ? 10/n : 0" gives 0 for n
// = 0.
std::optional<uint64_t> PluralRule::Eval(int index, uint64_t n) const {
  const Node& node = nodes_[static_cast<size_t>(index)];
  switch (node.op) {
    case 'n': return n;
    case '#': return node.value;
    case '!': {
      const auto a = Eval(node.a, n);
      if (!a) return std::nullopt;
      return *a == 0;
    }
    case '?': {
      const auto a = Eval(node.a, n);
      if (!a) return std::nullopt;
      return Eval(*a ? node.b : node.c, n);
    }
    default: break;
  }
  const auto a = Eval(node.a, n);
  if (!a) return std::nullopt;
  // || and && look at their right side only when the left does not decide, as C does.
  if (node.op == '|' && *a) return 1;
  if (node.op == '&' && !*a) return 0;
  const auto b = Eval(node.b, n);
  if (!b) return std::nullopt;
  switch (node.op) {
    case '|':
    // The left side has not decided here, so the right side alone gives the 0 or 1.
    case '&': return *b != 0;
    case '=': return *a == *b;
    case '~': return *a != *b;
    case '<': return *a < *b;
    case '>': return *a > *b;
    case 'l': return *a <= *b;
    case 'g': return *a >= *b;
    case '+': return *a + *b;
    // Unsigned, so 0 - 1 wraps to the largest value and "n-1 < 2" is false for n = 0.
    case '-': return *a - *b;
    case '*': return *a * *b;
    case '/': return *b ? std::optional<uint64_t>(*a / *b) : std::nullopt;
    case '%': return *b ? std::optional<uint64_t>(*a % *b) : std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<PluralForms> ParsePluralForms(std::string_view value, std::string& error) {
  const auto field = [&](std::string_view name) -> std::optional<std::string_view> {
    for (size_t at = value.find(name); at != std::string_view::npos; at = value.find(name, at + name.size())) {
      // "plural" also occurs inside "nplurals": in "nplurals=2; plural=(n != 1);" the match at
      // index 1 is skipped for the "n" before it, and the one at 12 is taken.
      if (at > 0 && std::isalnum(static_cast<unsigned char>(value[at - 1]))) continue;
      size_t i = at + name.size();
      while (i < value.size() && value[i] == ' ') ++i;
      if (i >= value.size() || value[i] != '=') continue;
      const size_t end = value.find(';', i + 1);
      // Without a closing ";" the field runs to the end of the value.
      return value.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
    }
    return std::nullopt;
  };
  const auto count = field("nplurals");
  const auto expression = field("plural");
  if (!count || !expression) {
    error = "not \"nplurals=N; plural=EXPRESSION;\"";
    return std::nullopt;
  }
  int n = 0;
  std::string_view digits = *count;
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  for (char c : digits) {
    // Stopping once n is past 100 keeps it at 1009 at most, so it can't overflow; the check below
    // refuses whatever is out of range.
    if (!std::isdigit(static_cast<unsigned char>(c)) || n > 100) {
      n = 0;
      break;
    }
    n = n * 10 + (c - '0');
  }
  if (digits.empty() || n < 1 || n > 100) {
    error = "nplurals is not a count from 1 to 100";
    return std::nullopt;
  }
  auto rule = PluralRule::Parse(*expression, error);
  if (!rule) {
    // The column in the parser's reason counts from just after the "=".
    error = "plural=" + std::string(*expression) + ": " + error;
    return std::nullopt;
  }
  // The rule's results are not compared with the count here; TranslatePlural takes the first form
  // when one is out of range.
  return PluralForms{n, std::string(*expression), std::move(*rule)};
}

}  // namespace i18n
