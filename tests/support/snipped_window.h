#pragma once
// The fixture most window tests start from: a main window under a fake desktop,
// holding a snip with one finished stroke on it.
#include "support/fake_desktop.h"
#include "support/test_access.h"
#include "widgets/title_bar.h"

#include <QLabel>

struct SnippedWindow {
    FakeDesktopScope fake;
    MainWindow window;
    MainWindowTestAccess in{window};

    // A snip of size filled with fill, and a red pen stroke from a to b on it.
    explicit SnippedWindow(QSize size = QSize(40, 30), QColor fill = Qt::white,
                           QPoint a = QPoint(0, 15), QPoint b = QPoint(40, 15))
    {
        QPixmap snip(size);
        snip.fill(fill);
        window._on_snip_taken(snip);
        in.canvas_state().add_stroke({AnnotationCanvas::TOOL_PEN, Qt::red, 3, {a, b}});
    }
    QString title() { return in.title_bar().title_label->text(); }
    int strokes() { return in.canvas().stroke_count(); }
};
