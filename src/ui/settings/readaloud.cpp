#include "readaloud.h"

#include "platform/languages.h"
#include "platform/settings.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextToSpeech>
#include <QVoice>

using namespace Qt::StringLiterals;

ReadAloud::ReadAloud(QObject* parent)
    : QObject(parent)
{
    if (QTextToSpeech::availableEngines().isEmpty()) {
        m_reason = tr("Auf diesem System ist keine Sprachausgabe eingerichtet.");
        return;
    }
    // A session may name its engine: speech-dispatcher's client waits for its server without a limit on the window's
    // thread, so a session without sound (the tests) names flite, which needs no server.
    const auto engine = qEnvironmentVariable("VELAMORA_SPEECH_ENGINE");
    m_speech = engine.isEmpty() ? std::make_unique<QTextToSpeech>() : std::make_unique<QTextToSpeech>(engine);
    connect(m_speech.get(), &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused) {
            m_starting = false;
            setEngineSpeaking(!m_key.isEmpty());
            return;
        }
        setEngineSpeaking(false);
        if (state == QTextToSpeech::Error)
            checkEngine();
        if (!m_starting || state == QTextToSpeech::Error)
            setKey({});
        m_starting = false;
    });
    m_speech->setLocale(Lang::isEnglish() ? QLocale(QLocale::English) : QLocale(QLocale::German));
    applyVoice();
    checkEngine();
}

ReadAloud::~ReadAloud() = default;

void ReadAloud::checkEngine()
{
    const bool available = m_speech && m_speech->state() != QTextToSpeech::Error;
    const auto reason = available
        ? QString()
        : tr("Die Sprachausgabe lässt sich nicht starten: %1").arg(m_speech ? m_speech->errorString() : QString());
    if (available == m_available && reason == m_reason)
        return;
    m_available = available;
    m_reason = reason;
    Q_EMIT availableChanged();
}

QStringList ReadAloud::voices() const
{
    QStringList names;
    if (m_speech)
        for (const auto& voice : m_speech->availableVoices())
            names.append(voice.name());
    names.removeDuplicates();
    return names;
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
    applyVoice();
    Q_EMIT voiceChanged();
}

void ReadAloud::applyVoice()
{
    if (!m_speech)
        return;
    const auto chosen = voice();
    for (const auto& candidate : m_speech->availableVoices()) {
        if (candidate.name() == chosen) {
            m_speech->setVoice(candidate);
            return;
        }
    }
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
    if (!m_available || key.isEmpty())
        return;
    const auto text = spokenText(markdown);
    if (text.trimmed().isEmpty())
        return;
    if (m_speech->state() != QTextToSpeech::Ready)
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    m_starting = true;
    setKey(key);
    m_speech->say(text);
    // An engine that never reported the end of a stopped text is still Speaking, and says so no more.
    if (m_speech->state() == QTextToSpeech::Speaking)
        setEngineSpeaking(true);
}

void ReadAloud::stop()
{
    if (m_speech && m_speech->state() != QTextToSpeech::Ready)
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    m_starting = false;
    setEngineSpeaking(false);
    setKey({});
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
