// SPDX-License-Identifier: MIT
// A command's line in the table is all it takes: its grammar gives the number of arguments, its
// flags and what the completions offer. Checked on a table of its own, with flags of both kinds.

#include "cli/command_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/bash_completion.h"
#include "cli/completion_model.h"
#include "cli/options.h"
#include "support/scratch_folder.h"

namespace {

using namespace corvid::cli;

// Shared handler for both rows; it only returns success, so these tests check the parsing and
// never what a command does.
int Nothing(CommandContext&) { return kExitOk; }

// The "load" row has a flag without a value, a flag with a value, a required file and an optional
// literal word. The "pick one" row is a two-word group command whose only argument is a choice
// list with a numeric range.
constexpr Command kTable[] = {
    {"load", "[--force] [--delay=MS] FILE [slowly]", "load a file", Section::kMouse, Nothing},
    {"pick one", "a|b|1..3", "pick", Section::kLibrary, Nothing},
};

// Parses against this table alone, so the tool's own commands cannot change the results.
ParsedOptions Parse(std::vector<std::string_view> args) { return ParseOptions(args, kTable); }

TEST(CommandTableTest, TheGrammarGivesFlagsFilesAndChoices) {
  // The grammar splits into four shapes: [--force], [--delay=MS], FILE and [slowly]. The "=MS"
  // marks --delay as taking a value, and its text keeps only the flag name.
  const std::vector<ArgumentShape> load = ArgumentShapes(kTable[0]);
  ASSERT_EQ(load.size(), 4U);
  EXPECT_TRUE(load[0].isFlag && !load[0].flagTakesValue);
  EXPECT_EQ(load[1].text, "--delay");
  EXPECT_TRUE(load[1].isFlag && load[1].flagTakesValue);
  // The unbracketed FILE counts as a file and is required.
  EXPECT_TRUE(load[2].isFile && !load[2].optional);
  EXPECT_EQ(load[3].choices, std::vector<std::string>{"slowly"});
  // "a|b|1..3" gives its choices in order, with the range 1..3 expanded into 1, 2 and 3.
  EXPECT_EQ(ArgumentShapes(kTable[1])[0].choices,
            (std::vector<std::string>{"a", "b", "1", "2", "3"}));
}

TEST(CommandTableTest, FlagsStandAnywhereWithTheirValues) {
  struct Case {
    std::vector<std::string_view> args;
    std::map<std::string, std::string, std::less<>> flags;
    std::vector<std::string> words;
  };
  for (const Case& line : {
           // A flag without a value maps to an empty string. The words keep the command and its
           // positional arguments in order, with flags dropped wherever they stood. After "--",
           // "--force" is a plain word.
           Case{{"load", "--force", "x.bin"}, {{"--force", ""}}, {"load", "x.bin"}},
           Case{{"--delay=5", "load", "x.bin"}, {{"--delay", "5"}}, {"load", "x.bin"}},
           Case{{"load", "x.bin", "--delay", "5", "slowly"},
                {{"--delay", "5"}},
                {"load", "x.bin", "slowly"}},
           Case{{"load", "--", "--force"}, {}, {"load", "--force"}},
       }) {
    const ParsedOptions parsed = Parse(line.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->flags, line.flags);
    EXPECT_EQ(parsed.options->command, line.words);
    // The matched row is reported by its address in kTable.
    EXPECT_EQ(parsed.options->found, &kTable[0]);
  }
}

TEST(CommandTableTest, AWrongFlagOrCountIsAUsageError) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  for (const Case& line : {
           // Errors name the flag or argument as the grammar spells it. --force belongs to load
           // only, so after pick it is unknown.
           Case{{"load", "x.bin", "--force=yes"}, "--force takes no value"},
           Case{{"load", "x.bin", "--delay"}, "--delay needs a value"},
           Case{{"pick", "one", "--force", "a"}, "unknown option --force"},
           Case{{"load"}, "load: missing FILE"},
           Case{{"load", "x.bin", "slowly", "more"}, "load: unexpected argument 'more'"},
           Case{{"pick"}, "pick needs one of its commands"},
           Case{{"pick", "two"}, "unknown command 'pick two'"},
       }) {
    const ParsedOptions parsed = Parse(line.args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, line.error);
    EXPECT_NE(parsed.usage.find("Usage: corvid88ctl"), std::string::npos) << parsed.usage;
  }
}

// bash offers a command's flags, its file argument and the words of a group.
TEST(CommandTableTest, TheCompletionOffersWhatTheGrammarSays) {
  corvid::testing_support::ScratchFolder scratch;
  std::ofstream(scratch.Path() / "x.bin") << "x";
  {
    // The inner block closes the stream so the script is fully written before bash reads it.
    std::ofstream script(scratch.Path() / "completion.bash");
    completion::WriteBash(completion::Build(kTable), script);
  }
  struct Case {
    const char* words;
    const char* offered;
  };
  for (const Case& completion : {
           // "--d" completes to "--delay=" because that flag takes a value. After the flags and
           // the flag's value, "x" completes to the x.bin made above.
           Case{"corvid88ctl \"\"", "load pick"},
           Case{"corvid88ctl load --f", "--force"},
           Case{"corvid88ctl load --d", "--delay="},
           Case{"corvid88ctl load --force --delay 5 x", "x.bin"},
           Case{"corvid88ctl load x.bin \"\"", "slowly"},
           Case{"corvid88ctl pick \"\"", "one"},
           Case{"corvid88ctl pick one \"\"", "a b 1 2 3"},
       }) {
    EXPECT_EQ(corvid::testing_support::BashOffers(scratch.Path(), completion.words),
              std::string(completion.offered) + "\n")
        << completion.words;
  }
}

}  // namespace
