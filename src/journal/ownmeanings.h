#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class SnapshotWriter;

// The user's own words for the cards ("Meine Bedeutung"), kept in "karten.json" beside the journal and as safely as
// the journal: replaced atomically, copied once a day into "Sicherungen", an unreadable file moved aside and never
// overwritten, for the user alone. Kept in memory at once and written shortly after the typing stops, off the
// window's thread.
//
// The file is one compact JSON object, {"cards":[{"meaning":"…","number":7}, …]}, the cards in number order, only
// those with words. Keys it does not know are ignored; a card entry without a number from 1 to 36 or with a meaning
// that is no text makes the file unreadable.
class OwnMeanings : public QObject {
    Q_OBJECT
    // The failed load or save, else a failed daily copy, else empty.
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    // Grows with every change of the words, so that bindings over text() re-evaluate.
    Q_PROPERTY(int revision READ revision NOTIFY textsChanged)
    // How many cards have words.
    Q_PROPERTY(int count READ count NOTIFY textsChanged)

public:
    using Clock = std::function<QDateTime()>;
    // The words by card number; a card without words has no entry.
    using Texts = QMap<int, QString>;

    // How long after the last keystroke the words are written.
    static constexpr int saveDelayMs = 500;

    // Loads the file at `path`; never fails, problems end up in error(). `now` names the backup of an unreadable file
    // and tells the day of each save for the daily copies.
    explicit OwnMeanings(const QString& path, QObject* parent = nullptr, Clock now = &QDateTime::currentDateTimeUtc);
    // Writes what is still waiting; nothing typed is lost when the words go.
    ~OwnMeanings() override;

    // "karten.json" in the folder of the journal at `journalPath`.
    [[nodiscard]] static QString pathBeside(const QString& journalPath);

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] const Texts& texts() const { return m_texts; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] int revision() const { return m_revision; }
    [[nodiscard]] int count() const { return int(m_texts.size()); }

    // The user's words for the card; empty when there are none.
    Q_INVOKABLE QString text(int card) const { return m_texts.value(card); }
    // Keeps the words at once and writes them saveDelayMs after the last change; empty words remove the card's entry.
    // A number outside 1...36 is ignored.
    Q_INVOKABLE void setText(int card, const QString& text);
    // The lexicon's search: the cards, in card order, whose number, name, keywords, meanings or words here hold the
    // query, without regard to case and diacritics.
    Q_INVOKABLE QList<int> findCards(const QString& query) const;

    // Returns once every change so far is written, or its failure is in error().
    void flush();

    struct Merge {
        // Cards that had no words and now have the imported ones.
        int added = 0;
        // Cards whose words differed: the imported words were appended after a blank line, so that neither is lost.
        int extended = 0;
    };
    // Takes in words from a journal copy, then saves at once. Words already held, wholly, are not repeated.
    Merge merge(const Texts& texts);
    // "Eigene Bedeutungen zu 3 Karten übernommen.", or empty when nothing changed.
    [[nodiscard]] static QString summary(const Merge& merge);

    // The file's contents.
    [[nodiscard]] static QByteArray encode(const Texts& texts);
    // The words of a file's contents, or nothing when they do not decode.
    [[nodiscard]] static std::optional<Texts> decode(QByteArrayView data);
    // The value of "cards" alone, as the journal's JSON copy carries it.
    [[nodiscard]] static QByteArray encodeCards(const Texts& texts);
    [[nodiscard]] static std::optional<Texts> decodeCards(QByteArrayView data);

Q_SIGNALS:
    // The words of one card changed.
    void textChanged(int card);
    void textsChanged();
    void errorChanged();

private:
    void load();
    bool moveAside();
    void save();
    void takeOutcome();
    void setError(const std::optional<QString>& error);
    void changed(int card);

    QString m_path;
    Clock m_now;
    Texts m_texts;
    std::optional<QString> m_error;
    std::optional<QString> m_backupError;
    QTimer m_saveTimer;
    int m_revision = 0;
    // An unreadable file that could not be moved aside: it is never overwritten.
    bool m_guardUnreadable = false;
    std::unique_ptr<SnapshotWriter> m_writer;
};
