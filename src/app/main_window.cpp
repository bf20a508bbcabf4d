#include "app/main_window.h"

#include "annotation/annotation_canvas.h"
#include "annotation/annotation_controls.h"
#include "app/about_dialog.h"
#include "platform/desktop.h"
#include "platform/window_presence.h"
#include "common/identity.h"
#include "common/theme.h"
#include "capture/capture_workflow.h"
#include "capture/snip_overlay.h"
#include "common/geometry.h"
#include "output/output_actions.h"
#include "output/title_flash.h"
#include "widgets/flat_controls.h"
#include "widgets/title_bar.h"
#include "widgets/style_band.h"
#include "widgets/toolbar_row.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// An area 800 wide and a window 805 wide give -5 / 2, which is floored to -3 and not cut to -2.
QPoint center_position(const QRect& available, const QSize& window_size)
{
    // Rounded down: a window wider than the area starts left of it.
    return available.topLeft() + QPoint(floor_div(available.width() - window_size.width(), 2),
                                        floor_div(available.height() - window_size.height(), 2));
}

// Fits the snip into 70 percent of the screen area and adds room for the bars. A 400 by 300 snip
// on a large screen keeps its scale and asks for 404 by 382, and the minimum then widens that to
// 552 by 382.
QSize first_snip_window_size(const QSize& available, const QSize& snip)
{
    const double mw = std::trunc(available.width() * 0.7);
    const double mh = std::trunc(available.height() * 0.7);
    const double pw = snip.width(), ph = snip.height();
    // The last 1.0 keeps small snips from being enlarged; the inner ones prevent a division by
    // zero for an empty snip.
    const double s = std::min({mw / std::max(pw, 1.0), mh / std::max(ph, 1.0), 1.0});
    const int w = int(std::trunc(pw * s)) + 4;
    const int h = int(std::trunc(ph * s)) + 78 + 4;
    return QSize(std::max(w, 552), std::max(h, 230));
}

QPoint keep_inside(const QRect& area, const QPoint& pos, const QSize& window_size)
{
    // QRect's right() is the last pixel inside, hence the + 1: in an area of 0 to 1919, a window
    // 805 wide at x = 1500 moves to 1115. The outer max runs last, so a window wider than the area
    // lines up with its left edge.
    const int x = std::max(area.left(), std::min(pos.x(), area.right() + 1 - window_size.width()));
    const int y = std::max(area.top(), std::min(pos.y(), area.bottom() + 1 - window_size.height()));
    return QPoint(x, y);
}

// The order matters: the capture workflow takes the presence object, and the toolbar connections
// and the final minimum width need the widgets made by _init_ui.
MainWindow::MainWindow(ScreenSource source)
    : QMainWindow(nullptr)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    setAttribute(Qt::WA_TranslucentBackground, false);
    // A first minimum only; the toolbar's real need is not known until the controls exist.
    setMinimumSize(552, 78);
    resize(805, 78);

    _snip_mode = SnipOverlay::RECTANGULAR;
    _presence = std::make_unique<WindowPresence>(this);
    _capture = std::make_unique<CaptureWorkflow>(this, _presence.get(), source);
    connect(_capture.get(), &CaptureWorkflow::due, this, &MainWindow::_do_capture);
    connect(_capture.get(), &CaptureWorkflow::snip_taken, this, &MainWindow::_on_snip_taken);
    connect(_capture.get(), &CaptureWorkflow::failed, this, &MainWindow::_on_capture_failed);
    connect(_capture.get(), &CaptureWorkflow::unanswered, this, &MainWindow::_on_capture_unanswered);
    connect(_capture.get(), &CaptureWorkflow::refused_for_dialog, this,
            [this]() { flash_in_title(QString::fromUtf8(CAPTURE_DIALOG_OPEN_TEXT)); });

    _init_ui();
    _connect_toolbar();
    _init_shortcuts();
    // Comes before centring, because a larger minimum can widen the window and shift its middle.
    setMinimumSize(_minimum_width(), 78);
    _center_window();
    _setup_tray();
}

MainWindow::~MainWindow()
{
    // Its children go after it: a text still being typed ends as the focus leaves it,
    // and must not report to a window that is no longer one.
    disconnect(canvas, nullptr, this, nullptr);
}

void MainWindow::_init_ui()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // The window's first focus: a place where no key does anything but the window's
    // own (no button there to be pressed by a stray Space or Return).
    central->setFocusPolicy(Qt::StrongFocus);
    central->setFocus();
    _stack = new QVBoxLayout(central);
    _stack->setContentsMargins(0, 0, 0, 0);
    _stack->setSpacing(0);

    title_bar = new CustomTitleBar(this, program_title());
    _stack->addWidget(title_bar);

    toolbar_row = new ToolbarRow();
    _stack->addWidget(toolbar_row);

    sep_line = new QFrame();
    sep_line->setFrameShape(QFrame::HLine);
    sep_line->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(FLAT_SEP));
    sep_line->setFixedHeight(1);
    sep_line->hide();
    _stack->addWidget(sep_line);

    canvas = new AnnotationCanvas();
    canvas->hide();
    _stack->addWidget(canvas, 1);
    // Floats over the canvas's corner: nothing specified below the toolbar moves.
    style_band = new StyleBand(canvas);
    style_band->move(8, 6);
    // Until the canvas shows, a taller window (maximised) keeps the bars at the top
    // and the empty space below them.
    _stack->addStretch(1);

    setStyleSheet(QStringLiteral("QMainWindow { background: %1; border: 1px solid %2; "
                                 "border-radius: 8px; }")
                      .arg(FLAT_BG, OLIVE_BORDER));
}

void MainWindow::_connect_toolbar()
{
    connect(title_bar->btn_close, &QPushButton::clicked, this, &MainWindow::_real_close);
    connect(title_bar->btn_minimize, &QPushButton::clicked, this, &MainWindow::_tray_minimize);
    connect(title_bar, &CustomTitleBar::about_requested, this, [this]() {
        AboutDialog dialog(this);
        dialog.exec();
    });
    ToolbarRow* row = toolbar_row;
    connect(row->btn_new, &QPushButton::clicked, this, &MainWindow::_start_capture);
    connect(row->combo_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::_on_mode_changed);
    connect(row, &ToolbarRow::tool_chosen, this, &MainWindow::_set_tool);
    connect(row, &ToolbarRow::reframe_chosen, this, &MainWindow::_reframe);
    connect(row->btn_color, &QPushButton::clicked, this, &MainWindow::_pick_color);
    connect(row->btn_undo, &QPushButton::clicked, this, &MainWindow::_undo);
    connect(row->btn_clear, &QPushButton::clicked, this, &MainWindow::_clear_annotations);
    connect(row->btn_copy, &QPushButton::clicked, this, &MainWindow::_copy_to_clipboard);
    connect(row->btn_save, &QPushButton::clicked, this, &MainWindow::_save_snip);
    connect(row->btn_email, &QPushButton::clicked, this, &MainWindow::_email_snip);
    connect(row->btn_print, &QPushButton::clicked, this, &MainWindow::_print_snip);
    connect(canvas, &AnnotationCanvas::annotation_changed, this,
            &MainWindow::_on_annotation_changed);
    connect(canvas, &AnnotationCanvas::menu_requested, this, &MainWindow::_show_canvas_menu);
    _connect_style_band();
    _update_color_button();
}

int MainWindow::_minimum_width() const
{
    // The toolbar's fixed-size controls need more than 552 pixels; any narrower and
    // they are drawn over each other, so a click lands on the wrong control. On a
    // screen narrower still, the window keeps this width with its left edge (and
    // the title bar's buttons) on the screen.
    return std::max(552, toolbar_row->minimumSizeHint().width());
}

void MainWindow::_center_window()
{
    // Qt returns null when no screen is connected; the window then stays where it is.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(center_position(screen->availableGeometry(), size()));
    // The window may be larger than the screen area, in which case centring alone leaves its
    // top-left corner outside.
    _keep_on_screen();
}

void MainWindow::_keep_on_screen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Shrinks first, so that the move below works with the final size. Qt does not go below the
    // minimum size, so the window can still end up larger than the area.
    resize(size().boundedTo(area.size()));
    move(keep_inside(area, pos(), size()));
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(OLIVE_BORDER), 1));
    p.setBrush(QColor(FLAT_BG));
    // The inset of one pixel keeps the whole border inside the window.
    p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 9, 9);
    p.end();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    update();  // the rounded border follows the new size
}

void MainWindow::_init_shortcuts()
{
    // Window-wide, so they work from every control: a focused drop-down would
    // otherwise take them as type-ahead.
    const struct {
        Qt::Key key;
        void (MainWindow::*slot)();
    } shortcuts[] = {{Qt::Key_N, &MainWindow::_start_capture},
                     {Qt::Key_S, &MainWindow::_save_snip},
                     {Qt::Key_C, &MainWindow::_copy_to_clipboard},
                     {Qt::Key_Z, &MainWindow::_undo}};
    for (const auto& s : shortcuts) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | s.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, s.slot);
    }
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &MainWindow::_redo);
    }
    auto* again = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this);
    again->setContext(Qt::WindowShortcut);
    connect(again, &QShortcut::activated, this, &MainWindow::_start_last_region);
    auto* program = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this);
    program->setContext(Qt::WindowShortcut);
    connect(program, &QShortcut::activated, this, &MainWindow::_start_program_capture);
    auto* keys = new QShortcut(QKeySequence(Qt::Key_F1), this);
    keys->setContext(Qt::WindowShortcut);
    connect(keys, &QShortcut::activated, this, &MainWindow::_show_keys);
    _init_zoom_keys();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape puts the current tool away. Other keys go to _markup_key first, and reach the base
    // class only if it does not take them.
    if (event->key() == Qt::Key_Escape)
        _set_tool(AnnotationCanvas::TOOL_NONE);
    else if (!_markup_key(event))
        QMainWindow::keyPressEvent(event);
}

// ---- the snip that came ------------------------------------------------------

void MainWindow::_accept_snip(const QPixmap& pixmap)
{
    // A snip of a capture comes with the frozen picture round it, for re-framing.
    const auto& place = _capture->snip_place();
    if (place && place->cut.size() == pixmap.size())
        canvas->set_snip(pixmap, Surroundings(place->picture, place->cut));
    else
        canvas->set_snip(pixmap);
    _set_tool(AnnotationCanvas::TOOL_NONE);
    _enable_action_buttons(true);
    _show_canvas();
}

void MainWindow::_on_capture_failed(const QString& text)
{
    Desktop::current().warning(this, QString::fromUtf8(CAPTURE_FAILED_TITLE), text);
}

void MainWindow::_on_capture_unanswered()
{
    // Not modal: should the desktop still answer, the overlay must take input.
    Desktop::current().notice(this, QString::fromUtf8(CAPTURE_FAILED_TITLE),
                              QString::fromUtf8(CAPTURE_UNANSWERED_TEXT));
}

void MainWindow::_on_snip_taken(const QPixmap& pixmap)
{
    // A capture that came through: a notice that the desktop did not answer is old news.
    Desktop::current().withdraw_notices(QString::fromUtf8(CAPTURE_FAILED_TITLE));
    _accept_snip(pixmap);
    // The window comes back once the capture is over (its presence's part); a snip
    // handed in from elsewhere shows it now.
    if (!_capture->capturing())
        _presence->show();
}

void MainWindow::_show_canvas()
{
    // Only the first snip resizes the window; later ones keep whatever size it has by then.
    if (_canvas_visible)
        return;
    _canvas_visible = true;
    sep_line->show();
    canvas->show();
    QScreen* screen = QGuiApplication::primaryScreen();
    // From now on the canvas takes all the room.
    _stack->itemAt(_stack->count() - 1)->spacerItem()->changeSize(0, 0, QSizePolicy::Minimum,
                                                                  QSizePolicy::Fixed);
    // A spacer changed inside a layout takes effect only once the layout is invalidated.
    _stack->invalidate();
    // The height is capped by the screen, so that on a low screen the minimum does not stop
    // _keep_on_screen from fitting the window.
    setMinimumSize(_minimum_width(), std::min(368, screen ? screen->availableGeometry().height() : 368));
    if (canvas->snip() && screen)
        resize(first_snip_window_size(screen->availableGeometry().size(), canvas->snip()->size()));
    else
        resize(805, 575);
    // The window has grown from its old position and may now run past the screen's edge.
    _keep_on_screen();
}

void MainWindow::_enable_action_buttons(bool enabled)
{
    toolbar_row->set_outputs_enabled(enabled);
}

// ---- output -----------------------------------------------------------------

void MainWindow::_copy_to_clipboard()
{
    // The shortcut reaches this slot even while the output buttons are disabled, so the snip is
    // checked here.
    if (canvas->snip())
        _flash(copy_image(canvas->get_annotated_image()));
}

void MainWindow::_save_snip()
{
    // The image is flattened anew for each output, so it carries the marks as they are now. The
    // window is passed along with the desktop object.
    if (canvas->snip())
        _flash(save_image(canvas->get_annotated_image(), Desktop::current(), this));
}

void MainWindow::_email_snip()
{
    if (canvas->snip())
        _flash(email_image(canvas->get_annotated_image(), Desktop::current(), this));
}

void MainWindow::_print_snip()
{
    if (canvas->snip())
        _flash(print_image(canvas->get_annotated_image(), Desktop::current(), this));
}

void MainWindow::flash_in_title(const QString& message)
{
    flash_title(title_bar->title_label, message);
}

void MainWindow::_flash(const std::optional<QString>& message)
{
    // An output function that returns no message leaves the title as it is.
    if (message)
        flash_in_title(*message);
}
