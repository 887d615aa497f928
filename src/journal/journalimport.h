#pragma once

#include "cards/reading.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Reads readings from a JSON file for the journal to take in: a journal, an export, a backup, or a damaged journal
// that was moved aside, of which every reading that still decodes on its own is recovered. The file is only read.
class JournalImport {
    Q_DECLARE_TR_FUNCTIONS(JournalImport)

public:
    // Called now and then with the share of the work done, 0 to 1; returning false stops the work.
    using Progress = std::function<bool(double done)>;

    struct Result {
        // In file order.
        QList<Reading> readings;
        // Elements of the file's array that did not decode as a reading.
        qsizetype unreadable = 0;
        // The file could not be read, or holds no array of readings at all: why, in a sentence for the user.
        std::optional<QString> failure;
        // Stopped by the progress callback.
        bool stopped = false;
    };

    // "12 Legungen übernommen, 3 waren schon da, 2 waren nicht lesbar.": the parts with nothing to count left out,
    // except the first.
    [[nodiscard]] static QString summary(qsizetype added, qsizetype known, qsizetype unreadable);

    // The largest file read: far beyond any journal a person keeps (a million readings), and far below the memory its
    // readings take once decoded.
    [[nodiscard]] static qint64 largestFile();

    // Reads only a regular file (a pipe or a device would never end) of at most `limit` bytes.
    [[nodiscard]] static Result read(const QString& path, const Progress& progress = {}, qint64 limit = largestFile());
    // The readings of a file's contents: decoded as a whole where they can be, else element by element.
    [[nodiscard]] static Result decode(QByteArray data, const Progress& progress = {});
};
