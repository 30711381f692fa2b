// The text area's reading rule against a byte-at-a-time model of it, on areas built to put
// control characters, blanks and stated ends on every side of the 16-byte steps the reader
// takes, and at every starting position up to the area's end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "lib/format/mail_record.h"

namespace {

// The rule as stated: the length byte less 40 (8 bits), at most 80, the characters stopping
// at the first one below 32 and at byte 200.
mail_text_span model_span(const uint8_t* area, int pos) {
  if (pos < 0 || pos >= mail_text_area) return {pos < 0 ? 0 : pos, 0, pos};
  int count = static_cast<uint8_t>(area[pos] - mail_length_bias);
  if (count > mail_length_max) count = mail_length_max;
  int start = pos + 1, length = 0;
  while (length < count && start + length < mail_text_area && area[start + length] >= 32) ++length;
  return {start, length, start + length};
}

std::string model_field(const uint8_t* area, const mail_text_span& s) {
  std::string text(reinterpret_cast<const char*>(area + s.start),
                   std::min(s.length, mail_field_size - 1));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(MailTextArea, EveryPositionReadsAsTheRuleSays) {
  std::mt19937 rng(7);
  // Mostly letters, with blanks and control characters often enough to land on every side
  // of a step; the length bytes range over short, long, over-long and below-40 values.
  auto byte = [&] {
    int r = static_cast<int>(rng() % 100);
    if (r < 6) return static_cast<uint8_t>(rng() % 32);
    if (r < 20) return static_cast<uint8_t>(' ');
    return static_cast<uint8_t>('A' + rng() % 26);
  };
  // The area is exactly 200 bytes, so a read past it is caught under the sanitizers.
  std::unique_ptr<uint8_t[]> area(new uint8_t[mail_text_area]);
  for (int round = 0; round < 3000; ++round) {
    for (int i = 0; i < mail_text_area; ++i) area[i] = byte();
    for (int pos = -1; pos <= mail_text_area; ++pos) {
      if (pos >= 0 && pos < mail_text_area) area[pos] = static_cast<uint8_t>(rng() % 140);
      mail_text_span want = model_span(area.get(), pos);
      mail_text_span got = mail_text_locate(area.get(), pos);
      ASSERT_EQ(got.start, want.start) << "round " << round << " pos " << pos;
      ASSERT_EQ(got.length, want.length) << "round " << round << " pos " << pos;
      ASSERT_EQ(got.next, want.next) << "round " << round << " pos " << pos;
      if (pos < 0 || pos >= mail_text_area) continue;
      char dest[mail_field_size];
      int at = pos;
      int kept = mail_text_field(dest, area.get(), at);
      std::string text = model_field(area.get(), want);
      ASSERT_EQ(std::string(dest), text) << "round " << round << " pos " << pos;
      ASSERT_EQ(kept, static_cast<int>(text.size()));
      ASSERT_EQ(at, want.next);
    }
  }
}

}  // namespace
