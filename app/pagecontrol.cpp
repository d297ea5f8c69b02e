#include "app/pagecontrol.h"

#include <QRegularExpression>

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
    m_widths.clear();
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

void TPageControlBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    // The design-time caption, so that the tab is as wide for it as for its count captions.
    if (!tabData(index).isValid())
        setTabData(index, tabText(index));
}

QSize TPageControlBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index).expandedTo(QSize(TPageControl::tabMinimum.width(), m_height));
    size.setHeight(m_height);
    // The shortest a tab may be: its caption elided, without the room kept for longer counts.
    if (m_minimum)
        return size;
    static const QRegularExpression count(QStringLiteral("^[0-9.,]+="));
    QString label = tabText(index);
    label.remove(count);
    const int text = fontMetrics().horizontalAdvance(tabText(index));
    const int widest = qMax(fontMetrics().horizontalAdvance(QStringLiteral("8888=") + label),
                            fontMetrics().horizontalAdvance(tabData(index).toString()));
    size.setWidth(size.width() + qMax(0, widest - text));
    const QString key = tabData(index).toString();
    int &kept = m_widths[key];
    kept = qMax(kept, size.width());
    size.setWidth(kept);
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
