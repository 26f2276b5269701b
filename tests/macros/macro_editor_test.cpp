// SPDX-License-Identifier: MIT
#include "macros/macro_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvid::macros {
namespace {

using K = model::TKeyboardHookKey;
using Steps = std::vector<std::string>;

// Encodes the steps behind an "00" first line through MemoToMacro and returns only the body; a
// failed encode marks the test failed but still returns whatever body it holds.
MacroBody BodyOf(const Steps& steps) {
  MacroLines lines{"00"};
  lines.insert(lines.end(), steps.begin(), steps.end());
  const EncodedMacro encoded = MemoToMacro(lines);
  EXPECT_TRUE(encoded.ok());
  return encoded.body;
}

// Drops the first line so only the steps are compared; an empty list gives no steps instead of
// starting past its end.
Steps StepsOf(const MacroLines& lines) {
  return lines.empty() ? Steps{} : Steps(lines.begin() + 1, lines.end());
}

// An editor showing a library macro of `steps`, as the library would hold it.
struct EditorFixture {
  // Checks the round trip up front: steps encoded by BodyOf and shown again must come back as the
  // same lines, so each case starts from exactly the lines the editor displays.
  explicit EditorFixture(const Steps& steps) {
    editor.ShowLibraryMacro(BodyOf(steps));
    EXPECT_EQ(StepsOf(editor.Lines()), steps);
  }
  // Declared before the editor on purpose: members are built in declaration order, and the editor
  // takes this recorder when it is built.
  MacroRecorder recorder;
  MacroEditor editor{recorder};
};

// Deleting a key press or release also removes its partner line, and the selection moves to the
// item before the removed one, or stays at 0.
TEST(MacroEditorTest, DeleteTakesThePartnerAndSelectsBefore) {
  struct Case {
    std::string name;
    Steps steps;
    std::size_t selected;
    Steps expected;
    std::optional<std::size_t> expectedSelection;
  };
  // In the second case the release at item 3 pairs with the press at item 2, not the one at item
  // 0. Removing items 2 and 3 selects item 1.
  const Case cases[] = {
      {"a press takes its release", {"1 A CODE:8204", "0 50", "2 A CODE:0204"}, 0, {"0 50"}, 0},
      {"a release takes the nearest earlier press",
       {"1 LeftKey CODE:00A1", "0 20", "1 LeftKey CODE:00A1", "2 LeftKey CODE:0021", "0 30"},
       3,
       {"1 LeftKey CODE:00A1", "0 20", "0 30"},
       1},
      {"a press takes the first later line of its key",
       {"1 A CODE:8204", "1 B CODE:8205", "2 A CODE:0204", "2 B CODE:0205"},
       0,
       {"1 B CODE:8205", "2 B CODE:0205"},
       0},
      {"a release at item 1 selects item 0",
       {"1 Ctrl CODE:8101", "2 Ctrl CODE:0101", "0 5"},
       1,
       {"0 5"},
       0},
      {"a repeat start goes alone",
       {"7 FD0A", "1 A CODE:8204", "8 FC"},
       0,
       {"1 A CODE:8204", "8 FC"},
       0},
      {"a pointer move goes alone",
       {"0 10", "3 040A0021", "5 04000A21"},
       1,
       {"0 10", "5 04000A21"},
       0},
      {"a press without a later release goes alone", {"0 10", "1 B CODE:8205"}, 1, {"0 10"}, 0},
      {"a release without an earlier press goes alone",
       {"2 B CODE:0205", "1 C CODE:8206"},
       0,
       {"1 C CODE:8206"},
       0},
      {"the last step leaves nothing selected", {"8 FC"}, 0, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f(c.steps);
    f.editor.SelectItem(c.selected);
    // Step commands need a library macro with a step selected, so this check guards each delete.
    ASSERT_TRUE(f.editor.StepCommandsAvailable());
    const MacroEdit edit = f.editor.DeleteStep();
    ASSERT_TRUE(edit.ok());
    EXPECT_EQ(StepsOf(f.editor.Lines()), c.expected);
    // The body returned by the edit must match the encoding of the lines now shown.
    EXPECT_EQ(edit.body, BodyOf(c.expected));
    EXPECT_EQ(f.editor.SelectedItem(), c.expectedSelection);
  }
}

// A Front choice inserts before the selected step and a Back choice inserts after it; the new step
// becomes the selection.
TEST(MacroEditorTest, InsertChoicesPlaceTheirStep) {
  const Steps shown = {"1 A CODE:8204", "2 A CODE:0204"};
  struct Case {
    InsertChoice choice;
    ValueField field;
    std::string typed;
    std::size_t selected;
    Steps expected;
    std::size_t expectedSelection;
  };
  // Typed values pass through the field limits first. For example, -500 is held to -127, and 300
  // is held to 255 for the repeat. The stop-repeat step takes no value, so its empty field is not
  // refused.
  const Case cases[] = {
      {InsertChoice::kDelayFront,
       ValueField::kInsertDelay,
       "300",
       0,
       {"0 300", "1 A CODE:8204", "2 A CODE:0204"},
       0},
      {InsertChoice::kDelayBack,
       ValueField::kInsertDelay,
       "50",
       0,
       {"1 A CODE:8204", "0 50", "2 A CODE:0204"},
       1},
      {InsertChoice::kXAxisFront,
       ValueField::kXAxis,
       "10",
       1,
       {"1 A CODE:8204", "3 040A0021", "2 A CODE:0204"},
       1},
      {InsertChoice::kXAxisBack,
       ValueField::kXAxis,
       "-10",
       0,
       {"1 A CODE:8204", "4 04F60021", "2 A CODE:0204"},
       1},
      {InsertChoice::kYAxisFront,
       ValueField::kYAxis,
       "127",
       0,
       {"5 04007F21", "1 A CODE:8204", "2 A CODE:0204"},
       0},
      {InsertChoice::kYAxisBack,
       ValueField::kYAxis,
       "-500",
       1,
       {"1 A CODE:8204", "2 A CODE:0204", "6 04008121"},
       2},
      {InsertChoice::kStartRepeat,
       ValueField::kRepeat,
       "300",
       1,
       {"1 A CODE:8204", "7 FDFF", "2 A CODE:0204"},
       1},
      {InsertChoice::kStopRepeat,
       ValueField::kRepeat,
       "",
       0,
       {"1 A CODE:8204", "8 FC", "2 A CODE:0204"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(InsertChoiceLanguageKey(c.choice)) + " " + c.typed);
    EditorFixture f(shown);
    f.editor.SelectItem(c.selected);
    // While the insert box is open the delete and insert step commands are off, as the next line
    // checks.
    ASSERT_EQ(f.editor.OpenInsertBox(), EditStatus::kDone);
    EXPECT_FALSE(f.editor.StepCommandsAvailable());
    f.editor.ChooseInsert(c.choice);
    f.editor.SetFieldText(c.field, c.typed);
    const MacroEdit edit = f.editor.ApplyInsert();
    ASSERT_TRUE(edit.ok());
    // A successful apply closes the box. A refused one leaves it open.
    EXPECT_FALSE(f.editor.InsertBoxOpen());
    EXPECT_EQ(StepsOf(f.editor.Lines()), c.expected);
    EXPECT_EQ(edit.body, BodyOf(c.expected));
    EXPECT_EQ(f.editor.SelectedItem(), c.expectedSelection);
  }
}

// SetFieldText returns the text the field keeps. All cases share one editor, since each case sets
// its field again.
TEST(MacroEditorTest, ValueFieldsKeepTheirRange) {
  struct Case {
    ValueField field;
    std::string typed;
    std::string shown;
  };
  // Repeat is held to 1..255 and the axes to -127..127. The delay is held to 1..65535 and keeps at
  // most five digits, so "123456" becomes "12345", while "99999" becomes 65535. Other characters
  // are dropped: "a-1b2" keeps "-12", and the delay drops a minus. A lone "-" or an empty field
  // stays as typed.
  const Case cases[] = {
      {ValueField::kRepeat, "300", "255"},
      {ValueField::kRepeat, "0", "1"},
      {ValueField::kRepeat, "-", "-"},
      {ValueField::kRepeat, "", ""},
      {ValueField::kXAxis, "128", "127"},
      {ValueField::kXAxis, "-200", "-127"},
      {ValueField::kYAxis, "a-1b2", "-12"},
      {ValueField::kYAxis, "99999999999", "127"},
      {ValueField::kInsertDelay, "0", "1"},
      {ValueField::kInsertDelay, "99999", "65535"},
      {ValueField::kInsertDelay, "123456", "12345"},
      {ValueField::kInsertDelay, "-5", "5"},
  };
  MacroRecorder recorder;
  MacroEditor editor(recorder);
  // The starting texts of the fields before anything is typed.
  EXPECT_EQ(editor.FieldText(ValueField::kInsertDelay), "50");
  EXPECT_EQ(editor.FieldText(ValueField::kXAxis), "12");
  EXPECT_EQ(editor.FieldText(ValueField::kRepeat), "10");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(editor.SetFieldText(c.field, c.typed), c.shown);
    EXPECT_EQ(editor.FieldText(c.field), c.shown);
  }
}

// A refused apply returns its reason, leaves the lines as they were and keeps the box open for
// another try.
TEST(MacroEditorTest, RefusedInsertsChangeNothingAndKeepTheBoxOpen) {
  struct Case {
    std::string name;
    InsertChoice choice;
    ValueField field;
    std::string typed;
    EditStatus expected;
  };
  const Case cases[] = {
      {"a move of 0", InsertChoice::kXAxisBack, ValueField::kXAxis, "0", EditStatus::kZeroMove},
      {"a lone minus", InsertChoice::kYAxisFront, ValueField::kYAxis, "-", EditStatus::kNotANumber},
      {"an empty repeat", InsertChoice::kStartRepeat, ValueField::kRepeat, "",
       EditStatus::kNotANumber},
      {"an empty delay", InsertChoice::kDelayBack, ValueField::kInsertDelay, "",
       EditStatus::kNotANumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f({"0 10"});
    f.editor.SelectItem(0);
    ASSERT_EQ(f.editor.OpenInsertBox(), EditStatus::kDone);
    f.editor.ChooseInsert(c.choice);
    f.editor.SetFieldText(c.field, c.typed);
    EXPECT_EQ(f.editor.ApplyInsert().status, c.expected);
    EXPECT_TRUE(f.editor.InsertBoxOpen());
    EXPECT_EQ(StepsOf(f.editor.Lines()), Steps{"0 10"});
  }

  // A macro of 255 bytes of steps has no room for another delay.
  Steps full(85, "0 50");
  // 85 delay steps of 3 bytes each fill 255 bytes.
  EditorFixture f(full);
  f.editor.SelectItem(84);
  ASSERT_EQ(f.editor.OpenInsertBox(), EditStatus::kDone);
  // No ChooseInsert here, so the box's starting choice is applied, and it does not fit.
  EXPECT_EQ(f.editor.ApplyInsert().status, EditStatus::kTooLong);
  EXPECT_EQ(StepsOf(f.editor.Lines()), full);
}

// A device macro can be shown and counted but not edited.
TEST(MacroEditorTest, StepCommandsNeedALibraryMacroAndAStep) {
  MacroRecorder recorder;
  MacroEditor editor(recorder);
  const MacroBody body = BodyOf({"1 A CODE:8204", "2 A CODE:0204"});
  // After a library macro is shown nothing is selected yet, so delete and insert both report
  // kNoStep.
  editor.ShowDeviceMacro(body, 4);
  ASSERT_EQ(editor.StepCount(), 2u);
  editor.SelectItem(0);
  EXPECT_FALSE(editor.StepCommandsAvailable());
  EXPECT_EQ(editor.DeleteStep().status, EditStatus::kNotEditable);
  EXPECT_EQ(editor.OpenInsertBox(), EditStatus::kNotEditable);
  EXPECT_EQ(editor.StepCount(), 2u);

  editor.ShowLibraryMacro(body);
  EXPECT_EQ(editor.DeleteStep().status, EditStatus::kNoStep);
  EXPECT_EQ(editor.OpenInsertBox(), EditStatus::kNoStep);
  // Items 0 and 1 are the only steps, so item 2 selects none.
  editor.SelectItem(2);  // past the steps
  EXPECT_FALSE(editor.StepCommandsAvailable());
}

// A macro with steps tells the delay mode it was made with; an empty one tells nothing, so that
// showing a new macro leaves the page's choice alone.
TEST(MacroEditorTest, OnlyAMacroWithStepsTellsHowItWasMade) {
  // An empty body reports no delay mode.
  MacroRecorder recorder;
  MacroEditor editor(recorder);
  editor.ShowLibraryMacro(MacroBody{});
  EXPECT_EQ(editor.MadeWith(), std::nullopt);
  // Four copies of the same five-byte step are written at offsets 0, 5, 10 and 15 of an otherwise
  // zero body.
  MacroBody body{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint8_t step[] = {0x82, 0x04, 0xFE, 0x00, 0x1E};
    std::copy(std::begin(step), std::end(step), body.begin() + static_cast<std::ptrdiff_t>(5 * i));
  }
  editor.ShowLibraryMacro(body);
  EXPECT_EQ(editor.MadeWith(), (DelaySetting{DelayMode::kDefaultDelay, 30}));
  // A lone press with no delay lines reports no delay.
  editor.ShowLibraryMacro(BodyOf({"1 A CODE:8204"}));
  EXPECT_EQ(editor.MadeWith(), (DelaySetting{DelayMode::kNoDelay, 0}));
}

// Records three keys into a shown macro, then either cancels, which restores everything, or
// applies, which keeps the recording.
TEST(MacroEditorTest, RecordingIntoTheMacroThenCancelOrOk) {
  const Steps shown = {"1 A CODE:8204", "2 A CODE:0204"};
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    EditorFixture f(shown);
    // The running total of macro bytes, which the recording adds to. A cancel must restore it.
    f.recorder.SetMacroTotal(300);
    f.editor.SelectItem(1);
    // The 7 is a top index that the editor remembers and gives back after a cancel.
    ASSERT_EQ(f.editor.OpenInsertBox(7), EditStatus::kDone);
    f.editor.ChooseInsert(InsertChoice::kKeyBack);
    // Back-key inserts start in recorded-delay mode. Switching to no delay keeps delay lines out
    // of the expected steps.
    EXPECT_EQ(f.editor.InsertDelayMode(), DelayMode::kRecordedDelay);
    f.editor.SetInsertDelayMode(DelayMode::kNoDelay);
    ASSERT_EQ(f.editor.StartInsertRecording(), EditStatus::kDone);
    // Applying while recording is refused with kRecording, and the recording goes on.
    EXPECT_EQ(f.editor.ApplyInsert().status, EditStatus::kRecording);
    for (K key : {K::kh_X, K::kh_Y, K::kh_Z}) {
      f.recorder.Key(key, true, 0);
      f.recorder.Key(key, false, 0);
    }
    // One first line, the 2 shown steps and the 6 recorded lines make 9.
    EXPECT_EQ(f.editor.Lines().size(), 9u);
    f.editor.StopInsertRecording();
    // 300 plus 3 press/release pairs of 4 bytes each gives 312.
    EXPECT_EQ(f.recorder.MacroTotal(), 312);
    const Steps recorded = {"1 A CODE:8204", "2 A CODE:0204", "1 X CODE:821B", "2 X CODE:021B",
                            "1 Y CODE:821C", "2 Y CODE:021C", "1 Z CODE:821D", "2 Z CODE:021D"};
    EXPECT_EQ(StepsOf(f.editor.Lines()), recorded);
    if (ok) {
      const MacroEdit edit = f.editor.ApplyInsert();
      ASSERT_TRUE(edit.ok());
      EXPECT_EQ(edit.body, BodyOf(recorded));
      EXPECT_EQ(f.recorder.MacroTotal(), 312);
    } else {
      EXPECT_EQ(f.editor.CancelInsert(), EditStatus::kDone);
      EXPECT_EQ(StepsOf(f.editor.Lines()), shown);
      EXPECT_EQ(f.editor.SelectedItem(), 1u);
      EXPECT_EQ(f.editor.RememberedTopIndex(), 7);
      EXPECT_EQ(f.recorder.MacroTotal(), 300);
    }
    EXPECT_FALSE(f.editor.InsertBoxOpen());
  }
}

}  // namespace
}  // namespace corvid::macros
