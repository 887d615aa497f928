/*
 * Serves each accepted connection by buffering its bytes until a whole request, the head and a
 * Content-Length body, has arrived. It then hands the request to the handler, which fills an
 * Exchange with timed steps, or answers 404 when there is no handler. play runs those steps one
 * after another, each on its own timer after the one before has run. Heads built here carry
 * Connection: close, and a connection that ends before a close step has run is counted as a client
 * disconnect.
 */
#include "loopbackserver.h"

#include <QTimer>

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        // Any other code gets the phrase Status; only the number carries the meaning.
        return "Status";
    }
}

QByteArray head(int status, const QByteArray& contentType, const QByteArray& lengthOrChunked)
{
    // head(200, "application/json", "Content-Length: 2") gives "HTTP/1.1 200 OK\r\nContent-Type:
    // application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n".
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\nContent-Type: " + contentType + "\r\n"
        + lengthOrChunked + "\r\nConnection: close\r\n\r\n";
}

}

LoopbackServer::Exchange& LoopbackServer::Exchange::respond(
    int status, const QByteArray& body, const QByteArray& contentType)
{
    const auto bytes = head(status, contentType, "Content-Length: " + QByteArray::number(body.size())) + body;
    return raw(bytes).close();
}

LoopbackServer::Exchange& LoopbackServer::Exchange::begin(int status, const QByteArray& contentType)
{
    return raw(head(status, contentType, "Transfer-Encoding: chunked"));
}

LoopbackServer::Exchange& LoopbackServer::Exchange::chunk(const QByteArray& bytes, int delayMs)
{
    // An empty chunk would be written as "0\r\n\r\n", which ends a chunked body, so it is skipped.
    if (bytes.isEmpty())
        return *this;
    // The size is written in hex: a 26-byte chunk starts with "1a\r\n".
    return raw(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n", delayMs);
}

LoopbackServer::Exchange& LoopbackServer::Exchange::end(int delayMs)
{
    return raw("0\r\n\r\n", delayMs).close();
}

LoopbackServer::Exchange& LoopbackServer::Exchange::raw(const QByteArray& bytes, int delayMs)
{
    m_steps.append({ delayMs, [bytes](QTcpSocket* socket) {
                        socket->write(bytes);
                        socket->flush();
                    } });
    return *this;
}

LoopbackServer::Exchange& LoopbackServer::Exchange::close(int delayMs)
{
    m_steps.append({ delayMs, [](QTcpSocket* socket) {
                        // The mark tells the disconnected handler that the server itself closed
                        // the connection, so it is not counted.
                        socket->setProperty("complete", true);
                        socket->disconnectFromHost();
                    } });
    return *this;
}

LoopbackServer::Exchange& LoopbackServer::Exchange::hang()
{
    // Adds no step: nothing is written and the socket stays open until the client leaves.
    return *this;
}

LoopbackServer::LoopbackServer(Handler handler, quint16 port, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    m_clock.start();
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all of them are taken.
        while (auto* socket = m_server.nextPendingConnection())
            serve(socket);
    });
    m_server.listen(QHostAddress::LocalHost, port);
}

QString LoopbackServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LoopbackServer::serve(QTcpSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    // A disconnect counts only when no close step has marked the socket; the socket is then freed
    // later, because this runs inside its own signal.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (!socket->property("complete").toBool()) {
            ++disconnects;
            clientClosedAt = now();
            Q_EMIT clientClosed();
        }
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, answered] {
        buffer->append(socket->readAll());
        // After the answer has started, further bytes are only buffered.
        if (*answered)
            return;
        const auto headEnd = buffer->indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request request;
        // Lines are split at '\n' and trimmed, which also drops the '\r'; header names are lowered
        // so lookups ignore case.
        const auto lines = buffer->left(headEnd).split('\n');
        const auto first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const auto colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const auto length = request.headers.value("content-length", "0").toLongLong();
        // Without a content-length the body is 0 bytes long. With the head ending at 100 and a
        // length of 5, the request is whole only once 109 bytes have arrived.
        if (buffer->size() < headEnd + 4 + length)
            return;
        request.body = buffer->mid(headEnd + 4, length);
        *answered = true;
        requests.append(request);
        Exchange exchange;
        if (m_handler)
            m_handler(request, exchange);
        else
            exchange.respond(404, "{}");
        Q_EMIT requestReceived();
        // The steps are copied into a shared list so the timers can still reach them after
        // `exchange` is gone.
        play(socket, std::make_shared<QList<Exchange::Step>>(exchange.m_steps), 0);
    });
}

void LoopbackServer::play(QTcpSocket* socket, std::shared_ptr<QList<Exchange::Step>> steps, qsizetype index)
{
    if (index >= steps->size())
        return;
    QPointer<QTcpSocket> guard(socket);
    // The QPointer turns to null if the socket was deleted during a delay; a socket that is no
    // longer connected also stops the script.
    QTimer::singleShot(steps->at(index).delayMs, this, [this, guard, steps, index] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        steps->at(index).action(guard);
        // The next step is timed only after this one has run, so its delay counts from here.
        play(guard, steps, index + 1);
    });
}
