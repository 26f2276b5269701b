// SPDX-License-Identifier: MIT
#include "shell/tool_texts.h"

namespace corvid::shell {
namespace {

// One line a text: key, English (languages 1 and 3), Russian (language 2).
constexpr ToolText kTexts[] = {
    // The connection and the whole-image writes.
    {"ReadFailed",
     "The mouse did not answer the whole read; its settings are shown as far as they arrived and "
     "are not written. Plug it in again, reset it or load a profile.",
     "Мышь ответила не на всё чтение: её настройки показаны в той мере, в какой дошли, и не "
     "записываются. Подключите её снова, сбросьте её или загрузите профиль."},
    {"WriteFailed",
     "The mouse did not take the whole write; it may hold part of it. Try again, or reset it to "
     "the defaults.",
     "Мышь приняла запись не полностью и может хранить лишь её часть. Повторите попытку или "
     "сбросьте мышь к настройкам по умолчанию."},
    {"MacroMemoryWriteFailed",
     "The mouse did not take the whole macro memory; write it again before relying on its "
     "macros.",
     "Мышь приняла память макросов не полностью; запишите её снова, прежде чем полагаться на "
     "макросы."},
    {"MacroNotDeletableAlone",
     "This macro cannot be deleted on its own: the mouse would read the macros around it "
     "differently. Nothing was changed.",
     "Этот макрос нельзя удалить отдельно: мышь прочитала бы соседние макросы иначе. Ничего не "
     "изменено."},
    {"ResetQuestion",
     "Reset the mouse to its defaults? Its buttons, DPI, lighting and macros are replaced.",
     "Сбросить мышь к настройкам по умолчанию? Её кнопки, DPI, подсветка и макросы будут "
     "заменены."},
    {"MouseRestarts", "The mouse restarts to take the change.\nLooking for it again…",
     "Мышь перезапускается, чтобы принять изменение.\nИдёт её повторный поиск…"},
    {"MouseBusy",
     "The mouse is busy: another program is talking to it. Nothing was sent; try again when that "
     "program has finished.",
     "Мышь занята: с ней работает другая программа. Ничего не отправлено; повторите, когда та "
     "программа закончит."},
    // Profile files.
    {"ProfileLoadError", "Loading .bin is error!", "Ошибка загрузки файла .bin!"},
    {"ProfileDamagedQuestion",
     "The checksums of this profile do not hold: it is damaged, or it was not saved by this "
     "tool. Write it into the mouse all the same?",
     "Контрольные суммы этого профиля не сходятся: файл повреждён или сохранён не этой "
     "программой. Всё равно записать его в мышь?"},
    {"ProfileDamagedRefused",
     "The checksums of this profile do not hold: it is damaged, or it was not saved by this "
     "tool. Nothing was written; give --force to write it all the same.",
     "Контрольные суммы этого профиля не сходятся: файл повреждён или сохранён не этой "
     "программой. Ничего не записано; чтобы всё равно записать его, добавьте --force."},
    // The pages.
    {"EnterNumberFirst", "Enter a number in the field first.", "Сначала введите число в поле."},
    {"LayoutIncomplete",
     "The layout of language %1 lacks the number \"%2\"; the window is laid out only in part.",
     "В раскладке языка %1 нет числа «%2»; окно размечено лишь частично."},
    // Files: "%1" the file, "%2" the reason.
    {"FileReplaceQuestion", "%1 already exists. Do you want to replace it?",
     "%1 уже существует. Заменить его?"},
    {"NoFileName", "%1: no file name", "%1: не указано имя файла"},
    {"FileCannotOpen", "%1: cannot open: %2", "%1: не удаётся открыть: %2"},
    {"FileCannotRead", "%1: cannot read: %2", "%1: не удаётся прочитать: %2"},
    {"FileCannotWrite", "%1: cannot write: %2", "%1: не удаётся записать: %2"},
    {"FileCannotReplace", "%1: cannot replace: %2", "%1: не удаётся заменить: %2"},
    {"FileCannotCreateTemporary", "%1: cannot create a temporary file: %2",
     "%1: не удаётся создать временный файл: %2"},
    {"ReasonNotFound", "there is no such file or folder", "нет такого файла или папки"},
    {"ReasonDenied", "permission denied", "нет доступа"},
    {"ReasonIsFolder", "it is a folder", "это папка"},
    {"ReasonNotFolder", "a part of the path is not a folder", "часть пути не является папкой"},
    {"ReasonNoSpace", "the disk is full", "диск заполнен"},
    {"ReasonReadOnly", "the file system is read-only", "файловая система только для чтения"},
    {"ReasonNameTooLong", "the name is too long", "слишком длинное имя"},
    {"ReasonSystem", "system error %1", "системная ошибка %1"},
    // Macros: the library, the mouse's macros, the step editor.
    {"MacroNameEmpty", "Nothing to do: the name is empty.", "Делать нечего: имя пустое."},
    {"MacroNameTooLong",
     "A macro name holds at most 8 characters (an emoji counts as two). The name was not stored.",
     "Имя макроса содержит не более 8 символов (эмодзи считается за два). Имя не сохранено."},
    {"MacroNameNotText",
     "A macro name must be text without NUL characters. The name was not stored.",
     "Имя макроса должно быть текстом без символов NUL. Имя не сохранено."},
    {"MacroLibraryFull", "The PC macro library is full.", "Библиотека макросов ПК заполнена."},
    {"MacroNotInLibrary", "There is no such macro in the PC macro library.",
     "В библиотеке макросов ПК нет такого макроса."},
    {"MacroFileHoldsNone", "The file holds no macro.", "В файле нет макроса."},
    {"MacroFileShort",
     "The file is shorter than its format: only the macros it held whole were read.",
     "Файл короче своего формата: прочитаны только макросы, которые он содержал целиком."},
    {"MouseMacrosFull", "The mouse holds as many macros as it can.",
     "В мыши уже столько макросов, сколько она может хранить."},
    {"MacroNotInMouse", "There is no such macro in the mouse.", "В мыши нет такого макроса."},
    {"MacroNameNotStorable", "This macro's name cannot be stored in the mouse.",
     "Имя этого макроса нельзя сохранить в мыши."},
    {"MacroPageSeam",
     "One of this macro's steps would fall on the border between the two halves of the mouse's "
     "macro memory, where the mouse needs one extra byte, and with that byte the macro no longer "
     "fits. Shorten the macro by one step and add it again.",
     "Один из шагов этого макроса пришёлся бы на границу двух половин памяти макросов мыши, где "
     "мыши нужен лишний байт, и с ним макрос уже не помещается. Укоротите макрос на один шаг и "
     "добавьте его снова."},
    {"MacroMemoryUnknown", "The mouse's macro memory is not known yet.",
     "Память макросов мыши ещё не известна."},
    // A button whose macro a delete moved or removed: "%1" its number, "%2" its layer, "%3" what
    // it does now.
    {"ButtonLostMacro", "Button %1 of %2 lost its macro and now does %3.",
     "Кнопка %1 слоя «%2» потеряла свой макрос и теперь выполняет «%3»."},
    {"ButtonNowPlays", "Button %1 of %2 now plays %3.",
     "Кнопка %1 слоя «%2» теперь воспроизводит «%3»."},
    {"MoveOfZero", "A move of 0 moves nothing: enter a value from -127 to 127.",
     "Перемещение на 0 ничего не сдвигает: введите значение от -127 до 127."},
    {"MacroWouldNotFit", "The macro would not fit in its 256 bytes.",
     "Макрос не поместился бы в свои 256 байт."},
    // The macro page's lists, as a screen reader names the command of one: "Delete Macro (mouse)".
    {"ListPcLibrary", "PC library", "библиотека ПК"},
    {"ListMouse", "mouse", "мышь"},
    {"ListSteps", "steps", "шаги"},
    // The recorder: "%1" says why it hears only the window, or cannot start.
    {"RecordingFull", "The macro is full: the recording has stopped.",
     "Макрос заполнен: запись остановлена."},
    {"RecordingReleasedHeld", "The keys and buttons still held were released at its end.",
     "Клавиши и кнопки, которые ещё удерживались, отпущены в его конце."},
    {"RecordingWindowOnly", "Only keys and clicks in this window are recorded: %1.",
     "Записываются только клавиши и щелчки в этом окне: %1."},
    {"RecordingCannotStart", "The recording cannot start: %1.", "Запись не может начаться: %1."},
    {"InputWayland", "the desktop session is Wayland", "сеанс рабочего стола работает на Wayland"},
    {"InputNoDisplay", "there is no X11 display", "нет дисплея X11"},
    {"InputDisplayUnavailable", "the X11 display cannot be opened",
     "не удаётся открыть дисплей X11"},
    {"InputNoXInput2", "the X server does not offer XInput 2", "X-сервер не поддерживает XInput 2"},
    {"InputXInputTooOld", "the X server offers XInput older than 2.1",
     "X-сервер поддерживает XInput лишь версии ниже 2.1"},
    {"InputNoThread", "the input thread cannot be set up", "не удаётся запустить поток ввода"},
    {"InputNoDesktop", "there is no desktop input here", "ввода рабочего стола здесь нет"},
    {"ReasonIsPipe", "it is a pipe, not a file", "это канал, а не файл"},
    {"ReasonIsDevice", "it is a device, not a file", "это устройство, а не файл"},
    {"ReasonIsSocket", "it is a socket, not a file", "это сокет, а не файл"},
    {"ReasonNotAFile", "it is not a regular file", "это не обычный файл"},
    {"ReasonLinkLoop", "its links lead round in a circle", "его ссылки замыкаются в круг"},
    {"ReasonWriterBusy", "another program keeps writing it",
     "другая программа всё ещё записывает его"},
    // The PC macro library: "%1" the file.
    {"LibraryNotWholeFile",
     "%1 is not a whole macro library: it is %2 bytes, a library is %3. Nothing was imported.",
     "%1 — не целая библиотека макросов: в нём %2 байт, а в библиотеке %3. Ничего не "
     "импортировано."},
    {"LibraryNoWholeSlot",
     "%1 holds no whole macro: it is %2 bytes, one macro is %3. Nothing was imported.",
     "%1 не содержит ни одного целого макроса: в нём %2 байт, а один макрос — %3. Ничего не "
     "импортировано."},
    {"LibraryForceHint", "Give --force to take what it holds all the same.",
     "Чтобы всё равно взять то, что в нём есть, добавьте --force."},
    {"LibraryNotSingleMacroFile",
     "%1 is not a single-macro file: it is %2 bytes, one macro is %3. Nothing was imported.",
     "%1 — не файл одного макроса: в нём %2 байт, а в одном макросе %3. Ничего не импортировано."},
    {"LibraryPartlyImported",
     "The file held only %1 of the library's %2 macro slots whole: those were taken, and the rest "
     "of the library is as it was.",
     "Целыми в файле оказались лишь %1 из %2 ячеек библиотеки: они взяты, остальная библиотека "
     "не изменилась."},
    {"LibraryKeptBeforeImport", "The library as it was before the import is kept as %1.",
     "Библиотека в прежнем виде сохранена как %1."},
    {"LibraryMacroChangedElsewhere",
     "Another program has removed or renamed this macro meanwhile. The list now shows the library "
     "as it is; nothing was changed.",
     "Другая программа тем временем удалила или переименовала этот макрос. Список показывает "
     "библиотеку в её нынешнем виде; ничего не изменено."},
    {"LibraryBusy",
     "Another program is changing the macro library. Nothing was changed; try again in a moment.",
     "Другая программа изменяет библиотеку макросов. Ничего не изменено; повторите попытку чуть "
     "позже."},
    {"LibraryTakeAnyway", "Take what it holds anyway? The library as it is now is kept beside it.",
     "Всё же взять то, что в нём есть? Нынешняя библиотека будет сохранена рядом."},
    {"LibraryCopyFailed",
     "%1: the library as it is could not be kept beside it, so it was not replaced (%2).",
     "%1: не удалось сохранить нынешнюю библиотеку рядом, поэтому она не заменена (%2)."},
    // Step text files: "%1" the file.
    {"StepTextNoDelayMode",
     "%1: its first line is not a delay mode (00, 10, or 01 and a delay in ms), so it is not a "
     "macro's step text. The macro was left as it was.",
     "%1: первая строка — не режим задержки (00, 10 или 01 и задержка в мс), значит, это не "
     "текст шагов макроса. Макрос не изменён."},
    {"StepTextTooLarge",
     "%1: larger than any macro's step text (%2 KiB). The macro was left as it was.",
     "%1: больше любого текста шагов макроса (%2 КиБ). Макрос не изменён."},
    {"StepTextNotText", "%1: not a text file. The macro was left as it was.",
     "%1: это не текстовый файл. Макрос не изменён."},
    // The tray icon: its menu, and its tooltip "title: state".
    {"TrayShow", "Show the window", "Показать окно"},
    {"StateNoMouse", "no mouse", "мышь не подключена"},
    {"StateOpenedUnidentified", "opened, not identified", "открыта, не опознана"},
    {"StateWrongStorage", "macros stored otherwise than its product expects",
     "макросы хранятся не так, как ожидает её продукт"},
    {"StateIdentityRefused", "identity refused", "идентификатор не принят"},
    {"StateReadFailed", "read failed", "чтение не удалось"},
    {"StateConnected", "connected", "подключена"},
    // Product folders found at start-up that cannot be used.
    {"ProductsLeftOut",
     "Some product folders cannot be used and were left out; until they are mended, the mice they "
     "describe are not served.",
     "Некоторые папки продуктов непригодны и пропущены; пока их не исправят, описанные в них мыши "
     "не обслуживаются."},
};

}  // namespace

// Returns a view over the whole table in its written order. The table has static storage, so the
// span stays valid for the whole run of the program.
std::span<const ToolText> ToolTexts() { return kTexts; }

std::string_view ToolTextOf(int language, std::string_view key) {
  // A linear scan over the table. The key must match byte for byte, letter case included, unlike
  // language-file keys: "readfailed" finds nothing although "ReadFailed" is listed. The first
  // entry with the key decides the result.
  for (const ToolText& text : kTexts) {
    if (key != text.key) continue;
    // The switch runs only once the key has matched. Whatever the language, the function returns
    // here without looking at later entries.
    switch (language) {
      // Languages 1 and 3 share the English text. For example, ToolTextOf(3, "ReasonDenied") gives
      // "permission denied", while language 2 gives "нет доступа".
      case 1:
      case 3:
        return text.english;
      case 2:
        return text.russian;
      // Any other language number, such as 0 or 4, gets an empty view even though the key exists.
      default:
        return {};
    }
  }
  // An unknown key gives an empty view for every language. LanguageText passes this on as its own
  // empty result once the language file has also lacked the key.
  return {};
}

namespace {

// Replaces each "%d", with d from 1 to 9, by argument d and copies everything else unchanged. The
// arguments come either as a std::initializer_list of views or as a span of strings; both offer
// size() and a random-access begin().
template <typename Arguments>
std::string Filled(std::string_view text, const Arguments& args) {
  std::string out;
  // This is only a starting capacity. Arguments longer than their placeholders make the string
  // grow as needed.
  out.reserve(text.size());
  // Walks the text once. Inserted arguments are appended and never rescanned, so an argument that
  // itself contains "%2" stays as written.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // '\0' stands for "no next character", so a '%' at the very end of the text is copied as it
    // is.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // This value is used only when next is a digit, and the condition below checks that first; for
    // example, '3' gives 3.
    const auto number = static_cast<std::size_t>(next - '0');
    // Only one digit is read, so "%12" becomes argument 1 followed by "2". Placeholders that
    // cannot be filled are copied unchanged: "%3" with two arguments, and "%0" always. With no
    // arguments nothing is replaced.
    if (text[i] == '%' && next >= '1' && next <= '9' && number <= args.size()) {
      // Argument d sits at index d - 1. For example, "%1: cannot open: %2" with "a.bin" and
      // "permission denied" gives "a.bin: cannot open: permission denied".
      out.append(*(args.begin() + static_cast<std::ptrdiff_t>(number - 1)));
      // Together with the loop's own ++i, this consumes both the '%' and its digit.
      ++i;
    } else {
      // This branch also copies a '%' not followed by a usable digit. So in "%%1" the first '%' is
      // copied, and "%1" is then replaced by argument 1.
      out.push_back(text[i]);
    }
  }
  // For example, the LayoutIncomplete text with "2" and "Web_X" gives: The layout of language 2
  // lacks the number "Web_X"; the window is laid out only in part.
  return out;
}

}  // namespace

// For arguments written at the call site, as in WithArguments(text, {file, reason}). The views
// must stay valid until the call returns.
std::string WithArguments(std::string_view text, std::initializer_list<std::string_view> args) {
  return Filled(text, args);
}

// For arguments already held as std::string, such as a std::vector<std::string>, which converts to
// this span. Both overloads share the loop above, so they replace in exactly the same way.
std::string WithArguments(std::string_view text, std::span<const std::string> args) {
  return Filled(text, args);
}

}  // namespace corvid::shell
