/*
 * Sets a label's text at once and leaves a timer to put the title back.
 */
#include "output/title_flash.h"

#include "common/identity.h"

#include <QLabel>
#include <QTimer>

void flash_title(QLabel* label, const QString& message)
{
    label->setText(message);
    // The label is the timer's context, so destroying it first drops the pending call.
    QTimer::singleShot(2000, label, [label]() { label->setText(program_title()); });
}
