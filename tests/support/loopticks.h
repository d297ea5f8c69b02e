#pragma once

#include <QObject>
#include <QTimer>

// Counts the window thread's 10 ms timer ticks from its making: ticks that go on while a call waits
// show that the window did not freeze.
class LoopTicks : public QObject
{
public:
    LoopTicks()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { ++m_ticks; });
        m_timer.start();
    }

    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    int m_ticks = 0;
};
