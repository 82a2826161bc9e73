#pragma once
// Bound functions: a target object plus one of its member functions, or a free function, or a
// functor. Used wherever the app keeps a callback it must later find again to remove it: the
// scheduler, the message center, UI events and the SDK layer.
//
// Equality is by target and method, never by wrapper identity: two callbacks made separately from
// the same method of the same object compare equal, so a listener can be removed with a freshly
// made callback. A functor callback is equal only to its own copies (each FromFunctor call makes
// a new identity), which mirrors how a closure is a new target every time it is created.
//
// Every callback carries its method's name and can give its target's text form; the message
// center prints both when a listener does not fit a send. C++ cannot name a member function at
// run time, so create callbacks with the macros, which capture the name as text:
//
//     auto cb = EXTEND_CALLBACK(this, &CoinUI::OnCoinChange);    // Callback<int, int>
//     auto fn = EXTEND_FUNCTION(&OnQuit);                         // Callback<>
//     auto fx = Callback<>::FromFunctor([this] { Close(); }, "Close");
//
// The target's text form is its ToString() when the target type has one (scene objects do),
// otherwise the target's readable type name ("ns::Type").
//
// Argument types are value types: a method taking `const std::string&` gives Callback<std::string>.
// A callback holds no ownership of its target; whoever registers it removes it before the target
// goes away. Copying a member or free function callback never allocates.

#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Extend::Event {

namespace Detail {

// "&Foo::Bar", "Bar", "static_cast<void (Foo::*)(int)>(&ns::Foo::Bar)" -> "Bar": the identifier
// after the last "::". Points into the literal, so it lives as long as the program.
constexpr const char* MethodNameOf(const char* text) {
    const char* start = text;
    for (const char* p = text; *p; ++p)
        if (p[0] == ':' && p[1] == ':') start = p + 2;
    while (*start == '&' || *start == ' ' || *start == '(') ++start;
    return start;
}

// Length of the identifier at the start of `name` (the macro text may go on with ")" etc).
constexpr std::size_t IdentifierLength(const char* name) {
    std::size_t n = 0;
    while ((name[n] >= 'a' && name[n] <= 'z') || (name[n] >= 'A' && name[n] <= 'Z') ||
           (name[n] >= '0' && name[n] <= '9') || name[n] == '_')
        ++n;
    return n;
}

std::string ReadableTypeName(const std::type_info& type);

template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
std::string TargetText(const void* target) {
    const T* typed = static_cast<const T*>(target);
    if constexpr (HasToString<T>) {
        return typed->ToString();
    } else if constexpr (std::is_polymorphic_v<T>) {
        return ReadableTypeName(typeid(*typed));
    } else {
        return ReadableTypeName(typeid(T));
    }
}

}  // namespace Detail

// The part of a callback that does not depend on its argument types: identity, names and the
// signature tag the message center uses for its exact type match.
class CallbackCore {
public:
    CallbackCore() = default;

    explicit operator bool() const { return _signature != nullptr; }
    bool IsNull() const { return _signature == nullptr; }

    // Same method (or function, or functor) on the same target.
    bool Equals(const CallbackCore& other) const;
    friend bool operator==(const CallbackCore& a, const CallbackCore& b) { return a.Equals(b); }

    // The method's name as captured when the callback was made ("OnCoinChange").
    std::string MethodName() const { return std::string(_methodName, _methodNameLength); }
    // The target's text form (see the top of this file); empty for a free function.
    std::string TargetName() const;

    // The argument list this callback takes, as the type of `void(Args...)`.
    const std::type_info* Signature() const { return _signature; }

protected:
    // Room for any member function pointer (two words on this ABI, three on some others).
    static constexpr std::size_t kMethodBytes = 3 * sizeof(void*);

    void SetMethodName(const char* name) {
        _methodName = name ? name : "";
        _methodNameLength = Detail::IdentifierLength(_methodName);
        if (_methodNameLength == 0) _methodNameLength = std::strlen(_methodName);
    }

    const std::type_info* _signature = nullptr;
    const std::type_info* _owner = nullptr;  // class of the method, or the function's type
    void* _target = nullptr;                 // object the method runs on; the functor for functors
    alignas(void*) unsigned char _method[kMethodBytes] = {};
    std::shared_ptr<const void> _functor;  // keeps a functor alive across copies
    const char* _methodName = "";
    std::size_t _methodNameLength = 0;
    std::string (*_targetText)(const void*) = nullptr;
};

template <class... Args>
class Callback : public CallbackCore {
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "callback arguments are plain value types: Callback<std::string>, not "
                  "Callback<const std::string&>");

public:
    using Invoker = void (*)(const Callback&, const Args&...);

    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT: implicit, so `Callback<> cb = nullptr;` reads naturally

    // Member function of T (or of a base C of T). `methodName` must outlive the callback (the
    // macros pass a string literal).
    template <class T, class C, class... P>
    requires std::is_base_of_v<C, T> &&(std::is_same_v<std::remove_cvref_t<P>, Args>&&...)
        Callback(T* target, void (C::*method)(P...), const char* methodName) {
        BindMember<T, C>(target, method, methodName);
    }
    template <class T, class C, class... P>
    requires std::is_base_of_v<C, T> &&(std::is_same_v<std::remove_cvref_t<P>, Args>&&...)
        Callback(T* target, void (C::*method)(P...) const, const char* methodName) {
        BindMember<T, C>(target, method, methodName);
    }

    // Free (or static member) function.
    template <class... P>
    requires(std::is_same_v<std::remove_cvref_t<P>, Args>&&...)
        Callback(void (*function)(P...), const char* functionName) {
        using Fn = void (*)(P...);
        if (!function) return;
        static_assert(sizeof(Fn) <= kMethodBytes);
        std::memcpy(_method, &function, sizeof(Fn));
        _owner = &typeid(Fn);
        _signature = &typeid(void(Args...));
        _invoke = [](const Callback& self, const Args&... args) {
            Fn fn;
            std::memcpy(&fn, self._method, sizeof(Fn));
            fn(args...);
        };
        SetMethodName(functionName);
    }

    // Any callable; equal only to copies of the result.
    template <class F>
    requires std::invocable<F&, const Args&...>
    static Callback FromFunctor(F functor, const char* name = "lambda") {
        Callback cb;
        auto owned = std::make_shared<F>(std::move(functor));
        cb._target = owned.get();
        cb._functor = std::move(owned);
        cb._owner = &typeid(F);
        cb._signature = &typeid(void(Args...));
        cb._invoke = [](const Callback& self, const Args&... args) {
            (*static_cast<F*>(self._target))(args...);
        };
        cb._targetText = [](const void*) { return std::string("lambda"); };
        cb.SetMethodName(name);
        return cb;
    }

    // Runs the callback; a null callback does nothing.
    void Invoke(const Args&... args) const {
        if (_invoke) _invoke(*this, args...);
    }
    void operator()(const Args&... args) const { Invoke(args...); }

private:
    template <class T, class C, class M>
    void BindMember(T* target, M method, const char* methodName) {
        if (!target || !method) return;
        static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than expected");
        C* base = target;
        _target = const_cast<void*>(static_cast<const void*>(base));
        std::memcpy(_method, &method, sizeof(M));
        _owner = &typeid(C);
        _signature = &typeid(void(Args...));
        _invoke = [](const Callback& self, const Args&... args) {
            M m;
            std::memcpy(&m, self._method, sizeof(M));
            (static_cast<C*>(self._target)->*m)(args...);
        };
        _targetText = [](const void* p) {
            const C* asBase = static_cast<const C*>(p);
            return Detail::TargetText<T>(static_cast<const T*>(asBase));
        };
        SetMethodName(methodName);
    }

    Invoker _invoke = nullptr;
};

// Deduces the argument types from the method; prefer the EXTEND_CALLBACK macro, which also fills
// in the method's name.
template <class T, class C, class... P>
requires std::is_base_of_v<C, T> Callback<std::remove_cvref_t<P>...> MakeCallback(
    T* target, void (C::*method)(P...), const char* methodName) {
    return Callback<std::remove_cvref_t<P>...>(target, method, methodName);
}
template <class T, class C, class... P>
requires std::is_base_of_v<C, T> Callback<std::remove_cvref_t<P>...> MakeCallback(
    T* target, void (C::*method)(P...) const, const char* methodName) {
    return Callback<std::remove_cvref_t<P>...>(target, method, methodName);
}
template <class... P>
Callback<std::remove_cvref_t<P>...> MakeCallback(void (*function)(P...), const char* functionName) {
    return Callback<std::remove_cvref_t<P>...>(function, functionName);
}

}  // namespace Extend::Event

// EXTEND_CALLBACK(this, &CoinUI::OnCoinChange): a callback bound to the object, named after the
// method ("OnCoinChange").
#define EXTEND_CALLBACK(target, method)               \
    ::Extend::Event::MakeCallback((target), (method), \
                                  ::Extend::Event::Detail::MethodNameOf(#method))
// EXTEND_FUNCTION(&OnQuit): a callback of a free or static function, named after it.
#define EXTEND_FUNCTION(function) \
    ::Extend::Event::MakeCallback((function), ::Extend::Event::Detail::MethodNameOf(#function))
