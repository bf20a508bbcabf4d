// Paint costs on a 4K screen: one overlay frame of a rectangle drag, one canvas
// frame of a pen stroke, and the flattened image. Each figure is also printed as a
// ratio to a floor measured in the same run (a plain blit), so it holds on a noisy
// machine.
#include "screen_picture.h"

#include "annotation/annotation_canvas.h"
#include "capture/snip_overlay.h"
#include "output/output_files.h"
#include "support/test_access.h"
#include "support/widget_events.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

// Built on the first call and shared by reference from then on. That first call must come after
// main has made the QApplication, which a QPixmap needs.
const QPixmap& screen_picture()
{
    static QPixmap picture = [] {
        QImage image(SCREEN_W, SCREEN_H, QImage::Format_RGB32);
        for (int y = 0; y < SCREEN_H; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Red and green repeat every 256 pixels, and blue is the xor of the 16-pixel block
            // numbers: at (300, 40) red is 300 & 255 = 44, green 40 and blue 18 ^ 2 = 16.
            for (int x = 0; x < SCREEN_W; ++x)
                line[x] = qRgb(x & 255, y & 255, ((x >> 4) ^ (y >> 4)) & 255);
        }
        return QPixmap::fromImage(image);
    }();
    return picture;
}

namespace {

// A frame: the event, then whatever repaint it asked for, painted and flushed.
void settle()
{
    // update() only posts a paint request, and waiting requests are merged. Running the loop after
    // each move keeps one move to one painted frame; without it the event handlers alone would be
    // timed.
    QCoreApplication::processEvents();
}

// The yardstick for the overlay, flatten and save figures.
void floor_fullscreen_blit(benchmark::State& state)
{
    QImage target(SCREEN_W, SCREEN_H, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawPixmap(0, 0, screen_picture());
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The yardstick for the canvas frames and the marks_ figures, at the 1300 x 760 size of their
// canvases.
void floor_canvas_blit(benchmark::State& state)
{
    QPixmap source(1300, 760);
    source.fill(Qt::darkCyan);
    QImage target(1300, 760, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawPixmap(0, 0, source);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The drag from (500, 400) to (3300, 1900) in 8-px steps, walked back and forth.
QVector<QPoint> drag_path()
{
    QVector<QPoint> path;
    // 351 points, the last at (500 + 2800, 400 + 1500). The division is an integer one, so y
    // climbs by 4 or 5 pixels a step: i = 3 gives 412, i = 4 gives 417.
    for (int i = 0; i <= 350; ++i)
        path << QPoint(500 + i * 8, 400 + i * 1500 / 350);
    return path;
}

// Argument 0 paints directly, 1 through the cache. Set-up and press lie before the loop, so a
// round is one mouse move and its repaint.
void overlay_drag_frame(benchmark::State& state)
{
    SnipOverlay overlay(SnipOverlay::RECTANGULAR);
    overlay.set_cached_painting(state.range(0) != 0);
    SnipOverlayTestAccess{overlay}.picture() = screen_picture();
    overlay.setGeometry(0, 0, SCREEN_W, SCREEN_H);
    overlay.show();
    settle();
    // The ratio is taken against a full-screen blit, so a window of another size would spoil it.
    // After SkipWithError the loop below runs no rounds.
    if (overlay.size() != QSize(SCREEN_W, SCREEN_H))
        state.SkipWithError("the overlay is not screen-sized");
    const QVector<QPoint> path = drag_path();
    send_mouse(&overlay, QEvent::MouseButtonPress, path.first());
    settle();
    int i = 0, step = 1;
    for (auto _ : state) {
        i += step;
        // Turns round at both ends: at i = 350 step becomes -1 and the next round uses 349; at 0
        // it becomes 1 again. So i stays within the path however many rounds are run.
        if (i == path.size() - 1 || i == 0)
            step = -step;
        send_mouse(&overlay, QEvent::MouseMove, path[i]);
        settle();
    }
}

// The seed is fixed, so calls with the same count give the same strokes, and the direct, cached,
// flatten and save figures work on equal marks. Points may wander outside the picture.
QVector<Stroke> finished_strokes(int count)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, SCREEN_W - 1), y(0, SCREEN_H - 1), d(-60, 60);
    QVector<Stroke> strokes;
    for (int s = 0; s < count; ++s) {
        // Every third stroke from the second is a highlighter: 167 of 500.
        const Tool tool = s % 3 == 1 ? AnnotationCanvas::TOOL_HIGHLIGHTER : AnnotationCanvas::TOOL_PEN;
        Stroke stroke{tool,
                      tool == AnnotationCanvas::TOOL_PEN ? PEN_COLOR : HIGHLIGHTER_COLOR,
                      3,
                      {}};
        QPoint p(x(random), y(random));
        for (int k = 0; k < 20; ++k) {
            stroke.points << p;
            p += QPoint(d(random), d(random));
        }
        strokes << stroke;
    }
    return strokes;
}

// Arguments: the number of finished strokes, then 0 for direct or 1 for cached painting.
void canvas_stroke_frame(benchmark::State& state)
{
    AnnotationCanvas canvas;
    canvas.set_cached_painting(state.range(1) != 0);
    canvas.resize(1300, 760);
    canvas.set_snip(screen_picture());
    // This has to follow set_snip, which clears the marks. Written straight into the list, the
    // strokes never enter the undo history.
    AnnotationCanvasTestAccess{canvas}.strokes() = finished_strokes(int(state.range(0)));
    canvas.set_tool(AnnotationCanvas::TOOL_PEN);
    canvas.show();
    settle();
    // A zigzag across the picture; the stroke in progress restarts every 200 points
    // so that every frame draws a stroke of similar length.
    QVector<QPoint> path;
    for (int i = 0; i < 200; ++i)
        path << QPoint(100 + i * 5, 200 + (i % 20) * 12);
    send_mouse(&canvas, QEvent::MouseButtonPress, path.first());
    int i = 0;
    for (auto _ : state) {
        // i runs from 1 to 199 and back to 1. Point 0 is the one the press put down, so the
        // restart keeps just that point. Cutting the stroke back is left out of the time.
        if (++i == path.size()) {
            state.PauseTiming();
            i = 1;
            AnnotationCanvasTestAccess{canvas}.current_stroke()->points.resize(1);
            state.ResumeTiming();
        }
        send_mouse(&canvas, QEvent::MouseMove, path[i]);
        settle();
    }
    send_mouse(&canvas, QEvent::MouseButtonRelease, path[i]);
}

void flatten_500_strokes(benchmark::State& state)
{
    AnnotationCanvas canvas;
    canvas.set_snip(screen_picture());
    AnnotationCanvasTestAccess{canvas}.strokes() = finished_strokes(500);
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.get_annotated_image());
}

// What a save costs once the dialog has its answer: flatten, encode, write, sync.
void save_png_500_strokes(benchmark::State& state)
{
    // The rounds write to one path in a temporary directory, which is removed with its contents
    // when dir goes out of scope.
    AnnotationCanvas canvas;
    canvas.set_snip(screen_picture());
    AnnotationCanvasTestAccess{canvas}.strokes() = finished_strokes(500);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize(write_image_file(canvas.get_annotated_image().toImage(), path, "png"));
}

// Collects every run so the table can be printed with ratios at the end. Runs are
// keyed by the benchmark and its arguments alone, so that repetitions
// (--benchmark_repetitions) gather under one name and their median is used.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Names in the order first seen, which gives the table its rows; the map below is sorted by
    // name instead.
    std::vector<std::string> order;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;  // means and medians are ours to take
            // Gives canvas_stroke_frame/500/1, say: the form in which label() and main look names
            // up.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (!_samples.count(name))
                order.push_back(name);
            // The time comes in the run's own unit and the multiplier is units per second, so this
            // gives milliseconds: 2500 us becomes 2500 * 1000 / 1,000,000 = 2.5.
            _samples[name].push_back(run.GetAdjustedRealTime() * 1e3 /
                                     benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }

    // Milliseconds per iteration, the median over the repetitions; 0 if never run.
    double ms(const std::string& name) const
    {
        const auto it = _samples.find(name);
        if (it == _samples.end())
            return 0;
        // Sorted as a copy, since the method is const. With an even number of runs the upper of
        // the two middle values is taken: of four, the third smallest.
        std::vector<double> values = it->second;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> _samples;
};

// A name without a label comes back as its own characters, so the pointer lasts only as long as
// the string passed in. main passes elements of reporter.order, which outlive the printing.
const char* label(const std::string& name)
{
    static const std::map<std::string, const char*> labels = {
        {"floor_fullscreen_blit", "floor: full-screen drawPixmap 3840x2160"},
        {"floor_canvas_blit", "floor: drawPixmap 1300x760"},
        {"overlay_drag_frame/0", "overlay drag frame, direct painting"},
        {"overlay_drag_frame/1", "overlay drag frame, cached painting"},
        {"canvas_stroke_frame/0/0", "canvas stroke frame, 0 strokes, direct"},
        {"canvas_stroke_frame/500/0", "canvas stroke frame, 500 strokes, direct"},
        {"canvas_stroke_frame/0/1", "canvas stroke frame, 0 strokes, cached"},
        {"canvas_stroke_frame/500/1", "canvas stroke frame, 500 strokes, cached"},
        {"flatten_500_strokes", "flatten 3840x2160 with 500 strokes"},
        {"save_png_500_strokes", "save 3840x2160 with 500 strokes as PNG"},
        {"floor_inflate/0", "floor: inflate the portal's PNG data, RGB"},
        {"floor_inflate/1", "floor: inflate the portal's PNG data, RGBA"},
        {"read_portal_png/0", "read the portal's 3840x2160 PNG, RGB"},
        {"read_portal_png/1", "read the portal's 3840x2160 PNG, RGBA"},
        {"marks_shape_drag_frame/0", "shape drag frame, 0 marks"},
        {"marks_shape_drag_frame/1000", "shape drag frame, 1000 marks"},
        {"marks_finish/0", "finish a mark, 0 marks"},
        {"marks_finish/1000", "finish a mark, 1000 marks"},
        {"marks_move/0", "move a mark one step, 0 marks"},
        {"marks_move/1000", "move a mark one step, 1000 marks"},
        {"marks_undo_redo/0", "undo and redo a move, 0 marks"},
        {"marks_undo_redo/1000", "undo and redo a move, 1000 marks"},
        {"marks_flatten/0", "flatten 3840x2160, 0 marks"},
        {"marks_flatten/1000", "flatten 3840x2160, 1000 marks"},
    };
    const auto it = labels.find(name);
    return it == labels.end() ? name.c_str() : it->second;
}

}  // namespace

BENCHMARK(floor_fullscreen_blit)->Unit(benchmark::kMillisecond);
BENCHMARK(overlay_drag_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(floor_canvas_blit)->Unit(benchmark::kMillisecond);
BENCHMARK(canvas_stroke_frame)->Args({0, 0})->Args({500, 0})->Args({0, 1})->Args({500, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(flatten_500_strokes)->Unit(benchmark::kMillisecond);
BENCHMARK(save_png_500_strokes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before the QApplication, which picks its platform plugin when constructed. A value from
    // the environment is overridden.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // 0 when a filter left the floor out; ratios to it are then printed as 0.00.
    const double screen_floor = reporter.ms("floor_fullscreen_blit");
    const double canvas_floor = reporter.ms("floor_canvas_blit");
    std::printf("\n%-44s %10s %10s\n", "figure", "ms", "x floor");
    for (const std::string& name : reporter.order) {
        // rfind with position 0 tests how the name begins. PNG figures take the floor with their
        // own argument: read_portal_png/1 is divided by floor_inflate/1. Names that match no test
        // here fall to the canvas floor, the marks_ ones among them.
        const bool png = name.rfind("floor_inflate", 0) == 0 || name.rfind("read_portal", 0) == 0;
        const double floor = png ? reporter.ms("floor_inflate" + name.substr(name.find('/')))
                             : name.rfind("overlay", 0) == 0 || name == "floor_fullscreen_blit" ||
                                     name.rfind("flatten", 0) == 0 || name.rfind("save", 0) == 0
                                 ? screen_floor
                                 : canvas_floor;
        std::printf("%-44s %10.3f %10.2f\n", label(name), reporter.ms(name),
                    floor > 0 ? reporter.ms(name) / floor : 0.0);
    }
    // Mark-up with 1,000 marks beside the same with none.
    for (const std::string& name : reporter.order) {
        // marks_move/1000 is divided by marks_move/0, and the row is printed only if that one was
        // measured. A result near 1 means the marks already there cost nothing extra.
        const auto at = name.rfind("/1000");
        if (name.rfind("marks_", 0) == 0 && at != std::string::npos && reporter.ms(name.substr(0, at) + "/0") > 0)
            std::printf("%-44s %10s %10.2f\n", label(name), "x none",
                        reporter.ms(name) / reporter.ms(name.substr(0, at) + "/0"));
    }
    return 0;
}
