// SPDX-License-Identifier: MIT
// corvid88ctl's command line as a user types it: where options may stand and how they are spelled,
// what a mistake prints, the JSON numbers, and the help and the completion made from the one table
// of commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/bash_completion.h"
#include "support/process_run.h"
#include "support/scratch_folder.h"

namespace {

using corvid::testing_support::ProcessRun;
using corvid::testing_support::RunShell;

class CommandLineTest : public ::testing::Test {
 protected:
  // Standard output only, or with standard error after it.
  ProcessRun Tool(const std::string& arguments, bool withErrors = false) const {
    return RunShell("cd '" + folder.string() + "' && '" CORVID88CTL_PATH "' " + arguments +
                    (withErrors ? " 2>&1" : " 2>/dev/null"));
  }

  corvid::testing_support::ScratchFolder scratch;
  const std::filesystem::path folder = scratch.Path();
};

TEST_F(CommandLineTest, OptionsStandAnywhereInEitherSpelling) {
  const ProcessRun after = Tool("info --simulate --json");
  ASSERT_EQ(after.status, 0) << after.out;
  EXPECT_EQ(nlohmann::json::parse(after.out)["state"], "connected");

  ASSERT_EQ(Tool("--simulate --trace=t.txt --lang=2 --library=lib.bin info").status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "t.txt"));
  ASSERT_EQ(Tool("--sim-state=m.state dpi-step 3 7").status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "m.state"));

  // After "--" a word is an argument even when it looks like an option.
  ASSERT_EQ(Tool("--library lib.bin library new -- -x").status, 0);
  EXPECT_EQ(Tool("library list --library=lib.bin").out, "1  -x\n");
}

// A mistake prints what was wrong and the usage of the command concerned, not the whole help.
TEST_F(CommandLineTest, AMistakeGetsAShortUsage) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  for (const Case& mistake : {
           Case{"", "no command given"},
           Case{"frobnicate", "unknown command 'frobnicate'"},
           Case{"--simulate dpi-step 3", "dpi-step: missing STEP"},
           Case{"--simulate dpi-step 3 7 1", "unexpected argument '1'"},
           Case{"info --frobnicate", "unknown option --frobnicate"},
           Case{"--lang=4 info", "--lang takes 1, 2 or 3"},
           Case{"--json=yes info", "--json takes no value"},
           Case{"--trace", "--trace needs a value"},
           Case{"macros", "macros needs one of its commands"},
       }) {
    SCOPED_TRACE(mistake.arguments);
    const ProcessRun run = Tool(mistake.arguments, /*withErrors=*/true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find(mistake.says), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Usage: corvid88ctl"), std::string::npos) << run.out;
    EXPECT_LE(std::count(run.out.begin(), run.out.end(), '\n'), 7) << run.out;
  }
  EXPECT_NE(Tool("--simulate dpi-step 3", true).out.find("corvid88ctl [OPTION]... dpi-step LEVEL"),
            std::string::npos);
}

TEST_F(CommandLineTest, HelpOfTheToolAndOfOneCommand) {
  for (const char* help : {"-h", "--help"}) {
    const ProcessRun run = Tool(help);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: corvid88ctl", 0), 0U) << run.out;
  }
  EXPECT_EQ(Tool("dpi-step --help").out,
            "Usage: corvid88ctl [OPTION]... dpi-step LEVEL STEP\n"
            "DPI value of a level, as a step 1..12\n");
  EXPECT_EQ(Tool("-h library export-one").out.substr(0, 55),
            "Usage: corvid88ctl [OPTION]... library export-one NAME ");
}

TEST_F(CommandLineTest, ShowGivesDpiValuesAsNumbersWithTheirSteps) {
  ASSERT_EQ(Tool("--sim-state m.state dpi-step 3 7").status, 0);
  const ProcessRun run = Tool("--sim-state m.state --json show");
  ASSERT_EQ(run.status, 0);
  const nlohmann::json shown = nlohmann::json::parse(run.out);
  const nlohmann::json& level3 = shown["dpi"]["levels"][2];
  EXPECT_EQ(level3["dpi"], 1600);
  EXPECT_EQ(level3["step"], 7);
  for (const char* number : {"aimDpi", "aimDpiStep", "reportRate"}) {
    EXPECT_TRUE(shown.value(number, nlohmann::json()).is_number()) << number;
  }
}

// Without any HID interface (an empty emulated /sys), the listing says so.
TEST_F(CommandLineTest, DevicesSaysWhenItFindsNothing) {
  const ProcessRun run = RunShell("ASAN_OPTIONS=verify_asan_link_order=0 umockdev-run -- '" +
                                  std::string(CORVID88CTL_PATH) + "' devices");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "No HID interfaces found.\n");
  // The stand-in's bus holds a keyboard beside the mouse, which is marked.
  const ProcessRun simulated = Tool("--simulate devices");
  EXPECT_NE(simulated.out.find("* sim:"), std::string::npos) << simulated.out;
}

// Every command the help lists is dispatched, has its own help and is offered by the completion.
TEST_F(CommandLineTest, TheHelpTheDispatchAndTheCompletionKnowTheSameCommands) {
  std::istringstream help(Tool("--help").out);
  std::vector<std::string> commands;
  bool inCommands = false;
  for (std::string line; std::getline(help, line);) {
    if (line == "Mouse:") inCommands = true;
    if (line == "Exit status:") break;
    if (!inCommands || !line.starts_with("  ") || line[2] == ' ') continue;
    std::istringstream words(line);
    std::string first;
    std::string second;
    words >> first >> second;
    commands.push_back(first == "macros" || first == "library" ? first + " " + second : first);
  }
  ASSERT_GE(commands.size(), 30U);
  const std::filesystem::path script = folder / "completion.bash";
  ASSERT_EQ(Tool("completion bash > '" + script.string() + "'").status, 0);
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Tool(command + " --help").out.find("Usage: corvid88ctl [OPTION]... " + command), 0U);
  }
  // The completion of the first word offers each single command and each group once.
  const std::string offered = corvid::testing_support::BashOffers(folder, "corvid88ctl \"\"");
  const std::string padded = " " + offered.substr(0, offered.find('\n')) + " ";
  for (const std::string& command : commands) {
    const std::string first = command.substr(0, command.find(' '));
    EXPECT_NE(padded.find(" " + first + " "), std::string::npos) << first << offered;
  }
}

// bash completes commands, their word choices, files and option values.
TEST_F(CommandLineTest, BashCompletesWordsFilesAndOptionValues) {
  const std::filesystem::path script = folder / "completion.bash";
  ASSERT_EQ(Tool("completion bash > '" + script.string() + "'").status, 0);
  std::ofstream(folder / "mine.bin") << "x";
  struct Case {
    const char* words;  // the command line up to the word being completed, which is last
    const char* offered;
  };
  for (const Case& completion : {
           Case{"corvid88ctl macros \"\"", "list show add delete export"},
           Case{"corvid88ctl --json library ex", "export-one export-all"},
           Case{"corvid88ctl --trace t.txt rate \"\"", "125 250 500 1000"},
           Case{"corvid88ctl led-mode \"\"", "off 1 2 3 4 5"},
           Case{"corvid88ctl fire 1 5 40 \"\"", "continuous"},
           Case{"corvid88ctl load-profile mi", "mine.bin"},
           Case{"corvid88ctl --lang \"\"", "1 2 3"},
           Case{"corvid88ctl --simulate = flash-", "flash-i2c flash-flash"},
           Case{"corvid88ctl --sim", "--simulate --sim-state="},
           Case{"corvid88ctl dpi-step \"\"", ""},
       }) {
    EXPECT_EQ(corvid::testing_support::BashOffers(folder, completion.words),
              std::string(completion.offered) + "\n")
        << completion.words;
  }
}

// zsh (with its completion builtins replaced by ones that print) and fish complete from the same
// table.
TEST_F(CommandLineTest, ZshAndFishCompleteToo) {
  ASSERT_EQ(Tool("completion zsh > _corvid88ctl").status, 0);
  ASSERT_EQ(Tool("completion fish > corvid88ctl.fish").status, 0);
  const std::string zsh =
      "zsh -c 'compadd() { print -r -- \"${(j: :)${@:#-*}}\" }; _files() { print files }; "
      "compset() { : }; words=(corvid88ctl ";
  EXPECT_EQ(RunShell("cd '" + folder.string() + "' && " + zsh +
                     "macros \"\"); CURRENT=3; . ./_corvid88ctl'")
                .out,
            "list show add delete export\n");
  EXPECT_EQ(RunShell("cd '" + folder.string() + "' && " + zsh +
                     "--lang=2 load-profile x); CURRENT=4; " + ". ./_corvid88ctl'")
                .out,
            "files\n");
  EXPECT_EQ(
      RunShell("cd '" + folder.string() +
               "' && fish -c 'source corvid88ctl.fish; complete -C\"corvid88ctl --json rate \"'")
          .out,
      "125\n250\n500\n1000\n");
  EXPECT_EQ(
      RunShell("cd '" + folder.string() +
               "' && fish -c 'source corvid88ctl.fish; complete -C\"corvid88ctl library ex\"'")
          .out,
      "export-all\tsave the whole library\n"
      "export-one\tsave one macro as a single-macro file\n");
}

}  // namespace
