// Channels: a table of numbered channels over files, the console and scratch files, and the
// internal texts. Carriage control is applied by the channel as each record is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "recordio/control.hpp"

namespace recordio {

using detail::EndOfFile;
using detail::Place;

namespace {

struct Chan {
  std::FILE* f = nullptr;
  std::string name;
  Carriage cc = Carriage::None;
  bool console = false;
  bool at_line_start = true;  // nothing written yet (or rewound): the first record moves less
  bool written = false;       // anything written since open or rewind
  bool writing = false;       // last operation was a write (switching needs a seek)
  long record = 0;            // records read or written; on the console, lines read only
  dev_t dev = 0;
  ino_t ino = 0;
  // A regular file is read in blocks, its records found with memchr; a device or a pipe (and
  // the console) a character at a time, so that a read never waits for more than one line.
  bool blocks = false;
  std::vector<char> ahead;  // the block buffer: bytes read from the file ahead of the records
  std::size_t filled = 0;   // of `ahead`, the bytes read from the file
  std::size_t used = 0;     // of those, the bytes already handed out as records
  // A regular file's stream buffer, larger than the C library's own, so that a long report
  // costs a few dozen writes to the system, not a thousand. Shared by the copies of the entry
  // so that it outlives the stream's closing.
  std::shared_ptr<char[]> stream_buffer;
};

constexpr std::size_t kBlock = 65536;

std::string trimmed(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\t')) --n;
  return std::string(name.substr(0, n));
}

// Carriage control as bytes: what goes before a record's text, by its first character.
void control_bytes(char c, bool first, bool limited, std::string& out) {
  if (limited && c != ' ' && c != '0' && c != '1' && c != '+') {
    if (!first) out += '\n';
    return;
  }
  switch (c) {
    case '0': out += first ? "\n" : "\n\n"; return;
    case '1': out += first ? "\f" : "\n\f"; return;
    case '+': if (!first) out += '\r'; return;
    case '&': return;
    default:
      if (c >= '2' && c <= '9') {
        out.append(static_cast<std::size_t>(c - '0' + (first ? 0 : 1)), '\n');
        return;
      }
      if (!first) out += '\n';
      return;
  }
}

}  // namespace

struct Channels::Impl {
  std::map<int, Chan> table;
  Chan console;
  std::FILE* in = stdin;
  ConsoleDialect dialect = ConsoleDialect::Full;
  std::string out_buf;    // the record being written (reused: no allocation per field)
  std::string emit_buf;   // control bytes plus text
  std::string line;       // the record being read, when it is not where it lies in a block
  std::string_view record;  // the record last read: `line`, or its bytes in a channel's block

  Impl() {
    console.f = stdout;
    console.name = "console";
    console.cc = Carriage::Printer;
    console.console = true;
  }

  Chan* find(int ch) {
    if (ch == kConsole) return &console;
    auto it = table.find(ch);
    return it == table.end() ? nullptr : &it->second;
  }
  Chan& get(int ch) {
    Chan* c = find(ch);
    if (!c) {
      Error e("channel " + std::to_string(ch) + " is not open");
      e.channel = ch;
      e.full = e.describe();
      throw e;
    }
    return *c;
  }

  [[noreturn]] void io_error(const Chan& c, int ch, const std::string& what) {
    Error e(what + " (" + std::strerror(errno) + ")");
    e.file = c.name;
    e.channel = ch;
    e.record = c.console ? 0 : c.record;
    e.full = e.describe();
    throw e;
  }

  // Gives the bytes read ahead back to the file, so that its position is the end of the last
  // record read.
  void unread(Chan& c) {
    const std::size_t left = c.filled - c.used;
    if (left > 0) std::fseek(c.f, -static_cast<long>(left), SEEK_CUR);
    c.filled = 0;
    c.used = 0;
  }

  void prepare_write(Chan& c) {
    if (!c.writing && !c.console) {
      // A write after reading ends the file there, as a sequential file does.
      unread(c);
      std::fseek(c.f, 0, SEEK_CUR);
      long at = std::ftell(c.f);
      if (at >= 0 && ftruncate(fileno(c.f), at) != 0) {
        // a read-only file cannot be written; the write itself reports it
      }
      c.writing = true;
    }
  }
  void prepare_read(Chan& c, int ch) {
    if (c.writing && !c.console) {
      // Records read back must be the records written: a failed flush here would leave the
      // file cut short and the reader would silently see fewer records.
      flush_checked(c, ch);
      std::fseek(c.f, 0, SEEK_CUR);
      c.writing = false;
    }
  }

  // Every flush of a channel is checked: what is still buffered when the file system is full
  // is lost, and the run must not go on as if it had been written.
  void flush_checked(Chan& c, int ch) {
    if (!c.writing && !c.console) return;  // nothing written since the last check
    if (std::fflush(c.f) != 0 || std::ferror(c.f)) io_error(c, ch, "output could not be written");
  }

  void put(Chan& c, int ch, std::string_view bytes) {
    if (bytes.empty()) return;
#ifdef __GLIBC__
    // One thread writes a program's files: the stream's lock is not needed.
    if (fwrite_unlocked(bytes.data(), 1, bytes.size(), c.f) != bytes.size()) io_error(c, ch, "write failed");
#else
    if (std::fwrite(bytes.data(), 1, bytes.size(), c.f) != bytes.size()) io_error(c, ch, "write failed");
#endif
  }

  void emit(Chan& c, int ch, std::string_view rec) {
    prepare_write(c);
    // The console counts the lines of standard input only, so that an error names the line
    // of an answers file.
    if (!c.console) ++c.record;
    emit_buf.clear();
    if (c.cc == Carriage::Printer) {
      char cc = rec.empty() ? ' ' : rec[0];
      bool limited = c.console && dialect == ConsoleDialect::Limited &&
                     cc != ' ' && cc != '0' && cc != '1' && cc != '+';
      control_bytes(cc, c.at_line_start, limited, emit_buf);
      if (limited) emit_buf.append(rec);
      else if (!rec.empty()) emit_buf.append(rec.substr(1));
    } else {
      emit_buf.append(rec);
      emit_buf += '\n';
    }
    c.at_line_start = false;
    c.written = true;
    put(c, ch, emit_buf);
  }

  // The final line end of a file or console written with carriage control.
  void end_printer(Chan& c, int ch) {
    if (c.cc == Carriage::Printer && c.written) {
      prepare_write(c);
      put(c, ch, "\n");
    }
    c.written = false;
    c.at_line_start = true;
  }

  // Reads one line (`record`); false at end of file.
  bool read_line(Chan& c, int chan) {
    std::FILE* f = c.console ? in : c.f;
    if (c.console) flush_checked(console, kConsole);  // the question is on the screen first
    else prepare_read(c, chan);
    line.clear();
    if (c.blocks) {
      if (!block_line(c, chan)) return false;
      ++c.record;
      return true;
    }
    int ch;
    bool any = false;
    while ((ch = std::getc(f)) != EOF) {
      any = true;
      if (ch == '\n') break;
      // Keep this limit in any faster reader: a file without line ends (a device such as
      // /dev/zero, a binary file named by mistake) must stop with a message, not exhaust memory.
      if (line.size() >= detail::kMaxRecord) record_too_long(c, chan);
      line.push_back(static_cast<char>(ch));
    }
    if (!any) return false;
    ++c.record;
    // An answers file written on another system ends its lines with a carriage return too;
    // left in place it would become part of every file name answered.
    if (c.console && !line.empty() && line.back() == '\r') line.pop_back();
    record = line;
    return true;
  }

  // One line of a file read in blocks; false at end of file. A line wholly in the block is
  // handed out where it lies (`record` stays valid until the channel reads again); one that
  // runs across blocks is joined in `line`.
  bool block_line(Chan& c, int ch) {
    bool any = false;
    for (;;) {
      if (c.used == c.filled) {
        if (c.ahead.size() < kBlock) c.ahead.resize(kBlock);
        c.filled = std::fread(c.ahead.data(), 1, kBlock, c.f);
        c.used = 0;
        if (c.filled == 0) {
          record = line;
          return any;
        }
      }
      const char* start = c.ahead.data() + c.used;
      const std::size_t avail = c.filled - c.used;
      const char* end = static_cast<const char*>(std::memchr(start, '\n', avail));
      const std::size_t take = end ? static_cast<std::size_t>(end - start) : avail;
      // The same limit as a character at a time: a file without line ends stops with a message.
      if (line.size() + take > detail::kMaxRecord) record_too_long(c, ch);
      c.used += take + (end ? 1 : 0);
      if (end && !any) {
        record = std::string_view(start, take);
        return true;
      }
      any = true;
      line.append(start, take);
      if (end) {
        record = line;
        return true;
      }
    }
  }

  [[noreturn]] void record_too_long(const Chan& c, int ch) {
    Error e("record longer than " + std::to_string(detail::kMaxRecord) + " characters");
    e.file = c.name;
    e.channel = ch;
    e.record = c.record + 1;
    e.full = e.describe();
    throw e;
  }

  // The next line, or false at the end of a file; the end of console input is the failure stop.
  bool next_line(Chan& c, int ch) {
    if (read_line(c, ch)) return true;
    if (c.console) console_ended();
    return false;
  }

  [[noreturn]] void console_ended() {
    Error e("end of console input while a question waits for its answer");
    e.file = "console";
    e.channel = kConsole;
    e.record = console.record + 1;
    e.full = e.describe();
    throw e;
  }

  // Closes the file in every case; the first failure of the final line end, the flush or the
  // close itself (where some file systems report a failed write-back) is thrown afterwards.
  void close_chan(Chan& c, int ch) {
    try {
      end_printer(c, ch);
      flush_checked(c, ch);
    } catch (...) {
      std::fclose(c.f);
      c.f = nullptr;
      throw;
    }
    int closed = std::fclose(c.f);
    c.f = nullptr;
    if (closed != 0) io_error(c, ch, "file could not be closed");
  }

  bool open_file(int ch, std::string_view name, Carriage cc, int flags, bool for_writing, bool emptied = false);
};

bool Channels::Impl::open_file(int ch, std::string_view raw, Carriage cc, int flags, bool for_writing, bool emptied) {
  std::string name = trimmed(raw);
  if (name.empty()) return false;
  int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  if (for_writing) {
    // A mistyped name must never destroy a file this run is reading on another channel.
    for (auto& [n, other] : table) {
      if (n != ch && other.dev == st.st_dev && other.ino == st.st_ino) {
        ::close(fd);
        return false;
      }
    }
  }
  // Cut only after the check above, so that a file open on another channel keeps its contents.
  if (emptied && ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  std::FILE* f = fdopen(fd, (flags & O_ACCMODE) == O_RDONLY ? "r" : "r+");
  if (!f) {
    ::close(fd);
    return false;
  }
  Chan c;
  c.f = f;
  c.name = name;
  c.cc = cc;
  c.dev = st.st_dev;
  c.ino = st.st_ino;
  c.blocks = S_ISREG(st.st_mode);
  if (c.blocks) {
    c.stream_buffer.reset(new char[kBlock]);
    std::setvbuf(f, c.stream_buffer.get(), _IOFBF, kBlock);
  }
  table[ch] = c;
  return true;
}

Channels::Channels() : impl_(std::make_unique<Impl>()) {}
Channels::~Channels() {
  try {
    close_all();
  } catch (...) {
  }
}

bool Channels::open_existing(int channel, std::string_view name, Carriage cc) {
  close(channel);
  return impl_->open_file(channel, name, cc, O_RDONLY, false);
}

bool Channels::create_new(int channel, std::string_view name, Carriage cc) {
  close(channel);
  return impl_->open_file(channel, name, cc, O_RDWR | O_CREAT | O_EXCL, true);
}

bool Channels::open_or_create(int channel, std::string_view name, Carriage cc) {
  close(channel);
  errno = 0;
  if (impl_->open_file(channel, name, cc, O_RDWR | O_CREAT, true)) return true;
  // A data file the user may read but not write (an archived file, a read-only disk) is still
  // opened, for reading: a write to it is then a failed write, never a silent one.
  if (errno != EACCES && errno != EROFS) return false;
  return impl_->open_file(channel, name, cc, O_RDONLY, false);
}

bool Channels::open_emptied(int channel, std::string_view name, Carriage cc) {
  close(channel);
  return impl_->open_file(channel, name, cc, O_RDWR | O_CREAT, true, true);
}

void Channels::open_scratch(int channel, Carriage cc) {
  close(channel);
  std::FILE* f = std::tmpfile();
  if (!f) fail("cannot create a scratch file on channel " + std::to_string(channel));
  Chan c;
  c.f = f;
  c.name = "scratch file";
  c.cc = cc;
  c.blocks = true;
  impl_->table[channel] = c;
}

void Channels::rewind(int channel) {
  Chan& c = impl_->get(channel);
  if (c.console) return;
  impl_->end_printer(c, channel);
  impl_->flush_checked(c, channel);  // the records read back must all have been written
  c.filled = 0;
  c.used = 0;
  std::rewind(c.f);
  c.writing = false;
  c.record = 0;
}

void Channels::close(int channel) {
  if (channel == kConsole) return;
  auto it = impl_->table.find(channel);
  if (it == impl_->table.end()) return;
  Chan c = it->second;
  impl_->table.erase(it);
  impl_->close_chan(c, channel);
}

void Channels::close_files() {
  Error first;
  bool failed = false;
  while (!impl_->table.empty()) {
    try {
      close(impl_->table.begin()->first);
    } catch (const Error& e) {
      if (!failed) first = e, failed = true;
    }
  }
  if (failed) throw first;
}

void Channels::close_all() {
  Error first;
  bool failed = false;
  try {
    close_files();
  } catch (const Error& e) {
    first = e, failed = true;
  }
  try {
    impl_->end_printer(impl_->console, kConsole);
    impl_->flush_checked(impl_->console, kConsole);
  } catch (const Error& e) {
    if (!failed) first = e, failed = true;
  }
  if (failed) throw first;
}

bool Channels::is_open(int channel) const { return channel == kConsole || impl_->find(channel) != nullptr; }

std::string Channels::file_name(int channel) const {
  Chan* c = impl_->find(channel);
  return c ? c->name : std::string();
}

long Channels::record_number(int channel) const {
  Chan* c = impl_->find(channel);
  return c ? c->record : 0;
}

void Channels::set_console_dialect(ConsoleDialect d) { impl_->dialect = d; }

void Channels::set_console_streams(std::FILE* in, std::FILE* out) {
  impl_->in = in;
  impl_->console.f = out;
  impl_->console.at_line_start = true;
  impl_->console.written = false;
  impl_->console.record = 0;
}

namespace {

Place place_of(const Chan& c, int ch) {
  Place p;
  p.file = c.name;
  p.channel = ch;
  p.record = c.record;
  return p;
}

class ChannelOut : public detail::OutCursor {
 public:
  ChannelOut(Channels::Impl& impl, Chan& c, int ch) : OutCursor(impl.out_buf), impl_(impl), c_(c), ch_(ch) {}
  void emit(std::string_view record) override { impl_.emit(c_, ch_, record); }
  Place place() const override {
    Place p = place_of(c_, ch_);
    // The console numbers only the lines read; a record written there has no line number.
    if (c_.console) p.record = 0;
    else ++p.record;
    return p;
  }

 private:
  Channels::Impl& impl_;
  Chan& c_;
  int ch_;
};

class ChannelIn : public detail::InCursor {
 public:
  ChannelIn(Channels::Impl& impl, Chan& c, int ch) : impl_(impl), c_(c), ch_(ch) {}
  void load() override {
    if (!impl_.next_line(c_, ch_)) throw EndOfFile{};
    rec_ = impl_.record;
  }
  Place place() const override { return place_of(c_, ch_); }

 private:
  Channels::Impl& impl_;
  Chan& c_;
  int ch_;
};

}  // namespace

void Channels::write_list(int channel, const Format& fmt, const detail::OutList& items) {
  Chan& c = impl_->get(channel);
  ChannelOut out(*impl_, c, channel);
  detail::write_items(fmt, items, out);
}

ReadStatus Channels::read_list(int channel, const Format& fmt, const detail::InList& items) {
  Chan& c = impl_->get(channel);
  ChannelIn in(*impl_, c, channel);
  try {
    detail::read_items(fmt, items, in);
  } catch (const EndOfFile&) {
    return ReadStatus::End;
  }
  return ReadStatus::Ok;
}

ReadOutcome Channels::try_read_list(int channel, std::string_view fmt, const detail::InList& items) {
  ReadOutcome r;
  try {
    r.kind = read_list(channel, format(fmt), items) == ReadStatus::Ok ? ReadOutcome::Ok : ReadOutcome::End;
  } catch (const Error& e) {
    if (e.file == "console" && e.channel == kConsole && e.message.rfind("end of console input", 0) == 0) throw;
    r.kind = ReadOutcome::Failed;
    r.error = e;
  }
  return r;
}

// Binary records: a 4-byte length before and after the bytes, so a record can be checked.
void Channels::write_binary(int channel, std::span<const std::byte> record) {
  Chan& c = impl_->get(channel);
  impl_->prepare_write(c);
  std::uint32_t n = static_cast<std::uint32_t>(record.size());
  impl_->put(c, channel, std::string_view(reinterpret_cast<const char*>(&n), 4));
  impl_->put(c, channel, std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
  impl_->put(c, channel, std::string_view(reinterpret_cast<const char*>(&n), 4));
  ++c.record;
  c.at_line_start = false;
}

ReadStatus Channels::read_binary(int channel, std::vector<std::byte>& record) {
  Chan& c = impl_->get(channel);
  impl_->prepare_read(c, channel);
  impl_->unread(c);
  std::uint32_t n = 0, tail = 0;
  std::size_t got = std::fread(&n, 1, 4, c.f);
  if (got == 0) return ReadStatus::End;
  auto broken = [&] {
    Error e("broken binary record");
    e.file = c.name;
    e.channel = channel;
    e.record = c.record + 1;
    e.full = e.describe();
    throw e;
  };
  if (got != 4) broken();
  record.resize(n);
  if (std::fread(record.data(), 1, n, c.f) != n) broken();
  if (std::fread(&tail, 1, 4, c.f) != 4 || tail != n) broken();
  ++c.record;
  return ReadStatus::Ok;
}

ReadStatus Channels::read_free_integer(int channel, std::int32_t& value) {
  Chan& c = impl_->get(channel);
  // A free-form read passes over empty lines to the first line that holds something.
  do {
    if (!impl_->next_line(c, channel)) return ReadStatus::End;
  } while (impl_->record.find_first_not_of(" \t") == std::string_view::npos);
  const std::string_view s = impl_->record;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') continue;
    bool neg = i > 0 && s[i - 1] == '-';
    long long v = 0;
    std::size_t j = i;
    for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
      v = v * 10 + (s[j] - '0');
      if (v > 2147483648LL) break;
    }
    if (neg) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) detail::fail_at("integer out of range", place_of(c, channel), static_cast<int>(i) + 1);
    value = static_cast<std::int32_t>(v);
    return ReadStatus::Ok;
  }
  detail::fail_at("no integer in the answer", place_of(c, channel), 1);
}

ReadStatus Channels::read_free_reals(int channel, std::span<double> values) {
  Chan& c = impl_->get(channel);
  std::size_t k = 0;
  while (k < values.size()) {
    if (!impl_->next_line(c, channel)) return ReadStatus::End;
    const std::string_view s = impl_->record;
    std::size_t i = 0;
    while (k < values.size()) {
      while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '\t')) ++i;
      if (i >= s.size()) break;
      std::size_t j = i;
      while (j < s.size() && s[j] != ' ' && s[j] != ',' && s[j] != '\t') ++j;
      // One value in free form: a real field of its own width, no implied decimals.
      Node n;
      n.op = Op::F;
      n.w = static_cast<int>(j - i);
      n.d = 0;
      double v = 0;
      float unused = 0;
      detail::read_real(std::string_view(s).substr(i, j - i), n, Modes{}, false, v, unused, place_of(c, channel),
                        static_cast<int>(i) + 1);
      values[k++] = v;
      i = j;
    }
  }
  return ReadStatus::Ok;
}

Channels& io() {
  static Channels channels;
  return channels;
}

void fail_past_end(int channel, std::string_view what) {
  Error e("read past the end of the " + std::string(what));
  e.file = io().file_name(channel);
  e.channel = channel;
  e.record = io().record_number(channel) + 1;
  e.full = e.describe();
  throw e;
}

// ---------------------------------------------------------------------------------------------
// Internal texts
// ---------------------------------------------------------------------------------------------

namespace {

Place internal_place(long record) {
  Place p;
  p.file = "internal text";
  p.record = record;
  return p;
}

class TextsOut : public detail::OutCursor {
 public:
  TextsOut(std::string& buf, std::span<std::string> recs)
      : OutCursor(buf, recs.empty() ? 0 : recs[0].size()), recs_(recs) {}
  void emit(std::string_view record) override {
    if (next_ >= recs_.size()) detail::fail_at("more records than the texts hold", place(), 1);
    std::string& r = recs_[next_++];
    std::fill(r.begin(), r.end(), ' ');
    r.replace(0, record.size(), record);
    limit_ = next_ < recs_.size() ? recs_[next_].size() : 0;
  }
  Place place() const override { return internal_place(static_cast<long>(next_) + 1); }

 private:
  std::span<std::string> recs_;
  std::size_t next_ = 0;
};

class TextsIn : public detail::InCursor {
 public:
  explicit TextsIn(std::span<const std::string_view> recs) : recs_(recs) {}
  void load() override {
    if (next_ >= recs_.size()) throw EndOfFile{};
    rec_ = recs_[next_++];
  }
  Place place() const override { return internal_place(static_cast<long>(next_)); }

 private:
  std::span<const std::string_view> recs_;
  std::size_t next_ = 0;
};

}  // namespace

void write_texts_list(std::span<std::string> records, const Format& fmt, const detail::OutList& items) {
  thread_local std::string buf;
  TextsOut out(buf, records);
  detail::write_items(fmt, items, out);
}

ReadStatus read_texts_list(std::span<const std::string_view> records, const Format& fmt, const detail::InList& items) {
  TextsIn in(records);
  try {
    detail::read_items(fmt, items, in);
  } catch (const EndOfFile&) {
    return ReadStatus::End;
  }
  return ReadStatus::Ok;
}

ReadOutcome try_read_texts_list(std::span<const std::string_view> records, std::string_view fmt,
                                const detail::InList& items) {
  ReadOutcome r;
  try {
    r.kind = read_texts_list(records, format(fmt), items) == ReadStatus::Ok ? ReadOutcome::Ok : ReadOutcome::End;
  } catch (const Error& e) {
    r.kind = ReadOutcome::Failed;
    r.error = e;
  }
  return r;
}

}  // namespace recordio
