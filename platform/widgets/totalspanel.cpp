/*
 * Builds a grid of five right-aligned value labels, each with a caption label on its left, and
 * setTexts copies the given strings into the value labels. The object names let the labels be
 * found by name.
 */
#include "platform/widgets/totalspanel.h"

#include <QGridLayout>
#include <QLabel>

namespace {

QLabel *valueLabel(const char *name, int width, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width keeps a column from shifting as amounts of different lengths are shown.
    label->setMinimumWidth(width);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

TotalsPanel::TotalsPanel(QWidget *parent, int valueWidth) : QWidget(parent)
{
    setObjectName(QStringLiteral("toplampanel"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(6);
    aratoplaml = valueLabel("aratoplaml", valueWidth, false, this);
    indiriml = valueLabel("indiriml", valueWidth, false, this);
    nettutarl = valueLabel("nettutarl", valueWidth, false, this);
    vergil = valueLabel("vergil", valueWidth, false, this);
    // The grand total label is made bold here, before the loop copies its font to its caption.
    geneltoplaml = valueLabel("geneltoplaml", valueWidth, true, this);
    // Captions go in columns 0 and 2 with their values beside them in 1 and 3. The right-hand pair
    // fills rows 0 and 2 only, so the bold grand total lines up with the bottom line on the left.
    const struct
    {
        const char *caption;
        QLabel *value;
        int row;
        int column;
    } cells[] = {{"Toplam:", aratoplaml, 0, 0},
                 {"İndirim Toplam:", indiriml, 1, 0},
                 {"Ara Toplam:", nettutarl, 2, 0},
                 {"Vergi:", vergil, 0, 2},
                 {"Genel Toplam:", geneltoplaml, 2, 2}};
    for (const auto &cell : cells) {
        auto *caption = new QLabel(QString::fromUtf8(cell.caption), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The caption takes the bold font of the grand total value so that the two match.
        if (cell.value == geneltoplaml)
            caption->setFont(geneltoplaml->font());
        caption->setBuddy(cell.value);
        grid->addWidget(caption, cell.row, cell.column);
        grid->addWidget(cell.value, cell.row, cell.column + 1);
    }
}

void TotalsPanel::setTexts(const Texts &texts)
{
    aratoplaml->setText(texts.toplam);
    indiriml->setText(texts.indirim);
    nettutarl->setText(texts.araToplam);
    vergil->setText(texts.vergi);
    geneltoplaml->setText(texts.genelToplam);
}
