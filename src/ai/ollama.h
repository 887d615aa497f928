#pragma once

#include "aierror.h"
#include "network.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

struct AIConfig;

// What the setup assistant needs of the Ollama daemon: whether it runs, which model suits this machine, and the
// download of that model.
namespace Ollama {

// The model recommended for this machine and its approximate download size, shown to the user.
struct Offer {
    QString model;
    int gigabytes = 0;

    friend bool operator==(const Offer&, const Offer&) = default;
};

[[nodiscard]] size_t qHash(const Offer& offer, size_t seed = 0);

// Calls `done` once, later on the main thread, with whether the daemon at AIConfig::ollama answered its version
// request with status 200; not at all when `context` is destroyed first.
void isRunning(const AIConfig& config, QObject* context, std::function<void(bool)> done);

// The model for a machine with `memoryGB` whole gibibytes of physical memory.
[[nodiscard]] Offer recommended(qint64 memoryGB);

// One line of the daemon's pull answer: the fraction downloaded when the line carries a positive total (not clamped,
// the daemon's figures are shown as they are), the daemon's own text as an error, or nothing for anything else.
[[nodiscard]] Result<std::optional<double>> progress(const QString& line);

// Ollama's public download page, opened in the browser for a user who has no model server yet.
[[nodiscard]] QUrl downloadPage();

// A running download of one model, reporting the daemon's progress as it arrives. It ends exactly once, with
// finished() or failed(), unless it is cancelled; the transfer stops when the object is destroyed. Besides the
// network's and the timeout's sentences, it fails with the daemon's own text for an error line, and with the usual
// explanation for an answer whose status is not 200.
class Pull : public LineStream {
    Q_OBJECT

Q_SIGNALS:
    void progress(double fraction);

protected:
    bool takeLine(QByteArrayView line) override;
    [[nodiscard]] QString explain(int status, const QString& body) const override;

private:
    friend Pull* pull(const AIConfig& config, const QString& model, QObject* parent);
    Pull(const AIConfig& config, const QString& model, QObject* parent);
};

// Starts downloading `model` through the daemon at AIConfig::ollama at once; the signals of the returned object
// report how it goes.
[[nodiscard]] Pull* pull(const AIConfig& config, const QString& model, QObject* parent);

}
