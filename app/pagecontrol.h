#pragma once

#include <QHash>
#include <QTabBar>
#include <QTabWidget>

// Tab control whose tabs are at least 120 × 50 pixels with an icon each.
class TPageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit TPageControl(QWidget *parent = nullptr);

    static constexpr QSize tabMinimum{120, 50};
    // A low screen gets lower tabs.
    void setTabHeight(int height);
};

// Tabs keep their width when a count caption changes ("3=Sepet" → "12=Sepet"), and all of them stay
// in sight: a narrow window shortens the captions instead of hiding tabs behind scroll arrows.
class TPageControlBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TPageControlBar(QWidget *parent = nullptr);

    void setTabHeight(int height);
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    int neededWidth(int index) const;
    int m_height = TPageControl::tabMinimum.height();
    mutable bool m_minimum = false;
};
