// SPDX-License-Identifier: MIT
#include "macros/pc_macro_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace corvid::macros {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& path) { return testing_support::FileBytes(path); }

// Writes through the library's own atomic writer. ASSERT_TRUE is allowed here only because the
// function returns void. A failure returns from this helper alone, not from the calling test.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  ASSERT_TRUE(common::WriteFileAtomically(path, bytes));
}

// Copies the steps into the front of a zeroed body. Body({0x82, 0x04}) therefore equals a body
// whose remaining bytes are all zero.
MacroBody Body(std::initializer_list<std::uint8_t> steps) {
  MacroBody body{};
  std::copy(steps.begin(), steps.end(), body.begin());
  return body;
}

// A library file image holding `slots` from slot 0.
Bytes LibraryImage(const std::vector<PCMacroSlot>& slots) {
  // Bytes past the given slots stay zero, so each later slot has no name and the library counts it
  // as free.
  Bytes bytes(kPCMacroFileSize, 0);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Slot i starts at i * kPCMacroSlotSize. Its name field comes first, and the body follows
    // kMacroNameFieldSize bytes in.
    std::copy(slots[i].name.begin(), slots[i].name.end(), bytes.begin() + i * kPCMacroSlotSize);
    std::copy(slots[i].body.begin(), slots[i].body.end(),
              bytes.begin() + i * kPCMacroSlotSize + kMacroNameFieldSize);
  }
  return bytes;
}

PCMacroSlot Macro(const char* name, MacroBody body = {}) {
  // Encodes the name with the library's own encoder, so expected slots compare equal to what
  // NewMacro or RenameMacro store.
  return {NameToMacroNameField(name).value(), body};
}

class PcMacroLibraryTest : public ::testing::Test {
 protected:
  fs::path LibraryFile() const { return folder_ / kPCMacroFileName; }

  // A library loaded from a file holding `slots`.
  PcMacroLibrary LoadedWith(const std::vector<PCMacroSlot>& slots) {
    // Loads through CheckPCMacro as a front end would. This uses EXPECT rather than ASSERT because
    // the function returns a value.
    WriteFile(LibraryFile(), LibraryImage(slots));
    PcMacroLibrary library(LibraryFile());
    EXPECT_TRUE(library.CheckPCMacro().ok());
    return library;
  }

  // The file always holds what the library holds.
  void ExpectSaved(const PcMacroLibrary& library) {
    // Called after each successful change. A change kept only in memory, or a save of older data,
    // makes the file differ from ToBytes.
    EXPECT_EQ(ReadFile(library.File()), library.ToBytes());
  }

  // Declared before folder_ so it is built first; folder_ is initialized from it, and members
  // initialize in declaration order.
  testing_support::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.Path();
};

TEST_F(PcMacroLibraryTest, FirstStartCreatesAnEmptyLibraryFileAndLaterStartsLoadIt) {
  PcMacroLibrary library(LibraryFile());
  const PCMacroResult created = library.CheckPCMacro();
  ASSERT_TRUE(created.ok()) << created.message;
  EXPECT_FALSE(created.fileRead);  // nothing was read: it came from the template
  EXPECT_EQ(ReadFile(LibraryFile()), Bytes(kPCMacroFileSize, 0));
  EXPECT_EQ(library.Count(), 0U);
  EXPECT_TRUE(library.RefreshPCMacroName().empty());

  // Each change saves at once. That is why the second library opened below on the same file sees
  // both names and Fire's steps without any explicit save.
  const MacroBody steps = Body({0x82, 0x04, 0x02, 0x04});
  ASSERT_TRUE(library.NewMacro("Fire").ok());
  ASSERT_TRUE(library.SetMacroBody(0, steps).ok());
  ASSERT_TRUE(library.NewMacro("Jump").ok());

  PcMacroLibrary reloaded(LibraryFile());
  const PCMacroResult loaded = reloaded.CheckPCMacro();
  ASSERT_TRUE(loaded.ok());
  ASSERT_TRUE(loaded.fileRead);
  // IsExact means the file was exactly kPCMacroFileSize bytes, as the template and the saves write
  // it.
  EXPECT_TRUE(loaded.fileRead->IsExact());
  // Names come back in slot order, one per used slot.
  EXPECT_EQ(reloaded.RefreshPCMacroName(), (std::vector<std::string>{"Fire", "Jump"}));
  EXPECT_EQ(reloaded.Slot(0).body, steps);
  EXPECT_EQ(reloaded.ToBytes(), library.ToBytes());
}

TEST_F(PcMacroLibraryTest, ShortOrGappedLibraryFileIsReadAsFarAsItGoesAndSaysSo) {
  // Slot 0 whole, then 20 bytes of slot 1: its name and the first 4 body bytes.
  Bytes bytes = LibraryImage({Macro("Fire", Body({0x82, 0x04, 0x02, 0x04})),
                              Macro("Jump", Body({0xFE, 0x00, 0x32, 0x81, 0x01}))});
  // Keeps slot 0 and 20 bytes of slot 1. Jump's fifth body byte, 0x01, is cut off and reads back
  // as zero.
  bytes.resize(kPCMacroSlotSize + 20);
  WriteFile(LibraryFile(), bytes);
  PcMacroLibrary library(LibraryFile());
  PCMacroResult result = library.CheckPCMacro();
  ASSERT_TRUE(result.ok());
  ASSERT_TRUE(result.fileRead);
  EXPECT_TRUE(result.fileRead->IsShort());
  EXPECT_EQ(result.fileRead->fileSize, kPCMacroSlotSize + 20);
  EXPECT_EQ(library.RefreshPCMacroName(), (std::vector<std::string>{"Fire", "Jump"}));
  EXPECT_EQ(library.Slot(1).body, Body({0xFE, 0x00, 0x32, 0x81}));
  EXPECT_EQ(ReadFile(LibraryFile()).size(), kPCMacroSlotSize + 20);  // loading writes nothing

  // Used slots after free ones move down, since list item i is slot i; stray bytes in a free slot
  // would otherwise become the steps of the next new macro.
  bytes = LibraryImage({PCMacroSlot{{}, Body({0x82, 0x05})}, Macro("A"), {}, Macro("B")});
  bytes.push_back(0xAA);  // one byte too many
  WriteFile(LibraryFile(), bytes);
  // The same object reloads the file. Slot 0 is free but holds stray body bytes, so it is the one
  // free slot cleared. A and B move from slots 1 and 3 down to 0 and 1, making two moves. Slot 2
  // was already all zero and needs no clearing.
  result = library.CheckPCMacro();
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.fileRead->IsLong());
  EXPECT_EQ(result.fileRead->slotsMoved, 2U);
  EXPECT_EQ(result.fileRead->freeSlotsCleared, 1U);
  EXPECT_EQ(library.RefreshPCMacroName(), (std::vector<std::string>{"A", "B"}));
  // After the moves slot 2 is the first free slot, and it must hold no leftover bytes.
  EXPECT_EQ(library.Slot(2), PCMacroSlot{});
}

TEST_F(PcMacroLibraryTest, NamesAreCheckedAgainstEveryItemBeforeAnythingChanges) {
  PcMacroLibrary library = LoadedWith({Macro("Fire", Body({0x82, 0x04})), Macro("Jump")});
  // Snapshot used to show that no refused name writes anything.
  const Bytes before = ReadFile(LibraryFile());

  struct Case {
    const char* what;
    bool rename;  // rename item 0, else new
    std::string_view name;
    PCMacroStatus status;
  };
  // Each case is refused with its own status. Renaming item 0 to "Fire", its current name, also
  // counts as a duplicate.
  const Case refused[] = {
      {"new, same name", false, "Fire", PCMacroStatus::kDuplicateName},
      {"rename to its own name", true, "Fire", PCMacroStatus::kDuplicateName},
      {"rename to another item's name", true, "Jump", PCMacroStatus::kDuplicateName},
      {"new, empty name", false, "", PCMacroStatus::kIgnored},
      {"rename, empty name", true, "", PCMacroStatus::kIgnored},
      {"new, nine characters", false, "ABCDEFGHI", PCMacroStatus::kNameTooLong},
      // Stored exactly or not at all: never as U+FFFD, never cut at a NUL.
      {"new, not UTF-8", false, "\xff\xfe", PCMacroStatus::kNameNotText},
      {"rename, a cut-off sequence", true, "A\xc3", PCMacroStatus::kNameNotText},
      {"new, a NUL inside", false, std::string_view("A\0B", 3), PCMacroStatus::kNameNotText},
  };
  // After every refusal the list must still be exactly Fire, Jump, so a refused call changes
  // nothing in memory either.
  for (const Case& c : refused) {
    const PCMacroResult result =
        c.rename ? library.RenameMacro(0, c.name) : library.NewMacro(c.name);
    EXPECT_EQ(result.status, c.status) << c.what;
    // Only a duplicate name carries a message key; every other refusal leaves it empty.
    EXPECT_EQ(result.messageKey, c.status == PCMacroStatus::kDuplicateName ? "Str106" : "")
        << c.what;
    EXPECT_EQ(library.RefreshPCMacroName(), (std::vector<std::string>{"Fire", "Jump"})) << c.what;
  }
  EXPECT_EQ(ReadFile(LibraryFile()), before);
  // Index 2 is one past the last item of this two-item library.
  EXPECT_EQ(library.RenameMacro(2, "Other").status, PCMacroStatus::kNoSuchMacro);

  // Names compare case-sensitively; a new macro is appended empty and selected; a rename keeps the
  // steps.
  PCMacroResult result = library.NewMacro("fire");
  ASSERT_TRUE(result.ok());
  // "fire" differs from "Fire" only in case, so it is accepted. It is appended after the two items
  // at index 2 and reported as selected.
  EXPECT_EQ(result.selected, 2U);
  EXPECT_EQ(library.Slot(2).body, MacroBody{});
  // Eight characters is accepted, whereas the nine-character case above is refused.
  result = library.RenameMacro(0, "ABCDEFGH");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(library.RefreshPCMacroName(), (std::vector<std::string>{"ABCDEFGH", "Jump", "fire"}));
  EXPECT_EQ(library.Slot(0).body, Body({0x82, 0x04}));
  ExpectSaved(library);
}

TEST_F(PcMacroLibraryTest, ShorterRenameLeavesNothingOfTheOldName) {
  PcMacroLibrary library = LoadedWith({Macro("ABCDEFGH")});
  // Going from eight characters to one must zero the rest of the field. Comparing the whole field
  // against a freshly encoded "X" catches any bytes left behind.
  ASSERT_TRUE(library.RenameMacro(0, "X").ok());
  EXPECT_EQ(library.Slot(0).name, NameToMacroNameField("X"));
  EXPECT_EQ(library.RefreshPCMacroName(), std::vector<std::string>{"X"});
}

TEST_F(PcMacroLibraryTest, NameDialogCompletesTheCommandItWasOpenedFor) {
  PcMacroLibrary library = LoadedWith({Macro("Fire")});
  // ApplyMacroName takes the pending command by reference. It clears the command once a name is
  // accepted or refused, but keeps it when the dialog gives no name.
  PendingMacroName pending = PendingMacroName::kNew;

  // Closed without a name: the request stays pending.
  EXPECT_EQ(library.ApplyMacroName(pending, 0, "").status, PCMacroStatus::kIgnored);
  EXPECT_EQ(pending, PendingMacroName::kNew);
  // A refused name clears it like an accepted one.
  EXPECT_EQ(library.ApplyMacroName(pending, 0, "Fire").messageKey, "Str106");
  EXPECT_EQ(pending, PendingMacroName::kNone);
  // With nothing pending, even a free name is ignored and nothing is added.
  EXPECT_EQ(library.ApplyMacroName(pending, 0, "Jump").status, PCMacroStatus::kIgnored);

  pending = PendingMacroName::kNew;
  // For kNew the index is not used: Jump is appended as item 1 even though index 0 is passed.
  EXPECT_TRUE(library.ApplyMacroName(pending, 0, "Jump").ok());
  pending = PendingMacroName::kRename;
  // For kRename the index picks the item: item 1, Jump, becomes Run.
  EXPECT_TRUE(library.ApplyMacroName(pending, 1, "Run").ok());
  EXPECT_EQ(pending, PendingMacroName::kNone);
  EXPECT_EQ(library.RefreshPCMacroName(), (std::vector<std::string>{"Fire", "Run"}));
  pending = PendingMacroName::kRename;
  // A rename with no selected item has nothing to apply to.
  EXPECT_EQ(library.ApplyMacroName(pending, std::nullopt, "Walk").status,
            PCMacroStatus::kNoSuchMacro);
}

TEST_F(PcMacroLibraryTest, DeleteMovesLaterMacrosDownAndSelectsTheOneBefore) {
  const std::vector<PCMacroSlot> three = {Macro("A", Body({0x82, 0x04})),
                                          Macro("B", Body({0x82, 0x05})),
                                          Macro("C", Body({0x82, 0x06}))};
  PcMacroLibrary library = LoadedWith(three);
  // Deleting item 0 of A, B, C moves B and C down one slot each, with their bodies. The selection
  // stays at 0, which now holds B.
  PCMacroResult result = library.DeleteMacro(0);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.selected, 0U);
  EXPECT_EQ(library.Slot(0), three[1]);
  EXPECT_EQ(library.Slot(1), three[2]);
  // The old last used slot is zeroed, not left as a second copy of C.
  EXPECT_EQ(library.Slot(2), PCMacroSlot{});
  ExpectSaved(library);

  library = LoadedWith(three);
  // Deleting the last item selects the one before it. From A, B, C, deleting 2 selects 1; from A,
  // B, deleting 1 selects 0. Index 1 is then gone.
  EXPECT_EQ(library.DeleteMacro(2).selected, 1U);
  EXPECT_EQ(library.DeleteMacro(1).selected, 0U);
  EXPECT_EQ(library.DeleteMacro(1).status, PCMacroStatus::kNoSuchMacro);
  result = library.DeleteMacro(0);
  ASSERT_TRUE(result.ok());
  // With the only item deleted there is nothing to select. The saved file is all zeros, like the
  // first-start template.
  EXPECT_FALSE(result.selected);
  EXPECT_EQ(ReadFile(LibraryFile()), Bytes(kPCMacroFileSize, 0));

  // The last slot of a full library is cleared when something moves into its place.
  library = LoadedWith({});
  // One hundred new macros fill every slot. Deleting item 0 moves "1" to "99" down, so slot 98
  // holds "99" and slot 99 must come back zeroed.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(library.NewMacro(std::to_string(i)).ok());
  ASSERT_TRUE(library.DeleteMacro(0).ok());
  EXPECT_EQ(library.Slot(98).name, NameToMacroNameField("99"));
  EXPECT_EQ(library.Slot(99), PCMacroSlot{});
}

TEST_F(PcMacroLibraryTest, CountLimitsOfNewAndImportOne) {
  PcMacroLibrary library = LoadedWith({Macro("Fire")});
  // Exported while Fire exists, so there is a file to import below; the chosen name "fire" gets
  // .bin appended.
  ASSERT_TRUE(library.ExportOne(0, folder_ / "fire").ok());
  ASSERT_TRUE(library.DeleteMacro(0).ok());

  // Counts traced: after 98 new macros, ImportOne is still allowed. At 99 it is refused as full,
  // though NewMacro can still add the hundredth.
  for (int i = 0; i < 98; ++i) ASSERT_TRUE(library.NewMacro(std::to_string(i)).ok());
  EXPECT_TRUE(library.CanImportOne());
  ASSERT_TRUE(library.NewMacro("98").ok());
  EXPECT_FALSE(library.CanImportOne());
  EXPECT_EQ(library.ImportOne(folder_ / "fire.bin").status, PCMacroStatus::kLibraryFull);
  // At 99 items import is refused, yet IsFull is still false.
  EXPECT_FALSE(library.IsFull());
  ASSERT_TRUE(library.NewMacro("99").ok());
  EXPECT_TRUE(library.IsFull());
  // One hundred items is where NewMacro stops too.
  EXPECT_EQ(library.NewMacro("100").status, PCMacroStatus::kLibraryFull);
  EXPECT_EQ(library.Count(), 100U);
  ExpectSaved(library);
}

TEST_F(PcMacroLibraryTest, ExportsAreSingleMacroOrWholeLibraryFilesNamedWithBin) {
  PcMacroLibrary library = LoadedWith({Macro("Jump"), Macro("Fire", Body({0x82, 0x04, 0x02}))});

  // A single export is one slot, kPCMacroSlotSize bytes. A name without the extension gets .bin,
  // and result.file gives the path actually written.
  PCMacroResult result = library.ExportOne(1, folder_ / "x");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.file, folder_ / "x.bin");
  const Bytes single = ReadFile(folder_ / "x.bin");
  ASSERT_EQ(single.size(), kPCMacroSlotSize);
  // The first eight bytes are the start of Fire's encoded name field. The body starts after the
  // field, 16 bytes into the slot.
  EXPECT_EQ(Bytes(single.begin(), single.begin() + 8),
            (Bytes{0x00, 0x46, 0x00, 0x69, 0x00, 0x72, 0x00, 0x65}));
  EXPECT_EQ(Bytes(single.begin() + 16, single.begin() + 19), (Bytes{0x82, 0x04, 0x02}));
  // Index 2 does not exist in a two-item library.
  EXPECT_EQ(library.ExportOne(2, folder_ / "y").status, PCMacroStatus::kNoSuchMacro);

  // An upper-case .BIN ending is kept unchanged. The whole-library export is byte-for-byte the
  // library file.
  result = library.ExportAll(folder_ / "all.BIN");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.file, folder_ / "all.BIN");
  EXPECT_EQ(ReadFile(folder_ / "all.BIN"), ReadFile(LibraryFile()));

  // A folder that does not exist makes the write fail.
  EXPECT_EQ(library.ExportAll(folder_ / "missing" / "all").status, PCMacroStatus::kWriteFailed);
}

TEST(WithBinExtensionTest, AppendsBinOnlyWhenTheNameDoesNotEndInIt) {
  // Only the last path component's ending counts, and case is ignored. ".Bin" is kept, "xbin" has
  // no dot and gets ".bin", and a ".bin" folder earlier in the path does not count.
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/x", "/tmp/x.bin"},
      {"/tmp/x.bin", "/tmp/x.bin"},
      {"/tmp/x.Bin", "/tmp/x.Bin"},
      {"/tmp/x.txt", "/tmp/x.txt.bin"},
      {"/tmp/xbin", "/tmp/xbin.bin"},
      {"bin", "bin.bin"},
      {"/tmp/a.bin/x", "/tmp/a.bin/x.bin"},
  };
  for (const auto& [chosen, expected] : cases) {
    EXPECT_EQ(WithBinExtension(chosen), fs::path(expected)) << chosen;
  }
}

TEST_F(PcMacroLibraryTest, ImportOneAppendsAMacroUnlessItsNameIsTaken) {
  PcMacroLibrary library = LoadedWith({Macro("Fire", Body({0x82, 0x04})), Macro("Jump")});
  // Exported while Fire is still in the library, so the next import collides with it.
  ASSERT_TRUE(library.ExportOne(0, folder_ / "fire.bin").ok());

  // The same name field is refused; list and file stay as they were.
  const Bytes before = ReadFile(LibraryFile());
  // The import is checked against the stored names like NewMacro. Nothing is appended, and slot 2
  // stays free.
  PCMacroResult result = library.ImportOne(folder_ / "fire.bin");
  EXPECT_EQ(result.status, PCMacroStatus::kDuplicateName);
  EXPECT_EQ(result.messageKey, "Str106");
  EXPECT_EQ(library.Count(), 2U);
  EXPECT_EQ(library.Slot(2), PCMacroSlot{});
  EXPECT_EQ(ReadFile(LibraryFile()), before);

  // After Fire is deleted, Jump is item 0, so the imported Fire is appended and selected as item
  // 1. Its file was exactly one slot, so fileRead is not short.
  ASSERT_TRUE(library.DeleteMacro(0).ok());
  result = library.ImportOne(folder_ / "fire.bin");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.selected, 1U);
  EXPECT_TRUE(result.fileRead && !result.fileRead->IsShort());
  EXPECT_EQ(library.Slot(1), Macro("Fire", Body({0x82, 0x04})));
  ExpectSaved(library);
}

// Only a file of exactly one macro is taken: anything else, a profile of 768 bytes say, would add
// a macro of garbage. A file without a name would add an item the library counts as free.
TEST_F(PcMacroLibraryTest, ImportOneTakesSingleMacroFilesOnly) {
  PcMacroLibrary library = LoadedWith({Macro("Jump")});
  const Bytes before = ReadFile(LibraryFile());
  const Bytes fire = LibraryImage({Macro("Fire", Body({0x82, 0x04}))});
  struct Case {
    const char* name;
    std::size_t size;
    PCMacroStatus status;
  };
  // Each file is cut from a one-macro library image: a name and two body bytes, nothing, one byte
  // past a slot, and 768 bytes. All are refused as not one whole slot, and the message must quote
  // the actual size.
  for (const Case& c : {Case{"short.bin", kMacroNameFieldSize + 2, PCMacroStatus::kNotWholeFile},
                        Case{"empty.bin", 0, PCMacroStatus::kNotWholeFile},
                        Case{"longer.bin", kPCMacroSlotSize + 1, PCMacroStatus::kNotWholeFile},
                        Case{"profile.bin", 768, PCMacroStatus::kNotWholeFile}}) {
    SCOPED_TRACE(c.name);
    WriteFile(folder_ / c.name, Bytes(fire.begin(), fire.begin() + static_cast<long>(c.size)));
    const PCMacroResult result = library.ImportOne(folder_ / c.name);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.message.find(std::to_string(c.size) + " bytes"), std::string::npos)
        << result.message;
  }
  // A whole slot of zeros has the right size but no name, so it holds no macro.
  WriteFile(folder_ / "unnamed.bin", Bytes(kPCMacroSlotSize, 0));
  EXPECT_EQ(library.ImportOne(folder_ / "unnamed.bin").status, PCMacroStatus::kNoMacroInFile);
  // A missing file is a read failure, and the message names the file.
  const PCMacroResult missing = library.ImportOne(folder_ / "missing.bin");
  EXPECT_EQ(missing.status, PCMacroStatus::kReadFailed);
  EXPECT_NE(missing.message.find("missing.bin"), std::string::npos);
  // None of the refused imports touched memory or the library file.
  EXPECT_EQ(library.Count(), 1U);
  EXPECT_EQ(ReadFile(LibraryFile()), before);
}

// Import All takes a whole library, keeping the one it replaces beside it. A file of another size
// changes nothing unless forced; forced, it gives the whole slots it holds, and a slot it ends in
// is not half taken.
TEST_F(PcMacroLibraryTest, ImportAllTakesWholeLibrariesAndKeepsTheOneItReplaces) {
  PcMacroLibrary library = LoadedWith({Macro("A"), Macro("B"), Macro("C")});
  const Bytes abc = ReadFile(LibraryFile());
  const fs::path imported = folder_ / "imported.bin";
  const Bytes xy = LibraryImage({Macro("X", Body({0x82, 0x04})), Macro("Y")});
  // X and Y, followed by zeroed slots, form a whole library image of kPCMacroFileSize bytes.
  WriteFile(imported, xy);
  PCMacroResult result = library.ImportAll(imported);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(library.RefreshPCMacroName(), (std::vector<std::string>{"X", "Y"}));
  ExpectSaved(library);
  // The replaced file is kept beside the library under its name with ".before-import" appended. It
  // holds A, B, C exactly, and the notice text must give its path.
  EXPECT_EQ(result.keptCopy, folder_ / "Corvid88-Macro.bin.before-import");
  EXPECT_EQ(ReadFile(result.keptCopy), abc);
  EXPECT_NE(LibraryNoticeText(1, result).find(result.keptCopy.string()), std::string::npos);

  const Bytes now = ReadFile(LibraryFile());
  // The sizes straddle each limit: empty, under one slot, one byte under and one byte over a
  // library, and 1 GiB.
  for (const std::size_t size : {std::size_t{0}, std::size_t{100}, kPCMacroFileSize - 1,
                                 kPCMacroFileSize + 1, std::size_t{1} << 30}) {
    SCOPED_TRACE(size);
    Bytes wrong = abc;
    // The buffer is capped at one byte past a library, so the 1 GiB case is never built in memory.
    // resize_file then sets the real size, cutting or zero-padding the file.
    wrong.resize(std::min<std::size_t>(size, kPCMacroFileSize + 1));
    WriteFile(imported, wrong);
    fs::resize_file(imported, size);
    result = library.ImportAll(imported);
    // Less than one slot holds nothing to take, even when forced.
    const bool noSlot = size < kPCMacroSlotSize;
    // Unforced, any size other than a whole library is refused as not whole. A size under one slot
    // is reported instead as holding no macro.
    EXPECT_EQ(result.status, noSlot ? PCMacroStatus::kNoMacroInFile : PCMacroStatus::kNotWholeFile);
    EXPECT_NE(result.message.find(std::to_string(size) + " bytes"), std::string::npos)
        << result.message;
    // Forcing cannot help a file that holds no whole slot.
    if (noSlot) {
      EXPECT_EQ(library.ImportAll(imported, /*force=*/true).status, result.status);
    }
    EXPECT_EQ(ReadFile(LibraryFile()), now);
  }
  // No refused import made a kept copy, so only the first copy from the successful import exists.
  EXPECT_FALSE(fs::exists(folder_ / "Corvid88-Macro.bin.before-import.2"));

  // Forced: two whole slots come over X and Y; the third, half in the file, keeps Z.
  Bytes partial = abc;
  // Two whole slots of the A, B, C image, plus 100 bytes of the third.
  partial.resize(2 * kPCMacroSlotSize + 100);
  WriteFile(imported, partial);
  library = LoadedWith({Macro("X"), Macro("Y"), Macro("Z"), Macro("C")});
  // Forced, slots 0 and 1 take A and B. Slot 2 keeps Z because its bytes in the file are
  // incomplete, and slot 3 keeps C untouched.
  result = library.ImportAll(imported, /*force=*/true);
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(library.RefreshPCMacroName(), (std::vector<std::string>{"A", "B", "Z", "C"}));
  // The first argument of LibraryNoticeText chooses the language. With 1 the notice is in English
  // and with 2 in Russian; both must say that 2 of 100 slots came over.
  EXPECT_NE(LibraryNoticeText(1, result).find("only 2 of the library's 100 macro slots"),
            std::string::npos)
      << LibraryNoticeText(1, result);
  EXPECT_NE(LibraryNoticeText(2, result).find("2 из 100"), std::string::npos);
  // The earlier kept copy exists, so this one gets ".2" rather than replacing it.
  EXPECT_EQ(result.keptCopy, folder_ / "Corvid88-Macro.bin.before-import.2");
  ExpectSaved(library);

  // A missing file changes nothing: the four items stay.
  EXPECT_EQ(library.ImportAll(folder_ / "missing.bin").status, PCMacroStatus::kReadFailed);
  EXPECT_EQ(library.Count(), 4U);
}

// The window keeps the library in memory while command-line runs change its file. Every change
// and export takes in the other program's version first and applies to it; a command for a macro
// the other program removed is refused.
TEST_F(PcMacroLibraryTest, AnotherProgramsChangesAreTakenInBeforeEveryWrite) {
  PcMacroLibrary window = LoadedWith({Macro("Alpha"), Macro("Beta")});
  // Runs the command-line program on the same library file. CORVID88CTL_PATH is joined to the
  // string literals at compile time. Error output is discarded, so only the exit status is
  // checked.
  const auto tool = [&](const std::string& arguments) {
    const std::string command = "'" CORVID88CTL_PATH "' --library '" + LibraryFile().string() +
                                "' library " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
  };
  ASSERT_EQ(tool("new Gamma"), 0);
  // The window takes in the file before saving. Gamma, added by the tool, is kept, Delta is
  // appended after it, and reloaded reports the reload.
  PCMacroResult result = window.NewMacro("Delta");
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_TRUE(result.reloaded);
  EXPECT_EQ(window.RefreshPCMacroName(),
            (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
  ExpectSaved(window);

  // Item 1 as the window shows it is Beta, now item 0 of the file.
  ASSERT_EQ(tool("delete Alpha"), 0);
  // The window still shows Alpha, Beta, Gamma, Delta, so its item 1 is Beta. After the tool's
  // delete, Beta is file item 0. The body lands on Beta and the selection moves to 0.
  result = window.SetMacroBody(1, Body({0xA1, 0x21}));
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(result.selected, 0U);
  EXPECT_EQ(window.Slot(0), Macro("Beta", Body({0xA1, 0x21})));
  ExpectSaved(window);

  ASSERT_EQ(tool("delete Gamma"), 0);
  const Bytes before = ReadFile(LibraryFile());
  // The window now shows Beta, Gamma, Delta, so item 1 is Gamma, which the tool deleted. The
  // rename is refused, the window takes in the file, and nothing is written.
  result = window.RenameMacro(1, "Omega");
  EXPECT_EQ(result.status, PCMacroStatus::kChangedElsewhere);
  EXPECT_TRUE(result.reloaded);
  EXPECT_EQ(window.RefreshPCMacroName(), (std::vector<std::string>{"Beta", "Delta"}));
  EXPECT_EQ(ReadFile(LibraryFile()), before);

  ASSERT_EQ(tool("new Sigma"), 0);
  // ExportAll takes in the file first, so Sigma, added by the tool, appears in the export.
  ASSERT_TRUE(window.ExportAll(folder_ / "all.bin").reloaded);
  EXPECT_EQ(ReadFile(folder_ / "all.bin"), ReadFile(LibraryFile()));
}

// A library file of the wrong size is read as far as it goes, flagged for the front ends to warn,
// and copied aside before the first save rewrites it; later saves keep that copy.
TEST_F(PcMacroLibraryTest, ADamagedLibraryIsFlaggedAndKeptBeforeItIsRewritten) {
  // The copy's name is the library file name with ".damaged" appended.
  const fs::path copy = folder_ / "Corvid88-Macro.bin.damaged";
  for (const std::size_t size : {std::size_t{10000}, std::size_t{32200}}) {
    SCOPED_TRACE(size);
    // Removing the copy lets each size start without one, so the unnumbered name is reused instead
    // of getting ".2".
    fs::remove(copy);
    Bytes damaged = LibraryImage({Macro("Fire", Body({0x82, 0x04}))});
    // The Fire slot followed by 0x5A filler, padded or cut to the given size.
    damaged.resize(size, 0x5A);
    WriteFile(LibraryFile(), damaged);
    PcMacroLibrary library(LibraryFile());
    ASSERT_TRUE(library.CheckPCMacro().ok());
    ASSERT_TRUE(library.OpenedDamaged());
    EXPECT_EQ(library.OpenedDamaged()->fileSize, size);
    EXPECT_FALSE(fs::exists(copy));  // opening writes nothing

    // The first save copies the original bytes aside before rewriting, and reports the copy's
    // path.
    const PCMacroResult first = library.NewMacro("Jump");
    ASSERT_TRUE(first.ok()) << first.message;
    EXPECT_EQ(first.damagedCopy, copy);
    EXPECT_TRUE(ReadFile(copy) == damaged);
    ExpectSaved(library);
    // Later saves leave the first copy as it was.
    ASSERT_TRUE(library.NewMacro("Duck").ok());
    EXPECT_TRUE(ReadFile(copy) == damaged);
  }
  // An earlier copy is not overwritten; an exact file gets none.
  WriteFile(LibraryFile(), Bytes(100, 0x11));
  PcMacroLibrary again(LibraryFile());
  ASSERT_TRUE(again.CheckPCMacro().ok());
  const PCMacroResult saved = again.NewMacro("Fire");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.damagedCopy, folder_ / "Corvid88-Macro.bin.damaged.2");
  EXPECT_EQ(ReadFile(saved.damagedCopy), Bytes(100, 0x11));

  // The file just saved is exactly kPCMacroFileSize bytes, so it opens undamaged and its saves
  // make no copy.
  PcMacroLibrary exact(LibraryFile());
  ASSERT_TRUE(exact.CheckPCMacro().ok());
  EXPECT_FALSE(exact.OpenedDamaged());
  EXPECT_TRUE(exact.NewMacro("Jump").damagedCopy.empty());
}

TEST_F(PcMacroLibraryTest, FailedSaveIsReportedAndTheChangeStaysInMemory) {
  // A folder that does not exist: the template library cannot be written.
  PcMacroLibrary library(folder_ / "missing" / kPCMacroFileName);
  PCMacroResult result = library.CheckPCMacro();
  EXPECT_EQ(result.status, PCMacroStatus::kWriteFailed);
  EXPECT_FALSE(result.message.empty());

  // The save fails, but the new macro stays in memory, appended and selected at 0.
  result = library.NewMacro("Fire");
  EXPECT_EQ(result.status, PCMacroStatus::kWriteFailed);
  EXPECT_EQ(result.selected, 0U);
  EXPECT_EQ(library.RefreshPCMacroName(), std::vector<std::string>{"Fire"});

  // Once the folder is there, the next save writes everything.
  fs::create_directories(folder_ / "missing");
  // This save writes the whole in-memory library, Fire included.
  ASSERT_TRUE(library.NewMacro("Jump").ok());
  ExpectSaved(library);
}

TEST_F(PcMacroLibraryTest, UnreadableLibraryIsReportedNotReplaced) {
  fs::create_directories(LibraryFile());  // a folder where the file should be
  PcMacroLibrary library(LibraryFile());
  const PCMacroResult result = library.CheckPCMacro();
  EXPECT_EQ(result.status, PCMacroStatus::kReadFailed);
  EXPECT_FALSE(result.message.empty());
  // The folder is left in place: a read failure does not lead to the template being written over
  // the path.
  EXPECT_TRUE(fs::is_directory(LibraryFile()));
}

TEST_F(PcMacroLibraryTest, ShowMacroDecodesUpToTheThreeZeroEnd) {
  PcMacroLibrary library =
      LoadedWith({Macro("Fire", Body({0xFE, 0x00, 0x32, 0x82, 0x04, 0x02, 0x04})), Macro("Empty")});
  const std::optional<PCMacroView> view = library.ShowMacro(0);
  ASSERT_TRUE(view);
  // The body ends at the first run of three zeros, counting one of those zeros. Here the run
  // starts at index 7, so the length is 8 and the hex covers eight bytes. The single zero at index
  // 1 does not end the body.
  EXPECT_EQ(view->bodyLength, 8U);
  EXPECT_EQ(view->hexText, "FE00328204020400");
  ASSERT_EQ(view->decoded.lines.size(), 4U);  // delay-mode line and three steps
  EXPECT_EQ(view->decoded.lines[1], "0 50");

  // An all-zero body has its run at index 0, giving length 1 and no view. Index 2 is no item at
  // all.
  EXPECT_FALSE(library.ShowMacro(1));  // length 1: nothing to show
  EXPECT_FALSE(library.ShowMacro(2));

  // A slot with no zero at all runs to its end and is never read past it.
  MacroBody full{};
  full.fill(0x04);
  ASSERT_TRUE(library.SetMacroBody(1, full).ok());
  const std::optional<PCMacroView> fullView = library.ShowMacro(1);
  ASSERT_TRUE(fullView);
  // With no zero run the length is the whole body, at two hex digits per byte.
  EXPECT_EQ(fullView->hexText.size(), 2 * kMacroBodySize);
}

// Location ------------------------------------------------------------------------------------

class PcMacroLibraryLocationTest : public PcMacroLibraryTest {
 protected:
  // Saves XDG_DATA_HOME and HOME, whether set or unset, so TearDown can restore the state the
  // tests found.
  void SetUp() override {
    PcMacroLibraryTest::SetUp();
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    // Puts each variable back, and unsets those that were unset before, because the tests below
    // set and unset both.
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

  // Each entry is a variable name and its prior value; nullopt marks a variable that was unset.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PcMacroLibraryLocationTest, ExplicitFileThenPathSettingThenUserDataFolder) {
  ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  ::setenv("HOME", (folder_ / "home").c_str(), 1);

  // An explicit file wins over both the path setting and the environment.
  PCMacroLibraryLocation location = LocatePCMacroLibrary("/opt/x/", folder_ / "mine.bin");
  EXPECT_EQ(location.file, folder_ / "mine.bin");

  // Path is a plain prefix.
  const std::string prefix = (folder_ / "lib").string() + "/";
  // The path setting is joined by plain string concatenation, so its trailing slash is what puts
  // the file inside lib.
  location = LocatePCMacroLibrary(prefix);
  EXPECT_EQ(location.file, fs::path(prefix + "Corvid88-Macro.bin"));

  location = LocatePCMacroLibrary("");
  ASSERT_TRUE(location.ok()) << location.error;
  // With neither given, the file goes into a corvid88 folder under XDG_DATA_HOME, and that folder
  // is created.
  EXPECT_EQ(location.file, folder_ / "data" / "corvid88" / "Corvid88-Macro.bin");
  EXPECT_TRUE(fs::is_directory(folder_ / "data" / "corvid88"));

  // An unset or relative XDG_DATA_HOME falls back to ~/.local/share.
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative/data"}) {
    // Both an unset and a relative XDG_DATA_HOME lead to HOME's .local/share.
    if (xdg) {
      ::setenv("XDG_DATA_HOME", xdg, 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    location = LocatePCMacroLibrary("");
    ASSERT_TRUE(location.ok()) << location.error;
    EXPECT_EQ(location.file,
              folder_ / "home" / ".local" / "share" / "corvid88" / "Corvid88-Macro.bin");
  }

  ::unsetenv("HOME");
  // Without HOME as well, no location is found: ok() is false and file is empty.
  location = LocatePCMacroLibrary("");
  EXPECT_FALSE(location.ok());
  EXPECT_TRUE(location.file.empty());
}

TEST_F(PcMacroLibraryLocationTest, PathSettingKeepsTheLibraryOutOfTheDataFolder) {
  ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  fs::create_directories(folder_ / "lib");
  const PCMacroLibraryLocation location = LocatePCMacroLibrary((folder_ / "lib").string() + "/");
  PcMacroLibrary library(location.file);
  ASSERT_TRUE(library.CheckPCMacro().ok());
  // Creating the template writes kPCMacroFileSize bytes into lib, and XDG_DATA_HOME's folder is
  // never made.
  EXPECT_EQ(fs::file_size(folder_ / "lib" / "Corvid88-Macro.bin"), kPCMacroFileSize);
  EXPECT_FALSE(fs::exists(folder_ / "data"));
}

}  // namespace
}  // namespace corvid::macros
