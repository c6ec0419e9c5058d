// Replays every seed and every past failure of the fuzz targets through the checks the fuzzer
// runs (fuzz/FuzzChecks.h), built here with the ordinary compiler and options: a failure the
// fuzzer found stays a failing test until it is fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FuzzChecks.h"

namespace {

namespace fs = std::filesystem;
using kestrin::fuzz::Target;

struct Input {
  Target target;
  std::string kind;  // corpus or regressions
  fs::path file;
};

// Names the file in messages instead of dumping the struct's bytes.
void PrintTo(const Input& input, std::ostream* out) {
  *out << input.file.string();
}

std::vector<Input> allInputs() {
  std::vector<Input> inputs;
  for (const Target target : kestrin::fuzz::allTargets()) {
    for (const char* kind : {"corpus", "regressions"}) {
      const fs::path folder = fs::path(KESTRIN_FUZZ_DIR) / kind / kestrin::fuzz::targetName(target);
      if (!fs::is_directory(folder)) continue;
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) inputs.push_back(Input{target, kind, file});
    }
  }
  return inputs;
}

std::string testName(const ::testing::TestParamInfo<Input>& info) {
  std::string name = std::string(kestrin::fuzz::targetName(info.param.target)) + "_" +
                     info.param.kind + "_" + info.param.file.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class FuzzReplay : public ::testing::TestWithParam<Input> {
 protected:
  static void SetUpTestSuite() {
    const std::string problem = kestrin::fuzz::loadPluginFolderOnce(KESTRIN_PLUGIN_FOLDER);
    ASSERT_EQ(problem, "");
  }
};

TEST_P(FuzzReplay, PassesItsCheck) {
  std::ifstream in(GetParam().file, std::ios::binary);
  ASSERT_TRUE(in) << GetParam().file;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  EXPECT_EQ(kestrin::fuzz::checkInput(GetParam().target, bytes.data(), bytes.size()), "")
      << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzReplay, ::testing::ValuesIn(allInputs()), testName);

// The seeds must be there: a replay of nothing would pass whatever the code does.
TEST(FuzzReplaySeeds, EveryTargetHasSeeds) {
  const std::vector<Input> inputs = allInputs();
  for (const Target target : kestrin::fuzz::allTargets()) {
    EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [&](const Input& input) {
      return input.target == target && input.kind == "corpus";
    })) << kestrin::fuzz::targetName(target);
  }
}

}  // namespace
