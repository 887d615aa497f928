#include "readaloud.h"

#include "platform/languages.h"
#include "platform/settings.h"

#include <QTextBlock>
#include <QTextDocument>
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
    m_speech = std::make_unique<QTextToSpeech>();
    connect(m_speech.get(), &QTextToSpeech::stateChanged, this, &ReadAloud::engineStateChanged);
    connect(m_speech.get(), &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused) {
            m_starting = false;
            return;
        }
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

bool ReadAloud::engineSpeaking() const
{
    return m_speech && m_speech->state() == QTextToSpeech::Speaking;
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
}

void ReadAloud::stop()
{
    if (m_speech && m_speech->state() != QTextToSpeech::Ready)
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    m_starting = false;
    setKey({});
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
    document.setMarkdown(markdown, QTextDocument::MarkdownNoHTML | QTextDocument::MarkdownDialectGitHub);
    QStringList lines;
    for (auto block = document.begin(); block.isValid(); block = block.next()) {
        auto text = block.text().trimmed();
        // Images are left as their placeholder character by the reader.
        text.remove(QChar::ObjectReplacementCharacter);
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
