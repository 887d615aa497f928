#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The one HTTP client of the application and the small pieces every caller of it needs.
namespace Network {

// Inactivity limits: a model may think for minutes between words; a probe of a local server must not hold the user up.
inline constexpr int modelTimeoutMs = 600'000;
inline constexpr int probeTimeoutMs = 2'000;

// The inactivity limit of model requests and pulls. Tests shorten it to see a silent server end with a message.
[[nodiscard]] int modelTimeout();
void setModelTimeout(int milliseconds);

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
            if (end < 0) {
                m_buffer.append(input);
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
        m_buffer.append(input);
    }

    // The same with each line decoded to text.
    template <typename F> void feed(const QByteArray& data, F&& line)
    {
        feedBytes(data, [&](QByteArrayView bytes) { return line(QString::fromUtf8(bytes)); });
    }

    // The bytes after the last line feed, once the body has ended.
    [[nodiscard]] QByteArray restBytes() const { return m_buffer; }
    [[nodiscard]] QString rest() const { return QString::fromUtf8(m_buffer); }
    [[nodiscard]] bool stopped() const { return m_stopped; }

private:
    static QByteArrayView withoutReturn(QByteArrayView bytes)
    {
        return bytes.endsWith('\r') ? bytes.chopped(1) : bytes;
    }

    QByteArray m_buffer; // the start of a line whose end has not arrived yet
    bool m_stopped = false;
};

}
