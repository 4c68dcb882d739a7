// Feeds arbitrary arguments to the command-line reader: the input is split into arguments at
// zero bytes. Every outcome is a go-ahead or an exit code with at most one line of message, and a
// refused argument is never echoed with control bytes in it.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"brimble"};
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(data[i]));
    }
  }
  if (!cur.empty()) args.push_back(cur);
  if (args.size() > 64) return 0;
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  brimble::cli::Options o;
  std::ostringstream msg, err;
  const int code = brimble::cli::Parse(static_cast<int>(argv.size()), argv.data(), o, msg, err);
  if (code != -1 && code != 0 && code != 2) std::abort();
  const std::string e = err.str();
  if (code == 2) {
    if (e.empty() || e.find('\n') != e.size() - 1) std::abort();  // one line
    for (char c : e.substr(0, e.size() - 1))
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
  }
  return 0;
}
