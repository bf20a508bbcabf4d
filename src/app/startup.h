#pragma once

class QApplication;

// Sets the application's ten palette roles from the theme.
void install_palette(QApplication& app);

// The whole start-up sequence; returns the event loop's exit code.
int run_velquin(int& argc, char** argv);
