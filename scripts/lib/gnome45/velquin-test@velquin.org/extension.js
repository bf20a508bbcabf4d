// Only for the private test desktop (scripts/gnome-session), in the module form of
// GNOME 45 and later: org.gnome.Shell.Eval answers in unsafe mode, the desktop
// starts on the windows, not the overview, and the top bar is hidden unless
// VELQUIN_GNOME_PANEL is set, so that the whole screen can be compared with a known
// picture. The shell's main module is globalThis.velquinMain for the tests' Eval
// lines (the shell's own modules are out of an Eval's reach). The benchmark reads
// when each window's first frame was drawn: globalThis.velquinFirstFrames,
// [wall-clock µs, width, height].
import GLib from 'gi://GLib';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

function noteFirstFrame(window) {
    const actor = window.get_compositor_private();
    if (!actor)
        return;
    actor.connect('first-frame', () => {
        const rect = window.get_frame_rect();
        globalThis.velquinFirstFrames.push([GLib.get_real_time(), rect.width, rect.height]);
    });
}

export default class VelquinTestDesktop extends Extension {
    enable() {
        global.context.unsafe_mode = true;
        globalThis.velquinMain = Main;
        globalThis.velquinFirstFrames = [];
        this._created = global.display.connect('window-created', (display, window) => noteFirstFrame(window));
        const settle = () => {
            Main.overview.hide();
            if (!GLib.getenv('VELQUIN_GNOME_PANEL'))
                Main.layoutManager.panelBox.opacity = 0;
        };
        if (Main.layoutManager._startingUp)
            Main.layoutManager.connect('startup-complete', settle);
        else
            settle();
    }

    disable() {
        global.display.disconnect(this._created);
        global.context.unsafe_mode = false;
    }
}
