/*
 * Logs the milliseconds since the last trace_start, using one clock that both functions share.
 */
#include "common/trace.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(velquin_trace, "velquin.trace", QtWarningMsg)

namespace {
QElapsedTimer& capture_clock()
{
    static QElapsedTimer clock;
    return clock;
}
}  // namespace

void trace_start()
{
    if (velquin_trace().isDebugEnabled())
        capture_clock().start();
}

void trace_step(const char* step)
{
    // The clock stays invalid until a trace_start with the category enabled.
    if (velquin_trace().isDebugEnabled() && capture_clock().isValid())
        qCDebug(velquin_trace, "%.1f %s", capture_clock().nsecsElapsed() / 1e6, step);
}
