#include "readaloud.h"

#include "platform/languages.h"
#include "platform/settings.h"

#include <QEventLoop>
#include <QMutex>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextToSpeech>
#include <QVoice>

using namespace Qt::StringLiterals;

// The engine, on its own thread: everything that may wait for a speech server happens here. It tells the window's
// thread what happens through `report`.
class Speaker : public QObject {
public:
    using Report = std::function<void(std::function<void(ReadAloud&)>)>;

    Speaker(const QString& engine, const QLocale& locale, const QString& voice, Report report, QEventLoop& loop)
        : m_report(std::move(report))
        , m_loop(loop)
    {
        // The engine's constructor already talks to its server.
        m_speech = engine.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(engine, this);
        connect(m_speech, &QTextToSpeech::stateChanged, this, &Speaker::takeState);
        m_speech->setLocale(locale);
        setVoice(voice);
        QStringList voices;
        for (const auto& candidate : m_speech->availableVoices())
            voices.append(candidate.name());
        voices.removeDuplicates();
        const bool working = m_speech->state() != QTextToSpeech::Error;
        m_report([working, error = m_speech->errorString(), voices](
                     ReadAloud& readAloud) { readAloud.engineStarted(working, error, voices); });
    }

    void report(std::function<void(ReadAloud&)> call) const { m_report(std::move(call)); }

    void say(const QString& markdown, int text)
    {
        const auto spoken = ReadAloud::spokenText(markdown);
        if (spoken.isEmpty()) {
            m_report([text](ReadAloud& readAloud) { readAloud.engineEndedText(text); });
            return;
        }
        if (m_speech->state() != QTextToSpeech::Ready)
            m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
        m_starting = true;
        m_text = text;
        m_speech->say(spoken);
        // An engine that never reported the end of a stopped text is still Speaking, and says so no more.
        if (m_speech->state() == QTextToSpeech::Speaking)
            m_report([text](ReadAloud& readAloud) { readAloud.engineSpeakingText(text); });
    }

    void stop()
    {
        if (m_speech->state() != QTextToSpeech::Ready)
            m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
        m_starting = false;
    }

    void setVoice(const QString& name)
    {
        for (const auto& candidate : m_speech->availableVoices()) {
            if (candidate.name() == name) {
                m_speech->setVoice(candidate);
                return;
            }
        }
    }

    void quit() { m_loop.quit(); }

private:
    void takeState(QTextToSpeech::State state)
    {
        const int text = m_text;
        if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused) {
            m_starting = false;
            m_report([text](ReadAloud& readAloud) { readAloud.engineSpeakingText(text); });
            return;
        }
        if (state == QTextToSpeech::Error) {
            m_report(
                [text, error = m_speech->errorString()](ReadAloud& readAloud) { readAloud.engineFailed(text, error); });
        } else if (!m_starting) {
            // Ready while a new text starts is the end of the one before it, already over for the screen.
            m_report([text](ReadAloud& readAloud) { readAloud.engineEndedText(text); });
        }
        m_starting = false;
    }

    Report m_report;
    QEventLoop& m_loop;
    QTextToSpeech* m_speech = nullptr;
    // The number of the text said last, and whether it has not yet left the Ready state.
    int m_text = 0;
    bool m_starting = false;
};

// Calls from the window's thread to the engine's. Those sent before the engine exists wait here for it.
struct ReadAloud::Channel {
    QMutex mutex;
    Speaker* speaker = nullptr;
    QList<std::function<void(Speaker&)>> waiting;
    bool closed = false;

    void send(std::function<void(Speaker&)> call)
    {
        const QMutexLocker lock(&mutex);
        if (closed)
            return;
        if (speaker)
            deliver(std::move(call));
        else
            waiting.append(std::move(call));
    }

    void open(Speaker* opened)
    {
        const QMutexLocker lock(&mutex);
        speaker = opened;
        for (auto& call : std::exchange(waiting, {}))
            deliver(std::move(call));
    }

    void close()
    {
        const QMutexLocker lock(&mutex);
        speaker = nullptr;
        closed = true;
        waiting.clear();
    }

private:
    // Queued even on the engine's own thread, so that calls keep their order; dropped if the speaker goes first.
    void deliver(std::function<void(Speaker&)> call)
    {
        QMetaObject::invokeMethod(
            speaker, [target = speaker, call = std::move(call)] { call(*target); }, Qt::QueuedConnection);
    }
};

ReadAloud::ReadAloud(QObject* parent)
    : QObject(parent)
    , m_channel(std::make_shared<Channel>())
{
    // Only the plugins' descriptions are read here; no engine is started on this thread.
    if (QTextToSpeech::availableEngines().isEmpty())
        return;
    m_engine = Engine::starting;
    m_answerLimit.setSingleShot(true);
    m_answerLimit.setInterval(answerLimit);
    connect(&m_answerLimit, &QTimer::timeout, this, &ReadAloud::engineSilent);
    // A session may name its engine (the tests, which have no sound, name one that needs no server).
    const auto engine = qEnvironmentVariable("VELAMORA_SPEECH_ENGINE");
    const auto locale = Lang::isEnglish() ? QLocale(QLocale::English) : QLocale(QLocale::German);
    // The engine's start is the first call: it is answered when the engine reports that it started.
    m_sent = 1;
    m_answerLimit.start();
    m_thread = BackgroundWork::start(
        this, { u"speech"_s },
        [channel = m_channel, engine, locale, chosen = voice(), self = this](const BackgroundWork::Control& control) {
            // What is reported reaches this object on its own thread, and nothing does once it is gone.
            auto report = [&control, self](std::function<void(ReadAloud&)> call) {
                control.post([self, call = std::move(call)] { call(*self); });
            };
            QEventLoop loop;
            Speaker speaker(engine, locale, chosen, report, loop);
            speaker.report([](ReadAloud& readAloud) { readAloud.engineAnswered(1); });
            channel->open(&speaker);
            loop.exec();
            channel->close();
        },
        [] {});
}

ReadAloud::~ReadAloud()
{
    m_channel->send([](Speaker& speaker) { speaker.quit(); });
    // A moment for the engine to close; one stuck in a call of its library is left to end with the process.
    if (!m_thread.wait(std::chrono::milliseconds(300)))
        m_thread.release();
}

void ReadAloud::send(std::function<void(Speaker&)> call)
{
    const auto number = ++m_sent;
    m_channel->send([call = std::move(call), number](Speaker& speaker) {
        call(speaker);
        speaker.report([number](ReadAloud& readAloud) { readAloud.engineAnswered(number); });
    });
    if (!m_answerLimit.isActive())
        m_answerLimit.start();
}

void ReadAloud::engineAnswered(quint64 call)
{
    m_answered = std::max(m_answered, call);
    if (m_answered >= m_sent)
        m_answerLimit.stop();
    else
        m_answerLimit.start();
    if (m_engine == Engine::silent)
        setEngine(Engine::ready);
}

void ReadAloud::engineSilent()
{
    if (m_answered >= m_sent || m_engine == Engine::missing || m_engine == Engine::failed)
        return;
    m_text++;
    setEngineSpeaking(false);
    setKey({});
    setEngine(Engine::silent);
}

void ReadAloud::engineStarted(bool working, const QString& error, const QStringList& voices)
{
    m_voices = voices;
    setEngine(working ? Engine::ready : Engine::failed, error);
    // The voice list changed with the engine's start even where its state did not.
    Q_EMIT availableChanged();
    Q_EMIT voiceChanged();
}

void ReadAloud::engineSpeakingText(int text)
{
    if (text == m_text && !m_key.isEmpty())
        setEngineSpeaking(true);
}

void ReadAloud::engineEndedText(int text)
{
    if (text != m_text)
        return;
    setEngineSpeaking(false);
    setKey({});
}

void ReadAloud::engineFailed(int text, const QString& error)
{
    setEngine(Engine::failed, error);
    engineEndedText(text);
}

void ReadAloud::setEngine(Engine engine, const QString& error)
{
    if (engine == m_engine && error == m_error)
        return;
    m_engine = engine;
    m_error = error;
    Q_EMIT availableChanged();
}

QString ReadAloud::unavailableReason() const
{
    switch (m_engine) {
    case Engine::missing:
        return tr("Auf diesem System ist keine Sprachausgabe eingerichtet.");
    case Engine::starting:
        return tr("Die Sprachausgabe wird gestartet.");
    case Engine::failed:
        return tr("Die Sprachausgabe lässt sich nicht starten: %1").arg(m_error);
    case Engine::silent:
        return tr("Die Sprachausgabe antwortet nicht.");
    case Engine::ready:
        break;
    }
    return {};
}

QStringList ReadAloud::voiceChoices() const
{
    return QStringList { tr("Wie im System") } + voices();
}

int ReadAloud::voiceChoice() const
{
    return int(voices().indexOf(voice())) + 1;
}

void ReadAloud::setVoiceChoice(int index)
{
    setVoice(index > 0 ? voices().value(index - 1) : QString());
}

QString ReadAloud::voice()
{
    return Settings::store().value(QLatin1StringView(SettingsKey::speechVoice)).toString();
}

void ReadAloud::setVoice(const QString& name)
{
    if (name == voice())
        return;
    auto store = Settings::store();
    if (name.isEmpty())
        store.remove(QLatin1StringView(SettingsKey::speechVoice));
    else
        store.setValue(QLatin1StringView(SettingsKey::speechVoice), name);
    if (m_engine != Engine::missing)
        send([name](Speaker& speaker) { speaker.setVoice(name); });
    Q_EMIT voiceChanged();
}

void ReadAloud::toggle(const QString& markdown, const QString& key)
{
    if (m_key == key)
        stop();
    else
        read(markdown, key);
}

void ReadAloud::read(const QString& markdown, const QString& key)
{
    if (!available() || key.isEmpty() || markdown.trimmed().isEmpty())
        return;
    const int text = ++m_text;
    setEngineSpeaking(false);
    setKey(key);
    // Turned into what is spoken there too: a long answer's Markdown is no work for the window.
    send([markdown, text](Speaker& speaker) { speaker.say(markdown, text); });
}

void ReadAloud::stop()
{
    if (m_key.isEmpty() && !m_engineSpeaking)
        return;
    ++m_text;
    setEngineSpeaking(false);
    setKey({});
    send([](Speaker& speaker) { speaker.stop(); });
}

void ReadAloud::setEngineSpeaking(bool speaking)
{
    if (m_engineSpeaking == speaking)
        return;
    m_engineSpeaking = speaking;
    Q_EMIT engineStateChanged();
}

void ReadAloud::setKey(const QString& key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT speakingChanged();
}

QString ReadAloud::spokenText(const QString& markdown)
{
    // Qt's own Markdown reader, as the screen uses: what it shows is what is read, never a "#" or a "**". HTML is not
    // interpreted, and the document is never laid out or shown, so nothing it names is loaded.
    QTextDocument document;
    document.setMarkdown(markdown,
        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownNoHTML | QTextDocument::MarkdownDialectGitHub));
    QStringList lines;
    for (auto block = document.begin(); block.isValid(); block = block.next()) {
        // An image is read as its alt text, as the screen shows it.
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const auto fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                text += fragment.charFormat().stringProperty(QTextFormat::ImageAltText);
            else
                text += fragment.text();
        }
        text = text.trimmed();
        if (text.isEmpty())
            continue;
        if (block.blockFormat().headingLevel() > 0) {
            // A heading ends like a sentence, so the voice stops a moment before what follows.
            if (!text.back().isPunct())
                text += u'.';
            lines.append(text);
            lines.append(QString());
            continue;
        }
        lines.append(text);
    }
    return lines.join(u'\n').trimmed();
}
