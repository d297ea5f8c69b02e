/*
 * Sends every open through one replaceable handler and falls back to QDesktopServices when the
 * handler is empty. The handler is a function-local static guarded by a mutex.
 */
#include "platform/desktop/shellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <mutex>

namespace {
std::mutex handlerMutex;
ShellOpenHandler &handlerRef()
{
    static ShellOpenHandler handler;
    return handler;
}
} // namespace

bool ShellOpen(const QUrl &target)
{
    // The handler is copied under the lock and called after it is released, so a handler may call
    // setShellOpenHandler itself without deadlocking.
    ShellOpenHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = handlerRef();
    }
    if (handler)
        return handler(target);
    return QDesktopServices::openUrl(target);
}

bool ShellOpen(const QString &pathOrAddress)
{
    const QUrl url(pathOrAddress);
    // A string with no scheme is a file, and so is an absolute path, which guards Windows paths
    // such as "C:/x" that QUrl parses with the scheme "c".
    const bool isPath = url.scheme().isEmpty() || QDir::isAbsolutePath(pathOrAddress);
    return ShellOpen(isPath ? QUrl::fromLocalFile(pathOrAddress) : url);
}

ShellOpenHandler setShellOpenHandler(ShellOpenHandler handler)
{
    std::lock_guard lock(handlerMutex);
    return std::exchange(handlerRef(), std::move(handler));
}
