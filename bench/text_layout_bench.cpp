// What laying out a text costs as it grows: one paragraph of prose (English words, or Arabic
// words) of 100 KB and of 1 MB, cut into lines of a 980-pixel box at 36 pixels, through the
// whole text stack (bidirectional order, line breaks, shaping with the packaged fonts); and one
// word of 40,000 letters, Latin against Arabic. The Scaling and Word benchmarks time both sizes
// (both scripts) in the same run and report their ratio as a counter.
//
//   ./bench/text_layout_bench [--benchmark_min_time=2]
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstddef>
#include <string>

#include "engine/render/sdl_handles.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/render/text_painter.hpp"
#include "engine/render/text_script.hpp"

namespace {

const std::string kAssets = ADDON_PACKAGE_DIR "/assets";
constexpr std::size_t kKiB = 1024;
constexpr int kPixelSize = 36;
constexpr int kBoxWidth = 980;
constexpr int kBoxHeight = INT_MAX / 2;  // tall enough for every line: no shrinking
constexpr std::size_t kWordLetters = 40'000;

enum class Script { Latin, Arabic };

const char* kLatinSentence =
    "Adds twelve wands to the game, each with a spell of its own: fire balls, lightning, healing "
    "and flight. Craft a wand from a stick and a gem, hold it and touch the screen to cast. ";
const char* kArabicSentence =
    "تضيف إضافة العصي السحرية إلى اللعبة اثنتي عشرة عصًا، لكل منها تعويذتها الخاصة: كرات النار "
    "والصواعق والشفاء والتحليق. اصنع عصًا من عود وجوهرة، ثم أمسكها والمس الشاشة. ";

// One paragraph of whole sentences, at least `bytes` long in UTF-8.
std::string prose(Script script, std::size_t bytes) {
  const std::string sentence = script == Script::Latin ? kLatinSentence : kArabicSentence;
  std::string text;
  text.reserve(bytes + sentence.size());
  while (text.size() < bytes) {
    text += sentence;
  }
  return text;
}

std::string word(Script script) {
  const std::string letter = script == Script::Latin ? "m" : "س";
  std::string text;
  for (std::size_t i = 0; i < kWordLetters; ++i) {
    text += letter;
  }
  return text;
}

struct Stack {
  engine::render::TtfLibrary ttf;
  engine::render::TextPainter painter{kAssets};
  double seconds(const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(painter.lay_out(text, kPixelSize, false, kBoxWidth, kBoxHeight));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void BM_Prose(benchmark::State& state) {
  const auto script = static_cast<Script>(state.range(0));
  const std::string text = prose(script, static_cast<std::size_t>(state.range(1)) * kKiB);
  Stack stack;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stack.painter.lay_out(text, kPixelSize, false, kBoxWidth, kBoxHeight));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(script == Script::Latin ? "English prose" : "Arabic prose");
}
BENCHMARK(BM_Prose)
    ->ArgsProduct({{0, 1}, {100, 1024}})
    ->ArgNames({"arabic", "KiB"})
    ->Unit(benchmark::kMillisecond);

// 1 MB against 100 KB of the same prose, each iteration timing both.
void BM_Scaling(benchmark::State& state) {
  const auto script = static_cast<Script>(state.range(0));
  const std::string small = prose(script, 100 * kKiB);
  const std::string large = prose(script, 1024 * kKiB);
  Stack stack;
  double small_seconds = 0;
  double large_seconds = 0;
  for (auto _ : state) {
    small_seconds += stack.seconds(small);
    large_seconds += stack.seconds(large);
  }
  state.counters["1MB/100KB"] = large_seconds / small_seconds;
  state.counters["bytes"] = static_cast<double>(large.size()) / static_cast<double>(small.size());
  state.SetLabel(script == Script::Latin ? "English prose" : "Arabic prose");
}
BENCHMARK(BM_Scaling)->Arg(0)->Arg(1)->ArgName("arabic")->Unit(benchmark::kMillisecond);

// One word of 40,000 letters, right to left against left to right.
void BM_Word(benchmark::State& state) {
  const std::string latin = word(Script::Latin);
  const std::string arabic = word(Script::Arabic);
  Stack stack;
  double latin_seconds = 0;
  double arabic_seconds = 0;
  for (auto _ : state) {
    latin_seconds += stack.seconds(latin);
    arabic_seconds += stack.seconds(arabic);
  }
  state.counters["latin_ms"] = 1000.0 * latin_seconds / static_cast<double>(state.iterations());
  state.counters["arabic_ms"] = 1000.0 * arabic_seconds / static_cast<double>(state.iterations());
  state.counters["RTL/LTR"] = arabic_seconds / latin_seconds;
}
BENCHMARK(BM_Word)->Unit(benchmark::kMillisecond);

// The bidirectional order and the wrap alone, a line one code point per unit wide: the part of
// the stack that is this project's own code, without shaping.
void BM_OrderAndWrap(benchmark::State& state) {
  const std::u32string text = engine::render::decode_utf8(
      prose(Script::Arabic, static_cast<std::size_t>(state.range(0)) * kKiB));
  for (auto _ : state) {
    const engine::render::BidiParagraph bidi(text);
    std::size_t runs = 0;
    const auto lines = engine::render::wrap_paragraph(
        text, 50.0f, [](std::size_t b, std::size_t e) { return static_cast<float>(e - b); });
    for (const auto& line : lines) {
      runs += bidi.visual_runs(line.begin, line.end).size();
    }
    benchmark::DoNotOptimize(runs);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 4));
}
BENCHMARK(BM_OrderAndWrap)->Arg(100)->Arg(1024)->ArgName("KiB")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
