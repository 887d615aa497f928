#include "keychain.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>
#include <utility>

#if defined(VELAMORA_HAVE_GIO)
#include <gio/gio.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString service = u"Velamora"_s;

Keychain::Status timedOutStatus()
{
    return { Keychain::timedOut,
        QCoreApplication::translate("Keychain", "Der Schlüsselbund hat nicht rechtzeitig geantwortet.") };
}

Keychain::Status unreachableStatus()
{
    return { Keychain::unreachable,
        QCoreApplication::translate("Keychain",
            "Kein Schlüsselbund erreichbar. Die Schlüssel für Claude und Gemini lassen sich erst speichern, wenn einer "
            "läuft.") };
}

Keychain::Status storeStatus(QKeychain::Error error, const QString& message)
{
    if (error == QKeychain::NoError)
        return {};
    return { int(error), message.isEmpty() ? QString::number(error) : message };
}

#if defined(VELAMORA_HAVE_GIO)
// Through libsecret every failure to reach the Secret Service, from a missing session bus to a service that cannot be
// started, arrives as OtherError with a message of GLib's or the bus's, translated or not. The bus itself can tell:
// after a failed call, nobody holding the Secret Service's name means there is none to talk to. libsecret's own
// connection is the one asked, and like libsecret's calls the answer comes through the GLib loop Qt runs.
struct SecretServiceQuestion {
    QPointer<QObject> receiver;
    std::function<void(bool)> answer;

    static void answered(SecretServiceQuestion* question, bool present)
    {
        const std::unique_ptr<SecretServiceQuestion> owned(question);
        if (owned->receiver)
            owned->answer(present);
    }
};

void askForSecretService(QObject* receiver, std::function<void(bool present)> answer)
{
    auto* question = new SecretServiceQuestion { receiver, std::move(answer) };
    g_bus_get(
        G_BUS_TYPE_SESSION, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto* question = static_cast<SecretServiceQuestion*>(data);
            GError* error = nullptr;
            GDBusConnection* bus = g_bus_get_finish(result, &error);
            if (!bus) {
                g_clear_error(&error);
                SecretServiceQuestion::answered(question, false);
                return;
            }
            g_dbus_connection_call(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1,
                nullptr,
                [](GObject* source, GAsyncResult* result, gpointer data) {
                    GError* error = nullptr;
                    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                    gboolean owned = FALSE;
                    if (reply) {
                        g_variant_get(reply, "(b)", &owned);
                        g_variant_unref(reply);
                    }
                    g_clear_error(&error);
                    SecretServiceQuestion::answered(static_cast<SecretServiceQuestion*>(data), owned);
                },
                question);
            g_object_unref(bus);
        },
        question);
}
#endif

// One keychain job as its caller sees it: answered exactly once, by the store or by the clock, and not at all once the
// caller's context is gone. The job outlives both, because the backend still calls back into it, and deletes itself
// when the store is done with it; a late answer finds nobody listening.
class Call : public QObject {
public:
    using Answer = std::function<void(const Keychain::Status&, const QByteArray& data)>;

    Call(QKeychain::Job* job, QObject* context, Answer answer)
        : QObject(context)
        , m_answer(std::move(answer))
    {
        Q_ASSERT(context);
        // The plaintext fallback would write the secret into a settings file.
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        connect(job, &QKeychain::Job::finished, this, &Call::finished);
        QTimer::singleShot(Keychain::waitMilliseconds, this, [this] {
            if (m_answer)
                qCDebug(lcKeychain) << "no answer in time";
            settle(timedOutStatus());
        });
        job->start();
    }

private:
    void finished(QKeychain::Job* job)
    {
        const auto error = job->error();
        // The account is the provider's name; what the job read or wrote stays out of the log.
        qCDebug(lcKeychain) << job->metaObject()->className() << job->key() << "ended with" << error;
        QByteArray data;
        if (const auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(job))
            data = reader->binaryData();
        if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented) {
            settle(unreachableStatus());
            return;
        }
#if defined(VELAMORA_HAVE_GIO)
        if (error == QKeychain::OtherError) {
            askForSecretService(this, [this, status = storeStatus(error, job->errorString())](bool present) {
                settle(present ? status : unreachableStatus());
            });
            return;
        }
#endif
        settle(storeStatus(error, job->errorString()), data);
    }

    void settle(const Keychain::Status& status, const QByteArray& data = {})
    {
        if (!m_answer)
            return;
        const auto answer = std::exchange(m_answer, {});
        deleteLater();
        answer(status, data);
    }

    Answer m_answer;
};

}

void Keychain::read(const QString& account, QObject* context, std::function<void(std::optional<QString>, Status)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(account);
    new Call(job, context, [done = std::move(done)](const Status& status, const QByteArray& data) {
        if (status.code == QKeychain::EntryNotFound) {
            done(std::nullopt, {});
            return;
        }
        if (!status.ok()) {
            done(std::nullopt, status);
            return;
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(data);
        if (decoder.hasError())
            done(std::nullopt, {});
        else
            done(std::move(text), {});
    });
}

void Keychain::write(const QString& value, const QString& account, QObject* context, std::function<void(Status)> done)
{
    if (value.isEmpty()) {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(account);
        new Call(job, context, [done = std::move(done)](const Status& status, const QByteArray&) {
            done(status.code == QKeychain::EntryNotFound ? Status {} : status);
        });
        return;
    }
    // The store replaces an existing item of the same service and account.
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(account);
    job->setTextData(value);
    new Call(job, context, [done = std::move(done)](const Status& status, const QByteArray&) { done(status); });
}
