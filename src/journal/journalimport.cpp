#include "journalimport.h"

#include "platform/memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks the top-level array of a document that did not parse, element by element, knowing only strings, escapes and
// nesting: enough to cut a damaged file at the elements that are still whole.
class ElementScanner {
public:
    explicit ElementScanner(QByteArrayView data)
        : m_data(data)
    {
    }

    // Moves past the array's "[" (and a byte order mark and white space before it); false when the data does not
    // start an array.
    bool open()
    {
        if (m_data.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        skipWhite();
        if (m_at >= m_data.size() || m_data[m_at] != '[')
            return false;
        ++m_at;
        return true;
    }

    // The next element's bytes, or nothing at the array's end or the data's end.
    std::optional<QByteArrayView> next()
    {
        for (;;) {
            skipWhite();
            if (m_at >= m_data.size() || m_data[m_at] == ']')
                return std::nullopt;
            if (m_data[m_at] != ',')
                break;
            ++m_at;
        }
        const auto begin = m_at;
        int depth = 0;
        bool inString = false;
        for (; m_at < m_data.size(); ++m_at) {
            const char c = m_data[m_at];
            if (inString) {
                if (c == '\\')
                    ++m_at;
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break; // the array's own end, or a stray closer: the element ends before it
                if (--depth == 0) {
                    ++m_at;
                    break;
                }
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        m_at = std::min(m_at, m_data.size());
        // A stray closer at the top level is not the array's end: it belongs to a damaged element and is passed.
        if (m_at == begin)
            ++m_at;
        return m_data.sliced(begin, m_at - begin);
    }

    [[nodiscard]] double done() const { return m_data.isEmpty() ? 1.0 : double(m_at) / double(m_data.size()); }

private:
    void skipWhite()
    {
        while (m_at < m_data.size() && isWhite(m_data[m_at]))
            ++m_at;
    }

    QByteArrayView m_data;
    qsizetype m_at = 0;
};

}

QString JournalImport::summary(qsizetype added, qsizetype known, qsizetype unreadable)
{
    // Whole sentences per count rather than numerus forms: German has no catalogue of its own to hold them.
    const QLocale locale;
    QStringList parts;
    if (added == 0)
        parts.append(tr("Keine Legung übernommen"));
    else if (added == 1)
        parts.append(tr("1 Legung übernommen"));
    else
        parts.append(tr("%1 Legungen übernommen").arg(locale.toString(added)));
    if (known == 1)
        parts.append(tr("1 war schon da"));
    else if (known > 1)
        parts.append(tr("%1 waren schon da").arg(locale.toString(known)));
    if (unreadable == 1)
        parts.append(tr("1 war nicht lesbar"));
    else if (unreadable > 1)
        parts.append(tr("%1 waren nicht lesbar").arg(locale.toString(unreadable)));
    return parts.join(u", "_s) + u'.';
}

qint64 JournalImport::largestFile()
{
    // Decoded, a journal takes about three times its file's size; an eighth of the memory leaves room for the rest.
    constexpr qint64 mebibyte = qint64(1) << 20;
    const auto memory = Memory::physicalBytes();
    if (memory <= 0)
        return 1024 * mebibyte;
    return std::clamp(memory / 8, 256 * mebibyte, 1024 * mebibyte);
}

JournalImport::Result JournalImport::read(const QString& path, const Progress& progress, qint64 limit)
{
    Result result;
    const auto native = QDir::toNativeSeparators(path);
    const auto notAFile = [&] {
        result.failure = tr("%1 ist keine Datei, sondern ein Ordner, ein Gerät oder eine Pipe, und wird nicht gelesen.")
                             .arg(native);
        return result;
    };
    const auto tooLarge = [&] {
        const QLocale locale;
        result.failure = tr("Die Datei %1 ist größer als %2 und damit kein Tagebuch.")
                             .arg(native, locale.formattedDataSize(limit, 0));
        return result;
    };
    const auto unreadable = [&](const QString& reason) {
        result.failure = tr("Die Datei %1 konnte nicht gelesen werden (%2).").arg(native, reason);
        return result;
    };
    QFile file(path);
#ifdef Q_OS_UNIX
    // Opened without waiting, so that a pipe nobody writes cannot hold the import in open(), and judged by what was
    // opened rather than by the name, which may lead elsewhere a moment later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(qt_error_string(errno));
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notAFile();
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unreadable(file.errorString());
    }
#else
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
        return notAFile();
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
#endif
    const auto size = file.size();
    if (size > limit)
        return tooLarge();

    // Read in pieces, each a chance to stop; reading is the first tenth of the work. A file that grows while it is
    // read is cut off at the limit too.
    constexpr qint64 piece = qint64(4) << 20;
    QByteArray data;
    data.reserve(qsizetype(size));
    for (;;) {
        const auto before = data.size();
        data.resize(before + qsizetype(std::min(piece, limit + 1 - before)));
        const auto got = file.read(data.data() + before, data.size() - before);
        if (got < 0) {
            result.failure = tr("Die Datei %1 konnte nicht gelesen werden (%2).").arg(native, file.errorString());
            return result;
        }
        data.resize(before + qsizetype(got));
        if (data.size() > limit)
            return tooLarge();
        if (got == 0)
            break;
        if (progress && !progress(0.1 * double(data.size()) / double(std::max<qint64>(size, data.size())))) {
            result.stopped = true;
            return result;
        }
    }
    file.close();
    if (!progress)
        return decode(std::move(data));
    return decode(std::move(data), [&progress](double done) { return progress(0.1 + 0.9 * done); });
}

JournalImport::Result JournalImport::decode(QByteArray data, const Progress& progress)
{
    Result result;
    if (auto whole = ReadingJson::decode(data)) {
        result.readings = std::move(*whole);
        return result;
    }

    ElementScanner scanner(data);
    if (!scanner.open()) {
        result.failure = tr("Die Datei enthält keine Legungen: Ein Tagebuch ist eine JSON-Liste von Legungen.");
        return result;
    }
    qsizetype count = 0;
    while (const auto element = scanner.next()) {
        if (auto reading = Reading::fromJson(*element))
            result.readings.append(std::move(*reading));
        else
            ++result.unreadable;
        if (progress && ++count % 256 == 0 && !progress(scanner.done())) {
            result.stopped = true;
            return result;
        }
    }
    return result;
}
