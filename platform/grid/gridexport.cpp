/*
 * Writes what a GridView shows into an Excel sheet through XlsWriter, and asks the user where to
 * save it. ExportGridToExcel puts the visible columns' headers and widths in row 0, then the
 * records from row 1. Grouped grids get, per group, a caption row, the group's records and
 * optionally a summary row; otherwise the shown records are written, followed by a footer summary
 * row. writeValue turns each raw value into a typed cell (icon description, date, time, number or
 * display text) using the field's display format, and writeSummaries writes counts or sums.
 * ExcelKaydet runs a save dialog and exports to the chosen name with an .xls ending.
 */
#include "platform/grid/gridexport.h"

#include "platform/dataset/field.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numbervariant.h"
#include "platform/system/folders.h"
#include "platform/xls/xlswriter.h"

#include <QDir>
#include <QFileDialog>

namespace {

void writeValue(XlsWriter &xls, int row, int col, GridView *view, GridColumn *column, int record)
{
    const QVariant raw = view->rawValue(column, record);
    // An invalid value leaves the cell empty.
    if (!raw.isValid())
        return;
    const TField *field = view->fieldOf(column);
    if (column->kind() == GridCellKind::IconByValue) {
        const GridColumn::IconValue *icon = column->iconFor(raw);
        // An icon column writes the matched icon's description. Without a description, it falls
        // through to the value itself.
        if (icon && !icon->description.isEmpty()) {
            xls.writeText(row, col, icon->description);
            return;
        }
    }
    // Pictures and other raw bytes are left out of the sheet.
    if (column->kind() == GridCellKind::Picture || raw.metaType().id() == QMetaType::QByteArray)
        return;
    // The field's display format is turned into an Excel format. Without a field or a format, the
    // defaults below apply.
    const QString format = field ? field->DisplayFormat() : QString();
    switch (raw.metaType().id()) {
    case QMetaType::QDate:
        xls.writeDate(row, col, raw.toDate(),
                      format.isEmpty() ? QStringLiteral("dd.mm.yyyy") : XlsWriter::excelDateFormat(format));
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = raw.toDateTime();
        QString excel = XlsWriter::excelDateFormat(format);
        // Without a format, a date-time at exactly midnight is written as a date only, and any
        // other with its time.
        if (format.isEmpty())
            excel = dt.time().msecsSinceStartOfDay() == 0 ? QStringLiteral("dd.mm.yyyy")
                                                          : QStringLiteral("dd.mm.yyyy hh:mm:ss");
        xls.writeDateTime(row, col, dt, excel);
        return;
    }
    case QMetaType::QTime:
        xls.writeTime(row, col, raw.toTime(),
                      format.isEmpty() ? QStringLiteral("hh:mm:ss") : XlsWriter::excelDateFormat(format));
        return;
    default:
        break;
    }
    // Numbers keep their numeric type in the sheet. Anything not caught above is written as the
    // text the grid shows.
    if (isNumberVariant(raw)) {
        xls.writeNumber(row, col, raw.toDouble(), XlsWriter::excelNumberFormat(format));
        return;
    }
    xls.writeText(row, col, view->displayText(column, record));
}

void writeSummaries(XlsWriter &xls, int row, const QList<GridColumn *> &columns, GridView *view,
                    const QVector<int> &records, bool group)
{
    // Summary cells line up with the columns by position in the visible list, so c is also the
    // sheet column.
    for (int c = 0; c < columns.size(); ++c) {
        GridColumn *column = columns[c];
        const GridSummaryKind kind = group ? column->groupSummary() : column->footerSummary();
        if (kind == GridSummaryKind::None)
            continue;
        // Count is the number of records, whatever their values.
        if (kind == GridSummaryKind::Count) {
            xls.writeNumber(row, c, records.size());
            continue;
        }
        double sum = 0;
        for (int r : records)
            sum += view->rawValue(column, r).toDouble();
        const TField *field = view->fieldOf(column);
        xls.writeNumber(row, c, sum,
                        XlsWriter::excelNumberFormat(field ? field->DisplayFormat() : QString()));
    }
}

} // namespace

QString excelFilter()
{
    return QStringLiteral("Excel (*.xls*)");
}

QString excelFileName(const QString &chosen)
{
    // The extension is replaced only when its dot comes after the last separator of either kind.
    // Example: report.xlsx gives report.xls, while C:\a.b\report gives C:\a.b\report.xls.
    const int slash = int(qMax(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\'))));
    const int dot = int(chosen.lastIndexOf(QLatin1Char('.')));
    if (dot > slash)
        return chosen.left(dot) + QStringLiteral(".xls");
    return chosen + QStringLiteral(".xls");
}

void ExportGridToExcel(GridView *view, const QString &path)
{
    const QList<GridColumn *> columns = view->visibleColumns();
    XlsWriter xls;
    for (int c = 0; c < columns.size(); ++c) {
        // Row 0 holds the headers in bold, with each column's width; data starts at row 1.
        xls.writeText(0, c, columns[c]->headerText(), true);
        xls.setColumnWidth(c, columns[c]->Width());
    }
    int row = 1;
    // Writes one row per record, moving the shared row counter on.
    auto writeRecords = [&](const QVector<int> &records) {
        for (int record : records) {
            for (int c = 0; c < columns.size(); ++c)
                writeValue(xls, row, c, view, columns[c], record);
            ++row;
        }
    };
    // A group column with at least one group is written grouped. Otherwise the shown records go
    // out in one block.
    if (view->groupColumn() && view->groupCount() > 0) {
        bool groupFooter = false;
        for (GridColumn *column : columns)
            groupFooter = groupFooter || column->groupSummary() != GridSummaryKind::None;
        for (int g = 0; g < view->groupCount(); ++g) {
            // The caption row is counted even when there are no columns.
            if (!columns.isEmpty())
                xls.writeText(row, 0, view->groupCaption(g), true);
            ++row;
            const QVector<int> records = view->groupRecords(g);
            writeRecords(records);
            // A summary row goes under every group as soon as any column has a group summary.
            if (groupFooter)
                writeSummaries(xls, row++, columns, view, records, true);
        }
    } else {
        writeRecords(view->shownRecords());
    }
    bool footer = false;
    for (GridColumn *column : columns)
        footer = footer || column->footerSummary() != GridSummaryKind::None;
    // The footer row follows the last record and sums over all shown records. It is written only
    // when the footer is visible and some column has a footer summary.
    if (view->footerVisible() && footer)
        writeSummaries(xls, row, columns, view, view->shownRecords(), false);
    xls.save(path);
}

QString ExcelKaydet(GridView *view, QWidget *parent)
{
    // The dialog belongs to the given parent, or to the grid when no parent is given.
    QFileDialog dialog(parent ? parent : view);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(excelFilter());
    // Our own dialog: the native one cannot be answered by the tests, and it asks before overwriting.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    // The documents folder, made when missing, as the program's other files go there.
    const QString documents = documentsFolder();
    if (!documents.isEmpty() && QDir().mkpath(documents))
        dialog.setDirectory(documents);
    // A cancelled dialog, or one that returns no file, exports nothing and returns an empty
    // string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The returned path is the one written, with its ending forced to .xls.
    const QString path = excelFileName(dialog.selectedFiles().first());
    ExportGridToExcel(view, path);
    return path;
}
