#pragma once
#include <QPixmap>
#include <qwindowdefs.h>

class QScreen;

// The whole screen through X11 shared memory: one copy on the X server's side
// instead of 33 MB through the socket at 4K. The same pixels as QScreen::grabWindow,
// with the same device pixel ratio; a null pixmap whenever this path cannot be
// used (another platform, no MIT-SHM, an unusual visual), and the caller falls back.
QPixmap grab_screen_shm(QScreen* screen);

// Makes the buffer for the screen's next grab ready ahead of it (fresh memory costs
// a page fault a page; better during a capture's wait than in its grab). Each screen
// has a buffer of its own.
void prepare_grab_buffer(QScreen* screen);

// Lets go of the buffers kept for the next grabs (pictures still in use keep theirs).
void release_grab_buffer();

// Whether the window's top-level frame is still on the X server's screen. Asked of
// the server itself: Qt counts the window gone once it is taken out of its frame,
// and the frame may stay a while longer. False on other platforms.
bool x11_frame_on_screen(WId window);
