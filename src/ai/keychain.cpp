#include "keychain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringDecoder>
#include <QTimer>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"Velamora"_s;

struct Outcome {
    QKeychain::Error error = QKeychain::OtherError;
    QString message;
    QByteArray data;
    bool finished = false;
};

// Runs a job to its end or until the wait is over. The job lives on the heap and deletes itself when it finishes,
// also after we stopped waiting, because the backend still calls back into it.
Outcome run(QKeychain::Job* job)
{
    // The plaintext fallback would write the secret into a settings file.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);

    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        outcome->message = done->errorString();
        if (const auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->data = reader->binaryData();
        loop.quit();
    });
    QTimer::singleShot(Keychain::waitMilliseconds, &loop, &QEventLoop::quit);
    job->start();
    // Paint, but keep the user from starting a second keychain call while this one waits.
    if (!outcome->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *outcome;
}

Keychain::Status status(const Outcome& outcome)
{
    if (!outcome.finished)
        return { Keychain::timedOut,
            QCoreApplication::translate("Keychain", "Der Schlüsselbund hat nicht rechtzeitig geantwortet.") };
    if (outcome.error == QKeychain::NoError)
        return {};
    auto message = outcome.message;
    if (message.isEmpty())
        message = QString::number(outcome.error);
    return { int(outcome.error), message };
}

}

std::optional<QString> Keychain::read(const QString& account)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(account);
    const auto outcome = run(job);
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(outcome.data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

Keychain::Status Keychain::write(const QString& value, const QString& account)
{
    if (value.isEmpty()) {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(account);
        const auto outcome = run(job);
        if (outcome.finished && outcome.error == QKeychain::EntryNotFound)
            return {};
        return status(outcome);
    }
    // The store replaces an existing item of the same service and account.
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(account);
    job->setTextData(value);
    return status(run(job));
}
