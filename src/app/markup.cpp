// The main window's mark-up controls: each hands its work to the canvas and shows
// the result on the toolbar.
#include "app/main_window.h"

#include "annotation/annotation_canvas.h"
#include "annotation/annotation_controls.h"
#include "annotation/tool_styles.h"
#include "app/keys_sheet.h"
#include "platform/desktop.h"
#include "widgets/flat_controls.h"
#include "widgets/style_band.h"
#include "widgets/tool_presentation.h"
#include "widgets/toolbar_row.h"

#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

#include <functional>

void MainWindow::_set_tool(Tool tool)
{
    canvas->set_tool(tool);
    show_selected_tool({toolbar_row->btn_pen, toolbar_row->btn_highlighter, toolbar_row->btn_eraser,
                        toolbar_row->btn_shapes, toolbar_row->btn_cover},
                       tool);
    _show_style_band();
}

void MainWindow::_pick_color()
{
    // The dialog's title names what the colour goes to: the mark picked up, or the pen.
    const Tool marked = canvas->has_selection() ? canvas->styled_tool() : Tool::None;
    const QString title = colour_title_for(style_kinds(marked).colour ? marked : Tool::Pen);
    const auto color = ask_pen_color(Desktop::current(), canvas->pen_color(), this, title);
    if (color)
        _choose_colour(*color);
}

void MainWindow::_choose_colour(const QColor& colour)
{
    canvas->set_pen_color(colour);
    canvas->recolour_selected(colour);
    _update_color_button();
    _show_style_band();
}

void MainWindow::_connect_style_band()
{
    canvas->set_styles(load_tool_styles(Desktop::current().settings_file()));
    connect(style_band, &StyleBand::width_chosen, canvas, &AnnotationCanvas::choose_width);
    connect(style_band, &StyleBand::size_chosen, canvas, &AnnotationCanvas::choose_size);
    connect(style_band, &StyleBand::fill_chosen, canvas, &AnnotationCanvas::choose_fill);
    connect(style_band, &StyleBand::colour_chosen, this, &MainWindow::_choose_colour);
    connect(style_band, &StyleBand::other_colour_requested, this, &MainWindow::_pick_color);
    connect(canvas, &AnnotationCanvas::style_chosen, this, &MainWindow::_keep_styles);
    connect(canvas, &AnnotationCanvas::style_chosen, this, &MainWindow::_show_style_band);
    connect(canvas, &AnnotationCanvas::selection_changed, this, &MainWindow::_show_style_band);
}

void MainWindow::_keep_styles()
{
    const QString file = Desktop::current().settings_file();
    if (!file.isEmpty())
        save_tool_styles(canvas->styles(), file);
}

void MainWindow::_show_style_band()
{
    const Tool tool = canvas->styled_tool();
    const StyleKinds kinds = style_kinds(tool);
    if (tool == Tool::None || !(kinds.width || kinds.size || kinds.fill || kinds.colour)) {
        style_band->hide();
        return;
    }
    const ToolStyle style = canvas->shown_style();
    StyleBand::Shown shown;
    shown.subject = canvas->has_selection() ? chosen_mark_name(tool) : tool_label(tool);
    shown.width = kinds.width;
    shown.size = kinds.size;
    shown.fill = kinds.fill;
    shown.colour = kinds.colour;
    shown.width_level = style.width_level;
    shown.size_level = style.size_level;
    shown.fill_kind = style.fill;
    shown.colour_now = canvas->has_selection() ? canvas->selected_colour() : canvas->pen_color();
    style_band->show_for(shown);
    style_band->show();
    style_band->raise();
}

void MainWindow::_update_color_button()
{
    toolbar_row->btn_color->setStyleSheet(color_swatch_style(canvas->pen_color()));
}

void MainWindow::_undo()
{
    canvas->undo_last();
}

void MainWindow::_redo()
{
    canvas->redo_last();
}

void MainWindow::_delete_mark()
{
    canvas->delete_selected();
}

void MainWindow::_clear_annotations()
{
    canvas->clear_annotations();
}

void MainWindow::_on_annotation_changed()
{
    enable_history_buttons(toolbar_row->btn_undo, toolbar_row->btn_clear, canvas->stroke_count(),
                           canvas->can_undo());
    _show_style_band();
}

void MainWindow::_reframe()
{
    _set_tool(AnnotationCanvas::TOOL_NONE);
    canvas->start_reframing();
}

void MainWindow::_show_canvas_menu(const QPoint& global_pos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fill_canvas_menu(*menu, *canvas, [this](Tool tool) { _set_tool(tool); }, [this]() { _show_keys(); });
    menu->popup(global_pos);
}

void MainWindow::_init_zoom_keys()
{
    const struct {
        QKeySequence keys;
        std::function<void()> act;
    } zooms[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_1), [this]() { canvas->zoom_actual_size(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_0), [this]() { canvas->zoom_to_fit(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), [this]() { canvas->zoom_by(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), [this]() { canvas->zoom_by(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), [this]() { canvas->zoom_by(-1); }},
    };
    for (const auto& zoom : zooms) {
        auto* shortcut = new QShortcut(zoom.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, zoom.act);
    }
}

void MainWindow::_show_keys()
{
    if (!_keys_sheet)
        _keys_sheet = new KeysSheet(this);
    _keys_sheet->show();
    _keys_sheet->raise();
    _keys_sheet->activateWindow();
}

bool MainWindow::_markup_key(QKeyEvent* event)
{
    if (!canvas->snip() || !canvas->isVisible() ||
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::GroupSwitchModifier)))
        return false;
    if (event->key() == Qt::Key_Delete) {
        _delete_mark();
        return true;
    }
    if (event->key() == Qt::Key_BracketLeft || event->key() == Qt::Key_BracketRight) {
        canvas->resize_text(event->key() == Qt::Key_BracketRight ? 1 : -1);
        return true;
    }
    if (event->key() == REFRAME_KEY) {
        _reframe();
        return true;
    }
    if (const auto tool = tool_for_key(event->key())) {
        _set_tool(*tool);
        return true;
    }
    return false;
}
