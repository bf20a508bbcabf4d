#pragma once
// What the program copied stays pasteable after it quits. A clipboard manager takes
// it from Qt by itself as the application object goes (the freedesktop
// CLIPBOARD_MANAGER / SAVE_TARGETS hand-over); with none running, a small keeper
// process of ours takes the clipboard over.
#include <QString>

class PasteTransfers;

// The keeper's executable, beside the program's own.
constexpr const char CLIPBOARD_KEEPER_PROGRAM[] = "velquin-clipboard";

// Whether a clipboard manager is running on the X display.
bool clipboard_manager_present();

// At quit, while the application object is still there: if we own the clipboard
// with a picture and no manager will take it, starts keeper_program for display and
// waits (a few seconds at most) until it owns the clipboard. True if it did. Pastes
// under way (as pastes, watched since the start, shows them) are served to their end
// first, however slowly they go.
bool hand_over_clipboard(const QString& keeper_program, const QString& display,
                         PasteTransfers& pastes);
