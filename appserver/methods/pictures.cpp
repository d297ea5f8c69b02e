// Stock pictures and banners.

#include "appserver/pictures.h"
#include "appserver/database.h"
#include "appserver/methods/methodtable.h"
#include "appserver/methods/shared.h"

namespace appserver {

namespace {

// Returns the first column of the row found by key. An empty array means there was no row or the
// value was null.
QByteArray blobOrEmpty(Connection &db, const char *sql, int key)
{
    Statement q(db, sql);
    q.bind(1, key);
    if (!q.step() || q.isNull(0))
        return {};
    return q.columnBlob(0);
}

Answer ResimVer5(MethodContext &ctx, const CallArgs &a)
{
    // Only stocks flagged RESIM = 1 get a picture; any other stock number answers an empty stream.
    Statement q(ctx.db, "SELECT BARKOD, MARKA, ANAGRUP, ADI, RENK FROM STOK WHERE STOKNO = ? AND RESIM = 1");
    q.bind(1, a.integer(0));
    if (!q.step())
        return streamResult({});
    StockPicture p;
    p.code = q.columnString(0);
    p.brand = q.columnString(1);
    p.group = q.columnString(2);
    p.name = q.columnString(3);
    p.colour = q.columnInt(4);
    // RENK feeds two fields: colour as it is and shape as its integer quotient by 6. For example,
    // RENK 14 gives colour 14 and shape 2.
    p.shape = q.columnInt(4) / 6;
    return streamResult(stockPictureJpeg(p));
}

Answer banner(MethodContext &ctx, int no)
{
    // Each BannerResimVer method reads one fixed banner number. A missing or null picture answers
    // an empty stream.
    return streamResult(blobOrEmpty(ctx.db, "SELECT RESIM FROM BANNER WHERE NO = ?", no));
}

Answer BannerResimVer(MethodContext &ctx, const CallArgs &)
{
    return banner(ctx, 1);
}

Answer BannerResimVer2(MethodContext &ctx, const CallArgs &)
{
    return banner(ctx, 2);
}

Answer BannerResimVer3(MethodContext &ctx, const CallArgs &)
{
    return banner(ctx, 3);
}

} // namespace

void addPictureMethods(MethodTable &table)
{
    table.add("ResimVer5", "I", "-", ResimVer5);
    table.add("BannerResimVer", "", "", BannerResimVer);
    table.add("BannerResimVer2", "", "", BannerResimVer2);
    table.add("BannerResimVer3", "", "", BannerResimVer3);
}

} // namespace appserver
