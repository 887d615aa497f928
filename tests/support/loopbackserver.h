#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

// A real HTTP server on 127.0.0.1 for tests: each request is answered by a script of timed steps, so a test can
// send a body slowly, split a line (or a character) across packets, hang, or close the connection.
class LoopbackServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path; // with the query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    // The answer to one request, built by the handler and played in order.
    class Exchange {
    public:
        // A whole answer with Content-Length.
        Exchange& respond(int status, const QByteArray& body, const QByteArray& contentType = "application/json");
        // The head of a chunked answer; the body follows with chunk() and ends with end().
        Exchange& begin(int status, const QByteArray& contentType = "text/event-stream");
        // One chunk, written `delayMs` after the previous step.
        Exchange& chunk(const QByteArray& bytes, int delayMs = 0);
        Exchange& end(int delayMs = 0);
        // Bytes exactly as given, e.g. an answer that is not HTTP at all.
        Exchange& raw(const QByteArray& bytes, int delayMs = 0);
        Exchange& close(int delayMs = 0);
        // Accept and never answer.
        Exchange& hang();

    private:
        friend class LoopbackServer;
        struct Step {
            int delayMs;
            std::function<void(QTcpSocket*)> action;
        };
        QList<Step> m_steps;
    };

    using Handler = std::function<void(const Request&, Exchange&)>;

    // Listens on 127.0.0.1; port 0 picks a free one.
    explicit LoopbackServer(Handler handler = {}, quint16 port = 0, QObject* parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    [[nodiscard]] QString base() const;
    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    void stop() { m_server.close(); }

    QList<Request> requests;
    int disconnects = 0; // connections the client closed before the answer was complete
    // When the client last closed a connection before its answer was complete, on the clock of now(); -1 before.
    qint64 clientClosedAt = -1;
    // Milliseconds since the server started, from a monotonic clock.
    [[nodiscard]] qint64 now() const { return m_clock.elapsed(); }

Q_SIGNALS:
    void requestReceived();
    void clientClosed();

private:
    void serve(QTcpSocket* socket);
    void play(QTcpSocket* socket, std::shared_ptr<QList<Exchange::Step>> steps, qsizetype index);

    QTcpServer m_server;
    Handler m_handler;
    QElapsedTimer m_clock;
};
