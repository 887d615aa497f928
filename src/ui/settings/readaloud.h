#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QTextToSpeech;

// Reads an interpretation or an answer aloud with the system's speech engine, in the app's language and the voice
// chosen in the settings. One text at a time: reading another stops the one before. Where no engine can speak,
// `available` is false and `unavailableReason` says why.
class ReadAloud : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QString unavailableReason READ unavailableReason NOTIFY availableChanged)
    // True from the moment the engine starts speaking until it is done or stopped.
    Q_PROPERTY(bool speaking READ speaking NOTIFY speakingChanged)
    // What is being read, as the caller named it (the interpretation, a message); empty when nothing is.
    Q_PROPERTY(QString speakingKey READ speakingKey NOTIFY speakingChanged)
    // The engine speaking the current text: from the moment it reports its Speaking state (also where it has no audio
    // device to speak to) until it is done, fails or is stopped here. An engine without audio may never report that
    // a stopped text ended, so a stop here ends it at once.
    Q_PROPERTY(bool engineSpeaking READ engineSpeaking NOTIFY engineStateChanged)
    // The names of the voices of the app's language, and the one chosen ("" for the engine's own choice).
    Q_PROPERTY(QStringList voices READ voices NOTIFY availableChanged)
    Q_PROPERTY(QString voice READ voice WRITE setVoice NOTIFY voiceChanged)
    // What the settings offer: "Wie im System", then the voices; and the index of the one chosen among them.
    Q_PROPERTY(QStringList voiceChoices READ voiceChoices NOTIFY availableChanged)
    Q_PROPERTY(int voiceChoice READ voiceChoice WRITE setVoiceChoice NOTIFY voiceChanged)

public:
    explicit ReadAloud(QObject* parent = nullptr);
    ~ReadAloud() override;

    [[nodiscard]] bool available() const { return m_available; }
    [[nodiscard]] QString unavailableReason() const { return m_reason; }
    [[nodiscard]] bool speaking() const { return !m_key.isEmpty(); }
    [[nodiscard]] QString speakingKey() const { return m_key; }
    [[nodiscard]] bool engineSpeaking() const { return m_engineSpeaking; }
    [[nodiscard]] QStringList voices() const;
    [[nodiscard]] static QString voice();
    void setVoice(const QString& name);
    [[nodiscard]] QStringList voiceChoices() const;
    [[nodiscard]] int voiceChoice() const;
    void setVoiceChoice(int index);

    // Reads `markdown` aloud under the name `key`; the same key again while it reads stops it.
    Q_INVOKABLE void toggle(const QString& markdown, const QString& key);
    Q_INVOKABLE void read(const QString& markdown, const QString& key);
    Q_INVOKABLE void stop();

    // What is read of a model's Markdown: its text without the markers, a heading ended so that the voice pauses
    // after it, every block on a line of its own.
    [[nodiscard]] static QString spokenText(const QString& markdown);

Q_SIGNALS:
    void availableChanged();
    void speakingChanged();
    void voiceChanged();
    void engineStateChanged();

private:
    void setKey(const QString& key);
    void setEngineSpeaking(bool speaking);
    void applyVoice();
    void checkEngine();

    std::unique_ptr<QTextToSpeech> m_speech;
    bool m_available = false;
    QString m_reason;
    QString m_key;
    // Set by read() until the engine leaves Ready: a state change to Ready before that is not the end of the text.
    bool m_starting = false;
    bool m_engineSpeaking = false;
};
