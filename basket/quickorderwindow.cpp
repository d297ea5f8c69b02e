/*
 * A quick order dialog. The user types, pastes or loads lines of code;quantity. search parses
 * them, starts one CodeLookup query per distinct code, and fills the table as found reports
 * arrive. addToBasket then sends each ready line to the BasketController, one at a time. A line's
 * State goes from Searching to Found, Choose, NotFound or SearchFailed, and after an add to Added,
 * NotAdded or Unknown. An Unknown line is settled by comparing the reloaded basket's quantity with
 * the quantity recorded before its add. m_adding, m_lateAdd and the lookup's running flag lock the
 * text and buttons while work is under way. After a pass, the text keeps only the lines that were
 * not added.
 */
#include "basket/quickorderwindow.h"

#include "basket/basketcontroller.h"
#include "core/utils.h"
#include "platform/system/exception.h"
#include "platform/system/formatfloat.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStringDecoder>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { cSatir, cKod, cMiktar, cUrun, cFiyat, cDurum, cColumns };

const QString kMoney = QStringLiteral("#,###,##0.00");

// The text is "BARKOD  ADI (MARKA)", and the brand part is left out when empty. For example, X1,
// Filter and no brand give "X1  Filter".
QString itemText(const QVariantMap &row)
{
    QString text = row.value(QStringLiteral("BARKOD")).toString() + QStringLiteral("  ") +
                   row.value(QStringLiteral("ADI")).toString();
    const QString marka = row.value(QStringLiteral("MARKA")).toString();
    if (!marka.isEmpty())
        text += QStringLiteral(" (") + marka + QLatin1Char(')');
    return text;
}

} // namespace

QuickOrderWindow::QuickOrderWindow(BasketController &basket, QWidget *parent)
    : QDialog(parent), m_basket(basket), m_lookup(basket.connection(), basket.session(), this)
{
    setObjectName(QStringLiteral("HizliSiparis"));
    setWindowTitle(QStringLiteral("Hızlı Sipariş"));
    buildControls();
    connect(&m_lookup, &CodeLookup::found, this, &QuickOrderWindow::found);
    connect(&m_lookup, &CodeLookup::finished, this, &QuickOrderWindow::searchDone);
    updateButtons();
}

QuickOrderWindow::~QuickOrderWindow() = default;

void QuickOrderWindow::buildControls()
{
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("Her satıra bir kod ve miktar yazın ya da yapıştırın: kod;miktar "
                                           "(sekme ya da boşluk da olur). Kod, ürün kodu ya da OEM numarası "
                                           "olabilir; büyük-küçük harf, boşluk, -, . ve / fark etmez."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto *middle = new QHBoxLayout;
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("kodlar"));
    m_text->setAccessibleName(QStringLiteral("Kodlar ve miktarlar"));
    m_text->setPlaceholderText(QStringLiteral("RDFL-1001;4\n82 00 123 456;2"));
    // Tab inserts a tab character, which the parser accepts as a separator, instead of moving the
    // focus.
    m_text->setTabChangesFocus(false);
    m_text->setMinimumWidth(260);
    m_text->setMaximumWidth(320);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_text->signalsBlocked())
            updateButtons();
    });
    middle->addWidget(m_text);

    m_table = new QTableWidget(0, cColumns, this);
    m_table->setObjectName(QStringLiteral("satirlar"));
    m_table->setAccessibleName(QStringLiteral("Satırlar"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Satır"), QStringLiteral("Kod"),
                                        QStringLiteral("Miktar"), QStringLiteral("Ürün"),
                                        QStringLiteral("Birim Fiyat"), QStringLiteral("Durum")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(cUrun, QHeaderView::Stretch);
    middle->addWidget(m_table, 1);
    layout->addLayout(middle, 1);

    auto *tools = new QHBoxLayout;
    m_file = new QPushButton(QStringLiteral("Dosyadan Yükle"), this);
    m_file->setObjectName(QStringLiteral("dosyatus"));
    m_search = new QPushButton(QStringLiteral("Kodları Ara"), this);
    m_search->setObjectName(QStringLiteral("aratus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ilerleme"));
    // A 0..0 range would make QProgressBar show a busy animation, so the range always has at least
    // one step.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("%v / %m"));
    tools->addWidget(m_file);
    tools->addWidget(m_search);
    tools->addWidget(m_progress, 1);
    layout->addLayout(tools);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ozet"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    layout->addWidget(m_summary);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_add = new QPushButton(QStringLiteral("Sepete Ekle"), this);
    m_add->setObjectName(QStringLiteral("sepeteekle"));
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("kapat"));
    // No button becomes the dialog's default, so Enter never clicks one.
    for (QPushButton *b : {m_file, m_search, m_add, m_close}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
    }
    m_add->setMinimumWidth(120);
    buttons->addWidget(m_add);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_file, &QPushButton::clicked, this, &QuickOrderWindow::chooseFile);
    connect(m_search, &QPushButton::clicked, this, &QuickOrderWindow::search);
    connect(m_add, &QPushButton::clicked, this, &QuickOrderWindow::addToBasket);
    connect(m_close, &QPushButton::clicked, this, &QuickOrderWindow::reject);
}

// Fills the text from a previous order and searches at once. Each quantity is written without
// decimals, so 4 gives "CODE;4". The normalized code is mapped to its item, so the search looks
// for that exact item and a missing one is reported as no longer found.
void QuickOrderWindow::setOrderedItems(const QList<OrderedItem> &items)
{
    QStringList rows;
    m_ordered.clear();
    for (const OrderedItem &item : items) {
        rows << item.code + QLatin1Char(';') + QLocale().toString(item.quantity, 'f', 0);
        if (item.stokno)
            m_ordered.insert(normalizeCode(item.code), item.stokno);
    }
    m_text->setPlainText(rows.join(QLatin1Char('\n')));
    search();
}

QList<QuickOrderWindow::State> QuickOrderWindow::states() const
{
    QList<State> out;
    for (const Line &line : m_lines)
        out << line.state;
    return out;
}

void QuickOrderWindow::search()
{
    // The lines are not rebuilt while their add results are still pending.
    if (m_adding || m_lateAdd)
        return;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QString text = m_text->toPlainText();
    // The raw rows are kept only to recover each line's original text by its 1-based lineNo. A
    // number outside the text gives an empty string.
    const QStringList rows = text.split(lineBreak);
    m_lines.clear();
    m_queryLines.clear();
    QList<CodeQuery> queries;
    QHash<QString, int> queryOf;
    for (const QuickOrderLine &typed : parseQuickOrder(text)) {
        Line line;
        line.typed = typed;
        line.text = rows.value(typed.lineNo - 1).trimmed();
        if (!typed.problem.isEmpty()) {
            line.state = State::Invalid;
            line.note = typed.problem;
        } else {
            line.state = State::Searching;
            const QString normal = normalizeCode(typed.code);
            line.stokno = m_ordered.value(normal);
            // One search per code, however many lines ask for it.
            const QString key = normal + QLatin1Char('#') + QString::number(line.stokno);
            if (!queryOf.contains(key)) {
                queryOf.insert(key, int(queries.size()));
                queries << CodeQuery{typed.code, line.stokno};
                m_queryLines << QList<int>();
            }
            m_queryLines[queryOf.value(key)] << int(m_lines.size());
        }
        m_lines << line;
    }
    // Clearing first drops the old items and their choice combo boxes, so no stale widget survives
    // on a reused row.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_lines.size()));
    for (int row = 0; row < m_lines.size(); ++row)
        showLine(row);
    // Progress counts searches, not lines.
    m_progress->setRange(0, qMax(1, int(queries.size())));
    m_progress->setValue(0);
    m_summary->setText(queries.isEmpty() ? QString()
                                         : QStringLiteral("%1 kod aranıyor...").arg(queries.size()));
    // This drops any lookup still running. Its late results never reach found.
    m_lookup.start(queries);
    updateButtons();
}

// index is the query's position, so every line that shares the code gets the same outcome. One
// match is chosen by itself, and more than one waits for the user.
void QuickOrderWindow::found(int index, const CodeMatches &matches)
{
    for (const int row : m_queryLines.value(index)) {
        Line &line = m_lines[row];
        line.matches = matches.rows;
        line.chosen = -1;
        line.note.clear();
        if (matches.failed) {
            line.state = State::SearchFailed;
            line.note = matches.error;
        } else if (matches.rows.isEmpty()) {
            line.state = State::NotFound;
        } else if (matches.rows.size() == 1) {
            line.state = State::Found;
            line.chosen = 0;
        } else {
            line.state = State::Choose;
        }
        showLine(row);
    }
    m_progress->setValue(m_progress->value() + 1);
}

void QuickOrderWindow::searchDone()
{
    summary();
    updateButtons();
    emit searchFinished();
}

void QuickOrderWindow::showLine(int row)
{
    const Line &line = m_lines.at(row);
    // Each call puts a new item in the cell, replacing the old one.
    const auto cell = [&](int column, const QString &text, Qt::Alignment align = Qt::AlignLeft) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(align | Qt::AlignVCenter);
        m_table->setItem(row, column, item);
    };
    cell(cSatir, QString::number(line.typed.lineNo), Qt::AlignRight);
    cell(cKod, line.typed.code);
    cell(cMiktar, line.state == State::Invalid ? QString() : QLocale().toString(line.typed.quantity, 'f', 0),
         Qt::AlignRight);
    // Without a chosen match the product and price cells stay empty.
    const QVariantMap item = line.chosen >= 0 ? line.matches.value(line.chosen) : QVariantMap();
    if (line.state == State::Choose) {
        // Kept while the line waits for its choice, so the keyboard stays on it.
        auto *choice = qobject_cast<QComboBox *>(m_table->cellWidget(row, cUrun));
        // The combo box is made once per row. Its first entry is the prompt, so its index is
        // chosen + 1: -1 shows the prompt and 0 shows the first match.
        if (!choice) {
            cell(cUrun, QString());
            choice = new QComboBox(m_table);
            choice->setObjectName(QStringLiteral("secim%1").arg(row));
            choice->setAccessibleName(QStringLiteral("Ürün seçimi, satır %1").arg(line.typed.lineNo));
            choice->addItem(QStringLiteral("Seçiniz: %1 ürün").arg(line.matches.size()));
            for (const QVariantMap &m : line.matches)
                choice->addItem(itemText(m));
            // row is captured by value, and the table may have been rebuilt by a later search, so
            // the line is checked to still exist and still wait for a choice. activated fires only
            // on user action.
            connect(choice, &QComboBox::activated, this, [this, row](int index) {
                if (row >= m_lines.size() || m_lines[row].state != State::Choose)
                    return;
                // While the adds run the choice is the one being sent.
                if (!m_adding)
                    m_lines[row].chosen = index - 1;
                showLine(row);
                summary();
                updateButtons();
            });
            m_table->setCellWidget(row, cUrun, choice);
        }
        // Setting the index from code emits nothing, so no choice handler runs.
        const QSignalBlocker quiet(choice);
        choice->setCurrentIndex(line.chosen + 1);
    } else {
        // Once the line no longer waits for a choice, its combo box is removed and plain text
        // takes its place.
        m_table->removeCellWidget(row, cUrun);
        cell(cUrun, item.isEmpty() ? QString() : itemText(item));
    }
    cell(cFiyat,
         item.isEmpty() ? QString() : FormatFloat(kMoney, item.value(QStringLiteral("FIYAT")).toDouble()),
         Qt::AlignRight);

    QString durum;
    switch (line.state) {
    case State::Invalid:
        durum = line.note;
        break;
    case State::Waiting:
        durum = QStringLiteral("Aranacak");
        break;
    case State::Searching:
        durum = QStringLiteral("Aranıyor");
        break;
    case State::Found:
        durum = QStringLiteral("Bulundu");
        break;
    case State::Choose:
        durum = line.chosen < 0 ? QStringLiteral("Birden çok ürün: seçiniz") : QStringLiteral("Seçildi");
        break;
    case State::NotFound:
        // The wording depends on whether the lines came from a previous order.
        durum = m_ordered.isEmpty() ? QStringLiteral("Bulunamadı") : QStringLiteral("Ürün artık bulunamadı");
        break;
    case State::SearchFailed:
        durum = QStringLiteral("Aranamadı: ") + line.note;
        break;
    case State::Added:
        durum = line.note.isEmpty() ? QStringLiteral("Sepete eklendi") : line.note;
        break;
    case State::NotAdded:
        durum = QStringLiteral("Eklenemedi: ") + line.note;
        break;
    case State::Unknown:
        durum = QStringLiteral("Sonuç belirsiz: sepet kontrol edilecek");
        break;
    }
    cell(cDurum, durum);
    // Problems and unanswered choices are shown in red, added lines in green, and every other
    // state in the default colour.
    const bool bad = line.state == State::Invalid || line.state == State::NotFound ||
                     line.state == State::SearchFailed || line.state == State::NotAdded ||
                     (line.state == State::Choose && line.chosen < 0);
    if (bad)
        m_table->item(row, cDurum)->setForeground(Qt::red);
    else if (line.state == State::Added)
        m_table->item(row, cDurum)->setForeground(QColor(0, 120, 0));
}

namespace {

// A line can be sent when it has a chosen match and is Found, Choose, or NotAdded for a retry.
// Unknown is left out, so an add that may have reached the server is not sent until it is settled.
bool ready(QuickOrderWindow::State state, int chosen)
{
    using S = QuickOrderWindow::State;
    return (state == S::Found || state == S::Choose || state == S::NotAdded) && chosen >= 0;
}

} // namespace

void QuickOrderWindow::updateButtons()
{
    bool anyReady = false;
    for (const Line &line : m_lines)
        anyReady = anyReady || ready(line.state, line.chosen);
    // A lookup in progress or a pending late add also locks editing, not only an add pass.
    const bool busy = m_adding || m_lateAdd || m_lookup.running();
    m_add->setEnabled(anyReady && !busy);
    m_search->setEnabled(!busy);
    m_file->setEnabled(!busy);
    m_text->setReadOnly(busy);
    // Kapat stays enabled while a late add is pending; it is disabled only during a pass.
    m_close->setEnabled(!m_adding);
}

void QuickOrderWindow::addToBasket()
{
    if (m_adding || m_lateAdd || m_lookup.running())
        return;
    m_adding = true;
    updateButtons();
    // An Exception from the load counts as a failed load.
    const auto reload = [this]() -> bool {
        try {
            return m_basket.load();
        } catch (const Exception &) {
            return false;
        }
    };
    // The basket as the server holds it: the quantities an unanswered add is checked against.
    if (!reload()) {
        m_adding = false;
        updateButtons();
        m_summary->setText(QStringLiteral("Sepet yüklenemedi; hiçbir satır gönderilmedi. Tekrar deneyiniz."));
        emit addFinished();
        return;
    }
    // Unknown lines from the last pass are settled against the fresh basket first. A line found in
    // the basket is then not sent again, and one that is missing is resent in this pass.
    settleUnknown();

    QList<int> todo;
    for (int row = 0; row < m_lines.size(); ++row) {
        if (ready(m_lines[row].state, m_lines[row].chosen))
            todo << row;
    }
    m_progress->setRange(0, qMax(1, int(todo.size())));
    m_progress->setValue(0);
    QHash<int, double> addedNow; // item -> quantity this pass added
    QPointer<QuickOrderWindow> self(this);
    for (const int row : todo) {
        Line &line = m_lines[row];
        if (line.chosen < 0 || line.chosen >= line.matches.size())
            continue;
        const QVariantMap item = line.matches.at(line.chosen);
        const int stokno = item.value(QStringLiteral("STOK_STOKNO")).toInt();
        // The basket is not reloaded between adds, so this pass's own adds of the same item are
        // counted in. For example, with 2 in the basket and 3 already added by an earlier line,
        // before is 5. If a line of 4 ends Unknown, it is settled as Added once the basket shows
        // at least 9.
        const double before = m_basket.quantityOf(stokno) + addedNow.value(stokno);
        const double fiyat = item.value(QStringLiteral("FIYAT")).toDouble();
        const CallResult<int> sonuc = m_basket.addLine(item, line.typed.quantity, fiyat, [self] {
            if (!self)
                return;
            // The add the user gave up on has ended: what it did is read from the basket.
            self->m_lateAdd = false;
            try {
                self->m_basket.load();
            } catch (const Exception &) {
            }
            self->settleUnknown();
            self->keepOnlyLinesNotAdded();
            self->summary();
            self->updateButtons();
        });
        // If the window was destroyed while addLine ran, nothing here may touch members.
        if (!self)
            return;
        bool stop = false;
        line.note.clear();
        // Only an answer of 1 means the server took the line. Any other answer is a refusal that
        // can be retried.
        if (sonuc.ok() && sonuc.value == 1) {
            line.state = State::Added;
            addedNow[stokno] += line.typed.quantity;
        } else if (sonuc.ok()) {
            line.state = State::NotAdded;
            line.note = QStringLiteral("sunucu kabul etmedi");
        } else if (sonuc.outcome == CallOutcome::NotConnected) {
            line.state = State::NotAdded;
            line.note = QStringLiteral("bağlantı kurulamadı");
            stop = true;
        } else {
            // The add may have reached the server: it is checked before it is ever sent again.
            line.state = State::Unknown;
            line.quantityBefore = before;
            line.note = sonuc.error.message;
            // Only a call that was given up on keeps the dialog locked until its late callback
            // clears the flag.
            m_lateAdd = sonuc.outcome == CallOutcome::GivenUp;
            stop = true;
        }
        showLine(row);
        m_progress->setValue(m_progress->value() + 1);
        if (stop)
            break;
    }
    // One reload for the whole pass; it also settles an add whose answer was lost.
    if (reload() && !m_lateAdd)
        settleUnknown();
    // Lines just added leave the text, so the next search or file load won't offer them again.
    keepOnlyLinesNotAdded();
    m_adding = false;
    summary();
    updateButtons();
    emit addFinished();
}

void QuickOrderWindow::settleUnknown()
{
    for (int row = 0; row < m_lines.size(); ++row) {
        Line &line = m_lines[row];
        if (line.state != State::Unknown)
            continue;
        const int stokno = line.matches.value(line.chosen).value(QStringLiteral("STOK_STOKNO")).toInt();
        // The 1e-9 allows for rounding. With before 5 and quantity 4, a basket quantity of 9
        // settles the line as Added.
        if (m_basket.quantityOf(stokno) >= line.quantityBefore + line.typed.quantity - 1e-9) {
            line.state = State::Added;
            line.note = QStringLiteral("Sepete eklendi (cevap gelmedi, sepette görüldü)");
        } else {
            // It did not reach the basket: the next "Sepete Ekle" sends it.
            line.state = State::NotAdded;
            // An error message from the failed call is kept rather than replaced.
            if (line.note.isEmpty())
                line.note = QStringLiteral("cevap gelmedi, sepette yok");
        }
        showLine(row);
    }
}

// Only the editor text changes. m_lines and the table keep showing this pass until the next
// search. Invalid lines stay in the text for correction.
void QuickOrderWindow::keepOnlyLinesNotAdded()
{
    QStringList rows;
    for (const Line &line : m_lines) {
        if (line.state != State::Added)
            rows << line.text;
    }
    // While signals are blocked the rewrite fires no textChanged, so no button refresh comes in
    // the middle of a pass.
    m_text->blockSignals(true);
    m_text->setPlainText(rows.join(QLatin1Char('\n')));
    m_text->blockSignals(false);
}

void QuickOrderWindow::summary()
{
    int added = 0, notFound = 0, choose = 0, failed = 0, invalid = 0, found = 0;
    for (const Line &line : m_lines) {
        switch (line.state) {
        case State::Added:
            ++added;
            break;
        case State::NotFound:
            ++notFound;
            break;
        case State::Choose:
            // A multi-match line whose product has been chosen counts as ready, like a Found one.
            line.chosen < 0 ? ++choose : ++found;
            break;
        case State::Found:
            ++found;
            break;
        case State::SearchFailed:
        // A failed search, a refusal and an unsettled add are all counted as not added.
        case State::NotAdded:
        case State::Unknown:
            ++failed;
            break;
        case State::Invalid:
            ++invalid;
            break;
        // Lines still waiting or searching are left out of the summary.
        default:
            break;
        }
    }
    QStringList parts;
    if (added)
        parts << QStringLiteral("%1 satır sepete eklendi").arg(added);
    if (found)
        parts << QStringLiteral("%1 satır eklenmeye hazır").arg(found);
    if (choose)
        parts << QStringLiteral("%1 satırda ürün seçilmeli").arg(choose);
    if (notFound)
        parts << QStringLiteral("%1 kod bulunamadı").arg(notFound);
    if (failed)
        parts << QStringLiteral("%1 satır eklenemedi").arg(failed);
    if (invalid)
        parts << QStringLiteral("%1 satır okunamadı").arg(invalid);
    m_summary->setText(parts.isEmpty() ? QString() : parts.join(QStringLiteral(", ")) + QLatin1Char('.'));
}

void QuickOrderWindow::chooseFile()
{
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Kod Listesi Seç"), BelgelerKlasoru(),
                                     QStringLiteral("Kod listeleri (*.csv *.txt)"));
    // An empty path means the user cancelled, so no message is shown.
    if (!path.isEmpty() && !loadFile(path))
        MesajGoster(QStringLiteral("Dosya okunamadı: ") + path, mtError, mbOKOnly, mbOK);
}

bool QuickOrderWindow::loadFile(const QString &path)
{
    if (m_adding || m_lateAdd)
        return false;
    QFile file(path);
    // Files larger than 4 MiB are refused, as are files that cannot be opened.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4 * 1024 * 1024)
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole file decode again as windows-1254, or as Latin-1
    // when that codec is not available.
    if (utf8.hasError()) {
        // A spreadsheet saved on a Turkish Windows.
        QStringDecoder turkish("windows-1254");
        text = turkish.isValid() ? QString(turkish.decode(bytes)) : QString::fromLatin1(bytes);
    }
    // Loading replaces the whole text and starts a search at once.
    m_text->setPlainText(text);
    search();
    return true;
}

// Escape and Kapat both come here. A close that is refused leaves the dialog open.
void QuickOrderWindow::reject()
{
    // The pass of adds goes on to its end: each line's outcome must be known.
    if (m_adding)
        return;
    QDialog::reject();
}
