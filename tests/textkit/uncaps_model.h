// A model of textkit's UNCAPS for its tests and its fuzz target.
#pragma once
#include <initializer_list>
#include <string>

// A model of UNCAPS written from its rules alone, one word at a time, without the copy's
// blocks, tables or shortcuts: the copy must give its every byte on any text.
namespace uncaps_model {

inline bool letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool digit(int c) { return c >= '0' && c <= '9'; }
inline char up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
inline char down(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
inline bool vowel(char c) { return std::string("AEIOUaeiou").find(c) != std::string::npos; }
inline bool among(const std::string& w, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (w == x) return true;
  return false;
}

// The word rules on w (the word as stored, its delimiter or a blank, then zeros), length L.
inline void word_rules(std::string& w, size_t L) {
  if (L > 3 && w[0] == 'M') {
    if (w[1] == 'c')
      w[2] = up(w[2]);
    else if (w[1] == 'a' && w[2] == 'c' && !vowel(w[3]) && w[4] != 'i' && w[4] != 'a')
      w[3] = up(w[3]);
    return;
  }
  if (L == 3) {
    std::string two = w.substr(0, 2);
    if (among(two, {"Se", "Sw", "Ne", "Nw", "Us", "Gm", "Rr", "Po", "Ii", "Iv"}))
      w[1] = up(w[1]);
    else if (two == "Of")
      w[0] = 'o';
    else if (two == "At" && w[2] == ' ')
      w[0] = 'a';
    else if (two == "At" && w[2] == '&')
      w[1] = 'T';
  } else if (L == 4) {
    std::string three = w.substr(0, 3);
    if (among(three, {"Ibm", "Itt", "Ite", "Iii", "Usx", "Usa", "Usn", "Gte", "Rfd", "Rca", "Cpa",
                      "Dhl", "Dds", "Dxc", "Apo"}) ||
        (three == "Att" && w[3] != '.')) {
      w[1] = up(w[1]);
      w[2] = up(w[2]);
    } else if (three == "And") {
      w[0] = 'a';
    }
  }
}

inline std::string uncaps(const std::string& text) {
  const std::string in = text.substr(0, text.find('\x1a'));
  std::string out;
  bool apostrophe = false;
  for (size_t i = 0; i < in.size();) {
    std::string w;
    bool delimited = false;
    while (i < in.size() && !delimited) {
      char c = in[i];
      int next = i + 1 < in.size() ? in[i + 1] : -1;
      char stored;
      if (w.empty()) {
        stored = apostrophe && !letter(next) ? down(c) : up(c);
        apostrophe = false;
      } else if (digit(w.back()) && letter(c) && !letter(next)) {
        stored = up(c);
      } else {
        stored = down(c);
      }
      w += stored;
      ++i;
      if (!letter(stored) && !digit(stored)) {
        delimited = true;
        apostrophe = stored == '\'';
      }
    }
    // A word the end of the file ended is looked up as if a blank followed it.
    std::string area = w + (delimited ? "" : " ") + std::string(5, '\0');
    word_rules(area, w.size() + (delimited ? 0 : 1));
    out += area.substr(0, w.size());
  }
  return out;
}

}  // namespace uncaps_model
