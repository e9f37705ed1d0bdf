// Bidirectional ordering through GNU FriBidi, break opportunities through libunibreak, and the
// greedy wrap that joins them.
#include "engine/render/text_layout.hpp"

#include <fribidi.h>
#include <linebreak.h>

#include <algorithm>
#include <mutex>
#include <numeric>

#include "engine/core/utf8.hpp"

namespace engine::render {

BidiParagraph::BidiParagraph(std::u32string text, TextDirection direction)
    : text_(std::move(text)) {
  const auto n = static_cast<FriBidiStrIndex>(text_.size());
  types_.resize(text_.size());
  levels_.resize(text_.size());
  right_to_left_ = direction == TextDirection::RightToLeft;
  if (n == 0) {
    return;
  }
  std::vector<FriBidiChar> chars(text_.begin(), text_.end());
  std::vector<FriBidiBracketType> brackets(text_.size());
  fribidi_get_bidi_types(chars.data(), n, types_.data());
  fribidi_get_bracket_types(chars.data(), n, types_.data(), brackets.data());
  FriBidiParType base = direction == TextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                        : direction == TextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                  : FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types_.data(), brackets.data(), n, &base,
                                          levels_.data()) == 0) {
    // Out of memory inside FriBidi: draw the text as stored, left to right.
    std::fill(levels_.begin(), levels_.end(), 0);
    base = FRIBIDI_PAR_LTR;
  }
  right_to_left_ = FRIBIDI_IS_RTL(base);
}

BidiParagraph::LineOrder BidiParagraph::order_line(std::size_t begin, std::size_t end) const {
  LineOrder out;
  end = std::min(end, text_.size());
  if (begin >= end) {
    return out;
  }
  const std::size_t n = end - begin;
  // Reordering a line rewrites the levels of its trailing spaces (rule L1), so it works on a
  // copy of the line's own levels: the paragraph's serve every line, and a line costs only its
  // own length.
  out.levels.assign(levels_.begin() + static_cast<std::ptrdiff_t>(begin),
                    levels_.begin() + static_cast<std::ptrdiff_t>(end));
  std::vector<FriBidiStrIndex> map(n);
  std::iota(map.begin(), map.end(), static_cast<FriBidiStrIndex>(begin));
  const FriBidiParType base = right_to_left_ ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  // Marks stay before their base letter in a right-to-left run: the shaper takes each run in
  // logical order and places them itself.
  if (fribidi_reorder_line(0, types_.data() + begin, static_cast<FriBidiStrIndex>(n), 0, base,
                           out.levels.data(), nullptr, map.data()) == 0) {
    // Out of memory inside FriBidi: the line as stored.
    std::iota(map.begin(), map.end(), static_cast<FriBidiStrIndex>(begin));
  }
  out.begin = begin;
  out.logical.assign(map.begin(), map.end());
  return out;
}

std::vector<std::size_t> BidiParagraph::visual_to_logical(std::size_t begin,
                                                          std::size_t end) const {
  std::vector<std::size_t> out = order_line(begin, end).logical;
  for (std::size_t& index : out) {
    index -= begin;
  }
  return out;
}

std::vector<TextRun> BidiParagraph::visual_runs(std::size_t begin, std::size_t end) const {
  const LineOrder order = order_line(begin, end);
  // Each run as the span of the paragraph it covers, its text cut once at the end.
  struct Span {
    bool right_to_left;
    std::size_t first;
    std::size_t last;  // past the end
  };
  std::vector<Span> spans;
  std::size_t previous = 0;
  for (const std::size_t logical : order.logical) {
    const signed char level = order.level(logical);
    const bool rtl = (level & 1) != 0;
    const bool continues = !spans.empty() && order.level(previous) == level &&
                           (rtl ? logical + 1 == previous : logical == previous + 1);
    if (!continues) {
      spans.push_back({rtl, logical, logical + 1});
    } else if (rtl) {
      spans.back().first = logical;  // a right-to-left run is met from its logical end
    } else {
      spans.back().last = logical + 1;
    }
    previous = logical;
  }
  std::vector<TextRun> runs;
  runs.reserve(spans.size());
  for (const Span& span : spans) {
    runs.push_back(
        {text_.substr(span.first, span.last - span.first), span.right_to_left, span.first});
  }
  return runs;
}

std::vector<std::size_t> break_positions(std::u32string_view paragraph) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { init_linebreak(); });
  std::vector<std::size_t> out;
  if (paragraph.empty()) {
    return out;
  }
  std::vector<utf32_t> chars(paragraph.begin(), paragraph.end());
  std::vector<char> breaks(paragraph.size());
  set_linebreaks_utf32(chars.data(), chars.size(), nullptr, breaks.data());
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    if (breaks[i] == LINEBREAK_ALLOWBREAK || breaks[i] == LINEBREAK_MUSTBREAK) {
      out.push_back(i + 1);
    }
  }
  out.push_back(paragraph.size());
  return out;
}

bool is_collapsible_space(char32_t cp) {
  return cp == U' ' || cp == U'\t' || cp == U'\u3000';
}

std::vector<LineRange> wrap_paragraph(
    std::u32string_view paragraph, float width,
    const std::function<float(std::size_t begin, std::size_t end)>& measure) {
  const auto trimmed = [&](std::size_t begin, std::size_t end) {
    while (end > begin && is_collapsible_space(paragraph[end - 1])) {
      --end;
    }
    return end;
  };
  std::vector<LineRange> lines;
  if (paragraph.empty()) {
    lines.push_back({0, 0});
    return lines;
  }
  std::size_t start = 0;
  std::size_t fitted = 0;  // the furthest break that still fits the line, 0 for none
  const std::vector<std::size_t> breaks = break_positions(paragraph);
  for (std::size_t k = 0; k < breaks.size();) {
    const std::size_t at = breaks[k];
    if (measure(start, trimmed(start, at)) <= width) {
      fitted = at;
      ++k;
      continue;
    }
    if (fitted > start) {
      lines.push_back({start, trimmed(start, fitted)});
      start = fitted;
      continue;  // the same break, measured on the next line
    }
    // A single word wider than the line: it stays whole.
    lines.push_back({start, trimmed(start, at)});
    start = at;
    fitted = at;
    ++k;
  }
  if (start < paragraph.size()) {
    lines.push_back({start, trimmed(start, paragraph.size())});
  }
  return lines;
}

std::vector<std::u32string> split_paragraphs(std::u32string_view text) {
  std::vector<std::u32string> out(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
      continue;
    }
    if (text[i] == U'\n' || text[i] == U'\r') {
      out.emplace_back();
    } else {
      out.back().push_back(text[i]);
    }
  }
  return out;
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t cp : text) {
    engine::append_utf8(out, cp);
  }
  return out;
}

}  // namespace engine::render
