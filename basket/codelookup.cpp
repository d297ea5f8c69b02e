/*
 * FindCode runs on a worker thread. It searches the server for one code, first without separators
 * and then as typed, and keeps only the exact matches or the row of the item asked for. CodeLookup
 * holds a list of CodeQuery items and keeps at most kInFlight FindCode steps running at once. Each
 * step gets its own cloned connection and its own session copy. Each result comes back through
 * found as its step ends, so the order is not fixed, and finished follows once every query of the
 * current lookup has reported. A generation counter lets a new start drop the old searches: their
 * late completions only free a slot.
 */
#include "basket/codelookup.h"

#include "core/callframe.h"
#include "platform/dbx/dbxtable.h"
#include "platform/system/async.h"
#include "rules/quickorder.h"

#include <memory>

CodeMatches FindCode(const TSQLConnection &connection, const TSonucBilgisi &session, const CodeQuery &query)
{
    CodeMatches result;
    const QString normal = normalizeCode(query.code);
    // A code that is blank or only separators gives an empty result that is not failed, and the
    // server is never called.
    if (normal.isEmpty())
        return result;
    QStringList texts{normal};
    // A server that indexes codes only as printed finds them by the typed text.
    if (query.code.trimmed() != normal)
        texts << query.code.trimmed();
    for (const QString &text : texts) {
        const CallResult<DbxTable> table = CallServerHere(
            connection, [text, session](TServerMethods1Client &p) { return p.StokAraGetir(text, session); });
        if (!table.ok()) {
            result.failed = true;
            // One failed call ends the whole search: the text as typed is not tried after a failed
            // normalized search.
            result.error = table.error.raised ? table.error.message : BaglantiHatasi;
            return result;
        }
        const DbxTable &t = table.value;
        for (int r = 0; r < t.rowCount(); ++r) {
            QVariantMap row;
            for (int c = 0; c < t.columnCount(); ++c)
                row.insert(t.columns().at(c).name, t.value(r, c));
            // With a stokno, any row of that item matches whatever its code says. For example,
            // {code "AB-1", stokno 42} keeps only rows whose STOK_STOKNO is 42.
            const bool match = query.stokno ? row.value(QStringLiteral("STOK_STOKNO")).toInt() == query.stokno
                                            : codeMatchesRow(normal, row);
            if (match)
                result.rows << row;
        }
        // The text as typed is searched only when the normalized text found no row.
        if (!result.rows.isEmpty())
            break;
    }
    return result;
}

CodeLookup::CodeLookup(const TSQLConnection &connection, const TSonucBilgisi &session, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    m_session.Kopyala(session);
}

CodeLookup::~CodeLookup() = default;

void CodeLookup::start(const QList<CodeQuery> &queries)
{
    // Completions that carry an older generation are ignored from here on.
    ++m_generation;
    m_queries = queries;
    m_next = 0;
    m_done = 0;
    m_peak = m_inFlight; // searches of a dropped lookup still count until they end
    // An empty list finishes at once, before start returns.
    if (m_queries.isEmpty()) {
        emit finished();
        return;
    }
    next();
}

void CodeLookup::next()
{
    // This fills the free slots. With ten queries, the first call starts queries 0–3, and each
    // completion starts one more.
    while (m_inFlight < kInFlight && m_next < m_queries.size()) {
        const int index = m_next++;
        ++m_inFlight;
        m_peak = qMax(m_peak, m_inFlight);
        // Values only: the step never reads the main connection, the session or this object.
        std::shared_ptr<TSQLConnection> clone(m_connection.CloneConnection().release());
        TSonucBilgisi session;
        session.Kopyala(m_session);
        auto matches = std::make_shared<CodeMatches>();
        const CodeQuery query = m_queries.at(index);
        const int generation = m_generation;
        Async([clone, session, query, matches] {
            *matches = FindCode(*clone, session, query);
        })->Await(this, [this, index, matches, generation] {
            // The slot is freed even for a dropped lookup, and that completion then starts the
            // current lookup's waiting queries.
            --m_inFlight;
            if (generation != m_generation) {
                next();
                return;
            }
            ++m_done;
            emit found(index, *matches);
            if (generation != m_generation)
                return; // a slot started another lookup
            // m_done counts only completions of this generation, so finished fires once per
            // lookup.
            if (m_done == m_queries.size())
                emit finished();
            else
                next();
        });
    }
}
