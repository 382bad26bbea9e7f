#pragma once

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// What every part of the program that can fail returns: the value, or the reason why there is
// none. The reason is a sentence for the user that already names the file and the operation
// ("Unable to write to /home/ann/Preferences.ini"); a window shows it in its own message. A
// reason can be a struct where the caller needs more than a sentence (which control takes the
// focus after a refused check).
//
//     Result<QByteArray> bytes = platform::files::readAll(path);
//     if (!bytes)
//         return Failure{bytes.error()};
//
// [[nodiscard]] makes a dropped result a compile-time warning.

// A failure on its way into a Result of any value type.
template <typename E = QString>
struct Failure {
    E reason;
};
template <typename E>
Failure(E) -> Failure<E>;
Failure(const char *)->Failure<QString>;

template <typename T, typename E = QString>
class [[nodiscard]] Result {
public:
    using value_type = T;
    using error_type = E;

    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    template <typename R, typename = std::enable_if_t<std::is_constructible_v<E, R>>>
    Result(Failure<R> failure) : m_state(std::in_place_index<1>, E(std::move(failure.reason))) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }
    // The value, or fallback when there is none.
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    const E &error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

// For what gives nothing back but may fail: default-constructed, it has succeeded.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    using value_type = void;
    using error_type = E;

    Result() = default;
    template <typename R, typename = std::enable_if_t<std::is_constructible_v<E, R>>>
    Result(Failure<R> failure) : m_error(E(std::move(failure.reason))) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const E &error() const { return *m_error; }

private:
    std::optional<E> m_error;
};
