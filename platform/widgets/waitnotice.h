#pragma once

#include <QDialog>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class BusyIndicator;

// The small modal notice of a window-thread call that takes long: "the program waits for the
// server", a turning ring, and "Beklemeyi Bırak" (also Esc) to stop waiting.
class WaitNotice : public QDialog
{
    Q_OBJECT
public:
    explicit WaitNotice(QWidget *parent = nullptr);

    QLabel *Message = nullptr;
    QPushButton *GiveUp = nullptr;

private:
    BusyIndicator *m_busy = nullptr;
};

// Runs job on a thread of its own while the window thread waits for it in a loop of its own: the
// windows keep painting, timers and queued work go on, the user's input waits (it is delivered
// afterwards, nothing typed is lost). When the job takes longer than noticeAfter, the busy cursor
// and the modal WaitNotice come up, and the user may give up waiting: then abandon() runs, the
// function returns false at once and the job finishes on its own, and lateFinish (if any) is queued
// to the window thread when it does. True when the job has finished.
//
// Off the window thread (or without a QApplication) the job simply runs on the calling thread.
bool RunWhileWaiting(std::function<void()> job, std::function<void()> abandon = {},
                     std::function<void()> lateFinish = {});

// How long a call may take before the notice shows; tests shorten it. Returns the previous value.
std::chrono::milliseconds setWaitNoticeDelay(std::chrono::milliseconds delay);
