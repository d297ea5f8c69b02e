// Reports of an account or of the sales staff's accounts, as PDF or tables.

#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"
#include "appserver/pictures.h"
#include "appserver/textutil.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace appserver {

namespace {

Answer RaporGetir(MethodContext &ctx, const CallArgs &a)
{
    // Argument 1 is never read. idno names the user; rule u requires it to be the session user's
    // own number.
    const int raporno = a.integer(0);
    const int idno = a.integer(2);
    const int carino = a.integer(3);
    const QString satici = a.text(4);
    // Both dates arrive as numbers and are turned into QDate values by `dateFromDelphi`.
    const QDate d1 = dateFromDelphi(a.number(5));
    const QDate d2 = dateFromDelphi(a.number(6));
    const std::optional<UserRow> u = findUser(ctx.db, idno);
    // An unknown or inactive user gets an empty stream instead of a PDF.
    if (!u || u->aktif != 1)
        return streamResult({});
    PdfDocument doc;
    // Report 6 with an account gives that account's summary, and report 6 with account 0 or below
    // lists every account the user may see. Report 7 needs an account, and any other number
    // answers an empty stream.
    if (raporno == 6 && carino > 0) {
        const std::optional<CustomerRow> c = findCustomer(ctx.db, carino);
        // An account the user may not act for answers the same empty stream as an unknown one.
        if (!c || !mayActFor(*u, *c))
            return streamResult({});
        doc.title = QStringLiteral("Cari Özeti");
        // The overdue amount is clamped at 0, so an account in credit shows 0.
        doc.lines << QStringLiteral("%1 - %2").arg(c->kod, c->adi) << QStringLiteral("Satıcı: %1").arg(satici)
                  << QStringLiteral("Tarih: %1").arg(d1.toString(QStringLiteral("dd.MM.yyyy")))
                  << QStringLiteral("Bakiye: %1 TL").arg(amountText(balanceOf(ctx.db, carino)))
                  << QStringLiteral("Vadesi geçmiş: %1 TL")
                         .arg(amountText(qMax(0.0, overdueOf(ctx.db, carino, c->vade, d1))));
        doc.header << QStringLiteral("Tarih") << QStringLiteral("Tür") << QStringLiteral("Evrak")
                   << QStringLiteral("Borç") << QStringLiteral("Alacak");
        // Indices into header: the Borç and Alacak columns are right-aligned.
        doc.rightAligned << 3 << 4;
        // Lists statement rows up to and including d1; d2 plays no part in this report.
        Statement q(ctx.db, "SELECT TARIH, TURADI, EVRAK, BORC, ALACAK FROM EKSTRE WHERE CARINO = ? "
                            "AND TARIH <= ? ORDER BY TARIH, IDNO");
        q.bind(1, carino).bind(2, dateText(d1));
        while (q.step())
            doc.rows << QStringList{q.columnString(0), q.columnString(1), q.columnString(2),
                                    amountText(q.columnDouble(3)), amountText(q.columnDouble(4))};
    } else if (raporno == 6) {
        doc.title = QStringLiteral("Cari Toplu Alacak Vadeleri");
        doc.lines << QStringLiteral("Tarih: %1").arg(d1.toString(QStringLiteral("dd.MM.yyyy")))
                  << QStringLiteral("Satıcı: %1").arg(satici);
        doc.header << QStringLiteral("Cari Kod") << QStringLiteral("Cari Adı") << QStringLiteral("Bakiye")
                   << QStringLiteral("Vadesi Geçen");
        doc.rightAligned << 2 << 3;
        // `kVisible` limits the accounts to those the user may see, filled by `bindVisibility`.
        // Each row then runs separate balance and overdue queries, so cost grows with the number
        // of accounts.
        Statement q(ctx.db, std::string("SELECT c.CARINO, c.CARIKOD, c.CARIADI, c.VADE FROM CARI c WHERE ") +
                                kVisible + " ORDER BY c.CARIKOD");
        bindVisibility(q, *u);
        while (q.step()) {
            const int no = q.columnInt(0);
            doc.rows << QStringList{q.columnString(1), q.columnString(2), amountText(balanceOf(ctx.db, no)),
                                    amountText(qMax(0.0, overdueOf(ctx.db, no, q.columnInt(3), d1)))};
        }
    } else if (raporno == 7) {
        const std::optional<CustomerRow> c = findCustomer(ctx.db, carino);
        if (!c || !mayActFor(*u, *c))
            return streamResult({});
        doc.title = QStringLiteral("Cari Alış Satış Tablosu");
        doc.lines << QStringLiteral("%1 - %2").arg(c->kod, c->adi) << QStringLiteral("Satıcı: %1").arg(satici)
                  << QStringLiteral("%1 - %2").arg(d1.toString(QStringLiteral("dd.MM.yyyy")),
                                                   d2.toString(QStringLiteral("dd.MM.yyyy")));
        doc.header << QStringLiteral("Ay") << QStringLiteral("Satış") << QStringLiteral("Tahsilat");
        doc.rightAligned << 1 << 2;
        // Groups by the first seven characters of the stored date text, one row per distinct
        // prefix, within d1 to d2.
        Statement q(ctx.db, "SELECT substr(TARIH, 1, 7), SUM(BORC), SUM(ALACAK) FROM EKSTRE "
                            "WHERE CARINO = ? AND TARIH BETWEEN ? AND ? GROUP BY 1 ORDER BY 1");
        q.bind(1, carino).bind(2, dateText(d1)).bind(3, dateText(d2));
        while (q.step())
            doc.rows << QStringList{q.columnString(0), amountText(q.columnDouble(1)),
                                    amountText(q.columnDouble(2))};
    } else {
        return streamResult({});
    }
    return streamResult(makePdf(doc));
}

Answer RaporAlinanSiparisler(MethodContext &ctx, const CallArgs &a)
{
    // Orders of the accounts the user may see within a date range, ordered by salesperson name and
    // then order id.
    static const std::vector<ColumnSpec> columns = {
        {"SATICIADI", DbxWideString}, {"IDNO", DbxDouble},         {"CARINO", DbxInt32},
        {"TARIH", DbxDate},           {"KUR", DbxWideString},      {"KURTL", DbxDouble},
        {"VERENIDNO", DbxInt32},      {"KARGO", DbxWideString},    {"TESLIM", DbxWideString},
        {"VEREN", DbxWideString},     {"CARIKOD", DbxWideString},  {"CARIADI", DbxWideString},
        {"DURUM", DbxWideString},     {"KARGOADI", DbxWideString}, {"VERGI", DbxDouble},
        {"NETTUTAR", DbxDouble},      {"TUTAR", DbxDouble},
    };
    const UserRow u = sessionUser(ctx.db, a.session(0));
    Statement q(
        ctx.db,
        std::string("SELECT sa.ADI, CAST(o.IDNO AS REAL), o.CARINO, o.TARIH, o.KUR, o.KURTL, o.VERENIDNO, "
                    "k.CINS, t.ADI, o.VEREN, c.CARIKOD, c.CARIADI, ") +
            kDurumText +
            ", k.ADI, ROUND(COALESCE(SUM(l.VERGITUTARI), 0), 2), ROUND(COALESCE(SUM(l.NETTUTAR), 0), 2), "
            "ROUND(COALESCE(SUM(l.NETTUTAR), 0) + COALESCE(SUM(l.VERGITUTARI), 0), 2) "
            "FROM SIPARIS o JOIN CARI c ON c.CARINO = o.CARINO JOIN SATICI sa ON sa.SATICINO = c.SATICINO "
            "JOIN TESLIM t ON t.TESLIMID = o.TESLIMID JOIN KARGO k ON k.KARGOID = o.KARGOID "
            "LEFT JOIN SIPARISSATIR l ON l.IDNO = o.IDNO WHERE " +
            kVisible + " AND o.TARIH BETWEEN ?4 AND ?5 GROUP BY o.IDNO ORDER BY sa.ADI, o.IDNO");
    bindVisibility(q, u);
    // The two dates are bound at `?4` and `?5`, after `bindVisibility` has filled its own
    // parameters.
    q.bind(4, dateText(dateFromDelphi(a.number(1)))).bind(5, dateText(dateFromDelphi(a.number(2))));
    return tableResult(q, columns);
}

Answer RaporEnCokSatilanStoklar(MethodContext &ctx, const CallArgs &a)
{
    // Up to 500 stocks ranked by quantity ordered, with ties broken by barcode.
    static const std::vector<ColumnSpec> columns = {
        {"BARKOD", DbxWideString},    {"KOD", DbxWideString}, {"ADI", DbxWideString},
        {"DEPARTMAN", DbxWideString}, {"MIKTAR", DbxDouble},  {"NETTUTAR", DbxDouble},
        {"TLVERGI", DbxDouble},       {"TUTAR", DbxDouble},
    };
    const UserRow u = sessionUser(ctx.db, a.session(0));
    Statement q(ctx.db,
                std::string("SELECT s.BARKOD, s.URETICIKODU, s.ADI, s.ANAGRUP, SUM(l.MIKTAR), "
                            "ROUND(SUM(l.NETTUTAR), 2), ROUND(SUM(l.VERGITUTARI), 2), "
                            "ROUND(SUM(l.NETTUTAR + l.VERGITUTARI), 2) FROM SIPARISSATIR l "
                            "JOIN SIPARIS o ON o.IDNO = l.IDNO JOIN CARI c ON c.CARINO = o.CARINO "
                            "JOIN STOK s ON s.STOKNO = l.STOKNO WHERE ") +
                    kVisible +
                    " AND o.TARIH BETWEEN ?4 AND ?5 GROUP BY s.STOKNO ORDER BY SUM(l.MIKTAR) DESC, s.BARKOD "
                    "LIMIT 500");
    bindVisibility(q, u);
    q.bind(4, dateText(dateFromDelphi(a.number(1)))).bind(5, dateText(dateFromDelphi(a.number(2))));
    return tableResult(q, columns);
}

} // namespace

void addReportMethods(MethodTable &table)
{
    // idno must be the session user's own number (u), and the account must be the session's
    // account or 0 (z).
    table.add("RaporGetir", "IIIISDD", "--uz---", RaporGetir);
    table.add("RaporAlinanSiparisler", "ODD", "o--", RaporAlinanSiparisler);
    table.add("RaporEnCokSatilanStoklar", "ODD", "o--", RaporEnCokSatilanStoklar);
}

} // namespace appserver
