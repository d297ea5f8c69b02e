#include "core/gridlayouts.h"

#include "platform/grid/gridview.h"
#include "platform/grid/screenwidth.h"

#include <QVector>

bool OrantiliGenislik(GridView *view, int gridWidth)
{
    const QList<GridColumn *> visible = view->visibleColumns();
    int weights = 0;
    for (GridColumn *column : visible)
        weights += column->Tag();
    if (weights == 0)
        return false;
    // Each column gets weight × unit, but never less than its floor (a header on two lines, every
    // amount whole); the columns held at their floor leave the rest to the others.
    QVector<double> tags;
    QVector<int> floors;
    // A width the user dragged is kept: that column takes no share.
    for (GridColumn *column : visible) {
        tags << (column->userWidth() > 0 ? 0 : column->Tag());
        floors << view->ruleFloor(column);
    }
    QVector<int> widths = GridView::shareWidth(tags, floors, gridWidth - WidthReserve, true);
    view->easeWrapping(visible, widths, floors);
    for (int i = 0; i < visible.size(); ++i)
        visible[i]->setWidth(widths[i]);
    return true;
}

void GenislikAyarla(GridView *view, int screenWidth)
{
    if (GenisDuzen(screenWidth)) {
        view->BeginUpdate();
        OrantiliGenislik(view, view->width());
        view->EndUpdate();
    } else {
        view->BeginBestFitUpdate();
        view->EndBestFitUpdate();
    }
}

void SepetEnIyile(GridView *view)
{
    GenislikAyarla(view, screenWidth());
}

void YenilerEnIyile(GridView *view)
{
    GenislikAyarla(view, screenWidth());
}

void KampanyaliEnIyile(GridView *view)
{
    GenislikAyarla(view, screenWidth());
}

void StokEnIyile(GridView *view, int windowWidth, const StokDuzeni &duzen)
{
    view->BeginUpdate();
    const bool wide = GenisDuzen(windowWidth);
    for (GridColumn *column : duzen.fiyatKolonlari) {
        if (column)
            column->setVisible(wide);
    }
    if (duzen.fiyatBilgisi)
        duzen.fiyatBilgisi->setVisible(!wide);
    // Rows follow their content; the combined price column asks for its lines while shown.
    view->setAutoRowHeight(true);
    OrantiliGenislik(view, view->width());
    if (!wide) {
        for (GridColumn *column : duzen.oemKolonlari) {
            if (column)
                column->setWidth(80);
        }
        if (duzen.fiyatBilgisi)
            duzen.fiyatBilgisi->setWidth(150);
    }
    view->EndUpdate();
}

void applyCatalogueLook(GridView *view)
{
    GridStyle style = view->gridStyle();
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(13);
    bold.setBold(true);
    style.headerBackground = QColor(210, 240, 249);
    style.headerText = QColor(0, 0, 0);
    style.headerFont = bold;
    style.selectionBackground = QColor(210, 240, 249);
    style.selectionText = QColor(0, 0, 0);
    style.selectionBold = true;
    QFont cell(QStringLiteral("Tahoma"));
    cell.setPixelSize(13);
    // Plain, whatever the window around the grid uses: only the header and the focused row are bold.
    cell.setBold(false);
    style.cellFont = cell;
    view->setGridStyle(style);
    view->setHeaderHeight(40);
    view->setAutoRowHeight(true);
    view->setReadOnly(true);
    view->setIncrementalSearch(true);
    view->setFocusFollowsMouse(true);
    view->setHeaderFilterButtons(true);
    view->setColumnChooser(true);
    view->setFooterVisible(true);
    view->setRowIndicatorVisible(false);
    view->setGridLines(true);
    view->setFocusRectVisible(false);
}

void applyStockListLook(GridView *view)
{
    applyCatalogueLook(view);
    GridStyle style = view->gridStyle();
    style.indicator = QColor(66, 66, 66);
    style.gridLines = QColor(255, 255, 255);
    QFont cell(QStringLiteral("Arial"));
    cell.setPixelSize(13);
    cell.setBold(false);
    style.cellFont = cell;
    view->setGridStyle(style);
    view->setRowIndicatorVisible(true, 5);
    view->setGridLines(true);
}
