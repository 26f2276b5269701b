// SPDX-License-Identifier: MIT
#include "macros/macro_editor.h"

#include <algorithm>

namespace corvid::macros {
namespace {

struct ChoiceEntry {
  bool before;
  std::string_view languageKey;
};
// Indexed by the InsertChoice value, so the rows must stay in the enum's order. Front choices
// insert before and Back choices after; Start Repeat inserts before the selected step and Stop
// Repeat after it.
constexpr std::array<ChoiceEntry, kInsertChoiceCount> kChoices{{
    {true, "Str410"},
    {false, "Str411"},
    {true, "Str412"},
    {false, "Str413"},
    {true, "Str450"},
    {false, "Str451"},
    {true, "Str452"},
    {false, "Str453"},
    {true, "Str456"},
    {false, "Str457"},
}};

// SetFieldText keeps at most this many digits in the delay field.
constexpr std::size_t kDelayFieldLength = 5;
// Kind 1 and 2 lines end in " CODE:" and four hex digits.
constexpr std::size_t kKeyLineTailLength = 10;

const ChoiceEntry& EntryOf(InsertChoice choice) { return kChoices[static_cast<int>(choice)]; }

std::size_t FieldIndex(ValueField field) { return static_cast<std::size_t>(field); }

// The key or button name of a press or release line; empty for other lines.
std::string_view StepName(std::string_view line) {
  // A key line is the kind digit, one more character, the name, then the 10-character tail. For
  // example, "1 A CODE:0004" has 13 characters, which is more than 12, so its name is substr(2, 1)
  // = "A". A line of 12 characters or fewer would leave no name, so it returns empty, and the size
  // test runs before front() is read.
  if (line.size() <= 2 + kKeyLineTailLength || (line.front() != '1' && line.front() != '2')) {
    return {};
  }
  return line.substr(2, line.size() - 2 - kKeyLineTailLength);
}

}  // namespace

bool InsertsBefore(InsertChoice choice) { return EntryOf(choice).before; }

std::string_view InsertChoiceLanguageKey(InsertChoice choice) {
  return EntryOf(choice).languageKey;
}

bool IsKeyChoice(InsertChoice choice) {
  return choice == InsertChoice::kKeyFront || choice == InsertChoice::kKeyBack;
}

std::string_view InsertChoiceBackground(InsertChoice choice) {
  return IsKeyChoice(choice) ? "InsertKeyBase" : "InsertDelayBase";
}

ValueFieldRange RangeOf(ValueField field) {
  switch (field) {
    case ValueField::kInsertDelay:
      return {kMinimumDelay, kMaximumDelay};
    case ValueField::kXAxis:
    case ValueField::kYAxis:
      return {-127, 127};
    // Repeat leaves the switch and takes the 1..255 count range below.
    case ValueField::kRepeat:
      break;
  }
  return {1, 255};
}

// Copies at most one body slot into a zeroed body_, so the bytes after `size` read as zero. Only
// those `size` bytes are decoded. Showing a macro drops the selection and closes the insert box.
void MacroEditor::Show(std::span<const std::uint8_t> body, std::size_t count, bool editable) {
  const std::size_t size = std::min(body.size(), kMacroBodySize);
  body_.fill(0);
  std::copy_n(body.begin(), size, body_.begin());
  lines_ = MacroToMemo(std::span<const std::uint8_t>(body_.data(), size), count).lines;
  editable_ = editable;
  selected_.reset();
  boxOpen_ = false;
}

void MacroEditor::ShowLibraryMacro(std::span<const std::uint8_t> slot) {
  // The terminator offset FindTerminatorOffset finds in the slot is the count handed to the
  // decoder.
  Show(slot, FindTerminatorOffset(slot), true);
}

void MacroEditor::ShowDeviceMacro(std::span<const std::uint8_t> body, std::size_t count) {
  Show(body, count, false);
}

void MacroEditor::Clear() {
  lines_.clear();
  body_.fill(0);
  editable_ = false;
  selected_.reset();
  boxOpen_ = false;
}

const MacroLines& MacroEditor::Lines() const { return boxRecording_ ? recorder_.Lines() : lines_; }

std::optional<DelaySetting> MacroEditor::MadeWith() const {
  if (lines_.size() < 2) return std::nullopt;
  return DelaySettingOfLine(lines_.front());
}

std::optional<std::size_t> MacroEditor::SelectedItem() const {
  return boxRecording_ ? recorder_.SelectedItem() : selected_;
}

void MacroEditor::SelectItem(std::optional<std::size_t> item) {
  // During box recording the recorder owns the selection, so calls are ignored. Otherwise an item
  // at or past StepCount clears it: with 3 steps, item 3 selects nothing.
  if (boxRecording_) return;
  selected_ = item && *item < StepCount() ? item : std::nullopt;
}

bool MacroEditor::StepCommandsAvailable() const {
  return editable_ && !boxOpen_ && selected_.has_value();
}

// Encodes before touching any state, so a refused edit (kTooLong) leaves the lines, body and
// selection as they were. The selection is checked against the new step count.
MacroEdit MacroEditor::Commit(MacroLines lines, std::optional<std::size_t> selection) {
  MacroEdit edit;
  const EncodedMacro encoded = MemoToMacro(lines);
  if (!encoded.ok()) {
    edit.status = EditStatus::kTooLong;
    return edit;
  }
  lines_ = std::move(lines);
  body_ = encoded.body;
  selected_ = selection && *selection < StepCount() ? selection : std::nullopt;
  edit.body = encoded.body;
  edit.length = encoded.length;
  return edit;
}

MacroEdit MacroEditor::DeleteStep() {
  if (!editable_) return {EditStatus::kNotEditable};
  if (boxOpen_) return {EditStatus::kBoxClosed};
  if (!selected_) return {EditStatus::kNoStep};
  const std::size_t item = *selected_;
  const std::size_t line = item + 1;
  MacroLines lines = lines_;
  const char kind = lines[line].empty() ? '\0' : lines[line].front();
  const std::string_view name = StepName(lines[line]);

  // The partner line of a press (a later release) or a release (an earlier press).
  std::optional<std::size_t> partner;
  // A press pairs with the first later line naming the same key or button, whether a press or a
  // release.
  if (!name.empty() && kind == '1') {
    for (std::size_t j = line + 1; j < lines.size() && !partner; ++j) {
      if (StepName(lines[j]) == name) partner = j;
    }
  } else if (!name.empty() && kind == '2') {
    for (std::size_t j = line - 1; j >= 1 && !partner; --j) {
      if (StepName(lines[j]) == name) partner = j;
    }
  }

  std::optional<std::size_t> selection;
  if (partner && kind == '2') {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*partner));
    if (item >= 2) {
      selection = item - 2;
    } else {
      selection = 0;
    }
  } else {
    // A press's partner lies after it, so the partner is erased first for the same reason. The
    // step before the press is selected, or item 0; Commit clears that selection when no step is
    // left.
    if (partner) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*partner));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
    selection = item >= 1 ? item - 1 : 0;
  }
  return Commit(std::move(lines), selection);
}

EditStatus MacroEditor::OpenInsertBox(int topIndex) {
  if (!editable_) return EditStatus::kNotEditable;
  // An already open box is reported as kBoxClosed too.
  if (boxOpen_) return EditStatus::kBoxClosed;
  if (!selected_) return EditStatus::kNoStep;
  rememberedSelection_ = selected_;
  rememberedTopIndex_ = topIndex;
  // Cleared so that Cancel restores the recorder's total only when this box opening started a
  // recording.
  macroTotalAtRecordStart_.reset();
  boxOpen_ = true;
  ChooseInsert(InsertChoice::kDelayFront);
  return EditStatus::kDone;
}

void MacroEditor::ChooseInsert(InsertChoice choice) {
  if (boxRecording_) return;
  choice_ = choice;
  // Key choices force recorded delays; other choices keep the mode the user set.
  if (IsKeyChoice(choice)) insertDelayMode_ = DelayMode::kRecordedDelay;
}

void MacroEditor::SetInsertDelayMode(DelayMode mode) {
  if (!boxRecording_) insertDelayMode_ = mode;
}

// A "-" is kept anywhere in the axis and repeat fields. A result that is no number, such as "1-2"
// or "-", is left as typed, and InsertLine refuses it later. For example, X axis "-3a00" keeps
// "-300", and the range turns that into "-127".
std::string MacroEditor::SetFieldText(ValueField field, std::string_view text) {
  std::string kept;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (field == ValueField::kInsertDelay ? digit && kept.size() < kDelayFieldLength
                                          : digit || c == '-') {
      kept.push_back(c);
    }
  }
  const ValueFieldRange range = RangeOf(field);
  std::string& shown = fields_[FieldIndex(field)];
  shown = ClampFieldText(kept, range.minimum, range.maximum);
  return shown;
}

const std::string& MacroEditor::FieldText(ValueField field) const {
  return fields_[FieldIndex(field)];
}

EditStatus MacroEditor::StartInsertRecording() {
  if (!boxOpen_ || !IsKeyChoice(choice_)) return EditStatus::kBoxClosed;
  if (boxRecording_ || recorder_.Recording()) return EditStatus::kRecording;
  if (!selected_) return EditStatus::kNoStep;
  // A delay field holding no number falls back to kInitialDelay.
  const std::optional<int> delay = FieldNumber(FieldText(ValueField::kInsertDelay));
  const auto placement =
      InsertsBefore(choice_) ? InsertPlacement::kBefore : InsertPlacement::kAfter;
  // Read before the recorder starts, so that Cancel can put the running total back.
  const int macroTotal = recorder_.MacroTotal();
  // The recorder refuses when it is already recording, when the macro does not encode, or when no
  // room is left for one press with its release.
  if (!recorder_.StartInsert(lines_, *selected_, placement, insertDelayMode_,
                             static_cast<std::uint16_t>(delay.value_or(kInitialDelay)))) {
    return EditStatus::kTooLong;
  }
  macroTotalAtRecordStart_ = macroTotal;
  boxRecording_ = true;
  return EditStatus::kDone;
}

void MacroEditor::StopInsertRecording() {
  if (!boxRecording_) return;
  // Takes the recorder's lines, including any releases it added on stopping. Nothing is encoded
  // until ApplyInsert.
  lines_ = recorder_.Stop();
  selected_ = recorder_.SelectedItem();
  boxRecording_ = false;
}

std::optional<std::string> MacroEditor::InsertLine(EditStatus& status) const {
  const auto number = [&](ValueField field) -> std::optional<int> {
    const std::optional<int> value = FieldNumber(FieldText(field));
    const ValueFieldRange range = RangeOf(field);
    // A field that is no number or lies outside its range sets kNotANumber.
    if (!value || *value < range.minimum || *value > range.maximum) {
      status = EditStatus::kNotANumber;
      return std::nullopt;
    }
    return value;
  };
  std::optional<int> value;
  switch (choice_) {
    case InsertChoice::kDelayFront:
    case InsertChoice::kDelayBack:
      if (!(value = number(ValueField::kInsertDelay))) return std::nullopt;
      return DelayStepLine(static_cast<std::uint16_t>(*value));
    case InsertChoice::kXAxisFront:
    case InsertChoice::kXAxisBack:
    case InsertChoice::kYAxisFront:
    case InsertChoice::kYAxisBack: {
      const bool xAxis =
          choice_ == InsertChoice::kXAxisFront || choice_ == InsertChoice::kXAxisBack;
      if (!(value = number(xAxis ? ValueField::kXAxis : ValueField::kYAxis))) return std::nullopt;
      // The mouse has no step for a move of 0.
      if (*value == 0) {
        status = EditStatus::kZeroMove;
        return std::nullopt;
      }
      return PointerMoveStepLine(xAxis, *value);
    }
    case InsertChoice::kStartRepeat:
      if (!(value = number(ValueField::kRepeat))) return std::nullopt;
      return RepeatStartStepLine(static_cast<std::uint8_t>(*value));
    case InsertChoice::kStopRepeat:
      return RepeatEndStepLine();
    // Key choices give no line here; ApplyInsert handles them before calling this.
    case InsertChoice::kKeyFront:
    case InsertChoice::kKeyBack:
      break;
  }
  return std::nullopt;
}

MacroEdit MacroEditor::ApplyInsert() {
  if (!boxOpen_) return {EditStatus::kBoxClosed};
  if (boxRecording_) return {EditStatus::kRecording};
  MacroEdit edit;
  if (IsKeyChoice(choice_)) {
    // The recorded lines are in place already.
    edit = Commit(lines_, selected_);
  } else {
    if (!selected_) return {EditStatus::kNoStep};
    EditStatus status = EditStatus::kDone;
    const std::optional<std::string> line = InsertLine(status);
    if (!line) return {status};
    const std::size_t item = *selected_;
    const bool before = InsertsBefore(choice_);
    MacroLines lines = lines_;
    // The selected step sits at line item + 1. Inserting there puts the new step before it, and
    // inserting at item + 2 puts it after. For example, with item 2 selected, Front makes the new
    // step item 2 and Back makes it item 3; that new step is then selected.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(before ? item + 1 : item + 2), *line);
    edit = Commit(std::move(lines), before ? item : item + 1);
  }
  // A refused edit keeps the box open, so the user can correct the field.
  if (edit.ok()) boxOpen_ = false;
  return edit;
}

EditStatus MacroEditor::CancelInsert() {
  if (!boxOpen_) return EditStatus::kBoxClosed;
  if (boxRecording_) return EditStatus::kRecording;
  if (macroTotalAtRecordStart_) recorder_.SetMacroTotal(*macroTotalAtRecordStart_);
  // Copied because Show zero-fills body_ before copying from its span. Passing body_ itself would
  // show an empty macro.
  const MacroBody body = body_;
  // Re-shows the last encoded body, dropping recorded lines that were not yet encoded. This also
  // closes the box and clears the selection, which the next line restores.
  ShowLibraryMacro(body);
  SelectItem(rememberedSelection_);
  return EditStatus::kDone;
}

}  // namespace corvid::macros
