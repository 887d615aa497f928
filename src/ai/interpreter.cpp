/*
 * Drives one streamed model answer at a time and keeps the state the screens show about it. start
 * and ask build their prompts and a completion callback that writes into the journal, then run
 * cancels any earlier run, resets the text, cut, pace counters and the reading's error, and
 * connects the new stream's piece, finished and failed signals. Each handler holds only a weak
 * pointer to its Run and ignores it once ended is set, so a superseded stream cannot touch the new
 * answer. end is the shared exit: it marks the run ended, schedules the stream's deletion, records
 * an error, restores an unsent question as the draft and clears the running state.
 */
#include "interpreter.h"

#include "aiservice.h"
#include "journal/journal.h"
#include "platform/languages.h"
#include "prompt.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// The user's words for the reading's cards, when the user lets the model have them.
Prompt::OwnWords ownWords(const Journal& journal, const Reading& reading)
{
    return Prompt::ownWordsToShare(reading, journal.ownMeanings()->texts());
}

}

// question is empty for an interpretation; complete runs at most once, from the finished handler,
// because end sets ended right after it.
struct Interpreter::Run {
    QUuid id;
    std::optional<QString> question;
    QPointer<AnswerStream> stream;
    std::function<void(const QString&, const AnswerSource&)> complete;
    bool ended = false;
};

Interpreter::Interpreter(Journal* journal, AIConfig config, QObject* parent)
    : QObject(parent)
    , m_journal(journal)
    , m_config(std::move(config))
{
}

Interpreter::~Interpreter()
{
    // A stream still going is cancelled so it does not keep working after the interpreter is gone.
    if (m_task && m_task->stream)
        m_task->stream->cancel();
}

QString Interpreter::runningIDText() const
{
    // The same upper-case text without braces that the error and draft maps use as keys.
    return m_runningID ? m_runningID->toString(QUuid::WithoutBraces).toUpper() : QString();
}

static QVariantMap byIdText(const QHash<QUuid, QString>& entries)
{
    QVariantMap map;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        map.insert(it.key().toString(QUuid::WithoutBraces).toUpper(), it.value());
    return map;
}

QVariantMap Interpreter::errorsMap() const
{
    return byIdText(m_errors);
}

QVariantMap Interpreter::draftsMap() const
{
    return byIdText(m_drafts);
}

void Interpreter::setDraft(const QUuid& id, const QString& text)
{
    // Empty text removes the entry, so the map holds only non-empty drafts; the signal is emitted
    // even when nothing changed.
    if (text.isEmpty())
        m_drafts.remove(id);
    else
        m_drafts.insert(id, text);
    Q_EMIT draftsChanged();
}

void Interpreter::start(const Reading& reading, AIProvider provider)
{
    if (!m_journal)
        return;
    const auto related = m_journal->related(reading);
    // The callback holds a QPointer and does nothing if the journal is gone before the answer
    // arrives.
    const QPointer<Journal> target(m_journal);
    const auto id = reading.id;
    run(id, std::nullopt, Prompt::system(false, reading),
        Prompt::forInterpretation(reading, related, ownWords(*m_journal, reading)), provider,
        [target, id](const QString& answer, const AnswerSource& source) {
            if (!target)
                return;
            const auto writer = QStringList { source.provider, source.model }.join(u" · "_s);
            target->addVersion(
                answer, source, id, QCoreApplication::translate("Interpreter", "Neue Deutung mit %1").arg(writer));
        });
}

void Interpreter::ask(const QString& question, const Reading& reading, AIProvider provider)
{
    if (!m_journal)
        return;
    const auto trimmed = question.trimmed();
    // Sending a question clears its draft; if the run fails or is cancelled, end puts the question
    // back.
    if (m_drafts.remove(reading.id) > 0)
        Q_EMIT draftsChanged();
    const auto related = m_journal->related(reading);
    const QPointer<Journal> target(m_journal);
    const auto id = reading.id;
    run(id, trimmed, Prompt::system(true, reading),
        Prompt::forChat(reading, related, trimmed, ownWords(*m_journal, reading)), provider,
        [target, id, trimmed](const QString& answer, const AnswerSource& source) {
            if (target)
                target->appendChat(
                    { { ChatMessage::Role::user, trimmed }, { ChatMessage::Role::assistant, answer, source } }, id);
        });
}

void Interpreter::startReading(const QString& id, ProviderKind::Kind provider)
{
    if (!m_journal)
        return;
    // When the journal has no reading for the id, nothing starts.
    if (const auto reading = (*m_journal)[QUuid::fromString(id)])
        start(*reading, provider);
}

void Interpreter::askAbout(const QString& question, const QString& id, ProviderKind::Kind provider)
{
    if (!m_journal)
        return;
    if (const auto reading = (*m_journal)[QUuid::fromString(id)])
        ask(question, *reading, provider);
}

void Interpreter::cancel()
{
    // When no run exists or the last one already ended, this does nothing, so a second call has no
    // effect.
    if (!m_task || m_task->ended)
        return;
    if (m_task->stream)
        m_task->stream->cancel();
    // A missing error marks a cancellation: no message is stored, but an unsent question still
    // returns to its draft.
    end(m_task, std::nullopt);
}

void Interpreter::clearErrors()
{
    const auto removed
        = m_errors.removeIf([this](const auto& entry) { return !m_runningID || entry.key() != *m_runningID; });
    if (removed > 0)
        Q_EMIT errorsChanged();
}

void Interpreter::run(const QUuid& id, const std::optional<QString>& question, const QString& system,
    const QList<ChatMessage>& messages, AIProvider provider,
    std::function<void(const QString&, const AnswerSource&)> complete)
{
    // One run at a time: a run still in progress is cancelled, so that none of its pieces reach the new answer and
    // its end stores nothing.
    cancel();
    // The last run's text goes first, so that no screen picks it up as the start of the new answer.
    setText(QString());
    setCut(std::nullopt, QString());
    // The pace is measured from here, before any screen sees the run start.
    m_clock.start();
    m_words = 0;
    m_inWord = false;
    // The signal is emitted only when an earlier run had reached its first piece.
    if (m_firstPieceMs >= 0) {
        m_firstPieceMs = -1;
        Q_EMIT firstPieceChanged();
    }
    setRunningID(id);
    setQuestion(question);
    if (m_errors.remove(id) > 0)
        Q_EMIT errorsChanged();

    auto task = std::make_shared<Run>();
    task->id = id;
    task->question = question;
    task->complete = std::move(complete);
    task->stream = AIService::stream(m_config, system, messages, provider, this);
    // m_task now points at the new run; the old Run lives on only while one of its handlers holds
    // a lock on it.
    m_task = task;

    const std::weak_ptr<Run> weak = task;
    connect(task->stream, &AnswerStream::piece, this, [this, weak](const QString& piece) {
        const auto task = weak.lock();
        if (!task || task->ended)
            return;
        // With 199,990 characters stored and a 15-character piece, room is 10; if the tenth
        // character is a high surrogate, only 9 are taken. With no room left, nothing is taken and
        // the run is cut.
        auto room = maxAnswerCharacters - m_text.size();
        if (piece.size() > room && room > 0 && piece.at(room - 1).isHighSurrogate())
            --room; // never half a character
        const auto taken = piece.size() > room ? piece.first(room) : piece;
        // Words and the first-piece time are counted only for the part that is kept.
        countWords(taken);
        if (!taken.isEmpty()) {
            m_text += taken;
            Q_EMIT appended(taken);
            Q_EMIT textChanged();
        }
        if (taken.size() < piece.size()) {
            // Stopped within the piece: nothing more of this answer is read, and its end stores nothing.
            task->stream->cancel();
            setCut(task->id, task->question.value_or(QString()));
            end(task,
                QCoreApplication::translate("Interpreter", "Die Antwort war ungewöhnlich lang und wurde abgebrochen."));
        }
    });
    connect(task->stream, &AnswerStream::finished, this, [this, weak] {
        const auto task = weak.lock();
        if (!task || task->ended)
            return;
        // An answer of only whitespace counts as no answer.
        const auto answer = m_text.trimmed();
        if (answer.isEmpty()) {
            end(task,
                QCoreApplication::translate(
                    "Interpreter", "Das Modell hat keinen Text geliefert. Versuche es noch einmal."));
            return;
        }
        // complete runs before end, and end with an empty message stores no error and restores no
        // draft.
        task->complete(answer, AnswerSource::now(task->stream->writer(), task->stream->model()));
        end(task, QString());
    });
    connect(task->stream, &AnswerStream::failed, this, [this, weak](const QString& message) {
        if (const auto task = weak.lock(); task && !task->ended)
            end(task, message);
    });
}

// `error` is empty after success, a message after a failure, and nothing after a cancellation.
void Interpreter::end(const std::shared_ptr<Run>& run, const std::optional<QString>& error)
{
    // ended is set first, so any signal the stream still sends is ignored by the handlers.
    run->ended = true;
    if (run->stream)
        run->stream->deleteLater();
    // Both a cancellation (no value) and a message count as failure; only an empty string means
    // success.
    const bool failed = !error || !error->isEmpty();
    if (error && !error->isEmpty()) {
        m_errors.insert(run->id, *error);
        Q_EMIT errorsChanged();
    }
    // An unanswered question goes back into an empty input field; a new draft stays.
    if (failed && run->question && m_drafts.value(run->id).isEmpty()) {
        m_drafts.insert(run->id, *run->question);
        Q_EMIT draftsChanged();
    }
    // m_text is kept, so the finished or partial answer stays readable until the next run clears
    // it.
    setRunningID(std::nullopt);
    setQuestion(std::nullopt);
}

void Interpreter::countWords(QStringView piece)
{
    if (piece.isEmpty())
        return;
    // Only a piece with some non-space character sets the first-piece time, and only the first
    // such piece does.
    if (m_firstPieceMs < 0 && !piece.trimmed().isEmpty()) {
        m_firstPieceMs = m_clock.elapsed();
        Q_EMIT firstPieceChanged();
    }
    // A word is counted at each change from space to non-space; m_inWord carries over between
    // pieces, so "hel" then "lo world" counts 2.
    for (const auto c : piece) {
        const bool inWord = !c.isSpace();
        if (inWord && !m_inWord)
            ++m_words;
        m_inWord = inWord;
    }
}

QString Interpreter::paceText() const
{
    // Before any run the clock is invalid, and with no run in progress the line is empty.
    if (!m_runningID || !m_clock.isValid())
        return {};
    const auto now = m_clock.elapsed();
    // While waiting, the whole time elapsed is passed; after the first piece, only the time since
    // it.
    return paceLine(m_firstPieceMs, m_words, m_firstPieceMs < 0 ? now : now - m_firstPieceMs);
}

QString Interpreter::paceLine(qint64 firstPieceMs, qint64 words, qint64 writingMs)
{
    const auto locale = Lang::locale();
    // The wait is shown in whole seconds, truncated: 3,999 ms shows as 3.
    if (firstPieceMs < 0)
        return QCoreApplication::translate("Interpreter", "Das Modell denkt nach … %1 s")
            .arg(locale.toString(writingMs / 1000));
    const auto first = QCoreApplication::translate("Interpreter", "erste Antwort nach %1 s")
                           .arg(locale.toString(double(firstPieceMs) / 1000.0, 'f', 1));
    // A speed from the first moments of writing says nothing yet.
    if (writingMs < 500)
        return first;
    return first + u" · "_s
        + QCoreApplication::translate("Interpreter", "%1 Wörter/s")
              .arg(locale.toString(qRound64(double(words) * 1000.0 / double(writingMs))));
}

void Interpreter::setRunningID(const std::optional<QUuid>& id)
{
    // Like the other setters, this emits only on a real change, so bindings are not woken for
    // nothing.
    if (m_runningID == id)
        return;
    m_runningID = id;
    Q_EMIT runningIDChanged();
}

void Interpreter::setQuestion(const std::optional<QString>& question)
{
    if (m_question == question)
        return;
    m_question = question;
    Q_EMIT questionChanged();
}

QString Interpreter::cutIDText() const
{
    return m_cutID ? m_cutID->toString(QUuid::WithoutBraces).toUpper() : QString();
}

void Interpreter::setCut(const std::optional<QUuid>& id, const QString& question)
{
    if (m_cutID == id && m_cutQuestion == question)
        return;
    m_cutID = id;
    m_cutQuestion = question;
    Q_EMIT cutChanged();
}

void Interpreter::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}
