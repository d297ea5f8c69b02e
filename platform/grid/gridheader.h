#pragma once

#include <QHeaderView>

class GridView;

// Column headers with a filter button at the right of each filterable column; the context menu
// opens the quick column chooser. The button shows while the mouse is over its header or while its
// filter is on, so the header text has the whole width otherwise (as a smart tag does).
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeader(GridView *view);

    // Where a section's filter button is, in viewport coordinates; empty when it has none.
    QRect filterButtonRect(int logical) const;
    // True while the user drags a section's edge (a resize the user makes, not one of the rules).
    bool userResizing() const { return m_userResizing; }
    // Whether the filter button is drawn now: its header under the mouse, or its filter on.
    bool filterButtonShown(int logical) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QSize sectionSizeFromContents(int logical) const override;

private:
    GridView *m_view;
    bool m_pressOnButton = false;
    bool m_userResizing = false;
    int m_hovered = -1;
};
