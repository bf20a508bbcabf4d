// Only for the private test desktop (scripts/gnome-session): org.gnome.Shell.Eval
// answers in unsafe mode, the desktop starts on the windows, not the overview, and
// the top bar is hidden unless VELQUIN_GNOME_PANEL is set, so that the whole screen
// can be compared with a known picture.
const { GLib } = imports.gi;
const Main = imports.ui.main;

function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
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
            global.context.unsafe_mode = false;
        },
    };
}
