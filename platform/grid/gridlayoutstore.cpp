#include "platform/grid/gridlayoutstore.h"

#include "platform/grid/gridview.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

GridLayoutStore *currentStore = nullptr;

// Larger files are not ours: a layout file of a few hundred columns is a few tens of kilobytes.
constexpr qint64 maxFileSize = 4 * 1024 * 1024;

} // namespace

GridLayoutStore::GridLayoutStore(const QString &filePath, QObject *parent) : QObject(parent), m_path(filePath)
{
    QFile file(m_path);
    if (file.size() <= maxFileSize && file.open(QIODevice::ReadOnly))
        m_layouts = parseGridLayouts(file.readAll());
    // A drag sends many resizes; one write after it settles.
    m_save.setSingleShot(true);
    m_save.setInterval(250);
    connect(&m_save, &QTimer::timeout, this, &GridLayoutStore::flush);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &GridLayoutStore::flush);
    currentStore = this;
}

GridLayoutStore::~GridLayoutStore()
{
    flush();
    if (currentStore == this)
        currentStore = nullptr;
}

GridLayoutStore *GridLayoutStore::current()
{
    return currentStore;
}

QString GridLayoutStore::fileFor(const QString &folder, const QString &userCode)
{
    // Letters and digits as they are, anything else as its UTF-8 bytes in hex: no separators, no
    // dots, and two users never share a file.
    QString safe;
    for (const char byte : userCode.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            safe += QLatin1Char(char(c));
        else
            safe += QStringLiteral("_%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    return folder + QStringLiteral("/izgaralar-") + safe + QStringLiteral(".json");
}

void GridLayoutStore::attach(GridView *view)
{
    if (!view || view->layoutKey().isEmpty())
        return;
    view->installEventFilter(this);
    connect(view, &GridView::layoutEdited, this, [this, view] {
        m_layouts.insert(view->layoutKey(), view->captureLayout());
        changed();
    });
    connect(view, &GridView::layoutReset, this, [this, view] {
        m_layouts.remove(view->layoutKey());
        changed();
    });
}

bool GridLayoutStore::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *view = qobject_cast<GridView *>(watched)) {
            // Once: the default is what the grid shows before the remembered layout goes on it.
            view->removeEventFilter(this);
            view->ensureDefaultLayout();
            const auto found = m_layouts.constFind(view->layoutKey());
            if (found != m_layouts.constEnd())
                view->applyLayout(*found);
        }
    }
    return QObject::eventFilter(watched, event);
}

void GridLayoutStore::changed()
{
    m_dirty = true;
    m_save.start();
}

bool GridLayoutStore::flush()
{
    m_save.stop();
    if (!m_dirty)
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(gridLayoutsText(m_layouts)) < 0 || !file.commit())
        return false;
    m_dirty = false;
    return true;
}
