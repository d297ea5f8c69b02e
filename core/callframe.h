#pragma once

// The frame around every server call: a connection of its own (a clone of the one given, so the
// given one is never used by two threads), opened with BaglantiAc, a proxy, the call, the proxy let
// go, the connection closed (its socket kept warm for the next call), and the result as a value:
//
//   // Window thread: the call runs on a worker while the window keeps painting; after a second a
//   // notice lets the user give up. Without a connection the connection message has been shown.
//   const CallResult<int> adet = CallServer(bagc, [s = kopya(sbilgi)](TServerMethods1Client &p) {
//       return p.SepetSayisi(s);
//   });
//   if (!adet.ok()) return;                       // adet.outcome says why; adet.error what was raised
//
//   // Background task (a worker already): the same on this thread, nothing shown.
//   const CallResult<DbxTable> stok = CallServerHere(bagc, [=](TServerMethods1Client &p) { ... });
//
// The call is a function of values: it captures copies (never references to the caller's locals or
// windows), because a call the user gave up on finishes on its own after the caller has gone on.
// Only errors derived from Exception are caught and kept in the result.

#include "core/utils.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/system/exception.h"
#include "platform/widgets/waitnotice.h"
#include "server/proxim.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

// What a call raised (an error derived from Exception).
struct RaisedError
{
    bool raised = false;
    QString className;
    QString message;
};

enum class CallOutcome {
    Done,         // the call returned
    NotConnected, // the connection could not be opened; nothing was sent
    Raised,       // the call raised (a transport or server error); error holds it
    GivenUp,      // the user stopped waiting; the call may still reach the server
};

template<class T>
struct CallResult
{
    CallOutcome outcome = CallOutcome::NotConnected;
    T value{};
    RaisedError error;

    bool ok() const { return outcome == CallOutcome::Done; }
    // The request may have reached the server without its answer reaching us.
    bool answerUnknown() const { return outcome == CallOutcome::Raised || outcome == CallOutcome::GivenUp; }
};

namespace callframe_detail {
void showRaised(const RaisedError &error);
}

// A raised call's error shown as the application's default error display shows an error nobody
// caught; the other outcomes show nothing here (no connection was reported by the frame already).
template<class T>
void ShowCallError(const CallResult<T> &result)
{
    if (result.error.raised)
        callframe_detail::showRaised(result.error);
}

// The raised call's error raised again, for a caller that lets it go on to the application's default
// error display as an error nobody caught (the rest of the handler is skipped).
class ECallError : public Exception
{
public:
    explicit ECallError(const RaisedError &error) : Exception(error.message), m_className(error.className) {}
    QString ClassName() const override { return m_className; }

private:
    QString m_className;
};

// Also a failed one-attempt open (NotConnected with its error).
template<class T>
void RaiseIfRaised(const CallResult<T> &result)
{
    if (result.error.raised)
        throw ECallError(result.error);
}

// Closes the connection when the scope ends, also when the call raises.
class ConnectionCloser
{
public:
    explicit ConnectionCloser(TSQLConnection &connection) : m_connection(connection) {}
    ~ConnectionCloser() { m_connection.Close(); }
    ConnectionCloser(const ConnectionCloser &) = delete;
    ConnectionCloser &operator=(const ConnectionCloser &) = delete;

private:
    TSQLConnection &m_connection;
};

namespace callframe_detail {

template<class F>
using ValueOf = std::conditional_t<std::is_void_v<std::invoke_result_t<F &, TServerMethods1Client &>>,
                                   std::monostate, std::invoke_result_t<F &, TServerMethods1Client &>>;

// How the call's connection is opened.
enum class Opening {
    WithRetries, // BaglantiAc: up to 11 attempts; failing, NotConnected (CallServer shows the message)
    Quietly,     // the same attempts, nothing shown: the caller reports no connection its own way
    OneAttempt,  // one plain Open; failing, NotConnected with the Open's error in error
};

// On the calling thread, over a connection that is this call's own.
template<class F>
CallResult<ValueOf<F>> callOn(TSQLConnection &connection, F &call, Opening opening = Opening::WithRetries)
{
    CallResult<ValueOf<F>> result;
    if (opening != Opening::OneAttempt && !BaglantiAc(connection, 0))
        return result;
    if (opening == Opening::OneAttempt) {
        try {
            connection.Open();
        } catch (const Exception &error) {
            result.error = {true, error.ClassName(), error.Message()};
            return result;
        }
    }
    ConnectionCloser closer(connection);
    try {
        TServerMethods1Client proxy(connection);
        if constexpr (std::is_void_v<std::invoke_result_t<F &, TServerMethods1Client &>>)
            call(proxy);
        else
            result.value = call(proxy);
        result.outcome = CallOutcome::Done;
    } catch (const Exception &error) {
        result.outcome = CallOutcome::Raised;
        result.error = {true, error.ClassName(), error.Message()};
    }
    return result;
}

} // namespace callframe_detail

// Background variant (a worker, an anonymous thread): a fresh clone of the connection on this thread.
// Nothing is shown whatever the opening.
template<class F>
auto CallServerHere(const TSQLConnection &connection, F call,
                    callframe_detail::Opening opening = callframe_detail::Opening::WithRetries)
    -> CallResult<callframe_detail::ValueOf<F>>
{
    const std::unique_ptr<TSQLConnection> clone = connection.CloneConnection();
    return callframe_detail::callOn(*clone, call, opening);
}

// Window-thread variant. The call runs on a thread of its own over a clone of the connection while
// the window thread waits without freezing (RunWhileWaiting); no connection: the connection message.
// Given up: GivenUp at once, the clone's socket is never reused, and lateFinish (if given) runs on
// the window thread once the abandoned call has ended.
// A window that opens its connection with one plain attempt (the customer selection, the
// balances) passes Opening::OneAttempt: a failed open is then NotConnected with the open's error, and
// nothing is shown here; Opening::Quietly retries as usual and shows nothing either (the login).
template<class F>
auto CallServer(const TSQLConnection &connection, F call, std::function<void()> lateFinish = {},
                callframe_detail::Opening opening = callframe_detail::Opening::WithRetries)
    -> CallResult<callframe_detail::ValueOf<F>>
{
    using Result = CallResult<callframe_detail::ValueOf<F>>;
    std::shared_ptr<TSQLConnection> clone(connection.CloneConnection().release());
    auto result = std::make_shared<Result>();
    const bool finished =
        RunWhileWaiting([clone, result, call = std::move(call),
                         opening]() mutable { *result = callframe_detail::callOn(*clone, call, opening); },
                        [clone] { clone->Abandon(); }, std::move(lateFinish));
    if (!finished) {
        Result givenUp;
        givenUp.outcome = CallOutcome::GivenUp;
        return givenUp;
    }
    if (result->outcome == CallOutcome::NotConnected && opening == callframe_detail::Opening::WithRetries)
        MesajGoster(BaglantiHatasi, mtError, mbOKOnly, mbOK);
    return std::move(*result);
}

using Opening = callframe_detail::Opening;
