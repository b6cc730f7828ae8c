#pragma once
// Runs the built zuvodize binary for the end-to-end tests: in a scratch folder, with its output
// and error streams captured, standard input from a file, and (RunMeasured) under an address
// space limit with its peak resident memory taken from the kernel.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tool/tool_test_support.h"
#include "tool/codec.h"

namespace zu::tool::testing {

struct Result {
  int status = -1;
  std::string out, err;
  long peakKib = 0;  // RunMeasured only
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class ZuvodizeTest : public ::testing::Test {
 protected:
  // Runs the binary in the scratch folder; standard input from `input` (a path, or a shell
  // command's output when it starts with '|').
  Result Run(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
    std::string command = "cd " + Quote(dir.path().string()) + " && ";
    if (!input.empty() && input[0] == '|') command += "(" + input.substr(1) + ") 2>/dev/null | ";
    command += Quote(ZUVODIZE_BINARY);
    for (const std::string& a : args) command += " " + Quote(a);
    const std::string out = dir.File(".stdout"), err = dir.File(".stderr");
    command += " >" + Quote(out) + " 2>" + Quote(err);
    if (input.empty() || input[0] != '|') command += " <" + Quote(input);
    Result r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
  }

  // The same without a shell, with at most `addressSpace` bytes of address space (0: no limit),
  // and the child's peak resident memory.
  Result RunMeasured(const std::vector<std::string>& args, uint64_t addressSpace = 0) {
    const std::string out = dir.File(".stdout"), err = dir.File(".stderr");
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      const int in = open("/dev/null", O_RDONLY);
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) {
        _exit(127);
      }
      if (addressSpace != 0) {
        const rlimit limit{addressSpace, addressSpace};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
      }
      std::vector<char*> argv = {const_cast<char*>(ZUVODIZE_BINARY)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(ZUVODIZE_BINARY, argv.data());
      _exit(127);
    }
    Result r;
    int raw = 0;
    rusage usage{};
    EXPECT_EQ(wait4(child, &raw, 0, &usage), child);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.peakKib = usage.ru_maxrss;
    r.out = Slurp(out);
    r.err = Slurp(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
  }

  Image ReadPicture(const std::string& path) { return DecodeBytes(Slurp(path), path); }

  Image DecodeBytes(const std::string& bytes, const std::string& what) {
    Image image;
    std::string error;
    EXPECT_TRUE(
        DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &image, &error))
        << what << ": " << error;
    return image;
  }

  // Composes and returns the picture written; the run must succeed.
  Image Compose(std::vector<std::string> args) {
    const std::string out = dir.File("composed.png");
    args.insert(args.begin(), "compose");
    args.insert(args.end(), {"-o", out});
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    Image image = ReadPicture(out);
    std::remove(out.c_str());
    return image;
  }

  ScratchFolder dir;
};

}  // namespace zu::tool::testing
