// Reading a folder's entries with their kinds, sizes and times. DIR needs every file's size
// for its byte total, one look at each file where `ls -x` reads the names alone, so in a large
// folder a few threads look at the files while the names are still being read; the program
// never sees them (they end before this returns), and when the host gives none the caller's
// own thread does the work.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "pc/internal/command_internal.h"

namespace pc::cmd {
namespace {

constexpr unsigned max_helpers = 7;
constexpr size_t batch = 64;                  // entries a thread takes at a time
constexpr size_t entries_for_helpers = 1024;  // a folder smaller than this is read alone
constexpr size_t least_dirent_bytes = 12;     // the smallest entry a folder's size can count
constexpr size_t most_reserved = 1 << 18;     // a folder grown once and emptied since says too much

// The entries published so far and the threads looking at them. Entries live in storage that
// never moves while helpers run: it was reserved for as many entries as the folder can hold.
struct Shared {
  int dir_fd = -1;
  Entry* base = nullptr;
  std::atomic<size_t> published{0};  // entries [0, published) are complete
  std::atomic<size_t> next{0};       // the first entry no thread has taken
  std::atomic<bool> done{false};     // nothing more will be published
  std::atomic<int> error{0};
};

void describe(Shared& s, Entry& e) {
  struct stat st;
  if (fstatat(s.dir_fd, e.name.c_str(), &st, 0) != 0 &&
      fstatat(s.dir_fd, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    int none = 0;
    s.error.compare_exchange_strong(none, errno);
    return;
  }
  e.folder = S_ISDIR(st.st_mode);
  e.regular = S_ISREG(st.st_mode);
  e.size = e.regular ? static_cast<uint64_t>(st.st_size) : 0;
  e.mtime = st.st_mtime;
}

// Takes batches of published entries until the reading is done and none is left.
void* look_at_entries(void* arg) {
  Shared& s = *static_cast<Shared*>(arg);
  for (;;) {
    size_t start = s.next.load();
    bool done = s.done.load(std::memory_order_acquire);
    size_t limit = s.published.load(std::memory_order_acquire);
    if (start >= limit) {
      if (done) return nullptr;
      sched_yield();
      continue;
    }
    size_t end = std::min(limit, start + batch);
    if (!s.next.compare_exchange_weak(start, end)) continue;
    for (size_t i = start; i < end; ++i) describe(s, s.base[i]);
  }
}

// How many entries the folder can hold at most, from its size; 0 when it cannot say.
size_t room_for(int dir_fd) {
  struct stat st;
  if (fstat(dir_fd, &st) != 0 || st.st_size <= 0) return 0;
  return std::min(most_reserved, static_cast<size_t>(st.st_size) / least_dirent_bytes + 2);
}

size_t helpers_for(size_t room) {
  if (room < entries_for_helpers) return 0;
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  return std::min<size_t>(max_helpers, cores > 1 ? static_cast<size_t>(cores - 1) : 0);
}

}  // namespace

int read_entries(DIR* dir, std::vector<Entry>& entries, bool stats) {
  Shared s;
  s.dir_fd = dirfd(dir);
  size_t room = stats ? room_for(s.dir_fd) : 0;
  entries.reserve(room);
  s.base = entries.data();
  pthread_t helpers[max_helpers];
  size_t started = 0;
  for (size_t wanted = helpers_for(room); started < wanted; ++started) {
    if (pthread_create(&helpers[started], nullptr, look_at_entries, &s) != 0) break;
  }
  errno = 0;
  while (const dirent* d = readdir(dir)) {
    std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    if (entries.size() == room && started > 0) {  // a folder larger than its size said
      s.done.store(true, std::memory_order_release);
      for (size_t i = 0; i < started; ++i) pthread_join(helpers[i], nullptr);
      started = 0;
    }
    Entry& e = entries.emplace_back();
    e.name = name;
    e.folder = d->d_type == DT_DIR;
    e.regular = d->d_type == DT_REG;
    if (started > 0 && entries.size() % batch == 0)
      s.published.store(entries.size(), std::memory_order_release);
    errno = 0;
  }
  int read_error = errno;
  if (started == 0) s.base = entries.data();  // moved only while no helper runs
  s.published.store(entries.size(), std::memory_order_release);
  s.done.store(true, std::memory_order_release);
  // What the helpers have not taken is looked at here; without stats only what the folder
  // could not type.
  if (stats) {
    look_at_entries(&s);
  } else {
    for (Entry& e : entries) {
      if (!e.folder && !e.regular) describe(s, e);
    }
  }
  for (size_t i = 0; i < started; ++i) pthread_join(helpers[i], nullptr);
  return read_error ? read_error : s.error.load();
}

}  // namespace pc::cmd
