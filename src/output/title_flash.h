#pragma once
#include <QString>

class QLabel;

// Shows message in the title label; 2000 ms later the label shows the program's
// title again. Each flash has its own timer: an earlier one is never cancelled.
void flash_title(QLabel* label, const QString& message);
