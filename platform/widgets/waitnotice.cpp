#include "platform/widgets/waitnotice.h"

#include "platform/widgets/busyindicator.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>
#include <thread>

namespace {

std::atomic<long long> g_noticeDelayMs{1000};

// Shared by the window thread and the job's thread; its fields are touched on the window thread only,
// the job's end reaches it through a queued call.
struct Waiting
{
    bool done = false;
    bool givenUp = false;
    QPointer<QEventLoop> loop;
    QPointer<QDialog> notice;
    std::function<void()> lateFinish;
};

} // namespace

WaitNotice::WaitNotice(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WaitNotice"));
    setWindowTitle(QStringLiteral("Lütfen Bekleyin"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_busy = new BusyIndicator(this);
    row->addWidget(m_busy, 0, Qt::AlignTop);
    Message = new QLabel(QStringLiteral("Sunucunun yanıtı bekleniyor...\nBağlantı yavaş olabilir."), this);
    Message->setObjectName(QStringLiteral("Message"));
    QFont font = Message->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    Message->setFont(font);
    row->addWidget(Message, 1);
    layout->addLayout(row);
    GiveUp = new QPushButton(QStringLiteral("Beklemeyi Bırak"), this);
    GiveUp->setObjectName(QStringLiteral("GiveUp"));
    GiveUp->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(GiveUp);
    layout->addLayout(buttons);
    connect(GiveUp, &QPushButton::clicked, this, &QDialog::reject);
    m_busy->start();
    setMinimumWidth(340);
    setFixedSize(sizeHint().expandedTo(minimumSize()));
}

std::chrono::milliseconds setWaitNoticeDelay(std::chrono::milliseconds delay)
{
    return std::chrono::milliseconds(g_noticeDelayMs.exchange(delay.count()));
}

bool RunWhileWaiting(std::function<void()> job, std::function<void()> abandon,
                     std::function<void()> lateFinish)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        job();
        return true;
    }
    auto waiting = std::make_shared<Waiting>();
    waiting->lateFinish = std::move(lateFinish);
    std::thread([job = std::move(job), waiting]() mutable {
        // A job never lets an exception out (the call frame catches what it expects); anything else
        // must not end the program from a thread nobody joins.
        try {
            job();
        } catch (...) {
        }
        job = nullptr; // what it holds goes on this thread, before the window thread hears of it
        if (QCoreApplication *instance = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                instance,
                [waiting] {
                    waiting->done = true;
                    if (waiting->loop)
                        waiting->loop->quit();
                    if (waiting->notice)
                        waiting->notice->accept();
                    if (waiting->givenUp && waiting->lateFinish)
                        waiting->lateFinish();
                },
                Qt::QueuedConnection);
        }
    }).detach();

    {
        QEventLoop loop;
        waiting->loop = &loop;
        QTimer::singleShot(std::chrono::milliseconds(g_noticeDelayMs.load()), &loop, &QEventLoop::quit);
        // Input is held back, not dropped: a second click cannot start a second call meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (waiting->done)
        return true;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    WaitNotice notice(QApplication::activeWindow());
    waiting->notice = &notice;
    notice.exec();
    QApplication::restoreOverrideCursor();
    if (waiting->done)
        return true;
    waiting->givenUp = true;
    if (abandon)
        abandon();
    return false;
}
