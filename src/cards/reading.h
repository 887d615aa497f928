#pragma once

#include "lenormandcard.h"
#include "spread.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <optional>

// Who wrote a model's answer: the provider's name as the user knows it ("Claude", a local server's name), the model,
// and when the answer was complete. All empty for answers stored before it was recorded.
struct AnswerSource {
    QString provider;
    QString model;
    // Seconds since 2001-01-01 00:00:00 UTC, as a reading's date.
    std::optional<double> date;

    friend bool operator==(const AnswerSource&, const AnswerSource&) = default;

    [[nodiscard]] bool isEmpty() const { return provider.isEmpty() && model.isEmpty() && !date; }
    // "Claude · claude-sonnet-4-5 · 17.12.2026 14:03", the date in the user's locale; empty when nothing is known.
    [[nodiscard]] QString line() const;
    // Written by `provider` and `model` just now.
    [[nodiscard]] static AnswerSource now(const QString& provider, const QString& model);
};

// One message of the conversation about an interpretation.
struct ChatMessage {
    enum class Role { user, assistant };

    Role role = Role::user;
    QString text;
    // Of an assistant's answer.
    AnswerSource source {};
    // Empty for a message; versionKind for the line that marks where a new interpretation took over.
    QString kind {};

    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;

    [[nodiscard]] static QString roleText(Role role);
    [[nodiscard]] static std::optional<Role> roleFrom(const QString& text);
    [[nodiscard]] static QString versionKind() { return QStringLiteral("version"); }
    [[nodiscard]] bool marksVersion() const { return kind == versionKind(); }
};

// One version of a reading's interpretation: the text as the model wrote it and who wrote it.
struct InterpretationVersion {
    QString text;
    AnswerSource source;

    friend bool operator==(const InterpretationVersion&, const InterpretationVersion&) = default;
};

size_t qHash(const AnswerSource& source, size_t seed = 0) noexcept;
size_t qHash(const ChatMessage& message, size_t seed = 0) noexcept;
size_t qHash(const InterpretationVersion& version, size_t seed = 0) noexcept;

// A laid reading ("Legung"): the topic, the three cards with quintessence and root, how they were found, and what the
// model said about it. Stored as one element of the journal file.
struct Reading {
    Q_GADGET
    Q_DECLARE_TR_FUNCTIONS(Reading)
    // What the screens read; the record itself stays a plain struct for C++.
    Q_PROPERTY(QString readingID READ idText CONSTANT)
    Q_PROPERTY(QString parentReadingID READ parentIDText CONSTANT)
    Q_PROPERTY(bool isFollowUp READ isFollowUp CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString displayTitle READ displayTitle CONSTANT)
    Q_PROPERTY(QString question MEMBER question CONSTANT)
    Q_PROPERTY(QDateTime dateTime READ dateTime CONSTANT)
    Q_PROPERTY(bool isDeck READ isDeck CONSTANT)
    Q_PROPERTY(QList<int> cardNumbers READ cardNumbers CONSTANT)
    Q_PROPERTY(int essence READ essenceNumber CONSTANT)
    // 0 when there is no root.
    Q_PROPERTY(int root READ rootNumber CONSTANT)
    Q_PROPERTY(QStringList steps READ shownSteps CONSTANT)
    Q_PROPERTY(QString interpretation MEMBER interpretation CONSTANT)
    // How many versions of the interpretation there are (1 for an interpretation stored before versions existed, 0
    // without one), which one is shown (from 0), and the line naming who wrote it (empty when unknown).
    Q_PROPERTY(int versionCount READ versionCount CONSTANT)
    Q_PROPERTY(int shownVersion READ shownVersionIndex CONSTANT)
    Q_PROPERTY(QString sourceLine READ sourceLine CONSTANT)
    // Each message as { role: "user" | "assistant", text, source (who wrote an answer, as a line), version (true for
    // the line that marks a new interpretation) }.
    Q_PROPERTY(QVariantList chatMessages READ chatMessages CONSTANT)
    // False until the first exchange is stored; an empty conversation still counts as present.
    Q_PROPERTY(bool hasChat READ hasChat CONSTANT)
    Q_PROPERTY(QString cardsText READ cardsText CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    // The stored spread as it is ("" for three cards), whether this version can lay it out (a known spread holding the
    // cards it needs), and what the screens need of it.
    Q_PROPERTY(QString spreadId MEMBER spread CONSTANT)
    Q_PROPERTY(bool spreadFits READ spreadFits CONSTANT)
    Q_PROPERTY(QString spreadLabel READ spreadLabel CONSTANT)
    Q_PROPERTY(bool showsQuintessence READ showsQuintessence CONSTANT)
    // 0 when none is stored.
    Q_PROPERTY(int significator READ significatorNumber CONSTANT)
    // The position the relations start from when the user has chosen no card; 0 when there is none.
    Q_PROPERTY(int focusPosition READ focusPosition CONSTANT)
    // Laid from the reader's own deck ("Eigene Karten") rather than drawn here.
    Q_PROPERTY(bool isOwnCards READ isOwnCards CONSTANT)
    Q_PROPERTY(bool isDailyCard READ isDailyCard CONSTANT)

public:
    enum class Mode { numbers, deck };

    QUuid id;
    // Seconds since 2001-01-01 00:00:00 UTC, kept as stored so that a reading reads back to the same instant.
    double date = 0;
    QString question;
    Mode mode = Mode::numbers;
    QList<qint64> numbers;
    QList<qint64> cards;
    qint64 essence = 0;
    std::optional<qint64> root;
    QStringList steps;
    // The shown version's text: what the prompts, the search and the exports take.
    QString interpretation;
    // Every version of the interpretation in the order they were made, and the one shown; empty for a reading
    // interpreted once before versions were recorded. When not empty, versions[shownVersion].text is interpretation.
    QList<InterpretationVersion> versions;
    qsizetype shownVersion = 0;
    std::optional<QUuid> parentID;
    std::optional<QList<ChatMessage>> chat;
    // What the user wrote down about what came of the reading; only for the user, never sent to a model.
    QString notes;
    // The spread's stored form ("line5", "tableau9x4", "day1" for a daily card, …); empty for three cards. Kept as
    // read, so that a spread of a newer version survives the next save.
    QString spread;
    // The card that stands for the person asking, in a tableau.
    std::optional<qint64> significator;
    // Where the cards came from beyond the mode: "own" for the reader's own deck; empty when drawn here.
    QString source;

    friend bool operator==(const Reading&, const Reading&) = default;

    [[nodiscard]] QDateTime dateTime() const;
    [[nodiscard]] static double referenceSeconds(const QDateTime& instant);

    // The longest question the new-reading form takes. Only a hand-edited journal holds a longer one; the screens show
    // that one cut, since laying out a text of megabytes freezes them, while the journal and the prompts keep it whole.
    static constexpr qsizetype longestQuestion = 2000;

    // The most cards any spread lays. A reading holding more (only a hand-edited journal) shows its first ones: the
    // screens lay out a symbol or a card for each, and a million of them would keep the window from ever appearing.
    static constexpr qsizetype mostCards = 36;
    // The most steps of the calculation the reading screen shows, one item each; a note stands for the rest.
    static constexpr qsizetype mostShownSteps = 60;

    // The question, or "Offene Legung" when it is empty.
    [[nodiscard]] QString title() const;
    // The title as the screens show it: cut after longestQuestion characters, with "…" where it was cut.
    [[nodiscard]] QString displayTitle() const;
    // How many UTF-16 units of `text` fit into `length`: `length` itself, or one fewer where the cut would split a
    // surrogate pair.
    [[nodiscard]] static qsizetype cutPosition(const QString& text, qsizetype length);
    // The reading as the plain text block that every prompt carries.
    [[nodiscard]] QString cardsText() const;
    // cardsText of a reading whose "spread" is stored: its spread, then its cards by position (row by row in a
    // tableau), with the quintessence where the spread shows one.
    [[nodiscard]] QString spreadCardsText() const;
    // What the card at `index` (from 0) stands for in its spread: "Position 3 (Mitte)", "Position 1 (Gedanken ·
    // Vergangenheit)", a tableau's "Haus 1 (Der Reiter)", the positions of three cards; "Position 4" where the spread
    // does not fit.
    [[nodiscard]] QString positionLabel(qsizetype index) const;
    // The cards that count as drawn: the three cards, the quintessence and the root.
    [[nodiscard]] QSet<qint64> allCards() const;
    [[nodiscard]] bool isFollowUp() const { return parentID.has_value(); }
    [[nodiscard]] bool isDeck() const { return mode == Mode::deck; }
    // The id in its stored form, upper case without braces; empty for a missing parent.
    [[nodiscard]] QString idText() const;
    [[nodiscard]] QString parentIDText() const;
    // The cards as the screens show them: at most mostCards.
    [[nodiscard]] QList<int> cardNumbers() const;
    // The known spread of the stored form; nothing for a form this version does not know.
    [[nodiscard]] std::optional<Spread::Kind> spreadKind() const { return Spread::fromStoredId(spread); }
    // The spread when this version can lay it out: known, and holding exactly as many cards as it needs. A reading
    // that does not fit is shown as its cards in laid order, without relations.
    [[nodiscard]] std::optional<Spread::Kind> laidSpread() const;
    [[nodiscard]] bool spreadFits() const { return laidSpread().has_value(); }
    // "Große Tafel 9 × 4"; for a form this version does not know, the form itself.
    [[nodiscard]] QString spreadLabel() const;
    // False for a tableau only.
    [[nodiscard]] bool showsQuintessence() const;
    [[nodiscard]] int significatorNumber() const { return int(significator.value_or(0)); }
    [[nodiscard]] int focusPosition() const;
    [[nodiscard]] bool isOwnCards() const { return source == ownSource(); }
    [[nodiscard]] static QString ownSource() { return QStringLiteral("own"); }
    // "Eigene Karten" for the reader's own deck, else the mode's label.
    [[nodiscard]] QString howLaidLabel() const;
    // A card and its place, as a screen reader says it: "Der Fuchs, Haus 14 (Der Fuchs), berührt die Personenkarte"
    // in a tableau, "Der Fuchs, Position 3 (Mitte)" in the line; the card alone where the spread does not fit.
    Q_INVOKABLE [[nodiscard]] QString placeName(int position) const;
    // Every relation of the card at `position`, or none when the spread does not fit.
    Q_INVOKABLE [[nodiscard]] Spread::Relations relations(int position) const;

    // The cards that statistics and the card filter count. A tableau holds every card, so only the cards touching its
    // significator count, without quintessence and root (always 18 and 9); every other reading counts its cards, its
    // quintessence and its root.
    struct Counted {
        QList<qint64> drawn;
        std::optional<qint64> essence;
        std::optional<qint64> root;
        [[nodiscard]] bool contains(qint64 card) const
        {
            return drawn.contains(card) || essence == card || root == card;
        }
    };
    [[nodiscard]] Counted countedCards() const;

    // The steps as the screen shows them: at most mostShownSteps, and a last line that names how many more there are.
    [[nodiscard]] QStringList shownSteps() const;
    [[nodiscard]] int essenceNumber() const { return int(essence); }
    [[nodiscard]] int rootNumber() const { return root ? int(*root) : 0; }
    [[nodiscard]] QVariantList chatMessages() const;
    [[nodiscard]] int versionCount() const;
    [[nodiscard]] int shownVersionIndex() const { return versions.isEmpty() ? 0 : int(shownVersion); }
    [[nodiscard]] QString sourceLine() const;
    // Adds a version written by `source` and shows it. An interpretation from before versions becomes the first.
    void addVersion(const QString& text, const AnswerSource& source);
    // Shows the version at `index`; false when there is none.
    bool showVersion(qsizetype index);
    // Removes the version at `index` and shows its neighbour where it was shown; false for the last one left.
    bool removeVersion(qsizetype index);
    [[nodiscard]] bool hasChat() const { return chat.has_value(); }
    // The id of the reading whose family this one belongs to: its base, or itself.
    [[nodiscard]] QUuid baseID() const { return parentID.value_or(id); }

    // A daily card ("Tageskarte"): one card, which is its own quintessence, without a root.
    [[nodiscard]] bool isDailyCard() const;
    // The calendar day a daily card belongs to, in the user's time zone.
    [[nodiscard]] QDate localDay() const;

    // Past, present and future, as shown beside the cards.
    [[nodiscard]] static const QStringList& positions();

    // The fixed text of a mode, which is also its stored form.
    [[nodiscard]] static QString modeText(Mode mode);
    [[nodiscard]] static std::optional<Mode> modeFrom(const QString& text);
    [[nodiscard]] static QString modeLabel(Mode mode);

    // A reading from six numbers, each in 1...999,999,999. Nothing is made from any other input.
    [[nodiscard]] static std::optional<Reading> fromNumbers(const QList<qint64>& numbers, const QString& question);
    // A reading from three distinct cards in the order they were drawn. Nothing is made from any other input.
    [[nodiscard]] static std::optional<Reading> fromDeck(const QList<qint64>& drawn, const QString& question);
    // The daily card of the day of `now`: the card drawn or picked, titled with its date. Nothing for a number
    // outside 1...36.
    [[nodiscard]] static std::optional<Reading> dailyCard(
        qint64 card, const QDateTime& now = QDateTime::currentDateTimeUtc());
    // A reading of any spread from its cards in laid order: as many distinct cards as the spread holds. Five and nine
    // cards get their quintessence and root with steps as a deck reading; a tableau stores them by the same rule
    // without steps for them, as they never change. `significator` is kept for a tableau only (the Woman when none
    // is given); `own` marks the reader's own deck. Three cards drawn here give exactly what fromDeck gives.
    [[nodiscard]] static std::optional<Reading> fromSpread(Spread::Kind kind, const QList<qint64>& laid,
        const QString& question, std::optional<qint64> significator = std::nullopt, bool own = false);
    [[nodiscard]] static qint64 digitSum(qint64 n);

    // The cards an interpretation names although they are not in `drawn`, in number order, from the application's
    // catalogue. Cards whose noun occurs in `topic` are exempt in that language.
    [[nodiscard]] static QList<LenormandCard> undrawnCards(
        const QString& text, const QSet<qint64>& drawn, const QString& topic);

    // The compact JSON object of a reading, with its keys in their fixed order.
    void appendJson(QByteArray& out) const;
    [[nodiscard]] QByteArray toJson() const;
    // The reading of one JSON object. Strict decoding: a missing required key, a wrong type or an unknown mode or role
    // gives nothing.
    [[nodiscard]] static std::optional<Reading> fromJson(QByteArrayView json);
};

size_t qHash(const Reading& reading, size_t seed = 0) noexcept;

namespace ReadingJson {
// The compact JSON array of readings, in list order.
[[nodiscard]] QByteArray encode(const QList<Reading>& readings);
// The readings of a JSON array, or nothing when the data or any element does not decode.
[[nodiscard]] std::optional<QList<Reading>> decode(const QByteArray& data);
// The same from data that is not needed afterwards, such as a file's contents just read: it is decoded where it lies,
// and read with no copy when it has room for readAhead more bytes (its capacity).
[[nodiscard]] std::optional<QList<Reading>> decode(QByteArray&& data);
inline constexpr qsizetype readAhead = 64;
}
