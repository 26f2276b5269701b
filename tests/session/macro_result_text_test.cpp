// SPDX-License-Identifier: MIT
#include "session/macro_result_text.h"

#include <gtest/gtest.h>

#include "support/session_bench.h"

namespace corvid::session {
namespace {

using macros::DeviceMacroStatus;
using macros::EditStatus;
using macros::PCMacroStatus;

// Every refusal the front ends report in words of their own has words here, so that the window
// and the command line say the same thing.
TEST(MacroResultTextTest, EveryRefusalWithoutWordsOfItsOwnHasWords) {
  testing_support::SessionBench bench;
  const auto words = [&](std::string_view key) { return bench.session->Text(key); };
  for (const PCMacroStatus status :
       {PCMacroStatus::kIgnored, PCMacroStatus::kLibraryFull, PCMacroStatus::kNameTooLong,
        PCMacroStatus::kNameNotText, PCMacroStatus::kNoSuchMacro, PCMacroStatus::kNoMacroInFile}) {
    EXPECT_NE(words(LibraryStatusKey(status)), "") << static_cast<int>(status);
  }
  for (const DeviceMacroStatus status :
       {DeviceMacroStatus::kFull, DeviceMacroStatus::kNoSuchMacro, DeviceMacroStatus::kBadName,
        DeviceMacroStatus::kSeamOverflow, DeviceMacroStatus::kWouldNotReadBack}) {
    EXPECT_NE(words(DeviceMacroStatusKey(status)), "") << static_cast<int>(status);
  }
  for (const EditStatus status :
       {EditStatus::kNotANumber, EditStatus::kZeroMove, EditStatus::kTooLong}) {
    EXPECT_NE(words(EditStatusKey(status)), "") << static_cast<int>(status);
  }
  // Done, and statuses whose words are a language text or a file's error, have none here.
  EXPECT_EQ(LibraryStatusKey(PCMacroStatus::kDone), "");
  EXPECT_EQ(LibraryStatusKey(PCMacroStatus::kDuplicateName), "");
  EXPECT_EQ(DeviceMacroStatusKey(DeviceMacroStatus::kOutOfRange), "");
}

// In the user's language: what a screen reader says of a list's command, why the recorder hears
// only the window (a source's own words where the tool has none).
TEST(MacroResultTextTest, ListNamesAndInputProblemsFollowTheLanguage) {
  testing_support::SessionBench bench;
  EXPECT_EQ(CommandOfListText(*bench.session, "Delete Macro", macro_text::kListLibrary),
            "Delete Macro (PC library)");
  EXPECT_EQ(InputProblemText(*bench.session, "InputWayland"), "the desktop session is Wayland");
  EXPECT_EQ(InputProblemText(*bench.session, "no X11 here"), "no X11 here");
  bench.session->SetCurrentLanguage(2);
  EXPECT_EQ(CommandOfListText(*bench.session, "Экспорт всех", macro_text::kListMouse),
            "Экспорт всех (мышь)");
  EXPECT_EQ(InputProblemText(*bench.session, "InputWayland"),
            "сеанс рабочего стола работает на Wayland");
}

TEST(MacroResultTextTest, ALibraryResultSaysItsMessageItsErrorOrItsStatus) {
  testing_support::SessionBench bench;
  macros::PCMacroResult duplicate;
  duplicate.status = PCMacroStatus::kDuplicateName;
  duplicate.messageKey = "Str106";
  EXPECT_EQ(LibraryResultText(*bench.session, duplicate), bench.session->Text("Str106"));
  macros::PCMacroResult unreadable;
  unreadable.status = PCMacroStatus::kReadFailed;
  unreadable.message = "x.bin cannot be read";
  EXPECT_EQ(LibraryResultText(*bench.session, unreadable), "x.bin cannot be read");
  macros::PCMacroResult tooLong;
  tooLong.status = PCMacroStatus::kNameTooLong;
  EXPECT_EQ(LibraryResultText(*bench.session, tooLong),
            bench.session->Text(macro_text::kNameTooLong));
  EXPECT_EQ(LibraryResultText(*bench.session, {}), "");
}

TEST(MacroResultTextTest, ARepointedOrFallenBackButtonIsNamedAsThePagesShowIt) {
  testing_support::SessionBench bench;
  const model::CodeCaptionContext captions{};
  macros::ReboundKey fellBack{0, 3, model::KeyFunctionCode{0x01, 0x01, 0x00, 0x00}, true};
  EXPECT_EQ(ReboundKeyText(*bench.session, fellBack, captions),
            "Button 3 of " + bench.session->Text("Str004") + " lost its macro and now does " +
                bench.session->Text("Str210") + ".");
  macros::ReboundKey moved{1, 8, model::MacroKeyCode(0x0223), false};
  EXPECT_EQ(ReboundKeyText(*bench.session, moved, captions)
                .rfind("Button 8 of " + bench.session->Text("Str005") + " now plays ", 0),
            0u);
}

}  // namespace
}  // namespace corvid::session
