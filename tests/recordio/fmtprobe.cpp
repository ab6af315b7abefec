// fmtprobe: writes or reads through a record format given on the command line, so that the
// interpreter can be compared with other implementations of the notation.
//
//   fmtprobe write FORMAT ITEM...   ITEM: i:N h:N r:X d:X aN:TEXT l:T l:F
//                                   (X decimal, or 0x and the hex digits of the bit pattern)
//   fmtprobe read FORMAT TYPE...    TYPE: i h r d aN l; records come from standard input
//
// write prints every record as [record]; read prints one line per item, "end" at end of file,
// or "error: " and the message.
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "recordio/control.hpp"

namespace {

using namespace recordio;

class PrintOut : public detail::OutCursor {
 public:
  explicit PrintOut(std::string& buf) : OutCursor(buf) {}
  void emit(std::string_view record) override { std::printf("[%.*s]\n", static_cast<int>(record.size()), record.data()); }
  detail::Place place() const override { return {"probe", 0, 0}; }
};

class StdinIn : public detail::InCursor {
 public:
  void load() override {
    if (!std::getline(std::cin, line_)) throw detail::EndOfFile{};
    ++record_;
    rec_ = line_;
  }
  detail::Place place() const override { return {"standard input", 0, record_}; }

 private:
  std::string line_;
  long record_ = 0;
};

std::uint64_t hex(const std::string& s) { return std::stoull(s, nullptr, 16); }

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: fmtprobe write FORMAT ITEM... | fmtprobe read FORMAT TYPE...\n");
  std::exit(2);
}

int write_mode(const std::string& fmt, int argc, char** argv) {
  // Storage that stays in place while the item list points into it.
  std::deque<std::int32_t> i32;
  std::deque<std::int16_t> i16;
  std::deque<float> f32;
  std::deque<double> f64;
  std::deque<std::string> texts;
  detail::OutList l;
  for (int k = 0; k < argc; ++k) {
    std::string a = argv[k];
    std::size_t colon = a.find(':');
    if (colon == std::string::npos) usage();
    std::string t = a.substr(0, colon), v = a.substr(colon + 1);
    bool is_hex = v.rfind("0x", 0) == 0;
    if (t == "i") {
      i32.push_back(static_cast<std::int32_t>(std::stol(v)));
      detail::add(l, std::span<const std::int32_t>(&i32.back(), 1));
    } else if (t == "h") {
      i16.push_back(static_cast<std::int16_t>(std::stol(v)));
      detail::add(l, std::span<const std::int16_t>(&i16.back(), 1));
    } else if (t == "r") {
      float f;
      if (is_hex) {
        std::uint32_t b = static_cast<std::uint32_t>(hex(v.substr(2)));
        std::memcpy(&f, &b, 4);
      } else {
        f = std::stof(v);
      }
      f32.push_back(f);
      detail::add(l, std::span<const float>(&f32.back(), 1));
    } else if (t == "d") {
      double d;
      if (is_hex) {
        std::uint64_t b = hex(v.substr(2));
        std::memcpy(&d, &b, 8);
      } else {
        d = std::stod(v);
      }
      f64.push_back(d);
      detail::add(l, std::span<const double>(&f64.back(), 1));
    } else if (t == "l") {
      detail::add(l, v == "T");
    } else if (t[0] == 'a') {
      std::size_t n = std::stoul(t.substr(1));
      v.resize(n, ' ');
      texts.push_back(v);
      detail::add(l, std::span<const std::string>(&texts.back(), 1));
    } else {
      usage();
    }
  }
  std::string buf;
  PrintOut out(buf);
  try {
    detail::write_items(format(fmt), l, out);
  } catch (const Error& e) {
    std::printf("error: %s\n", e.what());
  }
  return 0;
}

int read_mode(const std::string& fmt, int argc, char** argv) {
  std::vector<std::string> types(argv, argv + argc);
  std::deque<std::int32_t> i32(types.size());
  std::deque<std::int16_t> i16(types.size());
  std::deque<float> f32(types.size());
  std::deque<double> f64(types.size());
  std::deque<std::string> texts(types.size());
  bool bools[detail::InList::kMax] = {};
  detail::InList l;
  for (std::size_t k = 0; k < types.size(); ++k) {
    const std::string& t = types[k];
    if (t == "i") detail::add(l, i32[k]);
    else if (t == "h") detail::add(l, i16[k]);
    else if (t == "r") detail::add(l, f32[k]);
    else if (t == "d") detail::add(l, f64[k]);
    else if (t == "l") detail::add(l, bools[k]);
    else if (t[0] == 'a') {
      texts[k] = std::string(std::stoul(t.substr(1)), '?');
      detail::add(l, texts[k]);
    } else {
      usage();
    }
  }
  StdinIn in;
  try {
    detail::read_items(format(fmt), l, in);
  } catch (const detail::EndOfFile&) {
    std::printf("end\n");
    return 0;
  } catch (const Error& e) {
    std::printf("error: %s\n", e.what());
    return 0;
  }
  for (std::size_t k = 0; k < types.size(); ++k) {
    const std::string& t = types[k];
    if (t == "i") std::printf("%d\n", i32[k]);
    else if (t == "h") std::printf("%d\n", i16[k]);
    else if (t == "r") {
      std::uint32_t b;
      std::memcpy(&b, &f32[k], 4);
      std::printf("%08X %.9g\n", b, static_cast<double>(f32[k]));
    } else if (t == "d") {
      std::uint64_t b;
      std::memcpy(&b, &f64[k], 8);
      std::printf("%016llX %.17g\n", static_cast<unsigned long long>(b), f64[k]);
    } else if (t == "l") {
      std::printf("%s\n", bools[k] ? "T" : "F");
    } else {
      std::printf("[%s]\n", texts[k].c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) usage();
  std::string mode = argv[1], fmt = argv[2];
  try {
    if (mode == "write") return write_mode(fmt, argc - 3, argv + 3);
    if (mode == "read") return read_mode(fmt, argc - 3, argv + 3);
  } catch (const recordio::Error& e) {
    std::printf("error: %s\n", e.what());
    return 0;
  }
  usage();
}
