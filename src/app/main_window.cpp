#include "app/main_window.h"

#include "annotation/annotation_canvas.h"
#include "app/theme.h"
#include "capture/snip_overlay.h"
#include "widgets/title_bar.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

QPoint center_position(const QSize& available_size, const QSize& window_size)
{
    // Round down, not toward zero: a window wider than the area lands at a negative x.
    auto floor_half = [](int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
    return QPoint(floor_half(available_size.width() - window_size.width()),
                  floor_half(available_size.height() - window_size.height()));
}

MainWindow::MainWindow()
    : QMainWindow(nullptr)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setMinimumSize(552, 78);
    resize(805, 78);

    _snip_mode = SnipOverlay::RECTANGULAR;
    _current_snip.reset();
    _overlay.reset();
    _pen_color = QColor(13, 43, 82);
    _canvas_visible = false;
    _really_close = false;

    _init_ui();
    setMinimumSize(_minimum_width(), 78);
    _center_window();
    _setup_tray();
}

MainWindow::~MainWindow() = default;

void MainWindow::_init_ui()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    title_bar = new CustomTitleBar(this, QStringLiteral("Velquin v 1.0"));
    layout->addWidget(title_bar);

    toolbar_row = _build_toolbar_row();
    layout->addWidget(toolbar_row);

    sep_line = new QFrame();
    sep_line->setFrameShape(QFrame::HLine);
    sep_line->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(FLAT_SEP));
    sep_line->setFixedHeight(1);
    sep_line->hide();
    layout->addWidget(sep_line);

    canvas = new AnnotationCanvas();
    connect(canvas, &AnnotationCanvas::annotation_changed, this,
            &MainWindow::_on_annotation_changed);
    canvas->hide();
    layout->addWidget(canvas, 1);

    setStyleSheet(QStringLiteral("QMainWindow { background: %1; border: 1px solid %2; "
                                 "border-radius: 8px; }")
                      .arg(FLAT_BG, OLIVE_BORDER));
}

int MainWindow::_minimum_width() const
{
    // The toolbar's fixed-size controls need more than 552 pixels; any narrower and
    // they are drawn over each other, so a click lands on the wrong control.
    return std::max(552, toolbar_row->minimumSizeHint().width());
}

void MainWindow::_center_window()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(center_position(screen->availableGeometry().size(), size()));
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(OLIVE_BORDER), 1));
    p.setBrush(QColor(FLAT_BG));
    p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 9, 9);
    p.end();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    update();  // the rounded border follows the new size
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    const int key = event->key();
    if (ctrl && key == Qt::Key_N)
        _start_capture();
    else if (ctrl && key == Qt::Key_S)
        _save_snip();
    else if (ctrl && key == Qt::Key_C)
        _copy_to_clipboard();
    else if (ctrl && key == Qt::Key_Z)
        _undo();
    else if (key == Qt::Key_Escape)
        _set_tool(AnnotationCanvas::TOOL_NONE);
    else
        QMainWindow::keyPressEvent(event);
}
