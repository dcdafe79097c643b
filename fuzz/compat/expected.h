/*
 * Supplies a small std::expected where the library has none, and adds nothing where it does. The
 * result lives in a variant whose index tells value (0) from error (1), and unexpected is the
 * wrapper that carries an error into it. Callers test has_value or the bool conversion before they
 * dereference or ask for the error.
 */
#pragma once

// clang 14 with libstdc++ 12 hides std::expected (the header wants a newer concepts level than
// that compiler announces). The fuzzing build force-includes this file only when <expected> gives
// nothing, so the core compiles unchanged: a small std::expected with the members the core uses.
#include <expected>

#if !defined(__cpp_lib_expected)

#include <type_traits>
#include <utility>
#include <variant>

namespace std {

template <class E> class unexpected
{
public:
    // Leaves out unexpected itself, so that copying one goes to the copy constructor and does not
    // wrap it again.
    template <class G = E>
    requires(!is_same_v<remove_cvref_t<G>, unexpected> &&
             is_constructible_v<E, G>) constexpr explicit unexpected(G&& error)
        : m_error(std::forward<G>(error))
    {}

    constexpr const E& error() const& noexcept { return m_error; }
    constexpr E& error() & noexcept { return m_error; }
    constexpr E&& error() && noexcept { return std::move(m_error); }

private:
    E m_error;
};

// Deduces the error type from a by-value parameter, so a string literal gives const char* and not
// an array.
template <class E> unexpected(E) -> unexpected<E>;

template <class T, class E> class expected
{
    // True for any unexpected<G>. The value constructor below refuses those, so returning an
    // unexpected always makes an error, even if T could be built from one.
    template <class U> static constexpr bool kIsUnexpected = false;
    template <class G> static constexpr bool kIsUnexpected<unexpected<G>> = true;

public:
    using value_type = T;
    using error_type = E;

    // A default-made object holds a value-initialised T, not an error.
    constexpr expected() requires is_default_constructible_v<T> : m_state(in_place_index<0>) {}

    template <class U = T>
    requires(!is_same_v<remove_cvref_t<U>, expected> && !kIsUnexpected<remove_cvref_t<U>> &&
             is_constructible_v<T, U>) constexpr expected(U&& value)
        : m_state(in_place_index<0>, std::forward<U>(value))
    {}

    template <class G>
    constexpr expected(const unexpected<G>& error)
        : m_state(in_place_index<1>, error.error())
    {}

    template <class G>
    constexpr expected(unexpected<G>&& error)
        : m_state(in_place_index<1>, std::move(error).error())
    {}

    // Told by index and not by type, so T and E may be the same type.
    constexpr bool has_value() const noexcept { return m_state.index() == 0; }
    constexpr explicit operator bool() const noexcept { return has_value(); }

    // Unchecked: on an error get_if gives null, and dereferencing that is undefined.
    constexpr T& operator*() & { return *get_if<0>(&m_state); }
    constexpr const T& operator*() const& { return *get_if<0>(&m_state); }
    constexpr T&& operator*() && { return std::move(*get_if<0>(&m_state)); }
    constexpr T* operator->() { return get_if<0>(&m_state); }
    constexpr const T* operator->() const { return get_if<0>(&m_state); }

    // Checked, unlike operator*: on an error std::get throws bad_variant_access, not the
    // standard's bad_expected_access.
    constexpr T& value() & { return get<0>(m_state); }
    constexpr const T& value() const& { return get<0>(m_state); }

    template <class U> constexpr T value_or(U&& other) const&
    {
        return has_value() ? **this : static_cast<T>(std::forward<U>(other));
    }

    // Unchecked as well: valid only when has_value() is false.
    constexpr E& error() & { return *get_if<1>(&m_state); }
    constexpr const E& error() const& { return *get_if<1>(&m_state); }
    constexpr E&& error() && { return std::move(*get_if<1>(&m_state)); }

private:
    variant<T, E> m_state;
};

} // namespace std

#endif
