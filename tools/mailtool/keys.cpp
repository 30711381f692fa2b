// Key files of a mail file: the key texts of the four orders (last name, company, address and
// the KYZ zip key), KY key files (record files of 16-byte key records with the mail file's name
// as trailer) and KX key files (80-byte header, fixed-length entries).
#include <algorithm>
#include <cstring>

#include "lib/format/key_files.h"
#include "lib/format/record_file.h"
#include "pc/bytes.h"
#include "tools/mailtool/mailbuild.h"

namespace mailbuild {
namespace {

// The text cut or blank-padded to width, upper case.
std::string column(const std::string& s, size_t width) {
  std::string t = pc::ascii_upper_text(s.substr(0, width));
  t.resize(width, ' ');
  return t;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string address_key(const std::string& address) {
  std::string key;
  size_t p = 0;
  for (int i = 0; i < 3; ++i) {
    if (p < address.size() && pc::ascii_is_digit(address[p]))
      key += address[p++];
    else
      key += ' ';
  }
  while (p < address.size() && !is_space(address[p])) ++p;
  while (p < address.size() && is_space(address[p])) ++p;
  key += p < address.size() ? address[p] : ' ';
  return pc::ascii_upper_text(key);
}

bool key_on_from_name(const std::string& name, KeyOn& on) {
  std::string n = pc::ascii_upper_text(name);
  if (n == "LAST")
    on = KeyOn::last;
  else if (n == "COMPANY")
    on = KeyOn::company;
  else if (n == "ADDRESS")
    on = KeyOn::address;
  else if (n == "ZIP")
    on = KeyOn::zip;
  else if (n == "ZIPSOUND")
    on = KeyOn::zipsound;
  else
    return false;
  return true;
}

namespace {

// The first five bytes of the ZIP field as twinsift compares them, control bytes as blanks.
std::string zip5_of(const uint8_t rec[256]) {
  std::string zip5(reinterpret_cast<const char*>(rec + mo_zip), 5);
  for (char& c : zip5)
    if (static_cast<uint8_t>(c) < 32) c = ' ';
  return zip5;
}

// What orders the records of one key text: the fields that twinsift's levels 2 and 3 compare
// beyond the key text, so that records equal on them are neighbours in the key file.
std::string tie_text(const uint8_t rec[256], KeyOn on) {
  if (on != KeyOn::last && on != KeyOn::company) return "";
  Entry e = unpack_record(rec);
  std::string zip5 = column(zip5_of(rec), 5);
  if (on == KeyOn::last) return zip5 + address_key(e.address1);
  return address_key(e.address1) + zip5 + column(e.last, 6);
}

}  // namespace

std::string key_text(const uint8_t rec[256], KeyOn on) {
  Entry e = unpack_record(rec);
  std::string zip5 = zip5_of(rec);
  switch (on) {
    case KeyOn::last: return column(e.last, 10) + column(e.first, 4);
    case KeyOn::company: return column(e.company, 14);
    case KeyOn::address: return address_key(e.address1) + column(zip5, 5) + column(e.last, 5);
    case KeyOn::zip:
      // Compared on its first 12 bytes: ZIP, last name, address key.
      return column(zip5, 5) + column(e.last, 3) + address_key(e.address1) + column(e.first, 1) +
             " ";
    case KeyOn::zipsound: return column(zip5, 5) + soundex(e.last) + column(e.first, 1) + "    ";
  }
  return std::string(14, ' ');
}

std::vector<KeyEntry> sorted_keys(const std::string& mail_image, KeyOn on) {
  struct Sorted {
    KeyEntry entry;
    std::string tie;
  };
  std::vector<Sorted> sorted;
  std::vector<KeyEntry> keys;
  if (mail_image.size() < rf_header_size) return keys;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(mail_image.data());
  uint16_t count = header_of(mail_image).record_count;
  for (uint32_t n = 1; n < count; ++n) {
    size_t at = static_cast<size_t>(n) * mail_rec_size;
    if (at + mail_rec_size > mail_image.size()) break;
    const uint8_t* rec = p + at;
    if (rf_record_empty(rec, mail_rec_size)) continue;  // damage, named by the command
    sorted.push_back({{static_cast<uint16_t>(n), key_text(rec, on)}, tie_text(rec, on)});
  }
  // Stable: records equal on key and tie keep the order of their record numbers.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    return a.entry.key != b.entry.key ? a.entry.key < b.entry.key : a.tie < b.tie;
  });
  keys.reserve(sorted.size());
  for (Sorted& s : sorted) keys.push_back(std::move(s.entry));
  return keys;
}

std::string ky_image_from(const std::vector<KeyEntry>& keys, const std::string& mail_name,
                          const Header& h, uint16_t record_size) {
  std::vector<std::string> records;
  // With the header and the trailer, a record count of 65535 leaves room for 65533 keys.
  size_t count = std::min<size_t>(keys.size(), max_ky_keys);
  records.reserve(count + 1);
  for (size_t i = 0; i < count; ++i) {
    const KeyEntry& k = keys[i];
    std::string r(record_size, ' ');
    key_entry_write(k.record, k.key.data(), k.key.size(), reinterpret_cast<uint8_t*>(r.data()),
                    r.size());
    records.push_back(r);
  }
  std::string trailer(record_size, '\0');
  trailer.replace(0, std::min<size_t>(mail_name.size(), record_size), mail_name, 0,
                  std::min<size_t>(mail_name.size(), record_size));
  records.push_back(trailer);
  return record_file_image(record_size, records, h);
}

std::string ky_image(const std::string& mail_image, const std::string& mail_name, KeyOn on,
                     const Header& h) {
  return ky_image_from(sorted_keys(mail_image, on), mail_name, h);
}

std::string kx_image(const std::vector<KeyEntry>& keys, const std::string& mail_name, uint16_t date,
                     uint16_t entry_len) {
  std::string out(kx_header_size, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
  const char tag[] = "TESSALY KX KEY";
  std::memcpy(p, tag, sizeof tag - 1);
  kx_header_write({date, entry_len}, mail_name.data(), mail_name.size(), p);
  for (const KeyEntry& k : keys) {
    std::string e(entry_len, ' ');
    key_entry_write(k.record, k.key.data(), k.key.size(), reinterpret_cast<uint8_t*>(e.data()),
                    e.size());
    out += e;
  }
  return out;
}

}  // namespace mailbuild
