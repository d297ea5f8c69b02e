/*
 * Builds the program's modal message box: a title and standard icon picked from the message kind,
 * the text as a plain label, and one push button for each bit set in the button mask, laid out in
 * index order. Two parallel tables map a button index to its Turkish caption and to the modal
 * result the dialog ends with, so a click ends the dialog with that result. Once the buttons
 * exist, the constructor picks the default button, the button Esc presses and the tab order
 * starting from the focus button; showEvent later gives that button the focus.
 */
#include "core/mesajdialog.h"

#include "platform/desktop/screen.h"
#include "platform/widgets/fixedwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The caption table, the result table and the button mask all share this size; index n is bit n of
// the mask, and mbHelp (10) is the last index.
constexpr int kButtonCount = 11;

// Unknown kinds and mtConfirmation both fall to the question icon.
QStyle::StandardPixmap kindIcon(int kind)
{
    switch (kind) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}
} // namespace

// An empty title here makes the constructor use the application name instead.
QString TMesajDialog::kindTitle(int kind)
{
    switch (kind) {
    case mtWarning:
        return QStringLiteral("Uyarı");
    case mtError:
        return QStringLiteral("Hata");
    case mtInformation:
        return QStringLiteral("Bilgi");
    case mtConfirmation:
        return QStringLiteral("Soru");
    default:
        return QString();
    }
}

QString TMesajDialog::buttonCaption(int index)
{
    static const char *const captions[kButtonCount] = {"Evet",         "Hayır",       "Tamam", "Vazgeç",
                                                       "İptal",        "Tekrar",      "Atla",  "&All",
                                                       "Tümüne Hayır", "Tümüne Evet", "Yardım"};
    // An out-of-range index gives an empty caption, as buttonResult gives mrNone.
    return index >= 0 && index < kButtonCount ? QString::fromUtf8(captions[index]) : QString();
}

int TMesajDialog::buttonResult(int index)
{
    // Parallel to the caption table, so index 3 is "Vazgeç" and ends with mrCancel; mbHelp maps to
    // mrNone.
    static const int results[kButtonCount] = {mrYes,    mrNo,  mrOk,      mrCancel,   mrAbort, mrRetry,
                                              mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
    return index >= 0 && index < kButtonCount ? results[index] : mrNone;
}

TMesajDialog::TMesajDialog(const QString &text, int kind, int buttons, int focusButton, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MesajDialog"));
    setFont(messageFont());
    setModal(true);
    setWindowFlags(fixedWindowFlags());
    const QString title = kindTitle(kind);
    setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(kindIcon(kind), nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QString plain = text;
    // "\r\n" is replaced before lone "\r", so "a\r\nb" becomes "a\nb" and not two line breaks.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    auto *message = new QLabel(plain, this);
    message->setObjectName(QStringLiteral("Message"));
    // Plain text, so markup-like characters in a message show as they are.
    message->setTextFormat(Qt::PlainText);
    message->setTextInteractionFlags(Qt::NoTextInteraction);
    // A text that fits stays on its lines; only a longer one is wrapped, at half the screen's width
    // (a wrapped label alone would break even a short text into a narrow column).
    int widest = 0;
    for (const QString &line : plain.split(u'\n'))
        widest = qMax(widest, QFontMetrics(messageFont()).horizontalAdvance(line));
    // With a 1920-pixel-wide available screen the limit is 960: a 1000-pixel line wraps in a label
    // fixed at 960, while a 900-pixel line stays unwrapped; without a screen the limit stays 300.
    int maxWidth = 300;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        maxWidth = qMax(maxWidth, screen->availableGeometry().width() / 2);
    if (widest > maxWidth) {
        message->setWordWrap(true);
        message->setFixedWidth(maxWidth);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addWidget(message, 1);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Every index has a slot, so the lookups by mbOK, mbCancel and the rest below stay in range
    // even for buttons not in the set.
    m_buttons.fill(nullptr, kButtonCount);
    for (int index = 0; index < kButtonCount; ++index) {
        // With mbYesNo (bits 0 and 1) only "Evet" and "Hayır" are made.
        if (!(buttons & (1 << index)))
            continue;
        auto *button = new QPushButton(buttonCaption(index), this);
        button->setObjectName(QStringLiteral("Button%1").arg(index));
        // Auto-default lets Enter press whichever button has the focus.
        button->setAutoDefault(true);
        button->setMinimumWidth(qMax(button->sizeHint().width(), 90));
        const int result = buttonResult(index);
        // The help button closes nothing; its click has no handler.
        if (index != mbHelp)
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        m_buttons[index] = button;
        row->addWidget(button);
    }
    row->addStretch(1);

    // Preference is OK, then Yes, then Retry; with none of them no button is the default.
    if (m_buttons[mbOK])
        m_buttons[mbOK]->setDefault(true);
    else if (m_buttons[mbYes])
        m_buttons[mbYes]->setDefault(true);
    else if (m_buttons[mbRetry])
        m_buttons[mbRetry]->setDefault(true);
    // Stays null when the set has none of the three, and Esc then does nothing.
    m_cancelButton = m_buttons[mbCancel] ? m_buttons[mbCancel]
                     : m_buttons[mbNo]   ? m_buttons[mbNo]
                                         : m_buttons[mbOK];

    // The focus button goes first in the tab order, the others follow in index order.
    m_focusButton = button(focusButton);
    // With no focus button, previous starts null and the first button found only starts the chain.
    QWidget *previous = m_focusButton;
    for (QPushButton *b : std::as_const(m_buttons)) {
        if (!b || b == m_focusButton)
            continue;
        if (previous)
            setTabOrder(previous, b);
        previous = b;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addLayout(row);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Set on each control: the style sheet gives the children the application's font otherwise.
    for (QWidget *child : findChildren<QWidget *>())
        child->setFont(messageFont());
}

QPushButton *TMesajDialog::button(int index) const
{
    // Null for a button outside the set or an out-of-range index, which the constructor uses for
    // focusButton.
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void TMesajDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without a focus button the first button in index order gets the focus.
    QPushButton *first = m_focusButton;
    if (!first) {
        for (QPushButton *b : std::as_const(m_buttons)) {
            if (b) {
                first = b;
                break;
            }
        }
    }
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

void TMesajDialog::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Esc is taken here; every other key, and Esc with modifiers, go to QDialog's own
    // handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() emits clicked, so the dialog ends with that button's result, for example mrNo
        // (7) from Hayır.
        if (m_cancelButton)
            m_cancelButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Gives mrCancel (2) even when the set has no Cancel button, for example from a Yes/No dialog.
void TMesajDialog::reject()
{
    // Only the frame's close box comes here (Esc is handled above).
    done(mrCancel);
}
