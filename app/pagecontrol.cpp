#include "app/pagecontrol.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new TPageControlBar(this));
    setIconSize(QSize(24, 24));
    setDocumentMode(false);
}

TPageControlBar::TPageControlBar(QWidget *parent) : QTabBar(parent)
{
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

void TPageControl::setTabHeight(int height)
{
    static_cast<TPageControlBar *>(tabBar())->setTabHeight(height);
}

void TPageControlBar::setTabHeight(int height)
{
    if (m_height == height)
        return;
    m_height = height;
    updateGeometry();
    // Makes the bar lay its tabs out again.
    setIconSize(iconSize());
}

QSize TPageControlBar::minimumSizeHint() const
{
    // Without scroll buttons the bar would ask for all its tabs at full width and widen the window.
    int width = 0;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i))
            width += minimumTabSizeHint(i).width();
    }
    return QSize(width, sizeHint().height());
}

int TPageControlBar::neededWidth(int index) const
{
    m_minimum = true;
    QSize size = QTabBar::tabSizeHint(index);
    m_minimum = false;
    // Room for a count of four digits, so that a new count does not move the tabs.
    static const QRegularExpression prefix(QStringLiteral("^[0-9.,]+="));
    QString label = tabText(index);
    // Only a count caption changes its count; the other captions stay as they are.
    if (!prefix.match(label).hasMatch())
        return qMax(size.width(), TPageControl::tabMinimum.width());
    label.remove(prefix);
    const int reserve = fontMetrics().horizontalAdvance(QStringLiteral("8888=") + label) -
                        fontMetrics().horizontalAdvance(tabText(index));
    return qMax(size.width() + qMax(0, reserve), TPageControl::tabMinimum.width());
}

QSize TPageControlBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index).expandedTo(QSize(TPageControl::tabMinimum.width(), m_height));
    size.setHeight(m_height);
    // The shortest a tab may be: its caption elided, without the room kept for longer counts.
    if (m_minimum)
        return size;
    // Every tab gets what its caption needs; where the bar is too short for all of them, the
    // longest captions share what the others leave: stable, and no tab hidden.
    QList<int> needs;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i))
            needs << neededWidth(i);
    }
    int available = parentWidget() ? parentWidget()->width() - 4 : width();
    std::sort(needs.begin(), needs.end());
    int share = INT_MAX;
    for (int i = 0; i < needs.size(); ++i) {
        const int fair = available / int(needs.size() - i) - 2;
        if (needs[i] > fair) {
            share = qMax(fair, TPageControl::tabMinimum.width());
            break;
        }
        available -= needs[i] + 2;
    }
    size.setWidth(qMin(neededWidth(index), share));
    return size;
}

QSize TPageControlBar::minimumTabSizeHint(int index) const
{
    m_minimum = true;
    QSize size =
        QTabBar::minimumTabSizeHint(index).expandedTo(QSize(TPageControl::tabMinimum.width(), m_height));
    m_minimum = false;
    size.setHeight(m_height);
    return size;
}
