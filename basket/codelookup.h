#pragma once

#include "platform/dbx/sqlconnection.h"
#include "server/baglantiu.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The catalogue rows a code means.
struct CodeMatches
{
    QList<QVariantMap> rows; // exact matches, as StokAraGetir returns them (STOK_STOKNO, BARKOD, FIYAT, ...)
    bool failed = false;     // the search itself failed: nothing is known about the code
    QString error;
};

// A code to find; with stokno the match must be that item (a previous order's line).
struct CodeQuery
{
    QString code;
    int stokno = 0;
};

// On the calling thread (a worker): StokAraGetir with the code without its separators, then with the
// code as typed when that differs and found nothing; the rows whose item code or OEM number is the
// code (ignoring case, blanks, '-', '.', '/'), or the row of the item asked for.
CodeMatches FindCode(const TSQLConnection &connection, const TSonucBilgisi &session, const CodeQuery &query);

// Finds codes in the background: at most four searches at a time, each a background step over its own
// clone of the connection, made on the window thread with a copy of the session. Results come back on
// the window thread, one by one; none after the lookup (or its owner) is gone.
class CodeLookup : public QObject
{
    Q_OBJECT

public:
    static constexpr int kInFlight = 4;

    CodeLookup(const TSQLConnection &connection, const TSonucBilgisi &session, QObject *parent = nullptr);
    ~CodeLookup() override;

    // Starts the searches; a running lookup is dropped (its late results are ignored).
    void start(const QList<CodeQuery> &queries);
    bool running() const { return m_done < m_queries.size(); }
    // The most searches that were under way at once in this lookup.
    int peakInFlight() const { return m_peak; }

signals:
    void found(int index, const CodeMatches &matches);
    void finished();

private:
    void next();

    const TSQLConnection &m_connection;
    TSonucBilgisi m_session;
    QList<CodeQuery> m_queries;
    int m_next = 0;
    int m_done = 0;
    int m_inFlight = 0;
    int m_peak = 0;
    int m_generation = 0;
};
