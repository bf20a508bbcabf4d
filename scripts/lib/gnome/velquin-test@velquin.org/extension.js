// Only for the private test desktop (scripts/gnome-session): org.gnome.Shell.Eval
// answers in unsafe mode, the desktop starts on the windows, not the overview, and
// the top bar is hidden unless VELQUIN_GNOME_PANEL is set, so that the whole screen
// can be compared with a known picture. The shell's main module is
// globalThis.velquinMain for the tests' Eval lines, as in the form of GNOME 45 and
// later (scripts/lib/gnome45). The benchmark reads when each window's first
// frame was drawn: globalThis.velquinFirstFrames, [wall-clock µs, width, height].
const { GLib } = imports.gi;
const Main = imports.ui.main;

let created = 0;

function noteFirstFrame(window) {
    const actor = window.get_compositor_private();
    if (!actor)
        return;
    actor.connect('first-frame', () => {
        const rect = window.get_frame_rect();
        globalThis.velquinFirstFrames.push([GLib.get_real_time(), rect.width, rect.height]);
    });
}

function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
            globalThis.velquinMain = Main;
            globalThis.velquinFirstFrames = [];
            created = global.display.connect('window-created', (display, window) => noteFirstFrame(window));
            const settle = () => {
                Main.overview.hide();
                if (!GLib.getenv('VELQUIN_GNOME_PANEL'))
                    Main.layoutManager.panelBox.opacity = 0;
            };
            if (Main.layoutManager._startingUp)
                Main.layoutManager.connect('startup-complete', settle);
            else
                settle();
        },
        disable() {
            global.display.disconnect(created);
            global.context.unsafe_mode = false;
        },
    };
}
