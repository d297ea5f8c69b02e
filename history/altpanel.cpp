/*
 * Builds the footer widgets of the order and document windows. TotalsGroup wraps a TotalsPanel in
 * a "Tutar" group box and copies out its five label pointers, so callers can set them directly or
 * through show. plainValueLabel and closeExportButtons are shared helpers that the document dialog
 * uses as well. OrderFooterPanel puts the order-information grid, two read-only note editors, the
 * totals group and the buttons in one row, and showFooter fills them from a TSiparisDipAyrinti.
 */
#include "history/altpanel.h"

#include "platform/widgets/totalspanel.h"
#include "rules/hesaplar.h"
#include "server/baglantiu.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *memo(const char *name, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(60);
    return edit;
}

} // namespace

// TotalsGroup is not a QObject: the group box is parented to parent, which owns it and the panel,
// and this object only keeps pointers to them.
TotalsGroup::TotalsGroup(QWidget *parent)
{
    m_box = new QGroupBox(QStringLiteral("Tutar"), parent);
    m_box->setObjectName(QStringLiteral("GroupBoxTutar"));
    // Three lines in two columns: the net amount's steps, then the tax and the grand total. The
    // grid above keeps the height.
    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(2, 2, 2, 2);
    m_panel = new TotalsPanel(m_box);
    column->addWidget(m_panel);
    // Copies of the panel's own label pointers, valid as long as the panel exists.
    aratoplaml = m_panel->aratoplaml;
    indiriml = m_panel->indiriml;
    nettutarl = m_panel->nettutarl;
    vergil = m_panel->vergil;
    geneltoplaml = m_panel->geneltoplaml;
}

// The five texts are passed in the same order as the label fields: aratoplam, indirim, nettutar,
// vergi, geneltoplam.
void TotalsGroup::show(const ToplamYazilari &yazilar)
{
    m_panel->setTexts(
        {yazilar.aratoplam, yazilar.indirim, yazilar.nettutar, yazilar.vergi, yazilar.geneltoplam});
}

QLabel *plainValueLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(160);
    return label;
}

// Both out-pointers are set before return, so callers can connect them right away; the trailing
// stretch keeps the buttons at the top of the box.
QWidget *closeExportButtons(QWidget *parent, QPushButton **kapat, QPushButton **excel)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    *kapat = new QPushButton(QStringLiteral("Kapat"), box);
    (*kapat)->setObjectName(QStringLiteral("Button1"));
    *excel = new QPushButton(QStringLiteral("Excel Kaydet"), box);
    (*excel)->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {*kapat, *excel}) {
        // Both within the compact footer band.
        b->setMinimumSize(120, 32);
        // With auto-default off, pressing Enter in a dialog does not press these buttons.
        b->setAutoDefault(false);
        column->addWidget(b);
    }
    column->addStretch(1);
    return box;
}

OrderFooterPanel::OrderFooterPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);

    auto *bilgi = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), this);
    bilgi->setObjectName(QStringLiteral("GroupBoxSiparis"));
    auto *form = new QGridLayout(bilgi);
    form->setContentsMargins(6, 2, 6, 2);
    form->setVerticalSpacing(0);
    form->setHorizontalSpacing(6);
    _sipdurun = plainValueLabel("_sipdurun", bilgi);
    _teslimcinsi = plainValueLabel("_teslimcinsi", bilgi);
    _kargocinsi = plainValueLabel("_kargocinsi", bilgi);
    _kargo = plainValueLabel("_kargo", bilgi);
    _veren = plainValueLabel("_veren", bilgi);
    // Two caption-value column pairs: captions sit in grid columns 0 and 2 and their values one
    // column to the right, so "Kargo:" goes to row 1 column 2 and its value to column 3.
    const struct
    {
        const char *caption;
        QLabel *value;
        int row;
        int column;
    } cells[] = {{"Sipariş Durumu:", _sipdurun, 0, 0},
                 {"Teslim Cinsi:", _teslimcinsi, 1, 0},
                 {"Veren:", _veren, 2, 0},
                 {"Kargo Cinsi:", _kargocinsi, 0, 2},
                 {"Kargo:", _kargo, 1, 2}};
    for (const auto &cell : cells) {
        auto *caption = new QLabel(QString::fromUtf8(cell.caption), bilgi);
        caption->setBuddy(cell.value);
        form->addWidget(caption, cell.row, cell.column);
        form->addWidget(cell.value, cell.row, cell.column + 1);
    }
    row->addWidget(bilgi);

    // Each note gets its own box with stretch factor 1, so the two notes share the row's spare
    // width equally.
    auto addMemo = [&](const QString &caption, const char *name) {
        auto *box = new QWidget(this);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(caption, box);
        column->addWidget(label);
        QPlainTextEdit *edit = memo(name, box);
        label->setBuddy(edit);
        edit->setAccessibleName(caption.chopped(1)); // without the ':'
        column->addWidget(edit, 1);
        row->addWidget(box, 1);
        return edit;
    };
    m_sizin = addMemo(QStringLiteral("Mesajınız:"), "_sizin");
    m_bizim = addMemo(QStringLiteral("Siparişi Alanın Notu:"), "_bizim");

    row->addWidget(m_totals.box());
    row->addWidget(closeExportButtons(this, &m_kapat, &m_excel));
    // The fixed height caps the footer however much note text there is.
    setFixedHeight(88);
}

void OrderFooterPanel::showFooter(const TSiparisDipAyrinti &dip, bool saticiNotu)
{
    _sipdurun->setText(dip.Durumu());
    _teslimcinsi->setText(dip.TeslimCinsi());
    _kargocinsi->setText(dip.KargoCinsi());
    _kargo->setText(dip.Kargo());
    _veren->setText(dip.Veren());
    m_sizin->setPlainText(dip.SizinMesaj());
    // Without saticiNotu the note editor shows BizimMesaj alone; with it, it shows what AlaninNotu
    // builds from BizimMesaj and SaticiNotu.
    m_bizim->setPlainText(saticiNotu ? AlaninNotu(dip.BizimMesaj(), dip.SaticiNotu()) : dip.BizimMesaj());
}

// Searches all descendants by object name, for example "_kargo", and returns nullptr when none
// matches.
QLabel *OrderFooterPanel::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}
