#pragma once

#include "aiconfig.h"
#include "aiprovider.h"
#include "cards/reading.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantMap>
#include <functional>
#include <optional>

class AnswerStream;
class Journal;

// Runs the one language-model task of the application: the interpretation of a reading or the answer to a question
// about it. The answer grows in `text` as it streams in and is stored in its journal when it is complete. Per
// reading it keeps the last failure and the chat input not yet sent; none of this is saved.
class Interpreter : public QObject {
    Q_OBJECT
    // Empty while no run is in progress; otherwise the reading's id in upper case.
    Q_PROPERTY(QString runningID READ runningIDText NOTIFY runningIDChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningIDChanged)
    // The question the current run answers; empty for an interpretation and when idle.
    Q_PROPERTY(QString question READ questionText NOTIFY questionChanged)
    Q_PROPERTY(bool answering READ isAnswering NOTIFY questionChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // Cheaper than comparing `text` in a binding: a long answer is not copied for every piece.
    Q_PROPERTY(bool hasText READ hasText NOTIFY textChanged)
    // Per reading (keyed by its id in upper case): the last failure, and the chat input not yet sent.
    Q_PROPERTY(QVariantMap errors READ errorsMap NOTIFY errorsChanged)
    Q_PROPERTY(QVariantMap drafts READ draftsMap NOTIFY draftsChanged)
    // The reading whose last run was stopped for the length of its answer, in upper case, and the question that run
    // answered (empty for an interpretation). The text that arrived stays in `text` and on screen; empty otherwise.
    Q_PROPERTY(QString cutID READ cutIDText NOTIFY cutChanged)
    Q_PROPERTY(QString cutQuestion READ cutQuestion NOTIFY cutChanged)
    // While a run is in progress: false until its first piece has come.
    Q_PROPERTY(bool hasFirstPiece READ hasFirstPiece NOTIFY firstPieceChanged)

public:
    // Far beyond any real interpretation or answer; a server that goes on is stopped there, before the window chokes
    // on the text or the journal stores it.
    static constexpr qsizetype maxAnswerCharacters = 200'000;

    // Answers are stored in `journal`, which must outlive every run started here; `config` says where the models are.
    Interpreter(Journal* journal, AIConfig config, QObject* parent = nullptr);
    // Where the models are reached; the screens' own searches and checks go there too.
    [[nodiscard]] const AIConfig& config() const { return m_config; }
    ~Interpreter() override;

    [[nodiscard]] const std::optional<QUuid>& runningID() const { return m_runningID; }
    [[nodiscard]] const std::optional<QString>& question() const { return m_question; }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] const QHash<QUuid, QString>& errors() const { return m_errors; }
    [[nodiscard]] const QHash<QUuid, QString>& drafts() const { return m_drafts; }

    [[nodiscard]] QString runningIDText() const;
    [[nodiscard]] bool hasText() const { return !m_text.isEmpty(); }
    [[nodiscard]] QVariantMap errorsMap() const;
    [[nodiscard]] QVariantMap draftsMap() const;
    [[nodiscard]] bool isRunning() const { return m_runningID.has_value(); }
    [[nodiscard]] QString questionText() const { return m_question.value_or(QString()); }
    [[nodiscard]] bool isAnswering() const { return m_question.has_value(); }
    [[nodiscard]] QString cutIDText() const;
    [[nodiscard]] QString cutQuestion() const { return m_cutQuestion; }

    // The reading's last failure, or empty.
    [[nodiscard]] QString error(const QUuid& id) const { return m_errors.value(id); }
    [[nodiscard]] QString draft(const QUuid& id) const { return m_drafts.value(id); }
    void setDraft(const QUuid& id, const QString& text);

    // For the screens, which name readings by their id text.
    Q_INVOKABLE void setDraftFor(const QString& id, const QString& text) { setDraft(QUuid::fromString(id), text); }
    Q_INVOKABLE void startReading(const QString& id, ProviderKind::Kind provider);
    Q_INVOKABLE void askAbout(const QString& question, const QString& id, ProviderKind::Kind provider);

    // Interprets the reading; on success the journal holds the answer as the reading's interpretation.
    void start(const Reading& reading, AIProvider provider);
    // Answers a question about the reading; on success question and answer are appended to its conversation.
    void ask(const QString& question, const Reading& reading, AIProvider provider);
    Q_INVOKABLE void cancel();
    // Forgets the failures of earlier runs, once the provider they were asked of is no longer chosen; a running
    // reading keeps its own.
    Q_INVOKABLE void clearErrors();

    // The pace of the running answer as a quiet line: "Das Modell denkt nach … 3 s" before its first piece, then
    // "erste Antwort nach 1,2 s · 38 Wörter/s"; empty when nothing runs. Read afresh on every call, from the clock.
    Q_INVOKABLE [[nodiscard]] QString paceText() const;
    [[nodiscard]] bool hasFirstPiece() const { return m_firstPieceMs >= 0; }
    // The line for a run that took `firstPieceMs` to its first piece and wrote `words` in the `writingMs` since; a
    // negative firstPieceMs is a run still waiting, `writingMs` then counting the wait.
    [[nodiscard]] static QString paceLine(qint64 firstPieceMs, qint64 words, qint64 writingMs);

Q_SIGNALS:
    void runningIDChanged();
    void questionChanged();
    void textChanged();
    // One piece appended to `text`, for views that append instead of re-reading the whole answer.
    void appended(const QString& piece);
    void errorsChanged();
    void draftsChanged();
    void cutChanged();
    void firstPieceChanged();

private:
    struct Run;
    void run(const QUuid& id, const std::optional<QString>& question, const QString& system,
        const QList<ChatMessage>& messages, AIProvider provider,
        std::function<void(const QString&, const AnswerSource&)> complete);
    void end(const std::shared_ptr<Run>& run, const std::optional<QString>& error);

    void setRunningID(const std::optional<QUuid>& id);
    void countWords(QStringView piece);
    void setQuestion(const std::optional<QString>& question);
    void setText(const QString& text);
    void setCut(const std::optional<QUuid>& id, const QString& question);

    QPointer<Journal> m_journal;
    const AIConfig m_config;
    std::optional<QUuid> m_runningID;
    std::optional<QString> m_question;
    QString m_text;
    QHash<QUuid, QString> m_errors;
    QHash<QUuid, QString> m_drafts;
    std::optional<QUuid> m_cutID;
    QString m_cutQuestion;
    std::shared_ptr<Run> m_task; // the most recent run
    // The pace of the running answer: since when it runs, when its first piece came (-1 before), and its words.
    QElapsedTimer m_clock;
    qint64 m_firstPieceMs = -1;
    qint64 m_words = 0;
    bool m_inWord = false;
};
