/*
 * Shows the rows of one collection document in a grid and lets the user export them to Excel or
 * fetch its receipt as a PDF. The columns come from the kKolonlar table, and the grid reads
 * DataSource1. The opener loads the rows, sets con and sirano, and calls EnIyile before exec.
 * belgeyazClick deletes any earlier receipt file at the path for sirano, downloads the PDF in a
 * single attempt, and opens it only when the whole download was written to disk.
 */
#include "history/ayrinti_tahsilatu.h"

#include "core/callframe.h"
#include "core/utils.h"
#include "history/altpanel.h"
#include "history/siparisgrid.h"
#include "platform/desktop/shellopen.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridspec.h"
#include "platform/grid/gridview.h"
#include "rules/hesaplar.h"
#include "rules/money.h"

#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Field names are the headers here; the window never gives its own captions.
const struct
{
    // Used both as the column's field name and as its header, since the caption passed is empty.
    const char *field;
    // Shown when the window opens.
    bool visible;
    // For a hidden column, whether the user may still bring it back; false keeps it fully hidden,
    // as for the three currency columns.
    bool offered;
} kKolonlar[] = {
    {"Tarih", true, true}, {"Türü", true, true},     {"Cins", true, true},     {"Vade", true, true},
    {"Tutar", true, true}, {"Açıklama", true, true}, {"EvrakNo", false, true}, {"Ref", false, true},
    {"Saat", false, true}, {"Kur", false, false},    {"KurTL", false, false},  {"Döviz Tutar", false, false},
};

} // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new GridView(this);
    GridSpec spec;
    spec.key = QStringLiteral("tahsilatayrintisi");
    spec.objectName = QStringLiteral("cxGridDBTableView1");
    spec.accessibleName = windowTitle();
    spec.look = GecmisGridGorunumu;
    spec.footer = true;
    int n = 0;
    for (const auto &k : kKolonlar) {
        // visible wins over offered: {Tarih,true,true} becomes Shown, {EvrakNo,false,true}
        // Offered, and {Kur,false,false} Hidden.
        GridColumnSpec c(QString::fromUtf8(k.field), QString(), GridValueKind::Text, 0,
                         k.visible   ? GridColumnSpec::Shown
                         : k.offered ? GridColumnSpec::Offered
                                     : GridColumnSpec::Hidden);
        // n is incremented before use, so the names run Column1 to Column12 in table order.
        c.named(QStringLiteral("cxGridDBTableView1Column%1").arg(++n));
        c.headerAlign = Qt::AlignCenter;
        c.width = 140;
        spec.columns << c;
    }
    applyGridSpec(m_grid, spec);
    m_grid->setDataSource(&DataSource1);
    layout->addWidget(m_grid, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(bottom);
    m_belgeyaz = new QPushButton(QStringLiteral("PDF Al"), bottom);
    m_belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
    m_belgeyaz->setMinimumSize(120, 40);
    m_belgeyaz->setAutoDefault(false);
    row->addWidget(m_belgeyaz);
    row->addStretch(1);
    QPushButton *kapat = nullptr;
    QPushButton *excel = nullptr;
    QWidget *buttons = closeExportButtons(bottom, &kapat, &excel);
    // Turns the shared close/export button column into a row so it sits to the right of PDF Al.
    static_cast<QVBoxLayout *>(buttons->layout())->setDirection(QBoxLayout::LeftToRight);
    row->addWidget(buttons);
    layout->addWidget(bottom);
    connect(kapat, &QPushButton::clicked, this, &Tayrinti_tahsilat::KapatClick);
    connect(excel, &QPushButton::clicked, this, &Tayrinti_tahsilat::Button2Click);
    connect(m_belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);
    resize(900, 420);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat()
{
    // The grid outlives the data set members; it must not read them while they go.
    m_grid->setDataSource(nullptr);
}

void Tayrinti_tahsilat::EnIyile()
{
    FormatAyarla(&m_tah);
}

void Tayrinti_tahsilat::KapatClick()
{
    close();
}

void Tayrinti_tahsilat::Button2Click()
{
    ExcelKaydet(m_grid, this);
}

void Tayrinti_tahsilat::belgeyazClick()
{
    // The old file is removed before the connection check, so no earlier receipt for this sirano
    // stays on disk even when nothing is downloaded.
    const QString path = MakbuzYolu(BelgelerKlasoru(), sirano);
    if (QFile::exists(path))
        QFile::remove(path);
    if (!con)
        return;
    // Copied into a local so the lambda captures the number itself rather than the window.
    const int numara = sirano;
    const CallResult<QByteArray> indirilen = CallServer(
        *con,
        [numara](TServerMethods1Client &proxy) {
            qint64 size = 0;
            const QByteArray stream = proxy.SAnalPosPdfVer(numara, size);
            QBuffer source;
            source.setData(stream);
            source.open(QIODevice::ReadOnly);
            source.seek(0);
            QByteArray buffer;
            // The stream is read in 1024-byte pieces until a short read. For example, size 2500
            // reads 1024, 1024 and 452, then stops. A reported size of 0 reads nothing.
            if (size != 0) {
                char chunk[1024];
                qint64 read = 0;
                do {
                    read = source.read(chunk, sizeof chunk);
                    if (read > 0)
                        buffer.append(chunk, read);
                } while (read == qint64(sizeof chunk));
            }
            // The bytes are kept only when their count equals the size the server reported; if the
            // stream held 2400 bytes against a reported 2500, an empty array comes back.
            return buffer.size() == size && size != 0 ? buffer : QByteArray();
        },
        {}, Opening::OneAttempt);
    if (indirilen.outcome == CallOutcome::NotConnected) {
        // The connection's own text, and nothing is downloaded.
        MesajGoster(indirilen.error.message, mtError, mbOKOnly, mbOK);
        return;
    }
    // A failed download leaves no file, so nothing is opened below.
    const QByteArray makbuz = indirilen.ok() ? indirilen.value : QByteArray();
    // Only a receipt that is whole on disk goes to the viewer; one that cannot be written is named.
    if (!makbuz.isEmpty() && DosyaYaz(path, makbuz))
        ShellOpen(path);
}
