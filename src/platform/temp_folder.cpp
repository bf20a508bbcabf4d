/*
 * Checks Qt's temporary path on each call and falls back to a fixed one.
 */
#include "platform/temp_folder.h"

#include <QDir>
#include <QFileInfo>

QString temp_folder()
{
    const QString temp = QDir::tempPath();
    if (!temp.isEmpty() && QFileInfo(temp).isDir())
        return temp;
    return QStringLiteral("/tmp");
}
