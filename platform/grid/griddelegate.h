#pragma once

#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>

class GridView;

// Paints every cell of a GridView by its column's kind, and the group and group-footer rows.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(GridView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A text cut at the cell's edge shows whole as the cell's tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // The text the cell shows cut, or an empty one when it shows whole.
    QString elidedText(const QModelIndex &index, const QRect &rect) const;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

    // Decoded pictures by content, so scrolling does not decode again.
    QImage picture(const QByteArray &bytes) const;

private:
    GridView *m_view;
    mutable QCache<size_t, QImage> m_pictures;
};
