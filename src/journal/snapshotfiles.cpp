/*
 * Each function works only on the paths and folders it is given and keeps no state between calls.
 * keepDailyCopy() calls prune() only after the day's copy exists, so the copy prune() must keep is
 * there. write() and asidePath() serve saving and moving an unreadable file aside, and
 * removeLeftovers() clears what an interrupted write() leaves behind.
 */
#include "snapshotfiles.h"

#include "platform/privatefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace SnapshotFiles {

std::optional<QString> write(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Set on the temporary file before any byte is written, so the file that replaces `path` has
    // the private mode from the start.
    file.setPermissions(PrivateFiles::fileMode);
    // A short write also fails the save; without commit() the temporary file is dropped and `path`
    // stays as it was.
    if (file.write(data) != data.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> keepDailyCopy(const QString& path, const QString& folderPath, QDate day, qsizetype kept)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt; // nothing saved yet, nothing to lose
    const QDir folder(folderPath);
    const auto name = info.completeBaseName() + u'-' + day.toString(Qt::ISODate) + u".json"_s;
    const auto target = folder.filePath(name);
    const QFileInfo folderInfo(folderPath);
    // A link, a non-folder under that name, or a folder that cannot be made each report the target
    // as the copy not made.
    if (folderInfo.isSymLink() || (folderInfo.exists() && !folderInfo.isDir()) || !PrivateFiles::makeFolder(folderPath))
        return target;
    QFile::setPermissions(folderPath, PrivateFiles::folderMode);
    const QFileInfo targetInfo(target);
    if (targetInfo.isSymLink() || (targetInfo.exists() && !targetInfo.isFile()))
        return target;
    // An existing copy for the day is left as it is, and pruning still runs.
    if (!targetInfo.exists()) {
        if (!QFile::copy(path, target))
            return target;
        PrivateFiles::restrict(target);
    }
    prune(folder, info.completeBaseName(), name, kept);
    return std::nullopt;
}

void prune(const QDir& folder, const QString& baseName, const QString& today, qsizetype kept)
{
    // Only the base name, a dash and an ISO date match, and the date must also parse; the glob
    // below is looser.
    const QRegularExpression pattern(u"^%1-(\\d{4}-\\d{2}-\\d{2})\\.json$"_s.arg(QRegularExpression::escape(baseName)));
    struct Copy {
        QString name;
        QDate date;
        QDateTime modified;
    };
    QList<Copy> copies;
    std::optional<Copy> reference;
    for (const auto& entry : folder.entryInfoList(
             { baseName + u"-*.json"_s }, QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System)) {
        const auto match = pattern.match(entry.fileName());
        const auto date = match.hasMatch() ? QDate::fromString(match.captured(1), Qt::ISODate) : QDate();
        if (!date.isValid() || entry.isSymLink() || !entry.isFile())
            continue;
#ifdef Q_OS_UNIX
        if (entry.ownerId() != ::getuid())
            continue;
#endif
        Copy copy { entry.fileName(), date, entry.lastModified().toUTC() };
        if (copy.name == today)
            reference = copy;
        else
            copies.append(std::move(copy));
    }
    // Without today's copy there is no reference for either order, so nothing is removed.
    if (!reference)
        return;
    const auto others = kept - 1;
    if (copies.size() <= others)
        return;
    QSet<QString> keep;
    const auto keepNewest = [&](auto later, auto newer) {
        std::stable_sort(copies.begin(), copies.end(), [&](const Copy& a, const Copy& b) {
            const bool aLater = later(a);
            const bool bLater = later(b);
            // Copies later than the reference sort after all others, whatever their value; among
            // the rest, the newer comes first.
            return aLater != bLater ? bLater : newer(a, b);
        });
        for (qsizetype i = 0; i < others; ++i)
            keep.insert(copies[i].name);
    };
    // With kept 3 and other copies of days 1, 2, 3 and 5 against today's day 4, the date pass
    // orders 3, 2, 1, 5 and keeps 3 and 2. Whatever the time pass keeps stays as well.
    keepNewest([&](const Copy& c) { return c.date > reference->date; },
        [](const Copy& a, const Copy& b) { return a.date > b.date; });
    keepNewest([&](const Copy& c) { return c.modified > reference->modified; },
        [](const Copy& a, const Copy& b) { return a.modified > b.modified; });
    for (const auto& copy : std::as_const(copies))
        if (!keep.contains(copy.name))
            QFile::remove(folder.filePath(copy.name));
}

void removeLeftovers(const QString& path)
{
    const QFileInfo info(path);
    const QRegularExpression pattern(u"^%1\\.[A-Za-z0-9]{6}$"_s.arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.dir();
    for (const auto& name : folder.entryList({ info.fileName() + u".??????"_s }, QDir::Files | QDir::Hidden))
        if (pattern.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

QString asidePath(const QString& path, const QDateTime& now)
{
    const QFileInfo info(path);
    return info.dir().filePath(
        info.completeBaseName() + u".defekt-"_s + QString::number(now.toSecsSinceEpoch()) + u".json"_s);
}

}
