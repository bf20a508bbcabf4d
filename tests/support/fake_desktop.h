#pragma once
// A desktop that records what the program asks of it, for unit tests.
#include "platform/desktop.h"

#include <QPixmap>
#include <QStringList>
#include <QVector>
#include <QWidget>

struct FakeDesktop : Desktop {
    bool screen = true;
    QPixmap picture;
    int grabs = 0;

    QString save_path;                       // what the save dialog "returns"
    QString save_filter = QStringLiteral("Imágenes PNG (*.png)");
    QStringList save_calls;                  // caption|path|filter for each call
    QColor color_answer;                     // invalid = the user cancels
    QStringList color_calls;                 // titles
    QStringList messages;                    // "info|title|text" or "warning|title|text"
    QStringList withdrawn;                   // titles of notices taken back
    QStringList startable;                   // programs that can be started
    QVector<QStringList> started;             // program followed by its arguments

    QString clipboard;                       // the plain text Ctrl+V pastes
    QString clipboard_text() const override { return clipboard; }
    QString settings_path;                   // none: nothing kept between runs
    QString settings_file() const override { return settings_path; }
    std::optional<QVector<QRect>> windows;   // the programs' windows it tells; none: it tells none
    bool offers_program_windows() const override { return windows.has_value(); }
    std::optional<QVector<QRect>> program_windows() const override { return windows; }

    bool has_screen() const override { return screen; }
    // Qt's offscreen windows stay exposed when minimised: here they are gone at once,
    // unless the window manager ignores minimising (then only hiding takes them off).
    bool ignores_minimise = false;
    mutable const QWidget* waited_for = nullptr;  // the window a capture waits to leave
    bool grabbed_over_window = false;             // a grab while that window was shown
    bool still_shown(const QWidget* window) const override
    {
        waited_for = window;
        return ignores_minimise && window->isVisible();
    }
    QPixmap grab_screen(QScreen*) override
    {
        ++grabs;
        if (waited_for && still_shown(waited_for))
            grabbed_over_window = true;
        return screen ? picture : QPixmap();
    }
    QString save_file_name(QWidget*, const QString& caption, const QString& path,
                           const QString& filter, QString* selected) override
    {
        save_calls << caption + '|' + path + '|' + filter;
        if (selected)
            *selected = save_filter;
        return save_path;
    }
    QColor pick_color(const QColor&, QWidget*, const QString& title) override
    {
        color_calls << title;
        return color_answer;
    }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        messages << QStringLiteral("info|") + title + '|' + text;
    }
    void withdraw_notices(const QString& title) override
    {
        withdrawn << title;
    }
    void notice(QWidget*, const QString& title, const QString& text) override
    {
        messages << QStringLiteral("notice|") + title + '|' + text;
    }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        messages << QStringLiteral("warning|") + title + '|' + text;
    }
    bool start_detached(const QString& program, const QStringList& arguments) override
    {
        started.append(QStringList{program} + arguments);
        return startable.contains(program);
    }
};

// Installs a fake desktop for the lifetime of a test.
struct FakeDesktopScope {
    FakeDesktop desktop;
    FakeDesktopScope() { Desktop::install(&desktop); }
    ~FakeDesktopScope() { Desktop::install(nullptr); }
};

// A picture whose every pixel tells where it came from (image pixels).
inline QImage test_pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x % 256, y % 256, (x / 256) * 16 + (y / 256), 255));
    return image;
}
