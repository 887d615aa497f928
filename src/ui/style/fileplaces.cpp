/*
 * Static helpers behind the file dialogs, working on local file URLs. They pick a starting folder
 * from the remembered last folder, the documents folder or home, and store the folder of each
 * chosen file in the settings. They also fit a name's ending to the chosen format, turn typed text
 * into a URL against the folder on show, and check a choice before it is used. Most of them pass
 * non-local URLs through unchanged or answer false for them. The only state kept is the remembered
 * folder in the settings.
 */
#include "fileplaces.h"

#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// The endings the app writes and reads; a name ending in one of them names that format.
const QStringList knownSuffixes { u"md"_s, u"markdown"_s, u"pdf"_s, u"png"_s, u"json"_s, u"txt"_s };

// The empty check keeps an unset setting or location from counting as a folder.
bool isDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}

QUrl FilePlaces::startFolder()
{
    // The remembered folder may have been removed or unmounted since, so it is checked before use.
    const auto remembered = Settings::store().value(QLatin1StringView(SettingsKey::lastFolder)).toString();
    if (isDirectory(remembered))
        return QUrl::fromLocalFile(remembered);
    // On a fresh account the documents folder is often only a name the desktop would use.
    const auto documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isDirectory(documents))
        return QUrl::fromLocalFile(documents);
    return homeFolder();
}

void FilePlaces::remember(const QUrl& file)
{
    // Only a local file has a folder to remember.
    if (!file.isLocalFile())
        return;
    // "/home/a/Juni.pdf" gives "/home/a".
    const auto folder = QFileInfo(file.toLocalFile()).absolutePath();
    if (isDirectory(folder))
        Settings::store().setValue(QLatin1StringView(SettingsKey::lastFolder), folder);
}

QUrl FilePlaces::homeFolder()
{
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl FilePlaces::parentFolder(const QUrl& folder)
{
    QDir dir(folder.toLocalFile());
    // When the URL is not local or cdUp fails, as when the parent does not exist, the folder comes
    // back unchanged.
    if (!folder.isLocalFile() || !dir.cdUp())
        return folder;
    return QUrl::fromLocalFile(dir.absolutePath());
}

QString FilePlaces::withSuffix(const QString& name, const QString& suffix)
{
    if (suffix.isEmpty() || name.isEmpty())
        return name;
    const auto dot = name.lastIndexOf(u'.');
    // A dot at the start names a hidden file, not an ending.
    if (dot > 0) {
        const auto ending = name.sliced(dot + 1);
        // The same ending in any letter case is kept as typed: "Juni.PDF" with "pdf" stays.
        if (ending.compare(suffix, Qt::CaseInsensitive) == 0)
            return name;
        // Only the known endings are replaced: "notes.txt" with "md" gives "notes.md".
        if (knownSuffixes.contains(ending.toLower()))
            return name.left(dot + 1) + suffix;
    }
    // Reached for unknown endings and for dot-files: ".config" with "md" gives ".config.md".
    return name + u'.' + suffix;
}

QUrl FilePlaces::withSuffixUrl(const QUrl& file, const QString& suffix)
{
    if (!file.isLocalFile())
        return file;
    const QFileInfo info(file.toLocalFile());
    // Only the file name changes; the folder stays the same.
    return QUrl::fromLocalFile(info.dir().filePath(withSuffix(info.fileName(), suffix)));
}

QUrl FilePlaces::resolve(const QUrl& folder, const QString& typed)
{
    auto text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // A typed or pasted file URL is taken as it stands.
    if (text.startsWith(u"file:"_s))
        return QUrl(text);
    // "~/x" becomes the home path plus "/x"; "~user" is not expanded and is read relative to the
    // folder.
    if (text == u'~' || text.startsWith(u"~/"_s))
        text = QDir::homePath() + text.sliced(1);
    const auto path = QDir::isAbsolutePath(text) ? text : QDir(folder.toLocalFile()).filePath(text);
    // cleanPath folds "." and "..": "../a.md" typed in "/home/a/docs" gives "/home/a/a.md".
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

bool FilePlaces::exists(const QUrl& url)
{
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

bool FilePlaces::isFolder(const QUrl& url)
{
    return url.isLocalFile() && isDirectory(url.toLocalFile());
}

QString FilePlaces::fileName(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).fileName();
}

QString FilePlaces::nativePath(const QUrl& url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
}

QString FilePlaces::problem(const QUrl& file, bool saving)
{
    // An empty or non-local choice counts as no name at all.
    if (!file.isLocalFile() || file.toLocalFile().isEmpty())
        return tr("Bitte einen Dateinamen angeben.");
    const QFileInfo info(file.toLocalFile());
    if (info.isDir())
        return tr("„%1“ ist ein Ordner.").arg(info.fileName());
    // Opening needs only an existing file; the folder checks below apply to saving only.
    if (!saving)
        return info.exists() ? QString() : tr("Die Datei „%1“ gibt es nicht.").arg(info.fileName());
    const auto folder = info.absolutePath();
    if (!isDirectory(folder))
        return tr("Den Ordner „%1“ gibt es nicht.").arg(QDir::toNativeSeparators(folder));
    // A folder that exists but is not writable is reported before the save is tried.
    if (!QFileInfo(folder).isWritable())
        return tr("In den Ordner „%1“ kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(folder));
    return {};
}
