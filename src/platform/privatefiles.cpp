#include "privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

bool PrivateFiles::makeFolder(const QString& path)
{
    QStringList missing;
    for (auto folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo(folder).exists();) {
        missing.prepend(folder);
        const auto parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    // Made with their mode rather than changed afterwards, so that no moment exists in which others could enter.
    for (const auto& folder : std::as_const(missing))
        QDir().mkdir(folder, folderMode);
    return QFileInfo(path).isDir();
}

bool PrivateFiles::restrict(const QString& path)
{
    return QFile::setPermissions(path, fileMode);
}

void PrivateFiles::restrictNewFiles()
{
#ifdef Q_OS_UNIX
    ::umask(S_IRWXG | S_IRWXO);
#endif
}
