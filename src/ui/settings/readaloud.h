#pragma once

#include "platform/backgroundwork.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class Speaker;

// Reads an interpretation or an answer aloud with the system's speech engine, in the app's language and the voice
// chosen in the settings. One text at a time: reading another stops the one before. Where no engine can speak,
// `available` is false and `unavailableReason` says why.
//
// The engine lives on a thread of its own: a speech engine's client may wait for its server without a limit (when it
// has no sound to speak to, say), and that must never be the window's thread. Every call here returns at once; the
// engine's states come back as they happen, and an engine that leaves a call unanswered for a few seconds counts as
// unavailable until it answers again.
class ReadAloud : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QString unavailableReason READ unavailableReason NOTIFY availableChanged)
    // True until the engine has answered for the first time (or, for an engine that never does, for a few seconds).
    Q_PROPERTY(bool starting READ starting NOTIFY availableChanged)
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
    // Never waits long for an engine stuck in a call: it is left to end on its own.
    ~ReadAloud() override;

    [[nodiscard]] bool available() const { return m_engine == Engine::ready; }
    [[nodiscard]] QString unavailableReason() const;
    [[nodiscard]] bool starting() const { return m_engine == Engine::starting; }
    [[nodiscard]] bool speaking() const { return !m_key.isEmpty(); }
    [[nodiscard]] QString speakingKey() const { return m_key; }
    [[nodiscard]] bool engineSpeaking() const { return m_engineSpeaking; }
    [[nodiscard]] QStringList voices() const { return m_voices; }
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

    // How long a call may stay unanswered before the engine counts as not answering.
    static constexpr std::chrono::milliseconds answerLimit { 5000 };

Q_SIGNALS:
    void availableChanged();
    void speakingChanged();
    void voiceChanged();
    void engineStateChanged();

private:
    friend class Speaker;
    struct Channel;
    enum class Engine { missing, starting, ready, failed, silent };

    // Runs `call` on the engine's thread, after every call sent before it.
    void send(std::function<void(Speaker&)> call);
    // What the engine's thread reports, on this object's thread. `text` names the text it concerns.
    void engineStarted(bool working, const QString& error, const QStringList& voices);
    void engineSpeakingText(int text);
    void engineEndedText(int text);
    void engineFailed(int text, const QString& error);
    void engineAnswered(quint64 call);
    void engineSilent();

    void setEngine(Engine engine, const QString& error = {});
    void setKey(const QString& key);
    void setEngineSpeaking(bool speaking);

    Engine m_engine = Engine::missing;
    QString m_error;
    QStringList m_voices;
    QString m_key;
    // The number of the text read last; what the engine reports of an earlier one is over for the screen.
    int m_text = 0;
    bool m_engineSpeaking = false;
    // Calls sent to the engine's thread and answered there, counted, and the limit on the oldest unanswered one.
    quint64 m_sent = 0;
    quint64 m_answered = 0;
    QTimer m_answerLimit;
    std::shared_ptr<Channel> m_channel;
    BackgroundWork m_thread;
};
