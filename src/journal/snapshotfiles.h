#pragma once

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <optional>

// The files a SnapshotWriter keeps, the journal's and the reader's own words alike: written for the user alone, copied
// once a day, moved aside when unreadable, and cleaned up after a crash.
namespace SnapshotFiles {

// Writes `data` over `path` through a temporary file renamed into place, for the user alone whatever mode an older
// file had. The folder must exist. Nothing, or the platform's reason.
[[nodiscard]] std::optional<QString> write(const QString& path, const QByteArray& data);

// Copies the file at `path`, as it is before the day's first save, into `folderPath` as "<base>-<day>.json" (a copy of
// that day already there holds the day's first state and stays), then keeps `kept` copies of the file in all. Copies go
// into a real folder only: a link under the folder's name leads to a place the app never made, where neither a copy
// nor their pruning belongs. Nothing, or the path of the copy that could not be made.
[[nodiscard]] std::optional<QString> keepDailyCopy(
    const QString& path, const QString& folderPath, QDate day, qsizetype kept);

// Keeps `today` and the newest other copies of `baseName` in `folder`, `kept` in all, newest by their names' dates as
// well as by their files' times, so that a clock set back keeps the copy just made, and a clock set forward leaves no
// copy that stays newest for ever: a copy dated after today's counts as the oldest. Only the user's own regular files
// named like copies are touched.
void prune(const QDir& folder, const QString& baseName, const QString& today, qsizetype kept);

// A save killed between writing its temporary copy and renaming it over `path` leaves "<name>.XXXXXX" behind. Nothing
// reads those, but they would pile up with every crash.
void removeLeftovers(const QString& path);

// Where an unreadable file at `path` goes, so that the next save cannot replace the only copy of it.
[[nodiscard]] QString asidePath(const QString& path, const QDateTime& now);

}
