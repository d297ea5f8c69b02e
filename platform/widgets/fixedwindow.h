#pragma once

#include <Qt>

// The frame of a window the user cannot resize: a title and the close box only. Without the
// customize hint the window manager adds minimise and maximise buttons (and a window menu with
// both), which mean nothing on such a window.
inline Qt::WindowFlags fixedWindowFlags(Qt::WindowType type = Qt::Dialog)
{
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}
