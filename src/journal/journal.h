#pragma once

#include "cards/reading.h"
#include "ownmeanings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class JournalFiles;
class SnapshotWriter;

// The one persistent list of readings, newest first, saved to its JSON file after every change, off the window's
// thread.
class Journal : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY readingsChanged)
    // Grows with every change of the readings, so that bindings over lookups re-evaluate.
    Q_PROPERTY(int revision READ revision NOTIFY readingsChanged)
    // The unreadable journal this start moved aside, while the message about it shows; empty otherwise.
    Q_PROPERTY(QUrl movedAside READ movedAside NOTIFY errorChanged)
    // The user's own words for the cards, kept in "karten.json" beside the journal.
    Q_PROPERTY(OwnMeanings* ownMeanings READ ownMeanings CONSTANT)

public:
    using Clock = std::function<QDateTime()>;

    // Loads the file at `url`; never fails, problems end up in error(). `now` names the backup of an unreadable file
    // and tells the day of each save for the daily copies.
    explicit Journal(const QUrl& url, QObject* parent = nullptr, Clock now = &QDateTime::currentDateTimeUtc);

    // The journal's real place: "Velamora/tagebuch.json" in the user's application-data folder.
    [[nodiscard]] static QUrl defaultUrl();

    // How many daily copies of the journal are kept.
    static constexpr qsizetype keptBackups = 14;
    // The folder of the daily copies of the journal at `path`: "Sicherungen" beside it.
    [[nodiscard]] static QString backupFolder(const QString& path);
    // The folder of this journal's daily copies, made if it is missing, for the user's file manager.
    Q_INVOKABLE QUrl backupFolderUrl() const;

    // Waits for the saves still under way; nothing is lost when the journal goes.
    ~Journal() override;

    // Returns once every change so far is written, or its failure is in error(). Saves otherwise happen on a thread
    // of their own, and the window never waits for the disk.
    void flush();

    [[nodiscard]] const QList<Reading>& readings() const { return m_readings; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    // The failed save, else a failed daily copy, else empty.
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] int count() const { return int(m_readings.size()); }
    [[nodiscard]] int revision() const { return m_revision; }

    // The follow-ups of a base reading, oldest first.
    [[nodiscard]] QList<Reading> followUps(const QUuid& of) const;
    // The other members of the reading's family: its base first, then the base's follow-ups, oldest first.
    [[nodiscard]] QList<Reading> related(const Reading& to) const;
    [[nodiscard]] std::optional<Reading> operator[](const std::optional<QUuid>& id) const;

    void add(const Reading& reading);
    // Removes the reading and its follow-ups.
    void remove(const QUuid& id);
    void setInterpretation(const QString& text, const QUuid& id);
    // Stores a new version of the interpretation and shows it. Where an earlier version has been talked about, `mark`
    // ("Neue Deutung mit …") goes into the conversation, so that the reader and the model see where it changed.
    void addVersion(const QString& text, const AnswerSource& source, const QUuid& id, const QString& mark);
    // Shows another version; removes one (never the last). Out-of-range indexes change nothing.
    void showVersion(qsizetype index, const QUuid& id);
    void removeVersion(qsizetype index, const QUuid& id);
    void appendChat(const QList<ChatMessage>& messages, const QUuid& id);
    void setNotes(const QString& text, const QUuid& id);

    struct Merge {
        qsizetype added = 0;
        // Readings whose id the journal already held, or that came twice.
        qsizetype known = 0;
    };
    // Takes in the readings whose id it does not hold, follow-up links and all, each where its date places it among
    // the others, and saves once.
    Merge merge(const QList<Reading>& readings);

    // A merge worked out away from the window's thread, against the readings as they were then: taking it in costs
    // next to nothing there, however many readings it brings.
    struct PreparedMerge {
        // The journal's readings after the merge.
        QList<Reading> readings;
        // The readings it brings in, for a journal that changed meanwhile.
        QList<Reading> fresh;
        Merge counts;
        int revision = -1;
        // The daily cards among `readings`, found there too.
        QList<std::pair<QUuid, QDateTime>> dailyCards;
    };
    // merge() of `readings` into `current`, the journal's readings at `revision`. Safe on any thread.
    [[nodiscard]] static PreparedMerge prepareMerge(
        const QList<Reading>& current, int revision, const QList<Reading>& readings);
    // Takes in a prepared merge; when the journal changed since it was worked out, merges its new readings here.
    Merge apply(PreparedMerge prepared);

    [[nodiscard]] QUrl movedAside() const { return m_movedAside; }
    [[nodiscard]] OwnMeanings* ownMeanings() const { return m_ownMeanings; }

    // The daily card of the user's calendar day `day`, if one was drawn; the newest, should a file hold more.
    [[nodiscard]] std::optional<Reading> dailyCard(QDate day) const;
    // Today's daily card, by the journal's clock in the user's time zone, or undefined.
    Q_INVOKABLE QVariant todaysCard() const;
    // Adds today's daily card with this card and returns its id; empty, and nothing added, when today has one already
    // or the number is no card's. `own`: picked from the reader's own deck rather than drawn here.
    Q_INVOKABLE QString drawDailyCard(int card, bool own = false);

    // For the screens, which name readings by their id text.
    // The reading with this id, or undefined.
    Q_INVOKABLE QVariant reading(const QString& id) const;
    Q_INVOKABLE bool contains(const QString& id) const { return reading(id).isValid(); }
    Q_INVOKABLE void addReading(const Reading& reading) { add(reading); }
    Q_INVOKABLE void removeReading(const QString& id);
    Q_INVOKABLE void setReadingNotes(const QString& id, const QString& text) { setNotes(text, QUuid::fromString(id)); }
    Q_INVOKABLE void showReadingVersion(const QString& id, int index) { showVersion(index, QUuid::fromString(id)); }
    Q_INVOKABLE void removeReadingVersion(const QString& id, int index) { removeVersion(index, QUuid::fromString(id)); }
    // The other members of the reading's family, as Journal::related() lists them.
    Q_INVOKABLE QVariantList relatedReadings(const QString& id) const;
    Q_INVOKABLE QVariantList followUpReadings(const QString& id) const;

Q_SIGNALS:
    void readingsChanged();
    void errorChanged();

private:
    friend class JournalFiles;

    void load();
    void save();
    // The outcome of the newest save that has ended, reported by the writer.
    void takeOutcome();
    void setError(const std::optional<QString>& error);
    // Gives every reading after the first with the same id a fresh one.
    void giveDuplicatesNewIDs();
    // The file a save of `path` writes: the final target when `path` is a symbolic link.
    [[nodiscard]] static QString writtenPath(const QString& path);
    // Moves an unreadable file aside; false when it stays in place.
    bool moveAside();
    qsizetype indexOf(const QUuid& id) const;
    [[nodiscard]] static QList<std::pair<QUuid, QDateTime>> findDailyCards(const QList<Reading>& readings);

    QList<Reading> m_readings;
    // The ids and times of the daily cards among the readings, in their order: the sidebar asks for today's card after
    // every change, and a large journal may hold a million readings but has one daily card a day.
    QList<std::pair<QUuid, QDateTime>> m_dailyCards;
    std::optional<QString> m_error;
    // A failed daily copy: told until a later day's copy succeeds, while the saves go on.
    std::optional<QString> m_backupError;
    QUrl m_url;
    QUrl m_movedAside;
    Clock m_now;
    // An unreadable file that could not be moved aside: it is never overwritten.
    bool m_guardUnreadable = false;
    int m_revision = 0;
    std::unique_ptr<SnapshotWriter> m_writer;
    OwnMeanings* m_ownMeanings = nullptr;
};
