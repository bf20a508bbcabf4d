#include "common/theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>

QString BASE_DIR;

void init_base_dir()
{
    BASE_DIR = QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

QString base_path(const QString& name)
{
    return QDir(BASE_DIR).filePath(name);
}

void install_font_substitutions()
{
    QFont::insertSubstitutions(QLatin1String(UI_FONT), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("DejaVu Sans")});
}
