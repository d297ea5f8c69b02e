/*
 * Shared helpers: opening a connection with retries, showing the message dialog from any thread,
 * data set checks, and folder and file helpers. The wait between retries is a replaceable function
 * kept behind a mutex, so setRetryWait and a BaglantiAc running on a worker share it under a lock.
 * BaglantiAc and DosyaYaz report their failures through MesajGoster.
 */
#include "core/utils.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/system/async.h"
#include "platform/system/exception.h"
#include "platform/system/folders.h"
#include "platform/system/sounds.h"
#include "platform/system/wholefile.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <mutex>

namespace {
std::mutex waitMutex;
RetryWait &waitRef()
{
    static RetryWait wait;
    return wait;
}

void retryWait(int milliseconds)
{
    // Copied under the lock and called outside it, so a long wait never holds the mutex.
    RetryWait wait;
    {
        std::lock_guard lock(waitMutex);
        wait = waitRef();
    }
    if (wait)
        wait(milliseconds);
    else
        QThread::msleep(milliseconds);
}

constexpr int kAttempts = 11;
constexpr int kWaitMs = 500;
} // namespace

RetryWait setRetryWait(RetryWait wait)
{
    std::lock_guard lock(waitMutex);
    return std::exchange(waitRef(), std::move(wait));
}

bool BaglantiAc(TSQLConnection &conn, int goster)
{
    // Closing first makes an already open connection open again.
    conn.Close();
    int failures = 0;
    bool open = false;
    // Each failure, the last one included, is followed by a wait, so a complete failure waits 11 ×
    // 500 = 5500 ms.
    while (!open && failures < kAttempts) {
        try {
            conn.Open();
            open = true;
        } catch (const Exception &) {
            conn.Close();
            ++failures;
            retryWait(kWaitMs);
        }
    }
    if (!open && goster == 1)
        MesajGoster(BaglantiHatasi, mtError, mbOKOnly, mbOK);
    // The result comes from the connection itself, not from the loop's flag.
    return conn.Connected();
}

int MesajGoster(const QString &text, int kind, int buttons, int focusButton)
{
    // Start-up loaders call BaglantiAc with flag 1 on their worker; widgets live on the window thread.
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object the dialog is built on the calling thread; from a worker, the
    // call re-enters here on the window thread, where this check fails.
    if (app && QThread::currentThread() != app->thread()) {
        int result = mrNone;
        Synchronize([&] { result = MesajGoster(text, kind, buttons, focusButton); });
        return result;
    }
    TMesajDialog dialog(text, kind, buttons, focusButton, QApplication::activeWindow());
    switch (kind) {
    case mtWarning:
        PlaySystemSound(SystemSound::Exclamation);
        break;
    case mtError:
        PlaySystemSound(SystemSound::Hand);
        break;
    case mtInformation:
        PlaySystemSound(SystemSound::Asterisk);
        break;
    case mtConfirmation:
        PlaySystemSound(SystemSound::Question);
        break;
    default:
        break;
    }
    return dialog.exec();
}

bool DoluMu(const TClientDataSet &dataSet)
{
    return dataSet.Active() && dataSet.RecordCount() > 0;
}

bool SecimVarMi(TClientDataSet &dataSet)
{
    // The SEC field is looked up only in an open, non-empty data set.
    if (!DoluMu(dataSet))
        return false;
    TField *sec = dataSet.FieldByName(QStringLiteral("SEC"));
    dataSet.First();
    while (!dataSet.Eof()) {
        // A null SEC counts as not selected.
        if (!sec->IsNull() && sec->AsInteger() == 1)
            return true;
        dataSet.Next();
    }
    return false;
}

QString BelgelerKlasoru()
{
    const QString path = documentsFolder();
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}

bool DosyaYaz(const QString &path, const QByteArray &data)
{
    if (WriteWholeFile(path, data))
        return true;
    MesajGoster(FileNotWrittenText(path), mtError, mbOKOnly, mbOK);
    return false;
}

QString AyarKlasoru()
{
    const QString path = roamingConfigFolder() + QStringLiteral("/ravla");
    // mkdir makes only the last level, and an existing folder leaves it unchanged; the path is
    // returned either way.
    QDir().mkdir(path);
    return path;
}
