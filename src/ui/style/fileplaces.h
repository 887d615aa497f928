#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the file dialogs start and what a choice of the user's means: the folders that exist, the name's ending that
// follows the chosen format, a typed name or path read against the folder on show.
class FilePlaces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The folder last saved to or opened from while it exists, else the desktop's documents folder while that exists,
    // else the home folder.
    Q_INVOKABLE [[nodiscard]] static QUrl startFolder();
    // Remembers the folder of a chosen file for the next dialog.
    Q_INVOKABLE static void remember(const QUrl& file);
    Q_INVOKABLE [[nodiscard]] static QUrl homeFolder();
    Q_INVOKABLE [[nodiscard]] static QUrl parentFolder(const QUrl& folder);

    // The name with the ending of the chosen format: a known ending of another format is replaced, any other name gets
    // the ending added ("Juni.md" as PDF is "Juni.pdf", "Juni 1.5" is "Juni 1.5.pdf"). An empty suffix leaves it.
    Q_INVOKABLE [[nodiscard]] static QString withSuffix(const QString& name, const QString& suffix);
    Q_INVOKABLE [[nodiscard]] static QUrl withSuffixUrl(const QUrl& file, const QString& suffix);
    // What the user typed into a dialog's name field, read against the folder on show: a bare name, a relative path,
    // an absolute one or one below "~". Empty for an empty entry.
    Q_INVOKABLE [[nodiscard]] static QUrl resolve(const QUrl& folder, const QString& typed);
    Q_INVOKABLE [[nodiscard]] static bool exists(const QUrl& url);
    Q_INVOKABLE [[nodiscard]] static bool isFolder(const QUrl& url);
    Q_INVOKABLE [[nodiscard]] static QString fileName(const QUrl& url);
    Q_INVOKABLE [[nodiscard]] static QString nativePath(const QUrl& url);
    // Why the file cannot be saved to or opened, in a sentence; empty when nothing stands in the way that can be seen
    // before trying.
    Q_INVOKABLE [[nodiscard]] static QString problem(const QUrl& file, bool saving);
};
