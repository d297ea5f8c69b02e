// Accounts: finding them, their baskets and order counts, and their statements, invoices and receipts.

#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"
#include "appserver/pictures.h"
#include "appserver/textutil.h"
#include "platform/dbx/jsonmarshal.h"

#include <optional>
#include <string>
#include <vector>

namespace json = boost::json;

namespace appserver {

namespace {

// Answers account-side calls: each function reads its arguments from CallArgs, runs one SQL
// statement and returns one of three things: a typed table built by tableResult from a ColumnSpec
// list, a one-element JSON array, or a PDF stream. The account search and the account basket list
// share customerQuery, whose select list must stay in the order of kCustomerColumns. Both restrict
// rows to what the session user may see by pairing kVisible in the SQL with bindVisibility on the
// statement. addAccountMethods, the only function outside the anonymous namespace, registers every
// call by name.
const std::vector<ColumnSpec> kCustomerColumns = {
    {"CARINO", DbxInt32},
    {"CARIKOD", DbxWideString},
    {"CARIADI", DbxWideString},
    {"SATICISI", DbxWideString},
    {"TLBAKIYE", DbxDouble},
    {"DURUM", DbxWideString},
    {"OZELKOD", DbxWideString},
    {"KOD1", DbxWideString},
    {"KOD2", DbxWideString},
    {"KOD3", DbxWideString},
    {"KOD4", DbxWideString},
    {"KOD5", DbxWideString},
    {"TEL1", DbxWideString},
    {"TEL2", DbxWideString},
    {"ILCE", DbxWideString},
    {"IL", DbxWideString},
    {"GSM", DbxWideString},
    {"SEPET", DbxInt32},
    {"YETKILI", DbxWideString},
    {"INDIRIM", DbxDouble},
    {"VADE", DbxInt32},
    {"VADEKONTROLGUN", DbxInt32},
    {"VADEKONTROLAY", DbxInt32},
    {"VERGIDAIRESI", DbxWideString},
    {"VERGINO", DbxWideString},
    {"ADRES1", DbxWideString},
    {"ADRES2", DbxWideString},
    {"ANAGRUP", DbxWideString},
    {"ALTGRUP", DbxWideString},
    {"FAX1", DbxWideString},
    {"FAX2", DbxWideString},
    {"EMAIL", DbxWideString},
    {"ALINDI", DbxInt32},
    {"ONAYLANDI", DbxInt32},
    {"GORULDU", DbxInt32},
    {"HAZIRLANDI", DbxInt32},
    {"PARCALIHAZIRLANDI", DbxInt32},
};

// Builds the select shared by the account lists; extraWhere follows the visibility condition
// directly, so it must begin with AND. BAL sums debit minus credit over EKSTRE, and COALESCE gives
// 0 to accounts without entries. A balance of 12.3 gets the first label, -12.3 the second, and
// -0.004 falls inside the ±0.005 band and gets the empty label. The inner JOIN on SATICI leaves
// out accounts whose seller row is missing.
std::string customerQuery(const std::string &extraWhere)
{
    // Counts one account's orders in a single status code. The five counts are emitted as 2, 3, 4,
    // 6, 5 to match the last five columns of kCustomerColumns, putting 6 under HAZIRLANDI and 5
    // under PARCALIHAZIRLANDI, as TusSonuclariVer does.
    auto count = [](int state) {
        return "(SELECT COUNT(*) FROM SIPARIS o WHERE o.CARINO = c.CARINO AND o.DURUMKODU = " +
               std::to_string(state) + ")";
    };
    return "SELECT c.CARINO, c.CARIKOD, c.CARIADI, sa.ADI, ROUND(c.BAL, 2), "
           "CASE WHEN c.BAL > 0.005 THEN 'Borçlu' WHEN c.BAL < -0.005 THEN 'Alacaklı' ELSE '' END, "
           "c.OZELKOD, c.KOD1, c.KOD2, c.KOD3, c.KOD4, c.KOD5, c.TEL1, c.TEL2, c.ILCE, c.IL, c.GSM, "
           "(SELECT COUNT(*) FROM SEPET b WHERE b.CARINO = c.CARINO), c.YETKILI, c.ISK1, c.VADE, "
           "c.VADEKONTROLGUN, c.VADEKONTROLAY, c.VERGIDAIRESI, c.VERGINO, c.ADRES1, c.ADRES2, c.ANAGRUP, "
           "c.ALTGRUP, c.FAX1, c.FAX2, c.EMAIL, " +
           count(2) + ", " + count(3) + ", " + count(4) + ", " + count(6) + ", " + count(5) +
           " FROM (SELECT c.*, COALESCE((SELECT SUM(e.BORC - e.ALACAK) FROM EKSTRE e "
           "WHERE e.CARINO = c.CARINO), 0) AS BAL FROM CARI c) c JOIN SATICI sa ON sa.SATICINO = c.SATICINO "
           "WHERE " +
           kVisible + extraWhere + " ORDER BY c.CARIADI";
}

// Substring search over visible accounts: the trimmed text goes through searchKey and is looked up
// in c.ARAMA. When the key is empty, the ?4 = '' branch lets every visible account through.
Answer CariAra(MethodContext &ctx, const CallArgs &a)
{
    const UserRow u = sessionUser(ctx.db, a.session(0));
    Statement q(ctx.db, customerQuery(" AND (?4 = '' OR instr(c.ARAMA, ?4) > 0)"));
    bindVisibility(q, u);
    q.bind(4, searchKey(a.text(1).trimmed()));
    return tableResult(q, kCustomerColumns);
}

// Lists visible accounts by selector n: 1 means accounts with at least one basket line, and any
// other value means accounts with at least one order whose status code equals n.
Answer CariSepetVer(MethodContext &ctx, const CallArgs &a)
{
    const UserRow u = sessionUser(ctx.db, a.session(0));
    const int n = a.integer(1);
    const std::string filter = n == 1 ? " AND EXISTS (SELECT 1 FROM SEPET b WHERE b.CARINO = c.CARINO)"
                                      : " AND EXISTS (SELECT 1 FROM SIPARIS o WHERE o.CARINO = c.CARINO "
                                        "AND o.DURUMKODU = ?4)";
    Statement q(ctx.db, customerQuery(filter));
    bindVisibility(q, u);
    // Only the order filter contains ?4, so it is bound only in that case.
    if (n != 1)
        q.bind(4, n);
    return tableResult(q, kCustomerColumns);
}

// Counts visible accounts with at least one basket line, not the lines themselves. COUNT(*) always
// yields a row, so the single step needs no check.
Answer SepetSayisi(MethodContext &ctx, const CallArgs &a)
{
    const UserRow u = sessionUser(ctx.db, a.session(0));
    Statement q(ctx.db, std::string("SELECT COUNT(*) FROM CARI c WHERE ") + kVisible +
                            " AND EXISTS (SELECT 1 FROM SEPET b WHERE b.CARINO = c.CARINO)");
    bindVisibility(q, u);
    q.step();
    return json::array{q.columnInt(0)};
}

// Counts orders per status code across visible accounts and returns them as the marshalled JSON of
// a TTusSonuclari.
Answer TusSonuclariVer(MethodContext &ctx, const CallArgs &a)
{
    const UserRow u = sessionUser(ctx.db, a.session(0));
    Statement q(ctx.db, std::string("SELECT o.DURUMKODU, COUNT(*) FROM SIPARIS o JOIN CARI c ON "
                                    "c.CARINO = o.CARINO WHERE ") +
                            kVisible + " GROUP BY o.DURUMKODU");
    bindVisibility(q, u);
    TTusSonuclari t;
    // Codes outside 2 to 7 are skipped. A code with no orders produces no row, so its setter is
    // never called.
    while (q.step()) {
        const int count = q.columnInt(1);
        switch (q.columnInt(0)) {
        case 2:
            t.setAlindi(count);
            break;
        case 3:
            t.setOnaylandi(count);
            break;
        case 4:
            t.setGoruldu(count);
            break;
        case 5:
            t.setParcaliHazirlandi(count);
            break;
        case 6:
            t.setHazirlandi(count);
            break;
        case 7:
            t.setSevkEdildi(count);
            break;
        }
    }
    return json::array{TJSONMarshal::marshal(t)};
}

// Returns a reminder text for the account given by number. It returns an empty string when the
// account is not found or when the overdue amount, computed by overdueOf from the account's VADE
// and today's date, is below 0.01.
Answer CariVadeGunGecmismiBul(MethodContext &ctx, const CallArgs &a)
{
    const std::optional<CustomerRow> c = findCustomer(ctx.db, a.integer(0));
    if (!c)
        return json::array{""};
    const double overdue = overdueOf(ctx.db, c->carino, c->vade, QDate::currentDate());
    if (overdue < 0.01)
        return json::array{""};
    // The first placeholder takes the account's VADE and the second takes the overdue amount
    // formatted by amountText.
    const QString text = QStringLiteral("Vadesi %1 günü geçmiş %2 TL borcunuz bulunmaktadır. "
                                        "Lütfen ödemenizi yapınız.")
                             .arg(c->vade)
                             .arg(amountText(overdue));
    return json::array{jsonString(text)};
}

Answer CariEkstreVer(MethodContext &ctx, const CallArgs &a)
{
    static const std::vector<ColumnSpec> columns = {
        {"CARINO", DbxInt32}, {"TARIH", DbxDate},    {"TURADI", DbxWideString},   {"EVRAK", DbxWideString},
        {"BORC", DbxDouble},  {"ALACAK", DbxDouble}, {"KUR", DbxWideString},      {"BAKIYE", DbxDouble},
        {"D", DbxWideString}, {"IDNO", DbxInt32},    {"ACIKLAMA", DbxWideString},
    };
    // Produces one account's statement with the balance after each entry. The window sum and the
    // outer ORDER BY use the same key, TARIH then IDNO, so B is the balance up to and including
    // that row, and IDNO breaks ties between same-day entries. A debit of 100 then a credit of 30
    // gives B of 100 then 70, both marked 'B'; a further credit of 70 gives 0 and a blank mark.
    Statement q(ctx.db,
                "SELECT CARINO, TARIH, TURADI, EVRAK, BORC, ALACAK, KUR, ROUND(B, 2), "
                "CASE WHEN B > 0.005 THEN 'B' WHEN B < -0.005 THEN 'A' ELSE ' ' END, IDNO, ACIKLAMA FROM "
                "(SELECT e.*, SUM(BORC - ALACAK) OVER (ORDER BY TARIH, IDNO) AS B FROM EKSTRE e "
                "WHERE CARINO = ?) ORDER BY TARIH, IDNO");
    q.bind(1, a.integer(0));
    return tableResult(q, columns);
}

// Returns the lines of one invoice. The first argument is the account and the second the invoice
// IDNO, and the condition e.CARINO = ?1 yields no rows when the invoice belongs to another
// account.
Answer FaturaGetir(MethodContext &ctx, const CallArgs &a)
{
    static const std::vector<ColumnSpec> columns = {
        {"OEMNO", DbxWideString},
        {"STOKADI", DbxWideString},
        {"FINISHKOD", DbxWideString},
        {"MARKA", DbxWideString},
        {"MODEL", DbxWideString},
        {"ANAGRUP", DbxWideString},
        {"BIRIM", DbxWideString},
        {"STOKHAR_MIKTAR", DbxDouble},
        {"STOKHAR_TLBIRIMFIYATI", DbxDouble},
        {"STOKHAR_TLTUTAR", DbxDouble},
        {"STOKHAR_INDIRIM1", DbxDouble},
        {"STOKHAR_INDIRIM2", DbxDouble},
        {"KDV", DbxDouble},
        {"STOKHAR_TOPLAMINDIRIM", DbxDouble},
        {"STOKHAR_TOPLAMMASRAF", DbxDouble},
        {"STOKHAR_NETTLBIRIMFIYATI", DbxDouble},
        {"STOKHAR_NETTLTUTAR", DbxDouble},
        {"OZELKOD", DbxWideString},
        {"BARKOD", DbxWideString},
        {"STOKHAR_HAREKETTARIHI", DbxDate},
        {"STOKHAR_HAREKETTIPI2", DbxWideString},
        {"EVRAKNO", DbxWideString},
        {"STOKHAR_TLVERGI", DbxDouble},
        {"IRSALIYEEVRAKNO", DbxWideString},
        {"STOKHAR_IRSTARIHI", DbxDate},
        {"SATIRACIKLMASI", DbxWideString},
        {"STOKHAR_SAAT", DbxWideString},
        {"STOKHAR_VADE", DbxInt32},
        {"SIPARISEVRAKNO", DbxWideString},
        {"SIPARISTARIHI", DbxDate},
        {"IRSALIYETIP2", DbxWideString},
        {"STOKHAR_INDIRIM3", DbxDouble},
        {"STOKHAR_INDIRIM4", DbxDouble},
        {"STOKHAR_INDIRIM5", DbxDouble},
        {"STOKHAR_INDIRIM6", DbxDouble},
        {"STOKHAR_INDIRIM7", DbxDouble},
        {"STOKHAR_INDIRIM8", DbxDouble},
        {"STOKHAR_DOVIZBIRIMFIYATI", DbxDouble},
        {"STOKHAR_DOVIZVERGI", DbxDouble},
        {"STOKHAR_DOVIZTUTAR", DbxDouble},
        {"STOKHAR_PARTI", DbxWideString},
        {"STOKHAR_BEDEN", DbxWideString},
        {"STOKHAR_RENK", DbxWideString},
        {"STOKHAR_MASRAF1", DbxDouble},
        {"STOKHAR_MASRAF2", DbxDouble},
        {"STOKHAR_DOVIZTOPLAMINDIRIM", DbxDouble},
        {"STOKHAR_DOVIZTOPLAMMASRAF", DbxDouble},
        {"STOKHAR_NETDOVIZBIRIMFIYATI", DbxDouble},
        {"STOKHAR_NETDOVIZTUTAR", DbxDouble},
        {"STOKHAR_KURTL", DbxDouble},
        {"SATICIADI", DbxWideString},
        {"SIPARISTIPI", DbxWideString},
        {"IRSALIYETIPINO", DbxInt32},
        {"STOKCARIKOD", DbxWideString},
        {"SUBE_NO", DbxInt32},
        {"STOKHAR_CARINO", DbxInt32},
        {"KUR_KURSIMGE", DbxWideString},
        {"URETICIKODU", DbxWideString},
        {"DPKOD", DbxWideString},
        {"ENADI", DbxWideString},
        {"PKOD", DbxWideString},
        {"BELGENO", DbxWideString},
        {"IDNO", DbxInt32},
    };
    // The select list follows columns one for one. Fields the tables do not hold are filled with
    // constants, and e.TARIH serves as both the movement date and the waybill date. The LEFT JOINs
    // keep lines without a seller or an order, leaving those columns null.
    Statement q(
        ctx.db,
        "SELECT s.OEMNO, s.ADI, s.FINISHKOD, s.MARKA, s.MODEL, s.ANAGRUP, s.BIRIM, f.MIKTAR, f.BIRIMFIYAT, "
        "f.TUTAR, f.INDIRIM1, f.INDIRIM2, f.KDV, f.TOPLAMINDIRIM, 0.0, f.NETBIRIMFIYAT, f.NETTUTAR, "
        "s.OZELKOD, s.BARKOD, e.TARIH, e.TURADI, e.EVRAK, f.VERGI, f.IRSALIYENO, e.TARIH, '', '10:00:00', "
        "e.VADE, CAST(f.SIPARISIDNO AS TEXT), o.TARIH, 'Toptan Satış İrsaliyesi', 0.0, 0.0, 0.0, 0.0, "
        "0.0, 0.0, 0.0, 0.0, 0.0, '', '', '', 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, sa.ADI, 'Bayi', 1, "
        "c.CARIKOD, 1, e.CARINO, 'TL', s.URETICIKODU, s.DPKOD, s.DIGERADI, s.PKOD, e.EVRAK, e.IDNO "
        "FROM FATURASATIR f JOIN EKSTRE e ON e.IDNO = f.IDNO JOIN STOK s ON s.STOKNO = f.STOKNO "
        "JOIN CARI c ON c.CARINO = e.CARINO LEFT JOIN SATICI sa ON sa.SATICINO = e.SATICINO "
        "LEFT JOIN SIPARIS o ON o.IDNO = f.SIPARISIDNO WHERE f.IDNO = ?2 AND e.CARINO = ?1 "
        "ORDER BY f.NO");
    q.bind(1, a.integer(0)).bind(2, a.integer(1));
    return tableResult(q, columns);
}

Answer FaturaAltGetir(MethodContext &ctx, const CallArgs &a)
{
    static const std::vector<ColumnSpec> columns = {
        {"TOPLAM", DbxDouble},   {"TOPLAMINDIRIM", DbxDouble}, {"MATRAH", DbxDouble},
        {"KDVTUTAR", DbxDouble}, {"KDVDAHIL", DbxDouble},
    };
    // Without GROUP BY, the sums would give one row of nulls for an invoice with no lines; HAVING
    // COUNT(*) > 0 turns that into an empty table. KDVDAHIL rounds after summing, so NETTUTAR
    // 100.004 plus 50.004 with VERGI 30 gives ROUND(180.008, 2) = 180.01.
    Statement q(ctx.db, "SELECT ROUND(SUM(TUTAR), 2), ROUND(SUM(TOPLAMINDIRIM), 2), ROUND(SUM(NETTUTAR), 2), "
                        "ROUND(SUM(VERGI), 2), ROUND(SUM(NETTUTAR) + SUM(VERGI), 2) FROM FATURASATIR "
                        "WHERE IDNO = ? HAVING COUNT(*) > 0");
    q.bind(1, a.integer(0));
    return tableResult(q, columns);
}

// Returns the receipt entries recorded against one IDNO, in NO order. The currency columns are
// fixed to TL at rate 1.0 with a zero foreign amount.
Answer Tahsilat(MethodContext &ctx, const CallArgs &a)
{
    static const std::vector<ColumnSpec> columns = {
        {"Tarih", DbxDate},         {"Türü", DbxWideString},
        {"Cins", DbxWideString},    {"Vade", DbxDate},
        {"Tutar", DbxDouble},       {"Açıklama", DbxBlob, TDBXDataTypes::WideMemoSubType},
        {"EvrakNo", DbxWideString}, {"Ref", DbxWideString},
        {"Saat", DbxWideString},    {"Kur", DbxWideString},
        {"KurTL", DbxDouble},       {"Döviz Tutar", DbxDouble},
    };
    Statement q(ctx.db, "SELECT TARIH, TURU, CINS, VADE, TUTAR, ACIKLAMA, EVRAKNO, REF, SAAT, 'TL', 1.0, "
                        "0.0 FROM TAHSILAT WHERE IDNO = ? ORDER BY NO");
    q.bind(1, a.integer(0));
    return tableResult(q, columns);
}

// Answers the SIRANO stored in SANALPOS for an IDNO, or 0 when no row exists.
Answer SanalposSiranoVer(MethodContext &ctx, const CallArgs &a)
{
    Statement q(ctx.db, "SELECT SIRANO FROM SANALPOS WHERE IDNO = ?");
    q.bind(1, a.integer(0));
    return json::array{q.step() ? q.columnInt(0) : 0};
}

// Builds a PDF for the SANALPOS row with the given SIRANO, or returns an empty stream when no row
// matches.
Answer SAnalPosPdfVer(MethodContext &ctx, const CallArgs &a)
{
    Statement q(ctx.db, "SELECT p.SIRANO, p.KARTSAHIBI, p.KARTNO, p.TUTAR, p.TAKSIT, p.TARIH, p.SAAT, "
                        "p.ONAYKODU, c.CARIKOD, c.CARIADI, e.EVRAK FROM SANALPOS p "
                        "JOIN EKSTRE e ON e.IDNO = p.IDNO JOIN CARI c ON c.CARINO = e.CARINO "
                        "WHERE p.SIRANO = ?");
    q.bind(1, a.integer(0));
    if (!q.step())
        return streamResult({});
    PdfDocument doc;
    doc.title = QStringLiteral("Sanal POS Ödeme Dekontu");
    // Each line reads the row by index in select order: 0 SIRANO, 1 KARTSAHIBI, 2 KARTNO, 3 TUTAR,
    // 4 TAKSIT, 5 and 6 TARIH and SAAT, 7 ONAYKODU, 8 and 9 CARIKOD and CARIADI, and 10 the
    // statement's EVRAK.
    doc.lines << QStringLiteral("Ravla Filtre San. ve Tic. A.Ş.")
              << QStringLiteral("İşlem No: %1    Belge: %2").arg(q.columnInt(0)).arg(q.columnString(10))
              << QStringLiteral("Cari: %1 - %2").arg(q.columnString(8), q.columnString(9))
              << QStringLiteral("Tarih: %1 %2").arg(q.columnString(5), q.columnString(6))
              << QStringLiteral("Kart Sahibi: %1").arg(q.columnString(1))
              << QStringLiteral("Kart No: %1").arg(q.columnString(2))
              << QStringLiteral("Taksit: %1").arg(q.columnInt(4))
              << QStringLiteral("Onay Kodu: %1").arg(q.columnString(7))
              << QStringLiteral("Tutar: %1 TL").arg(amountText(q.columnDouble(3)));
    return streamResult(makePdf(doc));
}

} // namespace

void addAccountMethods(MethodTable &table)
{
    table.add("CariAra", "OS", "o-", CariAra);
    table.add("SepetSayisi", "O", "o", SepetSayisi);
    table.add("TusSonuclariVer", "O", "o", TusSonuclariVer);
    table.add("CariSepetVer", "OI", "o-", CariSepetVer);
    table.add("CariVadeGunGecmismiBul", "I", "c", CariVadeGunGecmismiBul);
    table.add("CariEkstreVer", "I", "c", CariEkstreVer);
    table.add("FaturaGetir", "II", "cf", FaturaGetir);
    table.add("FaturaAltGetir", "I", "f", FaturaAltGetir);
    table.add("Tahsilat", "I", "f", Tahsilat);
    table.add("SanalposSiranoVer", "I", "f", SanalposSiranoVer);
    table.add("SAnalPosPdfVer", "I", "p", SAnalPosPdfVer);
}

} // namespace appserver
