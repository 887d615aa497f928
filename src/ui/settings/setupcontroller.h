#pragma once

#include "ai/interpreter.h"
#include "ai/ollama.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The local-model setup assistant's state while its sheet is open: it looks for a usable local model every few
// seconds, tells a missing server from a daemon without a model, and downloads the model recommended for this
// machine. It stores nothing; the local provider finds the new model through its automatic rule.
class SetupController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Searching until the first check is done, then NoServer, NoModel or Ready.
    // Where the models are reached: the configuration of the app's interpreter.
    Q_PROPERTY(Interpreter* interpreter READ interpreter WRITE setInterpreter NOTIFY interpreterChanged)
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    // The label of the model found, while the stage is Ready.
    Q_PROPERTY(QString readyLabel READ readyLabel NOTIFY stageChanged)
    // True exactly while a download runs.
    Q_PROPERTY(bool downloading READ downloading NOTIFY downloadingChanged)
    // False until the running download reports its first fraction.
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // The message of the last failed download; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The recommendation for this machine's memory, fixed while the sheet is open.
    Q_PROPERTY(QString offerModel READ offerModel NOTIFY offerChanged)
    Q_PROPERTY(int offerGigabytes READ offerGigabytes NOTIFY offerChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    enum class Stage { Searching, NoServer, NoModel, Ready };
    Q_ENUM(Stage)

    // Between two checks while the sheet is open.
    static constexpr int pollMilliseconds = 3000;

    explicit SetupController(QObject* parent = nullptr);

    [[nodiscard]] Interpreter* interpreter() const { return m_interpreter; }
    void setInterpreter(Interpreter* interpreter)
    {
        m_interpreter = interpreter;
        m_config = interpreter ? interpreter->config() : AIConfig();
        Q_EMIT interpreterChanged();
    }
    void setConfig(const AIConfig& config) { m_config = config; }
    [[nodiscard]] Stage stage() const { return m_stage; }
    [[nodiscard]] QString readyLabel() const { return m_readyLabel; }
    [[nodiscard]] bool downloading() const { return m_pull != nullptr; }
    [[nodiscard]] bool hasProgress() const { return m_hasProgress; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] QString offerModel() const { return m_offer.model; }
    [[nodiscard]] int offerGigabytes() const { return m_offer.gigabytes; }
    [[nodiscard]] bool active() const { return m_active; }

    // The sheet opens: starts again at Searching without error or progress, with a fresh recommendation, checks
    // at once and then keeps polling.
    Q_INVOKABLE void start();
    // The sheet goes away, however it was closed: the polling ends and a running download is cancelled, silently.
    Q_INVOKABLE void stop();
    // Downloads the recommended model through the Ollama daemon; a check follows as soon as it ends.
    Q_INVOKABLE void download();
    // Opens Ollama's download page in the browser; a browser that does not open shows nothing.
    Q_INVOKABLE void openDownloadPage();

Q_SIGNALS:
    void interpreterChanged();
    void stageChanged();
    void downloadingChanged();
    void progressChanged();
    void errorChanged();
    void offerChanged();
    void activeChanged();

private:
    void check(bool poll);
    void poll();
    void schedule();
    void downloadEnded();
    void setStage(Stage stage, const QString& readyLabel = {});
    void setProgress(bool has, double progress);
    void setError(const QString& error);

    QPointer<Interpreter> m_interpreter;
    AIConfig m_config;
    Stage m_stage = Stage::Searching;
    QString m_readyLabel;
    QString m_error;
    Ollama::Offer m_offer;
    double m_progress = 0;
    bool m_hasProgress = false;
    bool m_active = false;
    Ollama::Pull* m_pull = nullptr; // present exactly while a download runs
    // Parent of every running check; replaced on stop so that checks still under way report nothing.
    QObject* m_checks = nullptr;
    QTimer m_timer;
};
