// Differential test against the machine's gfortran: every case of the table is written or read
// through a small generated Fortran program and through fmtprobe, and the outputs must agree
// byte for byte. Cases marked as departures are those where gfortran does not follow this
// system's record format rules; there recordio's output must equal the expectation in the table, and
// gfortran's must differ from it (so that the departure stays real and documented).
//
//   fortran_diff CASES FMTPROBE WORKDIR
//
// Table lines (fields separated by tabs; "~" in a text item or record stands for a blank):
//   W  FORMAT  ITEMS                         a write; ITEMS as fmtprobe takes them
//   R  FORMAT  TYPES  RECORDS                a read; records separated by "|"
//   !W FORMAT  ITEMS  EXPECTED  REASON       a departure; EXPECTED is recordio's output with
//   !R FORMAT  TYPES  RECORDS  EXPECTED  REASON   "|" between lines
//   ?W FORMAT  TYPE  COUNT  SEED             COUNT writes of one seeded random value of TYPE
//                                            (r or d, finite, magnitude 1E-6 to 1E8, by bit pattern)
//   ?R FORMAT  TYPE  COUNT  SEED             COUNT reads of one seeded random number text of up
//                                            to 20 digits, with or without point and exponent,
//                                            right-adjusted in 30 columns
// Exit status 77 (skipped) when gfortran is missing.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::string tilde(std::string s) {
  for (char& c : s)
    if (c == '~') c = ' ';
  return s;
}

struct Case {
  int line = 0;
  bool write = true;
  bool departure = false;
  std::string format;
  std::vector<std::string> items;  // write items or read types
  std::vector<std::string> records;
  std::string expected;  // departures
  std::string reason;
};

// Runs a program with arguments (no shell), feeding stdin from a file; returns its stdout.
std::string run(const std::vector<std::string>& argv, const std::string& stdin_file) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    if (!stdin_file.empty()) {
      if (!std::freopen(stdin_file.c_str(), "r", stdin)) _exit(126);
    }
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execv(a[0], a.data());
    _exit(127);
  }
  close(out[1]);
  std::string result;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

std::string fortran_text(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// A Fortran literal for one write item.
std::string fortran_item(const std::string& item) {
  std::size_t colon = item.find(':');
  std::string t = item.substr(0, colon), v = item.substr(colon + 1);
  bool hex = v.rfind("0x", 0) == 0;
  if (t == "i") return "int(" + v + ", 4)";
  if (t == "h") return "int(" + v + ", 2)";
  if (t == "r") return hex ? "transfer(int(z'" + v.substr(2) + "', 4), 1.0)" : "real(" + v + ", 4)";
  if (t == "d") {
    if (hex) return "transfer(int(z'" + v.substr(2) + "', 8), 1.0d0)";
    std::string d = v;
    std::size_t e = d.find_first_of("eE");
    if (e != std::string::npos) d[e] = 'd';
    else d += "d0";
    return d;
  }
  if (t == "l") return v == "T" ? ".true." : ".false.";
  std::size_t n = std::stoul(t.substr(1));
  std::string text = tilde(v);
  text.resize(n, ' ');
  return fortran_text(text);
}

std::string generate(const std::vector<Case>& cases, const std::string& dir) {
  std::ostringstream f;
  f << "program probe\n  implicit none\n  character(len=400) :: fm\n  integer :: ios\n"
       "  integer(4) :: vi(64)\n  integer(2) :: vh(64)\n  real(4) :: vr(64)\n  real(8) :: vd(64)\n"
       "  logical :: vl(64)\n  character(len=200) :: va(64)\n";
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const Case& k = cases[c];
    f << "  print '(A)', '#C " << c << "'\n";
    f << "  fm = " << fortran_text(k.format) << "\n";
    if (k.write) {
      f << "  write(*, fm, iostat=ios)";
      for (std::size_t j = 0; j < k.items.size(); ++j) f << (j ? ", " : " ") << fortran_item(k.items[j]);
      f << "\n  if (ios /= 0) print '(A)', 'error'\n";
    } else {
      std::string file = dir + "/rec" + std::to_string(c) + ".txt";
      std::ofstream rf(file, std::ios::binary);
      for (const auto& r : k.records) rf << r << "\n";
      f << "  va = repeat('?', 200)\n";
      f << "  open(10, file=" << fortran_text(file) << ", status='old')\n";
      f << "  read(10, fm, iostat=ios)";
      for (std::size_t j = 0; j < k.items.size(); ++j) {
        const std::string& t = k.items[j];
        std::string idx = std::to_string(j + 1);
        f << (j ? ", " : " ");
        if (t == "i") f << "vi(" << idx << ")";
        else if (t == "h") f << "vh(" << idx << ")";
        else if (t == "r") f << "vr(" << idx << ")";
        else if (t == "d") f << "vd(" << idx << ")";
        else if (t == "l") f << "vl(" << idx << ")";
        else f << "va(" << idx << ")(1:" << t.substr(1) << ")";
      }
      f << "\n  close(10)\n  if (ios > 0) then\n    print '(A)', 'error'\n  else if (ios < 0) then\n"
           "    print '(A)', 'end'\n  else\n";
      for (std::size_t j = 0; j < k.items.size(); ++j) {
        const std::string& t = k.items[j];
        std::string idx = std::to_string(j + 1);
        if (t == "i") f << "    print '(I0)', vi(" << idx << ")\n";
        else if (t == "h") f << "    print '(I0)', vh(" << idx << ")\n";
        else if (t == "r") f << "    print '(Z8.8)', vr(" << idx << ")\n";
        else if (t == "d") f << "    print '(Z16.16)', vd(" << idx << ")\n";
        else if (t == "l") f << "    print '(L1)', vl(" << idx << ")\n";
        else f << "    print '(A)', '[' // va(" << idx << ")(1:" << t.substr(1) << ") // ']'\n";
      }
      f << "  end if\n";
    }
  }
  f << "end program probe\n";
  return f.str();
}

// Brings both outputs to one form: write records as [record]; read lines as printed, reals by
// their bit pattern only; any error as the single word "error".
std::string normalise_fortran(const Case& k, const std::string& out) {
  std::vector<std::string> lines = split(out, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string n;
  for (const auto& l : lines) {
    if (l == "error") return "error\n";
    n += k.write ? "[" + l + "]\n" : l + "\n";
  }
  return n;
}

std::string normalise_probe(const Case& k, const std::string& out) {
  std::vector<std::string> lines = split(out, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string n;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const std::string& l = lines[j];
    if (l.rfind("error", 0) == 0) return "error\n";
    if (!k.write && l != "end" && j < k.items.size() && (k.items[j] == "r" || k.items[j] == "d")) {
      n += l.substr(0, l.find(' ')) + "\n";
    } else {
      n += l + "\n";
    }
  }
  return n;
}

std::string visible(const std::string& s) {
  std::string r;
  for (char c : s) r += c == '\n' ? std::string("|") : std::string(1, c);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: fortran_diff CASES FMTPROBE WORKDIR\n";
    return 2;
  }
  std::string cases_file = argv[1], probe = argv[2], dir = argv[3];
  if (std::system("command -v gfortran > /dev/null 2>&1") != 0) {
    std::cout << "gfortran is not installed: differential test skipped\n";
    return 77;
  }
  std::ifstream in(cases_file);
  std::vector<Case> cases;
  std::string line;
  int ln = 0;
  while (std::getline(in, line)) {
    ++ln;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = split(line, '\t');
    if (f[0] == "?W") {
      if (f.size() < 5) {
        std::cerr << cases_file << ":" << ln << ": random case needs a type, a count and a seed\n";
        return 2;
      }
      std::mt19937_64 rng(std::stoull(f[4]));
      std::uniform_real_distribution<double> exponent(-6.0, 8.0);
      for (int j = 0, n = std::stoi(f[3]); j < n; ++j) {
        double v = std::pow(10.0, exponent(rng)) * ((rng() & 1) ? -1.0 : 1.0);
        char item[40];
        if (f[2] == "r") {
          float fv = static_cast<float>(v);
          std::uint32_t b;
          std::memcpy(&b, &fv, 4);
          std::snprintf(item, sizeof item, "r:0x%08X", b);
        } else {
          std::uint64_t b;
          std::memcpy(&b, &v, 8);
          std::snprintf(item, sizeof item, "d:0x%016llX", static_cast<unsigned long long>(b));
        }
        Case k;
        k.line = ln;
        k.format = f[1];
        k.items.push_back(item);
        cases.push_back(k);
      }
      continue;
    }
    if (f[0] == "?R") {
      if (f.size() < 5) {
        std::cerr << cases_file << ":" << ln << ": random case needs a type, a count and a seed\n";
        return 2;
      }
      std::mt19937_64 rng(std::stoull(f[4]));
      for (int j = 0, n = std::stoi(f[3]); j < n; ++j) {
        std::string text = (rng() % 3 == 0) ? "-" : "";
        int digits = 1 + static_cast<int>(rng() % 20);
        int point = (rng() % 4 == 0) ? -1 : static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
        for (int q = 0; q < digits; ++q) {
          if (q == point) text += '.';
          text += static_cast<char>('0' + rng() % 10);
        }
        if (point == digits) text += '.';
        if (rng() % 2 == 0) {
          text += (rng() % 2 == 0) ? "E" : "D";
          int e = static_cast<int>(rng() % 41) - 20;
          text += (e < 0 ? "-" : "+") + std::to_string(e < 0 ? -e : e);
        }
        Case k;
        k.line = ln;
        k.write = false;
        k.format = f[1];
        k.items.push_back(f[2]);
        k.records.push_back(std::string(30 - text.size(), ' ') + text);
        cases.push_back(k);
      }
      continue;
    }
    Case k;
    k.line = ln;
    std::string kind = f[0];
    k.departure = kind[0] == '!';
    if (k.departure) kind = kind.substr(1);
    k.write = kind == "W";
    if (f.size() < 3) {
      std::cerr << cases_file << ":" << ln << ": too few fields\n";
      return 2;
    }
    k.format = f[1];
    for (const auto& it : split(f[2], ' '))
      if (!it.empty()) k.items.push_back(it);
    std::size_t next = 3;
    if (!k.write) {
      if (f.size() < 4) {
        std::cerr << cases_file << ":" << ln << ": read case needs records\n";
        return 2;
      }
      for (const auto& r : split(f[3], '|')) k.records.push_back(tilde(r));
      next = 4;
    }
    if (k.departure) {
      if (f.size() < next + 2) {
        std::cerr << cases_file << ":" << ln << ": departure needs an expectation and a reason\n";
        return 2;
      }
      k.expected = tilde(f[next]);
      k.reason = f[next + 1];
    }
    cases.push_back(k);
  }

  std::string src = dir + "/probe.f90", exe = dir + "/probe_f";
  {
    std::ofstream s(src);
    s << generate(cases, dir);
  }
  std::string cmd = "gfortran -ffree-line-length-none -fno-range-check -o '" + exe + "' '" + src + "'";
  if (std::system(cmd.c_str()) != 0) {
    std::cerr << "gfortran could not compile " << src << "\n";
    return 1;
  }
  std::string fout = run({exe}, "");
  std::map<int, std::string> by_case;
  int cur = -1;
  std::vector<std::string> flines = split(fout, '\n');
  if (!flines.empty() && flines.back().empty()) flines.pop_back();  // after the last line end
  for (const auto& l : flines) {
    if (l.rfind("#C ", 0) == 0) {
      cur = std::stoi(l.substr(3));
      by_case[cur];
      continue;
    }
    if (cur >= 0) by_case[cur] += l + "\n";
  }

  int failures = 0, departures = 0;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const Case& k = cases[c];
    std::vector<std::string> args = {probe, k.write ? "write" : "read", k.format};
    std::string stdin_file;
    for (const auto& it : k.items) args.push_back(k.write ? tilde(it) : it);
    if (!k.write) stdin_file = dir + "/rec" + std::to_string(c) + ".txt";
    std::string ours = normalise_probe(k, run(args, stdin_file));
    std::string theirs = normalise_fortran(k, by_case[static_cast<int>(c)]);
    std::string where = cases_file + ":" + std::to_string(k.line) + ": " + k.format;
    for (const auto& it : k.items) where += " " + it;
    if (!k.write)
      for (const auto& r : k.records) where += " [" + r + "]";
    if (k.departure) {
      ++departures;
      std::string want = k.expected;
      for (char& ch : want)
        if (ch == '|') ch = '\n';
      want += "\n";
      if (ours != want) {
        std::cout << "FAIL " << where << "\n  recordio: " << visible(ours) << "\n  expected: " << visible(want) << "\n";
        ++failures;
      } else if (theirs == ours) {
        std::cout << "FAIL " << where << ": listed as a departure but gfortran agrees now ("
                  << visible(ours) << ")\n";
        ++failures;
      }
    } else if (ours != theirs) {
      std::cout << "FAIL " << where << "\n  recordio: " << visible(ours) << "\n  gfortran: " << visible(theirs) << "\n";
      ++failures;
    }
  }
  std::cout << cases.size() << " cases, " << departures << " departures from gfortran listed, " << failures
            << " failures\n";
  return failures == 0 ? 0 : 1;
}
