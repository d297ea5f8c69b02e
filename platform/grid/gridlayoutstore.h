#pragma once

#include "platform/grid/gridlayout.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class GridView;

// The grid layouts of one user, kept in a file of their own. Every grid set up from a GridSpec while
// a store is current is attached: its remembered layout is put back when it is first shown, and
// what the user changes is written back (atomically, a moment after the last change).
class GridLayoutStore : public QObject
{
    Q_OBJECT

public:
    // Reads the file; a missing, damaged or foreign one gives the default layouts. The new store
    // becomes the current one until it goes.
    explicit GridLayoutStore(const QString &filePath, QObject *parent = nullptr);
    ~GridLayoutStore() override;

    static GridLayoutStore *current();
    // The file of a user's layouts in a folder: the user code made safe as a file name.
    static QString fileFor(const QString &folder, const QString &userCode);

    QString filePath() const { return m_path; }
    void attach(GridView *view);
    bool contains(const QString &key) const { return m_layouts.contains(key); }
    GridLayout layout(const QString &key) const { return m_layouts.value(key); }
    // Writes pending changes now; false when the file could not be written.
    bool flush();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed();

    QString m_path;
    QHash<QString, GridLayout> m_layouts;
    QTimer m_save;
    bool m_dirty = false;
};
