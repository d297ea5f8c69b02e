#pragma once

#include "basket/codelookup.h"
#include "rules/quickorder.h"

#include <QDialog>
#include <QHash>
#include <QList>

class BasketController;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// "Hızlı Sipariş": lines of code and quantity typed, pasted or loaded from a .csv/.txt file, found in the
// catalogue (StokAraGetir, four at a time in the background) and put into the basket through the
// basket's own add, at the prices a double click adds. Each line says what became of it; lines that
// were added leave the text box, the others stay there for correction. A retry never adds a line twice.
class QuickOrderWindow : public QDialog
{
    Q_OBJECT

public:
    enum class State {
        Invalid, // the line cannot be read
        Waiting, // not searched yet
        Searching,
        Found,  // one item
        Choose, // several items: the user picks one
        NotFound,
        SearchFailed,
        Added,
        NotAdded, // the server refused it or nothing could be sent: may be tried again
        Unknown,  // sent without an answer: checked against the basket before any retry
    };

    QuickOrderWindow(BasketController &basket, QWidget *parent = nullptr);
    ~QuickOrderWindow() override;

    // A previous order's lines: the text is filled and searched at once; each line must find its own item.
    void setOrderedItems(const QList<OrderedItem> &items);

    // "Kodları Ara": the text read again and its codes searched.
    void search();
    // "Sepete Ekle": the found lines not added yet go into the basket.
    void addToBasket();
    // "Dosyadan Yükle" with the file chosen.
    bool loadFile(const QString &path);

    bool searching() const { return m_lookup.running(); }
    bool adding() const { return m_adding; }
    int peakLookups() const { return m_lookup.peakInFlight(); }
    QList<State> states() const;

signals:
    void searchFinished();
    void addFinished();

protected:
    void reject() override;

private:
    struct Line
    {
        QuickOrderLine typed;
        QString text;   // the line as typed, kept for the text box
        int stokno = 0; // the item it must be; 0: any exact match
        State state = State::Waiting;
        QList<QVariantMap> matches;
        int chosen = -1; // index into matches
        QString note;
        double quantityBefore = 0; // the basket's quantity of the item before an unanswered add
    };

    void buildControls();
    void showLine(int row);
    void found(int index, const CodeMatches &matches);
    void searchDone();
    void updateButtons();
    // Lines whose add went unanswered are checked against the reloaded basket.
    void settleUnknown();
    void keepOnlyLinesNotAdded();
    void summary();
    void chooseFile();

    BasketController &m_basket;
    CodeLookup m_lookup;
    QList<Line> m_lines;
    QList<QList<int>> m_queryLines; // per search: the lines it serves
    QHash<QString, int> m_ordered;  // normalised code -> item, for a previous order's lines
    bool m_adding = false;
    bool m_lateAdd = false; // an add the user gave up on has not ended yet

    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_file = nullptr;
    QPushButton *m_search = nullptr;
    QTableWidget *m_table = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_close = nullptr;
};
