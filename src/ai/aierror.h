#pragma once

#include <QString>
#include <utility>
#include <variant>

// A failure of the AI subsystem, carried as the one sentence the user reads. Platform failures (network, JSON,
// keychain) arrive here with the platform's own description.
struct AIError {
    QString message;

    friend bool operator==(const AIError&, const AIError&) = default;
};

// A value or the AIError that prevented it.
template <typename T> class Result {
public:
    Result(T value)
        : m_state(std::move(value))
    {
    }
    Result(AIError error)
        : m_state(std::move(error))
    {
    }

    [[nodiscard]] bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const T& value() const { return std::get<0>(m_state); }
    [[nodiscard]] T& value() { return std::get<0>(m_state); }
    [[nodiscard]] const T& operator*() const { return value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }
    [[nodiscard]] const AIError& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, AIError> m_state;
};
