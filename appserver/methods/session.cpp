// The login and what a computer ID tells about its user.

#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"
#include "appserver/servermethods.h"
#include "appserver/textutil.h"
#include "platform/dbx/jsonmarshal.h"
#include "server/mobilstokunit.h"

#include <optional>

namespace json = boost::json;

namespace appserver {

namespace {

// Logs a computer in by its ID and returns its user, salesperson and account, together with the
// server's version setting.
Answer BuyukGetir(MethodContext &ctx, const CallArgs &a)
{
    const QString idsi = a.text(0);
    // Joins the computer to its user; the lambda is called again after any auto-registration.
    auto lookup = [&] {
        Statement q(ctx.db, "SELECT k.SIRANO, k.ADI, k.SIFRE, k.TIPI, k.AKTIF, k.CARINO, k.SATICINO, "
                            "k.EMAIL FROM BILGISAYAR b JOIN KULLANICI k ON k.SIRANO = b.KULLANICI "
                            "WHERE b.BILGISAYARID = ?");
        q.bind(1, idsi);
        return readUser(q);
    };
    std::optional<UserRow> user = lookup();
    // When the computer is unknown and an auto-register user name is set, the computer is bound to
    // that user and looked up again. INSERT OR IGNORE leaves an existing row alone, and an unknown
    // user name inserts nothing, so the user stays empty.
    if (!user && !ctx.autoRegisterUser.isEmpty()) {
        ctx.writer.write([&](Connection &db) {
            Statement q(db, "INSERT OR IGNORE INTO BILGISAYAR (BILGISAYARID, KULLANICI, KAYITTARIHI) "
                            "SELECT ?, SIRANO, ? FROM KULLANICI WHERE ADI = ?");
            q.bind(1, idsi).bind(2, nowDate()).bind(3, ctx.autoRegisterUser).exec();
        });
        user = lookup();
    }
    // 3 is used when there is no VERSION setting; a non-numeric value becomes 0 through toInt.
    int version = 3;
    {
        Statement q(ctx.db, "SELECT DEGER FROM AYAR WHERE ANAHTAR = 'VERSION'");
        if (q.step())
            version = q.columnString(0).toInt();
    }
    TSonucBilgisi r;
    r.setBILGISAYARID(idsi);
    r.setVersion(version);
    // The session now belongs to the computer's user (an inactive one cannot log in).
    ctx.access.loggedIn = user && user->aktif == 1 ? user->sirano : 0;
    // The computer ID is recorded even when nobody logged in, and rule k compares against it.
    ctx.access.loggedInComputer = idsi;
    // Without a user, only the computer ID and version are filled.
    if (user) {
        r.setVarmi(true);
        r.setSirano(user->sirano);
        r.setADI(user->adi);
        r.setSIFRE(user->sifre);
        r.setAKTIF(user->aktif);
        r.setMusteriTipi(user->tipi);
        r.setKullanicimail(user->email);
        r.setSaticiNo(user->saticino);
        Statement s(ctx.db, "SELECT ADI, TELEFON, MAIL FROM SATICI WHERE SATICINO = ?");
        s.bind(1, user->saticino);
        if (s.step()) {
            r.setSaticiAdi(s.columnString(0));
            r.setSaticiTelefon(s.columnString(1));
            r.setSaticiMail(s.columnString(2));
        }
        // Account fields are filled only when the user's carino matches a CARI row.
        if (const std::optional<CustomerRow> c = findCustomer(ctx.db, user->carino)) {
            r.setCARINO(c->carino);
            r.setCariAdi(c->adi);
            r.setcarikod(c->kod);
        }
    }
    return json::array{TJSONMarshal::marshal(r)};
}

Answer MobilCariBilgisiGetir(MethodContext &ctx, const CallArgs &a)
{
    // Argument 0 is never read. The computer ID is argument 1, which rule k requires to be the
    // session's.
    const QString idsi = a.text(1);
    // The inner join to SATICI answers null for a user whose salesperson row is missing. The LEFT
    // JOIN to CARI still answers a user with no account, giving CARINO 0 and empty account fields.
    Statement q(
        ctx.db,
        "SELECT k.ADI, k.SIFRE, k.EMAIL, sa.ADI, sa.TELEFON, sa.MAIL, c.CARINO, c.CARIKOD, c.CARIADI, "
        "c.IL, c.ILCE, c.ULKE, c.ADRES1, c.ADRES2, c.TEL1, c.TEL2, c.GSM, c.FAX1, c.FAX2, c.EMAIL, "
        "c.VERGIDAIRESI, c.VERGINO, c.YETKILI, c.ANAGRUP, c.ALTGRUP, c.OZELKOD, "
        "(SELECT COALESCE(SUM(BORC), 0) FROM EKSTRE e WHERE e.CARINO = c.CARINO), "
        "(SELECT COALESCE(SUM(ALACAK), 0) FROM EKSTRE e WHERE e.CARINO = c.CARINO) "
        "FROM BILGISAYAR b JOIN KULLANICI k ON k.SIRANO = b.KULLANICI "
        "JOIN SATICI sa ON sa.SATICINO = k.SATICINO LEFT JOIN CARI c ON c.CARINO = k.CARINO "
        "WHERE b.BILGISAYARID = ?");
    q.bind(1, idsi);
    if (!q.step())
        return json::array{nullptr};
    // Debit and credit are summed over the whole statement and rounded, and the balance is their
    // rounded difference. For example, borc 150.25 and alacak 100 give a TLBAKIYE of 50.25.
    const double borc = round2(q.columnDouble(26));
    const double alacak = round2(q.columnDouble(27));
    TMobilCariBilgisi m;
    m.setBILGISAYARID(idsi);
    m.setSEHIR(q.columnString(9));
    m.setFAX1(q.columnString(17));
    m.setSATICIMAIL(q.columnString(5));
    m.setSATICIADI(q.columnString(3));
    m.setCARIADI(q.columnString(8));
    m.setEMAIL(q.columnString(19));
    m.setVERGIDAIRESI(q.columnString(20));
    m.setYETKILI(q.columnString(22));
    m.setAltGrup(q.columnString(24));
    m.setTEL2(q.columnString(15));
    m.setSIFRE(q.columnString(1));
    m.setGSM(q.columnString(16));
    m.setTEL1(q.columnString(14));
    m.setADRES2(q.columnString(13));
    m.setTLBORC(borc);
    m.setTLALACAK(alacak);
    m.setADRES1(q.columnString(12));
    m.setULKE(q.columnString(11));
    m.setAnaGrup(q.columnString(23));
    m.setCARINO(q.isNull(6) ? 0 : q.columnInt(6));
    m.setTLBAKIYE(round2(borc - alacak));
    m.setVERGINO(q.columnString(21));
    m.setMAIL(q.columnString(2));
    m.setOzelKod(q.columnString(25));
    m.setKULLANICIADI(q.columnString(0));
    m.setSATICITELEFON(q.columnString(4));
    m.setCARIKOD(q.columnString(7));
    m.setFAX2(q.columnString(18));
    m.setILCE(q.columnString(10));
    return json::array{TJSONMarshal::marshal(m)};
}

Answer EchoString(MethodContext &, const CallArgs &a)
{
    // Returns its text argument unchanged.
    return json::array{jsonString(a.text(0))};
}

} // namespace

void addSessionMethods(MethodTable &table)
{
    table.add("BuyukGetir", "S", "-", BuyukGetir);
    table.add("MobilCariBilgisiGetir", "IS", "-k", MobilCariBilgisiGetir);
    table.add("EchoString", "S", "-", EchoString);
}

} // namespace appserver
