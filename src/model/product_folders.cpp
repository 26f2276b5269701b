// SPDX-License-Identifier: MIT
#include "model/product_folders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "common/file_io.h"

namespace corvid::model {
namespace {

namespace fs = std::filesystem;

// A settings file is a few hundred bytes; anything near this is not one.
constexpr std::size_t kSettingsFileLimit = 64 * 1024;
// More folders than any family has mice: a folder beyond them is not read, so that a wrong folder
// (a home folder named by mistake) cannot slow every start.
constexpr std::size_t kEntriesPerFolder = 256;
// kNameLength limits the folder name that NameProblem checks. kDisplayNameLength limits the
// display name from the settings file, counted in bytes, not characters.
constexpr std::size_t kNameLength = 64;
constexpr std::size_t kDisplayNameLength = 100;

// The name is how --simulate=NAME[:LAYOUT] names the product: no blanks, no colon, and not the
// name of a layout, which that option takes first.
std::optional<std::string> NameProblem(std::string_view name) {
  // Only ASCII letters, digits, '.', '_' and '-' pass. A valid name therefore never holds a blank,
  // or the colon that separates NAME from LAYOUT in --simulate.
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  };
  if (name.size() > kNameLength || !std::ranges::all_of(name, allowed)) {
    return "a product folder's name may hold only letters, digits, '.', '_' and '-', at most " +
           std::to_string(kNameLength) + " of them";
  }
  // The three layout names are compared exactly, letter case included, so a folder named "I2C"
  // passes this test.
  if (name == "i2c" || name == "flash-i2c" || name == "flash-flash") {
    return "\"" + std::string(name) + "\" names a memory layout of --simulate; give the folder " +
           "another name";
  }
  return std::nullopt;
}

// The length test runs first and each test returns at once, so a 150-byte name that also holds a
// tab reports only its length.
std::optional<std::string> DisplayNameProblem(std::string_view name) {
  if (name.size() > kDisplayNameLength) {
    return "Name is longer than " + std::to_string(kDisplayNameLength) + " bytes";
  }
  // It reaches a terminal and the window's caption as it stands.
  if (std::ranges::any_of(
          name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    // The cast to unsigned char keeps bytes 0x80 and above, as in UTF-8 text, out of the control
    // range. Only bytes below 0x20 and 0x7F are refused.
    return "Name holds a control character";
  }
  return std::nullopt;
}

// The file's bytes when it is a regular file of at most `limit` bytes, read within that bound.
std::optional<std::vector<std::uint8_t>> ReadBounded(const fs::path& file, std::size_t limit,
                                                     std::string& problem) {
  // The error_code overloads keep filesystem failures from throwing. fs::status follows symlinks,
  // so a link to a regular file is accepted as one.
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status)) {
    problem = "is missing";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    problem = "is not a regular file";
    return std::nullopt;
  }
  // Checking the size first refuses an oversize file without opening it. When file_size fails, the
  // bounded read below still caps what is taken.
  const std::uintmax_t size = fs::file_size(file, error);
  if (!error && size > limit) {
    problem = "holds " + std::to_string(size) + " bytes, more than such a file ever holds (" +
              std::to_string(limit) + ")";
    return std::nullopt;
  }
  // This asks for one byte more than the limit. A file that grew past the bound after its size was
  // taken then comes back longer than `limit` and is refused. With limit 65536, a 65537-byte read
  // fails.
  common::FileError failure;
  std::optional<std::vector<std::uint8_t>> bytes =
      common::ReadFileRange(file, 0, limit + 1, nullptr, &failure);
  if (!bytes) {
    problem = std::string("cannot be read: ") + std::strerror(failure.errorNumber);
  } else if (bytes->size() > limit) {
    problem = "grew beyond " + std::to_string(limit) + " bytes while it was read";
    // Dropping the bytes here makes the result empty exactly when `problem` was set.
    bytes.reset();
  }
  return bytes;
}

// Every refusal line names the file or folder at fault and ends in the same "(product left out)"
// tail.
std::string Line(const fs::path& file, std::string_view what) {
  return file.string() + ": " + std::string(what) + " (product left out)";
}

// The product in `folder`, or nothing with a line in `problems`.
std::optional<Product> ReadProductFolder(const fs::path& folder,
                                         std::vector<std::string>& problems) {
  // The folder's last path component becomes Product::name, so it is checked before any file
  // inside the folder is opened.
  const std::string name = folder.filename().string();
  if (const auto problem = NameProblem(name)) {
    problems.push_back(Line(folder, *problem));
    return std::nullopt;
  }
  // The settings file is read before the image. A settings failure ends the read without touching
  // the image.
  const fs::path settingsFile = folder / kProductSettingsFile;
  std::string problem;
  const auto text = ReadBounded(settingsFile, kSettingsFileLimit, problem);
  if (!text) {
    problems.push_back(Line(settingsFile, problem));
    return std::nullopt;
  }
  // The bytes are viewed as characters in place for parsing.
  const shell::ProductFileRead read = shell::ParseProductFile(
      std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
  // The display name is checked even when parsing failed. A parse failure is reported in
  // preference to a display-name problem.
  const auto nameProblem = DisplayNameProblem(read.displayName);
  if (!read.settings || nameProblem) {
    problems.push_back(Line(settingsFile, read.settings ? *nameProblem : read.problem));
    return std::nullopt;
  }

  // `problem` is still empty here because the settings read succeeded. After the next steps it is
  // non-empty exactly when the image could not be read or DefaultImageProblem refused it.
  const fs::path imageFile = folder / kProductImageFile;
  std::optional<std::vector<std::uint8_t>> image =
      ReadBounded(imageFile, DefaultImageLayout::kWithFlashBodiesSize, problem);
  if (image) {
    if (const auto imageProblem = DefaultImageProblem(*image)) problem = *imageProblem;
  }
  if (!image || !problem.empty()) {
    problems.push_back(Line(imageFile, problem));
    return std::nullopt;
  }
  // An empty display name falls back to the folder name. MakeProduct's empty result, for an image
  // too short for a header, is passed through as it is.
  return MakeProduct(name, read.displayName.empty() ? name : read.displayName, folder,
                     std::move(*image), *read.settings);
}

}  // namespace

// A root that does not exist gives an empty read with no problem line. A root that exists but is
// not a folder gives exactly one line.
ProductFoldersRead ReadProductFolders(const fs::path& root) {
  ProductFoldersRead read;
  std::error_code error;
  const fs::file_status status = fs::status(root, error);
  if (!fs::exists(status)) return read;
  if (!fs::is_directory(status)) {
    read.problems.push_back(root.string() + ": is not a folder; no products are read from it");
    return read;
  }
  std::vector<fs::path> entries;
  // Iteration stops at the first error. The entries gathered so far are still read, and the error
  // adds one line.
  fs::directory_iterator it(root, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    // Dot entries are skipped before counting, so they never use up the entry limit.
    if (it->path().filename().string().starts_with('.')) continue;
    // The limit is tested only when one more visible entry follows. A folder of exactly 256
    // visible entries is read whole with no line. With 257, the first 256 met in iteration order
    // are kept, not the first 256 by name.
    if (entries.size() == kEntriesPerFolder) {
      read.problems.push_back(root.string() + ": holds more than " +
                              std::to_string(kEntriesPerFolder) +
                              " entries; the rest are not read");
      break;
    }
    entries.push_back(it->path());
  }
  if (error) {
    read.problems.push_back(root.string() + ": cannot be read: " + error.message());
  }
  // Directory iteration order is unspecified. Sorting the paths is what gives the products their
  // name order.
  std::ranges::sort(entries);
  for (const fs::path& entry : entries) {
    // is_directory follows symlinks, so a link to a folder counts as a product folder. A plain
    // file here gets one problem line.
    if (!fs::is_directory(entry, error)) {
      read.problems.push_back(entry.string() + ": is not a product folder (a folder holding " +
                              std::string(kProductImageFile) + " and " +
                              std::string(kProductSettingsFile) + ")");
      continue;
    }
    // ReadProductFolder appends its own problem line when it gives nothing.
    if (std::optional<Product> product = ReadProductFolder(entry, read.problems)) {
      read.products.push_back(std::move(*product));
    }
  }
  return read;
}

// The order is the program's folder, then /etc, then the user's folder. Because LoadProductCatalog
// lets later folders replace earlier products of the same name, the user's folder wins.
std::vector<fs::path> ProductFoldersFor(const fs::path& programFile, std::string_view configHome,
                                        std::string_view home) {
  std::vector<fs::path> folders;
  if (!programFile.empty()) {
    // lexically_normal folds '..' steps textually, without consulting the disk, so symlinks in the
    // path are not resolved.
    folders.push_back((programFile.parent_path() / CORVID_PRODUCTS_FROM_BINDIR).lexically_normal());
  }
  folders.emplace_back("/etc/corvid88/products");
  // As the base directory specification says: a relative XDG_CONFIG_HOME is ignored.
  fs::path config;
  // A relative XDG_CONFIG_HOME such as "cfg" falls back to HOME/.config. With both empty, no user
  // folder is listed and the result has one or two entries.
  if (!configHome.empty() && fs::path(configHome).is_absolute()) {
    config = configHome;
  } else if (!home.empty()) {
    config = fs::path(home) / ".config";
  }
  if (!config.empty()) folders.push_back(config / "corvid88" / "products");
  return folders;
}

std::vector<fs::path> StandardProductFolders() {
  std::error_code error;
  // When the link cannot be read, the program's own folder is left out of the list.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  const auto variable = [](const char* name) {
    // getenv gives null for an unset variable. Both null and a variable set to the empty string
    // become an empty view, which ProductFoldersFor treats as unset.
    const char* value = std::getenv(name);
    return std::string_view(value == nullptr ? "" : value);
  };
  return ProductFoldersFor(error ? fs::path{} : program, variable("XDG_CONFIG_HOME"),
                           variable("HOME"));
}

}  // namespace corvid::model
