#include "setupcontroller.h"

#include "ai/localmodel.h"
#include "platform/memory.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

SetupController::SetupController(QObject* parent)
    : QObject(parent)
{
    // The next wait starts when a check has ended, so slow servers never pile up checks.
    m_timer.setSingleShot(true);
    m_timer.setInterval(pollMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &SetupController::poll);
}

void SetupController::start()
{
    // A reopened sheet starts over.
    stop();
    m_offer = Ollama::recommended(Memory::gigabytes());
    Q_EMIT offerChanged();
    setError({});
    setProgress(false, 0);
    setStage(Stage::Searching);
    m_checks = new QObject(this);
    m_active = true;
    Q_EMIT activeChanged();
    check(true);
}

void SetupController::stop()
{
    m_timer.stop();
    if (auto* pull = std::exchange(m_pull, nullptr)) {
        // A cancelled download reports nothing, so it leaves no message.
        pull->cancel();
        pull->deleteLater();
        Q_EMIT downloadingChanged();
    }
    // Later, because a check may be the caller; its answers are ignored from now on.
    if (auto* checks = std::exchange(m_checks, nullptr))
        checks->deleteLater();
    if (m_active) {
        m_active = false;
        Q_EMIT activeChanged();
    }
}

void SetupController::download()
{
    if (!m_active || m_pull)
        return;
    setError({});
    setProgress(false, 0);
    m_pull = Ollama::pull(m_config, m_offer.model, this);
    connect(m_pull, &Ollama::Pull::progress, this, [this](double fraction) { setProgress(true, fraction); });
    connect(m_pull, &Ollama::Pull::finished, this, &SetupController::downloadEnded);
    connect(m_pull, &Ollama::Pull::failed, this, [this](const QString& message) {
        setError(message);
        downloadEnded();
    });
    Q_EMIT downloadingChanged();
}

void SetupController::openDownloadPage()
{
    QDesktopServices::openUrl(Ollama::downloadPage());
}

void SetupController::check(bool poll)
{
    auto* context = m_checks;
    if (!context)
        return;
    // A check of an earlier opening of the sheet may still answer; only the current one counts.
    LocalModel::discover(m_config, context, [this, context, poll](QList<LocalModel> models) {
        if (context != m_checks)
            return;
        if (const auto model = LocalModel::preferred(models)) {
            setStage(Stage::Ready, model->label());
            if (poll)
                schedule();
            return;
        }
        Ollama::isRunning(m_config, context, [this, context, poll](bool running) {
            if (context != m_checks)
                return;
            setStage(running ? Stage::NoModel : Stage::NoServer);
            if (poll)
                schedule();
        });
    });
}

void SetupController::poll()
{
    if (!m_active)
        return;
    // A download keeps the daemon busy and the stage fixed; its own end checks again.
    if (m_pull)
        schedule();
    else
        check(true);
}

void SetupController::schedule()
{
    if (m_active)
        m_timer.start();
}

void SetupController::downloadEnded()
{
    if (auto* pull = std::exchange(m_pull, nullptr))
        pull->deleteLater();
    Q_EMIT downloadingChanged();
    check(false);
}

void SetupController::setStage(Stage stage, const QString& readyLabel)
{
    if (stage == m_stage && readyLabel == m_readyLabel)
        return;
    m_stage = stage;
    m_readyLabel = readyLabel;
    Q_EMIT stageChanged();
}

void SetupController::setProgress(bool has, double progress)
{
    if (has == m_hasProgress && progress == m_progress)
        return;
    m_hasProgress = has;
    m_progress = progress;
    Q_EMIT progressChanged();
}

void SetupController::setError(const QString& error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
