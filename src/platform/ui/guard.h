// No C++ exception may cross Qt's event loop. Every slot and event handler that can fail runs its
// work through runGuarded() or is connected through guarded()/connectGuarded(); an exception
// thrown there is shown in the application's error box (prompter().error) and the slot returns.
//
//     connectGuarded(btn_Kaydet, &QPushButton::clicked, this, [this] { save(); });
//     connect(edt_Ara, &QLineEdit::textChanged, this, guarded([this](const QString& t) { search(t); }));
//     connect(btn_Sil, &QPushButton::clicked, this, guarded(this, &TL_Kasa::deleteMovement));
//     void TF_Stok::closeEvent(QCloseEvent* e) { runGuarded([&] { ... }); }
//
// A window that opens another modally from a guarded slot is covered only for its own slot: the
// inner window's slots are guarded on their own.
#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace sv::ui {

// The text the error box shows for an exception: the server's message for a database error, the
// exception's own text otherwise.
QString describeException(std::exception_ptr error);

// Runs `work`; an exception it throws is shown in the error box and swallowed. True when `work`
// finished without one.
bool runGuarded(const std::function<void()>& work);

// Sees every failure of a guarded slot before the error box and returns true when it took care
// of it itself (no box then): the program's answer to a lost server (windowkit/connectionkeeper).
using FailureHandler = std::function<bool(std::exception_ptr)>;
// Puts `handler` in place and returns the one it replaces (to be put back when it goes).
FailureHandler setFailureHandler(FailureHandler handler);
// Hands a failure caught elsewhere to the handler; false when there is none or it declined.
bool handleFailure(std::exception_ptr error);

// A slot that runs `fn` guarded. The slot passes the signal's arguments on when `fn` takes them
// all, and calls `fn` without arguments otherwise.
template <class Fn>
auto guarded(Fn fn)
{
    return [fn = std::move(fn)](auto&&... args) mutable {
        runGuarded([&] {
            if constexpr (std::is_invocable_v<Fn&, decltype(args)...>)
                std::invoke(fn, std::forward<decltype(args)>(args)...);
            else
                std::invoke(fn);
        });
    };
}

// A slot that calls the member function `method` of `object` guarded.
template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
auto guarded(Object* object, Method method)
{
    return guarded([object, method](auto&&... args) {
        if constexpr (std::is_invocable_v<Method, Object*, decltype(args)...>)
            std::invoke(method, object, std::forward<decltype(args)>(args)...);
        else
            std::invoke(method, object);
    });
}

// QObject::connect(sender, signal, context, guarded(fn)).
template <class Sender, class Signal, class Fn>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, const QObject* context, Fn fn)
{
    return QObject::connect(sender, signal, context, guarded(std::move(fn)));
}

}  // namespace sv::ui
