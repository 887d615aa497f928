#include "network.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

QNetworkAccessManager& Network::manager()
{
    static QNetworkAccessManager* shared = [] {
        auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Every request sets its own inactivity limit.
        manager->setTransferTimeout(modelTimeoutMs);
        // A redirect is an answer like any other, never followed: it would take the prompt, and a cloud key in its
        // header, to a host nobody chose.
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return manager;
    }();
    return *shared;
}

QNetworkRequest Network::request(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    return request;
}

// An address as the log may show it: a local server's address may carry a user name and password.
static QString loggable(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QNetworkReply* Network::probe(const QUrl& url)
{
    qCDebug(lcNet) << "probe" << loggable(url);
    auto* reply = manager().get(request(url, probeTimeoutMs));
    // The limit holds for the whole answer, not only for the silence between its bytes: a server that sends a byte
    // now and then would otherwise hold a probe for minutes.
    QTimer::singleShot(probeTimeoutMs, reply, [reply] {
        if (!reply->isRunning())
            return;
        qCDebug(lcNet) << "probe deadline passed" << loggable(reply->url());
        reply->abort();
    });
    return reply;
}

int Network::status(const QNetworkReply* reply)
{
    const auto code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return code.isValid() ? code.toInt() : 0;
}

QString Network::timeoutMessage()
{
    return QCoreApplication::translate("Network", "Der Server hat nicht rechtzeitig geantwortet.");
}

bool Network::answered(const QNetworkReply* reply)
{
    const auto error = reply->error();
    if (error == QNetworkReply::NoError)
        return true;
    return status(reply) >= 400 && error > QNetworkReply::UnknownNetworkError
        && error != QNetworkReply::ProtocolFailure;
}

// A body as explain() takes it: its text with line breaks removed.
static QString bodyText(const QByteArray& body)
{
    auto text = QString::fromUtf8(body);
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

LineStream::LineStream(QObject* parent)
    : QObject(parent)
{
}

LineStream::~LineStream()
{
    m_ended = true;
    stopTransfer();
}

void LineStream::cancel()
{
    m_ended = true;
    stopTransfer();
}

void LineStream::read(QNetworkReply* reply)
{
    qCDebug(lcNet) << "request" << loggable(reply->url());
    m_reply = reply;
    reply->setParent(this);
    connect(reply, &QNetworkReply::readyRead, this, &LineStream::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &LineStream::transferEnded);
}

void LineStream::readAvailable()
{
    if (m_ended || !m_reply)
        return;
    if (m_status < 0)
        m_status = Network::status(m_reply);
    if (m_status != 200) {
        // Read whole before the sentence is built, but never more than a sentence could use.
        m_errorBody += m_reply->read(Network::maxHeldBytes - m_errorBody.size());
        if (m_errorBody.size() >= Network::maxHeldBytes)
            failWithBody(m_errorBody);
        return;
    }
    m_lines.feedBytes(m_reply->readAll(), [this](QByteArrayView line) { return takeLine(line); });
    if (!m_ended)
        linesTaken();
    if (!m_ended && m_lines.overflowed())
        fail(explainOverlongLine(bodyText(m_lines.restBytes())));
}

void LineStream::transferEnded()
{
    if (m_ended || !m_reply)
        return;
    const auto error = m_reply->error();
    if (m_status < 0)
        m_status = Network::status(m_reply);
    qCDebug(lcNet) << "transfer ended" << loggable(m_reply->url()) << "status" << m_status << error;

    if (error == QNetworkReply::OperationCanceledError) {
        // We did not cancel (that ends the stream first), so the inactivity limit or the probe deadline did.
        qCDebug(lcNet) << "timed out" << loggable(m_reply->url());
        fail(Network::timeoutMessage());
        return;
    }
    if (m_status == 0 && error != QNetworkReply::NoError) {
        // No HTTP answer: refused, unreachable, or a server that spoke something else (Qt drops such a
        // connection itself and reports it closed).
        fail(m_reply->errorString());
        return;
    }
    if (m_status != 200) {
        readAvailable();
        if (!m_ended)
            failWithBody(m_errorBody);
        return;
    }
    if (error != QNetworkReply::NoError) {
        fail(m_reply->errorString());
        return;
    }
    readAvailable();
    if (m_ended)
        return;
    // The last line need not end with a line feed.
    if (!m_lines.stopped()) {
        const auto last = m_lines.restBytes();
        if (!last.isEmpty() && takeLine(last))
            linesTaken();
    }
    finish();
}

void LineStream::failWithBody(const QByteArray& body)
{
    fail(explain(m_status, bodyText(body)));
}

void LineStream::finish()
{
    if (m_ended)
        return;
    m_ended = true;
    stopTransfer();
    qCDebug(lcNet) << "stream finished";
    Q_EMIT finished();
}

void LineStream::fail(const QString& message)
{
    if (m_ended)
        return;
    m_ended = true;
    stopTransfer();
    // Not the message: a server's explanation may quote what it was sent.
    qCDebug(lcNet) << "stream failed";
    Q_EMIT failed(message);
}

void LineStream::stopTransfer()
{
    if (!m_reply)
        return;
    auto* reply = m_reply.data();
    m_reply = nullptr;
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    // Possibly inside one of the reply's own signals, so it is not deleted here.
    reply->setParent(nullptr);
    reply->deleteLater();
}
