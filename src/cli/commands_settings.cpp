// SPDX-License-Identifier: MIT
// show and the settings commands: DPI, report rate, lighting, layers, buttons, fire keys. Each
// setting calls the operation the page's click calls, with the page state filled from the mouse.

#include <charconv>
#include <iostream>

#include "cli/command_context.h"
#include "keys/fire_aim_keys.h"
#include "keys/key_assignment.h"
#include "keys/layer_entry.h"
#include "pages/page_model.h"
#include "performance/report_rate.h"
#include "session/page_result.h"

namespace corvid::cli {
namespace {

using session::PageResult;

// Takes exactly 6 hex digits, with an optional leading '#'. For example, "#FF8000" parses as
// 0xFF8000 and gives red 255, green 128 and blue 0; each uint8_t cast keeps only the low byte of
// its shift.
std::optional<model::ColourChannels> ParseColour(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // from_chars accepts fewer digits or stops at a non-hex character, so the length and end checks
  // are what reject inputs such as "FFF" or "12345g".
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return model::ColourChannels{static_cast<std::uint8_t>(value >> 16),
                               static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value)};
}

// Only these three lower-case words are accepted; anything else, including "Main", gives empty.
std::optional<int> ParseLayer(std::string_view text) {
  if (text == "main") return keys::kMainLayer;
  if (text == "switch") return keys::kSwitchLayer;
  if (text == "fixed") return keys::kFixedLayer;
  return std::nullopt;
}

// Any value that is neither main nor switch is named "fixed".
const char* LayerName(int layer) {
  return layer == keys::kMainLayer ? "main" : layer == keys::kSwitchLayer ? "switch" : "fixed";
}

// Prints the colour as the swatch shows it, converted through SwatchColour, which can differ from
// the stored bytes.
std::string ColourText(model::ColourChannels stored) {
  const model::ColourChannels shown = performance::SwatchColour(stored);
  return "#" + Hex(shown.red, 2) + Hex(shown.green, 2) + Hex(shown.blue, 2);
}

// Turns a page result into an exit code: written and unchanged are ok, an invalid argument is a
// usage error, and locked, no mouse and refused give the no-mouse exit. Every result that is not
// ok prints its text on stderr.
int PageExit(PageResult result) {
  switch (result) {
    case PageResult::kWritten:
    case PageResult::kUnchanged:
      return kExitOk;
    case PageResult::kInvalidArgument:
      std::cerr << "corvid88ctl: " << session::PageResultText(result) << "\n";
      return kExitUsage;
    case PageResult::kLocked:
    case PageResult::kNoMouse:
    case PageResult::kRefused:
      std::cerr << "corvid88ctl: " << session::PageResultText(result) << "\n";
      return kExitNoMouse;
    case PageResult::kWriteFailed:
    case PageResult::kNotOffered:
    case PageResult::kNoLeftKey:
    case PageResult::kEntryRefused:
      // These cases leave the switch for the shared message and failed exit below, as does any
      // value the switch does not list.
      break;
  }
  std::cerr << "corvid88ctl: " << session::PageResultText(result) << "\n";
  return kExitFailed;
}

// The page state a command works on, filled as the window fills its pages after a full read.
struct Pages {
  // All the page states, filled from the mouse by WithPages before a command runs.
  pages::PageModel model;
  // Points at the session's mouse macros once WithPages sets it, before Fill; until then it is
  // null.
  const model::DeviceMacroCatalog* macros = nullptr;

  // The captions can name macros from this catalog, which is why the pointer has to be set first.
  model::CodeCaptionContext Captions(session::Session& session) const {
    return keys::CaptionContextOf(session, macros);
  }
};

void ShowText(CommandContext& context, Pages& pages) {
  session::Session& session = context.session;
  const performance::DpiPageState& dpi = pages.model.dpi;
  std::ostream& out = context.out;
  // The current level prints as "-" when the page shows none.
  out << "DPI levels: " << dpi.DpiLevelCount << ", current level "
      << (performance::CurrentLevelShown(dpi) ? std::to_string(*performance::CurrentLevelShown(dpi))
                                              : std::string("-"))
      << "\n";
  // Every level up to kDpiLevelCount is listed, and the disabled ones are marked "(off)".
  for (int level = 1; level <= model::kDpiLevelCount; ++level) {
    const std::string value = performance::DpiLevelValueText(session, dpi, level);
    out << "  level " << level << (performance::IsDpiLevelEnabled(dpi, level) ? "  " : " (off) ")
        << (value.empty() ? "-" : value);
    // Level colours are printed only when the page would show them.
    if (dpi.coloursShown) out << "  " << ColourText(dpi.levelColour[level - 1]);
    out << "\n";
  }
  // AimDpiStep is 1-based while DpiStepText takes a 0-based step, hence the -1.
  out << "aim DPI: " << performance::DpiStepText(session, dpi.AimDpiStep - 1) << "\n";
  out << "report rate: " << dpi.LoadedReportRate << " Hz\n";

  const performance::LightingPageState& light = pages.model.lighting;
  // Mode 0 prints as "off", and a missing mode prints as "-".
  out << "LED family: " << performance::LedFamilyText(light) << ", mode "
      << (light.checkedMode
              ? (*light.checkedMode == 0 ? std::string("off") : std::to_string(*light.checkedMode))
              : std::string("-"))
      << ", step time " << light.LedStepIndex << "\n";
  if (light.coloursShown) {
    out << "LED colours:";
    for (const model::ColourChannels& colour : light.ledColour) out << " " << ColourText(colour);
    out << "\n";
  }

  const model::CodeCaptionContext captions = pages.Captions(session);
  for (int layer = keys::kMainLayer; layer <= keys::kFixedLayer; ++layer) {
    out << "layer " << LayerName(layer) << (layer == pages.model.key.layer ? " (active)" : "")
        << ":\n";
    // shown is indexed from 0 while slots are numbered 1..kSlotsPerLayer, hence slot - 1.
    const keys::SlotCaptions shown = keys::LayerCaptions(session.DataBuf(), layer, captions);
    for (int slot = 1; slot <= model::kSlotsPerLayer; ++slot) {
      // Slot numbers below 10 get a leading space so the code column lines up.
      out << "  " << (slot < 10 ? " " : "") << slot << "  "
          << session.DataBuf().SlotCodeText(layer, slot) << "  " << shown[slot - 1] << "\n";
    }
  }
  for (int fire = 1; fire <= model::kFireKeyCount; ++fire) {
    const model::FireKeySetting& setting = pages.model.fire[fire - 1];
    out << "fire key " << fire << ": repeat " << setting.repeat << ", delay " << setting.delay
        << (setting.continuous ? ", continuous" : "") << "\n";
  }
}

// A DPI value as a JSON number; null where the page shows none.
nlohmann::json DpiNumber(const std::string& shown) {
  // Keeps the number only when ParseNumber accepts the page text within 0..1,000,000; text such as
  // "" or "-" gives null.
  const std::optional<int> value = ParseNumber(shown, 0, 1'000'000);
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Holds the same facts as ShowText, but the colours are always included, with coloursShown telling
// whether the page would show them.
void ShowJson(CommandContext& context, Pages& pages) {
  session::Session& session = context.session;
  const performance::DpiPageState& dpi = pages.model.dpi;
  nlohmann::json levels = nlohmann::json::array();
  for (int level = 1; level <= model::kDpiLevelCount; ++level) {
    // The step as `dpi-step` takes it, 1..12; null while the level shows no value.
    const std::string value = performance::DpiLevelValueText(session, dpi, level);
    levels.push_back({{"level", level},
                      {"enabled", performance::IsDpiLevelEnabled(dpi, level)},
                      {"dpi", DpiNumber(value)},
                      {"step", value.empty() ? nlohmann::json(nullptr)
                                             : nlohmann::json(dpi.DpiLevelStep[level - 1] + 1)},
                      {"colour", ColourText(dpi.levelColour[level - 1])}});
  }
  const auto current = performance::CurrentLevelShown(dpi);
  context.json["dpi"] = {{"levelCount", dpi.DpiLevelCount},
                         {"currentLevel", current ? nlohmann::json(*current) : nullptr},
                         {"levels", levels},
                         {"coloursShown", dpi.coloursShown}};
  // The aim DPI number comes from the same text the text form prints, and the 1-based step is kept
  // next to it.
  context.json["aimDpi"] = DpiNumber(performance::DpiStepText(session, dpi.AimDpiStep - 1));
  context.json["aimDpiStep"] = dpi.AimDpiStep;
  context.json["reportRate"] = dpi.LoadedReportRate;

  const performance::LightingPageState& light = pages.model.lighting;
  nlohmann::json colours = nlohmann::json::array();
  for (const model::ColourChannels& colour : light.ledColour) colours.push_back(ColourText(colour));
  context.json["lighting"] = {
      {"family", performance::LedFamilyText(light)},
      {"mode", light.checkedMode ? nlohmann::json(*light.checkedMode) : nullptr},
      {"stepTime", light.LedStepIndex},
      {"colours", colours}};

  const model::CodeCaptionContext captions = pages.Captions(session);
  nlohmann::json layers = nlohmann::json::object();
  for (int layer = keys::kMainLayer; layer <= keys::kFixedLayer; ++layer) {
    const keys::SlotCaptions shown = keys::LayerCaptions(session.DataBuf(), layer, captions);
    nlohmann::json slots = nlohmann::json::array();
    for (int slot = 1; slot <= model::kSlotsPerLayer; ++slot) {
      slots.push_back({{"slot", slot},
                       {"code", session.DataBuf().SlotCodeText(layer, slot)},
                       {"caption", shown[slot - 1]}});
    }
    // Each layer's slot list is keyed by its layer name.
    layers[LayerName(layer)] = slots;
  }
  context.json["activeLayer"] = LayerName(pages.model.key.layer);
  context.json["layers"] = layers;
  nlohmann::json fire = nlohmann::json::array();
  for (const model::FireKeySetting& setting : pages.model.fire) {
    fire.push_back(
        {{"repeat", setting.repeat}, {"delay", setting.delay}, {"continuous", setting.continuous}});
  }
  context.json["fireKeys"] = fire;
}

// `button LAYER SLOT FUNCTION`: a menu item by its caption or tag, or an 8-digit code. Nothing
// when FUNCTION names none of them (the reason has been printed).
std::optional<PageResult> AssignButton(CommandContext& context, Pages& pages, int layer, int slot,
                                       const std::string& function) {
  session::Session& session = context.session;
  const model::CodeCaptionContext captions = pages.Captions(session);
  // The button page works on the layer on show; the command shows LAYER without entering it.
  const keys::KeyPageState page{layer, keys::LayerCaptions(session.DataBuf(), layer, captions)};
  // Tries are made in order: a caption in the current language, then a plain number up to 99999
  // taken as a tag, then an 8-digit code that maps to a menu tag.
  std::optional<int> tag = keys::MenuTagOfCaption(session.CurrentLanguage(), function);
  if (!tag) tag = ParseNumber(function, 0, 99999);
  const std::optional<model::SlotBytes> code = model::ParseSlotCodeText(function);
  // A code gives a tag only when MenuTagOfCode knows it; otherwise the code is kept for the raw
  // assignment below.
  if (!tag && code) tag = keys::MenuTagOfCode(function);
  if (tag) {
    // Some menu functions depend on the aim DPI step and the fire key settings, so both are handed
    // in.
    const model::MenuCodeInputs inputs{pages.model.dpi.AimDpiStep, pages.model.fire};
    return keys::AssignMenuFunction(session, page, slot, *tag, inputs).result;
  }
  // A macro of the mouse, by its name.
  const macros::DeviceMacros& deviceMacros = session.Macros();
  // Names are matched exactly, and the first matching macro is bound.
  for (int i = 0; i < deviceMacros.MacroCount(); ++i) {
    if (deviceMacros.MacroName(i) == function) {
      return keys::BindMacro(session, page, slot, deviceMacros, i).result;
    }
  }
  // A code that is no menu item is applied as a raw key, with text composed against the macro
  // catalog; the typed function goes along too.
  if (code) {
    return keys::ApplyAssemblyKey(session, page, slot, model::ComposeKeyText(*code, pages.macros),
                                  function)
        .result;
  }
  std::cerr << "corvid88ctl: \"" << function
            << "\" is neither a function caption, a menu tag, a macro of the mouse nor an 8-digit "
               "code\n";
  return std::nullopt;
}

// `dpi-levels N`: clicks level captions as the page does, one level at a time.
PageResult SetLevelCount(session::Session& session, performance::DpiPageState& dpi, int count) {
  // Stays kUnchanged when the count already matches.
  PageResult result = PageResult::kUnchanged;
  while (dpi.DpiLevelCount != count) {
    const int before = dpi.DpiLevelCount;
    // Growing clicks the level just past the count (3 to 4 clicks level 4); shrinking clicks the
    // last enabled level (4 to 3 also clicks level 4). Each click moves the count by one.
    const int clicked = count > before ? before + 1 : before;
    result = performance::ToggleDpiLevel(session, dpi, clicked);
    // Stops as soon as a click is not stored or leaves the count as it was, so the loop cannot
    // spin when the page refuses.
    if (!session::IsStored(result) || dpi.DpiLevelCount == before) return result;
  }
  return result;
}

int Usage(const char* form) { return UsageError(std::string("usage: ") + form); }

int Layer(CommandContext& context, Pages& pages) {
  const auto layer = ParseLayer(context.Argument(0));
  if (!layer) return Usage("layer main|switch|fixed");
  // Switching layers goes through the button page's own operation, with captions that can name the
  // mouse's macros.
  return PageExit(
      keys::EnterLayer(context.session, *layer, pages.Captions(context.session)).result);
}

int Button(CommandContext& context, Pages& pages) {
  const auto layer = ParseLayer(context.Argument(0));
  const auto slot = ParseNumber(context.Argument(1), 1, model::kSlotsPerLayer);
  if (!layer || !slot) return Usage("button main|switch|fixed 1..12 FUNCTION");
  const std::optional<PageResult> assigned =
      AssignButton(context, pages, *layer, *slot, context.Argument(2));
  // An unrecognised function has already printed its reason and ends as a usage error.
  return assigned ? PageExit(*assigned) : kExitUsage;
}

int DpiLevels(CommandContext& context, Pages& pages) {
  const auto count = ParseNumber(context.Argument(0), 1, 8);
  if (!count) return Usage("dpi-levels 1..8");
  return PageExit(SetLevelCount(context.session, pages.model.dpi, *count));
}

int DpiCurrent(CommandContext& context, Pages& pages) {
  const auto level = ParseNumber(context.Argument(0), 1, 8);
  if (!level) return Usage("dpi-current 1..8");
  return PageExit(performance::SelectCurrentDpiLevel(context.session, pages.model.dpi, *level));
}

int DpiStep(CommandContext& context, Pages& pages) {
  const auto level = ParseNumber(context.Argument(0), 1, 8);
  const auto step = ParseNumber(context.Argument(1), 1, 12);
  if (!level || !step) return Usage("dpi-step 1..8 1..12");
  return PageExit(performance::SetDpiLevelStep(context.session, pages.model.dpi, *level, *step));
}

int DpiColour(CommandContext& context, Pages& pages) {
  const auto level = ParseNumber(context.Argument(0), 1, 8);
  const auto colour = ParseColour(context.Argument(1));
  if (!level || !colour) return Usage("dpi-colour 1..8 RRGGBB");
  return PageExit(
      performance::SetDpiLevelColour(context.session, pages.model.dpi, *level, *colour));
}

int LedColour(CommandContext& context, Pages& pages) {
  const auto index = ParseNumber(context.Argument(0), 1, 7);
  const auto colour = ParseColour(context.Argument(1));
  if (!index || !colour) return Usage("led-colour 1..7 RRGGBB");
  return PageExit(
      performance::SetLedColour(context.session, pages.model.lighting, *index, *colour));
}

int AimDpi(CommandContext& context, Pages& pages) {
  session::Session& session = context.session;
  const auto step = ParseNumber(context.Argument(0), 1, 12);
  if (!step) return Usage("aim-dpi 1..12");
  const keys::KeyPageState& page = pages.model.key;
  // SetAimDpi receives a callback that sets the aim key for the chosen step on the key page filled
  // from the mouse.
  return PageExit(performance::SetAimDpi(session, pages.model.dpi, *step, [&](int aimStep) {
    return keys::SettingAIMKey(session, page, aimStep).result;
  }));
}

int Rate(CommandContext& context, Pages& pages) {
  // Any number from 125 to 1000 is parsed, but only the four listed rates match; 300 parses and
  // matches none, so it gives the usage error.
  const auto hz = ParseNumber(context.Argument(0), 125, 1000);
  std::optional<model::UsbReportRate> rate;
  for (const auto candidate : {model::UsbReportRate::Hz125, model::UsbReportRate::Hz250,
                               model::UsbReportRate::Hz500, model::UsbReportRate::Hz1000}) {
    if (hz && model::ReportRateHz(candidate) == *hz) rate = candidate;
  }
  if (!rate) return Usage("rate 125|250|500|1000");
  return PageExit(performance::SetReportRate(context.session, pages.model.dpi, *rate));
}

int LedMode(CommandContext& context, Pages& pages) {
  const auto mode =
      context.Argument(0) == "off" ? std::optional<int>(0) : ParseNumber(context.Argument(0), 1, 5);
  if (!mode) return Usage("led-mode off|1..5");
  return PageExit(performance::SetLedMode(context.session, pages.model.lighting, *mode));
}

int LedStep(CommandContext& context, Pages& pages) {
  const auto step = ParseNumber(context.Argument(0), 1, 10);
  if (!step) return Usage("led-step 1..10");
  return PageExit(performance::SetLedStepTime(context.session, pages.model.lighting, *step));
}

// fire N REPEAT DELAY [continuous]
int Fire(CommandContext& context, Pages& pages) {
  // continuous is set only when there are exactly 4 arguments and the last one is "continuous".
  const bool continuous = context.ArgumentCount() == 4 && context.Argument(3) == "continuous";
  // The fire number is parsed only with 3 arguments, or 4 ending in "continuous"; any other count,
  // such as "fire 2 5 100 x", leaves it empty and gives the usage error.
  const auto fire = context.ArgumentCount() == 3 || continuous
                        ? ParseNumber(context.Argument(0), 1, 3)
                        : std::nullopt;
  const auto repeat = ParseNumber(context.Argument(1), 1, 15);
  const auto delay = ParseNumber(context.Argument(2), 0, keys::kMaxFireDelay);
  if (!fire || !repeat || !delay)
    return Usage("fire 1..3 REPEAT(1..15) DELAY(0..4094) [continuous]");
  // The key page, all fire settings and the copies are passed together, as the page's own click
  // passes them.
  return PageExit(keys::SetFireKey(context.session, pages.model.key, pages.model.fire,
                                   pages.model.copies, *fire, {*repeat, *delay, continuous}));
}

int Show(CommandContext& context, Pages& pages) {
  if (context.Json()) {
    ShowJson(context, pages);
  } else {
    ShowText(context, pages);
  }
  return kExitOk;
}

// Runs a setting on the page state filled from the mouse, as the window's page would have it.
int WithPages(CommandContext& context, int (*setting)(CommandContext&, Pages&)) {
  // Every setting needs a mouse; Pages is built fresh for each command and lasts only while it
  // runs.
  if (const int status = RequireMouse(context); status != kExitOk) return status;
  Pages pages;
  // The catalog pointer is set before Fill, since Fill receives it and Captions reads it later.
  pages.macros = &context.session.Macros();
  pages.model.Fill(context.session, pages.macros);
  return setting(context, pages);
}

}  // namespace

// Each entry point runs its setting on freshly filled page state.
int RunShow(CommandContext& context) { return WithPages(context, Show); }
int RunLayer(CommandContext& context) { return WithPages(context, Layer); }
int RunButton(CommandContext& context) { return WithPages(context, Button); }
int RunDpiLevels(CommandContext& context) { return WithPages(context, DpiLevels); }
int RunDpiCurrent(CommandContext& context) { return WithPages(context, DpiCurrent); }
int RunDpiStep(CommandContext& context) { return WithPages(context, DpiStep); }
int RunDpiColour(CommandContext& context) { return WithPages(context, DpiColour); }
int RunAimDpi(CommandContext& context) { return WithPages(context, AimDpi); }
int RunRate(CommandContext& context) { return WithPages(context, Rate); }
int RunLedMode(CommandContext& context) { return WithPages(context, LedMode); }
int RunLedStep(CommandContext& context) { return WithPages(context, LedStep); }
int RunLedColour(CommandContext& context) { return WithPages(context, LedColour); }
int RunFire(CommandContext& context) { return WithPages(context, Fire); }

}  // namespace corvid::cli
