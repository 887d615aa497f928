#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The one HTTP client of the application and the small pieces every caller of it needs.
namespace Network {

// Inactivity limits: a model may think for minutes between words; a probe of a local server must not hold the user up.
inline constexpr int modelTimeoutMs = 600'000;
inline constexpr int probeTimeoutMs = 2'000;

// The most of an error body, or of a line still waiting for its line feed, that is ever held: far above any real
// answer, far below what a hostile server could make the window chew on.
inline constexpr qsizetype maxHeldBytes = 1024 * 1024;

// Shared by everything that talks HTTP; lives on the main thread.
[[nodiscard]] QNetworkAccessManager& manager();

// A request with the default cache policy and an inactivity timeout.
[[nodiscard]] QNetworkRequest request(const QUrl& url, int timeoutMs);

// A GET of a probe: answered whole within probeTimeoutMs, or aborted.
[[nodiscard]] QNetworkReply* probe(const QUrl& url);

// The HTTP status of a finished or answering reply; 0 when the answer is not HTTP.
[[nodiscard]] int status(const QNetworkReply* reply);

// True when the server answered, also with an error status and its body; false when the transfer itself broke,
// fell silent or was cancelled. Qt reports error statuses as error codes too, but only once the whole body is in.
[[nodiscard]] bool answered(const QNetworkReply* reply);

// The German sentence for a transfer that stopped because the server fell silent. Qt reports that with the same
// code as a cancellation, so callers keep their own flag to tell the two apart.
[[nodiscard]] QString timeoutMessage();

// Splits a byte stream into lines as it arrives: only a line feed ends a line, and a carriage return before it is
// dropped. Each complete line is decoded as UTF-8 on its own, so a character split across two packets comes out whole.
class LineSplitter {
public:
    // Holds no more than `limit` bytes of an unfinished line; past that it stops and reports overflowed().
    explicit LineSplitter(qsizetype limit = maxHeldBytes)
        : m_limit(limit)
    {
    }

    // Appends data and hands every completed line, as UTF-8 bytes, to `line`; stops early when `line` returns false.
    // The bytes are valid until `line` returns. Only a line split across packets is copied; the others are read
    // where they arrived.
    template <typename F> void feedBytes(const QByteArray& data, F&& line)
    {
        if (m_stopped)
            return;
        QByteArrayView input(data);
        if (!m_buffer.isEmpty()) {
            const auto end = input.indexOf('\n');
            if (end < 0 || m_buffer.size() + end > m_limit) {
                hold(end < 0 ? input : input.first(end));
                return;
            }
            m_buffer.append(input.first(end));
            input = input.sliced(end + 1);
            const bool more = line(withoutReturn(m_buffer));
            m_buffer.clear();
            if (!more) {
                m_stopped = true;
                return;
            }
        }
        while (true) {
            const auto end = input.indexOf('\n');
            if (end < 0)
                break;
            const auto bytes = withoutReturn(input.first(end));
            input = input.sliced(end + 1);
            if (!line(bytes)) {
                m_stopped = true;
                return;
            }
        }
        hold(input);
    }

    // The bytes after the last line feed, once the body has ended.
    [[nodiscard]] QByteArray restBytes() const { return m_buffer; }
    [[nodiscard]] bool stopped() const { return m_stopped; }
    // A line grew past the limit without its line feed; restBytes() holds its first `limit` bytes.
    [[nodiscard]] bool overflowed() const { return m_overflowed; }

private:
    void hold(QByteArrayView input)
    {
        if (m_buffer.size() + input.size() > m_limit) {
            m_buffer.append(input.first(m_limit - m_buffer.size()));
            m_overflowed = true;
            m_stopped = true;
            return;
        }
        m_buffer.append(input);
    }

    static QByteArrayView withoutReturn(QByteArrayView bytes)
    {
        return bytes.endsWith('\r') ? bytes.chopped(1) : bytes;
    }

    QByteArray m_buffer; // the start of a line whose end has not arrived yet
    qsizetype m_limit;
    bool m_stopped = false;
    bool m_overflowed = false;
};

}

// An HTTP answer read as a stream of lines, the common ground of a model's answer and a model download. A status of
// 200 hands each complete line to takeLine(); any other status ends it with explain() of the body; a broken transfer
// with the network's description, a silent server with the timeout sentence. It ends exactly once, with finished() or
// failed(); after cancel() it delivers nothing more, and the transfer stops whenever it ends.
class LineStream : public QObject {
    Q_OBJECT

public:
    explicit LineStream(QObject* parent = nullptr);
    ~LineStream() override;

    void cancel();

Q_SIGNALS:
    void finished();
    void failed(const QString& message);

protected:
    [[nodiscard]] bool isEnded() const { return m_ended; }
    // Starts reading `reply`, which the stream now owns.
    void read(QNetworkReply* reply);
    // One complete line of a successful answer; false stops the reading (after finish() or fail(), say).
    virtual bool takeLine(QByteArrayView line) = 0;
    // The sentence for an answer with another status than 200; `body` is its text with line breaks removed.
    [[nodiscard]] virtual QString explain(int status, const QString& body) const = 0;
    // The sentence for a line of a successful answer that grew too long to hold; `start` is its beginning, as
    // explain() gets a body. By default it is explained like an unsuccessful answer, with status 200.
    [[nodiscard]] virtual QString explainOverlongLine(const QString& start) const { return explain(200, start); }
    // Every line that arrived together has been taken; called before the stream ends, too.
    virtual void linesTaken() { }
    void finish();
    void fail(const QString& message);

private:
    void readAvailable();
    void transferEnded();
    void failWithBody(const QByteArray& body);
    void stopTransfer();

    QPointer<QNetworkReply> m_reply;
    Network::LineSplitter m_lines;
    QByteArray m_errorBody;
    int m_status = -1; // not known before the first bytes
    bool m_ended = false;
};
