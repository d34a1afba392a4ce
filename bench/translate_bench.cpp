// A text looked up in the English catalogue, as every printed text of an English screen is
// (the last explanation page's line, among the catalogue's last entries), and the same text in
// Japanese, where the lookup gives the text back at once. Budget: under 1 µs each, so that a
// page of twenty texts costs nothing beside drawing them.
#include <benchmark/benchmark.h>

#include "i18n/translate.h"

namespace {

constexpr char kContext[] = "page 11";
constexpr char kText[] = "ご家庭や教室で、お子さんといっしょに使っていただければ幸いです。";

void Lookup(benchmark::State& state, std::string_view language) {
  i18n::UseLanguage(language);
  for (auto _ : state) benchmark::DoNotOptimize(i18n::Translate(kContext, kText));
  if (i18n::Translate(kContext, kText) == kText && !language.empty()) {
    state.SkipWithError("the English catalogue has no translation of the text");
  }
  i18n::UseLanguage("");
}

void BM_TranslateEnglish(benchmark::State& state) { Lookup(state, "en"); }
BENCHMARK(BM_TranslateEnglish);

void BM_TranslateJapanese(benchmark::State& state) { Lookup(state, ""); }
BENCHMARK(BM_TranslateJapanese);

}  // namespace
