// SPDX-License-Identifier: MIT
#include "app/skin/skin.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace corvid::app {

// Keys are the lower-cased name before the last extension, so "SetS_01.png" gives "sets_01". Names
// that differ only in case land on one key, and a later file replaces the earlier one.
Skin::Skin(const QString& folder) {
  const QDir dir(folder);
  for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
    paths_.insert(file.completeBaseName().toLower(), file.filePath());
  }
}

Skin::~Skin() {
  // A std::thread destroyed while still joinable ends the program, so any decode in progress is
  // waited for.
  if (decoder_.joinable()) decoder_.join();
}

void Skin::DecodeAhead(const QStringList& names) {
  QStringList paths;
  QStringList keys;
  for (const QString& name : names) {
    const QString key = name.toLower();
    const auto path = paths_.constFind(key);
    // Unknown names, and names already decoded or already queued, are skipped, so asking twice
    // decodes once.
    if (path == paths_.constEnd() || decoded_.contains(key) || ahead_.contains(key)) continue;
    keys.push_back(key);
    paths.push_back(*path);
  }
  if (paths.isEmpty()) return;
  // The previous batch finishes before a new thread is assigned, since assigning to a joinable
  // std::thread ends the program. Only one decoder runs at a time.
  if (decoder_.joinable()) decoder_.join();
  // One thread decodes them in turn, in the order asked.
  auto results = std::make_shared<std::vector<std::promise<QImage>>>(paths.size());
  for (qsizetype i = 0; i < keys.size(); ++i) {
    // The futures are registered before the thread starts, so Picture() can wait on any name from
    // this batch at once.
    ahead_.insert(keys[i], (*results)[static_cast<std::size_t>(i)].get_future().share());
  }
  decoder_ = std::thread([results, paths] {
    for (qsizetype i = 0; i < paths.size(); ++i) {
      (*results)[static_cast<std::size_t>(i)].set_value(QImage(paths[i]));
    }
  });
}

QPixmap Skin::Picture(const QString& name) const {
  const QString key = name.toLower();
  if (const auto found = decoded_.constFind(key); found != decoded_.constEnd()) return *found;
  QPixmap picture;
  if (const auto pending = ahead_.constFind(key); pending != ahead_.constEnd()) {
    // get() blocks until the decoder has reached this picture. The QImage becomes a QPixmap here,
    // on the caller's thread.
    picture = QPixmap::fromImage(pending->get());
    ahead_.erase(pending);
  } else {
    const auto path = paths_.constFind(key);
    // Unknown names are not cached and are looked up again on each call.
    if (path == paths_.constEnd()) return {};
    picture = QPixmap(*path);
  }
  decoded_.insert(key, picture);
  return picture;
}

QStringList Skin::Names() const { return paths_.keys(); }

}  // namespace corvid::app
