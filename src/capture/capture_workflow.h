#pragma once
#include <QSize>

// Window size after the first snip: the snip at most 70 % of the available area
// (desktop pixels), never enlarged, plus the window's chrome; at least 552 x 230.
QSize first_snip_window_size(const QSize& available, const QSize& snip);

// Milliseconds to wait before a capture for the delay drop-down's index.
int capture_delay_ms(int delay_index);
