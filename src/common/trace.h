#pragma once
// Where a capture's time goes, for benchmarks: with
// QT_LOGGING_RULES="velquin.trace.debug=true" each step prints the milliseconds
// since the capture was asked for. Silent (and nearly free) otherwise.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(velquin_trace)

// The capture is asked for: the clock starts again.
void trace_start();

// A step is done: "velquin.trace: <ms> <step>".
void trace_step(const char* step);
