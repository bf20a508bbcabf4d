#pragma once
// The user's settings file (an INI file under the XDG config folder), written the
// one way: its folder made, the values set, written out, and a line in the trace
// saying what is lost where it cannot be.
#include <QString>
#include <functional>

class QSettings;

// Sets what `fill` sets in the file at path and writes it out. False, with a trace
// line "... : <lasting>" (what the user keeps only for this run), where it cannot.
bool write_settings(const QString& path, const std::function<void(QSettings&)>& fill, const char* lasting);
