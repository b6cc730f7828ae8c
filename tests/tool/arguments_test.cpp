// The option language every command shares: a yes/no setting in each of its forms, the mix-ups
// it names, and that a picture's name is never taken as its value.
#include "tool/arguments.h"

#include <gtest/gtest.h>

namespace zu::tool {
namespace {

const std::vector<OptionRule> kRules = {
    {"--output", "-o", true}, YesNoOption("--red-left"), {"--sbs", "", false}};

TEST(ArgumentsTest, YesNoSettingsTakeTheSameFormsEverywhere) {
  struct Case {
    std::vector<std::string> args;
    const char* value;  // of --red-left; null: not given
    std::vector<std::string> positional;
  };
  const Case cases[] = {
      {{"L.png", "R.png", "--red-left"}, "1", {"L.png", "R.png"}},
      {{"--red-left=1", "L.png"}, "1", {"L.png"}},
      {{"--red-left", "1", "L.png"}, "1", {"L.png"}},
      {{"--red-left=0", "L.png"}, "0", {"L.png"}},
      {{"L.png", "--red-left", "0"}, "0", {"L.png"}},
      // A picture after the option is a picture, not its value.
      {{"--red-left", "L.png", "R.png"}, "1", {"L.png", "R.png"}},
      {{"--red-left", "-o", "x.png"}, "1", {}},
      {{"--red-left", "--", "1"}, "1", {"1"}},
      {{"L.png"}, nullptr, {"L.png"}},
  };
  for (const Case& c : cases) {
    ParsedArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseArguments(c.args, kRules, &parsed, &error)) << error;
    EXPECT_EQ(parsed.positional, c.positional) << c.args[0];
    if (c.value == nullptr) {
      EXPECT_FALSE(parsed.Has("--red-left"));
    } else {
      EXPECT_EQ(parsed.values["--red-left"], c.value) << c.args[0];
      EXPECT_EQ(parsed.Yes("--red-left"), std::string(c.value) == "1");
    }
  }
}

TEST(ArgumentsTest, LikelyMixUpsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--red-left", "2"}, "--red-left takes 0 or 1 (--red-left alone means 1), not '2'"},
      {{"--red-left", "yes"}, "--red-left takes 0 or 1 (--red-left alone means 1), not 'yes'"},
      {{"--red-left=true"}, "--red-left takes 0 or 1 (--red-left alone means 1), not 'true'"},
      {{"--red-left="}, "--red-left takes 0 or 1 (--red-left alone means 1), not ''"},
      {{"--sbs=1"}, "option --sbs takes no value"},
      {{"--output"}, "option --output needs a value"},
  };
  for (const Case& c : cases) {
    ParsedArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseArguments(c.args, kRules, &parsed, &error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace zu::tool
