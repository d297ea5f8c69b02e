// Announcements, advertisements, the notice counts and the ticker, and the mails the client sends.

#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"
#include "platform/dbx/jsonmarshal.h"
#include "server/mobilstokunit.h"

#include <QDateTime>

#include <vector>

namespace json = boost::json;

namespace appserver {

namespace {

// Reads one DUYURU row in the column order SIRANO, RESIM, BASLIK, ARAMA, which both announcement
// queries share. A null picture becomes an empty string; otherwise the blob is sent as hex text.
TAcilisEkran announcement(Statement &q)
{
    TAcilisEkran e;
    e.setSiraNo(q.columnInt(0));
    e.setResim(q.isNull(1) ? QString() : hexText(q.columnBlob(1)));
    e.setBaslik(q.columnString(2));
    e.setArama(q.columnString(3));
    return e;
}

// Lists every announcement that is not an advertisement (REKLAM = 0), in SIRA order, wrapped in
// one marshalled object.
Answer AcilisEkranlarVer2(MethodContext &ctx, const CallArgs &)
{
    Statement q(ctx.db, "SELECT SIRANO, RESIM, BASLIK, ARAMA FROM DUYURU WHERE REKLAM = 0 ORDER BY SIRA");
    std::vector<TAcilisEkran> items;
    while (q.step())
        items.push_back(announcement(q));
    TAcilisEkranlariki all;
    all.setEkranlar(std::move(items));
    return json::array{TJSONMarshal::marshal(all)};
}

Answer AcilisReklamAdet(MethodContext &ctx, const CallArgs &)
{
    Statement q(ctx.db, "SELECT COUNT(*) FROM DUYURU WHERE REKLAM = 1");
    // COUNT(*) always yields exactly one row, so the step needs no check.
    q.step();
    return json::array{q.columnInt(0)};
}

// The argument is a zero-based position among the advertisements in SIRA order: 0 gives the first
// and 2 the third. A negative position, or one past the last, answers null.
Answer AcilisREklamVer(MethodContext &ctx, const CallArgs &a)
{
    const int sira = a.integer(0);
    if (sira < 0)
        return json::array{nullptr};
    Statement q(ctx.db, "SELECT SIRANO, RESIM, BASLIK, ARAMA FROM DUYURU WHERE REKLAM = 1 "
                        "ORDER BY SIRA LIMIT 1 OFFSET ?");
    q.bind(1, sira);
    if (!q.step())
        return json::array{nullptr};
    return json::array{TJSONMarshal::marshal(announcement(q))};
}

// Returns one row of counts for the session account's notice badges, plus its count of open order
// lines as a double.
Answer BalonGetir(MethodContext &ctx, const CallArgs &a)
{
    static const std::vector<ColumnSpec> columns = {
        {"SEPET", DbxInt32},  {"YENI", DbxInt32},    {"KAMPANYA", DbxInt32},
        {"DUYURU", DbxInt32}, {"BAKIYE", DbxDouble},
    };
    const TSonucBilgisi s = a.session(0);
    const UserRow u = sessionUser(ctx.db, s);
    const CustomerRow c = customerOrDefault(ctx.db, s.CARINO());
    Statement q(ctx.db, "SELECT (SELECT COUNT(*) FROM SEPET WHERE CARINO = ?1), "
                        "(SELECT COUNT(*) FROM STOK WHERE YENI = 1), "
                        "CASE WHEN ?2 THEN (SELECT COUNT(*) FROM STOK WHERE KAMPFIYAT > 0) ELSE 0 END, "
                        "(SELECT COUNT(*) FROM DUYURU WHERE REKLAM = 0), "
                        "(SELECT CAST(COUNT(*) AS REAL) FROM SIPARISSATIR WHERE CARINO = ?1 AND KALAN > 0)");
    // The campaign count is only asked when the customer is not kampanyasiz and the user's type is
    // not 4; otherwise column 3 is 0. `?1` appears twice in the SQL, so one bind covers both the
    // basket count and the open-line count.
    q.bind(1, s.CARINO()).bind(2, !c.kampanyasiz && u.tipi != 4 ? 1 : 0);
    return tableResult(q, columns);
}

Answer KayanYaziGetir(MethodContext &ctx, const CallArgs &)
{
    Statement q(ctx.db, "SELECT DEGER FROM AYAR WHERE ANAHTAR = 'KAYANYAZI'");
    // A missing KAYANYAZI setting answers an empty string rather than null.
    return json::array{q.step() ? jsonString(q.columnString(0)) : json::string()};
}

// The distributor reads these from the MAIL table; nothing is sent from here.
Answer storeMail(MethodContext &ctx, const CallArgs &a, const char *kind, bool withSubject)
{
    // The insert goes through the writer, since the context's own connection is kept for reads.
    return ctx.writer.write([&](Connection &db) -> Answer {
        Statement q(db, "INSERT INTO MAIL (TUR, IDSI, BASLIK, FIRMAADI, ADRES1, ADRES2, ILCE, SEHIR, "
                        "TELEFON, FAX, VD, VN, YETKILI, KULLANICIADI, SIFRE, MAIL, KARGOAMBAR, KONU, "
                        "TARIH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q.bind(1, kind);
        // Arguments 0 to 15 fill IDSI through KARGOAMBAR at bind positions 2 to 17. KONU takes
        // argument 16 only for the normal mail, which is why that method's kinds string has one
        // more S.
        for (int i = 0; i < 16; ++i)
            q.bind(2 + i, a.text(std::size_t(i)));
        if (withSubject)
            q.bind(18, a.text(16));
        else
            q.bindNull(18);
        // TARIH is stored as local date-time text in ISO form.
        q.bind(19, QDateTime::currentDateTime().toString(Qt::ISODate));
        q.exec();
        return json::array{1};
    });
}

Answer MailGonserCari(MethodContext &ctx, const CallArgs &a)
{
    return storeMail(ctx, a, "ISTEK", false);
}

Answer MailGonserCariNormal(MethodContext &ctx, const CallArgs &a)
{
    return storeMail(ctx, a, "MAIL", true);
}

} // namespace

void addNoticeMethods(MethodTable &table)
{
    // Empty kinds and rules strings register a method that takes no parameters.
    table.add("AcilisEkranlarVer2", "", "", AcilisEkranlarVer2);
    table.add("AcilisReklamAdet", "", "", AcilisReklamAdet);
    table.add("AcilisREklamVer", "I", "-", AcilisREklamVer);
    table.add("BalonGetir", "O", "o", BalonGetir);
    table.add("KayanYaziGetir", "", "", KayanYaziGetir);
    table.add("MailGonserCari", "SSSSSSSSSSSSSSSS", "----------------", MailGonserCari);
    table.add("MailGonserCariNormal", "SSSSSSSSSSSSSSSST", "-----------------", MailGonserCariNormal);
}

} // namespace appserver
