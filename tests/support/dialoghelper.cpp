/*
 * Answers the modal dialogs a test provokes. A 10 ms timer polls the active modal widget, and each
 * new one is handed to handle() one event-loop turn later. handle() records the dialog's title,
 * label texts and buttons, then runs the oldest queued reaction. pressOnNext, escapeOnNext,
 * enterOnNext and closeOnNext all queue through interactOnNext, so each dialog gets the next
 * reaction in queue order. With the queue empty, the dialog is rejected or closed and recorded as
 * unexpected, and problems() reports the first bad record in arrival order.
 */
#include "tests/support/dialoghelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// Gives the caption as a test writes it: every '&' is removed, so "&Yes" compares equal to "Yes".
QString caption(const QAbstractButton *button)
{
    QString text = button->text();
    return text.remove(u'&');
}

// Only visible buttons are kept, and stable_sort keeps the findChildren order for buttons at the
// same point.
QList<QAbstractButton *> visibleButtons(QWidget *dialog)
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        if (b->isVisible())
            buttons << b;
    }
    // Layout order: top to bottom, left to right.
    std::stable_sort(buttons.begin(), buttons.end(), [dialog](QAbstractButton *a, QAbstractButton *b) {
        // Positions are mapped into the dialog's coordinates, so buttons in different nested
        // layouts compare on one grid. For example, (10,200) comes before (120,200), and both come
        // after (300,40).
        const QPoint pa = a->mapTo(dialog, QPoint());
        const QPoint pb = b->mapTo(dialog, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return buttons;
}

void sendKey(QWidget *dialog, Qt::Key key)
{
    // The key goes to the focused child, as a real keyboard would send it; it goes to the dialog
    // itself only when nothing has focus.
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
}
} // namespace

DialogHelper::DialogHelper(QObject *parent) : QObject(parent)
{
    // Polling starts at construction and needs a running event loop, such as the one QTest::qWait
    // spins in waitForDialogs.
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &DialogHelper::poll);
    m_timer.start();
}

DialogHelper::~DialogHelper() = default;

void DialogHelper::pressOnNext(const QString &wanted)
{
    interactOnNext([wanted](QWidget *dialog) -> QString {
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
            // The first child with a matching caption decides. A hidden or disabled match returns
            // an error instead of clicking, and that error makes handle() reject the dialog.
            if (caption(b) != wanted)
                continue;
            if (!b->isVisible())
                return QStringLiteral("button \"%1\" is hidden").arg(wanted);
            if (!b->isEnabled())
                return QStringLiteral("button \"%1\" is disabled").arg(wanted);
            QTest::mouseClick(b, Qt::LeftButton);
            return QString();
        }
        return QStringLiteral("no button \"%1\"").arg(wanted);
    });
}

void DialogHelper::escapeOnNext()
{
    interactOnNext([](QWidget *dialog) {
        sendKey(dialog, Qt::Key_Escape);
        return QString();
    });
}

void DialogHelper::enterOnNext()
{
    interactOnNext([](QWidget *dialog) {
        sendKey(dialog, Qt::Key_Return);
        return QString();
    });
}

void DialogHelper::closeOnNext()
{
    interactOnNext([](QWidget *dialog) {
        // What the frame's close box does: a close event, accepted or not by the dialog.
        dialog->close();
        return QString();
    });
}

void DialogHelper::interactOnNext(std::function<QString(QWidget *)> interact)
{
    // Reactions are appended at the back and handle() takes them from the front, so the nth queued
    // reaction answers the nth dialog handled.
    m_reactions.append(std::move(interact));
}

bool DialogHelper::waitForDialogs(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // count is the total number of records since construction, not the number of new dialogs. With
    // 2 already recorded, waitForDialogs(3) waits for just one more.
    while (dialogCount() < count && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return dialogCount() >= count;
}

QString DialogHelper::problems() const
{
    for (const Record &r : m_records) {
        if (!r.expected)
            return QStringLiteral("unexpected dialog \"%1\": %2").arg(r.title, r.text);
        if (!r.error.isEmpty())
            return QStringLiteral("dialog \"%1\": %2").arg(r.title, r.error);
    }
    return QString();
}

void DialogHelper::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // m_current keeps a dialog that stays open from being handled again on every tick. A different
    // modal, such as one stacked above it, is picked up on the next tick.
    if (!modal || modal == m_current || !modal->isVisible())
        return;
    // The notice of a slow window-thread call goes by itself when the call ends; only a test about
    // it answers it.
    if (modal->objectName() == QLatin1String("WaitNotice") && !m_waitNotices)
        return;
    // m_current is set before the deferred handle() runs, so the ticks in between do not schedule
    // the same dialog again.
    m_current = modal;
    // Let the dialog finish showing (focus, default button) before looking at it.
    QPointer<QWidget> dialog(modal);
    // The QPointer covers a dialog that is destroyed before the zero-timeout call fires.
    QTimer::singleShot(0, this, [this, dialog] {
        if (dialog)
            handle(dialog);
    });
}

void DialogHelper::handle(QWidget *dialog)
{
    Record r;
    r.className = QString::fromLatin1(dialog->metaObject()->className());
    r.objectName = dialog->objectName();
    r.title = dialog->windowTitle();
    QStringList texts;
    // Only visible labels with text count, and the first such label's font becomes textFont.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            if (texts.isEmpty())
                r.textFont = label->font();
            texts << label->text();
        }
    }
    r.text = texts.join(u'\n');
    for (QAbstractButton *b : visibleButtons(dialog)) {
        r.buttons << caption(b);
        if (b->hasFocus())
            r.focusButton = caption(b);
        if (auto *push = qobject_cast<QPushButton *>(b); push && push->isDefault())
            r.defaultButton = caption(b);
    }
    // A reaction may close and delete the dialog, so the guard is checked before the dialog is
    // touched afterwards.
    QPointer<QWidget> guard(dialog);
    if (m_reactions.isEmpty()) {
        r.expected = false;
        // Rejecting ends the dialog's exec loop, so the code under test goes on instead of waiting
        // for a user.
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
        else
            dialog->close();
    } else {
        r.expected = true;
        r.error = m_reactions.takeFirst()(dialog);
        // A failed reaction, such as pressing a disabled button, leaves the dialog open, so it is
        // rejected here to let the test continue.
        if (!r.error.isEmpty() && guard) {
            if (auto *d = qobject_cast<QDialog *>(guard.data()))
                d->reject();
        }
    }
    // The result is read after the reaction; it stays -1 when the dialog is gone or is not a
    // QDialog.
    if (guard) {
        if (auto *d = qobject_cast<QDialog *>(guard.data()))
            r.result = d->result();
    }
    m_records.append(r);
}
